/*
 * Describes every CSV list as a table of columns, each with a caption, an import column number, a
 * rule for when it is written and a function that forms its cell from one record. A ListLayout
 * joins a list index, its column table and a lookup that gives a record by its 1-based number, or
 * null when that slot holds none. writeHead and writeRows pick the written columns with
 * ColumnWritten and send each cell through an overloaded put, chosen by the type the cell function
 * returns. Coded fields and references to channels and talk groups are cached in CsvOut under
 * integer keys, so repeated cells are copied rather than looked up again. CsvTexts caches language
 * strings for the whole export.
 */
#include "csv/Columns.h"
#include "csv/CsvLine.h"
#include "model/ChannelEdit.h"
#include "model/FixedText.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/Lookups.h"
#include "model/MemberEdits.h"
#include "platform/Lang.h"
#include <algorithm>
#include <variant>

namespace velmo::csv {

// ---------------------------------------------------------------- texts and captions

QString CsvTexts::get(int section, int key)
{
    // Section goes in the high 32 bits and the key in the low 32. The quint32 cast keeps a
    // negative key from sign-extending over the section bits, so section 1, key 29110 and section
    // 0, key 29110 never share an entry.
    const qint64 k = (qint64(section) << 32) | quint32(key);
    auto it = cache_.constFind(k);
    if (it != cache_.constEnd()) return *it;
    // Section 1 reads the "OPTION" table; every other section reads "OTHER".
    const QString v = lang::GetLangStr(section == 1 ? QStringLiteral("OPTION") : QStringLiteral("OTHER"), key);
    // An empty result is cached too, so a key missing from the language table is looked up only
    // once.
    cache_.insert(k, v);
    return v;
}

QString Caption::text(CsvTexts& t) const
{
    // Parts are appended in a fixed order: key text, literal, key2 text, then the number if
    // positive. TJ(20025, " ", 20521) gives text 20025, a blank, then text 20521, and {0, 0,
    // "slot", 0, 3} gives "slot3".
    QString s;
    if (key) s += t.get(section, key);
    if (literal) s += QLatin1String(literal);
    if (key2) s += t.get(section, key2);
    if (number > 0) s += QString::number(number);
    return s;
}

bool ColumnWritten(When w, int list, const CsvOptions& o)
{
    switch (w) {
    case When::Always: return true;
    case When::SameName: return o.SameName > 0;
    // Import-only columns are never exported, but CsvColumns still lists them, so the import can
    // place them.
    case When::ImportOnly: return false;
    default: {
        // The remaining values are the contact extension columns: their distance from ContactExt0
        // picks the InitExt byte. These columns are always written for any list other than the
        // talk groups, which includes the DMR ID list that shares the same table.
        const int byte = int(w) - int(When::ContactExt0);
        return list != CSVContact || o.InitExt[byte] != 0;
    }
    }
}

// ---------------------------------------------------------------- display texts

QString Get5ToneSetStr(int value)
{
    // Index into this table is the stored tone-set value 0..14; 15 has a translated name, and any
    // other value has none.
    static const char* const names[15] = {"ZVEI1", "ZVEI2", "ZVEI3", "PZVEI", "DZVEI", "PDZVEI", "CCIR1", "CCIR2",
                                          "PCCIR", "EEA",   "EURO SIGNAL", "NATEL", "MODAT", "CCITT", "EIA"};
    if (value >= 0 && value < 15) return QLatin1String(names[value]);
    if (value == 15) return lang::other(3102);
    return {};
}

int Get5ToneSetByStr(const QString& text)
{
    // Trailing NULs are dropped before the text is compared; a text that matches no set falls back
    // to 0, the first entry.
    const QString s = RTrimNull(text);
    for (int v = 0; v < 15; ++v)
        if (s == Get5ToneSetStr(v)) return v;
    return s == lang::other(3102) ? 15 : 0;
}

// The display text of coded field `set` of a list. pick returns the text of the first table row
// whose value equals v, and otherKey for any value missing from the table. For channel set 4, both
// 1 and an unknown value give 20054. Lists and sets not handled give an empty string.
QString GetExportEnumStr(CsvTexts& t, int list, int set, int v, int mod)
{
    auto T = [&t](int key) { return t.other(key); };
    auto pick = [&](std::initializer_list<std::pair<int, int>> table, int otherKey) {
        for (const auto& [value, key] : table)
            if (value == v) return T(key);
        return T(otherKey);
    };
    switch (list) {
    case CSVChannel:
        switch (set) {
        case 4: return pick({{0, 20053}, {1, 20054}, {2, 20055}, {3, 20056}}, 20054);
        case 5: return pick({{1, 20058}, {2, 20059}, {3, 20060}}, 20057);
        case 6: return pick({{1, 20062}}, 20061);
        case 11:
            // The modifier is the channel's Type: an even type reads the repeater-lock values from
            // one table and an odd type from another, so one stored value can give two texts.
            if ((mod & 1) == 0) return pick({{1, 20066}, {2, 20067}}, 20050);
            return pick({{1, 20083}, {2, 20084}, {3, 20088}}, 20082);
        case 12: return pick({{1, 20069}, {2, 20070}, {3, 20071}, {4, 20072}}, 20068);
        case 13: return pick({{1, 20063}, {2, 20064}, {3, 20065}}, 20050);
        case 17: return pick({{1, 20073}, {2, 20074}, {3, 20075}}, 20050);
        // The slot is written as a digit: stored 1 gives "2", and every other value gives "1".
        case 19: return v == 1 ? QStringLiteral("2") : QStringLiteral("1");
        case 22: case 23: case 24: case 25: case 28: case 29: case 30: case 35: case 36: case 37: case 44:
            return pick({{1, 20085}}, 20050);
        case 26: return pick({{1, 20087}}, 20086);
        // 0 reads as the text 20050; any other value is written as its number, for example 3 as
        // "3".
        case 27: return v == 0 ? T(20050) : QString::number(v);
        case 38: return pick({{1, 29981}, {2, 29982}}, 29980);
        case 39: return pick({{1, 29985}}, 29980);
        case 40: return pick({{1, 29992}, {2, 29993}}, 29980);
        case 45: case 46: return QString::number(v);
        default: return {};
        }
    case CSVScan: {
        switch (set) {
        case 3: return pick({{1, 2431}}, 2430);
        case 4: {
            const QStringList modes = ScanModeTable(T);
            // A value outside the table falls back to its first row instead of indexing past the
            // list.
            return modes[v >= 0 && v < modes.size() ? v : 0];
        }
        case 7: {
            const QStringList rows = ScanRevertTable(T);
            return rows[v >= 0 && v < rows.size() ? v : 0];
        }
        default: return {};
        }
    }
    case CSVContact:
    case CSVDMRIDList:
        if (set == 8) return pick({{1, 20551}, {2, 20552}}, 20550);
        if (set == 9) {
            // Value 2 depends on the modifier (the contact's MyFriend field): non-zero gives
            // 20558, zero gives 20557.
            if (v == 2) return T(mod != 0 ? 20558 : 20557);
            return pick({{1, 20554}}, 20553);
        }
        return {};
    case CSVFM: return set == 2 ? pick({{0, 21350}}, 21351) : QString();
    // 15 gives the same text Get5ToneSetStr gives it; values above 15 give an empty cell.
    case CSV5ToneEncode: return set == 2 ? (v == 15 ? T(3102) : Get5ToneSetStr(v)) : QString();
    case CSVQuickCall:
        if (set == 1) return pick({{1, 30351}, {2, 30352}, {3, 30353}}, 30350);
        if (set == 2) return v == 0 ? T(30350) : QString::number(v);
        return {};
    case CSVOneKey:
        switch (set) {
        case 1: return pick({{0, 30354}}, 30355);
        // Values 1..13 map to consecutive keys, so 1 gives 30370 and 13 gives 30382; anything else
        // gives 30350.
        case 2: return (v >= 1 && v <= 13) ? T(30369 + v) : T(30350);
        case 3: return pick({{1, 30356}, {2, 30357}}, 30350);
        case 5: return pick({{1, 30358}, {2, 30359}, {3, 30383}, {4, 30360}, {5, 30361}, {6, 30362}}, 30350);
        default: return {};
        }
    default: return {};
    }
}

// ---------------------------------------------------------------- cell helpers

namespace {

using Ctx = CellContext;

// Caption builders: T reads the OTHER section, P the OPTION section, TJ joins two keys around a
// literal, and L is a literal alone.
constexpr Caption T(int k) { return {0, k}; }
constexpr Caption P(int k) { return {1, k}; }
constexpr Caption TJ(int k, const char* join, int k2) { return {0, k, join, k2}; }
constexpr Caption L(const char* literal) { return {0, 0, literal}; }

QString num(long v) { return QString::number(v); }

// Cell contents written without a string between the record and the file: a number in
// decimal, a fixed-width text as the characters it holds.
struct Num {
    constexpr explicit Num(long v) : v(v) {}
    long v;
};
template <std::size_t N>
QStringView view(const FixedText<N>& t)
{
    // Only the first textLength() characters are viewed, so padding after the text never reaches
    // the file.
    return QStringView(t.c.data(), qsizetype(t.textLength()));
}

template <class R>
constexpr auto recNo = [](Ctx& c, const R&, int) { return Num(c.number); };

// A coded field's display text, looked up once per export and then repeated as bytes.
struct Enum {
    int set, value, modifier;
};
// Only packs the three numbers; the text is looked up later in put, where the per-export cache is.
constexpr Enum E(Ctx&, int set, int value, int modifier = 0) { return {set, value, modifier}; }

void put(CsvOut& o, Ctx&, QStringView s) { o.text(s); }
void put(CsvOut& o, Ctx&, Num n) { o.number(n.v); }

// Cells that repeat throughout a file (coded fields, the channels and talk groups that
// lists refer to) are formed once per export and then copied as bytes. Keys: the coded
// fields first, then a range per kind of reference.
constexpr int EnumKeys = 1 << 14;
constexpr int RefKeys = 1 << 14;

void put(CsvOut& o, Ctx& c, Enum e)
{
    // Only a set and value in 0..63 and a modifier in 0..3 are cached, so the packed key stays
    // below EnumKeys. Set 12, value 3, modifier 0 gives (12 << 8) | (3 << 2) = 3084. Any other
    // combination is looked up on every cell.
    const bool cached = e.set >= 0 && e.set < 64 && e.value >= 0 && e.value < 64 && e.modifier >= 0 && e.modifier < 4;
    const int key = (e.set << 8) | (e.value << 2) | e.modifier;
    static_assert(((63 << 8) | (63 << 2) | 3) < EnumKeys);
    // When repeat finds bytes kept under the key, the cell is complete. Otherwise the text is
    // written, and the bytes from the mark onward are kept for the next cell with the same key.
    if (cached && o.repeat(key)) return;
    const qsizetype from = o.mark();
    o.text(GetExportEnumStr(c.texts, c.list, e.set, e.value, e.modifier));
    if (cached) o.keep(key, from);
}

using EnumOrNum = std::variant<Enum, Num>;
// Lets one column write either a coded text or a plain number, depending on the record's value.
void put(CsvOut& o, Ctx& c, const EnumOrNum& v)
{
    std::visit([&](const auto& cell) { put(o, c, cell); }, v);
}

// A record another list refers to, by its index.
struct Ref {
    enum Kind { ChannelName, ChannelRx, ChannelTx, ContactName, ContactCode };
    Kind kind;
    long index;
};
// Each kind owns its own range of RefKeys keys above the coded fields, so this check keeps every
// channel and talk-group index within its range and away from the next kind's.
static_assert(MemoryChannelCount < RefKeys && ChannelCount < RefKeys && TalkGroupCount < RefKeys);

void put(CsvOut& o, Ctx& c, Ref r)
{
    // An index outside 0..16383, including a negative one, is still written but never cached.
    const bool cached = r.index >= 0 && r.index < RefKeys;
    // For example, ChannelTx (kind 2) with index 5 gives 16384 + 2 × 16384 + 5 = 49157.
    const int key = EnumKeys + int(r.kind) * RefKeys + int(r.index);
    if (cached && o.repeat(key)) return;
    const qsizetype from = o.mark();
    switch (r.kind) {
    case Ref::ChannelName: o.text(GetCHName(c.cp, int(r.index), QString())); break;
    case Ref::ChannelRx: o.text(GetCHRxFreStr(c.cp, int(r.index))); break;
    case Ref::ChannelTx: o.text(GetCHTxFreStr(c.cp, int(r.index))); break;
    case Ref::ContactName: o.text(GetContactName(c.cp, r.index)); break;
    // The code is written as a number, not as text.
    case Ref::ContactCode: o.number(GetContactCode(c.cp, r.index)); break;
    }
    if (cached) o.keep(key, from);
}

// Members joined by "|": the first `count` of an array, a count above the array taken as
// the whole array, each formed by f (a free member gives an empty place).
template <class Idx, class F>
struct Members {
    const Idx* idx;
    int count;
    F f;
};
template <class Idx, std::size_t N, class F>
Members<Idx, F> members(const Idx (&idx)[N], int count, F f)
{
    // A count above N is clamped to N, so a bad stored count never reads past the array. A zero or
    // negative count writes no members.
    return {idx, std::min<int>(count, int(N)), f};
}
template <class Idx, class F>
void put(CsvOut& o, Ctx& c, const Members<Idx, F>& m)
{
    for (int j = 0; j < m.count; ++j) {
        // The separator goes before every member but the first, so channels A, B and C give
        // "A|B|C", and a free member leaves an empty place between two bars.
        if (j) o.text(u"|");
        put(o, c, m.f(m.idx[j]));
    }
}

} // namespace

template <class F, class Rec>
void WriteCell(CsvOut& out, CellContext& c, const Rec& r, int arg)
{
    // The cell function is a type, constructed here each time, so it must be
    // default-constructible, as captureless lambdas are. Its result type picks the put overload.
    put(out, c, F{}(c, r, arg));
}

namespace {

template <class List>
auto usedEntry(const List& l, long n)
{
    // Record numbers are 1-based, so record n is stored at n - 1. Either a null from StoredAt or a
    // Valid of 0 or less makes the record count as absent, and writeRows then writes no line for
    // it.
    const auto* r = StoredAt(l, std::size_t(n - 1));
    return r && r->Valid > 0 ? r : nullptr;
}

// ---------------------------------------------------------------- channels

const Column<CHData> kChannel[] = {
    {T(10000), 0, When::Always, recNo<CHData>},
    {T(20001), 1, When::Always, [](Ctx&, const CHData& r, int) { return view(r.Name); }},
    {T(20010), 2, When::Always, [](Ctx&, const CHData& r, int) { return GetFreStr(r.RX_Fre); }},
    {T(10002), 3, When::Always, [](Ctx&, const CHData& r, int) { return GetTxFreStrByCHData(r); }},
    {T(20020), 4, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 4, r.Type); }},
    {T(20021), 5, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 5, r.Power); }},
    {T(20022), 6, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 6, r.WN); }},
    {T(20023), 7, When::Always,
     [](Ctx&, const CHData& r, int) { return GetToneStr(r.Dec_Type, r.Dec_CTCSS, r.Dec_DCS, r.Define_CTCSS); }},
    {T(20024), 8, When::Always,
     [](Ctx&, const CHData& r, int) { return GetToneStr(r.Enc_Type, r.Enc_CTCSS, r.Enc_DCS, r.Define_CTCSS); }},
    {T(20025), 9, When::Always, [](Ctx& c, const CHData& r, int) { return GetContactName(c.cp, r.Call_ID); }},
    {TJ(20025, " ", 20521), 34, When::Always,
     [](Ctx& c, const CHData& r, int) { return GetContactCallTypeStr(c.cp, r.Call_ID); }},
    {TJ(20025, " ", 20510), 32, When::SameName,
     [](Ctx& c, const CHData& r, int) { return Num(GetContactCode(c.cp, r.Call_ID)); }},
    // A radio ID outside the list reads as a free one.
    {T(20026), 10, When::Always, [](Ctx& c, const CHData& r, int) { return GetPersonName(c.cp, r.Own_ID); }},
    {TJ(20027, "/", 20081), 11, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 11, r.RepLock, r.Type); }},
    {T(20028), 12, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 12, r.SQLCON); }},
    {T(20029), 13, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 13, r.RPGA); }},
    {T(20030), 14, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.DTMFCode + 1); }},
    {T(20031), 15, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.RPGRCODE_2T + 1); }},
    {T(20032), 16, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.RPGRCODE_5T + 1); }},
    {T(20033), 17, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 17, r.Ptt_ID); }},
    {T(20034), 18, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.CC); }},
    {T(20035), 19, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 19, r.Slot); }},
    {T(20036), 20, When::Always, [](Ctx& c, const CHData& r, int) { return GetScanName(c.cp, r.ScanList); }},
    {T(20037), 21, When::Always, [](Ctx& c, const CHData& r, int) { return GetGCallNameByNo(c.cp, r.GroupID); }},
    {T(20040), 22, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 22, r.OVIE); }},
    {T(20041), 23, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 23, r.Invert); }},
    // On and Off; the values the radio holds beyond them (2, 3) as their number.
    {T(20042), 24, When::Always,
     [](Ctx& c, const CHData& r, int) { return r.TDMA == 0 || r.TDMA == 1 ? EnumOrNum(E(c, 24, r.TDMA)) : EnumOrNum(Num(r.TDMA)); }},
    {T(20043), 25, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 25, r.TRUNK); }},
    {T(20039), 26, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 26, r.EMG_Kind); }},
    {T(20045), 27, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 27, r.EMG_Key); }},
    {T(20046), 28, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 28, r.OacsuSet); }},
    {T(20047), 29, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 29, r.TalkAround); }},
    {T(20048), 30, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 30, r.Alone); }},
    {T(20002), 31, When::Always, [](Ctx&, const CHData& r, int) { return FormatFixed(r.Define_CTCSS / 10.0, 1); }},
    {T(20150), 33, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.R2ToneDecGroup); }},
    {T(20049), 35, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 35, r.link_measure); }},
    {T(19900), 36, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 36, r.simplex); }},
    {T(20044), 37, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 37, r.BS_Mode); }},
    {T(20151), 38, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 38, r.AprsUpDate); }},
    {T(20152), 39, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 39, r.DigiAprsUpDate); }},
    {T(20153), 40, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 40, r.AprsUpKind); }},
    {T(20154), 41, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.DigiAprsUpNum + 1); }},
    {T(20012), 42, When::Always, [](Ctx&, const CHData& r, int) { return GetCorrectFreStr(r.Offset_Fre_Ex); }},
    // The channel's roaming zone travels only into the codeplug, by name.
    {T(20155), 43, When::ImportOnly, nullptr},
    {T(19901), 44, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 44, r.Response); }},
    {T(20159), 45, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 45, r.roam_forbid); }},
    {T(20160), 46, When::Always, [](Ctx& c, const CHData& r, int) {
         // A non-negative DMR mode position wins; otherwise the stored set_tdma_item_en is
         // written. Set 45 writes either one as its plain number.
         const int mode = DmrModePosition(r);
         // Set 45 is reused for several channel columns because it formats any value as a number.
         return E(c, 45, mode >= 0 ? mode : r.set_tdma_item_en);
     }},
    {T(19904), 47, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 45, r.Ext1); }},
    {T(20165), 48, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 45, r.Ext2); }},
    {T(20166), 49, When::Always, [](Ctx& c, const CHData& r, int) { return E(c, 46, r.Ext3); }},
    {T(19905), 50, When::Always, [](Ctx&, const CHData& r, int) { return Num(r.Ext4); }},
};

