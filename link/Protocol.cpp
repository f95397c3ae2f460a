/*
 * Builds the byte frames sent to the radio and checks the replies that come back. Command frames
 * are fixed byte strings. Block frames carry an opcode, a big-endian address, a length of 16 and,
 * for writes, the data, a checksum and 0x06. Reply checks test exact lengths and fixed marker
 * bytes, so a reply that arrives short or too long never matches.
 */
#include "link/Protocol.h"
#include "platform/CodePage.h"

namespace velmo {

namespace {
// Appends the address high byte first, so 0x2FA0020 becomes 02 FA 00 20.
void putAddress(Bytes& f, std::uint32_t a)
{
    f.push_back(static_cast<std::uint8_t>(a >> 24));
    f.push_back(static_cast<std::uint8_t>(a >> 16));
    f.push_back(static_cast<std::uint8_t>(a >> 8));
    f.push_back(static_cast<std::uint8_t>(a));
}
} // namespace

std::uint8_t BlockChecksum(const std::uint8_t* bytes, std::size_t first, std::size_t last)
{
    unsigned sum = 0;
    // Both ends are inclusive. For a 24-byte block frame the range 1..21 covers the 4 address
    // bytes, the length byte and the 16 data bytes, and leaves out the opcode.
    for (std::size_t i = first; i <= last; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes ProgramFrame() { return Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}; }
Bytes ModelQueryFrame() { return Bytes{0x02}; }
Bytes EndFrame() { return Bytes{'E', 'N', 'D'}; }

Bytes ReadBlockFrame(std::uint32_t address)
{
    // 'R' plus the address plus the length makes a 6-byte request, and the radio answers with a
    // 24-byte block reply.
    Bytes f{0x52};
    putAddress(f, address);
    f.push_back(0x10);
    return f;
}

Bytes WriteBlockFrame(std::uint32_t address, const std::uint8_t* data16)
{
    Bytes f{0x57};
    f.reserve(BlockReplyLen);
    putAddress(f, address);
    f.push_back(0x10);
    f.insert(f.end(), data16, data16 + BlockSize);
    // The frame now holds 22 bytes, and this checksum plus the 0x06 brings it to 24, the same
    // shape as a block reply.
    f.push_back(BlockChecksum(f.data(), 1, 21));
    f.push_back(Ack);
    return f;
}

Bytes WriteBlockFrame(std::uint32_t address, const MemoryImage& image)
{
    std::uint8_t d[BlockSize];
    image.read(address, d, BlockSize);
    return WriteBlockFrame(address, d);
}

bool IsProgramModeAck(const std::uint8_t* reply, std::size_t n)
{
    return n == ProgramReplyLen && reply[2] == Ack;
}

std::optional<ModelReply> ParseModelReply(const std::uint8_t* r, std::size_t n)
{
    // Only a 16-byte reply that starts with 0x49 and ends with 0x06 counts, and anything else is
    // not a model reply.
    if (n != ModelReplyLen || r[0] != 0x49 || r[15] != Ack) return std::nullopt;
    ModelReply m;
    QByteArray model;
    // The model text stops at its first 0x00 or 0xFF, while the version below only skips those
    // bytes.
    for (int i = 1; i <= 7 && r[i] != 0x00 && r[i] != 0xFF; ++i) model.append(static_cast<char>(r[i]));
    m.model = codepage::fromSystemAnsi(model);
    m.bandMode = r[8];
    QByteArray ver;
    for (int i = 9; i <= 12; ++i)
        if (r[i] != 0x00 && r[i] != 0xFF) ver.append(static_cast<char>(r[i]));
    m.version = codepage::fromSystemAnsi(ver);
    return m;
}

std::uint32_t BlockReplyAddress(const std::uint8_t* r)
{
    return (std::uint32_t(r[1]) << 24) | (std::uint32_t(r[2]) << 16) | (std::uint32_t(r[3]) << 8) | r[4];
}

bool IsBlockReply(const std::uint8_t* r, std::size_t n, std::uint32_t expectedAddress)
{
    return n == BlockReplyLen && r[0] == 0x57 && BlockReplyAddress(r) == expectedAddress && r[5] == 16 &&
           BlockChecksum(r, 1, 21) == r[22] && r[23] == Ack;
}

void StoreBlockReply(MemoryImage& image, const std::uint8_t* r, std::size_t n)
{
    if (n < 6) return;
    const std::uint32_t a = BlockReplyAddress(r);
    // The copy is bounded by both the declared length and the bytes actually present, so a short
    // reply stores only what arrived.
    const std::size_t len = std::min<std::size_t>(r[5], n - 6);
    for (std::size_t i = 0; i < len; ++i) {
        // The sum is done in 64 bits so that an address near the top cannot wrap around to the
        // start of the image.
        const std::uint64_t at = std::uint64_t(a) + i;
        if (at < MemoryImage::Size) image.set(static_cast<std::uint32_t>(at), r[6 + i]);
    }
}

std::vector<int> CheckRadioModel(const ModelReply& reply, bool isWrite, int codeplugBandMode)
{
    std::vector<int> keys;
    // The version is tested only when the model matches, so the list holds at most two keys.
    if (reply.model != QLatin1String("VELMO")) keys.push_back(99107);
    else if (reply.version != QLatin1String("V100")) keys.push_back(99110);
    if (isWrite && reply.bandMode != codeplugBandMode) keys.push_back(99111);
    return keys;
}

QString FrameLogLine(const std::uint8_t* bytes, std::size_t n, bool received)
{
    static const char hex[] = "0123456789ABCDEF";
    QString s = received ? QStringLiteral("PC Rx:") : QStringLiteral("PC Tx:");
    // Each byte takes three characters, so 06 FF received gives "PC Rx:06 FF ".
    s.reserve(6 + 3 * static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        s += QLatin1Char(hex[bytes[i] >> 4]);
        s += QLatin1Char(hex[bytes[i] & 15]);
        s += QLatin1Char(' ');
    }
    return s;
}

} // namespace velmo
