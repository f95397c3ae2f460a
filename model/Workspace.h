#pragma once
// Everything the program edits: the current set, the snapshot, and the values that
// belong to the open codeplug but not to either set.
#include "model/Band.h"
#include "model/Codeplug.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmo {

// Storage the file loader and saver keep between calls on one workspace: a spare set to
// parse into over an unsaved codeplug, and the save's payload buffer. Reusing them saves
// the page faults of fresh ones (500,000 contacts, tens of MB). A copied workspace starts
// with its own, empty scratch.
struct FileScratch {
    std::unique_ptr<Codeplug> spareSet;   // made on the first load over unsaved changes
    std::vector<std::uint8_t> payload;

    FileScratch() = default;
    FileScratch(const FileScratch&) {}
    FileScratch& operator=(const FileScratch&) { return *this; }
    FileScratch(FileScratch&&) noexcept = default;
    FileScratch& operator=(FileScratch&&) noexcept = default;
};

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
    FileScratch fileScratch;

    // Two full sets are large; build on the heap.
    static std::unique_ptr<Workspace> create() { return std::make_unique<Workspace>(); }
};

} // namespace velmo
