/*
 * Converts a standard tree into a Codeplug. DataFromStandard walks the top-level chain of
 * sections, and section() sends each one by name to a field table, a list section or a special
 * reader. A field table is an array of Key entries, each pairing a child name with a function that
 * parses the child's value into one field of a record. Cv::fields walks a node's children, finds
 * each child's key through a per-table lookup from interned name ids, and applies it; sub-records
 * are reached by calling fields again. All number texts go through one strict parser, and a
 * malformed or out-of-range value throws ConvertError out of the conversion, with the sections
 * read before it already written into the target.
 */
#include "importers/core/TreeConvert.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace velmo::importers {

namespace {

// Throws ConvertError with the reason, followed in quotes by at most the first 40 characters of
// the offending text. For example, bad("not a byte", "300") gives: not a byte "300". Callers rely
// on it never returning.
[[noreturn]] void bad(std::string_view what, std::string_view v)
{
    throw ConvertError(std::string(what) + " \"" + std::string(v.substr(0, 40)) + "\"");
}

// Parses the whole text as a finite double or throws. from_chars takes no leading blanks and no
// hex prefix in its general format, and the end-pointer check refuses trailing text. So "12",
// "-0.5" and "1e3" pass, while " 12", "12 MHz", "0x10" and an empty text throw.
double number(std::string_view v)
{
    const char* b = v.data();
    const char* e = b + v.size();
    // A leading plus is refused here, so "+5" fails with the same message as any other bad number.
    if (b != e && *b == '+') bad("not a number", v);
    double x = 0;
    const auto r = std::from_chars(b, e, x);
    // Out-of-range results (ec set), partial parses, and the infinity or NaN spellings that
    // from_chars accepts all end here.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(x)) bad("not a number", v);
    return x;
}

// Rounds a number text to a whole value and checks it against [lo, hi] before the cast, so the
// cast only sees values the caller's type can hold. Fractions are accepted: "7.4" gives 7.
long long whole(std::string_view v, long long lo, long long hi, const char* what)
{
    const double x = std::nearbyint(number(v));   // the default rounding: half to even
    // The bounds are compared as doubles, and every 32-bit bound is exact in a double. Example:
    // "32767.5" rounds to 32768 and fails for 16 bits, while "-32768.4" rounds to -32768 and
    // passes.
    if (x < static_cast<double>(lo) || x > static_cast<double>(hi)) bad(what, v);
    return static_cast<long long>(x);
}

} // namespace

// The narrowing casts of the integer readers keep the value, because whole() has already held it
// inside the type's range.
std::int16_t ToI16(std::string_view v) { return static_cast<std::int16_t>(whole(v, -32768, 32767, "not a 16-bit number")); }
std::int32_t ToI32(std::string_view v)
{
    return static_cast<std::int32_t>(whole(v, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max(), "not a 32-bit number"));
}
// "-0.4" rounds to -0, which passes the range test and is stored as 0; "255.5" rounds to 256 and
// throws "not a byte".
std::uint8_t ToU8(std::string_view v) { return static_cast<std::uint8_t>(whole(v, 0, 255, "not a byte")); }
// ToF64 is the plain number parse, with no rounding and no range check beyond finiteness.
double ToF64(std::string_view v) { return number(v); }

namespace {

// Values beyond the largest float throw rather than becoming infinity. Tiny values are narrowed by
// the cast without a check, so "1e-50" yields 0.
float toF32(std::string_view v)
{
    const double x = number(v);
    if (std::fabs(x) > std::numeric_limits<float>::max()) bad("not a single-precision number", v);
    return static_cast<float>(x);
}

// Decodes the value from UTF-8 into a QString and hands it to the field's set; nothing here checks
// its length.
template <std::size_t N>
void toText(FixedText<N>& f, std::string_view v)
{
    f.set(QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())));
}

// One key of a field table: its name and what it does with the node.
class Cv;
// A Key binds one child name to a plain function pointer. The F_ macros below build these from
// captureless lambdas, which convert to such pointers.
template <class R>
struct Key {
    const char* name;
    void (*apply)(R& r, Cv& c, std::int32_t node);   // nullptr: recognised, not applied
};

// The tree and the target of one conversion, and the per-table lookups from interned
// name ids to keys (built once per table and conversion).
class Cv {
public:
    // Cv holds references only, so the tree and the codeplug must outlive it. The tree is
    // read-only for the whole conversion, which is what lets the name lookups be cached.
    Cv(const StandardTree& t, Codeplug& p) : t(t), p(p) {}
    const StandardTree& t;
    Codeplug& p;

    // The typed readers parse the value of node n through the shared strict parsers and throw on
    // bad text.
    std::string_view v(std::int32_t n) const { return t.value(n); }
    std::int16_t i16(std::int32_t n) const { return ToI16(v(n)); }
    std::int32_t i32(std::int32_t n) const { return ToI32(v(n)); }
    std::uint8_t u8(std::int32_t n) const { return ToU8(v(n)); }
    // Stores a byte after a 16-bit parse. "70000" fails as "not a 16-bit number" and "300" as "not
    // a byte", whereas u8 reports both as "not a byte".
    std::uint8_t u8i16(std::int32_t n) const
    {
        const std::int16_t x = i16(n);
        if (x < 0 || x > 255) bad("not a byte", v(n));
        return static_cast<std::uint8_t>(x);
    }
    double f64(std::int32_t n) const { return ToF64(v(n)); }
    float f32(std::int32_t n) const { return toF32(v(n)); }

