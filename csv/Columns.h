#pragma once
// The columns of the 21 CSV list files: one table per list, walked by the export to
// write the header and the lines, and by the import to map the header captions to its
// column numbers. A column holds its caption, the import's column number, when it is
// present, and how its cell is formed from a record.
#include "csv/Catalogue.h"
#include "model/Codeplug.h"
#include <QHash>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace velmo::csv {

// What the export takes from the shell: the duplicate-name mode and the extended option
// bytes 0-4 that switch the optional talk-group columns.
struct CsvOptions {
    int SameName = 0;
    std::array<std::uint8_t, 5> InitExt{};
};

// Language texts fetched once per export (500,000 contact lines use the same few).
class CsvTexts {
public:
    QString other(int key) { return get(0, key); }
    QString option(int key) { return get(1, key); }
    QString get(int section, int key);   // section 0 "OTHER", 1 "OPTION"

private:
    QHash<qint64, QString> cache_;
};

// A caption: a language text, a literal, a second language text and a number, each
// present when set, joined with nothing between them.
struct Caption {
    int section = 0;               // of both texts: 0 "OTHER", 1 "OPTION"
    int key = 0;                   // 0: none
    const char* literal = nullptr;
    int key2 = 0;
    int number = 0;                // appended in decimal when above 0
    QString text(CsvTexts& t) const;
};

// When a column is written. ContactExtN: the talk-group file writes it only when InitExt
// byte N is not 0, the DMR ID list always. ImportOnly: read by the import, never written.
enum class When : std::uint8_t { Always, SameName, ContactExt0, ContactExt1, ContactExt2, ContactExt3, ContactExt4, ImportOnly };
bool ColumnWritten(When w, int list, const CsvOptions& o);

struct CellContext {
    const Codeplug& cp;
    const CsvOptions& opt;
    CsvTexts& texts;
    int list = 0;
    long number = 0;               // the 1-based record number of the line
};

class CsvOut;

// Writes the contents of a column's cell for a record into the file being written.
template <class Rec>
using CellWriter = void (*)(CsvOut&, CellContext&, const Rec&, int arg);
// The writer of a cell formed by F, a lambda without captures, defined where the tables are.
template <class F, class Rec>
void WriteCell(CsvOut& out, CellContext& c, const Rec& r, int arg);

template <class Rec>
struct Column {
    Caption caption;
    int importNo = -1;             // the import's column number; -1: not recognised
    When when = When::Always;
    CellWriter<Rec> write = nullptr;
    int arg = 0;                   // the element of a repeated column group

    Column(Caption caption, int importNo, When when, std::nullptr_t, int arg = 0)
        : caption(caption), importNo(importNo), when(when), arg(arg)
    {
    }
    // cell(context, record, arg) gives the cell: a text, a number or a coded field.
    template <class F>
    Column(Caption caption, int importNo, When when, F cell, int arg = 0)
        : caption(caption), importNo(importNo), when(when), write(&WriteCell<F, Rec>), arg(arg)
    {
        static_assert(std::is_empty_v<F>, "a cell is formed by a lambda without captures");
        (void)cell;
    }
};

template <class Rec>
struct ListLayout {
    int list = 0;
    std::span<const Column<Rec>> columns;
    // Record n (1-based) when the export writes a line for it, else nullptr.
    const Rec* (*record)(const Codeplug&, long n) = nullptr;
};

// Calls f(layout) with the typed layout of a list; false for an index outside 0-20.
// The channel layout, for instance, is a ListLayout<CHData>.
template <class F>
bool VisitListLayout(int list, F&& f);

// The untyped view of a list's columns, in the order of the export's full layout.
struct ColumnInfo {
    Caption caption;
    int importNo = -1;
    When when = When::Always;
};
std::vector<ColumnInfo> CsvColumns(int list);

// ---------------------------------------------------------------- export texts

