// The real link code (QSerialPort, runner, transfer, block plan, channel codec) against
// the emulated radio over a pseudo-terminal.
#include "tests/support/EmulatorSuite.h"
#include "link/LinkRunner.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "link/codecs/ChannelCodec.h"
#include "tests/support/RadioEmulator.h"
#include "platform/serial/QtSerialPort.h"
#include <gtest/gtest.h>
#include "platform/Paths.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <utility>

using namespace velmo;

namespace {

CHData makeChannel(int i, double rx, const char* name)
{
    CHData c;
    c.ID = static_cast<Integer>(i + 1);
    c.Valid = 1;
    c.RX_Fre = rx;
    c.Offset_Fre = 5.0;
    c.Dup = 1;
    c.Power = 2;
    c.WN = 1;
    c.Enc_Type = 1;
    c.Enc_CTCSS = 12;
    c.Dec_Type = 2;
    c.Dec_DCS = 0x1A3 + 512;
    c.Define_CTCSS = 1318;
    c.Call_ID = 7;
    c.GroupID = 3;
    c.R2ToneDecGroup = 4;
    c.Offset_Fre_Ex = -3;
    c.tx_int = 2;
    c.Ext2 = 0x44;
    c.Name = QString::fromLatin1(name);
    return c;
}

// Both records as the radio carries them.
std::vector<std::uint8_t> carried(const CHData& c)
{
    MemoryImage img;
    SetCommDataByCHData(img, c, 0x800000);
    std::vector<std::uint8_t> out(64 + 64);
    img.read(0x800000, out.data(), 64);
    img.read(0x802000, out.data() + 64, 64);
    return out;
}

class LinkTest : public fixtures::EmulatorSuite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(radio.start());
        radio.factoryFresh();
        Workspace& ws = *ws_;
        for (auto& c : ws.cur.ChannelDadas) c = CHData{};
        for (int i = 0; i < ChannelCount; ++i) ws.cur.ChannelDadas[i].ID = static_cast<Integer>(i + 1);
        ws.cur.ChannelDadas[0] = makeChannel(0, 438.5, "Repeater A");
        ws.cur.ChannelDadas[5] = makeChannel(5, 145.6125, "Simplex 5");
        ws.cur.ChannelDadas[130] = makeChannel(130, 446.00625, "Bank two");
        ws.cur.ChannelDadas[4000] = makeChannel(4000, 433.0, "VFO A");
        ws.cur.ChannelDadas[4001] = makeChannel(4001, 144.8, "VFO B");
        SetBandMode(ws.band, 0);
        log.setEnabled(false);
        opt.timeouts = {10, 1000};   // far above what a loaded 2-core machine delays a reply
    }

    bool run(CommKind kind, TransferHooks hooks = {}, CommObject obj = {})
    {
        QString err;
        if (!LinkRunner::OpenCommPort(port, radio.deviceName(), &log, obj, &err)) {
            ADD_FAILURE() << err.toStdString();
            return false;
        }
        transfer = std::make_unique<CommTransfer>(kind, obj, *ws_, image, &log, password, std::move(hooks));
        LinkRunner::Run(port, *transfer, opt);
        transfer->finish();
        return transfer->ok();
    }
    std::vector<int> keys() const
    {
        std::vector<int> k;
        for (const auto& m : transfer->messages()) k.push_back(m.key);
        return k;
    }

    RadioEmulator radio;
    QtSerialPort port;
    MemoryImage image;
    CommLog log;
    QString password;
    LinkRunOptions opt;
    std::unique_ptr<CommTransfer> transfer;
};

TEST_F(LinkTest, WriteThenReadGivesTheSameChannels)
{
    Workspace& ws = *ws_;
    const Codeplug before = ws.cur;
    ASSERT_TRUE(run(CommKind::Write)) << keys().size();
    EXPECT_EQ(keys(), std::vector<int>{2005});
    EXPECT_FALSE(radio.inProgramMode());   // "END" was answered
    {
        std::lock_guard l(radio.mutex());
        // Channels 1, 6 and 131 plus both VFOs in the bitmap; the VFO bits are 4000 and 4001.
        EXPECT_EQ(radio.image().get(ChannelBitmapAddr), 0x21);
        EXPECT_EQ(radio.image().get(ChannelBitmapAddr + 16), 0x04);
        EXPECT_EQ(radio.image().get(0x24C16F4), 0x03);
        EXPECT_EQ(radio.image().get(ChannelSlotAddr(0)), 0x43);
        EXPECT_EQ(radio.image().get(ChannelSlotAddr(0) + 1), 0x85);
    }

    // Forget the channels, then read them back.
    for (int i = 0; i < MemoryChannelCount; ++i) ws.cur.ChannelDadas[i].Valid = 0;
    ws.cur.ChannelDadas[17].Valid = 1;   // a channel the radio does not hold
    ws.CurFilePath = QStringLiteral("/tmp/some.rdt");
    ASSERT_TRUE(run(CommKind::Read));
    EXPECT_EQ(keys(), std::vector<int>{2004});
    for (int i : {0, 5, 130, 4000, 4001}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ws.cur.ChannelDadas[i].Valid, 1);
        EXPECT_EQ(ws.cur.ChannelDadas[i].Name.str(), before.ChannelDadas[i].Name.str());
        EXPECT_EQ(carried(ws.cur.ChannelDadas[i]), carried(before.ChannelDadas[i]));
    }
    EXPECT_EQ(ws.cur.ChannelDadas[17].Valid, 0);
    EXPECT_EQ(ws.CurFilePath, QStringLiteral("new.rdt"));
    EXPECT_TRUE(ws.NewFileFlag);
    EXPECT_FALSE(IsCurDataChanged(ws));   // the snapshot was taken
    // A read moves only the planned blocks: pass 3, the fixed ranges and the used slots.
    EXPECT_LT(radio.blockReads(), 2000);
}

