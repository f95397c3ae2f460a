#pragma once
// Alert tones as generated audio: a tone list becomes a WAV image in memory, played by
// the desktop's sound player without blocking the window. No sound device: nothing is
// heard; no player: PlayBeepList says so to its caller.
#include <QByteArray>
#include <vector>

namespace velmo::tone {

struct ToneStep {
    int frequency;     // Hz; 49 or less is a pause
    int durationMs;    // negative counts as 0
};

// 16-bit mono PCM WAV of the list, played from the first step to the last. Steps are
// capped at 60 s each and 10 minutes in all.
QByteArray MakeToneWav(const std::vector<ToneStep>& list, int sampleRate = 22050);

// Starts playing and returns at once. False when no player could be started.
bool PlayBeepList(const std::vector<ToneStep>& list);

} // namespace velmo::tone
