/*
 * Describes every control of the optional-settings pages in one table and moves values between
 * those controls and a working copy of the radio settings. Each list control names a 16-bit, byte
 * or single-bit field by offset in one of three settings structures. Its rows come either from a
 * compact row-text notation or from codeplug data such as zones, channels and key functions.
 * TakeOptWork copies the settings into an OptWork, InitOptChoiceLists fills the rows,
 * ShowOptionData selects the row of each stored value, and ChooseOption and StoreOptionTexts write
 * lists and text boxes back into that copy. CommitOptional copies the working copy into the
 * codeplug, while OptVisible, OptListEnabled and LeaveOptionList decide which lists show, which
 * accept input and which pairs of choices are refused.
 */
#include "model/OptionalSettings.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/TextCodec.h"
#include "platform/Lang.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace velmo::opt {

namespace {

// Looks up the language text for a numeric key; every caption, row text and key-function name in
// this file goes through it.
QString T(int key) { return lang::other(key); }

// ---------------------------------------------------------------- field references

#define O16(f) Field{Target::Option, quint16(offsetof(OptionData, f)), Width::I16, 0}
// Each macro builds a Field from the struct it lives in, its byte offset taken with offsetof and
// its width, so ReadField and WriteField need no per-field code.
#define O8(f) Field{Target::Option, quint16(offsetof(OptionData, f)), Width::U8, 0}
// Addresses byte k of the KeyFunc array: the table uses bytes 0-9 for the short presses of the ten
// keys and bytes 10-19 for their long presses.
#define OKEY(k) Field{Target::Option, quint16(offsetof(OptionData, KeyFunc) + (k)), Width::U8, 0}
// Addresses bit n of one byte; WriteField changes only that bit, so several lists can share one
// byte.
#define OBIT(f, n) Field{Target::Option, quint16(offsetof(OptionData, f)), Width::Bit, n}
#define X8(f) Field{Target::Ex, quint16(offsetof(OptionalExData, f)), Width::U8, 0}
#define XBIT(f, n) Field{Target::Ex, quint16(offsetof(OptionalExData, f)), Width::Bit, n}
#define A8(f) Field{Target::Alias, quint16(offsetof(TalkAliasData, f)), Width::U8, 0}
// Used by the controls outside the pages that have rows but no stored field of their own.
constexpr Field NoField{};

using E = Enable;
using S = Show;

// Builds a list whose rows come from a row text; the list number is both its index into
// OptLists.list and the source of its caption key, and left/top place it on its page.
OptControl L(int list, int page, int left, int top, const char* tag, const char* rowText, Field f,
             Rule r = Rule::Index, E e = E::Always, S s = S::Always)
{
    return {Kind::List, list, page, left, top, tag, Src::RowText, rowText, f, r, e, s};
}
// Builds a list whose rows come from another source; the default Value rule means the stored
// number is the row's value, not its position.
OptControl LS(int list, int page, int left, int top, const char* tag, Src src, Field f, Rule r = Rule::Value,
              E e = E::Always, S s = S::Always)
{
    return {Kind::List, list, page, left, top, tag, src, "", f, r, e, s};
}
// Same as L but never visible: OptVisible returns false for Show::Hidden.
OptControl H(int list, int page, int left, int top, const char* tag, const char* rowText, Field f)
{
    return {Kind::List, list, page, left, top, tag, Src::RowText, rowText, f, Rule::Index, E::Always, S::Hidden};
}
// Builds a non-list control such as a text box or panel; index tells apart controls of the same
// kind, for instance the eight frequency boxes.
OptControl TB(Kind k, int index, int page, int left, int top, const char* tag, S s = S::Always)
{
    return {k, index, page, left, top, tag, Src::None, "", NoField, Rule::None, E::Always, s};
}

// Two language keys, so row 0 stores 0 and row 1 stores 1 under the Index rule.
constexpr const char* OffOn = "39006,39007";
// Thirty rows 1 to 30 each followed by the text of key 39005, then the literal '30min', then key
// 30766: 32 rows in all.
constexpr const char* HoldTimes = "1..30+39005,'30min',30766";
// A run of language keys of 30000 and more yields one row per key, seven rows here.
constexpr const char* Colours7 = "39081..39087";

// Row notation of the row texts, rows separated by ",": a number of 30000 and more is a
// language text, "a..b" of such numbers one text per key; a smaller "a..b" is a run of
// numbers, "/step" its step, decimals as written in a; "p:" before and "+s" after put a
// language text or a 'literal' around every number; 'text' is a literal row.
std::vector<OptControl> buildTable()
{
    // ShowOptionData and InitOptChoiceLists walk the controls in this order; each list number must
    // appear only once, as listPositions keeps only the last position found for a number.
    std::vector<OptControl> t;
    // Only a capacity hint; the table may grow past it.
    t.reserve(220);
    // Page 0, work mode.
    t.push_back(L(0, 0, 4320, 240, "DisplayMode", "39000,39002", O16(DSP)));
    // Enabled only while DSP is nonzero; choosing row 0 of list 0 also forces this list and list
    // 47 back to row 0.
    t.push_back(L(1, 0, 4320, 600, "VFO/MEMA", "39003,39004", O16(RMV1), Rule::Index, E::VfoMem));
    // Zone rows list only valid zones, each with its zone index as value, so the stored value
    // stays right when unused zones are skipped.
    t.push_back(LS(2, 0, 4320, 960, "MEMZoneA", Src::Zones, O16(Work_Zone1)));
    t.push_back(L(47, 0, 4320, 1320, "VFO/MEMB", "39003,39004", O16(RMV2), Rule::Index, E::VfoMem));
    t.push_back(LS(48, 0, 4320, 1680, "MEMZoneB", Src::Zones, O16(Work_Zone2)));
    t.push_back(L(41, 0, 4320, 2040, "MainChannelSet", "30087,30088", O16(MainState)));
    t.push_back(L(42, 0, 4320, 2400, "Sub-ChannelMode", OffOn, O16(SubMode)));
    // Stored as a byte in the extra settings block, not in OptionData.
    t.push_back(L(166, 0, 4320, 2760, "choose working mode", "30776,30777", X8(comVersion)));
    // Page 1, Bluetooth.
    t.push_back(L(92, 1, 4320, 240, "BT ON/OFF", OffOn, O8(BlueToothOn), Rule::Index, E::Always, S::Bluetooth));
    // Shown only when InitExt[6] is nonzero, like the other Bluetooth rows.
    t.push_back(L(93, 1, 4320, 600, "BT +int mic", OffOn, O8(MicInBlueTooth), Rule::Index, E::Always, S::Bluetooth));
    t.push_back(L(94, 1, 4320, 960, "\r\nBT +int spk", OffOn, O8(SpkInBlueTooth), Rule::Index, E::Always, S::Bluetooth));
    // A run below 30000 is a run of numbers: rows "1" to "5", stored by position, so "1" stores 0.
    t.push_back(L(97, 1, 4320, 1320, "BT MIC Gain", "1..5", O8(BhtMicGain), Rule::Index, E::Always, S::Bluetooth));
    t.push_back(L(98, 1, 4320, 1680, "\r\nBT SPK Gain", "1..5", O8(BhtSpkGain), Rule::Index, E::Always, S::Bluetooth));
    // Row 0 is the text of key 39006, rows 1-30 read "1s" to "30s" and the last row is key 30766;
    // the stored index equals the seconds for rows 1-30.
    t.push_back(L(153, 1, 4320, 2040, "BT Hold Time", "39006,1..30+'s',30766", X8(BhtHoldTime)));
    // "1.0" has one decimal, so the run is stepped in tenths: 10 to 55 by 5 gives ten rows "1.0s"
    // to "5.5s", after the literal '30ms' at row 0.
    t.push_back(L(168, 1, 4320, 2400, "BT RX Dealy", "'30ms',1.0..5.5/0.5+'s'", X8(BhtHoldDelay)));
    t.push_back(L(155, 1, 4320, 2760, "BT Ptt Hold", "30758,30759", X8(BhtPttHold)));
    // Key 30778 at row 0, then "1min" to "4min" at rows 1-4.
    t.push_back(L(156, 1, 4320, 3120, "BT Ptt Sleep Time", "30778,1..4+'min'", X8(PttSleepTime)));
    // Page 2, squelch tail elimination.
    t.push_back(L(5, 2, 4320, 240, "STETypeCTCSS", "39006,39008..39011,'55HZ'", O16(STE_Type)));
    t.push_back(L(6, 2, 4320, 600, "STEWhenNoSignal", "39006,39012,39013", O16(STE_Freq)));
    // One hundred rows "10MS" to "1000MS"; position 0 is 10 ms, and position 99 still fits the
    // byte field.
    t.push_back(L(169, 2, 4320, 960, "STEWhenNoSignal", "10..1000/10+'MS'", X8(SteTime)));
    // Page 3, broadcast radio; lists 174 to 177 lie in the AM panel.
    t.push_back(LS(7, 3, 4320, 240, "AM/FM", Src::AmFm, O16(FM_En), Rule::Index));
    // Enabled only while FM_En is 1.
    t.push_back(L(8, 3, 4320, 600, "FMVFO/MEM", "39003,39004", O16(FM_VFO), Rule::Index, E::FmOn));
    // Enabled only in FM memory mode (FM_En 1 and FM_VFO 0); rows show channel numbers from 1 and
    // store the slot index from 0.
    t.push_back(LS(9, 3, 4320, 960, "FMWorkChannel", Src::FM, O16(Work_FMCH), Rule::Value, E::FmChannel));
    t.push_back(L(40, 3, 4320, 1320, "FMMonitor", OffOn, O16(FmMon), Rule::Index, E::FmOn));
    // Index 0 is the 87.5-108 MHz band and 1 the 76-108 MHz band; CommitOptional applies a changed
    // band to the FM channels.
    t.push_back(L(188, 3, 4320, 1800, "FMMonitor", "'87.5-108MHz','76-108MHz'", X8(FmBand)));
    // The AM panel exists only when InitExt[10] is 1, the same flag that offers the AM rows of
    // list 7.
    t.push_back(TB(Kind::AmPanel, 0, 3, 2400, 2160, "", S::Am));
    // The AM lists are enabled only while FM_En is 2 or 3.
    t.push_back(L(174, 3, 2040, 240, "FMWorkChannel", "30786,30785", X8(AmVfo), Rule::Index, E::AmPanel, S::Am));
    // Also needs AmVfo 0, that is, AM memory mode.
    t.push_back(LS(175, 3, 2040, 840, "FMWorkChannel", Src::AM, X8(AmWorkCH), Rule::Value, E::AmChannel, S::Am));
    t.push_back(L(176, 3, 2040, 1440, "FMWorkChannel", "30788,30789", X8(AmSwitch), Rule::Index, E::AmPanel, S::Am));
    // Key 39006 then "1" to "5": six rows.
    t.push_back(L(177, 3, 2040, 1920, "FMWorkChannel", "39006,1..5", X8(AmLevel), Rule::Index, E::AmPanel, S::Am));
    // Page 4, power saving.
    t.push_back(L(10, 4, 4320, 240, "AutoShutdown", "39006,39014..39017", O16(AutoPowerOff)));
    t.push_back(L(173, 4, 4320, 600, "Auto ShutDown Type", "30781,30782", X8(AutoPowerOffType)));
    // Page 5, programmable keys and locks.
    t.push_back(L(13, 5, 2400, 240, "KeyLock", "39025,39026", O16(KeyLock)));
    // Tags for the ten keys in KeyFunc byte order, 1-6 then A-D.
    static const char* const shortTags[10] = {"ShortKey1", "ShortKey2", "ShortKey3", "ShortKey4", "ShortKey5",
                                              "ShortKey6", "ShortKeyA", "ShortKeyB", "ShortKeyC", "ShortKeyD"};
    static const char* const longTags[10] = {"LongKey1", "LongKey2", "LongKey3", "LongKey4", "LongKey5",
                                             "LongKey6", "LongKeyA", "LongKeyB", "LongKeyC", "LongKeyD"};
    // Lists 14-23 step down by 360 from top 600; keys 1-6 get the KeysS set and A-D the KeysA set,
    // which adds two tail functions. For k = 6: list 20, top 2760, tag ShortKeyA, KeyFunc byte 6.
    for (int k = 0; k < 10; ++k)
        t.push_back(LS(14 + k, 5, 2400, 600 + 360 * k, shortTags[k], k < 6 ? Src::KeysS : Src::KeysA, OKEY(k)));
    // Stored in KeyPushS; list 163 is disabled while this holds a function that pushes long.
    t.push_back(LS(162, 5, 2400, 4200, "ForcedLockKey1", Src::KeysF1, X8(KeyPushS)));
    // Rule::Bit leaves each row's value at its position, so Off writes bit 0 and On bit 1 of
    // Ext_Opt1.
    t.push_back(L(105, 5, 2400, 4560, "KnobLock", OffOn, OBIT(Ext_Opt1, 3), Rule::Bit));
    t.push_back(L(106, 5, 2400, 4920, "KeyboardLock", OffOn, OBIT(Ext_Opt1, 4), Rule::Bit));
    t.push_back(L(107, 5, 2400, 5280, "SideKeyLock", OffOn, OBIT(Ext_Opt1, 5), Rule::Bit));
    t.push_back(L(113, 5, 2400, 5640, "ForcedLockKey", OffOn, OBIT(Ext_Opt1, 0), Rule::Bit));
    t.push_back(L(69, 5, 2400, 6000, "LongKeyTime", "1..5", O8(PfLongTime)));
    // Lists 135-144 use KeyFunc bytes 10-19; each is enabled only when the short function of the
    // same key leaves the long press free.
    for (int k = 0; k < 10; ++k)
        t.push_back(LS(135 + k, 5, 7560, 600 + 360 * k, longTags[k], Src::KeysL, OKEY(10 + k), Rule::Value, E::LongKey));
    // Disabled while list 162 holds code 10 or 16.
    t.push_back(LS(163, 5, 7560, 4200, "ForcedLockKey1", Src::KeysF2, X8(KeyPushL), Rule::Value, E::PushLong));
    // Page 6, other.
    t.push_back(L(115, 6, 2760, 240, "Address Book is sent with its Own Code", OffOn, X8(BookOwnId)));
    // Row 0 is key 39006, then 30 to 240 seconds in steps of 30, each followed by key 39005: nine
    // rows.
    t.push_back(L(24, 6, 2760, 600, "TOT", "39006,30..240/30+39005", O16(TOT)));
    // Key 39006 then 1 to 255: 256 rows, so the largest position, 255, still fits the byte.
    t.push_back(L(146, 6, 2760, 960, "TOT rekey time", "39006,1..255", X8(TimeTotForbid)));
    t.push_back(H(167, 6, 2760, 1320, "", OffOn, X8(TotPreEn)));
    {
        // LS takes no show argument, so the hidden flag is set on the built control before it is
        // added.
        OptControl lang = LS(25, 6, 2760, 1680, "Language", Src::Language, O16(Language));
        lang.show = S::Hidden;
        t.push_back(lang);
    }
    // Ten literal rows stored by position: 0 is 2.5K and 9 is 50K.
    t.push_back(L(26, 6, 2760, 2040, "FrequencyStep", "'2.5K','5K','6.25K','8.33K','10K','12.5K','20K','25K','30K','50K'",
                  O16(Step)));
    t.push_back(L(27, 6, 2760, 2400, "SQLLevelA", "39006,1..5", O16(SQL1)));
    t.push_back(L(46, 6, 2760, 2760, "SQLLevelB", "39006,1..5", O16(SQL2)));
    t.push_back(L(43, 6, 2760, 3120, "TBST", "30089..30092", O16(TBST)));
    // A run starting at 0, so the stored position equals the seconds.
    t.push_back(L(75, 6, 2760, 3480, "Analog Call Hold Time", "0..30", O8(AnaHoldTime)));
    t.push_back(H(79, 6, 2760, 3840, "CallChannelmaintained", OffOn, O8(CurTalkPathHold)));
    // The priority-zone source adds a leading key-39006 row with value 0 and gives each zone the
    // value index + 1.
    t.push_back(LS(80, 6, 2760, 4200, "PriorityZoneA", Src::PriZones, O8(PriZoneA)));
    t.push_back(LS(81, 6, 2760, 4560, "PriorityZoneB", Src::PriZones, O8(PriZoneB)));
    t.push_back(H(147, 6, 2760, 4920, "", "39006,1..3", X8(VOX)));
    // One decimal: 5 to 30 tenths gives 26 rows "0.5" to "3.0".
    t.push_back(H(148, 6, 2760, 5280, "", "0.5..3.0/0.1", X8(VoxDelay)));
    // One of the four TalkAlias fields that CommitOptional copies back; the other alias fields are
    // never written from here.
    t.push_back(L(150, 6, 2760, 5640, "Weather Alarm", "30758,30759", A8(WxAlarm)));
    t.push_back(L(154, 6, 7560, 240, "HandSpkPath", "30767,30768", X8(HandSpkPath)));
    t.push_back(L(157, 6, 7560, 600, "Fan Open", "30770,30771,30775", X8(FanCtrl)));
    t.push_back(L(151, 6, 7560, 960, "Speaker Mode", "30761..30763", A8(SpkMode)));
    // Only one row, so position 0 is always shown for values it lists.
    t.push_back(H(165, 6, 7560, 1320, "Encryption Type", "39096", X8(DigiEmgKind)));
    t.push_back(L(158, 6, 7560, 1680, "Weather Channel", "1..10", X8(CurWxChan)));
    t.push_back(L(170, 6, 7560, 2040, "HandOpMode", "30780,30779", X8(HandOpMode)));
    t.push_back(L(184, 6, 7560, 2400, "setup menu", OffOn, X8(SetupMenu)));
    t.push_back(L(185, 6, 7560, 2760, "prevent enroll", OffOn, X8(PreventEnroll)));
    t.push_back(L(186, 6, 7560, 3120, "enrolling zone", OffOn, X8(EnrollingZone)));
    t.push_back(L(187, 6, 7560, 3480, "resetting", OffOn, X8(Resetting)));
    // Page 7, digital functions.
    t.push_back(L(30, 7, 4320, 240, "Manual Dial - Group TG Hold Time", HoldTimes, O16(GroupTalkHold), Rule::IndexPlus1));
    t.push_back(L(49, 7, 4320, 600, "Manual Dial - Private Hold Time", HoldTimes, O16(PersonTalkHold), Rule::IndexPlus1));
    t.push_back(L(160, 7, 4320, 1035, "DigaGroupCallHoldTime", HoldTimes, X8(DialGroupHold), Rule::IndexPlus1));
    t.push_back(L(161, 7, 4320, 1440, "DigaPersonCallHoldTime", HoldTimes, X8(DialPrivateHold), Rule::IndexPlus1));
    // 0 to 1000 in steps of 20, each followed by key 39022: 51 rows stored by position in a 16-bit
    // field.
    t.push_back(L(35, 7, 4320, 1800, "PrewaveTime", "0..1000/20+39022", O16(PreWave)));
    // 0 to 1200 by 20: 61 rows.
    t.push_back(L(31, 7, 4320, 2160, "WakeHeadPeriod", "0..1200/20+39022", O16(Preamble)));
    t.push_back(L(60, 7, 4320, 2520, "FilterOwnIDInMissCall", OffOn, O16(MissCallFilter)));
    t.push_back(L(64, 7, 4320, 2880, "DigitalRemoteStun/Kill", OffOn, O8(DigiStunKillEn)));
    t.push_back(L(72, 7, 4320, 3240, "DigitalMonitor", "39006,39045,39046", O8(DigiMoni)));
    t.push_back(L(84, 7, 4320, 3600, "DigitalMonitorCC", "39052,39053", O8(DigiMoniCc)));
    t.push_back(L(85, 7, 4320, 3960, "DigitalMonitorID", "39052,39053", O8(DigiMoniId)));
    t.push_back(L(86, 7, 4320, 4320, "MonitorSlotHold", OffOn, O8(DigiMoniSlot)));
    t.push_back(L(66, 7, 4320, 4680, "RemoteMonitor", OffOn, O8(RemoteMoniEn)));
    t.push_back(L(112, 7, 4320, 5040, "SMSFormat", "39070,39071,39098", X8(ExSMSFormat)));
    // Page 8, power-on.
    t.push_back(L(44, 8, 4320, 240, "Power-onInterface", "39027,39028,39049", O16(StartDspSet)));
    t.push_back(TB(Kind::CharLine, 0, 8, 4320, 600, "Power-onDisplayChar"));
    t.push_back(TB(Kind::CharLine, 1, 8, 4320, 960, "Power-onDisplayChar"));
    t.push_back(L(45, 8, 4320, 1440, "Power-onPassword", OffOn, O16(Password)));
    // Holds Password_Char; the list above is only its on/off switch.
    t.push_back(TB(Kind::Password, 0, 8, 4320, 1800, "Power-onPasswordChar"));
    // While StartChUse is 0 the four start-up lists below are disabled.
    t.push_back(L(117, 8, 4320, 2400, "Default Startup Channel", OffOn, X8(StartChUse)));
    // Zone list 118 drives channel list 119 and zone list 120 drives 121, both in ChooseOption and
    // in ShowOptionData.
    t.push_back(LS(118, 8, 4320, 2760, "Startup Zone A", Src::Zones, X8(StartZone1), Rule::Value, E::StartUp));
    // StartCh rows are not filled by InitOptChoiceLists but each time the zone is read or chosen.
    t.push_back(LS(119, 8, 4320, 3120, "Startup Channel A", Src::StartCh, X8(StartCurChan1), Rule::Value, E::StartUp));
    t.push_back(LS(120, 8, 4320, 3480, "Startup Zone B", Src::Zones, X8(StartZone2), Rule::Value, E::StartUp));
    t.push_back(LS(121, 8, 4320, 3840, "Startup Channel B", Src::StartCh, X8(StartCurChan2), Rule::Value, E::StartUp));
    // Page 9, alert tones.
    t.push_back(L(38, 9, 2280, 240, "SMSAlert", "30081,30082", O16(MsgRing)));
    t.push_back(L(51, 9, 2280, 600, "CallAlert", "30081,30082", O16(CallRing)));
    t.push_back(L(54, 9, 2280, 960, "DigiCallResetTone", OffOn, O16(OverVoice)));
    t.push_back(L(53, 9, 2280, 1320, "TalkPermit", "39006,39038..39040", O16(TalkTips)));
    // Key 39006, "1" to "8", then two keys: eleven rows.
    t.push_back(L(12, 9, 2280, 1680, "KeyTone", "39006,1..8,39079,39080", O16(Beep)));
    t.push_back(L(58, 9, 2280, 2040, "IdleChannelTone", OffOn, O16(SqOnVoice)));
    t.push_back(L(61, 9, 2280, 2400, "StartupSound", OffOn, O16(Boot_Sound)));
    t.push_back(L(70, 9, 2280, 2760, "VolumeChangePrompt", OffOn, O8(VolNoteEn)));
    t.push_back(L(181, 9, 2280, 3120, "IdleChannelTone", OffOn, X8(IdleChanTone2)));
    // Caption key 39300 + index; ToneGroupSteps reads the five steps of each group.
    t.push_back(TB(Kind::ToneGroup, 0, 9, 120, 3480, ""));
    // Shown only when InitExt[7] is nonzero; list 90 on page 14 is shown in the opposite case.
    t.push_back(L(95, 9, 7440, 240, "", OffOn, O8(WtRecordNote), Rule::Index, E::Always, S::RecordNote));
    t.push_back(TB(Kind::ToneGroup, 1, 9, 5400, 720, ""));
    t.push_back(TB(Kind::ToneGroup, 2, 9, 5400, 3480, ""));
    // Page 10, display.
    t.push_back(L(36, 10, 2400, 240, "Brightness", "1..5", O16(Lightness)));
    t.push_back(H(132, 10, 2400, 960, "", "39006,1..30", X8(RxDimWait)));
    // "5" to "60" by 5: twelve rows, so position 0 means 5.
    t.push_back(L(59, 10, 2400, 1320, "MenuExitTime", "5..60/5", O16(IdleWait)));
    t.push_back(L(76, 10, 2400, 1680, "TimeDisplay", OffOn, O8(DateDisKind)));
    t.push_back(L(87, 10, 2400, 2040, "LastCaller", "39006,39055,39056,39058", O8(LastCallDis)));
    t.push_back(L(91, 10, 2400, 2400, "CallDisplayMode", "39059,39060", O8(CallModeDisKind)));
    t.push_back(L(103, 10, 2400, 2760, "CallSignDisplayColor", Colours7, X8(CallSignRedDis)));
    t.push_back(L(62, 10, 2400, 3120, "CallEndPromptBox", OffOn, O16(TalkOverPoint)));
    t.push_back(L(99, 10, 2400, 3480, "display channel number", "39061,39062", O8(ChanNumDisKind)));
    t.push_back(L(100, 10, 2400, 3840, "CurrentContactDisplay", OffOn, O8(MenuDisWorkContact)));
    t.push_back(L(108, 10, 2400, 4200, "Standby Char Color", "39088..39095", X8(WorkCharDisColour)));
    t.push_back(L(109, 10, 2400, 4560, "Standby BK picture", "39068,39069,390690", X8(bkpic)));
    // Bit 0 of Ext_Opt2; the other bits of the byte are kept on write.
    t.push_back(L(111, 10, 2400, 4920, "Show Last Call on Launch", OffOn, OBIT(Ext_Opt2, 0), Rule::Bit));
    t.push_back(L(128, 10, 2400, 5280, "Separate Display", OffOn, X8(DiviDisEn)));
    t.push_back(L(129, 10, 2400, 5640, "CH Switching keeps Last Caller", OffOn, X8(LastHeardChanSet)));
    t.push_back(L(130, 10, 7440, 240, "Channel Name Color A", Colours7, X8(ChanNameColour)));
    t.push_back(L(164, 10, 7440, 600, "Channel Name Color B", Colours7, X8(ChanNameColourB)));
    t.push_back(L(171, 10, 7440, 960, "Zone Name Colour A", Colours7, X8(ZoneNameColour)));
    t.push_back(L(172, 10, 7440, 1320, "Zone Name Colour B", Colours7, X8(ZoneNameColourB)));
    // Each display bit is its own bit: the bits beside them stay as they are.
    t.push_back(L(178, 10, 7440, 1680, "DisplayChannelType", OffOn, XBIT(DisplayBits, 0), Rule::Bit));
    t.push_back(L(179, 10, 7440, 2040, "DisplaySlot", OffOn, XBIT(DisplayBits, 1), Rule::Bit));
    t.push_back(L(180, 10, 7440, 2400, "DisplayColor", OffOn, XBIT(DisplayBits, 2), Rule::Bit));
    // Two literal rows stored by position.
    t.push_back(L(182, 10, 7440, 2760, "DisplayFormat", "'yyyy/m/d','d/m/yyyy'", X8(DisplayFormat)));
    // Page 11, GPS and ranging.
    t.push_back(L(37, 11, 4320, 240, "GPS", OffOn, O16(Gps), Rule::Index, E::Always, S::Gps));
    t.push_back(L(67, 11, 4320, 600, "GetGPSPositioning", OffOn, O8(GpsReplyEn)));
    // "39032:" puts the text of key 39032 before every number of -12..13: 26 rows stored by
    // position, so -12 stores 0 and 0 stores 12.
    t.push_back(L(52, 11, 4320, 960, "TimeZone", "39032:-12..13", O16(TmZone)));
    // Rule::Number stores the row text as a number, so "5" to "255" store 5 to 255 directly
    // instead of their positions.
    t.push_back(L(96, 11, 4320, 1320, "RangingInterval", "5..255", O8(MeasurePeriod), Rule::Number, E::Always, S::Gps));
    t.push_back(L(104, 11, 4320, 1680, "RangingDisplay", "39065,39066", X8(DisUnitSet), Rule::Index, E::Always, S::Gps));
    t.push_back(L(89, 11, 4320, 2040, "GPSTemplateInform", OffOn, O8(GpsTextUsed), Rule::Index, E::Always, S::Gps));
    // StoreOptionTexts cuts this text to 32 bytes.
    t.push_back(TB(Kind::GpsText, 0, 11, 2520, 2400, "GPSTemplateInform", S::Gps));
    t.push_back(H(152, 11, 4320, 2880, "GPSTemplateInform", "30764,30765", A8(GpsAntMode)));
    t.push_back(L(159, 11, 4320, 3360, "GPS Mode", "30772..30774", X8(GpsMode)));
    // Page 12, VFO scan.
    t.push_back(L(28, 12, 4320, 240, "VFOScanType", "39020,39021,39041", O16(ScanType)));
    // The first four tags caption the VFO scan boxes of page 12 and the last four the
    // auto-repeater boxes of page 13.
    static const char* const freqTags[8] = {"VFOScanStartUHF", "VFOScanEndUHF", "VFOScanStartVHF", "VFOScanEndVHF",
                                            "Min Freq of AutoRepeater 1(VHF)", "Max Freq of AutoRepeater 1(VHF)",
                                            "Min Freq of AutoRepeater 1(UHF)", "Max Freq of Auto Repeater (UHF)"};
    // Box i holds VfoScanFreq i; boxes 0-1 and 2-3 are start/end pairs that LeaveFreqBox keeps
    // ascending.
    for (int i = 0; i < 4; ++i) t.push_back(TB(Kind::Freq, i, 12, 4320, 600 + 360 * i, freqTags[i]));
    // Page 13, auto repeater and roaming.
    t.push_back(L(71, 13, 2400, 240, "AutoRepeater", "39006,39050,39051", O8(AutoRepeater)));
    t.push_back(L(114, 13, 2400, 600, "Auto Repeater B", "39006,39050,39051", X8(AutoRepeaterB)));
    // Row 0 is key 39006 with value 0; each nonempty repeater frequency e follows with value e +
    // 1.
    t.push_back(LS(77, 13, 2400, 960, "AutoRepeaterUHF", Src::AutoRep, O8(UhfAutoRep)));
    t.push_back(LS(78, 13, 2400, 1320, "AutoRepeaterVHF", Src::AutoRep, O8(VhfAutoRep)));
    t.push_back(L(123, 13, 2400, 1680, "Repeater Check", OffOn, X8(BsModeCheck)));
    t.push_back(L(124, 13, 2400, 2040, "DetectionTime", "5..50/5", X8(TimeBsCheck)));
    t.push_back(L(125, 13, 2400, 2400, "Repeater Check Reconnections", "1..3", X8(BsCheckTimes)));
    t.push_back(L(131, 13, 2400, 2760, "AlertOutofRepeatRange", "39006,39077,39078", X8(OutRepNote)));
    t.push_back(L(145, 13, 2400, 3120, "AlertTimesOutofRepeat Range", "1..10", X8(OutNoteTimes)));
    t.push_back(L(133, 13, 2400, 3480, "Auto Roaming", OffOn, X8(TimeRoamOn)));
    t.push_back(L(126, 13, 2400, 3840, "TimedRoamingStartCondition", "39073,39074", X8(FixRomanStartOp)));
    // 256 rows, positions 0 to 255, which fit the byte field.
    t.push_back(L(101, 13, 2400, 4200, "Auto Roaming at Fixed Time", "1..256", O8(WanderPerod)));
    t.push_back(L(110, 13, 2400, 4560, "Roaming Effect Wait", "39006,1..30", O8(WanderEffectWait)));
    // Only valid roaming zones are listed, each with its index as value.
    t.push_back(LS(134, 13, 2400, 4920, "Roaming Zone", Src::RomaZones, X8(CurRoamZone)));
    // Boxes 4-7 at top 240, 600, 960 and 1320 of the right column.
    for (int i = 4; i < 8; ++i) t.push_back(TB(Kind::Freq, i, 13, 7560, 240 + 360 * (i - 4), freqTags[i]));
    // Shown only when BandMode is neither 0 nor 3; LeaveOptionList keeps it off while AM/FM is on,
    // and AM/FM off while it is on.
    t.push_back(L(149, 13, 7560, 1680, "Repeater Mode", "30758,30759", A8(RepMode), Rule::Index, E::Always,
                  S::RepeaterMode));
    // Page 14, recording.
    t.push_back(L(32, 14, 4320, 240, "RecordFunction", OffOn, O16(Record_En)));
    // 0 to 50 tenths by 2: 26 rows "0.0" to "5.0"; shown only when InitExt[7] is 0.
    t.push_back(L(90, 14, 4320, 600, "RecordDelay", "0.0..5.0/0.2+39005", O8(RecordDelay), Rule::Index, E::Always,
                  S::RecordDelay));
    // Page 15, volume and audio.
    t.push_back(L(63, 15, 4320, 240, "MaximumVolume", "39057,1..8", O16(MaxVol)));
    t.push_back(L(29, 15, 4320, 600, "MicGain", "1..5", O16(MicLevel)));
    t.push_back(L(82, 15, 4320, 960, "EnhancedAudio", OffOn, O8(EnSoundEffect)));
    t.push_back(L(183, 15, 4320, 1320, "MicGain", "1..5", X8(MicLevel2)));
    // Outside the pages, never shown.
    t.push_back(H(116, -1, 6000, 8280, "", OffOn, NoField));
    t.push_back(H(33, -1, 1440, 8640, "", OffOn, NoField));
    t.push_back(H(68, -1, 6000, 8640, "SelectTXContact", OffOn, NoField));
    t.push_back(H(34, -1, 1440, 9000, "", "39023,39024", O16(MonType)));
    t.push_back(H(83, -1, 6000, 9120, "SMSConfirmation", OffOn, NoField));
    t.push_back(H(39, -1, 1440, 9360, "", "30085,30086", O16(FreqDis)));
    t.push_back(H(122, -1, 6000, 9480, "", OffOn, NoField));
    {
        // The Empty source adds no rows, so showValue leaves the list without a selected row.
        OptControl empty56 = LS(56, -1, 1440, 9720, "", Src::Empty, NoField, Rule::None);
        empty56.show = S::Hidden;
        t.push_back(empty56);
    }
    t.push_back(H(57, -1, 1440, 10080, "", OffOn, NoField));
    t.push_back(H(3, -1, 6000, 10080, "VOXLevel", "39006,1..3", NoField));
    t.push_back(H(65, -1, 1440, 10440, "", OffOn, NoField));
    // One decimal, 0.5 to 3.0 by 0.1, each followed by key 39005: 26 rows.
    t.push_back(H(4, -1, 6000, 10440, "VOXDelay", "0.5..3.0/0.1+39005", NoField));
    t.push_back(H(73, -1, 1440, 10800, "", "39006,39042,39043", NoField));
    t.push_back(H(55, -1, 6000, 10800, "VOXDetection", "39033..39035", NoField));
    t.push_back(H(74, -1, 1440, 11160, "", "0..255", NoField));
    t.push_back(H(11, -1, 6000, 11160, "PowerSave", "39006,39029,39030", NoField));
    t.push_back(H(88, -1, 6000, 11520, "MaxHeadsetVolume", "39057,1..8", NoField));
    {
        OptControl empty102 = LS(102, -1, 1440, 11880, "KeyToneVol.Level", Src::Empty, NoField, Rule::None);
        empty102.show = S::Hidden;
        t.push_back(empty102);
    }
    t.push_back(H(127, -1, 9840, 8160, "", "39006,1..30", X8(TxDimWait)));
    // Key 39044 then 5 to 30 by 5 with key 39005: seven rows.
    t.push_back(H(50, -1, 9840, 8520, "AutoBacklightDuration", "39044,5..30/5+39005", O16(AutoBKLightTime)));
    return t;
}

// Maps each list number to its position in OptControls, or -1 for numbers without a list; every
// list index in the table must be below ListCount, as it is written unchecked.
const std::array<int, ListCount>& listPositions()
{
    // Built once, on the first call, from the finished table.
    static const std::array<int, ListCount> pos = [] {
        std::array<int, ListCount> p;
        p.fill(-1);
        const auto& t = OptControls();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].kind == Kind::List) p[t[i].index] = int(i);
        return p;
    }();
    return pos;
}

