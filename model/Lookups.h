#pragma once
// Read-only lookups over the current codeplug: names by index, indices by name or ID,
// display texts of references, contact-button texts and the duplicate tests.
// Names compare after RTrimNull, exactly and case-sensitively; the first used match in
// index order wins unless a function says otherwise.
#include "model/Codeplug.h"
#include <QString>
#include <string_view>

namespace velmo {

// ---------------------------------------------------------------- by index
QString GetCHName(const Codeplug& cp, int index, const QString& def);
double GetCHRxFre(const Codeplug& cp, int index);           // -1 when free or out of range
QString GetCHRxFreStr(const Codeplug& cp, int index);       // "" when not above 0
double GetCHTxFre(const Codeplug& cp, int index);
QString GetCHTxFreStr(const Codeplug& cp, int index);
// Stored priority value: 0 and 1 are fixed choices, v >= 2 names channel v - 2.
QString GetScanPriCHName(const Codeplug& cp, int value, const QString& def);
// The text of fixed choice 0 or 1.
QString ScanPriorityChoice(int value);
QString GetPersonName(const Codeplug& cp, int index);
QString GetZoneName(const Codeplug& cp, int index);
QString GetScanName(const Codeplug& cp, int index);          // none text 20089 when not found
QString GetGCallNameByNo(const Codeplug& cp, int number);    // 1-based; none text when not found
QString GetContactName(const Codeplug& cp, long index);
Long GetContactCode(const Codeplug& cp, long index);         // -1 when not found
int GetContactCallType(const Codeplug& cp, long index);      // -1 when not found
QString GetContactCallTypeStr(const Codeplug& cp, long index);
QString GetWanderCHName(const Codeplug& cp, int index);
// With a non-empty none text the value is a 1-based number (0 = none), otherwise an index.
QString GetRomaZoneName(const Codeplug& cp, int value, const QString& noneText);
QString GetCBCallIDStr(const QString& callId, int num);
template <std::size_t N>
QString GetCBCallIDStr(const FixedText<N>& callId, int num) { return GetCBCallIDStr(callId.raw(), num); }

// ---------------------------------------------------------------- by name, number or code
int GetCHIndexByName(const Codeplug& cp, const QString& name);
int GetCHIndexByNameFre(const Codeplug& cp, const QString& name, double rx, double tx);
int GetPersonIndexByName(const Codeplug& cp, const QString& name, int def);
int GetZoneIndexByName(const Codeplug& cp, const QString& name, int def);
int GetScanIndexByName(const Codeplug& cp, const QString& name, int def);
int GetGCallNoByName(const Codeplug& cp, const QString& name, int def);
int GetRomaZoneNoByName(const Codeplug& cp, const QString& name, int base);
long GetGroupContactIndexByCode(const Codeplug& cp, Long code);
long GetContactIndexByName(const Codeplug& cp, const QString& name, long def, bool fallback, Long id, int callType);
long GetContactIndexByIDStr(const Codeplug& cp, const QString& text);

// ---------------------------------------------------------------- texts and parsing
QString GetCallTypeStr(int callType);
int GetCallTypeByStr(const QString& text);
// "<decimal id> <rest>"; a text without a blank is an ID alone when numeric, else rest alone (ID -1).
void SplitIDStr(const QString& text, Long& id, QString& rest);
void GetIDCallType(const QString& text, Long& id, int& callType);
QString GetHotKeyName(int slot);
QString GetIDStr(Long value);
QString CheckIDStr(const QString& text, int digits);
// Numeric: optional blanks around an optional sign and decimal digits, within 32 bits.
bool ParseLongStrict(const QString& text, Long& value);

// ---------------------------------------------------------------- duplicate tests
bool IsNameUnique(const Codeplug& cp, long ownIndex, int kind, const QString& name);
bool IsIDUnique(const Codeplug& cp, long ownIndex, int kind, const QString& idText, int callType);
bool IsCHUnique(const Codeplug& cp, long ownIndex, const QString& name, const CHData& r);

// ---------------------------------------------------------------- name fields of the lists
inline std::u16string_view textView(const QString& s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}
template <std::size_t N>
std::u16string_view textView(const FixedText<N>& t) { return {t.c.data(), t.textLength()}; }

// Calls f(index, used, trimmed name view) for every entry of a list whose names take
// part in a uniqueness rule, but the free entries of contact chunks never written. The
// view is into the list, valid until it is written. withAddressBook admits kind 4
// (IsNameUnique does, the list operations' naming rule does not). False for a kind
// without names.
template <class F>
bool ForEachListName(const Codeplug& cp, int kind, bool withAddressBook, F&& f)
{
    auto walk = [&](const auto& list, auto field) {
        ForEachWritten(list, [&](std::size_t i, const auto& r) { f(long(i), r.Valid > 0, textView(field(r))); });
        return true;
    };
    switch (kind) {
    case ListChannel: return walk(cp.ChannelDadas, [](const CHData& r) -> const auto& { return r.Name; });
    case ListRadioID: return walk(cp.Persons, [](const PersonData& r) -> const auto& { return r.Name; });
    case ListZone: return walk(cp.Zones, [](const ZoneData& r) -> const auto& { return r.ZoneName; });
    case ListScan: return walk(cp.Scans, [](const ScanListData& r) -> const auto& { return r.Name; });
    case ListAnalogAddressBook:
        if (!withAddressBook) return false;
        return walk(cp.CBs, [](const CBData& r) -> const auto& { return r.CBName; });
    case ListTalkGroup: return walk(cp.Contacts, [](const ContactData& r) -> const auto& { return r.Name; });
    case ListRoamingZone: return walk(cp.RomaZones, [](const RomaZoneData& r) -> const auto& { return r.Name; });
    case ListReceiveGroupCallList:
        return walk(cp.GCall_List, [](const GCallData& r) -> const auto& { return r.G_Name; });
    case ListDigitalContact:
        return walk(cp.RX_Contacts, [](const ContactData& r) -> const auto& { return r.Name; });
    case ListRoamingChannel:
        return walk(cp.Wander_CHs, [](const WanderCHData& r) -> const auto& { return r.WCName; });
    default: return false;
    }
}

} // namespace velmo