// ---------------------------------------------------------------- radio IDs, zones, scan lists, address book

const Column<PersonData> kRadioID[] = {
    {T(10100), 0, When::Always, recNo<PersonData>},
    {T(10101), 1, When::Always, [](Ctx&, const PersonData& r, int) { return Num(r.Code); }},
    {T(10103), 2, When::Always, [](Ctx&, const PersonData& r, int) { return view(r.Name); }},
};

// Channel references are returned as Ref so repeated channel names and frequencies across zones
// and scan lists come from the cache.
Ref chName(Ctx&, int index) { return {Ref::ChannelName, index}; }
Ref chRx(Ctx&, int index) { return {Ref::ChannelRx, index}; }
Ref chTx(Ctx&, int index) { return {Ref::ChannelTx, index}; }

// The import numbers (third field) do not follow the export order: the receive- and
// transmit-frequency columns, written only when SameName is above 0, take numbers 5..10 after the
// name columns 1..4.
const Column<ZoneData> kZone[] = {
    {T(10200), 0, When::Always, recNo<ZoneData>},
    {T(20211), 1, When::Always, [](Ctx&, const ZoneData& r, int) { return view(r.ZoneName); }},
    {T(20202), 2, When::Always,
     [](Ctx& c, const ZoneData& r, int) { return members(r.CH_Index, r.CH_Count, [&](int i) { return chName(c, i); }); }},
    {TJ(20202, " ", 99014), 5, When::SameName,
     [](Ctx& c, const ZoneData& r, int) { return members(r.CH_Index, r.CH_Count, [&](int i) { return chRx(c, i); }); }},
    {TJ(20202, " ", 99015), 6, When::SameName,
     [](Ctx& c, const ZoneData& r, int) { return members(r.CH_Index, r.CH_Count, [&](int i) { return chTx(c, i); }); }},
    {T(20221), 3, When::Always, [](Ctx& c, const ZoneData& r, int) { return chName(c, r.CurWorkCH); }},
    {TJ(20221, " ", 99014), 7, When::SameName, [](Ctx& c, const ZoneData& r, int) { return chRx(c, r.CurWorkCH); }},
    {TJ(20221, " ", 99015), 8, When::SameName, [](Ctx& c, const ZoneData& r, int) { return chTx(c, r.CurWorkCH); }},
    {T(20222), 4, When::Always, [](Ctx& c, const ZoneData& r, int) { return chName(c, r.CurWorkCH_Sub); }},
    {TJ(20222, " ", 99014), 9, When::SameName, [](Ctx& c, const ZoneData& r, int) { return chRx(c, r.CurWorkCH_Sub); }},
    {TJ(20222, " ", 99015), 10, When::SameName, [](Ctx& c, const ZoneData& r, int) { return chTx(c, r.CurWorkCH_Sub); }},
};

