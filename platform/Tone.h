#pragma once
// Alert tones as generated audio: a tone list becomes a WAV image in memory, played by
// the desktop's sound player without blocking the window. No sound device: nothing is
// heard; no player: PlayBeepList says so to its caller.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QObject;

namespace velmo::tone {

struct ToneStep {
    int frequency;     // Hz; 49 or less is a pause
    int durationMs;    // negative counts as 0
};

// 16-bit mono PCM WAV of the list, played from the first step to the last. Steps are
// capped at 60 s each and 10 minutes in all.
QByteArray MakeToneWav(const std::vector<ToneStep>& list, int sampleRate = 22050);

// A sound player: the program (by name or path) and the arguments before the file.
struct Player {
    QString program;
    QStringList arguments;
};
// The desktop's players, in the order they are tried.
std::vector<Player> DesktopPlayers();

// Starts playing and returns at once. False when no player could be started. The player
// reads a file velmo-tone-<pid>-*.wav in the temporary folder, which is removed when the
// player ends, or when `owner` goes (the application object: at exit; a player still
// sounding then is stopped). Needs a running event loop to see the player end.
bool PlayBeepList(const std::vector<ToneStep>& list, const std::vector<Player>& players = DesktopPlayers(),
                  QObject* owner = nullptr);

} // namespace velmo::tone
