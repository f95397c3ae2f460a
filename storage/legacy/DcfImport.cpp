// The .dcf import: the record dump read into the .dcf records, re-placed by their
// numbers, then handed to the KESTRI tree builder as a KESTRI record set, and from the
// tree to the codeplug by the sibling-import path (all or nothing).
#include "storage/legacy/DcfImport.h"
#include "storage/stream/RdtStream.h"
#include "importers/core/SiblingImport.h"
#include "importers/kestri/OlderLine.h"
#include "model/ContactPack.h"
#include "storage/legacy/LegacyRecords.h"
#include "storage/stream/RdtStream.h"
#include <algorithm>
#include <array>
#include <memory>

namespace velmo::legacy {

namespace {

using importers::refline::Block;
using importers::refline::FamilySet;
using importers::refline::ListVals;
using importers::refline::Rec;

// What a .dcf file holds, in its own records.
struct DcfLists {
    // The header read by dcfHeader. Its Option part decides how readOptimised reads the lists:
    // File_Optimization, the two contact compression flags, GroupCallS_Ext and Scan_Pri_Current.
    // Its Tone5 part gets the self ID patched after the friend marks.
    DcfHeader h;
    // The 100 list counts that open the optimised layout. Only entries 0 to 6, 13, 14 and 16 are
    // checked and used.
    std::array<Long, 100> counts{};
    // Each list is sized to the full capacity of the file layout. The whole layout reads every
    // entry. The optimised layout reads only the first count records, and restore() then moves
    // them to their numbered entries.
    std::vector<DcfChannelData> channels = std::vector<DcfChannelData>(4002);
    std::vector<DcfPersonData> persons = std::vector<DcfPersonData>(250);
    std::vector<ZoneData> zones = std::vector<ZoneData>(250);
    std::vector<ScanListData> scans = std::vector<ScanListData>(250);
    std::vector<CBData> cbs = std::vector<CBData>(128);
    std::vector<ContactData> talkGroups = std::vector<ContactData>(10000);
    // The contact database as stored (optimised files: the records in file order), and
    // its used entries placed by their numbers, in the form the tree builder takes.
    std::vector<ContactData> contacts;
    // Pairs of entry index and record. After placeContacts they are sorted by entry with no entry
    // twice. readWhole fills them in entry order directly.
    decltype(FamilySet::contacts) placed;
    std::vector<SMSData> sms = std::vector<SMSData>(100);
    std::vector<FMData> fm = std::vector<FMData>(101);
    std::vector<GCallData> gcalls = std::vector<GCallData>(250);
    std::array<EMG_CodeData, 32> emg{};
    std::array<double, 250> autoRep{};
    std::array<Tone2_DecodeData, 16> t2dec{};
    ToneTipData toneTip;
    FixedText<32> gps;
    std::array<double, 4> ranges{};
    DcfAprsData aprs;
    DcfStartData start;
    bool contactsCut = false;   // a packed section ended before its count
};

// The two layouts of the optimised file: what the import has always read, and what
// earlier exports wrote (109-byte contact records, seven Doubles before the APRS record).
enum class Variant { Current, EarlierExport };

// Never returns, so a caller can check a value and use it on the next line with no else branch.
[[noreturn]] void damaged(PackedReader& r, const std::string& what) { r.fail(what); }

// Returns list `entry` of the counts. A negative count, or one above the list's capacity, is
// damage, so every loop that indexes a list by it stays in range. For example, a channel count of
// 4003 against 4002 entries refuses the file.
Long count(PackedReader& r, const DcfLists& d, int entry, std::size_t capacity)
{
    const Long c = d.counts[static_cast<std::size_t>(entry)];
    if (c < 0 || static_cast<std::size_t>(c) > capacity)
        damaged(r, "count " + std::to_string(c) + " of list " + std::to_string(entry) + " beyond its " +
                       std::to_string(capacity) + " entries");
    return c;
}

// ConvertOldGCall yields nothing for an old group list it cannot convert. That is reported as
// damage, naming the member count, rather than kept as an empty list.
GCallData fromOld(PackedReader& r, const OldGCallData& old)
{
    const auto g = ConvertOldGCall(old);
    if (!g) damaged(r, "a group list of " + std::to_string(old.Count) + " members");
    return *g;
}

// Contacts of a list: a packed section (Long L, L bytes, records in sequence) or one
// record per stored entry.
void readContacts(PackedReader& r, bool packed, Variant v, Long n, std::vector<ContactData>& list, bool& cut)
{
    // Unpacked lists: the Current layout reads each record as DcfContactData and assigns it to the
    // ContactData entry. Earlier exports wrote the records in ContactData's own form, so those are
    // read straight into the entry.
    if (!packed) {
        for (Long i = 0; i < n; ++i) {
            if (v == Variant::Current) {
                DcfContactData c;
                io(r, c);
                list[static_cast<std::size_t>(i)] = c;
            } else {
                io(r, list[static_cast<std::size_t>(i)]);
            }
        }
        return;
    }
    Long len = 0;
    r(len);
    // The length must be at least 1 for the trailing byte, no more than MaxPackedContactsLen, and
    // no more than what is left, before raw() takes it.
    if (len < 1 || len > MaxPackedContactsLen || static_cast<std::size_t>(len) > r.left())
        damaged(r, "packed contacts of " + std::to_string(len) + " bytes");
    const auto blob = r.raw(static_cast<std::size_t>(len));
    // The last byte belongs to no record.
    const std::size_t end = blob.size() - 1;
    std::size_t pos = 0;
    // Records are decoded one after another from pos. If the blob runs out or a record fails
    // before n records, the rest are marked unused and cut is set. For example, n = 5 with a
    // failure at the third record leaves entries 2 to 4 with Valid 0. Reading then goes on after
    // the blob, since raw() has already taken all len bytes.
    for (Long i = 0; i < n; ++i) {
        if (pos >= end || !GetContacts_Compression(blob.data(), end, pos, list[static_cast<std::size_t>(i)])) {
            for (Long k = i; k < n; ++k) list[static_cast<std::size_t>(k)].Valid = 0;
            cut = true;
            return;
        }
    }
}

// Moves every stored record to the entry its number names (a record without a number
// stays where it was read); entries not stored are not in use, and every entry is
// numbered by its place. The records are taken out first, so that records stored out
// of their order do not overwrite one another.
template <class T>
void restore(PackedReader& r, std::vector<T>& list, Long c, const char* what)
{
    // c was checked by count(), so it is within the list. The first c records are copied out,
    // every entry is marked unused, and each copy goes to entry ID-1, or back to its read position
    // when its ID is 0 or less.
    std::vector<T> stored(list.begin(), list.begin() + c);
    for (T& e : list) e.Valid = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const long long k = stored[i].ID;
        // An ID equal to the list size still fits and lands in the last entry. Example: 250 zones
        // with c = 2, numbered 7 and 3, fill entries 6 and 2, and every other zone is unused.
        if (k > static_cast<long long>(list.size()))
            damaged(r, std::string(what) + " numbered " + std::to_string(k) + " beyond the list");
        list[k > 0 ? static_cast<std::size_t>(k - 1) : i] = stored[i];
    }
    // Every entry, used or not, is renumbered to its position plus one, so IDs and positions agree
    // from here on.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].ID = static_cast<decltype(list[i].ID)>(i + 1);
}

// The contact database's records moved to their numbers as restore() does, kept only
// where in use.
void placeContacts(PackedReader& r, DcfLists& d)
{
    auto& placed = d.placed;
    placed.reserve(d.contacts.size());
    for (std::size_t i = 0; i < d.contacts.size(); ++i) {
        ContactData& c = d.contacts[i];
        const long long k = c.ID;
        // Numbers above DcfContactCapacity are refused. A record numbered k goes to entry k-1, and
        // one with no number keeps its read position i.
        if (k > DcfContactCapacity) damaged(r, "contact numbered " + std::to_string(k) + " beyond the list");
        const auto at = static_cast<std::int32_t>(k > 0 ? k - 1 : static_cast<long long>(i));
        c.ID = at + 1;
        // Only records in use are kept, so placed holds just the used entries, with the ID
        // rewritten to match.
        if (c.Valid > 0) placed.emplace_back(at, c);
    }
    // The stored records are freed. Any friend marks were already set on them, because
    // readOptimised calls this after reading the friends.
    d.contacts = {};
    // By entry; of two records with one number the later one stays.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // out is one past the last kept pair. A pair with the same entry as the last kept one replaces
    // it. Because the sort is stable, the last record read wins. Example: (3,A),(3,B),(5,C)
    // becomes (3,B),(5,C).
    auto out = placed.begin();
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        if (out != placed.begin() && std::prev(out)->first == it->first) *std::prev(out) = std::move(*it);
        else *out++ = std::move(*it);
    }
    placed.erase(out, placed.end());
}