    // Key index per name id for a table (first match in table order wins).
    template <class R, std::size_t K>
    const std::vector<std::int16_t>& index(const Key<R> (&table)[K])
    {
        // The table's address is the cache key, so each table gets its own lookup. operator[]
        // inserts an empty vector on first use, and the test below reads that as "not built yet".
        auto& m = lookups_[static_cast<const void*>(table)];
        if (m.empty()) {
            // One slot per interned name, with -1 meaning no key. The extra slot keeps the vector
            // non-empty when the tree has no names, so even then the lookup is built only once.
            m.assign(static_cast<std::size_t>(t.nameCount()) + 1, -1);
            // Walking the table from its end lets earlier entries overwrite later ones, which is
            // how a name listed twice resolves to its first entry. Names the tree never holds get
            // no slot written.
            for (std::size_t k = K; k-- > 0;) {
                const std::int32_t id = t.findName(table[k].name);
                // The int16 index limits a table to 32,767 keys.
                if (id >= 0) m[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(k);
            }
        }
        return m;
    }

    // Hands each child of `parent` to the table's key of its name.
    template <class R, std::size_t K>
    void fields(const Key<R> (&table)[K], R& r, std::int32_t parent)
    {
        const auto& m = index(table);
        // Children are visited in stored order. A name given twice is applied twice, so for plain
        // fields the last child wins.
        for (std::int32_t c = t.node(parent).firstChild; c >= 0; c = t.node(c).next) {
            // The child's name id indexes the lookup directly. Names without a key, and keys whose
            // apply is null, leave the record as it was.
            const std::int16_t k = m[static_cast<std::size_t>(t.node(c).name)];
            if (k >= 0 && table[k].apply) table[k].apply(r, *this, c);
        }
    }

    // The children of `count` named `member`, stored from position 0 into `out`.
    template <class T, class F>
    void members(std::int32_t count, const char* member, T* out, int capacity, F conv)
    {
        // When the tree never holds the member name, findName gives -1 and no child matches.
        const std::int32_t id = t.findName(member);
        int pos = 0;
        for (std::int32_t c = t.node(count).firstChild; c >= 0; c = t.node(c).next) {
            if (t.node(c).name != id) continue;
            // Going past the capacity throws instead of dropping members: with capacity 2 and
            // three CH_Index children, the third raises more than 2 "CH_Index" members. Slots
            // after the last member read keep their earlier content.
            if (pos >= capacity) throw ConvertError(std::string("more than ") + std::to_string(capacity) + " \"" + member + "\" members");
            // conv receives the member's node index and throws on bad text.
            out[pos++] = static_cast<T>(conv(c));
        }
    }

private:
    // Per-table lookups keyed by table address, built on first use by index().
    std::unordered_map<const void*, std::vector<std::int16_t>> lookups_;
};

// Each macro needs an alias R for the record type in scope, which every table namespace supplies
// with a using declaration. f may name a nested member, as the alarm table does with
// AlarmContact.Code.
#define F_I16(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.i16(n); }}
#define F_I32(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.i32(n); }}
#define F_U8(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.u8(n); }}
#define F_U8I16(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.u8i16(n); }}
#define F_F64(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.f64(n); }}
#define F_F32(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = c.f32(n); }}
#define F_TXT(k, f) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { toText(r.f, c.v(n)); }}
// A recognised key with no effect; fields() treats it like an unknown name.
#define F_NONE(k) Key<R>{k, nullptr}

// ---------------------------------------------------------------- list field tables

namespace channel {
using R = CHData;
// Call_ID is a 32-bit field that the readers fill with 0-65535: it is taken whole, not
// through a 16-bit number, so a talk group beyond 32,767 does not fail the import.
const Key<R> keys[] = {
    F_I16("ID", ID), F_I16("Valid", Valid), F_F64("RX_Fre", RX_Fre), F_I16("Dup", Dup),
    F_F64("Offset_Fre", Offset_Fre), F_I16("Type", Type), F_I16("Power", Power), F_I16("WN", WN),
    F_I16("Invert", Invert), F_I16("OVIE", OVIE), F_I16("OacsuSet", OacsuSet), F_I16("TalkAround", TalkAround),
    F_I16("Dec_Type", Dec_Type), F_I16("Dec_CTCSS", Dec_CTCSS), F_I16("Dec_DCS", Dec_DCS),
    F_I16("Enc_Type", Enc_Type), F_I16("Enc_CTCSS", Enc_CTCSS), F_I16("Enc_DCS", Enc_DCS),
    F_I16("Define_CTCSS", Define_CTCSS), F_I32("Call_ID", Call_ID), F_I16("Own_ID", Own_ID),
    F_I16("Ptt_ID", Ptt_ID), F_I16("RepLock", RepLock), F_I16("SQLCON", SQLCON), F_I16("ScanList", ScanList),
    F_I16("GroupID", GroupID), F_I16("RPGA", RPGA), F_I16("RPGRCODE_2T", RPGRCODE_2T),
    F_I16("RPGRCODE_5T", RPGRCODE_5T), F_I16("DTMFCode", DTMFCode), F_I16("CC", CC), F_I16("Slot", Slot),
    F_I16("TDMA", TDMA), F_I16("TRUNK", TRUNK), F_I16("BS_Mode", BS_Mode), F_I16("EMG_Key", EMG_Key),
    F_I16("Alone", Alone), F_I16("EMG_Kind", EMG_Kind), F_TXT("Name", Name), F_I16("R2ToneDecGroup", R2ToneDecGroup),
    F_U8("link_measure", link_measure), F_U8("simplex", simplex),
    F_NONE("AprsUpKind"), F_NONE("AprsUpDate"), F_NONE("DigiAprsUpDate"), F_NONE("DigiAprsUpNum"),
    F_NONE("Offset_Fre_Ex"), F_NONE("CurRoamZone"), F_NONE("Response"), F_NONE("roam_forbid"),
    F_NONE("set_tdma_item_en"),
};
} // namespace channel

namespace person {
using R = PersonData;
// Person entries, indexed by the value of each PC node in the Person section.
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_I32("Code", Code), F_I16("CC", CC), F_TXT("Name", Name)};
} // namespace person