// Priority channels are stored as channel index + 2; 0 and 1 are fixed choices.
const Column<ScanListData> kScan[] = {
    {T(10300), 0, When::Always, recNo<ScanListData>},
    {T(20301), 1, When::Always, [](Ctx&, const ScanListData& r, int) { return view(r.Name); }},
    {T(20303), 2, When::Always,
     [](Ctx& c, const ScanListData& r, int) { return members(r.CHs.CH_Index, r.CHs.CH_Count, [&](int i) { return chName(c, i); }); }},
    {TJ(20303, " ", 99014), 12, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return members(r.CHs.CH_Index, r.CHs.CH_Count, [&](int i) { return chRx(c, i); }); }},
    {TJ(20303, " ", 99015), 13, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return members(r.CHs.CH_Index, r.CHs.CH_Count, [&](int i) { return chTx(c, i); }); }},
    {T(2402), 3, When::Always, [](Ctx& c, const ScanListData& r, int) { return E(c, 3, r.ScanSet.Scn_Mode); }},
    {T(2403), 4, When::Always, [](Ctx& c, const ScanListData& r, int) { return E(c, 4, r.ScanSet.Scn_PriorityCh); }},
    {T(2404), 5, When::Always,
     [](Ctx& c, const ScanListData& r, int) { return GetScanPriCHName(c.cp, r.ScanSet.Scn_PriorityCH1, QString()); }},
    {TJ(2404, " ", 99014), 14, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return chRx(c, r.ScanSet.Scn_PriorityCH1 - 2); }},
    {TJ(2404, " ", 99015), 15, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return chTx(c, r.ScanSet.Scn_PriorityCH1 - 2); }},
    {T(2405), 6, When::Always,
     [](Ctx& c, const ScanListData& r, int) { return GetScanPriCHName(c.cp, r.ScanSet.Scn_PriorityCH2, QString()); }},
    {TJ(2405, " ", 99014), 16, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return chRx(c, r.ScanSet.Scn_PriorityCH2 - 2); }},
    {TJ(2405, " ", 99015), 17, When::SameName,
     [](Ctx& c, const ScanListData& r, int) { return chTx(c, r.ScanSet.Scn_PriorityCH2 - 2); }},
    {T(2406), 7, When::Always, [](Ctx& c, const ScanListData& r, int) { return E(c, 7, r.ScanSet.Scn_RevertCh); }},
    {T(2407), 8, When::Always, [](Ctx&, const ScanListData& r, int) { return FormatFixed(r.ScanSet.Scn_LookBackTimeA * 0.1, 1); }},
    {T(2408), 9, When::Always, [](Ctx&, const ScanListData& r, int) { return FormatFixed(r.ScanSet.Scn_LookBackTimeB * 0.1, 1); }},
    {T(2409), 10, When::Always, [](Ctx&, const ScanListData& r, int) { return FormatFixed(r.ScanSet.Scn_DropoutDelay * 0.1, 1); }},
    {T(2410), 11, When::Always, [](Ctx&, const ScanListData& r, int) { return FormatFixed(r.ScanSet.Scn_DwellTime * 0.1, 1); }},
};