TEST_F(LinkTest, FramesOnTheWireOfAWrite)
{
    for (int i = 0; i < MemoryChannelCount; ++i) ws_->cur.ChannelDadas[i].Valid = 0;   // only the VFOs
    radio.recordFrames(true);
    ASSERT_TRUE(run(CommKind::Write));
    const auto frames = radio.receivedFrames();
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames.front(), ProgramFrame());
    EXPECT_EQ(frames[1], ModelQueryFrame());
    EXPECT_EQ(frames[2], ReadBlockFrame(InfoLineAddr));   // the password line comes first
    EXPECT_EQ(frames.back(), EndFrame());
    Bytes bitmapBlock{0x57, 0x02, 0x4C, 0x15, 0x00, 0x10};
    bitmapBlock.insert(bitmapBlock.end(), 16, 0x00);
    bitmapBlock.push_back(0x73);
    bitmapBlock.push_back(0x06);
    EXPECT_NE(std::find(frames.begin(), frames.end(), bitmapBlock), frames.end());
    std::uint32_t last = 0;
    int writes = 0;
    for (const Bytes& f : frames)
        if (f[0] == 0x57) {
            const std::uint32_t a = BlockReplyAddress(f.data());
            EXPECT_LT(last, a + (writes == 0));
            last = a;
            ++writes;
        }
    // Exactly the blocks the image build marked: among them both slots of each VFO.
    EXPECT_EQ(writes, static_cast<int>(transfer->plan().countPass(1)));
    for (std::uint32_t a : {0xFC0800u, 0xFC0840u, 0xFC2800u, 0xFC2840u})
        EXPECT_NE(std::find_if(frames.begin(), frames.end(),
                               [&](const Bytes& f) { return f[0] == 0x57 && BlockReplyAddress(f.data()) == a; }),
                  frames.end());
}

