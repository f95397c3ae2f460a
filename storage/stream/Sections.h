/*
 * Describes the payload once, as templates over a stream S that is either a reader or a writer.
 * S::reading chooses at compile time between the code that resets and fills the set and the code
 * that counts and checks it. payload calls the sections in a fixed order, so the reader meets the
 * bytes in exactly the order the writer put them, and a field added anywhere shifts every later
 * section. Lists go through sparse and member counts through memberCount. Fields added later are
 * gated with s.above, and a reader for which the gate does not hold sets them to fixed defaults.
 */
#pragma once
// The .rdt payload layout, written once and walked by both the Reader and the Writer.
// Every section reads into / writes from the same fields of one Codeplug. A read that
// throws half-way leaves part of the file in the set: the loader either reads into a
// scratch copy or rebuilds the set afterwards (storage/RdtFile.cpp). The writer never
// changes the set it walks.
#include "model/ContactPack.h"
#include "model/Defaults.h"
#include "model/FriendList.h"
#include "fileformat/ByteStream.h"
#include "storage/stream/RdtStream.h"
#include <algorithm>

namespace velmo::rdt {

// Carries what the walk needs beyond the set itself: the head values, the edition byte that
// decides whether the talk groups are packed, and the report pointers handed to PackContacts.
struct StreamContext {
    // Writer: the head and edition byte to write. Reader: what was found.
    FixedText<8> model;
    Integer band = 0;
    FixedText<4> version;
    // talkGroups stores the packed blob only when this is 1; any other value stores a sparse list
    // of whole records.
    int edition = 1;
    // Set_FileData_Ver points these at its result; they stay null in a fitting walk and in a read.
    ContactPackReport* talkGroupTexts = nullptr;
    ContactPackReport* contactTexts = nullptr;
    // Fitting walk: the contact database and its friend marks were just read from this
    // file, where a packed head and the 16-bit mark count always fit; they are not walked.
    bool contactDatabaseAsRead = false;
};

namespace sec {

// The blank form of a fixed text, used by every reset: 0 in the first slot and a space in each
// slot after it.
template <std::size_t N>
inline void clearText(FixedText<N>& t)
{
    t.c[0] = 0;
    for (std::size_t i = 1; i < N; ++i) t.c[i] = u' ';
}

// The stored widths of a count or an index: one byte, a 2-byte number through s.l, or s.i2.
enum class Num { B, L2, I2 };

template <class S, class T>
void num(S& s, T& v, Num w)
{
    switch (w) {
    case Num::B: s.b(v); break;
    case Num::L2: s.l(v, 2); break;
    case Num::I2: s.i2(v); break;
    }
}

// A sparse list: a count of the used entries, then per used entry its index (plus
// `base`) and its fields. The reader resets the list first and refuses an index beyond
// the list. A count above the list's size still reads every record (a repeated index:
// the later record wins); the reader notes it.
template <class S, class Used, class Reset, class Body>
void sparse(S& s, int cap, int base, Num countW, Num indexW, Used&& used, Reset&& reset, Body&& body)
{
    // A reader meets the count first and cannot know the used entries ahead of time, so it resets
    // the whole list and fills only the entries that are listed.
    if constexpr (S::reading) {
        Long count = 0;
        num(s, count, countW);
        // An oversized count is only noted and not refused, because each index is still checked
        // against the list below.
        if (count > cap)
            s.note("count " + std::to_string(count) + " above the list's " + std::to_string(cap)
                   + "; repeated entries were read over");
        // The reset comes before any entry is read, so an entry the file does not list holds its
        // reset values rather than what the set held before.
        reset();
        for (Long k = 0; k < count; ++k) {
            Long idx = 0;
            num(s, idx, indexW);
            const Long i = idx - base;
            // With base 1 and a cap of 16, stored index 1 lands in slot 0, index 16 in slot 15,
            // and index 0 or 17 fails.
            if (i < 0 || i >= cap) s.fail("entry index " + std::to_string(idx) + " outside the list");
            body(static_cast<int>(i));
        }
    } else {
        // The count goes before the entries, so the writer counts the used entries in a first pass
        // and writes them in a second, calling the same `used` each time.
        Long count = 0;
        for (int i = 0; i < cap; ++i)
            if (used(i)) ++count;
        num(s, count, countW);
        for (int i = 0; i < cap; ++i)
            if (used(i)) {
                Long idx = i + base;
                num(s, idx, indexW);
                // Passes the 1-based entry number to the stream before that entry's fields.
                s.entry(i + 1);
                body(i);
            }
    }
}

// A member count: the writer stores the count it will walk (0 to maxSlots),
// the reader refuses more than maxSlots.
template <class S, class T>
int memberCount(S& s, T& field, int maxSlots)
{
    if constexpr (S::reading) {
        Integer n = 0;
        // The count is one byte.
        s.b(n);
        // Refusing the count here keeps the loop of the caller inside the member array.
        if (n > maxSlots) s.fail("member count " + std::to_string(n) + " above " + std::to_string(maxSlots));
        field = static_cast<T>(n);
        return n;
    } else {
        // The writer clamps only the number it stores, not the field. A count of 70 with 64 slots
        // writes 64, and a negative count writes 0. The value returned drives the caller's loop,
        // so both sides walk the same number of slots.
        Integer n = static_cast<Integer>(std::clamp<long long>(field, 0, maxSlots));
        s.b(n);
        return n;
    }
}

template <class S, class T>
void gatedB(S& s, int gate, T& v)
{
    // A field is walked only when s.above(gate) holds; otherwise a reader sets it to 0 and a
    // writer stores nothing.
    if (s.above(gate)) s.b(v);
    else if constexpr (S::reading) v = 0;
}

template <class S, class... T>
void bytes(S& s, T&... v)
{
    (s.b(v), ...);
}

// ---------------------------------------------------------------- 1-5 head and signalling

template <class S>
void head(S& s, Codeplug& p, StreamContext& ctx)
{
    s.section("head");
    auto& rs = p.RadioSettings;
    // A reader copies the stored head into ctx so that the caller sees what was found. A writer
    // stores the head from ctx, not from RadioSettings.
    if constexpr (S::reading) {
        s.f(rs.Model, 8);
        s.i2(rs.Band);
        s.f(rs.Version, 4);
        ctx.model = rs.Model;
        ctx.band = rs.Band;
        ctx.version = rs.Version;
    } else {
        s.f(ctx.model, 8);
        s.i2(ctx.band);
        s.f(ctx.version, 4);
    }
    s.section("edition byte");
    // The edition byte that is read here chooses the talk group layout later in the walk.
    s.b(ctx.edition);
}

inline bool tone5InfoListed(const Tone5InfoCode& c)
{
    // An entry is used when any of its fields differs from the reset form below.
    return c.CodeType || c.UncodeAck || c.ToneCount || !c.Tones.isEmptyText() || !c.ToneShow.isEmptyText();
}

template <class S>
void pttIdCode(S& s, Tone5Code& c)
{
    s.b(c.ToneCount);
    // The tones, set and length follow only a nonzero count. A reader that meets a count of 0
    // leaves those three fields as the set held them.
    if (c.ToneCount != 0) {
        s.t(c.Tones, 40);
        s.b(c.ToneSet);
        s.b(c.ToneLong);
    }
}

template <class S>
void tone5(S& s, Codeplug& p)
{
    s.section("5-tone");
    Tone5Data& t = p.RadioSettings.Tone5;
    bytes(s, t.UncodeAck, t.UncodeToneSet, t.UncodeToneCount, t.UncodeToneLong);
    s.t(t.UncodeTones2, 7);
    bytes(s, t.EncodeDelay, t.EndTM, t.LockOutTM, t.UncodeResetTime);
    bytes(s, t.FirstDelay, t.Beep, t.ANI_InterChar, t.StopTimeCode, t.StopTime, t.DecodeTime,
          t.FirstDelayAfterStop);
    // Sixteen entries with stored indexes 1 to 16.
    sparse(
        s, 16, 1, Num::B, Num::B, [&](int i) { return tone5InfoListed(t.Tone5Infomation2[i]); },
        [&] {
            for (auto& c : t.Tone5Infomation2) {
                c.CodeType = c.UncodeAck = c.ToneCount = 0;
                clearText(c.Tones);
                clearText(c.ToneShow);
            }
        },
        [&](int i) {
            auto& c = t.Tone5Infomation2[i];
            bytes(s, c.CodeType, c.UncodeAck, c.ToneCount);
            s.t(c.Tones, 13);
            s.t(c.ToneShow, 16);
        });
    pttIdCode(s, t.Tone5InfoStart);
    pttIdCode(s, t.Tone5InfoEnd);
    // A hundred entries with stored indexes 1 to 100. The reset gives each the tone length 70.
    sparse(
        s, 100, 1, Num::B, Num::B, [&](int i) { return t.Tone5Info[i].Valid > 0; },
        [&] {
            for (int i = 0; i < 100; ++i) {
                auto& c = t.Tone5Info[i];
                c.ID = static_cast<Integer>(i + 1);
                c.Valid = 0;
                c.ToneCount = 0;
                clearText(c.Tones);
                c.ToneSet = 0;
                c.ToneLong = 70;
                c.CodeType = 0;
            }
        },
        [&](int i) {
            auto& c = t.Tone5Info[i];
            // Only used entries are stored and Valid is never written, so being listed is what
            // makes an entry valid on reading.
            if constexpr (S::reading) c.Valid = 1;
            bytes(s, c.CodeType, c.ToneSet, c.ToneCount, c.ToneLong);
            s.t(c.Tones, 40);
            s.t(c.ToneShow, 8);
        });
    // The decode flags exist only in streams for which s.above(1028) holds.
    gatedB(s, 1028, t.DecodeFlags);
}

template <class S>
void dtmfCode(S& s, DTMFEncCode& c)
{
    s.b(c.Length);
    // Decided on the stored byte, so writer and reader agree even for a length of 256.
    if (byteOf(c.Length) != 0) s.t(c.Code, 16);
}

template <class S>
void dtmf(S& s, Codeplug& p)
{
    s.section("DTMF");
    DTMFData& d = p.RadioSettings.DTMF;
    // Indexes here are stored from 0. An entry counts as used when the stored byte of its length
    // is nonzero, the same test that dtmfCode makes.
    sparse(
        s, 16, 0, Num::B, Num::B, [&](int i) { return byteOf(d.DTMFEncInfo[i].Length) != 0; },
        [&] {
            for (auto& c : d.DTMFEncInfo) c.Length = 0;
        },
        [&](int i) {
            auto& c = d.DTMFEncInfo[i];
            // A listed entry always stores its length and its 16-character code, whatever the
            // length.
            s.b(c.Length);
            s.t(c.Code, 16);
        });
    dtmfCode(s, d.DTMFEncStart);
    dtmfCode(s, d.DTMFEncEnd);
    dtmfCode(s, d.DTMFKill);
    dtmfCode(s, d.DTMFStun);
    bytes(s, d.InterCode, d.GroupCode, d.UncodeAck, d.DTMF_TM, d.EncodeDelay, d.DTMF_DECTM);
    s.f(d.DTMFID, 3);
    bytes(s, d.DTMF_Beep, d.DTMF_ENDTM, d.DTMF_LOCKOUTTM, d.DTMFSpeed, d.PTTID, d.D_Code);
}

template <class S>
void tone2(S& s, Codeplug& p)
{
    s.section("2-tone");
    Tone2Data& t = p.RadioSettings.Tone2;
    bytes(s, t.Tone1, t.Tone2, t.LongTone, t.Interval, t.ResetTime, t.Beep);
    // Twenty-four entries with stored indexes 1 to 24.
    sparse(
        s, 24, 1, Num::B, Num::B, [&](int i) { return t.tone2inf[i].Valid > 0; },
        [&] {
            for (int i = 0; i < 24; ++i) {
                auto& c = t.tone2inf[i];
                c.ID = static_cast<Integer>(i + 1);
                c.Valid = 0;
                c.FirstTone = c.SecondTone = 0;
                clearText(c.ToneShow);
            }
        },
        [&](int i) {
            auto& c = t.tone2inf[i];
            if constexpr (S::reading) c.Valid = 1;
            s.d(c.FirstTone, 1, 2);
            s.d(c.SecondTone, 1, 2);
            s.t(c.ToneShow, 8);
        });
}

// ---------------------------------------------------------------- 6-8 settings, alarm, keys

template <class S>
void options(S& s, Codeplug& p)
{
    s.section("optional settings");
    OptionData& o = p.RadioSettings.Option;
    // The option bytes carry no gates, so every stream version holds them at the same place.
    bytes(s, o.Beep, o.DSP, o.KeyLock, o.AutoPowerOff, o.TOT, o.Language, o.StartDspSet, o.Password, o.Step,
          o.SQL1, o.SQL2, o.ScanType, o.MicLevel);
    // One byte for each key function, in array order.
    for (auto& k : o.KeyFunc) s.b(k);
    bytes(s, o.RMV1, o.RMV2, o.STE_Type, o.STE_Freq, o.GroupTalkHold, o.PersonTalkHold, o.PreWave, o.Preamble,
          o.Work_FMCH, o.FM_VFO, o.Work_Zone1, o.Work_Zone2, o.FM_En, o.Record_En, o.MonType, o.Lightness,
          o.AutoBKLightTime, o.Gps, o.MsgRing, o.FreqDis, o.FmMon, o.MainState, o.SubMode, o.TBST, o.CallRing,
          o.TmZone, o.TalkTips, o.OverVoice);
    s.t(o.Start_Char, 14);
    s.t(o.Password_Char, 8);
    bytes(s, o.SqOnVoice, o.IdleWait, o.MissCallFilter, o.Boot_Sound, o.TalkOverPoint, o.MaxVol);
    bytes(s, o.DigiStunKillEn, o.RemoteMoniEn, o.GpsReplyEn);
    s.t(o.Start_Char2, 14);
    bytes(s, o.PfLongTime, o.VolNoteEn, o.AutoRepeater, o.DigiMoni, o.AnaHoldTime, o.DateDisKind);
    s.d(o.VfoScanFreq0, 5, 4);
    s.d(o.VfoScanFreq1, 5, 4);
    s.d(o.VfoScanFreq2, 5, 4);
    s.d(o.VfoScanFreq3, 5, 4);
    bytes(s, o.UhfAutoRep, o.VhfAutoRep, o.CurTalkPathHold, o.PriZoneA, o.PriZoneB, o.EnSoundEffect,
          o.DigiMoniCc, o.DigiMoniId, o.DigiMoniSlot, o.LastCallDis, o.GpsTextUsed, o.RecordDelay,
          o.CallModeDisKind, o.BlueToothOn, o.MicInBlueTooth, o.SpkInBlueTooth, o.WtRecordNote, o.MeasurePeriod,
          o.BhtMicGain, o.BhtSpkGain, o.ChanNumDisKind, o.MenuDisWorkContact, o.WanderPerod, o.Ext_Opt1,
          o.WanderEffectWait, o.Ext_Opt2);
}

template <class S>
void alarm(S& s, Codeplug& p)
{
    s.section("alarm");
    AlarmData& a = p.RadioSettings.Alarm;
    bytes(s, a.AnaKind, a.ToneType, a.Tone_ID, a.Time, a.Tx_Time, a.Rx_Time);
    s.i2(a.AnaChan);
    bytes(s, a.Set1, a.Cycle, a.DigiKind);
    s.i2(a.DigiChan);
    bytes(s, a.Digi_Time, a.Digi_Tx_Time, a.Digi_Rx_Time, a.Digi_Set, a.Digi_Cycle, a.AloneTime, a.AloneProTime,
          a.AloneAck, a.DigiAlarmRevEn);
    s.b(a.AlarmContact.Call_Type);
    // The alarm contact code is stored in 4 bytes.
    s.l(a.AlarmContact.Code, 4);
}

inline bool oneKeyIsDefault(const OneKeyEntry& k, int i)
{
    // The default of entry i is a menu entry whose MenuType is i % 13 + 1. For example, entry 0
    // gets 1, entry 12 gets 13 and entry 13 gets 1 again. Only entries that differ from this are
    // stored, and the reset below rebuilds the same defaults.
    return k.Kind == 1 && k.MenuType == i % 13 + 1 && k.CallAttr == 1 && k.CallList == 0 && k.CallKind == 0
        && k.Content_ID == 0;
}

template <class S>
void oneKey(S& s, Codeplug& p)
{
    s.section("one-touch");
    OneKeyData& o = p.RadioSettings.OneKey;
    for (auto& q : o.QiuckCall) {
        s.b(q.Kind);
        // The call ID follows only a nonzero kind byte. A reader that meets a kind of 0 leaves the
        // call ID as it was.
        if (byteOf(q.Kind) != 0) s.i2(q.Call_ID);
    }
    // Thirty-two status messages with stored indexes 0 to 31.
    sparse(
        s, 32, 0, Num::B, Num::B, [&](int i) { return o.StatusInformation[i].Valid > 0; },
        [&] {
            for (int i = 0; i < 32; ++i) {
                auto& m = o.StatusInformation[i];
                m.Valid = 0;
                m.ID = static_cast<Integer>(i + 1);
                clearText(m.Content);
            }
        },
        [&](int i) {
            auto& m = o.StatusInformation[i];
            if constexpr (S::reading) m.Valid = 1;
            s.t(m.Content, 32);
        });
    sparse(
        s, 24, 0, Num::B, Num::B, [&](int i) { return !oneKeyIsDefault(o.OneKeys[i], i); },
        [&] {
            for (int i = 0; i < 24; ++i) {
                auto& k = o.OneKeys[i];
                k.Kind = 1;
                k.MenuType = static_cast<Integer>(i % 13 + 1);
                k.CallAttr = 1;
                k.CallList = 0;
                k.CallKind = 0;
                k.Content_ID = 0;
            }
        },
        [&](int i) {
            auto& k = o.OneKeys[i];
            bytes(s, k.Kind, k.MenuType, k.CallAttr);
            s.l(k.CallList, 2);
            bytes(s, k.CallKind, k.Content_ID);
        });
}

// ---------------------------------------------------------------- 9 channels

template <class S>
void channels(S& s, Codeplug& p)
{
    s.section("channels");
    auto& L = p.ChannelDadas;
    // The channel list stores its count and indexes in 2 bytes each, unlike the one-byte lists.
    sparse(
        s, ChannelCount, 0, Num::L2, Num::I2, [&](int i) { return L[i].Valid > 0; },
        [&] {
            for (int i = 0; i < ChannelCount; ++i) {
                L[i].ID = static_cast<Integer>(i + 1);
                L[i].Valid = 0;
                // -1 in both index fields is the empty form that a reset leaves.
                L[i].Call_ID_Index = -1;
                L[i].GroupID_Index = -1;
            }
        },
        [&](int i) {
            CHData& c = L[i];
            if constexpr (S::reading) c.Valid = 1;
            s.d(c.RX_Fre, 5, 4);
            s.b(c.Dup);
            s.d(c.Offset_Fre, 5, 4);
            bytes(s, c.Type, c.Power, c.WN, c.Invert, c.OVIE, c.OacsuSet, c.TalkAround, c.Dec_Type, c.Dec_CTCSS);
            s.i2(c.Dec_DCS);
            bytes(s, c.Enc_Type, c.Enc_CTCSS);
            s.i2(c.Enc_DCS);
            s.i2(c.Define_CTCSS);
            s.l(c.Call_ID, 2);
            bytes(s, c.Own_ID, c.Ptt_ID, c.RepLock, c.SQLCON, c.ScanList, c.GroupID, c.RPGA, c.RPGRCODE_2T,
                  c.RPGRCODE_5T, c.DTMFCode, c.CC, c.Slot, c.TDMA, c.TRUNK, c.BS_Mode, c.EMG_Key, c.Alone,
                  c.EMG_Kind);
            s.t(c.Name, 16);
            bytes(s, c.R2ToneDecGroup, c.link_measure, c.simplex);
            bytes(s, c.AprsUpDate, c.DigiAprsUpDate, c.AprsUpKind, c.DigiAprsUpNum);
            s.i16(c.Offset_Fre_Ex);
            bytes(s, c.CurRoamZone, c.Response);
            // Each later field is gated by the lowest stream version that carries it, and a reader
            // of an older stream sets it to 0. The gate order here must match the byte order.
            for (Byte* f : {&c.DisturE, &c.DisturFreq, &c.closure, &c.dup_call, &c.tx_int}) gatedB(s, 1002, *f);
            gatedB(s, 1003, c.roam_forbid);
            gatedB(s, 1012, c.set_tdma_item_en);
            for (Byte* f : {&c.NormalEmgCode, &c.mul_emg, &c.random_emg}) gatedB(s, 1015, *f);
            gatedB(s, 1020, c.msg_rec);
            gatedB(s, 1024, c.Ext1);
            gatedB(s, 1026, c.Ext2);
            gatedB(s, 1026, c.Ext3);
            gatedB(s, 1036, c.Ext4);
            // Bounds DigiAprsUpDate to 0-1 through s.limit after the field has been walked.
            s.limit(c.DigiAprsUpDate, 0, 1);
        });
}

// ---------------------------------------------------------------- 10-13 IDs, zones, scans, book

template <class S>
void persons(S& s, Codeplug& p)
{
    s.section("radio IDs");
    auto& L = p.Persons;
    sparse(
        s, PersonCount, 0, Num::B, Num::B, [&](int i) { return L[i].Valid > 0; },
        [&] {
            for (int i = 0; i < PersonCount; ++i) {
                L[i].ID = static_cast<Integer>(i + 1);
                L[i].Valid = 0;
            }
        },
        [&](int i) {
            if constexpr (S::reading) L[i].Valid = 1;
            // The radio ID is stored in 3 bytes.
            s.l(L[i].Code, 3);
            s.t(L[i].Name, 26);
        });
}

template <class S>
void zones(S& s, Codeplug& p)
{
    s.section("zones");
    auto& L = p.Zones;
    sparse(
        s, ZoneCount, 0, Num::B, Num::B, [&](int i) { return L[i].Valid > 0; },
        [&] {
            for (int i = 0; i < ZoneCount; ++i) {
                ZoneData& z = L[i];
                z.ID = static_cast<Integer>(i + 1);
                z.Valid = 0;
                z.CH_Count = 0;
                // -1 marks an empty member slot, so members past a read count stay empty.
                std::fill(std::begin(z.CH_Index), std::end(z.CH_Index), Integer(-1));
                z.CurWorkCH = 0;
                z.CurWorkCH_Sub = 1;
                clearText(z.ZoneName);
            }
        },
        [&](int i) {
            ZoneData& z = L[i];
            if constexpr (S::reading) z.Valid = 1;
            // Only the first n channel indexes are walked. The slots after them keep the -1 of the
            // reset.
            const int n = memberCount(s, z.CH_Count, ZoneMemberCount);
            for (int k = 0; k < n; ++k) s.i2(z.CH_Index[k]);
            s.i2(z.CurWorkCH);
            s.i2(z.CurWorkCH_Sub);
            s.t(z.ZoneName, 16);
        });
}

template <class S>
void scans(S& s, Codeplug& p)
{
    s.section("scan lists");
    auto& L = p.Scans;
    sparse(
        s, ScanCount, 0, Num::B, Num::B, [&](int i) { return L[i].Valid > 0; },
        [&] {
            for (int i = 0; i < ScanCount; ++i) {
                ScanListData& c = L[i];
                c.ID = static_cast<Integer>(i + 1);
                c.Valid = 0;
                c.CHs.CH_Count = 0;
                std::fill(std::begin(c.CHs.CH_Index), std::end(c.CHs.CH_Index), Integer(-1));
                clearText(c.Name);
                c.ScanSet = ScanSetData{};
                // Non-zero defaults for a scan list that is not in use.
                c.ScanSet.Scn_LookBackTimeA = 20;
                c.ScanSet.Scn_LookBackTimeB = 30;
                c.ScanSet.Scn_DropoutDelay = 31;
                c.ScanSet.Scn_DwellTime = 31;
            }
        },
        [&](int i) {
            ScanListData& c = L[i];
            if constexpr (S::reading) c.Valid = 1;
            s.t(c.Name, 16);
            ScanSetData& t = c.ScanSet;
            bytes(s, t.Scn_Mode, t.Scn_PriorityCh);
            s.i2(t.Scn_PriorityCH1);
            s.i2(t.Scn_PriorityCH2);
            bytes(s, t.Scn_RevertCh, t.Scn_LookBackTimeA, t.Scn_LookBackTimeB, t.Scn_DropoutDelay, t.Scn_DwellTime);
            // Each member is a zone byte followed by a 2-byte channel index.
            const int n = memberCount(s, c.CHs.CH_Count, ScanMemberCount);
            for (int k = 0; k < n; ++k) {
                s.b(c.CHs.Zone_Index[k]);
                s.i2(c.CHs.CH_Index[k]);
            }
        });
}

template <class S>
void addressBook(S& s, Codeplug& p)
{
    s.section("address book");
    auto& L = p.CBs;
    sparse(
        s, CBCount, 0, Num::B, Num::B, [&](int i) { return L[i].Valid > 0; },
        [&] {
            for (int i = 0; i < CBCount; ++i) {
                CBData& c = L[i];
                c.ID = static_cast<Integer>(i + 1);
                c.Valid = 0;
                clearText(c.CallID);
                c.Num = 0;
                clearText(c.CBName);
            }
        },
        [&](int i) {
            CBData& c = L[i];
            if constexpr (S::reading) c.Valid = 1;
            // The number is stored in exactly Num bytes. A Num of 0 would give the two
            // directions different lengths; both then use one byte as a terminated text.
            if constexpr (S::reading) {
                // The number takes Num bytes; a longer one than the field holds is cut.
                Integer n = 0;
                s.b(n);
                // For example, a stored length of 20 reads 14 characters into CallID and skips the
                // other 6 raw bytes; Num becomes 14 and a note is added.
                if (n > 14) {
                    s.note("entry " + std::to_string(i + 1) + ": number of " + std::to_string(n)
                           + " digits cut to 14");
                    s.f(c.CallID, 14);
                    s.raw(static_cast<std::size_t>(n - 14));
                    c.Num = 14;
                } else {
                    c.Num = n;
                    if (n > 0) s.f(c.CallID, n);
                    else s.t(c.CallID, 1);
                }
            } else {
                // memberCount clamps Num to 0-14 on writing, so a reader never meets more than 14
                // digits from this writer.
                const int n = memberCount(s, c.Num, 14);
                if (n > 0) s.f(c.CallID, n);
                else s.t(c.CallID, 1);
            }
            // The name is stored as a 15-character text.
            s.t(c.CBName, 15);
        });
}

// ---------------------------------------------------------------- 14-16 contacts

template <class S>
void resetContacts(RecordSpan<ContactData> L)
{
    if (L.shared() && L.size() == L.shared()->size()) {
        L.shared()->resetAll(&BlankContactSlot);   // the same entries, without touching memory
        return;
    }
    // Otherwise each entry gets the blank form, with ID and Code both set to its 1-based position.
    for (std::size_t i = 0; i < L.size(); ++i) {
        ContactData& c = L[i];
        c.ID = static_cast<Long>(i + 1);
        c.Valid = 0;
        c.Call_Type = 0;
        c.Code = static_cast<Long>(i + 1);
        c.Ring = 0;
        clearText(c.Name);
        clearText(c.City);
        clearText(c.CallSign);
        clearText(c.Prov);
        clearText(c.Country);
        clearText(c.Remarks);
    }
}

// A packed contact blob behind its length L (k bytes).
template <class S>
void packedBlob(S& s, RecordSpan<ContactData> L, int k, ContactPackReport* report)
{
    if constexpr (S::reading) {
        Long len = 0;
        s.l(len, k);
        // The length is checked against the bytes left before raw takes them, so a bad length
        // fails with a message instead of a read past the end.
        if (len < 0 || static_cast<std::size_t>(len) > s.size() - s.pos())
            s.fail("packed contact length " + std::to_string(len) + " does not fit the stream");
        // Keeps the offset of the blob so that an unpacking failure names where the blob began.
        const std::size_t at = s.pos();
        auto blob = s.raw(static_cast<std::size_t>(len));
        // The reset comes before unpacking, so entries the blob does not hold are blank.
        resetContacts<S>(L);
        // The reader works on a scratch set: one pass is enough.
        const ContactReadOnResult r = UnpackContactsReadOn(blob, L);
        if (!r.result.ok) s.fail(r.result.error, at);
        if (r.droppedRecord)
            s.note("record " + std::to_string(r.droppedRecord) + " runs past the packed data; it was dropped");
        if (r.moreThanList)
            s.note("records after the first " + std::to_string(L.size()) + " were skipped");
    } else {
        // Read only: a write would give a shared chunk its own copy.
        const RecordSpan<const ContactData> C = L;
        // A fitting walk writes nothing to the buffer. It only brings out-of-range heads into
        // range through s.l and s.limit on the mutable span.
        if (s.fitting()) {
            // The head of a packed record: a 24-bit DMR ID, call type and ring 0-3. Only
            // entries out of range are walked (a write costs a shared chunk its copy).
            std::vector<std::size_t> used;
            C.forEachWritten([&](std::size_t i, const ContactData& c) {
                if (c.Valid > 0 && !PackedHeadFits(c)) used.push_back(i);
            });
            for (std::size_t i : used) {
                s.entry(static_cast<long long>(i + 1));
                s.l(L[i].Code, 3);
                s.limit(L[i].Call_Type, 0, 3);
                s.limit(L[i].Ring, 0, 3);
            }
            // Clears the entry number so that later sections do not report under the last contact.
            s.entry(0);
            return;
        }
        // A writing walk refuses any used entry whose head PackedHeadProblem names, before a
        // single byte of the blob is written.
        C.forEachWritten([&](std::size_t i, const ContactData& c) {
            if (c.Valid > 0 && !PackedHeadFits(c))
                if (const std::string why = PackedHeadProblem(c); !why.empty())
                    s.fail("entry " + std::to_string(i + 1) + ": " + why);
        });
        auto& buf = s.buffer();
        const std::size_t lenAt = buf.size();
        // Reserves k zero bytes for the length, which is known only after packing, and fills them
        // in below.
        buf.insert(buf.end(), static_cast<std::size_t>(k), 0);
        const std::size_t n = PackContacts(C, buf, report, {}, ContactNumbering::ListPosition);
        // With k = 3, a blob of up to 0xFFFFFF bytes fits; one of 0x1000000 bytes fails.
        if (k < 4 && n >> (8 * k)) s.fail("packed contacts too long for their length field");
        // The length is stored low byte first. For example, n = 0x012345 with k = 3 gives the
        // bytes 45 23 01.
        for (int i = 0; i < k; ++i) buf[lenAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    }
}

template <class S>
void talkGroups(S& s, Codeplug& p, StreamContext& ctx)
{
    s.section("talk groups");
    RecordSpan<ContactData> L(p.Contacts);
    // Edition 1 stores the talk groups as a packed blob behind a 3-byte length. Any other edition
    // stores a sparse list with 2-byte counts and indexes and the full text fields.
    if (ctx.edition == 1) {
        packedBlob(s, L, 3, ctx.talkGroupTexts);
        return;
    }
    sparse(
        s, TalkGroupCount, 0, Num::L2, Num::I2, [&](int i) { return L[i].Valid > 0; },
        [&] { resetContacts<S>(L); },
        [&](int i) {
            ContactData& c = L[i];
            if constexpr (S::reading) c.Valid = 1;
            s.b(c.Call_Type);
            s.l(c.Code, 4);
            s.b(c.Ring);
            s.t(c.Name, 16);
            s.t(c.City, 15);
            s.t(c.CallSign, 8);
            s.t(c.Prov, 16);
            s.t(c.Country, 16);
            s.t(c.Remarks, 16);
        });
}

inline bool isFriendMark(const ContactData& c) { return IsFriend(c); }

template <class S>
void contactsAndFriends(S& s, Codeplug& p, StreamContext& ctx)
{
    s.section("contact database");
    // After Get_FileData_Ver the contact database and friend marks came from this very file, so a
    // fitting walk skips both sections.
    if constexpr (!S::reading)
        if (s.fitting() && ctx.contactDatabaseAsRead) return;
    // The length of the contact database blob takes 4 bytes when s.above(1034) holds and 3 bytes
    // otherwise.
    packedBlob(s, RecordSpan<ContactData>(p.RX_Contacts), s.above(1034) ? 4 : 3, ctx.contactTexts);
    s.section("friends");
    if constexpr (S::reading) {
        // The list was just reset and read: no entry holds a mark yet.
        auto& L = p.RX_Contacts;
        // A 2-byte count of friend marks, then a 3-byte contact index for each mark.
        Long count = 0;
        s.l(count, 2);
        for (Long k = 0; k < count; ++k) {
            Long idx = 0;
            s.l(idx, 3);
            if (idx >= RxContactCount) s.fail("friend index " + std::to_string(idx) + " outside the list");
            // The packed read has just reset the list, so only the indexes listed here carry a
            // mark.
            L[static_cast<std::size_t>(idx)].MyFriend = 1;
        }
    } else {
        std::vector<Long> marked;
        // Marks are gathered in index order, and only from entries that forEachWritten visits.
        p.RX_Contacts.forEachWritten([&](std::size_t i, const ContactData& c) {
            if (isFriendMark(c)) marked.push_back(static_cast<Long>(i));
        });
        Long count = static_cast<Long>(marked.size());
        // The count field holds at most 0xFFFF. Set_FileData_Ver matches the words "friend marks"
        // in this text to set tooManyFriends.
        if (count > 0xFFFF) s.fail("more friend marks than the file can hold");
        s.l(count, 2);
        for (Long idx : marked) s.l(idx, 3);
    }
}

// ---------------------------------------------------------------- 17-22 short lists

template <class S>
void shortLists(S& s, Codeplug& p)
{
    s.section("prefabricated messages");
    sparse(
        s, SMSCount, 0, Num::B, Num::B, [&](int i) { return p.PreSMSs[i].Valid > 0; },
        [&] {
            for (int i = 0; i < SMSCount; ++i) {
                p.PreSMSs[i].ID = static_cast<Integer>(i + 1);
                p.PreSMSs[i].Valid = 0;
                // A prefabricated message's NoteAdd defaults to its 0-based index.
                p.PreSMSs[i].NoteAdd = static_cast<Integer>(i);
            }
        },
        [&](int i) {
            if constexpr (S::reading) p.PreSMSs[i].Valid = 1;
            s.t(p.PreSMSs[i].Context, 200);
        });

    s.section("FM channels");
    sparse(
        s, FMCount, 0, Num::B, Num::B, [&](int i) { return p.FMDadas[i].Valid > 0; },
        [&] {
            for (int i = 0; i < FMCount; ++i) {
                p.FMDadas[i].ID = static_cast<Integer>(i + 1);
                p.FMDadas[i].Valid = 0;
                p.FMDadas[i].Scan = 0;
            }
        },
        [&](int i) {
            if constexpr (S::reading) p.FMDadas[i].Valid = 1;
            s.b(p.FMDadas[i].Scan);
            s.d(p.FMDadas[i].RxFre, 2, 2);
        });

    s.section("receive group call lists");
    // Cleans a copy, so the writer never changes the set it walks.
    auto cleaned = [&](int i) {
        GCallData g = p.GCall_List[i];
        CheckGCallMembers(g);
        return g;
    };
    // A list is stored only if it still has members after cleaning.
    sparse(
        s, GCallCount, 0, Num::B, Num::B, [&](int i) { return cleaned(i).Valid > 0; },
        [&] {
            for (int i = 0; i < GCallCount; ++i) {
                // Clearing Valid first makes GCallAsStored blank every list, not just the empty
                // ones.
                p.GCall_List[i].Valid = 0;
                GCallAsStored(p.GCall_List[i], i);
            }
        },
        [&](int i) {
            GCallData tmp;
            GCallData* g = &p.GCall_List[i];
            if constexpr (S::reading) g->Valid = 1;
            else {
                // The writer stores the cleaned copy, so the count and members it writes match
                // what CheckGCallMembers keeps.
                tmp = cleaned(i);
                g = &tmp;
            }
            s.t(g->G_Name, 35);
            const int n = memberCount(s, g->G_Count, GCallMemberCount);
            // Each member is stored in 2 bytes.
            for (int k = 0; k < n; ++k) s.l(g->G_Call[k], 2);
        });

    s.section("encryption codes");
    auto& E = p.EMG_Codes;
    sparse(
        s, EmgCodeCount, 0, Num::B, Num::B, [&](int i) { return !(E[i].Code_N == 0xFFFF && E[i].Code_E == 0xFFFF); },
        [&] {
            for (auto& e : E) e.Code_N = e.Code_E = 0xFFFF;
        },
        [&](int i) {
            s.l(E[i].Code_N, 2);
            s.l(E[i].Code_E, 2);
        });

    s.section("auto-repeater offsets");
    auto& A = p.AutoRepFreqs;
    sparse(
        s, AutoRepFreqCount, 0, Num::B, Num::B, [&](int i) { return IsAutoRepFreqUsed(A[i]); },
        [&] {
            for (auto& f : A) f = 0;
        },
        [&](int i) { s.d(A[i], 5, 3); });

    s.section("2-tone decode table");
    auto& T = p.Tone2_Decodes;
    sparse(
        s, Tone2DecodeCount, 0, Num::B, Num::B, [&](int i) { return T[i].Valid > 0; },
        [&] {
            for (int i = 0; i < Tone2DecodeCount; ++i) {
                T[i].ID = static_cast<Integer>(i);
                T[i].Valid = 0;
                T[i].FirstTone = T[i].SecondTone = 0;
                T[i].Decode_ACK = 0;
                clearText(T[i].ToneShow);
            }
        },
        [&](int i) {
            if constexpr (S::reading) T[i].Valid = 1;
            s.d(T[i].FirstTone, 1, 2);
            s.d(T[i].SecondTone, 1, 2);
            s.b(T[i].Decode_ACK);
            s.t(T[i].ToneShow, 16);
        });
}

// ---------------------------------------------------------------- 23-28 tones, GPS, APRS, roaming

template <class S>
void toneTipGpsAprs1(S& s, Codeplug& p)
{
    s.section("alert tones");
    // Each alert tone step stores a 2-byte frequency and a 2-byte duration, for every step in the
    // array.
    for (auto& st : p.ToneTip.Steps) {
        s.l(st.Freq, 2);
        s.l(st.Duration, 2);
    }
    s.section("GPS text");
    s.t(p.GpsExampleText, 32);
    s.section("APRS");
    AprsData& a = p.Aprs;
    s.b(a.AprsUpDate);
    s.d(a.AprsTxFreq, 5, 4);
    bytes(s, a.AprsTxDelay, a.AprsTxCdt, a.AprsCtc);
    s.i2(a.AprsDcs);
    bytes(s, a.AprsTxSpace, a.AprsFixTime, a.AprsBeep, a.FixPoinsion, a.LatiDegree, a.LatiMinInt, a.LatiMinMark,
          a.LatiKind, a.LongtiDegree, a.LongtiMinInt, a.LongtiMinMark, a.LongtiKind);
    s.t(a.DestAdd, 6);
    s.b(a.DestId);
    s.t(a.SourceAdd, 6);
    s.b(a.SourceId);
    s.t(a.GateAdd, 20);
    s.f(a.GpsTable, 1);
    s.f(a.GpsIcon, 1);
    s.t(a.AprsTxText, 60);
    bytes(s, a.AprsTxPower, a.AprsPrewave);
}

template <class S>
void roaming(S& s, Codeplug& p)
{
    s.section("roaming channels");
    auto& W = p.Wander_CHs;
    sparse(
        s, WanderCHCount, 0, Num::L2, Num::I2, [&](int i) { return W[i].Valid > 0; },
        [&] {
            // The reset clears only Valid. The other fields of an unused roaming channel keep what
            // the set held.
            for (auto& w : W) w.Valid = 0;
        },
        [&](int i) {
            if constexpr (S::reading) W[i].Valid = 1;
            s.d(W[i].RX_Freq, 5, 4);
            s.d(W[i].TX_Freq, 5, 4);
            bytes(s, W[i].CC, W[i].Slot);
            s.t(W[i].WCName, 16);
        });
    s.section("roaming zones");
    auto& R = p.RomaZones;
    sparse(
        s, RomaZoneCount, 0, Num::L2, Num::I2, [&](int i) { return R[i].Valid > 0; },
        [&] {
            for (int i = 0; i < RomaZoneCount; ++i) {
                R[i].ID = static_cast<Integer>(i + 1);
                R[i].Valid = 0;
                R[i].RomaCH_Count = 0;
                std::fill(std::begin(R[i].RomaCH_Index), std::end(R[i].RomaCH_Index), Integer(-1));
            }
        },
        [&](int i) {
            RomaZoneData& z = R[i];
            if constexpr (S::reading) z.Valid = 1;
            s.t(z.Name, 16);
            const int n = memberCount(s, z.RomaCH_Count, RomaZoneMemberCount);
            // Each roaming zone member is stored in one byte.
            for (int k = 0; k < n; ++k) s.b(z.RomaCH_Index[k]);
        });
}

template <class S>
void aprs2(S& s, Codeplug& p)
{
    s.section("APRS, second part");
    AprsData& a = p.Aprs;
    bytes(s, a.AprsUpKind, a.DigiAprsUpDate, a.DigiUpNum, a.DigiUpAttr);
    s.l(a.DigiUpId, 3);
    for (auto& c : a.DigiUpChan) s.i2(c);
    s.b(a.AprsRoamSet);
    for (auto& c : a.DigiAprsSlot) s.b(c);
    s.b(a.AprsBsEnWait);
    // When the gate does not hold, a reader zeroes the extra IDs and attributes, and a writer
    // stores nothing for them.
    if (s.above(1013)) {
        for (auto& v : a.DigiUpId1) s.l(v, 4);
        for (auto& v : a.DigiUpAttr1) s.b(v);
    } else if constexpr (S::reading) {
        std::fill(std::begin(a.DigiUpId1), std::end(a.DigiUpId1), Long(0));
        std::fill(std::begin(a.DigiUpAttr1), std::end(a.DigiUpAttr1), Byte(0));
    }
    if (s.above(1029)) {
        s.b(a.AprsFlag);
        for (auto& r : a.AprsRxFilters) {
            // A check box (0 off, -1 on): kept as 0/1 so that "on" survives the byte.
            Integer on = r.Receive != 0 ? 1 : 0;
            s.b(on);
            // A stored 1 reads back as -1, the "on" value of the check box.
            if constexpr (S::reading) r.Receive = on != 0 ? Integer(-1) : Integer(0);
            s.f(r.CallSign, 6);
        }
    } else if constexpr (S::reading) {
        a.AprsFlag = 0;
        for (auto& r : a.AprsRxFilters) {
            r.Receive = 0;
            clearText(r.CallSign);
        }
    }
    if (s.above(1030)) {
        for (auto& r : a.AprsRxFilters) s.b(r.Ssid);
        s.f(a.AprsText2, 36);
    } else if constexpr (S::reading) {
        for (auto& r : a.AprsRxFilters) r.Ssid = 0;
        clearText(a.AprsText2);
    }
    if (s.above(1032)) {
        s.b(a.AprsWord);
        s.l(a.AprsLong, 4);
    } else if constexpr (S::reading) {
        a.AprsWord = 0;
        a.AprsLong = 0;
    }
    // The nine set bytes share one gate, 1035, and go in the order listed.
    for (Byte* f : {&a.AprsSet1, &a.AprsSet2, &a.AprsSet3, &a.AprsSet4, &a.AprsSet5, &a.AprsSet6, &a.AprsSet7,
                    &a.AprsSet8, &a.AprsSet9})
        gatedB(s, 1035, *f);
    gatedB(s, 1037, a.AprsSet10);
    gatedB(s, 1038, a.AprsHighUnit);
}

// ---------------------------------------------------------------- 29-32

template <class S>
void optionalEx(S& s, Codeplug& p)
{
    s.section("extended optional settings");
    OptionalExData& o = p.OptionalEx;
    s.b(o.AutoRepeaterB);
    s.d(o.AutoRepFreq0, 5, 4);
    s.d(o.AutoRepFreq1, 5, 4);
    s.d(o.AutoRepFreq2, 5, 4);
    s.d(o.AutoRepFreq3, 5, 4);
    bytes(s, o.BookOwnId, o.StartChUse, o.StartZone1, o.StartZone2, o.StartCurChan1, o.StartCurChan2);
    bytes(s, o.BsModeCheck, o.TimeBsCheck, o.BsCheckTimes, o.FixRomanStartOp, o.TxDimWait, o.DiviDisEn,
          o.LastHeardChanSet, o.ChanNameColour, o.OutRepNote, o.RxDimWait, o.TimeRoamOn);
    s.b(o.CurRoamZone);
    // One row per gated byte: the gate it needs and the field it fills.
    struct G {
        int gate;
        Byte* f;
    };
    const G gated[] = {
        {1000, &o.OutNoteTimes}, {1000, &o.TimeTotForbid}, {1000, &o.VOX}, {1000, &o.VoxDelay},
        {1004, &o.BhtHoldTime}, {1006, &o.HandSpkPath}, {1007, &o.CallSignRedDis}, {1007, &o.DisUnitSet},
        {1008, &o.BhtPttHold}, {1008, &o.PttSleepTime}, {1008, &o.FanCtrl}, {1008, &o.CurWxChan},
        {1009, &o.GpsMode}, {1010, &o.DialGroupHold}, {1010, &o.DialPrivateHold}, {1011, &o.KeyPushS},
        {1011, &o.KeyPushL}, {1014, &o.ChanNameColourB}, {1014, &o.WorkCharDisColour}, {1015, &o.DigiEmgKind},
        {1016, &o.comVersion}, {1017, &o.bkpic}, {1018, &o.TotPreEn}, {1019, &o.BhtHoldDelay},
        {1021, &o.SteTime}, {1022, &o.HandOpMode},
        // zone name colours A/B, auto shut-down type
        {1023, &o.ZoneNameColour}, {1023, &o.ZoneNameColourB}, {1023, &o.AutoPowerOffType},
        {1025, &o.ExSMSFormat},
        // AM options 1 and 2
        {1027, &o.AmVfo}, {1027, &o.AmWorkCH},
        {1033, &o.AmSwitch},
        // AM option 4, display flags, idle channel tone, display format, mic gain
        {1036, &o.AmLevel}, {1036, &o.DisplayBits}, {1036, &o.IdleChanTone2}, {1036, &o.DisplayFormat}, {1036, &o.MicLevel2},
        // set-up menu, enrolment (2), resetting, FM band
        {1039, &o.SetupMenu}, {1039, &o.PreventEnroll}, {1039, &o.EnrollingZone}, {1039, &o.Resetting}, {1039, &o.FmBand},
    };
    // The rows are walked in table order, and that order is the byte order. Each field is stored
    // only when s.above holds for its gate; otherwise a reader sets it to 0.
    for (const G& g : gated) gatedB(s, g.gate, *g.f);
}

template <class S>
void talkAlias(S& s, Codeplug& p)
{
    s.section("talker alias");
    TalkAliasData& t = p.TalkAlias;
    bytes(s, t.SctTxTalkAliasEn, t.SctTxTalkAliasKind, t.SctRxTalkAliasDis, t.SctTalkAliasForm);
    s.t(t.ExTxTalkAliasName, 27);
    // Five bytes gated at 1001, in the order listed.
    for (Byte* f : {&t.WxAlarm, &t.RepMode, &t.KeyVoice, &t.SpkMode, &t.GpsAntMode}) gatedB(s, 1001, *f);
}

template <class S>
void aesKeys(S& s, Codeplug& p)
{
    s.section("AES keys");
    // A stream for which s.above(1004) does not hold has no keys. A reader then blanks every key,
    // ID and key number.
    if (!s.above(1004)) {
        if constexpr (S::reading)
            for (auto& k : p.EMG_Code32s) {
                clearText(k.EMG_Key);
                k.key_id = 0;
                k.aes_key_num = 0;
            }
        return;
    }
    // The key text is stored as 64 characters when s.above(1011) holds, and as 32 otherwise.
    const int width = s.above(1011) ? 64 : 32;
    for (auto& k : p.EMG_Code32s) {
        s.f(k.EMG_Key, width);
        s.b(k.key_id);
        s.b(k.aes_key_num);
    }
}

template <class S>
void amChannels(S& s, Codeplug& p)
{
    s.section("AM channels");
    auto& A = p.AMDadas;
    auto reset = [&] {
        for (int i = 0; i < AMCount; ++i) {
            A[i].ID = static_cast<Integer>(i + 1);
            A[i].Valid = 0;
            A[i].Scan = 0;
        }
    };
    // A stream for which s.above(1027) does not hold has no AM section. A reader resets every
    // entry and clears every name.
    if (!s.above(1027)) {
        if constexpr (S::reading) {
            reset();
            for (auto& a : A) clearText(a.Name);
        }
        return;
    }
    // The wide form stores each frequency through s.d(5, 4) instead of s.d(2, 2) and adds a block
    // of names after the entries.
    const bool wide = s.above(1031);
    int order[AMCount];
    int n = 0;
    sparse(
        s, AMCount, 0, Num::B, Num::B, [&](int i) { return A[i].Valid > 0; }, reset,
        [&](int i) {
            if constexpr (S::reading) A[i].Valid = 1;
            s.b(A[i].Scan);
            if (wide) s.d(A[i].RxFre, 5, 4);
            else s.d(A[i].RxFre, 2, 2);
            // Records the order in which entries were walked, so the names that follow can be
            // matched to them.
            order[n++] = i;
        });
    if (wide) {
        // The names come after all the entries, in the same order. For example, if entries 3 and 7
        // are stored, the first name belongs to 3 and the second to 7.
        for (int k = 0; k < n; ++k) s.f(A[order[k]].Name, 16);
    } else if constexpr (S::reading) {
        for (auto& a : A) clearText(a.Name);
    }
}

// The whole payload, sections 1 to 32 in order.
template <class S>
void payload(S& s, Codeplug& p, StreamContext& ctx)
{
    // The calls below fix the byte order of the payload; the reader and the writer both go through
    // this one function, so they agree on it.
    head(s, p, ctx);
    tone5(s, p);
    dtmf(s, p);
    tone2(s, p);
    options(s, p);
    alarm(s, p);
    oneKey(s, p);
    channels(s, p);
    persons(s, p);
    zones(s, p);
    scans(s, p);
    addressBook(s, p);
    talkGroups(s, p, ctx);
    contactsAndFriends(s, p, ctx);
    shortLists(s, p);
    toneTipGpsAprs1(s, p);
    roaming(s, p);
    aprs2(s, p);
    optionalEx(s, p);
    talkAlias(s, p);
    aesKeys(s, p);
    amChannels(s, p);
}

} // namespace sec
} // namespace velmo::rdt
