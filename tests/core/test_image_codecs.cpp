/*
 * Tests the codecs between the codeplug model and the radio's memory image: SetCommDataBy*
 * encoders write model lists into a MemoryImage and record marks of the areas written,
 * Get*FromCommData decoders rebuild model lists from an image, PrepareCodeplugForImage compacts
 * lists before encoding, and UsedRecordRanges plans which record slots a read must fetch. Byte
 * examples pin single fields at fixed addresses; the other tests check round trips, error texts,
 * bounds on counts read from a radio, defaults where the image says nothing, and that a read of
 * only the planned slots decodes the same codeplug. TEST_F tests share one codeplug per suite and
 * reset it in SetUp; encodeAll and decodeAll run every codec in turn.
 */
#include "model/Defaults.h"
#include "link/ImageCodecs.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/ImageCompare.h"
#include <gtest/gtest.h>
#include <QStringList>
#include <functional>

using namespace velmo;

namespace {

std::vector<std::uint8_t> bytesAt(const MemoryImage& img, std::uint32_t a, std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    // Copies n bytes from address a of the image for comparison with an expected byte list.
    img.read(a, v.data(), n);
    return v;
}

std::vector<std::uint8_t> hexBytes(const char* text)
{
    std::vector<std::uint8_t> v;
    // A token that is not hex becomes 0, since toUInt is given no ok flag.
    for (const QString& t : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v.push_back(static_cast<std::uint8_t>(t.toUInt(nullptr, 16)));
    return v;
}

// Every encoder, in the order the image drivers run them (channels aside).
ImageCodecResult encodeAll(Codeplug& cp, MemoryImage& img, ImageMarks& marks, ImageChoice choice = {})
{
    // Compaction runs before any encoder, so the references written afterwards already point at
    // compacted positions.
    PrepareCodeplugForImage(cp, choice);
    ImageCodecResult r;
    auto run = [&](ImageCodecResult x) {
        // Keeps the first error only; the remaining encoders still run and write their areas.
        if (x && !r) r = x;
    };
    // Without otherData only the contact encoder runs, with the same choice.
    if (choice.otherData) {
        run(SetCommDataByPerson(cp, img, marks));
        run(SetCommDataByZone(cp, img, marks));
        run(SetCommDataByCB(cp, img, marks));
        run(SetCommDataByPreSMS(cp, img, marks));
        run(SetCommDataByFM(cp, img, marks));
        run(SetCommDataByAM(cp, img, marks));
        run(SetCommDataByOption(cp, img, marks, true));
        run(SetCommDataBy5Tone(cp, img, marks));
        run(SetCommDataBy2Tone(cp, img, marks));
        run(SetCommDataByDTMF(cp, img, marks));
        run(SetCommDataByScan(cp, img, marks));
        run(SetCommDataByAlarm(cp, img, marks));
        run(SetCommDataByOneKey(cp, img, marks));
        run(SetCommDataByGCall(cp, img, marks));
        run(SetCommDataByEMG_Code32(cp, img, marks));
        run(SetCommDataByAutoRepFreqs(cp, img, marks));
        run(SetCommDataByEMG_Code(cp, img, marks));
    }
    run(SetCommDataByContact(cp, img, marks, choice));
    return r;
}

ImageCodecResult decodeAll(const MemoryImage& img, Codeplug& cp, ImageChoice choice = {})
{
    using D = std::function<ImageCodecResult()>;
    // Steps run in list order until one returns an error, which is returned at once; later
    // decoders do not run. The contact decoder sits after the receive group lists and before the
    // messages.
    std::vector<D> steps;
    if (choice.otherData)
        steps = {[&] { return GetPersonFromCommData(img, cp); }, [&] { return GetZoneFromCommData(img, cp); },
                 [&] { return GetCBFromCommData(img, cp); }, [&] { return GetOneKeyFromCommData(img, cp); },
                 [&] { return GetGCallFromCommData(img, cp); }};
    // choice tells the decoder which contact areas to read, as the {true, false} and {false, true}
    // calls below show.
    steps.push_back([&] { return GetContactFromCommData(img, cp, choice); });
    if (choice.otherData)
        for (D d : std::vector<D>{[&] { return GetPreSMSFromCommData(img, cp); }, [&] { return GetFMFromCommData(img, cp); },
                                  [&] { return GetAMFromCommData(img, cp); },
                                  [&] { return GetOptionFromCommData(img, cp, true); },
                                  [&] { return Get5ToneFromCommData(img, cp); }, [&] { return Get2ToneFromCommData(img, cp); },
                                  [&] { return GetDTMFFromCommData(img, cp); }, [&] { return GetScanFromCommData(img, cp); },
                                  [&] { return GetAlarmFromCommData(img, cp); },
                                  [&] { return GetEMG_Code32FromCommData(img, cp); },
                                  [&] { return GetAutoRepFreqsFromCommData(img, cp); },
                                  [&] { return GetEMG_CodeFromCommData(img, cp); }})
            steps.push_back(d);
    for (auto& s : steps)
        if (auto r = s()) return r;
    return std::nullopt;
}

using fixtures::sameImage;

// Everything but the two big lists back to defaults: cheaper than a new codeplug.
void resetSmallLists(Codeplug& c)
{
    // RX_Contacts is left out; the fixture resets only its touched entries.
    c.ChannelDadas = {}; c.Persons = {}; c.Zones = {}; c.Scans = {}; c.CBs = {}; c.Contacts = {}; c.GCall_List = {}; c.PreSMSs = {};
    c.FMDadas = {}; c.AMDadas = {}; c.EMG_Codes = {}; c.AutoRepFreqs = {}; c.Tone2_Decodes = {}; c.Wander_CHs = {};
    c.RomaZones = {}; c.EMG_Code32s = {};
    c.RadioSettings = {}; c.ToneTip = {}; c.GpsExampleText = {}; c.Aprs = {}; c.OptionalEx = {}; c.TalkAlias = {};
}

// One codeplug for all tests of the fixture (building 500,000 contacts is the slow part):
// each test starts from defaults again.
struct Fixture : ::testing::Test {
    // Made in SetUpTestSuite and freed in TearDownTestSuite for TEST_F tests; the plain
    // byte-example tests create it themselves when it is missing.
    static inline std::unique_ptr<Codeplug> shared;
    Codeplug* cp = nullptr;
    // img and marks belong to the test object, so each TEST_F starts with a new image.
    MemoryImage img;
    RecordedMarks marks;

    static void SetUpTestSuite() { shared = std::make_unique<Codeplug>(); }
    static void TearDownTestSuite() { shared.reset(); }
    void SetUp() override
    {
        cp = shared.get();
        resetSmallLists(*cp);
        // Only entries with a used flag or non-zero ID are reset; entries never written are not
        // assigned.
        for (auto& c : cp->RX_Contacts)
            if (c.Valid != 0 || c.ID != 0) c = ContactData{};
    }
};

} // namespace

// ------------------------------------------------------------------ byte examples

struct EncodeExample {
    const char* name;
    std::function<void(Codeplug&)> setup;
    // Encoders share one signature; SetCommDataByCB, which takes a further notices pointer, is
    // wrapped in a lambda because default arguments do not pass through a function pointer.
    std::function<ImageCodecResult(const Codeplug&, MemoryImage&, ImageMarks&)> encode;
    std::uint32_t address;
    const char* bytes;
};

TEST(ImageCodecBytes, EncoderExamples)
{
    const std::vector<EncodeExample> cases = {
        {"radio ID slot",
         [](Codeplug& c) { c.Persons[0].Valid = 1; c.Persons[0].Code = 1234567; c.Persons[0].CC = 1; c.Persons[0].Name = "Base"; },
         SetCommDataByPerson, 0x2580000,
         "01 23 45 67 01 42 61 73 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"radio ID bitmap", [](Codeplug& c) { c.Persons[9].Valid = 1; c.Persons[9].Code = 1; }, SetCommDataByPerson,
         0x24C1320, "00 02"},
        {"zone members", [](Codeplug& c) {
             auto& z = c.Zones[0];
             // Three members, channels 5, 7 and 9: the member table ends with FF FF after them,
             // and the next case shows CurWorkCH 7 stored as its position 1 in the member list.
             z.Valid = 1; z.CH_Count = 3; z.CH_Index[0] = 5; z.CH_Index[1] = 7; z.CH_Index[2] = 9;
             z.CurWorkCH = 7; z.CurWorkCH_Sub = 100;
         }, SetCommDataByZone, 0x1000000, "05 00 07 00 09 00 FF FF"},
        {"zone A channel position", [](Codeplug& c) {
             auto& z = c.Zones[0];
             z.Valid = 1; z.CH_Count = 3; z.CH_Index[0] = 5; z.CH_Index[1] = 7; z.CH_Index[2] = 9;
             z.CurWorkCH = 7; z.CurWorkCH_Sub = 100;
         }, SetCommDataByZone, 0x2500100, "01 00"},
        {"address-book odd number", [](Codeplug& c) { c.CBs[0].Valid = 1; c.CBs[0].CallID = "123"; c.CBs[0].Num = 3; },
         [](const Codeplug& c, MemoryImage& i, ImageMarks& m) { return SetCommDataByCB(c, i, m); }, 0x2940000, "12 30 00 00 00 00 00 03"},
        {"encryption code high byte first", [](Codeplug& c) { c.EMG_Codes[0].Code_N = 0x1234; }, SetCommDataByEMG_Code,
         0x24C1700, "12 34"},
        {"FM 87.5 MHz", [](Codeplug& c) { c.FMDadas[0].Valid = 1; c.FMDadas[0].RxFre = 87.5; }, SetCommDataByFM,
         0x2480000, "00 87 50"},
        {"FM 108 MHz", [](Codeplug& c) { c.FMDadas[1].Valid = 1; c.FMDadas[1].RxFre = 108.0; }, SetCommDataByFM,
         0x2480004, "01 08 00"},
        {"AM 118.1 MHz", [](Codeplug& c) { c.AMDadas[0].Valid = 1; c.AMDadas[0].RxFre = 118.1; }, SetCommDataByAM,
         0x2BC0000, "11 81 00 00"},
        {"AM channel 99 used bit", [](Codeplug& c) { c.AMDadas[99].Valid = 1; c.AMDadas[99].RxFre = 120; }, SetCommDataByAM,
         0x2BC102C, "08"},
        {"messages 2 and 5 chained", [](Codeplug& c) { c.PreSMSs[2].Valid = 1; c.PreSMSs[5].Valid = 1; },
         SetCommDataByPreSMS, 0x1640020, "00 00 05 02"},
        {"message head", [](Codeplug& c) { c.PreSMSs[2].Valid = 1; c.PreSMSs[5].Valid = 1; }, SetCommDataByPreSMS,
         0x1640880, "02"},
        {"scan priority channel 4000 and selected", [](Codeplug& c) {
             auto& l = c.Scans[0];
             // Priority channel 1 is 4001 and priority 2 is 1; with both left at reset, the next
             // case shows all four bytes as FF.
             l.Valid = 1; l.CHs.CH_Count = 1; l.ScanSet.Scn_PriorityCH1 = 4001; l.ScanSet.Scn_PriorityCH2 = 1;
         }, SetCommDataByScan, 0x1080002, "A0 0F 00 00"},
        {"scan priority none", [](Codeplug& c) { c.Scans[0].Valid = 1; c.Scans[0].CHs.CH_Count = 1; }, SetCommDataByScan,
         0x1080002, "FF FF FF FF"},
        {"5-tone code digits", [](Codeplug& c) {
             auto& k = c.RadioSettings.Tone5.Tone5Info[0];
             // Count 5 with five digits; the next case gives three digits for count 5, and the
             // encoder fills the missing places as the case name says.
             k.Valid = 1; k.ToneCount = 5; k.Tones = "12345"; k.ToneLong = 20;
         }, SetCommDataBy5Tone, 0x24C0002, "05 46 12 34 5E"},
        {"5-tone short code padded with repeat tone", [](Codeplug& c) {
             auto& k = c.RadioSettings.Tone5.Tone5Info[0];
             k.Valid = 1; k.ToneCount = 5; k.Tones = "123"; k.ToneLong = 50;
         }, SetCommDataBy5Tone, 0x24C0004, "12 3E EE"},
        {"5-tone information code", [](Codeplug& c) {
             auto& i = c.RadioSettings.Tone5.Tone5Infomation2[0];
             // Information code 0 with digits "1A3" and name "AB"; the following case shows the
             // name blank-filled to seven bytes.
             i.ToneCount = 3; i.Tones = "1A3"; i.ToneShow = "AB";
         }, SetCommDataBy5Tone, 0x24C0D02, "03 01 0A 03"},
        {"5-tone information name", [](Codeplug& c) { c.RadioSettings.Tone5.Tone5Infomation2[0].ToneShow = "AB"; },
         SetCommDataBy5Tone, 0x24C0D10, "41 42 20 20 20 20 20"},
        {"5-tone self ID", [](Codeplug& c) {
             // Four self-ID digits with count 5 encode, zero-filled after the digits;
             // EncoderFailuresAreReported shows three digits with count 5 failing.
             auto& t = c.RadioSettings.Tone5; t.UncodeTones2 = "1234"; t.UncodeToneCount = 5;
         }, SetCommDataBy5Tone, 0x24C1025, "01 02 03 04 00 00 00"},
        {"5-tone user tone", [](Codeplug& c) { c.RadioSettings.Tone5.CurTone5DefineTS[0] = 24000; }, SetCommDataBy5Tone,
         0x24C1000, "C0 5D"},
        {"2-tone frequency", [](Codeplug& c) {
             auto& e = c.RadioSettings.Tone2.tone2inf[0]; e.Valid = 1; e.FirstTone = 321.7;
         }, SetCommDataBy2Tone, 0x24C1100, "91 0C"},
        {"DTMF code", [](Codeplug& c) {
             // A three-character code takes one byte per character, then FF to the end of its
             // 16-byte slot.
             auto& d = c.RadioSettings.DTMF.DTMFEncInfo[0]; d.Code = "12E"; d.Length = 3;
         }, SetCommDataByDTMF, 0x2500500, "01 02 0E FF FF FF FF FF FF FF FF FF FF FF FF FF"},
        {"DTMF inter code out of range", [](Codeplug& c) { c.RadioSettings.DTMF.InterCode = 9; }, SetCommDataByDTMF,
         0x24C1080, "0E FF"},
        {"DTMF short self ID", [](Codeplug& c) { c.RadioSettings.DTMF.DTMFID = "12"; }, SetCommDataByDTMF, 0x24C1086,
         "01 02 00"},
        {"quick call", [](Codeplug& c) { c.RadioSettings.OneKey.QiuckCall[0] = {2, 24}; c.RadioSettings.OneKey.QiuckCall[1] = {0, 0}; },
         SetCommDataByOneKey, 0x25C0000, "02 17 00 FF"},
        {"key talk group 10000", [](Codeplug& c) { c.RadioSettings.OneKey.OneKeys[0].CallList = 10000; }, SetCommDataByOneKey,
         0x25C0504, "0F 27 00 00"},
        {"key message not in use", [](Codeplug& c) {
             // Call kind 4 with message 3, which is not in use, so the byte stays FF.
             auto& k = c.RadioSettings.OneKey.OneKeys[0]; k.CallKind = 4; k.Content_ID = 3;
         }, SetCommDataByOneKey, 0x25C0508, "FF"},
        {"alarm ID", [](Codeplug& c) { c.RadioSettings.Alarm.AlarmContact.Code = 16777215; }, SetCommDataByAlarm,
         0x24C1463, "16 77 72 15"},
        {"AES key of 5 digits", [](Codeplug& c) {
             // With five digits the odd last one ends up in a byte of its own; lower-case letters
             // are stored as in the upper-case case.
             c.EMG_Code32s[0].EMG_Key = "ABCDE"; c.EMG_Code32s[0].aes_key_num = 5;
         }, SetCommDataByEMG_Code32, 0x24C4001, "AB CD 0E"},
        {"AES lower-case key", [](Codeplug& c) { c.EMG_Code32s[0].EMG_Key = "ab"; }, SetCommDataByEMG_Code32, 0x24C4001,
         "AB"},
        {"auto-repeater 0.6 MHz", [](Codeplug& c) { c.AutoRepFreqs[0] = 0.6; c.AutoRepFreqs[1] = 5; }, SetCommDataByAutoRepFreqs,
         0x24C2000, "60 EA 00 00 20 A1 07 00"},
        {"group list members", [](Codeplug& c) {
             // One member pointing at talk group 300; the unused member places are FF.
             auto& g = c.GCall_List[0]; g.Valid = 1; g.G_Count = 1; g.G_Call[0] = 300;
         }, SetCommDataByGCall, 0x2980000, "2C 01 00 00 FF FF FF FF"},
    };
    // Plain TESTs do not run the fixture's suite setup, so the shared codeplug is made here when
    // none exists.
    auto& cp = Fixture::shared;
    if (!cp) cp = std::make_unique<Codeplug>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default small lists, so one case's setup cannot reach the next
        // case's bytes.
        resetSmallLists(*cp);
        c.setup(*cp);
        MemoryImage img;
        RecordedMarks marks;
        // ASSERT stops a failed encode before its bytes are compared.
        ASSERT_FALSE(c.encode(*cp, img, marks).has_value());
        const auto expect = hexBytes(c.bytes);
        EXPECT_EQ(bytesAt(img, c.address, expect.size()), expect);
    }
}

