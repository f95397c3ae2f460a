// Channel slots of the radio image, the image drivers and the contact compaction.
#include "link/ImageDrivers.h"
#include "link/codecs/ChannelCodec.h"
#include "tests/support/AllocationFailure.h"
#include <gtest/gtest.h>
#include <functional>
#include <new>

using namespace velmo;

namespace {

class ChannelCodecTest : public ::testing::Test {
protected:
    // One workspace is shared by the suite. SetUp resets its channels before each test, because
    // the tests change them.
    static void SetUpTestSuite() { ws_ = Workspace::create().release(); }
    static void TearDownTestSuite() { delete ws_; }
    // Every channel goes back to a default CHData with ID i + 1, so one test's channels never
    // reach the next.
    void SetUp() override
    {
        for (int i = 0; i < ChannelCount; ++i) {
            ws_->cur.ChannelDadas[i] = CHData{};
            ws_->cur.ChannelDadas[i].ID = static_cast<Integer>(i + 1);
        }
    }
    static Workspace* ws_;
};
Workspace* ChannelCodecTest::ws_ = nullptr;

// A valid channel with RX_Fre 438.5 and Offset_Fre 5.0. The decoder refuses an erased (0xFF)
// frequency, so every case starts from this.
CHData base()
{
    CHData c;
    c.Valid = 1;
    c.RX_Fre = 438.5;
    c.Offset_Fre = 5.0;
    return c;
}

TEST_F(ChannelCodecTest, ByteExamples)
{
    struct Case {
        const char* what;
        std::function<void(CHData&)> set;
        int offset;
        std::vector<int> bytes;
        std::function<void(const CHData&)> check;   // after reading back
    };
    // Each case lists the bytes expected at an offset from the slot start, then what the decoder
    // gives back. GroupID is kept one lower (250 becomes 249, 0 becomes 0xFF), and R2ToneDecGroup
    // 16 is 0x0F while 0 is written as 0 and reads back as 1. -3 becomes the byte 0xFD, and
    // Call_ID 17 becomes the little-endian word 0x11 0 0 0. Enc_DCS 0x1A3 + 512 = 0x3A3 gives A3
    // 03, and 1318 = 0x526 gives 26 05. A digital WN and DigiAprsUpDate 2 do not survive the round
    // trip. The last case lies 0x2000 past the slot start.
    const Case cases[] = {
        {"frequencies", [](CHData&) {}, 0, {0x43, 0x85, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00},
         [](const CHData& r) { EXPECT_DOUBLE_EQ(r.RX_Fre, 438.5); EXPECT_DOUBLE_EQ(r.Offset_Fre, 5.0); }},
        {"digital WN", [](CHData& c) { c.Type = 1; c.WN = 2; c.Dup = 2; }, 8, {0x01 | 0x20 | 0x80},
         [](const CHData& r) { EXPECT_EQ(r.WN, 0); EXPECT_EQ(r.Dup, 2); }},
        {"R2ToneDecGroup 0", [](CHData& c) { c.R2ToneDecGroup = 0; }, 18, {0x00},
         [](const CHData& r) { EXPECT_EQ(r.R2ToneDecGroup, 1); }},
        {"R2ToneDecGroup 16", [](CHData& c) { c.R2ToneDecGroup = 16; }, 18, {0x0F},
         [](const CHData& r) { EXPECT_EQ(r.R2ToneDecGroup, 16); }},
        {"GroupID 0", [](CHData& c) { c.GroupID = 0; }, 28, {0xFF}, [](const CHData& r) { EXPECT_EQ(r.GroupID, 0); }},
        {"GroupID 250", [](CHData& c) { c.GroupID = 250; }, 28, {249}, [](const CHData& r) { EXPECT_EQ(r.GroupID, 250); }},
        {"Offset_Fre_Ex -3", [](CHData& c) { c.Offset_Fre_Ex = -3; }, 57, {0xFD},
         [](const CHData& r) { EXPECT_EQ(r.Offset_Fre_Ex, -3); }},
        {"Call_ID 17", [](CHData& c) { c.Call_ID = 17; }, 20, {0x11, 0, 0, 0},
         [](const CHData& r) { EXPECT_EQ(r.Call_ID, 17); EXPECT_EQ(r.Call_ID_Index, 17); }},
        {"DigiAprsUpDate 2", [](CHData& c) { c.DigiAprsUpDate = 2; }, 55, {1},
         [](const CHData& r) { EXPECT_EQ(r.DigiAprsUpDate, 1); }},
        {"DCS and custom tone", [](CHData& c) { c.Enc_DCS = 0x1A3 + 512; c.Define_CTCSS = 1318; }, 12,
         {0xA3, 0x03, 0, 0, 0x26, 0x05}, [](const CHData& r) { EXPECT_EQ(r.Enc_DCS, 0x3A3); }},
        {"name", [](CHData& c) { c.Name = "Repeater A"; }, 35, {'R', 'e', 'p', 'e', 'a', 't', 'e', 'r', ' ', 'A', 0, 0, 0, 0, 0, 0, 0},
         [](const CHData& r) { EXPECT_EQ(r.Name.str(), QStringLiteral("Repeater A")); }},
        {"flags 52 and 61", [](CHData& c) { c.tx_int = 3; c.roam_forbid = 1; c.msg_rec = 1; c.Ext4 = 1; }, 52, {0x70},
         [](const CHData& r) { EXPECT_EQ(r.tx_int, 3); EXPECT_EQ(r.Ext4, 1); EXPECT_EQ(r.msg_rec, 1); }},
        {"second slot", [](CHData& c) { c.Ext2 = 0x12; c.Ext3 = 0x34; }, 0x2000, {0x12, 0x34},
         [](const CHData& r) { EXPECT_EQ(r.Ext2, 0x12); EXPECT_EQ(r.Ext3, 0x34); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHData r = base();
        c.set(r);
        MemoryImage img;
        // Encodes into a fresh image at 0x800000. The expected bytes are read at that address plus
        // the case's offset, then the slot is decoded into a default CHData.
        SetCommDataByCHData(img, r, 0x800000);
        for (std::size_t k = 0; k < c.bytes.size(); ++k) EXPECT_EQ(img.get(0x800000 + c.offset + k), c.bytes[k]) << k;
        CHData back;
        ASSERT_TRUE(GetCHDataFromCommData(img, back, 0x800000));
        c.check(back);
    }
}

TEST_F(ChannelCodecTest, CallIdWithHighTopByteMeansNoContact)
{
    MemoryImage img;
    SetCommDataByCHData(img, base(), 0x800000);
    // Offset 23 is the top byte of the four-byte Call_ID at 20. 0x7F there reads as no contact:
    // Call_ID 0 and index -1.
    img.set(0x800000 + 23, 0x7F);
    CHData r;
    ASSERT_TRUE(GetCHDataFromCommData(img, r, 0x800000));
    EXPECT_EQ(r.Call_ID, 0);
    EXPECT_EQ(r.Call_ID_Index, -1);
    img.fill(0x800000, 0xFF, 4);   // an erased frequency
    r.Name = "kept";
    // Decoding an erased frequency returns false and leaves the target as it was, so the name set
    // just before stays.
    EXPECT_FALSE(GetCHDataFromCommData(img, r, 0x800000));
    EXPECT_EQ(r.Name.str(), QStringLiteral("kept"));
}

TEST_F(ChannelCodecTest, EncoderMarksSlotsAndBitmap)
{
    Codeplug& cp = ws_->cur;
    // Indexes 4000 and 4001 are the rows 4001 and 4002, the two VFOs.
    cp.ChannelDadas[4000] = base();
    cp.ChannelDadas[4001] = base();
    MemoryImage img;
    ImageContext ctx(*ws_, img);
    // A marker that wants every block and records each block it is told to mark.
    struct Marks : BlockMarker {
        std::vector<std::uint32_t> blocks;
        bool wanted(int) const override { return true; }
        void markBlock(std::uint32_t b) override { blocks.push_back(b); }
    } marks;
    ctx.marker = &marks;
    SetCommDataByChannel(ctx);
    EXPECT_TRUE(ctx.SetCommDataOK);
    EXPECT_EQ(img.get(0x24C16F4), 0x03);   // bits 4000 and 4001
    // The first byte of the VFO A slot matches the first frequency byte of base() in the byte
    // examples. Consecutive slots lie 0x40 bytes apart.
    EXPECT_EQ(img.get(ChannelSlotAddr(4000)), 0x43);
    EXPECT_EQ(ChannelSlotAddr(4000), 0xFC0800u);
    EXPECT_EQ(ChannelSlotAddr(4001), 0xFC0840u);
    EXPECT_EQ(marks.blocks.size(), 32u + 4 * 4);   // bitmap, then main and second slot of each VFO

    // A value that does not fit fails the encoder with its name.
    cp.ChannelDadas[7] = base();
    cp.ChannelDadas[7].Power = -1;
    ImageContext bad(*ws_, img);
    SetCommDataByChannel(bad);
    EXPECT_FALSE(bad.SetCommDataOK);
    EXPECT_EQ(bad.errors, QStringList{QStringLiteral("SetCommDataByChannelError")});
}

// Without memory for the image's pages the encoder blames no value: the refusal goes on
// to the transfer, which tells it as running out of memory.
TEST_F(ChannelCodecTest, RunningOutOfMemoryIsNoValueToCheck)
{
    // Allocation failures cannot be forced under a sanitizer's allocator, so the test is skipped
    // there.
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    ws_->cur.ChannelDadas[0] = base();
    MemoryImage img;
    ImageContext ctx(*ws_, img);
    {
        // While this object lives, large allocations fail, so building the image's pages throws
        // std::bad_alloc out of the encoder.
        fixtures::LargeAllocationsFail fail(0);
        EXPECT_THROW(SetCommDataByChannel(ctx), std::bad_alloc);
    }
    // After the throw, the context still reports success and holds no refusal, so no value is
    // blamed. With memory back, the same context encodes.
    EXPECT_TRUE(ctx.SetCommDataOK);
    EXPECT_TRUE(ctx.refusals.empty());
    SetCommDataByChannel(ctx);
    EXPECT_TRUE(ctx.SetCommDataOK);
}

TEST_F(ChannelCodecTest, DecoderKeepsVfoNamesAndNamesUnnamedChannels)
{
    Codeplug& cp = ws_->cur;
    cp.ChannelDadas[0] = base();
    cp.ChannelDadas[2] = base();
    cp.ChannelDadas[2].Name = "Three";
    cp.ChannelDadas[4000] = base();
    cp.ChannelDadas[4000].Name = "Radio VFO";
    MemoryImage img;
    ImageContext enc(*ws_, img);
    SetCommDataByChannel(enc);
    // Changed after encoding. The decoder must keep this local VFO name, not the one in the image.
    cp.ChannelDadas[4000].Name = "Local VFO";
    // Valid in the workspace but free in the image, so decoding makes it free.
    cp.ChannelDadas[9].Valid = 1;
    img.fill(ChannelSlotAddr(4001), 0xFF, 4);   // VFO B erased
    ImageContext dec(*ws_, img);
    // Names unnamed channels by index + 1, so index 0 becomes "Channel 1".
    dec.GetDefaultCHName = [](const Codeplug&, int i) { return QStringLiteral("Channel %1").arg(i + 1); };
    GetFreFromCommData(dec);
    ASSERT_TRUE(dec.GetCommDataOK);
    EXPECT_EQ(cp.ChannelDadas[0].Name.str(), QStringLiteral("Channel 1"));
    EXPECT_EQ(cp.ChannelDadas[2].Name.str(), QStringLiteral("Three"));
    EXPECT_EQ(cp.ChannelDadas[4000].Name.str(), QStringLiteral("Local VFO"));
    EXPECT_EQ(cp.ChannelDadas[9].Valid, 0);
    // The VFO at an erased slot ends free.
    EXPECT_EQ(cp.ChannelDadas[4001].Valid, 0);
}

TEST_F(ChannelCodecTest, HexDumpBreaksLinesAtSixteen)
{
    MemoryImage img;
    img.set(0x2580010, 0xAB);
    // 32 bytes give two lines split by CR LF, with 16 space-separated upper-case hex values each.
    const QString d = CommDataHexDump(img, 0x2580010, 32);
    const QStringList lines = d.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split(QLatin1Char(' ')).size(), 16);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("AB 00")));
}