namespace zone {
using R = ZoneData;
const Key<R> keys[] = {
    F_I16("ID", ID), F_I16("Valid", Valid),
    Key<R>{"CHs", [](R& r, Cv& c, std::int32_t n) {
               // The count comes from the CHs node's own value and is stored as given. It is not
               // checked against the number of CH_Index children read below.
               r.CH_Count = c.i16(n);
               c.members(n, "CH_Index", r.CH_Index, ZoneMemberCount, [&](std::int32_t m) { return c.i16(m); });
           }},
    F_I16("CurWorkCH", CurWorkCH), F_I16("CurWorkCH_Sub", CurWorkCH_Sub), F_TXT("ZoneName", ZoneName),
};
} // namespace zone

namespace scanset {
using R = ScanSetData;
// Reached through the ScanSet key of the scan table below, which nests a fields() call into the
// scan list's ScanSet record.
const Key<R> keys[] = {
    F_U8("Scn_Mode", Scn_Mode), F_U8("Scn_PriorityCh", Scn_PriorityCh), F_I16("Scn_PriorityCH1", Scn_PriorityCH1),
    F_I16("Scn_PriorityCH2", Scn_PriorityCH2), F_U8("Scn_RevertCh", Scn_RevertCh),
    F_U8("Scn_LookBackTimeA", Scn_LookBackTimeA), F_U8("Scn_LookBackTimeB", Scn_LookBackTimeB),
    F_U8("Scn_DropoutDelay", Scn_DropoutDelay), F_U8("Scn_DwellTime", Scn_DwellTime),
};
} // namespace scanset

namespace scan {
using R = ScanListData;
const Key<R> keys[] = {
    F_I16("ID", ID), F_I16("Valid", Valid), F_TXT("Name", Name),
    Key<R>{"ScanSet", [](R& r, Cv& c, std::int32_t n) { c.fields(scanset::keys, r.ScanSet, n); }},
    Key<R>{"CHs", [](R& r, Cv& c, std::int32_t n) {
               // Both member lists hang under the same CHs node. Each is filled on its own from
               // slot 0 and limited to ScanMemberCount.
               r.CHs.CH_Count = c.i16(n);
               c.members(n, "CH_Index", r.CHs.CH_Index, ScanMemberCount, [&](std::int32_t m) { return c.i16(m); });
               c.members(n, "Zone_Index", r.CHs.Zone_Index, ScanMemberCount, [&](std::int32_t m) { return c.i16(m); });
           }},
};
} // namespace scan

namespace cb {
using R = CBData;
// CallID is stored as text, not parsed as a number.
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_TXT("CallID", CallID), F_I16("Num", Num),
                       F_TXT("CBName", CBName)};
} // namespace cb

namespace contact {
using R = ContactData;
// Shared by the Contacts and RX_Contacts sections; ID and Code are taken as 32-bit values.
const Key<R> keys[] = {
    F_I32("ID", ID), F_I16("Valid", Valid), F_I16("Call_Type", Call_Type), F_TXT("Name", Name), F_TXT("City", City),
    F_I32("Code", Code), F_I16("Ring", Ring), F_TXT("CallSign", CallSign), F_TXT("Prov", Prov),
    F_TXT("Country", Country), F_TXT("Remarks", Remarks), F_U8("MyFriend", MyFriend),
};
} // namespace contact

namespace sms {
using R = SMSData;
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_TXT("Context", Context)};
} // namespace sms

namespace fm {
using R = FMData;
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_I16("Scan", Scan), F_F64("RxFre", RxFre)};
} // namespace fm

namespace gcall {
using R = GCallData;
const Key<R> keys[] = {
    F_I16("ID", ID), F_I16("Valid", Valid), F_TXT("G_Name", G_Name),
    Key<R>{"G_Count", [](R& r, Cv& c, std::int32_t n) {
               r.G_Count = c.i16(n);
               // Group members are contact ids parsed as 32-bit values, unlike the 16-bit zone and
               // scan members.
               c.members(n, "ContactID", r.G_Call, GCallMemberCount, [&](std::int32_t m) { return c.i32(m); });
           }},
};
} // namespace gcall

namespace emg {
using R = EMG_CodeData;
// Used by the EMG_Codes branch of section(), which picks the slot from the EMG_Code node's value.
const Key<R> keys[] = {F_I32("Code_N", Code_N), F_I32("Code_E", Code_E)};
} // namespace emg

namespace t2dec {
using R = Tone2_DecodeData;
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_F64("FirstTone", FirstTone),
                       F_F64("SecondTone", SecondTone), F_U8("Decode_ACK", Decode_ACK), F_TXT("ToneShow", ToneShow)};
} // namespace t2dec

namespace wander {
using R = WanderCHData;
const Key<R> keys[] = {F_I16("Valid", Valid), F_F64("RX_Freq", RX_Freq), F_F64("TX_Freq", TX_Freq), F_U8("CC", CC),
                       F_U8("Slot", Slot), F_TXT("WCName", WCName)};
} // namespace wander

