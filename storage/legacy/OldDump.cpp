#include "storage/legacy/OldDump.h"
#include "model/ContactPack.h"
#include "model/OptimizeCounts.h"
#include "storage/legacy/LegacyRecords.h"

namespace velmo::legacy {

namespace {

struct DumpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void damaged(const std::string& what) { throw DumpError(what); }

// Member counts a stored record may hold (a larger one would index past its array).
void checkMembers(const char* list, std::size_t i, long long count, long long max)
{
    if (count < 0 || count > max)
        damaged(std::string(list) + " " + std::to_string(i + 1) + ": member count " + std::to_string(count)
                + " outside 0-" + std::to_string(max));
}

void checkRecord(const ZoneData& z, std::size_t i)
{
    if (z.Valid > 0) checkMembers("zone", i, z.CH_Count, ZoneMemberCount);
}
void checkRecord(const ScanListData& s, std::size_t i)
{
    if (s.Valid > 0) checkMembers("scan list", i, s.CHs.CH_Count, ScanMemberCount);
}
void checkRecord(const GCallData& g, std::size_t i)
{
    if (g.Valid > 0) checkMembers("receive group call list", i, g.G_Count, GCallMemberCount);
}
template <class R>
void checkRecord(const R&, std::size_t)
{
}

GCallData fromOld(const OldGCallData& old, std::size_t i)
{
    const auto g = ConvertOldGCall(old);
    if (!g)
        damaged("receive group call list " + std::to_string(i + 1) + ": member count " + std::to_string(old.Count)
                + " or a member outside the talk groups");
    return *g;
}

// Past the end of a whole dump every record reads as zeros: an empty record.
template <class List>
void readRecords(PackedReader& r, List& list, std::size_t n)
{
    using R = std::remove_reference_t<decltype(list[0])>;
    for (std::size_t i = 0; i < n; ++i) {
        if (r.ranOut()) {
            list[i] = R{};
            continue;
        }
        io(r, list[i]);
        checkRecord(list[i], i);
    }
}

void readGroupLists(PackedReader& r, Codeplug& set, std::size_t n, bool current)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!current && r.ranOut()) {
            set.GCall_List[i] = fromOld(OldGCallData{}, i);
            continue;
        }
        if (current) {
            io(r, set.GCall_List[i]);
            checkRecord(set.GCall_List[i], i);
        } else {
            OldGCallData old;
            io(r, old);
            set.GCall_List[i] = fromOld(old, i);
        }
    }
}

// A packed-contact section: a Long L, then L bytes holding `count` records read into
// entries 0 upwards. A blob that ends before `count` records is read as far as it goes;
// returns the records read.
std::size_t readPackedSection(PackedReader& r, RecordSpan<ContactData> list, std::size_t count, const char* what,
                              std::vector<std::string>& notes)
{
    Long len = 0;
    r(len);
    if (len < 1 || len > MaxPackedContactsLen)
        damaged(std::string(what) + ": packed length " + std::to_string(len) + " outside 1-"
                + std::to_string(MaxPackedContactsLen));
    if (static_cast<std::size_t>(len) > r.left())
        damaged(std::string(what) + ": packed length " + std::to_string(len) + " runs past the end of the file");
    const auto blob = r.raw(static_cast<std::size_t>(len));
    const std::size_t end = blob.size() - 1;   // the last byte carries nothing
    std::size_t pos = 0;
    std::size_t i = 0;
    for (; i < count; ++i)
        if (pos >= end || !GetContacts_Compression(blob.data(), end, pos, list[i])) break;
    if (i < count)
        notes.push_back(std::string(what) + ": the packed contacts end after " + std::to_string(i) + " of "
                        + std::to_string(count) + " records (Open file RX_Contact Error!)");
    return i;
}

void readOptimised(PackedReader& r, Codeplug& set, std::vector<std::string>& notes)
{
    const OptionData& flags = set.RadioSettings.Option;
    OptimizeCountTable counts{};
    for (Long& c : counts) r(c);

    // Capacities of the lists of entries 0 to 16.
    const std::size_t caps[] = {ChannelCount, PersonCount, ZoneCount, ScanCount, CBCount, TalkGroupCount,
                                RxContactCount, CallLogCount, CallLogCount, CallLogCount, SMSCount, SMSCount,
                                SMSCount, SMSCount, FMCount, RecordCount, GCallCount};
    for (std::size_t k = 0; k < std::size(caps); ++k)
        if (counts[k] < 0 || static_cast<std::size_t>(counts[k]) > caps[k])
            damaged("count " + std::to_string(counts[k]) + " of list " + std::to_string(k) + " outside 0-"
                    + std::to_string(caps[k]));
    auto n = [&](int k) { return static_cast<std::size_t>(counts[static_cast<std::size_t>(k)]); };

    readRecords(r, set.ChannelDadas, n(0));
    readRecords(r, set.Persons, n(1));
    readRecords(r, set.Zones, n(2));
    for (std::size_t i = 0; i < n(3); ++i) {
        ScanListData& s = set.Scans[i];
        io(r, s);
        checkRecord(s, i);
        // Such files stored the priority channels one below today's numbering.
        if (flags.Scan_Pri_Current == 0) {
            if (s.ScanSet.Scn_PriorityCH1 > 0) ++s.ScanSet.Scn_PriorityCH1;
            if (s.ScanSet.Scn_PriorityCH2 > 0) ++s.ScanSet.Scn_PriorityCH2;
        }
    }
    readRecords(r, set.CBs, n(4));
    if (flags.Contact_Compression == 1)
        counts[5] = static_cast<Long>(readPackedSection(
            r, set.Contacts, n(5), "talk groups", notes));
    else
        readRecords(r, set.Contacts, n(5));
    if (flags.RX_Contact_Compression == 1)
        counts[6] = static_cast<Long>(readPackedSection(
            r, set.RX_Contacts, n(6), "contact database", notes));
    else
        readRecords(r, set.RX_Contacts, n(6));
    readRecords(r, set.CallLogs1, n(7));
    readRecords(r, set.CallLogs2, n(8));
    readRecords(r, set.CallLogs3, n(9));
    readRecords(r, set.SMSBox0, n(10));
    readRecords(r, set.SMSBox1, n(11));
    readRecords(r, set.SMSBox2, n(12));
    readRecords(r, set.PreSMSs, n(13));
    readRecords(r, set.FMDadas, n(14));
    readRecords(r, set.RecordInfos, n(15));
    readRecords(r, set.RecordVoices, n(15));
    readGroupLists(r, set, n(16), flags.GroupCallS_Ext == 1);
    readRecords(r, set.EMG_Codes, EmgCodeCount);
    for (double& f : set.AutoRepFreqs) r(f);
    readRecords(r, set.Tone2_Decodes, Tone2DecodeCount);
    io(r, set.ToneTip);
    r(set.GpsExampleText);

    // An older file kept the 5-tone self ID in a 6-character field.
    Tone5Data& t5 = set.RadioSettings.Tone5;
    if (t5.UncodeTones2.isEmptyText()) t5.UncodeTones2 = t5.UncodeTones_Reserved.str() + QChar(u'\0');

    io(r, set.OptionalEx);

    QString why;
    if (!RestoreOptimizedList(set, counts, &why)) damaged(why.toStdString());
}

