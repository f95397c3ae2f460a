/*
 * Describes the packed layout of every record in the two dump formats, each as one field walk
 * io(s, r) that a reader fills and a writer emits in the same order, so reading and writing follow
 * a single description. A walk tests S::reading only where the layout itself depends on direction,
 * as for recording audio. A const record can only be walked for writing. The headers are built
 * from shared parts by headerParts, which the two header walks call with their own reserved-run
 * length, hot-key count and older-form flag. Reserved runs the structs do not keep go through
 * s.zeros, and packedSize measures a walk by writing a default record.
 */
#pragma once
// The record dumps: this radio's older record-dump .rdt file and the legacy .dcf file
// (model "KESTRIN"). Both are plain sequences of records in the packed file form
// (model/PackedForm.h), with no container.
//
// Each record is described once, by a field walk that a PackedReader and a
// PackedWriter both take: io(s, record). The .dcf records whose layout differs from
// this radio's are declared here; they are also the records of the KESTRIN family's
// working lists.
#include "model/DefaultChannel.h"
#include "model/PackedForm.h"
#include "model/Records.h"
#include <QByteArray>
#include <algorithm>

namespace velmo::legacy {

// ---------------------------------------------------------------- sizes

constexpr std::size_t SettingsHeaderSize = 12687;       // RadioSettingsData
// Exceeds SettingsHeaderSize by 12979 − 12687 = 292, which is the 400-byte gap after Version less
// the 108 bytes that the six hot keys beyond 18 take in the current form.
constexpr std::size_t OldSettingsHeaderSize = 12979;    // 400 unused bytes after Version, 18 hot keys
// The .dcf header walk, with 7 reserved bytes in its 5-tone part and 18 hot keys.
constexpr std::size_t DcfHeaderSize = 12642;
// Exceeds DcfHeaderSize by exactly OldHeaderGap (13042 − 12642 = 400), since the .dcf header keeps
// 18 hot keys in both forms.
constexpr std::size_t OldDcfHeaderSize = 13042;         // 400 unused bytes after Version
// A dump of exactly this length carries the older header (of either file kind).
constexpr qint64 OldHeaderFileLength = 33032348;
// headerParts steps over this gap with s.zeros right after Version in an older header, so the
// layout flags of an older header sit at 9933 + 400 = 10333.
constexpr std::size_t OldHeaderGap = 400;
// Offset of the five layout flags in the current headers (the older ones: + 400).
constexpr std::size_t LayoutFlagsOffset = 9933;

// Expected packed lengths per record, each meant to equal packedSize of that type.
// PackedSize_DcfContactData is PackedSize_ContactData plus the 63 reserved bytes (109 + 63 = 172).
// The .dcf channel, APRS and start walks end in reserved runs of 93, 100 and 100 bytes.
constexpr std::size_t PackedSize_CHData = 217, PackedSize_PersonData = 37, PackedSize_ZoneData = 611,
                      PackedSize_ScanListData = 298, PackedSize_CBData = 52, PackedSize_ContactData = 109,
                      PackedSize_CallLogData = 44, PackedSize_SMSData = 306, PackedSize_FMData = 30,
                      PackedSize_RecordInfoData = 46, PackedSize_GCallData = 297, PackedSize_OldGCallData = 82,
                      PackedSize_EMG_CodeData = 8, PackedSize_Tone2_DecodeData = 53, PackedSize_ToneTipData = 120,
                      PackedSize_OptionalExData = 142, PackedSize_DcfChannelData = 214, PackedSize_DcfPersonData = 37,
                      PackedSize_DcfContactData = 172, PackedSize_DcfAprsData = 145, PackedSize_DcfStartData = 106;

// The family's contact database holds this many entries.
constexpr int DcfContactCapacity = 200000;
// A packed-contact section's length L lies within 1 - 44,500,001.
constexpr Long MaxPackedContactsLen = 44500001;

// ---------------------------------------------------------------- .dcf records

struct DcfChannelData {
    // Fields are declared in the order the walk takes them, so reordering or changing a width here
    // changes the file layout.
    Integer ID = 0, Valid = 0;
    double RX_Fre = 0;
    Integer Dup = 0;
    double Offset_Fre = 0;
    Integer Type = 0, Power = 0, WN = 0, Invert = 0, OVIE = 0, OacsuSet = 0, TalkAround = 0, Dec_Type = 0,
            Dec_CTCSS = 0, Dec_DCS = 0, Enc_Type = 0, Enc_CTCSS = 0, Enc_DCS = 0, Define_CTCSS = 0;
    // Call_ID is a Long between two Integer runs; the walk keeps this exact mix of widths.
    Long Call_ID = 0;
    Integer Own_ID = 0, Ptt_ID = 0, RepLock = 0, SQLCON = 0, ScanList = 0, GroupID = 0, RPGA = 0, RPGRCODE_2T = 0,
            RPGRCODE_5T = 0, DTMFCode = 0, CC = 0, Slot = 0, TDMA = 0, TRUNK = 0, BS_Mode = 0, EMG_Key = 0,
            Alone = 0, Reserved_EMG_Code = 0, EMG_Kind = 0;
    // A 16-character name, walked after EMG_Kind and before the two index fields and
    // R2ToneDecGroup.
    FixedText<16> Name;
    Long Call_ID_Index = 0;
    Integer GroupID_Index = 0;
    Integer R2ToneDecGroup = 0;
    // The last kept fields; the walk follows them with 93 reserved bytes that the record does not
    // hold.
    Byte link_measure = 0, simplex = 0, DigiAprsUpDate = 0, DigiAprsUpNum = 0, rec_only = 0;
};

// The walk adds 10 reserved bytes after Reserved_Name to reach PackedSize_DcfPersonData.
struct DcfPersonData {
    Integer ID = 0, Valid = 0;
    Long Code = 0;
    Integer CC = 0;
    FixedText<16> Name;
    FixedText<1> Reserved_Name;
};

// ContactData in packed form, then 63 reserved bytes.
struct DcfContactData : ContactData {};

// The option part of the .dcf header, with a field set and order of its own. Its walk inserts
// unnamed reserved runs of 2, 1, 2 and 2 bytes that are not kept here.
struct DcfOptionData {
    Integer Beep = 0, DSP = 0, KeyLock = 0, AutoPowerOff = 0, TOT = 0, Language = 0, StartDspSet = 0, Password = 0,
            Step = 0, SQL1 = 0, SQL2 = 0, PowerSave = 0, VOX = 0, VOX_Delay = 0, ScanType = 0, MicLevel = 0;
    // "PF1_S", "PF2_S", "PF3_S", "P1_S", "P2_S", "PF1_L", "PF2_L", "PF3_L", "P1_L", "P2_L"
    Integer SideKeys[10] = {};
    Integer RMV1 = 0, RMV2 = 0, STE_Type = 0, STE_Freq = 0, GroupTalkHold = 0, PersonTalkHold = 0, PreWave = 0,
            Preamble = 0, Work_FMCH = 0, FM_VFO = 0, Work_Zone1 = 0, Work_Zone2 = 0, FM_En = 0, Record_En = 0,
            FailAlarm = 0, MonType = 0, Lightness = 0, AutoBKLightTime = 0, Gps = 0, MsgRing = 0, FreqDis = 0,
            FmMon = 0, MainState = 0, SubMode = 0, TBST = 0, CallRing = 0, TmZone = 0, TalkTips = 0, OverVoice = 0,
            VoxHeadset = 0;
    // Start_Char, Reserved_Text and Password_Char are walked back to back, then 2 reserved bytes
    // follow before Voice_Note.
    FixedText<14> Start_Char;
    FixedText<2> Reserved_Text;
    FixedText<8> Password_Char;
    Integer Voice_Note = 0, SqOnVoice = 0, IdleWait = 0, MissCallFilter = 0, Boot_Sound = 0, TalkOverPoint = 0,
            MaxVol = 0;
    // One reserved byte lies between DigiStunKillEn and RemoteMoniEn in the file.
    Byte DigiStunKillEn = 0, RemoteMoniEn = 0, GpsReplyEn = 0, ContactOutSetEn = 0;
    FixedText<14> Start_Char2;
    Byte PfLongTime = 0, VolNoteEn = 0, AutoRepeater = 0, DigiMoni = 0, AprsUpDate = 0;
    double AprsTxFreq = 0;
    Byte ManDownWait = 0, AnaHoldTime = 0, DateDisKind = 0;
    float VfoScanFreq0 = 0, VfoScanFreq1 = 0, VfoScanFreq2 = 0, VfoScanFreq3 = 0;
    // Walked as one run of byte fields ending with BookOwnId, then 2 reserved bytes come before
    // the five flags below.
    Byte UhfAutoRep = 0, VhfAutoRep = 0, CurTalkPathHold = 0, PriZoneA = 0, PriZoneB = 0, EnSoundEffect = 0,
         MsgOacsuSet = 0, DigiMoniCc = 0, DigiMoniId = 0, DigiMoniSlot = 0, LastCallDis = 0, EarMaxVol = 0,
         GpsTextUsed = 0, RecordDelay = 0, CallModeDisKind = 0, CallSignRedDis = 0, MeasurePeriod = 0,
         MenuDisWorkContact = 0, KeyVoiceSet = 0, DisUnitSet = 0, Knob_Lock = 0, Keyboard_Lock = 0,
         SideKey_Lock = 0, TxLastCallDis = 0, ForcedLock = 0, SmsFormat = 0, AutoRepeaterB = 0, BookOwnId = 0;
    // The same five layout flags that OptionData ends with, also last in this part.
    Byte Scan_Pri_Current = 0, GroupCallS_Ext = 0, Contact_Compression = 0, RX_Contact_Compression = 0,
         File_Optimization = 0;
};

// AlarmData with a .dcf contact record as its call target.
struct DcfAlarmData {
    // Same field order as AlarmData's walk, with Set here where AlarmData has Set1.
    Integer AnaKind = 0, ToneType = 0, Tone_ID = 0, Time = 0, Tx_Time = 0, Rx_Time = 0, AnaChan = 0, Set = 0,
            Cycle = 0, DigiKind = 0, DigiChan = 0, Digi_Time = 0, Digi_Tx_Time = 0, Digi_Rx_Time = 0, Digi_Set = 0,
            Digi_Cycle = 0, AloneTime = 0, AloneProTime = 0, AloneAck = 0, DigiAlarmRevEn = 0;
    // Walked as a .dcf contact with its 63 reserved bytes. That walk casts to ContactData, keeping
    // const, so that ContactData's io is chosen; calling io on the DcfContactData itself would
    // select its own overload again.
    DcfContactData AlarmContact;
    // Four 250-character texts, walked in this order after the contact.
    FixedText<250> SMS_Str, D_Stun_Str, D_Kill_Str, D_Awake_Str;
};

// Hot keys in a .dcf header of either form and in this radio's older header; the current header
// walks 24.
constexpr int DcfHotKeyCount = 18;
struct DcfOneKeyData {
    // Walked first by oneKey, each entry as Kind then Call_ID.
    QuickCallEntry QiuckCall[4];
    StatusInfoEntry StatusInformation[32];
    // Exactly DcfHotKeyCount entries, so oneKey with hotKeys 18 covers the whole array.
    OneKeyEntry OneKeys[DcfHotKeyCount];
};

// Walked by dcfHeader through headerParts in declaration order; Model and Version are the strings
// IsDcfFileModel checks.
struct DcfHeader {
    FixedText<8> Model;
    Integer Band = 0;
    FixedText<4> Version;
    Tone5Data Tone5;       // stored with 7 reserved bytes after DecodeFlags
    DTMFData DTMF;
    Tone2Data Tone2;
    DcfOptionData Option;
    DcfAlarmData Alarm;
    DcfOneKeyData OneKey;
};

// The APRS record of a .dcf; its walk adds 100 reserved bytes at the end.
struct DcfAprsData {
    Integer AprsTxSpace = 0, AprsFixTime = 0, FixPoinsion = 0, LatiDegree = 0, LatiMinInt = 0, LatiMinMark = 0,
            LatiKind = 0, LongtiDegree = 0, LongtiMinInt = 0, LongtiMinMark = 0, LongtiKind = 0;
    Byte AprsTxPower = 0;
    // Eight channel numbers, walked as one array.
    Integer DigiUpChan[8] = {};
    Long DigiUpId = 0;
    Byte DigiUpAttr = 0;
    Byte DigiAprsSlot = 0;
};

// Six start-up bytes, then 100 reserved bytes; if each Byte packs to one byte, that gives the 106
// of PackedSize_DcfStartData.
struct DcfStartData {
    Byte StartChUse = 0, StartZone1 = 0, StartZone2 = 0, StartCurChan1 = 0, StartCurChan2 = 0,
         LastHeardChanSet = 0;
};

// The model check of a .dcf head: 1 when the model (trimmed) is not "KESTRIN", 2 when
// the version is not "V100", "V101" or "V102", else 0.
int IsDcfFileModel(const QByteArray& model, const QByteArray& version);

// ---------------------------------------------------------------- this radio's records

// io(s, r) for a record r of Type, const (writing) or not (reading or writing).
#define VELMO_PACKED(Type, ...)                                                                                  \
    template <class S, class R>                                                                                  \
        requires std::is_same_v<std::remove_const_t<R>, Type>                                                    \
    void io(S& s, R& r)                                                                                          \
    {                                                                                                            \
        __VA_ARGS__                                                                                              \
    }

// VELMO_PACKED gives each record its own io overload, selected by exact type through the requires
// clause; a const record is accepted so that a writer can take it. The channel walk is defined
// with CHData itself, and this overload only routes io to it, so every record is walked through
// the same io call.
VELMO_PACKED(CHData, CHData::fields(s, r);)

VELMO_PACKED(PersonData, s(r.ID); s(r.Valid); s(r.Code); s(r.CC); s(r.Name); s(r.Reserved_Name);)
VELMO_PACKED(ZoneData, s(r.ID); s(r.Valid); s(r.CH_Count); s(r.CH_Index); s(r.CurWorkCH); s(r.CurWorkCH_Sub);
             s(r.Reserved1); s(r.ZoneName); s(r.Reserved2); s(r.Reserved3);)
VELMO_PACKED(ScanListData, s(r.ID); s(r.Valid); s(r.Name); s(r.Reserved_Name); s(r.ScanSet.Scn_Mode);
             s(r.ScanSet.Scn_PriorityCh); s(r.ScanSet.Scn_PriorityCH1); s(r.ScanSet.Scn_PriorityCH2);
             s(r.ScanSet.Scn_RevertCh); s(r.ScanSet.Scn_LookBackTimeA); s(r.ScanSet.Scn_LookBackTimeB);
             s(r.ScanSet.Scn_DropoutDelay); s(r.ScanSet.Scn_DwellTime); s(r.CHs.CH_Count); s(r.CHs.Zone_Index);
             s(r.CHs.CH_Index); s(r.Reserved);)
VELMO_PACKED(CBData, s(r.ID); s(r.Valid); s(r.CallID); s(r.Num); s(r.CBName); s(r.Reserved_Name); s(r.Reserved);)
VELMO_PACKED(ContactData, s(r.ID); s(r.Valid); s(r.Call_Type); s(r.Name); s(r.Reserved_Name); s(r.City);
             s(r.Reserved_City); s(r.Code); s(r.Ring); s(r.CallSign); s(r.Reserved_CallSign); s(r.Prov);
             s(r.Reserved_Prov); s(r.Country); s(r.Reserved_Country); s(r.Remarks); s(r.Reserved_Remarks);
             s(r.MyFriend);)
VELMO_PACKED(CallLogData, s(r.ID); s(r.Valid); s(r.CallNumber); s(r.Reserved1); s(r.LogYear); s(r.LogMonth);
             s(r.LogDay); s(r.LogHour); s(r.LogMinute); s(r.LogSecond); s(r.LogDuration); s(r.Reserved2);)
VELMO_PACKED(SMSData, s(r.ID); s(r.Valid); s(r.Type); s(r.Readed); s(r.NextIndex); s(r.NoteAdd); s(r.Seq);
             s(r.SectorNum); s(r.Duration); s(r.Size); s(r.Attr); s(r.Code); s(r.Reserved1); s(r.Context);
             s(r.Reserved2);)
VELMO_PACKED(FMData, s(r.ID); s(r.Valid); s(r.Scan); s(r.RxFre); s(r.Reserved);)
// Two bytes more in the dumps than the record's fields: kept as reserved.
VELMO_PACKED(RecordInfoData, s(r.ID); s(r.Valid); s(r.RecValue1); s(r.RecValue2); s(r.RecValue3); s(r.RecValue4);
             s(r.RecYear); s(r.RecMonth); s(r.RecDay); s(r.RecHour); s(r.RecMinute); s(r.RecSecond);
             s(r.RecValue5); s(r.CallerID); s(r.Reserved); s.zeros(2);)
VELMO_PACKED(GCallData, s(r.ID); s(r.Valid); s(r.G_Name); s(r.G_Count); s(r.G_Call);)
VELMO_PACKED(OldGCallData, s(r.ID); s(r.Valid); s(r.Name); s(r.Count); s(r.Members);)
VELMO_PACKED(EMG_CodeData, s(r.Code_N); s(r.Code_E);)
VELMO_PACKED(Tone2_DecodeData, s(r.ID); s(r.Valid); s(r.FirstTone); s(r.SecondTone); s(r.Decode_ACK);
             s(r.ToneShow); s(r.Reserved);)
VELMO_PACKED(ToneTipData, for (auto& st : r.Steps) { s(st.Freq); s(st.Duration); })
// The dumps hold 48 of the 50 reserved bytes.
VELMO_PACKED(OptionalExData, s(r.AutoRepFreq0); s(r.AutoRepFreq1); s(r.AutoRepFreq2); s(r.AutoRepFreq3);
             for (auto* b : {&r.AutoRepeaterB, &r.BookOwnId, &r.StartChUse, &r.StartZone1, &r.StartZone2,
                             &r.StartCurChan1, &r.StartCurChan2, &r.CurRoamZone, &r.BsModeCheck, &r.TimeBsCheck,
                             &r.BsCheckTimes, &r.FixRomanStartOp, &r.TxDimWait, &r.DiviDisEn, &r.LastHeardChanSet,
                             &r.ChanNameColour, &r.OutRepNote, &r.RxDimWait, &r.TimeRoamOn, &r.OutNoteTimes,
                             &r.TimeTotForbid, &r.VOX, &r.VoxDelay, &r.BhtHoldTime, &r.HandSpkPath,
                             &r.CallSignRedDis, &r.DisUnitSet, &r.BhtPttHold, &r.PttSleepTime, &r.FanCtrl,
                             &r.CurWxChan, &r.GpsMode, &r.DialGroupHold, &r.DialPrivateHold, &r.KeyPushS,
                             &r.KeyPushL, &r.ChanNameColourB, &r.WorkCharDisColour, &r.DigiEmgKind, &r.comVersion,
                             &r.bkpic, &r.TotPreEn, &r.BhtHoldDelay, &r.SteTime, &r.HandOpMode, &r.ZoneNameColour,
                             &r.ZoneNameColourB, &r.AutoPowerOffType, &r.ExSMSFormat, &r.AmVfo, &r.AmWorkCH,
                             &r.AmSwitch, &r.AmLevel, &r.DisplayBits, &r.IdleChanTone2, &r.DisplayFormat,
                             &r.MicLevel2, &r.SetupMenu, &r.PreventEnroll, &r.EnrollingZone, &r.Resetting,
                             &r.FmBand}) s(*b);
             for (int i = 0; i < 48; ++i) s(r.Reserved[i]);)

// The audio of one recording: its length as an Integer, then a byte list (a dimension
// count of 0 or 1; for one dimension an element count and a lower bound, then the bytes).
template <class S, class R>
    requires std::is_same_v<std::remove_const_t<R>, RecordVoiceData>
void io(S& s, R& r)
{
    // Direction matters here because the byte count comes from the file on read and from
    // VoiceBytes on write.
    if constexpr (S::reading) {
        s.i16Of(r.VoiceLength);
        Integer dims = 0;
        s(dims);
        // A zero-dimension list means no audio, so VoiceBytes is emptied and nothing more is read
        // for this recording.
        if (dims == 0) {
            r.VoiceBytes.clear();
            return;
        }
        // Any dimension count other than 0 or 1, negative included, is rejected.
        if (dims != 1) s.fail("recording audio with " + std::to_string(dims) + " dimensions");
        Long count = 0, lower = 0;
        s(count);
        s(lower);
        // The sign is checked before the cast to size_t, so a count of −1 cannot wrap to a huge
        // size and pass. A count of 5000 with 3000 bytes left fails as well.
        if (count < 0 || static_cast<std::size_t>(count) > s.left())
            s.fail("recording audio of " + std::to_string(count) + " bytes beyond the file");
        // Copies exactly count bytes; the lower bound read above is not used.
        const auto b = s.raw(static_cast<std::size_t>(count));
        r.VoiceBytes.assign(b.begin(), b.end());
    } else {
        s.i16Of(r.VoiceLength);
        // Empty audio is written as zero dimensions with no count or bound, which the read branch
        // turns back into an empty list.
        const Integer dims = r.VoiceBytes.empty() ? 0 : 1;
        s(dims);
        if (dims == 0) return;
        // One dimension: the element count, then a lower bound of 0, then the bytes themselves.
        s(static_cast<Long>(r.VoiceBytes.size()));
        s(Long(0));
        s.raw(r.VoiceBytes);
    }
}

// ---------------------------------------------------------------- settings parts

// reserved: 8 in this radio's header, 7 in the .dcf header.
template <class S, class T>
void tone5(S& s, T& t, int reserved)
{
    // Every field before the reserved run is shared by both header kinds; only the run length
    // differs.
    s(t.Ptt_ID); s(t.UncodeAck); s(t.UncodeToneSet); s(t.UncodeToneCount); s(t.UncodeToneLong);
    s(t.UncodeTones_Reserved);
    s(t.EncodeDelay); s(t.EndTM); s(t.LockOutTM); s(t.UncodeResetTime);
    s(t.FirstDelay); s(t.Beep); s(t.ANI_InterChar); s(t.StopTimeCode); s(t.StopTime); s(t.DecodeTime);
    s(t.FirstDelayAfterStop); s(t.UncodeTones2); s(t.DecodeFlags);
    // reserved must not exceed the length of t.Reserved; the callers pass 8 or 7.
    for (int i = 0; i < reserved; ++i) s(t.Reserved[i]);
    // Each secondary decode entry is walked as type, ack, count, tones, show text and reserved
    // field.
    for (auto& c : t.Tone5Infomation2) {
        s(c.CodeType); s(c.UncodeAck); s(c.ToneCount); s(c.Tones); s(c.ToneShow); s(c.Reserved);
    }
    // The start code, the end code and each numbered 5-tone code share one layout, so one lambda
    // walks them all, in this order.
    auto code = [&](auto& c) {
        s(c.ID); s(c.Valid); s(c.CodeType); s(c.ToneSet); s(c.ToneCount); s(c.ToneLong); s(c.Tones); s(c.ToneShow);
        s(c.Reserved);
    };
    code(t.Tone5InfoStart);
    code(t.Tone5InfoEnd);
    for (auto& c : t.Tone5Info) code(c);
    // The last field of the 5-tone part; DTMF follows directly.
    s(t.CurTone5DefineTS);
}

// Each DTMF code is walked as Code then Length. The encode table comes first, then the start, end,
// kill and stun codes, then the single settings.
VELMO_PACKED(DTMFData, auto code = [&](auto& c) { s(c.Code); s(c.Length); };
             for (auto& c : r.DTMFEncInfo) code(c);
             code(r.DTMFEncStart); code(r.DTMFEncEnd); code(r.DTMFKill); code(r.DTMFStun);
             s(r.InterCode); s(r.GroupCode); s(r.UncodeAck); s(r.DTMF_TM); s(r.EncodeDelay); s(r.DTMF_DECTM);
             s(r.DTMFID); s(r.DTMF_Beep); s(r.DTMF_ENDTM); s(r.DTMF_LOCKOUTTM); s(r.DTMFSpeed); s(r.PTTID);
             s(r.D_Code); s(r.Reserved);)
VELMO_PACKED(Tone2Data, s(r.Decode_FirstTone); s(r.Decode_SecondTone); s(r.Decode_ACK); s(r.Tone1); s(r.Tone2);
             s(r.LongTone); s(r.Interval); s(r.ResetTime); s(r.Beep); s(r.DecodeType); s(r.Reserved);
             for (auto& c : r.tone2inf) {
                 // Each 2-tone decode entry is walked after the part's own fields.
                 s(c.ID); s(c.Valid); s(c.FirstTone); s(c.SecondTone); s(c.ToneShow); s(c.Reserved);
             })
// The dumps hold 30 of the 33 reserved bytes (the part is 239 bytes; the five layout
// flags are its last bytes).
VELMO_PACKED(OptionData,
             for (auto* v : {&r.Beep, &r.DSP, &r.KeyLock, &r.AutoPowerOff, &r.TOT, &r.Language, &r.StartDspSet,
                             &r.Password, &r.Step, &r.SQL1, &r.SQL2, &r.ScanType, &r.MicLevel, &r.RMV1, &r.RMV2,
                             &r.STE_Type, &r.STE_Freq, &r.GroupTalkHold, &r.PersonTalkHold, &r.PreWave,
                             &r.Preamble, &r.Work_FMCH, &r.FM_VFO, &r.Work_Zone1, &r.Work_Zone2, &r.FM_En,
                             &r.Record_En, &r.MonType, &r.Lightness, &r.AutoBKLightTime, &r.Gps, &r.MsgRing,
                             &r.FreqDis, &r.FmMon, &r.MainState, &r.SubMode, &r.TBST, &r.CallRing, &r.TmZone,
                             &r.TalkTips, &r.OverVoice, &r.SqOnVoice, &r.IdleWait, &r.MissCallFilter,
                             &r.Boot_Sound, &r.TalkOverPoint, &r.MaxVol}) s(*v);
             for (auto* b : {&r.DigiStunKillEn, &r.RemoteMoniEn, &r.GpsReplyEn, &r.PfLongTime, &r.VolNoteEn,
                             &r.AutoRepeater, &r.DigiMoni, &r.DigiMoniCc, &r.DigiMoniId, &r.DigiMoniSlot,
                             &r.LastCallDis, &r.AnaHoldTime, &r.DateDisKind, &r.GpsTextUsed, &r.EnSoundEffect})
                 s(*b);
             s(r.Reserved1); s(r.VfoScanFreq0); s(r.VfoScanFreq1); s(r.VfoScanFreq2); s(r.VfoScanFreq3);
             for (auto* b : {&r.UhfAutoRep, &r.VhfAutoRep, &r.CurTalkPathHold, &r.PriZoneA, &r.PriZoneB,
                             &r.RecordDelay, &r.CallModeDisKind, &r.BlueToothOn, &r.MicInBlueTooth,
                             &r.SpkInBlueTooth, &r.WtRecordNote, &r.MeasurePeriod, &r.BhtMicGain, &r.BhtSpkGain,
                             &r.ChanNumDisKind, &r.MenuDisWorkContact, &r.WanderPerod, &r.Ext_Opt1,
                             &r.WanderEffectWait, &r.Ext_Opt2}) s(*b);
             s(r.KeyFunc); s(r.Start_Char); s(r.Start_Char2); s(r.Password_Char);
             for (int i = 0; i < 30; ++i) s(r.Reserved2[i]);
             s(r.Scan_Pri_Current); s(r.GroupCallS_Ext); s(r.Contact_Compression); s(r.RX_Contact_Compression);
             s(r.File_Optimization);)
VELMO_PACKED(AlarmData,
             for (auto* v : {&r.AnaKind, &r.ToneType, &r.Tone_ID, &r.Time, &r.Tx_Time, &r.Rx_Time, &r.AnaChan,
                             &r.Set1, &r.Cycle, &r.DigiKind, &r.DigiChan, &r.Digi_Time, &r.Digi_Tx_Time,
                             &r.Digi_Rx_Time, &r.Digi_Set, &r.Digi_Cycle, &r.AloneTime, &r.AloneProTime,
                             &r.AloneAck, &r.DigiAlarmRevEn}) s(*v);
             io(s, r.AlarmContact); s(r.SMS_Str); s(r.D_Stun_Str); s(r.D_Kill_Str); s(r.D_Awake_Str);)

// Quick calls, status messages and the first `hotKeys` hot keys.
template <class S, class T>
void oneKey(S& s, T& o, int hotKeys)
{
    // All four quick calls and all 32 status messages are always walked; only the hot keys are cut
    // to a count.
    for (auto& q : o.QiuckCall) { s(q.Kind); s(q.Call_ID); }
    for (auto& m : o.StatusInformation) { s(m.Valid); s(m.ID); s(m.Content); }
    // Hot keys past hotKeys are not touched, so on read they keep what the record held. hotKeys
    // must not exceed the array length, which is 18 in the .dcf header.
    for (int i = 0; i < hotKeys; ++i) {
        auto& k = o.OneKeys[i];
        s(k.Kind); s(k.MenuType); s(k.CallAttr); s(k.CallList); s(k.CallKind); s(k.Content_ID);
        s(k.Call_ID_Index); s(k.Content_Index);
    }
}

// A settings header: Model, Band, Version (the older form: then 400 unused bytes), the
// 5-tone part with its reserved run, DTMF, 2-tone, options, alarm, quick calls, status
// messages and the first hot keys.
template <class S, class H>
void headerParts(S& s, H& h, bool older, int tone5Reserved, int hotKeys)
{
    // The order is fixed and must match the file byte for byte; any change here shifts every later
    // part of both header kinds.
    s(h.Model); s(h.Band); s(h.Version);
    // The older form's 400 bytes sit between Version and the 5-tone part, which is why the layout
    // flags move by 400 in an older header.
    if (older) s.zeros(OldHeaderGap);
    tone5(s, h.Tone5, tone5Reserved);
    io(s, h.DTMF);
    io(s, h.Tone2);
    io(s, h.Option);
    // io is chosen by the exact type of h.Alarm, so each header kind gets its own alarm walk.
    io(s, h.Alarm);
    oneKey(s, h.OneKey, hotKeys);
}

// This radio's settings header. The older form has 18 hot keys: hot keys 18 to 23 keep
// what the record held.
template <class S, class R>
    requires std::is_same_v<std::remove_const_t<R>, RadioSettingsData>
void settingsHeader(S& s, R& h, bool older)
{
    // Current form: 8 reserved 5-tone bytes and 24 hot keys. Older form: 18 hot keys plus the
    // 400-byte gap.
    headerParts(s, h, older, 8, older ? DcfHotKeyCount : 24);
}

// ---------------------------------------------------------------- .dcf records

VELMO_PACKED(DcfChannelData, s(r.ID); s(r.Valid); s(r.RX_Fre); s(r.Dup); s(r.Offset_Fre);
             for (auto* v : {&r.Type, &r.Power, &r.WN, &r.Invert, &r.OVIE, &r.OacsuSet, &r.TalkAround, &r.Dec_Type,
                             &r.Dec_CTCSS, &r.Dec_DCS, &r.Enc_Type, &r.Enc_CTCSS, &r.Enc_DCS, &r.Define_CTCSS}) s(*v);
             s(r.Call_ID);
             for (auto* v : {&r.Own_ID, &r.Ptt_ID, &r.RepLock, &r.SQLCON, &r.ScanList, &r.GroupID, &r.RPGA,
                             &r.RPGRCODE_2T, &r.RPGRCODE_5T, &r.DTMFCode, &r.CC, &r.Slot, &r.TDMA, &r.TRUNK,
                             &r.BS_Mode, &r.EMG_Key, &r.Alone, &r.Reserved_EMG_Code, &r.EMG_Kind}) s(*v);
             s(r.Name); s(r.Call_ID_Index); s(r.GroupID_Index); s(r.R2ToneDecGroup); s(r.link_measure);
             s(r.simplex); s(r.DigiAprsUpDate); s(r.DigiAprsUpNum); s(r.rec_only); s.zeros(93);)
VELMO_PACKED(DcfPersonData, s(r.ID); s(r.Valid); s(r.Code); s(r.CC); s(r.Name); s(r.Reserved_Name); s.zeros(10);)
VELMO_PACKED(DcfContactData, io(s, static_cast<std::conditional_t<std::is_const_v<R>, const ContactData, ContactData>&>(r));
             s.zeros(63);)
VELMO_PACKED(DcfOptionData,
             for (auto* v : {&r.Beep, &r.DSP, &r.KeyLock, &r.AutoPowerOff, &r.TOT, &r.Language, &r.StartDspSet,
                             &r.Password, &r.Step, &r.SQL1, &r.SQL2, &r.PowerSave, &r.VOX, &r.VOX_Delay,
                             &r.ScanType, &r.MicLevel}) s(*v);
             s(r.SideKeys);
             for (auto* v : {&r.RMV1, &r.RMV2, &r.STE_Type, &r.STE_Freq, &r.GroupTalkHold, &r.PersonTalkHold,
                             &r.PreWave, &r.Preamble, &r.Work_FMCH, &r.FM_VFO, &r.Work_Zone1, &r.Work_Zone2,
                             &r.FM_En, &r.Record_En, &r.FailAlarm, &r.MonType, &r.Lightness, &r.AutoBKLightTime,
                             &r.Gps, &r.MsgRing, &r.FreqDis, &r.FmMon, &r.MainState, &r.SubMode, &r.TBST,
                             &r.CallRing, &r.TmZone, &r.TalkTips, &r.OverVoice, &r.VoxHeadset}) s(*v);
             s(r.Start_Char); s(r.Reserved_Text); s(r.Password_Char); s.zeros(2);
             for (auto* v : {&r.Voice_Note, &r.SqOnVoice, &r.IdleWait, &r.MissCallFilter, &r.Boot_Sound,
                             &r.TalkOverPoint, &r.MaxVol}) s(*v);
             s(r.DigiStunKillEn); s.zeros(1); s(r.RemoteMoniEn); s(r.GpsReplyEn); s(r.ContactOutSetEn);
             s(r.Start_Char2); s.zeros(2);
             for (auto* b : {&r.PfLongTime, &r.VolNoteEn, &r.AutoRepeater, &r.DigiMoni, &r.AprsUpDate}) s(*b);
             s(r.AprsTxFreq); s(r.ManDownWait); s(r.AnaHoldTime); s(r.DateDisKind);
             s(r.VfoScanFreq0); s(r.VfoScanFreq1); s(r.VfoScanFreq2); s(r.VfoScanFreq3);
             for (auto* b : {&r.UhfAutoRep, &r.VhfAutoRep, &r.CurTalkPathHold, &r.PriZoneA, &r.PriZoneB,
                             &r.EnSoundEffect, &r.MsgOacsuSet, &r.DigiMoniCc, &r.DigiMoniId, &r.DigiMoniSlot,
                             &r.LastCallDis, &r.EarMaxVol, &r.GpsTextUsed, &r.RecordDelay, &r.CallModeDisKind,
                             &r.CallSignRedDis, &r.MeasurePeriod, &r.MenuDisWorkContact, &r.KeyVoiceSet,
                             &r.DisUnitSet, &r.Knob_Lock, &r.Keyboard_Lock, &r.SideKey_Lock, &r.TxLastCallDis,
                             &r.ForcedLock, &r.SmsFormat, &r.AutoRepeaterB, &r.BookOwnId}) s(*b);
             s.zeros(2);
             s(r.Scan_Pri_Current); s(r.GroupCallS_Ext); s(r.Contact_Compression); s(r.RX_Contact_Compression);
             s(r.File_Optimization);)
VELMO_PACKED(DcfAlarmData,
             for (auto* v : {&r.AnaKind, &r.ToneType, &r.Tone_ID, &r.Time, &r.Tx_Time, &r.Rx_Time, &r.AnaChan,
                             &r.Set, &r.Cycle, &r.DigiKind, &r.DigiChan, &r.Digi_Time, &r.Digi_Tx_Time,
                             &r.Digi_Rx_Time, &r.Digi_Set, &r.Digi_Cycle, &r.AloneTime, &r.AloneProTime,
                             &r.AloneAck, &r.DigiAlarmRevEn}) s(*v);
             io(s, r.AlarmContact); s(r.SMS_Str); s(r.D_Stun_Str); s(r.D_Kill_Str); s(r.D_Awake_Str);)
VELMO_PACKED(DcfAprsData,
             for (auto* v : {&r.AprsTxSpace, &r.AprsFixTime, &r.FixPoinsion, &r.LatiDegree, &r.LatiMinInt,
                             &r.LatiMinMark, &r.LatiKind, &r.LongtiDegree, &r.LongtiMinInt, &r.LongtiMinMark,
                             &r.LongtiKind}) s(*v);
             s(r.AprsTxPower); s(r.DigiUpChan); s(r.DigiUpId); s(r.DigiUpAttr); s(r.DigiAprsSlot); s.zeros(100);)
VELMO_PACKED(DcfStartData, s(r.StartChUse); s(r.StartZone1); s(r.StartZone2); s(r.StartCurChan1);
             s(r.StartCurChan2); s(r.LastHeardChanSet); s.zeros(100);)

#undef VELMO_PACKED

// The .dcf header; the older form has 400 unused bytes after Version.
template <class S, class R>
    requires std::is_same_v<std::remove_const_t<R>, DcfHeader>
void dcfHeader(S& s, R& h, bool older)
{
    // 7 reserved 5-tone bytes and 18 hot keys in either form; only the gap depends on older.
    headerParts(s, h, older, 7, DcfHotKeyCount);
}

// The packed size of a record (for the tests and for length checks).
template <class R>
std::size_t packedSize(const R& r = R{})
{
    // Writes a default-valued record and counts the bytes it produced. For example, a
    // DcfContactData gives the ContactData bytes plus 63, which matches 172 when ContactData packs
    // to 109.
    std::vector<std::uint8_t> b;
    PackedWriter w(b);
    io(w, r);
    return b.size();
}

} // namespace velmo::legacy
