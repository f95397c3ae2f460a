// The link runner's reply timing and purging, over a scripted port whose replies arrive
// in pieces at set times after each frame.
#include "link/LinkRunner.h"
#include "model/Workspace.h"
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <deque>
#include <functional>

using namespace velmo;

namespace {

// Bytes that arrive `atMs` after the frame that caused them was written.
struct Piece {
    int atMs;
    Bytes bytes;
};

class ScriptedPort final : public SerialPort {
public:
    // The reply pieces for one written frame.
    std::function<std::vector<Piece>(const Bytes& frame)> answer;
    std::vector<Bytes> written;

    bool open(const QString&, QString*) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void purge() override
    {
        // Only what has arrived is discarded; what is still on its way comes later.
        while (!pending_.empty() && pending_.front().first <= clock_.elapsed()) pending_.pop_front();
    }
    std::size_t write(const std::uint8_t* data, std::size_t n) override
    {
        if (!clock_.isValid()) clock_.start();
        written.emplace_back(data, data + n);
        for (const Piece& p : answer(written.back()))
            for (std::uint8_t b : p.bytes) pending_.emplace_back(clock_.elapsed() + p.atMs, b);
        return n;
    }
    std::size_t read(std::uint8_t* dst, std::size_t n, int timeoutMs) override
    {
        const qint64 until = clock_.elapsed() + timeoutMs;
        for (;;) {
            std::size_t got = 0;
            while (got < n && !pending_.empty() && pending_.front().first <= clock_.elapsed()) {
                dst[got++] = pending_.front().second;
                pending_.pop_front();
            }
            if (got > 0 || clock_.elapsed() >= until) return got;
            QThread::msleep(1);
        }
    }
    int count(const Bytes& frame) const { return static_cast<int>(std::count(written.begin(), written.end(), frame)); }

private:
    bool open_ = false;
    QElapsedTimer clock_;
    std::deque<std::pair<qint64, std::uint8_t>> pending_;
};

// A radio with an erased information line, answering at once unless told otherwise.
std::vector<Piece> radio(const Bytes& f)
{
    if (f == ProgramFrame()) return {{0, {0x50, 0x47, 0x06}}};
    if (f == ModelQueryFrame()) return {{0, {0x49, 'V', 'E', 'L', 'M', 'O', 0, 0, 0, 'V', '1', '0', '0', 0, 0, 0x06}}};
    if (f.size() == 6 && f[0] == 'R') {
        const std::uint32_t a = (std::uint32_t(f[1]) << 24) | (f[2] << 16) | (f[3] << 8) | f[4];
        const std::uint8_t erased[16] = {};
        return {{0, WriteBlockFrame(a, erased)}};
    }
    return {{0, {0x06}}};
}

class LinkRunnerTiming : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ws_ = Workspace::create().release(); }
    static void TearDownTestSuite() { delete ws_; }
    static inline Workspace* ws_ = nullptr;

    // Reads the radio information block (a short transfer) and returns the transfer.
    std::unique_ptr<CommTransfer> run(ScriptedPort& port)
    {
        auto t = std::make_unique<CommTransfer>(CommKind::Info, CommObject{0, 1}, *ws_, image, nullptr, password);
        port.open({}, nullptr);
        LinkRunner::Run(port, *t);
        return t;
    }
    MemoryImage image;
    QString password;
};

TEST_F(LinkRunnerTiming, RestOfAReplyGetsTheWholeReplysTime)
{
    // The acknowledgement's first byte at once, the other two a second later: within
    // 300 + 300 x 3 ms of the frame, so no resend.
    ScriptedPort port;
    port.answer = [](const Bytes& f) -> std::vector<Piece> {
        if (f == ProgramFrame()) return {{0, {0x50}}, {1000, {0x47, 0x06}}};
        return radio(f);
    };
    auto t = run(port);
    EXPECT_TRUE(t->ok());
    EXPECT_EQ(port.count(ProgramFrame()), 1);
    EXPECT_EQ(port.count(ModelQueryFrame()), 1);
}

TEST_F(LinkRunnerTiming, BytesLeftOverFromAReplyArePurgedBeforeTheNextFrame)
{
    // An acknowledgement with one byte too many: the extra 0x06 must not start the model reply.
    ScriptedPort port;
    port.answer = [](const Bytes& f) -> std::vector<Piece> {
        if (f == ProgramFrame()) return {{0, {0xA5, 0x5A, 0x06, 0x06}}};
        return radio(f);
    };
    auto t = run(port);
    EXPECT_TRUE(t->ok());
    EXPECT_EQ(port.count(ProgramFrame()), 1);
    EXPECT_EQ(port.count(ModelQueryFrame()), 1);
}

} // namespace
