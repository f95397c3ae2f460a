/*
 * Converts the radio's signalling settings (DTMF, five-tone, two-tone and alarm) between the
 * stored record fields and the rows and texts that dialog lists and tables show, in both
 * directions. The show and row functions map a stored value to a list row and fall back to a fixed
 * row when the value is out of range. The store functions map rows back, and some of them compare
 * against the form as first shown or the record as loaded so that a value the list cannot show
 * stays unchanged. A static table of five-tone standards supplies their names, periods and tone
 * texts. Nothing is shared between calls except these constant tables.
 */
#include "model/Signalling.h"
#include "model/FreqCodec.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace velmo {

namespace {

// Empty text is not all digits, and only ASCII '0' to '9' count, so other Unicode digits fail
// here.
bool allDigits(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "Reads as a number" for the three-character groups of the special-call shapes: only
// decimal digits count, so "1D2", "*12" and " 12" do not.
bool isNumberGroup(const QString& s) { return allDigits(s); }

} // namespace

// ================================================================ DTMF

QChar DtmfInterChar(int row)
{
    // Rows 0 to 5 give A, B, C, D, * and #. Any other row gives '*', the same as row 4.
    static const char16_t chars[] = u"ABCD*#";
    return row >= 0 && row < 6 ? QChar(chars[row]) : QChar(u'*');
}

// Each stored field becomes a list row. A value outside its range falls back to a fixed row:
// InterCode 12 gives row 2 ('C'), and InterCode 3 gives row 4 ('*').
DtmfForm ShowDtmf(const DTMFData& d)
{
    DtmfForm f;
    f.speedRow = d.DTMFSpeed >= 0 && d.DTMFSpeed <= 4 ? d.DTMFSpeed : 0;
    f.interRow = d.InterCode >= 10 && d.InterCode <= 15 ? d.InterCode - 10 : 4;
    // GroupCode 10 to 15 gives rows 1 to 6, which leaves row 0 for none. Any other stored value,
    // including the 255 that StoreDtmf writes for row 0, reads back as row 0.
    f.groupRow = d.GroupCode >= 10 && d.GroupCode <= 15 ? d.GroupCode - 9 : 0;
    f.ackRow = d.UncodeAck >= 0 && d.UncodeAck <= 2 ? d.UncodeAck : 0;
    f.firstDigitRow = d.EncodeDelay >= 0 && d.EncodeDelay <= 250 ? d.EncodeDelay : 0;
    // The pre-time and lapse values start at 1, so the row is one less. An out-of-range value
    // shows row 0 and is stored back as 1.
    f.pretimeRow = d.DTMF_TM >= 1 && d.DTMF_TM <= 250 ? d.DTMF_TM - 1 : 0;
    f.resetRow = d.DTMF_DECTM >= 0 && d.DTMF_DECTM <= 250 ? d.DTMF_DECTM : 0;
    f.lapseRow = d.DTMF_ENDTM >= 1 && d.DTMF_ENDTM <= 250 ? d.DTMF_ENDTM - 1 : 0;
    // The upper bound is the reset row computed just above, so this line must come after it. With
    // reset 20 and a stored pause of 30, the pause shows as 0 ("off").
    f.pause = d.DTMF_LOCKOUTTM >= 5 && d.DTMF_LOCKOUTTM <= f.resetRow ? d.DTMF_LOCKOUTTM : 0;
    f.dCodeRow = d.D_Code >= 0 && d.D_Code <= 16 ? d.D_Code : 0;
    f.sideTone = d.DTMF_Beep == 1;
    f.pttId = d.PTTID == 1;
    // The self id is taken only when the stored text is all digits. Its first three characters are
    // padded to three with '0'; otherwise selfId keeps its default.
    const QString id = d.DTMFID.str();
    if (allDigits(id)) f.selfId = CompleteDtmfSelfId(id.left(3));
    // Boxes 0 to 15 are the encode codes, followed by start, end, kill and stun at 16 to 19.
    // StoreDtmf builds the same order, so box indices mean the same in both directions.
    const DTMFEncCode* codes[DtmfBoxCount];
    for (int i = 0; i < 16; ++i) codes[i] = &d.DTMFEncInfo[i];
    codes[16] = &d.DTMFEncStart;
    codes[17] = &d.DTMFEncEnd;
    codes[18] = &d.DTMFKill;
    codes[19] = &d.DTMFStun;
    for (int i = 0; i < DtmfBoxCount; ++i) {
        // The stored Length is clamped to 0..16, so a bad length can neither go negative nor take
        // more than 16 raw characters.
        const int n = std::clamp<int>(codes[i]->Length, 0, 16);
        f.codes[std::size_t(i)] = GetDTMFShowStr(codes[i]->Code.raw().left(n));
    }
    return f;
}

// The rows are values, starting at 5 and ending at the reset time. A reset time of 7 gives "5",
// "6" and "7"; a reset time below 5 gives no rows.
QStringList DtmfPauseRows(int resetTime)
{
    QStringList rows;
    for (int v = 5; v <= resetTime; ++v) rows << QString::number(v);
    return rows;
}

// Used when the reset time changes: the pause stays only if it still lies in 5..resetTime. A pause
// of 10 with the reset lowered to 8 becomes 0.
int DtmfPauseAfterReset(int pause, int resetTime) { return pause >= 5 && pause <= resetTime ? pause : 0; }

// Both codes are compared after trimming trailing nulls, and an empty kill code never counts as
// equal.
bool DtmfKillEqualsStun(const DtmfForm& f)
{
    const QString kill = RTrimNull(f.codes[DtmfKillBox]);
    return !kill.isEmpty() && kill == RTrimNull(f.codes[DtmfStunBox]);
}

// f is the edited form, shown is the form as first displayed, and before is the record as loaded.
// Every field of d is rewritten from f except the pause time, which may be taken from before.
void StoreDtmf(const DtmfForm& f, const DtmfForm& shown, const DTMFData& before, DTMFData& d)
{
    d.DTMFSpeed = Integer(f.speedRow);
    d.DTMFID = CompleteDtmfSelfId(f.selfId);
    d.InterCode = Integer(10 + f.interRow);
    // This is the inverse of ShowDtmf's group mapping: row 0 stores 255, and rows 1 to 6 store 10
    // to 15.
    d.GroupCode = Integer(f.groupRow == 0 ? 255 : 9 + f.groupRow);
    d.UncodeAck = Integer(f.ackRow);
    d.EncodeDelay = Integer(f.firstDigitRow);
    d.DTMF_TM = Integer(f.pretimeRow + 1);
    d.DTMF_DECTM = Integer(f.resetRow);
    d.DTMF_ENDTM = Integer(f.lapseRow + 1);
    // A stored pause time the list could not offer (above 75 from an older file, or
    // negative) stays while the user left both lists alone.
    const bool untouched = f.pause == shown.pause && f.resetRow == shown.resetRow && f.pause == 0;
    // A stored value of 76 to 255 is kept when untouched. A negative value also passes the ≤255
    // test below and stays; anything above 255 is replaced by the form's pause. Example: before
    // 100, pause shown and left at 0, reset row unchanged, so 100 is stored again.
    const bool unshowable = before.DTMF_LOCKOUTTM > 75 || before.DTMF_LOCKOUTTM < 0;
    if (untouched && unshowable && before.DTMF_LOCKOUTTM <= 255)
        d.DTMF_LOCKOUTTM = before.DTMF_LOCKOUTTM;
    else
        d.DTMF_LOCKOUTTM = Integer(Byte(f.pause));
    d.D_Code = Integer(f.dCodeRow);
    d.DTMF_Beep = CheckToByte(f.sideTone);
    d.PTTID = CheckToByte(f.pttId);
    DTMFEncCode* codes[DtmfBoxCount];
    for (int i = 0; i < 16; ++i) codes[i] = &d.DTMFEncInfo[i];
    codes[16] = &d.DTMFEncStart;
    codes[17] = &d.DTMFEncEnd;
    codes[18] = &d.DTMFKill;
    codes[19] = &d.DTMFStun;
    for (int i = 0; i < DtmfBoxCount; ++i) {
        const QString& s = f.codes[std::size_t(i)];
        // Length counts the characters of the typed text, capped at 16, while the code itself goes
        // through GetDTMFCodeStr.
        codes[i]->Length = Integer(std::min<qsizetype>(s.size(), 16));
        codes[i]->Code = GetDTMFCodeStr(s);
    }
}

// Pads to three characters with '0' and never shortens: "7" becomes "700", and "1234" stays
// "1234".
QString CompleteDtmfSelfId(const QString& text)
{
    QString s = text;
    while (s.size() < 3) s += QLatin1Char('0');
    return s;
}

// Rewrites the special-call boxes below DtmfSpecialBoxLimit that refer to the self id. With inter
// char 'A' and a new id "456", "123A789" becomes "123A456" and "A789" becomes "A456". A box of any
// other shape is left as it is.
void DtmfApplySelfId(DtmfForm& f)
{
    const QChar c = DtmfInterChar(f.interRow);
    const QString& n = f.selfId;
    for (int i = 0; i < DtmfSpecialBoxLimit; ++i) {
        QString& s = f.codes[std::size_t(i)];
        if (s.size() == 7 && isNumberGroup(s.left(3)) && isNumberGroup(s.right(3)) && s.at(3) == c)
            s = s.left(4) + n;
        else if (s.size() == 4 && isNumberGroup(s.right(3)) && s.at(0) == c)
            s = QString(c) + n;
    }
}

// Swaps in the new separator only in boxes whose last three digits equal the current self id; any
// non-digit separator is accepted, not only the old one. With id "456" and new row 5, "123A456"
// becomes "123#456". interRow is updated last.
void DtmfApplyInterChar(DtmfForm& f, int newRow)
{
    const QChar c = DtmfInterChar(newRow);
    const QString& n = f.selfId;
    for (int i = 0; i < DtmfSpecialBoxLimit; ++i) {
        QString& s = f.codes[std::size_t(i)];
        if (s.size() == 7 && isNumberGroup(s.left(3)) && isNumberGroup(s.right(3)) && s.right(3) == n
            && !s.at(3).isDigit())
            s = s.left(3) + c + s.right(3);
        else if (s.size() == 4 && isNumberGroup(s.right(3)) && s.right(3) == n && !s.at(0).isDigit())
            s = QString(c) + s.right(3);
    }
    f.interRow = newRow;
}

// The number is padded to three digits: "12", 'A', "456" gives "120A456", the seven-character
// shape that the two functions above recognise.
QString ComposeDtmfSpecialCall(const QString& number, QChar interChar, const QString& selfId)
{
    return CompleteDtmfSelfId(number) + interChar + selfId;
}

// ================================================================ 5-tone standards

namespace {

// The period is in milliseconds, as ToneStandardTable labels it. The tones are kept as text so
// that they print exactly as written.
struct ToneStandard {
    const char* name;
    int period;
    const char* tones[16];   // "" where the standard has no tone for the digit
};

// The position in this array is the standard's number, which is the value that UncodeToneSet
// stores and that the standard list shows as its row.
const ToneStandard standards[ToneStandardCount] = {
    {"ZVEI1", 70, {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200",
                   "2800", "810", "970", "885", "2600", "680"}},
    {"ZVEI2", 70, {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200",
                   "885", "810", "740", "680", "970", "2600"}},
    {"ZVEI3", 70, {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000",
                   "885", "", "", "", "2400", ""}},
    {"PZVEI", 70, {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200",
                   "970", "810", "2800", "885", "2600", "680"}},
    {"DZVEI", 70, {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000",
                   "825/885", "740", "2600", "885", "2400", "680"}},
    {"PDZVEI", 70, {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000",
                    "825", "886", "2600", "856", "2400", ""}},
    {"CCIR1", 100, {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860",
                    "2400", "930", "2247", "991", "2110", "1055"}},
    {"CCIR2", 70, {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860",
                   "2400", "930", "2247", "991", "2110", "1055"}},
    {"PCCIR", 100, {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860",
                    "1050", "930", "2400", "991", "2110", ""}},
    {"EEA", 40, {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860",
                 "1055", "930", "2400", "991", "2110", "2247"}},
    {"EURO SIGNAL", 100, {"979.8", "903.1", "832.5", "767.4", "707.4", "652.0", "601.0", "554.0", "510.7",
                          "470.8", "", "", "", "", "1062.9", ""}},
    {"NATEL", 70, {"1633", "631", "697", "770", "852", "941", "1040", "1209", "1336", "1477",
                   "1995", "571", "2205", "2437", "1805", "2694"}},
    {"MODAT", 40, {"637.5", "787.5", "937.5", "1087.5", "1237.5", "1387.5", "1537.5", "1687.5", "1837.5",
                   "1987.5", "", "", "", "", "487.5", ""}},
    {"CCITT", 70, {"400.0", "697.0", "770.0", "852.0", "941.0", "1209.0", "1335.0", "1477.0", "1663.0",
                   "1800.0", "1900.0", "2000.0", "2100.0", "2200.0", "2300.0", "0.0"}},
    {"EIA", 33, {"600.0", "741.0", "882.0", "1023.0", "1164.0", "1305.0", "1446.0", "1587.0", "1728.0",
                 "1869.0", "2151.0", "2433.0", "2010.0", "2292.0", "459.0", "1091.0"}},
};

// The user standard has no table entry, so this period stands for it in ToneStandardPeriod and
// ToneStandardTable.
constexpr int UserStandardPeriod = 70;

} // namespace

// Any number outside the table, including the user standard's, gives an empty string.
QString ToneStandardName(int number)
{
    return number >= 0 && number < ToneStandardCount ? QString::fromLatin1(standards[number].name) : QString();
}

QStringList ToneStandardNames()
{
    QStringList names;
    for (const ToneStandard& s : standards) names << QString::fromLatin1(s.name);
    return names;
}

// The match is exact and case-sensitive. Any name not in the table, such as the label of the user
// entry, yields UserToneStandard.
int ToneStandardByName(const QString& name)
{
    for (int i = 0; i < ToneStandardCount; ++i)
        if (name == QLatin1String(standards[i].name)) return i;
    return UserToneStandard;
}

int ToneStandardPeriod(const QString& name)
{
    const int n = ToneStandardByName(name);
    return n < ToneStandardCount ? standards[n].period : UserStandardPeriod;
}

// Builds CRLF-separated lines in this order: the name, the heading with "(Hz)", sixteen lines of a
// digit and its tone, the period, then the A and E labels. The user standard takes its tones from
// userTones through FormatTenths, and a digit without a tone prints with nothing after it.
QString ToneStandardTable(const QString& name, const ToneTableLabels& labels,
                          const std::array<Integer, 16>& userTones)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    const QString crlf = QStringLiteral("\r\n");
    const int n = ToneStandardByName(name);
    QString t = name + crlf + labels.heading + QStringLiteral("(Hz)") + crlf;
    for (int i = 0; i < 16; ++i) {
        const QString tone = n < ToneStandardCount ? QString::fromLatin1(standards[n].tones[i])
                                                   : FormatTenths(userTones[std::size_t(i)]);
        t += QChar(digits[i]) + QLatin1Char(' ') + tone + crlf;
    }
    const int period = n < ToneStandardCount ? standards[n].period : UserStandardPeriod;
    t += labels.period + QStringLiteral("(ms) ") + QString::number(period) + crlf;
    t += labels.digitA + QStringLiteral(" A") + crlf;
    t += labels.digitE + QStringLiteral(" E") + crlf;
    return t;
}

