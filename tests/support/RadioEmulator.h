#pragma once
// An emulated radio on a pseudo-terminal: it answers every frame of the programming
// protocol from its own memory image, and can be told to misbehave (drop, split or
// corrupt replies, answer for another address, stop answering). Tests and benchmarks
// open its device name with the program's real serial port.
#include "link/MemoryImage.h"
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace velmo {

class RadioEmulator {
public:
    enum class Fault { Drop, Split, BadChecksum, OtherAddress };

    RadioEmulator();
    ~RadioEmulator();
    RadioEmulator(const RadioEmulator&) = delete;
    RadioEmulator& operator=(const RadioEmulator&) = delete;

    // Opens the pseudo-terminal and starts answering. False when no pty could be made.
    bool start();
    void stop();
    QString deviceName() const { return device_; }

    // Identity reported by the model reply.
    void setModel(const QByteArray& m) { std::lock_guard l(mu_); model_ = m; }
    void setVersion(const QByteArray& v) { std::lock_guard l(mu_); version_ = v; }
    void setBandMode(int b) { std::lock_guard l(mu_); band_ = b; }
    // Three bytes ending in 0x06.
    void setProgramAck(std::uint8_t a, std::uint8_t b) { std::lock_guard l(mu_); ack_[0] = a; ack_[1] = b; }

    // Faults, applied to the next replies in order: each entry hits one reply.
    // `afterFrames` skips that many frames first (counted from the call).
    void injectFault(Fault f, int afterFrames = 0);
    // Frames whose first byte is `lead` (for example 'R') get the fault; 0 = any frame.
    void injectFaultOn(std::uint8_t lead, Fault f, int afterMatches = 0);
    // Stops answering anything after this many more frames (0 = at once); -1 answers again.
    void stopAnsweringAfter(int frames) { stopAfter_ = frames; }
    // Holds every reply for its wire time at 921600 baud 8N1 (10 bits a byte).
    void setWireDelay(bool on) { wireDelay_ = on; }
    // Right after answering this many more frames the radio is unplugged: its side of the
    // line closes.
    void unplugAfter(int frames) { unplugAfter_ = frames; }

    // What a factory-fresh radio holds: the talk-group bitmap set (every position free),
    // the other bitmaps clear, the flag bytes 0xFF and the contact header erased (top bit set).
    void factoryFresh();

    // The radio's memory; lock while the emulator runs.
    MemoryImage& image() { return image_; }
    std::mutex& mutex() { return mu_; }

    // Keeps a copy of every frame received from now on (off by default: benchmarks).
    void recordFrames(bool on) { std::lock_guard l(mu_); record_ = on; frameLog_.clear(); }
    std::vector<std::vector<std::uint8_t>> receivedFrames() { std::lock_guard l(mu_); return frameLog_; }

    // Counters for tests.
    int framesReceived() const { return frames_; }
    int programCount() const { return programs_; }
    int blockReads() const { return reads_; }
    int blockWrites() const { return writes_; }
    bool inProgramMode() const { return programMode_; }

private:
    struct PendingFault {
        std::uint8_t lead;
        Fault fault;
        int skip;
    };
    void loop();
    void handleFrame(const std::vector<std::uint8_t>& f);
    void reply(std::vector<std::uint8_t> r, std::uint8_t lead);
    void writeAll(const std::uint8_t* p, std::size_t n);

    int master_ = -1, slave_ = -1;
    int wakePipe_[2] = {-1, -1};
    QString device_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mu_;
    MemoryImage image_;
    QByteArray model_ = "VELMO", version_ = "V100";
    int band_ = 0;
    std::uint8_t ack_[3] = {0x50, 0x47, 0x06};
    std::deque<PendingFault> faults_;
    bool record_ = false;
    std::vector<std::vector<std::uint8_t>> frameLog_;
    std::atomic<int> stopAfter_{-1};
    std::atomic<bool> wireDelay_{false};
    std::atomic<int> unplugAfter_{-1};
    std::atomic<int> frames_{0}, programs_{0}, reads_{0}, writes_{0};
    std::atomic<bool> programMode_{false};
};

} // namespace velmo