// Each column's number names its place in the import, and the cell function's result decides how
// put writes it.
const Column<CBData> kAddressBook[] = {
    {T(10400), 0, When::Always, recNo<CBData>},
    {T(10401), 1, When::Always, [](Ctx&, const CBData& r, int) { return view(r.CallID); }},   // the whole field, not cut to Num
    {T(10402), 2, When::Always, [](Ctx&, const CBData& r, int) { return view(r.CBName); }},
};

// ---------------------------------------------------------------- talk groups and the DMR ID list

const Column<ContactData> kContact[] = {
    {T(10500), 0, When::Always, recNo<ContactData>},
    {L("Radio ID"), 1, When::Always, [](Ctx&, const ContactData& r, int) { return Num(r.Code); }},
    {L("Callsign"), 2, When::ContactExt1, [](Ctx&, const ContactData& r, int) { return view(r.CallSign); }},
    {L("Name"), 3, When::Always, [](Ctx&, const ContactData& r, int) { return view(r.Name); }},
    {L("City"), 4, When::ContactExt0, [](Ctx&, const ContactData& r, int) { return view(r.City); }},
    {L("State"), 5, When::ContactExt2, [](Ctx&, const ContactData& r, int) { return view(r.Prov); }},
    {L("Country"), 6, When::ContactExt3, [](Ctx&, const ContactData& r, int) { return view(r.Country); }},
    {L("Remarks"), 7, When::ContactExt4, [](Ctx&, const ContactData& r, int) { return view(r.Remarks); }},
    {T(10505), 8, When::Always, [](Ctx& c, const ContactData& r, int) { return E(c, 8, r.Call_Type); }},
    {T(10502), 9, When::Always, [](Ctx& c, const ContactData& r, int) { return E(c, 9, r.Ring, r.MyFriend); }},
};