// Copies the record's user tone values, which ToneStandardTable prints through FormatTenths.
std::array<Integer, 16> UserTones(const Tone5Data& t)
{
    std::array<Integer, 16> a{};
    std::copy(std::begin(t.CurTone5DefineTS), std::end(t.CurTone5DefineTS), a.begin());
    return a;
}

// Prints the value divided by ten with one decimal and leaves out a zero integer part: 12345 gives
// "1234.5", 5 gives ".5", -7 gives "-.7" and 0 gives ".0".
QString FormatTenths(int tenths)
{
    const int a = tenths < 0 ? -tenths : tenths;
    QString s = a / 10 > 0 ? QString::number(a / 10) : QString();
    s += QLatin1Char('.') + QString::number(a % 10);
    return tenths < 0 ? QLatin1Char('-') + s : s;
}

// Accepts an optional minus followed by digits with an optional point and fraction, or by a point
// and fraction: "12", "12.", ".5" and "-3.25" pass, while "+1", "1e3", " 1" and empty text fail.
// value may be null.
bool IsPlainDecimal(const QString& text, double* value)
{
    static const QRegularExpression re(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!re.match(text).hasMatch()) return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return false;
    if (value) *value = v;
    return true;
}

// Text that is not plain, or is below 288.5, becomes "288.5", and text above 3106 becomes
// "3106.0". Other text is returned unchanged, so "1000" stays "1000" rather than "1000.0".
QString NormaliseUserToneText(const QString& text)
{
    double v = 0;
    if (!IsPlainDecimal(text, &v) || v < 288.5) return QStringLiteral("288.5");
    if (v > 3106) return QStringLiteral("3106.0");
    return text;
}

