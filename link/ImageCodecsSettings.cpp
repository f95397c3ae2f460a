// Radio-wide settings: the optional settings blocks with APRS and roaming, 5-tone, 2-tone,
// DTMF, one-touch keys and the alarm.
#include "link/ImageSlotIo.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include <algorithm>

namespace velmo {
using namespace imgc;

namespace {


// Absolute image addresses of the settings areas. The readers and writers below take offsets
// relative to one of these bases, so a field's image address is its base plus the offset shown in
// the call.
constexpr std::uint32_t GeneralBlock = 0x2500000, ExtendedBlock = 0x2501400, PowerOnTexts = 0x2500600,
                        GpsTemplate = 0x2501280, AprsBlock = 0x2501000, AprsTextArea = 0x2501200,
                        AprsFilterArea = 0x2501800;

// A character as one ANSI byte; a character the code page gives as more bytes fails.
std::uint8_t ansiChar(char16_t c)
{
    // Characters below 0x80 are stored unconverted. Any other character goes through the code page
    // and must come back as exactly one byte, or the encode stops with CodecFault.
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    const QByteArray b = ansiBytes(QString(QChar(c)));
    if (b.size() != 1) throw CodecFault{};
    return static_cast<std::uint8_t>(b[0]);
}
QChar charOf(std::uint8_t b)
{
    // Reverse of ansiChar. If the code page yields no character for a high byte, the byte value
    // itself is used as the code point, so reading never fails here.
    if (b < 0x80) return QChar(b);
    const QString s = fromAnsiBytes(QByteArray(1, static_cast<char>(b)));
    return s.isEmpty() ? QChar(b) : s[0];
}

// ------------------------------------------------------------------ general block

template <class S, class O, class X, class T, class D>
void generalBlockIo(S& s, O& o, X& x, T& tip, D& dtmfSpeed)
{
    // One template serves both directions: S::encoding tells the writer from the reader, and `a`
    // is the running offset into the block. The order of the calls is the image layout, so
    // inserting, removing or reordering a call shifts every later field. For example, the 27
    // fields of the first call sit at 0x00–0x1A and dtmfSpeed at 0x1B.
    std::uint32_t a = 0;
    // Fold expression: each field goes to the next address in argument order, one byte each.
    auto bytes = [&](auto&... f) { (s.byte(a++, f), ...); };
    // Like bytes, but each field's byte passes through mask m, so only the masked bits are kept.
    auto masks = [&](unsigned m, auto&... f) { (s.masked(a++, f, m), ...); };
    bytes(o.Beep, o.DSP, o.KeyLock, o.AutoPowerOff, o.TOT, o.Language, o.StartDspSet, o.Password, o.Step, o.SQL1,
          o.SQL2, o.ScanType, o.MicLevel, o.RMV1, o.RMV2, o.STE_Type, o.STE_Freq, o.GroupTalkHold, o.PersonTalkHold,
          o.PreWave, o.Preamble, o.Work_FMCH, o.FM_VFO, o.Work_Zone1, o.Work_Zone2, o.FM_En, o.Record_En);
    // dtmfSpeed belongs to the DTMF record but lives here at 0x1B, which ties the DTMF settings to
    // this block.
    bytes(dtmfSpeed);
    bytes(o.MonType, o.Lightness, o.AutoBKLightTime, o.Gps);
    s.mod2(a++, o.MsgRing);
    bytes(o.FreqDis, o.FmMon, o.MainState, o.SubMode, o.TBST);
    s.mod2(a++, o.CallRing);
    bytes(o.TmZone, o.TalkTips, o.OverVoice, o.SqOnVoice, o.IdleWait, o.MissCallFilter);
    masks(1, o.Boot_Sound, o.TalkOverPoint);
    masks(0x0F, o.MaxVol);
    masks(1, o.DigiStunKillEn, o.RemoteMoniEn, o.GpsReplyEn);
    bytes(o.PfLongTime, o.VolNoteEn, o.AutoRepeater, o.DigiMoni);
    masks(1, o.DigiMoniCc, o.DigiMoniId, o.DigiMoniSlot);
    masks(3, o.LastCallDis);
    // Offset 0x3B carries no field; the writer stores zero there.
    s.zero(a++);
    bytes(o.AnaHoldTime, o.DateDisKind);
    masks(1, o.GpsTextUsed, o.EnSoundEffect);
    // `(a += 4) - 4` advances the offset by four and passes the old value, so the four scan
    // frequencies sit at 0x40, 0x44, 0x48 and 0x4C, and the auto-repeater frequencies below at
    // 0x50–0x5C.
    for (auto* f : {&o.VfoScanFreq0, &o.VfoScanFreq1, &o.VfoScanFreq2, &o.VfoScanFreq3}) s.intFreq((a += 4) - 4, *f);
    for (auto* f : {&x.AutoRepFreq0, &x.AutoRepFreq1, &x.AutoRepFreq2, &x.AutoRepFreq3}) s.intFreq((a += 4) - 4, *f);
    // Alert tones: group g at 0x60 + 20g, step frequencies then step times / 10.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 5; ++r) {
            // tip.at(g, r) is step r of alert group g; a group holds five 16-bit frequencies
            // followed by five 16-bit times.
            auto& step = tip.at(g, r);
            // Worked offset: with a at 0x60, g = 1 and r = 2 give 0x60 + 20 + 4 = 0x78 for the
            // frequency and 0x82 for the time.
            const std::uint32_t f = a + 20u * static_cast<std::uint32_t>(g) + 2u * static_cast<std::uint32_t>(r);
            if constexpr (S::encoding) {
                s.word(f, step.Freq);
                // A negative duration cannot be stored, so it fails the encode. Division by 10
                // drops the remainder: 255 is stored as 25 and reads back as 250.
                if (step.Duration < 0) throw CodecFault{};
                s.word(f + 10, step.Duration / 10);
            } else {
                s.word(f, step.Freq);
                s.word(f + 10, step.Duration);
                // The reader first gets the raw word into Duration and only then scales it, so the
                // record always holds the value times ten.
                step.Duration *= 10;
            }
        }
    // Skips the 60 bytes of the three tone groups (0x60–0x9B), which were addressed relative to
    // `a` without advancing it; the next field lands at 0x9C.
    a += 60;
    s.refByte(a++, o.UhfAutoRep, 255, 249);
    s.refByte(a++, o.VhfAutoRep, 255, 249);
    masks(1, o.CurTalkPathHold);
    s.refByte(a++, o.PriZoneA, 255, 249);
    s.refByte(a++, o.PriZoneB, 255, 249);
    bytes(o.RecordDelay, o.CallModeDisKind);
    ++a;   // 0xA3 spare
    bytes(o.BlueToothOn, o.MicInBlueTooth, o.SpkInBlueTooth, o.WtRecordNote, o.MeasurePeriod, o.BhtMicGain,
          o.BhtSpkGain, o.ChanNumDisKind, o.MenuDisWorkContact, o.WanderPerod);
    // With 0xA3 spare, the ten Bluetooth and display bytes take 0xA4–0xAD, and these two take 0xAE
    // and 0xAF. The lock byte below is therefore at 0xB0.
    bytes(x.CallSignRedDis, x.DisUnitSet);
    // Lock bits: image bits 0, 1, 3, 4 carry record bits 3, 4, 5, 0.
    static constexpr std::pair<int, int> lockBits[] = {{0, 3}, {1, 4}, {3, 5}, {4, 0}};
    if constexpr (S::encoding) {
        int b = 0;
        // Worked example: record bits 0, 3, 4 and 5 set give image bits 4, 0, 1 and 3, which is
        // 0x1B. Record bits 1, 2, 6 and 7 are not stored.
        for (auto [img, rec] : lockBits) b |= ((o.Ext_Opt1 >> rec) & 1) << img;
        s.byte(a++, b);
    } else {
        int b = 0;
        s.byte(a++, b);
        // Cleared first so that record bits with no image bit read as 0 rather than keeping the
        // defaults.
        o.Ext_Opt1 = 0;
        for (auto [img, rec] : lockBits) o.Ext_Opt1 |= static_cast<Byte>(((b >> img) & 1) << rec);
    }
    bytes(o.WanderEffectWait);
    bytes(x.WorkCharDisColour, x.bkpic);
    // Only bit 0 of Ext_Opt2 is written; the reader masks with 1 to match, so higher bits never
    // survive a round trip. StartChUse below follows the same rule.
    if constexpr (S::encoding)
        s.byte(a++, o.Ext_Opt2 & 1);
    else
        masks(1, o.Ext_Opt2);
    bytes(x.ExSMSFormat, x.AutoRepeaterB);
    masks(1, x.BookOwnId);
    if constexpr (S::encoding)
        s.byte(a++, x.StartChUse & 1);
    else
        masks(1, x.StartChUse);
    bytes(x.StartZone1, x.StartZone2);
    // The two start channels sit at 0xBB and 0xBC, after the start zones at 0xB9 and 0xBA.
    s.refByte(a++, x.StartCurChan1, 250, 249);
    s.refByte(a++, x.StartCurChan2, 250, 249);
    bytes(x.CurRoamZone, x.BsModeCheck, x.TimeBsCheck, x.BsCheckTimes, x.FixRomanStartOp, x.TxDimWait, x.DiviDisEn,
          x.LastHeardChanSet, x.ChanNameColour, x.OutRepNote, x.RxDimWait, x.TimeRoamOn);
    // Each key function takes one byte after the twelve bytes at 0xBD–0xC8. The 0xDD spare label
    // below holds only if KeyFunc has 20 entries (0xC9–0xDC).
    for (auto& k : o.KeyFunc) bytes(k);
    ++a;   // 0xDD spare
    // These six bytes end the block at 0xE3, inside the 0xF0 bytes the writer marks for it.
    bytes(x.OutNoteTimes, x.TimeTotForbid, x.VOX, x.VoxDelay, x.BhtHoldTime, x.BhtHoldDelay);
}

// Same two-way scheme as generalBlockIo. The talk-alias record comes first: two bytes, a 27-byte
// name at 0x02–0x1C and a zero at 0x1D. The alias bytes then run from 0x1E and the OptionalEx
// bytes continue through 0x43.
template <class S, class A, class X> void extendedBlockIo(S& s, A& t, X& x)
{
    std::uint32_t a = 0;
    auto bytes = [&](auto&... f) { (s.byte(a++, f), ...); };
    bytes(t.SctTxTalkAliasEn, t.SctTxTalkAliasKind);
    s.text(a, t.ExTxTalkAliasName, 27, 27);
    // The text call does not move the offset, so it is advanced by hand past the 27-byte name.
    a += 27;
    s.zero(a++);
    bytes(t.SctRxTalkAliasDis, t.SctTalkAliasForm, t.WxAlarm, t.RepMode, t.KeyVoice, t.SpkMode, t.GpsAntMode);
    bytes(x.HandSpkPath, x.GpsMode, x.BhtPttHold, x.PttSleepTime, x.FanCtrl, x.CurWxChan, x.DialGroupHold,
          x.DialPrivateHold, x.KeyPushS, x.KeyPushL, x.ChanNameColourB, x.DigiEmgKind, x.comVersion, x.SteTime);
    // Zone name colours A/B, shut-down type, four air-band options, display flags, idle
    // channel tone, display format, microphone gain, set-up menu, enrolment (3), FM band.
    bytes(x.HandOpMode, x.ZoneNameColour, x.ZoneNameColourB, x.AutoPowerOffType, x.AmVfo, x.AmWorkCH, x.AmSwitch, x.AmLevel, x.DisplayBits,
          x.IdleChanTone2, x.DisplayFormat, x.MicLevel2, x.SetupMenu, x.PreventEnroll, x.EnrollingZone, x.Resetting, x.FmBand);
}

template <class S, class O, class G> void textAreasIo(S& s, O& o, G& gps)
{
    // Two 16-byte power-on texts at 0x00 and 0x10, then the 8-byte password at 0x20. Together they
    // fall within the 0x30 bytes marked for PowerOnTexts.
    s.text(0x00, o.Start_Char, 16, 14);
    s.text(0x10, o.Start_Char2, 16, 14);
    s.text(0x20, o.Password_Char, 8, 8);
    // The GPS template has its own base, so a second slot object of the same direction is built on
    // the same image for it.
    S g{s.img, GpsTemplate};
    g.text(0, gps, 33, 32);
}

// ------------------------------------------------------------------ APRS

template <class S, class A> void aprsBlockIo(S& s, A& p, bool gpsAccessory)
{
    // The APRS block uses fixed offsets rather than a running counter, so each call can be moved
    // independently of the others.
    s.byte(0x00, p.AprsUpDate);
    // On a read, a frequency that freq rejects leaves AprsTxFreq at 0 instead of the default.
    if (!s.freq(0x01, p.AprsTxFreq, 100000.0, 4)) {
        if constexpr (!S::encoding) p.AprsTxFreq = 0;   // not numeric
    }
    s.byte(0x05, p.AprsTxDelay);
    s.byte(0x06, p.AprsTxCdt);
    s.byte(0x07, p.AprsCtc);
    if constexpr (S::encoding) {
        s.word(0x08, p.AprsDcs);
    } else {
        // Low byte at +8, high byte at +9. A high byte above 0x7F, erased FF FF included, reads as
        // 0. For example, 0x13 0x02 reads as 0x0213 = 531.
        const int lo = s.img.get(s.at + 8), hi = s.img.get(s.at + 9);
        p.AprsDcs = static_cast<Integer>(hi <= 0x7F ? hi * 256 + lo : 0);
    }
    s.byte(0x0A, p.AprsTxSpace);
    s.byte(0x0B, p.AprsFixTime);
    s.byte(0x0C, p.AprsBeep);
    // Without the GPS accessory the position is always the fixed one.
    if (gpsAccessory) {
        s.byte(0x0D, p.FixPoinsion);
    } else if constexpr (S::encoding) {
        // Without the accessory the writer stores 1 regardless of the record, and the reader
        // forces the record to 1.
        s.byte(0x0D, 1);
    } else {
        p.FixPoinsion = 1;
    }
    // The eight latitude and longitude bytes take 0x0E–0x15 in this order.
    std::uint32_t a = 0x0E;
    for (auto* f : {&p.LatiDegree, &p.LatiMinInt, &p.LatiMinMark, &p.LatiKind, &p.LongtiDegree, &p.LongtiMinInt,
                    &p.LongtiMinMark, &p.LongtiKind})
        s.byte(a++, *f);
    // Destination and source callsigns are six characters each, at 0x16 and 0x1D, each followed by
    // its SSID byte. The fill byte 0x20 is passed for unused positions.
    s.textFill(0x16, p.DestAdd, 6, 6, 0x20);
    s.byte(0x1C, p.DestId);
    s.textFill(0x1D, p.SourceAdd, 6, 6, 0x20);
    s.byte(0x23, p.SourceId);
    // Path: characters 1-21 at 0x24 (GateAdd, then the first of GateAddEx), 22-56 at 0x82.
    if constexpr (S::encoding) {
        // Writing: GateAdd plus the first character of AprsText2 go into the 21 bytes at
        // 0x24–0x38. The rest of AprsText2 goes into the 35 bytes at 0x82–0xA4.
        const QString ex = p.AprsText2.str();
        putText(s.img, s.at + 0x24, p.GateAdd.str() + ex.left(1), 21);
        putText(s.img, s.at + 0x82, RTrimNull(ex.mid(1)), 35);
    } else {
        // Reading is the mirror image: GateAdd takes the first 20 bytes, and byte 0x38 (0x24 + 20)
        // becomes the head of AprsText2.
        getField(s.img, s.at + 0x24, p.GateAdd, 20);
        const std::uint8_t first = s.img.get(s.at + 0x38);
        // A 0 or 0xFF byte means the 21st path character is absent, so nothing is prepended.
        const QString head = (first != 0 && first != 0xFF) ? QString(charOf(first)) : QString();
        p.AprsText2 = RTrimNull(head) + getText(s.img, s.at + 0x82, 35);
    }
    if constexpr (S::encoding) {
        // Only the first character of the table and icon symbols is stored, and it must be a
        // single-byte character, or ansiChar fails the encode.
        s.byte(0x39, ansiChar(p.GpsTable.c[0]));
        s.byte(0x3A, ansiChar(p.GpsIcon.c[0]));
    } else {
        p.GpsTable.c[0] = charOf(s.img.get(s.at + 0x39)).unicode();
        p.GpsIcon.c[0] = charOf(s.img.get(s.at + 0x3A)).unicode();
    }
    s.masked(0x3B, p.AprsTxPower, 3);
    s.byte(0x3C, p.AprsPrewave);
    s.masked(0x3D, p.AprsUpKind, 1);
    s.masked(0x3E, p.DigiAprsUpDate, 3);
    s.refByte(0x3F, p.DigiUpNum, 255, 7);
    // Eight 16-bit channel references at 0x40–0x4E.
    for (std::uint32_t i = 0; i < 8; ++i) s.refWord(0x40 + 2 * i, p.DigiUpChan[i], 4002, 4001);
    // Eight 4-byte BCD IDs at 0x50–0x6C. On a read, a slot that is not valid BCD gives ID 0.
    for (std::uint32_t i = 0; i < 8; ++i)
        if (!s.bcd(0x50 + 4 * i, p.DigiUpId1[i], 4)) {
            if constexpr (!S::encoding) p.DigiUpId1[i] = 0;
        }
    // One attribute byte per uplink at 0x70–0x77; the slot bytes at 0x79–0x80 follow the roaming
    // flag at 0x78.
    for (std::uint32_t i = 0; i < 8; ++i) s.byte(0x70 + i, p.DigiUpAttr1[i]);
    s.masked(0x78, p.AprsRoamSet, 1);
    for (std::uint32_t i = 0; i < 8; ++i) s.masked(0x79 + i, p.DigiAprsSlot[i], 3);
    s.masked(0x81, p.AprsBsEnWait, 0x0F);
    s.byte(0xA5, p.AprsWord);
    if constexpr (S::encoding) {
        s.word(0xA6, p.AprsLong);
    } else {
        // Read as a raw little-endian word with no range check, unlike AprsDcs.
        p.AprsLong = s.img.u16(s.at + 0xA6);
    }
    // Eight flags share byte 0xA8: AprsSet1 is bit 0 through AprsSet8 at bit 7. For example, Set1
    // = 1 and Set3 = 1 give 0x05, and 0x05 reads back as those two flags set and the rest clear.
    std::remove_reference_t<decltype((p.AprsSet1))>* flags[] = {&p.AprsSet1, &p.AprsSet2, &p.AprsSet3, &p.AprsSet4, &p.AprsSet5,
                     &p.AprsSet6, &p.AprsSet7, &p.AprsSet8};
    if constexpr (S::encoding) {
        int b = 0;
        for (int i = 0; i < 8; ++i) b += *flags[i] * (1 << i);
        s.byte(0xA8, b);
    } else {
        const int b = s.img.get(s.at + 0xA8);
        for (int i = 0; i < 8; ++i) *flags[i] = static_cast<Byte>((b >> i) & 1);
    }
    s.masked(0xA9, p.AprsSet9, 1);
    s.byte(0xAA, p.AprsSet10);
}

template <class S, class F> void aprsFilterIo(S& s, F& f)
{
    // The receive flag is written as 0 or 1 whatever its stored value; reading takes the byte
    // unchanged.
    if constexpr (S::encoding)
        s.byte(0, f.Receive != 0 ? 1 : 0);
    else
        s.byte(0, f.Receive);
    // Each filter is 8 bytes: flag at 0, a six-character callsign at 1–6 and the SSID at 7. The 32
    // filters fill the 0x100 bytes marked for AprsFilterArea.
    s.text(1, f.CallSign, 6, 6);
    s.byte(7, f.Ssid);
}

// ------------------------------------------------------------------ roaming

template <class S, class W> bool wanderIo(S& s, W& c)
{
    // Both frequencies are checked first. If either fails, nothing else in the slot is read or
    // written, and the false result lets the read path free the slot.
    if (!s.freq(0, c.RX_Freq, 100000.0, 4) || !s.freq(4, c.TX_Freq, 100000.0, 4)) return false;
    s.byte(8, c.CC);
    s.byte(9, c.Slot);
    // The name is 16 bytes at 10–25, and byte 26 is zeroed after it.
    s.text(10, c.WCName, 16, 16);
    s.zero(26);
    return true;
}


} // namespace

