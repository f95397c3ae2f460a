// Whole codeplugs through the real link code and the emulated radio: every list written
// and read back, and the object choice moving exactly what was chosen.
#include "tests/support/CoreApp.h"
#include "link/ImageDrivers.h"
#include "link/LinkRunner.h"
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "tests/support/RadioEmulator.h"
#include "platform/Paths.h"
#include "platform/serial/QtSerialPort.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/ImageCompare.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;

namespace {

std::unique_ptr<MemoryImage> encoded(Codeplug& cp)
{
    QString errors;
    auto img = fixtures::encodedImage(cp, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return img;
}


class FullLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixtures::ensureCoreApp();
        config_ = new QTemporaryDir;
        paths::setConfigDir(config_->path());
    }
    static void TearDownTestSuite() { delete config_; }
    void SetUp() override
    {
        ASSERT_TRUE(radio.start());
        {
            std::lock_guard l(radio.mutex());   // an empty radio
            radio.image().fill(0x2640000, 0xFF, 1251);
            radio.image().set(0x4840007, 0xFF);
            radio.image().fill(0x2900100, 0xFF, 128);
            radio.image().fill(0x1640800, 0xFF, 100);
        }
        log.setEnabled(false);
        opt.timeouts = {10, 1000};
    }

    bool run(Workspace& ws, CommKind kind, CommObject obj)
    {
        QString err;
        if (!LinkRunner::OpenCommPort(port, radio.deviceName(), &log, obj, &err)) {
            ADD_FAILURE() << err.toStdString();
            return false;
        }
        MemoryImage image;
        QString password;
        CommTransfer t(kind, obj, ws, image, &log, password);
        t.setGpsAccessory(true);
        LinkRunner::Run(port, t, opt);
        t.finish();
        for (const auto& m : t.messages())
            if (m.key == 0) ADD_FAILURE() << m.text.toStdString();
        return t.ok();
    }

    static QTemporaryDir* config_;
    RadioEmulator radio;
    QtSerialPort port;
    CommLog log;
    LinkRunOptions opt;
};
QTemporaryDir* FullLinkTest::config_ = nullptr;

// The whole codeplug with 500,000 contacts takes minutes on the emulator; the contact
// count here keeps the test to seconds (the full count runs in bench_link_roundtrip).
constexpr int TestContactCount = 3000;

TEST_F(FullLinkTest, EveryListWrittenAndReadBackIsTheSame)
{
    auto ws = Workspace::create();
    ws->cur = std::move(*fixtures::makeFullCodeplug(TestContactCount));
    fixtures::fillChannels(ws->cur);
    ASSERT_TRUE(run(*ws, CommKind::Write, {1, 1}));
    auto expected = encoded(ws->cur);

    auto back = Workspace::create();
    ASSERT_TRUE(run(*back, CommKind::Read, {1, 1}));
    const Codeplug& b = back->cur;
    EXPECT_EQ(b.ChannelDadas[3999].Name.str(), QStringLiteral("Channel 4000"));
    EXPECT_EQ(b.ChannelDadas[4001].Valid, 1);
    EXPECT_EQ(b.Contacts[9999].Name.str(), ws->cur.Contacts[9999].Name.str());
    EXPECT_EQ(b.RX_Contacts[TestContactCount - 1].Name.str(), ws->cur.RX_Contacts[TestContactCount - 1].Name.str());
    EXPECT_EQ(b.RX_Contacts[TestContactCount].Valid, 0);
    EXPECT_EQ(b.Persons[PersonCount - 1].Code, ws->cur.Persons[PersonCount - 1].Code);
    EXPECT_EQ(b.RadioSettings.Alarm.AlarmContact.Name.str(), QStringLiteral("Alarm target"));

    // The program keeps its own VFO names (the radio's are not taken over).
    for (int v : {4000, 4001}) back->cur.ChannelDadas[v].Name = ws->cur.ChannelDadas[v].Name;
    auto again = encoded(back->cur);
    std::uint32_t diff = 0;
    EXPECT_TRUE(fixtures::sameImage(*expected, *again, &diff)) << std::hex << diff;
}