TEST(ImageCodecBytes, OptionEncoderExamples)
{
    struct Case {
        const char* name;
        std::function<void(Codeplug&)> setup;
        std::uint32_t address;
        const char* bytes;
    };
    // Same pattern as the encoder examples, but every case runs SetCommDataByOption with its last
    // argument false, covering fields spread over many fixed addresses.
    const std::vector<Case> cases = {
        {"message ring mod 2", [](Codeplug& c) { c.RadioSettings.Option.MsgRing = 3; }, 0x2500020, "01"},
        {"auto-repeater none", [](Codeplug& c) { c.RadioSettings.Option.UhfAutoRep = 0; }, 0x250009C, "FF"},
        {"start channel 250", [](Codeplug& c) { c.OptionalEx.StartCurChan1 = 250; }, 0x25000BB, "F9"},
        {"alert tone time / 10", [](Codeplug& c) { c.ToneTip.at(0, 0).Duration = 105; }, 0x250006A, "0A 00"},
        {"lock bits", [](Codeplug& c) { c.RadioSettings.Option.Ext_Opt1 = 0xFF; }, 0x25000B0, "1B"},
        {"VFO scan limit", [](Codeplug& c) { c.RadioSettings.Option.VfoScanFreq0 = 430.0f; }, 0x2500040, "C0 20 90 02"},
        {"APRS frequency", [](Codeplug& c) { c.Aprs.AprsTxFreq = 145.0; }, 0x2501001, "14 50 00 00"},
        {"APRS call sign blank-filled", [](Codeplug& c) { c.Aprs.DestAdd = "AB1"; }, 0x2501016, "41 42 31 20 20 20"},
        {"APRS channel none", [](Codeplug& c) { c.Aprs.DigiUpChan[0] = 0; }, 0x2501040, "A2 0F"},
        {"APRS talk group ID", [](Codeplug& c) { c.Aprs.DigiUpId1[0] = 9; }, 0x2501050, "00 00 00 09"},
        {"APRS flags", [](Codeplug& c) { c.Aprs.AprsSet1 = 1; c.Aprs.AprsSet3 = 1; c.Aprs.AprsSet8 = 1; c.Aprs.AprsSet9 = 1; },
         0x25010A8, "85 01"},
        {"power-on line of 14", [](Codeplug& c) { c.RadioSettings.Option.Start_Char = "ABCDEFGHIJKLMN"; }, 0x250060C,
         "4D 4E 00 00"},
        {"last key function", [](Codeplug& c) { c.RadioSettings.Option.KeyFunc[19] = 0x33; }, 0x25000DC, "33"},
        {"hold delay ends the block", [](Codeplug& c) { c.OptionalEx.BhtHoldDelay = 0x44; }, 0x25000E2, "00 44"},
        {"talker alias name", [](Codeplug& c) { c.TalkAlias.ExTxTalkAliasName = "Al"; }, 0x2501402, "41 6C 00"},
        {"squelch tail time", [](Codeplug& c) { c.OptionalEx.SteTime = 0x55; }, 0x2501432, "55"},
        {"FM band last", [](Codeplug& c) { c.OptionalEx.FmBand = 1; }, 0x2501443, "01"},
        {"DTMF speed in the general block", [](Codeplug& c) { c.RadioSettings.DTMF.DTMFSpeed = 7; }, 0x250001B, "07"},
        {"fixed position without GPS accessory", [](Codeplug& c) { c.Aprs.FixPoinsion = 0; }, 0x250100D, "01"},
        {"roaming channel", [](Codeplug& c) {
             // Roaming channel 0 with receive 438.5 and transmit 430.5; both frequencies fill the
             // eight bytes checked. The next case sets channels 0 and 9 used in the roaming
             // bitmap.
             c.Wander_CHs[0].Valid = 1; c.Wander_CHs[0].RX_Freq = 438.5; c.Wander_CHs[0].TX_Freq = 430.5;
         }, 0x1040000, "43 85 00 00 43 05 00 00"},
        {"roaming bitmap", [](Codeplug& c) { c.Wander_CHs[0].Valid = 1; c.Wander_CHs[9].Valid = 1; }, 0x1042000, "01 02"},
        {"roaming zone members", [](Codeplug& c) {
             // Members 5, 7 and 200, then FF for the unused places.
             auto& z = c.RomaZones[0]; z.Valid = 1; z.RomaCH_Count = 3;
             z.RomaCH_Index[0] = 5; z.RomaCH_Index[1] = 7; z.RomaCH_Index[2] = 200;
         }, 0x1043000, "05 07 C8 FF"},
    };
    auto& cp = Fixture::shared;
    if (!cp) cp = std::make_unique<Codeplug>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSmallLists(*cp);
        c.setup(*cp);
        MemoryImage img;
        RecordedMarks marks;
        ASSERT_FALSE(SetCommDataByOption(*cp, img, marks, false).has_value());
        const auto expect = hexBytes(c.bytes);
        EXPECT_EQ(bytesAt(img, c.address, expect.size()), expect);
    }
}

TEST_F(Fixture, NoContactsGiveTheEmptyHeader)
{
    // With no contacts the header still gets count 0 and the end bytes shown, and the index at
    // 0x4000000 stays zero.
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, false}).has_value());
    EXPECT_EQ(bytesAt(img, 0x4840000, 8), hexBytes("00 00 00 00 00 00 50 05"));
    EXPECT_EQ(bytesAt(img, 0x4000000, 8), hexBytes("00 00 00 00 00 00 00 00"));   // no index entry
}