// The sections come in a fixed order: counts, each list's stored records, the fixed tables,
// friends, ranges, APRS and start data. restore() places the lists only once everything has been
// read.
void readOptimised(PackedReader& r, Variant v, DcfLists& d)
{
    const DcfOptionData& o = d.h.Option;
    // All 100 counts are read to keep the position in the file, though only ten are used.
    for (Long& c : d.counts) r(c);
    // Every count is checked before any record is read. The contact database is checked against
    // DcfContactCapacity because its vector is sized from nRx below.
    const Long nCh = count(r, d, 0, d.channels.size()), nPc = count(r, d, 1, d.persons.size()),
               nZn = count(r, d, 2, d.zones.size()), nSc = count(r, d, 3, d.scans.size()),
               nCb = count(r, d, 4, d.cbs.size()), nTg = count(r, d, 5, d.talkGroups.size()),
               nRx = count(r, d, 6, DcfContactCapacity), nSms = count(r, d, 13, d.sms.size()),
               nFm = count(r, d, 14, d.fm.size()), nGc = count(r, d, 16, d.gcalls.size());
    for (Long i = 0; i < nCh; ++i) io(r, d.channels[static_cast<std::size_t>(i)]);
    for (Long i = 0; i < nPc; ++i) io(r, d.persons[static_cast<std::size_t>(i)]);
    for (Long i = 0; i < nZn; ++i) io(r, d.zones[static_cast<std::size_t>(i)]);
    for (Long i = 0; i < nSc; ++i) {
        ScanListData& s = d.scans[static_cast<std::size_t>(i)];
        io(r, s);
        // Files that number priority channels one lower say so with this flag.
        if (o.Scan_Pri_Current == 0) {
            // Example: with Scan_Pri_Current 0, stored priority channel 4 becomes 5, while 0 stays
            // 0.
            if (s.ScanSet.Scn_PriorityCH1 > 0) ++s.ScanSet.Scn_PriorityCH1;
            if (s.ScanSet.Scn_PriorityCH2 > 0) ++s.ScanSet.Scn_PriorityCH2;
        }
    }
    for (Long i = 0; i < nCb; ++i) io(r, d.cbs[static_cast<std::size_t>(i)]);
    // Talk groups and the contact database each follow their own compression flag, and both report
    // a short packed section through contactsCut.
    readContacts(r, o.Contact_Compression == 1, v, nTg, d.talkGroups, d.contactsCut);
    // The database holds only the stored count, so a friend mark on a higher entry is dropped.
    d.contacts.assign(static_cast<std::size_t>(nRx), ContactData{});
    readContacts(r, o.RX_Contact_Compression == 1, v, nRx, d.contacts, d.contactsCut);
    for (Long i = 0; i < nSms; ++i) io(r, d.sms[static_cast<std::size_t>(i)]);
    for (Long i = 0; i < nFm; ++i) io(r, d.fm[static_cast<std::size_t>(i)]);
    for (Long i = 0; i < nGc; ++i) {
        // With GroupCallS_Ext 1 the group lists are stored in the current form; otherwise each one
        // is in the old form and converted.
        if (o.GroupCallS_Ext == 1) {
            io(r, d.gcalls[static_cast<std::size_t>(i)]);
        } else {
            OldGCallData old;
            io(r, old);
            d.gcalls[static_cast<std::size_t>(i)] = fromOld(r, old);
        }
    }
    // Fixed-size tables are read whole, with no count.
    for (auto& e : d.emg) io(r, e);
    for (double& a : d.autoRep) r(a);
    for (auto& t : d.t2dec) io(r, t);
    io(r, d.toneTip);
    r(d.gps);
    Long friends = 0;
    r(friends);
    // The friend count must be within the database capacity and fit in what is left, at 4 bytes
    // for each index.
    if (friends < 0 || friends > DcfContactCapacity ||
        static_cast<std::size_t>(friends) * 4 > r.left())
        damaged(r, std::to_string(friends) + " friends");
    for (Long k = 0; k < friends; ++k) {
        Long i = 0;
        r(i);
        // An index outside the database's capacity is damage.
        if (i < 0 || i >= DcfContactCapacity) damaged(r, "friend " + std::to_string(i) + " outside the contact database");
        // A mark on an entry no record was read into marks nothing in use.
        if (static_cast<std::size_t>(i) < d.contacts.size()) d.contacts[static_cast<std::size_t>(i)].MyFriend = 1;
    }
    // An empty 7-character self ID takes the older 6-character one.
    Tone5Data& t5 = d.h.Tone5;
    // This reads no bytes; it only changes the header read earlier, so its place between friends
    // and ranges does not change the layout.
    if (t5.UncodeTones2.str().isEmpty()) t5.UncodeTones2 = t5.UncodeTones_Reserved.str() + QChar(0);
    // The four auto-repeater range frequencies, later put into the fields AutoRepFreq0 to
    // AutoRepFreq3.
    for (double& x : d.ranges) r(x);
    // The three extra Doubles of earlier exports are read and dropped. Four ranges plus these
    // three make the seven before the APRS record.
    if (v == Variant::EarlierExport)
        for (int i = 0; i < 3; ++i) {
            double unused = 0;
            r(unused);
        }
    io(r, d.aprs);
    io(r, d.start);

    // Placement runs after the last read, so a damaged file is refused before any list is moved.
    restore(r, d.channels, nCh, "channel");
    restore(r, d.persons, nPc, "radio ID");
    restore(r, d.zones, nZn, "zone");
    restore(r, d.scans, nSc, "scan list");
    restore(r, d.cbs, nCb, "address-book entry");
    restore(r, d.talkGroups, nTg, "talk group");
    // This must come after the friends loop, so each friend mark travels with its record to the
    // numbered entry.
    placeContacts(r, d);
    restore(r, d.sms, nSms, "message");
    restore(r, d.fm, nFm, "FM channel");
    restore(r, d.gcalls, nGc, "group list");
}

