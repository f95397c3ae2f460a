#pragma once
// Record codecs between the codeplug and the radio memory image, for every record kind
// except the channels. Encoders read the codeplug and fill the image (marking what they
// wrote); decoders read the image into the codeplug. None of them shows anything: a
// failure comes back as an ImageCodecError naming the routine, the entry and the bytes.
//
// Call order (the image drivers own it): PrepareCodeplugForImage once, then the
// encoders; the decoders each on their own. A decoder that fails leaves the list or
// record it decodes as it was.
#include "link/MemoryImage.h"
#include "model/Band.h"
#include "model/Codeplug.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace velmo {

// Production-export section flags an encoder asks about before marking (0-17), the
// auto-repeater offsets (the export's flag without a check box) and areas always marked.
enum ImageSection : int {
    SectionChannels = 0, SectionRadioIDs = 1, SectionZones = 2, SectionScans = 3, SectionSettings = 4,
    SectionContacts = 5, SectionDTMF = 6, Section2Tone = 7, Section5Tone = 8, SectionAlarm = 9,
    SectionAddressBook = 10, SectionMessages = 12, SectionFM = 13, SectionOneKey = 15, SectionGCall = 16,
    SectionEncryptionCodes = 17,
    SectionAlways = -1,
    SectionAutoRepeater = 18,
};

// Where the encoders record what they wrote. The transfer's block plan implements it.
class ImageMarks {
public:
    virtual ~ImageMarks() = default;
    // IsMarkingWanted: SectionAlways is never asked.
    virtual bool wanted(int section) const { (void)section; return true; }
    // Every 16-byte block touching [address, address + length).
    virtual void mark(std::uint32_t address, std::uint32_t length) = 0;
    // The same for the banked contact area: block numbers past a bank's used part move on.
    virtual void markContact(std::uint32_t address, std::uint32_t length) = 0;
};

// Keeps the marks as a list of ranges (tests, tools).
class RecordedMarks : public ImageMarks {
public:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> contactRanges;
    void mark(std::uint32_t a, std::uint32_t n) override { ranges.emplace_back(a, n); }
    void markContact(std::uint32_t a, std::uint32_t n) override { contactRanges.emplace_back(a, n); }
    bool covers(std::uint32_t a) const;   // some mark (plain ranges) includes address a
};

class NoMarks : public ImageMarks {
public:
    bool wanted(int) const override { return false; }
    void mark(std::uint32_t, std::uint32_t) override {}
    void markContact(std::uint32_t, std::uint32_t) override {}
};

struct ImageCodecError {
    QString routine;   // "GetPersonFromCommData", "SetCommDataByPerson", ...
    int index = -1;    // entry being coded, -1 when none applies
    std::uint32_t address = 0;
    QString text;      // the message the window shows (routine, index, addresses, hex dumps)
    QString value;     // an encoder's value that did not fit (may be empty)
};
using ImageCodecResult = std::optional<ImageCodecError>;   // empty = success

// Which object groups take part (the object choice of a transfer).
struct ImageChoice {
    bool contacts = true;    // the digital contact database
    bool otherData = true;   // everything else
};

// ------------------------------------------------------------------ preparation

// Key of a talk group or contact in the ID index tables: 2 x BCD(ID) + (call type AND 1),
// up to 33 bits. Empty when the ID does not fit eight decimal digits.
std::optional<std::uint64_t> OrderCodeKey(Long code, Integer callType);
// The same key where the radio's index holds it in 32 bits: empty for IDs of 80,000,000
// and more.
std::optional<std::uint32_t> ContactIndexKey(Long code, Integer callType);

// What the encoders expect of the codeplug, done once before them (it changes the
// codeplug): the used talk groups (when other data is chosen), the used contacts (when
// contacts are chosen) and the used address-book entries are moved to the front of their
// lists in their order and renumbered; zones without members and receive group lists
// without members are set free. One pass per list; references follow by a lookup table.
void PrepareCodeplugForImage(Codeplug& cp, const ImageChoice& choice);

// The pieces of that preparation, for callers that work on copies of single lists.
// The lists that refer to talk groups by position and follow their compaction.
struct TalkGroupRefs {
    std::span<CHData> channels;          // Call_ID of channels in use
    std::span<GCallData> groupLists;     // members of receive group lists in use
    std::span<OneKeyEntry> oneKeys;      // CallList of keys that call a talk group
};
// Used entries (Valid at least 1) to the front in their order, every entry numbered
// position + 1.
void CompactTalkGroups(RecordSpan<ContactData> talkGroups, const TalkGroupRefs& refs);
void CompactContactList(RecordSpan<ContactData> contacts);
void CompactAddressBook(std::span<CBData> book);

