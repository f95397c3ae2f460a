#pragma once
// The reference line of sibling files (container versions from "V1231"): one parser
// and one tree builder, driven by a family profile. A profile names the family's model
// text, accepted versions and sizes, and holds the stream layout as tables of fields
// (form, version range, value when absent), so a family that differs in a few fields,
// gates or limits is a copy of the tables with those entries changed, not new code.
//
// The parser reads the payload into a family record set of its own (fresh for every
// import); the builder writes that set into the standard tree.
#include "importers/core/StandardTree.h"
#include "model/Codeplug.h"
#include "model/Records.h"
#include <QString>
#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmo::importers::refline {

// Stream forms of a field. numK reads K little-endian bytes (a 4-byte number with its
// top bit set is negative); fixK/d is numK divided by 10^d; Z is a text ended by a 0
// byte in at most `width` bytes; Txt a fixed field of `width` bytes; TxtSized a fixed
// field as wide as the value of the slot named by `cond`; Members a member count (u8)
// followed by that many members of `memberForm` (and `memberForm2` when set). S16 is a
// 2-byte integer as the profile reads it (signed, or 0-32767 with larger values
// refused); I16 is always two's complement.
enum class Form : std::uint8_t {
    None, U8, S16, I16, Num2, Num3, Num4, Fix4_5, Fix3_5, Fix2_2, Fix2_1, Z, Txt, TxtSized, Members
};

enum FieldFlag : std::uint8_t {
    Clamp1 = 1,      // a value above 1 is stored as 1
    RTrim = 2,       // trailing blanks are removed from the text
    Single = 4,      // held as a single-precision number
    IfSlot = 8,      // present only when the slot named by `cond` is above 0
    ZeroTakesOne = 16,   // TxtSized: a width of 0 still takes one byte
};

struct Field {
    const char* name = nullptr;   // slot; nullptr: read and dropped
    Form form = Form::None;
    int width = 0;                // Z, Txt: bytes; Members: capacity
    int from = 0;                 // present when the version is at least this
    int until = 0;                // ... and at most this (0: no end)
    double init = 0;              // value before reading, and when absent
    std::uint8_t flags = 0;
    const char* cond = nullptr;   // IfSlot, TxtSized: the slot it depends on
    int keep = 0;                 // texts: width of the record field (0: width)
    Form memberForm = Form::None, memberForm2 = Form::None;
};

// Values of one record, by slot: numbers as doubles (every integer here fits), texts
// as read (cut to the record field), members of a member list.
struct Rec {
    std::vector<double> n;
    std::vector<QString> t;
    std::vector<std::int32_t> m1, m2;
};

struct Block {
    std::vector<Field> fields;
    std::vector<int> slotOf;      // field -> slot (the first field of the same name)
    int slot(const char* name) const;   // -1 when none
    void finish();                // fills slotOf
    Rec fresh() const;            // every slot at its init value
};

// A list section of the stream: count, then indexed entries (Valid := 1), or a fixed
// number of entries in order when countForm is None.
struct List {
    Block entry;
    int capacity = 0;
    int base = 0;                 // 1 for tables numbered from 1
    Form countForm = Form::U8;
    Form indexForm = Form::U8;
    int idOffset = 1;             // reset: ID := index + idOffset (numbering of `base` applied first)
    bool hasValid = true;
    int from = 0;                 // the list is in the stream from this version on
    void (*reset)(Rec& r, int index, const Block& b) = nullptr;   // more than the init values
};

struct ListVals {
    std::vector<Rec> e;
};

// A digital contact kept as its packed record in the payload: its element index, where
// the record starts in the blob, and its friend mark.
struct PackedContactAt {
    std::int32_t index = 0;
    std::uint32_t offset = 0;
    std::uint8_t myFriend = 0;
};