// Every list whole; call logs, message boxes and recordings are read past.
void readWhole(PackedReader& r, DcfLists& d)
{
    // The whole layout stores every list at full capacity in position order, so no restore() is
    // needed.
    for (auto& x : d.channels) io(r, x);
    for (auto& x : d.persons) io(r, x);
    for (auto& x : d.zones) io(r, x);
    for (auto& x : d.scans) io(r, x);
    for (auto& x : d.cbs) io(r, x);
    // Talk groups are always in DcfContactData form in this layout.
    for (auto& x : d.talkGroups) {
        DcfContactData c;
        io(r, c);
        x = c;
    }
    // The contact database is read entry by entry, and only used entries are kept at their
    // position i. placed is therefore already sorted, with no entry twice.
    for (std::int32_t i = 0; i < DcfContactCapacity; ++i) {
        DcfContactData c;
        io(r, c);
        if (c.Valid > 0) d.placed.emplace_back(i, c);
    }
    // Three blocks of 256 call logs and three boxes of 100 messages are skipped by their packed
    // sizes.
    r.raw(3 * 256 * PackedSize_CallLogData + 3 * 100 * PackedSize_SMSData);
    for (auto& x : d.sms) io(r, x);
    for (auto& x : d.fm) io(r, x);
    r.raw(50000 * PackedSize_RecordInfoData);
    // After 50000 recording infos are skipped, the voice records are read one by one and discarded
    // instead of being skipped by a fixed size.
    for (int i = 0; i < 50000; ++i) {
        RecordVoiceData voice;
        io(r, voice);
    }
    // Group lists are always in the old form here and are converted one by one.
    for (auto& x : d.gcalls) {
        OldGCallData old;
        io(r, old);
        x = fromOld(r, old);
    }
    for (auto& e : d.emg) io(r, e);
    for (double& a : d.autoRep) r(a);
    for (auto& t : d.t2dec) io(r, t);
    // Set to 1 whatever the header held.
    d.h.Option.ContactOutSetEn = 1;
}