// ================================================================== optional settings

ImageCodecResult SetCommDataByOption(const Codeplug& cp, MemoryImage& img, ImageMarks& marks, bool gpsAccessory)
{
    // guarded runs the first lambda and builds the result from the second one if it fails. This
    // encoder writes straight into img, so writes made before a failure stay in the image.
    return guarded(
        [&] {
            // Asked once up front; the marking after the blocks depends on it, while encodeSlots
            // receives the section and handles its own slots.
            const bool mark = marks.wanted(SectionSettings);
            const auto& o = cp.RadioSettings.Option;
            SlotWriter general{img, GeneralBlock}, extended{img, ExtendedBlock}, texts{img, PowerOnTexts};
            // The DTMF speed comes from the DTMF record but is written into the general block at
            // 0x1B.
            generalBlockIo(general, o, cp.OptionalEx, cp.ToneTip, cp.RadioSettings.DTMF.DTMFSpeed);
            extendedBlockIo(extended, cp.TalkAlias, cp.OptionalEx);
            textAreasIo(texts, o, cp.GpsExampleText);
            if (mark) {
                // 0xF0 covers the general block through its last field at 0xE3. 0x30 covers the
                // three power-on texts, and 0x100 covers the extended block.
                marks.mark(GeneralBlock, 0xF0);
                marks.mark(PowerOnTexts, 0x30);
                marks.mark(GpsTemplate, 0x30);
                marks.mark(ExtendedBlock, 0x100);
            }
            SlotWriter aprs{img, AprsBlock};
            aprsBlockIo(aprs, cp.Aprs, gpsAccessory);
            // Filter r is at AprsFilterArea + 8r; for example, filter 31 is at 0x25018F8.
            for (std::uint32_t r = 0; r < 32; ++r) {
                SlotWriter f{img, AprsFilterArea + 8 * r};
                aprsFilterIo(f, cp.Aprs.AprsRxFilters[r]);
            }
            SlotWriter text{img, AprsTextArea};
            // The APRS transmit text takes up to 61 bytes; its area is marked as 0x40 bytes below.
            text.text(0, cp.Aprs.AprsTxText, 61, 61);

            // The 32-byte roaming-channel bitmap is zeroed before encodeSlots writes the channels,
            // so bits left over from earlier image content are cleared.
            img.fill(map::WanderCHs.bitmap, 0, 32);
            // wanderIo's result is dropped on write, so a channel whose frequency fails gets
            // nothing after the frequencies.
            encodeSlots(map::WanderCHs, cp.Wander_CHs, img, marks, SectionSettings,
                        [](SlotWriter& w, const WanderCHData& c, int) { wanderIo(w, c); });
            img.fill(map::RomaZones.bitmap, 0, 8);
            encodeSlots(map::RomaZones, cp.RomaZones, img, marks, SectionSettings,
                        [](SlotWriter& w, const RomaZoneData& z, int) {
                            // The stored count is clamped to the member array. Members up to the
                            // count are written as channel indexes and the rest as 0xFF. For
                            // example, a count of 3 gives three indexes followed by 0xFF bytes.
                            const int n = std::clamp<int>(z.RomaCH_Count, 0, RomaZoneMemberCount);
                            for (int j = 0; j < RomaZoneMemberCount; ++j)
                                w.img.set(w.at + static_cast<std::uint32_t>(j), j < n ? toByte(z.RomaCH_Index[j]) : 0xFF);
                            // The zone name takes 16 bytes at 64–79, and byte 80 is zeroed.
                            w.text(64, z.Name, 16, 16);
                            w.zero(80);
                        });
            if (mark) {
                marks.mark(AprsBlock, 0x100);
                marks.mark(AprsTextArea, 0x40);
                marks.mark(AprsFilterArea, 0x100);
            }
        },
        [](int) { return encoderError("SetCommDataByOption", "SetCommDataByOptionError"); });
}