// Converts to tenths and rounds to the nearest: "0.25" gives 2.5, which rounds to 2. Results
// outside the 16-bit signed range give no value.
std::optional<Integer> UserToneTenths(const QString& text)
{
    double v = 0;
    if (!IsPlainDecimal(text, &v)) return std::nullopt;
    const double r = std::nearbyint(v * 10);   // the default rounding takes halves to even
    if (r < -32768 || r > 32767) return std::nullopt;
    return Integer(r);
}

// ================================================================ 5-tone codes

QString Tone5CodeText(const Tone5Code& c)
{
    // Text of at most one character after trimming is used as raw; longer text uses str(). The
    // result is then cut or padded with 'E' to ToneCount, so a count of 5 turns "12" into "12EEE".
    QString s = c.Tones.raw().trimmed();
    if (s.size() > 1) s = c.Tones.str();
    const int n = c.ToneCount;
    if (s.size() > n) s = s.left(n);
    while (s.size() < n) s += QLatin1Char('E');
    return s;
}

// The count is capped at 40, and an empty converted code marks the entry unused.
void CommitTone5Code(Tone5Code& c, const QString& typed)
{
    const QString v = Get5ToneCodeWithE(typed);
    c.Tones = v;
    c.ToneCount = Byte(std::min<qsizetype>(v.size(), 40));
    c.Valid = v.isEmpty() ? 0 : 1;
}