// ---------------------------------------------------------------- messages, FM, AM

const Column<SMSData> kMessage[] = {
    {T(11200), 0, When::Always, recNo<SMSData>},
    {T(11204), 1, When::Always, [](Ctx&, const SMSData& r, int) { return view(r.Context); }},   // line breaks included
};

// The frequency is written with exactly three decimals.
const Column<FMData> kFM[] = {
    {T(11300), 0, When::Always, recNo<FMData>},
    {T(11301), 1, When::Always, [](Ctx&, const FMData& r, int) { return FormatFixed(r.RxFre, 3); }},
    {T(11302), 2, When::Always, [](Ctx& c, const FMData& r, int) { return E(c, 2, r.Scan); }},
};

// The AM file has no record-number column for the import: its numbers start at 1.
const Column<AMData> kAM[] = {
    {T(10900), 1, When::Always, recNo<AMData>},
    {T(10901), 2, When::Always, [](Ctx&, const AMData& r, int) { return FormatFixed(r.RxFre, 4); }},
    {T(10902), 3, When::Always, [](Ctx&, const AMData& r, int) { return Num(r.Scan); }},
    // The name as stored, trailing blanks included, up to a NUL: a NUL byte has no place in
    // a text file.
    {T(10903), 4, When::Always, [](Ctx&, const AMData& r, int) { return r.Name.raw().section(QChar(0), 0, 0); }},
};

// ---------------------------------------------------------------- receive group lists

const Column<GCallData> kGroupList[] = {
    {T(11500), 0, When::Always, recNo<GCallData>},
    {T(11501), 1, When::Always, [](Ctx&, const GCallData& r, int) { return view(r.G_Name); }},
    {T(11503), 2, When::Always,
     [](Ctx&, const GCallData& r, int) { return members(r.G_Call, r.G_Count, [](Long i) { return Ref{Ref::ContactName, i}; }); }},
    {TJ(11503, " ", 20510), 3, When::SameName,
     [](Ctx&, const GCallData& r, int) { return members(r.G_Call, r.G_Count, [](Long i) { return Ref{Ref::ContactCode, i}; }); }},
};

// ---------------------------------------------------------------- signalling, quick calls, status texts, hot keys

const Column<Tone5Code> kFiveTone[] = {
    {P(60053), 0, When::Always, recNo<Tone5Code>},
    {P(60079), 1, When::Always, [](Ctx&, const Tone5Code& r, int) { return view(r.Tones); }},
    {P(60061), 2, When::Always, [](Ctx& c, const Tone5Code& r, int) { return E(c, 2, r.ToneSet); }},
    {P(60080), 3, When::Always, [](Ctx&, const Tone5Code& r, int) { return Num(r.ToneLong); }},
    {P(60305), 4, When::Always, [](Ctx&, const Tone5Code& r, int) { return view(r.ToneShow); }},
};

// Both tones are written with one decimal.
const Column<Tone2Code> kTwoTone[] = {
    {P(60053), 0, When::Always, recNo<Tone2Code>},
    {P(60054), 1, When::Always, [](Ctx&, const Tone2Code& r, int) { return FormatFixed(r.FirstTone, 1); }},
    {P(60055), 2, When::Always, [](Ctx&, const Tone2Code& r, int) { return FormatFixed(r.SecondTone, 1); }},
    {P(60304), 3, When::Always, [](Ctx&, const Tone2Code& r, int) { return view(r.ToneShow); }},
};

// The DTMF entries have no Valid field, so the DTMF layout treats an entry as present only when
// its Length is above 0.
const Column<DTMFEncCode> kDTMF[] = {
    {T(20030), 0, When::Always, recNo<DTMFEncCode>},
    // The stored digits ("E" and "F" stay as they are), cut to the code's length.
    {T(1602), 1, When::Always, [](Ctx&, const DTMFEncCode& r, int) { return TrimNull(r.Code.raw()).left(r.Length); }},
};

// Both cells are coded texts: the kind through set 1, and the call ID through set 2, where 0 reads
// as none and any other ID as its number.
const Column<QuickCallEntry> kQuickCall[] = {
    {T(30310), 0, When::Always, recNo<QuickCallEntry>},
    {T(30311), 1, When::Always, [](Ctx& c, const QuickCallEntry& r, int) { return E(c, 1, r.Kind); }},
    {T(30312), 2, When::Always, [](Ctx& c, const QuickCallEntry& r, int) { return E(c, 2, r.Call_ID); }},
};

