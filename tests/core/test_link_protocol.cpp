// Frames, reply recognition, block plan, link log and the transfer state machine fed
// with events directly (no port).
#include "link/BlockPlan.h"
#include "link/CommLog.h"
#include "link/Protocol.h"
#include "link/Transfer.h"
#include "platform/Lang.h"
#include <gtest/gtest.h>

using namespace velmo;

namespace {

Bytes hex(std::initializer_list<int> v)
{
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

Bytes blockReply(std::uint32_t a, std::uint8_t fill = 0)
{
    std::uint8_t d[16];
    std::fill(std::begin(d), std::end(d), fill);
    return WriteBlockFrame(a, d);
}

TEST(LinkFrames, BytesOfEveryFrame)
{
    const std::uint8_t zeros[16] = {};
    struct Case {
        const char* name;
        Bytes frame, expected;
    };
    Bytes write = hex({0x57, 0x02, 0x4C, 0x15, 0x00, 0x10});
    write.insert(write.end(), 16, 0x00);
    write.push_back(0x73);
    write.push_back(0x06);
    const Case cases[] = {
        {"program", ProgramFrame(), hex({0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D})},
        {"model", ModelQueryFrame(), hex({0x02})},
        {"end", EndFrame(), hex({0x45, 0x4E, 0x44})},
        {"read", ReadBlockFrame(0x2FA0020), hex({0x52, 0x02, 0xFA, 0x00, 0x20, 0x10})},
        {"write", WriteBlockFrame(0x024C1500, zeros), write},
    };
    for (const Case& c : cases) EXPECT_EQ(c.frame, c.expected) << c.name;
    EXPECT_EQ(FrameLogLine(cases[0].frame.data(), 7, false), QStringLiteral("PC Tx:50 52 4F 47 52 41 4D "));
    EXPECT_EQ(FrameLogLine(hex({0x06}).data(), 1, true), QStringLiteral("PC Rx:06 "));
}

TEST(LinkFrames, ProgramModeAcknowledgement)
{
    EXPECT_TRUE(IsProgramModeAck(hex({0x50, 0x47, 0x06}).data(), 3));
    EXPECT_TRUE(IsProgramModeAck(hex({0x00, 0x00, 0x06}).data(), 3));
    EXPECT_FALSE(IsProgramModeAck(hex({0x50, 0x47, 0x07}).data(), 3));
    EXPECT_FALSE(IsProgramModeAck(hex({0x50, 0x47, 0x06, 0x06}).data(), 4));
}

TEST(LinkFrames, ModelReplyAndCheck)
{
    Bytes r = hex({0x49, 'V', 'E', 'L', 'M', 'O', 0, 0, 5, 'V', '1', '0', '0', 0, 0, 0x06});
    auto m = ParseModelReply(r.data(), r.size());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->model, QStringLiteral("VELMO"));
    EXPECT_EQ(m->version, QStringLiteral("V100"));
    EXPECT_EQ(m->bandMode, 5);
    EXPECT_FALSE(ParseModelReply(r.data(), 15));
    Bytes v = r;
    v[10] = 0xFF;   // skipped inside the version field
    v[11] = '1';
    EXPECT_EQ(ParseModelReply(v.data(), 16)->version, QStringLiteral("V10"));
    Bytes bad = r;
    bad[15] = 0x07;
    EXPECT_FALSE(ParseModelReply(bad.data(), 16));

    struct Case {
        const char* model;
        const char* version;
        int band;
        bool write;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"VELMO", "V100", 9, false, {}},   {"VELMO", "V100", 0, true, {}},
        {"VELMX", "V100", 0, false, {99107}}, {"VELMO", "V101", 0, false, {99110}},
        {"VELMO", "V100", 4, true, {99111}},  {"X", "V9", 4, true, {99107, 99111}},
    };
    for (const Case& c : cases) {
        ModelReply mr{QString::fromLatin1(c.model), c.band, QString::fromLatin1(c.version)};
        EXPECT_EQ(CheckRadioModel(mr, c.write, 0), c.keys) << c.model << c.version << c.band;
    }
}

