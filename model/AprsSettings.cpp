/*
 * Converts between the APRS record (AprsData) and the AprsForm the dialog edits. Each pick-only
 * list is named by its designer index. ChoiceLists names the lists, ChoiceRows builds a list's
 * rows, ChoiceValue and StoreChoice read and write the field behind it, and ShownRow fits a stored
 * value to a row. LoadAprsForm runs these helpers, plus the coordinate, altitude, path, report-row
 * and filter helpers, to fill a form. StoreAprsForm runs them in reverse, but first refuses a form
 * whose first talk group is empty or unreadable. The record keeps the position as degrees, minutes
 * and hundredths, and the altitude always in feet.
 */
#include "model/AprsSettings.h"
#include "model/FreqCodec.h"
#include "model/Lookups.h"
#include "model/Signalling.h"
#include "model/TextCodec.h"
#include "platform/Lang.h"
#include <cmath>

namespace velmo::aprs {

namespace {

// Rows i*step for i from `from` to count-1, as text. For example, steps(256, 20) gives "0", "20",
// … "5100".
QStringList steps(int count, int step, int from = 0)
{
    QStringList r;
    for (int i = from; i < count; ++i) r << QString::number(i * step);
    return r;
}

// Sixteen rows, "0" then "-1" to "-15", so a row's number equals the SSID it shows.
QStringList ssids()
{
    QStringList r{QStringLiteral("0")};
    for (int i = 1; i <= 15; ++i) r << QStringLiteral("-%1").arg(i);
    return r;
}

// std::nearbyint uses the current rounding mode. The default mode sends halves to the even
// neighbour: 2.5 → 2, 3.5 → 4.
long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// The box's integer value; empty or unreadable text counts as 0.
long long boxNumber(const QString& text)
{
    // Surrounding blanks are ignored. Text such as "12.5" or "abc" fails toLongLong and reads as
    // 0.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Used in both directions by the altitude helpers: feet = metres * FeetPerMetre, metres = feet *
// MetresPerFoot.
constexpr double FeetPerMetre = 3.2808399;
constexpr double MetresPerFoot = 0.3048;

} // namespace

const std::vector<ChoiceList>& ChoiceLists()
{
    // Each entry is the designer index, the label text key and the quick-help tag. Indexes 27–34
    // are the eight call-type cells, with no label. Index 37 has rows and a field, but it is not
    // listed: the altitude unit travels through AprsForm::unit instead.
    static const std::vector<ChoiceList> lists = {
        {5, 29935, "ManualTxIntervals"},   {6, 29936, "APRSAutoTxIntervals"},
        {23, 29953, "SupportforRoaming"},  {8, 29938, "FixedLocationBeacon"},
        {36, 299981, "FixedLocationBeacon"}, {17, 29947, "NorthAndSouth"},
        {18, 29948, "EastAndWest"},        {1, 29931, "TransmitDelay[ms]"},
        {2, 29932, "SendSubTone"},         {3, 29933, "CTCSS"},
        {4, 29934, "DCS"},                 {16, 29946, "PrewaveTime"},
        {15, 29945, "TransmitPower"},      {7, 29937, "APRSTxTone"},
        {13, 29943, "DestinationSSID"},    {14, 29944, "YourSSID"},
        {35, 299994, "TransmitPower"},     {24, 29954, "repeateractivation"},
        {27, 0, "CallType"}, {28, 0, "CallType"}, {29, 0, "CallType"}, {30, 0, "CallType"},
        {31, 0, "CallType"}, {32, 0, "CallType"}, {33, 0, "CallType"}, {34, 0, "CallType"},
    };
    return lists;
}

QStringList ChoiceRows(int index)
{
    // Gives the rows for each designer index. Lists without a case here return no rows, so
    // ShownRow puts any value on row 0. Case 6 gives text 29980 followed by 60, 75, … 3870
    // (45+15*i for i = 1..255). Case 24 gives text 29980 followed by 100 to 1000. Case 36 gives
    // "3S" to "15S" followed by text 299982, 14 rows in all.
    switch (index) {
    case 1: return steps(256, 20);
    case 2: return lang::otherTexts({29980, 29983, 29984});
    case 3: {
        QStringList r;
        for (const QString& t : CTCSSList()) r << t;
        return r;
    }
    case 4: {
        QStringList r;
        for (int v = 0; v < 512; ++v) r << QStringLiteral("D") + GetOctStr(v, 3);
        return r;
    }
    case 5: return steps(256, 1);
    case 6: {
        QStringList r{lang::other(29980)};
        for (int i = 1; i <= 255; ++i) r << QString::number(45 + 15 * i);
        return r;
    }
    case 7:
    case 23: return lang::otherTexts({29980, 29985});
    case 8: return lang::otherTexts({39006, 39007});
    case 13:
    case 14: return ssids();
    case 15: return lang::otherTexts({20057, 20058, 20059, 20060});
    case 16: return steps(256, 10);
    case 17: return lang::otherTexts({29988, 29989});
    case 18: return lang::otherTexts({29990, 29991});
    case 24: {
        QStringList r{lang::other(29980)};
        for (int i = 1; i <= 10; ++i) r << QString::number(100 * i);
        return r;
    }
    case 35: return lang::otherTexts({299995, 299996});
    case 36: {
        QStringList r;
        for (int s = 3; s <= 15; ++s) r << QString::number(s) + QLatin1Char('S');
        return r << lang::other(299982);
    }
    case 37: return lang::otherTexts({299997, 299998});
    default:
        if (index >= 27 && index <= 34) return lang::otherTexts({29994, 29995, 29996});
        return {};
    }
}

// Reads the field behind a list. An index with no field reads 0.
int ChoiceValue(const AprsData& a, int index)
{
    switch (index) {
    case 1: return a.AprsTxDelay;
    case 2: return a.AprsTxCdt;
    case 3: return a.AprsCtc;
    case 4: return a.AprsDcs;
    case 5: return a.AprsTxSpace;
    case 6: return a.AprsFixTime;
    case 7: return a.AprsBeep;
    case 8: return a.FixPoinsion;
    case 13: return a.DestId;
    case 14: return a.SourceId;
    case 15: return a.AprsTxPower;
    case 16: return a.AprsPrewave;
    case 17: return a.LatiKind;
    case 18: return a.LongtiKind;
    case 23: return a.AprsRoamSet;
    case 24: return a.AprsBsEnWait;
    case 35: return a.AprsSet10;
    case 36: return a.AprsWord;
    case 37: return a.AprsHighUnit;
    default:
        if (index >= 27 && index <= 34) return a.DigiUpAttr1[index - 27];
        return 0;
    }
}

// Stores the row number itself as the field value, so row i always means value i. Byte fields take
// Byte(row) and the rest take Integer(row), so both casts are made before the switch.
void StoreChoice(AprsData& a, int index, int row)
{
    const auto i16 = Integer(row);
    const auto u8 = Byte(row);
    switch (index) {
    case 1: a.AprsTxDelay = i16; break;
    case 2: a.AprsTxCdt = i16; break;
    case 3: a.AprsCtc = i16; break;
    case 4: a.AprsDcs = i16; break;
    case 5: a.AprsTxSpace = i16; break;
    case 6: a.AprsFixTime = i16; break;
    case 7: a.AprsBeep = i16; break;
    case 8: a.FixPoinsion = i16; break;
    case 13: a.DestId = i16; break;
    case 14: a.SourceId = i16; break;
    case 15: a.AprsTxPower = u8; break;
    case 16: a.AprsPrewave = u8; break;
    case 17: a.LatiKind = i16; break;
    case 18: a.LongtiKind = i16; break;
    case 23: a.AprsRoamSet = u8; break;
    case 24: a.AprsBsEnWait = u8; break;
    case 35: a.AprsSet10 = u8; break;
    case 36: a.AprsWord = i16; break;
    case 37: a.AprsHighUnit = u8; break;
    default:
        if (index >= 27 && index <= 34) a.DigiUpAttr1[index - 27] = u8;
        break;
    }
}

// A value outside 0..rowCount-1 falls back to row 0. For example, 300 on a 256-row list shows row
// 0, and -1 also shows row 0.
int ShownRow(int value, int rowCount) { return value >= 0 && value < rowCount ? value : 0; }

QStringList SlotRows() { return lang::otherTexts({29997, 29998, 29999}); }

// Built once by LoadAprsForm and reused for all eight report rows.
ComboModel ReportChannels(const Codeplug& cp)
{
    ComboModel cb;
    ShowCBL_CH(cb, cp, 1, lang::other(10320), true);
    return cb;
}

// Works on a copy because SetComboByTextValue moves the selection. `stored` is a 1-based channel
// number, so the name lookup uses stored-1. When no row matches, index is negative and the result
// is 0, the value of the first row.
int ReportChannelValue(const ComboModel& channels, const Codeplug& cp, Integer stored)
{
    ComboModel cb = channels;
    SetComboByTextValue(cb, GetCHName(cp, stored - 1, lang::other(10320)), stored);
    return cb.index >= 0 ? int(cb.valueAt(cb.index)) : 0;
}

// ---------------------------------------------------------------- position and altitude

double CoordinateValue(Integer degree, Integer minutes, Integer hundredths)
{
    // Example: 12 degrees, 30 minutes, 50 hundredths gives 12 + 30.5/60 = 12.508333.
    return degree + (minutes + hundredths * 0.01) / 60.0;
}

QString CoordinateText(double v) { return FormatFixed(v, 5); }

// Unreadable text counts as 0, and the value is clamped to 0..max. For example, "95" with max 90
// gives "90.00000", and "-3" gives "0.00000".
QString CoordinateEntry(const QString& text, double max)
{
    double v = 0;
    if (!IsNumericText(text, &v)) v = 0;
    if (v > max) v = max;
    if (v < 0) v = 0;
    return CoordinateText(v);
}

// Truncates to whole degrees and formats the remaining minutes with two decimals, then splits that
// text at the dot. Example: 12.50833 gives 30.4998 minutes, shown as "30.50", stored as 12, 30,
// 50. Rounding can produce "60.00": 12.99999 gives 59.9994 minutes, which carries into 13, 0, 0.
// Callers pass values already clamped to 0 or more.
StoredCoordinate StoreCoordinate(double v)
{
    long d = long(v);
    QString m = FormatFixed((v - double(d)) * 60.0, 2);
    if (m == QLatin1String("60.00")) {
        d += 1;
        m = QStringLiteral("0.00");
    }
    const int dot = int(m.indexOf(QLatin1Char('.')));
    StoredCoordinate c;
    c.degree = Integer(d);
    c.minutes = Integer(m.left(dot).toInt());
    c.hundredths = Integer(m.mid(dot + 1).toInt());
    return c;
}

// Example: 1000 feet shown in metres is 304.8, rounded to "305".
QString AltitudeText(Long feet, int unit)
{
    if (unit == 1) return QString::number(roundEven(double(feet) * MetresPerFoot));
    return QString::number(feet);
}

// The metre limit matches the feet limit after conversion: 19975 * 3.2808399 = 65534.78, which
// rounds to 65535 ft. For example, "70000" in feet becomes "65535".
QString AltitudeEntry(const QString& text, int unit)
{
    long long v = boxNumber(text);
    const long long limit = unit == 1 ? 19975 : 65535;
    v = std::clamp(v, 0LL, limit);
    return QString::number(v);
}

// New unit 0 means the box held metres and now shows feet, so the factor is FeetPerMetre. Example:
// "100" becomes "328" in feet, and "328" turns back into "100" in metres.
QString AltitudeUnitChange(const QString& text, int newUnit)
{
    const double v = double(boxNumber(text));
    return QString::number(roundEven(v * (newUnit == 0 ? FeetPerMetre : MetresPerFoot)));
}

// Clamps through AltitudeEntry before converting, so the record never exceeds 65535 feet. Example:
// "100" in metres is stored as 328.
Long AltitudeFeet(const QString& text, int unit)
{
    const long long v = boxNumber(AltitudeEntry(text, unit));
    return Long(unit == 1 ? roundEven(double(v) * FeetPerMetre) : v);
}

// ---------------------------------------------------------------- path and talk groups

QString PathText(const AprsData& a) { return a.GateAdd.str() + a.AprsText2.str(); }

// Trailing nulls are trimmed and the path is cut to 56 characters. The first 20 go to GateAdd and
// up to 36 more go to AprsText2. A 15-character path leaves AprsText2 empty. PathText rebuilds the
// path by joining the two fields.
void StorePath(AprsData& a, const QString& path)
{
    const QString p = RTrimNull(path).left(PathChars);
    a.GateAdd.set(p.left(PathHeadChars));
    a.AprsText2.set(p.size() > PathHeadChars ? p.mid(PathHeadChars) : QString());
}

// The text is trimmed before AlarmTargetId reads it, so surrounding blanks do not make a talk
// group unreadable.
std::optional<Long> TalkGroupId(const QString& text) { return AlarmTargetId(text.trimmed()); }

// ---------------------------------------------------------------- receive filter

QStringList ReceiveRows() { return {QStringLiteral("Off"), QStringLiteral("On")}; }
// Seventeen rows, with row 16 as "Off": the same 16 that NormaliseFilter stores for a row without
// a call sign.
QStringList SsidRows() { return ssids() << QStringLiteral("Off"); }

// Any non-zero Receive value shows "On".
QString ReceiveText(const AprsRxFilter& f) { return ReceiveRows()[f.Receive != 0 ? 1 : 0]; }

QString SsidText(Integer ssid) { return ssid >= 0 && ssid <= 16 ? SsidRows()[ssid] : QString(); }

// Rows that have a call sign are left as they are.
void NormaliseFilter(AprsRxFilter& f)
{
    if (!f.CallSign.isEmptyText()) return;
    f.Receive = 0;
    f.Ssid = 16;
}

// Column 2 is the call sign, which can always be typed so that an empty row can be filled.
bool FilterCellEditable(const AprsRxFilter& f, int column)
{
    if (column == 2) return true;
    return (column == 1 || column == 3) && !f.CallSign.isEmptyText();
}

// Out-of-range rows are ignored. After a call-sign change the row is normalised, so clearing the
// call sign also resets Receive to 0 and SSID to 16.
void StoreFilterCell(AprsRxFilter& f, int column, int row, const QString& callSign)
{
    switch (column) {
    case 1:
        if (row >= 0 && row <= 1) f.Receive = Integer(row);
        break;
    case 2:
        f.CallSign.set(callSign.left(6));
        NormaliseFilter(f);
        break;
    case 3:
        if (row >= 0 && row <= 16) f.Ssid = Integer(row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- the whole dialog

Byte& OptionFlag(AprsData& a, int i)
{
    // Maps option i to AprsSet1..AprsSet9. i must be 0 to OptionCount-1.
    Byte* flags[OptionCount] = {&a.AprsSet1, &a.AprsSet2, &a.AprsSet3, &a.AprsSet4, &a.AprsSet5,
                                &a.AprsSet6, &a.AprsSet7, &a.AprsSet8, &a.AprsSet9};
    return *flags[i];
}

// The mutable overload is reused only to read the flag, so `a` is not modified.
Byte OptionFlag(const AprsData& a, int i) { return OptionFlag(const_cast<AprsData&>(a), i); }

// The unit comes from `highunit`, not from a.AprsHighUnit, and is fitted to rows 0–1.
AprsForm LoadAprsForm(const Codeplug& cp, const AprsData& a, int highunit)
{
    AprsForm f;
    for (const ChoiceList& c : ChoiceLists())
        f.rows[c.index] = ShownRow(ChoiceValue(a, c.index), int(ChoiceRows(c.index).size()));
    f.unit = ShownRow(highunit, 2);
    f.freq = FormatFixed(a.AprsTxFreq, 5);
    f.dest = a.DestAdd.str();
    f.source = a.SourceAdd.str();
    f.text = a.AprsTxText.str();
    // A zero byte in a one-character field shows as an empty box.
    auto oneChar = [](const FixedText<1>& t) { return t.c[0] == 0 ? QString() : QString(QChar(t.c[0])); };
    f.table = oneChar(a.GpsTable);
    f.icon = oneChar(a.GpsIcon);
    f.path = PathText(a);
    f.latitude = CoordinateText(CoordinateValue(a.LatiDegree, a.LatiMinInt, a.LatiMinMark));
    f.longitude = CoordinateText(CoordinateValue(a.LongtiDegree, a.LongtiMinInt, a.LongtiMinMark));
    f.altitude = AltitudeText(a.AprsLong, f.unit);
    const ComboModel channels = ReportChannels(cp);
    for (int i = 0; i < ReportRows; ++i) {
        f.channel[i] = ReportChannelValue(channels, cp, a.DigiUpChan[i]);
        f.slot[i] = ShownRow(a.DigiAprsSlot[i], 3);
        f.talkGroup[i] = GetIDStr(a.DigiUpId1[i]);
    }
    for (int k = 0; k < FilterRows; ++k) {
        f.filters[k] = a.AprsRxFilters[k];
        NormaliseFilter(f.filters[k]);
    }
    for (int i = 0; i < OptionCount; ++i) f.options[i] = OptionFlag(a, i);
    return f;
}

QString CheckTxFreq(const QString& text, double current, const BandState& band, bool* warned)
{
    // Passes 0 as the third argument of CheckFreStr. ChannelEdit's transmit box passes 0 as well,
    // and its receive box passes 1.
    return CheckFreStr(text, current, 0, band, warned);
}

// The check comes before any store, so a refused form leaves `a` untouched. Unreadable text is
// still accepted when it equals the stored talk group's own text, for example a number the box
// cannot hold.
int StoreAprsForm(AprsData& a, const AprsForm& f)
{
    const std::optional<Long> first = TalkGroupId(f.talkGroup[0]);
    if (f.talkGroup[0].trimmed().isEmpty() || (!first && f.talkGroup[0] != GetIDStr(a.DigiUpId1[0])))
        return RefusalFirstTalkGroup;

    // An index missing from the form's map stores row 0.
    auto row = [&f](int index) {
        const auto it = f.rows.find(index);
        return it == f.rows.end() ? 0 : it->second;
    };
    for (const ChoiceList& c : ChoiceLists()) StoreChoice(a, c.index, row(c.index));

    double v = 0;
    IsNumericText(f.freq, &v);
    a.AprsTxFreq = v;
    a.DestAdd.set(RTrimNull(f.dest));
    a.SourceAdd.set(RTrimNull(f.source));
    StorePath(a, f.path);
    a.GpsTable.set(RTrimNull(f.table));
    a.GpsIcon.set(RTrimNull(f.icon));
    a.AprsTxText.set(RTrimNull(f.text));

    // Coordinates go through CoordinateEntry again, so they are clamped even when the box never
    // lost focus.
    double lat = 0, lon = 0;
    IsNumericText(CoordinateEntry(f.latitude, 90), &lat);
    IsNumericText(CoordinateEntry(f.longitude, 180), &lon);
    const StoredCoordinate la = StoreCoordinate(lat), lo = StoreCoordinate(lon);
    a.LatiDegree = la.degree;
    a.LatiMinInt = la.minutes;
    a.LatiMinMark = la.hundredths;
    a.LongtiDegree = lo.degree;
    a.LongtiMinInt = lo.minutes;
    a.LongtiMinMark = lo.hundredths;

    a.AprsLong = AltitudeFeet(f.altitude, f.unit);
    a.AprsHighUnit = Byte(f.unit);

    // Each report row's channel, slot and, when readable, its talk group are stored.
    for (int i = 0; i < ReportRows; ++i) {
        a.DigiUpChan[i] = Integer(f.channel[i]);
        a.DigiAprsSlot[i] = Byte(f.slot[i]);
        // A number the box cannot hold (from an older file) stays as stored.
        if (const std::optional<Long> id = TalkGroupId(f.talkGroup[i])) a.DigiUpId1[i] = *id;
    }
    // The filter rows are copied as the form holds them; LoadAprsForm and StoreFilterCell keep
    // them normalised.
    for (int k = 0; k < FilterRows; ++k) a.AprsRxFilters[k] = f.filters[k];
    for (int i = 0; i < OptionCount; ++i) OptionFlag(a, i) = f.options[i];
    return 0;
}

} // namespace velmo::aprs