// Header line and the line of record n (empty when the record is not in use), without
// their line ends.
QString GetExportHeadStr(int list, const CsvOptions& o, CsvTexts& t);
QString GetExportRowStr(const Codeplug& cp, int list, long n, const CsvOptions& o, CsvTexts& t);
// Writes the header and the line of every record in use of list `list`; false for an
// index outside 0-20. The caller flushes `out` and checks it.
bool WriteExportList(CsvOut& out, const Codeplug& cp, int list, const CsvOptions& o, CsvTexts& t);
inline QString GetExportHeadStr(int list, const CsvOptions& o)
{
    CsvTexts t;
    return GetExportHeadStr(list, o, t);
}
inline QString GetExportRowStr(const Codeplug& cp, int list, long n, const CsvOptions& o)
{
    CsvTexts t;
    return GetExportRowStr(cp, list, n, o, t);
}

// Display text of a coded field: list, text set, value and modifier; "" for a pair of list
// and set the export does not use.
QString GetExportEnumStr(CsvTexts& t, int list, int set, int value, int modifier = 0);
inline QString GetExportEnumStr(int list, int set, int value, int modifier = 0)
{
    CsvTexts t;
    return GetExportEnumStr(t, list, set, value, modifier);
}

// 5-tone standards: 0-14 fixed names, 15 the user-defined standard (text 3102).
QString Get5ToneSetStr(int value);
// The value of a name (right-trimmed, cut at NUL, compared exactly); 0 for any other text.
int Get5ToneSetByStr(const QString& text);

// ---------------------------------------------------------------- the tables

namespace layouts {
extern const ListLayout<CHData> Channels;
extern const ListLayout<PersonData> RadioIDs;
extern const ListLayout<ZoneData> Zones;
extern const ListLayout<ScanListData> Scans;
extern const ListLayout<CBData> AddressBook;
extern const ListLayout<ContactData> TalkGroups;
extern const ListLayout<SMSData> Messages;
extern const ListLayout<FMData> FM;
extern const ListLayout<GCallData> GroupLists;
extern const ListLayout<Tone5Code> FiveTone;
extern const ListLayout<Tone2Code> TwoTone;
extern const ListLayout<DTMFEncCode> DTMF;
extern const ListLayout<QuickCallEntry> QuickCalls;
extern const ListLayout<StatusInfoEntry> StatusTexts;
extern const ListLayout<OneKeyEntry> HotKeys;
extern const ListLayout<ContactData> DMRIDList;
extern const ListLayout<double> RepeaterOffsets;
extern const ListLayout<WanderCHData> RoamingChannels;
extern const ListLayout<RomaZoneData> RoamingZones;
extern const ListLayout<AprsData> APRS;
extern const ListLayout<AMData> AM;
} // namespace layouts

template <class F>
bool VisitListLayout(int list, F&& f)
{
    using namespace layouts;
    switch (list) {
    case CSVChannel: f(Channels); return true;
    case CSVRadioID: f(RadioIDs); return true;
    case CSVZone: f(Zones); return true;
    case CSVScan: f(Scans); return true;
    case CSVAnalogAddressBook: f(AddressBook); return true;
    case CSVContact: f(TalkGroups); return true;
    case CSVPrefabricatedSMS: f(Messages); return true;
    case CSVFM: f(FM); return true;
    case CSVReceiveGroupCallList: f(GroupLists); return true;
    case CSV5ToneEncode: f(FiveTone); return true;
    case CSV2ToneEncode: f(TwoTone); return true;
    case CSVDTMFEncode: f(DTMF); return true;
    case CSVQuickCall: f(QuickCalls); return true;
    case CSVStatusInformation: f(StatusTexts); return true;
    case CSVOneKey: f(HotKeys); return true;
    case CSVDMRIDList: f(DMRIDList); return true;
    case CSVAutoRepeaterOffset: f(RepeaterOffsets); return true;
    case CSVRoamingChannel: f(RoamingChannels); return true;
    case CSVRoamingZone: f(RoamingZones); return true;
    case CSVAPRS: f(APRS); return true;
    case CSVAM: f(AM); return true;
    default: return false;
    }
}

} // namespace velmo::csv