namespace roma {
using R = RomaZoneData;
const Key<R> keys[] = {
    F_I16("ID", ID), F_I16("Valid", Valid), F_TXT("Name", Name),
    Key<R>{"RomaCH_Count", [](R& r, Cv& c, std::int32_t n) {
               // As with zones, the count is the node's own value and the RomaCH_Index children
               // fill slots from 0.
               r.RomaCH_Count = c.i16(n);
               c.members(n, "RomaCH_Index", r.RomaCH_Index, RomaZoneMemberCount, [&](std::int32_t m) { return c.i16(m); });
           }},
};
} // namespace roma

// ---------------------------------------------------------------- settings tables

// A value placed at bit `b` of a byte (b = 4 with a nibble for "KeyVoiceSet").
std::uint8_t placeBits(std::uint8_t old, unsigned v, int b, unsigned mask, std::string_view text)
{
    // Clears the mask bits at b in old, keeps the result to eight bits, and adds v shifted to b; a
    // sum above 255 throws. Example for KeyVoiceSet: old 0x53, v 10, b 4, mask 0x0F gives 0x03 +
    // 0xA0 = 0xA3, while v 16 gives 256 + 0x03 and throws.
    const unsigned x = v * (1u << b) + (old & ~(mask << b) & 0xFFu);
    if (x > 255) bad("bit value out of range", text);
    return static_cast<std::uint8_t>(x);
}

namespace option {
using R = OptionData;
// The ten key-function bytes fill KeyFunc[0] to [9] in the order listed: the five _S keys, then
// the five _L keys.
#define KEYFUNC(k, i) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.KeyFunc[i] = c.u8i16(n); }}
// Each extended bit parses a byte from 0 to 255 and updates one bit of Ext_Opt1 or Ext_Opt2
// through placeBits, keeping the bits set by earlier keys. 0 clears the bit, and 1 at bit 7 adds
// 128 to the kept bits.
#define EXTBIT(k, f, b) Key<R>{k, [](R& r, Cv& c, std::int32_t n) { r.f = placeBits(r.f, c.u8(n), b, 1u, c.v(n)); }}
// Keys of the Option section. Names shared with other tables, such as Beep, are resolved per
// table, because each table has its own lookup.
const Key<R> keys[] = {
    F_I16("Beep", Beep), F_I16("DSP", DSP), F_I16("KeyLock", KeyLock), F_I16("AutoPowerOff", AutoPowerOff),
    F_I16("TOT", TOT), F_I16("Language", Language), F_I16("StartDspSet", StartDspSet), F_I16("Password", Password),
    F_I16("Step", Step), F_I16("SQL1", SQL1), F_I16("SQL2", SQL2),
    F_NONE("PowerSave"), F_NONE("VOX"), F_NONE("VOX_Delay"),
    F_I16("ScanType", ScanType), F_I16("MicLevel", MicLevel),
    KEYFUNC("PF1_S", 0), KEYFUNC("PF2_S", 1), KEYFUNC("PF3_S", 2), KEYFUNC("P1_S", 3), KEYFUNC("P2_S", 4),
    KEYFUNC("PF1_L", 5), KEYFUNC("PF2_L", 6), KEYFUNC("PF3_L", 7), KEYFUNC("P1_L", 8), KEYFUNC("P2_L", 9),
    F_I16("RMV1", RMV1), F_I16("RMV2", RMV2), F_I16("STE_Type", STE_Type), F_I16("STE_Freq", STE_Freq),
    F_I16("GroupTalkHold", GroupTalkHold), F_I16("PersonTalkHold", PersonTalkHold), F_I16("PreWave", PreWave),
    F_I16("Preamble", Preamble), F_I16("Work_FMCH", Work_FMCH), F_I16("FM_VFO", FM_VFO),
    F_I16("Work_Zone1", Work_Zone1), F_I16("Work_Zone2", Work_Zone2), F_I16("FM_En", FM_En),
    F_I16("Record_En", Record_En),
    F_NONE("FailAlarm"),
    F_I16("MonType", MonType), F_I16("Lightness", Lightness), F_I16("AutoBKLightTime", AutoBKLightTime),
    F_I16("Gps", Gps), F_I16("MsgRing", MsgRing), F_I16("FreqDis", FreqDis), F_I16("FmMon", FmMon),
    F_I16("MainState", MainState), F_I16("SubMode", SubMode), F_I16("TBST", TBST), F_I16("CallRing", CallRing),
    F_I16("TmZone", TmZone), F_I16("TalkTips", TalkTips), F_I16("OverVoice", OverVoice),
    F_NONE("VoxHeadset"),
    F_TXT("Start_Char", Start_Char), F_TXT("Password_Char", Password_Char),
    F_NONE("Voice_Note"),
    F_I16("SqOnVoice", SqOnVoice), F_I16("IdleWait", IdleWait), F_I16("MissCallFilter", MissCallFilter),
    F_I16("Boot_Sound", Boot_Sound), F_I16("TalkOverPoint", TalkOverPoint), F_I16("MaxVol", MaxVol),
    F_U8("DigiStunKillEn", DigiStunKillEn), F_U8("RemoteMoniEn", RemoteMoniEn), F_U8("GpsReplyEn", GpsReplyEn),
    F_NONE("ContactOutSetEn"),
    F_TXT("Start_Char2", Start_Char2),
    F_U8("PfLongTime", PfLongTime), F_U8("VolNoteEn", VolNoteEn), F_U8("AutoRepeater", AutoRepeater),
    F_U8("DigiMoni", DigiMoni),
    F_NONE("AprsUpDate"), F_NONE("AprsTxFreq"), F_NONE("ManDownWait"),
    F_U8("AnaHoldTime", AnaHoldTime), F_U8("DateDisKind", DateDisKind),
    F_F32("VfoScanFreq0", VfoScanFreq0), F_F32("VfoScanFreq1", VfoScanFreq1), F_F32("VfoScanFreq2", VfoScanFreq2),
    F_F32("VfoScanFreq3", VfoScanFreq3),
    F_U8("UhfAutoRep", UhfAutoRep), F_U8("VhfAutoRep", VhfAutoRep), F_U8("CurTalkPathHold", CurTalkPathHold),
    F_U8("PriZoneA", PriZoneA), F_U8("PriZoneB", PriZoneB), F_U8("EnSoundEffect", EnSoundEffect),
    F_NONE("MsgOacsuSet"),
    F_U8("DigiMoniCc", DigiMoniCc), F_U8("DigiMoniId", DigiMoniId), F_U8("DigiMoniSlot", DigiMoniSlot),
    F_U8("LastCallDis", LastCallDis),
    F_NONE("EarMaxVol"),
    F_U8("GpsTextUsed", GpsTextUsed), F_U8("RecordDelay", RecordDelay), F_U8("CallModeDisKind", CallModeDisKind),
    F_U8("BlueToothOn", BlueToothOn), F_U8("MicInBlueTooth", MicInBlueTooth), F_U8("SpkInBlueTooth", SpkInBlueTooth),
    F_U8("WtRecordNote", WtRecordNote), F_U8("MeasurePeriod", MeasurePeriod), F_U8("BhtMicGain", BhtMicGain),
    F_U8("BhtSpkGain", BhtSpkGain), F_U8("ChanNumDisKind", ChanNumDisKind),
    F_U8("MenuDisWorkContact", MenuDisWorkContact), F_U8("WanderPerod", WanderPerod),
    EXTBIT("ForcedLock", Ext_Opt1, 0), EXTBIT("CallSignRedDis", Ext_Opt1, 1), EXTBIT("DisUnitSet", Ext_Opt1, 2),
    EXTBIT("Knob_Lock", Ext_Opt1, 3), EXTBIT("Keyboard_Lock", Ext_Opt1, 4), EXTBIT("SideKey_Lock", Ext_Opt1, 5),
    EXTBIT("WorkCharDisColour", Ext_Opt1, 6), EXTBIT("WorkBackPic", Ext_Opt1, 7),
    F_NONE("WanderEffectWait"),
    EXTBIT("TxLastCallDis", Ext_Opt2, 0), EXTBIT("SmsFormat", Ext_Opt2, 1),
    Key<R>{"KeyVoiceSet", [](R& r, Cv& c, std::int32_t n) { r.Ext_Opt2 = placeBits(r.Ext_Opt2, c.u8(n), 4, 0x0Fu, c.v(n)); }},
    // The remaining keys of the extended option and talker-alias records are recognised
    // and left alone, like any key not in this table.
};
#undef KEYFUNC
#undef EXTBIT
} // namespace option

