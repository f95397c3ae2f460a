/*
 * Renders a tone list into a 16-bit mono WAV image and plays it by writing it to a temporary file
 * and starting the first desktop player found; a Playback object, parented to an owner, ties the
 * file's lifetime to the player process and deletes itself when the process finishes.
 */
#include "platform/Tone.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmo::tone {

namespace {
// Writes v as two little-endian bytes, the byte order WAV headers use.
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
        // Each step is limited by what remains of the total; for example after 590 s, a 30 s step
        // is cut to 10 s and the loop then stops.
        const qint64 ms = std::clamp<qint64>(s.durationMs, 0, std::min(MaxStepMs, MaxTotalMs - totalMs));
        totalMs += ms;
        // Example: 100 ms at 22050 Hz gives 2205 samples, 4410 bytes, appended as zeros so pauses
        // need no writing.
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
    // The RIFF size counts everything after its own field: the 36 header bytes beyond it plus the
    // PCM data.
    put32(w, quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    put32(w, 16);
    put16(w, 1);                 // PCM
    put16(w, 1);                 // mono
    put32(w, quint32(sampleRate));
    // Byte rate of two bytes per mono sample; the next two fields are a block alignment of 2 and
    // 16 bits per sample.
    put32(w, quint32(sampleRate * 2));
    put16(w, 2);
    put16(w, 16);
    w.append("data");
    put32(w, quint32(pcm.size()));
    w.append(pcm);
    return w;
}

std::vector<Player> DesktopPlayers()
{
    return {{QStringLiteral("pw-play"), {}}, {QStringLiteral("paplay"), {}}, {QStringLiteral("aplay"), {QStringLiteral("-q")}}};
}

namespace {
// One playback: the player and the file it reads, which goes with it.
class Playback : public QObject {
public:
    explicit Playback(QObject* owner)
        : QObject(owner)
        , file_(QDir::tempPath() + QStringLiteral("/velmo-tone-%1-XXXXXX.wav").arg(QCoreApplication::applicationPid()))
    {
    }
    ~Playback() override
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    bool write(const QByteArray& wav)
    {
        // Opening creates the uniquely named file; a short write or a failed flush reports false.
        if (!file_.open() || file_.write(wav) != wav.size() || !file_.flush()) return false;
        file_.close();   // the name stays taken until the object goes
        return true;
    }
    bool start(const std::vector<Player>& players)
    {
        for (const Player& p : players) {
            const QString exe = QStandardPaths::findExecutable(p.program);
            if (exe.isEmpty()) continue;
            process_.setProgram(exe);
            process_.setArguments(QStringList(p.arguments) << file_.fileName());
            process_.setStandardInputFile(QProcess::nullDevice());
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.setStandardErrorFile(QProcess::nullDevice());
            process_.start();
            if (!process_.waitForStarted()) continue;
            // The process ending schedules the Playback's deletion, which removes the file;
            // deleteLater needs the event loop to run.
            connect(&process_, &QProcess::finished, this, &QObject::deleteLater);
            return true;
        }
        return false;
    }

private:
    QTemporaryFile file_;   // removed with the object
    QProcess process_;
};
} // namespace

bool PlayBeepList(const std::vector<ToneStep>& list, const std::vector<Player>& players, QObject* owner)
{
    if (!owner) owner = QCoreApplication::instance();
    if (!owner) return false;
    auto* playback = new Playback(owner);
    // On failure the object is deleted at once, removing any file already written.
    if (!playback->write(MakeToneWav(list)) || !playback->start(players)) {
        delete playback;
        return false;
    }
    return true;
}

} // namespace velmo::tone
