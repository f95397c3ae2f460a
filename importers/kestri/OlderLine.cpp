// The older line: what KESTRI and PALMOR streams lay out differently from the reference
// line. The sections they share with it (signalling lists, alarm, one-touch, radio IDs,
// zones, scan lists, address book, contacts, messages, FM, group lists, codes, offsets,
// decode table, alert tones, GPS text) are taken from the reference layout.
#include "importers/kestri/OlderLine.h"
#include "importers/core/LayoutFields.h"

namespace velmo::importers::older {

using namespace refline::fields;
using refline::Block;
using refline::Emit;
using refline::Field;
using refline::Form;
using refline::Out;

namespace {

Field above(int threshold, Field x, double init = 0) { return at(x, Above(threshold), init); }

// The fields of `b` from the first up to and including the one named `last`.
std::vector<Field> fieldsThrough(const Block& b, const char* last)
{
    std::vector<Field> out;
    for (const Field& x : b.fields) {
        out.push_back(x);
        if (x.name && std::strcmp(x.name, last) == 0) return out;
    }
    throw std::logic_error(std::string("layout has no field ") + last);
}

// The keys of `keys` from `first` up to and including `last`.
std::vector<Emit> keysBetween(std::vector<Emit>& keys, const char* first, const char* last)
{
    return std::vector<Emit>(findKey(keys, first), findKey(keys, last) + 1);
}

Emit I(const char* k) { return Emit{k}; }

std::vector<Emit> ints(std::initializer_list<const char*> names)
{
    std::vector<Emit> k;
    for (const char* n : names) k.push_back(I(n));
    return k;
}

void append(std::vector<Emit>& to, const std::vector<Emit>& more) { to.insert(to.end(), more.begin(), more.end()); }

// KESTRI's APRS record, PALMOR's second one: timing, fixed position, power and the
// digital report settings. Files up to V1240 have none.
Block digitalAprsBlock()
{
    std::vector<Field> a;
    for (const char* n : {"AprsTxSpace", "AprsFixTime", "AprsTxPower", "FixPoinsion"}) a.push_back(above(1240, u8(n)));
    a.push_back(above(1240, u8("LatiDegree"), 23));
    for (const char* n : {"LatiMinInt", "LatiMinMark", "LatiKind"}) a.push_back(above(1240, u8(n)));
    a.push_back(above(1240, u8("LongtiDegree"), 113));
    for (const char* n : {"LongtiMinInt", "LongtiMinMark", "LongtiKind", "DigiUpAttr", "DigiAprsSlot"})
        a.push_back(above(1240, u8(n)));
    a.push_back(above(1240, num("DigiUpId", 3), 1));
    for (const char* n : {"DigiUpChan0", "DigiUpChan1", "DigiUpChan2", "DigiUpChan3", "DigiUpChan4", "DigiUpChan5",
                          "DigiUpChan6", "DigiUpChan7"})
        a.push_back(above(1240, s16(n), 4002));
    return block(std::move(a));
}

} // namespace

std::vector<QString> OlderBandTexts()
{
    return {
        QStringLiteral("UHF{400 - 480 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF {Rx(400 - 480MHz) Tx(430-440MHz)} VHF {Rx(136-174MHz) Tx(144-146 MHz)}"),
        QStringLiteral("UHF {Rx(400-480MHz) Tx(420-450MHz)} VHF {Rx(136-174MHz) Tx(144-148 MHz)}"),
        QStringLiteral("UHF {Rx(400-480MHz) Tx(430-440MHz)} VHF {Rx(136-174MHz) Tx(144-146 MHz)}"),
        QStringLiteral("UHF {Rx(400-480MHz) Tx(420-450MHz)} MHF{Rx(222-225MHz) Tx(222-225MHz)} "
                       "VHF{Rx(136-174MHz) Tx(144-148 MHz)}"),
        QStringLiteral("UHF{434 - 438 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{403 - 470 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{400 - 520 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{400-520MHz} MHF{222-225MHz} VHF{136-174MHz}"),
    };
}

QString GetStandardBandStr(int bandIndex) { return refline::GetFamilyBandStr(Kestri(), bandIndex); }

refline::Layout OlderLayout(const FamilyTraits& t)
{
    const bool K = t.kestri;
    refline::Layout L = refline::ReferenceLayout();
    std::vector<Emit> ref;

    // Head: KESTRI has an edition byte above V1241 (1, packed talk groups, before);
    // PALMOR has none and always packs them.
    L.head = block({keep(f("Model", Form::Txt, 8), 8), f("Band", Form::I16), f("Version", Form::Txt, 4),
                    K ? above(1241, u8("Edition"), 1) : none("Edition", 1)});

    // 5-tone self ID: KESTRI reads 7 bytes above V1234, 6 before; PALMOR always 6, under
    // its own key.
    if (K) {
        field(L.tone5, "UncodeTones2").until = 1234;
        L.tone5.fields[5].from = Above(1234);
    } else {
        Field self = z("UncodeTones", 6);
        L.tone5.fields[4] = self;
        L.tone5.fields.erase(L.tone5.fields.begin() + 5);
        auto& k = L.keys.tone5;
        *findKey(k, "UncodeTones2") = Emit{"UncodeTones", Out::Text, 6};
    }

    // Option record: the reference record up to CallModeDisKind (KESTRI with the second
    // auto-repeater byte above V1238), then the family's own end.
    {
        std::vector<Field> o = fieldsThrough(L.option, "CallModeDisKind");
        if (K) {
            const auto after = std::find_if(o.begin(), o.end(), [](const Field& x) {
                return x.name && std::strcmp(x.name, "AutoRepeater") == 0;
            });
            o.insert(after + 1, above(1238, u8("AutoRepeaterB")));
            o.push_back(above(1239, u8("BookOwnId")));
        } else {
            for (const char* n : {"BlueToothOn", "MicInBlueTooth", "SpkInBlueTooth", "WtRecordNote"})
                o.push_back(above(1231, u8(n)));
            o.push_back(above(1234, u8("MeasurePeriod"), 5));
            for (const char* n : {"BhtMicGain", "BhtSpkGain", "ChanNumDisKind", "MenuDisWorkContact", "WanderPerod"})
                o.push_back(above(1235, u8(n)));
            o.push_back(above(1236, u8("Ext_Opt1")));
            o.push_back(above(1236, u8("Ext_Opt2")));
        }
        o.push_back(none("AprsUpDate"));
        o.push_back(none("AprsTxFreq"));
        L.option = block(std::move(o));

        std::vector<Emit>& rk = L.keys.option;
        std::vector<Emit> k = keysBetween(rk, "Beep", "AutoRepeater");
        if (K) append(k, ints({"AutoRepeaterB", "BookOwnId"}));
        append(k, keysBetween(rk, "DigiMoni", "CallModeDisKind"));
        if (!K) {
            append(k, keysBetween(rk, "BlueToothOn", "WanderPerod"));
            static const char* const bits[] = {"ForcedLock", "CallSignRedDis", "DisUnitSet", "Knob_Lock",
                                               "Keyboard_Lock", "SideKey_Lock"};
            for (int b = 0; b < 6; ++b) k.push_back(Emit{bits[b], Out::Bit, b, "Ext_Opt1"});
            k.push_back(Emit{"AutoRepeaterB", Out::Shift, 6, "Ext_Opt1"});
            k.push_back(Emit{"TxLastCallDis", Out::Bit, 0, "Ext_Opt2"});
            k.push_back(Emit{"SmsFormat", Out::Bit, 1, "Ext_Opt2"});
            k.push_back(Emit{"KeyVoiceSet", Out::Nibble, 0, "Ext_Opt2"});
        }
        rk = std::move(k);
    }

    // Channels: the reference entry up to R2ToneDecGroup, then the family's gates.
    {
        std::vector<Field> c = fieldsThrough(L.channels.entry, "R2ToneDecGroup");
        c.push_back(above(K ? 1234 : 1236, u8("link_measure")));
        c.push_back(above(1236, u8("simplex")));
        c.push_back(above(1240, u8("DigiAprsUpDate")));
        c.push_back(above(1240, u8("DigiAprsUpNum")));
        if (K) c.push_back(above(1243, u8("rec_only")));
        L.channels.entry = block(std::move(c));
        std::vector<Emit> k = keysBetween(L.keys.channel, "ID", "simplex");
        // PALMOR reads its two APRS bytes but passes them on under no key.
        if (K) append(k, ints({"DigiAprsUpDate", "DigiAprsUpNum", "rec_only"}));
        L.keys.channel = std::move(k);
    }

    // An address-book number of width 0 still takes one byte.
    for (Field& x : L.cbs.entry.fields)
        if (x.form == Form::TxtSized) x.flags |= refline::ZeroTakesOne;

    // PALMOR offsets carry six tone settings above V1238, written after each offset.
    if (!K) {
        for (const char* n : {"DeCdtSet", "DeCtcSet"}) L.autoRep.entry.fields.push_back(above(1238, u8(n)));
        L.autoRep.entry.fields.push_back(above(1238, s16("DeDcsCode")));
        for (const char* n : {"EnCdtSet", "EnCtcSet"}) L.autoRep.entry.fields.push_back(above(1238, u8(n)));
        L.autoRep.entry.fields.push_back(above(1238, s16("EnDcsCode")));
        L.keys.autoRepAfter = ints({"DeCdtSet", "DeCtcSet", "DeDcsCode", "EnCdtSet", "EnCtcSet", "EnDcsCode"});
    }

    // The sections after the GPS text.
    L.aprsLate = block({});
    L.alias = block({});
    L.keys.aprsLate.clear();
    L.keys.alias.clear();
    if (K) {
        // Auto-repeater ranges (this radio's receive limits up to V1237), the late option
        // bytes, the APRS record, the start-up settings.
        std::vector<Field> late;
        for (const char* n : {"AutoRepFreq0", "AutoRepFreq1", "AutoRepFreq2", "AutoRepFreq3"})
            late.push_back(above(1237, f(n, Form::Fix4_5)));
        late.push_back(above(1231, u8("CallSignRedDis")));
        late.push_back(above(1232, u8("MeasurePeriod"), 5));
        late.push_back(above(1233, u8("MenuDisWorkContact")));
        for (const char* n : {"KeyVoiceSet", "DisUnitSet", "Knob_Lock", "Keyboard_Lock", "SideKey_Lock", "TxLastCallDis"})
            late.push_back(above(1234, u8(n)));
        late.push_back(above(1235, u8("ForcedLock")));
        late.push_back(above(1235, u8("SmsFormat")));
        L.optLate = block(std::move(late));
        L.keys.optLate = ints({"CallSignRedDis", "MeasurePeriod", "MenuDisWorkContact", "KeyVoiceSet", "DisUnitSet",
                               "Knob_Lock", "Keyboard_Lock", "SideKey_Lock", "TxLastCallDis", "ForcedLock",
                               "SmsFormat"});

        L.aprs = digitalAprsBlock();
        std::vector<Emit> a = ints({"AprsTxSpace", "AprsFixTime", "AprsTxPower", "FixPoinsion", "LatiDegree",
                                    "LatiMinInt", "LatiMinMark", "LatiKind", "LongtiDegree", "LongtiMinInt",
                                    "LongtiMinMark", "LongtiKind", "DigiUpAttr", "DigiAprsSlot", "DigiUpId"});
        append(a, ints({"DigiUpChan0", "DigiUpChan1", "DigiUpChan2", "DigiUpChan3", "DigiUpChan4", "DigiUpChan5",
                        "DigiUpChan6", "DigiUpChan7"}));
        L.keys.aprs = std::move(a);

        std::vector<Field> ex;
        for (const char* n : {"StartChUse", "StartZone1", "StartZone2", "StartCurChan1", "StartCurChan2"})
            ex.push_back(above(1240, u8(n)));
        ex.push_back(above(1242, u8("LastHeardChanSet")));
        L.optEx = block(std::move(ex));
        L.keys.optEx = ints({"StartChUse", "StartZone1", "StartZone2", "StartCurChan1", "StartCurChan2",
                             "LastHeardChanSet"});

        L.tail = {refline::Tail::OptLate, refline::Tail::Aprs, refline::Tail::OptEx};
        L.treeTail = {refline::TreeTail::Ranges, refline::TreeTail::Aprs};
    } else {
        // The analog APRS record as in the reference line, the roaming channels above
        // V1232, the auto-repeater ranges and further settings, the digital APRS record.
        L.optLate = block({});
        L.keys.optLate.clear();
        std::vector<Field> ex;
        for (const char* n : {"AutoRepFreq0", "AutoRepFreq1", "AutoRepFreq2", "AutoRepFreq3"})
            ex.push_back(above(1236, f(n, Form::Fix4_5)));
        ex.push_back(above(1237, u8("ResetEn")));
        ex.push_back(above(1238, u8("TimeTotForbid")));
        ex.push_back(above(1239, u8("ExtSetting1")));
        ex.push_back(above(1241, u8("ExtSetting2")));
        ex.push_back(above(1241, u8("ExtSetting3")));
        ex.push_back(above(1242, u8("ExtSetting4")));
        L.optEx = block(std::move(ex));
        L.keys.optEx = {Emit{"AutoRepFreq0", Out::Dbl}, Emit{"AutoRepFreq1", Out::Dbl}, Emit{"AutoRepFreq2", Out::Dbl},
                        Emit{"AutoRepFreq3", Out::Dbl}, I("ResetEn"), I("TimeTotForbid")};
        L.digiAprs = digitalAprsBlock();

        L.tail = {refline::Tail::Aprs, refline::Tail::Wander, refline::Tail::OptEx, refline::Tail::DigiAprs};
        L.treeTail = {refline::TreeTail::Wander, refline::TreeTail::Aprs};
    }
    L.finish();
    return L;
}

const refline::Profile& Kestri()
{
    static const refline::Profile p = [] {
        refline::Profile x;
        x.model = QStringLiteral("KESTRIN");
        x.modelVersions = {QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102")};
        x.firstVersion = 1231;
        x.lastVersion = 1244;
        x.contactCount = 200000;
        x.contactTreeLimit = 200000;
        x.friendsFrom = Above(1233);
        x.signed16 = false;             // 2-byte integers from 0x8000 up are refused
        x.bandFromHead = false;
        x.bandTexts = OlderBandTexts();
        x.bandTextFallback = true;
        x.layout = OlderLayout(FamilyTraits{true});
        return x;
    }();
    return p;
}

} // namespace velmo::importers::older