// Reads the file in one layout; false (with the reason) when it does not end exactly at
// the file's end.
bool readDcf(std::span<const std::uint8_t> data, Variant v, DcfLists& d, std::string& error)
{
    try {
        PackedReader r(data);
        // The header uses the old form when the whole file is exactly OldHeaderFileLength bytes.
        dcfHeader(r, d.h, static_cast<qint64>(data.size()) == OldHeaderFileLength);
        // Optimised files are read in either variant. A whole file fails the EarlierExport attempt
        // with no error text, so the caller reports the first attempt's error.
        if (d.h.Option.File_Optimization == 1) readOptimised(r, v, d);
        else if (v == Variant::Current) readWhole(r, d);
        else return false;
        // Bytes left over mean the layout does not match; this is how the two variants are told
        // apart.
        if (!r.atEnd()) {
            error = std::to_string(r.left()) + " bytes after the last record";
            return false;
        }
        return true;
    } catch (const PackedError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = rdt::OutOfMemoryError;
    }
    return false;
}

// ---------------------------------------------------------------- into the KESTRI set

// Values into a family record by field name.
class Put {
public:
    // Writes into a Rec's number array n or text array t, at the slot the Block gives for a field
    // name. Each call returns *this so calls can be chained.
    Put(const Block& b, Rec& r) : b_(b), r_(r) {}
    Put& operator()(const char* name, double v)
    {
        r_.n[slot(name)] = v;
        return *this;
    }
    template <std::size_t N>
    Put& operator()(const char* name, const FixedText<N>& t)
    {
        r_.t[slot(name)] = t.str();
        return *this;
    }
    Put& text(const char* name, const QString& t)
    {
        r_.t[slot(name)] = t;
        return *this;
    }
    // The count goes into the field and the members into m1, and into m2 for paired lists. count
    // must not exceed the arrays; every caller clamps it first.
    void members(const char* name, int count, const Integer* first, const Integer* second = nullptr)
    {
        r_.n[slot(name)] = count;
        r_.m1.assign(first, first + count);
        if (second) r_.m2.assign(second, second + count);
    }

private:
    std::size_t slot(const char* name) const
    {
        const int s = b_.slot(name);
        // A field name the layout lacks throws logic_error, which OpenDcfFile catches as
        // std::exception and reports as a failed open.
        if (s < 0) throw std::logic_error(std::string("family record has no field ") + name);
        return static_cast<std::size_t>(s);
    }
    const Block& b_;
    Rec& r_;
};