// ---------------------------------------------------------------- row texts

QString affixText(QStringView s)
{
    // An empty affix gives no text, a quoted one its literal text and any other its language text.
    if (s.isEmpty()) return {};
    // Drops the first and last character, so the literal must end with the closing quote.
    if (s.startsWith(u'\'')) return s.mid(1, s.size() - 2).toString();
    return T(s.toInt());
}

// Counts the digits after the dot, e.g. "0.5" gives 1 and "10" gives 0, so a run is stepped in
// units of its first number's last digit.
int decimalsOf(QStringView s)
{
    const qsizetype dot = s.indexOf(u'.');
    return dot < 0 ? 0 : int(s.size() - dot - 1);
}

// Appends the rows of a row text; calls key(k) for every language key it names.
template <class KeyFn>
void walkRowText(const char* rowText, KeyFn&& key, ComboModel* cb)
{
    const QString text = QString::fromLatin1(rowText);
    // SkipEmptyParts means that an empty item between two commas adds no row.
    const auto items = QStringView(text).split(u',', Qt::SkipEmptyParts);
    for (QStringView item : items) {
        // A quoted literal becomes one row and names no language key.
        if (item.startsWith(u'\'')) {
            if (cb) cb->add(item.mid(1, item.size() - 2).toString());
            continue;
        }
        QStringView prefix, suffix;
        // The prefix is cut off before the suffix, so in "39032:-12..13" the prefix is "39032" and
        // the run "-12..13".
        const qsizetype colon = item.indexOf(u':');
        if (colon >= 0) {
            prefix = item.left(colon);
            item = item.mid(colon + 1);
        }
        // In "1..30+39005" the suffix is "39005" and the run "1..30".
        const qsizetype plus = item.indexOf(u'+');
        if (plus >= 0) {
            suffix = item.mid(plus + 1);
            item = item.left(plus);
        }
        // Affix keys are reported even without a model, so OptLanguageKeys collects them.
        for (QStringView a : {prefix, suffix})
            if (!a.isEmpty() && !a.startsWith(u'\'')) key(a.toInt());
        const qsizetype dots = item.indexOf(u"..");
        // A single item is always read as a language key, whatever its size.
        if (dots < 0) {
            key(item.toInt());
            if (cb) cb->add(T(item.toInt()));
            continue;
        }
        // Without "/step" a run advances by one unit.
        QStringView from = item.left(dots), to = item.mid(dots + 2), step = u"1";
        const qsizetype slash = to.indexOf(u'/');
        if (slash >= 0) {
            step = to.mid(slash + 1);
            to = to.left(slash);
        }
        const int d = decimalsOf(from);
        // A run of language keys needs a whole first number of at least 30000: "39081..39087"
        // gives seven rows, one per key.
        if (d == 0 && from.toInt() >= 30000) {   // a run of language texts
            for (int k = from.toInt(); k <= to.toInt(); ++k) {
                key(k);
                if (cb) cb->add(T(k));
            }
            continue;
        }
        // A run of numbers names no keys, so with no model there is nothing left to do.
        if (!cb) continue;
        const QString pre = affixText(prefix), suf = affixText(suffix);
        // The run is walked in whole scaled units so decimal steps do not drift: "0.5..3.0/0.1"
        // gives d 1, scale 10, a 5, b 30, s 1, and rows "0.5" to "3.0". The step is at least one
        // unit, so the loop always ends.
        const double scale = std::pow(10.0, d);
        const long long a = std::llround(from.toDouble() * scale), b = std::llround(to.toDouble() * scale),
                        s = std::max<long long>(1, std::llround(step.toDouble() * scale));
        for (long long v = a; v <= b; v += s) {
            const QString n = d > 0 ? FormatFixed(double(v) / scale, d) : QString::number(v);
            cb->add(pre + n + suf);
        }
    }
}