namespace aprs {
using R = AprsData;
// AprsUpDate and AprsTxFreq are read here from the APRS section, while the option table passes
// over keys of the same name.
const Key<R> keys[] = {
    F_I16("AprsUpDate", AprsUpDate), F_F64("AprsTxFreq", AprsTxFreq), F_I16("AprsTxDelay", AprsTxDelay),
    F_I16("AprsTxCdt", AprsTxCdt), F_I16("AprsCtc", AprsCtc), F_I16("AprsDcs", AprsDcs),
    F_I16("AprsTxSpace", AprsTxSpace), F_I16("AprsFixTime", AprsFixTime), F_I16("AprsBeep", AprsBeep),
    F_I16("FixPoinsion", FixPoinsion), F_I16("LatiDegree", LatiDegree), F_I16("LatiMinInt", LatiMinInt),
    F_I16("LatiMinMark", LatiMinMark), F_I16("LatiKind", LatiKind), F_I16("LongtiDegree", LongtiDegree),
    F_I16("LongtiMinInt", LongtiMinInt), F_I16("LongtiMinMark", LongtiMinMark), F_I16("LongtiKind", LongtiKind),
    F_TXT("DestAdd", DestAdd), F_I16("DestId", DestId), F_TXT("SourceAdd", SourceAdd), F_I16("SourceId", SourceId),
    F_TXT("GateAdd", GateAdd), F_TXT("GpsTable", GpsTable), F_TXT("GpsIcon", GpsIcon),
    F_TXT("AprsTxText", AprsTxText), F_U8("AprsTxPower", AprsTxPower), F_U8("AprsPrewave", AprsPrewave),
};
} // namespace aprs

namespace t5code {
using R = Tone5Code;
// Shared by the InfoStart, InfoEnd and Info keys of the 5-tone table.
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_U8("CodeType", CodeType), F_U8("ToneSet", ToneSet),
                       F_U8("ToneCount", ToneCount), F_U8("ToneLong", ToneLong), F_TXT("Tones", Tones),
                       F_TXT("ToneShow", ToneShow)};
} // namespace t5code

namespace t5info {
using R = Tone5InfoCode;
// Used for the InfoCode entries of the 5-tone table.
const Key<R> keys[] = {F_U8("CodeType", CodeType), F_U8("UncodeAck", UncodeAck), F_U8("ToneCount", ToneCount),
                       F_TXT("Tones", Tones), F_TXT("ToneShow", ToneShow)};
} // namespace t5info

// An item: its value as a table number; outside [lo, hi] it is passed over.
template <class F>
void item(Cv& c, std::int32_t n, int lo, int hi, F apply)
{
    // The node's value selects the slot and must be a number, so bad text throws. A well-formed
    // number outside [lo, hi] silently drops the node together with all its children.
    const std::int32_t i = c.i32(n);
    if (i >= lo && i <= hi) apply(i);
}