ImageCodecResult GetOptionFromCommData(const MemoryImage& img, Codeplug& cp, bool gpsAccessory, const BandState& band)
{
    // Everything is read into records built by the model's constructors first: what the
    // image does not carry gets its default, and a failure leaves the codeplug untouched.
    OptionData o{};
    // InitOption fills the defaults for the given band before anything is read, so fields the
    // image does not carry keep them.
    InitOption(o, band);
    const OptionData& old = cp.RadioSettings.Option;
    o.Scan_Pri_Current = old.Scan_Pri_Current;   // file-layout flags, not radio settings
    o.GroupCallS_Ext = old.GroupCallS_Ext;
    o.Contact_Compression = old.Contact_Compression;
    o.RX_Contact_Compression = old.RX_Contact_Compression;
    o.File_Optimization = old.File_Optimization;
    OptionalExData x{};
    InitOptionalEx(x, band);
    ToneTipData tip{};
    InitToneTip(tip);
    TalkAliasData alias{};
    InitTalkAlias(alias);
    FixedText<32> gps;
    setNulText(gps);
    // The large records are built on the heap and copied into cp only at the end of the lambda.
    auto aprs = std::make_unique<AprsData>();
    InitAprs(*aprs);
    Integer dtmfSpeed = 0;
    auto wander = std::make_unique<decltype(cp.Wander_CHs)>();
    auto roma = std::make_unique<decltype(cp.RomaZones)>();
    auto blankRoma = std::make_unique<decltype(cp.RomaZones)>();
    // Default roaming zones; the factory for roaming-zone slots returns the default zone for each
    // index.
    InitRomaZoneList(*blankRoma);
    return guarded(
        [&] {
            SlotReader general{img, GeneralBlock}, extended{img, ExtendedBlock}, texts{img, PowerOnTexts};
            // The same templates as the encoder run here with readers, so both directions share
            // one layout.
            generalBlockIo(general, o, x, tip, dtmfSpeed);
            extendedBlockIo(extended, alias, x);
            textAreasIo(texts, o, gps);
            SlotReader ab{img, AprsBlock};
            aprsBlockIo(ab, *aprs, gpsAccessory);
            for (std::uint32_t r = 0; r < 32; ++r) {
                SlotReader f{img, AprsFilterArea + 8 * r};
                aprsFilterIo(f, aprs->AprsRxFilters[r]);
            }
            SlotReader text{img, AprsTextArea};
            text.text(0, aprs->AprsTxText, 61, 61);
            // A roaming channel whose frequencies are not BCD is freed.
            decodeSlots(map::WanderCHs, img, *wander, [](int) { return WanderCHData{}; },
                        [](SlotReader& r, WanderCHData& c, int) { return wanderIo(r, c); }, freeBadSlot);
            // The roaming channels above and these zones both use freeBadSlot as their failure
            // handler; this zone callback always returns true.
            decodeSlots(map::RomaZones, img, *roma, [&](int z) { return (*blankRoma)[static_cast<std::size_t>(z)]; },
                        [](SlotReader& r, RomaZoneData& z, int) {
                            for (int j = 0; j < RomaZoneMemberCount; ++j) {
                                const std::uint8_t b = r.img.get(r.at + static_cast<std::uint32_t>(j));
                                // The list ends at the first byte that is not a valid channel
                                // index, so the 0xFF padding stops it, and any index after a bad
                                // byte is lost.
                                if (b >= WanderCHCount) break;
                                // The count grows from the value the factory returned, which is
                                // the default zone's count.
                                z.RomaCH_Index[z.RomaCH_Count++] = b;
                            }
                            r.text(64, z.Name, 16, 16);
                            return true;
                        },
                        freeBadSlot);

            // The codeplug is changed only here, after every read above has succeeded.
            cp.RadioSettings.Option = o;
            cp.RadioSettings.DTMF.DTMFSpeed = dtmfSpeed;
            cp.OptionalEx = x;
            cp.ToneTip = tip;
            cp.TalkAlias = alias;
            cp.GpsExampleText = gps;
            cp.Aprs = *aprs;
            cp.Wander_CHs = *wander;
            cp.RomaZones = *roma;
        },
        [&](int) {
            // The error points at the first 240 bytes of the general block whatever part failed.
            return makeError(QStringLiteral("GetOptionFromCommData"), -1, img, {{GeneralBlock, 240}}, true);
        });
}