// The tones are re-encoded only when longer than two characters. A length that is empty or not
// numeric becomes 70; otherwise it is rounded, so "85.6" gives 86, and a result outside 30..100,
// such as "120", becomes 70.
void StoreTone5Row(Tone5Code& c, int toneSet, const QString& lengthText, const QString& name)
{
    if (c.Tones.str().size() > 2) c.Tones = Get5ToneCodeWithE(TrimNull(c.Tones.raw()));
    c.ToneCount = Byte(std::min<qsizetype>(c.Tones.str().size(), 40));
    c.ToneSet = Byte(toneSet);
    double len = 0;
    int l = IsNumericText(lengthText, &len) && !lengthText.isEmpty() ? int(std::nearbyint(len)) : 70;
    if (l < 30 || l > 100) l = 70;
    c.ToneLong = Byte(l);
    c.ToneShow = RTrimNull(name);
}

// Row r of each list matches what Tone5ListRow returns. In the step-10 lists, row 0 is "10" for
// pre-time, which is stored as 1. The pause list has "off" followed by 5..75, which is 72 rows.
QStringList Tone5ListRows(int list, const QString& off, const QString& user, bool withUser)
{
    auto range = [](int from, int to, int step) {
        QStringList r;
        for (int v = from; v <= to; v += step) r << QString::number(v);
        return r;
    };
    switch (list) {
    case T5Standard: {
        QStringList r = ToneStandardNames();
        if (withUser) r << user;
        return r;
    }
    case T5Ack: return {};   // language texts, filled by the dialog
    case T5ToneLength: return range(30, 100, 1);
    case T5Pretime: case T5EndTime: case T5FirstDelay: return range(10, 2550, 10);
    case T5ResetTime: return range(0, 250, 1);
    case T5PauseTime: return QStringList{off} + range(5, 75, 1);
    case T5StopTime: return range(0, 2550, 10);
    case T5StopCode: return {off, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("F")};
    case T5DecodeTime: return range(0, 2000, 10);
    case T5DelayAfterStop: return range(0, 2500, 10);
    default: return {};
    }
}