namespace tone5 {
using R = Tone5Data;
const Key<R> keys[] = {
    F_U8("UncodeAck", UncodeAck), F_U8("UncodeToneSet", UncodeToneSet), F_U8("UncodeToneCount", UncodeToneCount),
    F_NONE("UncodeToneLong"), F_NONE("UncodeTones"), F_NONE("UncodeTones2"),
    F_U8("EncodeDelay", EncodeDelay), F_U8("EndTM", EndTM), F_U8("LockOutTM", LockOutTM),
    F_U8("UncodeResetTime", UncodeResetTime), F_I16("FirstDelay", FirstDelay), F_I16("Beep", Beep),
    F_I16("ANI_InterChar", ANI_InterChar), F_I16("StopTimeCode", StopTimeCode), F_I16("StopTime", StopTime),
    F_I16("DecodeTime", DecodeTime), F_I16("FirstDelayAfterStop", FirstDelayAfterStop),
    Key<R>{"InfoCode", [](R& r, Cv& c, std::int32_t n) {
               // InfoCode values are 1-based: 1 fills Tone5Infomation2[0] and 16 fills [15], while
               // 0 or 17 is passed over.
               item(c, n, 1, 16, [&](int i) { c.fields(t5info::keys, r.Tone5Infomation2[i - 1], n); });
           }},
    Key<R>{"InfoStart", [](R& r, Cv& c, std::int32_t n) { c.fields(t5code::keys, r.Tone5InfoStart, n); }},
    Key<R>{"InfoEnd", [](R& r, Cv& c, std::int32_t n) { c.fields(t5code::keys, r.Tone5InfoEnd, n); }},
    Key<R>{"Info", [](R& r, Cv& c, std::int32_t n) {
               // Info values 1 to 100 map to Tone5Info[0] to [99].
               item(c, n, 1, 100, [&](int i) { c.fields(t5code::keys, r.Tone5Info[i - 1], n); });
           }},
    Key<R>{"DefineTS", [](R& r, Cv& c, std::int32_t n) {
               // Unlike members(), Code children past the sixteenth are ignored rather than
               // thrown, and the DefineTS node's own value is not read.
               const std::int32_t id = c.t.findName("Code");
               int pos = 0;
               for (std::int32_t m = c.t.node(n).firstChild; m >= 0 && pos < 16; m = c.t.node(m).next)
                   if (c.t.node(m).name == id) r.CurTone5DefineTS[pos++] = c.i16(m);
           }},
};
} // namespace tone5

namespace dtmfcode {
using R = DTMFEncCode;
// Shared by the encode, kill and stun records of the DTMF section.
const Key<R> keys[] = {F_I16("Length", Length), F_TXT("Code", Code)};
} // namespace dtmfcode

namespace dtmf {
using R = DTMFData;
const Key<R> keys[] = {
    Key<R>{"EncInfo", [](R& r, Cv& c, std::int32_t n) {
               // EncInfo is 0-based, unlike the 1-based tone tables: 0 to 15 map straight to
               // DTMFEncInfo[0] to [15].
               item(c, n, 0, 15, [&](int i) { c.fields(dtmfcode::keys, r.DTMFEncInfo[i], n); });
           }},
    Key<R>{"EncStart", [](R& r, Cv& c, std::int32_t n) { c.fields(dtmfcode::keys, r.DTMFEncStart, n); }},
    Key<R>{"EncEnd", [](R& r, Cv& c, std::int32_t n) { c.fields(dtmfcode::keys, r.DTMFEncEnd, n); }},
    Key<R>{"Kill", [](R& r, Cv& c, std::int32_t n) { c.fields(dtmfcode::keys, r.DTMFKill, n); }},
    Key<R>{"Stun", [](R& r, Cv& c, std::int32_t n) { c.fields(dtmfcode::keys, r.DTMFStun, n); }},
    F_I16("InterCode", InterCode), F_I16("GroupCode", GroupCode), F_I16("UncodeAck", UncodeAck),
    F_I16("TM", DTMF_TM), F_I16("EncodeDelay", EncodeDelay), F_I16("DECTM", DTMF_DECTM), F_TXT("ID", DTMFID),
    F_I16("Beep", DTMF_Beep), F_I16("ENDTM", DTMF_ENDTM), F_I16("LOCKOUTTM", DTMF_LOCKOUTTM),
    F_I16("Speed", DTMFSpeed), F_I16("PTTID", PTTID), F_I16("D_Code", D_Code),
};
} // namespace dtmf

namespace t2code {
using R = Tone2Code;
const Key<R> keys[] = {F_I16("ID", ID), F_I16("Valid", Valid), F_F64("FirstTone", FirstTone),
                       F_F64("SecondTone", SecondTone), F_TXT("ToneShow", ToneShow)};
} // namespace t2code

namespace tone2 {
using R = Tone2Data;
const Key<R> keys[] = {
    F_F64("Decode_FirstTone", Decode_FirstTone), F_F64("Decode_SecondTone", Decode_SecondTone),
    F_U8("Decode_ACK", Decode_ACK), F_U8("Tone1", Tone1), F_U8("Tone2", Tone2), F_U8("LongTone", LongTone),
    F_U8("Interval", Interval), F_U8("ResetTime", ResetTime), F_U8("Beep", Beep), F_U8("DecodeType", DecodeType),
    Key<R>{"Inf", [](R& r, Cv& c, std::int32_t n) {
               // Inf values 1 to 24 select tone2inf[0] to [23].
               item(c, n, 1, 24, [&](int i) { c.fields(t2code::keys, r.tone2inf[i - 1], n); });
           }},
};
} // namespace tone2