TEST_F(Fixture, ContactKeysAndIndexes)
{
    // The key depends on ID and call type; types 0 and 2 give the same key and a negative ID gives
    // none.
    EXPECT_EQ(ContactIndexKey(1234567, 1), 0x02468ACFu);
    EXPECT_EQ(ContactIndexKey(1234567, 0), ContactIndexKey(1234567, 2));
    EXPECT_FALSE(ContactIndexKey(-1, 0).has_value());
    // Offsets stay inside a bank of 100,000 bytes: offset 99999 is 0x5500000 + 0x1869F, while
    // offset 100000 starts the next bank at 0x5540000, 0x40000 after the first.
    EXPECT_EQ(AdjustContactAddr(0x5500000, 99999), 0x551869Fu);
    EXPECT_EQ(AdjustContactAddr(0x5500000, 100000), 0x5540000u);

    // Three contacts in descending ID order: the index is sorted and padded to even.
    for (int i = 0; i < 3; ++i) {
        auto& c = cp->RX_Contacts[static_cast<std::size_t>(i)];
        c.Valid = 1;
        // Codes 300, 200, 100 at positions 0, 1, 2.
        c.Code = 300 - 100 * i;
        c.Name = QStringLiteral("N%1").arg(i);
    }
    // Talk groups 0-2; talk group 1 has a contact's key.
    for (int i = 0; i < 3; ++i) {
        cp->Contacts[i].Valid = 1;
        // Talk group 1 gets code 200, the key contact 1 already has, so the talk-group index keeps
        // only groups 0 and 2.
        cp->Contacts[i].Code = i == 1 ? 200 : 5000 + i;
    }
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, true}).has_value());
    // Index entries are 8 bytes, key then record offset; code 100 at position 2 sorts first, with
    // offset 2 × 14 = 28.
    EXPECT_EQ(img.u32(0x4840000), 3u);
    EXPECT_EQ(img.u32(0x4000000), *ContactIndexKey(100, 0));
    EXPECT_EQ(img.u32(0x4000004), 2u * 14);   // third record: two 14-byte records before it
    EXPECT_EQ(img.u32(0x4000008), *ContactIndexKey(200, 0));
    EXPECT_EQ(img.u32(0x4000010), *ContactIndexKey(300, 0));
    EXPECT_EQ(bytesAt(img, 0x4000018, 8), hexBytes("FF FF FF FF FF FF FF FF"));
    // Talk-group index: the kept keys (two), no padding needed.
    EXPECT_EQ(img.u32(0x4800000), *ContactIndexKey(5000, 0));
    // Each talk-group entry pairs the key with the group's position, 0 and 2; the word after them
    // is zero.
    EXPECT_EQ(img.u32(0x4800004), 0u);
    EXPECT_EQ(img.u32(0x4800008), *ContactIndexKey(5002, 0));
    EXPECT_EQ(img.u32(0x480000C), 2u);
    EXPECT_EQ(img.u32(0x4800010), 0u);
    // Talk-group list index and bitmap.
    EXPECT_EQ(bytesAt(img, 0x2600000, 16), hexBytes("00 00 00 00 01 00 00 00 02 00 00 00 FF FF FF FF"));
    // A set bit marks a free position: 0xF8 leaves bits 0 to 2 clear for the three used groups,
    // and the later bytes up to the last, 0x26404E2, stay FF.
    EXPECT_EQ(img.get(0x2640000), 0xF8);
    EXPECT_EQ(img.get(0x2640001), 0xFF);
    EXPECT_EQ(img.get(0x26404E2), 0xFF);
}

TEST_F(Fixture, ContactCrossingABankContinuesInTheNext)
{
    // Fill until a record must cross byte 99,999 of bank 0.
    int n = 0;
    // Long names and cities make 3000 records overrun bank 0.
    for (; n < 3000; ++n) {
        auto& c = cp->RX_Contacts[static_cast<std::size_t>(n)];
        c.Valid = 1;
        c.Code = 1000 + n;
        c.Name = QStringLiteral("Name that is long");
        c.City = QStringLiteral("City of 15 char");
    }
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, false}).has_value());
    const std::uint32_t end = img.u32(0x4840004);
    // An end address at or after 0x5540000 lies in bank 1, so the records did cross.
    EXPECT_GE(end, 0x5540000u);
    auto back = std::make_unique<Codeplug>();
    // A fresh codeplug must get back every record, including the one split at the boundary, and
    // nothing after the last.
    ASSERT_FALSE(GetContactFromCommData(img, *back, {true, false}).has_value());
    for (int i = 0; i < n; ++i) {
        const auto& c = back->RX_Contacts[static_cast<std::size_t>(i)];
        ASSERT_EQ(c.Valid, 1) << i;
        ASSERT_EQ(c.Code, 1000 + i) << i;
        ASSERT_EQ(c.City.str(), QStringLiteral("City of 15 char")) << i;
    }
    EXPECT_EQ(back->RX_Contacts[static_cast<std::size_t>(n)].Valid, 0);
    // Marks of the contact area are made through the bank rule.
    EXPECT_FALSE(marks.contactRanges.empty());
}

// ------------------------------------------------------------------ decoding examples

TEST_F(Fixture, DecoderExamples)
{
    // FM VFO with FF FF FF is free; 87.5 reads back.
    img.fill(0x2480200, 0xFF, 3);
    // FM entry 0 reads 87.5 from the three bytes the encoder example writes for it.
    img.set(0x2480210, 0x01);
    img.write(0x2480000, hexBytes("00 87 50").data(), 3);
    ASSERT_FALSE(GetFMFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->FMDadas[100].Valid, 0);
    EXPECT_EQ(cp->FMDadas[0].Valid, 1);
    EXPECT_DOUBLE_EQ(cp->FMDadas[0].RxFre, 87.5);

    // A zone table entry past the members is a channel; 4000 and above read as 0.
    img.set(0x24C1300, 0x03);
    // Zone 0's member slot is all FF, so it reads free; zone 1's slot holds channel 3, then FF.
    img.fill(0x1000000, 0xFF, 512);
    img.setU16(0x1000200, 3);
    img.fill(0x1000202, 0xFF, 510);
    // CurWorkCH 3999 is kept and CurWorkCH_Sub 4000 reads as 0; with no name stored, zone 1 gets
    // the default "Zone 2".
    img.setU16(0x2500102, 3999);
    img.setU16(0x2500302, 4000);
    ASSERT_FALSE(GetZoneFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->Zones[0].Valid, 0);   // member slot all 0xFF
    EXPECT_EQ(cp->Zones[1].Valid, 1);
    EXPECT_EQ(cp->Zones[1].CurWorkCH, 3999);
    EXPECT_EQ(cp->Zones[1].CurWorkCH_Sub, 0);
    EXPECT_EQ(cp->Zones[1].ZoneName.str(), QStringLiteral("Zone 2"));   // default name

    // DTMF: sixteen 0xFF is an empty code; a self-ID byte above 9 gives "000".
    img.fill(0x2500500, 0xFF, 16);
    // Self-ID byte 0x0A is above 9, so the ID reads "000"; byte 9 at 0x24C1081 gives group code
    // 255, and the inter code reads 14.
    img.set(0x24C1086, 0x0A);
    img.set(0x24C1081, 9);
    ASSERT_FALSE(GetDTMFFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->RadioSettings.DTMF.DTMFEncInfo[0].Length, 0);
    EXPECT_EQ(cp->RadioSettings.DTMF.DTMFID.str(), QStringLiteral("000"));
    EXPECT_EQ(cp->RadioSettings.DTMF.GroupCode, 255);
    EXPECT_EQ(cp->RadioSettings.DTMF.InterCode, 14);

    // Auto-repeater: 0.0005 MHz and an erased slot read as 0.
    img.setU32(0x24C2000, 50);
    // Stored values are in tens of hertz: 60000 reads 0.6 MHz, while 50 (0.0005 MHz) and the
    // erased FFFFFFFF read 0.
    img.setU32(0x24C2004, 0xFFFFFFFF);
    img.setU32(0x24C2008, 60000);
    ASSERT_FALSE(GetAutoRepFreqsFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->AutoRepFreqs[0], 0.0);
    EXPECT_EQ(cp->AutoRepFreqs[1], 0.0);
    EXPECT_DOUBLE_EQ(cp->AutoRepFreqs[2], 0.6);

    // A message chain that loops stops after 100 steps.
    for (int j = 0; j < 2; ++j) {
        // Messages 0 and 1 point at each other, so the chain from head 0 never ends; the 100-step
        // limit ends the walk with 100 entries used.
        img.set(0x1640800 + j, 0);
        img.set(0x1640000 + 16 * j + 2, static_cast<std::uint8_t>(1 - j));
        img.set(0x1640000 + 16 * j + 3, static_cast<std::uint8_t>(j));
    }
    img.set(0x1640880, 0);
    img.fill(0x1640802, 0xFF, 98);
    ASSERT_FALSE(GetPreSMSFromCommData(img, *cp).has_value());
    int used = 0;
    for (const auto& m : cp->PreSMSs) used += m.Valid;
    EXPECT_EQ(used, 100);
}

TEST_F(Fixture, DecoderErrorNamesRoutineEntryAndDump)
{
    // Radio ID 1 is marked used but its slot starts with FF FF FF FF, which fails: the error names
    // index 1, the routine and the slot address, followed by a hex dump that breaks its line at
    // 0x2580030.
    img.set(0x24C1320, 0x02);
    img.fill(0x2580020, 0xFF, 4);
    const auto r = GetPersonFromCommData(img, *cp);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->index, 1);
    EXPECT_TRUE(r->text.startsWith(QStringLiteral("GetPersonFromCommData_Error:1---2580020\r\nFF FF FF FF 00")));
    EXPECT_EQ(r->text.count(QStringLiteral("\r\n")), 2);   // after the address, and at 0x2580030
    

    // A talk group whose ID is not BCD fails the contact decoder and leaves the list.
    cp->Contacts[0].Name = "kept";
    // Only position 0 is used (bitmap 0xFE), and FF at offset 35 of its record makes the ID
    // invalid.
    img.fill(0x2640000, 0xFF, 1251);
    img.set(0x2640000, 0xFE);
    img.fill(0x2680000 + 35, 0xFF, 4);
    const auto c = GetContactFromCommData(img, *cp, {false, true});
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(c->text.startsWith(QStringLiteral("GetContactFromCommData_Error:0---\r\n2680000\r\n")));
    // The failed decode leaves Contacts as it was, so the name set before it survives.
    EXPECT_EQ(cp->Contacts[0].Name.str(), QStringLiteral("kept"));
}

TEST_F(Fixture, EncoderFailuresAreReported)
{
    cp->Persons[3].Valid = 1;
    // CC 256 does not fit, so the encoder fails and names entry 3.
    cp->Persons[3].CC = 256;
    auto r = SetCommDataByPerson(*cp, img, marks);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, QStringLiteral("SetCommDataByPersonError"));
    EXPECT_EQ(r->index, 3);

    cp->RadioSettings.Option.Beep = 256;
    r = SetCommDataByOption(*cp, img, marks, true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, QStringLiteral("SetCommDataByOptionError"));

    // Three self-ID digits with count 5 fail, unlike a 5-tone code, which the byte examples show
    // filled when shorter than its count.
    cp->RadioSettings.Tone5.UncodeTones2 = "123";
    cp->RadioSettings.Tone5.UncodeToneCount = 5;
    EXPECT_TRUE(SetCommDataBy5Tone(*cp, img, marks).has_value());

    cp->RX_Contacts[0].Valid = 1;
    // MyFriend 16 is rejected by the contact encoder.
    cp->RX_Contacts[0].MyFriend = 16;
    r = SetCommDataByContact(*cp, img, marks, {true, false});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, QStringLiteral("SetCommDataByContactError"));
}