// Holds only the record number and the stored text, written up to its text length.
const Column<StatusInfoEntry> kStatus[] = {
    {T(30320), 0, When::Always, recNo<StatusInfoEntry>},
    {T(30321), 1, When::Always, [](Ctx&, const StatusInfoEntry& r, int) { return view(r.Content); }},
};

// A hot key's CallList is 1-based: a quick call (CallAttr 1) or a talk group (CallAttr 2).
// A quick call outside the four reads as none.
constexpr auto hotKeyTarget = [](Ctx& c, const OneKeyEntry& r, int) -> QString {
    // Example: CallAttr 1 with CallList 2 gives "QuickCall 2" when quick call slot 1 has a Kind
    // above 0. CallAttr 2 with CallList 5 gives the name of contact index 4. Every other case
    // gives text 30350.
    if (r.CallList > 0) {
        // The bound 1..4 is checked before CallList - 1 indexes the four quick-call slots.
        if (r.CallAttr == 1 && r.CallList <= 4 && c.cp.RadioSettings.OneKey.QiuckCall[r.CallList - 1].Kind > 0)
            return QStringLiteral("QuickCall ") + num(r.CallList);
        if (r.CallAttr == 2) return GetContactName(c.cp, r.CallList - 1);
    }
    return c.texts.other(30350);
};

// Import numbers 7 and 8 sit between 4 and 5 in the export order, matching the columns the import
// reads.
const Column<OneKeyEntry> kHotKey[] = {
    {T(30330), 0, When::Always, recNo<OneKeyEntry>},
    {T(30331), 1, When::Always, [](Ctx& c, const OneKeyEntry& r, int) { return E(c, 1, r.Kind); }},
    {T(30332), 2, When::Always, [](Ctx& c, const OneKeyEntry& r, int) { return E(c, 2, r.MenuType); }},
    {T(30333), 3, When::Always, [](Ctx& c, const OneKeyEntry& r, int) { return E(c, 3, r.CallAttr); }},
    {T(30334), 4, When::Always, hotKeyTarget},
    {TJ(30334, " ", 20521), 8, When::Always,
     [](Ctx& c, const OneKeyEntry& r, int) {
         // The call type is filled only for a talk-group target with a set CallList; other hot
         // keys leave the cell empty.
         return (r.CallAttr == 2 && r.CallList > 0) ? GetContactCallTypeStr(c.cp, r.CallList - 1) : QString();
     }},
    {TJ(30334, " ", 20510), 7, When::SameName,
     [](Ctx& c, const OneKeyEntry& r, int) {
         return r.CallAttr == 2 ? num(GetContactCode(c.cp, long(r.CallList) - 1)) : QString();
     }},
    {T(30335), 5, When::Always, [](Ctx& c, const OneKeyEntry& r, int) { return E(c, 5, r.CallKind); }},
    {T(30336), 6, When::Always, [](Ctx&, const OneKeyEntry& r, int) { return Num(r.Content_ID); }},
};

// ---------------------------------------------------------------- repeater offsets, roaming

const Column<double> kRepeaterOffset[] = {
    {T(11800), 0, When::Always, recNo<double>},
    {T(11801), 1, When::Always, [](Ctx&, const double& f, int) { return GetAutoRepFreqStr(f); }},
};

// Frequencies, colour code and slot each go through their own formatter; the name is written as
// stored.
const Column<WanderCHData> kRoamingChannel[] = {
    {T(11900), 0, When::Always, recNo<WanderCHData>},
    {T(11901), 1, When::Always, [](Ctx&, const WanderCHData& r, int) { return GetFreStr(r.RX_Freq); }},
    {T(11902), 2, When::Always, [](Ctx&, const WanderCHData& r, int) { return GetFreStr(r.TX_Freq); }},
    {T(11903), 3, When::Always, [](Ctx&, const WanderCHData& r, int) { return GetWanderCCStr(r.CC); }},
    {T(11904), 4, When::Always, [](Ctx&, const WanderCHData& r, int) { return GetWanderSlotStr(r.Slot); }},
    {T(11905), 5, When::Always, [](Ctx&, const WanderCHData& r, int) { return view(r.WCName); }},
};

// The one table whose members are not cached: each member name is looked up by GetWanderCHName for
// every record.
const Column<RomaZoneData> kRoamingZone[] = {
    {T(10600), 0, When::Always, recNo<RomaZoneData>},
    {T(10601), 1, When::Always, [](Ctx&, const RomaZoneData& r, int) { return view(r.Name); }},
    {T(10602), 2, When::Always,
     [](Ctx& c, const RomaZoneData& r, int) {
         // The lookup's returned text is written through the text put.
         return members(r.RomaCH_Index, r.RomaCH_Count, [&](int i) { return GetWanderCHName(c.cp, i); });
     }},
};

// ---------------------------------------------------------------- APRS: one record, 169 columns