// P(x) expands to ("x", o.x), so `Put(...) P(A) P(B)` chains calls with the member name as the
// field name. It needs a local named o.
#define P(x) (#x, o.x)

// Copies each header part and each list, entry by entry, into the family records by field name. It
// moves d.placed out, so it runs once per DcfLists.
void toFamily(DcfLists& d, const importers::refline::Layout& L, FamilySet& f)
{
    const DcfHeader& h = d.h;
    Put(L.head, f.head)("Model", h.Model)("Band", h.Band)("Version", h.Version);

    {
        const Tone5Data& o = h.Tone5;
        Put(L.tone5, f.tone5) P(UncodeAck) P(UncodeToneSet) P(UncodeToneCount) P(UncodeToneLong) P(UncodeTones2)
            P(EncodeDelay) P(EndTM) P(LockOutTM) P(UncodeResetTime) P(FirstDelay) P(Beep) P(ANI_InterChar)
                P(StopTimeCode) P(StopTime) P(DecodeTime) P(FirstDelayAfterStop);
        for (int i = 0; i < 16; ++i) {
            const Tone5InfoCode& c = o.Tone5Infomation2[i];
            Put(L.infoCode.entry, f.infoCode.e[static_cast<std::size_t>(i)])("CodeType", c.CodeType)(
                "UncodeAck", c.UncodeAck)("ToneCount", c.ToneCount)("Tones", c.Tones)("ToneShow", c.ToneShow);
        }
        auto code = [](const Block& b, Rec& r, const Tone5Code& c) {
            Put(b, r)("ID", c.ID)("Valid", c.Valid)("CodeType", c.CodeType)("ToneSet", c.ToneSet)(
                "ToneCount", c.ToneCount)("ToneLong", c.ToneLong)("Tones", c.Tones)("ToneShow", c.ToneShow);
        };
        code(L.t5code, f.infoStart, o.Tone5InfoStart);
        code(L.t5code, f.infoEnd, o.Tone5InfoEnd);
        // The 100 Tone5Info entries take the same fields as the start and end codes.
        for (int i = 0; i < 100; ++i) code(L.info.entry, f.info.e[static_cast<std::size_t>(i)], o.Tone5Info[i]);
    }
    {
        const DTMFData& o = h.DTMF;
        for (int i = 0; i < 16; ++i)
            Put(L.encInfo.entry, f.encInfo.e[static_cast<std::size_t>(i)])("Length", o.DTMFEncInfo[i].Length)(
                "Code", o.DTMFEncInfo[i].Code);
        Put(L.dtmf, f.dtmf)("EncStart.Length", o.DTMFEncStart.Length)("EncStart.Code", o.DTMFEncStart.Code)(
            "EncEnd.Length", o.DTMFEncEnd.Length)("EncEnd.Code", o.DTMFEncEnd.Code)("Kill.Length", o.DTMFKill.Length)(
            "Kill.Code", o.DTMFKill.Code)("Stun.Length", o.DTMFStun.Length)("Stun.Code", o.DTMFStun.Code)
            P(InterCode) P(GroupCode) P(UncodeAck)("TM", o.DTMF_TM) P(EncodeDelay)("DECTM", o.DTMF_DECTM)(
                "ID", o.DTMFID)("Beep", o.DTMF_Beep)("ENDTM", o.DTMF_ENDTM)("LOCKOUTTM", o.DTMF_LOCKOUTTM)(
                "Speed", o.DTMFSpeed) P(PTTID) P(D_Code);
    }
    {
        const Tone2Data& o = h.Tone2;
        Put(L.tone2, f.tone2) P(Tone1) P(Tone2) P(LongTone) P(Interval) P(ResetTime) P(Beep) P(Decode_FirstTone)
            P(Decode_SecondTone) P(Decode_ACK) P(DecodeType);
        for (int i = 0; i < 24; ++i) {
            const Tone2Code& c = o.tone2inf[i];
            Put(L.inf.entry, f.inf.e[static_cast<std::size_t>(i)])("ID", c.ID)("Valid", c.Valid)(
                "FirstTone", c.FirstTone)("SecondTone", c.SecondTone)("ToneShow", c.ToneShow);
        }
    }
    {
        const DcfOptionData& o = h.Option;
        Put opt(L.option, f.option);
        opt P(Beep) P(DSP) P(KeyLock) P(AutoPowerOff) P(TOT) P(Language) P(StartDspSet) P(Password) P(Step) P(SQL1)
            P(SQL2) P(PowerSave) P(VOX) P(VOX_Delay) P(ScanType) P(MicLevel);
        for (int i = 0; i < 10; ++i)
            opt(importers::refline::GetSideKeyName(i).toLatin1().constData(), o.SideKeys[i]);
        opt P(RMV1) P(RMV2) P(STE_Type) P(STE_Freq) P(GroupTalkHold) P(PersonTalkHold) P(PreWave) P(Preamble)
            P(Work_FMCH) P(FM_VFO) P(Work_Zone1) P(Work_Zone2) P(FM_En) P(Record_En) P(FailAlarm) P(MonType)
                P(Lightness) P(AutoBKLightTime) P(Gps) P(MsgRing) P(FreqDis) P(FmMon) P(MainState) P(SubMode) P(TBST)
                    P(CallRing) P(TmZone) P(TalkTips) P(OverVoice) P(VoxHeadset) P(Start_Char) P(Password_Char)
                        P(Voice_Note) P(SqOnVoice) P(IdleWait) P(MissCallFilter) P(Boot_Sound) P(TalkOverPoint)
                            P(MaxVol) P(DigiStunKillEn) P(RemoteMoniEn) P(GpsReplyEn) P(ContactOutSetEn)
                                P(Start_Char2) P(PfLongTime) P(VolNoteEn) P(AutoRepeater) P(AutoRepeaterB)
                                    P(BookOwnId) P(DigiMoni) P(AprsUpDate) P(AprsTxFreq) P(ManDownWait)
                                        P(AnaHoldTime) P(DateDisKind) P(VfoScanFreq0) P(VfoScanFreq1)
                                            P(VfoScanFreq2) P(VfoScanFreq3) P(UhfAutoRep) P(VhfAutoRep)
                                                P(CurTalkPathHold) P(PriZoneA) P(PriZoneB) P(EnSoundEffect)
                                                    P(MsgOacsuSet) P(DigiMoniCc) P(DigiMoniId) P(DigiMoniSlot)
                                                        P(LastCallDis) P(EarMaxVol) P(GpsTextUsed) P(RecordDelay)
                                                            P(CallModeDisKind);
        // optLate takes the ranges read after the friends, together with the later option fields.
        Put(L.optLate, f.optLate)("AutoRepFreq0", d.ranges[0])("AutoRepFreq1", d.ranges[1])(
            "AutoRepFreq2", d.ranges[2])("AutoRepFreq3", d.ranges[3]) P(CallSignRedDis) P(MeasurePeriod)
            P(MenuDisWorkContact) P(KeyVoiceSet) P(DisUnitSet) P(Knob_Lock) P(Keyboard_Lock) P(SideKey_Lock)
                P(TxLastCallDis) P(ForcedLock) P(SmsFormat);
    }
    {
        const DcfStartData& o = d.start;
        Put(L.optEx, f.optEx) P(StartChUse) P(StartZone1) P(StartZone2) P(StartCurChan1) P(StartCurChan2)
            P(LastHeardChanSet);
    }
    {
        const DcfAlarmData& o = h.Alarm;
        Put(L.alert, f.alert) P(AnaKind) P(ToneType) P(Tone_ID) P(Time) P(Tx_Time) P(Rx_Time) P(AnaChan) P(Set)
            P(Cycle) P(DigiKind) P(DigiChan) P(Digi_Time) P(Digi_Tx_Time) P(Digi_Rx_Time) P(Digi_Set) P(Digi_Cycle)
                P(AloneTime) P(AloneProTime) P(AloneAck) P(DigiAlarmRevEn)("CallType", o.AlarmContact.Call_Type)(
                    "CallCode", o.AlarmContact.Code);
    }
    {
        const DcfOneKeyData& o = h.OneKey;
        for (int i = 0; i < 4; ++i)
            Put(L.qcall.entry, f.qcall.e[static_cast<std::size_t>(i)])("Kind", o.QiuckCall[i].Kind)(
                "Call_ID", o.QiuckCall[i].Call_ID);
        for (int i = 0; i < 32; ++i) {
            const StatusInfoEntry& s = o.StatusInformation[i];
            Put(L.status.entry, f.status.e[static_cast<std::size_t>(i)])("Valid", s.Valid)("ID", s.ID)(
                "Content", s.Content);
        }
        for (int i = 0; i < DcfHotKeyCount; ++i) {
            const OneKeyEntry& k = o.OneKeys[i];
            Put(L.oneKeys.entry, f.oneKeys.e[static_cast<std::size_t>(i)])("Kind", k.Kind)("MenuType", k.MenuType)(
                "CallAttr", k.CallAttr)("CallList", k.CallList)("CallKind", k.CallKind)("Content_ID", k.Content_ID);
        }
    }
    // Every channel is put in, used or not. restore() numbered them all and cleared Valid on
    // entries that were not stored.
    for (std::size_t i = 0; i < d.channels.size(); ++i) {
        const DcfChannelData& o = d.channels[i];
        Put(L.channels.entry, f.channels.e[i]) P(ID) P(Valid) P(RX_Fre) P(Dup) P(Offset_Fre) P(Type) P(Power) P(WN)
            P(Invert) P(OVIE) P(OacsuSet) P(TalkAround) P(Dec_Type) P(Dec_CTCSS) P(Dec_DCS) P(Enc_Type) P(Enc_CTCSS)
                P(Enc_DCS) P(Define_CTCSS) P(Call_ID) P(Own_ID) P(Ptt_ID) P(RepLock) P(SQLCON) P(ScanList) P(GroupID)
                    P(RPGA) P(RPGRCODE_2T) P(RPGRCODE_5T) P(DTMFCode) P(CC) P(Slot) P(TDMA) P(TRUNK) P(BS_Mode)
                        P(EMG_Key) P(Alone) P(EMG_Kind) P(Name) P(R2ToneDecGroup) P(link_measure) P(simplex)
                            P(DigiAprsUpDate) P(DigiAprsUpNum) P(rec_only);
    }
    for (std::size_t i = 0; i < d.persons.size(); ++i) {
        const DcfPersonData& o = d.persons[i];
        Put(L.persons.entry, f.persons.e[i]) P(ID) P(Valid) P(Code) P(CC) P(Name);
    }
    for (std::size_t i = 0; i < d.zones.size(); ++i) {
        const ZoneData& o = d.zones[i];
        // The count is clamped so members() never reads past CH_Index; a negative count becomes 0.
        const int n = std::clamp<int>(o.CH_Count, 0, ZoneMemberCount);
        Put z(L.zones.entry, f.zones.e[i]);
        z P(ID) P(Valid) P(CurWorkCH) P(CurWorkCH_Sub) P(ZoneName);
        z.members("CHs", n, o.CH_Index);
    }
    for (std::size_t i = 0; i < d.scans.size(); ++i) {
        const ScanListData& s = d.scans[i];
        const ScanSetData& o = s.ScanSet;
        const int n = std::clamp<int>(s.CHs.CH_Count, 0, ScanMemberCount);
        Put p(L.scans.entry, f.scans.e[i]);
        p("ID", s.ID)("Valid", s.Valid)("Name", s.Name) P(Scn_Mode) P(Scn_PriorityCh) P(Scn_PriorityCH1)
            P(Scn_PriorityCH2) P(Scn_RevertCh) P(Scn_LookBackTimeA) P(Scn_LookBackTimeB) P(Scn_DropoutDelay)
                P(Scn_DwellTime);
        // Scan members are pairs of zone index and channel index.
        p.members("CHs", n, s.CHs.Zone_Index, s.CHs.CH_Index);
    }
    for (std::size_t i = 0; i < d.cbs.size(); ++i) {
        const CBData& o = d.cbs[i];
        Put(L.cbs.entry, f.cbs.e[i]) P(ID) P(Valid) P(Num) P(CallID) P(CBName);
    }
    // Talk groups are copied as whole records, not by field name.
    f.talkGroups.assign(d.talkGroups.begin(), d.talkGroups.end());
    f.contacts = std::move(d.placed);
    for (std::size_t i = 0; i < d.sms.size(); ++i) {
        const SMSData& o = d.sms[i];
        Put(L.sms.entry, f.sms.e[i]) P(ID) P(Valid) P(Context);
    }
    for (std::size_t i = 0; i < d.fm.size(); ++i) {
        const FMData& o = d.fm[i];
        Put(L.fm.entry, f.fm.e[i]) P(ID) P(Valid) P(Scan) P(RxFre);
    }
    for (std::size_t i = 0; i < d.gcalls.size(); ++i) {
        const GCallData& o = d.gcalls[i];
        Rec& r = f.gcall.e[i];
        // G_Count is clamped once for the field and again for the members, so both agree.
        Put(L.gcall.entry, r) P(ID) P(Valid) P(G_Name)("G_Count", std::clamp<int>(o.G_Count, 0, GCallMemberCount));
        r.m1.assign(o.G_Call, o.G_Call + std::clamp<int>(o.G_Count, 0, GCallMemberCount));
    }
    for (std::size_t i = 0; i < d.emg.size(); ++i) {
        const EMG_CodeData& o = d.emg[i];
        Put(L.emg.entry, f.emg.e[i]) P(Code_N) P(Code_E);
    }
    for (std::size_t i = 0; i < d.autoRep.size(); ++i) Put(L.autoRep.entry, f.autoRep.e[i])("Offset", d.autoRep[i]);
    for (std::size_t i = 0; i < d.t2dec.size(); ++i) {
        const Tone2_DecodeData& o = d.t2dec[i];
        Put(L.t2dec.entry, f.t2dec.e[i]) P(ID) P(Valid) P(FirstTone) P(SecondTone) P(Decode_ACK) P(ToneShow);
    }
    // The 15 tone tip steps; Duration goes into the field named Time.
    for (std::size_t i = 0; i < 15; ++i)
        Put(L.toneTip.entry, f.toneTip.e[i])("Freq", d.toneTip.Steps[i].Freq)("Time", d.toneTip.Steps[i].Duration);
    Put(L.gps, f.gps)("GpsExampleText", d.gps);
    {
        const DcfAprsData& o = d.aprs;
        Put a(L.aprs, f.aprs);
        a P(AprsTxSpace) P(AprsFixTime) P(AprsTxPower) P(FixPoinsion) P(LatiDegree) P(LatiMinInt) P(LatiMinMark)
            P(LatiKind) P(LongtiDegree) P(LongtiMinInt) P(LongtiMinMark) P(LongtiKind) P(DigiUpAttr) P(DigiAprsSlot)
                P(DigiUpId);
        // The field names DigiUpChan0 to DigiUpChan7 are built from the index.
        for (int i = 0; i < 8; ++i) a(("DigiUpChan" + std::to_string(i)).c_str(), o.DigiUpChan[i]);
    }
}

