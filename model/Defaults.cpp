/*
 * Gives every section of a fresh codeplug its starting values. List records are numbered and
 * marked unused, and a few are seeded: channels 1, 2 and both VFOs from the default channel, one
 * contact, one roam channel and zone, and the first FM and AM channel and VFO. InitAllData runs
 * the section initialisers in a fixed order, then takes a snapshot so the new codeplug counts as
 * unmodified, then tries the per-model template from the Init folder. When such a template exists,
 * the open workspace is copied first so an allocation failure can restore it. Hooks supply
 * template loading, snapshotting and record-list setup.
 */
#include "model/Defaults.h"
#include "model/DefaultChannel.h"
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include <QFileInfo>

namespace velmo {

namespace {

// Works on any list with size() and operator[] whose elements have ID and Valid; IDs run from 1,
// cast to the element's own ID type.
template <class List>
void initIdValid(List&& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].ID = static_cast<decltype(list[i].ID)>(i + 1);
        list[i].Valid = 0;
    }
}
} // namespace


// Only the head fields are set here; the rest of RadioSettings is filled by the other
// initialisers.
void InitRadioSettingsHead(RadioSettingsData& rs, int bandMode)
{
    rs.Model = "VELMO";
    rs.Version = "V100";
    rs.Band = static_cast<Integer>(bandMode);
}

void InitTone5Data(Tone5Data& t)
{
    t.Ptt_ID = t.UncodeAck = t.UncodeToneSet = t.UncodeToneCount = 0;
    t.UncodeToneLong = 70;
    setNulText(t.UncodeTones2);
    t.EncodeDelay = 20;
    t.EndTM = 20;
    t.LockOutTM = 10;
    t.UncodeResetTime = 10;
    t.FirstDelay = 20;
    t.Beep = 0;
    t.ANI_InterChar = 13;
    t.StopTimeCode = 0;
    t.StopTime = 20;
    t.DecodeTime = 2;
    t.FirstDelayAfterStop = 0;
    for (auto& c : t.Tone5Infomation2) {
        c.CodeType = c.UncodeAck = c.ToneCount = 0;
        setNulText(c.Tones);
        setNulText(c.ToneShow);
    }
    t.Tone5InfoStart.Valid = 0;
    t.Tone5InfoEnd.Valid = 0;
    // The 100 code records are numbered 1..100, all unused with empty tones.
    for (int i = 0; i < 100; ++i) {
        Tone5Code& c = t.Tone5Info[i];
        c.ID = static_cast<Integer>(i + 1);
        c.Valid = 0;
        c.CodeType = c.ToneSet = c.ToneCount = 0;
        c.ToneLong = 70;
        c.Tones = "";
    }
    static constexpr Integer ts[16] = {24000, 10600, 11600, 12700, 14000, 15300, 16700, 18300,
                                       20000, 22000, 28000, 8100,  9700,  8850,  26000, 9300};
    for (int i = 0; i < 16; ++i) t.CurTone5DefineTS[i] = ts[i];
}

void InitDTMFData(DTMFData& d)
{
    d.InterCode = 14;
    d.GroupCode = 10;
    d.UncodeAck = 0;
    d.DTMF_TM = 20;
    d.EncodeDelay = 20;
    d.DTMF_DECTM = 10;
    d.DTMFID = "000";
    d.DTMF_Beep = 0;
    d.DTMF_ENDTM = 20;
    d.DTMF_LOCKOUTTM = 10;
    d.DTMFSpeed = 1;
    d.PTTID = 10;
    d.D_Code = 10;
    auto clear = [](DTMFEncCode& c) {
        c.Code = "";
        c.Length = 0;
    };
    clear(d.DTMFEncStart);
    clear(d.DTMFEncEnd);
    clear(d.DTMFKill);
    clear(d.DTMFStun);
    for (auto& c : d.DTMFEncInfo) clear(c);
}