TEST_F(LinkTest, RepliesSplitOrLostAreAssembledOrResent)
{
    struct Case {
        RadioEmulator::Fault fault;
        std::uint8_t lead;
    };
    for (const Case c : {Case{RadioEmulator::Fault::Split, 'R'}, Case{RadioEmulator::Fault::Drop, 'R'},
                         Case{RadioEmulator::Fault::BadChecksum, 'R'}, Case{RadioEmulator::Fault::OtherAddress, 'R'},
                         Case{RadioEmulator::Fault::Drop, 'P'}, Case{RadioEmulator::Fault::Split, 0x02},
                         Case{RadioEmulator::Fault::Drop, 'W'}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        radio.injectFaultOn(c.lead, c.fault, 1);
        // Reads of the contact list alone: a handful of blocks, enough to hit every frame kind.
        const bool write = c.lead == 'W';
        EXPECT_TRUE(run(write ? CommKind::Write : CommKind::Read, {}, write ? CommObject{0, 1} : CommObject{1, 0}));
        EXPECT_EQ(transfer->messages().back().key, write ? 2005 : 2004);
        EXPECT_EQ(radio.programCount() > 0, true);
    }
    EXPECT_EQ(ws_->cur.ChannelDadas[130].Name.str(), QStringLiteral("Bank two"));
}

TEST_F(LinkTest, ThreeUnansweredSendsAskRetryAndRetryStartsWithProgram)
{
    for (int k = 0; k < 3; ++k) radio.injectFaultOn('R', RadioEmulator::Fault::Drop);
    int asked = 0;
    TransferHooks hooks;
    hooks.askRetry = [&] {
        ++asked;
        return true;
    };
    EXPECT_TRUE(run(CommKind::Read, hooks));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(radio.programCount(), 2);
}

TEST_F(LinkTest, RadioThatStopsAnsweringEndsAsFailedAndKeepsTheCodeplug)
{
    radio.stopAnsweringAfter(20);
    ws_->cur.ChannelDadas[5].Valid = 1;
    const auto before = carried(ws_->cur.ChannelDadas[5]);
    const QString path = ws_->CurFilePath = QStringLiteral("/tmp/keep.rdt");
    TransferHooks hooks;
    hooks.askRetry = [] { return false; };   // Cancel
    bool busy = false;
    hooks.setProgress = [&](int) { busy = busy || LinkRunner::busy(); };
    log.setEnabled(true);
    const QString logFile = paths::writable(QStringLiteral("Log_Str.txt"));
    QFile::remove(logFile);
    EXPECT_FALSE(run(CommKind::Read, hooks));
    EXPECT_TRUE(busy);                       // a second transfer would have been refused
    EXPECT_FALSE(LinkRunner::busy());
    EXPECT_FALSE(QFile::exists(logFile));    // a failed transfer writes no log file
    EXPECT_EQ(keys(), std::vector<int>{2006});
    EXPECT_EQ(carried(ws_->cur.ChannelDadas[5]), before);
    EXPECT_EQ(ws_->CurFilePath, path);
    EXPECT_FALSE(port.isOpen());
}

// Unplugged mid-read: the port reports the hang-up, and the read ends at once with the
// reason instead of waiting out the reply time-outs.
TEST_F(LinkTest, RadioUnpluggedMidTransferEndsAtOnceWithTheReason)
{
    ws_->cur.ChannelDadas[5].Valid = 1;
    const auto before = carried(ws_->cur.ChannelDadas[5]);
    radio.unplugAfter(30);
    opt.timeouts = {300, 3000};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(run(CommKind::Read));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(keys(), (std::vector<int>{2002, 2006}));
    EXPECT_FALSE(transfer->messages()[0].text.isEmpty());
    EXPECT_TRUE(TransferMessageText(transfer->messages()[0]).contains(transfer->messages()[0].text));
    EXPECT_EQ(carried(ws_->cur.ChannelDadas[5]), before);
    EXPECT_FALSE(port.isOpen());
}

// A read whose snapshot cannot be taken keeps what it read and says that it counts as changed.
TEST_F(LinkTest, ReadWhoseSnapshotFailsSaysSo)
{
    TransferHooks hooks;
    hooks.takeSnapshot = [](Workspace&) { return false; };
    EXPECT_TRUE(run(CommKind::Read, hooks));
    EXPECT_EQ(keys(), (std::vector<int>{2004, 99144}));
}

// A factory-fresh radio reads as an empty codeplug: no talk group, contact, message or
// address-book entry, and no record slot beyond the fixed ranges is fetched.
TEST_F(LinkTest, FactoryFreshRadioReadsAsEmpty)
{
    ASSERT_TRUE(run(CommKind::Read, {}, {1, 1}));
    const Codeplug& cp = ws_->cur;
    auto used = [](const auto& list) { return std::count_if(list.begin(), list.end(), [](const auto& e) { return e.Valid > 0; }); };
    EXPECT_EQ(used(cp.Contacts), 0);
    EXPECT_EQ(used(cp.RX_Contacts), 0);
    EXPECT_EQ(cp.RX_Contacts.storedChunks(), 0u);   // a free entry takes no memory
    EXPECT_EQ(used(cp.PreSMSs), 0);
    EXPECT_EQ(used(cp.CBs), 0);
    EXPECT_EQ(used(cp.Zones), 0);
    EXPECT_EQ(transfer->plan().countPass(1), 0u);
}

// A radio that holds a few digital contacts reads back as them, each in its entry; only
// the chunks that hold them (1,024 entries each) take storage, the others read free.
TEST_F(LinkTest, ReadOfAFewContactsStoresOnlyTheirChunks)
{
    auto& db = ws_->cur.RX_Contacts;
    InitContactList(db);
    const std::size_t count = 1030;   // chunk 0 whole, 6 entries of chunk 1
    for (std::size_t i = 0; i < count; ++i) {
        ContactData& c = db[i];
        c.Valid = 1;
        c.Call_Type = static_cast<Integer>(i % 3);
        c.Code = static_cast<Long>(2300000 + i);
        c.Ring = static_cast<Integer>(i % 2);
        c.Name = QStringLiteral("Contact %1").arg(i);
        c.City = QStringLiteral("Town %1").arg(i % 7);
    }
    const SharedSlots<ContactData> before = db;
    ASSERT_TRUE(run(CommKind::Write, {}, {1, 0}));
    InitContactList(db);
    ASSERT_TRUE(run(CommKind::Read, {}, {1, 0}));
    const auto& read = std::as_const(ws_->cur.RX_Contacts);
    EXPECT_EQ(read.storedChunks(), 2u);
    for (std::size_t i = 0; i < count; ++i) {
        const ContactData a = read[i], b = before[i];
        ASSERT_EQ(std::tie(a.ID, a.Valid, a.Call_Type, a.Code, a.Ring), std::tie(b.ID, b.Valid, b.Call_Type, b.Code, b.Ring)) << i;
        ASSERT_EQ(a.Name.str() + "|" + a.City.str(), b.Name.str() + "|" + b.City.str()) << i;
    }
    for (std::size_t i : {count, std::size_t(2048), std::size_t(RxContactCount - 1)}) {
        EXPECT_EQ(read[i].Valid, 0) << i;
        EXPECT_EQ(read[i].ID, Long(i + 1)) << i;
    }
}

TEST_F(LinkTest, WrongModelVersionOrBandEndsWithItsText)
{
    struct Case {
        QByteArray model, version;
        int band;
        CommKind kind;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"OTHER", "V100", 0, CommKind::Read, {99107, 2006}},
        {"VELMO", "V200", 0, CommKind::Read, {99110, 2006}},
        {"VELMO", "V100", 3, CommKind::Read, {2004}},   // a read adopts the radio's band
        {"VELMO", "V100", 3, CommKind::Write, {99111, 2007}},
        {"OTHER", "V100", 3, CommKind::Write, {99107, 99111, 2007}},
        {"VELMO", "V100", 200, CommKind::Read, {0, 2006}},   // a band this program does not know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString() + " " + c.version.toStdString());
        SetBandMode(ws_->band, 0);
        radio.setModel(c.model);
        radio.setVersion(c.version);
        radio.setBandMode(c.band);
        run(c.kind);
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(ws_->band.ModelName, QStringLiteral("VELMO"));
        if (c.keys == std::vector<int>{2004}) EXPECT_EQ(ws_->band.BandMode, 3);
        if (c.band == 200) EXPECT_EQ(transfer->messages()[0].text, QStringLiteral("GetModel_Error"));
    }
}