// ------------------------------------------------------------------ faults mended

TEST_F(Fixture, ContentsOfARadioThatNeverStoredThemReadAsEmpty)
{
    // Erased user tone table and alarm ID: no failure, default values.
    img.fill(0x24C1000, 0xFF, 32);
    img.fill(0x24C1463, 0xFF, 4);
    // Values set before the read prove the decoder replaces them: the erased table gives the
    // default 24000 and the erased alarm ID gives 0.
    cp->RadioSettings.Tone5.CurTone5DefineTS[0] = 1234;
    cp->RadioSettings.Alarm.AlarmContact.Code = 99;
    EXPECT_FALSE(Get5ToneFromCommData(img, *cp).has_value());
    EXPECT_FALSE(GetAlarmFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->RadioSettings.Tone5.CurTone5DefineTS[0], 24000);   // the default table's
    EXPECT_EQ(cp->RadioSettings.Alarm.AlarmContact.Code, 0);

    // Erased information codes read with empty counts.
    img.fill(0x24C0D00, 0xFF, 512);
    // An erased information-code area gives count 0, not a value derived from FF.
    EXPECT_FALSE(Get5ToneFromCommData(img, *cp).has_value());
    EXPECT_EQ(cp->RadioSettings.Tone5.Tone5Infomation2[0].ToneCount, 0);
}