// One entry of the talk-group ID index: the key and the talk group's position.
struct OrderCodeEntry {
    std::uint64_t key;
    int index;
};
// The talk-group ID index a write builds, ascending by key: one entry per used talk group
// whose ID has a key (any ID of up to eight digits). When the contact database takes part (contacts not empty), keys that
// a used contact also has are left out: the radio finds those through the contact.
std::vector<OrderCodeEntry> TalkGroupOrderCodes(RecordSpan<const ContactData> talkGroups,
                                                RecordSpan<const ContactData> contacts);

// ------------------------------------------------------------------ codecs
// Encoders expect PrepareCodeplugForImage to have run and the image to be cleared.
// Decoders reset what the image does not carry to the record defaults.

ImageCodecResult SetCommDataByPerson(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetPersonFromCommData(const MemoryImage& img, Codeplug& cp);

ImageCodecResult SetCommDataByZone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetZoneFromCommData(const MemoryImage& img, Codeplug& cp);

// An entry whose number is not all digits is written without them and goes on; such
// entries add the notice "SetCommDataByCBError_CallID" to `notices` (when given).
ImageCodecResult SetCommDataByCB(const Codeplug& cp, MemoryImage& img, ImageMarks& marks,
                                 std::vector<QString>* notices = nullptr);
ImageCodecResult GetCBFromCommData(const MemoryImage& img, Codeplug& cp);

ImageCodecResult SetCommDataByEMG_Code(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetEMG_CodeFromCommData(const MemoryImage& img, Codeplug& cp);

// Talk groups (choice.otherData) and the contact database (choice.contacts), with both ID
// index tables. `progress` (optional) gets 0-100 while more than 3000 contacts are coded.
using ProgressFn = void (*)(void* ctx, int percent);
ImageCodecResult SetCommDataByContact(const Codeplug& cp, MemoryImage& img, ImageMarks& marks,
                                      const ImageChoice& choice, ProgressFn progress = nullptr,
                                      void* progressCtx = nullptr);
ImageCodecResult GetContactFromCommData(const MemoryImage& img, Codeplug& cp, const ImageChoice& choice);

ImageCodecResult SetCommDataByPreSMS(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
// The messages land in chain order; one-touch keys already decoded (GetOneKeyFromCommData
// runs first) that send a message are moved to its new entry.
ImageCodecResult GetPreSMSFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByFM(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetFMFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByAM(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetAMFromCommData(const MemoryImage& img, Codeplug& cp);

// Optional settings: general and extended blocks, power-on texts, GPS template, APRS,
// roaming channels and zones. gpsAccessory = byte 5 of Init.EXT is 1 or more. The
// decoder starts from the record defaults for `band` (the radio's band).
ImageCodecResult SetCommDataByOption(const Codeplug& cp, MemoryImage& img, ImageMarks& marks, bool gpsAccessory);
ImageCodecResult GetOptionFromCommData(const MemoryImage& img, Codeplug& cp, bool gpsAccessory,
                                       const BandState& band = BandState());

ImageCodecResult SetCommDataBy5Tone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult Get5ToneFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataBy2Tone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult Get2ToneFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByDTMF(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetDTMFFromCommData(const MemoryImage& img, Codeplug& cp);

ImageCodecResult SetCommDataByScan(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetScanFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByGCall(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetGCallFromCommData(const MemoryImage& img, Codeplug& cp);

ImageCodecResult SetCommDataByOneKey(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetOneKeyFromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByAlarm(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetAlarmFromCommData(const MemoryImage& img, Codeplug& cp);

// AES key text: hex digits two a byte (first digit high), a lone last digit in a byte of
// its own; reading gives n upper-case digits back.
void SetCommDataByHexKey(MemoryImage& img, std::uint32_t address, const QString& key);
QString GetHexKeyFromCommData(const MemoryImage& img, std::uint32_t address, int n);
ImageCodecResult SetCommDataByEMG_Code32(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetEMG_Code32FromCommData(const MemoryImage& img, Codeplug& cp);
ImageCodecResult SetCommDataByAutoRepFreqs(const Codeplug& cp, MemoryImage& img, ImageMarks& marks);
ImageCodecResult GetAutoRepFreqsFromCommData(const MemoryImage& img, Codeplug& cp);

// ------------------------------------------------------------------ read planning
// The ranges a decoder reads, for the block plan.

struct ImageRange {
    std::uint32_t address;
    std::uint32_t length;
};
// Pass 1: the record slots in use, found from the bitmaps, flags and indices already in
// the image (talk groups and contacts included when chosen). Channels are not included.
// Slots that would fall outside the image are left out.
std::vector<ImageRange> UsedRecordRanges(const MemoryImage& img, const ImageChoice& choice);

} // namespace velmo
