/*
 * Declares the in-memory form of the codeplug's records as plain structs whose fields default to
 * zero. The fixed-width aliases keep each field at its stored size, and FixedText fields hold text
 * of a set length. ListKind numbers the lists, and the capacity constants give how many entries
 * each list holds. CHData carries a fields() walker that visits its members in declaration order,
 * so one visitor can serve both reading and writing its packed form. Most list records begin with
 * ID and Valid, where the editors treat a Valid of 1 or more as a used entry. The radio-wide
 * setting groups nest into RadioSettingsData.
 */
#pragma once
// Every record of the codeplug, field by field in declaration order.
// Integer = int16_t, Long = int32_t, Byte = uint8_t, Single = float, Double = double.
#include "model/FixedText.h"
#include <cstdint>
#include <vector>

namespace velmo {

using Integer = std::int16_t;
using Long = std::int32_t;
using Byte = std::uint8_t;

// List kinds: the number of the list shown in the main window and in its tree key "N<k>".
enum ListKind : int {
    // The enumerator values are fixed numbers and not just an order, so inserting a kind would
    // renumber every list after it.
    ListChannel = 0,
    ListRadioID = 1,
    ListZone = 2,
    ListScan = 3,
    ListAnalogAddressBook = 4,
    ListTalkGroup = 5,
    ListRoamingZone = 6,
    ListEncryptionCode = 7,
    ListCallLog = 8,
    ListAM = 9,
    ListSMSBox1 = 10,
    ListSMSBox2 = 11,
    ListPrefabricatedSMS = 12,
    ListFM = 13,
    ListRecord = 14,
    ListReceiveGroupCallList = 15,
    LISTAESEncryptionCode = 16,
    ListDigitalContact = 17,
    ListAutoRepeaterOffsetFrequency = 18,
    ListRoamingChannel = 19,
    // Equals the number of list kinds before it, 0..19.
    ListKindCount = 20
};

// Capacities.
constexpr int ChannelCount = 4002;       // 4000 channels, VFO A, VFO B
constexpr int MemoryChannelCount = 4000;
constexpr int PersonCount = 250;
constexpr int ZoneCount = 250;
constexpr int ZoneMemberCount = 250;
constexpr int ScanCount = 250;
constexpr int ScanMemberCount = 50;
constexpr int CBCount = 128;
constexpr int TalkGroupCount = 10000;
// 25 pages of 20000 entries give 500000, so these three constants must change together.
constexpr int RxContactCount = 500000;
constexpr int RxContactPageSize = 20000;
constexpr int RxContactPageCount = 25;
constexpr int RomaZoneCount = 64;
constexpr int RomaZoneMemberCount = 64;
constexpr int EmgCodeCount = 32;
constexpr int CallLogCount = 256;
// Row 101, the last entry, is the VFO that the broadcast editor never frees.
constexpr int AMCount = 101;             // 100 channels and the AM VFO
constexpr int FMCount = 101;             // 100 channels and the FM VFO
constexpr int SMSCount = 100;
constexpr int RecordCount = 50000;
constexpr int GCallCount = 250;
constexpr int GCallMemberCount = 64;
// Matches the key numbers 1..255 that an AES key can carry.
constexpr int AesKeyCount = 255;
constexpr int AutoRepFreqCount = 250;
constexpr int WanderCHCount = 250;
constexpr int Tone2DecodeCount = 16;

// ---------------------------------------------------------------- lists

struct CHData {
    Integer ID = 0;
    // The roaming copy list takes only channels whose Valid is exactly 1.
    Integer Valid = 0;
    double RX_Fre = 0;
    Integer Dup = 0;
    double Offset_Fre = 0;
    Integer Type = 0;
    Integer Power = 0;
    Integer WN = 0;
    Integer Invert = 0;
    Integer OVIE = 0;
    Integer OacsuSet = 0;
    Integer TalkAround = 0;
    Integer Dec_Type = 0;
    Integer Dec_CTCSS = 0;
    Integer Dec_DCS = 0;
    Integer Enc_Type = 0;
    Integer Enc_CTCSS = 0;
    Integer Enc_DCS = 0;
    Integer Define_CTCSS = 0;
    Long Call_ID = 0;
    Integer Own_ID = 0;
    Integer Ptt_ID = 0;
    Integer RepLock = 0;
    Integer SQLCON = 0;
    Integer ScanList = 0;
    Integer GroupID = 0;
    Integer RPGA = 0;
    Integer RPGRCODE_2T = 0;
    Integer RPGRCODE_5T = 0;
    Integer DTMFCode = 0;
    // Copied to a roaming channel only when it lies in 0..16.
    Integer CC = 0;
    // Copied to a roaming channel only when it lies in 0..2.
    Integer Slot = 0;
    Integer TDMA = 0;
    Integer TRUNK = 0;
    Integer BS_Mode = 0;
    Integer EMG_Key = 0;
    Integer Alone = 0;
    Integer Reserved_EMG_Code = 0;
    Integer EMG_Kind = 0;
    // Shown in the roaming copy list as "<name>|<channel number>".
    FixedText<16> Name;
    Long Call_ID_Index = 0;
    Integer GroupID_Index = 0;
    Integer R2ToneDecGroup = 0;
    Byte link_measure = 0;
    Byte simplex = 0;
    Byte AprsUpKind = 0;
    Byte AprsUpDate = 0;
    Byte DigiAprsUpDate = 0;
    Byte DigiAprsUpNum = 0;
    Integer Offset_Fre_Ex = 0;
    Byte CurRoamZone = 0;
    Byte Response = 0;
    Byte DisturE = 0;
    Byte DisturFreq = 0;
    Byte dup_call = 0;
    Byte closure = 0;
    Byte tx_int = 0;
    Byte roam_forbid = 0;
    Byte NormalEmgCode = 0;
    Byte mul_emg = 0;
    Byte random_emg = 0;
    Byte set_tdma_item_en = 0;
    Byte msg_rec = 0;
    Byte Ext1 = 0;
    Byte Ext2 = 0;
    Byte Ext3 = 0;
    Byte Ext4 = 0;
    // Padding that is part of the packed form, so it is walked like any field.
    Byte Reserved[76] = {};

