// Picture transfers and the radio-information read against the emulated radio.
#include "tests/support/EmulatorSuite.h"
#include "link/PictureLink.h"
#include "tests/support/RadioEmulator.h"
#include "platform/Paths.h"
#include "platform/serial/QtSerialPort.h"
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::picture;

namespace {

// Fixture that runs picture transfers and the radio-information read through a PicLinkSession on a
// real serial port opened on the emulator's pseudo-terminal, then checks the emulator's image
// directly.
class PictureLinkTest : public fixtures::EmulatorSuite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(radio.start());
        session.options.timeouts = {5, 500};   // generous: a loaded machine must not cause resends
    }
    // Takes the emulator's mutex so the copy out of its image cannot interleave with the emulator
    // answering frames on the port.
    PictureBytes radioPicture(PicKind k)
    {
        PictureBytes p{};
        std::lock_guard l(radio.mutex());
        radio.image().read(PicBaseAddr(k), p.data(), p.size());
        return p;
    }
    std::vector<int> keys(const LinkResult& r)
    {
        std::vector<int> k;
        for (const auto& m : r.messages) k.push_back(m.key);
        return k;
    }

    RadioEmulator radio;
    QtSerialPort port;
    MemoryImage image;
    QString password;
    // Declared after port, image and password, which it is built from, so they are constructed
    // first; the device name starts empty and each test sets it before a transfer.
    PicLinkSession session{port, QString(), *ws_, image, password};
};

TEST_F(PictureLinkTest, EachPictureIsWrittenAndReadBackUnchanged)
{
    session.device = radio.deviceName();
    const PicKind kinds[] = {PicKind::Boot, PicKind::Standby1, PicKind::Standby2};
    for (PicKind k : kinds) {
        PictureBytes p{};
        // The pattern depends on the kind (byte i is i*7 plus 31 times the kind's value), so a
        // transfer that hit another picture's slot would not compare equal.
        for (int i = 0; i < ByteCount; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + int(k) * 31);
        // The emulator's counters accumulate over all three kinds, so each kind's writes are
        // measured against the count taken just before it.
        const int writesBefore = radio.blockWrites();
        const LinkResult w = RunPictureTransfer(session, k, true, p);
        ASSERT_TRUE(w.ok) << int(k);
        // One write per block (a late reply on a loaded machine may add a harmless resend).
        EXPECT_GE(radio.blockWrites() - writesBefore, BlockCount);
        EXPECT_LE(radio.blockWrites() - writesBefore, BlockCount + 2);
        EXPECT_EQ(radioPicture(k), p);
        EXPECT_FALSE(radio.inProgramMode());

        PictureBytes back{};
        const int readsBefore = radio.blockReads();
        const LinkResult r = RunPictureTransfer(session, k, false, back);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_GE(radio.blockReads() - readsBefore, BlockCount);
        EXPECT_LE(radio.blockReads() - readsBefore, BlockCount + 2);
        EXPECT_EQ(back, p);
    }
    // Nothing outside the three pictures was written.
    std::lock_guard l(radio.mutex());
    EXPECT_EQ(radio.image().get(PicBaseAddr(PicKind::Boot) + ByteCount), 0);
}

TEST_F(PictureLinkTest, FailedReadKeepsThePictureAndReportsTheFailure)
{
    session.device = radio.deviceName();
    // An unknown model makes the read end with the model error and the failure message, and the
    // caller's buffer must keep its 0x5A bytes.
    radio.setModel("OTHER");
    PictureBytes p{};
    p.fill(0x5A);
    const LinkResult r = RunPictureTransfer(session, PicKind::Standby1, false, p);
    EXPECT_TRUE(r.portOpened);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(keys(r), (std::vector<int>{99107, 2006}));
    EXPECT_EQ(p[0], 0x5A);

    radio.setModel("VELMO");
    radio.injectFaultOn('R', RadioEmulator::Fault::BadChecksum, 100);   // one bad reply is resent
    // The same session is reused after the failed read, so a failure must leave it able to run
    // another transfer.
    const LinkResult again = RunPictureTransfer(session, PicKind::Standby1, false, p);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(p, radioPicture(PicKind::Standby1));

    // A path that cannot be opened is reported through portOpened rather than through a message
    // exchange.
    session.device = QStringLiteral("/nonexistent/tty");
    const LinkResult closed = RunPictureTransfer(session, PicKind::Boot, true, p);
    EXPECT_FALSE(closed.portOpened);
}

TEST_F(PictureLinkTest, RadioInformationIsRead)
{
    session.device = radio.deviceName();
    radio.setBandMode(3);
    {
        std::lock_guard l(radio.mutex());
        auto put = [&](std::uint32_t a, const char* s) {
            radio.image().write(a, reinterpret_cast<const std::uint8_t*>(s), std::strlen(s));
        };
        // These strings sit where ReadRadioInfo decodes them into LocalInfo; the expectations
        // below compare against exactly these values.
        put(0x2FA0010, "VELMO");
        put(0x2FA0030, "SN20260001");
        put(0x2FA0040, "2026-02-01");
        put(0x2FA00A0, "Shop 4");
    }
    int band = -1;
    const LinkResult r = ReadRadioInfo(session, &band);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(band, 3);
    EXPECT_EQ(ws_->LocalInfo.SerialNumber.str(), "SN20260001");
    EXPECT_EQ(ws_->LocalInfo.ProductedDate.str(), "2026-02-01");
    EXPECT_EQ(ws_->LocalInfo.Seller.str(), "Shop 4");
    EXPECT_EQ(ws_->LocalInfo.RadioModel, "VELMO");
    // The information line first (password), then the whole block.
    EXPECT_GE(radio.blockReads(), 17);

    // Short time-outs and a radio that never answers make the failure quick; LocalInfo must come
    // out unchanged and the last message is the read-failure key.
    session.options.timeouts = {2, 40};
    radio.stopAnsweringAfter(0);
    const LocalInfoData before = ws_->LocalInfo;
    const LinkResult failed = ReadRadioInfo(session);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(keys(failed).back(), 2008);
    EXPECT_EQ(ws_->LocalInfo.SerialNumber, before.SerialNumber);
}

} // namespace
