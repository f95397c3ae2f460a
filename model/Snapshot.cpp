/*
 * Keeps the workspace's two codeplugs, `cur` and `pre`, apart and tells whether they differ.
 * GetCurAllData stamps the model, version and band into `cur` and then copies it whole into `pre`.
 * SetCurAllData does the reverse, but only after the band stored in `pre` has been accepted.
 * IsCurDataChanged compares `cur` with `pre` in three parts (radio-wide additions, main lists,
 * everything else) and stops at the first part that differs. Each record is compared byte for byte
 * first, and field by field only when the bytes differ, so reserved bytes and padding never count
 * as a change by themselves.
 */
#include "model/Snapshot.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include <type_traits>

namespace velmo {

namespace {
// Every list keeps its size and holds trivially copyable records, so the copy is one block
// per list and needs no memory, but for a recording's audio: its storage is taken first.
// Running out of memory therefore leaves `to` as it was.
void copySet(Codeplug& to, const Codeplug& from)
{
    // Every reservation is made before the assignment below, so the one step that can need new
    // memory runs first. `to.RecordVoices` is read at the same index as `from.RecordVoices`, so
    // both must hold the same number of recordings.
    for (std::size_t i = 0; i < from.RecordVoices.size(); ++i) {
        std::vector<Byte>& v = to.RecordVoices[i].VoiceBytes;
        const std::size_t need = from.RecordVoices[i].VoiceBytes.size();
        // Reserving only ever grows the capacity. A reserve that throws leaves this vector's
        // contents and capacity as they were, and vectors reserved earlier keep their contents
        // too.
        if (v.capacity() < need) v.reserve(need);
    }
    // Runs only once every recording's reservation has succeeded.
    to = from;
}
} // namespace

// Stamps the header fields into `cur` before the copy, so `pre` receives them as well. On false,
// `cur` already carries the new model, version and band, while `pre` still holds its old contents.
bool GetCurAllData(Workspace& ws)
{
    RadioSettingsData& rs = ws.cur.RadioSettings;
    rs.Model = "VELMO";
    rs.Version = "V100";
    // The band comes from the workspace's band state, not from anything stored in `cur`.
    rs.Band = static_cast<Integer>(ws.band.BandMode);
    // Only a failed allocation becomes a false result. Any other exception passes through to the
    // caller.
    try {
        copySet(ws.pre, ws.cur);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Validates the band on a copy, so a band that SetBandMode rejects returns false with `ws.cur` and
// `ws.band` untouched.
bool SetCurAllData(Workspace& ws)
{
    BandState band = ws.band;
    // The band number stored in `pre` must be one SetBandMode accepts. Otherwise nothing is
    // restored.
    if (!SetBandMode(band, ws.pre.RadioSettings.Band)) return false;
    band.ModelName = ws.pre.RadioSettings.Model.str();
    // Not inside a try: a failed allocation leaves this function. Because `ws.band` is assigned
    // only afterwards, it then still holds the old band.
    copySet(ws.cur, ws.pre);
    // The band is committed only after the data copy has succeeded.
    ws.band = band;
    // Read from `cur` after the copy, so it is the APRS unit value that `pre` held.
    ws.highunit = ws.cur.Aprs.AprsHighUnit;
    return true;
}

namespace {

// ------------------------------------------------------------ value rules

template <class T>
    requires std::is_integral_v<T>
inline bool same(T a, T b)
{
    return a == b;
}
// Exact, without tolerance; two NaNs (as a damaged file might hold) are the same value.
template <class T>
    requires std::is_floating_point_v<T>
inline bool same(T a, T b)
{
    // `a != a` is true only for a NaN. A NaN against a NaN is therefore the same value, a NaN
    // against any number differs, and 0.0 against -0.0 is the same because `==` holds.
    return a == b || (a != a && b != b);
}
// Texts compare as read back: trailing blanks and everything from the first NUL ignored.
template <std::size_t N>
inline bool same(const FixedText<N>& a, const FixedText<N>& b)
{
    // Compares the raw contents first. Only when they differ does it fall back to the read-back
    // comparison, so texts that differ only after the NUL or in trailing blanks still match.
    return a.c == b.c || a.sameText(b);
}
// Compares arrays element by element through the overloads above, so arrays of floating values
// keep the NaN rule and arrays of texts keep the text rule.
template <class T, std::size_t N>
inline bool same(const T (&a)[N], const T (&b)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Equal bytes imply equal compared values; the field-by-field test runs only otherwise.
template <class T>
inline bool bitEqual(const T& a, const T& b)
{
    // memcmp reads every byte, padding included, so it needs a type whose bytes are its whole
    // state.
    static_assert(std::is_trivially_copyable_v<T>);
    // Padding or reserved bytes that differ make this false. The caller's field test then decides,
    // so such bytes alone never report a change.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The first `count` members, the count already compared equal. A count beyond the
// array (a damaged file) compares the whole array and nothing past it.
template <class T, std::size_t N>
inline bool sameMembers(int count, const T (&a)[N], const T (&b)[N])
{
    // Example: with a count of 300 and an array of 256, all 256 members are compared. A negative
    // count compares none and gives true.
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(N)));
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Requires two records named `a` and `b` in scope. It is undefined again once the record tests
// end.
#define SAME(f) same(a.f, b.f)

// Lists whose free entries count only by their used flag.
template <class T, std::size_t N, class Fields>
bool sameUsedList(const FixedList<T, N>& la, const FixedList<T, N>& lb, Fields fields)
{
    // The Valid flags must match for every entry, used or free. Only entries with a positive Valid
    // have their contents compared, so two free entries with different leftover names are equal.
    const T* pa = la.data();
    const T* pb = lb.data();
    for (std::size_t i = 0; i < N; ++i) {
        const T& a = pa[i];
        const T& b = pb[i];
        if (a.Valid != b.Valid) return false;
        // The byte test runs before the field test, so identical entries never reach the field
        // comparison.
        if (a.Valid > 0 && !bitEqual(a, b) && !fields(a, b)) return false;
    }
    return true;
}

// The same over shared chunks: a chunk both lists hold is equal without a look, and a
// chunk never written holds only free entries.
template <class T, class Fields>
bool sameUsedList(const SharedSlots<T>& la, const SharedSlots<T>& lb, Fields fields)
{
    // The chunk count and the length come from `la`, so `lb` is expected to have the same size.
    const std::size_t n = la.size();
    for (std::size_t k = 0; k < la.chunkCount(); ++k) {
        // A chunk both lists share is the same storage, so it is skipped without reading it.
        if (la.sharesChunk(lb, k)) continue;
        const T* pa = la.chunk(k);
        const T* pb = lb.chunk(k);
        // The last chunk may be partial. With 1000 slots and a chunk size of 64, chunk 15 covers
        // 1000 − 960 = 40 entries.
        const std::size_t m = std::min(SharedSlots<T>::ChunkSize, n - k * SharedSlots<T>::ChunkSize);
        // One side has never written this chunk, so every entry there counts as free. The other
        // side is equal only if all its entries in the chunk have Valid 0; any other value,
        // negative included, is a difference.
        if (!pa || !pb) {
            const T* p = pa ? pa : pb;
            // Neither side has written the chunk, so both hold only free entries.
            if (!p) continue;
            for (std::size_t j = 0; j < m; ++j)
                if (p[j].Valid != 0) return false;
            continue;
        }
        for (std::size_t j = 0; j < m; ++j) {
            const T& a = pa[j];
            const T& b = pb[j];
            if (a.Valid != b.Valid) return false;
            if (a.Valid > 0 && !bitEqual(a, b) && !fields(a, b)) return false;
        }
    }
    return true;
}

template <class T, std::size_t N, class Fields>
bool sameEveryEntry(const FixedList<T, N>& la, const FixedList<T, N>& lb, Fields fields)
{
    // Has no used flag to consult: every entry is compared, free or not. Each per-record test
    // therefore includes its own Valid where the record has one.
    for (std::size_t i = 0; i < N; ++i)
        if (!bitEqual(la[i], lb[i]) && !fields(la[i], lb[i])) return false;
    return true;
}

// ------------------------------------------------------------ list records

// Every channel field except the radio-side bookkeeping and the reserved bytes.
struct ChannelDiff {
    // The visitor given to CHData::fields. Its call operator expects references to fields of `a`
    // and finds the matching field of `b` at the same byte offset.
    const CHData& a;
    const CHData& b;
    // Once a field has differed, every later call returns at once. The result stays false, and the
    // rest of the fields are not compared.
    bool equal = true;

    template <class F>
    void operator()(const F& fa)
    {
        if (!equal) return;
        // These four fields are identified by their address in `a`, so they are left out however
        // their values differ.
        const void* p = &fa;
        // msg_rec and set_tdma_item_en are set by the channel editor, so they count.
        if (p == &a.Reserved_EMG_Code || p == &a.Call_ID_Index || p == &a.GroupID_Index || p == &a.Reserved)
            return;
        // The field's offset inside `a`, for example 12, is applied to `b`'s address to reach the
        // same field in `b`, read as the same type F.
        const auto offset = reinterpret_cast<const char*>(&fa) - reinterpret_cast<const char*>(&a);
        const F& fb = *reinterpret_cast<const F*>(reinterpret_cast<const char*>(&b) + offset);
        // The `same` overload is chosen by the field's type. A field type with no overload here
        // would fail to compile.
        equal = same(fa, fb);
    }
};

bool sameChannel(const CHData& a, const CHData& b)
{
    ChannelDiff d{a, b};
    // Each field of `a` passes through the visitor in turn. The verdict is left in `d.equal`.
    CHData::fields(d, a);
    return d.equal;
}

bool samePerson(const PersonData& a, const PersonData& b)
{
    return SAME(ID) && SAME(Code) && SAME(CC) && SAME(Name);
}

bool sameZone(const ZoneData& a, const ZoneData& b)
{
    // CH_Count is compared before the members, so sameMembers receives a count both zones share.
    // Example: with CH_Count 3, a difference in CH_Index[5] does not count.
    return SAME(ID) && SAME(CH_Count) && sameMembers(a.CH_Count, a.CH_Index, b.CH_Index) && SAME(CurWorkCH) &&
           SAME(CurWorkCH_Sub) && SAME(ZoneName);
}

bool sameScanSet(const ScanSetData& a, const ScanSetData& b)
{
    return SAME(Scn_Mode) && SAME(Scn_PriorityCh) && SAME(Scn_PriorityCH1) && SAME(Scn_PriorityCH2) &&
           SAME(Scn_RevertCh) && SAME(Scn_LookBackTimeA) && SAME(Scn_LookBackTimeB) && SAME(Scn_DropoutDelay) &&
           SAME(Scn_DwellTime);
}

bool sameScan(const ScanListData& a, const ScanListData& b)
{
    // The channel count is compared before the members, so index entries past the count are
    // ignored, as for zones.
    return SAME(ID) && SAME(Name) && sameScanSet(a.ScanSet, b.ScanSet) && SAME(CHs.CH_Count) &&
           sameMembers(a.CHs.CH_Count, a.CHs.CH_Index, b.CHs.CH_Index);
}

bool sameCB(const CBData& a, const CBData& b)
{
    return SAME(ID) && SAME(CallID) && SAME(Num) && SAME(CBName);
}

bool sameTalkGroup(const ContactData& a, const ContactData& b)
{
    return SAME(ID) && SAME(Call_Type) && SAME(Name) && SAME(City) && SAME(Code) && SAME(Ring) && SAME(CallSign) &&
           SAME(Prov) && SAME(Country) && SAME(Remarks);
}

bool sameRxContact(const ContactData& a, const ContactData& b)
{
    // A received contact is a talk-group record plus the friend flag.
    return sameTalkGroup(a, b) && SAME(MyFriend);
}

bool sameCallLog(const CallLogData& a, const CallLogData& b)
{
    return SAME(ID) && SAME(CallNumber) && SAME(LogYear) && SAME(LogMonth) && SAME(LogDay) && SAME(LogHour) &&
           SAME(LogMinute) && SAME(LogSecond) && SAME(LogDuration);
}

bool sameReceivedSMS(const SMSData& a, const SMSData& b)
{
    // The received-message boxes also compare the read flag, which the other message lists leave
    // out.
    return SAME(ID) && SAME(Readed) && SAME(Attr) && SAME(Code) && SAME(Context);
}

bool sameSMS(const SMSData& a, const SMSData& b)
{
    return SAME(ID) && SAME(Attr) && SAME(Code) && SAME(Context);
}

bool sameFM(const FMData& a, const FMData& b)
{
    return SAME(ID) && SAME(Scan) && SAME(RxFre);
}

bool sameAM(const AMData& a, const AMData& b)
{
    return SAME(ID) && SAME(Scan) && SAME(RxFre) && SAME(Name);
}

bool sameRecordInfo(const RecordInfoData& a, const RecordInfoData& b)
{
    return SAME(ID) && SAME(RecValue1) && SAME(RecValue2) && SAME(RecValue3) && SAME(RecValue4) && SAME(RecYear) &&
           SAME(RecMonth) && SAME(RecDay) && SAME(RecHour) && SAME(RecMinute) && SAME(RecSecond);
}

// The audio counts over its first `length` bytes, and never beyond what either side holds.
bool sameVoice(const RecordVoiceData& a, const RecordVoiceData& b, Long length)
{
    // The stored lengths must match first. With either length zero or below, the audio bytes are
    // not looked at.
    if (a.VoiceLength != b.VoiceLength) return false;
    if (a.VoiceLength <= 0 || length <= 0) return true;
    const std::size_t want = static_cast<std::size_t>(length);
    const std::size_t na = std::min(want, a.VoiceBytes.size());
    const std::size_t nb = std::min(want, b.VoiceBytes.size());
    // Example: with `length` 500, one side holding 300 bytes and the other 500 gives 300 against
    // 500, so they differ. With 800 bytes against 600, both are cut to 500 and those bytes are
    // compared.
    return na == nb && std::equal(a.VoiceBytes.begin(), a.VoiceBytes.begin() + static_cast<std::ptrdiff_t>(na),
                                  b.VoiceBytes.begin());
}

bool sameRecordings(const Codeplug& ca, const Codeplug& cb)
{
    // RecordVoices is indexed by the same position, so it must hold at least as many entries as
    // RecordInfos.
    for (std::size_t i = 0; i < ca.RecordInfos.size(); ++i) {
        const RecordInfoData& a = ca.RecordInfos[i];
        const RecordInfoData& b = cb.RecordInfos[i];
        if (a.Valid != b.Valid) return false;
        if (a.Valid <= 0) continue;
        if (!bitEqual(a, b) && !sameRecordInfo(a, b)) return false;
        // At this point `a.RecValue2` equals `b.RecValue2`, because either the bytes or the fields
        // matched. The audio is compared over that many bytes.
        if (!sameVoice(ca.RecordVoices[i], cb.RecordVoices[i], a.RecValue2)) return false;
    }
    return true;
}

bool sameGCall(const GCallData& a, const GCallData& b)
{
    // Valid is compared here because sameEveryEntry checks no used flag. Members past G_Count are
    // ignored.
    return SAME(ID) && SAME(Valid) && SAME(G_Name) && SAME(G_Count) && sameMembers(a.G_Count, a.G_Call, b.G_Call);
}

bool sameEmgCode(const EMG_CodeData& a, const EMG_CodeData& b)
{
    return SAME(Code_N) && SAME(Code_E);
}

bool sameTone2Decode(const Tone2_DecodeData& a, const Tone2_DecodeData& b)
{
    // Valid is among the fields for the same reason: the decode list is compared entry by entry
    // with no used flag.
    return SAME(ID) && SAME(Valid) && SAME(FirstTone) && SAME(SecondTone) && SAME(Decode_ACK) && SAME(ToneShow);
}

// The key counts as stored, padding included.
bool sameAesKey(const EMG_Code32Data& a, const EMG_Code32Data& b)
{
    return SAME(key_id) && a.EMG_Key == b.EMG_Key && SAME(aes_key_num);
}

// Roaming channels and zones count as used only with Valid exactly 1.
bool sameWanderCHs(const Codeplug& ca, const Codeplug& cb)
{
    // Valid must match everywhere. Only a Valid of exactly 1 has its contents compared, so two
    // entries with Valid 2 are equal whatever they hold.
    for (std::size_t i = 0; i < ca.Wander_CHs.size(); ++i) {
        const WanderCHData& a = ca.Wander_CHs[i];
        const WanderCHData& b = cb.Wander_CHs[i];
        if (a.Valid != b.Valid) return false;
        if (a.Valid == 1 && !bitEqual(a, b) &&
            !(SAME(RX_Freq) && SAME(TX_Freq) && SAME(CC) && SAME(Slot) && SAME(WCName)))
            return false;
    }
    return true;
}

bool sameRomaZones(const Codeplug& ca, const Codeplug& cb)
{
    for (std::size_t i = 0; i < ca.RomaZones.size(); ++i) {
        const RomaZoneData& a = ca.RomaZones[i];
        const RomaZoneData& b = cb.RomaZones[i];
        if (a.Valid != b.Valid) return false;
        // As with roaming channels, only Valid 1 compares contents, and channel indexes past
        // RomaCH_Count are ignored.
        if (a.Valid == 1 && !bitEqual(a, b) &&
            !(SAME(Name) && SAME(RomaCH_Count) && sameMembers(a.RomaCH_Count, a.RomaCH_Index, b.RomaCH_Index)))
            return false;
    }
    return true;
}

// ------------------------------------------------------------ single records

bool sameTone5InfoCode(const Tone5InfoCode& a, const Tone5InfoCode& b)
{
    // Compares no Valid field: the sixteen information codes are compared whether or not they are
    // in use.
    return SAME(CodeType) && SAME(UncodeAck) && SAME(ToneCount) && SAME(Tones) && SAME(ToneShow);
}

// Valid counts: the 5-tone dialog switches codes on and off.
bool sameTone5Code(const Tone5Code& a, const Tone5Code& b)
{
    return SAME(Valid) && SAME(CodeType) && SAME(ToneSet) && SAME(ToneCount) && SAME(ToneLong) && SAME(Tones) && SAME(ToneShow);
}

bool sameTone5(const Tone5Data& a, const Tone5Data& b)
{
    // The settings are compared first, so a changed setting is found before the 116 codes below
    // are read.
    if (!(SAME(Ptt_ID) && SAME(UncodeAck) && SAME(UncodeToneSet) && SAME(UncodeToneCount) && SAME(UncodeToneLong) &&
          SAME(EncodeDelay) && SAME(EndTM) && SAME(LockOutTM) && SAME(UncodeResetTime) && SAME(FirstDelay) &&
          SAME(Beep) && SAME(ANI_InterChar) && SAME(StopTimeCode) && SAME(StopTime) && SAME(DecodeTime) &&
          SAME(FirstDelayAfterStop) && SAME(UncodeTones2) && SAME(DecodeFlags)))
        return false;
    for (int i = 0; i < 16; ++i)
        if (!sameTone5InfoCode(a.Tone5Infomation2[i], b.Tone5Infomation2[i])) return false;
    if (!sameTone5Code(a.Tone5InfoStart, b.Tone5InfoStart) || !sameTone5Code(a.Tone5InfoEnd, b.Tone5InfoEnd))
        return false;
    // All 100 encode entries are compared, switched-off ones included, since Valid is one of the
    // compared fields.
    for (int i = 0; i < 100; ++i)
        if (!sameTone5Code(a.Tone5Info[i], b.Tone5Info[i])) return false;
    return SAME(CurTone5DefineTS);
}

bool sameDTMFCode(const DTMFEncCode& a, const DTMFEncCode& b)
{
    return SAME(Code) && SAME(Length);
}

bool sameDTMF(const DTMFData& a, const DTMFData& b)
{
    // The sixteen encode codes come first, then the PTT-ID start and end codes, then the kill and
    // stun codes and the settings.
    for (int i = 0; i < 16; ++i)
        if (!sameDTMFCode(a.DTMFEncInfo[i], b.DTMFEncInfo[i])) return false;
    return sameDTMFCode(a.DTMFEncStart, b.DTMFEncStart) && sameDTMFCode(a.DTMFEncEnd, b.DTMFEncEnd) &&
           sameDTMFCode(a.DTMFKill, b.DTMFKill) && sameDTMFCode(a.DTMFStun, b.DTMFStun) && SAME(InterCode) &&
           SAME(GroupCode) && SAME(UncodeAck) && SAME(DTMF_TM) && SAME(EncodeDelay) && SAME(DTMF_DECTM) &&
           SAME(DTMFID) && SAME(DTMF_Beep) && SAME(DTMF_ENDTM) && SAME(DTMF_LOCKOUTTM) && SAME(DTMFSpeed) &&
           SAME(PTTID) && SAME(D_Code);
}

bool sameTone2(const Tone2Data& a, const Tone2Data& b)
{
    if (!(SAME(Decode_FirstTone) && SAME(Decode_SecondTone) && SAME(Decode_ACK) && SAME(Tone1) && SAME(Tone2) &&
          SAME(LongTone) && SAME(Interval) && SAME(ResetTime) && SAME(Beep)))
        return false;
    // All 24 encode entries are compared whatever their Valid, each by ID, Valid, both tones and
    // the shown text.
    for (int i = 0; i < 24; ++i) {
        const Tone2Code& x = a.tone2inf[i];
        const Tone2Code& y = b.tone2inf[i];
        if (!(same(x.ID, y.ID) && same(x.Valid, y.Valid) && same(x.FirstTone, y.FirstTone) && same(x.SecondTone, y.SecondTone) &&
              same(x.ToneShow, y.ToneShow)))
            return false;
    }
    return true;
}

// Part A's share of the optional settings.
bool sameOptionAdditions(const OptionData& a, const OptionData& b)
{
    // These fields are also in sameOption. Because part A runs first, a change to any of them is
    // reported there.
    return SAME(VfoScanFreq0) && SAME(VfoScanFreq1) && SAME(VfoScanFreq2) && SAME(VfoScanFreq3) && SAME(TOT) &&
           SAME(STE_Type) && SAME(STE_Freq) && SAME(Work_FMCH) && SAME(Work_Zone1) && SAME(Work_Zone2) &&
           SAME(SubMode) && SAME(TBST) && SAME(TmZone) && SAME(TalkTips) && SAME(TalkOverPoint) && SAME(VolNoteEn) &&
           SAME(UhfAutoRep) && SAME(VhfAutoRep) && SAME(WtRecordNote) && SAME(WanderPerod) && SAME(WanderEffectWait);
}

// Every optional setting; the reserved bytes and the file-layout flags are left out.
bool sameOption(const OptionData& a, const OptionData& b)
{
    return SAME(Beep) && SAME(DSP) && SAME(KeyLock) && SAME(AutoPowerOff) && SAME(TOT) && SAME(Language) &&
           SAME(StartDspSet) && SAME(Password) && SAME(Step) && SAME(SQL1) && SAME(SQL2) && SAME(ScanType) &&
           SAME(MicLevel) && SAME(RMV1) && SAME(RMV2) && SAME(STE_Type) && SAME(STE_Freq) && SAME(GroupTalkHold) &&
           SAME(PersonTalkHold) && SAME(PreWave) && SAME(Preamble) && SAME(Work_FMCH) && SAME(FM_VFO) &&
           SAME(Work_Zone1) && SAME(Work_Zone2) && SAME(FM_En) && SAME(Record_En) && SAME(MonType) &&
           SAME(Lightness) && SAME(AutoBKLightTime) && SAME(Gps) && SAME(MsgRing) && SAME(FreqDis) && SAME(FmMon) &&
           SAME(MainState) && SAME(SubMode) && SAME(TBST) && SAME(CallRing) && SAME(TmZone) && SAME(TalkTips) &&
           SAME(OverVoice) && SAME(SqOnVoice) && SAME(IdleWait) && SAME(MissCallFilter) && SAME(Boot_Sound) &&
           SAME(TalkOverPoint) && SAME(MaxVol) && SAME(DigiStunKillEn) && SAME(RemoteMoniEn) && SAME(GpsReplyEn) &&
           SAME(PfLongTime) && SAME(VolNoteEn) && SAME(AutoRepeater) && SAME(DigiMoni) && SAME(DigiMoniCc) &&
           SAME(DigiMoniId) && SAME(DigiMoniSlot) && SAME(LastCallDis) && SAME(AnaHoldTime) && SAME(DateDisKind) &&
           SAME(GpsTextUsed) && SAME(EnSoundEffect) && SAME(VfoScanFreq0) && SAME(VfoScanFreq1) &&
           SAME(VfoScanFreq2) && SAME(VfoScanFreq3) && SAME(UhfAutoRep) && SAME(VhfAutoRep) &&
           SAME(CurTalkPathHold) && SAME(PriZoneA) && SAME(PriZoneB) && SAME(RecordDelay) && SAME(CallModeDisKind) &&
           SAME(BlueToothOn) && SAME(MicInBlueTooth) && SAME(SpkInBlueTooth) && SAME(WtRecordNote) &&
           SAME(MeasurePeriod) && SAME(BhtMicGain) && SAME(BhtSpkGain) && SAME(ChanNumDisKind) &&
           SAME(MenuDisWorkContact) && SAME(WanderPerod) && SAME(Ext_Opt1) && SAME(WanderEffectWait) &&
           SAME(Ext_Opt2) && SAME(KeyFunc) && SAME(Start_Char) && SAME(Start_Char2) && SAME(Password_Char) &&
           SAME(GroupCallS_Ext);
}

bool sameAlarm(const AlarmData& a, const AlarmData& b)
{
    // Only five fields of the alarm contact count.
    return SAME(AnaKind) && SAME(ToneType) && SAME(Tone_ID) && SAME(Time) && SAME(Tx_Time) && SAME(Rx_Time) &&
           SAME(AnaChan) && SAME(Set1) && SAME(Cycle) && SAME(DigiKind) && SAME(DigiChan) && SAME(Digi_Time) &&
           SAME(Digi_Tx_Time) && SAME(Digi_Rx_Time) && SAME(Digi_Set) && SAME(Digi_Cycle) && SAME(AloneTime) &&
           SAME(AloneProTime) && SAME(AloneAck) && SAME(DigiAlarmRevEn) && SAME(SMS_Str) && SAME(D_Stun_Str) &&
           SAME(D_Kill_Str) && SAME(D_Awake_Str) && SAME(AlarmContact.Call_Type) && SAME(AlarmContact.Name) &&
           SAME(AlarmContact.City) && SAME(AlarmContact.Code) && SAME(AlarmContact.Ring);
}

bool sameOneKey(const OneKeyData& a, const OneKeyData& b)
{
    // The quick calls, the 32 status entries and the 24 keys are all compared, whether in use or
    // not.
    for (int i = 0; i < 4; ++i)
        if (!(SAME(QiuckCall[i].Kind) && SAME(QiuckCall[i].Call_ID))) return false;
    for (int i = 0; i < 32; ++i)
        if (!(SAME(StatusInformation[i].Valid) && SAME(StatusInformation[i].ID) &&
              SAME(StatusInformation[i].Content)))
            return false;
    for (int i = 0; i < 24; ++i) {
        const OneKeyEntry& x = a.OneKeys[i];
        const OneKeyEntry& y = b.OneKeys[i];
        if (!(same(x.Kind, y.Kind) && same(x.MenuType, y.MenuType) && same(x.CallAttr, y.CallAttr) &&
              same(x.CallList, y.CallList) && same(x.CallKind, y.CallKind) && same(x.Content_ID, y.Content_ID)))
            return false;
    }
    return true;
}

bool sameToneTip(const ToneTipData& a, const ToneTipData& b)
{
    // All fifteen steps count, used or not.
    for (int i = 0; i < 15; ++i)
        if (!(SAME(Steps[i].Freq) && SAME(Steps[i].Duration))) return false;
    return true;
}

// Every APRS setting the dialog edits; only the reserved bytes are left out.
bool sameAprs(const AprsData& a, const AprsData& b)
{
    if (!(SAME(AprsUpDate) && SAME(AprsTxFreq) && SAME(AprsTxDelay) && SAME(AprsTxCdt) && SAME(AprsCtc) &&
          SAME(AprsDcs) && SAME(AprsTxSpace) && SAME(AprsFixTime) && SAME(AprsBeep) && SAME(FixPoinsion) &&
          SAME(LatiDegree) && SAME(LatiMinInt) && SAME(LatiMinMark) && SAME(LatiKind) && SAME(LongtiDegree) &&
          SAME(LongtiMinInt) && SAME(LongtiMinMark) && SAME(LongtiKind) && SAME(DestAdd) && SAME(DestId) &&
          SAME(SourceAdd) && SAME(SourceId) && SAME(GateAdd) && SAME(GpsTable) && SAME(GpsIcon) &&
          SAME(AprsTxText) && SAME(AprsTxPower) && SAME(AprsPrewave) && SAME(AprsUpKind) && SAME(DigiAprsUpDate) &&
          SAME(DigiUpNum) && SAME(DigiUpChan) && SAME(DigiUpId) && SAME(DigiUpAttr) && SAME(AprsRoamSet) &&
          SAME(DigiAprsSlot) && SAME(AprsBsEnWait)))
        return false;
    // The filters are compared whatever their receive flag.
    if (!(SAME(DigiUpId1) && SAME(DigiUpAttr1) && SAME(AprsFlag))) return false;
    for (int i = 0; i < 32; ++i)
        if (!(SAME(AprsRxFilters[i].Receive) && SAME(AprsRxFilters[i].CallSign) && SAME(AprsRxFilters[i].Ssid)))
            return false;
    return SAME(AprsText2) && SAME(AprsWord) && SAME(AprsLong) && SAME(AprsSet1) && SAME(AprsSet2) &&
           SAME(AprsSet3) && SAME(AprsSet4) && SAME(AprsSet5) && SAME(AprsSet6) && SAME(AprsSet7) && SAME(AprsSet8) &&
           SAME(AprsSet9) && SAME(AprsSet10) && SAME(AprsHighUnit);
}

// Every extended setting; only the reserved bytes are left out.
bool sameOptionalEx(const OptionalExData& a, const OptionalExData& b)
{
    return SAME(AutoRepFreq0) && SAME(AutoRepFreq1) && SAME(AutoRepFreq2) && SAME(AutoRepFreq3) &&
           SAME(AutoRepeaterB) && SAME(BookOwnId) && SAME(StartChUse) && SAME(StartZone1) && SAME(StartZone2) &&
           SAME(StartCurChan1) && SAME(StartCurChan2) && SAME(CurRoamZone) && SAME(BsModeCheck) &&
           SAME(TimeBsCheck) && SAME(BsCheckTimes) && SAME(FixRomanStartOp) && SAME(TxDimWait) && SAME(DiviDisEn) &&
           SAME(LastHeardChanSet) && SAME(ChanNameColour) && SAME(OutRepNote) && SAME(RxDimWait) &&
           SAME(TimeRoamOn) && SAME(OutNoteTimes) && SAME(TimeTotForbid) && SAME(VOX) && SAME(VoxDelay) &&
           SAME(BhtHoldTime) && SAME(HandSpkPath) && SAME(CallSignRedDis) && SAME(DisUnitSet) && SAME(BhtPttHold) &&
           SAME(PttSleepTime) && SAME(FanCtrl) && SAME(CurWxChan) && SAME(GpsMode) && SAME(DialGroupHold) &&
           SAME(DialPrivateHold) && SAME(KeyPushS) && SAME(KeyPushL) && SAME(ChanNameColourB) &&
           SAME(WorkCharDisColour) && SAME(DigiEmgKind) && SAME(comVersion) && SAME(bkpic) && SAME(TotPreEn) &&
           SAME(BhtHoldDelay) && SAME(SteTime) && SAME(HandOpMode) && SAME(ZoneNameColour) && SAME(ZoneNameColourB) &&
           SAME(AutoPowerOffType) && SAME(ExSMSFormat) && SAME(AmVfo) && SAME(AmWorkCH) && SAME(AmSwitch) && SAME(AmLevel) &&
           SAME(DisplayBits) && SAME(IdleChanTone2) && SAME(DisplayFormat) && SAME(MicLevel2) && SAME(SetupMenu) &&
           SAME(PreventEnroll) && SAME(EnrollingZone) && SAME(Resetting) && SAME(FmBand);
}

bool sameTalkAlias(const TalkAliasData& a, const TalkAliasData& b)
{
    return SAME(SctTxTalkAliasEn) && SAME(SctTxTalkAliasKind) && SAME(ExTxTalkAliasName) &&
           SAME(SctRxTalkAliasDis) && SAME(SctTalkAliasForm) && SAME(WxAlarm) && SAME(RepMode) && SAME(KeyVoice) &&
           SAME(SpkMode) && SAME(GpsAntMode);
}

#undef SAME

// ------------------------------------------------------------ the three part tests

// A: the radio-wide additions.
bool sameRadioWideAdditions(const Codeplug& a, const Codeplug& b)
{
    // The repeater frequencies are compared as doubles through the floating rule, so two NaNs
    // match.
    return sameOptionAdditions(a.RadioSettings.Option, b.RadioSettings.Option) &&
           sameEveryEntry(a.AutoRepFreqs, b.AutoRepFreqs, [](double x, double y) { return same(x, y); }) &&
           sameOptionalEx(a.OptionalEx, b.OptionalEx) && sameTalkAlias(a.TalkAlias, b.TalkAlias) &&
           sameEveryEntry(a.Tone2_Decodes, b.Tone2_Decodes, sameTone2Decode) && sameToneTip(a.ToneTip, b.ToneTip) &&
           same(a.GpsExampleText, b.GpsExampleText) && sameAprs(a.Aprs, b.Aprs) && sameWanderCHs(a, b) &&
           sameRomaZones(a, b) && sameEveryEntry(a.EMG_Code32s, b.EMG_Code32s, sameAesKey);
}

// B: the main lists.
bool sameMainLists(const Codeplug& a, const Codeplug& b)
{
    // Channels, persons, zones, scans and contacts compare only used entries. The emergency codes
    // are compared entry by entry.
    return sameUsedList(a.ChannelDadas, b.ChannelDadas, sameChannel) &&
           sameEveryEntry(a.EMG_Codes, b.EMG_Codes, sameEmgCode) && sameUsedList(a.Persons, b.Persons, samePerson) &&
           sameUsedList(a.Zones, b.Zones, sameZone) && sameUsedList(a.Scans, b.Scans, sameScan) &&
           sameUsedList(a.CBs, b.CBs, sameCB) && sameUsedList(a.Contacts, b.Contacts, sameTalkGroup) &&
           sameUsedList(a.RX_Contacts, b.RX_Contacts, sameRxContact) &&
           sameUsedList(a.CallLogs1, b.CallLogs1, sameCallLog) && sameUsedList(a.CallLogs2, b.CallLogs2, sameCallLog) &&
           sameUsedList(a.CallLogs3, b.CallLogs3, sameCallLog);
}

// C: messages, broadcast and air-band lists, recordings, signalling, options, alarm, keys.
bool sameOtherData(const Codeplug& a, const Codeplug& b)
{
    const RadioSettingsData& ra = a.RadioSettings;
    const RadioSettingsData& rb = b.RadioSettings;
    // Message boxes 0 and 1 use the received-message test. Box 2 and the preset messages use the
    // test without the read flag.
    return sameUsedList(a.SMSBox0, b.SMSBox0, sameReceivedSMS) &&
           sameUsedList(a.SMSBox1, b.SMSBox1, sameReceivedSMS) && sameUsedList(a.SMSBox2, b.SMSBox2, sameSMS) &&
           sameUsedList(a.PreSMSs, b.PreSMSs, sameSMS) && sameUsedList(a.FMDadas, b.FMDadas, sameFM) &&
           sameUsedList(a.AMDadas, b.AMDadas, sameAM) && sameRecordings(a, b) && sameDTMF(ra.DTMF, rb.DTMF) &&
           sameTone2(ra.Tone2, rb.Tone2) && sameTone5(ra.Tone5, rb.Tone5) && sameOption(ra.Option, rb.Option) &&
           sameAlarm(ra.Alarm, rb.Alarm) && sameOneKey(ra.OneKey, rb.OneKey) &&
           sameEveryEntry(a.GCall_List, b.GCall_List, sameGCall);
}

} // namespace

bool IsCurDataChanged(const Codeplug& cur, const Codeplug& pre)
{
    // True when any part differs. The parts run A, B, C and stop at the first difference. `cur` is
    // the left side throughout, so for shared chunks it sets the slot count, and for recordings
    // its RecValue2 sets the audio length compared.
    return !(sameRadioWideAdditions(cur, pre) && sameMainLists(cur, pre) && sameOtherData(cur, pre));
}

} // namespace velmo