// Sets each row's value from its position: Index and every rule other than IndexPlus1 and Number
// keep the position, IndexPlus1 adds one and Number takes the row text as a number.
void setValues(ComboModel& cb, Rule r)
{
    for (int i = 0; i < cb.count(); ++i) {
        int v = i;
        if (r == Rule::IndexPlus1) v = i + 1;
        else if (r == Rule::Number) v = cb.rows[i].text.toInt();
        cb.rows[i].value = QString::number(v);
    }
}

// ---------------------------------------------------------------- key functions

constexpr int TailKeys[10] = {39380, 39381, 39216, 39217, 39218, 39219, 39220, 39221, 39222, 39223};

// Functions 1-6 keep their number and later functions move down by one, so 8 gives code 7 and 46
// code 45; every key set leaves out function 7, so the codes stay unique.
int codeOfFunction(int c) { return c < 7 ? c : c - 1; }
// Gives the tail key at position i the code 46 + i, e.g. 39216 at position 2 gives 48; a key not
// in TailKeys gives 0.
int codeOfTailKey(int key)
{
    for (int i = 0; i < 10; ++i)
        if (TailKeys[i] == key) return 46 + i;
    return 0;
}

// The numbered functions a key list leaves out and the tail keys it appends after them.
struct KeySet {
    std::vector<int> leftOut;
    std::vector<int> tail;
};

