#pragma once
// Default values of every record and the builder of a new codeplug.
// The constructors set only the fields they name; every other field keeps its value,
// so a new codeplug built after a loaded one keeps the unnamed settings of that one.
#include "model/Workspace.h"
#include <QDate>
#include <QString>
#include <functional>
#include <span>

namespace velmo {

// What the file storage lends to InitAllData.
struct InitHooks {
    // Reads the .rdt file at the path silently into ws.pre and, on success, makes it
    // current (SetCurAllData). False when the file was rejected; throws std::bad_alloc
    // when there was no memory for it.
    std::function<bool(Workspace& ws, const QString& path)> loadTemplateFile;
    // Clears the radio link's recordings list (InitRec_List on it), which lives outside
    // the codeplug; called in its place among the list constructors.
    std::function<void()> initRecList;
    // Takes the snapshot of the new codeplug; GetCurAllData when unset.
    std::function<bool(Workspace& ws)> takeSnapshot;
};

// Own APRS call sign of a new codeplug.
inline constexpr const char* DefaultAprsSourceCall = "NOCALL";

// Builds a new codeplug in ws.cur for the band mode in ws.band, takes the snapshot and
// then loads the template codeplug <program>/Init/<Model>_<BandMode>.rdt when it exists.
// False when the snapshot could not be taken (the codeplug then counts as modified and
// no save may report success on the strength of it), or, with *outOfMemory set, when
// the system had no memory for the new codeplug: the workspace is then as it was.
bool InitAllData(Workspace& ws, const InitHooks& hooks = {}, bool* outOfMemory = nullptr);
// Path of the template codeplug for the current model and band mode.
QString InitTemplatePath(const BandState& band);
enum class TemplateLoad { None, Loaded, Rejected };
// Loads the template when the file and the hook exist.
TemplateLoad LoadInitTemplate(Workspace& ws, const InitHooks& hooks);

void InitRadioSettingsHead(RadioSettingsData& rs, int bandMode);
void InitTone5Data(Tone5Data& t);
void InitDTMFData(DTMFData& d);
void InitTone2Data(Codeplug& cp);             // Tone2 and Tone2_Decodes
void InitOptionData(Codeplug& cp, const BandState& band);   // Option and the radio-wide records below
void InitOption(OptionData& o, const BandState& band);   // the general settings alone
void InitToneTip(ToneTipData& t);
void InitAprs(AprsData& a);
void InitWanderCHs(Codeplug& cp, const BandState& band);
void InitRomaZones(Codeplug& cp);
void InitOptionalEx(OptionalExData& o, const BandState& band);
void InitTalkAlias(TalkAliasData& t);
void InitAlarmData(AlarmData& a);
void InitOneKeyData(OneKeyData& k);

void InitEMG_Codes(Codeplug& cp);
void InitEMG_Code32s(Codeplug& cp);
// Loads the default channel into defaultCH (Default.ini or built) and fills the channels.
void InitChannelDadas(Codeplug& cp, CHData& defaultCH, const BandState& band);
void ClearCH(Codeplug& cp);
void InitPersons(Codeplug& cp);
void InitZones(Codeplug& cp);
void InitScans(Codeplug& cp);
void InitScanSet(ScanSetData& s);
void InitCBs(Codeplug& cp);
void InitContacts(Codeplug& cp);              // Contacts and RX_Contacts
void InitCallLogs(Codeplug& cp);
void InitSMSs(Codeplug& cp);
void InitFMDadas(Codeplug& cp);
void InitAMDadas(Codeplug& cp);
void InitRecordInfos(Codeplug& cp);
// The radio link's recordings list lives outside the codeplug; it calls this on it.
void InitRec_List(std::span<RecordInfoData> list);
void InitGCall_List(Codeplug& cp);
void InitAutoRepFreqs(Codeplug& cp);

// Blank lists, as the codeplug constructors above leave their entries: every entry
// numbered, free and at its defaults, without the seed entries of a new codeplug. The
// radio image decoders start from these, so that a field the image does not carry gets
// its default rather than the previous codeplug's value.
void InitPersons(std::span<PersonData> list);
void InitZones(std::span<ZoneData> list);
void InitScans(std::span<ScanListData> list);
void InitCBs(std::span<CBData> list);
// A whole SharedSlots list is reset without touching memory (see BlankContactSlot).
void InitContactList(RecordSpan<ContactData> list);
// The blank entry at list position index, as a SharedSlots list makes it on first use.
void BlankContactSlot(ContactData& c, std::size_t index);
// One blank contact at list position index; blank is BlankContact() (made once, as the
// texts cost a conversion each).
ContactData BlankContact();
void InitContact(ContactData& c, std::size_t index, const ContactData& blank);
void InitPreSMSs(std::span<SMSData> list);
void InitFMList(std::span<FMData> list);
void InitAMList(std::span<AMData> list);
void InitGCall_List(std::span<GCallData> list);
// Roaming zones also get no members (count 0, member slots -1).
void InitRomaZoneList(std::span<RomaZoneData> list);
void InitTone2(Tone2Data& t);
void InitTone2_Decodes(std::span<Tone2_DecodeData> list);
// A free channel n (1-based): the default channel, numbered and free, without references.
void InitFreeChannel(CHData& c, const CHData& defaultCH, int n);

// Entry n - 1 gets the frequency (MHz), the scan value and Valid 1. False when n is
// not 1..101.
bool SetFMChannel(Codeplug& cp, int n, double mhz, int scan);
bool SetAMChannel(Codeplug& cp, int n, double mhz, int scan);

// Radio-information defaults; shortDateFormat is a QDate format such as "M/d/yyyy"
// (the system's short date format).
void InitLocalInfo(LocalInfoData& info, const QDate& today, const QString& shortDateFormat);

// A fixed-width text holding a single NUL character (reads back as "").
template <std::size_t N>
void setNulText(FixedText<N>& t)
{
    // Written in place: blanking 500,000 contact slots must not build a string each.
    t.c[0] = 0;
    for (std::size_t i = 1; i < N; ++i) t.c[i] = u' ';
}

} // namespace velmo