class CompactionTest : public ChannelCodecTest {
protected:
    // Clears every talk group, the first ten contacts, the address book, the group lists and the
    // one-key entries, so each compaction test starts from only the entries it sets.
    void SetUp() override
    {
        ChannelCodecTest::SetUp();
        Codeplug& cp = ws_->cur;
        for (auto& c : cp.Contacts) c = ContactData{};
        for (int i = 0; i < 10; ++i) cp.RX_Contacts[i] = ContactData{};
        for (auto& b : cp.CBs) b = CBData{};
        for (auto& g : cp.GCall_List) g = GCallData{};
        for (auto& k : cp.RadioSettings.OneKey.OneKeys) k = OneKeyEntry{};
    }
    static void talkGroup(int i, int code, int type)
    {
        auto& c = ws_->cur.Contacts[i];
        c.Valid = 1;
        c.ID = i + 1;
        c.Code = code;
        c.Call_Type = static_cast<Integer>(type);
    }
};

TEST_F(CompactionTest, UsedTalkGroupsMoveUpAndReferencesFollow)
{
    Codeplug& cp = ws_->cur;
    // Talk groups at indexes 2 and 5; compaction moves them to 0 and 1.
    talkGroup(2, 100, 1);
    talkGroup(5, 200, 1);
    cp.ChannelDadas[0] = base();
    // Call_ID is a talk-group index (5 becomes 1). The group list's 2 and 5 likewise become 0 and
    // 1.
    cp.ChannelDadas[0].Call_ID = 5;
    cp.GCall_List[0].Valid = 1;
    cp.GCall_List[0].G_Count = 2;
    cp.GCall_List[0].G_Call[0] = 2;
    cp.GCall_List[0].G_Call[1] = 5;
    cp.RadioSettings.OneKey.OneKeys[0].CallAttr = 2;
    // CallList counts from one: 6 is index 5, which moves to 1, so it reads 2 afterwards.
    cp.RadioSettings.OneKey.OneKeys[0].CallList = 6;
    cp.CBs[3].Valid = 1;
    MemoryImage img;
    ImageContext ctx(*ws_, img);
    // {0, 1} chooses talk groups without contacts, the opposite of the {1, 0} used later for
    // contacts alone.
    ctx.obj = {0, 1};
    SetCommDataByAll(ctx);   // compacts before it encodes
    ASSERT_TRUE(ctx.SetCommDataOK) << ctx.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cp.Contacts[0].Code, 100);
    EXPECT_EQ(cp.Contacts[1].Code, 200);
    EXPECT_EQ(cp.Contacts[1].ID, 2);
    EXPECT_EQ(cp.Contacts[5].Valid, 0);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 1);
    EXPECT_EQ(cp.GCall_List[0].G_Call[0], 0);
    EXPECT_EQ(cp.GCall_List[0].G_Call[1], 1);
    EXPECT_EQ(cp.RadioSettings.OneKey.OneKeys[0].CallList, 2);
    EXPECT_EQ(cp.CBs[0].Valid, 1);   // the address book is always compacted
    EXPECT_EQ(cp.CBs[0].ID, 1);
    // The talk groups went to the image at their new positions.
    EXPECT_EQ(img.get(0x2640000), 0xFC);
    EXPECT_EQ(img.u32(0x2600004), 1u);
}

