/*
 * Emulates a radio on a pseudo-terminal for tests. start opens a raw pty pair and a wake pipe,
 * then a background thread reads the master side, cuts the bytes into frames by their lead byte
 * and answers each one. The memory image, frame log and fault queue are shared with test-thread
 * calls under mu_. A session must begin with "PROGRAM": identification, read and write frames are
 * ignored before it and after "END". Faults that tests queue alter or withhold later replies.
 */
#include "tests/support/RadioEmulator.h"
#include "model/Records.h"
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace velmo {

namespace {
std::uint8_t checksum(const std::vector<std::uint8_t>& f, std::size_t first, std::size_t last)
{
    unsigned s = 0;
    for (std::size_t i = first; i <= last; ++i) s += f[i];
    return static_cast<std::uint8_t>(s);
}

// Length of the frame that starts with this byte; 0 for a byte that starts none.
std::size_t frameLength(std::uint8_t lead)
{
    // 'P' and 'E' lengths fit "PROGRAM" and "END"; 'R' is the lead, four address bytes and a
    // length byte.
    switch (lead) {
    case 'P': return 7;
    case 0x02: return 1;
    case 'R': return 6;
    case 'W': return 24;
    case 'E': return 3;
    default: return 0;
    }
}
} // namespace

RadioEmulator::RadioEmulator() = default;
RadioEmulator::~RadioEmulator() { stop(); }

bool RadioEmulator::start()
{
    termios tio{};
    cfmakeraw(&tio);
    char name[256] = {};
    // Raw termios lets bytes pass untranslated; name receives the slave device path that the
    // program under test opens.
    if (openpty(&master_, &slave_, name, &tio, nullptr) != 0) return false;
    device_ = QString::fromLocal8Bit(name);
    // The pipe is how stop wakes the poll in loop; on failure stop closes the pty descriptors, and
    // no thread is joinable yet.
    if (pipe(wakePipe_) != 0) {
        stop();
        return false;
    }
    running_ = true;
    thread_ = std::thread([this] { loop(); });
    return true;
}

void RadioEmulator::stop()
{
    // exchange writes at most one wake byte, so a second stop (the destructor after an explicit
    // stop) only finds descriptors already set to -1.
    if (running_.exchange(false)) {
        const char c = 0;
        [[maybe_unused]] auto w = ::write(wakePipe_[1], &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    // loop's unplug path may already have closed master_ and set it to -1, which the check skips.
    for (int* fd : {&master_, &slave_, &wakePipe_[0], &wakePipe_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void RadioEmulator::factoryFresh()
{
    std::lock_guard l(mu_);
    image_.clear();
    image_.fill(0x2640000, 0xFF, 1251);     // talk-group bitmap: bit set = free
    image_.fill(0x2900100, 0xFF, CBCount);  // address-book flags
    image_.fill(0x1640800, 0xFF, SMSCount); // message flags
    image_.fill(0x4840000, 0xFF, 8);        // contact header: count and end address erased
}

// Lead 0 makes the fault match a reply to any frame in reply.
void RadioEmulator::injectFault(Fault f, int afterFrames) { injectFaultOn(0, f, afterFrames); }

void RadioEmulator::injectFaultOn(std::uint8_t lead, Fault f, int afterMatches)
{
    std::lock_guard l(mu_);
    faults_.push_back({lead, f, afterMatches});
}

void RadioEmulator::writeAll(const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(master_, p, n);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void RadioEmulator::loop()
{
    std::vector<std::uint8_t> pending;
    std::uint8_t buf[4096];
    while (running_) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Any event on the wake pipe ends the loop, even with master data still waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) {
            // The slave side is closed between transfers: wait for it to be opened again.
            if (fds[0].revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        pending.insert(pending.end(), buf, buf + n);
        // Frames are recognised by their first byte; a stray byte is skipped.
        for (;;) {
            if (pending.empty()) break;
            const std::size_t len = frameLength(pending[0]);
            if (len == 0) {
                pending.erase(pending.begin());
                continue;
            }
            // A partial frame stays in pending until more bytes arrive.
            if (pending.size() < len) break;
            std::vector<std::uint8_t> f(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(len));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(len));
            handleFrame(f);
            // A positive unplugAfter_ counts handled frames down: with 3, master closes right
            // after the third frame's reply is written.
            if (unplugAfter_.load() > 0 && --unplugAfter_ == 0) {
                ::close(master_);   // the program's side now reads end of file or EIO
                master_ = -1;
                return;
            }
        }
    }
}

void RadioEmulator::handleFrame(const std::vector<std::uint8_t>& f)
{
    ++frames_;
    {
        std::lock_guard l(mu_);
        if (record_) frameLog_.push_back(f);
    }
    // 0 means frames are still counted and logged but never handled; a negative value means no
    // limit; n handles n more frames, including ones later refused.
    const int s = stopAfter_.load();
    if (s == 0) return;
    if (s > 0) stopAfter_ = s - 1;

    std::vector<std::uint8_t> r;
    switch (f[0]) {
    case 'P':
        // A 'P' frame with other bytes gets no reply.
        if (std::string(f.begin(), f.end()) != "PROGRAM") return;
        ++programs_;
        programMode_ = true;
        r.assign(ack_, ack_ + 3);
        break;
    case 0x02: {
        if (!programMode_) return;
        std::lock_guard l(mu_);
        // Ident reply: 0x49, model in bytes 1..7, band in byte 8, version in bytes 9..12, zero in
        // bytes 13 and 14, and 0x06 last.
        r.assign(16, 0x00);
        r[0] = 0x49;
        for (int i = 0; i < 7 && i < model_.size(); ++i) r[1 + i] = static_cast<std::uint8_t>(model_[i]);
        r[8] = static_cast<std::uint8_t>(band_);
        for (int i = 0; i < 4 && i < version_.size(); ++i) r[9 + i] = static_cast<std::uint8_t>(version_[i]);
        r[15] = 0x06;
        break;
    }
    case 'R': {
        if (!programMode_ || f[5] != 0x10) return;
        ++reads_;
        // Big-endian address; bytes 01 64 08 00 give 0x1640800.
        const std::uint32_t a = (std::uint32_t(f[1]) << 24) | (f[2] << 16) | (f[3] << 8) | f[4];
        r.assign(24, 0);
        r[0] = 'W';
        std::copy(f.begin() + 1, f.begin() + 6, r.begin() + 1);
        {
            std::lock_guard l(mu_);
            // A block that would end past MemoryImage::Size is answered with zero data.
            if (a + 16 <= MemoryImage::Size) image_.read(a, r.data() + 6, 16);
        }
        r[22] = checksum(r, 1, 21);
        r[23] = 0x06;
        break;
    }
    case 'W': {
        // A malformed or mis-summed write frame is dropped silently, so the program sees no
        // acknowledgement.
        if (!programMode_ || f[5] != 0x10 || f[23] != 0x06 || checksum(f, 1, 21) != f[22]) return;
        ++writes_;
        const std::uint32_t a = (std::uint32_t(f[1]) << 24) | (f[2] << 16) | (f[3] << 8) | f[4];
        {
            std::lock_guard l(mu_);
            // An out-of-range write is acknowledged but not stored.
            if (a + 16 <= MemoryImage::Size) image_.write(a, f.data() + 6, 16);
        }
        r = {0x06};
        break;
    }
    case 'E':
        if (std::string(f.begin(), f.end()) != "END") return;
        programMode_ = false;
        r = {0x06};
        break;
    default:
        return;
    }
    reply(std::move(r), f[0]);
}

void RadioEmulator::reply(std::vector<std::uint8_t> r, std::uint8_t lead)
{
    std::optional<Fault> fault;
    {
        std::lock_guard l(mu_);
        // Only the first matching fault is considered; a positive skip is decremented and spares
        // this reply, so skip 2 hits the third matching reply.
        for (auto it = faults_.begin(); it != faults_.end(); ++it) {
            if (it->lead != 0 && it->lead != lead) continue;
            if (it->skip > 0) {
                --it->skip;
                break;
            }
            fault = it->fault;
            faults_.erase(it);
            break;
        }
    }
    // Spins for the line time; a 24-byte reply waits 24*10*1e9/921600, about 260416 ns.
    if (wireDelay_) {
        // 10 bit times a byte at 921600 baud.
        const auto ns = std::chrono::nanoseconds(static_cast<long long>(r.size()) * 10 * 1000000000LL / 921600);
        const auto until = std::chrono::steady_clock::now() + ns;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    if (fault) {
        switch (*fault) {
        case Fault::Drop: return;
        case Fault::BadChecksum:
            // In a 24-byte reply this is the checksum; in the 16-byte ident it is byte 14; a
            // one-byte ack is left unchanged.
            if (r.size() >= 2) r[r.size() - 2] ^= 0x5A;
            break;
        case Fault::OtherAddress:
            if (r.size() == 24) {
                // Only the address is wrong, because the checksum is recomputed: a block at
                // 0x1640800 comes back labelled 0x1640810.
                r[4] = static_cast<std::uint8_t>(r[4] + 0x10);
                r[22] = checksum(r, 1, 21);
            }
            break;
        case Fault::Split: {
            // A 24-byte reply goes out as 12 bytes, a 5 ms pause, then 12; a one-byte ack writes
            // nothing first, then the whole byte.
            const std::size_t half = r.size() / 2;
            writeAll(r.data(), half);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            writeAll(r.data() + half, r.size() - half);
            return;
        }
        }
    }
    writeAll(r.data(), r.size());
}

} // namespace velmo
