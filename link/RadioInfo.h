#pragma once
// The radio's 256-byte information block (serial number, dates, dealer texts).
#include "model/Records.h"
#include <cstddef>
#include <cstdint>

namespace velmo {
class MemoryImage;

namespace radioinfo {
constexpr std::uint32_t InfoBlockAddr = 0x2FA0000;
constexpr std::size_t InfoBlockSize = 256;
// The 16-byte line that carries the programming password.
constexpr std::uint32_t InfoLineAddr = 0x2FA0020;
} // namespace radioinfo

// Decodes a 256-byte information block (byte 0 = radio address 0x2FA0000) into info.
// Fields the block does not carry keep their values. Texts are in the system code page.
void DecodeLocalInfo(const std::uint8_t* block, LocalInfoData& info);
// The same, from the memory image after a radio-information read.
void GetLocalInfoFromCommData(const MemoryImage& image, LocalInfoData& info);

} // namespace velmo