// The family record set.
struct FamilySet {
    Rec head, tone5, tone5Ext, infoStart, infoEnd, dtmf, tone2, option, alert, gps, aprs, aprsLate, optLate, optEx,
        alias, digiAprs;
    ListVals infoCode, info, encInfo, inf, qcall, status, oneKeys, channels, persons, zones, scans, cbs, sms, fm,
        gcall, emg, autoRep, t2dec, toneTip, wander, roma;
    std::vector<ContactData> talkGroups;
    // The digital contacts that reach the tree (element index below the profile's tree
    // limit), by element index in ascending order; records beyond it are only counted.
    std::vector<std::pair<std::int32_t, ContactData>, LargePageAllocator<std::pair<std::int32_t, ContactData>>> contacts;
    // The same contacts kept packed (ParseContext::contactsPacked): the blob of the
    // payload (without its final byte; the payload must outlive the set) and the records
    // by element index, ascending. `contacts` is then empty.
    std::span<const std::uint8_t> contactBlob;
    std::vector<PackedContactAt> packedContacts;
    // A packed parse leaves the blob to WalkPackedContacts (contactsPending), which makes
    // packedContacts, the counts below and the friend marks: the element indices read
    // from the friend list, in file order. contactBlobEnd: the payload offset after the
    // blob, which the walk's messages name as the parse's would.
    bool contactsPending = false;
    std::size_t contactBlobEnd = 0;
    std::vector<std::int32_t> friendMarks;
    std::int32_t contactLast = -1;    // element index of the last contact stored
    std::int32_t contactMax = -1;     // highest element index stored
    std::size_t leftOut = 0;          // packed records that do not reach the tree
    int version = 0;
};

// How a tree value is written: a whole number, a single (7 significant digits) or double
// (15), a text field trimmed or raw, one bit or the high nibble of a byte, a group of
// keys, a member count with its members, or 0.
// Shift: the value shifted right by `width` bits (the top bits of a byte).
enum class Out : std::uint8_t { Int, Sgl, Dbl, Text, Raw, Bit, Nibble, Shift, Group, Members, Zero };

// One key of the tree: its name, how its value is written, and the slot it comes from
// (the key's own name unless `slot` is set).
struct Emit {
    const char* key;
    Out out = Out::Int;
    int width = 0;            // texts: the record field's width; Bit: the bit
    const char* slot = nullptr;
    const Emit* sub = nullptr;   // Group: its children; Members: the member keys
    int subCount = 0;
};

// The keys the builder writes for each record kind, in tree order. A family whose tree
// lacks a key or has one more changes its copy of these lists.
// "Option" holds the keys of option, optLate, optEx and alias in this order; autoRepAfter
// are written after each offset node of "AutoRepFreqs", at its level.
struct TreeKeys {
    std::vector<Emit> tone5, infoCode, t5code, enc, dtmf, tone2, inf, option, optLate, optEx, alias, alert, qcall,
        status, oneKey, channel, person, zone, scan, cb, sms, fm, gcall, emg, autoRepAfter, t2dec, toneTip, wander,
        roma, aprs, aprsLate;
};
// The reference family's keys.
TreeKeys ReferenceTreeKeys();

// The parts of the stream after the GPS text, in the order a family stores them, and
// the top-level tree sections after "GpsExampleText" (Ranges: "AutoRepFreq", the four
// auto-repeater ranges held by optLate).
enum class Tail : std::uint8_t { Aprs, Wander, Roma, AprsLate, OptLate, OptEx, Alias, DigiAprs };
enum class TreeTail : std::uint8_t { Wander, Roma, Ranges, Aprs };

struct Layout {
    Block head, tone5, tone5Ext, t5code, dtmf, tone2, option, alert, gps, aprs, aprsLate, optLate, optEx, alias,
        digiAprs, contact;
    List infoCode, info, encInfo, inf, qcall, status, oneKeys, channels, persons, zones, scans, cbs, sms, fm, gcall,
        emg, autoRep, t2dec, toneTip, wander, roma;
    std::vector<Tail> tail{Tail::Aprs, Tail::Wander, Tail::Roma, Tail::AprsLate, Tail::OptEx, Tail::Alias};
    std::vector<TreeTail> treeTail{TreeTail::Wander, TreeTail::Roma, TreeTail::Aprs};
    TreeKeys keys;
    void finish();
};