// expectShort: a file of the older header's length is the whole dump of an older
// program, shorter than today's lists by nature.
void readWhole(PackedReader& r, Codeplug& set, std::vector<std::string>& notes, bool expectShort)
{
    readRecords(r, set.ChannelDadas, ChannelCount);
    readRecords(r, set.Persons, PersonCount);
    readRecords(r, set.Zones, ZoneCount);
    readRecords(r, set.Scans, ScanCount);
    readRecords(r, set.CBs, CBCount);
    readRecords(r, set.Contacts, TalkGroupCount);
    readRecords(r, set.RX_Contacts, RxContactCount);
    readRecords(r, set.CallLogs1, CallLogCount);
    readRecords(r, set.CallLogs2, CallLogCount);
    readRecords(r, set.CallLogs3, CallLogCount);
    readRecords(r, set.SMSBox0, SMSCount);
    readRecords(r, set.SMSBox1, SMSCount);
    readRecords(r, set.SMSBox2, SMSCount);
    readRecords(r, set.PreSMSs, SMSCount);
    readRecords(r, set.FMDadas, FMCount);
    readRecords(r, set.RecordInfos, RecordCount);
    readRecords(r, set.RecordVoices, RecordCount);
    readGroupLists(r, set, GCallCount, false);
    readRecords(r, set.EMG_Codes, EmgCodeCount);
    for (double& f : set.AutoRepFreqs) r(f);
    readRecords(r, set.Tone2_Decodes, Tone2DecodeCount);
    if (r.ranOut() && !expectShort)
        notes.push_back("the file ends at byte " + std::to_string(r.size())
                        + ", before the end of its lists; the entries after that point were read as empty");
}

} // namespace

DumpReadResult ReadOldDump(std::span<const std::uint8_t> file, Codeplug& set)
{
    DumpReadResult out;
    const bool older = static_cast<qint64>(file.size()) == OldHeaderFileLength;
    const std::size_t headerSize = older ? OldSettingsHeaderSize : SettingsHeaderSize;
    try {
        if (file.size() < headerSize)
            damaged("file of " + std::to_string(file.size()) + " bytes ends inside its " + std::to_string(headerSize)
                    + "-byte header");
        PackedReader h(file.first(headerSize));
        RadioSettingsData& rs = set.RadioSettings;
        settingsHeader(h, rs, older);
        // Both headers begin with Model (8), Band (2) and Version (4).
        const QByteArray model(reinterpret_cast<const char*>(file.data()), 8);
        const QByteArray version(reinterpret_cast<const char*>(file.data()) + 10, 4);
        if (rdt::IsFileData_Model(model, version) != 0) damaged("the header names another model or data version");

        const auto body = file.subspan(headerSize);
        if (rs.Option.File_Optimization == 1) {
            PackedReader r(body);
            readOptimised(r, set, out.notes);
        } else {
            // Such a file has no counts: a shorter one (an older program's) reads as far as it goes.
            PackedReader r(body, true);
            readWhole(r, set, out.notes, older);
        }
    } catch (const DumpError& e) {
        out.error = e.what();
        return out;
    } catch (const PackedError& e) {
        out.error = std::string(e.what()) + " (after the header)";
        return out;
    } catch (const std::bad_alloc&) {
        out.error = "out of memory";
        return out;
    }
    out.ok = true;
    return out;
}

rdt::FileResult LoadOldFileData(Workspace& ws, const QByteArray& file, bool quiet)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    return rdt::LoadIntoFileSet(
        ws,
        [&](Codeplug& target) {
            const DumpReadResult d = ReadOldDump(bytes, target);
            rdt::ParseOutcome o;
            o.ok = d.ok;
            o.notes = d.notes;
            if (!d.ok) {
                o.failure.messageKey = rdt::TextFileError;
                o.failure.detail = QString::fromStdString(d.error);
            }
            return o;
        },
        true, quiet);
}

} // namespace velmo::legacy