    // Walks the fields in declaration order (the packed file form).
    template <class V, class Self>
    static void fields(V& v, Self& r)
    {
        v(r.ID); v(r.Valid); v(r.RX_Fre); v(r.Dup); v(r.Offset_Fre);
        v(r.Type); v(r.Power); v(r.WN); v(r.Invert); v(r.OVIE); v(r.OacsuSet); v(r.TalkAround);
        v(r.Dec_Type); v(r.Dec_CTCSS); v(r.Dec_DCS); v(r.Enc_Type); v(r.Enc_CTCSS); v(r.Enc_DCS);
        v(r.Define_CTCSS); v(r.Call_ID); v(r.Own_ID); v(r.Ptt_ID); v(r.RepLock); v(r.SQLCON);
        v(r.ScanList); v(r.GroupID); v(r.RPGA); v(r.RPGRCODE_2T); v(r.RPGRCODE_5T); v(r.DTMFCode);
        v(r.CC); v(r.Slot); v(r.TDMA); v(r.TRUNK); v(r.BS_Mode); v(r.EMG_Key); v(r.Alone);
        v(r.Reserved_EMG_Code); v(r.EMG_Kind); v(r.Name); v(r.Call_ID_Index); v(r.GroupID_Index);
        v(r.R2ToneDecGroup); v(r.link_measure); v(r.simplex); v(r.AprsUpKind); v(r.AprsUpDate);
        v(r.DigiAprsUpDate); v(r.DigiAprsUpNum); v(r.Offset_Fre_Ex); v(r.CurRoamZone); v(r.Response);
        v(r.DisturE); v(r.DisturFreq); v(r.dup_call); v(r.closure); v(r.tx_int); v(r.roam_forbid);
        v(r.NormalEmgCode); v(r.mul_emg); v(r.random_emg); v(r.set_tdma_item_en); v(r.msg_rec);
        v(r.Ext1); v(r.Ext2); v(r.Ext3); v(r.Ext4); v(r.Reserved);
    }
};

struct PersonData {
    Integer ID = 0;
    Integer Valid = 0;
    // An ID from 1 to 16777215, written by the radio ID editor.
    Long Code = 0;
    // Not shown by the editor. A used entry keeps it, and an entry that becomes used starts at 0.
    Integer CC = 0;
    // The editor stores the name followed by one NUL.
    FixedText<26> Name;
    FixedText<1> Reserved_Name;
};

struct ZoneData {
    Integer ID = 0;
    Integer Valid = 0;
    Integer CH_Count = 0;
    Integer CH_Index[ZoneMemberCount] = {};
    Integer CurWorkCH = 0;
    Integer CurWorkCH_Sub = 0;
    Byte Reserved1[10] = {};
    FixedText<16> ZoneName;
    Byte Reserved2[11] = {};
    Byte Reserved3[64] = {};
};

struct ScanSetData {
    Byte Scn_Mode = 0;
    Byte Scn_PriorityCh = 0;
    Integer Scn_PriorityCH1 = 0;   // channel index + 2; 0 and 1 are fixed choices
    Integer Scn_PriorityCH2 = 0;
    Byte Scn_RevertCh = 0;
    Byte Scn_LookBackTimeA = 0;
    Byte Scn_LookBackTimeB = 0;
    Byte Scn_DropoutDelay = 0;
    Byte Scn_DwellTime = 0;
};

struct ScanCHsData {
    Integer CH_Count = 0;
    Integer Zone_Index[ScanMemberCount] = {};
    Integer CH_Index[ScanMemberCount] = {};
};

struct ScanListData {
    Integer ID = 0;
    Integer Valid = 0;
    FixedText<16> Name;
    FixedText<1> Reserved_Name;
    ScanSetData ScanSet;
    ScanCHsData CHs;
    Byte Reserved[64] = {};
};

struct CBData {
    Integer ID = 0;
    Integer Valid = 0;
    // Digits only, leading zeros included, stored with one NUL.
    FixedText<14> CallID;
    // The count of digits in CallID, which keeps leading zeros meaningful.
    Integer Num = 0;
    FixedText<15> CBName;
    FixedText<1> Reserved_Name;
    Byte Reserved[16] = {};
};

struct ContactData {
    Long ID = 0;
    Integer Valid = 0;
    Integer Call_Type = 0;   // 0 private, 1 group, 2 all call
    FixedText<16> Name;
    FixedText<2> Reserved_Name;
    FixedText<15> City;
    FixedText<1> Reserved_City;
    Long Code = 0;
    Integer Ring = 0;
    FixedText<8> CallSign;
    FixedText<1> Reserved_CallSign;
    FixedText<16> Prov;
    FixedText<1> Reserved_Prov;
    FixedText<16> Country;
    FixedText<1> Reserved_Country;
    FixedText<16> Remarks;
    FixedText<1> Reserved_Remarks;
    Byte MyFriend = 0;
};

struct RomaZoneData {
    Integer ID = 0;
    Integer Valid = 0;
    FixedText<16> Name;
    Integer RomaCH_Count = 0;
    Integer RomaCH_Index[RomaZoneMemberCount] = {};
    Byte Reserved[100] = {};
};

struct WanderCHData {
    // Above 0 means used. Freeing sets 0 and leaves the other fields in place.
    Integer Valid = 0;
    // A saved entry never has the same receive and transmit value.
    double RX_Freq = 0;
    double TX_Freq = 0;
    // 0..16, where 16 is the follow row of the colour-code choice.
    Byte CC = 0;
    // 0..2, where 2 is the follow row of the slot choice.
    Byte Slot = 0;
    FixedText<16> WCName;
};

struct EMG_CodeData {
    // Shown as four hexadecimal digits, with saved values in 0001..FFFF.
    Long Code_N = 0;
    Long Code_E = 0;
};

struct EMG_Code32Data {
    // 0 means off, and 1..255 must be unique among the AES entries.
    Byte key_id = 0;
    // The key text, padded at the front with '0' characters to 64.
    FixedText<64> EMG_Key;
    // How many digits were typed before padding, 0..64.
    Byte aes_key_num = 0;
    Byte Reserved[30] = {};
};

struct CallLogData {
    Integer ID = 0;
    Integer Valid = 0;
    Long CallNumber = 0;
    Byte Reserved1[4] = {};
    Integer LogYear = 0;
    Integer LogMonth = 0;
    Integer LogDay = 0;
    Integer LogHour = 0;
    Integer LogMinute = 0;
    Integer LogSecond = 0;
    Long LogDuration = 0;
    Byte Reserved2[16] = {};
};

struct AMData {
    Integer ID = 0;
    Integer Valid = 0;
    // The scan choice row: 0 "Delete", 1 "Add". Other values show as 0.
    Integer Scan = 0;
    double RxFre = 0;
    // Written blank-filled without a NUL. A free entry shows it empty.
    FixedText<16> Name;
    Byte Reserved[28] = {};
};

struct FMData {
    Integer ID = 0;
    Integer Valid = 0;
    Integer Scan = 0;
    // FM entries have no name, unlike AMData.
    double RxFre = 0;
    Byte Reserved[16] = {};
};

struct SMSData {
    Integer ID = 0;
    Integer Valid = 0;
    Integer Type = 0;
    // Reset to 0 whenever the editor stores a new text, along with Attr and Code.
    Integer Readed = 0;
    Integer NextIndex = 0;
    Integer NoteAdd = 0;
    Integer Seq = 0;
    Integer SectorNum = 0;
    Long Duration = 0;
    double Size = 0;
    Integer Attr = 0;
    Long Code = 0;
    Byte Reserved1[16] = {};
    // Line breaks are stored as CR LF with one trailing NUL. The editor limits the text to 100
    // bytes of this form, but an untouched longer text is kept.
    FixedText<200> Context;
    Byte Reserved2[56] = {};
};

struct RecordInfoData {
    Long ID = 0;
    Integer Valid = 0;
    Long RecValue1 = 0;
    Long RecValue2 = 0;
    Integer RecValue3 = 0;
    Integer RecValue4 = 0;
    Integer RecYear = 0;
    Integer RecMonth = 0;
    Integer RecDay = 0;
    Integer RecHour = 0;
    Integer RecMinute = 0;
    Integer RecSecond = 0;
    Integer RecValue5 = 0;
    Long CallerID = 0;
    Byte Reserved[8] = {};
};

struct RecordVoiceData {
    Long VoiceLength = 0;
    std::vector<Byte> VoiceBytes;
};

struct GCallData {
    Integer ID = 0;
    Integer Valid = 0;
    FixedText<35> G_Name;
    // Room for up to 64 members follows in G_Call.
    Integer G_Count = 0;
    Long G_Call[GCallMemberCount] = {};
};

struct Tone2_DecodeData {
    Integer ID = 0;      // the index itself, not index + 1
    Integer Valid = 0;
    double FirstTone = 0;
    double SecondTone = 0;
    Byte Decode_ACK = 0;
    FixedText<16> ToneShow;
    Byte Reserved[16] = {};
};

// ---------------------------------------------------------------- signalling, alarm, keys

struct Tone5InfoCode {
    Byte CodeType = 0;
    Byte UncodeAck = 0;
    Byte ToneCount = 0;
    FixedText<13> Tones;
    FixedText<16> ToneShow;
    Byte Reserved[16] = {};
};

struct Tone5Code {
    Integer ID = 0;
    Integer Valid = 0;
    Byte CodeType = 0;
    Byte ToneSet = 0;
    Byte ToneCount = 0;
    Byte ToneLong = 0;
    FixedText<40> Tones;
    FixedText<8> ToneShow;
    Byte Reserved[16] = {};
};

struct Tone5Data {
    Byte Ptt_ID = 0;
    Byte UncodeAck = 0;
    Byte UncodeToneSet = 0;
    Byte UncodeToneCount = 0;
    Byte UncodeToneLong = 0;
    FixedText<6> UncodeTones_Reserved;
    Byte EncodeDelay = 0;
    Byte EndTM = 0;
    Byte LockOutTM = 0;
    Byte UncodeResetTime = 0;
    Integer FirstDelay = 0;
    Integer Beep = 0;
    Integer ANI_InterChar = 0;
    Integer StopTimeCode = 0;
    Integer StopTime = 0;
    Integer DecodeTime = 0;
    Integer FirstDelayAfterStop = 0;
    FixedText<7> UncodeTones2;
    Integer DecodeFlags = 0;
    Byte Reserved[8] = {};
    // Sixteen entries, matching the sixteen values in CurTone5DefineTS below.
    Tone5InfoCode Tone5Infomation2[16];
    Tone5Code Tone5InfoStart;
    Tone5Code Tone5InfoEnd;
    Tone5Code Tone5Info[100];
    Integer CurTone5DefineTS[16] = {};
};

struct DTMFEncCode {
    FixedText<16> Code;
    Integer Length = 0;
};

struct DTMFData {
    DTMFEncCode DTMFEncInfo[16];
    DTMFEncCode DTMFEncStart;
    DTMFEncCode DTMFEncEnd;
    DTMFEncCode DTMFKill;
    DTMFEncCode DTMFStun;
    Integer InterCode = 0;
    Integer GroupCode = 0;
    Integer UncodeAck = 0;
    Integer DTMF_TM = 0;
    Integer EncodeDelay = 0;
    Integer DTMF_DECTM = 0;
    FixedText<3> DTMFID;
    Integer DTMF_Beep = 0;
    Integer DTMF_ENDTM = 0;
    Integer DTMF_LOCKOUTTM = 0;
    Integer DTMFSpeed = 0;
    Integer PTTID = 0;
    Integer D_Code = 0;
    Byte Reserved[12] = {};
};

struct Tone2Code {
    Integer ID = 0;
    Integer Valid = 0;
    double FirstTone = 0;
    double SecondTone = 0;
    FixedText<8> ToneShow;
    Byte Reserved[16] = {};
};

struct Tone2Data {
    double Decode_FirstTone = 0;
    double Decode_SecondTone = 0;
    Byte Decode_ACK = 0;
    Byte Tone1 = 0;
    Byte Tone2 = 0;
    Byte LongTone = 0;
    Byte Interval = 0;
    Byte ResetTime = 0;
    Byte Beep = 0;
    Byte DecodeType = 0;
    Byte Reserved[16] = {};
    Tone2Code tone2inf[24];
};

struct AlarmData {
    Integer AnaKind = 0;
    Integer ToneType = 0;
    Integer Tone_ID = 0;
    Integer Time = 0;
    Integer Tx_Time = 0;
    Integer Rx_Time = 0;
    Integer AnaChan = 0;
    Integer Set1 = 0;
    Integer Cycle = 0;
    Integer DigiKind = 0;
    Integer DigiChan = 0;
    Integer Digi_Time = 0;
    Integer Digi_Tx_Time = 0;
    Integer Digi_Rx_Time = 0;
    Integer Digi_Set = 0;
    Integer Digi_Cycle = 0;
    Integer AloneTime = 0;
    Integer AloneProTime = 0;
    Integer AloneAck = 0;
    Integer DigiAlarmRevEn = 0;
    ContactData AlarmContact;
    FixedText<250> SMS_Str;
    FixedText<250> D_Stun_Str;
    FixedText<250> D_Kill_Str;
    FixedText<250> D_Awake_Str;
};

struct QuickCallEntry {
    Integer Kind = 0;      // 0 off, 1 DTMF, 2 2-tone, 3 5-tone
    Integer Call_ID = 0;   // 1-based entry of the kind's table, 0 none
};

struct StatusInfoEntry {
    Integer Valid = 0;
    Integer ID = 0;
    FixedText<32> Content;
};

struct OneKeyEntry {
    Integer Kind = 0;
    Integer MenuType = 0;
    Integer CallAttr = 0;
    Long CallList = 0;     // CallAttr 2: 1-based talk group number, 0 none
    Integer CallKind = 0;
    Integer Content_ID = 0;
    Integer Call_ID_Index = 0;
    Integer Content_Index = 0;
};

struct OneKeyData {
    // Four quick-call entries, described by QuickCallEntry.
    QuickCallEntry QiuckCall[4];
    StatusInfoEntry StatusInformation[32];
    OneKeyEntry OneKeys[24];
};

// ---------------------------------------------------------------- radio-wide settings

struct OptionData {
    Integer Beep = 0, DSP = 0, KeyLock = 0, AutoPowerOff = 0, TOT = 0, Language = 0, StartDspSet = 0,
            Password = 0, Step = 0, SQL1 = 0, SQL2 = 0, ScanType = 0, MicLevel = 0, RMV1 = 0, RMV2 = 0,
            STE_Type = 0, STE_Freq = 0, GroupTalkHold = 0, PersonTalkHold = 0, PreWave = 0, Preamble = 0;
    Integer Work_FMCH = 0;
    Integer FM_VFO = 0;
    Integer Work_Zone1 = 0, Work_Zone2 = 0;
    Integer FM_En = 0, Record_En = 0, MonType = 0, Lightness = 0, AutoBKLightTime = 0, Gps = 0,
            MsgRing = 0, FreqDis = 0, FmMon = 0, MainState = 0, SubMode = 0, TBST = 0, CallRing = 0,
            TmZone = 0, TalkTips = 0, OverVoice = 0, SqOnVoice = 0, IdleWait = 0, MissCallFilter = 0,
            Boot_Sound = 0, TalkOverPoint = 0, MaxVol = 0;
    Byte DigiStunKillEn = 0, RemoteMoniEn = 0, GpsReplyEn = 0, PfLongTime = 0, VolNoteEn = 0,
         AutoRepeater = 0, DigiMoni = 0, DigiMoniCc = 0, DigiMoniId = 0, DigiMoniSlot = 0,
         LastCallDis = 0, AnaHoldTime = 0, DateDisKind = 0, GpsTextUsed = 0, EnSoundEffect = 0;
    Byte Reserved1[3] = {};
    // Stored as single-precision values, unlike the double frequencies elsewhere.
    float VfoScanFreq0 = 0, VfoScanFreq1 = 0, VfoScanFreq2 = 0, VfoScanFreq3 = 0;
    // These select auto-repeater offset entries. The upkeep after an offset save clears them when
    // they name an empty entry.
    Byte UhfAutoRep = 0, VhfAutoRep = 0;
    Byte CurTalkPathHold = 0;
    Byte PriZoneA = 0, PriZoneB = 0;
    Byte RecordDelay = 0, CallModeDisKind = 0, BlueToothOn = 0, MicInBlueTooth = 0, SpkInBlueTooth = 0,
         WtRecordNote = 0, MeasurePeriod = 0, BhtMicGain = 0, BhtSpkGain = 0, ChanNumDisKind = 0,
         MenuDisWorkContact = 0, WanderPerod = 0;
    Byte Ext_Opt1 = 0;
    Byte WanderEffectWait = 0;
    Byte Ext_Opt2 = 0;
    Byte KeyFunc[20] = {};
    FixedText<14> Start_Char;
    FixedText<14> Start_Char2;
    FixedText<8> Password_Char;
    Byte Reserved2[33] = {};
    Byte Scan_Pri_Current = 0, GroupCallS_Ext = 0;
    Byte Contact_Compression = 0;
    Byte RX_Contact_Compression = 0;
    Byte File_Optimization = 0;
};

// Groups the radio-wide settings, each as one nested record.
struct RadioSettingsData {
    FixedText<8> Model;
    Integer Band = 0;
    FixedText<4> Version;
    Tone5Data Tone5;
    DTMFData DTMF;
    Tone2Data Tone2;
    OptionData Option;
    AlarmData Alarm;
    OneKeyData OneKey;
};

// Alert tones: 3 groups (S, E, O) of 5 steps of frequency (Hz) and duration (ms).
struct ToneTipStep {
    Long Freq = 0;
    Long Duration = 0;
};
struct ToneTipData {
    ToneTipStep Steps[15];   // step r of group g is Steps[5 * g + r]
    // For group 0..2 and step 0..4 the index runs 0..14. Group 2, step 4 gives Steps[14], the last
    // element.
    ToneTipStep& at(int group, int step) { return Steps[5 * group + step]; }
    const ToneTipStep& at(int group, int step) const { return Steps[5 * group + step]; }
};

struct AprsRxFilter {
    Integer Receive = 0;    // 0 off, -1 on
    FixedText<6> CallSign;
    Integer Ssid = 0;       // 16: no SSID
};

struct AprsData {
    Integer AprsUpDate = 0;
    double AprsTxFreq = 0;
    Integer AprsTxDelay = 0, AprsTxCdt = 0, AprsCtc = 0, AprsDcs = 0, AprsTxSpace = 0, AprsFixTime = 0,
            AprsBeep = 0;
    Integer FixPoinsion = 0;
    Integer LatiDegree = 0, LatiMinInt = 0, LatiMinMark = 0, LatiKind = 0;
    Integer LongtiDegree = 0, LongtiMinInt = 0, LongtiMinMark = 0, LongtiKind = 0;
    FixedText<6> DestAdd;
    Integer DestId = 0;
    FixedText<6> SourceAdd;
    Integer SourceId = 0;
    FixedText<20> GateAdd;
    FixedText<1> GpsTable;
    FixedText<1> GpsIcon;
    FixedText<60> AprsTxText;
    Byte AprsTxPower = 0, AprsPrewave = 0, AprsUpKind = 0, DigiAprsUpDate = 0, DigiUpNum = 0;
    Integer DigiUpChan[8] = {};
    Long DigiUpId = 0;
    Byte DigiUpAttr = 0;
    Byte AprsRoamSet = 0;
    Byte DigiAprsSlot[8] = {};
    Byte AprsBsEnWait = 0;
    Long DigiUpId1[8] = {};
    Byte DigiUpAttr1[8] = {};
    Byte AprsFlag = 0;
    // Thirty-two receive filters, each with its own call sign and SSID.
    AprsRxFilter AprsRxFilters[32];
    FixedText<36> AprsText2;
    Integer AprsWord = 0;
    Long AprsLong = 0;
    Byte AprsSet1 = 0, AprsSet2 = 0, AprsSet3 = 0, AprsSet4 = 0, AprsSet5 = 0, AprsSet6 = 0, AprsSet7 = 0,
         AprsSet8 = 0, AprsSet9 = 0;
    Byte AprsSet10 = 0;
    Byte AprsHighUnit = 0;
    Byte Reserved[22] = {};
};

struct OptionalExData {
    double AutoRepFreq0 = 0, AutoRepFreq1 = 0, AutoRepFreq2 = 0, AutoRepFreq3 = 0;
    Byte AutoRepeaterB = 0, BookOwnId = 0, StartChUse = 0, StartZone1 = 0, StartZone2 = 0,
         StartCurChan1 = 0, StartCurChan2 = 0, CurRoamZone = 0, BsModeCheck = 0, TimeBsCheck = 0,
         BsCheckTimes = 0, FixRomanStartOp = 0, TxDimWait = 0, DiviDisEn = 0, LastHeardChanSet = 0,
         ChanNameColour = 0, OutRepNote = 0, RxDimWait = 0, TimeRoamOn = 0, OutNoteTimes = 0,
         TimeTotForbid = 0, VOX = 0, VoxDelay = 0, BhtHoldTime = 0, HandSpkPath = 0, CallSignRedDis = 0,
         DisUnitSet = 0, BhtPttHold = 0, PttSleepTime = 0, FanCtrl = 0, CurWxChan = 0, GpsMode = 0,
         DialGroupHold = 0, DialPrivateHold = 0, KeyPushS = 0, KeyPushL = 0, ChanNameColourB = 0,
         WorkCharDisColour = 0, DigiEmgKind = 0, comVersion = 0, bkpic = 0, TotPreEn = 0,
         BhtHoldDelay = 0, SteTime = 0;
    Byte HandOpMode = 0;
    Byte ZoneNameColour = 0, ZoneNameColourB = 0, AutoPowerOffType = 0;
    Byte ExSMSFormat = 0;
    Byte AmVfo = 0;
    Byte AmWorkCH = 0;
    Byte AmSwitch = 0, AmLevel = 0;
    Byte DisplayBits = 0;
    Byte IdleChanTone2 = 0;
    Byte DisplayFormat = 0;
    Byte MicLevel2 = 0, SetupMenu = 0, PreventEnroll = 0, EnrollingZone = 0, Resetting = 0;
    // Not 0 moves the low FM band edge from 87.5 to 76.0 MHz, with the high edge 108.0 either way.
    Byte FmBand = 0;
    Byte Reserved[50] = {};
};

struct TalkAliasData {
    Byte SctTxTalkAliasEn = 0;
    Byte SctTxTalkAliasKind = 0;
    FixedText<27> ExTxTalkAliasName;
    Byte SctRxTalkAliasDis = 0;
    Byte SctTalkAliasForm = 0;
    Byte WxAlarm = 0;
    Byte RepMode = 0;
    Byte KeyVoice = 0;
    Byte SpkMode = 0;
    Byte GpsAntMode = 0;
    Byte Reserved[95] = {};
};

struct LocalInfoData {
    Integer Reserved = 0;
    FixedText<16> SerialNumber;
    FixedText<16> MaintainedDate;
    FixedText<16> ProductedDate;
    FixedText<80> Maintained;
    // Unlike the FixedText fields around them, these two have no set length.
    QString RadioModel;
    QString AreaCode;
    FixedText<8> ManufactureCode;
    Long Reserved2 = 0;
    FixedText<16> DealerCode;
    FixedText<16> StockDate;
    FixedText<16> SellDate;
    FixedText<16> Seller;
};

} // namespace velmo
