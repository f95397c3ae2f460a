// The V1000 line: the stream layout both families share, and the family differences.
// The lists that the line lays out as the reference line does are taken from the
// reference layout; what differs is written out below in stream order.
#include "importers/sorvan/V1000Line.h"

namespace velmo::importers::v1000 {

using refline::Emit;
using refline::Field;
using refline::Form;
using refline::Out;

namespace {

// Sets only name, form and width; every other member, the version gate and flags included, keeps
// its default. The width is the text length for the Txt and Z forms and stays 0 for plain numbers.
Field fld(const char* name, Form form, int width = 0)
{
    Field x;
    x.name = name;
    x.form = form;
    x.width = width;
    return x;
}
Field byte(const char* n) { return fld(n, Form::U8); }
Field int2(const char* n) { return fld(n, Form::S16); }
Field text(const char* n, int max) { return fld(n, Form::Z, max); }
// Form::None keeps a field's key in the layout without bytes in the stream, as for ID and Valid of
// a channel, which channelKeys still emits.
Field absent(const char* n) { return fld(n, Form::None); }
// Read only when the container version is above `threshold`; 0 when not.
Field above(int threshold, Field x)
{
    // The gate is exclusive: above(1017, …) leaves the byte out of a V1017 file and reads it from
    // V1018 on.
    x.from = Above(threshold);
    return x;
}

void bytes(std::vector<Field>& to, std::initializer_list<const char*> names)
{
    for (const char* n : names) to.push_back(byte(n));
}
// `count` unnamed bytes above a threshold (read to reach the next field, not kept).
void skip(std::vector<Field>& to, int threshold, int count, Form form = Form::U8)
{
    // Every copy gets the same gate; the comments at the calls say what the bytes hold, but with a
    // null name no key can emit them.
    for (int i = 0; i < count; ++i) to.push_back(above(threshold, fld(nullptr, form)));
}

refline::Block block(std::vector<Field> fields)
{
    refline::Block b;
    b.fields = std::move(fields);
    return b;
}

// The two tables run in parallel by index: side key i takes its value from the option byte KeyFunc
// i, so PF1_L, at index 10, is read from KeyFunc10.
const char* const SideKeyNames[20] = {"PF1_S", "PF2_S", "PF3_S", "PF4_S", "PF5_S", "PF6_S", "PA_S",
                                      "PB_S",  "PC_S",  "PD_S",  "PF1_L", "PF2_L", "PF3_L", "PF4_L",
                                      "PF5_L", "PF6_L", "PA_L",  "PB_L",  "PC_L",  "PD_L"};
const char* const KeyFuncSlots[20] = {"KeyFunc0",  "KeyFunc1",  "KeyFunc2",  "KeyFunc3",  "KeyFunc4",
                                      "KeyFunc5",  "KeyFunc6",  "KeyFunc7",  "KeyFunc8",  "KeyFunc9",
                                      "KeyFunc10", "KeyFunc11", "KeyFunc12", "KeyFunc13", "KeyFunc14",
                                      "KeyFunc15", "KeyFunc16", "KeyFunc17", "KeyFunc18", "KeyFunc19"};

Emit I(const char* k) { return Emit{k}; }
Emit T(const char* k, int w) { return Emit{k, Out::Text, w}; }
Emit D(const char* k) { return Emit{k, Out::Dbl}; }
void ints(std::vector<Emit>& to, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) to.push_back(I(k));
}

// The option record: 13 settings, the 20 side keys, settings, three texts, the VFO
// scan ranges and two bit bytes.
refline::Block optionBlock()
{
    // No field of the option record is gated, so every file of the line carries all of it;
    // optionKeys alone decides which values reach the tree and in what order.
    std::vector<Field> o;
    bytes(o, {"Beep", "DSP", "KeyLock", "AutoPowerOff", "TOT", "Language", "StartDspSet", "Password", "Step", "SQL1",
              "SQL2", "ScanType", "MicLevel"});
    for (const char* k : KeyFuncSlots) o.push_back(byte(k));
    bytes(o, {"RMV1", "RMV2", "STE_Type", "STE_Freq", "GroupTalkHold", "PersonTalkHold", "PreWave", "Preamble",
              "Work_FMCH", "FM_VFO", "Work_Zone1", "Work_Zone2", "FM_En", "Record_En", "MonType", "Lightness",
              "AutoBKLightTime", "Gps", "MsgRing", "FreqDis", "FmMon", "MainState", "SubMode", "TBST", "CallRing",
              "TmZone", "TalkTips", "OverVoice"});
    o.push_back(text("Start_Char", 14));
    o.push_back(text("Password_Char", 8));
    bytes(o, {"SqOnVoice", "IdleWait", "MissCallFilter", "Boot_Sound", "TalkOverPoint", "MaxVol", "DigiStunKillEn",
              "RemoteMoniEn", "GpsReplyEn"});
    o.push_back(text("Start_Char2", 14));
    bytes(o, {"PfLongTime", "VolNoteEn", "AutoRepeater", "DigiMoni", "AnaHoldTime", "DateDisKind"});
    // The four VFO scan limits are Fix4_5 values flagged Single; optionKeys emits them as Sgl to
    // match.
    for (const char* v : {"VfoScanFreq0", "VfoScanFreq1", "VfoScanFreq2", "VfoScanFreq3"}) {
        Field x = fld(v, Form::Fix4_5);
        x.flags |= refline::Single;
        o.push_back(x);
    }
    // Ext_Opt1 and Ext_Opt2 are read as whole bytes here; optionKeys passes them on only as bits,
    // and WanderEffectWait, read between them, as a plain byte.
    bytes(o, {"UhfAutoRep", "VhfAutoRep", "CurTalkPathHold", "PriZoneA", "PriZoneB", "EnSoundEffect", "DigiMoniCc",
              "DigiMoniId", "DigiMoniSlot", "LastCallDis", "GpsTextUsed", "RecordDelay", "CallModeDisKind",
              "BlueToothOn", "MicInBlueTooth", "SpkInBlueTooth", "WtRecordNote", "MeasurePeriod", "BhtMicGain",
              "BhtSpkGain", "ChanNumDisKind", "MenuDisWorkContact", "WanderPerod", "Ext_Opt1", "WanderEffectWait",
              "Ext_Opt2"});
    return block(std::move(o));
}

std::vector<Emit> optionKeys()
{
    std::vector<Emit> k;
    ints(k, {"Beep", "DSP", "KeyLock", "AutoPowerOff", "TOT", "Language", "StartDspSet", "Password", "Step", "SQL1",
             "SQL2", "ScanType", "MicLevel"});
    // Each side key reads its value from the KeyFunc slot of the same index, not from a field of
    // its own name.
    for (int i = 0; i < 20; ++i) k.push_back(Emit{SideKeyNames[i], Out::Int, 0, KeyFuncSlots[i]});
    ints(k, {"RMV1", "RMV2", "STE_Type", "STE_Freq", "GroupTalkHold", "PersonTalkHold", "PreWave", "Preamble",
             "Work_FMCH", "FM_VFO", "Work_Zone1", "Work_Zone2", "FM_En", "Record_En", "MonType", "Lightness",
             "AutoBKLightTime", "Gps", "MsgRing", "FreqDis", "FmMon", "MainState", "SubMode", "TBST", "CallRing",
             "TmZone", "TalkTips", "OverVoice"});
    k.push_back(T("Start_Char", 14));
    k.push_back(T("Password_Char", 8));
    ints(k, {"SqOnVoice", "IdleWait", "MissCallFilter", "Boot_Sound", "TalkOverPoint", "MaxVol", "DigiStunKillEn",
             "RemoteMoniEn", "GpsReplyEn"});
    k.push_back(T("Start_Char2", 14));
    ints(k, {"PfLongTime", "VolNoteEn", "AutoRepeater", "DigiMoni", "AnaHoldTime", "DateDisKind"});
    for (const char* v : {"VfoScanFreq0", "VfoScanFreq1", "VfoScanFreq2", "VfoScanFreq3"}) k.push_back(Emit{v, Out::Sgl});
    ints(k, {"UhfAutoRep", "VhfAutoRep", "CurTalkPathHold", "PriZoneA", "PriZoneB", "EnSoundEffect", "DigiMoniCc",
             "DigiMoniId", "DigiMoniSlot", "LastCallDis", "GpsTextUsed", "RecordDelay", "CallModeDisKind",
             "BlueToothOn", "MicInBlueTooth", "SpkInBlueTooth", "WtRecordNote", "MeasurePeriod", "BhtMicGain",
             "BhtSpkGain", "ChanNumDisKind", "MenuDisWorkContact", "WanderPerod"});
    static const char* const ext1[] = {"ForcedLock",    "CallSignRedDis", "DisUnitSet",        "Knob_Lock",
                                       "Keyboard_Lock", "SideKey_Lock",   "WorkCharDisColour", "WorkBackPic"};
    // Bit b of Ext_Opt1 becomes its own key: a byte of 0x81 gives ForcedLock (bit 0) and
    // WorkBackPic (bit 7) the value 1 and the other six 0.
    for (int b = 0; b < 8; ++b) k.push_back(Emit{ext1[b], Out::Bit, b, "Ext_Opt1"});
    k.push_back(I("WanderEffectWait"));
    // Ext_Opt2 yields TxLastCallDis from bit 0, SmsFormat from bit 1 and KeyVoiceSet from nibble
    // 0.
    k.push_back(Emit{"TxLastCallDis", Out::Bit, 0, "Ext_Opt2"});
    k.push_back(Emit{"SmsFormat", Out::Bit, 1, "Ext_Opt2"});
    k.push_back(Emit{"KeyVoiceSet", Out::Nibble, 0, "Ext_Opt2"});
    return k;
}

// The extended settings: a fixed head, then bytes added version by version; the
// family tails differ after V1026.
refline::Block optExBlock(const FamilyTraits& t)
{
    // The auto-repeater byte, its four ranges and the eighteen start, roaming and display bytes
    // are read in every version; from V1001 on, gates add bytes group by group.
    std::vector<Field> o{byte("AutoRepeaterB")};
    for (const char* c : {"AutoRepFreq0", "AutoRepFreq1", "AutoRepFreq2", "AutoRepFreq3"}) o.push_back(fld(c, Form::Fix4_5));
    bytes(o, {"BookOwnId", "StartChUse", "StartZone1", "StartZone2", "StartCurChan1", "StartCurChan2", "BsModeCheck",
              "TimeBsCheck", "BsCheckTimes", "FixRomanStartOp", "TxDimWait", "DiviDisEn", "LastHeardChanSet",
              "ChanNameColour", "OutRepNote", "RxDimWait", "TimeRoamOn", "CurRoamZone"});
    skip(o, 1000, 4);   // OutNoteTimes, TimeTotForbid, VOX, VoxDelay
    skip(o, 1005, 1);   // BhtHoldTime
    skip(o, 1006, 1);   // HandSpkPath
    skip(o, 1007, 2);   // CallSignRedDis, DisUnitSet (the option bits carry these keys)
    skip(o, 1008, 4);   // BhtPttHold, PttSleepTime, FanCtrl, CurWxChan
    skip(o, 1009, 1);   // GpsMode
    skip(o, 1010, 4);   // DialGroupHold, DialPrivateHold, KeyPushS, KeyPushL
    o.push_back(above(1017, byte("bkpic")));   // stands before the bytes of lower thresholds
    // Fields are read in this order, not sorted by gate, so a V1016 file passes over bkpic, then
    // reads the V1014 pair and the V1015 byte but not the V1016 one.
    skip(o, 1014, 2);   // ChanNameColourB, WorkCharDisColour
    skip(o, 1015, 1);   // DigiEmgKind
    skip(o, 1016, 1);   // comVersion
    skip(o, 1018, 1);   // TotPreEn
    skip(o, 1019, 1);   // BhtHoldDelay
    skip(o, 1021, 1);   // SteTime
    skip(o, 1022, 1);
    skip(o, 1023, 3);
    skip(o, 1025, 1);
    // From here the families part: SORVAN adds 19 unnamed bytes gated above 1027 to 1040, the
    // other family 5 gated above 1026 and 1027.
    if (t.sorvan) {
        skip(o, 1027, 2);
        skip(o, 1033, 1);
        skip(o, 1036, 5);
        skip(o, 1039, 10);
        skip(o, 1040, 1);
    } else {
        skip(o, 1026, 4);
        skip(o, 1027, 1);
    }
    return block(std::move(o));
}

std::vector<Emit> optExKeys()
{
    // Only named fields get keys: the four ranges go out as doubles, bkpic is the one gated byte
    // passed on, and the unnamed bytes stay behind.
    std::vector<Emit> k{I("AutoRepeaterB"), D("AutoRepFreq0"), D("AutoRepFreq1"), D("AutoRepFreq2"), D("AutoRepFreq3")};
    ints(k, {"BookOwnId", "StartChUse", "StartZone1", "StartZone2", "StartCurChan1", "StartCurChan2", "BsModeCheck",
             "TimeBsCheck", "BsCheckTimes", "FixRomanStartOp", "TxDimWait", "DiviDisEn", "LastHeardChanSet",
             "ChanNameColour", "OutRepNote", "RxDimWait", "TimeRoamOn", "CurRoamZone", "bkpic"});
    return k;
}

refline::Block aliasBlock()
{
    std::vector<Field> a;
    bytes(a, {"SctTxTalkAliasEn", "SctTxTalkAliasKind", "SctRxTalkAliasDis", "SctTalkAliasForm"});
    Field name = text("ExTxTalkAliasName", 27);
    name.keep = 27;
    a.push_back(name);
    // The four alias bytes and the 27-character name are read in every version; these five unnamed
    // bytes come from V1002 on.
    skip(a, 1001, 5);   // WxAlarm, RepMode, KeyVoice, SpkMode, GpsAntMode
    return block(std::move(a));
}

refline::List channelList(const FamilyTraits& t)
{
    // ID and Valid take no bytes, so each entry in the stream starts with the receive frequency.
    std::vector<Field> c{absent("ID"), absent("Valid"), fld("RX_Fre", Form::Fix4_5), byte("Dup"),
                         fld("Offset_Fre", Form::Fix4_5)};
    bytes(c, {"Type", "Power", "WN", "Invert", "OVIE", "OacsuSet", "TalkAround", "Dec_Type", "Dec_CTCSS"});
    c.push_back(int2("Dec_DCS"));
    bytes(c, {"Enc_Type", "Enc_CTCSS"});
    c.push_back(int2("Enc_DCS"));
    c.push_back(int2("Define_CTCSS"));
    c.push_back(fld("Call_ID", Form::Num2));
    bytes(c, {"Own_ID", "Ptt_ID", "RepLock", "SQLCON", "ScanList", "GroupID", "RPGA", "RPGRCODE_2T", "RPGRCODE_5T",
              "DTMFCode", "CC", "Slot", "TDMA", "TRUNK", "BS_Mode", "EMG_Key", "Alone", "EMG_Kind"});
    c.push_back(text("Name", 16));
    bytes(c, {"R2ToneDecGroup", "link_measure", "simplex", "AprsUpDate"});
    Field digi = byte("DigiAprsUpDate");
    digi.flags |= refline::Clamp1;
    c.push_back(digi);
    bytes(c, {"AprsUpKind", "DigiAprsUpNum"});
    c.push_back(int2("Offset_Fre_Ex"));
    bytes(c, {"CurRoamZone", "Response"});
    skip(c, 1002, 5);   // DisturE, DisturFreq, closure, dup_call, tx_int
    skip(c, 1003, 1);   // roam_forbid
    // set_tdma_item_en is the one gated channel byte with a name; up to V1012 it is not read and
    // stays 0, while the unnamed bytes around it still advance the stream as their own gates
    // allow.
    c.push_back(above(1012, byte("set_tdma_item_en")));
    skip(c, 1015, 3);   // NormalEmgCode, mul_emg, random_emg
    skip(c, 1020, 1);   // msg_rec
    skip(c, 1024, 1);
    // SORVAN entries grow by five more unnamed bytes, gated above 1026 (two), 1036, 1040 and 1041.
    if (t.sorvan) {
        skip(c, 1026, 2);
        skip(c, 1036, 1);
        skip(c, 1040, 1);
        skip(c, 1041, 1);
    }
    refline::List l;
    // Up to 4002 entries; the count is read as a Num2 value and each index as a signed 16-bit one.
    l.capacity = 4002;
    l.entry = block(std::move(c));
    l.countForm = Form::Num2;
    l.indexForm = Form::S16;
    return l;
}

std::vector<Emit> channelKeys()
{
    std::vector<Emit> k{I("ID"), I("Valid"), D("RX_Fre"), I("Dup"), D("Offset_Fre")};
    ints(k, {"Type", "Power", "WN", "Invert", "OVIE", "OacsuSet", "TalkAround", "Dec_Type", "Dec_CTCSS", "Dec_DCS",
             "Enc_Type", "Enc_CTCSS", "Enc_DCS", "Define_CTCSS", "Call_ID", "Own_ID", "Ptt_ID", "RepLock", "SQLCON",
             "ScanList", "GroupID", "RPGA", "RPGRCODE_2T", "RPGRCODE_5T", "DTMFCode", "CC", "Slot", "TDMA", "TRUNK",
             "BS_Mode", "EMG_Key", "Alone", "EMG_Kind"});
    k.push_back(T("Name", 16));
    // The key order differs from the stream: AprsUpKind, read after DigiAprsUpDate, is emitted
    // before AprsUpDate, and set_tdma_item_en, read among the gated bytes, comes last.
    ints(k, {"R2ToneDecGroup", "link_measure", "simplex", "AprsUpKind", "AprsUpDate", "DigiAprsUpDate",
             "DigiAprsUpNum", "Offset_Fre_Ex", "CurRoamZone", "Response", "set_tdma_item_en"});
    return k;
}

refline::Block aprsBlock()
{
    // No field of this APRS record is gated; the texts have fixed widths (6 for each address, 20
    // for the gate, 60 for the transmit text), GpsTable and GpsIcon one character each.
    std::vector<Field> a{byte("AprsUpDate"), fld("AprsTxFreq", Form::Fix4_5)};
    bytes(a, {"AprsTxDelay", "AprsTxCdt", "AprsCtc"});
    a.push_back(int2("AprsDcs"));
    bytes(a, {"AprsTxSpace", "AprsFixTime", "AprsBeep", "FixPoinsion", "LatiDegree", "LatiMinInt", "LatiMinMark",
              "LatiKind", "LongtiDegree", "LongtiMinInt", "LongtiMinMark", "LongtiKind"});
    a.push_back(text("DestAdd", 6));
    a.push_back(byte("DestId"));
    a.push_back(text("SourceAdd", 6));
    a.push_back(byte("SourceId"));
    a.push_back(text("GateAdd", 20));
    a.push_back(fld("GpsTable", Form::Txt, 1));
    a.push_back(fld("GpsIcon", Form::Txt, 1));
    a.push_back(text("AprsTxText", 60));
    bytes(a, {"AprsTxPower", "AprsPrewave"});
    return block(std::move(a));
}

// APRS part 2: the digital report settings, then (SORVAN) the receive filter and
// further rows, none of which is passed on.
refline::Block aprsLateBlock(const FamilyTraits& t)
{
    std::vector<Field> a;
    bytes(a, {"AprsUpKind", "DigiAprsUpDate", "DigiUpNum", "DigiUpAttr"});
    // DigiUpId is a Num3 value here, while the eight further rows gated above 1013 are Num4 and
    // unnamed, so only the first reaches the tree.
    a.push_back(fld("DigiUpId", Form::Num3));
    for (const char* c : {"DigiUpChan0", "DigiUpChan1", "DigiUpChan2", "DigiUpChan3", "DigiUpChan4", "DigiUpChan5",
                          "DigiUpChan6", "DigiUpChan7"})
        a.push_back(int2(c));
    a.push_back(byte("AprsRoamSet"));
    bytes(a, {"DigiAprsSlot0", "DigiAprsSlot1", "DigiAprsSlot2", "DigiAprsSlot3", "DigiAprsSlot4", "DigiAprsSlot5",
              "DigiAprsSlot6", "DigiAprsSlot7", "AprsBsEnWait"});
    skip(a, 1013, 8, Form::Num4);   // DigiUpId1
    skip(a, 1013, 8);               // DigiUpAttr1
    if (t.sorvan) {
        skip(a, 1029, 1);           // RxFilterSet
        // 32 rows of a byte and a 6-character text: 64 unnamed fields, each gated above 1029 and
        // read only to reach the fields after them.
        for (int i = 0; i < 32; ++i) {
            a.push_back(above(1029, fld(nullptr, Form::U8)));
            a.push_back(above(1029, fld(nullptr, Form::Txt, 6)));
        }
        skip(a, 1030, 32);          // Ssid of the 32 rows
        a.push_back(above(1030, fld(nullptr, Form::Txt, 36)));
        skip(a, 1032, 1);
        skip(a, 1032, 1, Form::Num4);
        skip(a, 1035, 9);
        skip(a, 1037, 1);
        skip(a, 1038, 1);           // AltitudeUnit
    }
    return block(std::move(a));
}

std::vector<Emit> aprsLateKeys()
{
    std::vector<Emit> k;
    // The keys regroup the record: the eight channels come before DigiUpId and DigiUpAttr, and
    // AprsBsEnWait before the eight slots, though the stream has both the other way round.
    ints(k, {"AprsUpKind", "DigiAprsUpDate", "DigiUpNum", "DigiUpChan0", "DigiUpChan1", "DigiUpChan2", "DigiUpChan3",
             "DigiUpChan4", "DigiUpChan5", "DigiUpChan6", "DigiUpChan7", "DigiUpId", "DigiUpAttr", "AprsRoamSet",
             "AprsBsEnWait", "DigiAprsSlot0", "DigiAprsSlot1", "DigiAprsSlot2", "DigiAprsSlot3", "DigiAprsSlot4",
             "DigiAprsSlot5", "DigiAprsSlot6", "DigiAprsSlot7"});
    return k;
}

} // namespace