// Tone2 settings live inside RadioSettings while the decode table is a separate codeplug list, so
// both are reset together.
void InitTone2Data(Codeplug& cp)
{
    InitTone2(cp.RadioSettings.Tone2);
    InitTone2_Decodes(cp.Tone2_Decodes);
}

void InitTone2(Tone2Data& t)
{
    t.Decode_FirstTone = 321.7;
    t.Decode_SecondTone = 928.1;
    t.Decode_ACK = 0;
    t.Tone1 = 5;
    t.Tone2 = 5;
    t.LongTone = 10;
    t.Interval = 0;
    t.ResetTime = 10;
    t.Beep = 0;
    t.DecodeType = 0;
    // The 24 tone entries are numbered 1..24 and start unused.
    for (int i = 0; i < 24; ++i) {
        Tone2Code& c = t.tone2inf[i];
        c.ID = static_cast<Integer>(i + 1);
        c.Valid = 0;
        c.FirstTone = c.SecondTone = 0;
        c.ToneShow = "";
    }
}

void InitTone2_Decodes(std::span<Tone2_DecodeData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        Tone2_DecodeData& d = list[i];
        d.ID = static_cast<Integer>(i);   // this table is numbered from 0
        d.Valid = 0;
        d.FirstTone = d.SecondTone = 0;
        d.Decode_ACK = 0;
        d.ToneShow = "";
    }
}

// The order matters only in that InitRomaZones sets the first zone's member after InitWanderCHs
// has set up the roam channels.
void InitOptionData(Codeplug& cp, const BandState& band)
{
    InitOption(cp.RadioSettings.Option, band);
    InitToneTip(cp.ToneTip);
    setNulText(cp.GpsExampleText);
    InitAprs(cp.Aprs);
    InitWanderCHs(cp, band);
    InitRomaZones(cp);
    InitOptionalEx(cp.OptionalEx, band);
    InitTalkAlias(cp.TalkAlias);
}

void InitOption(OptionData& o, const BandState& band)
{
    o.Beep = o.DSP = o.KeyLock = o.AutoPowerOff = o.TOT = o.Language = o.StartDspSet = o.Password = 0;
    o.Start_Char = "              ";
    o.Start_Char2 = "              ";
    o.Password_Char = "";
    o.SQL1 = o.SQL2 = o.ScanType = 0;
    // Band mode 3 gets step 4; every other mode gets 1.
    o.Step = band.BandMode == 3 ? 4 : 1;
    o.MicLevel = 0;
    // Key i starts on function i, so KeyFunc[5] is 5.
    for (int i = 0; i < 20; ++i) o.KeyFunc[i] = static_cast<Byte>(i);
    o.RMV1 = o.RMV2 = o.STE_Type = o.STE_Freq = 0;
    o.GroupTalkHold = 1;
    o.PersonTalkHold = 1;
    // PreWave through SubMode, and TBST; CallRing keeps its value.
    o.PreWave = o.Preamble = o.Work_FMCH = o.FM_VFO = o.Work_Zone1 = o.Work_Zone2 = 0;
    o.FM_En = o.Record_En = o.MonType = o.Lightness = o.AutoBKLightTime = o.Gps = o.MsgRing = 0;
    o.FreqDis = o.FmMon = o.MainState = o.SubMode = o.TBST = 0;
    o.TmZone = o.TalkTips = o.OverVoice = o.SqOnVoice = 0;
    o.IdleWait = 5;
    o.MissCallFilter = o.Boot_Sound = o.TalkOverPoint = o.MaxVol = 0;
    o.DigiStunKillEn = o.RemoteMoniEn = o.GpsReplyEn = o.PfLongTime = o.VolNoteEn = o.AutoRepeater = 0;
    o.DigiMoni = o.DigiMoniCc = o.DigiMoniId = o.DigiMoniSlot = o.LastCallDis = o.AnaHoldTime = 0;
    o.DateDisKind = o.GpsTextUsed = o.EnSoundEffect = 0;
    // The VFO scan limits take band 0's receive edges, then band 1's, narrowed to float.
    o.VfoScanFreq0 = static_cast<float>(band.BandRxLow[0]);
    o.VfoScanFreq1 = static_cast<float>(band.BandRxHigh[0]);
    o.VfoScanFreq2 = static_cast<float>(band.BandRxLow[1]);
    o.VfoScanFreq3 = static_cast<float>(band.BandRxHigh[1]);
    o.UhfAutoRep = o.VhfAutoRep = o.CurTalkPathHold = o.PriZoneA = o.PriZoneB = 0;
    o.RecordDelay = o.CallModeDisKind = o.BlueToothOn = o.MicInBlueTooth = o.SpkInBlueTooth = 0;
    o.WtRecordNote = 0;
    o.MeasurePeriod = 5;
    o.BhtMicGain = 3;
    o.BhtSpkGain = 4;
    o.ChanNumDisKind = o.MenuDisWorkContact = o.WanderPerod = o.Ext_Opt1 = o.WanderEffectWait = o.Ext_Opt2 = 0;
}