// Messages come back in chain order; a one-touch key that sends one keeps sending it.
TEST_F(Fixture, OneTouchKeysFollowTheirMessageThroughARead)
{
    // Content_ID is 1-based, so 6 names message 5. Messages are read back packed in chain order:
    // with messages 2 and 5 used, message 5 becomes the second (2) and message 2 the first (1),
    // and a key on an unused message reads 0.
    struct Case {
        const char* name;
        std::vector<int> used;   // message entries in use
        int contentId;           // key's 1-based message before the write
        int expected;            // and after the read
    };
    const std::vector<Case> cases = {
        {"compact list", {0, 1, 2}, 2, 2},
        {"messages 2 and 5, key on 5", {2, 5}, 6, 2},
        {"messages 2 and 5, key on 2", {2, 5}, 3, 1},
        {"key on a message not in use", {2, 5}, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSmallLists(*cp);
        for (int j : c.used) {
            cp->PreSMSs[static_cast<std::size_t>(j)].Valid = 1;
            cp->PreSMSs[static_cast<std::size_t>(j)].Context = QStringLiteral("text %1").arg(j);
        }
        auto& key = cp->RadioSettings.OneKey.OneKeys[0];
        key.CallKind = 4;
        key.Content_ID = static_cast<Integer>(c.contentId);
        // The text is taken before the write, to be compared with the message at the key's
        // position after the read.
        const QString sent = c.expected ? cp->PreSMSs[static_cast<std::size_t>(c.contentId - 1)].Context.str() : QString();
        MemoryImage image;
        ASSERT_FALSE(SetCommDataByPreSMS(*cp, image, marks).has_value());
        ASSERT_FALSE(SetCommDataByOneKey(*cp, image, marks).has_value());
        // Keys are decoded before messages, the order decodeAll uses.
        ASSERT_FALSE(GetOneKeyFromCommData(image, *cp).has_value());
        ASSERT_FALSE(GetPreSMSFromCommData(image, *cp).has_value());
        EXPECT_EQ(key.Content_ID, c.expected);
        if (c.expected) EXPECT_EQ(cp->PreSMSs[static_cast<std::size_t>(c.expected - 1)].Context.str(), sent);
    }
}

// Fixed settings areas left erased (all 0xFF) read without failure, and what was read
// can be written back.
TEST_F(Fixture, ErasedSettingsAreasReadAndWriteBack)
{
    using Decode = std::function<ImageCodecResult(const MemoryImage&, Codeplug&)>;
    using Encode = std::function<ImageCodecResult(const Codeplug&, MemoryImage&, ImageMarks&)>;
    struct Case {
        const char* name;
        std::uint32_t address, length;
        Decode decode;
        Encode encode;
    };
    // Each case fills one settings area with FF, decodes it and encodes the result; both must
    // succeed.
    const std::vector<Case> cases = {
        {"optional settings", 0x2500000, 0x2000, [](const MemoryImage& i, Codeplug& c) { return GetOptionFromCommData(i, c, true); },
         [](const Codeplug& c, MemoryImage& i, ImageMarks& m) { return SetCommDataByOption(c, i, m, true); }},
        {"5-tone", 0x24C0D00, 0x380, Get5ToneFromCommData, SetCommDataBy5Tone},
        {"2-tone", 0x24C1290, 16, Get2ToneFromCommData, SetCommDataBy2Tone},
        {"DTMF", 0x24C1080, 0x50, GetDTMFFromCommData, SetCommDataByDTMF},
        {"alarm", 0x24C1400, 0x70, GetAlarmFromCommData, SetCommDataByAlarm},
        {"one-touch", 0x25C0000, 0xB04, GetOneKeyFromCommData, SetCommDataByOneKey},
        {"AES keys", 0x24C4000, 0x4000, GetEMG_Code32FromCommData, SetCommDataByEMG_Code32},
        {"encryption codes", 0x24C1700, 0x1500, GetEMG_CodeFromCommData, SetCommDataByEMG_Code},
        {"auto-repeater offsets", 0x24C2000, 1000, GetAutoRepFreqsFromCommData, SetCommDataByAutoRepFreqs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage erased;
        erased.fill(c.address, 0xFF, c.length);
        if (c.address == 0x24C0D00) erased.fill(0x24C1000, 0, 32);   // the user tone table is tested above
        ASSERT_FALSE(c.decode(erased, *cp).has_value());
        MemoryImage out;
        EXPECT_FALSE(c.encode(*cp, out, marks).has_value());
    }
    // Alarm channels read from an erased area are 0.
    EXPECT_EQ(cp->RadioSettings.Alarm.AnaChan, 0);
    EXPECT_EQ(cp->RadioSettings.Alarm.DigiChan, 0);
}

TEST_F(Fixture, RoamingChannelWithoutBcdFrequencyIsFreed)
{
    // The bitmap marks roaming channel 0 used while its frequency bytes are FF, so the decoder
    // frees it and clears the frequency and name.
    cp->Wander_CHs[0].Valid = 1;
    cp->Wander_CHs[0].RX_Freq = 438.5;
    cp->Wander_CHs[0].WCName = "old";
    img.set(0x1042000, 0x01);
    img.fill(0x1040000, 0xFF, 8);
    ASSERT_FALSE(GetOptionFromCommData(img, *cp, true).has_value());
    EXPECT_EQ(cp->Wander_CHs[0].Valid, 0);
    EXPECT_EQ(cp->Wander_CHs[0].RX_Freq, 0.0);
    EXPECT_TRUE(cp->Wander_CHs[0].WCName.isEmptyText());
}

TEST_F(Fixture, NothingOfThePreviousCodeplugLeaksIntoARead)
{
    // A codeplug full of entries is decoded over an image that is empty except for the bytes set
    // below, so any old value still present would show a leak.
    auto full = fixtures::makeFullCodeplug(10);
    // Empty radio: every bitmap clear, flags 0xFF, talk groups none.
    img.fill(0x2900100, 0xFF, 128);
    // FF bytes here mark messages, talk groups and the other lists free; every other byte is 0, a
    // new MemoryImage's content.
    img.fill(0x1640800, 0xFF, 100);
    img.set(0x1640880, 0xFF);
    img.fill(0x2640000, 0xFF, 1251);
    ASSERT_FALSE(decodeAll(img, *full).has_value());
    const auto fresh = std::make_unique<Codeplug>();
    EXPECT_TRUE(full->Persons[0].Name.isEmptyText());
    EXPECT_EQ(full->Persons[0].Code, 0);
    EXPECT_EQ(full->Zones[5].CH_Count, 0);
    EXPECT_TRUE(full->Contacts[0].Name.isEmptyText());
    EXPECT_EQ(full->RX_Contacts[0].Valid, 0);
    EXPECT_TRUE(full->RX_Contacts[0].Name.isEmptyText());
    EXPECT_EQ(full->Scans[0].CHs.CH_Count, 0);
    EXPECT_TRUE(full->RadioSettings.Alarm.SMS_Str.isEmptyText());
    EXPECT_TRUE(full->RadioSettings.Tone5.Tone5Info[3].Tones.isEmptyText());
    EXPECT_EQ(full->RadioSettings.Tone2.tone2inf[0].FirstTone, 0.0);
    // TotPreEn must match a fresh codeplug, not the full one.
    EXPECT_EQ(full->OptionalEx.TotPreEn, fresh->OptionalEx.TotPreEn);
    EXPECT_TRUE(full->Wander_CHs[3].WCName.isEmptyText());
    EXPECT_EQ(full->RomaZones[3].RomaCH_Count, 0);
    // A free roaming zone still gets its 1-based position as ID.
    EXPECT_EQ(full->RomaZones[3].ID, 4);
    EXPECT_EQ(full->GCall_List[0].Valid, 0);
    EXPECT_TRUE(full->GCall_List[0].G_Name.isEmptyText());
    EXPECT_EQ(full->PreSMSs[0].Valid, 0);
    EXPECT_EQ(full->FMDadas[0].Valid, 0);
    EXPECT_EQ(full->FMDadas[100].Valid, 1);   // the VFO is always there
}

TEST_F(Fixture, CountsFromTheRadioAreBounded)
{
    // Contact count beyond the list, address-book digit count beyond its width, AES digit
    // count beyond the key, 5-tone counts beyond their fields.
    img.setU32(0x4840000, 0x00FFFFFF);
    img.set(0x2900100, 0x00);
    // Digit count 200 for address-book entry 0, AES key 0 and the self ID, and 200 as the first
    // 5-tone count.
    img.set(0x2940007, 200);
    img.set(0x24C4000 + 34, 200);
    img.set(0x24C1023, 200);
    img.set(0x24C0C80, 0x01);
    img.set(0x24C0002, 200);
    img.fill(0x2640000, 0xFF, 1251);
    EXPECT_FALSE(GetContactFromCommData(img, *cp, {true, true}).has_value());
    EXPECT_FALSE(GetCBFromCommData(img, *cp).has_value());
    EXPECT_FALSE(GetEMG_Code32FromCommData(img, *cp).has_value());
    EXPECT_FALSE(Get5ToneFromCommData(img, *cp).has_value());
    // Counts come back within their fields: the call ID has exactly Num characters, at most 14;
    // AES keys at most 64 digits; the self ID at most 7; a 5-tone code at most 40.
    EXPECT_LE(cp->CBs[0].Num, 14);
    EXPECT_EQ(cp->CBs[0].CallID.str().size(), cp->CBs[0].Num);
    EXPECT_LE(cp->EMG_Code32s[0].aes_key_num, 64);
    EXPECT_LE(cp->RadioSettings.Tone5.UncodeToneCount, 7);
    EXPECT_LE(cp->RadioSettings.Tone5.Tone5Info[0].ToneCount, 40);
}

// ------------------------------------------------------------------ preparation

TEST_F(Fixture, CompactionMovesTalkGroupsAndTheirReferences)
{
    // Talk groups 2 and 5 are used, referred to by a channel, a receive group list and a one-touch
    // key.
    cp->Contacts[2].Valid = 1;
    cp->Contacts[5].Valid = 1;
    cp->Contacts[5].Name = "five";
    cp->ChannelDadas[0].Valid = 1;
    cp->ChannelDadas[0].Call_ID = 5;
    cp->GCall_List[0].Valid = 1;
    cp->GCall_List[0].G_Count = 2;
    cp->GCall_List[0].G_Call[0] = 5;
    cp->GCall_List[0].G_Call[1] = 2;
    cp->RadioSettings.OneKey.OneKeys[0].CallAttr = 2;
    cp->RadioSettings.OneKey.OneKeys[0].CallList = 6;
    cp->CBs[5].Valid = 1;
    cp->CBs[5].CBName = "moved";
    cp->Zones[0].Valid = 1;   // no members: set free
    PrepareCodeplugForImage(*cp, {false, true});
    // Compaction moves group 2 to position 0 and 5 to position 1 (ID 2); references follow: 5
    // becomes 1, 2 becomes 0, the key's CallList 6 becomes 2, address-book entry 5 moves to 0, and
    // the zone with no members is freed.
    EXPECT_EQ(cp->Contacts[1].Name.str(), QStringLiteral("five"));
    EXPECT_EQ(cp->Contacts[1].ID, 2);
    EXPECT_EQ(cp->Contacts[5].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[0].Call_ID, 1);
    EXPECT_EQ(cp->GCall_List[0].G_Call[0], 1);
    EXPECT_EQ(cp->GCall_List[0].G_Call[1], 0);
    EXPECT_EQ(cp->RadioSettings.OneKey.OneKeys[0].CallList, 2);
    EXPECT_EQ(cp->CBs[0].CBName.str(), QStringLiteral("moved"));
    EXPECT_EQ(cp->Zones[0].Valid, 0);

    // Contacts only: talk groups stay, the address book is still compacted.
    auto other = std::make_unique<Codeplug>();
    other->Contacts[3].Valid = 1;
    other->CBs[2].Valid = 1;
    // With the contacts-only choice, talk groups stay put but the address book is still compacted.
    PrepareCodeplugForImage(*other, {true, false});
    EXPECT_EQ(other->Contacts[3].Valid, 1);
    EXPECT_EQ(other->CBs[0].Valid, 1);
}

// ------------------------------------------------------------------ round trip

TEST(ImageCodecRoundTrip, FullCodeplugSurvivesEncodeAndDecode)
{
    auto src = fixtures::makeFullCodeplug(2500);
    MemoryImage img;
    RecordedMarks marks;
    // Marks must cover the radio ID slot and the last AES key byte.
    ASSERT_FALSE(encodeAll(*src, img, marks).has_value());
    EXPECT_TRUE(marks.covers(0x2580000));
    EXPECT_TRUE(marks.covers(0x24C4000 + 16383));

    auto back = fixtures::makeFullCodeplug(0);
    // Radio IDs are cleared so matching values can only come from the image.
    for (auto& p : back->Persons) p = PersonData{};
    ASSERT_FALSE(decodeAll(img, *back).has_value());

    // Field by field where it matters most.
    for (int i = 0; i < PersonCount; ++i) {
        EXPECT_EQ(back->Persons[i].Code, src->Persons[i].Code);
        EXPECT_EQ(back->Persons[i].CC, src->Persons[i].CC);
        EXPECT_EQ(back->Persons[i].Name, src->Persons[i].Name);
    }
    for (int i = 0; i < ZoneCount; ++i) {
        const auto &a = back->Zones[i], &b = src->Zones[i];
        ASSERT_EQ(a.CH_Count, b.CH_Count) << i;
        EXPECT_TRUE(std::equal(std::begin(a.CH_Index), std::end(a.CH_Index), std::begin(b.CH_Index))) << i;
        EXPECT_EQ(a.CurWorkCH, b.CurWorkCH);
        EXPECT_EQ(a.CurWorkCH_Sub, b.CurWorkCH_Sub);
        EXPECT_EQ(a.ZoneName, b.ZoneName);
    }
    // Compares the contact fields the image carries; used for talk groups and the first 2500
    // digital contacts.
    auto sameContact = [](const ContactData& a, const ContactData& b) {
        return a.ID == b.ID && a.Valid == b.Valid && a.Call_Type == b.Call_Type && a.Name == b.Name &&
               a.City == b.City && a.Code == b.Code && a.Ring == b.Ring && a.CallSign == b.CallSign &&
               a.Prov == b.Prov && a.Country == b.Country && a.Remarks == b.Remarks && a.MyFriend == b.MyFriend;
    };
    for (int i = 0; i < TalkGroupCount; ++i) ASSERT_TRUE(sameContact(back->Contacts[i], src->Contacts[i])) << i;
    for (std::size_t i = 0; i < 2500; ++i) ASSERT_TRUE(sameContact(back->RX_Contacts[i], src->RX_Contacts[i])) << i;
    // The first free entry is the model's blank contact, not the source's zero-filled one.
    ContactData blank;
    InitContact(blank, 2500, BlankContact());
    EXPECT_TRUE(sameContact(back->RX_Contacts[2500], blank));
    for (int i = 0; i < CBCount; ++i) {
        EXPECT_EQ(back->CBs[i].CallID, src->CBs[i].CallID) << i;
        EXPECT_EQ(back->CBs[i].Num, src->CBs[i].Num);
        EXPECT_EQ(back->CBs[i].CBName, src->CBs[i].CBName);
    }
    for (int i = 0; i < ScanCount; ++i) {
        const auto &a = back->Scans[i], &b = src->Scans[i];
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.ScanSet.Scn_PriorityCH1, b.ScanSet.Scn_PriorityCH1);
        EXPECT_EQ(a.ScanSet.Scn_PriorityCH2, b.ScanSet.Scn_PriorityCH2);
        EXPECT_EQ(a.ScanSet.Scn_DwellTime, b.ScanSet.Scn_DwellTime);
        ASSERT_EQ(a.CHs.CH_Count, b.CHs.CH_Count);
        EXPECT_TRUE(std::equal(std::begin(a.CHs.CH_Index), std::end(a.CHs.CH_Index), std::begin(b.CHs.CH_Index)));
    }
    for (int i = 0; i < GCallCount; ++i) {
        const auto &a = back->GCall_List[i], &b = src->GCall_List[i];
        EXPECT_EQ(a.G_Name, b.G_Name);
        ASSERT_EQ(a.G_Count, b.G_Count);
        EXPECT_TRUE(std::equal(std::begin(a.G_Call), std::end(a.G_Call), std::begin(b.G_Call)));
    }
    for (int i = 0; i < SMSCount; ++i) {
        EXPECT_EQ(back->PreSMSs[i].Context, src->PreSMSs[i].Context);
        EXPECT_EQ(back->PreSMSs[i].Code, src->PreSMSs[i].Code);
        EXPECT_EQ(back->PreSMSs[i].Attr, src->PreSMSs[i].Attr);
    }
    for (int i = 0; i < FMCount; ++i) {
        EXPECT_EQ(back->FMDadas[i].RxFre, src->FMDadas[i].RxFre);
        EXPECT_EQ(back->FMDadas[i].Scan, src->FMDadas[i].Scan);
        EXPECT_EQ(back->AMDadas[i].RxFre, src->AMDadas[i].RxFre);
        EXPECT_EQ(back->AMDadas[i].Name, src->AMDadas[i].Name);
    }
    for (int i = 0; i < AesKeyCount; ++i) {
        EXPECT_EQ(back->EMG_Code32s[i].EMG_Key, src->EMG_Code32s[i].EMG_Key) << i;
        EXPECT_EQ(back->EMG_Code32s[i].aes_key_num, src->EMG_Code32s[i].aes_key_num);
    }
    for (int i = 0; i < AutoRepFreqCount; ++i) EXPECT_EQ(back->AutoRepFreqs[i], src->AutoRepFreqs[i]);
    for (int i = 0; i < EmgCodeCount; ++i) {
        EXPECT_EQ(back->EMG_Codes[i].Code_N, src->EMG_Codes[i].Code_N);
        EXPECT_EQ(back->EMG_Codes[i].Code_E, src->EMG_Codes[i].Code_E);
    }
    for (int i = 0; i < WanderCHCount; ++i) {
        EXPECT_EQ(back->Wander_CHs[i].RX_Freq, src->Wander_CHs[i].RX_Freq);
        EXPECT_EQ(back->Wander_CHs[i].TX_Freq, src->Wander_CHs[i].TX_Freq);
        EXPECT_EQ(back->Wander_CHs[i].WCName, src->Wander_CHs[i].WCName);
    }
    for (int z = 0; z < RomaZoneCount; ++z) {
        ASSERT_EQ(back->RomaZones[z].RomaCH_Count, src->RomaZones[z].RomaCH_Count);
        EXPECT_TRUE(std::equal(std::begin(back->RomaZones[z].RomaCH_Index), std::end(back->RomaZones[z].RomaCH_Index),
                               std::begin(src->RomaZones[z].RomaCH_Index)));
    }
    const auto &t5a = back->RadioSettings.Tone5, &t5b = src->RadioSettings.Tone5;
    EXPECT_EQ(t5a.UncodeTones2, t5b.UncodeTones2);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(t5a.Tone5Info[k].Tones, t5b.Tone5Info[k].Tones) << k;
        EXPECT_EQ(t5a.Tone5Info[k].ToneShow, t5b.Tone5Info[k].ToneShow) << k;
        EXPECT_EQ(t5a.Tone5Info[k].ToneLong, t5b.Tone5Info[k].ToneLong) << k;
    }
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(t5a.Tone5Infomation2[n].Tones, t5b.Tone5Infomation2[n].Tones) << n;
        EXPECT_EQ(t5a.Tone5Infomation2[n].ToneShow, t5b.Tone5Infomation2[n].ToneShow) << n;
        EXPECT_EQ(t5a.CurTone5DefineTS[n], t5b.CurTone5DefineTS[n]);
    }
    for (int j = 0; j < 16; ++j) EXPECT_EQ(back->RadioSettings.DTMF.DTMFEncInfo[j].Code, src->RadioSettings.DTMF.DTMFEncInfo[j].Code);
    EXPECT_EQ(back->RadioSettings.DTMF.DTMFKill.Length, 16);
    EXPECT_EQ(back->RadioSettings.DTMF.DTMFSpeed, src->RadioSettings.DTMF.DTMFSpeed);
    for (int e = 0; e < 24; ++e) {
        EXPECT_EQ(back->RadioSettings.Tone2.tone2inf[e].FirstTone, src->RadioSettings.Tone2.tone2inf[e].FirstTone);
        EXPECT_EQ(back->RadioSettings.Tone2.tone2inf[e].ToneShow, src->RadioSettings.Tone2.tone2inf[e].ToneShow);
    }
    EXPECT_EQ(back->Tone2_Decodes[15].ToneShow, src->Tone2_Decodes[15].ToneShow);
    EXPECT_EQ(back->RadioSettings.Option.VfoScanFreq2, src->RadioSettings.Option.VfoScanFreq2);
    EXPECT_EQ(back->RadioSettings.Option.Ext_Opt1, src->RadioSettings.Option.Ext_Opt1);
    EXPECT_EQ(back->RadioSettings.Option.Password_Char, src->RadioSettings.Option.Password_Char);
    EXPECT_EQ(back->OptionalEx.FmBand, src->OptionalEx.FmBand);
    // Some fields are checked against fixed values instead of the source: StartCurChan1 250,
    // DigiUpChan[7] 4002, quick call 2 ID 100, alarm code 16777215 and digital channel 4001.
    EXPECT_EQ(back->OptionalEx.StartCurChan1, 250);
    EXPECT_EQ(back->TalkAlias.ExTxTalkAliasName, src->TalkAlias.ExTxTalkAliasName);
    EXPECT_EQ(back->ToneTip.at(2, 4).Duration, src->ToneTip.at(2, 4).Duration);
    EXPECT_EQ(back->GpsExampleText, src->GpsExampleText);
    EXPECT_EQ(back->Aprs.GateAdd, src->Aprs.GateAdd);
    EXPECT_EQ(back->Aprs.AprsText2, src->Aprs.AprsText2);
    EXPECT_EQ(back->Aprs.AprsTxFreq, src->Aprs.AprsTxFreq);
    EXPECT_EQ(back->Aprs.DigiUpChan[7], 4002);
    EXPECT_EQ(back->Aprs.DigiUpId1[3], src->Aprs.DigiUpId1[3]);
    EXPECT_EQ(back->Aprs.AprsRxFilters[31].CallSign, src->Aprs.AprsRxFilters[31].CallSign);
    EXPECT_EQ(back->Aprs.GpsIcon, src->Aprs.GpsIcon);
    for (int i = 0; i < 24; ++i) {
        const auto &a = back->RadioSettings.OneKey.OneKeys[i], &b = src->RadioSettings.OneKey.OneKeys[i];
        EXPECT_EQ(a.CallList, b.CallList) << i;
        EXPECT_EQ(a.Content_ID, b.Content_ID) << i;
        EXPECT_EQ(a.CallKind, b.CallKind) << i;
    }
    EXPECT_EQ(back->RadioSettings.OneKey.QiuckCall[2].Call_ID, 100);
    EXPECT_EQ(back->RadioSettings.OneKey.StatusInformation[4].Content, src->RadioSettings.OneKey.StatusInformation[4].Content);
    EXPECT_EQ(back->RadioSettings.Alarm.AlarmContact.Code, 16777215);
    EXPECT_EQ(back->RadioSettings.Alarm.DigiChan, 4001);
    EXPECT_EQ(back->RadioSettings.Alarm.AlarmContact.Name, src->RadioSettings.Alarm.AlarmContact.Name);

    // Everything else the image carries: encoding what was read gives the same image.
    MemoryImage again;
    // Fields not compared above are covered by re-encoding the decoded codeplug; diff receives an
    // address where the images differ.
    RecordedMarks marks2;
    ASSERT_FALSE(encodeAll(*back, again, marks2).has_value());
    std::uint32_t diff = 0;
    EXPECT_TRUE(sameImage(img, again, &diff)) << std::hex << diff;
}