#undef P

// A generic file error carrying the detail text.
rdt::FileResult failed(const QString& detail)
{
    rdt::FileResult r;
    r.messageKey = rdt::TextFileError;
    r.detail = detail;
    return r;
}

} // namespace

rdt::FileResult OpenDcfFile(Workspace& ws, const QByteArray& file, bool quiet)
{
    // A view over the QByteArray without a copy, valid while file lives.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                             static_cast<std::size_t>(file.size()));
    const auto& profile = importers::older::Kestri();
    // Reading the file and turning it into the family set change nothing of the codeplug:
    // running out of memory anywhere in them is a plain refusal.
    std::unique_ptr<FamilySet> family;
    // Band and cut are copied out because the lists are freed when the try block ends.
    int band = 0;
    bool cut = false;
    try {
        // On the heap because the lists are large, for example 4002 channels and 10000 talk
        // groups.
        auto d = std::make_unique<DcfLists>();
        std::string error;
        // Files of earlier exports laid out a few records otherwise: the layout that ends
        // exactly at the file's end is the file's.
        if (!readDcf(data, Variant::Current, *d, error)) {
            std::string second;
            d = std::make_unique<DcfLists>();
            // If either attempt ran out of memory, that is the reply; otherwise the first
            // attempt's error is shown.
            if (!readDcf(data, Variant::EarlierExport, *d, second))
                return error == rdt::OutOfMemoryError || second == rdt::OutOfMemoryError
                           ? rdt::FailOutOfMemory()
                           : failed(QString::fromStdString(error));
        }
        // The model and version are checked only after the layout has been read; any nonzero
        // result refuses the file.
        if (importers::refline::IsFileData_Model(profile, d->h.Model.raw(), d->h.Version.raw()) != 0)
            return failed(QStringLiteral("the head is not that of a .dcf file"));
        family = importers::refline::FreshFamilySet(profile);
        // May throw logic_error from Put, which becomes a failed open.
        toFamily(*d, profile.layout, *family);
        band = d->h.Band;
        cut = d->contactsCut;
    } catch (const std::bad_alloc&) {
        return rdt::FailOutOfMemory();
    } catch (const std::exception& e) {
        return failed(QString::fromStdString(e.what()));
    }
    // Runs outside the try: only this step changes the workspace.
    rdt::FileResult r = importers::ImportFamilySet(ws, profile, std::move(family), band, rdt::FitForFile);
    if (r.ok) {
        r.showMessage = !quiet;
        // A short packed contact section is reported as damage.
        if (cut) r.damage.push_back(QStringLiteral("Open file RX_Contact Error!"));
        // What this radio's file cannot hold is brought into range and listed, in the
        // snapshot as in the current set.
        const rdt::FitResult fit = rdt::FitForFile(ws.cur);
        // The snapshot is brought into range too, but only the current set's notes are listed.
        rdt::FitForFile(ws.pre);
        for (const std::string& n : fit.notes) r.damage << QString::fromStdString(n);
        // Any damage shows the message under TextDamageReadOver, even when quiet was asked.
        if (!r.damage.isEmpty()) {
            r.messageKey = rdt::TextDamageReadOver;
            r.showMessage = true;
        }
    }
    return r;
}

} // namespace velmo::legacy
