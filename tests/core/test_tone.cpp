/*
 * Tests the tone WAV builder and the beep player. MakeToneWav turns (frequency, milliseconds)
 * steps into a 16-bit PCM WAV whose samples start at byte 44. PlayBeepList writes that WAV to a
 * temporary file named after this process's id and starts the first player that can run, with the
 * file path as the last argument. The file is removed when the player ends, or when the owner
 * object is destroyed, which also stops a player that is still running.
 */
#include "platform/Tone.h"
#include "tests/support/CoreApp.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>

using namespace velmo::tone;

namespace {
// Reads little-endian 16-bit sample i, which sits at byte 44 + 2·i just past the header.
qint16 sample(const QByteArray& w, int i)
{
    return static_cast<qint16>(static_cast<quint8>(w[44 + 2 * i]) | (static_cast<quint8>(w[45 + 2 * i]) << 8));
}
// Reads a little-endian 32-bit value, walking from byte at+3 down to at; for example bytes 40 1F
// 00 00 give 8000.
quint32 u32(const QByteArray& w, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(w[at + i]);
    return v;
}

// The tone files of this process in the temporary folder.
QStringList toneFiles()
{
    // Filters by this process's id, so tone files left by other processes never count.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("velmo-tone-%1-*.wav").arg(QCoreApplication::applicationPid())},
                                            QDir::Files);
}

// Runs the event loop until `done` (false when it never comes).
bool runUntil(const std::function<bool()>& done)
{
    // Each pass waits at most 50 ms for events, so process-finished signals and file removals are
    // handled while the 30 s limit is polled.
    const QDeadlineTimer limit(30'000);
    while (!done()) {
        if (limit.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// A player that runs `script` with the tone file as $0.
std::vector<Player> shellPlayer(const QString& script) { return {{QStringLiteral("sh"), {QStringLiteral("-c"), script}}}; }
} // namespace

TEST(ToneWav, PausesAreSilentAndTonesSound)
{
    const int rate = 8000;
    // At 8000 Hz, 500 ms of frequency 0 gives 4000 zero samples and 250 ms at 50 Hz gives 2000;
    // the zero and negative durations add nothing, so data is 6000·2 bytes.
    const QByteArray w = MakeToneWav({{0, 500}, {50, 250}, {1000, 0}, {440, -5}}, rate);
    ASSERT_EQ(w.left(4), "RIFF");
    EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(w, 24), quint32(rate));
    EXPECT_EQ(u32(w, 40), quint32((4000 + 2000) * 2));           // data bytes
    // The RIFF size field counts everything after its own 8 bytes.
    EXPECT_EQ(u32(w, 4), quint32(w.size() - 8));
    bool silent = true;
    for (int i = 0; i < 4000; ++i) silent = silent && sample(w, i) == 0;
    EXPECT_TRUE(silent);
    int peak = 0;
    for (int i = 4000; i < 6000; ++i) peak = std::max(peak, std::abs(int(sample(w, i))));
    EXPECT_GT(peak, 10000);                                         // 50 Hz sounds
    // 100 ms at 8000 Hz is 800 samples, which is 1600 zero bytes.
    EXPECT_EQ(MakeToneWav({{49, 100}}, rate).mid(44).count('\0'), 1600);   // 49 Hz is a pause
}

TEST(ToneWav, HugeDurationsAreCapped)
{
    // 60 s at 1000 Hz is 60,000 samples per step; two steps give 120,000 samples of 2 bytes.
    const QByteArray w = MakeToneWav({{0, 2'000'000'000}, {0, 2'000'000'000}}, 1000);
    EXPECT_EQ(u32(w, 40), quint32(120'000 * 2));   // 60 s per step
}

TEST(TonePlay, ThePlayerHearsTheListAndItsFileGoesWhenItEnds)
{
    velmo::fixtures::ensureCoreApp();
    QTemporaryDir dir;
    const std::vector<ToneStep> list{{800, 40}, {0, 10}, {1200, 40}};
    const QString heard = dir.filePath(QStringLiteral("heard.wav"));
    ASSERT_TRUE(toneFiles().isEmpty());
    // The first player is missing; the next one is used.
    ASSERT_TRUE(PlayBeepList(list, {{QStringLiteral("velmo-no-such-player"), {}},
                                    shellPlayer(QStringLiteral("cp \"$0\" '%1'").arg(heard)).front()}));
    EXPECT_EQ(toneFiles().size(), 1);
    // The file lasts until the copying player exits, and the copy must equal a WAV built at the
    // default rate.
    ASSERT_TRUE(runUntil([] { return toneFiles().isEmpty(); }));
    QFile f(heard);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), MakeToneWav(list));

    // No player at all: refused, nothing left behind.
    EXPECT_FALSE(PlayBeepList(list, {{QStringLiteral("velmo-no-such-player"), {}}}));
    EXPECT_TRUE(toneFiles().isEmpty());
}

TEST(TonePlay, APlayerStillSoundingIsStoppedAndItsFileRemovedWithTheOwner)
{
    velmo::fixtures::ensureCoreApp();
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    auto owner = std::make_unique<QObject>();   // stands for the application object at exit
    // The pid is written to a .tmp file and then renamed, so the file never shows up half written;
    // exec keeps the same pid for sleep.
    ASSERT_TRUE(PlayBeepList({{440, 100}}, shellPlayer(QStringLiteral("echo $$ > '%1.tmp'; mv '%1.tmp' '%1'; exec sleep 600").arg(pidFile)),
                             owner.get()));
    ASSERT_TRUE(runUntil([&] { return QFile::exists(pidFile); }));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(toneFiles().size(), 1);
    // Destroying the owner must kill the player and delete the file at once, before any event loop
    // runs.
    owner.reset();
    EXPECT_TRUE(toneFiles().isEmpty());
    // kill with signal 0 fails only once the process is gone and reaped; an unreaped child would
    // still answer.
    EXPECT_NE(::kill(pid, 0), 0);   // ended and reaped
}
