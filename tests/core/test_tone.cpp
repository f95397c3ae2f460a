#include "platform/Tone.h"
#include <gtest/gtest.h>

using namespace velmo::tone;

namespace {
qint16 sample(const QByteArray& w, int i)
{
    return static_cast<qint16>(static_cast<quint8>(w[44 + 2 * i]) | (static_cast<quint8>(w[45 + 2 * i]) << 8));
}
quint32 u32(const QByteArray& w, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<quint8>(w[at + i]);
    return v;
}
} // namespace

TEST(ToneWav, PausesAreSilentAndTonesSound)
{
    const int rate = 8000;
    const QByteArray w = MakeToneWav({{0, 500}, {50, 250}, {1000, 0}, {440, -5}}, rate);
    ASSERT_EQ(w.left(4), "RIFF");
    EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(w, 24), quint32(rate));
    EXPECT_EQ(u32(w, 40), quint32((4000 + 2000) * 2));           // data bytes
    EXPECT_EQ(u32(w, 4), quint32(w.size() - 8));
    bool silent = true;
    for (int i = 0; i < 4000; ++i) silent = silent && sample(w, i) == 0;
    EXPECT_TRUE(silent);
    int peak = 0;
    for (int i = 4000; i < 6000; ++i) peak = std::max(peak, std::abs(int(sample(w, i))));
    EXPECT_GT(peak, 10000);                                         // 50 Hz sounds
    EXPECT_EQ(MakeToneWav({{49, 100}}, rate).mid(44).count('\0'), 1600);   // 49 Hz is a pause
}

TEST(ToneWav, HugeDurationsAreCapped)
{
    const QByteArray w = MakeToneWav({{0, 2'000'000'000}, {0, 2'000'000'000}}, 1000);
    EXPECT_EQ(u32(w, 40), quint32(120'000 * 2));   // 60 s per step
}