const KeySet& keySet(Src s)
{
    // Only KeysA offers the first two tail keys; the long and F2 sets also leave out functions 11
    // and 17 and differ in which later tail keys they keep.
    static const KeySet S{{5, 7}, {39216, 39217, 39218, 39219, 39220, 39221, 39222, 39223}};
    static const KeySet A{{7}, {39380, 39381, 39216, 39217, 39218, 39219, 39220, 39221, 39222, 39223}};
    static const KeySet Lg{{5, 7, 11, 17}, {39216, 39217, 39218, 39219, 39220, 39223}};
    static const KeySet F1{{5, 7}, {39216, 39217, 39218, 39219, 39220, 39223}};
    static const KeySet F2{{5, 7, 11, 17}, {39216, 39217, 39218, 39219, 39220, 39221, 39223}};
    // KeysF2, and any other source, get the F2 set.
    switch (s) {
    case Src::KeysS: return S;
    case Src::KeysA: return A;
    case Src::KeysL: return Lg;
    case Src::KeysF1: return F1;
    default: return F2;
    }
}

// One row of numbered function c (its text also when empty), unless the radio lacks
// what it needs: GPS for 16, 34 and 36, APRS for 39.
void AddKeyFuncItem(ComboModel& cb, int c, const OptEnv& env, const std::array<QString, KeyCodeCount>& texts)
{
    // The row's value is the function's code, so its position in the list depends on which
    // functions were left out.
    if (env.InitExt[5] == 0 && (c == 16 || c == 34 || c == 36)) return;
    if (env.InitExt[8] == 0 && c == 39) return;
    const int code = codeOfFunction(c);
    cb.add(texts[code], QString::number(code));
}