namespace {

// A value in [first, first+count) becomes v-first, and anything else takes the fallback: rowIn(45,
// 30, 71, 40) is 15, while 120 gives 40.
int rowIn(int v, int first, int count, int fallback) { return v >= first && v < first + count ? v - first : fallback; }
// Row r of the stop-code list stores stopCodes[r]: row 0 is "off" and stores 0, and rows 1 to 4
// are labelled B, C, D and F.
const int stopCodes[] = {0, 11, 12, 13, 15};

} // namespace

int Tone5ListRow(const Tone5Data& t, int list)
{
    switch (list) {
    case T5Standard: return t.UncodeToneSet <= UserToneStandard ? t.UncodeToneSet : 0;
    case T5Ack: return rowIn(t.UncodeAck, 0, 3, 0);
    // The fallback row 40 is 70 ms (30 + 40), the same default length that StoreTone5Row uses.
    case T5ToneLength: return rowIn(t.UncodeToneLong, 30, 71, 40);
    // Stored 1..255 gives rows 0..254 of a list that starts at "10", so a stored 1 shows as 10.
    case T5Pretime: return rowIn(t.EncodeDelay, 1, 255, 0);
    case T5ResetTime: return rowIn(t.UncodeResetTime, 0, 251, 0);
    case T5EndTime: return rowIn(t.EndTM, 1, 255, 0);
    // Stored 5..75 gives rows 1..71, and anything else gives row 0 ("off"). StoreTone5List adds 4
    // back.
    case T5PauseTime: return t.LockOutTM >= 5 && t.LockOutTM <= 75 ? t.LockOutTM - 4 : 0;
    case T5FirstDelay: return rowIn(t.FirstDelay, 1, 255, 0);
    case T5StopTime: return rowIn(t.StopTime, 0, 256, 0);
    case T5StopCode:
        // The search starts at row 1, so a stored 0 and any unknown code both show row 0.
        for (int r = 1; r < 5; ++r)
            if (t.StopTimeCode == stopCodes[r]) return r;
        return 0;
    case T5DecodeTime: return rowIn(t.DecodeTime, 0, 201, 0);
    case T5DelayAfterStop: return rowIn(t.FirstDelayAfterStop, 0, 251, 0);
    default: return 0;
    }
}