TEST(LinkFrames, BlockReplyRecognition)
{
    const Bytes ok = blockReply(0x2580010, 0x11);
    EXPECT_TRUE(IsBlockReply(ok.data(), ok.size(), 0x2580010));
    EXPECT_FALSE(IsBlockReply(ok.data(), ok.size(), 0x2580020));   // another address
    EXPECT_FALSE(IsBlockReply(ok.data(), 23, 0x2580010));
    Bytes sum = ok;
    sum[22] ^= 1;
    EXPECT_FALSE(IsBlockReply(sum.data(), sum.size(), 0x2580010));
    Bytes len = ok;
    len[5] = 0x0F;
    len[22] = BlockChecksum(len.data(), 1, 21);
    EXPECT_FALSE(IsBlockReply(len.data(), len.size(), 0x2580010));

    MemoryImage img;
    StoreBlockReply(img, ok.data(), ok.size());
    EXPECT_EQ(img.get(0x2580010), 0x11);
    EXPECT_EQ(img.get(0x258001F), 0x11);
    // Bytes past the end of the image are skipped, the rest stored.
    const Bytes edge = blockReply(MemoryImage::Size - 8, 0x22);
    StoreBlockReply(img, edge.data(), edge.size());
    EXPECT_EQ(img.get(MemoryImage::Size - 1), 0x22);
}

TEST(BlockPlanTest, MarkingAndBankRule)
{
    BlockPlan p;
    p.MarkPlanRange(0x2980000, 273, 1);
    EXPECT_EQ(p.countPass(1), 18u);
    BlockPlan q;
    q.MarkPlanRange(0x2600004, 4, 2);
    EXPECT_EQ(q.countPass(2), 1u);
    EXPECT_EQ(AdjustContactBlock(6249), 6249u);
    EXPECT_EQ(AdjustContactBlock(6250), 16384u);
    q.MarkPlanRange(MemoryImage::Size - 16, 64, 2);   // clipped, not past the end
    EXPECT_EQ(q.countPass(2), 2u);
}

TEST(BlockPlanTest, PassesOfAReadFollowTheRadio)
{
    const CommObject both{1, 1};
    MemoryImage img;
    img.fill(0x2640000, 0xFF, 1250);   // no talk groups
    img.fill(0x2900100, 0xFF, 128);
    img.fill(0x1640800, 0xFF, 100);
    img.set(0x4840007, 0xFF);          // no contacts
    BlockPlan p;
    p.init(CommKind::Read, both);
    EXPECT_EQ(p.countPass(3), 1u + 79u + 1u);   // information line, talk-group bitmap, contact header
    p.MarkFixedReadRanges(CommKind::Read, both, img);
    const std::uint32_t fixed = p.countPass(2);
    p.MarkRecordBlocks(both, img);
    EXPECT_EQ(p.countPass(1), 0u);   // an empty radio has no record slot to read
    EXPECT_GT(fixed, 1000u);

    // Contacts up to E = 0x5540000 + 50,000: 100,000 bytes of the first bank, 50,001 of the second.
    img.setU32(0x4840004, 0x5540000 + 50000);
    img.set(0x4840007, 0x05);
    BlockPlan c;
    c.MarkRecordBlocks({1, 0}, img);
    EXPECT_EQ(c.countPass(1), 6250u + (50001u + 15) / 16);
    EXPECT_EQ(c.entry(0x5500000 / 16 + 6249), 1);
    EXPECT_EQ(c.entry(0x5500000 / 16 + 6250), 0);

    // A contact end address outside the image plans nothing. A talk group is read from the
    // slot of the record its index entry names; a number beyond the list names none.
    img.setU32(0x4840004, 0xFFFFFF0);
    img.set(0x2640000, 0xFE);                 // talk group 0 used
    img.setU32(0x2600000, 123456);            // record number beyond the list
    BlockPlan bad;
    bad.MarkRecordBlocks(both, img);
    EXPECT_EQ(bad.countPass(1), 0u);
    img.setU32(0x2600000, 1005);              // record 1005: second bank, slot 5
    BlockPlan other;
    other.MarkRecordBlocks(both, img);
    EXPECT_EQ(other.countPass(1), 7u);        // 100 bytes at 0x26C0000 + 500
    EXPECT_EQ(other.entry((0x26C0000 + 500) / 16), 1);
    EXPECT_EQ(other.entry(0x2680000 / 16), 0);
    img.set(0x2640000, 0xFF);

    // A used channel: both of its slots.
    img.set(0x24C1500 + 16, 0x04);   // channel 131
    BlockPlan ch;
    ch.MarkRecordBlocks({0, 1}, img);
    EXPECT_EQ(ch.countPass(1), 8u);
    EXPECT_EQ(ch.entry((0x840000 + 2 * 64) / 16), 1);
    EXPECT_EQ(ch.entry((0x842000 + 2 * 64) / 16 + 3), 1);
    img.set(0x24C1500 + 16, 0x00);

    // A talk-group bitmap whose first bit is set stops at once, even with later bits clear.
    img.set(0x2640000, 0x01 | 0x00);
    img.set(0x2640001, 0x00);
    img.setU32(0x2600000 + 4 * 8, 3);
    BlockPlan tg;
    tg.MarkRecordBlocks({0, 1}, img);
    EXPECT_EQ(tg.countPass(1), 0u);
}