void InitToneTip(ToneTipData& t)
{
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 5; ++r) {
            // There are 3 groups of 5 steps, each lasting 100. Steps 1 and 3 get Freq 0, and the
            // others get 1000 times the group number plus one, so group 0 uses 1000 and group 2
            // uses 3000.
            ToneTipStep& s = t.at(g, r);
            s.Duration = 100;
            s.Freq = (r == 1 || r == 3) ? 0 : 1000 * (g + 1);
        }
}

void InitAprs(AprsData& a)
{
    a.AprsUpDate = 0;
    a.AprsTxFreq = 145.0;
    a.AprsTxDelay = a.AprsTxCdt = a.AprsCtc = 0;
    a.AprsDcs = 17;
    a.AprsTxSpace = a.AprsFixTime = a.AprsBeep = a.FixPoinsion = 0;
    a.LatiDegree = 23;
    a.LatiMinInt = a.LatiMinMark = a.LatiKind = 0;
    a.LongtiDegree = 113;
    a.LongtiMinInt = a.LongtiMinMark = a.LongtiKind = 0;
    a.DestAdd = "APZQ38";
    a.DestId = 0;
    a.SourceAdd = DefaultAprsSourceCall;
    a.SourceId = 0;
    a.GateAdd = "WIDE1-1,WIDE2-1";
    a.GpsTable = "/";
    a.GpsIcon = "[";
    a.AprsTxText = "APRSCN";
    a.AprsTxPower = a.AprsPrewave = a.AprsUpKind = a.DigiAprsUpDate = 0;
    a.DigiUpNum = 1;
    a.DigiUpId = 1;
    a.DigiUpAttr = a.AprsRoamSet = a.AprsBsEnWait = 0;
    for (auto& f : a.AprsRxFilters) {
        f.CallSign = "";
        f.Receive = 0;
        f.Ssid = 16;
    }
    for (int i = 0; i < 8; ++i) {
        a.DigiUpChan[i] = 0;
        a.DigiAprsSlot[i] = 0;
        a.DigiUpAttr1[i] = 0;
        a.DigiUpId1[i] = 0;
    }
}

void InitWanderCHs(Codeplug& cp, const BandState& band)
{
    // Every roam channel is marked unused before the first is filled in.
    for (auto& w : cp.Wander_CHs) w.Valid = 0;
    WanderCHData& w = cp.Wander_CHs[0];
    w.Valid = 1;
    w.RX_Freq = band.bandMiddle(0);
    // Transmit sits 0.1 below the receive frequency.
    w.TX_Freq = w.RX_Freq - 0.1;
    w.Slot = 0;
    w.CC = 0;
    w.WCName = "Roam Channel 1";
}

// Resets every field of each zone, whereas InitRomaZones below touches only ID and Valid on all
// but the first zone.
void InitRomaZoneList(std::span<RomaZoneData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        RomaZoneData& z = list[i];
        z.ID = static_cast<Integer>(i + 1);
        z.Valid = 0;
        z.Name = "";
        z.RomaCH_Count = 0;
        for (auto& m : z.RomaCH_Index) m = -1;
    }
}

