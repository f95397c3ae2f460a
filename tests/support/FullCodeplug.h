/*
 * Fills every list of a Codeplug with values computed from each entry's index, so tests and
 * benchmarks get a large, repeatable codeplug without reading a file. makeFullCodeplug allocates a
 * new codeplug and fills it, naming only the first contactCount receive contacts. fillChannels
 * overwrites every channel slot, because makeFullCodeplug gives channels only IDs and cleared
 * indexes. FillFullCodeplug writes into a codeplug the caller already owns and names every receive
 * contact. hexDigits and num build the generated texts; no state is kept between calls, so the
 * same arguments always give the same contents.
 */
#pragma once
// Full codeplugs (every list filled, up to 500,000 named contacts) for the tests and the
// benchmarks. The radio image and the .rdt file carry different field sets (the image has
// the radio IDs' colour code and a 4-bit friend value, the file keeps at most 65,535
// friend marks and fields the image has no room for), so each has its own filling here:
// makeFullCodeplug with values the image holds, FillFullCodeplug with values the file
// stores exactly.
#include "model/Codeplug.h"
#include <QString>
#include <algorithm>
#include <memory>

namespace velmo::fixtures {

// Builds n characters from the hex digit table, using index (seed * 7 + i * 3) % 16; seed 1 and n
// 3 give indices 7, 10, 13, so "7AD". An n of zero or less gives an empty string, which the DTMF
// and tone fillers below rely on when their count is zero.
inline QString hexDigits(int seed, int n)
{
    static const char* h = "0123456789ABCDEF";
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(h[(seed * 7 + i * 3) % 16]);
    return s;
}

// The caller owns the result through the unique_ptr. Receive contacts at positions from
// contactCount up to RxContactCount get only their ID, so a benchmark can vary how many contacts
// are named while every slot keeps a position-based ID.
inline std::unique_ptr<Codeplug> makeFullCodeplug(int contactCount)
{
    auto cp = std::make_unique<Codeplug>();
    Codeplug& c = *cp;
    // Channels get only their 1-based ID and -1 in both index fields; fillChannels supplies the
    // rest when a test needs used channels.
    for (int i = 0; i < ChannelCount; ++i) {
        c.ChannelDadas[i].ID = static_cast<Integer>(i + 1);
        c.ChannelDadas[i].Call_ID_Index = -1;
        c.ChannelDadas[i].GroupID_Index = -1;
    }
    for (int i = 0; i < PersonCount; ++i) {
        auto& p = c.Persons[i];
        p.ID = static_cast<Integer>(i + 1);
        p.Valid = 1;
        // Codes step down by 977 from 16777215, the largest value 24 bits hold, so i = 1 gives
        // 16776238. CC cycles through 0 to 15, and left(26) cuts the longer names.
        p.Code = 16777215 - i * 977;
        p.CC = static_cast<Integer>(i % 16);
        p.Name = QStringLiteral("Radio ID %1 abcdefghijklmn").arg(i).left(26);
    }
    for (int i = 0; i < ZoneCount; ++i) {
        auto& z = c.Zones[i];
        z.ID = static_cast<Integer>(i + 1);
        z.Valid = 1;
        // Zones hold 1 to ZoneMemberCount members, cycling with i; members start at i * 13 and
        // wrap at MemoryChannelCount, and unused slots stay -1. The working channel is the middle
        // member and the sub one the last, so zone 0 (one member, channel 0) uses channel 0 for
        // both.
        z.CH_Count = static_cast<Integer>(1 + i % ZoneMemberCount);
        std::fill(std::begin(z.CH_Index), std::end(z.CH_Index), Integer(-1));
        for (int j = 0; j < z.CH_Count; ++j) z.CH_Index[j] = static_cast<Integer>((i * 13 + j) % MemoryChannelCount);
        z.CurWorkCH = z.CH_Index[z.CH_Count / 2];
        z.CurWorkCH_Sub = z.CH_Index[z.CH_Count - 1];
        z.ZoneName = QStringLiteral("Zone %1 name").arg(i);
    }
    for (int i = 0; i < ScanCount; ++i) {
        auto& l = c.Scans[i];
        l.ID = static_cast<Integer>(i + 1);
        l.Valid = 1;
        l.Name = QStringLiteral("Scan %1").arg(i);
        // The nine values follow the order of ScanSet's members; the two Integer ones wrap below
        // 4002 so they stay among the channel numbers 0 to 4001.
        l.ScanSet = {Byte(i % 3), Byte(i % 2), Integer(i % 4002), Integer((i * 7) % 4002), Byte(i % 5),
                     Byte(20 + i % 10), Byte(30), Byte(31), Byte(i % 32)};
        l.CHs.CH_Count = static_cast<Integer>(1 + i % ScanMemberCount);
        std::fill(std::begin(l.CHs.CH_Index), std::end(l.CHs.CH_Index), Integer(-1));
        // Members start at i * 11 and wrap at 4000; the count cycles from 1 to ScanMemberCount,
        // with -1 left in the unused slots.
        for (int k = 0; k < l.CHs.CH_Count; ++k) l.CHs.CH_Index[k] = static_cast<Integer>((i * 11 + k) % 4000);
    }
    for (int i = 0; i < CBCount; ++i) {
        auto& b = c.CBs[i];
        b.ID = static_cast<Integer>(i + 1);
        b.Valid = 1;
        // The ID is the decimal form of 1000000000 + i * 7919 cut to 1 + i % 14 digits: i = 2
        // gives "1000015838" cut to "100". From i % 14 = 10 upwards the full ten digits remain.
        // Num always equals the stored length.
        b.CallID = QString::number(1000000000LL + i * 7919LL).left(1 + i % 14);
        b.Num = static_cast<Integer>(b.CallID.str().size());
        b.CBName = QStringLiteral("Book %1 entry").arg(i).left(15);
    }
    for (int i = 0; i < TalkGroupCount; ++i) {
        auto& t = c.Contacts[i];
        t.ID = i + 1;
        t.Valid = 1;
        // Call types cycle 0, 1, 2, and every text carries the index, so no two talk groups share
        // a name.
        t.Call_Type = static_cast<Integer>(i % 3);
        t.Name = QStringLiteral("TG %1 group name").arg(i).left(16);
        t.City = QStringLiteral("City %1").arg(i);
        t.Code = 100000 + i * 3;
        t.Ring = static_cast<Integer>(i % 4);   // the file holds two bits
        t.CallSign = QStringLiteral("CS%1").arg(i % 100000);
        t.Prov = QStringLiteral("Prov %1").arg(i);
        t.Country = QStringLiteral("Country %1").arg(i % 50);
        t.Remarks = QStringLiteral("R %1").arg(i);
    }
    // Texts of about 50 bytes a record, so that 500,000 contacts fit the radio's area.
    for (int i = 0; i < contactCount; ++i) {
        // Indexes through size_t because the count may reach 500,000.
        auto& t = c.RX_Contacts[static_cast<std::size_t>(i)];
        t.ID = i + 1;
        t.Valid = 1;
        t.Call_Type = static_cast<Integer>(i % 3);
        t.Name = QStringLiteral("Contact %1").arg(i);
        t.City = QStringLiteral("Town %1").arg(i % 997);
        t.Code = 1000000 + i * 17;
        t.Ring = static_cast<Integer>(i % 4);   // the file holds two bits
        t.CallSign = QStringLiteral("CL%1").arg(i % 10000);
        t.Prov = QStringLiteral("S%1").arg(i % 60);
        t.Country = QStringLiteral("N%1").arg(i % 200);
        t.Remarks = QStringLiteral("R%1").arg(i % 31);
        // i % 16 runs through every value a 4-bit friend field can take.
        t.MyFriend = static_cast<Byte>(i % 16);
    }
    // The slots left unnamed still get sequential IDs, so every receive contact's ID equals its
    // 1-based position.
    for (int i = contactCount; i < RxContactCount; ++i) c.RX_Contacts[static_cast<std::size_t>(i)].ID = i + 1;
    for (int i = 0; i < GCallCount; ++i) {
        auto& g = c.GCall_List[i];
        g.ID = static_cast<Integer>(i + 1);
        g.Valid = 1;
        g.G_Name = QStringLiteral("RX list %1").arg(i);
        g.G_Count = static_cast<Integer>(1 + i % GCallMemberCount);
        std::fill(std::begin(g.G_Call), std::end(g.G_Call), Long(-1));
        // Members are talk-group positions (i * 31 + k) wrapped at TalkGroupCount; unused member
        // slots hold -1.
        for (int k = 0; k < g.G_Count; ++k) g.G_Call[k] = (i * 31 + k) % TalkGroupCount;
    }
    for (int i = 0; i < SMSCount; ++i) {
        auto& m = c.PreSMSs[i];
        m.ID = static_cast<Integer>(i + 1);
        m.NoteAdd = static_cast<Integer>(i);
        m.Valid = 1;
        m.Attr = static_cast<Integer>(i);
        m.Code = 12345678 - i;
        // Repeats "Message i " from 1 to 10 times and cuts at 200 characters: i = 3 gives four
        // copies, 40 characters.
        m.Context = QStringLiteral("Message %1 ").arg(i).repeated(1 + i % 10).left(200);
    }
    for (int i = 0; i < FMCount; ++i) {
        auto& f = c.FMDadas[i];
        f.ID = static_cast<Integer>(i + 1);
        f.Valid = 1;
        // Only odd entries below 100 are scanned. Frequencies run 87.5 MHz plus 0.2 MHz per entry:
        // 87.5, 87.7, 87.9.
        f.Scan = (i < 100 && i % 2) ? 1 : 0;
        f.RxFre = (8750 + i * 20) / 100.0;
    }
    for (int i = 0; i < AMCount; ++i) {
        auto& a = c.AMDadas[i];
        a.ID = static_cast<Integer>(i + 1);
        a.Valid = 1;
        a.Scan = (i < 100 && i % 3 == 0) ? 1 : 0;
        // Airband entries run from 108.0 MHz in 25 kHz steps, so entry 1 is 108.025; only every
        // third entry below 100 is scanned.
        a.RxFre = (10800000 + i * 2500) / 100000.0;
        a.Name = QStringLiteral("Air %1").arg(i);
    }
    // Each code is a pair of a rising value from 0x1234 in steps of 100 and a falling one from
    // 0xFFFF.
    for (int i = 0; i < EmgCodeCount; ++i) c.EMG_Codes[i] = {0x1234 + i * 100, 0xFFFF - i};
    for (int i = 0; i < AesKeyCount; ++i) {
        auto& k = c.EMG_Code32s[i];
        k.key_id = static_cast<Byte>(i + 1);
        k.aes_key_num = static_cast<Byte>(1 + i % 64);
        // The key's text is exactly aes_key_num hex digits, from 1 to 64, so lengths and contents
        // stay consistent.
        k.EMG_Key = hexDigits(i, k.aes_key_num);
    }
    // Repeater offsets start at 0.6 MHz and rise by 0.125 MHz per entry.
    for (int i = 0; i < AutoRepFreqCount; ++i) c.AutoRepFreqs[i] = (60000 + i * 12500) / 100000.0;
    for (int d = 0; d < Tone2DecodeCount; ++d) {
        auto& t = c.Tone2_Decodes[d];
        t.ID = static_cast<Integer>(d);
        t.Valid = 1;
        // First tones start at 300.0 and rise by 1.7 per entry; second tones start at 2000.0 and
        // rise by 0.5.
        t.FirstTone = (3000 + d * 17) / 10.0;
        t.SecondTone = (20000 + d * 5) / 10.0;
        t.Decode_ACK = static_cast<Byte>(d % 3);
        t.ToneShow = QStringLiteral("Decode %1").arg(d);
    }
    for (int i = 0; i < WanderCHCount; ++i) {
        auto& w = c.Wander_CHs[i];
        w.Valid = 1;
        // Receive runs from 438.5 MHz in 12.5 kHz steps and transmit sits 8 MHz below it, with CC
        // and slot cycling.
        w.RX_Freq = (43850000 + i * 1250) / 100000.0;
        w.TX_Freq = (43050000 + i * 1250) / 100000.0;
        w.CC = static_cast<Byte>(i % 16);
        w.Slot = static_cast<Byte>(i % 2);
        w.WCName = QStringLiteral("Roam %1").arg(i);
    }
    for (int z = 0; z < RomaZoneCount; ++z) {
        auto& r = c.RomaZones[z];
        r.ID = static_cast<Integer>(z + 1);
        r.Valid = 1;
        r.Name = QStringLiteral("Roam zone %1").arg(z);
        r.RomaCH_Count = static_cast<Integer>(1 + z);
        std::fill(std::begin(r.RomaCH_Index), std::end(r.RomaCH_Index), Integer(-1));
        // Roam zone z holds z + 1 members starting at z * 5, wrapped at WanderCHCount; the rest
        // stay -1.
        for (int j = 0; j < r.RomaCH_Count; ++j) r.RomaCH_Index[j] = static_cast<Integer>((z * 5 + j) % WanderCHCount);
    }

    // 5-tone
    auto& t5 = c.RadioSettings.Tone5;
    // Distinct small numbers, so a field written to the wrong place shows in a comparison.
    t5.Ptt_ID = 1; t5.UncodeAck = 2; t5.UncodeToneSet = 3; t5.UncodeToneCount = 5; t5.UncodeToneLong = 70;
    t5.UncodeTones2 = QStringLiteral("12345");
    t5.EncodeDelay = 9; t5.EndTM = 10; t5.LockOutTM = 11; t5.UncodeResetTime = 12;
    t5.FirstDelay = 13; t5.Beep = 1; t5.ANI_InterChar = 15; t5.StopTimeCode = 16; t5.StopTime = 17;
    t5.DecodeTime = 18; t5.FirstDelayAfterStop = 19; t5.DecodeFlags = 0x55;
    for (int n = 0; n < 16; ++n) {
        auto& info = t5.Tone5Infomation2[n];
        info.CodeType = static_cast<Byte>(n % 4);
        info.UncodeAck = static_cast<Byte>(n % 2);
        info.ToneCount = static_cast<Byte>(n % 14);
        info.Tones = hexDigits(n, info.ToneCount);
        info.ToneShow = QStringLiteral("Inf%1").arg(n);
        t5.CurTone5DefineTS[n] = static_cast<Integer>(24000 - n * 1000);
    }
    // Sets tone set 0 to 14, count 1 to 40, length 30 to 100, and exactly ToneCount digits. Only
    // the 100 listed codes get a shown name; start and end codes keep theirs as before.
    auto fill5 = [](Tone5Code& code, int k, bool named) {
        code.ToneSet = static_cast<Byte>(k % 15);
        code.ToneCount = static_cast<Byte>(1 + k % 40);
        code.ToneLong = static_cast<Byte>(30 + k % 71);
        code.Tones = hexDigits(k, code.ToneCount);
        if (named) code.ToneShow = QStringLiteral("C%1").arg(k);
    };
    fill5(t5.Tone5InfoStart, 3, false);
    fill5(t5.Tone5InfoEnd, 8, false);
    // The 100 codes get IDs 1 to 100 and are all valid, with k seeding each one's values.
    for (int k = 0; k < 100; ++k) {
        t5.Tone5Info[k].ID = static_cast<Integer>(k + 1);
        t5.Tone5Info[k].Valid = 1;
        fill5(t5.Tone5Info[k], k, true);
    }
    // DTMF
    auto& d = c.RadioSettings.DTMF;
    // Length is seed % 17, from 0 to 16, with that many digits: the stun code (seed 0) ends up
    // empty and the kill code (seed 16) has 16 digits.
    auto dtmf = [](DTMFEncCode& code, int seed) {
        code.Length = static_cast<Integer>(seed % 17);
        code.Code = hexDigits(seed, code.Length);
    };
    for (int j = 0; j < 16; ++j) dtmf(d.DTMFEncInfo[j], j + 1);
    dtmf(d.DTMFEncStart, 3);
    dtmf(d.DTMFEncEnd, 5);
    dtmf(d.DTMFKill, 16);
    dtmf(d.DTMFStun, 0);
    d.InterCode = 12; d.GroupCode = 255; d.UncodeAck = 2; d.DTMF_TM = 5; d.EncodeDelay = 250; d.DTMF_DECTM = 7;
    d.DTMFID = QStringLiteral("123"); d.DTMF_Beep = 1; d.DTMF_ENDTM = 3; d.DTMF_LOCKOUTTM = 4; d.DTMFSpeed = 6;
    d.PTTID = 2; d.D_Code = 11;
    // 2-tone
    auto& t2 = c.RadioSettings.Tone2;
    t2.Tone1 = 1; t2.Tone2 = 2; t2.LongTone = 3; t2.Interval = 4; t2.ResetTime = 5; t2.Beep = 1; t2.DecodeType = 2;
    for (int e = 0; e < 24; ++e) {
        auto& code = t2.tone2inf[e];
        code.ID = static_cast<Integer>(e + 1);
        code.Valid = 1;
        code.FirstTone = (3217 + e) / 10.0;
        code.SecondTone = (65535 - e) / 10.0;
        code.ToneShow = QStringLiteral("2T%1").arg(e);
    }
    // Optional settings
    auto& o = c.RadioSettings.Option;
    // Pointers to the Integer options, so one loop can give each a different value.
    Integer* ints[] = {&o.Beep, &o.DSP, &o.KeyLock, &o.AutoPowerOff, &o.TOT, &o.Language, &o.StartDspSet,
                       &o.Password, &o.Step, &o.SQL1, &o.SQL2, &o.ScanType, &o.MicLevel, &o.RMV1, &o.RMV2,
                       &o.STE_Type, &o.STE_Freq, &o.GroupTalkHold, &o.PersonTalkHold, &o.PreWave, &o.Preamble,
                       &o.Work_FMCH, &o.FM_VFO, &o.Work_Zone1, &o.Work_Zone2, &o.FM_En, &o.Record_En, &o.MonType,
                       &o.Lightness, &o.AutoBKLightTime, &o.Gps, &o.FreqDis, &o.FmMon, &o.MainState, &o.SubMode,
                       &o.TBST, &o.TmZone, &o.TalkTips, &o.OverVoice, &o.SqOnVoice, &o.IdleWait, &o.MissCallFilter};
    int v = 1;
    // Each option gets v * 5 modulo 256 with v counting from 1, so the values are 5, 10, 15 and so
    // on; the list is short enough that none wraps.
    for (auto* f : ints) *f = static_cast<Integer>(v++ * 5 % 256);
    o.MsgRing = 1; o.CallRing = 1; o.Boot_Sound = 1; o.TalkOverPoint = 1; o.MaxVol = 15;
    o.DigiStunKillEn = 1; o.RemoteMoniEn = 1; o.GpsReplyEn = 0; o.PfLongTime = 9; o.VolNoteEn = 1;
    o.AutoRepeater = 2; o.DigiMoni = 3; o.DigiMoniCc = 1; o.DigiMoniId = 0; o.DigiMoniSlot = 1; o.LastCallDis = 2;
    o.AnaHoldTime = 30; o.DateDisKind = 1; o.GpsTextUsed = 1; o.EnSoundEffect = 1;
    o.VfoScanFreq0 = 136.0f; o.VfoScanFreq1 = 174.0f; o.VfoScanFreq2 = 400.5f; o.VfoScanFreq3 = 480.0f;
    o.UhfAutoRep = 250; o.VhfAutoRep = 1; o.CurTalkPathHold = 1; o.PriZoneA = 17; o.PriZoneB = 0;
    o.RecordDelay = 4; o.CallModeDisKind = 2; o.BlueToothOn = 1; o.MicInBlueTooth = 1; o.SpkInBlueTooth = 0;
    o.WtRecordNote = 1; o.MeasurePeriod = 3; o.BhtMicGain = 5; o.BhtSpkGain = 6; o.ChanNumDisKind = 1;
    o.MenuDisWorkContact = 1; o.WanderPerod = 7; o.Ext_Opt1 = 0x39; o.WanderEffectWait = 8; o.Ext_Opt2 = 1;
    for (int k = 0; k < 20; ++k) o.KeyFunc[k] = static_cast<Byte>(k * 3);
    o.Start_Char = QStringLiteral("Power on line1");
    o.Start_Char2 = QStringLiteral("Line two");
    o.Password_Char = QStringLiteral("12345678");
    auto& x = c.OptionalEx;
    x.AutoRepFreq0 = 136.0; x.AutoRepFreq1 = 174.0; x.AutoRepFreq2 = 400.0; x.AutoRepFreq3 = 480.0;
    // Pointers to the Byte fields of the extended options, filled by one loop below.
    Byte* exBytes[] = {&x.AutoRepeaterB, &x.StartZone1, &x.StartZone2, &x.CurRoamZone, &x.BsModeCheck,
                       &x.TimeBsCheck, &x.BsCheckTimes, &x.FixRomanStartOp, &x.TxDimWait, &x.DiviDisEn,
                       &x.LastHeardChanSet, &x.ChanNameColour, &x.OutRepNote, &x.RxDimWait, &x.TimeRoamOn,
                       &x.OutNoteTimes, &x.TimeTotForbid, &x.VOX, &x.VoxDelay, &x.BhtHoldTime, &x.HandSpkPath,
                       &x.CallSignRedDis, &x.DisUnitSet, &x.BhtPttHold, &x.PttSleepTime, &x.FanCtrl, &x.CurWxChan,
                       &x.GpsMode, &x.DialGroupHold, &x.DialPrivateHold, &x.KeyPushS, &x.KeyPushL,
                       &x.ChanNameColourB, &x.WorkCharDisColour, &x.DigiEmgKind, &x.comVersion, &x.bkpic,
                       &x.BhtHoldDelay, &x.SteTime, &x.HandOpMode, &x.ZoneNameColour, &x.ZoneNameColourB, &x.AutoPowerOffType, &x.ExSMSFormat,
                       &x.AmVfo, &x.AmWorkCH, &x.AmSwitch, &x.AmLevel, &x.DisplayBits, &x.IdleChanTone2, &x.DisplayFormat,
                       &x.MicLevel2, &x.SetupMenu, &x.PreventEnroll, &x.EnrollingZone, &x.Resetting, &x.FmBand};
    // v restarts at 1, so the extended bytes get 3, 6, 9 and so on, staying below 256 without
    // wrapping.
    v = 1;
    for (auto* f : exBytes) *f = static_cast<Byte>(v++ * 3 % 256);
    x.BookOwnId = 1; x.StartChUse = 1; x.StartCurChan1 = 250; x.StartCurChan2 = 3;
    auto& ta = c.TalkAlias;
    ta.SctTxTalkAliasEn = 1; ta.SctTxTalkAliasKind = 2; ta.ExTxTalkAliasName = QStringLiteral("Talker alias of 27 chars...");
    ta.SctRxTalkAliasDis = 1; ta.SctTalkAliasForm = 2; ta.WxAlarm = 1; ta.RepMode = 3; ta.KeyVoice = 1;
    ta.SpkMode = 2; ta.GpsAntMode = 1;
    // A 3 by 5 grid of pairs: group 1, row 2 holds {1102, 40}.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 5; ++r) c.ToneTip.at(g, r) = {1000 + g * 100 + r, 10 * (g + r + 1)};
    c.GpsExampleText = QStringLiteral("GPS template text of 32 chars..");
    auto& a = c.Aprs;
    a.AprsUpDate = 3; a.AprsTxFreq = 144.39; a.AprsTxDelay = 4; a.AprsTxCdt = 1; a.AprsCtc = 12; a.AprsDcs = 0x123;
    a.AprsTxSpace = 5; a.AprsFixTime = 6; a.AprsBeep = 1; a.FixPoinsion = 1;
    a.LatiDegree = 51; a.LatiMinInt = 30; a.LatiMinMark = 12; a.LatiKind = 0;
    a.LongtiDegree = 7; a.LongtiMinInt = 5; a.LongtiMinMark = 99; a.LongtiKind = 1;
    a.DestAdd = QStringLiteral("APRS"); a.DestId = 0; a.SourceAdd = QStringLiteral("AB1CD"); a.SourceId = 9;
    a.GateAdd = QStringLiteral("WIDE1-1,WIDE2-1,ABCD");
    a.AprsText2 = QStringLiteral("EFGHIJKLMNOPQRSTUVWXYZ0123456789XYZ");
    a.GpsTable = QStringLiteral("/"); a.GpsIcon = QStringLiteral(">");
    a.AprsTxText = QStringLiteral("Beacon text");
    a.AprsTxPower = 2; a.AprsPrewave = 5; a.AprsUpKind = 1; a.DigiAprsUpDate = 3; a.DigiUpNum = 8;
    for (int i = 0; i < 8; ++i) {
        a.DigiUpChan[i] = static_cast<Integer>(i * 571);
        a.DigiUpId1[i] = 9 + i * 1000003;
        a.DigiUpAttr1[i] = static_cast<Byte>(i % 3);
        a.DigiAprsSlot[i] = static_cast<Byte>(i % 4);
    }
    // Replaces the loop's 3997 for the last entry with 4002, one past the channel numbers 0 to
    // 4001 used elsewhere.
    a.DigiUpChan[7] = 4002;
    a.AprsRoamSet = 1; a.AprsBsEnWait = 15; a.AprsWord = 7; a.AprsLong = 1234;
    a.AprsSet1 = 1; a.AprsSet3 = 1; a.AprsSet8 = 1; a.AprsSet9 = 1; a.AprsSet10 = 2;
    for (int r = 0; r < 32; ++r) {
        a.AprsRxFilters[r].Receive = static_cast<Integer>(r % 2);
        a.AprsRxFilters[r].CallSign = QStringLiteral("F%1").arg(r);
        a.AprsRxFilters[r].Ssid = static_cast<Integer>(r % 17);
    }
    // One-touch keys
    auto& k = c.RadioSettings.OneKey;
    // The fourth quick call stays all zero; the other three carry distinct pairs.
    k.QiuckCall[0] = {1, 16};
    k.QiuckCall[1] = {2, 24};
    k.QiuckCall[2] = {3, 100};
    k.QiuckCall[3] = {0, 0};
    for (int m = 0; m < 32; ++m) {
        // Even status slots are valid with text, odd ones invalid and empty, so both states
        // appear.
        k.StatusInformation[m].Valid = m % 2 ? 0 : 1;
        k.StatusInformation[m].Content = m % 2 ? QString() : QStringLiteral("Status %1").arg(m);
    }
    for (int i = 0; i < 24; ++i) {
        auto& e = k.OneKeys[i];
        e.Kind = static_cast<Integer>(i % 3);
        e.MenuType = static_cast<Integer>(i % 13 + 1);
        e.CallAttr = static_cast<Integer>(1 + i % 2);
        e.CallKind = static_cast<Integer>(1 + i % 6);
        e.CallList = i * 400 + 1;
        // CallKind is 1 + i % 6, so every sixth key (i % 6 == 5) gets content ID 3; the others get
        // 1 + i. Both index fields are cleared to -1.
        e.Content_ID = static_cast<Integer>(e.CallKind == 6 ? 3 : 1 + i);
        e.Call_ID_Index = -1;
        e.Content_Index = -1;
    }
    // Alarm
    auto& al = c.RadioSettings.Alarm;
    // The analog alarm channel is 3999 and the digital one 4001, near the top of the channel
    // numbers.
    al.AnaKind = 1; al.ToneType = 2; al.Tone_ID = 3; al.Time = 4; al.Tx_Time = 5; al.Rx_Time = 6; al.AnaChan = 3999;
    al.Set1 = 1; al.Cycle = 2; al.DigiKind = 1; al.DigiChan = 4001; al.Digi_Time = 7; al.Digi_Tx_Time = 8;
    al.Digi_Rx_Time = 9; al.Digi_Set = 1; al.Digi_Cycle = 3; al.AloneTime = 30; al.AloneProTime = 10;
    al.AloneAck = 1; al.DigiAlarmRevEn = 1;
    al.AlarmContact.Call_Type = 1;
    al.AlarmContact.Name = QStringLiteral("Alarm target");
    al.AlarmContact.City = QStringLiteral("Somewhere");
    // 16777215 is the largest 24-bit value, the widest code the contact fields take.
    al.AlarmContact.Code = 16777215;
    al.AlarmContact.Ring = 5;
    return cp;
}

// Every channel and both VFOs used, with values the channel slots carry.
inline void fillChannels(Codeplug& c)
{
    // Each slot is reset to CHData{} first, so fields not set below return to their defaults
    // instead of keeping earlier values.
    for (int i = 0; i < ChannelCount; ++i) {
        CHData& ch = c.ChannelDadas[i];
        ch = CHData{};
        ch.ID = static_cast<Integer>(i + 1);
        ch.Valid = 1;
        // Receive runs from 430.0 MHz in 12.5 kHz steps and repeats every 800 channels; duplex,
        // power and width cycle with the index.
        ch.RX_Fre = 430.0 + (i % 800) * 0.0125;
        ch.Offset_Fre = 5.0;
        ch.Dup = static_cast<Integer>(i % 3);
        ch.Power = static_cast<Integer>(i % 3);
        ch.WN = static_cast<Integer>(i % 2);
        ch.Enc_Type = 1;
        ch.Enc_CTCSS = static_cast<Integer>(i % 40);
        ch.Dec_Type = 2;
        ch.Dec_DCS = 0x1A3 + 512;
        ch.Define_CTCSS = 1318;
        ch.Call_ID = i % TalkGroupCount;
        ch.GroupID = static_cast<Integer>(i % 32);
        ch.R2ToneDecGroup = 4;
        ch.tx_int = 2;
        ch.Ext2 = 0x44;
        ch.Call_ID_Index = -1;
        ch.GroupID_Index = -1;
        ch.Name = QStringLiteral("Channel %1").arg(i + 1);
    }
}

// ------------------------------------------------------------------ the .rdt file

inline QString num(const char* prefix, long long i) { return QString::fromLatin1(prefix) + QString::number(i); }

// Writes into the codeplug it is given; fields not assigned here keep whatever the codeplug
// already held.
inline void FillFullCodeplug(Codeplug& p)
{
    for (int i = 0; i < ChannelCount; ++i) {
        CHData& c = p.ChannelDadas[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        // Computes in whole numbers and divides once: 400 MHz plus 6.25 kHz per step, so i = 1
        // gives 400.00625, repeating every 12,800 channels.
        c.RX_Fre = (40000000 + 625 * (i % 12800)) / 1e5;   // whole 10 Hz steps
        c.Dup = Integer(i % 3);
        // The 5 MHz offset is set exactly when Dup is nonzero, since both follow i % 3.
        c.Offset_Fre = (i % 3) ? 5.0 : 0.0;
        c.Type = Integer(i % 2);
        c.Power = Integer(i % 3);
        c.Dec_Type = 1;
        c.Dec_CTCSS = Integer(i % 50);
        c.Dec_DCS = Integer(i % 512);
        c.Enc_DCS = 23;
        c.Define_CTCSS = 1000;
        c.Call_ID = i % TalkGroupCount;
        c.Own_ID = Integer(i % 250);
        c.ScanList = Integer(i % 251);
        c.CC = Integer(i % 16);
        c.Slot = Integer(i % 2);
        c.Name = num("Channel ", i + 1);
        c.DigiAprsUpDate = Byte(i % 2);
        // Goes from 0 down to -6, covering negative values.
        c.Offset_Fre_Ex = Integer(-(i % 7));
        c.DisturE = 1;
        c.closure = 2;
        c.tx_int = 3;
        c.roam_forbid = 1;
        c.set_tdma_item_en = 1;
        c.random_emg = 1;
        c.msg_rec = 1;
        c.Ext1 = 4;
        c.Ext2 = 5;
        c.Ext3 = 6;
        c.Ext4 = 7;
        c.Call_ID_Index = -1;
        c.GroupID_Index = -1;
    }
    for (int i = 0; i < PersonCount; ++i) {
        p.Persons[i].ID = Integer(i + 1);
        p.Persons[i].Valid = 1;
        p.Persons[i].Code = 1000000 + i;
        p.Persons[i].Name = num("Radio ID ", i + 1);
    }
    for (int i = 0; i < ZoneCount; ++i) {
        ZoneData& z = p.Zones[i];
        z.ID = Integer(i + 1);
        z.Valid = 1;
        z.CH_Count = ZoneMemberCount;
        // Every zone is full; zone i lists channels i to i + ZoneMemberCount - 1, wrapped at 4000,
        // and works on channels i and i + 1.
        for (int k = 0; k < ZoneMemberCount; ++k) z.CH_Index[k] = Integer((i + k) % 4000);
        z.CurWorkCH = Integer(i);
        z.CurWorkCH_Sub = Integer(i + 1);
        z.ZoneName = num("Zone ", i + 1);
    }
    for (int i = 0; i < ScanCount; ++i) {
        ScanListData& s = p.Scans[i];
        s.ID = Integer(i + 1);
        s.Valid = 1;
        s.Name = num("Scan List ", i + 1);
        s.ScanSet.Scn_Mode = 1;
        s.ScanSet.Scn_PriorityCH1 = Integer(i + 2);
        s.ScanSet.Scn_LookBackTimeA = 20;
        s.ScanSet.Scn_LookBackTimeB = 30;
        s.ScanSet.Scn_DropoutDelay = 31;
        s.ScanSet.Scn_DwellTime = 31;
        s.CHs.CH_Count = ScanMemberCount;
        for (int k = 0; k < ScanMemberCount; ++k) {
            // Each member records the list's own position i as its zone, beside a channel from (i
            // * 7 + k) wrapped at 4000.
            s.CHs.Zone_Index[k] = Integer(i);
            s.CHs.CH_Index[k] = Integer((i * 7 + k) % 4000);
        }
    }
    for (int i = 0; i < CBCount; ++i) {
        CBData& c = p.CBs[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        // IDs are the five-digit numbers from 10000, and Num holds their length.
        const QString n = QString::number(10000 + i);
        c.CallID = n;
        c.Num = Integer(n.size());
        c.CBName = num("Book ", i + 1);
    }
    // Shared by talk groups and receive contacts: ID i + 1, code 100000 + i, ring alternating 0
    // and 1, and texts keyed by i.
    auto contact = [](ContactData& c, long long i, int type) {
        c.ID = Long(i + 1);
        c.Valid = 1;
        c.Call_Type = Integer(type);
        c.Code = Long(100000 + i);
        c.Ring = Integer(i % 2);
        c.Name = num("Contact ", i);
        c.City = num("City ", i % 977);
        c.CallSign = num("CS", i % 99999);
        c.Prov = QStringLiteral("Province");
        c.Country = QStringLiteral("Country");
        c.Remarks = num("R", i);
    };
    for (int i = 0; i < TalkGroupCount; ++i) contact(p.Contacts[i], i, 1);
    for (int i = 0; i < RxContactCount; ++i) {
        // Every third contact (i % 3 == 2) is type 1. Friends are type-0 contacts at multiples of
        // 10: 0 and 10 are friends, 20 is not, because 20 % 3 is 2, which gives two friends in
        // every 30 contacts.
        const int type = i % 3 == 2 ? 1 : 0;
        contact(p.RX_Contacts[i], i, type);
        p.RX_Contacts[i].MyFriend = (i % 10 == 0 && type == 0) ? 1 : 0;   // about 33,000 friends
    }
    for (int i = 0; i < SMSCount; ++i) {
        p.PreSMSs[i].ID = Integer(i + 1);
        p.PreSMSs[i].Valid = 1;
        p.PreSMSs[i].NoteAdd = Integer(i);
        p.PreSMSs[i].Context = num("Message text number ", i);
    }
    for (int i = 0; i < FMCount; ++i) {
        p.FMDadas[i].ID = Integer(i + 1);
        p.FMDadas[i].Valid = 1;
        p.FMDadas[i].Scan = Integer(i % 2);
        // FM entries start at 87.5 MHz and rise by 0.1 MHz; every odd one is scanned.
        p.FMDadas[i].RxFre = (8750 + 10 * i) / 100.0;
    }
    for (int i = 0; i < GCallCount; ++i) {
        GCallData& g = p.GCall_List[i];
        g.ID = Integer(i + 1);
        g.Valid = 1;
        g.G_Name = num("Group list ", i + 1);
        g.G_Count = GCallMemberCount;
        // Every group list is full, with members i to i + GCallMemberCount - 1, wrapped at
        // TalkGroupCount.
        for (int k = 0; k < GCallMemberCount; ++k) g.G_Call[k] = (i + k) % TalkGroupCount;
    }
    for (int i = 0; i < EmgCodeCount; ++i) {
        p.EMG_Codes[i].Code_N = 0x1000 + i;
        p.EMG_Codes[i].Code_E = 0xFFFF;
    }
    // Offsets start at 0.6 MHz and rise by 10 Hz per entry.
    for (int i = 0; i < AutoRepFreqCount; ++i) p.AutoRepFreqs[i] = (60000 + i) / 1e5;
    for (int i = 0; i < Tone2DecodeCount; ++i) {
        Tone2_DecodeData& t = p.Tone2_Decodes[i];
        t.ID = Integer(i);
        t.Valid = 1;
        t.FirstTone = (3217 + i) / 10.0;
        t.SecondTone = (9281 + i) / 10.0;
        t.Decode_ACK = Byte(i % 3);
        t.ToneShow = num("Decode ", i);
    }
    for (int i = 0; i < WanderCHCount; ++i) {
        WanderCHData& w = p.Wander_CHs[i];
        w.Valid = 1;
        // Receive runs from 430.0 MHz and transmit from 435.0 MHz, both in 12.5 kHz steps.
        w.RX_Freq = (43000000 + 1250 * i) / 1e5;
        w.TX_Freq = (43500000 + 1250 * i) / 1e5;
        w.CC = Byte(i % 16);
        w.Slot = Byte(i % 2);
        w.WCName = num("Roam ", i + 1);
    }
    for (int i = 0; i < RomaZoneCount; ++i) {
        RomaZoneData& z = p.RomaZones[i];
        z.ID = Integer(i + 1);
        z.Valid = 1;
        z.Name = num("Roam zone ", i + 1);
        z.RomaCH_Count = RomaZoneMemberCount;
        // Every roam zone is full, members wrapped at WanderCHCount.
        for (int k = 0; k < RomaZoneMemberCount; ++k) z.RomaCH_Index[k] = Integer((i + k) % WanderCHCount);
    }
    for (int i = 0; i < AesKeyCount; ++i) {
        EMG_Code32Data& k = p.EMG_Code32s[i];
        k.key_id = Byte(i + 1);
        // Each key is the same 40-digit text, and aes_key_num gives that same length.
        k.EMG_Key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF01234567");
        k.aes_key_num = 40;
    }
    for (int i = 0; i < AMCount; ++i) {
        p.AMDadas[i].ID = Integer(i + 1);
        p.AMDadas[i].Valid = 1;
        p.AMDadas[i].Scan = Integer(i % 2);
        // Airband entries start at 118.1 MHz in 25 kHz steps, with every odd one scanned.
        p.AMDadas[i].RxFre = (11810000 + 2500 * i) / 1e5;
        p.AMDadas[i].Name = num("Air ", i + 1);
    }

    RadioSettingsData& rs = p.RadioSettings;
    rs.Tone5.UncodeTones2 = "12345";
    rs.Tone5.DecodeFlags = 5;
    // All 16 5-tone information entries share code type 1 and the same digits; only their names
    // differ.
    for (int i = 0; i < 16; ++i) {
        rs.Tone5.Tone5Infomation2[i].CodeType = 1;
        rs.Tone5.Tone5Infomation2[i].Tones = "ABCDEF";
        rs.Tone5.Tone5Infomation2[i].ToneShow = num("Info ", i);
    }
    rs.Tone5.Tone5InfoStart.ToneCount = 5;
    rs.Tone5.Tone5InfoStart.Tones = "12345";
    // The 100 5-tone codes share one five-digit sequence and length, with IDs 1 to 100.
    for (int i = 0; i < 100; ++i) {
        Tone5Code& c = rs.Tone5.Tone5Info[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        c.ToneCount = 5;
        c.ToneLong = 70;
        c.Tones = "54321";
        c.ToneShow = num("T5-", i);
    }
    // Each of the 16 DTMF codes has six characters, including A, star and hash, and Length gives
    // the same six.
    for (int i = 0; i < 16; ++i) {
        rs.DTMF.DTMFEncInfo[i].Code = "123A*#";
        rs.DTMF.DTMFEncInfo[i].Length = 6;
    }
    rs.DTMF.DTMFKill.Code = "999";
    rs.DTMF.DTMFKill.Length = 3;
    rs.DTMF.DTMFID = "101";
    for (int i = 0; i < 24; ++i) {
        Tone2Code& c = rs.Tone2.tone2inf[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        c.FirstTone = (3000 + i) / 10.0;
        c.SecondTone = (4000 + i) / 10.0;
        c.ToneShow = num("2T", i);
    }
    // Only a few options get values, chosen to differ from the defaults.
    OptionData& o = rs.Option;
    o.Beep = 1;
    o.TOT = 12;
    o.KeyFunc[3] = 9;
    o.MsgRing = 1;
    o.Start_Char = "Hello";
    o.Start_Char2 = "World";
    o.Password_Char = "1234";
    o.VfoScanFreq0 = 136.0f;
    o.VfoScanFreq1 = 174.0f;
    o.VfoScanFreq2 = 430.0f;
    o.VfoScanFreq3 = 440.0f;
    o.Ext_Opt2 = 3;
    rs.Alarm.AnaChan = 3999;
    rs.Alarm.DigiChan = 12;
    rs.Alarm.AlarmContact.Code = 9990;
    rs.Alarm.AlarmContact.Call_Type = 1;
    for (int i = 0; i < 4; ++i) {
        // Kind runs 0 to 3 and the ID is three times the position, so slot 0 is all zero.
        rs.OneKey.QiuckCall[i].Kind = Integer(i);
        rs.OneKey.QiuckCall[i].Call_ID = Integer(i * 3);
    }
    for (int i = 0; i < 32; ++i) {
        rs.OneKey.StatusInformation[i].Valid = 1;
        rs.OneKey.StatusInformation[i].ID = Integer(i + 1);
        rs.OneKey.StatusInformation[i].Content = num("Status ", i);
    }
    for (int i = 0; i < 24; ++i) {
        OneKeyEntry& k = rs.OneKey.OneKeys[i];
        // Odd keys get kind 2 and call list 10 * i; even keys kind 1 and call list 0.
        k.Kind = Integer(i % 2 ? 2 : 1);
        k.MenuType = Integer(i % 13 + 1);
        k.CallAttr = 1;
        k.CallList = i % 2 ? i * 10 : 0;
    }
    // Fifteen steps of pairs, each starting near 1000 and 100.
    for (int g = 0; g < 15; ++g) p.ToneTip.Steps[g] = {Long(1000 + g), Long(100 + g)};
    p.GpsExampleText = "GPS template";
    AprsData& a = p.Aprs;
    // Written as a whole number over 1e5, so the value is 144.39 MHz.
    a.AprsTxFreq = 14439000 / 1e5;
    a.AprsDcs = 23;
    a.DestAdd = "APRS";
    a.SourceAdd = "NOCALL";
    a.SourceId = 9;
    a.GateAdd = "WIDE1-1,WIDE2-1";
    a.GpsTable = "/";
    a.GpsIcon = ">";
    a.AprsTxText = "Beacon";
    a.DigiUpId = 123456;
    for (int i = 0; i < 8; ++i) {
        a.DigiUpChan[i] = Integer(i * 100);
        a.DigiUpId1[i] = 1000 + i;
        a.DigiUpAttr1[i] = Byte(i % 2);
    }
    a.AprsFlag = 1;
    for (int i = 0; i < 32; ++i) {
        // Odd filters store -1 and even ones 0, so both stored values appear.
        a.AprsRxFilters[i].Receive = Integer(i % 2 ? -1 : 0);
        a.AprsRxFilters[i].CallSign = num("F", i);
        a.AprsRxFilters[i].Ssid = Integer(i % 17);
    }
    a.AprsText2 = "continued path";
    a.AprsWord = 2;
    a.AprsLong = 1234;
    // Sets both to 1 in one statement.
    a.AprsSet1 = a.AprsSet9 = 1;
    a.AprsSet10 = 2;
    a.AprsHighUnit = 1;
    // Only some of the extended options are set to 1, so a field stored in the wrong place differs
    // from the defaults.
    OptionalExData& x = p.OptionalEx;
    x.AutoRepeaterB = 1;
    x.AutoRepFreq0 = 136.0;
    x.AutoRepFreq1 = 174.0;
    x.AutoRepFreq2 = 400.0;
    x.AutoRepFreq3 = 480.0;
    x.CurRoamZone = 3;
    x.OutNoteTimes = 1;
    x.BhtHoldTime = 1;
    x.HandSpkPath = 1;
    x.DisUnitSet = 1;
    x.FanCtrl = 1;
    x.GpsMode = 1;
    x.DialPrivateHold = 1;
    x.KeyPushL = 1;
    x.WorkCharDisColour = 1;
    x.DigiEmgKind = 1;
    x.comVersion = 1;
    x.bkpic = 1;
    x.TotPreEn = 1;
    x.BhtHoldDelay = 1;
    x.SteTime = 1;
    x.HandOpMode = 1;
    x.AutoPowerOffType = 1;
    x.ExSMSFormat = 1;
    x.AmWorkCH = 1;
    x.AmSwitch = 1;
    x.DisplayBits = 7;
    x.FmBand = 1;
    p.TalkAlias.SctTxTalkAliasEn = 1;
    p.TalkAlias.ExTxTalkAliasName = "Alias";
    p.TalkAlias.GpsAntMode = 1;
}

} // namespace velmo::fixtures