void StoreTone5List(Tone5Data& t, int list, int row)
{
    // A negative row, such as -1 from a list with nothing selected, is stored as row 0.
    row = std::max(row, 0);
    switch (list) {
    case T5Standard: t.UncodeToneSet = Byte(std::min(row, UserToneStandard)); break;
    case T5Ack: t.UncodeAck = Byte(row); break;
    case T5ToneLength: t.UncodeToneLong = Byte(30 + row); break;
    case T5Pretime: t.EncodeDelay = Byte(row + 1); break;
    case T5ResetTime: t.UncodeResetTime = Byte(row); break;
    case T5EndTime: t.EndTM = Byte(row + 1); break;
    case T5PauseTime: t.LockOutTM = Byte(row == 0 ? 0 : row + 4); break;
    case T5FirstDelay: t.FirstDelay = Integer(row + 1); break;
    case T5StopTime: t.StopTime = Integer(row); break;
    case T5StopCode: t.StopTimeCode = Integer(stopCodes[std::min(row, 4)]); break;
    case T5DecodeTime: t.DecodeTime = Integer(row); break;
    case T5DelayAfterStop: t.FirstDelayAfterStop = Integer(row); break;
    default: break;
    }
}

void StoreTone5SelfId(Tone5Data& t, const QString& text)
{
    t.UncodeTones2 = text;
    t.UncodeToneCount = Byte(std::min<qsizetype>(text.size(), 7));
}

QString Tone5PttText(const Tone5Code& c)
{
    QString s = TrimNull(c.Tones.raw());
    const int n = c.ToneCount <= 40 ? c.ToneCount : 0;
    if (s.size() > n) s = s.left(n);
    while (s.size() < n) s += QLatin1Char('E');
    return s;
}

void StoreTone5Ptt(Tone5Code& c, const QString& text, int toneSet, int toneLong)
{
    const QString v = Get5ToneCodeWithE(text);
    c.ToneCount = Byte(std::min<qsizetype>(v.size(), 40));
    c.Tones = v;
    c.ToneSet = Byte(toneSet);
    c.ToneLong = Byte(toneLong);
}

// Options 3, 4 and 5 share one rule. Any option outside 1..6, including 0 and negatives, gets the
// last rule.
Tone5OptionRule Tone5InfoOptionRule(int option)
{
    switch (option) {
    case 1: return {2, 0, true, true};
    case 2: return {3, 0, false, true};
    case 3: case 4: case 5: return {3, 2, false, true};
    case 6: return {3, 0, false, false};
    default: return {3, -1, true, false};
    }
}

// A negative option or response is stored as 0. Tones takes all the digits, while ToneCount is
// capped at 13.
void StoreTone5InfoCode(Tone5InfoCode& c, int option, int response, const QString& digits, const QString& name)
{
    c.CodeType = Byte(std::max(option, 0));
    c.UncodeAck = Byte(std::max(response, 0));
    c.Tones = digits;
    c.ToneCount = Byte(std::min<qsizetype>(digits.size(), 13));
    c.ToneShow = RTrimNull(name);
}

// Looks only at entries of types 3 to 5 and compares codes by their first ToneCount raw
// characters. A code equal to the self id returns the single number 60350 at once. Otherwise 60300
// is added when there is a type 3 or 4 but no type 5, and 60301 when a duplicate is found.
std::vector<int> CheckTone5InfoCodes(const Tone5Data& t)
{
    const QString self = t.UncodeTones2.str();
    auto digits = [](const Tone5InfoCode& c) { return c.Tones.raw().left(c.ToneCount); };
    bool killOrStun = false, wake = false, duplicate = false;
    for (int i = 0; i < 16; ++i) {
        const int a = t.Tone5Infomation2[i].CodeType;
        if (a == 3 || a == 4) killOrStun = true;
        if (a == 5) wake = true;
        if (a < 3 || a > 5) continue;
        const QString code = digits(t.Tone5Infomation2[i]);
        if (code == self) return {60350};
        // The comparison runs from i onward. Entry i has type a, so it never matches itself, and a
        // later entry of any other type with the same digits sets duplicate.
        for (int j = i; j < 16; ++j)
            if (t.Tone5Infomation2[j].CodeType != a && digits(t.Tone5Infomation2[j]) == code) duplicate = true;
    }
    std::vector<int> msgs;
    if (killOrStun && !wake) msgs.push_back(60300);
    if (duplicate) msgs.push_back(60301);
    return msgs;
}

// Bits 0 to 6 become the boxes and higher bits are dropped: 5 sets boxes 0 and 2.
std::array<bool, 7> Tone5DecodeFlags(Integer v)
{
    std::array<bool, 7> b{};
    for (int k = 0; k < 7; ++k) b[std::size_t(k)] = (v >> k) & 1;
    return b;
}