TEST_F(LinkTest, PasswordIsAskedAndMaskedInTheLog)
{
    {
        std::lock_guard l(radio.mutex());
        const char pw[] = "ab12";
        radio.image().write(0x2FA0028, reinterpret_cast<const std::uint8_t*>(pw), 4);
    }
    log.setEnabled(true);
    int asked = 0;
    TransferHooks hooks;
    hooks.askPassword = [&]() -> std::optional<QString> {
        ++asked;
        return asked == 1 ? QStringLiteral("AB12") : QStringLiteral("ab12  ");
    };
    EXPECT_FALSE(run(CommKind::Read, hooks));   // other letter case
    EXPECT_EQ(keys(), std::vector<int>{2006});
    EXPECT_TRUE(run(CommKind::Read, hooks));    // trailing blanks trimmed
    EXPECT_TRUE(run(CommKind::Read, hooks));    // remembered: no prompt
    EXPECT_EQ(asked, 2);
    bool sawInfoLine = false;
    for (std::size_t i = 0; i < log.LogCount(); ++i) {
        EXPECT_FALSE(log.line(i).contains(QStringLiteral("61 62 31 32"))) << log.line(i).toStdString();
        if (log.line(i).startsWith(QStringLiteral("PC Rx:57 02 FA 00 20"))) sawInfoLine = true;
    }
    EXPECT_TRUE(sawInfoLine);
}

TEST_F(LinkTest, LogRecordsTheProgramFrameExactly)
{
    log.setEnabled(true);
    ASSERT_TRUE(run(CommKind::Read));
    // The steps up to the first frame, in order; step lines end in ":" and the time of day.
    const char* const steps[] = {"数字联系人：0", "其他数据：1", "打开串口", "打开串口完毕", "设置串口", "设置串口完毕",
                                 "初始化读取数据", "初始化读取数据完毕", "初始化读取优化", "初始化读取优化完毕", "发送联机指令"};
    const std::size_t n = std::size(steps);
    ASSERT_GT(log.LogCount(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const QString& l = log.line(i);
        EXPECT_EQ(l.left(l.size() - 9), QString::fromUtf8(steps[i])) << i;
    }
    EXPECT_EQ(log.line(n), QStringLiteral("PC Tx:50 52 4F 47 52 41 4D "));
    EXPECT_TRUE(QFile::exists(paths::writable(QStringLiteral("Log_Str.txt"))));
}

TEST_F(LinkTest, PortThatCannotOpenNamesTheReason)
{
    QString err;
    EXPECT_FALSE(LinkRunner::OpenCommPort(port, QStringLiteral("/dev/velmo-no-such-port"), &log, {}, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(port.isOpen());
}

} // namespace