namespace alarm {
using R = AlarmData;
// CallCode and CallType write into the nested AlarmContact record, and the key Set is stored in
// Set1.
const Key<R> keys[] = {
    F_I16("AnaKind", AnaKind), F_I16("ToneType", ToneType), F_I16("Tone_ID", Tone_ID), F_I16("Time", Time),
    F_I16("Tx_Time", Tx_Time), F_I16("Rx_Time", Rx_Time), F_I16("AnaChan", AnaChan), F_I16("Set", Set1),
    F_I16("Cycle", Cycle), F_I16("DigiKind", DigiKind), F_I16("DigiChan", DigiChan), F_I16("Digi_Time", Digi_Time),
    F_I16("Digi_Tx_Time", Digi_Tx_Time), F_I16("Digi_Rx_Time", Digi_Rx_Time), F_I16("Digi_Set", Digi_Set),
    F_I16("Digi_Cycle", Digi_Cycle), F_I16("AloneTime", AloneTime), F_I16("AloneProTime", AloneProTime),
    F_I16("AloneAck", AloneAck), F_I16("DigiAlarmRevEn", DigiAlarmRevEn),
    F_I32("CallCode", AlarmContact.Code), F_I16("CallType", AlarmContact.Call_Type),
};
} // namespace alarm

namespace qcall {
using R = QuickCallEntry;
const Key<R> keys[] = {F_I16("Kind", Kind), F_I16("Call_ID", Call_ID)};
} // namespace qcall
namespace status {
using R = StatusInfoEntry;
const Key<R> keys[] = {F_I16("Valid", Valid), F_I16("ID", ID), F_TXT("Content", Content)};
} // namespace status
namespace onekey {
using R = OneKeyEntry;
// CallList is a 32-bit field that readers fill with 0-65535: taken whole, like Call_ID.
const Key<R> keys[] = {F_I16("Kind", Kind), F_I16("MenuType", MenuType), F_I16("CallAttr", CallAttr),
                       F_I32("CallList", CallList), F_I16("CallKind", CallKind), F_I16("Content_ID", Content_ID)};
} // namespace onekey

namespace onekeys {
using R = OneKeyData;
const Key<R> keys[] = {
    Key<R>{"Q_Call", [](R& r, Cv& c, std::int32_t n) {
               // The three OneKey lists are 0-based: Q_Call 0 to 3, S_Content 0 to 31 and OneKeys
               // 0 to 23. Other indices are passed over.
               item(c, n, 0, 3, [&](int i) { c.fields(qcall::keys, r.QiuckCall[i], n); });
           }},
    Key<R>{"S_Content", [](R& r, Cv& c, std::int32_t n) {
               item(c, n, 0, 31, [&](int i) { c.fields(status::keys, r.StatusInformation[i], n); });
           }},
    Key<R>{"OneKeys", [](R& r, Cv& c, std::int32_t n) {
               item(c, n, 0, 23, [&](int i) { c.fields(onekey::keys, r.OneKeys[i], n); });
           }},
};
} // namespace onekeys

// ---------------------------------------------------------------- sections

template <class List, class R, std::size_t K>
void listSection(Cv& c, std::int32_t section, const char* itemName, List& list, bool cleared,
                 const Key<R> (&table)[K])
{
    // Item indices are bounded by the list type's own capacity.
    constexpr std::size_t N = List::capacity;
    // Clearing sets Valid to 0 on every entry, so an entry absent from the tree ends with Valid 0.
    // Only Valid is reset; the other fields of each entry keep their old values unless the tree
    // sets them.
    if (cleared) {
        const auto used = [](const auto& e) { return e.Valid != 0; };
        const auto free = [](auto& e) { e.Valid = 0; };
        // The requires-expression picks updateWritten at compile time when the list type has such
        // a member accepting these callbacks; otherwise every entry is freed directly.
        if constexpr (requires { list.updateWritten(used, free); }) list.updateWritten(used, free);
        else
            for (auto& e : list) free(e);
    }
    const std::int32_t id = c.t.findName(itemName);
    for (std::int32_t n = c.t.node(section).firstChild; n >= 0; n = c.t.node(n).next) {
        if (c.t.node(n).name != id) continue;
        // The item's value is its slot. Bad text throws, while an index outside 0 to N-1 skips the
        // item and its children.
        const std::int32_t i = c.i32(n);
        if (i < 0 || static_cast<std::size_t>(i) >= N) continue;
        // An item repeated with the same index is applied again over the same entry.
        c.fields(table, list[static_cast<std::size_t>(i)], n);
    }
}

// Auto-repeater offsets: one child per offset, named by its index, valued in MHz.
void autoRepSection(Cv& c, std::int32_t section)
{
    for (std::int32_t n = c.t.node(section).firstChild; n >= 0; n = c.t.node(n).next) {
        const std::string_view name = c.t.name(n);
        int i = -1;
        // The child's name, not its value, is the index: "3" and "03" both give slot 3, while
        // "+3", "3a" and non-digit names are skipped.
        const auto r = std::from_chars(name.data(), name.data() + name.size(), i);
        if (r.ec != std::errc() || r.ptr != name.data() + name.size()) continue;
        // Negative or too-large indices are skipped too. The value itself must be a finite number,
        // or the conversion throws.
        if (i < 0 || i >= AutoRepFreqCount) continue;
        c.p.AutoRepFreqs[static_cast<std::size_t>(i)] = c.f64(n);
    }
}