// ================================================================== 5-tone

namespace {

// The 16-word tone table (32 bytes), the 32-byte settings block, and the start and end codes of 32
// bytes each, marked together as 64 bytes.
constexpr std::uint32_t Tone5Table = 0x24C1000, Tone5Settings = 0x24C1020, Tone5Start = 0x24C1040,
                        Tone5End = 0x24C1060;

// Accepts 0–9, A–F and a–f; any other character fails the encode.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    throw CodecFault{};
}
// Uppercase hex. A byte above 0x0F gives two characters, which get5ToneInfo's final cut to
// ToneCount can trim.
QString hexText(int v) { return QString::number(v, 16).toUpper(); }

// Tone digits padded with the repeat tone E to n and cut to n.
template <std::size_t N> QString toneDigits(const FixedText<N>& t, int n)
{
    // Example: "12" with n = 5 becomes "12EEE"; with n = 1 it becomes "1".
    QString s = t.str();
    while (s.size() < n) s += QLatin1Char('E');
    return s.left(n);
}

// Name bytes: the single-byte codes of up to 7 characters.
template <std::size_t N> void putToneName(MemoryImage& img, std::uint32_t a, const FixedText<N>& t, bool raw)
{
    // An empty name in non-raw mode is written as seven zero bytes. Otherwise the first seven
    // characters are written and shorter names are padded with 0x20.
    if (!raw && t.isEmptyText()) {
        img.fill(a, 0, 7);
        return;
    }
    const QString s = raw ? t.raw() : t.str();
    for (int j = 0; j < 7; ++j)
        img.set(a + static_cast<std::uint32_t>(j), j < s.size() ? ansiChar(s[j].unicode()) : std::uint8_t(0x20));
}
template <std::size_t N> void getToneName(const MemoryImage& img, std::uint32_t a, FixedText<N>& t, int max)
{
    QString s;
    for (int j = 0; j < max; ++j) {
        const std::uint8_t b = img.get(a + static_cast<std::uint32_t>(j));
        // A 0 or 0xFF byte ends the name, so both zero padding and erased bytes stop the read.
        if (b == 0 || b == 0xFF) break;
        s += charOf(b);
    }
    t = RTrimNull(s);
}

void put5ToneInfo(MemoryImage& img, std::uint32_t a, const Tone5InfoCode& c)
{
    // Info entry layout: type at 0, acknowledge at 1, count at 2, one hex digit per byte at 3–15
    // and the name at 16–22.
    img.set(a, c.CodeType);
    img.set(a + 1, c.UncodeAck);
    // Thirteen digit bytes fit between offsets 3 and 15, so a larger count fails.
    if (c.ToneCount > 13) throw CodecFault{};
    img.set(a + 2, c.ToneCount);
    const QString d = toneDigits(c.Tones, c.ToneCount);
    for (int k = 0; k < d.size(); ++k) img.set(a + 3 + static_cast<std::uint32_t>(k), static_cast<std::uint8_t>(hexDigit(d[k])));
    putToneName(img, a + 16, c.ToneShow, false);
}
Tone5InfoCode get5ToneInfo(const MemoryImage& img, std::uint32_t a)
{
    // Erased 0xFF bytes read as 0 for the type, acknowledge and count fields.
    auto b = [&](std::uint32_t off) -> Byte { const std::uint8_t v = img.get(a + off); return v == 0xFF ? 0 : v; };
    Tone5InfoCode c{};
    c.CodeType = b(0);
    c.UncodeAck = b(1);
    // Clamped to 13 so that the digit loop stays inside the 13 digit bytes.
    c.ToneCount = std::min<Byte>(b(2), 13);
    QString d;
    for (int k = 0; k < c.ToneCount; ++k) d += hexText(img.get(a + 3 + static_cast<std::uint32_t>(k)));
    c.Tones = d.left(c.ToneCount);
    getToneName(img, a + 16, c.ToneShow, 7);
    return c;
}

