#pragma once
// Everything the program edits: the current set, the snapshot, and the values that
// belong to the open codeplug but not to either set.
#include "model/Band.h"
#include "model/Codeplug.h"
#include <array>
#include <memory>

namespace velmo {

struct Workspace {
    Codeplug cur;   // what the windows edit and the radio link encodes and decodes
    Codeplug pre;   // the codeplug as last loaded or saved (the "Pre" set)

    BandState band;
    QString CurFilePath = QStringLiteral("new.rdt");
    bool NewFileFlag = true;        // no file of its own yet: Save behaves as Save As
    CHData DefaultCHData;           // template of new channels (Default.ini)
    std::array<Long, 100> OptimizeCounts{};
    LocalInfoData LocalInfo;
    int highunit = 0;               // APRS altitude unit, also kept in mysetup.ini
    std::array<bool, ListKindCount> ClipHasData{};

    // Two full sets are large; build on the heap.
    static std::unique_ptr<Workspace> create() { return std::make_unique<Workspace>(); }
};

} // namespace velmo