void InitRomaZones(Codeplug& cp)
{
    for (std::size_t i = 0; i < cp.RomaZones.size(); ++i) {
        cp.RomaZones[i].ID = static_cast<Integer>(i + 1);
        cp.RomaZones[i].Valid = 0;
    }
    RomaZoneData& z = cp.RomaZones[0];
    z.Valid = 1;
    z.Name = "Roam Zone 1";
    z.RomaCH_Count = 1;
    // The first zone holds one member, index 0; other zones keep their names and indexes.
    z.RomaCH_Index[0] = 0;
}

void InitOptionalEx(OptionalExData& o, const BandState& band)
{
    // The band order is reversed here: band 1's edges come first, then band 0's, unlike the
    // VfoScanFreq order in InitOption.
    o.AutoRepFreq0 = band.BandRxLow[1];
    o.AutoRepFreq1 = band.BandRxHigh[1];
    o.AutoRepFreq2 = band.BandRxLow[0];
    o.AutoRepFreq3 = band.BandRxHigh[0];
    // The first 25 Bytes (AutoRepeaterB through BhtHoldTime, then HandSpkPath).
    o.AutoRepeaterB = o.BookOwnId = o.StartChUse = o.StartZone1 = o.StartZone2 = 0;
    o.StartCurChan1 = o.StartCurChan2 = o.CurRoamZone = o.BsModeCheck = o.TimeBsCheck = 0;
    o.BsCheckTimes = o.FixRomanStartOp = o.TxDimWait = o.DiviDisEn = o.LastHeardChanSet = 0;
    o.ChanNameColour = o.OutRepNote = o.RxDimWait = o.TimeRoamOn = o.OutNoteTimes = 0;
    o.TimeTotForbid = o.VOX = o.VoxDelay = o.BhtHoldTime = o.HandSpkPath = 0;
    o.BhtPttHold = o.PttSleepTime = o.FanCtrl = o.CurWxChan = 0;
    o.DigiEmgKind = 0;
    o.BhtHoldDelay = 2;
}

void InitTalkAlias(TalkAliasData& t)
{
    t.SctTxTalkAliasEn = t.SctTxTalkAliasKind = 0;
    setNulText(t.ExTxTalkAliasName);
    t.SctRxTalkAliasDis = t.SctTalkAliasForm = t.WxAlarm = t.RepMode = t.KeyVoice = t.SpkMode = t.GpsAntMode = 0;
}

void InitAlarmData(AlarmData& a)
{
    a.AnaKind = a.ToneType = a.Tone_ID = 0;
    a.Time = 20;
    a.Tx_Time = 31;
    a.Rx_Time = 31;
    a.AnaChan = a.Set1 = a.Cycle = a.DigiKind = 0;
    a.DigiChan = 1;
    a.Digi_Time = 20;
    a.Digi_Tx_Time = 31;
    a.Digi_Rx_Time = 31;
    a.Digi_Set = a.Digi_Cycle = a.AloneTime = a.AloneProTime = a.AloneAck = a.DigiAlarmRevEn = 0;
    a.AlarmContact.Call_Type = 0;
    a.AlarmContact.Name = "";
    a.AlarmContact.City = "";
    a.AlarmContact.Code = 0;
    a.AlarmContact.Ring = 0;
    a.SMS_Str = "";
    a.D_Stun_Str = "";
    a.D_Kill_Str = "";
    a.D_Awake_Str = "";
}

