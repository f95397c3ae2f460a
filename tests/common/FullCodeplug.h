/*
 * Fills every list and most settings of a Codeplug with predictable values derived from each
 * entry's index, so every record is populated and tells apart from its neighbours. A single
 * function walks the lists in turn: channels, persons, zones, scan lists, call books, contacts,
 * messages, FM, group calls, tones, roaming and AM. It then sets scalar fields in the radio
 * settings, APRS, extra options and talk alias. Frequencies and tones come from an integer divided
 * by a power of ten, and cross-references such as Call_ID, G_Call and RomaCH_Index are reduced
 * modulo the length of the list they point into. Fields the function does not touch keep whatever
 * value the Codeplug already held.
 */
#pragma once
// A codeplug with every list filled (500,000 named contacts, friends), built from
// values that the .rdt stream stores exactly. Shared by the tests and the benchmarks.
#include "model/Codeplug.h"
#include <QString>

namespace velmo::testdata {

// Appends the decimal index to a Latin-1 prefix, e.g. num("Zone ", 3) gives "Zone 3"; the long
// long parameter lets contact indices pass without narrowing.
inline QString num(const char* prefix, long long i) { return QString::fromLatin1(prefix) + QString::number(i); }

inline void FillFullCodeplug(Codeplug& p)
{
    for (int i = 0; i < ChannelCount; ++i) {
        CHData& c = p.ChannelDadas[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        // i = 1 gives 40000625 / 1e5 = 400.00625, and the modulo caps the top at 47999375 / 1e5 =
        // 479.99375 before the pattern repeats.
        c.RX_Fre = (40000000 + 625 * (i % 12800)) / 1e5;   // whole 10 Hz steps
        c.Dup = Integer(i % 3);
        // Uses the same i % 3 test as Dup, so an offset of 5.0 appears only on channels whose Dup
        // is nonzero.
        c.Offset_Fre = (i % 3) ? 5.0 : 0.0;
        c.Type = Integer(i % 2);
        c.Power = Integer(i % 3);
        c.Dec_Type = 1;
        c.Dec_CTCSS = Integer(i % 50);
        c.Dec_DCS = Integer(i % 512);
        c.Enc_DCS = 23;
        c.Define_CTCSS = 1000;
        // Reduced modulo TalkGroupCount so it never points past the Contacts entries filled
        // further down.
        c.Call_ID = i % TalkGroupCount;
        c.Own_ID = Integer(i % 250);
        c.ScanList = Integer(i % 251);
        c.CC = Integer(i % 16);
        c.Slot = Integer(i % 2);
        c.Name = num("Channel ", i + 1);
        c.DigiAprsUpDate = Byte(i % 2);
        // Cycles through 0, -1, ... -6, so negative values are exercised too.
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
        // Starts at 1000000 and is unique for each person.
        p.Persons[i].Code = 1000000 + i;
        p.Persons[i].Name = num("Radio ID ", i + 1);
    }
    for (int i = 0; i < ZoneCount; ++i) {
        ZoneData& z = p.Zones[i];
        z.ID = Integer(i + 1);
        z.Valid = 1;
        z.CH_Count = ZoneMemberCount;
        // Member indices wrap at 4000, e.g. zone i = 3999 with k = 1 gives 0.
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
            s.CHs.Zone_Index[k] = Integer(i);
            // The factor of 7 shifts each scan list's members apart, e.g. i = 2, k = 0 gives
            // channel index 14.
            s.CHs.CH_Index[k] = Integer((i * 7 + k) % 4000);
        }
    }
    for (int i = 0; i < CBCount; ++i) {
        CBData& c = p.CBs[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        // Num stores the character count of CallID; 10000 + i stays five digits while i is below
        // 90000, e.g. i = 0 gives "10000" and Num = 5.
        const QString n = QString::number(10000 + i);
        c.CallID = n;
        c.Num = Integer(n.size());
        c.CBName = num("Book ", i + 1);
    }
    // Shared by talk groups and RX contacts, so entries at the same index in both lists get the
    // same ID, Code, Name and Remarks. City repeats every 977 entries and CallSign every 99999.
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
        // Every third RX contact (i % 3 == 2) gets call type 1, the rest type 0.
        const int type = i % 3 == 2 ? 1 : 0;
        contact(p.RX_Contacts[i], i, type);
        // i = 30 becomes a friend, but i = 20 does not, because 20 % 3 == 2 makes it type 1.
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
        // i = 0 gives 87.5 and each step adds 0.1.
        p.FMDadas[i].RxFre = (8750 + 10 * i) / 100.0;
    }
    for (int i = 0; i < GCallCount; ++i) {
        GCallData& g = p.GCall_List[i];
        g.ID = Integer(i + 1);
        g.Valid = 1;
        g.G_Name = num("Group list ", i + 1);
        g.G_Count = GCallMemberCount;
        // Members wrap modulo TalkGroupCount, so they never point past the filled Contacts
        // entries.
        for (int k = 0; k < GCallMemberCount; ++k) g.G_Call[k] = (i + k) % TalkGroupCount;
    }
    for (int i = 0; i < EmgCodeCount; ++i) {
        p.EMG_Codes[i].Code_N = 0x1000 + i;
        p.EMG_Codes[i].Code_E = 0xFFFF;
    }
    // i = 0 gives 0.6, and each step adds 0.00001.
    for (int i = 0; i < AutoRepFreqCount; ++i) p.AutoRepFreqs[i] = (60000 + i) / 1e5;
    for (int i = 0; i < Tone2DecodeCount; ++i) {
        Tone2_DecodeData& t = p.Tone2_Decodes[i];
        t.ID = Integer(i);
        t.Valid = 1;
        // i = 0 gives 321.7 and 928.1, and both tones rise by 0.1 per entry.
        t.FirstTone = (3217 + i) / 10.0;
        t.SecondTone = (9281 + i) / 10.0;
        t.Decode_ACK = Byte(i % 3);
        t.ToneShow = num("Decode ", i);
    }
    for (int i = 0; i < WanderCHCount; ++i) {
        WanderCHData& w = p.Wander_CHs[i];
        w.Valid = 1;
        // RX starts at 430.0 and TX at 435.0, each rising by 0.0125, so TX stays 5.0 above RX.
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
        // Indices wrap modulo WanderCHCount, so every member refers to a filled Wander_CHs entry.
        for (int k = 0; k < RomaZoneMemberCount; ++k) z.RomaCH_Index[k] = Integer((i + k) % WanderCHCount);
    }
    for (int i = 0; i < AesKeyCount; ++i) {
        EMG_Code32Data& k = p.EMG_Code32s[i];
        k.key_id = Byte(i + 1);
        k.EMG_Key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF01234567");
        // Set to 40, the number of characters in the key string above.
        k.aes_key_num = 40;
    }
    for (int i = 0; i < AMCount; ++i) {
        p.AMDadas[i].ID = Integer(i + 1);
        p.AMDadas[i].Valid = 1;
        p.AMDadas[i].Scan = Integer(i % 2);
        // i = 0 gives 118.1 and each step adds 0.025.
        p.AMDadas[i].RxFre = (11810000 + 2500 * i) / 1e5;
        p.AMDadas[i].Name = num("Air ", i + 1);
    }

    // The loops below use literal bounds (16, 100, 24, 32, 4, 8) instead of named counts, so none
    // of them may exceed the size of the array it writes.
    RadioSettingsData& rs = p.RadioSettings;
    rs.Tone5.UncodeTones2 = "12345";
    rs.Tone5.DecodeFlags = 5;
    for (int i = 0; i < 16; ++i) {
        rs.Tone5.Tone5Infomation2[i].CodeType = 1;
        rs.Tone5.Tone5Infomation2[i].Tones = "ABCDEF";
        rs.Tone5.Tone5Infomation2[i].ToneShow = num("Info ", i);
    }
    rs.Tone5.Tone5InfoStart.ToneCount = 5;
    rs.Tone5.Tone5InfoStart.Tones = "12345";
    for (int i = 0; i < 100; ++i) {
        Tone5Code& c = rs.Tone5.Tone5Info[i];
        c.ID = Integer(i + 1);
        c.Valid = 1;
        c.ToneCount = 5;
        c.ToneLong = 70;
        c.Tones = "54321";
        c.ToneShow = num("T5-", i);
    }
    for (int i = 0; i < 16; ++i) {
        rs.DTMF.DTMFEncInfo[i].Code = "123A*#";
        // Matches the six characters of "123A*#"; the kill code's length of 3 below likewise
        // matches "999".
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
        // Odd entries get kind 2 and CallList i * 10, e.g. i = 3 gives 30; even entries get kind 1
        // and CallList 0.
        k.Kind = Integer(i % 2 ? 2 : 1);
        k.MenuType = Integer(i % 13 + 1);
        k.CallAttr = 1;
        k.CallList = i % 2 ? i * 10 : 0;
    }
    // Produces pairs from {1000, 100} at g = 0 up to {1014, 114} at g = 14.
    for (int g = 0; g < 15; ++g) p.ToneTip.Steps[g] = {Long(1000 + g), Long(100 + g)};
    p.GpsExampleText = "GPS template";
    AprsData& a = p.Aprs;
    // 14439000 / 1e5 gives 144.39.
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
        // Receive alternates between 0 for even filters and -1 for odd ones, and Ssid cycles
        // through 0 to 16.
        a.AprsRxFilters[i].Receive = Integer(i % 2 ? -1 : 0);
        a.AprsRxFilters[i].CallSign = num("F", i);
        a.AprsRxFilters[i].Ssid = Integer(i % 17);
    }
    a.AprsText2 = "continued path";
    a.AprsWord = 2;
    a.AprsLong = 1234;
    a.AprsSet1 = a.AprsSet9 = 1;
    a.AprsSet10 = 2;
    a.AprsHighUnit = 1;
    // Nearly every option is switched to 1, so nonzero values reach the stream; DisplayBits is 7.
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

} // namespace velmo::testdata