QString GetSideKeyName(int index)
{
    // Indexes outside 0-19 give an empty string; 6 gives PA_S and 19 gives PD_L.
    if (index < 0 || index > 19) return {};
    return QString::fromLatin1(SideKeyNames[index]);
}

std::vector<QString> V1000BandTexts()
{
    // Sixteen texts, indexes 0-15, installed as the Sorvan profile's band texts.
    return {
        QStringLiteral("UHF{400 - 480 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{400 - 480 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{430 - 440 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{430 - 440 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{440 - 480 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{440 - 480 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{446 - 447 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{446 - 447 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{400 - 470 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{430 - 432 MHz} VHF{144 - 146 MHz}"),
        QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}"),
        QStringLiteral("UHF{400 - 520 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{400 - 490 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{403 - 470 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{400 - 520 MHz} MHF{220 - 225 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{430 - 440 MHz} MHF{222 - 225 MHz} VHF{144 - 148 MHz}"),
    };
}

refline::Layout V1000Layout(const FamilyTraits& t)
{
    // The 5-tone, DTMF, 2-tone, alarm, quick-call, status, zone, scan-list, talk-group
    // and small lists are laid out as in the reference line.
    refline::Layout L = refline::Merlonka().layout;

    // The Edition byte after the 4-character version is read in every version of this line,
    // without a gate.
    L.head = block({fld("Model", Form::Txt, 8), int2("Band"), fld("Version", Form::Txt, 4), byte("Edition")});
    L.head.fields[0].keep = 8;

    // The 5-tone self ID is a 7-character text in every version here.
    L.tone5 = block({byte("UncodeAck"), byte("UncodeToneSet"), byte("UncodeToneCount"), byte("UncodeToneLong"),
                     text("UncodeTones2", 7), byte("EncodeDelay"), byte("EndTM"), byte("LockOutTM"),
                     byte("UncodeResetTime"), byte("FirstDelay"), byte("Beep"), byte("ANI_InterChar"),
                     byte("StopTimeCode"), byte("StopTime"), byte("DecodeTime"), byte("FirstDelayAfterStop")});
    // Only SORVAN has the DecodeFlags byte, read from V1029; the other family's extension is
    // empty.
    L.tone5Ext = block(t.sorvan ? std::vector<Field>{above(1028, byte("DecodeFlags"))} : std::vector<Field>{});

    L.option = optionBlock();
    L.oneKeys.capacity = 24;
    L.channels = channelList(t);
    // Person entries hold only a Num3 code and a 26-character name in the stream; ID, Valid and CC
    // take no bytes.
    L.persons.entry = block({absent("ID"), absent("Valid"), fld("Code", Form::Num3), absent("CC"), text("Name", 26)});
    // An address-book number of width 0 still takes one byte.
    for (Field& f : L.cbs.entry.fields)
        if (f.form == Form::TxtSized) f.flags |= refline::ZeroTakesOne;

    L.aprs = aprsBlock();
    L.wander.from = 0;
    L.wander.entry = block({absent("Valid"), fld("RX_Freq", Form::Fix4_5), fld("TX_Freq", Form::Fix4_5), byte("CC"),
                            byte("Slot"), text("WCName", 16)});
    L.roma.from = 0;
    L.aprsLate = aprsLateBlock(t);
    L.optEx = optExBlock(t);
    L.alias = aliasBlock();

    // Only these four key lists are replaced; all other key lists stay as in the Merlonka layout
    // this one started from.
    L.keys.option = optionKeys();
    L.keys.optEx = optExKeys();
    L.keys.channel = channelKeys();
    L.keys.aprsLate = aprsLateKeys();
    L.finish();
    return L;
}