void InitOneKeyData(OneKeyData& k)
{
    for (auto& q : k.QiuckCall) {
        q.Kind = 0;
        q.Call_ID = 0;
    }
    for (int i = 0; i < 32; ++i) {
        k.StatusInformation[i].Valid = 0;
        k.StatusInformation[i].ID = static_cast<Integer>(i + 1);
        k.StatusInformation[i].Content = "";
    }
    for (int i = 0; i < 24; ++i) {
        OneKeyEntry& e = k.OneKeys[i];
        e.Kind = 1;
        // Menu types cycle 1..13: i = 12 gives 13, i = 13 gives 1, and i = 23 gives 11.
        e.MenuType = static_cast<Integer>(i % 13 + 1);
        e.CallAttr = 1;
        e.CallList = 0;
        e.CallKind = 0;
        e.Content_ID = 0;
        // An index of -1 marks the key as linked to no record.
        e.Call_ID_Index = -1;
        e.Content_Index = -1;
    }
}

void InitEMG_Codes(Codeplug& cp)
{
    // Both code fields of every entry start at 65535.
    for (auto& c : cp.EMG_Codes) c.Code_N = c.Code_E = 65535;
}

void InitEMG_Code32s(Codeplug& cp)
{
    for (auto& k : cp.EMG_Code32s) {
        k.key_id = 0;
        k.EMG_Key = "0";
        k.aes_key_num = 0;
    }
}

// A copy of the template that stays unused, with both record links set to -1 and the ID set to its
// slot number.
void InitFreeChannel(CHData& c, const CHData& defaultCH, int n)
{
    c = defaultCH;
    c.ID = static_cast<Integer>(n);
    c.Valid = 0;
    c.Call_ID_Index = -1;
    c.GroupID_Index = -1;
}

// Only the head fields are reset; the rest of each channel keeps whatever it held.
void ClearCH(Codeplug& cp)
{
    for (std::size_t i = 0; i < cp.ChannelDadas.size(); ++i) {
        CHData& c = cp.ChannelDadas[i];
        c.ID = static_cast<Integer>(i + 1);
        c.Valid = 0;
        c.Call_ID_Index = -1;
        c.GroupID_Index = -1;
    }
}

// The template must be loaded, or built, before the seeding, because SetDefaultChannel copies it.
// Its result is ignored since def is filled either way. Channel 1 and VFO A get band 0's middle
// frequency; channel 2 and VFO B get band 1's.
void InitChannelDadas(Codeplug& cp, CHData& defaultCH, const BandState& band)
{
    LoadDefaultCH(defaultCH, band);
    ClearCH(cp);
    SetDefaultChannel(cp, defaultCH, 1, band.bandMiddle(0), 0, 0);
    SetDefaultChannel(cp, defaultCH, 2, band.bandMiddle(1), 0, 0);
    SetDefaultChannel(cp, defaultCH, ChannelCount - 1, band.bandMiddle(0), 0, 0);   // VFO A
    SetDefaultChannel(cp, defaultCH, ChannelCount, band.bandMiddle(1), 0, 0);       // VFO B
}

void InitPersons(Codeplug& cp) { InitPersons(cp.Persons); }

void InitPersons(std::span<PersonData> list) { initIdValid(list); }

void InitZones(Codeplug& cp) { InitZones(cp.Zones); }

void InitZones(std::span<ZoneData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        ZoneData& z = list[i];
        z.ID = static_cast<Integer>(i + 1);
        z.Valid = 0;
        z.CH_Count = 0;
        for (auto& m : z.CH_Index) m = -1;
        z.CurWorkCH = 0;
        z.CurWorkCH_Sub = 1;
        z.ZoneName = "";
    }
}

void InitScanSet(ScanSetData& s)
{
    s.Scn_Mode = 0;
    s.Scn_PriorityCh = 0;
    s.Scn_PriorityCH1 = 0;
    s.Scn_PriorityCH2 = 0;
    s.Scn_RevertCh = 0;
    s.Scn_LookBackTimeA = 20;
    s.Scn_LookBackTimeB = 30;
    s.Scn_DropoutDelay = 31;
    s.Scn_DwellTime = 31;
}

void InitScans(Codeplug& cp) { InitScans(cp.Scans); }