// The image keeps a talk group's ring in four bits, the file in two: a read brings such a
// value into range (and lists it) so that the codeplug saves as it is shown.
TEST_F(FullLinkTest, ReadBringsWhatTheFileCannotHoldIntoRange)
{
    auto ws = Workspace::create();
    ws->cur = std::move(*fixtures::makeFullCodeplug(10));
    fixtures::fillChannels(ws->cur);
    ws->cur.Contacts[5].Ring = 9;
    ASSERT_TRUE(run(*ws, CommKind::Write, {1, 1}));

    auto back = Workspace::create();
    ASSERT_TRUE(run(*back, CommKind::Read, {1, 1}));
    EXPECT_EQ(back->cur.Contacts[5].Ring, 3);
    EXPECT_EQ(back->cur.Contacts[4].Ring, ws->cur.Contacts[4].Ring);
}

// A codeplug with one entry of each kind the cases look at, named after tag.
void smallCodeplug(Codeplug& cp, const QString& tag)
{
    cp.Persons[0].Valid = 1;
    cp.Persons[0].Code = 1001;
    cp.Persons[0].Name = tag + QStringLiteral(" radio");
    cp.ChannelDadas[0].Valid = 1;
    cp.ChannelDadas[0].RX_Fre = 438.5;
    cp.ChannelDadas[0].Name = tag + QStringLiteral(" channel");
    cp.Contacts[0].Valid = 1;
    cp.Contacts[0].Code = 9;
    cp.Contacts[0].Call_Type = 1;
    cp.Contacts[0].Name = tag + QStringLiteral(" group");
    for (int i = 0; i < 3; ++i) {
        cp.RX_Contacts[i].Valid = 1;
        cp.RX_Contacts[i].Code = 2000 + i;
        cp.RX_Contacts[i].Name = tag + QStringLiteral(" contact %1").arg(i);
    }
}

// The system refuses memory during a read: a storage slab for the contacts decoded, or
// a large heap allocation anywhere (the image's pages as the blocks come in, the decode's
// copy of the codeplug). The read fails saying so, and the open codeplug stays as it was.
TEST_F(FullLinkTest, ReadWithoutMemoryKeepsTheCodeplug)
{
    {
        auto full = fixtures::makeFullCodeplug(20'000);
        const auto img = encoded(*full);
        std::lock_guard l(radio.mutex());
        radio.image() = *img;
    }
    auto mine = Workspace::create();
    smallCodeplug(mine->cur, QStringLiteral("Mine"));
    mine->CurFilePath = QStringLiteral("/somewhere/mine.rdt");
    mine->NewFileFlag = false;
    mine->pre = mine->cur;
    mine->cur.RX_Contacts[1].Name = "Unsaved";
    const auto cur = std::make_unique<Codeplug>(mine->cur);
    const auto pre = std::make_unique<Codeplug>(mine->pre);
    const CommObject obj{1, 1};
    struct Refusal {
        std::string name;
        long slabs = -1, large = -1;   // had before the refusals begin; -1: none refused
        bool wholeRead = true;         // else only while the read is decoded
    };
    struct Read {
        bool ok = false;
        std::vector<TransferMessage> messages;
    };
    auto read = [&](Workspace& ws, const Refusal& r) {
        Read out;
        QString err;
        EXPECT_TRUE(LinkRunner::OpenCommPort(port, radio.deviceName(), &log, obj, &err)) << err.toStdString();
        MemoryImage image;
        QString password;
        CommTransfer t(CommKind::Read, obj, ws, image, &log, password);
        {
            fixtures::LargeAllocationsFail heap(r.large);
            if (r.wholeRead) SlabAllocationsBeforeFailure = r.slabs;
            LinkRunner::Run(port, t, opt);
            SlabAllocationsBeforeFailure = r.slabs;
            t.finish();
            SlabAllocationsBeforeFailure = -1;
        }
        EXPECT_FALSE(port.isOpen());
        out.ok = t.ok();
        out.messages = t.messages();
        return out;
    };
    std::vector<Refusal> refusals{{"first slab of the decode", 0, -1, false}, {"second slab of the decode", 1, -1, false}};
    // The image's pages are made one by one as the blocks arrive.
    if (fixtures::AllocationFailuresAvailable())
        for (long n : {0L, 1L}) refusals.push_back({"large allocations had " + std::to_string(n), -1, n});
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const Read got = read(*mine, r);
        EXPECT_FALSE(got.ok);
        std::vector<int> keys;
        for (const auto& m : got.messages) keys.push_back(m.key);
        EXPECT_EQ(keys, (std::vector<int>{99147, 2006}));
        if (!keys.empty()) EXPECT_EQ(TransferMessageText(got.messages[0]), lang::other(99147));
        EXPECT_FALSE(IsCurDataChanged(mine->cur, *cur));
        EXPECT_FALSE(IsCurDataChanged(mine->pre, *pre));
        EXPECT_EQ(mine->cur.RX_Contacts[1].Name.str(), QStringLiteral("Unsaved"));
        EXPECT_EQ(mine->CurFilePath, QStringLiteral("/somewhere/mine.rdt"));
    }
}