std::vector<Column<AprsData>> makeAprs()
{
    // 12 position columns, 8 × 4 digital-upload columns, 20 single settings, 32 × 3 receive
    // filters and 9 set bytes make the 169 reserved.
    std::vector<Column<AprsData>> v;
    v.reserve(169);
    auto add = [&](Caption cap, auto cell, int arg = 0) {
        // The export's column 63 is not read back; every other column is numbered from 1.
        const int pos = int(v.size());
        // Position 62 (the transmit power) reads back as 63, the constant column at 63 gets -1,
        // and position 64 reads back as 64. The numbering after the gap therefore stays
        // continuous.
        const int importNo = pos < 63 ? pos + 1 : (pos == 63 ? -1 : pos);
        v.push_back(Column<AprsData>(cap, importNo, When::Always, cell, arg));
    };
#define APRS_NUM(field) [](Ctx&, const AprsData& a, int) { return Num(a.field); }
#define APRS_TEXT(field) [](Ctx&, const AprsData& a, int) { return view(a.field); }
    add(T(29935), APRS_NUM(AprsTxSpace));
    add(T(29936), APRS_NUM(AprsFixTime));
    add(T(29953), APRS_NUM(AprsRoamSet));
    add(T(29938), APRS_NUM(FixPoinsion));
    add(L("LatiDegree"), APRS_NUM(LatiDegree));
    add(L("LatiMinInt"), APRS_NUM(LatiMinInt));
    add(L("LatiMinMark"), APRS_NUM(LatiMinMark));
    add(T(29947), APRS_NUM(LatiKind));
    add(L("LongtiDegree"), APRS_NUM(LongtiDegree));
    add(L("LongtiMinInt"), APRS_NUM(LongtiMinInt));
    add(L("LongtiMinMark"), APRS_NUM(LongtiMinMark));
    add(T(29948), APRS_NUM(LongtiKind));
    for (int k = 1; k <= 8; ++k) {
        // The loop's k - 1 becomes the cell's arg, so "channel3" writes DigiUpChan[2].
        add({0, 0, "channel", 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.DigiUpChan[i]); }, k - 1);
        add({0, 0, "slot", 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.DigiAprsSlot[i]); }, k - 1);
        add({0, 0, "Aprs Tg", 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.DigiUpId1[i]); }, k - 1);
        add({0, 0, "Call Type", 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.DigiUpAttr1[i]); }, k - 1);
    }
    add(T(29916), APRS_NUM(DigiUpId));
    add(T(29952), APRS_NUM(DigiUpAttr));
    add(T(29954), APRS_NUM(AprsBsEnWait));
    add(T(29937), APRS_NUM(AprsBeep));
    add(T(29906), APRS_TEXT(DestAdd));
    add(T(29943), APRS_NUM(DestId));
    add(T(29907), APRS_TEXT(SourceAdd));
    add(T(29944), APRS_NUM(SourceId));
    add(T(29909), APRS_TEXT(GpsTable));
    add(T(29910), APRS_TEXT(GpsIcon));
    add(T(29908), APRS_TEXT(GateAdd));
    add(T(29911), APRS_TEXT(AprsTxText));
    // The shortest decimal form: 145 for 145.0, 144.39 for 144.39.
    add(T(29905), [](Ctx&, const AprsData& a, int) { return QString::number(a.AprsTxFreq, 'g', 15); });
    // The stored delay is written multiplied by 20, so 3 is written as 60.
    add(T(29931), [](Ctx&, const AprsData& a, int) { return Num(long(a.AprsTxDelay) * 20); });
    add(T(29932), APRS_NUM(AprsTxCdt));
    add(T(29933), APRS_NUM(AprsCtc));
    add(T(29934), APRS_NUM(AprsDcs));
    // The stored value is written multiplied by 10.
    add(T(29946), [](Ctx&, const AprsData& a, int) { return Num(long(a.AprsPrewave) * 10); });
    add(T(29945), APRS_NUM(AprsTxPower));
    // Always "0", whatever the record holds; this is the column the import skips.
    add(T(29955), [](Ctx&, const AprsData&, int) { return QStringLiteral("0"); });
    for (int k = 1; k <= 32; ++k) {
        // Captions take the filter number as a suffix to keys 299977..299979, and arg k - 1 picks
        // AprsRxFilters[k - 1].
        add({0, 299977, nullptr, 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.AprsRxFilters[i].Receive); }, k - 1);
        add({0, 299978, nullptr, 0, k}, [](Ctx&, const AprsData& a, int i) { return view(a.AprsRxFilters[i].CallSign); },
            k - 1);
        add({0, 299979, nullptr, 0, k}, [](Ctx&, const AprsData& a, int i) { return Num(a.AprsRxFilters[i].Ssid); }, k - 1);
    }
    add(T(299985), APRS_NUM(AprsSet1));
    add(T(299986), APRS_NUM(AprsSet2));
    add(T(299987), APRS_NUM(AprsSet3));
    add(T(299988), APRS_NUM(AprsSet4));
    add(T(299989), APRS_NUM(AprsSet5));
    add(T(299990), APRS_NUM(AprsSet6));
    add(T(299991), APRS_NUM(AprsSet7));
    add(T(299992), APRS_NUM(AprsSet8));
    add(T(299993), APRS_NUM(AprsSet9));
#undef APRS_NUM
#undef APRS_TEXT
    return v;
}

// Built once during static initialization; it is defined before layouts::APRS in the same file, so
// it is ready when that layout is constructed.
const std::vector<Column<AprsData>> kAprs = makeAprs();

// ---------------------------------------------------------------- records

const RadioSettingsData& rs(const Codeplug& cp) { return cp.RadioSettings; }

template <class Rec>
void writeHead(const ListLayout<Rec>& l, const CsvOptions& o, CsvTexts& t, CsvOut& out)
{
    // Tells beginCell which cell opens the line; it stays true until a written column has been
    // emitted.
    bool first = true;
    for (const auto& col : l.columns) {
        // The same filter as writeRows, so head and rows always have the same columns in the same
        // order.
        if (!ColumnWritten(col.when, l.list, o)) continue;
        out.beginCell(first);
        out.text(col.caption.text(t));
        out.endCell();
        first = false;
    }
    out.endLine();
}

// The lines of records from..to; the columns written are picked once.
template <class Rec>
void writeRows(const ListLayout<Rec>& l, const Codeplug& cp, long from, long to, const CsvOptions& o, CsvTexts& t,
               CsvOut& out)
{
    // Columns are chosen once per call, not once per record.
    std::vector<const Column<Rec>*> cols;
    for (const auto& col : l.columns)
        if (ColumnWritten(col.when, l.list, o)) cols.push_back(&col);
    // Only number changes between records; texts, options and the codeplug are shared by every
    // cell.
    CellContext c{cp, o, t, l.list, 0};
    // Stops at the first record after a failed write, and skips absent records, so a list with no
    // used records gives only its head line.
    for (long n = from; n <= to && out.ok(); ++n) {
        const Rec* r = l.record(cp, n);
        if (!r) continue;
        c.number = n;
        bool first = true;
        for (const Column<Rec>* col : cols) {
            out.beginCell(first);
            // arg is the column's own number, used by the repeated APRS columns to index their
            // arrays.
            col->write(out, c, *r, col->arg);
            out.endCell();
            first = false;
        }
        out.endLine();
    }
}

// A line as text, from the bytes written in UTF-8, without its line end.
QString lineText(const CsvOut& out)
{
    // The last two bytes, the line end written by endLine, are cut off; the caller must have ended
    // a line first.
    const QByteArrayView b = out.bytes();
    return QString::fromUtf8(b.chopped(2));
}

} // namespace

// ---------------------------------------------------------------- the tables