TEST(BlockPlanTest, ProgressRoundsHalvesToEven)
{
    BlockPlan p;
    p.init(CommKind::Write, {});
    p.MarkPlanRange(0x100000, 200 * 16, 1);
    p.lowerPass();
    p.lowerPass();
    p.ResetPassProgress();
    EXPECT_EQ(p.StepProgress(), std::optional<int>(0));   // 0.5 % rounds to 0
    EXPECT_EQ(p.StepProgress(), std::optional<int>(1));
    EXPECT_EQ(p.StepProgress(), std::optional<int>(2));    // 1.5 % rounds to 2
    EXPECT_EQ(p.StepProgress(), std::optional<int>());     // still 2 %: nothing to show
}

TEST(CommLogTest, PagesOfAThousandLines)
{
    CommLog log;
    for (int i = 0; i < 2500; ++i) log.Add_Log(QStringLiteral("x"));
    EXPECT_EQ(log.pageCount(), 3);
    EXPECT_EQ(log.pageLines(2).size(), 500);
    EXPECT_TRUE(log.pageLines(0).at(12).startsWith(QStringLiteral("12--x:")));
    CommLog even;
    for (int i = 0; i < 2000; ++i) even.Add_Log(QStringLiteral("y"));
    EXPECT_EQ(even.pageCount(), 3);
    EXPECT_TRUE(even.pageLines(2).isEmpty());
}

// The state machine alone: events in, frames out.
class TransferMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ws_ = Workspace::create().release(); }
    static void TearDownTestSuite() { delete ws_; }
    static Workspace* ws_;
    MemoryImage image;
    QString password;

    static CommTransfer::Step feed(CommTransfer& t, const Bytes& b) { return t.onBytes(b.data(), b.size()); }
    static Bytes modelReply(int band = 0)
    {
        return hex({0x49, 'V', 'E', 'L', 'M', 'O', 0, 0, band, 'V', '1', '0', '0', 0, 0, 0x06});
    }
};
Workspace* TransferMachine::ws_ = nullptr;

TEST_F(TransferMachine, ReplyInTwoPiecesAndThreeSendsBeforeThePrompt)
{
    int asked = 0;
    TransferHooks hooks;
    hooks.askRetry = [&] { return ++asked == 1; };
    CommTransfer t(CommKind::Read, {0, 1}, *ws_, image, nullptr, password, hooks);
    auto s = t.start();
    ASSERT_EQ(s.type, CommTransfer::Step::Send);
    EXPECT_EQ(*s.frame, ProgramFrame());
    s = feed(t, hex({0x11, 0x22, 0x06}));
    EXPECT_EQ(*s.frame, ModelQueryFrame());
    s = feed(t, modelReply());
    ASSERT_EQ(s.type, CommTransfer::Step::Send);
    const Bytes first = *s.frame;
    EXPECT_EQ(first[0], 0x52);
    // The block reply arrives as 10 bytes, then 14.
    const Bytes r = blockReply(t.plan().pos() < 0 ? 0 : static_cast<std::uint32_t>(t.plan().pos()), 0xFF);
    EXPECT_EQ(t.onBytes(r.data(), 10).type, CommTransfer::Step::Wait);
    s = t.onBytes(r.data() + 10, 14);
    ASSERT_EQ(s.type, CommTransfer::Step::Send);
    EXPECT_NE(*s.frame, first);   // moved on to the next block

    // Three sends without a reply, then the prompt; Retry starts again with "PROGRAM".
    EXPECT_EQ(t.onTimeout().type, CommTransfer::Step::Send);
    EXPECT_EQ(t.onTimeout().type, CommTransfer::Step::Send);
    EXPECT_EQ(asked, 0);
    s = t.onTimeout();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(*s.frame, ProgramFrame());
    // The next time Cancel ends the read as failed.
    for (int i = 0; i < 3; ++i) s = t.onTimeout();
    EXPECT_EQ(s.type, CommTransfer::Step::Finished);
    t.finish();
    EXPECT_FALSE(t.ok());
    ASSERT_EQ(t.messages().size(), 1u);
    EXPECT_EQ(t.messages()[0].key, 2006);
}