TEST(ImageCodecRoundTrip, ObjectChoiceCodesOnlyWhatWasChosen)
{
    auto src = fixtures::makeFullCodeplug(50);
    MemoryImage img;
    RecordedMarks marks;
    ASSERT_FALSE(encodeAll(*src, img, marks, {true, false}).has_value());
    // With the contacts-only choice the radio ID area is untouched and the header counts all 50
    // contacts.
    EXPECT_FALSE(img.touched(0x2580000));   // no radio IDs
    EXPECT_EQ(img.u32(0x4840000), 50u);
    auto back = std::make_unique<Codeplug>();
    // A talk group set before the read must survive a contacts-only decode.
    back->Contacts[0].Valid = 1;
    back->Contacts[0].Name = "kept";
    ASSERT_FALSE(decodeAll(img, *back, {true, false}).has_value());
    EXPECT_EQ(back->Contacts[0].Name.str(), QStringLiteral("kept"));
    EXPECT_EQ(back->RX_Contacts[49].Name, src->RX_Contacts[49].Name);
}

// ------------------------------------------------------------------ read planning

TEST_F(Fixture, UsedRecordRangesFollowTheIndexes)
{
    // An end 50000 bytes into bank 1 plans all 100,000 bytes of bank 0 and 50001 bytes of bank 1,
    // so the end byte is included.
    img.setU32(0x4840004, 0x5540000 + 50000);
    img.fill(0x2640000, 0xFF, 1251);
    auto r = UsedRecordRanges(img, {true, false});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].address, 0x5500000u);
    EXPECT_EQ(r[0].length, 100000u);
    EXPECT_EQ(r[1].address, 0x5540000u);
    EXPECT_EQ(r[1].length, 50001u);
    // One byte of the end address set to FF makes the plan empty.
    img.set(0x4840007, 0xFF);
    EXPECT_TRUE(UsedRecordRanges(img, {true, false}).empty());
}

// The talk-group decoder takes exactly the records the read plan fetches: position i
// holds the record its index entry names, which a radio need not keep equal to i.
TEST_F(Fixture, TalkGroupsDecodedAreTheOnesThePlanReads)
{
    struct Case {
        const char* name;
        std::uint8_t bitmap0;       // bitmap byte of positions 0-7 (bit set = free)
        std::uint32_t index1;       // list index entry of position 1
        std::vector<int> decoded;   // used positions after the read
        std::vector<int> records;   // records the plan fetches
        Long code1;                 // Code of position 1 when used
    };
    // A gap in the bitmap ends the list; index entry FFFFFFFF or 10000 skips position 1; entry 2
    // decodes record 2 at position 1 with no second fetch; entry 5000 sends the plan to bank 5.
    const std::vector<Case> cases = {
        {"first three", 0xF8, 1, {0, 1, 2}, {0, 1, 2}, 11},
        {"gap after the first: the list ends there", 0xFA, 1, {0}, {0}, 0},
        {"first marked free: none", 0xFF, 1, {}, {}, 0},
        {"index entry without a record is skipped", 0xF8, 0xFFFFFFFF, {0, 2}, {0, 2}, 0},
        {"index entry naming another record", 0xF8, 2, {0, 1, 2}, {0, 2}, 12},
        {"index entry naming a record in a later bank", 0xF8, 5000, {0, 1, 2}, {0, 5000, 2}, 15},
        {"index entry beyond the list", 0xF8, 10000, {0, 2}, {0, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage image;
        image.fill(0x2640000, 0xFF, 1251);
        image.set(0x2640000, c.bitmap0);
        for (std::uint32_t i = 0; i < 3; ++i) {
            // Entries 0 and 2 name their own record; entry 1 comes from the case. Byte 38 of
            // records 0 to 2 holds 0x10 to 0x12.
            image.setU32(0x2600000 + 4 * i, i == 1 ? c.index1 : i);
            image.set(0x2680000 + 100 * i + 38, static_cast<std::uint8_t>(0x10 + i));   // ID 1x
        }
        // Record 5000 is the first of bank 5: 0x2680000 + 5 × 0x40000.
        image.set(0x2680000 + 5 * 0x40000 + 38, 0x15);   // record 5000
        std::vector<int> planned;
        for (const auto& r : UsedRecordRanges(image, {false, true}))
            if (r.address >= 0x2680000 && r.address < 0x2800000)
                planned.push_back(static_cast<int>((r.address - 0x2680000) / 0x40000 * 1000 + (r.address - 0x2680000) % 0x40000 / 100));
        ASSERT_FALSE(GetContactFromCommData(image, *cp, {false, true}).has_value());
        std::vector<int> decoded;
        for (int i = 0; i < 8; ++i)
            if (cp->Contacts[static_cast<std::size_t>(i)].Valid) decoded.push_back(i);
        EXPECT_EQ(decoded, c.decoded);
        EXPECT_EQ(planned, c.records);
        // Code 11, 12 or 15 comes from the record fetched for position 1.
        if (c.code1) EXPECT_EQ(cp->Contacts[1].Code, c.code1);
    }
}

// An erased image (every byte 0) names record 0 at every talk-group position: the plan
// fetches that one record, not 10,000.
TEST(ImageReadPlan, ErasedImageFetchesOneTalkGroupRecord)
{
    MemoryImage image;
    std::size_t talkGroupBytes = 0;
    // A new image is all zero, so every index entry names record 0 and only that 100-byte record
    // is planned.
    for (const auto& r : UsedRecordRanges(image, {false, true}))
        if (r.address >= 0x2680000 && r.address < 0x2800000) talkGroupBytes += r.length;
    EXPECT_EQ(talkGroupBytes, 100u);
}

// A contact count that claims more records than lie before the end address (the part the
// read plan fetches) gives only those records.
TEST_F(Fixture, ContactsDecodedEndAtTheHeaderEndAddress)
{
    for (int i = 0; i < 3; ++i) {
        auto& c = cp->RX_Contacts[static_cast<std::size_t>(i)];
        c.Valid = 1;
        c.Code = 100 + i;
    }
    // Three 12-byte records from 0x5500000; the cases then overwrite the header's count and end
    // address.
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, false}).has_value());
    const std::uint32_t end = img.u32(0x4840004);   // three 12-byte records
    struct Case {
        const char* name;
        std::uint32_t count, end;
        int decoded;
    };
    // A count beyond the end address is cut to the records before it; an end after two records
    // gives two; an end with its top bit set or before the area gives none.
    const std::vector<Case> cases = {
        {"as written", 3, end, 3},
        {"count beyond the end address", 5, end, 3},
        {"end address after two records", 3, 0x5500000 + 24, 2},
        {"end address with its top bit set", 3, 0x85500024, 0},
        {"end address before the area", 3, 0x100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img.setU32(0x4840000, c.count);
        img.setU32(0x4840004, c.end);
        std::uint64_t planned = 0;
        for (const auto& r : UsedRecordRanges(img, {true, false})) planned += r.length;
        ASSERT_FALSE(GetContactFromCommData(img, *cp, {true, false}).has_value());
        int decoded = 0;
        for (int i = 0; i < 6; ++i) decoded += cp->RX_Contacts[static_cast<std::size_t>(i)].Valid;
        EXPECT_EQ(decoded, c.decoded);
        // Decoded records must lie within the bytes the plan fetched, 12 per record.
        EXPECT_GE(planned, 12u * static_cast<std::uint64_t>(decoded));
    }
}