// A key list: off, the numbered functions the key offers, then the set's tail.
void fillKeyList(ComboModel& cb, Src set, const OptEnv& env, const std::array<QString, KeyCodeCount>& texts)
{
    const KeySet& ks = keySet(set);
    // Row 0 is always off with code 0.
    cb.add(texts[0], QStringLiteral("0"));
    // Functions 1-46 give codes 1-45 through codeOfFunction.
    for (int c = 1; c <= 46; ++c) {
        if (std::find(ks.leftOut.begin(), ks.leftOut.end(), c) != ks.leftOut.end()) continue;
        AddKeyFuncItem(cb, c, env, texts);
    }
    for (int key : ks.tail) {
        // Tail key 39216 is left out in band modes 0 and 3, the same modes that hide the Repeater
        // Mode list.
        if (key == 39216 && (env.BandMode == 0 || env.BandMode == 3)) continue;
        const int code = codeOfTailKey(key);
        cb.add(texts[code], QString::number(code));
    }
}

// ---------------------------------------------------------------- codeplug rows

void fillZones(ComboModel& cb, const Codeplug& cp, bool withNone)
{
    // With a none row every zone value is shifted by one, so value 0 means no zone; without it
    // value z is zone z.
    if (withNone) cb.add(T(39006), QStringLiteral("0"));
    // Only zones with Valid above 0 appear, so the row position and the zone value differ once a
    // zone is unused.
    for (int z = 0; z < ZoneCount; ++z)
        if (cp.Zones[z].Valid > 0) cb.add(cp.Zones[z].ZoneName.str(), QString::number(withNone ? z + 1 : z));
}

// A valid zone gets its channel rows from ShowCBL_ZoneCHByIndex; a negative, out-of-range or
// unused zone leaves a single VFO row with value 0.
void fillStartChannels(ComboModel& cb, const Codeplug& cp, int zone)
{
    if (zone >= 0 && zone < ZoneCount && cp.Zones[zone].Valid > 0) {
        ShowCBL_ZoneCHByIndex(cb, cp, zone);
        return;
    }
    cb.clear();
    cb.add(QStringLiteral("VFO"), QStringLiteral("0"));
}

// Rows read the channel number from 1 with the slot index as value; the loop stops before slot N -
// 1, so the last slot is never listed.
template <std::size_t N, class R>
void fillChannelNumbers(ComboModel& cb, const FixedList<R, N>& list)
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (list[i].Valid > 0) cb.add(QString::number(i + 1), QString::number(i));
}

// Returns the position of the first row whose value equals v, or -1 when none does.
int findValue(const ComboModel& cb, int v)
{
    const QString s = QString::number(v);
    for (int i = 0; i < cb.count(); ++i)
        if (cb.rows[i].value == s) return i;
    return -1;
}

// The start of the struct a target names inside the working copy; any other target gives null, so
// ReadField returns 0 and WriteField stores nothing.
Byte* base(OptWork& w, Target t)
{
    switch (t) {
    case Target::Option: return reinterpret_cast<Byte*>(&w.option);
    case Target::Ex: return reinterpret_cast<Byte*>(&w.ex);
    case Target::Alias: return reinterpret_cast<Byte*>(&w.alias);
    default: return nullptr;
    }
}

// A float field as the user typed it: seven significant digits, as single precision holds.
double fromFloat(float f) { return QString::number(f, 'g', 7).toDouble(); }
QString formatFloat(float f) { return FormatFre5(fromFloat(f)); }

} // namespace

// ---------------------------------------------------------------- table access

const std::vector<OptControl>& OptControls()
{
    // Built on the first call and shared afterwards.
    static const std::vector<OptControl> t = buildTable();
    return t;
}

// Returns null for a number outside 0..ListCount - 1 or one the table does not use.
const OptControl* FindOptList(int list)
{
    if (list < 0 || list >= ListCount) return nullptr;
    const int p = listPositions()[list];
    return p < 0 ? nullptr : &OptControls()[p];
}

// Lists below 80 use 30120 + list, lists 80-176 use 39020 + list and higher ones 390823 + list:
// list 7 gives 30127 and list 150 gives 39170.
int OptListLabelKey(int list)
{
    if (list < 80) return 30120 + list;
    if (list <= 176) return 39020 + list;
    return 390823 + list;
}

// Returns 0 for controls without a caption, such as the AM panel; frequency box 5 gives 30109.
int OptControl::captionKey() const
{
    switch (kind) {
    case Kind::List: return OptListLabelKey(index);
    case Kind::CharLine: return 30101;
    case Kind::Password: return 30102;
    case Kind::Freq: return 30104 + index;
    case Kind::ToneGroup: return 39300 + index;
    case Kind::GpsText: return OptGpsTextKey;
    case Kind::AmPanel: return 0;
    }
    return 0;
}