void InitScans(std::span<ScanListData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        ScanListData& s = list[i];
        s.ID = static_cast<Integer>(i + 1);
        s.Valid = 0;
        s.CHs.CH_Count = 0;
        for (auto& m : s.CHs.CH_Index) m = -1;
        s.Name = "";
        InitScanSet(s.ScanSet);
    }
}

void InitCBs(Codeplug& cp) { InitCBs(cp.CBs); }

void InitCBs(std::span<CBData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        CBData& c = list[i];
        c.ID = static_cast<Integer>(i + 1);
        c.Valid = 0;
        setNulText(c.CallID);
        c.Num = 0;
        setNulText(c.CBName);
    }
}

// Only the text fields are set, through setNulText; the other fields keep their
// default-constructed values.
ContactData BlankContact()
{
    ContactData blank;
    setNulText(blank.Name);
    setNulText(blank.City);
    setNulText(blank.CallSign);
    setNulText(blank.Prov);
    setNulText(blank.Country);
    setNulText(blank.Remarks);
    return blank;
}

namespace {

// The head of a free contact slot: numbered by its position, nothing else set.
void blankContactHead(ContactData& c, std::size_t index)
{
    c.ID = static_cast<Long>(index + 1);
    c.Valid = 0;
    c.Call_Type = 0;
    c.Code = static_cast<Long>(index + 1);
    c.Ring = 0;
    c.MyFriend = 0;
}

} // namespace

// The texts are copied from a blank built once per list, so setNulText does not run again for
// every slot.
void InitContact(ContactData& c, std::size_t index, const ContactData& blank)
{
    blankContactHead(c, index);
    c.Name = blank.Name;
    c.City = blank.City;
    c.CallSign = blank.CallSign;
    c.Prov = blank.Prov;
    c.Country = blank.Country;
    c.Remarks = blank.Remarks;
}

// Sets each slot's texts directly; InitContactList hands it to resetAll for the in-place reset.
void BlankContactSlot(ContactData& c, std::size_t index)
{
    blankContactHead(c, index);
    setNulText(c.Name);
    setNulText(c.City);
    setNulText(c.CallSign);
    setNulText(c.Prov);
    setNulText(c.Country);
    setNulText(c.Remarks);
}

// When the span covers the whole shared store, the records are reset in place through resetAll. A
// partial span, or one with no shared store, goes through the per-slot loop instead.
void InitContactList(RecordSpan<ContactData> list)
{
    if (list.shared() && list.size() == list.shared()->size()) {
        list.shared()->resetAll(&BlankContactSlot);
        return;
    }
    const ContactData blank = BlankContact();
    for (std::size_t i = 0; i < list.size(); ++i) InitContact(list[i], i, blank);
}

void InitContacts(Codeplug& cp)
{
    InitContactList(cp.Contacts);
    InitContactList(cp.RX_Contacts);
    // Contacts[0] is seeded after both lists are reset and keeps Code 1 from its blank head;
    // RX_Contacts stays fully blank.
    ContactData& c = cp.Contacts[0];
    c.Valid = 1;
    c.Call_Type = 1;
    c.Name = "Contact 1";
    c.City = "Unknown";
}

void InitCallLogs(Codeplug& cp)
{
    initIdValid(cp.CallLogs1);
    initIdValid(cp.CallLogs2);
    initIdValid(cp.CallLogs3);
}

void InitSMSs(Codeplug& cp)
{
    initIdValid(cp.SMSBox0);
    initIdValid(cp.SMSBox1);
    initIdValid(cp.SMSBox2);
    InitPreSMSs(cp.PreSMSs);
}

void InitPreSMSs(std::span<SMSData> list)
{
    initIdValid(list);
    // NoteAdd counts from 0 while ID counts from 1, so entry 0 has ID 1 and NoteAdd 0.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].NoteAdd = static_cast<Integer>(i);
}