TEST(ImageReadPlan, ReadingOnlyThePlannedSlotsDecodesTheSameCodeplug)
{
    // 300 contacts are encoded; only the fixed areas and the planned slots are copied into an
    // otherwise empty image.
    auto src = fixtures::makeFullCodeplug(300);
    MemoryImage written;
    RecordedMarks marks;
    ASSERT_FALSE(encodeAll(*src, written, marks).has_value());
    // What a read fetches: every fixed area (here: everything but record slots, so take
    // the written marks outside the slot areas), then the planned slots.
    MemoryImage read;
    std::vector<std::uint8_t> buf;
    auto copy = [&](std::uint32_t a, std::uint32_t n) {
        buf.resize(n);
        written.read(a, buf.data(), n);
        read.write(a, buf.data(), n);
    };
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> fixed = {
        {0x1042000, 32}, {0x1042080, 8}, {0x1640000, 1600}, {0x1640800, 129}, {0x2480200, 48}, {0x24C0C80, 16},
        {0x24C0D00, 512}, {0x24C1000, 224}, {0x24C1280, 32}, {0x24C1300, 96}, {0x24C1400, 128}, {0x24C1700, 64},
        {0x24C1800, 1280}, {0x24C2000, 1000}, {0x24C2600, 16}, {0x24C4000, 16384}, {0x2500000, 240},
        {0x2500100, 1024}, {0x2500500, 256}, {0x2500600, 48}, {0x2501000, 256}, {0x2501200, 64},
        {0x2501280, 48}, {0x2501400, 256}, {0x2501800, 256}, {0x25C0000, 2432}, {0x25C0B00, 4}, {0x25C0B10, 32},
        {0x2600000, 40000}, {0x2640000, 1251}, {0x2900000, 256}, {0x2BC1000, 96}, {0x4840000, 8}};
    for (auto [a, n] : fixed) copy(a, n);
    // The plan is made from the copied image, so it relies only on the indexes and header already
    // copied.
    for (auto r : UsedRecordRanges(read, {})) copy(r.address, r.length);
    auto a = std::make_unique<Codeplug>();
    auto b = std::make_unique<Codeplug>();
    ASSERT_FALSE(decodeAll(written, *a).has_value());
    ASSERT_FALSE(decodeAll(read, *b).has_value());
    // The two images differ in bytes never read, so the re-encodings of both decoded codeplugs are
    // compared instead.
    MemoryImage ea, eb;
    ASSERT_FALSE(encodeAll(*a, ea, marks).has_value());
    ASSERT_FALSE(encodeAll(*b, eb, marks).has_value());
    std::uint32_t diff = 0;
    EXPECT_TRUE(sameImage(ea, eb, &diff)) << std::hex << diff;
}

// ------------------------------------------------------------------ marks and texts

// Marks only where an encoder does not ask: what a production export of no section gets.
class NothingWanted : public RecordedMarks {
public:
    bool wanted(int) const override { return false; }
};

TEST_F(Fixture, AreasMarkedWithoutAskingAndNotices)
{
    cp->Contacts[0].Valid = 1;
    cp->Persons[0].Valid = 1;
    cp->CBs[0].Valid = 1;
    // The '#' in this call ID makes the CB encoder report a notice instead of failing.
    cp->CBs[0].CallID = "12#4";
    cp->CBs[0].Num = 4;
    NothingWanted none;
    std::vector<QString> notices;
    ASSERT_FALSE(SetCommDataByPerson(*cp, img, none).has_value());
    ASSERT_FALSE(SetCommDataByCB(*cp, img, none, &notices).has_value());
    ASSERT_FALSE(SetCommDataByEMG_Code32(*cp, img, none).has_value());
    ASSERT_FALSE(SetCommDataByAM(*cp, img, none).has_value());
    ASSERT_FALSE(SetCommDataByContact(*cp, img, none, {true, true}).has_value());
    EXPECT_FALSE(none.covers(0x2580000));            // radio ID slot: asked, not wanted
    EXPECT_FALSE(none.covers(0x2600000));            // used talk-group index entry: asked
    EXPECT_TRUE(none.covers(0x2600004));             // free talk-group entries: always
    EXPECT_TRUE(none.covers(0x24C4000 + 16383));     // AES keys: always
    EXPECT_TRUE(none.covers(0x2BC1040));             // AM: always
    EXPECT_TRUE(none.covers(0x4840007));             // contact header: always
    // One notice; the entry is still written with count 4 but without number bytes.
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("SetCommDataByCBError_CallID")});
    EXPECT_EQ(img.get(0x2940000), 0);                // no number bytes
    EXPECT_EQ(img.get(0x2940007), 4);
}

TEST_F(Fixture, WideCharacterTextsSurvive)
{
    // A name mixing wide characters with ASCII goes into talk groups, contact name and city, and
    // radio IDs, then back through a fresh codeplug.
    const QString name = QString::fromUtf8("\u5F20\u4E09 base");
    cp->Contacts[0].Valid = 1;
    cp->Contacts[0].Name = name;
    cp->RX_Contacts[0].Valid = 1;
    cp->RX_Contacts[0].Name = name;
    cp->RX_Contacts[0].City = name;
    cp->Persons[0].Valid = 1;
    cp->Persons[0].Name = name;
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, true}).has_value());
    ASSERT_FALSE(SetCommDataByPerson(*cp, img, marks).has_value());
    auto back = std::make_unique<Codeplug>();
    ASSERT_FALSE(GetContactFromCommData(img, *back, {true, true}).has_value());
    ASSERT_FALSE(GetPersonFromCommData(img, *back).has_value());
    EXPECT_EQ(back->Contacts[0].Name.str(), name);
    EXPECT_EQ(back->RX_Contacts[0].Name.str(), name);
    EXPECT_EQ(back->RX_Contacts[0].City.str(), name);
    EXPECT_EQ(back->Persons[0].Name.str(), name);
}

TEST_F(Fixture, ContactsBeyondTheImageFailTheEncoder)
{
    // Records of 99 bytes: about 310,000 fill the area to the end of the image.
    for (std::size_t i = 0; i < 320000; ++i) {
        // Every text field is filled so each record reaches the size the comment above gives.
        auto& c = cp->RX_Contacts[i];
        c.Valid = 1;
        c.Code = 1;
        c.Name = "NNNNNNNNNNNNNNNN";
        c.City = "CCCCCCCCCCCCCCC";
        c.CallSign = "SSSSSSSS";
        c.Prov = "PPPPPPPPPPPPPPPP";
        c.Country = "KKKKKKKKKKKKKKKK";
        c.Remarks = "RRRRRRRRRRRRRRRR";
    }
    const auto r = SetCommDataByContact(*cp, img, marks, {true, false});
    ASSERT_TRUE(r.has_value());
    // Only the first 25 characters are compared, since the error may carry more text.
    EXPECT_EQ(r->text.left(25), QStringLiteral("SetCommDataByContactError"));
    EXPECT_EQ(img.u32(0x4840004), 0u);   // no header claims the partial area
}

TEST_F(Fixture, EncodersTolerateAnUnpreparedCodeplug)
{
    // Entries 0 and 7 with a hole between, and no PrepareCodeplugForImage call: the encoder writes
    // count 2 and the decoder places entry 7 at position 1.
    cp->RX_Contacts[0].Valid = 1;
    cp->RX_Contacts[0].Code = 5;
    cp->RX_Contacts[7].Valid = 1;   // after a hole
    cp->RX_Contacts[7].Code = 7;
    cp->GCall_List[0].Valid = 1;    // members all empty
    cp->GCall_List[0].G_Count = 2;
    // Receive group 0 claims two members but holds -1 and a reset value; its byte at 0x25C0B10 is
    // written as 0.
    cp->GCall_List[0].G_Call[0] = -1;
    ASSERT_FALSE(SetCommDataByContact(*cp, img, marks, {true, false}).has_value());
    ASSERT_FALSE(SetCommDataByGCall(*cp, img, marks).has_value());
    EXPECT_EQ(img.u32(0x4840000), 2u);
    EXPECT_EQ(img.get(0x25C0B10), 0);   // not in use in the radio
    auto back = std::make_unique<Codeplug>();
    ASSERT_FALSE(GetContactFromCommData(img, *back, {true, false}).has_value());
    EXPECT_EQ(back->RX_Contacts[1].Code, 7);
}

// Damaged images: every decoder either decodes or returns its error; none throws, loops
// or reads past the image, whatever the bytes.
TEST_F(Fixture, GarbageImagesGiveErrorsNotCrashes)
{
    std::uint32_t seed = 12345;
    // A fixed seed for this linear congruential generator fills the same bytes every run, so
    // failures reproduce.
    auto next = [&] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> areas = {
        {0x1000000, 0x2000}, {0x1040000, 0x4000}, {0x1080000, 0x2000}, {0x1640000, 0x900}, {0x2140000, 0x800},
        {0x2480000, 0x300}, {0x24C0000, 0x8000}, {0x2500000, 0x2000}, {0x2540000, 0x2000}, {0x2580000, 0x2000},
        {0x25C0000, 0xC00}, {0x2600000, 0x9C40}, {0x2640000, 0x500}, {0x2680000, 0x4000}, {0x2900000, 0x200},
        {0x2940000, 0xC00}, {0x2980000, 0x2000}, {0x2BC0000, 0x1100}, {0x4840000, 8}, {0x5500000, 0x2000}};
    for (int round = 0; round < 4; ++round) {
        MemoryImage g;
        for (auto [a, n] : areas)
            for (std::uint32_t i = 0; i < n; ++i) g.set(a + i, next());
        // Round 3 also puts an end address past the image into the contact header.
        if (round == 3) g.setU32(0x4840004, 0xFFFFFFF0);   // an end address past the image
        // round % 2 switches the option decoder's flag between rounds.
        std::vector<ImageCodecResult> results = {
            GetPersonFromCommData(g, *cp), GetZoneFromCommData(g, *cp), GetCBFromCommData(g, *cp),
            GetOneKeyFromCommData(g, *cp), GetGCallFromCommData(g, *cp), GetContactFromCommData(g, *cp, {}),
            GetPreSMSFromCommData(g, *cp), GetFMFromCommData(g, *cp), GetAMFromCommData(g, *cp),
            GetOptionFromCommData(g, *cp, round % 2), Get5ToneFromCommData(g, *cp), Get2ToneFromCommData(g, *cp),
            GetDTMFFromCommData(g, *cp), GetScanFromCommData(g, *cp), GetAlarmFromCommData(g, *cp),
            GetEMG_Code32FromCommData(g, *cp), GetAutoRepFreqsFromCommData(g, *cp), GetEMG_CodeFromCommData(g, *cp)};
        for (const auto& r : results)
            if (r) EXPECT_TRUE(r->text.startsWith(r->routine + QStringLiteral("_Error:"))) << r->text.toStdString();
        for (auto r : UsedRecordRanges(g, {}))
            EXPECT_LE(std::uint64_t(r.address) + r.length, MemoryImage::Size);
        // A decoded name must stay at 16 characters or fewer whatever the bytes.
        EXPECT_LE(cp->RX_Contacts[0].Name.textLength(), 16u);
    }
}

// ------------------------------------------------------------------ defaults where the image says nothing

// A codeplug built by the model's constructors (no seed entries) with a few entries used.
std::unique_ptr<Codeplug> sparseCodeplug()
{
    auto cp = std::make_unique<Codeplug>();
    // Each list goes through its Init function; a second codeplug built the same way serves as the
    // expected result below.
    InitPersons(cp->Persons);
    InitZones(cp->Zones);
    InitScans(cp->Scans);
    InitCBs(cp->CBs);
    InitContactList(cp->Contacts);
    InitContactList(cp->RX_Contacts);
    InitPreSMSs(cp->PreSMSs);
    InitFMList(cp->FMDadas);
    InitAMList(cp->AMDadas);
    InitGCall_List(cp->GCall_List);
    InitRomaZoneList(cp->RomaZones);
    InitTone2_Decodes(cp->Tone2_Decodes);
    InitTone5Data(cp->RadioSettings.Tone5);
    InitTone2(cp->RadioSettings.Tone2);
    InitDTMFData(cp->RadioSettings.DTMF);
    InitAlarmData(cp->RadioSettings.Alarm);
    InitOneKeyData(cp->RadioSettings.OneKey);
    InitEMG_Codes(*cp);
    // InitOptionData takes a band state; a default one is used.
    const BandState band;
    InitOptionData(*cp, band);

    ScanListData& s = cp->Scans[0];
    s.Valid = 1;
    s.CHs.CH_Count = 1;
    s.CHs.CH_Index[0] = 0;
    s.Name = "Scan A";
    ZoneData& z = cp->Zones[0];
    z.Valid = 1;
    z.CH_Count = 1;
    z.CH_Index[0] = 0;
    z.ZoneName = "Zone A";
    ContactData& tg = cp->Contacts[0];
    tg.Valid = 1;
    tg.Call_Type = 1;
    tg.Code = 100;
    tg.Name = "Group";
    for (int i = 0; i < 2; ++i) {
        ContactData& c = cp->RX_Contacts[static_cast<std::size_t>(i)];
        c.Valid = 1;
        c.Code = 5000 + i;
        c.Name = "Person";
    }
    Tone5Code& t5 = cp->RadioSettings.Tone5.Tone5Info[0];
    t5.Valid = 1;
    t5.ToneCount = 2;
    t5.Tones = "12";
    return cp;
}