void put5ToneCode(MemoryImage& img, std::uint32_t a, const Tone5Code& c, bool withName)
{
    // Byte 0 of a code is not touched here; the set, count and length bytes start at 1.
    img.set(a + 1, c.ToneSet);
    if (c.ToneCount > 40) throw CodecFault{};
    img.set(a + 2, c.ToneCount);
    // A length outside 30–100 is stored as 70, and the reader applies the same rule.
    img.set(a + 3, (c.ToneLong >= 30 && c.ToneLong <= 100) ? c.ToneLong : 70);
    QString d = toneDigits(c.Tones, c.ToneCount);
    // Digits are packed two per byte, high nibble first, so an odd count gets an E pad. For
    // example, "12345" becomes 0x12 0x34 0x5E at offsets 4–6.
    if (d.size() % 2) d += QLatin1Char('E');
    for (int k = 0; k + 1 < d.size(); k += 2)
        img.set(a + 4 + static_cast<std::uint32_t>(k / 2), static_cast<std::uint8_t>(hexDigit(d[k]) * 16 + hexDigit(d[k + 1])));
    // Forty digits use 20 bytes at 4–23, so a name, when present, starts at 24.
    if (withName) putToneName(img, a + 24, c.ToneShow, true);
}
void get5ToneCode(const MemoryImage& img, std::uint32_t a, Tone5Code& c, bool withName)
{
    c.ToneSet = img.get(a + 1);
    c.ToneCount = std::min<Byte>(img.get(a + 2), 40);
    const Byte len = img.get(a + 3);
    c.ToneLong = (len >= 30 && len <= 100) ? len : 70;
    QString d;
    // Reads (count + 1) / 2 bytes, unpacks both nibbles and cuts to count, which drops the E pad
    // of an odd count.
    for (int k = 0; k < (c.ToneCount + 1) / 2; ++k) {
        const std::uint8_t b = img.get(a + 4 + static_cast<std::uint32_t>(k));
        d += QLatin1Char("0123456789ABCDEF"[b >> 4]);
        d += QLatin1Char("0123456789ABCDEF"[b & 15]);
    }
    c.Tones = d.left(c.ToneCount);
    if (withName) getToneName(img, a + 24, c.ToneShow, 7);
}

template <class S, class T> void tone5SettingsIo(S& s, T& t)
{
    // Bytes 0–4 here, the self-ID digits at 5–11 written by the callers, then the timing bytes at
    // 12–21 and the delay and flags at 22 and 23.
    s.byte(0, t.Ptt_ID);
    s.byte(1, t.UncodeAck);
    s.byte(2, t.UncodeToneSet);
    s.byte(3, t.UncodeToneCount);
    s.byte(4, t.UncodeToneLong);
    std::uint32_t a = 12;
    for (auto* f : {&t.EndTM, &t.LockOutTM, &t.UncodeResetTime}) s.byte(a++, *f);
    for (auto* f : {&t.FirstDelay, &t.Beep, &t.ANI_InterChar, &t.StopTimeCode, &t.StopTime, &t.DecodeTime,
                    &t.FirstDelayAfterStop})
        s.byte(a++, *f);
    s.byte(22, t.EncodeDelay);
    s.byte(23, t.DecodeFlags);
}

} // namespace

ImageCodecResult SetCommDataBy5Tone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            const Tone5Data& t = cp.RadioSettings.Tone5;
            SlotWriter set{img, Tone5Settings};
            tone5SettingsIo(set, t);
            // Self ID: one decimal digit per byte; a text one digit short gets a 0.
            QString id = t.UncodeTones2.str();
            // Only one digit is supplied: count 4 with "123" becomes "1230", while count 4 with
            // "12" fails below.
            if (id.size() < t.UncodeToneCount) id += QLatin1Char('0');
            // At most seven ID bytes exist (offsets 5–11).
            if (t.UncodeToneCount > 7) throw CodecFault{};
            for (int k = 0; k < 7; ++k) {
                std::uint8_t v = 0;
                if (k < t.UncodeToneCount) {
                    // isDigit alone would accept non-ASCII digits, so the '9' bound restricts the
                    // check to ASCII. The position k is carried in the fault and reaches
                    // encoderError.
                    if (k >= id.size() || !id[k].isDigit() || id[k].unicode() > '9') throw CodecFault{k};
                    v = static_cast<std::uint8_t>(id[k].unicode() - '0');
                }
                img.set(Tone5Settings + 5 + static_cast<std::uint32_t>(k), v);
            }
            // Sixteen 16-bit entries at Tone5Table + 2i.
            for (std::uint32_t i = 0; i < 16; ++i) img.setU16(Tone5Table + 2 * i, toWord(t.CurTone5DefineTS[i]));
            // The start and end codes are written without names, so their bytes from 24 up are not
            // written here.
            put5ToneCode(img, Tone5Start, t.Tone5InfoStart, false);
            put5ToneCode(img, Tone5End, t.Tone5InfoEnd, false);
            // Info entry n is at Tone5Infos.slot(n), and the first 512 bytes from its base are
            // marked below.
            for (int n = 0; n < 16; ++n) put5ToneInfo(img, map::Tone5Infos.slot(n), t.Tone5Infomation2[n]);
            const bool mark = marks.wanted(Section5Tone);
            if (mark) {
                marks.mark(Tone5Settings, 32);
                marks.mark(Tone5Start, 64);
                marks.mark(Tone5Table, 32);
                marks.mark(map::Tone5Infos.base, 512);
            }
            // The user code slots go through encodeSlots with names, unlike the start and end
            // codes.
            encodeSlots(map::Tone5Codes, t.Tone5Info, img, marks, Section5Tone,
                        [](SlotWriter& w, const Tone5Code& c, int) { put5ToneCode(w.img, w.at, c, true); });
        },
        [](int i) { return encoderError("SetCommDataBy5Tone", "SetCommDataBy5ToneError", i); });
}

ImageCodecResult Get5ToneFromCommData(const MemoryImage& img, Codeplug& cp)
{
    const Tone5Data& old = cp.RadioSettings.Tone5;
    // Starts from the defaults: what the image does not carry (and a free code) keeps them.
    auto t = std::make_unique<Tone5Data>();
    // Defaults first; `blank` keeps an untouched copy so that free code slots can be rebuilt from
    // it.
    InitTone5Data(*t);
    const auto blank = std::make_unique<Tone5Data>(*t);
    return guarded(
        [&] {
            SlotReader set{img, Tone5Settings};
            tone5SettingsIo(set, *t);
            // Clamped before the digit loop so that it reads at most the seven ID bytes.
            t->UncodeToneCount = std::min<Byte>(t->UncodeToneCount, 7);
            QString id;
            // Each byte is written out as a decimal number, so a byte above 9 gives several
            // characters; left(7) then trims the text.
            for (int k = 0; k < t->UncodeToneCount; ++k) id += QString::number(img.get(Tone5Settings + 5 + static_cast<std::uint32_t>(k)));
            t->UncodeTones2 = id.left(7);
            // A table the radio never stored holds 0xFF: such an entry keeps its default.
            for (std::uint32_t i = 0; i < 16; ++i) {
                // Only the high byte at offset 2i+1 is checked: below 0x80 the word is taken,
                // otherwise the default stays.
                const std::uint8_t hi = img.get(Tone5Table + 2 * i + 1);
                if (hi < 0x80) t->CurTone5DefineTS[i] = static_cast<Integer>(img.u16(Tone5Table + 2 * i));
            }
            // ID and Valid of the start and end codes are not in the image, so they are kept from
            // the current codeplug.
            t->Tone5InfoStart.ID = old.Tone5InfoStart.ID;
            t->Tone5InfoStart.Valid = old.Tone5InfoStart.Valid;
            t->Tone5InfoEnd.ID = old.Tone5InfoEnd.ID;
            t->Tone5InfoEnd.Valid = old.Tone5InfoEnd.Valid;
            get5ToneCode(img, Tone5Start, t->Tone5InfoStart, false);
            get5ToneCode(img, Tone5End, t->Tone5InfoEnd, false);
            for (int n = 0; n < 16; ++n) t->Tone5Infomation2[n] = get5ToneInfo(img, map::Tone5Infos.slot(n));
            decodeSlots(map::Tone5Codes, img, t->Tone5Info,
                        [&](int k) { return blank->Tone5Info[k]; },
                        [](SlotReader& r, Tone5Code& c, int) {
                            get5ToneCode(r.img, r.at, c, true);
                            return true;
                        },
                        freeBadSlot);
            // Committed only after every read has succeeded.
            cp.RadioSettings.Tone5 = *t;
        },
        [&](int a) {
            // A negative index becomes 0, so the error ranges then point at entry 0 of the table,
            // info and code areas.
            const auto k = static_cast<std::uint32_t>(std::max(a, 0));
            return makeError(QStringLiteral("Get5ToneFromCommData"), a, img,
                             {{Tone5Settings, 32}, {Tone5Table + 2 * k, 2}, {Tone5Start, 64},
                              {map::Tone5Infos.base + 32 * k, 32}, {map::Tone5Codes.base + 32 * k, 32}},
                             true);
        });
}

