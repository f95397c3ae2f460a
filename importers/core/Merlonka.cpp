// The reference family of the reference line: model text "MERLONKA", container
// versions V1231 to V1293. The tables follow the stream order of its files.
#include "importers/core/LayoutFields.h"

namespace velmo::importers::refline {

namespace {

using namespace fields;

// Builds the reference table of this family, one block or list per section in the order its files
// store them. Fields made with at() exist only in files from that version on; a file of an older
// version gets the field's init instead. Other families can take a copy of this table through
// ReferenceLayout and edit it with the LayoutFields edits. An example is dropFrom, which strips
// every field whose start version is at or above a given one.
Layout merlonkaLayout()
{
    Layout L;
    // Edition starts at V1253 with init 1, so a V1252 head is Model, Band and Version only, and
    // Edition reads as 1.
    L.head = block({keep(f("Model", Form::Txt, 8), 8), f("Band", Form::I16), f("Version", Form::Txt, 4),
                    at(u8("Edition"), 1253, 1)});

    // UncodeTones2 appears twice under one name. The 6-wide entry is limited by upTo to versions
    // through 1238, and the 7-wide entry starts at 1239, so a file of any one version meets a
    // single width of it.
    L.tone5 = block({u8("UncodeAck"), u8("UncodeToneSet"), u8("UncodeToneCount"), u8("UncodeToneLong"),
                     keep(upTo(z("UncodeTones2", 6), 1238), 7), at(z("UncodeTones2", 7), 1239),
                     u8("EncodeDelay"), u8("EndTM"), u8("LockOutTM"), u8("UncodeResetTime"), u8("FirstDelay"),
                     u8("Beep"), u8("ANI_InterChar"), u8("StopTimeCode"), u8("StopTime"), u8("DecodeTime"),
                     u8("FirstDelayAfterStop")});
    // Index 4 is the first, 6-wide UncodeTones2 entry (UncodeAck, UncodeToneSet, UncodeToneCount
    // and UncodeToneLong come before it). The flag is set by position, so adding a field ahead of
    // it in the list above moves the flag onto the wrong field.
    L.tone5.fields[4].flags |= RTrim;

    // Sixteen code entries with no ID or Valid fields of their own, unlike info below. Their base,
    // validity and ID offset are set by hand in the next lines.
    L.infoCode = list(16, {u8("CodeType"), u8("UncodeAck"), u8("ToneCount"), z("Tones", 13), z("ToneShow", 16)});
    L.infoCode.base = 1;
    L.infoCode.hasValid = false;
    L.infoCode.idOffset = 0;

    // Tones, ToneSet and ToneLong name the ToneCount slot as their condition. ID, Valid, CodeType
    // and ToneShow are Form::None, so they only give the record these names and carry no stream
    // form in this block.
    L.t5code = block({u8("ToneCount"), ifSlot(z("Tones", 40), "ToneCount"), ifSlot(u8("ToneSet"), "ToneCount"),
                      ifSlot(u8("ToneLong"), "ToneCount"), none("ID"), none("Valid"), none("CodeType"),
                      keep(none("ToneShow"), 8)});

    // ToneLong falls back to 70 through init, while the other bytes keep the default of 0.
    L.info = list(100, {none("ID"), none("Valid"), u8("CodeType"), u8("ToneSet"), u8("ToneCount"),
                        init(u8("ToneLong"), 70), z("Tones", 40), z("ToneShow", 8)});
    L.info.base = 1;

    // A single byte that only files of V1283 and later hold.
    L.tone5Ext = block({at(u8("Tone5V1283"), 1283)});

    // Sixteen entries of a length byte and a 16-wide code, with no Valid field and with an ID
    // offset of 0.
    L.encInfo = list(16, {u8("Length"), z("Code", 16)});
    L.encInfo.hasValid = false;
    L.encInfo.idOffset = 0;

    {
        // Each of the four single codes is a length byte followed by its code. The code names its
        // own group's length field as its condition, so EncStart.Code depends on EncStart.Length
        // and not on another group's length.
        std::vector<Field> d;
        // Slot names "<group>.Length" and "<group>.Code" of the four single codes.
        static const char* const codes[][2] = {{"EncStart.Length", "EncStart.Code"}, {"EncEnd.Length", "EncEnd.Code"},
                                               {"Kill.Length", "Kill.Code"}, {"Stun.Length", "Stun.Code"}};
        for (const auto& c : codes) {
            d.push_back(u8(c[0]));
            d.push_back(ifSlot(z(c[1], 16), c[0]));
        }
        append(d, {"InterCode", "GroupCode", "UncodeAck", "TM", "EncodeDelay", "DECTM"}, Form::U8);
        // A three-character text between the two runs of byte settings, not a byte.
        d.push_back(f("ID", Form::Txt, 3));
        append(d, {"Beep", "ENDTM", "LOCKOUTTM", "Speed", "PTTID", "D_Code"}, Form::U8);
        L.dtmf = block(std::move(d));
    }

    // The four Decode_ fields are Form::None, so they name values in the record but take no form
    // in this block.
    L.tone2 = block({u8("Tone1"), u8("Tone2"), u8("LongTone"), u8("Interval"), u8("ResetTime"), u8("Beep"),
                     none("Decode_FirstTone"), none("Decode_SecondTone"), none("Decode_ACK"), none("DecodeType")});
    // Entries numbered from base 1. The two tones use the Fix2_1 form, not plain bytes.
    L.inf = list(24, {none("ID"), none("Valid"), f("FirstTone", Form::Fix2_1), f("SecondTone", Form::Fix2_1),
                      z("ToneShow", 8)});
    L.inf.base = 1;

    {
        std::vector<Field> o;
        // Plain byte settings in stream order. Adding or removing one here shifts every field
        // after it.
        append(o, {"Beep", "DSP", "KeyLock", "AutoPowerOff", "TOT", "Language", "StartDspSet", "Password", "Step",
                   "SQL1", "SQL2", "PowerSave", "VOX", "VOX_Delay", "ScanType", "MicLevel", "PF1_S", "PF2_S",
                   "PF3_S", "P1_S", "P2_S", "PF1_L", "PF2_L", "PF3_L", "P1_L", "P2_L", "RMV1", "RMV2",
                   "STE_Type", "STE_Freq", "GroupTalkHold", "PersonTalkHold", "PreWave", "Preamble", "Work_FMCH",
                   "FM_VFO", "Work_Zone1", "Work_Zone2", "FM_En", "Record_En", "FailAlarm", "MonType",
                   "Lightness", "AutoBKLightTime", "Gps", "MsgRing", "FreqDis", "FmMon", "MainState", "SubMode",
                   "TBST", "CallRing", "TmZone", "TalkTips", "OverVoice", "VoxHeadset"},
               Form::U8);
        o.push_back(z("Start_Char", 14));
        o.push_back(z("Password_Char", 8));
        append(o, {"Voice_Note", "SqOnVoice", "IdleWait", "MissCallFilter", "Boot_Sound", "TalkOverPoint",
                   "MaxVol", "DigiStunKillEn", "RemoteMoniEn", "GpsReplyEn", "ContactOutSetEn"},
               Form::U8);
        o.push_back(z("Start_Char2", 14));
        append(o, {"PfLongTime", "VolNoteEn", "AutoRepeater", "DigiMoni", "ManDownWait", "AnaHoldTime",
                   "DateDisKind"},
               Form::U8);
        // The four scan frequencies are Fix4_5 with the Single flag, unlike the other Fix4_5
        // fields of this layout.
        for (const char* v : {"VfoScanFreq0", "VfoScanFreq1", "VfoScanFreq2", "VfoScanFreq3"}) {
            Field x = f(v, Form::Fix4_5);
            x.flags |= Single;
            o.push_back(x);
        }
        append(o, {"UhfAutoRep", "VhfAutoRep", "CurTalkPathHold", "PriZoneA", "PriZoneB", "EnSoundEffect",
                   "MsgOacsuSet", "DigiMoniCc", "DigiMoniId", "DigiMoniSlot", "LastCallDis", "EarMaxVol",
                   "GpsTextUsed", "RecordDelay", "CallModeDisKind"},
               Form::U8);
        // The fields from here on open at rising versions. Traced for a V1236 file: the four
        // Bluetooth bytes (1232), MeasurePeriod (1235) and the five 1236 bytes are present.
        // LockBits, WanderEffectWait and CallBits are absent and read as their init of 0, and
        // MeasurePeriod reads 5 in files before V1235.
        for (const char* v : {"BlueToothOn", "MicInBlueTooth", "SpkInBlueTooth", "WtRecordNote"}) o.push_back(at(u8(v), 1232));
        o.push_back(at(u8("MeasurePeriod"), 1235, 5));
        for (const char* v : {"BhtMicGain", "BhtSpkGain", "ChanNumDisKind", "MenuDisWorkContact", "WanderPerod"})
            o.push_back(at(u8(v), 1236));
        o.push_back(at(u8("LockBits"), 1237));
        o.push_back(at(u8("WanderEffectWait"), 1237));
        o.push_back(at(u8("CallBits"), 1238));
        // AprsUpDate and AprsTxFreq are Form::None here and are real stream fields in the aprs
        // block.
        o.push_back(none("AprsUpDate"));
        o.push_back(none("AprsTxFreq"));
        L.option = block(std::move(o));
    }

    {
        std::vector<Field> a;
        append(a, {"AnaKind", "ToneType", "Tone_ID", "Time", "Tx_Time", "Rx_Time"}, Form::U8);
        // The two channel numbers are signed 16-bit values amid byte fields, and CallCode closes
        // the block as a 4-form number.
        a.push_back(s16("AnaChan"));
        append(a, {"Set", "Cycle", "DigiKind"}, Form::U8);
        a.push_back(s16("DigiChan"));
        append(a, {"Digi_Time", "Digi_Tx_Time", "Digi_Rx_Time", "Digi_Set", "Digi_Cycle", "AloneTime",
                   "AloneProTime", "AloneAck", "DigiAlarmRevEn", "CallType"},
               Form::U8);
        a.push_back(num("CallCode", 4));
        L.alert = block(std::move(a));
    }

    // Call_ID has Kind as its condition. The list has no count form, no Valid field and an ID
    // offset of -1, the same settings as oneKeys, emg, autoRep and toneTip.
    L.qcall = list(4, {u8("Kind"), ifSlot(s16("Call_ID"), "Kind")});
    L.qcall.countForm = Form::None;
    L.qcall.hasValid = false;
    L.qcall.idOffset = -1;

    L.status = list(32, {none("Valid"), none("ID"), z("Content", 32)});

    L.oneKeys = list(18, {u8("Kind"), u8("MenuType"), u8("CallAttr"), num("CallList", 2), u8("CallKind"),
                          u8("Content_ID")});
    L.oneKeys.hasValid = false;
    L.oneKeys.idOffset = -1;
    // Fills slot i by looking up Kind, MenuType and CallAttr by name through the block. MenuType
    // cycles through 1 to 13: i = 0 gives 1, i = 12 gives 13, and i = 13 gives 1 again. Every
    // other slot is left as the record already holds it.
    L.oneKeys.reset = [](Rec& r, int i, const Block& b) {
        r.n[static_cast<std::size_t>(b.slot("Kind"))] = 1;
        r.n[static_cast<std::size_t>(b.slot("MenuType"))] = i % 13 + 1;
        r.n[static_cast<std::size_t>(b.slot("CallAttr"))] = 1;
    };

    {
        // ID and Valid are Form::None. The frequency and offset use the Fix4_5 form.
        std::vector<Field> c{none("ID"), none("Valid"), f("RX_Fre", Form::Fix4_5), u8("Dup"),
                             f("Offset_Fre", Form::Fix4_5)};
        append(c, {"Type", "Power", "WN", "Invert", "OVIE", "OacsuSet", "TalkAround", "Dec_Type", "Dec_CTCSS"},
               Form::U8);
        c.push_back(s16("Dec_DCS"));
        append(c, {"Enc_Type", "Enc_CTCSS"}, Form::U8);
        c.push_back(s16("Enc_DCS"));
        c.push_back(s16("Define_CTCSS"));
        c.push_back(num("Call_ID", 2));
        append(c, {"Own_ID", "Ptt_ID", "RepLock", "SQLCON", "ScanList", "GroupID", "RPGA", "RPGRCODE_2T",
                   "RPGRCODE_5T", "DTMFCode", "CC", "Slot", "TDMA", "TRUNK", "BS_Mode", "EMG_Key", "Alone",
                   "EMG_Kind"},
               Form::U8);
        c.push_back(z("Name", 16));
        c.push_back(u8("R2ToneDecGroup"));
        c.push_back(at(u8("link_measure"), 1237));
        c.push_back(at(u8("simplex"), 1238));
        c.push_back(at(u8("AprsUpDate"), 1242));
        // The same start version as AprsUpDate, with the Clamp1 flag set on top.
        Field d = at(u8("DigiAprsUpDate"), 1242);
        d.flags |= Clamp1;
        c.push_back(d);
        c.push_back(at(u8("AprsUpKind"), 1242));
        c.push_back(at(u8("DigiAprsUpNum"), 1242));
        // The only signed 16-bit field among the late channel additions. Every other appended
        // field is a byte.
        c.push_back(at(s16("Offset_Fre_Ex"), 1245));
        c.push_back(at(u8("CurRoamZone"), 1250));
        c.push_back(at(u8("Response"), 1252));
        c.push_back(at(u8("roam_forbid"), 1258));
        c.push_back(at(u8("NormalEmgCode"), 1272));
        c.push_back(at(u8("ChanV1273"), 1273));
        c.push_back(at(u8("mul_emg"), 1275));
        c.push_back(at(u8("random_emg"), 1275));
        c.push_back(at(u8("ChanV1278"), 1278));
        c.push_back(at(u8("ChanV1280"), 1280));
        c.push_back(at(u8("ChanV1282a"), 1282));
        c.push_back(at(u8("ChanV1282b"), 1282));
        c.push_back(at(u8("ChanV1289"), 1289));
        c.push_back(at(u8("ChanV1291"), 1291));
        c.push_back(at(u8("ChanV1292"), 1292));
        c.push_back(at(u8("ChanV1293"), 1293));
        // 4002 channel slots. The count is stored in the Num2 form and each index as signed
        // 16-bit.
        L.channels = list(4002, std::move(c));
        L.channels.countForm = Form::Num2;
        L.channels.indexForm = Form::S16;
    }

    // As with UncodeTones2, Name is 16 wide through V1254 and 26 wide from V1255, and only one of
    // the two applies to a given file.
    L.persons = list(250, {none("ID"), none("Valid"), num("Code", 3), none("CC"), keep(upTo(z("Name", 16), 1254), 26),
                           at(z("Name", 26), 1255)});

    // CHs holds up to 250 signed 16-bit members. CurWorkCH_Sub falls back to 1 where the main work
    // channel falls back to 0.
    L.zones = list(250, {none("ID"), none("Valid"), members("CHs", 250, Form::S16), s16("CurWorkCH"),
                         init(s16("CurWorkCH_Sub"), 1), z("ZoneName", 16)});

    // The scan timing bytes carry their own inits (20, 30, 31 and 31). CHs is a member list of up
    // to 50 with two member forms, U8 then S16.
    L.scans = list(250, {none("ID"), none("Valid"), z("Name", 16), u8("Scn_Mode"), u8("Scn_PriorityCh"),
                         s16("Scn_PriorityCH1"), s16("Scn_PriorityCH2"), u8("Scn_RevertCh"),
                         init(u8("Scn_LookBackTimeA"), 20), init(u8("Scn_LookBackTimeB"), 30),
                         init(u8("Scn_DropoutDelay"), 31), init(u8("Scn_DwellTime"), 31),
                         members("CHs", 50, Form::U8, Form::S16)});

    {
        // The condition is set directly on the field instead of through ifSlot, so CallID names
        // the Num slot without the IfSlot flag.
        Field callId = keep(f("CallID", Form::TxtSized), 14);
        callId.cond = "Num";
        L.cbs = list(128, {none("ID"), none("Valid"), u8("Num"), callId, z("CBName", 15)});
    }

    // A single record block of text fields, with a 4-form number Code after the call type.
    L.contact = block({u8("Call_Type"), num("Code", 4), u8("Ring"), z("Name", 16), z("City", 15), z("CallSign", 8),
                       z("Prov", 16), z("Country", 16), z("Remarks", 16)});

    L.sms = list(100, {none("ID"), none("Valid"), z("Context", 200)});
    L.fm = list(101, {none("ID"), none("Valid"), u8("Scan"), f("RxFre", Form::Fix2_2)});
    L.gcall = list(250, {none("ID"), none("Valid"), z("G_Name", 35), members("G_Count", 64, Form::Num2)});

    // Both codes fall back to 65535 instead of 0.
    L.emg = list(32, {init(num("Code_N", 2), 65535), init(num("Code_E", 2), 65535)});
    L.emg.hasValid = false;
    L.emg.idOffset = -1;
    // 250 bare offsets in the Fix3_5 form, with no ID or Valid fields.
    L.autoRep = list(250, {f("Offset", Form::Fix3_5)});
    L.autoRep.hasValid = false;
    L.autoRep.idOffset = -1;
    // The ID offset is 0 as in infoCode and encInfo, but hasValid is left at its default.
    L.t2dec = list(16, {none("ID"), none("Valid"), f("FirstTone", Form::Fix2_1), f("SecondTone", Form::Fix2_1),
                        u8("Decode_ACK"), z("ToneShow", 16)});
    L.t2dec.idOffset = 0;
    // Fifteen frequency and time pairs, each a 2-form number, with no count form.
    L.toneTip = list(15, {num("Freq", 2), num("Time", 2)});
    L.toneTip.countForm = Form::None;
    L.toneTip.hasValid = false;
    L.toneTip.idOffset = -1;

    L.gps = block({z("GpsExampleText", 32)});

    {
        // AprsUpDate and AprsTxFreq lead this block as real stream fields. The icon and table are
        // one-character texts.
        std::vector<Field> a{u8("AprsUpDate"), f("AprsTxFreq", Form::Fix4_5)};
        append(a, {"AprsTxDelay", "AprsTxCdt", "AprsCtc"}, Form::U8);
        a.push_back(s16("AprsDcs"));
        append(a, {"AprsTxSpace", "AprsFixTime", "AprsBeep", "FixPoinsion", "LatiDegree", "LatiMinInt",
                   "LatiMinMark", "LatiKind", "LongtiDegree", "LongtiMinInt", "LongtiMinMark", "LongtiKind"},
               Form::U8);
        a.push_back(z("DestAdd", 6));
        a.push_back(u8("DestId"));
        a.push_back(z("SourceAdd", 6));
        a.push_back(u8("SourceId"));
        a.push_back(z("GateAdd", 20));
        a.push_back(f("GpsTable", Form::Txt, 1));
        a.push_back(f("GpsIcon", Form::Txt, 1));
        a.push_back(z("AprsTxText", 60));
        // APRS power and prewave exist only in files of V1233 and later.
        a.push_back(at(u8("AprsTxPower"), 1233));
        a.push_back(at(u8("AprsPrewave"), 1233));
        L.aprs = block(std::move(a));
    }

    // The whole list starts at V1233, and its CC and Slot at V1234. A V1233 file therefore holds
    // only Valid and the two frequencies per entry, with CC read as 16 and Slot as 2. WCName joins
    // at V1236.
    L.wander = list(250, {none("Valid"), f("RX_Freq", Form::Fix4_5), f("TX_Freq", Form::Fix4_5), at(u8("CC"), 1234, 16),
                          at(u8("Slot"), 1234, 2), at(z("WCName", 16), 1236)});
    L.wander.countForm = Form::Num2;
    L.wander.indexForm = Form::S16;
    L.wander.idOffset = -1;
    L.wander.from = 1233;

    // The roaming list is present only from V1248. It has a Num2 count and signed 16-bit indices
    // like the channel list.
    L.roma = list(64, {none("ID"), none("Valid"), z("Name", 16), members("RomaCH_Count", 64, Form::U8)});
    L.roma.countForm = Form::Num2;
    L.roma.indexForm = Form::S16;
    L.roma.from = 1248;

    {
        // Every field here is version-gated. DigiUpNum and DigiUpId fall back to 1, and the other
        // bytes fall back to 0.
        std::vector<Field> a{at(u8("AprsUpKind"), 1240), at(u8("DigiAprsUpDate"), 1240), at(u8("DigiUpNum"), 1240, 1),
                             at(u8("DigiUpAttr"), 1240), at(num("DigiUpId", 3), 1240, 1)};
        for (const char* c : {"DigiUpChan0", "DigiUpChan1", "DigiUpChan2", "DigiUpChan3", "DigiUpChan4", "DigiUpChan5",
                              "DigiUpChan6", "DigiUpChan7"})
            a.push_back(at(s16(c), 1240));
        a.push_back(at(u8("AprsRoamSet"), 1244));
        // DigiAprsSlot0 is a single byte in V1245 files only. From V1246 the loop below adds it
        // again with seven more slots, so the name covers both forms.
        a.push_back(upTo(at(u8("DigiAprsSlot0"), 1245), 1245));
        for (const char* c : {"DigiAprsSlot0", "DigiAprsSlot1", "DigiAprsSlot2", "DigiAprsSlot3", "DigiAprsSlot4",
                              "DigiAprsSlot5", "DigiAprsSlot6", "DigiAprsSlot7"})
            a.push_back(at(u8(c), 1246));
        a.push_back(at(u8("AprsBsEnWait"), 1251));
        a.push_back(at(u8("AnaAprsBusy"), 1256));
        a.push_back(at(num("AprsV1268a", 4), 1268));
        a.push_back(at(u8("AprsV1268b"), 1268));
        // Fields with a null name still take their place in the stream order but cannot be found
        // by field(), which skips unnamed entries.
        for (int i = 0; i < 8; ++i) a.push_back(at(num(nullptr, 4), 1269));
        for (int i = 0; i < 8; ++i) a.push_back(at(u8(nullptr), 1269));
        a.push_back(at(u8("AprsV1284Flag"), 1284));
        // V1284 adds the flag plus 32 pairs of a byte and a six-character text, 65 fields in all.
        for (int i = 0; i < 32; ++i) {
            a.push_back(at(u8(nullptr), 1284));
            a.push_back(at(f(nullptr, Form::Txt, 6), 1284));
        }
        for (int i = 0; i < 32; ++i) a.push_back(at(u8(nullptr), 1285));
        a.push_back(at(f(nullptr, Form::Txt, 36), 1285));
        a.push_back(at(u8(nullptr), 1286));
        a.push_back(at(num(nullptr, 4), 1286));
        for (int i = 0; i < 9; ++i) a.push_back(at(u8(nullptr), 1288));
        a.push_back(at(u8(nullptr), 1289));
        a.push_back(at(u8(nullptr), 1291));
        L.aprsLate = block(std::move(a));
    }

    {
        // The option block's later additions, each gated by the version named in its at() call.
        std::vector<Field> o{at(u8("AutoRepeaterB"), 1241)};
        for (const char* c : {"AutoRepFreq0", "AutoRepFreq1", "AutoRepFreq2", "AutoRepFreq3"})
            o.push_back(at(f(c, Form::Fix4_5), 1241));
        o.push_back(at(u8("BookOwnId"), 1242));
        o.push_back(at(u8("AprsDistanceDis"), 1243));
        for (const char* c : {"StartChUse", "StartZone1", "StartZone2"}) o.push_back(at(u8(c), 1245));
        // Both start channels fall back to 250 in files before V1245.
        o.push_back(at(u8("StartCurChan1"), 1245, 250));
        o.push_back(at(u8("StartCurChan2"), 1245, 250));
        o.push_back(at(u8("MenuLowPower"), 1245));
        o.push_back(at(u8("BsModeCheck"), 1247));
        o.push_back(at(u8("TimeBsCheck"), 1247));
        o.push_back(at(u8("BsCheckTimes"), 1248));
        o.push_back(at(u8("FixRomanStartOp"), 1248));
        o.push_back(at(u8("TxDimWait"), 1249));
        o.push_back(at(u8("DiviDisEn"), 1251));
        o.push_back(at(u8("LastHeardChanSet"), 1251));
        for (const char* c : {"ChanNameColour", "OutRepNote", "RxDimWait", "TimeRoamOn", "CurRoamZone"})
            o.push_back(at(u8(c), 1255));
        o.push_back(at(u8("RoamEffectChanDis"), 1256));
        o.push_back(at(u8("FixTimeMute"), 1256));
        o.push_back(at(u8("ComVersion"), 1257));
        // One unnamed byte for each listed version. V1261 adds nothing to this block.
        for (int v : {1258, 1259, 1260, 1262, 1263, 1264}) o.push_back(at(u8(nullptr), v));
        for (int i = 0; i < 5; ++i) o.push_back(at(u8(nullptr), 1265));
        for (int i = 0; i < 4; ++i) o.push_back(at(u8(nullptr), 1266));
        for (int i = 0; i < 4; ++i) o.push_back(at(f(nullptr, Form::Fix4_5), 1267));
        for (int i = 0; i < 2; ++i) o.push_back(at(u8(nullptr), 1270));
        for (int i = 0; i < 2; ++i) o.push_back(at(u8(nullptr), 1273));
        o.push_back(at(u8(nullptr), 1274));
        o.push_back(at(u8("bkpic"), 1276));
        for (int i = 0; i < 2; ++i) o.push_back(at(u8(nullptr), 1277));
        for (int i = 0; i < 3; ++i) o.push_back(at(u8(nullptr), 1279));
        o.push_back(at(u8(nullptr), 1281));
        for (int i = 0; i < 4; ++i) o.push_back(at(u8(nullptr), 1289));
        o.push_back(at(u8(nullptr), 1292));
        L.optEx = block(std::move(o));
    }

    // The alias block starts at V1254 in full. The 27-wide name keeps 27.
    L.alias = block({at(u8("SctTxTalkAliasEn"), 1254), at(u8("SctTxTalkAliasKind"), 1254),
                     at(u8("SctRxTalkAliasDis"), 1254), at(u8("SctTalkAliasForm"), 1254),
                     keep(at(z("ExTxTalkAliasName", 27), 1254), 27)});
    // The tree key list that the families edit with eraseKey and insertKeyBefore.
    L.keys = ReferenceTreeKeys();
    // Called only after every table and the keys are assigned.
    L.finish();
    return L;
}

} // namespace

// Builds a fresh table on each call, so a caller can edit its copy without touching the one held
// by Merlonka().
Layout ReferenceLayout() { return merlonkaLayout(); }

const Profile& Merlonka()
{
    // Built once, on the first call, and every later call returns the same object.
    static const Profile p = [] {
        Profile x;
        x.model = QStringLiteral("MERLONKA");
        x.modelVersions = {QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102")};
        // The container versions accepted run from 1231 to 1293, 63 in all. A reader that picks a
        // version inside this range can use lastVersion - firstVersion + 1 as the count.
        x.firstVersion = 1231;
        x.lastVersion = 1293;
        // Both refused versions lie below firstVersion.
        x.refusedVersions = {1220, 1230};
        x.contactCount = 500000;
        x.contactTreeLimit = 200000;
        // These thresholds are container versions on the same scale as firstVersion and
        // lastVersion.
        x.contactLength4From = 1287;
        x.friendsFrom = 1236;
        x.zoneTrailerFrom = 1292;
        x.aesKeysFrom = 1261;
        x.aesKey64From = 1271;
        x.rows16From = 1292;
        x.signed16 = true;
        // Sixteen band texts. The order of the list is the order of this vector.
        x.bandTexts = {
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
            QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(420 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}"),
            QStringLiteral("UHF{400 - 520 MHz} VHF{136 - 174 MHz}"),
            QStringLiteral("UHF{400 - 490 MHz} VHF{136 - 174 MHz}"),
            QStringLiteral("UHF{403 - 470 MHz} VHF{136 - 174 MHz}"),
            QStringLiteral("UHF{400 - 520 MHz} MHF{220 - 225 MHz} VHF{136 - 174 MHz}"),
            QStringLiteral("UHF{420 - 450 MHz} VHF{144 - 148 MHz}"),
        };
        // A separate build of the same table that ReferenceLayout returns.
        x.layout = merlonkaLayout();
        return x;
    }();
    return p;
}

} // namespace velmo::importers::refline