// Gathers fixed keys, tab keys, five keys from 39312, every caption key, every key named in a row
// text and every key-function text key, then sorts them and removes duplicates.
std::vector<int> OptLanguageKeys()
{
    std::vector<int> keys{30100, 90000, 90001, 39310, 39311, 39317, 39318, 39319,
                          39006, 39007, 39018, 39019, 30127, 30787, 30783, 30784};
    for (int p = 0; p < PageCount; ++p) keys.push_back(OptTabKey(p));
    for (int j = 0; j < 5; ++j) keys.push_back(39312 + j);
    for (const OptControl& c : OptControls()) {
        if (const int k = c.captionKey()) keys.push_back(k);
        if (c.src == Src::RowText) walkRowText(c.rowText, [&](int k) { keys.push_back(k); }, nullptr);
    }
    for (int code = 0; code < KeyCodeCount; ++code) keys.push_back(KeyCodeTextKey(code));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Functions above 30 use function + 39169 (31 gives 39200); function 7 has no text and gives 0;
// the others use function + 30049 (1 gives 30050).
int GetKeyFuncLangKey(int function)
{
    if (function > 30) return function + 39169;
    if (function == 7) return 0;
    return function + 30049;
}

// Undoes codeOfFunction: code 0 is off (key 39006), codes 1-6 are functions 1-6, codes 7-45
// functions 8-46 (code 7 gives 30057), and codes from 46 the tail keys in order; any other code
// gives 0.
int KeyCodeTextKey(int code)
{
    if (code == 0) return 39006;
    if (code >= 1 && code <= 6) return GetKeyFuncLangKey(code);
    if (code >= 7 && code <= 45) return GetKeyFuncLangKey(code + 1);
    if (code >= 46 && code < KeyCodeCount) return TailKeys[code - 46];
    return 0;
}

// Short keys 14-23, long keys 135-144 and the two forced-lock lists 162 and 163.
bool IsKeyList(int list) { return (list >= 14 && list <= 23) || (list >= 135 && list <= 144) || list == 162 || list == 163; }

// Looks a function up by its shown name and returns an empty string for names without help.
QString KeyFuncHelp(const QString& name)
{
    static const QHash<QString, QString> help = [] {
        QHash<QString, QString> h;
        // Only the first text for a name is kept; names differing only in case, such as "GPS" and
        // "Gps", are separate entries.
        auto add = [&](const char* n, const char* t) {
            if (!h.contains(QLatin1String(n))) h.insert(QLatin1String(n), QString::fromLatin1(t));
        };
        add("Off", "No Function");
        add("Voltage", "Check the current battery capacity voltage");
        add("Power", "Switch the power between super high, high, middle and low power.");
        add("Talk Around", "Switch between simplex and Repeater mode");
        add("Reverse", "Turn on/off the frequency reverse function..");
        add("Encrypt/Scram", "Choose the digital encryption group for digital channel");
        add("Call", "In Analog mode, send the DTMF/5TONE/2TONE encode. This function is only valid for analog channel.");
        add("Vox", "Set up the VOX level");
        add("VFO/MR", "Switch between VFO mode and memory channel mode.");
        add("Sub PTT", "Sub channel PTT, press to start the call on sub channel (NOTE: On PF1 - PF2 - PF3 Keys Only)");
        add("Scan", "Press the key to start or stop scanning the channels in scan list.");
        add("FM Radio", "FM radio on/off");
        add("Alarm", "Long press the key to start alarm, short press again to exit the alarm.");
        add("Record Switch", "Enable/disable the recording function");
        add("Record", "Start/stop recording. When stop recording, the radio will remind repeat or send the record.");
        add("SMS", "In digital mode, press to enter into SMS messages");
        add("Dial", "Start the manually dial");
        add("GPS", "Enable / disable the GPS function");
        add("Monitor", "Monitor the weak signal or the signal with unmatched ID.");
        add("Main Channel Switch", "Choose channel A or channel B as the main channel");
        for (const char* hk : {"Hot Key 1", "Hot Key 2", "Hot Key 3", "Hot Key 4", "Hot Key 5", "Hot Key 6"})
            add(hk, "Selects Hot Keys 1-6 Note: Hot key setup details on next page");
        add("Work Alone", "Turn on/off the work alone function.");
        add("Nuisance Delete", "During scanning, press the key to skip the unwanted channel");
        add("Digital Monitor", "In DMR mode, press the key to turn on/off digital monitor ");
        add("Sub CH On/Off", "Turn on/ off the sub channel");
        add("Priority Zone", "Switch to Priority Zone");
        add("VFO Scan", "Press the key to start or stop the VFO scan.   \nThe VFO scan start and end frequency should be "
                        "set in CPS -Optional Setting - VFO Scan.");
        add("Enhanced Sound", "In digital channel, switch the microphone tone to normal or enhanced mode.");
        add("LastCall Reply", "In digital channel, press the key to access the last call and press PTT to call back.");
        add("Channel Type Switch", "Switch the channel type(Analog, Digital, Ana+Dgi, Dgi+Ana)");
        add("Ranging", "When the radio receives a call and the suspension time is on, press the key programmed as  "
                       "Ranging to obtain the caller's position ");
        add("Roaming", "In standby, press the key programmed as Roaming to search and lock on the repeater with "
                       "strongest signal. (Note: After lock on a repeater, the radio will return to last frequency "
                       "only after channel or frequency is changed. The repeater frequency list must pre- programmed "
                       "in CPS.)");
        add("Channel Ranging", "In standby, if the call contact type for a channel is [Private call] , press the key "
                               "programmed as [Channel Ranging] to turn on this function. The radio will automatically "
                               "start ranging function when turn to this channel.");
        add("Max Volume", "In standby, press the key programmed as [Max Volume], will enable users to set the maximum "
                          "RX volume.");
        add("Slot Set", "Choose Slot for current channel, this function is only valid in repeater mode.");
        add("APRS Type Switch", "Choose Aprs Type for current channel.");
        add("Zone Select", "In standby, press the programmed  Zone Select key, it will allow you input the zone number "
                           "and then press confirm key will switch to the zone.");
        add("Roaming Setting", "Sets Roaming Function");
        add("A Channel Mute", "Mute the main channel");
        add("B Channel Mute", "Mute the SUB channel");
        add("APRS Setting", "Sets APRS Function");
        add("Speaker Mode", "Set speaker in radio or in speaker to work");
        add("Repeater", "Turn on or off the cross band repeater mode");
        add("Zone+", "Switch the zone up");
        add("Zone-", "Switch the zone down");
        add("Mute timing", "Press the key to mute the radio in set time. The mute timing should be set in CPS -Optional "
                           "Setting - Other -Mute Timing.");
        add("CTC/DCS Set", "Set the CTCSS/DCS for analog channel");
        add("TBST Send", "Send the TBST Tone");
        add("Bluetooth", "Enable / disable the bluetooth function");
        add("Gps", "Enable / disable the GPS function ");
        add("Ch.Name", "Switch between channel name display and frequency display for the current channel");
        add("CDT Scan", "Enable / disable the CTCSS/DCS scanning for the analog channel. When the radio finds matched "
                        "CTCSS/DCS for current channel, it will open the speaker and start receiving.\nOnly the analog "
                        "channels with CTCSS/DCS signalling is able to start the CDT scanning.");
        add("APRS Send", "Transmit the APRS");
        return h;
    }();
    return help.value(name);
}

// ---------------------------------------------------------------- working copy

OptWork TakeOptWork(const Codeplug& cp)
{
    // All editing happens on this copy; the codeplug changes only when CommitOptional runs.
    OptWork w;
    w.option = cp.RadioSettings.Option;
    w.ex = cp.OptionalEx;
    w.tones = cp.ToneTip;
    w.alias = cp.TalkAlias;
    w.gps = cp.GpsExampleText;
    return w;
}

// Band 0 starts at 87.5 MHz and any other band at 76 MHz, both ending at 108 MHz; a valid FM
// channel outside the range is moved to the low edge, e.g. 80.0 becomes 87.5 under band 0.
void ApplyFmBand(Codeplug& cp, BandState& band, int fmBand)
{
    band.FmBandLow = fmBand == 0 ? 87.5 : 76.0;
    band.FmBandHigh = 108.0;
    for (FMData& f : cp.FMDadas)
        if (f.Valid == 1 && (f.RxFre < band.FmBandLow || f.RxFre > band.FmBandHigh)) f.RxFre = band.FmBandLow;
}

void CommitOptional(Codeplug& cp, BandState& band, const OptWork& w)
{
    // Read before OptionalEx is overwritten; read afterwards it would always equal the new band
    // and the channels would never be adjusted.
    const int oldBand = cp.OptionalEx.FmBand;
    cp.RadioSettings.Option = w.option;
    cp.OptionalEx = w.ex;
    cp.ToneTip = w.tones;
    cp.GpsExampleText = w.gps;
    // Only these four TalkAlias fields come from the working copy; the rest of TalkAlias keeps its
    // codeplug values.
    cp.TalkAlias.WxAlarm = w.alias.WxAlarm;
    cp.TalkAlias.RepMode = w.alias.RepMode;
    cp.TalkAlias.SpkMode = w.alias.SpkMode;
    cp.TalkAlias.GpsAntMode = w.alias.GpsAntMode;
    if (w.ex.FmBand != oldBand) ApplyFmBand(cp, band, w.ex.FmBand);
}

// Returns a 16-bit field as a signed value read with memcpy, so its offset need not be aligned, a
// byte as 0-255 and a bit as 0 or 1; the const_cast only lets base be shared, and nothing is
// written.
int ReadField(const OptWork& w, const Field& f)
{
    const Byte* b = base(const_cast<OptWork&>(w), f.target);
    if (!b) return 0;
    switch (f.width) {
    case Width::I16: {
        Integer v;
        std::memcpy(&v, b + f.offset, sizeof v);
        return v;
    }
    case Width::U8: return b[f.offset];
    case Width::Bit: return (b[f.offset] >> f.bit) & 1;
    }
    return 0;
}

// Clamps before storing: a 16-bit field takes -32768 to 32767 and a byte 0 to 255, so 300 becomes
// 255; a bit field takes the low bit of value and keeps the other bits of its byte.
void WriteField(OptWork& w, const Field& f, int value)
{
    Byte* b = base(w, f.target);
    if (!b) return;
    switch (f.width) {
    case Width::I16: {
        const Integer v = Integer(std::clamp(value, -32768, 32767));
        std::memcpy(b + f.offset, &v, sizeof v);
        break;
    }
    case Width::U8: b[f.offset] = Byte(std::clamp(value, 0, 255)); break;
    case Width::Bit: b[f.offset] = Byte((b[f.offset] & ~(1u << f.bit)) | ((value & 1u) << f.bit)); break;
    }
}

// ---------------------------------------------------------------- fill, show, choose

void InitOptChoiceLists(OptLists& l, const Codeplug& cp, const OptEnv& env)
{
    // Every key-function text once; the key lists and the master list share them.
    std::array<QString, KeyCodeCount> keyTexts;
    // Every code's text is looked up once and shared by the master list and all key lists.
    for (int code = 0; code < KeyCodeCount; ++code) keyTexts[code] = T(KeyCodeTextKey(code));
    l.master.clear();
    // The master list holds off and every code whose text is not empty.
    for (int code = 0; code < KeyCodeCount; ++code)
        if (code == 0 || !keyTexts[code].isEmpty()) l.master.add(keyTexts[code], QString::number(code));

    // kept marks lists that showValue extended with a row for a stored value the rows lacked; they
    // start cleared because every list is rebuilt below.
    l.kept.fill(false);
    for (const OptControl& c : OptControls()) {
        if (c.kind != Kind::List) continue;
        // Lists are indexed by list number, so hidden and page -1 lists are filled too.
        ComboModel& cb = l.list[c.index];
        cb.clear();
        switch (c.src) {
        case Src::RowText:
            walkRowText(c.rowText, [](int) {}, &cb);
            setValues(cb, c.rule);
            break;
        case Src::Zones: fillZones(cb, cp, false); break;
        case Src::PriZones: fillZones(cb, cp, true); break;
        case Src::FM: fillChannelNumbers(cb, cp.FMDadas); break;
        case Src::AM: fillChannelNumbers(cb, cp.AMDadas); break;
        case Src::RomaZones:
            for (int z = 0; z < RomaZoneCount; ++z)
                if (cp.RomaZones[z].Valid > 0) cb.add(cp.RomaZones[z].Name.str(), QString::number(z));
            break;
        case Src::AutoRep:
            cb.add(T(39006), QStringLiteral("0"));
            for (int e = 0; e < AutoRepFreqCount; ++e) {
                const QString s = GetAutoRepFreqStr(cp.AutoRepFreqs[e]);
                if (!s.isEmpty()) cb.add(s, QString::number(e + 1));
            }
            break;
        case Src::KeysS: case Src::KeysA: case Src::KeysL: case Src::KeysF1: case Src::KeysF2:
            fillKeyList(cb, c.src, env, keyTexts);
            break;
        case Src::Language:
            // With EditionFlag set the only row is key 39019 with value 1; otherwise key 39018
            // with value 0, plus the 39019 row for one edition text.
            if (env.EditionFlag) {
                cb.add(T(39019), QStringLiteral("1"));
            } else {
                cb.add(T(39018), QStringLiteral("0"));
                if (env.EditionText == QLatin1String("Soft_TChina")) cb.add(T(39019), QStringLiteral("1"));
            }
            break;
        case Src::AmFm:
            // With InitExt[10] 1 there are four rows, values 0-3, and values 2 and 3 are the AM
            // settings; otherwise only off and on.
            for (int k : env.InitExt[10] == 1 ? std::vector<int>{39006, 30787, 30783, 30784}
                                              : std::vector<int>{39006, 39007})
                cb.add(T(k));
            setValues(cb, Rule::Index);
            break;
        // StartCh rows depend on the chosen zone and are filled later; Empty and None lists stay
        // empty.
        case Src::StartCh: case Src::Empty: case Src::None: break;
        }
    }
}

namespace {
// A key list shows the function's text when the code has one; otherwise, and for every other list,
// the value in brackets, e.g. "(37)".
QString keptText(const OptControl& c, int v)
{
    if (c.src >= Src::KeysS && c.src <= Src::KeysF2) {
        const int key = KeyCodeTextKey(v);
        if (key && !T(key).isEmpty()) return T(key);
    }
    return QStringLiteral("(%1)").arg(v);
}

// Selects the row holding v. A value that no row holds is added as an extra row and its list
// marked kept, so the stored value survives unchanged; under IndexPlus1 a value below 1 shows the
// first row instead. An empty list gets index -1.
void showValue(OptLists& l, const OptControl& c, int v)
{
    ComboModel& cb = l.list[c.index];
    int row = findValue(cb, v);
    if (row < 0 && cb.count() > 0) {
        if (c.rule == Rule::IndexPlus1 && v < 1) {
            row = 0;   // 0 and 1 both read as the first row
        } else {
            cb.add(keptText(c, v), QString::number(v));
            l.kept[c.index] = true;
            row = cb.count() - 1;
        }
    }
    cb.index = row;
}
} // namespace

// Only lists tied to a field are shown; each start-up channel list is first refilled from the zone
// stored in the working copy, zone list 118 for list 119 and 120 for list 121.
void ShowOptionData(OptLists& l, const OptWork& w, const Codeplug& cp)
{
    for (const OptControl& c : OptControls()) {
        if (c.kind != Kind::List || c.field.target == Target::None) continue;
        if (c.src == Src::StartCh) {
            const int zoneList = c.index == 119 ? 118 : 120;
            fillStartChannels(l.list[c.index], cp, ReadField(w, FindOptList(zoneList)->field));
        }
        showValue(l, c, ReadField(w, c.field));
    }
}

// Writes the chosen row's value into the working copy and returns the other lists this choice
// changed, so the caller can redraw them; an unknown list or a row outside the rows changes
// nothing.
std::vector<int> ChooseOption(OptLists& l, OptWork& w, const Codeplug& cp, int list, int row)
{
    const OptControl* c = FindOptList(list);
    if (!c) return {};
    ComboModel& cb = l.list[list];
    if (row < 0 || row >= cb.count()) return {};   // an emptied list stores nothing
    cb.index = row;
    const int value = int(cb.valueAt(row));
    if (c->field.target != Target::None) WriteField(w, c->field, value);

    std::vector<int> changed;
    // Selects row r of another list and writes its value, doing nothing when that list has no such
    // row.
    auto choose = [&](int other, int r) {
        ComboModel& o = l.list[other];
        if (r < 0 || r >= o.count()) return;
        o.index = r;
        WriteField(w, FindOptList(other)->field, int(o.valueAt(r)));
        changed.push_back(other);
    };
    switch (list) {
    case 0:   // SetVfoMemEnabled: channel mode takes both sides to memory mode
        // Row 0 sets DSP to 0, which disables lists 1 and 47, so both are set to their first row.
        if (row == 0) {
            choose(1, 0);
            choose(47, 0);
        }
        break;
    case 118:
    case 120: {   // the start-up channel keeps its position in the newly chosen zone, else VFO
        const int chList = list == 118 ? 119 : 121;
        ComboModel& ch = l.list[chList];
        // The old channel value is found in the new zone's rows; when absent, findValue gives -1
        // and row 0 is taken, which is VFO for an invalid zone.
        const int pos = ch.index >= 0 ? int(ch.valueAt(ch.index)) : 0;
        fillStartChannels(ch, cp, value);
        // The rows were just rebuilt, so any kept row is gone.
        l.kept[chList] = false;
        choose(chList, std::max(0, findValue(ch, pos)));
        break;
    }
    default: break;
    }
    return changed;
}

// AM/FM (list 7) and Repeater Mode (list 149) may not both be on: leaving one while the other is
// not at row 0 resets the one just left to row 0 and returns a message; otherwise an empty string.
QString LeaveOptionList(OptLists& l, OptWork& w, const Codeplug& cp, int list, bool repeaterShown)
{
    if (list == 149 && l.list[7].index > 0) {
        ChooseOption(l, w, cp, 149, 0);
        return QStringLiteral("When AM/FM is not in off state, Repeater Mode can only be in off state");
    }
    // The AM/FM check applies only while the Repeater Mode list is shown.
    if (list == 7 && repeaterShown && l.list[149].index > 0) {
        ChooseOption(l, w, cp, 7, 0);
        return QStringLiteral("When Repeater Mode is not in off state, AM/FM can only be in off state");
    }
    return {};
}

// Visibility depends only on the radio's capability flags and band mode, not on the settings being
// edited.
bool OptVisible(Show s, const OptEnv& env)
{
    switch (s) {
    case Show::Always: return true;
    case Show::Hidden: return false;
    case Show::Gps: return env.InitExt[5] != 0;
    case Show::Bluetooth: return env.InitExt[6] != 0;
    case Show::RecordNote: return env.InitExt[7] != 0;
    case Show::RecordDelay: return env.InitExt[7] == 0;
    case Show::Am: return env.InitExt[10] == 1;
    case Show::RepeaterMode: return env.BandMode != 0 && env.BandMode != 3;
    }
    return true;
}

// Computed from the working copy each time, so it follows the latest choice; an unknown list is
// disabled.
bool OptListEnabled(int list, const OptWork& w)
{
    const OptControl* c = FindOptList(list);
    if (!c) return false;
    const int fm = w.option.FM_En;
    const bool amOn = fm == 2 || fm == 3;
    auto pushesLong = [](int code) { return code == 10 || code == 16; };   // functions 11 and 17
    switch (c->enable) {
    case Enable::Always: return true;
    case Enable::VfoMem: return w.option.DSP != 0;   // SetVfoMemEnabled
    case Enable::FmOn: return fm == 1;
    case Enable::FmChannel: return fm == 1 && w.option.FM_VFO == 0;
    case Enable::AmPanel: return amOn;
    case Enable::AmChannel: return amOn && w.ex.AmVfo == 0;
    case Enable::LongKey: {
        // Byte k holds the short-press function of the same key; the long press is disabled when
        // that function is code 10 or 16, or, on keys A-D, tail code 46 or 47, which only those
        // keys offer.
        const int k = list - 135;
        const int code = w.option.KeyFunc[k];
        return !(pushesLong(code) || (k >= 6 && (code == 46 || code == 47)));
    }
    case Enable::PushLong: return !pushesLong(w.ex.KeyPushS);
    case Enable::StartUp: return w.ex.StartChUse != 0;   // SetStartChEnabled
    }
    return true;
}

// ---------------------------------------------------------------- text boxes

OptTexts ShowOptionTexts(const OptWork& w)
{
    OptTexts t;
    // Spreads one 14-character line over 14 boxes starting at first; spaces and NULs leave the box
    // empty.
    auto line = [&](const FixedText<14>& f, int first) {
        const QString s = RTrimNull(f.raw());
        for (int i = 0; i < 14; ++i) {
            const QChar c = i < s.size() ? s[i] : QChar(u' ');
            t.chars[first + i] = (c == u' ' || c.unicode() == 0) ? QString() : QString(c);
        }
    };
    line(w.option.Start_Char, 0);
    line(w.option.Start_Char2, 14);
    t.password = w.option.Password_Char.str();
    const float vfo[4] = {w.option.VfoScanFreq0, w.option.VfoScanFreq1, w.option.VfoScanFreq2, w.option.VfoScanFreq3};
    // VFO scan frequencies are floats read through formatFloat; auto-repeater frequencies are
    // doubles formatted directly.
    for (int i = 0; i < 4; ++i) t.freq[i] = formatFloat(vfo[i]);
    const double rep[4] = {w.ex.AutoRepFreq0, w.ex.AutoRepFreq1, w.ex.AutoRepFreq2, w.ex.AutoRepFreq3};
    for (int i = 0; i < 4; ++i) t.freq[4 + i] = FormatFre5(rep[i]);
    for (int k = 0; k < ToneBoxCount; ++k) {
        t.toneFreq[k] = QString::number(w.tones.Steps[k].Freq);
        t.toneTime[k] = QString::number(w.tones.Steps[k].Duration);
    }
    t.gps = w.gps.str();
    return t;
}

// Text that is not numeric counts as 0; above 3000 gives 3000 and below 300 gives 0, otherwise it
// is rounded: "250" gives "0", "440.6" gives "441", "5000" gives "3000".
QString NormToneFreq(const QString& text)
{
    double d = 0;
    if (!IsNumericText(text, &d)) d = 0;
    const long long n = d > 3000 ? 3000 : d < 300 ? 0 : std::llround(d);
    return QString::number(std::min<long long>(n, 3000));
}

// Clamps to 0-200, rounds, then cuts down to a multiple of 10: "157" gives "150", "-5" gives "0",
// "999" gives "200".
QString NormToneTime(const QString& text)
{
    double d = 0;
    if (!IsNumericText(text, &d)) d = 0;
    const long long n = d > 200 ? 200 : d < 0 ? 0 : std::llround(d);
    const long long m = std::min<long long>(n, 200);
    return QString::number(m - m % 10);
}

// Non-numeric text restores the previous value def; a number is clamped into the band's receive
// range, rounded with RoundFreTo50Hz and formatted like the other float boxes.
QString CheckUFreData2(const QString& text, int band, float def, const BandState& bs)
{
    double d = 0;
    if (!IsNumericText(text, &d)) return formatFloat(def);
    float v = float(d);
    const float lo = float(bs.BandRxLow[band]), hi = float(bs.BandRxHigh[band]);
    if (lo > v) v = lo;
    else if (v > hi) v = hi;
    v = float(RoundFreTo50Hz(fromFloat(v)));
    return formatFloat(v);
}

// Boxes 0-3 use band i / 2, so boxes 0-1 are checked against band 0 and 2-3 against band 1. After
// storing, each start/end pair is kept ascending: an end typed below its start swaps both fields
// and both boxes.
void LeaveFreqBox(OptWork& w, std::array<QString, FreqBoxCount>& boxes, int i, const BandState& bs)
{
    if (i < 0 || i >= FreqBoxCount) return;
    if (i < 4) {
        float* f[4] = {&w.option.VfoScanFreq0, &w.option.VfoScanFreq1, &w.option.VfoScanFreq2, &w.option.VfoScanFreq3};
        const int b = i / 2;
        boxes[i] = CheckUFreData2(boxes[i], b, *f[i], bs);
        *f[i] = boxes[i].toFloat();
        if (*f[2 * b] > *f[2 * b + 1]) {
            std::swap(*f[2 * b], *f[2 * b + 1]);
            boxes[2 * b] = formatFloat(*f[2 * b]);
            boxes[2 * b + 1] = formatFloat(*f[2 * b + 1]);
        }
        return;
    }
    double* f[4] = {&w.ex.AutoRepFreq0, &w.ex.AutoRepFreq1, &w.ex.AutoRepFreq2, &w.ex.AutoRepFreq3};
    // Boxes 4-5 use band 1 and 6-7 band 0; a is the field index and p its pair.
    const int a = i - 4, p = a / 2;
    boxes[i] = CheckUFreData2(boxes[i], a < 2 ? 1 : 0, float(*f[a]), bs);
    *f[a] = boxes[i].toDouble();
    if (*f[2 * p] > *f[2 * p + 1]) {
        std::swap(*f[2 * p], *f[2 * p + 1]);
        boxes[2 * p + 4] = FormatFre5(*f[2 * p]);
        boxes[2 * p + 5] = FormatFre5(*f[2 * p + 1]);
    }
}

// Only boxes whose text differs from what was shown are normalised and stored, and both copies
// take the normalised text so the box shows what was stored.
void GetToneTipFromText(OptWork& w, OptTexts& now, OptTexts& shown)
{
    for (int k = 0; k < ToneBoxCount; ++k) {
        if (now.toneFreq[k] != shown.toneFreq[k]) {
            now.toneFreq[k] = NormToneFreq(now.toneFreq[k]);
            w.tones.Steps[k].Freq = now.toneFreq[k].toInt();
            shown.toneFreq[k] = now.toneFreq[k];
        }
        if (now.toneTime[k] != shown.toneTime[k]) {
            now.toneTime[k] = NormToneTime(now.toneTime[k]);
            w.tones.Steps[k].Duration = now.toneTime[k].toInt();
            shown.toneTime[k] = now.toneTime[k];
        }
    }
}

// Writes back only what was edited since the last show. Each character line is rebuilt from its 14
// boxes, an empty box giving a space and a longer one only its first character. The password and
// GPS text lose trailing NULs, and the GPS text is cut to 32 bytes. Afterwards shown equals now,
// so a second call writes nothing.
void StoreOptionTexts(OptWork& w, OptTexts& now, OptTexts& shown, const BandState& bs)
{
    FixedText<14>* lines[2] = {&w.option.Start_Char, &w.option.Start_Char2};
    for (int ln = 0; ln < 2; ++ln) {
        bool edited = false;
        QString text;
        for (int i = 0; i < 14; ++i) {
            const QString& box = now.chars[14 * ln + i];
            edited = edited || box != shown.chars[14 * ln + i];
            text += box.isEmpty() ? QStringLiteral(" ") : box.left(1);
        }
        if (edited) lines[ln]->set(text + QChar(0));   // the NUL falls outside 14 characters
    }
    if (now.password != shown.password) w.option.Password_Char.set(RTrimNull(now.password) + QChar(0));
    if (now.gps != shown.gps) w.gps.set(CutStrByByteLenWhole(RTrimNull(now.gps), 32) + QChar(0));
    for (int i = 0; i < FreqBoxCount; ++i)
        if (now.freq[i] != shown.freq[i]) LeaveFreqBox(w, now.freq, i, bs);
    GetToneTipFromText(w, now, shown);
    shown = now;
}

// Returns the five steps of one tone group as frequency and duration pairs, in step order.
std::vector<tone::ToneStep> ToneGroupSteps(const OptWork& w, int group)
{
    std::vector<tone::ToneStep> steps;
    for (int r = 0; r < 5; ++r) {
        const ToneTipStep& s = w.tones.at(group, r);
        steps.push_back({int(s.Freq), int(s.Duration)});
    }
    return steps;
}

} // namespace velmo::opt
