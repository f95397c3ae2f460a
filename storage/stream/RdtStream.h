#pragma once
// The .rdt payload: writer of the current layout ("V1040") and reader of every layout
// from V1000 on.
#include "fileformat/Container.h"
#include "model/Codeplug.h"
#include "model/ContactPack.h"
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmo::rdt {

constexpr int CurrentStreamVersion = 1040;

struct StreamHead {
    QString model = QStringLiteral("VELMO");
    int band = 0;
    QString version = QStringLiteral("V100");
};

struct WriteResult {
    bool ok = false;
    std::vector<std::uint8_t> payload;
    std::string error;                 // what the stream cannot hold, when !ok
    bool tooManyFriends = false;       // more friend marks than the 16-bit count holds
    ContactPackReport talkGroupTexts;  // texts saved with '?' for characters without a 7-bit code
    ContactPackReport contactTexts;
};

// Serialises a set. `edition` is the edition byte: 1 stores the talk groups packed.
// The set is not changed (a receive group list is written cleaned, see CheckGCallMembers).
// `reuse` may hand in the payload buffer of an earlier write (its capacity is kept).
WriteResult Set_FileData_Ver(const Codeplug& set, const StreamHead& head, int edition = 1,
                             std::vector<std::uint8_t> reuse = {});

struct ReadResult {
    bool ok = false;
    std::string error;   // section, what was met, byte offset
    int edition = 0;
    // Damage read past: entries skipped or cut (section: list entry, what).
    std::vector<std::string> notes;
};

// Parses a payload of stream version `version` (1000-1040) into `set`. On failure the
// set may hold part of the file: callers parse into a scratch copy.
ReadResult Get_FileData_Ver(std::span<const std::uint8_t> payload, int version, Codeplug& set);


// After a reader of outside input: brings every number of `set` that the file cannot
// hold unchanged to the nearest value it holds, so that the set saves, and reopens as
// saved. Fails on what has no nearest value (more friend marks than the file counts);
// the set may then be partly changed.
FitResult FitForFile(Codeplug& set);
// The same after Get_FileData_Ver: the contact database as read from packed records
// always fits and is not walked again.
FitResult FitReadFile(Codeplug& set);

// Keeps a receive group call list's leading members that are not negative; a list
// left without members is not in use.
void CheckGCallMembers(GCallData& g);

// A receive group call list as a reopened file gives it back: cleaned as above, slots
// past the count empty, and a list not in use blank (what the reader resets it to).
void GCallAsStored(GCallData& g, int index);

} // namespace velmo::rdt