// This is the inverse of Tone5DecodeFlags: boxes 0 and 2 give 5.
Integer Tone5DecodeFlagsValue(const std::array<bool, 7>& boxes)
{
    int v = 0;
    for (int k = 0; k < 7; ++k)
        if (boxes[std::size_t(k)]) v |= 1 << k;
    return Integer(v);
}

// ================================================================ 2-tone

QStringList Tone2ListRows(int list)
{
    QStringList r;
    switch (list) {
    case T2FirstTone: case T2SecondTone: case T2LongTone:
        // k runs from 5 to 100, giving 96 rows from "0.5" to "10.0". Row r shows k = 5 + r, the
        // value StoreTone2List stores.
        for (int k = 5; k <= 100; ++k) r << FormatFixed(k / 10.0, 1);
        break;
    // There are 21 rows from 0 to 2000 in steps of 100. The row itself is stored as Interval.
    case T2Gap: for (int k = 0; k <= 20; ++k) r << QString::number(k * 100); break;
    case T2ResetTime: for (int k = 0; k <= 250; ++k) r << QString::number(k); break;
    default: break;
    }
    return r;
}

int Tone2ListRow(const Tone2Data& t, int list)
{
    switch (list) {
    case T2FirstTone: return rowIn(t.Tone1, 5, 96, 0);
    case T2SecondTone: return rowIn(t.Tone2, 5, 96, 0);
    // The fallback row 5 is stored value 10, which shows as "1.0". The gap's fallback row 10 shows
    // "1000".
    case T2LongTone: return rowIn(t.LongTone, 5, 96, 5);
    case T2Gap: return rowIn(t.Interval, 0, 21, 10);
    case T2ResetTime: return rowIn(t.ResetTime, 0, 251, 0);
    default: return 0;
    }
}

void StoreTone2List(Tone2Data& t, int list, int row)
{
    row = std::max(row, 0);
    switch (list) {
    case T2FirstTone: t.Tone1 = Byte(5 + row); break;
    case T2SecondTone: t.Tone2 = Byte(5 + row); break;
    case T2LongTone: t.LongTone = Byte(5 + row); break;
    case T2Gap: t.Interval = Byte(row); break;
    case T2ResetTime: t.ResetTime = Byte(row); break;
    default: break;
    }
}

// Keeps the value within 288..3106.
double ClampTone2(double v) { return v > 3106 ? 3106.0 : v < 288 ? 288.0 : v; }

QString Tone2Text(double v) { return FormatFixed(v, 1); }

// Text that is not numeric becomes "2000". Unlike ClampTone2, the lower bound here is 280. The
// result prints without trailing zeros, so 3106.0 becomes "3106".
QString NormalizeDecodeToneText(const QString& text)
{
    double v = 0;
    if (!IsNumericText(text, &v)) return QStringLiteral("2000");
    if (v > 3106) v = 3106.0;
    else if (v < 280) v = 280.0;
    return QString::number(v);
}

// Returns the text to show. In column 1, a number sets the first tone and marks the entry used,
// while anything else marks it unused and clears its name. Column 2 stores the second tone, or 0
// when not a number. "5000" shows as "3106.0".
QString CommitTone2Encode(Tone2Code& c, int column, const QString& text)
{
    if (column == 3) {
        const QString name = RTrimNull(text);
        c.ToneShow = name;
        return name;
    }
    double v = 0;
    // Whitespace-only text counts as no number, whatever IsNumericText returns for it.
    const bool number = IsNumericText(text, &v) && !text.trimmed().isEmpty();
    v = number ? ClampTone2(v) : 0;
    if (column == 1) {
        if (number) {
            c.Valid = 1;
            c.FirstTone = v;
        } else {
            c.Valid = 0;
            c.ToneShow = QString();
        }
    } else if (column == 2) {
        c.SecondTone = v;
    }
    return number ? Tone2Text(v) : QString();
}

QString CommitTone2Decode(Tone2_DecodeData& c, int column, const QString& text, int responseRow)
{
    double v = 0;
    const bool number = IsNumericText(text, &v) && !text.trimmed().isEmpty();
    switch (column) {
    case 1:
        if (!number) {
            c.Valid = 0;
            return QString();
        }
        c.Valid = 1;
        c.FirstTone = ClampTone2(v);
        return Tone2Text(c.FirstTone);
    case 2:
        if (!number) v = 0;
        // A value below 1, such as 0.5 or a negative, is stored unclamped and shows as empty text.
        if (v >= 1) v = ClampTone2(v);
        c.SecondTone = v;
        return v >= 1 ? Tone2Text(v) : QString();
    case 3: c.Decode_ACK = Byte(std::clamp(responseRow, 0, 2)); return QString();
    case 4: {
        const QString name = RTrimNull(text);
        c.ToneShow = name;
        return name;
    }
    default: return QString();
    }
}