// ================================================================== 2-tone

namespace {
// The 2-tone settings use bytes 9–15 of this 16-byte area; bytes 0–8 are neither written nor read
// here.
constexpr std::uint32_t Tone2Settings = 0x24C1290;

// Tone in Hz as tenths of a hertz, 16-bit little-endian.
template <class S, class F> void toneIo(S& s, std::uint32_t off, F& hz)
{
    // Stored in tenths of a hertz, so 1209.7 Hz is written as 12097 and reads back as 1209.7.
    if constexpr (S::encoding) {
        s.word(off, roundEven(hz * 10.0));
    } else {
        hz = s.img.u16(s.at + off) / 10.0;
    }
}

template <class S, class T> void tone2SettingsIo(S& s, T& t)
{
    std::uint32_t a = 9;
    // The seven fields take bytes 9 through 15 in this order.
    for (auto* f : {&t.Tone1, &t.Tone2, &t.LongTone, &t.Interval, &t.ResetTime, &t.Beep, &t.DecodeType}) s.byte(a++, *f);
}
} // namespace

ImageCodecResult SetCommDataBy2Tone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            const Tone2Data& t = cp.RadioSettings.Tone2;
            SlotWriter set{img, Tone2Settings};
            tone2SettingsIo(set, t);
            // Each code is 16 bytes: first tone at 0–1, second tone at 2–3 and an 8-byte name at
            // 8–15. Bytes 4–7 are not touched.
            encodeSlots(map::Tone2Codes, t.tone2inf, img, marks, Section2Tone, [](SlotWriter& w, const Tone2Code& c, int) {
                toneIo(w, 0, c.FirstTone);
                toneIo(w, 2, c.SecondTone);
                w.text(8, c.ToneShow, 8, 8);
            });
            // The settings area is marked after the code slots have been encoded.
            if (marks.wanted(Section2Tone)) marks.mark(Tone2Settings, 16);
            // Each decode entry is 32 bytes: two tones at 0–3, the acknowledge byte at 4 and a
            // 17-byte name at 5–21.
            encodeSlots(map::Tone2Decodes, cp.Tone2_Decodes, img, marks, Section2Tone,
                        [](SlotWriter& w, const Tone2_DecodeData& d, int) {
                            toneIo(w, 0, d.FirstTone);
                            toneIo(w, 2, d.SecondTone);
                            w.byte(4, d.Decode_ACK);
                            w.text(5, d.ToneShow, 17, 17);
                        });
        },
        [](int i) { return encoderError("SetCommDataBy2Tone", "SetCommDataBy2ToneError", i); });
}

ImageCodecResult Get2ToneFromCommData(const MemoryImage& img, Codeplug& cp)
{
    auto t = std::make_unique<Tone2Data>();
    InitTone2(*t);
    // An untouched copy of the defaults, used to rebuild free code slots; blankDecodes does the
    // same for decode slots.
    const auto blank = std::make_unique<Tone2Data>(*t);
    auto decodes = std::make_unique<decltype(cp.Tone2_Decodes)>();
    InitTone2_Decodes(*decodes);
    const auto blankDecodes = std::make_unique<decltype(cp.Tone2_Decodes)>(*decodes);
    return guarded(
        [&] {
            SlotReader set{img, Tone2Settings};
            tone2SettingsIo(set, *t);
            decodeSlots(map::Tone2Codes, img, t->tone2inf,
                        [&](int e) { return blank->tone2inf[e]; },
                        [](SlotReader& r, Tone2Code& c, int) {
                            toneIo(r, 0, c.FirstTone);
                            toneIo(r, 2, c.SecondTone);
                            r.text(8, c.ToneShow, 8, 8);
                            return true;
                        },
                        freeBadSlot);
            decodeSlots(map::Tone2Decodes, img, *decodes,
                        [&](int d) { return (*blankDecodes)[static_cast<std::size_t>(d)]; },
                        [](SlotReader& r, Tone2_DecodeData& d, int) {
                            toneIo(r, 0, d.FirstTone);
                            toneIo(r, 2, d.SecondTone);
                            r.byte(4, d.Decode_ACK);
                            r.text(5, d.ToneShow, 17, 17);
                            return true;
                        },
                        freeBadSlot);
            // Both records are committed together, only after both slot passes have succeeded.
            cp.RadioSettings.Tone2 = *t;
            cp.Tone2_Decodes = *decodes;
        },
        [&](int i) {
            // As for 5-tone, a negative index becomes 0 for the reported ranges.
            const auto k = static_cast<std::uint32_t>(std::max(i, 0));
            return makeError(QStringLiteral("Get2ToneFromCommData"), i, img,
                             {{Tone2Settings, 16}, {map::Tone2Codes.base + 16 * k, 16}, {map::Tone2Decodes.base + 32 * k, 32}},
                             true);
        });
}

// ================================================================== DTMF

namespace {
// Fourteen setting bytes (offsets 0–13) at the start of a 16-byte area.
constexpr std::uint32_t DtmfSettings = 0x24C1080;
// Four 16-byte codes at 0x24C1090–0x24C10CF. With the settings, they make up the 80 bytes marked
// for this section.
constexpr std::uint32_t DtmfSingleCodes = 0x24C1090;   // start, end, kill, stun

void SetCommDataByDTMFCode(MemoryImage& img, std::uint32_t a, const DTMFEncCode& c)
{
    const QString t = c.Code.str();
    // The length must lie between 0 and the text length; digits past it are not stored.
    if (c.Length < 0 || c.Length > t.size()) throw CodecFault{};
    for (int i = 0; i < 16; ++i)
        img.set(a + static_cast<std::uint32_t>(i), i < c.Length ? static_cast<std::uint8_t>(hexDigit(t[i])) : std::uint8_t(0xFF));
}
DTMFEncCode GetDTMFCodeFromCommData(const MemoryImage& img, std::uint32_t a)
{
    DTMFEncCode c{};
    QString t;
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint8_t b = img.get(a + i);
        // Any byte above 0x0F ends the code, and the length is the number of digits read, so a
        // full 16-digit code has no terminator.
        if (b > 0x0F) break;
        t += QLatin1Char("0123456789ABCDEF"[b]);
    }
    c.Code = t;
    c.Length = static_cast<Integer>(t.size());
    return c;
}
} // namespace

