/*
 * Answers read-only questions about the current codeplug. Index lookups return a used entry's
 * name, frequency, code or call type, and a fallback when the index is out of range or the entry
 * has Valid < 1. Name lookups scan a list in index order and compare the RTrimNull'd query with
 * each stored name through sameName. The text helpers turn ID strings, call types and hot-key
 * slots into display texts and back, and all numeric input passes through ParseLongStrict. The
 * duplicate tests walk a whole list and skip the caller's own index.
 */
#include "model/Lookups.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "platform/Lang.h"

namespace velmo {

namespace {

// Language text 20089, returned by the scan and group-call lookups when nothing is found.
QString noneText() { return lang::other(20089); }

// Lets callers pass -1 or any other stored sentinel: negative and too-large indices both fail here
// rather than reaching the list.
template <class List>
bool inRange(const List& l, long i) { return i >= 0 && i < long(l.size()); }

// Exact, case-sensitive comparison of UTF-16 code units; the caller trims the query beforehand.
bool sameName(const QString& a, std::u16string_view b) { return textView(a) == b; }

} // namespace

// Accepts " -42 " as -42 but rejects "", "+", "12a" and "3000000000". value is left untouched
// whenever false is returned.
bool ParseLongStrict(const QString& text, Long& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // i skips one leading sign so the digit loop starts after it.
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    // A sign with no digits after it.
    if (i == t.size()) return false;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < u'0' || t[k] > u'9') return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // toLongLong fails only beyond 64 bits, so the 32-bit range is checked here.
    if (!ok || v < INT32_MIN || v > INT32_MAX) return false;
    value = Long(v);
    return true;
}

// ---------------------------------------------------------------- by index

QString GetCHName(const Codeplug& cp, int index, const QString& def)
{
    if (!inRange(cp.ChannelDadas, index) || cp.ChannelDadas[index].Valid < 1) return def;
    return cp.ChannelDadas[index].Name.str();
}

double GetCHRxFre(const Codeplug& cp, int index)
{
    // -1 marks a free or missing channel, so a caller can tell it from a real frequency.
    if (!inRange(cp.ChannelDadas, index) || cp.ChannelDadas[index].Valid < 1) return -1;
    return cp.ChannelDadas[index].RX_Fre;
}

QString GetCHRxFreStr(const Codeplug& cp, int index)
{
    const double f = GetCHRxFre(cp, index);
    // Five decimals; a stored frequency of 0 also yields an empty text because of the > 0 test.
    return f > 0 ? FormatFixed(f, 5) : QString();
}

double GetCHTxFre(const Codeplug& cp, int index)
{
    if (!inRange(cp.ChannelDadas, index) || cp.ChannelDadas[index].Valid < 1) return -1;
    const CHData& c = cp.ChannelDadas[index];
    // The transmit frequency is derived from RX_Fre, Dup and Offset_Fre as text and then
    // converted; text that is not a number converts to 0, which GetCHTxFreStr shows as empty.
    return GetTxFreStr(c.RX_Fre, c.Dup, c.Offset_Fre).toDouble();
}

QString GetCHTxFreStr(const Codeplug& cp, int index)
{
    const double f = GetCHTxFre(cp, index);
    return f > 0 ? FormatFixed(f, 5) : QString();
}

// Value 0 gives text 2430 and every other value gives 10320.
QString ScanPriorityChoice(int value) { return lang::other(value == 0 ? 2430 : 10320); }

QString GetScanPriCHName(const Codeplug& cp, int value, const QString& def)
{
    // Stored value 5, for example, gives the name of channel index 3; negative values give def.
    if (value == 0 || value == 1) return ScanPriorityChoice(value);
    if (value < 0) return def;
    return GetCHName(cp, value - 2, def);
}

QString GetPersonName(const Codeplug& cp, int index)
{
    if (!inRange(cp.Persons, index) || cp.Persons[index].Valid < 1) return {};
    return cp.Persons[index].Name.str();
}

QString GetZoneName(const Codeplug& cp, int index)
{
    if (!inRange(cp.Zones, index) || cp.Zones[index].Valid < 1) return {};
    return cp.Zones[index].ZoneName.str();
}