const refline::Profile& Sorvan()
{
    // Built once, on first use, and returned by reference on every later call.
    static const refline::Profile p = [] {
        refline::Profile x;
        x.model = QStringLiteral("SORVAN");
        x.modelVersions = {QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102"), QStringLiteral("V110")};
        // Versions V1000 to V1042 are accepted except V1007, which refusedVersions names.
        x.firstVersion = 1000;
        x.lastVersion = 1042;
        x.refusedVersions = {1007};
        // Of the 500,000 contacts only the first 200,000 reach the tree; the 4-byte contact length
        // starts at V1035.
        x.contactCount = 500000;
        x.contactTreeLimit = 200000;
        x.contactLength4From = Above(1034);
        x.friendsFrom = 1000;           // in every version
        x.zoneTrailerFrom = Above(1040);
        // Each Above() gate opens one version past its number, so the AES key block starts at
        // V1005 and the zone trailer at V1041.
        x.aesKeysFrom = Above(1004);
        x.aesKey64From = Above(1010);
        x.amFrom = Above(1027);
        x.amFreq4From = Above(1031);
        x.amNamesFrom = Above(1031);
        x.rows16From = Above(1040);
        x.signed16 = false;             // 2-byte integers from 0x8000 up are refused
        x.bandFromHead = false;
        x.bandTexts = V1000BandTexts();
        // FamilyTraits{true} selects the SORVAN tails of the channel, APRS part 2,
        // extended-settings and 5-tone extension blocks.
        x.layout = V1000Layout(FamilyTraits{true});
        return x;
    }();
    return p;
}

} // namespace velmo::importers::v1000