ImageCodecResult SetCommDataByDTMF(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            const DTMFData& d = cp.RadioSettings.DTMF;
            // Every setting goes through toByte at DtmfSettings + off.
            auto set = [&](std::uint32_t off, long long v) { img.set(DtmfSettings + off, toByte(v)); };
            set(0, (d.InterCode >= 10 && d.InterCode <= 15) ? d.InterCode : 14);
            set(1, (d.GroupCode >= 10 && d.GroupCode <= 15) ? d.GroupCode : 255);
            set(2, d.UncodeAck > 2 ? 0 : d.UncodeAck);
            set(3, d.DTMF_TM);
            set(4, d.EncodeDelay > 250 ? 0 : d.EncodeDelay);
            set(5, d.DTMF_DECTM);
            const QString id = d.DTMFID.str();
            for (int k = 0; k < 3; ++k) {
                // The three ID digits take bytes 6–8, and missing digits are stored as 0: "12" is
                // stored as 1, 2, 0 and reads back as "120". A non-digit fails the encode.
                if (k < id.size() && (id[k].unicode() < '0' || id[k].unicode() > '9')) throw CodecFault{};
                set(6 + static_cast<std::uint32_t>(k), k < id.size() ? id[k].unicode() - '0' : 0);
            }
            set(9, d.DTMF_Beep);
            set(10, d.DTMF_ENDTM);
            set(11, d.DTMF_LOCKOUTTM);
            set(12, d.PTTID);
            set(13, d.D_Code);
            // Start, end, kill and stun codes in this order, at 16-byte steps.
            const DTMFEncCode* singles[] = {&d.DTMFEncStart, &d.DTMFEncEnd, &d.DTMFKill, &d.DTMFStun};
            for (std::uint32_t k = 0; k < 4; ++k) SetCommDataByDTMFCode(img, DtmfSingleCodes + 16 * k, *singles[k]);
            // The 16 user codes go to their own slots, and the first 256 bytes from their base are
            // marked below.
            for (int j = 0; j < 16; ++j) SetCommDataByDTMFCode(img, map::DtmfCodes.slot(j), d.DTMFEncInfo[j]);
            if (marks.wanted(SectionDTMF)) {
                marks.mark(DtmfSettings, 80);
                marks.mark(map::DtmfCodes.base, 256);
            }
        },
        [](int i) { return encoderError("SetCommDataByDTMF", "SetCommDataByDTMFError", i); });
}

ImageCodecResult GetDTMFFromCommData(const MemoryImage& img, Codeplug& cp)
{
    auto d = std::make_unique<DTMFData>();
    InitDTMFData(*d);
    // Taken from the codeplug as it is now, so it reflects the image only if GetOptionFromCommData
    // has already run.
    d->DTMFSpeed = cp.RadioSettings.DTMF.DTMFSpeed;   // carried by the settings block
    return guarded(
        [&] {
            auto b = [&](std::uint32_t off) { return static_cast<int>(img.get(DtmfSettings + off)); };
            // The same ranges as the writer: an inter code outside 10–15 reads as 14 and a group
            // code outside that range as 255.
            d->InterCode = static_cast<Integer>((b(0) >= 10 && b(0) <= 15) ? b(0) : 14);
            d->GroupCode = static_cast<Integer>((b(1) >= 10 && b(1) <= 15) ? b(1) : 255);
            d->UncodeAck = static_cast<Integer>(b(2) >= 3 ? 0 : b(2));
            d->DTMF_TM = static_cast<Integer>(b(3));
            d->EncodeDelay = static_cast<Integer>(b(4) > 250 ? 0 : b(4));
            d->DTMF_DECTM = static_cast<Integer>(b(5));
            QString id;
            for (std::uint32_t k = 6; k < 9; ++k) id += b(k) <= 9 ? QChar(u'0' + b(k)) : QChar();
            // If any ID byte is above 9, the whole ID reads as "000".
            d->DTMFID = (b(6) > 9 || b(7) > 9 || b(8) > 9) ? QStringLiteral("000") : id;
            d->DTMF_Beep = static_cast<Integer>(b(9));
            d->DTMF_ENDTM = static_cast<Integer>(b(10));
            d->DTMF_LOCKOUTTM = static_cast<Integer>(b(11));
            d->PTTID = static_cast<Integer>(b(12));
            d->D_Code = static_cast<Integer>(b(13));
            DTMFEncCode* singles[] = {&d->DTMFEncStart, &d->DTMFEncEnd, &d->DTMFKill, &d->DTMFStun};
            // Each code is read until its first byte above 0x0F, so an erased code reads as empty
            // with length 0.
            for (std::uint32_t k = 0; k < 4; ++k) *singles[k] = GetDTMFCodeFromCommData(img, DtmfSingleCodes + 16 * k);
            for (int j = 0; j < 16; ++j) d->DTMFEncInfo[j] = GetDTMFCodeFromCommData(img, map::DtmfCodes.slot(j));
            cp.RadioSettings.DTMF = *d;
        },
        [&](int) { return makeError(QStringLiteral("GetDTMFFromCommData"), -1, img, {{DtmfSettings, 16}}, true); });
}

// ================================================================== one-touch keys

namespace {
// Values 1–255 are stored one less (5 becomes 4), and anything else, 0 included, becomes 0xFF.
std::uint8_t storedOneLess(long long n) { return (n >= 1 && n <= 255) ? static_cast<std::uint8_t>(n - 1) : 0xFF; }
// The reverse of storedOneLess: a byte up to max reads as byte + 1, and a larger byte, 0xFF
// included, reads as 0.
int readOneLess(std::uint8_t b, int max) { return b <= max ? b + 1 : 0; }
} // namespace

ImageCodecResult SetCommDataByOneKey(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    // Records the index of the loop being written, so the error can report which entry failed.
    int loop = -1;
    return guarded(
        [&] {
            const OneKeyData& k = cp.RadioSettings.OneKey;
            for (int q = 0; q < 4; ++q) {
                loop = q;
                // Each quick call is two bytes: kind, then the call ID stored one less.
                const std::uint32_t a = map::QuickCalls.slot(q);
                img.set(a, toByte(k.QiuckCall[q].Kind));
                img.set(a + 1, storedOneLess(k.QiuckCall[q].Call_ID));
            }
            for (int m = 0; m < 32; ++m) {
                loop = m;
                const StatusInfoEntry& s = k.StatusInformation[m];
                const std::uint32_t a = map::StatusMsgs.slot(m);
                // The used bit is set only for messages with Valid above 0; the content is then
                // written into 31 bytes, and byte 31 is always zero.
                if (s.Valid > 0) map::StatusMsgs.setUsed(img, m);
                if (s.Valid > 0)
                    putField(img, a, s.Content, 31);
                else
                    img.fill(a, 0, 31);
                img.set(a + 31, 0);
            }
            for (int i = 0; i < 24; ++i) {
                loop = i;
                const OneKeyEntry& e = k.OneKeys[i];
                const std::uint32_t a = map::OneKeys.slot(i);
                img.set(a, toByte(e.Kind));
                img.set(a + 1, toByte(e.MenuType));
                img.set(a + 2, storedOneLess(e.CallAttr));
                img.set(a + 3, storedOneLess(e.CallKind));
                // A talk-group list number from 1 to TalkGroupCount is stored zero-based as 32
                // bits; anything else is stored as 0xFFFFFFFF.
                img.setU32(a + 4, (e.CallList >= 1 && e.CallList <= TalkGroupCount) ? static_cast<std::uint32_t>(e.CallList - 1)
                                                                                    : 0xFFFFFFFFu);
                // A message reference must name a message in use.
                int content = e.Content_ID;
                // Kind 4 refers to a preset SMS and kind 6 to a status message. A reference to an
                // entry that is out of range or not valid is stored as 0, which becomes 0xFF. For
                // example, kind 6 with Content_ID 3 is stored as 2 if status message 2 is valid.
                if (e.CallKind == 4 || e.CallKind == 6) {
                    const int c = e.Content_ID - 1;
                    const bool ok = e.CallKind == 4
                                        ? (c >= 0 && c < SMSCount && cp.PreSMSs[static_cast<std::size_t>(c)].Valid >= 1)
                                        : (c >= 0 && c < 32 && k.StatusInformation[c].Valid >= 1);
                    content = ok ? c + 1 : 0;
                }
                img.set(a + 8, storedOneLess(content));
            }
            if (marks.wanted(SectionOneKey)) {
                // Quick calls, status messages and one-touch keys are marked as one 2432-byte
                // range from the quick-call base, plus the 4-byte bitmap of 32 status bits.
                marks.mark(map::QuickCalls.base, 2432);
                marks.mark(map::StatusMsgs.bitmap, 4);
            }
        },
        [&](int) { return encoderError("SetCommDataByOneKey", "SetCommDataByOneKeyError", loop); });
}