// Channel n is 1-based; out of range returns false, and only frequency, scan flag and Valid are
// touched.
bool SetFMChannel(Codeplug& cp, int n, double mhz, int scan)
{
    if (n < 1 || n > FMCount) return false;
    FMData& f = cp.FMDadas[static_cast<std::size_t>(n - 1)];
    f.RxFre = mhz;
    f.Scan = static_cast<Integer>(scan);
    f.Valid = 1;
    return true;
}

bool SetAMChannel(Codeplug& cp, int n, double mhz, int scan)
{
    if (n < 1 || n > AMCount) return false;
    AMData& a = cp.AMDadas[static_cast<std::size_t>(n - 1)];
    a.RxFre = mhz;
    a.Scan = static_cast<Integer>(scan);
    a.Valid = 1;
    return true;
}

void InitFMList(std::span<FMData> list)
{
    initIdValid(list);
    for (auto& f : list) f.Scan = 0;
}

void InitAMList(std::span<AMData> list)
{
    initIdValid(list);
    for (auto& a : list) a.Scan = 0;
}

void InitFMDadas(Codeplug& cp)
{
    InitFMList(cp.FMDadas);
    SetFMChannel(cp, 1, 88.0, 1);
    // The last slot is the VFO: it gets the same frequency as channel 1, but Scan 0 instead of 1.
    SetFMChannel(cp, FMCount, 88.0, 0);   // the FM VFO
}

void InitAMDadas(Codeplug& cp)
{
    InitAMList(cp.AMDadas);
    SetAMChannel(cp, 1, 108.0, 1);
    // As with FM, the last slot is the VFO, seeded alongside channel 1 with Scan 0.
    SetAMChannel(cp, AMCount, 108.0, 0);  // the AM VFO
}

void InitRecordInfos(Codeplug& cp) { initIdValid(cp.RecordInfos); }

void InitRec_List(std::span<RecordInfoData> list) { initIdValid(list); }

void InitGCall_List(Codeplug& cp) { InitGCall_List(cp.GCall_List); }

void InitGCall_List(std::span<GCallData> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        GCallData& g = list[i];
        g.ID = static_cast<Integer>(i + 1);
        g.Valid = 0;
        g.G_Name = "";
        g.G_Count = 0;
        for (auto& m : g.G_Call) m = -1;
    }
}

void InitAutoRepFreqs(Codeplug& cp)
{
    for (auto& f : cp.AutoRepFreqs) f = 0;
}

// For example, ModelName X with BandMode 2 gives "<program dir>/Init/X_2.rdt".
QString InitTemplatePath(const BandState& band)
{
    return paths::programDir() + QStringLiteral("/Init/") + band.ModelName + QLatin1Char('_') +
           QString::number(band.BandMode) + QStringLiteral(".rdt");
}

// None means there is no loader hook or no file, Loaded means the hook returned true, and Rejected
// means it returned false.
TemplateLoad LoadInitTemplate(Workspace& ws, const InitHooks& hooks)
{
    if (!hooks.loadTemplateFile) return TemplateLoad::None;
    const QString path = InitTemplatePath(ws.band);
    if (!QFileInfo(path).isFile()) return TemplateLoad::None;
    return hooks.loadTemplateFile(ws, path) ? TemplateLoad::Loaded : TemplateLoad::Rejected;
}

namespace {
bool initAllData(Workspace& ws, const InitHooks& hooks);
} // namespace

