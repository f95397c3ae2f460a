#pragma once
// The import staging set: what the files of one import run hold, kept apart from the
// codeplug until every file has been read. References to other lists stay names here;
// they become indices only when the run is applied (SetAllImportData).
#include "csv/Catalogue.h"
#include "csv/Columns.h"
#include "model/Workspace.h"
#include <QString>
#include <array>
#include <vector>

namespace velmo::csv {

// What a channel row names in other lists.
struct ChannelRefs {
    QString contact;
    Long contactId = -1;     // -1: not given
    int contactType = -1;    // -1: any call type
    QString person, scan, gcall, roamZone;
};

struct ImpChannel {
    CHData ch;
    ChannelRefs ref;
};

// A channel named by a zone or scan list: its name, and its frequencies (MHz, -1 none)
// for the duplicate-name mode.
struct ChannelName {
    QString name;
    double rx = -1, tx = -1;
};

// Members in order. The names and the two frequency columns fill separately, each from
// member 1 on, so they may differ in length.
struct MemberNames {
    std::vector<QString> names;
    std::vector<double> rx, tx;
    ChannelName at(std::size_t j) const
    {
        return {names[j], j < rx.size() ? rx[j] : -1.0, j < tx.size() ? tx[j] : -1.0};
    }
    void clear()
    {
        names.clear();
        rx.clear();
        tx.clear();
    }
};

struct ImpZone {
    ZoneData rec;
    ChannelName a, b;
    MemberNames members;
};

struct ImpScan {
    ScanListData rec;
    ChannelName pri1, pri2;
    MemberNames members;
};

// Receive group list members: talk-group names, and their DMR IDs in the duplicate-name
// mode (-1 none). The older layout fills fixed places, so a name may be empty.
struct ImpGCall {
    GCallData rec;
    std::vector<QString> names;
    std::vector<Long> ids;
};

struct ImpRomaZone {
    RomaZoneData rec;
    std::vector<QString> members;   // roaming channel names
};

// A hot key's call target: a talk group, or "QuickCall n".
struct ImpHotKey {
    OneKeyEntry rec;
    QString contact;
    Long contactId = -1;
    int contactType = -1;
};

struct ImportStaging {
    // True for the lists whose file header was recognised in this run.
    std::array<bool, CSVListCount> flags{};
    // Each list is sized when a file of it is read (the reset).
    std::vector<ImpChannel> channels;      // 4002
    std::vector<PersonData> persons;       // 250
    std::vector<ImpZone> zones;            // 250
    std::vector<ImpScan> scans;            // 250
    std::vector<CBData> cbs;               // 128
    std::vector<ContactData> contacts;     // 10,000 talk groups
    std::vector<SMSData> messages;         // 100
    std::vector<FMData> fm;                // 100, no VFO
    std::vector<ImpGCall> gcalls;          // 250
    std::vector<Tone5Code> tone5;          // 100, record n at n - 1
    std::vector<Tone2Code> tone2;          // 24
    std::vector<DTMFEncCode> dtmf;         // 16
    std::vector<QuickCallEntry> quickCalls;   // 4
    std::vector<StatusInfoEntry> status;      // 32
    std::vector<ImpHotKey> hotKeys;        // 24
    // 500,000 (the DMR ID list), in shared chunks like the codeplug's: a reset touches no
    // memory and the list goes into the codeplug without a copy.
    FixedSlots<ContactData, RxContactCount> rxContacts;
    std::vector<double> offsets;           // 250, MHz
    std::vector<WanderCHData> roamChannels;   // 250
    std::vector<ImpRomaZone> roamZones;    // 64
    std::vector<AprsData> aprs;            // the one record
    std::vector<AMData> am;                // 100, no VFO

    // Settings references saved while a list is replaced, read back by the resolution.
    QString anaChName, digiChName;
    double anaChRx = -1, anaChTx = -1, digiChRx = -1, digiChTx = -1;
    QString workZone1, workZone2;
    double uhfOffset = 0, vhfOffset = 0;
};

// Resets the staging records of one list (the reset values of a fresh import of it). The
// APRS record starts from the codeplug's, so the fields no column carries keep their values.
void ResetImportList(ImportStaging& s, const Workspace& ws, int list);
// Clears every flag; the lists themselves are reset when their file's header is read.
void ResetImportAll(ImportStaging& s);

// ---------------------------------------------------------------- cells

// Whether a trimmed cell is a plain decimal number in the C locale: optional sign,
// digits with an optional "." and an optional exponent. v receives the value.
bool IsCsvNumber(QStringView cell, double* v = nullptr);

struct SetContext {
    CsvTexts& texts;
    int SameName = 0;
    bool oldGCallLayout = false;   // receive group lists: one member per column

    // A language text a cell is compared with, kept at hand: the same few are asked for on
    // every row.
    const QString& other(int key)
    {
        OtherText& t = otherTexts[std::size_t(key) % otherTexts.size()];
        if (t.key != key) t = {key, texts.other(key)};
        return t.text;
    }
    // True when other(key) would answer without asking `texts`.
    bool holds(int key) const { return otherTexts[std::size_t(key) % otherTexts.size()].key == key; }
    struct OtherText {
        int key = -1;
        QString text;
    };
    std::array<OtherText, 128> otherTexts{};
};

// Stores one cell (column number above 0) of record `record` (1-based) into the staging
// list. False when the cell cannot be converted (a non-numeric cell where a number is
// needed, a number outside its field's range, a record outside the list); the reader
// then refuses the whole file. A column the list does not use changes nothing.
bool SetImportDataByCell(SetContext& c, ImportStaging& s, int list, long record, int column, QStringView cell);
inline bool SetImportDataByCell(SetContext& c, ImportStaging& s, int list, long record, int column, const QString& cell)
{
    return SetImportDataByCell(c, s, list, record, column, QStringView(cell));
}

// The same for one record of the contact lists (talk groups, DMR IDs) held by the caller.
bool SetContactCell(SetContext& c, ContactData& r, int column, QStringView cell);
// Asks c for every language text the contact columns compare cells with: a copy of c
// then stores contact cells without asking again (on a helper thread, say). False when
// the cache cannot hold them all at once.
bool CacheContactTexts(SetContext& c);

} // namespace velmo::csv