// ================================================================ alarm

const std::vector<AlarmChoice>& AlarmChoices()
{
    // Each entry holds the widget name, the field, the value of row 0 and the row count, so row r
    // stores firstValue + r.
    static const std::vector<AlarmChoice> table = {
        {"ComboBox1_0", &AlarmData::AnaKind, 0, 4},
        {"ComboBox1_1", &AlarmData::ToneType, 0, 3},
        {"ComboBox1_3", &AlarmData::Time, 1, 255},
        {"ComboBox1_4", &AlarmData::Tx_Time, 1, 255},
        {"ComboBox1_5", &AlarmData::Rx_Time, 1, 255},
        {"ComboBox1_6", &AlarmData::Set1, 0, 2},
        {"ComboBox1_8", &AlarmData::Cycle, 0, 256},
        {"ComboBox2_0", &AlarmData::DigiKind, 0, 4},
        {"ComboBox2_4", &AlarmData::Digi_Time, 1, 255},
        {"ComboBox2_5", &AlarmData::Digi_Tx_Time, 1, 255},
        {"ComboBox2_6", &AlarmData::Digi_Rx_Time, 1, 255},
        {"ComboBox2_7", &AlarmData::Digi_Set, 0, 2},
        {"ComboBox2_8", &AlarmData::Digi_Cycle, 0, 256},
        {"ComboBox3_0", &AlarmData::AloneTime, 0, 256},
        {"ComboBox3_1", &AlarmData::AloneProTime, 0, 256},
        {"ComboBox3_2", &AlarmData::AloneAck, 0, 2},
    };
    return table;
}

int AlarmChoiceRow(const AlarmData& a, const AlarmChoice& c)
{
    // Time 10 gives row 9. Time 0 gives -1, which shows as row 0.
    const int row = a.*c.field - c.firstValue;
    return row >= 0 && row < c.rows ? row : 0;
}

void StoreAlarmChoice(AlarmData& a, const AlarmData& loaded, const AlarmChoice& c, int row)
{
    // The row is compared with the one the loaded record shows, so a stored value the list cannot
    // show (Time 0, shown as row 0) stays while row 0 stays selected.
    if (row == AlarmChoiceRow(loaded, c)) return;   // left as shown: the stored value stays
    a.*c.field = Integer(std::max(row, 0) + c.firstValue);
}

// Lists the 1-based numbers of the used entries: DTMF encode codes with a length for tone type 1,
// and valid five-tone entries for type 2. Any other type gives no rows.
QStringList AlarmIdRows(const Codeplug& cp, int toneType)
{
    QStringList rows;
    if (toneType == 1) {
        for (int i = 0; i < 16; ++i)
            if (cp.RadioSettings.DTMF.DTMFEncInfo[i].Length > 0) rows << QString::number(i + 1);
    } else if (toneType == 2) {
        for (int i = 0; i < 100; ++i)
            if (cp.RadioSettings.Tone5.Tone5Info[i].Valid > 0) rows << QString::number(i + 1);
    }
    return rows;
}

// Returns -1 when there are no rows. The 0-based id is looked up as its 1-based text, and an id
// not in the list gives row 0.
int AlarmIdRow(const QStringList& rows, int toneId)
{
    if (rows.isEmpty()) return -1;
    const int i = int(rows.indexOf(QString::number(toneId + 1)));
    return i < 0 ? 0 : i;
}

// Copies the contact's texts and the strings back from the loaded record through str(). The ring
// value stays only if it is in 0..3 and not cleared.
void FinishAlarm(AlarmData& a, const AlarmData& loaded, bool ringCleared)
{
    ContactData& t = a.AlarmContact;
    t.Name = loaded.AlarmContact.Name.str();
    t.City = loaded.AlarmContact.City.str();
    const Integer ring = loaded.AlarmContact.Ring;
    t.Ring = ringCleared || ring < 0 || ring > 3 ? 0 : ring;
    a.SMS_Str = loaded.SMS_Str.str();
    a.D_Stun_Str = loaded.D_Stun_Str.str();
    a.D_Kill_Str = loaded.D_Kill_Str.str();
    a.D_Awake_Str = loaded.D_Awake_Str.str();
}

// Empty text gives 0. Up to eight digits are allowed, so toLong cannot overflow, and a value above
// 16,777,215 is rejected: "00000012" gives 12, while "16777216" gives no value.
std::optional<Long> AlarmTargetId(const QString& text)
{
    if (text.isEmpty()) return 0;
    if (!allDigits(text) || text.size() > 8) return std::nullopt;
    const long v = text.toLong();
    if (v > 16777215) return std::nullopt;
    return Long(v);
}

} // namespace velmo