bool InitAllData(Workspace& ws, const InitHooks& hooks, bool* outOfMemory)
{
    if (outOfMemory) *outOfMemory = false;
    // Only a template of many contacts can find no memory (the lists are reset in place),
    // so only then is the open codeplug kept until the new one stands. Both copies share
    // the contacts' storage; giving them back takes no memory.
    if (!hooks.loadTemplateFile || !QFileInfo(InitTemplatePath(ws.band)).isFile()) return initAllData(ws, hooks);
    struct Kept {
        Codeplug cur, pre;
        BandState band;
        QString path;
        bool isNew;
        int highunit;
        std::array<bool, ListKindCount> clip;
    };
    std::unique_ptr<Kept> kept;
    try {
        // The copy is made inside the try, so a failure while copying is caught too; kept then
        // stays null, nothing is restored, and outOfMemory is still set.
        kept.reset(new Kept{ws.cur, ws.pre, ws.band, ws.CurFilePath, ws.NewFileFlag, ws.highunit, ws.ClipHasData});
        return initAllData(ws, hooks);
    } catch (const std::bad_alloc&) {
        if (kept) {
            // Swapping rather than copying back means the restore itself needs no new memory.
            std::swap(ws.cur, kept->cur);
            std::swap(ws.pre, kept->pre);
            ws.band = std::move(kept->band);
            ws.CurFilePath = std::move(kept->path);
            ws.NewFileFlag = kept->isNew;
            ws.highunit = kept->highunit;
            ws.ClipHasData = kept->clip;
        }
        if (outOfMemory) *outOfMemory = true;
        return false;
    }
}

namespace {
bool initAllData(Workspace& ws, const InitHooks& hooks)
{
    // The clipboard flags are cleared and the workspace is marked new under "new.rdt" before any
    // section is filled.
    ws.ClipHasData.fill(false);
    ws.NewFileFlag = true;
    ws.CurFilePath = QStringLiteral("new.rdt");

    Codeplug& cp = ws.cur;
    InitRadioSettingsHead(cp.RadioSettings, ws.band.BandMode);
    InitTone5Data(cp.RadioSettings.Tone5);
    InitDTMFData(cp.RadioSettings.DTMF);
    InitTone2Data(cp);
    InitOptionData(cp, ws.band);
    InitAlarmData(cp.RadioSettings.Alarm);
    InitOneKeyData(cp.RadioSettings.OneKey);
    InitEMG_Codes(cp);
    InitEMG_Code32s(cp);
    InitChannelDadas(cp, ws.DefaultCHData, ws.band);
    InitPersons(cp);
    InitZones(cp);
    InitScans(cp);
    InitCBs(cp);
    InitContacts(cp);
    InitCallLogs(cp);
    InitSMSs(cp);
    InitFMDadas(cp);
    InitAMDadas(cp);
    InitRecordInfos(cp);
    // The record-list hook is optional and runs after RecordInfos is reset.
    if (hooks.initRecList) hooks.initRecList();
    InitGCall_List(cp);
    InitAutoRepFreqs(cp);

    // The caller's snapshot hook takes priority over GetCurAllData.
    auto snapshot = [&] { return hooks.takeSnapshot ? hooks.takeSnapshot(ws) : GetCurAllData(ws); };
    // A failed snapshot stops the process before any template is tried.
    if (!snapshot()) return false;
    // A rejected template may have left a partly read snapshot; take it again so the
    // new codeplug does not count as modified.
    if (LoadInitTemplate(ws, hooks) == TemplateLoad::Rejected) return snapshot();
    return true;
}
} // namespace

// The serial is today's yyyyMMdd followed by "00000001". The four dates use the caller's short
// format with a NUL character appended, and ManufactureCode is the two-digit month followed by
// "-1-E-1". AreaCode becomes a null QString, while the other cleared texts go through setNulText.
void InitLocalInfo(LocalInfoData& info, const QDate& today, const QString& shortDateFormat)
{
    info.Reserved = 0;
    info.Reserved2 = 0;
    info.SerialNumber = today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("00000001");
    const QString date = today.toString(shortDateFormat) + QChar(u'\0');
    info.MaintainedDate = date;
    info.ProductedDate = date;
    info.StockDate = date;
    info.SellDate = date;
    info.ManufactureCode = today.toString(QStringLiteral("MM")) + QStringLiteral("-1-E-1");
    setNulText(info.Maintained);
    setNulText(info.DealerCode);
    setNulText(info.Seller);
    info.AreaCode = QString();
    info.RadioModel = QStringLiteral("VELMO");
}

} // namespace velmo