namespace layouts {
// Each layout pairs the list index with its columns and a lookup from a 1-based record number to
// the record, or null.
const ListLayout<CHData> Channels{CSVChannel, kChannel, [](const Codeplug& cp, long n) { return usedEntry(cp.ChannelDadas, n); }};
const ListLayout<PersonData> RadioIDs{CSVRadioID, kRadioID, [](const Codeplug& cp, long n) { return usedEntry(cp.Persons, n); }};
const ListLayout<ZoneData> Zones{CSVZone, kZone, [](const Codeplug& cp, long n) { return usedEntry(cp.Zones, n); }};
const ListLayout<ScanListData> Scans{CSVScan, kScan, [](const Codeplug& cp, long n) { return usedEntry(cp.Scans, n); }};
const ListLayout<CBData> AddressBook{CSVAnalogAddressBook, kAddressBook,
                                     [](const Codeplug& cp, long n) { return usedEntry(cp.CBs, n); }};
const ListLayout<ContactData> TalkGroups{CSVContact, kContact, [](const Codeplug& cp, long n) { return usedEntry(cp.Contacts, n); }};
const ListLayout<SMSData> Messages{CSVPrefabricatedSMS, kMessage,
                                   [](const Codeplug& cp, long n) { return usedEntry(cp.PreSMSs, n); }};
const ListLayout<FMData> FM{CSVFM, kFM, [](const Codeplug& cp, long n) { return usedEntry(cp.FMDadas, n); }};
const ListLayout<GCallData> GroupLists{CSVReceiveGroupCallList, kGroupList,
                                       [](const Codeplug& cp, long n) { return usedEntry(cp.GCall_List, n); }};
const ListLayout<Tone5Code> FiveTone{CSV5ToneEncode, kFiveTone,
                                     [](const Codeplug& cp, long n) { return usedEntry(rs(cp).Tone5.Tone5Info, n); }};
const ListLayout<Tone2Code> TwoTone{CSV2ToneEncode, kTwoTone,
                                    [](const Codeplug& cp, long n) { return usedEntry(rs(cp).Tone2.tone2inf, n); }};
// There is no Valid flag here: a code of length 0 counts as absent.
const ListLayout<DTMFEncCode> DTMF{CSVDTMFEncode, kDTMF, [](const Codeplug& cp, long n) -> const DTMFEncCode* {
                                       const auto& r = rs(cp).DTMF.DTMFEncInfo[n - 1];
                                       return r.Length > 0 ? &r : nullptr;
                                   }};
// Quick calls and hot keys have no used check, so every slot up to the capacity gets a line.
const ListLayout<QuickCallEntry> QuickCalls{CSVQuickCall, kQuickCall,
                                            [](const Codeplug& cp, long n) { return &rs(cp).OneKey.QiuckCall[n - 1]; }};
const ListLayout<StatusInfoEntry> StatusTexts{CSVStatusInformation, kStatus, [](const Codeplug& cp, long n) {
                                                  return usedEntry(rs(cp).OneKey.StatusInformation, n);
                                              }};
const ListLayout<OneKeyEntry> HotKeys{CSVOneKey, kHotKey, [](const Codeplug& cp, long n) { return &rs(cp).OneKey.OneKeys[n - 1]; }};
// Shares the talk-group columns; since its list is not CSVContact, ColumnWritten writes every
// extension column.
const ListLayout<ContactData> DMRIDList{CSVDMRIDList, kContact,
                                        [](const Codeplug& cp, long n) { return usedEntry(cp.RX_Contacts, n); }};
// A repeater offset is a bare frequency, and IsAutoRepFreqUsed decides whether its slot counts.
const ListLayout<double> RepeaterOffsets{CSVAutoRepeaterOffset, kRepeaterOffset, [](const Codeplug& cp, long n) -> const double* {
                                             const double& f = cp.AutoRepFreqs[n - 1];
                                             return IsAutoRepFreqUsed(f) ? &f : nullptr;
                                         }};
const ListLayout<WanderCHData> RoamingChannels{CSVRoamingChannel, kRoamingChannel,
                                               [](const Codeplug& cp, long n) { return usedEntry(cp.Wander_CHs, n); }};
const ListLayout<RomaZoneData> RoamingZones{CSVRoamingZone, kRoamingZone,
                                            [](const Codeplug& cp, long n) { return usedEntry(cp.RomaZones, n); }};
// The number is ignored: with a capacity of 1, the single APRS record makes one line.
const ListLayout<AprsData> APRS{CSVAPRS, kAprs, [](const Codeplug& cp, long) { return &cp.Aprs; }};
const ListLayout<AMData> AM{CSVAM, kAM, [](const Codeplug& cp, long n) { return usedEntry(cp.AMDadas, n); }};
} // namespace layouts

// Lists every column in table order, including import-only and SameName columns, whatever the
// options. An unknown list gives an empty vector.
std::vector<ColumnInfo> CsvColumns(int list)
{
    std::vector<ColumnInfo> out;
    VisitListLayout(list, [&](const auto& l) {
        for (const auto& c : l.columns) out.push_back({c.caption, c.importNo, c.when});
    });
    return out;
}

QString GetExportHeadStr(int list, const CsvOptions& o, CsvTexts& t)
{
    CsvOut out(nullptr, 0, true);
    // An index with no layout returns an empty string before lineText reads bytes that were never
    // written.
    if (!VisitListLayout(list, [&](const auto& l) { writeHead(l, o, t, out); })) return {};
    return lineText(out);
}

QString GetExportRowStr(const Codeplug& cp, int list, long n, const CsvOptions& o, CsvTexts& t)
{
    // A number outside 1..capacity gives an empty string, and so does an absent record, since it
    // writes no bytes.
    if (n < 1 || n > GetCSVListCapacity(list)) return {};
    CsvOut out(nullptr, 0, true);
    VisitListLayout(list, [&](const auto& l) { writeRows(l, cp, n, n, o, t, out); });
    return out.bytes().isEmpty() ? QString() : lineText(out);
}

bool WriteExportList(CsvOut& out, const Codeplug& cp, int list, const CsvOptions& o, CsvTexts& t)
{
    // A capacity of -1 marks an unknown list, and the && returns false before anything is written.
    const int capacity = GetCSVListCapacity(list);
    return capacity >= 0 && VisitListLayout(list, [&](const auto& l) {
               writeHead(l, o, t, out);
               // Every number from 1 to the capacity is tried, so the quick calls always give 4
               // lines after the head.
               writeRows(l, cp, 1, capacity, o, t, out);
           });
}

} // namespace velmo::csv
