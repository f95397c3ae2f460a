#include "storage/legacy/OldDump.h"
#include "model/ContactPack.h"
#include "model/OptimizeCounts.h"
#include "platform/Lang.h"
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

// The progress window of an optimised file: one stage per counted list, one step per
// record read. The window closes when the reader is done, whatever happened.
class LoadSteps {
public:
    explicit LoadSteps(StagePlan* plan) : plan_(plan) {}
    ~LoadSteps()
    {
        if (plan_) plan_->End();
    }
    LoadSteps(const LoadSteps&) = delete;
    LoadSteps& operator=(const LoadSteps&) = delete;

    // Entries 0 to 16 count the records of the sections that follow; entry 15 counts
    // both the recordings and their audio. The entries after 16 count no records.
    void start(const OptimizeCountTable& counts)
    {
        if (!plan_) return;
        plan_->Init();
        for (std::size_t k = 0; k <= 16; ++k) plan_->Add(k == 15 ? 2L * counts[k] : counts[k]);
        plan_->Start(lang::other(30600));
    }
    void step()
    {
        if (plan_) plan_->Next();
    }
    // After the sections of a counted list: a list that ended before its count (packed
    // contacts cut short) ends its stage here, so the next list fills the next stage.
    void listDone(Long count)
    {
        if (!plan_ || count <= 0) return;
        ++lists_;
        while (plan_->shown() && plan_->stageIndex() < lists_) plan_->NextStage();
    }

private:
    StagePlan* plan_;
    int lists_ = 0;
};

// Past the end of a whole dump every record reads as zeros: an empty record.
template <class List>
void readRecords(PackedReader& r, List& list, std::size_t n, LoadSteps* steps = nullptr)
{
    using R = std::remove_reference_t<decltype(list[0])>;
    for (std::size_t i = 0; i < n; ++i) {
        if (r.ranOut()) {
            list[i] = R{};
            continue;
        }
        io(r, list[i]);
        checkRecord(list[i], i);
        if (steps) steps->step();
    }
}

void readGroupLists(PackedReader& r, Codeplug& set, std::size_t n, bool current, LoadSteps* steps = nullptr)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (steps) steps->step();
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
using Decompress = ContactUnpackResult (*)(Codeplug&, std::span<const std::uint8_t>, std::size_t,
                                           const ContactProgress&);
std::size_t readPackedSection(PackedReader& r, Codeplug& set, Decompress unpack, std::size_t count, const char* what,
                              std::vector<std::string>& notes, LoadSteps& steps)
{
    Long len = 0;
    r(len);
    if (len < 1 || len > MaxPackedContactsLen)
        damaged(std::string(what) + ": packed length " + std::to_string(len) + " outside 1-"
                + std::to_string(MaxPackedContactsLen));
    if (static_cast<std::size_t>(len) > r.left())
        damaged(std::string(what) + ": packed length " + std::to_string(len) + " runs past the end of the file");
    const auto blob = r.raw(static_cast<std::size_t>(len));
    const ContactUnpackResult u = unpack(set, blob, count, [&steps](std::size_t, std::size_t) { steps.step(); });
    if (!u.ok) damaged(std::string(what) + ": " + u.error);
    const std::size_t i = u.records;
    if (i < count)
        notes.push_back(std::string(what) + ": the packed contacts end after " + std::to_string(i) + " of "
                        + std::to_string(count) + " records (Open file RX_Contact Error!)");
    return i;
}

void readOptimised(PackedReader& r, Codeplug& set, std::vector<std::string>& notes, StagePlan* progress)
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
    LoadSteps steps(progress);
    steps.start(counts);
    // One counted list: its records, then the end of its stage.
    auto list = [&](int k, auto& records) {
        readRecords(r, records, n(k), &steps);
        steps.listDone(counts[static_cast<std::size_t>(k)]);
    };

    list(0, set.ChannelDadas);
    list(1, set.Persons);
    list(2, set.Zones);
    for (std::size_t i = 0; i < n(3); ++i) {
        ScanListData& s = set.Scans[i];
        io(r, s);
        checkRecord(s, i);
        // Such files stored the priority channels one below today's numbering.
        if (flags.Scan_Pri_Current == 0) {
            if (s.ScanSet.Scn_PriorityCH1 > 0) ++s.ScanSet.Scn_PriorityCH1;
            if (s.ScanSet.Scn_PriorityCH2 > 0) ++s.ScanSet.Scn_PriorityCH2;
        }
        steps.step();
    }
    steps.listDone(counts[3]);
    list(4, set.CBs);
    // A contact list stored packed: what the unpacking read replaces the count planned.
    auto packedOrWhole = [&](int k, bool packed, Decompress unpack, const char* what, auto& records) {
        if (!packed) {
            list(k, records);
            return;
        }
        const Long planned = counts[static_cast<std::size_t>(k)];
        counts[static_cast<std::size_t>(k)] =
            static_cast<Long>(readPackedSection(r, set, unpack, n(k), what, notes, steps));
        steps.listDone(planned);
    };
    packedOrWhole(5, flags.Contact_Compression == 1, Decompress_ContactList, "talk groups", set.Contacts);
    packedOrWhole(6, flags.RX_Contact_Compression == 1, Decompress_RX_ContactList, "contact database", set.RX_Contacts);
    list(7, set.CallLogs1);
    list(8, set.CallLogs2);
    list(9, set.CallLogs3);
    list(10, set.SMSBox0);
    list(11, set.SMSBox1);
    list(12, set.SMSBox2);
    list(13, set.PreSMSs);
    list(14, set.FMDadas);
    readRecords(r, set.RecordInfos, n(15), &steps);
    list(15, set.RecordVoices);
    readGroupLists(r, set, n(16), flags.GroupCallS_Ext == 1, &steps);
    steps.listDone(counts[16]);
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

DumpReadResult ReadOldDump(std::span<const std::uint8_t> file, Codeplug& set, StagePlan* progress)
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
            readOptimised(r, set, out.notes, progress);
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
        out.error = rdt::OutOfMemoryError;
        return out;
    }
    out.ok = true;
    return out;
}

rdt::FileResult LoadOldFileData(Workspace& ws, const QByteArray& file, bool quiet, StagePlan* progress)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    return rdt::LoadIntoFileSet(
        ws,
        [&](Codeplug& target) {
            const DumpReadResult d = ReadOldDump(bytes, target, progress);
            rdt::ParseOutcome o;
            o.ok = d.ok;
            o.notes = d.notes;
            if (!d.ok)
                o.failure = d.error == rdt::OutOfMemoryError ? rdt::FailOutOfMemory()
                                                             : rdt::FailWithKey(rdt::TextFileError, QString::fromStdString(d.error));
            return o;
        },
        true, quiet);
}

} // namespace velmo::legacy