// Non-default junk in every record the decoders rebuild, including fields no image carries.
void fillJunk(Codeplug& cp)
{
    // Values no default produces (ID 999, index 77, "junk"), so any that survive the decode show a
    // field the decoder did not rebuild.
    for (auto& p : cp.Persons) p.ID = 999;
    for (auto& z : cp.Zones) {
        z.ID = 999;
        z.ZoneName = "junk";
        z.CH_Index[5] = 77;
    }
    for (auto& s : cp.Scans) {
        s.ID = 999;
        s.ScanSet.Scn_LookBackTimeA = s.ScanSet.Scn_LookBackTimeB = s.ScanSet.Scn_DropoutDelay = 7;
        s.ScanSet.Scn_DwellTime = s.ScanSet.Scn_PriorityCH1 = 7;
        s.CHs.CH_Index[3] = 77;
        s.Name = "junk";
    }
    for (auto& c : cp.CBs) c.ID = 999;
    for (auto& g : cp.GCall_List) {
        g.ID = 999;
        g.G_Call[4] = 77;
    }
    for (auto& m : cp.PreSMSs) {
        m.ID = 999;
        m.NoteAdd = 99;
        m.Context = "junk";
    }
    for (auto& f : cp.FMDadas) f.ID = 999;
    for (auto& a : cp.AMDadas) a.ID = 999;
    for (int i = 0; i < TalkGroupCount; ++i) {
        ContactData& c = cp.Contacts[static_cast<std::size_t>(i)];
        c.ID = 999;
        c.Code = 4242;
        c.MyFriend = 9;
        c.Name = "junk";
    }
    for (std::size_t i = 0; i < 10; ++i) {
        ContactData& c = cp.RX_Contacts[i];
        c.ID = 999;
        c.Code = 4242;
        c.Remarks = "junk";
    }
    Tone5Data& t5 = cp.RadioSettings.Tone5;
    // Every user tone value 1 and every 5-tone code with ToneLong 5 and CodeType 3.
    for (auto& v : t5.CurTone5DefineTS) v = 1;
    for (auto& c : t5.Tone5Info) {
        c.ID = 999;
        c.ToneLong = 5;
        c.CodeType = 3;
    }
    cp.RadioSettings.Tone2.Decode_FirstTone = 1;
    cp.RadioSettings.Tone2.Decode_ACK = 1;
    for (auto& c : cp.RadioSettings.Tone2.tone2inf) c.ID = 999;
    for (auto& d : cp.Tone2_Decodes) d.ID = 999;
    for (auto& k : cp.RadioSettings.OneKey.OneKeys) k.Call_ID_Index = k.Content_Index = 55;
    cp.RadioSettings.Alarm.AlarmContact.Name = "junk";
    for (auto& z : cp.RomaZones) {
        z.ID = 999;
        z.RomaCH_Index[3] = 7;
    }
}

TEST(ImageDecodeDefaults, WhatTheImageDoesNotCarryReadsAsTheModelDefaults)
{
    auto src = sparseCodeplug();
    MemoryImage img;
    RecordedMarks marks;
    ASSERT_FALSE(encodeAll(*src, img, marks).has_value());
    // The user tone table as a radio that never stored it holds it.
    img.fill(0x24C1000, 0xFF, 32);

    auto back = std::make_unique<Codeplug>();
    // Junk first, so each check below fails if the decoder leaves that field alone.
    fillJunk(*back);
    ASSERT_FALSE(decodeAll(img, *back).has_value());

    // Built the same way as src, so entry for entry it is what the constructors give.
    auto exp = sparseCodeplug();   // what the constructors give, entry for entry
    const ContactData blank = BlankContact();
    // Names, cities and remarks compare by their text; the numeric fields directly.
    auto sameContact = [](const ContactData& a, const ContactData& b) {
        return a.ID == b.ID && a.Valid == b.Valid && a.Call_Type == b.Call_Type && a.Code == b.Code && a.Ring == b.Ring &&
               a.MyFriend == b.MyFriend && a.Name.str() == b.Name.str() && a.City.str() == b.City.str() &&
               a.Remarks.str() == b.Remarks.str();
    };
    struct Case {
        const char* what;
        std::function<bool(int i)> same;   // entry i of back equals entry i of exp
        int count;
    };
    const Case cases[] = {
        {"radio IDs", [&](int i) { return back->Persons[i].ID == exp->Persons[i].ID && back->Persons[i].Valid == 0; },
         PersonCount},
        {"zones",
         [&](int i) {
             const auto &a = back->Zones[i], &b = exp->Zones[i];
             return a.ID == b.ID && a.Valid == b.Valid && a.CH_Count == b.CH_Count && a.ZoneName == b.ZoneName &&
                    std::equal(std::begin(a.CH_Index), std::end(a.CH_Index), std::begin(b.CH_Index));
         },
         ZoneCount},
        {"scan lists",
         [&](int i) {
             const auto &a = back->Scans[i], &b = exp->Scans[i];
             const auto &x = a.ScanSet, &y = b.ScanSet;
             return a.ID == b.ID && a.Valid == b.Valid && a.CHs.CH_Count == b.CHs.CH_Count && a.Name == b.Name &&
                    std::equal(std::begin(a.CHs.CH_Index), std::end(a.CHs.CH_Index), std::begin(b.CHs.CH_Index)) &&
                    x.Scn_LookBackTimeA == y.Scn_LookBackTimeA && x.Scn_LookBackTimeB == y.Scn_LookBackTimeB &&
                    x.Scn_DropoutDelay == y.Scn_DropoutDelay && x.Scn_DwellTime == y.Scn_DwellTime &&
                    x.Scn_PriorityCH1 == y.Scn_PriorityCH1;
         },
         ScanCount},
        {"address book", [&](int i) { return back->CBs[i].ID == exp->CBs[i].ID && back->CBs[i].Valid == 0; }, CBCount},
        {"receive group lists",
         [&](int i) {
             const auto &a = back->GCall_List[i], &b = exp->GCall_List[i];
             return a.ID == b.ID && a.Valid == b.Valid &&
                    std::equal(std::begin(a.G_Call), std::end(a.G_Call), std::begin(b.G_Call));
         },
         GCallCount},
        {"messages",
         [&](int i) {
             const auto &a = back->PreSMSs[i], &b = exp->PreSMSs[i];
             return a.ID == b.ID && a.Valid == b.Valid && a.NoteAdd == b.NoteAdd && a.Context == b.Context;
         },
         SMSCount},
        {"FM", [&](int i) { return back->FMDadas[i].ID == exp->FMDadas[i].ID; }, FMCount},
        {"AM", [&](int i) { return back->AMDadas[i].ID == exp->AMDadas[i].ID; }, AMCount},
        {"talk groups", [&](int i) { return sameContact(back->Contacts[i], exp->Contacts[i]); }, TalkGroupCount},
        {"contacts", [&](int i) { return sameContact(back->RX_Contacts[i], exp->RX_Contacts[i]); }, 10},
        {"5-tone codes",
         [&](int i) {
             const auto &a = back->RadioSettings.Tone5.Tone5Info[i], &b = exp->RadioSettings.Tone5.Tone5Info[i];
             return a.ID == b.ID && a.Valid == b.Valid && a.ToneLong == b.ToneLong && a.CodeType == b.CodeType &&
                    a.Tones == b.Tones;
         },
         100},
        {"5-tone user table",
         [&](int i) { return back->RadioSettings.Tone5.CurTone5DefineTS[i] == exp->RadioSettings.Tone5.CurTone5DefineTS[i]; },
         16},
        {"2-tone codes",
         [&](int i) { return back->RadioSettings.Tone2.tone2inf[i].ID == exp->RadioSettings.Tone2.tone2inf[i].ID; }, 24},
        {"2-tone decodes", [&](int i) { return back->Tone2_Decodes[i].ID == exp->Tone2_Decodes[i].ID; }, Tone2DecodeCount},
        {"one-touch keys",
         [&](int i) {
             const auto &a = back->RadioSettings.OneKey.OneKeys[i], &b = exp->RadioSettings.OneKey.OneKeys[i];
             return a.Call_ID_Index == b.Call_ID_Index && a.Content_Index == b.Content_Index;
         },
         24},
        {"roaming zones",
         [&](int i) {
             const auto &a = back->RomaZones[i], &b = exp->RomaZones[i];
             return a.ID == b.ID && a.Valid == b.Valid && a.RomaCH_Count == b.RomaCH_Count &&
                    (i == 0 || std::equal(std::begin(a.RomaCH_Index), std::end(a.RomaCH_Index), std::begin(b.RomaCH_Index)));
         },
         RomaZoneCount},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.count; ++i) ASSERT_TRUE(c.same(i)) << c.what << " entry " << i;

    // The model numbers contacts by position and gives a free one its position as ID.
    EXPECT_EQ(back->Contacts[7].ID, 8);
    // Free talk group 7 and contact 7 read code 8, their position + 1, not the junk 4242.
    EXPECT_EQ(back->Contacts[7].Code, 8);
    EXPECT_EQ(back->RX_Contacts[7].Code, 8);
    // Scan timers of a free list, a free 5-tone code's length, the erased user table.
    EXPECT_EQ(back->Scans[3].ScanSet.Scn_LookBackTimeA, 20);
    // Defaults of a free scan list are 20, 30, 31 and 31; a free 5-tone code's length is 70 and
    // the default user table ends with 9300.
    EXPECT_EQ(back->Scans[3].ScanSet.Scn_LookBackTimeB, 30);
    EXPECT_EQ(back->Scans[3].ScanSet.Scn_DropoutDelay, 31);
    EXPECT_EQ(back->Scans[3].ScanSet.Scn_DwellTime, 31);
    EXPECT_EQ(back->RadioSettings.Tone5.Tone5Info[9].ToneLong, 70);
    EXPECT_EQ(back->RadioSettings.Tone5.CurTone5DefineTS[15], 9300);
    // Used entries: fields their slot does not hold take the defaults, not the junk.
    EXPECT_EQ(back->Contacts[0].MyFriend, 0);
    // Talk group 0 keeps code 100 from its slot while MyFriend returns to 0, not the junk 9.
    EXPECT_EQ(back->Contacts[0].Code, 100);
    EXPECT_EQ(back->Scans[0].Name, src->Scans[0].Name);
    EXPECT_EQ(back->RadioSettings.Tone2.Decode_FirstTone, exp->RadioSettings.Tone2.Decode_FirstTone);
    EXPECT_EQ(back->RadioSettings.Tone2.Decode_ACK, 0);
    EXPECT_EQ(back->RadioSettings.Alarm.AlarmContact.Name.str(), src->RadioSettings.Alarm.AlarmContact.Name.str());
}
