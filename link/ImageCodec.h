#pragma once
// What every radio-image encoder and decoder works on: the codeplug, the image, where to
// mark written ranges, the link log and the two success flags.
#include "link/MemoryImage.h"
#include "model/Workspace.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmo {

class CommLog;

// Which objects a codeplug read or write moves: the digital contact database and all other data.
struct CommObject {
    int contacts = 0;   // element 0
    int other = 1;      // element 1
    bool withContacts() const { return contacts > 0; }
    bool withOther() const { return other > 0; }
};

// Receives the 16-byte blocks an encoder wrote. The transfer's block plan is one; the
// production-data export has its own.
class BlockMarker {
public:
    virtual ~BlockMarker() = default;
    // Whether an encoder of the given export section should mark what it writes.
    virtual bool wanted(int sectionFlag) const = 0;
    virtual void markBlock(std::uint32_t block) = 0;
};

// Block form of the contact-area bank rule: 6250 blocks used per 0x4000-block bank.
inline std::uint32_t AdjustContactBlock(std::uint32_t b) { return (b % 0x4000) < 6250 ? b : b + 10134; }

// One encoder's refusal: the routine, the entry it stopped at (-1: none), the value that
// did not fit (may be empty) and the routine's own failure text.
struct EncodeRefusal {
    QString routine;
    int index = -1;
    QString value;
    QString text;
};

struct ImageContext {
    ImageContext(Workspace& w, MemoryImage& img) : ws(w), cp(w.cur), image(img) {}
    // Works on another set than the current one (a read decodes into a copy first).
    ImageContext(Workspace& w, Codeplug& set, MemoryImage& img) : ws(w), cp(set), image(img) {}

    Workspace& ws;
    Codeplug& cp;          // the set encoded from or decoded into
    MemoryImage& image;
    CommObject obj;
    BlockMarker* marker = nullptr;   // null: nothing is marked
    CommLog* log = nullptr;          // null or off: no trace lines
    // An APRS GPS accessory is fitted (byte 5 of Init.EXT is 1 or more): the APRS block
    // carries its GPS fields.
    bool gpsAccessory = false;
    // Step label of the progress window (text keys 99020, 99021, 99104) and its bar.
    std::function<void(int textKey)> stepText;
    std::function<void(int percent)> progress;
    // Name for a used channel that has none: the first free default channel name.
    std::function<QString(const Codeplug&, int index)> GetDefaultCHName;

    bool SetCommDataOK = true;
    bool GetCommDataOK = true;
    QStringList errors;   // failure messages, in the order they happened
    QStringList notices;  // things the user should know of a build that succeeded

    std::vector<EncodeRefusal> refusals;   // the encoders' failures, in the order they happened

    void encodeFailed(const QString& msg) { SetCommDataOK = false; errors << msg; }
    void encodeRefused(EncodeRefusal r)
    {
        encodeFailed(r.text);
        refusals.push_back(std::move(r));
    }
    void decodeFailed(const QString& msg) { GetCommDataOK = false; errors << msg; }

    bool IsMarkingWanted(int sectionFlag) const { return marker && marker->wanted(sectionFlag); }
    void MarkWrittenBlocks(std::uint32_t address, std::uint32_t length);
    void MarkWrittenContactBlocks(std::uint32_t address, std::uint32_t length);

    bool logOn() const;
    void Add_Log(const QString& text);
};

// Bytes of the image as two upper-case hex digits, a space between them and a CR LF
// before each byte whose address is a multiple of 16.
QString CommDataHexDump(const MemoryImage& image, std::uint32_t address, std::uint32_t length);

} // namespace velmo