TEST_F(FullLinkTest, ObjectChoiceMovesExactlyWhatWasChosen)
{
    // The radio holds "Old" at the start of every case; "New" is written with the choice.
    auto old = Workspace::create();
    smallCodeplug(old->cur, QStringLiteral("Old"));
    const auto oldImage = encoded(old->cur);
    old.reset();
    auto fresh = Workspace::create();
    smallCodeplug(fresh->cur, QStringLiteral("New"));
    fresh->cur.RX_Contacts[3] = fresh->cur.RX_Contacts[2];   // one contact more than Old
    fresh->cur.RX_Contacts[3].Code = 2003;
    auto all = Workspace::create();
    auto mine = Workspace::create();

    struct Case {
        const char* name;
        CommObject obj;
    };
    const Case cases[] = {{"contacts", {1, 0}}, {"other data", {0, 1}}, {"both", {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool contacts = c.obj.withContacts(), other = c.obj.withOther();
        {
            std::lock_guard l(radio.mutex());
            radio.image() = *oldImage;
        }
        ASSERT_TRUE(run(*fresh, CommKind::Write, c.obj));

        // Read everything back: the chosen objects are the new ones, the rest the old.
        ASSERT_TRUE(run(*all, CommKind::Read, {1, 1}));
        const QString radioContacts = contacts ? QStringLiteral("New") : QStringLiteral("Old");
        const QString radioOther = other ? QStringLiteral("New") : QStringLiteral("Old");
        EXPECT_EQ(all->cur.RX_Contacts[0].Name.str(), radioContacts + QStringLiteral(" contact 0"));
        EXPECT_EQ(all->cur.RX_Contacts[3].Valid, contacts ? 1 : 0);
        EXPECT_EQ(all->cur.Contacts[0].Name.str(), radioOther + QStringLiteral(" group"));
        EXPECT_EQ(all->cur.ChannelDadas[0].Name.str(), radioOther + QStringLiteral(" channel"));
        EXPECT_EQ(all->cur.Persons[0].Name.str(), radioOther + QStringLiteral(" radio"));

        // A read with the choice replaces the chosen objects and keeps the others.
        smallCodeplug(mine->cur, QStringLiteral("Mine"));
        mine->cur.RX_Contacts[3].Valid = 0;
        ASSERT_TRUE(run(*mine, CommKind::Read, c.obj));
        const QString mineContacts = contacts ? radioContacts : QStringLiteral("Mine");
        const QString mineOther = other ? radioOther : QStringLiteral("Mine");
        EXPECT_EQ(mine->cur.RX_Contacts[0].Name.str(), mineContacts + QStringLiteral(" contact 0"));
        EXPECT_EQ(mine->cur.RX_Contacts[3].Valid, contacts ? 1 : 0);
        EXPECT_EQ(mine->cur.Contacts[0].Name.str(), mineOther + QStringLiteral(" group"));
        EXPECT_EQ(mine->cur.ChannelDadas[0].Name.str(), mineOther + QStringLiteral(" channel"));
        EXPECT_EQ(mine->cur.Persons[0].Name.str(), mineOther + QStringLiteral(" radio"));
    }
}

} // namespace