TEST_F(CompactionTest, TalkGroupKeysThatAContactHasAreDropped)
{
    Codeplug& cp = ws_->cur;
    // Two talk groups, and a contact with the same code and call type as the first. Contact 4 has
    // another code.
    talkGroup(0, 1234567, 1);
    talkGroup(1, 7654321, 1);
    cp.RX_Contacts[3].Valid = 1;
    cp.RX_Contacts[3].Code = 1234567;
    cp.RX_Contacts[3].Call_Type = 1;
    cp.RX_Contacts[4].Valid = 1;
    cp.RX_Contacts[4].Code = 42;
    MemoryImage img;
    ImageContext ctx(*ws_, img);
    ctx.obj = {1, 1};
    SetCommDataByAll(ctx);
    ASSERT_TRUE(ctx.SetCommDataOK) << ctx.errors.join(QLatin1Char('\n')).toStdString();
    // The talk-group ID index holds 7654321 only (and a free pair entry); the talk group
    // 1234567 is found through the contact.
    EXPECT_EQ(img.u32(0x4800000), *ContactIndexKey(7654321, 1));
    EXPECT_EQ(img.u32(0x4800004), 1u);
    EXPECT_EQ(img.u32(0x4800008), 0xFFFFFFFFu);
    EXPECT_EQ(cp.Contacts[0].Valid, 1);   // the talk group itself stays
    // Contacts are compacted too: index 3 moves to 0, and index 4 to 1 with ID 2.
    EXPECT_EQ(cp.RX_Contacts[0].Code, 1234567);
    EXPECT_EQ(cp.RX_Contacts[1].ID, 2);
    EXPECT_EQ(img.u32(0x4840000), 2u);    // two contacts

    // Only contacts chosen: talk groups are left alone.
    MemoryImage only;
    ImageContext c2(*ws_, only);
    // {1, 0} chooses contacts alone. Talk group 0 is freed to show that talk groups are then
    // neither compacted nor written.
    c2.obj = {1, 0};
    cp.Contacts[0].Valid = 0;
    SetCommDataByAll(c2);
    EXPECT_EQ(cp.Contacts[1].Valid, 1);
    EXPECT_EQ(only.get(0x2640000), 0x00);   // the talk-group bitmap was not written
}

} // namespace