TEST_F(TransferMachine, WriteWhoseImageCannotBeBuiltSendsEndAndFails)
{
    for (auto& c : ws_->cur.ChannelDadas) c = CHData{};
    ws_->cur.ChannelDadas[3].Valid = 1;
    ws_->cur.ChannelDadas[3].RX_Fre = 438.5;
    ws_->cur.ChannelDadas[3].Dup = 4;   // does not fit its two bits
    SetBandMode(ws_->band, 0);
    for (bool answered : {true, false}) {
        CommTransfer t(CommKind::Write, {0, 1}, *ws_, image, nullptr, password);
        t.start();
        feed(t, hex({0, 0, 6}));
        auto s = feed(t, modelReply());
        s = feed(t, blockReply(InfoLineAddr, 0xFF));   // no password
        ASSERT_EQ(s.type, CommTransfer::Step::Send);
        EXPECT_EQ(*s.frame, EndFrame());
        EXPECT_EQ(s.delayMs, 1);
        if (answered) s = feed(t, hex({0x06}));
        else
            for (int i = 0; i < 3; ++i) s = t.onTimeout();
        EXPECT_EQ(s.type, CommTransfer::Step::Finished);
        t.finish();
        std::vector<int> keys;
        for (const auto& m : t.messages()) keys.push_back(m.key);
        // Unanswered, the end frame says so itself; answered, the write failed (2007). Either
        // way one message tells why nothing was written and what the radio refused.
        EXPECT_EQ(keys, (answered ? std::vector<int>{2007} : std::vector<int>{99017, 0})) << answered;
        EXPECT_EQ(t.messages().back().text, lang::other(99005) + "\n" + lang::other(99181).arg(lang::other(12000), "4") +
                                                ": 4 (SetCommDataByChannelError)");
    }
    ws_->cur.ChannelDadas[3] = CHData{};
}

TEST_F(TransferMachine, UnansweredEndAfterSuccessStillSucceeds)
{
    for (auto& c : ws_->cur.ChannelDadas) c = CHData{};
    CommTransfer t(CommKind::Write, {0, 1}, *ws_, image, nullptr, password);
    t.start();
    feed(t, hex({0, 0, 6}));
    feed(t, modelReply());
    auto s = feed(t, blockReply(InfoLineAddr, 0xFF));
    // Every block the image build marked (bitmaps, index entries, settings), then "END".
    int blocks = 0;
    while (s.type == CommTransfer::Step::Send && (*s.frame)[0] == 0x57) {
        ++blocks;
        s = feed(t, hex({0x06}));
    }
    EXPECT_EQ(blocks, static_cast<int>(t.plan().countPass(1)));
    EXPECT_GE(blocks, 32);
    ASSERT_EQ(*s.frame, EndFrame());
    for (int i = 0; i < 3; ++i) s = t.onTimeout();
    EXPECT_EQ(s.type, CommTransfer::Step::Finished);
    t.finish();
    EXPECT_TRUE(t.ok());
}

} // namespace

namespace {

// The password bytes of the information line never reach the log, however the reply is cut.
TEST_F(TransferMachine, PasswordStaysOutOfTheLogWhateverTheReplyPieces)
{
    std::uint8_t d[16] = {};
    const char pw[] = "ab12";
    std::copy(pw, pw + 4, d + 8);
    const Bytes info = WriteBlockFrame(InfoLineAddr, d);
    const struct {
        std::vector<std::size_t> pieces;
    } cases[] = {{{24}}, {{16, 8}}, {{15, 9}}, {{5, 10, 9}}, {{3, 14, 1, 6}}};
    for (const auto& c : cases) {
        CommLog log;
        log.setEnabled(true);
        QString typed = QStringLiteral("ab12");
        CommTransfer t(CommKind::Read, {1, 0}, *ws_, image, &log, typed);
        t.start();
        feed(t, hex({0, 0, 6}));
        feed(t, modelReply());
        ASSERT_EQ(t.plan().pos(), InfoLineAddr);
        std::size_t at = 0;
        CommTransfer::Step s;
        for (std::size_t n : c.pieces) {
            s = t.onBytes(info.data() + at, n);
            at += n;
        }
        ASSERT_EQ(s.type, CommTransfer::Step::Send) << c.pieces.size();   // accepted, moved on
        for (std::size_t i = 0; i < log.LogCount(); ++i) {
            const QString& l = log.line(i);
            if (!l.startsWith(QStringLiteral("PC Rx:57 02 FA 00 20"))) continue;
            const QStringList bytes = l.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (qsizetype i = 14; i < 18 && i < bytes.size(); ++i) EXPECT_EQ(bytes[i], QStringLiteral("2A")) << l.toStdString();
        }
    }
}

} // namespace
