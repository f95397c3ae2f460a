/*
 * Writes the codeplug, or only its written digital contacts, into a new Database whose tables and
 * column texts come from AppDbTables. ExportCodeplugDb and ExportContactsDb each hand a builder to
 * buildAndSave, which makes the Database, runs the builder and saves it, turning a DbFailure or
 * std::bad_alloc into an ExportFailure. The whole-codeplug builder creates every table in one
 * transaction, then inserts all rows in a second, reporting a bar position between steps. Lists
 * that a radio write's contact preparation would change are compacted on copies, so the Codeplug
 * is only read.
 */
#include "appdb/AppDbExport.h"
#include "appdb/AppDbTables.h"
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace velmo::appdb {

namespace {

// The machine and locale rows: always this radio's model and the app's one locale.
void createMetadata(Database& db, const std::optional<int>& bandMode)
{
    // Only the whole-codeplug export passes a band mode; the contacts export passes none and so
    // gets no machine table.
    if (bandMode) {
        db.exec(MachineTable().createText());
        Inserter(db, MachineTable()).row({*bandMode, QStringLiteral("VELMO")});
    }
    db.exec(AndroidMetadataTable().createText());
    Inserter(db, AndroidMetadataTable()).row(QStringLiteral("en_US"));
}

// Runs every CREATE of CodeplugSchema except the last two, then createMetadata creates and fills
// the machine and locale tables, all in one transaction. This relies on CodeplugSchema ending with
// the machine and android_metadata texts. The int band mode always converts to a set optional, so
// this path always makes the machine table.
void createCodeplugTables(Database& db, int bandMode)
{
    db.begin();
    const QStringList schema = CodeplugSchema();
    for (qsizetype k = 0; k + 2 < schema.size(); ++k) db.exec(schema[k]);   // machine and locale follow
    createMetadata(db, bandMode);
    db.commit();
}

// What the contact preparation of a radio write leaves in the lists that the later
// steps read, done on copies: the codeplug itself stays as it is.
struct Compacted {
    std::vector<GCallData> groupLists;
    std::vector<CBData> book;
    OneKeyData oneKey;
    std::vector<OrderCodeEntry> keys;
};

// Copies the group lists, address book and one-key data, then compacts the copies. Talk groups are
// compacted only when the other data take part; otherwise keys stays empty and Order_Code gets no
// rows. The contact span given to TalkGroupOrderCodes is empty unless the contacts take part. The
// address book copy is compacted in every case.
Compacted compactCopies(const Codeplug& cp, const ImageChoice& choice)
{
    Compacted c;
    c.groupLists.assign(cp.GCall_List.begin(), cp.GCall_List.end());
    c.book.assign(cp.CBs.begin(), cp.CBs.end());
    c.oneKey = cp.RadioSettings.OneKey;
    if (choice.otherData) {
        std::vector<ContactData> talkGroups(cp.Contacts.begin(), cp.Contacts.end());
        CompactTalkGroups(talkGroups, {{}, c.groupLists, c.oneKey.OneKeys});
        // Compacting the contact database itself would leave no trace in this file.
        const RecordSpan<const ContactData> contacts =
            choice.contacts ? RecordSpan<const ContactData>(cp.RX_Contacts) : RecordSpan<const ContactData>();
        c.keys = TalkGroupOrderCodes(talkGroups, contacts);
    }
    CompactAddressBook(c.book);
    return c;
}

template <class Rec, class List> void insertAll(Database& db, const Table<Rec>& t, const List& list)
{
    Inserter ins(db, t);
    for (const Rec& r : list) ins.row(r);
}

// Writes each of the n values as one Pair row with b set to 0, since the one-column tables it
// feeds bind only a. Example: the 8 DigiUpChan values give 8 rows of APRS_Information_DigiUpChan.
template <class T> void insertValues(Database& db, const Table<Pair>& t, const T* values, std::size_t n)
{
    Inserter ins(db, t);
    for (std::size_t k = 0; k < n; ++k) ins.row({static_cast<long long>(values[k]), 0});
}

// A group call list and its 64 member slots, as both pairs of tables hold them.
void insertGroupLists(Database& db, bool second, std::span<const GCallData> lists)
{
    // Each list writes its head row and then one member row per G_Call entry, keyed by the list's
    // ID; second picks GroupCallS_64 and its list table instead of GCall_List.
    Inserter head(db, GroupListTable(second));
    Inserter members(db, GroupMemberTable(second));
    for (const GCallData& g : lists) {
        head.row(g);
        for (Long m : g.G_Call) members.row({g.ID, m});
    }
}

// Inserts every row in one transaction, calling progress with a rising bar position after each
// step; the last position sent here is 96. A throw from any insert skips the commit and goes on to
// buildAndSave.
void insertRows(Database& db, const CodeplugDbSource& src, const Progress& progress)
{
    const Codeplug& cp = src.cp;
    const RadioSettingsData& rs = cp.RadioSettings;
    auto bar = [&](int v) {
        if (progress) progress(v);
    };
    db.begin();

    {
        Inserter ins(db, ChannelDataTable());
        // Channels whose Valid is 0 or below are left out; no other list in this function is
        // filtered.
        for (const CHData& ch : cp.ChannelDadas)
            if (ch.Valid > 0) ins.row(ch);
    }
    bar(20);
    {
        Inserter zones(db, ZonesTable());
        Inserter members(db, ZonessTable());
        for (const ZoneData& z : cp.Zones) {
            zones.row(z);
            for (Integer m : z.CH_Index) members.row({z.ID, m});
        }
    }
    bar(21);
    // The option row points at the radio options and at the GPS example text, so both land in one
    // row.
    Inserter(db, OptionTable()).row({&rs.Option, &cp.GpsExampleText});
    insertValues(db, OptionKeyTable(), rs.Option.KeyFunc, std::size(rs.Option.KeyFunc));
    bar(22);
    Inserter(db, OptionalExTable()).row(cp.OptionalEx);
    bar(23);
    {
        // Each of the three inserters feeds its own table, so the interleaved calls still give
        // five ordered rows in each of ToneTip_S, ToneTip_E and ToneTip_O.
        Inserter s(db, ToneTipTable(0)), e(db, ToneTipTable(1)), o(db, ToneTipTable(2));
        for (int r = 0; r < 5; ++r) {
            s.row(cp.ToneTip.at(0, r));
            e.row(cp.ToneTip.at(1, r));
            o.row(cp.ToneTip.at(2, r));
        }
    }
    bar(24);
    Inserter(db, TalkAliasTable()).row(cp.TalkAlias);
    bar(25);
    Inserter(db, AprsTable()).row(cp.Aprs);
    insertValues(db, AprsListTable(0), cp.Aprs.DigiAprsSlot, 8);
    insertValues(db, AprsListTable(1), cp.Aprs.DigiUpChan, 8);
    insertValues(db, AprsListTable(2), cp.Aprs.DigiUpId1, 8);
    insertValues(db, AprsListTable(3), cp.Aprs.DigiUpAttr1, 8);
    bar(26);
    {
        Inserter list(db, ScanListTable());
        Inserter set(db, ScanSettingTable());
        Inserter count(db, ScanChannelList2Table());
        Inserter zone(db, ScanZoneIndexTable());
        Inserter channel(db, ScanCHIndexTable());
        // Each scan list feeds five tables: its name row, its setting row, its channel count, and
        // one row per Zone_Index and per CH_Index entry.
        for (const ScanListData& l : cp.Scans) {
            list.row(l);
            set.row(l);
            count.row({l.ID, l.CHs.CH_Count});
            for (Integer m : l.CHs.Zone_Index) zone.row({l.ID, m});
            for (Integer m : l.CHs.CH_Index) channel.row({l.ID, m});
        }
    }
    bar(28);
    insertAll(db, FmdataTable(), cp.FMDadas);
    bar(29);
    insertAll(db, ContactTable("Contacts"), cp.Contacts);
    bar(59);
    // The first group list pair gets the lists as the codeplug holds them; the second pair,
    // further down, gets the compacted copies.
    insertGroupLists(db, false, {cp.GCall_List.data(), cp.GCall_List.size()});
    bar(60);

    // From here on the lists as a radio write's contact preparation leaves them.
    const Compacted after = compactCopies(cp, src.choice);
    {
        Inserter ins(db, OrderCodeTable());
        // The key is widened to long long to fit the Pair's a, with its index as b.
        for (const OrderCodeEntry& e : after.keys) ins.row({static_cast<long long>(e.key), e.index});
    }
    bar(61);
    insertAll(db, WanderChannelTable(), cp.Wander_CHs);
    bar(62);
    {
        Inserter zones(db, RomaZonesTable());
        Inserter members(db, RomaZonesListTable());
        for (const RomaZoneData& z : cp.RomaZones) {
            zones.row(z);
            for (Integer m : z.RomaCH_Index) members.row({z.ID, m});
        }
    }
    bar(63);
    insertAll(db, AesKeyTable(), cp.EMG_Code32s);
    bar(64);
    insertAll(db, EmgCodesTable(), cp.EMG_Codes);
    bar(65);
    // These three come from the compacted one-key copy, not from the codeplug's settings.
    insertAll(db, QuickCallTable(), after.oneKey.QiuckCall);
    insertAll(db, StatusInformationTable(), after.oneKey.StatusInformation);
    insertAll(db, OneKeysTable(), after.oneKey.OneKeys);
    bar(70);
    insertAll(db, SelfCodeDataTable(), cp.Persons);
    bar(72);
    insertAll(db, SMSDataTable(), cp.PreSMSs);
    bar(74);
    insertGroupLists(db, true, after.groupLists);
    bar(76);
    insertAll(db, CommunicationUnitTable(), after.book);
    bar(78);
    Inserter(db, Tone2DataTable()).row(rs.Tone2);
    insertAll(db, Tone2InfTable(), rs.Tone2.tone2inf);
    insertAll(db, Tone2DecodeTable(), cp.Tone2_Decodes);
    bar(81);
    Inserter(db, Tone5DataTable()).row(rs.Tone5);
    insertAll(db, Tone5Infomation2Table(), rs.Tone5.Tone5Infomation2);
    Inserter(db, Tone5CodeTable(0)).row(rs.Tone5.Tone5InfoStart);
    Inserter(db, Tone5CodeTable(1)).row(rs.Tone5.Tone5InfoEnd);
    insertAll(db, Tone5CodeTable(2), rs.Tone5.Tone5Info);
    insertValues(db, CurTone5DefineTSTable(), rs.Tone5.CurTone5DefineTS, 16);
    bar(86);
    Inserter(db, DTMFDataTable()).row(rs.DTMF);
    insertAll(db, DTMFCodeTable(0), rs.DTMF.DTMFEncInfo);
    Inserter(db, DTMFCodeTable(1)).row(rs.DTMF.DTMFEncStart);
    Inserter(db, DTMFCodeTable(2)).row(rs.DTMF.DTMFEncEnd);
    Inserter(db, DTMFCodeTable(3)).row(rs.DTMF.DTMFKill);
    Inserter(db, DTMFCodeTable(4)).row(rs.DTMF.DTMFStun);
    bar(91);
    Inserter(db, AlertInformationTable()).row(rs.Alarm);
    // The alarm's single contact uses the contact columns under a table of its own name.
    Inserter(db, ContactTable("alert_Information_contact")).row(rs.Alarm.AlarmContact);
    bar(96);

    db.commit();
}

// A DbFailure or std::bad_alloc from building or saving becomes an ExportFailure, with no text
// when out of memory; saveAs is then never reached. A reason returned by saveAs is passed on the
// same way, and nullopt means the file was saved.
template <class Build> std::optional<ExportFailure> buildAndSave(const QString& path, Build build)
{
    try {
        Database db;
        build(db);
        if (std::optional<QString> why = db.saveAs(path)) return ExportFailure{std::move(*why)};
        return std::nullopt;
    } catch (const DbFailure& f) {
        return ExportFailure{f.text};
    } catch (const std::bad_alloc&) {
        return ExportFailure{QString(), true};
    }
}

} // namespace

void BuildCodeplugDb(Database& db, const CodeplugDbSource& src, const Progress& progress)
{
    createCodeplugTables(db, src.bandMode);
    insertRows(db, src, progress);
}

// Makes DigitContacts and the locale row, without a machine table, then inserts in a second
// transaction. The first pass counts written records with Valid equal to 1; the second inserts
// only those and reports the percent whenever it changes. Example: n = 3 sends 33, 66, 100; with n
// = 300 the first row gives 0, not sent since shown starts at 0. With n = 0 no row reaches the
// division.
void BuildContactsDb(Database& db, const Codeplug& cp, const Progress& progress)
{
    db.begin();
    db.exec(ContactTable("DigitContacts").createText());
    createMetadata(db, std::nullopt);
    db.commit();

    db.begin();
    std::size_t n = 0;
    cp.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) { n += c.Valid == 1; });
    Inserter ins(db, ContactTable("DigitContacts"));
    std::size_t k = 0;
    int shown = 0;
    cp.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) {
        if (c.Valid != 1) return;
        ins.row(c);
        ++k;
        const int percent = static_cast<int>(static_cast<double>(k) * 100.0 / static_cast<double>(n));
        if (percent != shown && progress) progress(shown = percent);
    });
    db.commit();
}

std::optional<ExportFailure> ExportCodeplugDb(const QString& path, const CodeplugDbSource& src, const Progress& progress)
{
    return buildAndSave(path, [&](Database& db) { BuildCodeplugDb(db, src, progress); });
}

std::optional<ExportFailure> ExportContactsDb(const QString& path, const Codeplug& cp, const Progress& progress)
{
    return buildAndSave(path, [&](Database& db) { BuildContactsDb(db, cp, progress); });
}

} // namespace velmo::appdb