struct Profile {
    QString model;                       // model text of the payload head
    std::vector<QString> modelVersions;  // accepted model versions
    int firstVersion = 0, lastVersion = 0;
    std::vector<int> refusedVersions;    // listed apart, refused with the message too
    int talkGroupCount = 10000;
    int contactCount = 500000;           // digital contact table
    int contactTreeLimit = 200000;       // entries that reach the tree
    int contactLength4From = 0;          // contact blob length in 4 bytes from this version
    int friendsFrom = 0;
    int zoneTrailerFrom = 0;             // one byte per zone in use
    int aesKeysFrom = 0, aesKey64From = 0, rows16From = 0;
    // AM channels before the trailing table: count, then index, scan byte and frequency
    // (4 bytes from amFreq4From, else 2 in hundredths), then a 16-byte name per entry
    // read (from amNamesFrom). Not passed on.
    int amFrom = 0, amFreq4From = 0, amNamesFrom = 0;
    bool signed16 = true;                // s16 fields signed (else 0x8000 and above fail)
    bool bandFromHead = true;            // the head's band index becomes the band mode
    std::vector<QString> bandTexts;      // the family's band texts, by band index
    bool bandTextFallback = false;       // an unknown band index gives the text of index 0 (else "")
    Layout layout;
};

// The reference family's stream layout and tree keys, which the other families of the
// line copy and edit.
Layout ReferenceLayout();

// The families of the line.
const Profile& Merlonka();
const Profile& Merlon();
const Profile& Palmrx();
const Profile& PalmrxEz();

// Model check: 0 accepted, 1 another model, 2 the model with another model version.
int IsFileData_Model(const Profile& p, const QString& model, const QString& modelVersion);
// Version check: 0 accepted, 3 refused with the message, 1 not "V" + number.
int IsFileData_Ver(const Profile& p, const QByteArray& fileVersion);
QString VersionRefusalText(const Profile& p, const QByteArray& fileVersion);

struct ParseResult {
    bool ok = false;
    std::string error;
};

// What the parser needs of the open codeplug: this radio's band limits (defaults of
// fields older files lack).
struct ParseContext {
    std::array<double, 4> autoRepDefaults{};   // VHF low, VHF high, UHF low, UHF high (MHz)
    // The digital contacts are kept packed, walked later (the parse checks only the
    // blob's length) and decoded into their slots by WalkAndStoreContacts.
    bool contactsPacked = false;
};

// Parses the whole payload into `out` (a fresh set). The payload must be consumed
// exactly. Every count, index and length is checked before use.
ParseResult Get_FileData_Ver(const Profile& p, std::span<const std::uint8_t> payload, int version,
                             const ParseContext& ctx, FamilySet& out);

// The walk a packed parse left (FamilySet::contactsPending): every record's number
// checked, the records that reach the tree listed by element index, the others counted,
// the friend marks placed. Fails, with the parse's message, as the parse would have. A
// set without a pending walk is left as it is. Touches only the walk's members of the
// set, so it may run beside readers of the others.
ParseResult WalkPackedContacts(const Profile& p, FamilySet& f);

// A record set as a parse starts it: every block at its initial values, every list reset
// (for a reader that fills the set from another layout).
std::unique_ptr<FamilySet> FreshFamilySet(const Profile& p);

// Whether the tree holds the two contact lists ("Contacts", "RX_Contacts"), or leaves
// them to StoreTalkGroups and WalkAndStoreContacts.
enum class TreeContacts { Included, Apart };

// Builds the standard tree from the family set. Throws on a failure before the digital
// contacts (a broken record set); the caller fails the import. A tree that includes the
// contacts needs a packed set walked first.
void DataToStandard(const Profile& p, const FamilySet& f, StandardTree& tree,
                    TreeContacts contacts = TreeContacts::Included);

// The two contact lists of the set written into `target` exactly as a tree with them and
// the converter (TreeConvert.h) would: every entry in use loses its Valid mark, then each
// contact the tree would carry is stored into the slot of its index. The two parts touch
// disjoint parts of the target and of the set and may run side by side: the talk groups;
// the digital contacts, of a packed set walked here (each chunk of slots written, on
// further threads, as soon as the walk has passed it). `fit` is true when the digital
// contacts all came from packed records and at most 65,535 of them carry a friend mark:
// the contact database then fits this radio's file as it stands. On a fault of the walk
// (returned, with the parse's message) the target holds a part of the contacts and is to
// be dropped.
void StoreTalkGroups(const FamilySet& f, Codeplug& target);
ParseResult WalkAndStoreContacts(const Profile& p, FamilySet& f, Codeplug& target, bool& fit);

QString GetFamilyBandStr(const Profile& p, int bandIndex);
QString GetSideKeyName(int index);

} // namespace velmo::importers::refline
