/*
 * Turns codeplug records into the text of the list grids: GridRecordIndex maps a grid row to a
 * record index, and ShowRowByData sizes a row to the kind's column count and fills it from the
 * matching Codeplug array. The Choices runs map stored enum values to consecutive language texts.
 * The same runs feed both the rendered cells and GridColumnChoices, so a cell's text is always one
 * of its column's choices. The title helpers and value formatters below keep no state and are
 * shared with editors and exports.
 */
#include "model/GridRows.h"
#include "model/Band.h"
#include "model/FreqCodec.h"
#include "model/Lookups.h"
#include "model/TextCodec.h"
#include "platform/Lang.h"
#include <QStringList>
#include <cmath>

namespace velmo {

namespace {

QString num(long v) { return QString::number(v); }
QString tenths(int v) { return FormatFixed(v * 0.1, 1); }

// Both tables are indexed by kind, so their order must follow the list-kind numbering. Column
// counts include the title column and the empty trailing column, and row counts include the title
// row. For example, 4003 rows give grid rows 1..4002, which map to records 0..4001.
constexpr std::array<int, ListKindCount> kColumns = {13, 5, 8, 11, 4, 11, 4, 3, 5, 5, 6, 6, 6, 4, 10, 5, 4, 11, 3, 7};
constexpr std::array<long, ListKindCount> kRows = {4003, 251, 251, 251, 129, 10001, 65, 33, 257, 102,
                                                  101,  101, 101, 102, 2,   251,   256, 20001, 251, 251};

// Every function that indexes kColumns or kRows checks this first. ShowRowByData relies on
// GridRecordIndex having done so.
bool validKind(int kind) { return kind >= 0 && kind < ListKindCount; }

// A run of language texts a value picks from: value v shows text first + v.
struct Choices {
    int first;
    int count;
    // Value v picks text first + v. For example, kPower starts at 10057, so a stored power of 2
    // shows text 10059.
    QString text(int v) const { return lang::other(first + v); }
};
constexpr Choices kChannelType{10053, 4}, kPower{10057, 4}, kBandwidth{10061, 2}, kOptionalSignal{10063, 4};
constexpr Choices kScanMode{2430, 4}, kCallType{10550, 3}, kRing{10553, 2}, kOnlineNotice{20557, 2};
constexpr Choices kSmsRead{11050, 2}, kSmsBox1Kind{11052, 3}, kSmsBox2Kind{11150, 3}, kPresetSmsKind{11250, 2};
constexpr Choices kScanAddDelete{11350, 2}, kSlot{11910, 3};
constexpr int kToneOff = 10050, kFollowChannel = 11912, kOff = 39006;

void renderChannel(const Codeplug& cp, const CHData& c, GridRow& g)
{
    auto& s = g.cells;
    // Digital columns are greyed for analog types (0, 2), analog columns for digital ones.
    const bool digital = (c.Type == 1 || c.Type == 3);
    const bool analogOnly = (c.Type == 0 || c.Type == 2);
    g.tones[9] = g.tones[10] = analogOnly ? CellTone::Grey : CellTone::Black;
    g.tones[5] = g.tones[6] = g.tones[7] = digital ? CellTone::Grey : CellTone::Black;
    g.tones[11] = analogOnly ? CellTone::Black : CellTone::Grey;
    s[1] = GetFreStr(c.RX_Fre);
    s[2] = GetTxFreStr(c.RX_Fre, c.Dup, c.Offset_Fre);
    s[3] = kChannelType.text(c.Type);
    s[4] = kPower.text(c.Power);
    s[5] = kBandwidth.text(c.WN);
    s[6] = GetToneStr(c.Dec_Type, c.Dec_CTCSS, c.Dec_DCS, c.Define_CTCSS);
    s[7] = GetToneStr(c.Enc_Type, c.Enc_CTCSS, c.Enc_DCS, c.Define_CTCSS);
    s[8] = c.Name.str();
    s[9] = GetContactName(cp, c.Call_ID);
    s[10] = GetPersonName(cp, c.Own_ID);
    s[11] = GetOptionalSignalStr(c.RPGA);
}

void renderContact(const ContactData& c, std::vector<QString>& s)
{
    s[1] = num(c.Code);
    // Ring 2 shows the online-notice text chosen by the friend mark. Ring 1 shows ring text 1, and
    // any other value shows ring text 0.
    if (c.Ring == 1) s[2] = kRing.text(1);
    else if (c.Ring == 2) s[2] = kOnlineNotice.text(c.MyFriend ? 1 : 0);
    else s[2] = kRing.text(0);
    s[3] = c.Name.str();
    s[4] = c.City.str();
    s[5] = kCallType.text(c.Call_Type);
    s[6] = c.CallSign.str();
    s[7] = c.Prov.str();
    s[8] = c.Country.str();
    s[9] = c.Remarks.str();
}

void renderSms(const SMSData& m, int kind, std::vector<QString>& s)
{
    s[1] = num(m.Code);
    // Only the first box fills the read column. The other two kinds leave cell 2 empty and differ
    // only in which kind texts cell 3 uses.
    if (kind == ListSMSBox1) {
        s[2] = kSmsRead.text(m.Readed);
        s[3] = kSmsBox1Kind.text(m.Attr);
    } else {
        s[3] = (kind == ListSMSBox2 ? kSmsBox2Kind : kPresetSmsKind).text(m.Attr);
    }
    s[4] = GetOneLineStr(m.Context);
}

} // namespace

int GridColumnCount(int kind) { return validKind(kind) ? kColumns[kind] : 0; }
long GridRowCount(int kind) { return validKind(kind) ? kRows[kind] : 0; }

long GridRecordIndex(int kind, long row, int curListPage)
{
    // Row 0 is the title row and row kRows[kind] lies past the grid, so both give -1. All other
    // kinds map row r to record r - 1.
    if (!validKind(kind) || row < 1 || row >= kRows[kind]) return -1;
    if (kind == ListDigitalContact) {
        if (curListPage < 0 || curListPage >= RxContactPageCount) return -1;
        // Pages are contiguous runs of the contact database. For example, page 2, row 5 is record
        // 2 * ContactPageSize + 4.
        return long(curListPage) * ContactPageSize + row - 1;
    }
    return row - 1;
}

bool GetShowPro_Main(const Codeplug& cp, int kind, long threshold, int curListPage)
{
    if (kind != ListDigitalContact && kind != -1) return false;
    long used = 0;
    // This counts used entries on the shown page only. An out-of-range page makes GridRecordIndex
    // return -1 on the first row, so nothing is counted.
    for (long row = 1; row < kRows[ListDigitalContact]; ++row) {
        const long i = GridRecordIndex(ListDigitalContact, row, curListPage);
        if (i < 0) break;
        const ContactData* c = cp.RX_Contacts.stored(static_cast<std::size_t>(i));   // nullptr: free
        if (c && c->Valid > 0) ++used;
    }
    return used >= threshold;
}

std::optional<GridRow> ShowRowByData(const Codeplug& cp, int kind, long row, int curListPage)
{
    const long i = GridRecordIndex(kind, row, curListPage);
    if (i < 0) return std::nullopt;
    GridRow g;
    // Every row is sized before the switch, so a free or unrendered entry still yields a full row
    // of empty cells with Keep tones. Column 0 and the last column are never written.
    g.cells.assign(kColumns[kind], QString());
    g.tones.assign(kColumns[kind], CellTone::Keep);
    auto& s = g.cells;
    switch (kind) {
    case ListChannel:
        // Most cases check Valid first and leave a free entry blank. The encryption-code, AES and
        // auto-repeater cases render whatever is stored.
        if (cp.ChannelDadas[i].Valid > 0) renderChannel(cp, cp.ChannelDadas[i], g);
        break;
    case ListRadioID: {
        const PersonData& p = cp.Persons[i];
        if (p.Valid < 1) break;
        s[1] = num(p.Code);
        s[3] = p.Name.str();
        break;
    }
    case ListZone: {
        const ZoneData& z = cp.Zones[i];
        if (z.Valid < 1) break;
        s[3] = z.ZoneName.str();
        s[4] = num(z.CH_Count);
        // Channel indexes outside 0..ChannelCount-1 show an empty name rather than reading past
        // the channel array.
        if (z.CH_Count >= 1) {
            // A and B names are shown whether or not those channels are in use.
            auto chName = [&](int c) {
                return (c >= 0 && c < ChannelCount) ? cp.ChannelDadas[c].Name.str() : QString();
            };
            s[5] = chName(z.CurWorkCH);
            s[6] = chName(z.CurWorkCH_Sub);
        }
        break;
    }
    case ListScan: {
        const ScanListData& sc = cp.Scans[i];
        if (sc.Valid < 1) break;
        s[1] = sc.Name.str();
        s[2] = num(sc.CHs.CH_Count);
        s[3] = kScanMode.text(sc.ScanSet.Scn_Mode);
        s[4] = GetScanPriCHName(cp, sc.ScanSet.Scn_PriorityCH1, QString());
        s[5] = GetScanPriCHName(cp, sc.ScanSet.Scn_PriorityCH2, QString());
        // These values are stored in tenths, so 25 shows as "2.5".
        s[6] = tenths(sc.ScanSet.Scn_LookBackTimeA);
        s[7] = tenths(sc.ScanSet.Scn_LookBackTimeB);
        s[8] = tenths(sc.ScanSet.Scn_DropoutDelay);
        s[9] = tenths(sc.ScanSet.Scn_DwellTime);
        break;
    }
    case ListAnalogAddressBook: {
        const CBData& c = cp.CBs[i];
        if (c.Valid < 1) break;
        s[1] = GetCBCallIDStr(c.CallID, c.Num);
        s[2] = c.CBName.str();
        break;
    }
    case ListTalkGroup:
        if (cp.Contacts[i].Valid > 0) renderContact(cp.Contacts[i], s);
        break;
    case ListDigitalContact:
        if (cp.RX_Contacts[i].Valid > 0) renderContact(cp.RX_Contacts[i], s);
        break;
    case ListRoamingZone: {
        const RomaZoneData& z = cp.RomaZones[i];
        if (z.Valid < 1) break;
        s[1] = z.Name.str();
        s[2] = num(z.RomaCH_Count);
        break;
    }
    case ListEncryptionCode:
        s[1] = GetHexStr(cp.EMG_Codes[i].Code_N, 4);
        break;
    case ListCallLog: {
        const CallLogData& l = cp.CallLogs3[i];
        if (l.Valid < 1) break;
        s[1] = num(l.CallNumber);
        s[2] = GetDateTimeStr(l.LogYear, l.LogMonth, l.LogDay, l.LogHour, l.LogMinute, l.LogSecond);
        s[3] = GetDurationStr(l.LogDuration);
        break;
    }
    case ListAM: {
        const AMData& a = cp.AMDadas[i];
        if (a.Valid < 1) break;
        s[1] = GetAMFreStr(a.RxFre);
        s[2] = kScanAddDelete.text(a.Scan);
        s[3] = a.Name.str();
        break;
    }
    case ListSMSBox1:
        if (cp.SMSBox1[i].Valid > 0) renderSms(cp.SMSBox1[i], kind, s);
        break;
    case ListSMSBox2:
        if (cp.SMSBox2[i].Valid > 0) renderSms(cp.SMSBox2[i], kind, s);
        break;
    case ListPrefabricatedSMS:
        if (cp.PreSMSs[i].Valid > 0) renderSms(cp.PreSMSs[i], kind, s);
        break;
    case ListFM: {
        const FMData& f = cp.FMDadas[i];
        if (f.Valid < 1) break;
        s[1] = GetFMFreStr(f.RxFre);
        s[2] = kScanAddDelete.text(f.Scan);
        break;
    }
    case ListRecord: break;   // no columns of its own
    case ListReceiveGroupCallList: {
        const GCallData& gc = cp.GCall_List[i];
        if (gc.Valid < 1) break;
        s[1] = gc.G_Name.str();
        s[2] = num(gc.G_Count);
        QStringList names;
        // At most the smaller of GCallMemberCount and G_Count names are listed, so a count above
        // the member array cannot overrun it. The names are joined with "|".
        for (int j = 0; j < GCallMemberCount && j < gc.G_Count; ++j) names << GetContactName(cp, gc.G_Call[j]);
        s[3] = names.join(QLatin1Char('|'));
        break;
    }
    case LISTAESEncryptionCode: {
        const EMG_Code32Data& k = cp.EMG_Code32s[i];
        // Key ID 0 shows the "off" text instead of a number.
        s[1] = k.key_id == 0 ? lang::other(kOff) : num(k.key_id);
        s[2] = k.EMG_Key.str();
        break;
    }
    case ListAutoRepeaterOffsetFrequency:
        s[1] = GetAutoRepFreqStr(cp.AutoRepFreqs[i]);
        break;
    case ListRoamingChannel: {
        const WanderCHData& w = cp.Wander_CHs[i];
        if (w.Valid < 1) break;
        s[1] = GetFreStr(w.RX_Freq);
        s[2] = GetFreStr(w.TX_Freq);
        s[3] = GetWanderCCStr(w.CC);
        s[4] = GetWanderSlotStr(w.Slot);
        s[5] = w.WCName.str();
        break;
    }
    default: break;
    }
    return g;
}

std::vector<QString> ShowGridColTitle(int kind)
{
    if (!validKind(kind)) return {};
    // The digital-contact grid borrows the talk-group titles. Cell c gets text 10000 + k * 100 +
    // c, and the loop stops at column count minus 2, so the last title stays empty.
    const int k = kind == ListDigitalContact ? ListTalkGroup : kind;
    std::vector<QString> t(kColumns[kind]);
    for (int c = 0; c <= kColumns[kind] - 2; ++c) t[c] = lang::other(10000 + k * 100 + c);
    return t;
}

std::vector<QString> GridColumnChoices(int kind, int col)
{
    std::vector<QString> t;
    auto add = [&t](Choices c) {
        for (int v = 0; v < c.count; ++v) t.push_back(c.text(v));
    };
    switch (kind) {
    case ListChannel:
        if (col == 3) add(kChannelType);
        else if (col == 4) add(kPower);
        else if (col == 5) add(kBandwidth);
        else if (col == 11) add(kOptionalSignal);
        else if (col == 6 || col == 7) {
            // The tone choices are the off text, the standard CTCSS list, then DCS code 0777 with
            // and without the 512 flag. GetToneStr shows that code once with N and once with I.
            t.push_back(lang::other(kToneOff));
            t.insert(t.end(), CTCSSList().begin(), CTCSSList().end());
            t.push_back(GetToneStr(2, 0, 0777, 0));
            t.push_back(GetToneStr(2, 0, 0777 + 512, 0));
        }
        break;
    case ListScan:
        if (col == 3) add(kScanMode);
        else if (col == 4 || col == 5) t = {ScanPriorityChoice(0), ScanPriorityChoice(1)};
        break;
    case ListTalkGroup:
    case ListDigitalContact:
        if (col == 2) {
            add(kRing);
            add(kOnlineNotice);
        } else if (col == 5) add(kCallType);
        break;
    case ListSMSBox1:
        if (col == 2) add(kSmsRead);
        else if (col == 3) add(kSmsBox1Kind);
        break;
    case ListSMSBox2:
        if (col == 3) add(kSmsBox2Kind);
        break;
    case ListPrefabricatedSMS:
        if (col == 3) add(kPresetSmsKind);
        break;
    case ListAM:
    case ListFM:
        if (col == 2) add(kScanAddDelete);
        break;
    case LISTAESEncryptionCode:
        if (col == 1) t.push_back(lang::other(kOff));
        break;
    case ListRoamingChannel:
        // CC 15 shows as "15", and -1 stands for any out-of-range CC, which shows the
        // follow-channel text.
        if (col == 3) t = {GetWanderCCStr(15), GetWanderCCStr(-1)};
        else if (col == 4) add(kSlot);
        break;
    default: break;
    }
    return t;
}

QString ShowGridRowTitle(int kind, long row, int curListPage)
{
    // Channel rows past the memory channels become VFO A, VFO B and so on. For example, row
    // MemoryChannelCount + 2 gives "VFO B".
    if (kind == ListChannel && row > MemoryChannelCount)
        return QStringLiteral("VFO ") + QChar(char16_t(u'A' + (row - MemoryChannelCount - 1)));
    if (kind == ListAM && row > 100) return QStringLiteral("VFO");
    // FM row 101 gives "VFO1" and row 102 gives "VFO2", while AM rows above 100 all show "VFO".
    if (kind == ListFM && row > 100) return QStringLiteral("VFO") + num(row - 100);
    // Digital contacts are numbered across pages, so page 1, row 3 shows ContactPageSize + 3.
    if (kind == ListDigitalContact) return num(long(curListPage) * ContactPageSize + row);
    return num(row);
}

QString GetListRowTitle(int kind, long n, int page)
{
    // Channel, AM and FM titles ignore the page. Every other kind adds the page offset, which is
    // zero on the default page 0.
    if (kind == ListChannel || kind == ListAM || kind == ListFM) return ShowGridRowTitle(kind, n, 0);
    return num(long(page) * ContactPageSize + n);
}

// The reset sets kind and page to 0 and clears every remembered row and column.
void InitListPos(ListPos& pos) { pos = ListPos{}; }

// ---------------------------------------------------------------- formatters

QString GetFreStr(double f) { return FormatFixed(f, 5); }
QString GetFMFreStr(double f) { return FormatFixed(f, 2); }
QString GetAMFreStr(double f) { return FormatFixed(f, 5); }

QString GetTxFreStr(double rx, int dup, double offset)
{
    // Dup 1 adds the offset and dup 2 subtracts it. Any other value sends on the receive
    // frequency. For example, rx 145.5 with offset 0.6 and dup 2 gives "144.90000".
    if (dup == 1) return GetFreStr(rx + offset);
    if (dup == 2) return GetFreStr(rx - offset);
    return GetFreStr(rx);
}

QString GetTxFreStrByCHData(const CHData& c) { return GetTxFreStr(c.RX_Fre, c.Dup, c.Offset_Fre); }

QString GetToneStr(int type, int ctcssIndex, int dcsCode, int customCtcss)
{
    switch (type) {
    case 0: return lang::other(kToneOff);
    case 1: {
        const auto& list = CTCSSList();
        if (ctcssIndex >= 0 && ctcssIndex < int(list.size())) return list[ctcssIndex];
        // An index outside the standard list falls back to the custom tone in tenths, so 1234
        // shows as "123.4".
        return FormatFixed(customCtcss / 10.0, 1);
    }
    case 2:
        return QStringLiteral("D") + GetOctStr(dcsCode % 512, 3) + (dcsCode / 512 > 0 ? u'I' : u'N');
    default: return {};
    }
}

QString GetOptionalSignalStr(int selector) { return kOptionalSignal.text(selector); }

std::int16_t GetCorrectFreValue(const QString& text)
{
    double v = 0;
    if (!IsNumericText(text, &v)) return 0;
    // Rounding happens before the int16 range check, and then division by ten truncates toward
    // zero. For example, "125" gives 12, "2.5" rounds to 2 and gives 0, and "-25" gives -2.
    const double r = std::nearbyint(v);   // default rounding mode: halves to even
    if (r < -32768 || r > 32767) return 0;
    return std::int16_t(int(r) / 10);
}

// This is the inverse scale of GetCorrectFreValue, narrowed to int16 before printing. For example,
// 12 becomes "120".
QString GetCorrectFreStr(int value) { return num(std::int16_t(value * 10)); }

QString GetDateTimeStr(int year, int month, int day, int hour, int minute, int second)
{
    auto d2 = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    // Every field is zero-padded, with the year to four digits and the others to two.
    return QString::number(year).rightJustified(4, u'0') + u'-' + d2(month) + u'-' + d2(day) + u' ' + d2(hour)
           + u':' + d2(minute) + u':' + d2(second);
}

QString GetDurationStr(long seconds)
{
    auto d2 = [](long v) { return QString::number(v).rightJustified(2, u'0'); };
    // Hours are not wrapped. For example, 3725 seconds gives "01:02:05", and 100 hours or more
    // prints three hour digits.
    return d2(seconds / 3600) + u':' + d2((seconds / 60) % 60) + u':' + d2(seconds % 60);
}

QString GetOneLineStr(const QString& text)
{
    QString s = RTrimNull(text);
    // Only CR LF pairs become "|", so a lone CR or LF stays in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return s;
}

QString GetWanderCCStr(int cc) { return (cc >= 0 && cc <= 15) ? num(cc) : lang::other(kFollowChannel); }

// Slots above 2 show text 2.
QString GetWanderSlotStr(int slot) { return kSlot.text(slot > 2 ? 2 : slot); }

QString GetAutoRepFreqStr(double mhz)
{
    // Below 0.001 MHz the result is empty. Below 1 MHz it is shown in kHz, so 0.6 gives "600.00
    // KHz", while 1.2 gives "1.20000 MHz".
    if (mhz < 0.001) return {};
    if (mhz < 1) return FormatFixed(mhz * 1000, 2) + QStringLiteral(" KHz");
    return FormatFixed(mhz, 5) + QStringLiteral(" MHz");
}

QString GetAutoRepFreqStrByNo(const Codeplug& cp, int number)
{
    if (number == 0) return lang::other(kOff);
    if (number < 1 || number > AutoRepFreqCount) return {};
    // Number n shows the offset stored at index n - 1.
    return GetAutoRepFreqStr(cp.AutoRepFreqs[number - 1]);
}

} // namespace velmo