void toneTipSection(Cv& c, std::int32_t section)
{
    // Either id is -1 when the tree has no such name, and then matches no child.
    const std::int32_t freq = c.t.findName("Freq"), time = c.t.findName("Time");
    for (std::int32_t n = c.t.node(section).firstChild; n >= 0; n = c.t.node(n).next) {
        // The value is parsed before the name is checked, so every child of the section needs a
        // numeric value, including children whose name is then passed over.
        const std::int32_t step = c.i32(n);
        const std::string_view name = c.t.name(n);
        // S, E and O select groups 0, 1 and 2; other names are skipped.
        const int group = name == "S" ? 0 : name == "E" ? 1 : name == "O" ? 2 : -1;
        if (group < 0) continue;
        // Unlike list indices, a step outside 0 to 4 throws: step 5 under S raises alert-tone step
        // 5 outside 0-4.
        if (step < 0 || step > 4) throw ConvertError("alert-tone step " + std::to_string(step) + " outside 0-4");
        ToneTipStep& s = c.p.ToneTip.at(group, step);
        // Freq and Time children fill the step's Freq and Duration as 32-bit values. Other
        // children are ignored, and a repeated child overwrites the earlier one.
        for (std::int32_t f = c.t.node(n).firstChild; f >= 0; f = c.t.node(f).next) {
            if (c.t.node(f).name == freq) s.Freq = c.i32(f);
            else if (c.t.node(f).name == time) s.Duration = c.i32(f);
        }
    }
}

void section(Cv& c, std::int32_t n)
{
    // Sections are matched by exact name. A name not listed falls through the end and is ignored,
    // just like Model, Band and Version.
    const std::string_view s = c.t.name(n);
    Codeplug& p = c.p;
    RadioSettingsData& rs = p.RadioSettings;
    if (s == "Model" || s == "Band" || s == "Version") return;
    if (s == "5Tone") return c.fields(tone5::keys, rs.Tone5, n);
    if (s == "DTMF") return c.fields(dtmf::keys, rs.DTMF, n);
    if (s == "2Tone") return c.fields(tone2::keys, rs.Tone2, n);
    if (s == "Option") return c.fields(option::keys, rs.Option, n);
    if (s == "Alert") return c.fields(alarm::keys, rs.Alarm, n);
    if (s == "OneKey") return c.fields(onekeys::keys, rs.OneKey, n);
    // These list sections reset Valid first. Wander_CHs and RomaZones below pass false, so their
    // entries absent from the tree keep whatever they held.
    if (s == "Channel") return listSection(c, n, "CH", p.ChannelDadas, true, channel::keys);
    if (s == "Person") return listSection(c, n, "PC", p.Persons, true, person::keys);
    if (s == "Zones") return listSection(c, n, "Zone", p.Zones, true, zone::keys);
    if (s == "Scans") return listSection(c, n, "Scan", p.Scans, true, scan::keys);
    if (s == "CBs") return listSection(c, n, "CB", p.CBs, true, cb::keys);
    if (s == "Contacts") return listSection(c, n, "Contact", p.Contacts, true, contact::keys);
    if (s == "RX_Contacts") return listSection(c, n, "RX_Contact", p.RX_Contacts, true, contact::keys);
    if (s == "PreSMSs") return listSection(c, n, "PreSMS", p.PreSMSs, true, sms::keys);
    if (s == "FMDadas") return listSection(c, n, "FM", p.FMDadas, true, fm::keys);
    if (s == "GCall_List") return listSection(c, n, "GCall", p.GCall_List, true, gcall::keys);
    if (s == "EMG_Codes") {
        // EMG codes are filled by slot like a list but without clearing first; each EMG_Code
        // node's value is its slot, and slots outside 0 to EmgCodeCount-1 are skipped.
        const std::int32_t id = c.t.findName("EMG_Code");
        for (std::int32_t m = c.t.node(n).firstChild; m >= 0; m = c.t.node(m).next) {
            if (c.t.node(m).name != id) continue;
            const std::int32_t i = c.i32(m);
            if (i >= 0 && i < EmgCodeCount) c.fields(emg::keys, p.EMG_Codes[static_cast<std::size_t>(i)], m);
        }
        return;
    }
    // Both spellings carry the offsets the option keys point into; they are applied so
    // that the imported auto-repeater settings keep their meaning.
    if (s == "AutoRepFreqs" || s == "AutoRepFreq") return autoRepSection(c, n);
    if (s == "Tone2_Decodes") return listSection(c, n, "Tone2_Decode", p.Tone2_Decodes, true, t2dec::keys);
    if (s == "Opt_ToneTip") return toneTipSection(c, n);
    // The text is the value of the section node itself.
    if (s == "GpsExampleText") return toText(p.GpsExampleText, c.v(n));
    if (s == "APRS") return c.fields(aprs::keys, p.Aprs, n);
    if (s == "Wander_CHs") return listSection(c, n, "Wander_CH", p.Wander_CHs, false, wander::keys);
    if (s == "RomaZones") return listSection(c, n, "RomaZone", p.RomaZones, false, roma::keys);
}

} // namespace

// Only the model name VELMO converts; any other model, or an empty tree, returns with the target
// unchanged.
void DataFromStandard(const StandardTree& tree, const QString& model, Codeplug& target)
{
    if (model != QLatin1String("VELMO")) return;
    if (tree.count() == 0) return;
    Cv c(tree, target);
    // Top-level sections are the chain of next links from node 0, converted in order. An exception
    // from one section leaves the earlier sections already written into the target.
    for (std::int32_t n = 0; n >= 0; n = tree.node(n).next) section(c, n);
}

} // namespace velmo::importers
