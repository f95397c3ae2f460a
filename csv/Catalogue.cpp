/*
 * Gives each of the 21 CSV list indices its record capacity, its caption from the language table,
 * a default file name built from that caption and its file-dialog filter strings. The capacity and
 * caption lookups give -1 or an empty string for an index outside the catalogue.
 */
#include "csv/Catalogue.h"
#include "model/Records.h"
#include "platform/Lang.h"

namespace velmo::csv {

namespace {
// Indexed by CSVListIndex, so the order must follow the enum: the first 100 is the message list
// (6), the 4 is the quick calls (12) and the 1 is the single APRS record (19).
constexpr std::array<int, CSVListCount> kCapacity = {
    ChannelCount, PersonCount, ZoneCount, ScanCount, CBCount, TalkGroupCount, 100, 100, GCallCount,
    100,          24,          16,        4,         32,      24,             RxContactCount,
    AutoRepFreqCount, WanderCHCount, RomaZoneCount, 1, 100};

} // namespace

// The range check comes first, so an out-of-range list never reads past the array.
int GetCSVListCapacity(int list) { return IsCSVList(list) ? kCapacity[list] : -1; }

int CsvCaptionKey(int list) { return list == CSVAM ? 291100 : 29110 + list; }

QString PlainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

QString CsvRowCaption(int list) { return IsCSVList(list) ? lang::other(CsvCaptionKey(list)) : QString(); }

QString CsvDefaultFileName(int list)
{
    QString s = CsvRowCaption(list);
    s.remove(QLatin1Char('&'));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char(' '));
    return s + QStringLiteral(".CSV");
}

std::vector<ListFileEntry> InitDefaultFileNames()
{
    std::vector<ListFileEntry> out;
    out.reserve(CSVListCount);
    for (int i = 0; i < CSVListCount; ++i) out.push_back({i, CsvDefaultFileName(i)});
    return out;
}

QString CsvFileFilter(int list, bool forImport)
{
    QString f = PlainCaption(CsvRowCaption(list)) + QStringLiteral(" (*.CSV *.csv)");
    // Only the import of talk groups (5) and of the DMR ID list (15) also offers the downloaded
    // contact file, as a second filter after ";;".
    if (forImport && (list == CSVContact || list == CSVDMRIDList))
        f += QStringLiteral(";;Down Contact List (*.cgi)");
    return f;
}

QString ListFileFilter() { return PlainCaption(lang::other(29104)) + QStringLiteral(" (*.LST *.lst)"); }

} // namespace velmo::csv