QString GetScanName(const Codeplug& cp, int index)
{
    if (!inRange(cp.Scans, index) || cp.Scans[index].Valid < 1) return noneText();
    return cp.Scans[index].Name.str();
}

QString GetGCallNameByNo(const Codeplug& cp, int number)
{
    // Number 0 becomes index -1 and so gives the none text.
    const int i = number - 1;
    if (!inRange(cp.GCall_List, i) || cp.GCall_List[i].Valid < 1) return noneText();
    return cp.GCall_List[i].G_Name.str();
}

QString GetContactName(const Codeplug& cp, long index)
{
    if (!inRange(cp.Contacts, index) || cp.Contacts[index].Valid < 1) return {};
    return cp.Contacts[index].Name.str();
}

Long GetContactCode(const Codeplug& cp, long index)
{
    if (!inRange(cp.Contacts, index) || cp.Contacts[index].Valid < 1) return -1;
    return cp.Contacts[index].Code;
}

int GetContactCallType(const Codeplug& cp, long index)
{
    if (!inRange(cp.Contacts, index) || cp.Contacts[index].Valid < 1) return -1;
    return cp.Contacts[index].Call_Type;
}

QString GetContactCallTypeStr(const Codeplug& cp, long index)
{
    const int t = GetContactCallType(cp, index);
    // A missing contact gives an empty text instead of a call-type label.
    return t < 0 ? QString() : GetCallTypeStr(t);
}

QString GetWanderCHName(const Codeplug& cp, int index)
{
    if (!inRange(cp.Wander_CHs, index) || cp.Wander_CHs[index].Valid < 1) return {};
    return cp.Wander_CHs[index].WCName.str();
}

QString GetRomaZoneName(const Codeplug& cp, int value, const QString& noneText)
{
    // With a none text, value 0 becomes index -1 and returns that text. Without one, a missing
    // entry returns the empty none text.
    const int i = noneText.isEmpty() ? value : value - 1;
    if (!inRange(cp.RomaZones, i) || cp.RomaZones[i].Valid < 1) return noneText;
    return cp.RomaZones[i].Name.str();
}

QString GetCBCallIDStr(const QString& callId, int num)
{
    // A count of 0 or less gives an empty ID even when callId holds text.
    if (num <= 0) return {};
    return RTrimNull(callId).left(num);
}

// ---------------------------------------------------------------- by name

int GetCHIndexByName(const Codeplug& cp, const QString& name)
{
    const QString n = RTrimNull(name);
    for (int i = 0; i < ChannelCount; ++i) {
        const CHData& c = cp.ChannelDadas[i];
        if (c.Valid > 0 && sameName(n, textView(c.Name))) return i;
    }
    return -1;
}

int GetCHIndexByNameFre(const Codeplug& cp, const QString& name, double rx, double tx)
{
    const QString n = RTrimNull(name);
    // Frequencies compare as formatted texts, so doubles that differ only beyond GetFreStr's
    // precision still match.
    const QString rxs = GetFreStr(rx), txs = GetFreStr(tx);
    for (int i = 0; i < ChannelCount; ++i) {
        const CHData& c = cp.ChannelDadas[i];
        if (c.Valid > 0 && sameName(n, textView(c.Name)) && GetFreStr(c.RX_Fre) == rxs
            && GetTxFreStr(c.RX_Fre, c.Dup, c.Offset_Fre) == txs)
            return i;
    }
    return -1;
}

// With no name match, the first used person is returned; def is returned only when the list has no
// used entry.
int GetPersonIndexByName(const Codeplug& cp, const QString& name, int def)
{
    const QString n = RTrimNull(name);
    int first = -1;
    for (int i = 0; i < PersonCount; ++i) {
        const PersonData& p = cp.Persons[i];
        if (p.Valid < 1) continue;
        if (first < 0) first = i;
        if (sameName(n, textView(p.Name))) return i;
    }
    return first >= 0 ? first : def;
}

int GetZoneIndexByName(const Codeplug& cp, const QString& name, int def)
{
    const QString n = RTrimNull(name);
    for (int i = 0; i < ZoneCount; ++i)
        if (cp.Zones[i].Valid > 0 && sameName(n, textView(cp.Zones[i].ZoneName))) return i;
    return def;
}