namespace {
// A free channel read from the radio is the default channel, numbered; nothing of the
// channel that stood there before is left.
TEST_F(ChannelCodecTest, FreeChannelsReadAsTheDefaultChannel)
{
    Codeplug& cp = ws_->cur;
    // The default channel is changed for this test and put back before the first ASSERT, which
    // would return early and leave the shared workspace changed.
    const CHData savedDefault = ws_->DefaultCHData;
    ws_->DefaultCHData = CHData{};
    ws_->DefaultCHData.Power = 2;
    ws_->DefaultCHData.RX_Fre = 440.0;
    cp.ChannelDadas[9] = base();
    cp.ChannelDadas[9].ID = 10;
    MemoryImage img;
    ImageContext enc(*ws_, img);
    SetCommDataByChannel(enc);
    ASSERT_TRUE(enc.SetCommDataOK);

    // A valid channel in the workspace that the image has as free. Decoding must replace all of
    // it, Call_ID_Index included.
    cp.ChannelDadas[4] = base();   // stale: freed by the image
    cp.ChannelDadas[4].Power = 1;
    cp.ChannelDadas[4].RX_Fre = 999.0;
    cp.ChannelDadas[4].Call_ID_Index = 3;
    ImageContext dec(*ws_, img);
    GetFreFromCommData(dec);
    ws_->DefaultCHData = savedDefault;
    ASSERT_TRUE(dec.GetCommDataOK);

    // Index 4 (stale) and 3999 (untouched) both become the default channel, each with its own ID.
    for (int i : {4, 3999}) {
        const CHData& c = cp.ChannelDadas[i];
        EXPECT_EQ(c.ID, i + 1);
        EXPECT_EQ(c.Valid, 0);
        EXPECT_EQ(c.Power, 2);
        EXPECT_EQ(c.RX_Fre, 440.0);
        EXPECT_EQ(c.Call_ID_Index, -1);
    }
    // The channel that was in the image keeps its own values.
    EXPECT_EQ(cp.ChannelDadas[9].Valid, 1);
    EXPECT_EQ(cp.ChannelDadas[9].RX_Fre, 438.5);
}
} // namespace
