#pragma once
// Frames of the programming protocol, their checksum and the recognition of replies.
// Addresses in frames are big-endian; the radio does not echo what it receives.
#include "link/MemoryImage.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmo {

using Bytes = std::vector<std::uint8_t>;

constexpr int ProgramReplyLen = 3;
constexpr int ModelReplyLen = 16;
constexpr int BlockReplyLen = 24;
constexpr int AckReplyLen = 1;
constexpr std::uint8_t Ack = 0x06;
constexpr std::uint32_t BlockSize = 16;
constexpr std::uint32_t InfoLineAddr = 0x2FA0020;   // radio information line (programming password)
constexpr int RecvBufSize = 128;

// Low 8 bits of the sum of bytes[first..last].
std::uint8_t BlockChecksum(const std::uint8_t* bytes, std::size_t first, std::size_t last);

Bytes ProgramFrame();                 // "PROGRAM"
Bytes ModelQueryFrame();              // 0x02
Bytes EndFrame();                     // "END"
Bytes ReadBlockFrame(std::uint32_t address);
Bytes WriteBlockFrame(std::uint32_t address, const std::uint8_t* data16);
// A write frame (and a block reply) for the 16 image bytes at address.
Bytes WriteBlockFrame(std::uint32_t address, const MemoryImage& image);

// The program-mode acknowledgement is two radio-specific bytes and 0x06. Their value is
// not documented to us, so any three bytes ending in 0x06 are taken as the acknowledgement;
// this is the one place that decides it.
bool IsProgramModeAck(const std::uint8_t* reply, std::size_t n);

struct ModelReply {
    QString model;      // up to 7 characters, ends at the first 0x00 or 0xFF
    int bandMode = 0;   // byte 8
    QString version;    // bytes 9-12 without 0x00 and 0xFF
};
std::optional<ModelReply> ParseModelReply(const std::uint8_t* reply, std::size_t n);

// Exactly 24 bytes, 'W', the expected address, length 16, right checksum, 0x06.
bool IsBlockReply(const std::uint8_t* reply, std::size_t n, std::uint32_t expectedAddress);
std::uint32_t BlockReplyAddress(const std::uint8_t* reply);
// Stores the data bytes of a block reply into the image; bytes outside the image are skipped.
void StoreBlockReply(MemoryImage& image, const std::uint8_t* reply, std::size_t n);

// Text keys (section OTHER) of the model check: 99107 wrong model, 99110 wrong version,
// 99111 wrong band for a write. Empty when the radio may be programmed.
std::vector<int> CheckRadioModel(const ModelReply& reply, bool isWrite, int codeplugBandMode);

// "PC Tx:"/"PC Rx:" followed by every byte as two hex digits and a space.
QString FrameLogLine(const std::uint8_t* bytes, std::size_t n, bool received);

} // namespace velmo