int GetScanIndexByName(const Codeplug& cp, const QString& name, int def)
{
    const QString n = RTrimNull(name);
    for (int i = 0; i < ScanCount; ++i)
        if (cp.Scans[i].Valid > 0 && sameName(n, textView(cp.Scans[i].Name))) return i;
    return def;
}

int GetGCallNoByName(const Codeplug& cp, const QString& name, int def)
{
    const QString n = RTrimNull(name);
    for (int i = 0; i < GCallCount; ++i)
        if (cp.GCall_List[i].Valid > 0 && sameName(n, textView(cp.GCall_List[i].G_Name))) return i + 1;
    return def;
}

int GetRomaZoneNoByName(const Codeplug& cp, const QString& name, int base)
{
    const QString n = RTrimNull(name);
    // An empty name means "none" and returns 0 without scanning.
    if (n.isEmpty()) return 0;
    int found = -1;
    for (int i = 0; i < RomaZoneCount; ++i)   // the last match wins
        if (cp.RomaZones[i].Valid > 0 && sameName(n, textView(cp.RomaZones[i].Name))) found = i;
    // With base 1, a match at index 2 returns 3; no match returns 0.
    return found < 0 ? 0 : found + base;
}

long GetGroupContactIndexByCode(const Codeplug& cp, Long code)
{
    for (long i = 0; i < TalkGroupCount; ++i) {
        const ContactData& c = cp.Contacts[i];
        // Only used entries with Call_Type 1 qualify; the first such entry with the code wins.
        if (c.Valid > 0 && c.Code == code && c.Call_Type == 1) return i;
    }
    return -1;
}

long GetContactIndexByName(const Codeplug& cp, const QString& name, long def, bool fallback, Long id,
                           int callType)
{
    const QString n = RTrimNull(name);
    long first = -1;
    for (long i = 0; i < TalkGroupCount; ++i) {
        const ContactData& c = cp.Contacts[i];
        if (c.Valid < 1) continue;
        if (first < 0) first = i;
        // callType < 0 and id <= 0 each switch their condition off, so a name alone can match.
        if (sameName(n, textView(c.Name)) && (callType < 0 || c.Call_Type == callType) && (id <= 0 || c.Code == id))
            return i;
    }
    // fallback returns the first used talk group when no entry matches; def is returned otherwise.
    return (fallback && first >= 0) ? first : def;
}

