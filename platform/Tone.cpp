#include "platform/Tone.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmo::tone {

namespace {
void put16(QByteArray& b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
} // namespace

QByteArray MakeToneWav(const std::vector<ToneStep>& list, int sampleRate)
{
    constexpr qint64 MaxStepMs = 60'000, MaxTotalMs = 600'000;
    QByteArray pcm;
    qint64 totalMs = 0;
    for (const ToneStep& s : list) {
        const qint64 ms = std::clamp<qint64>(s.durationMs, 0, std::min(MaxStepMs, MaxTotalMs - totalMs));
        totalMs += ms;
        const qint64 n = ms * sampleRate / 1000;
        const qsizetype at = pcm.size();
        pcm.resize(at + n * 2, 0);
        if (s.frequency > 49) {
            // A short fade at both ends keeps the steps free of clicks.
            const qint64 fade = std::min<qint64>(n / 2, sampleRate / 200);
            for (qint64 i = 0; i < n; ++i) {
                double a = 0.5;
                if (i < fade) a *= double(i) / fade;
                else if (n - i <= fade) a *= double(n - i) / fade;
                const int v = int(std::lround(a * 32767.0 *
                                              std::sin(2.0 * std::numbers::pi * s.frequency * double(i) / sampleRate)));
                pcm[at + 2 * i] = static_cast<char>(v & 0xFF);
                pcm[at + 2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
            }
        }
        if (totalMs >= MaxTotalMs) break;
    }
    QByteArray w;
    w.reserve(44 + pcm.size());
    w.append("RIFF");
    put32(w, quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    put32(w, 16);
    put16(w, 1);                 // PCM
    put16(w, 1);                 // mono
    put32(w, quint32(sampleRate));
    put32(w, quint32(sampleRate * 2));
    put16(w, 2);
    put16(w, 16);
    w.append("data");
    put32(w, quint32(pcm.size()));
    w.append(pcm);
    return w;
}

bool PlayBeepList(const std::vector<ToneStep>& list)
{
    const QString file = QDir::tempPath() + QStringLiteral("/velmo-tone-%1.wav").arg(QCoreApplication::applicationPid());
    QSaveFile f(file);
    const QByteArray wav = MakeToneWav(list);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size() || !f.commit()) return false;
    for (const char* player : {"pw-play", "paplay", "aplay"}) {
        const QString exe = QStandardPaths::findExecutable(QLatin1String(player));
        if (exe.isEmpty()) continue;
        QStringList args;
        if (QLatin1String(player) == QLatin1String("aplay")) args << QStringLiteral("-q");
        args << file;
        if (QProcess::startDetached(exe, args)) return true;
    }
    return false;
}

} // namespace velmo::tone