ImageCodecResult GetOneKeyFromCommData(const MemoryImage& img, Codeplug& cp)
{
    auto k = std::make_unique<OneKeyData>();
    InitOneKeyData(*k);
    int loop = -1;
    return guarded(
        [&] {
            for (int q = 0; q < 4; ++q) {
                loop = q;
                const std::uint32_t a = map::QuickCalls.slot(q);
                auto& c = k->QiuckCall[q];
                c.Kind = img.get(a);
                // The highest stored ID depends on the kind: 15, 23 or 99 for kinds 1–3. Any other
                // kind reads the ID as 0.
                const int max = c.Kind == 1 ? 15 : c.Kind == 2 ? 23 : c.Kind == 3 ? 99 : -1;
                c.Call_ID = static_cast<Integer>(max < 0 ? 0 : readOneLess(img.get(a + 1), max));
            }
            for (int m = 0; m < 32; ++m) {
                loop = m;
                auto& s = k->StatusInformation[m];
                s.ID = cp.RadioSettings.OneKey.StatusInformation[m].ID;   // numbering, not radio content
                // Validity comes from the bitmap, and a used slot whose text turns out empty is
                // still treated as invalid.
                s.Valid = map::StatusMsgs.used(img, m) ? 1 : 0;
                s.Content = QString();
                if (s.Valid) {
                    getField(img, map::StatusMsgs.slot(m), s.Content, 32);
                    if (s.Content.isEmptyText()) s.Valid = 0;
                }
            }
            for (int i = 0; i < 24; ++i) {
                loop = i;
                const std::uint32_t a = map::OneKeys.slot(i);
                // Starts from the default entry, so fields not read below keep their defaults.
                OneKeyEntry e = k->OneKeys[i];
                e.Kind = img.get(a);
                e.MenuType = img.get(a + 1);
                e.CallAttr = static_cast<Integer>(readOneLess(img.get(a + 2), 1));
                // Stored kinds read back as 1–6, and anything else as 0.
                e.CallKind = static_cast<Integer>(readOneLess(img.get(a + 3), 5));
                const std::uint32_t list = img.u32(a + 4);
                // A high byte of 0x80 or more, an erased 0xFFFFFFFF included, reads as 0. Values
                // up to 9999 read as one-based list numbers.
                e.CallList = (list >> 24) >= 0x80 ? 0 : (list <= 9999 ? static_cast<Long>(list + 1) : 0);
                // The limit on the content reference follows the kind: 99 for SMS (kind 4), 31 for
                // status messages (kind 6) and 254 otherwise.
                const int max = e.CallKind == 4 ? 99 : e.CallKind == 6 ? 31 : 254;
                e.Content_ID = static_cast<Integer>(readOneLess(img.get(a + 8), max));
                k->OneKeys[i] = e;
            }
            cp.RadioSettings.OneKey = *k;
        },
        [&](int) {
            const auto i = static_cast<std::uint32_t>(std::max(loop, 0));
            // Uses the last loop index for all three ranges, since the index alone does not tell
            // which loop failed.
            return makeError(QStringLiteral("GetOneKeyFromCommData"), loop, img,
                             {{map::QuickCalls.base + 2 * i, 2}, {map::StatusMsgs.base + 32 * i, 32},
                              {map::OneKeys.base + 48 * i, 48}},
                             true);
        });
}

// ================================================================== alarm

namespace {
// A 32-byte settings area, and the alarm contact 0x40 bytes further on, marked as 48 bytes.
constexpr std::uint32_t AlarmSettings = 0x24C1400, AlarmTarget = 0x24C1440;

// A channel index as a 16-bit word. Read back, a word beyond the signed 16-bit field (an
// erased FF FF included) is channel 0: stored as is it would turn negative, and the next
// write would fail on it.
template <class S, class T> void channelWord(S& s, std::uint32_t off, T& ch)
{
    if constexpr (S::encoding) {
        // Written as given; only the read side maps out-of-range words.
        s.word(off, ch);
    } else {
        const std::uint16_t v = s.img.u16(s.at + off);
        ch = static_cast<T>(v <= 0x7FFF ? v : 0);
    }
}

template <class S, class A> void alarmSettingsIo(S& s, A& a)
{
    // Layout: analog bytes at 0–5, analog channel word at 6–7, bytes at 8–13, digital channel word
    // at 14–15, then six bytes at 16–21.
    s.byte(0, a.AnaKind);
    s.byte(1, a.ToneType);
    s.byte(2, a.Tone_ID);
    s.byte(3, a.Time);
    s.byte(4, a.Tx_Time);
    s.byte(5, a.Rx_Time);
    channelWord(s, 6, a.AnaChan);
    s.byte(8, a.Set1);
    s.byte(9, a.Cycle);
    s.byte(10, a.DigiKind);
    s.byte(11, a.Digi_Time);
    s.byte(12, a.Digi_Tx_Time);
    s.byte(13, a.Digi_Rx_Time);
    channelWord(s, 14, a.DigiChan);
    std::uint32_t o = 16;
    for (auto* f : {&a.Digi_Set, &a.Digi_Cycle, &a.AloneTime, &a.AloneProTime, &a.AloneAck, &a.DigiAlarmRevEn})
        s.byte(o++, *f);
}
} // namespace

ImageCodecResult SetCommDataByAlarm(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            const AlarmData& a = cp.RadioSettings.Alarm;
            SlotWriter set{img, AlarmSettings}, target{img, AlarmTarget};
            alarmSettingsIo(set, a);
            const ContactData& c = a.AlarmContact;
            // Contact layout: call type at 0, an 18-byte name at 1–18, a 16-byte city at 19–34,
            // the 4-byte BCD ID at 35–38 and the ring setting at 39.
            target.byte(0, c.Call_Type);
            target.text(1, c.Name, 18, 18);
            target.text(19, c.City, 16, 16);
            // A negative ID cannot be written as BCD, so it fails the encode.
            if (c.Code < 0) throw CodecFault{};
            // Only the first eight decimal digits fit in four BCD bytes, so 123456789 is stored as
            // 12345678.
            target.bcd(35, QString::number(c.Code).left(8).toLongLong(), 4);
            // Only the low nibble of the ring setting is stored, and the reader masks it the same
            // way.
            target.byte(39, c.Ring & 0x0F);
            if (marks.wanted(SectionAlarm)) {
                marks.mark(AlarmSettings, 32);
                marks.mark(AlarmTarget, 48);
            }
        },
        [](int) { return encoderError("SetCommDataByAlarm", "SetCommDataByAlarmError"); });
}

ImageCodecResult GetAlarmFromCommData(const MemoryImage& img, Codeplug& cp)
{
    // Rebuilt whole from the defaults: what the image does not carry keeps them.
    auto a = std::make_unique<AlarmData>();
    // Defaults first; the alarm record in the codeplug changes only if every read succeeds.
    InitAlarmData(*a);
    return guarded(
        [&] {
            SlotReader set{img, AlarmSettings}, target{img, AlarmTarget};
            alarmSettingsIo(set, *a);
            ContactData& c = a->AlarmContact;
            target.byte(0, c.Call_Type);
            target.text(1, c.Name, 18, 18);
            target.text(19, c.City, 16, 16);
            // An ID the radio never stored (FF FF FF FF) reads as none.
            if (!target.bcd(35, c.Code, 4)) c.Code = 0;
            // Masked with 0x0F, so an erased 0xFF byte reads as 15.
            target.masked(39, c.Ring, 0x0F);
            cp.RadioSettings.Alarm = *a;
        },
        [&](int) { return makeError(QStringLiteral("GetAlarmFromCommData"), -1, img, {{AlarmSettings, 32}}, true); });
}

} // namespace velmo