long GetContactIndexByIDStr(const Codeplug& cp, const QString& text)
{
    Long id = -1;
    int type = -1;
    // Both the parsed ID and the call type must equal the stored ones.
    GetIDCallType(text, id, type);
    for (long i = 0; i < TalkGroupCount; ++i) {
        const ContactData& c = cp.Contacts[i];
        if (c.Valid > 0 && c.Code == id && c.Call_Type == type) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- texts and parsing

QString GetCallTypeStr(int callType)
{
    // Types 0..2 map to language keys 20550..20552; any other value gives an empty text.
    if (callType < 0 || callType > 2) return {};
    return lang::other(20550 + callType);
}

int GetCallTypeByStr(const QString& text)
{
    const QString t = RTrimNull(text);
    // Compares with the current language texts, so a label from another language gives -1.
    for (int k = 0; k < 3; ++k)
        if (t == lang::other(20550 + k)) return k;
    return -1;
}

// "1234 Group" gives 1234 and "Group"; "abc def" gives -1 and "def"; "1234" gives 1234 and an
// empty rest. Only the first blank splits the text.
void SplitIDStr(const QString& text, Long& id, QString& rest)
{
    const QString s = RTrimNull(text);
    const qsizetype p = s.indexOf(u' ');
    if (p < 0) {
        Long v = 0;
        if (ParseLongStrict(s, v)) {
            id = v;
            rest.clear();
        } else {
            id = -1;
            rest = s;
        }
        return;
    }
    Long v = 0;
    id = ParseLongStrict(s.left(p), v) ? v : -1;
    rest = s.mid(p + 1);
}

void GetIDCallType(const QString& text, Long& id, int& callType)
{
    QString rest;
    SplitIDStr(text, id, rest);
    callType = GetCallTypeByStr(rest);
}

QString GetHotKeyName(int slot)
{
    // Slots 1..6 use keys 30068..30073; 7..16 append digits 0..9 to text 30304; 17 and 18 append *
    // and #; 19..24 give P1..P6.
    if (slot >= 1 && slot <= 6) return lang::other(30068 + slot - 1);
    if (slot >= 7 && slot <= 16) return lang::other(30304) + QString::number(slot - 7);
    if (slot == 17) return lang::other(30304) + QLatin1Char('*');
    if (slot == 18) return lang::other(30304) + QLatin1Char('#');
    if (slot >= 19 && slot <= 24) return QStringLiteral("P") + QString::number(slot - 18);
    return {};
}

QString GetIDStr(Long value) { return QString::number(value); }

// Non-numeric text gives "". With digits 5, "42" gives "00042" and "-42" gives "-00042": the sign
// stays in front of the zero padding, and longer numbers are not cut.
QString CheckIDStr(const QString& text, int digits)
{
    Long v = 0;
    if (!ParseLongStrict(RTrimNull(text), v)) return {};
    if (digits <= 0) return QString::number(v);
    if (v < 0) return QLatin1Char('-') + QString::number(-qint64(v)).rightJustified(digits, u'0');
    return QString::number(v).rightJustified(digits, u'0');
}

// ---------------------------------------------------------------- duplicate tests

bool IsNameUnique(const Codeplug& cp, long ownIndex, int kind, const QString& name)
{
    const QString n = RTrimNull(name);
    const std::u16string_view nv = textView(n);
    bool unique = true;
    // Runs over the analog address book too. A kind without names calls nothing and leaves the
    // result true.
    ForEachListName(cp, kind, true, [&](long i, bool used, std::u16string_view v) {
        if (unique && used && i != ownIndex && v == nv) unique = false;
    });
    return unique;
}

bool IsIDUnique(const Codeplug& cp, long ownIndex, int kind, const QString& idText, int callType)
{
    const QString s = RTrimNull(idText);
    Long a = 0;
    if (!ParseLongStrict(s, a)) {
        // Only the address book accepts a call ID that is not a number, because its branch
        // compares texts rather than the parsed value.
        if (kind != ListAnalogAddressBook) return false;
        a = 0;
    }
    auto contacts = [&](const auto& list) {
        bool unique = true;
        // Used contacts conflict only when both the call type and the code match.
        ForEachWritten(list, [&](std::size_t i, const ContactData& c) {
            if (long(i) != ownIndex && c.Valid > 0 && c.Call_Type == callType && c.Code == a) unique = false;
        });
        return unique;
    };
    switch (kind) {
    case ListRadioID:
        for (long i = 0; i < PersonCount; ++i)
            if (i != ownIndex && cp.Persons[i].Valid > 0 && cp.Persons[i].Code == a) return false;
        return true;
    case ListAnalogAddressBook:
        for (long i = 0; i < CBCount; ++i) {
            const CBData& c = cp.CBs[i];
            // Compares the other entries' call-ID texts, cut to their Num characters, with the
            // trimmed input.
            if (i != ownIndex && c.Valid > 0 && GetCBCallIDStr(c.CallID, c.Num) == s) return false;
        }
        return true;
    case ListTalkGroup: return contacts(cp.Contacts);
    case ListDigitalContact: return contacts(cp.RX_Contacts);
    // Kinds without IDs are always unique.
    default: return true;
    }
}

// Another used channel conflicts only when CC, Slot, Call_ID, name and the derived transmit
// frequency text all match.
bool IsCHUnique(const Codeplug& cp, long ownIndex, const QString& name, const CHData& r)
{
    const QString n = RTrimNull(name);
    const QString tx = GetTxFreStr(r.RX_Fre, r.Dup, r.Offset_Fre);
    for (long i = 0; i < ChannelCount; ++i) {
        const CHData& c = cp.ChannelDadas[i];
        if (i == ownIndex || c.Valid < 1) continue;
        if (c.CC == r.CC && c.Slot == r.Slot && c.Call_ID == r.Call_ID && sameName(n, textView(c.Name))
            && GetTxFreStr(c.RX_Fre, c.Dup, c.Offset_Fre) == tx)
            return false;
    }
    return true;
}

} // namespace velmo
