#pragma once
// Channels and the two VFOs in the radio image: a used bitmap and two 64-byte slots per entry.
#include "link/ImageCodec.h"

namespace velmo {

constexpr std::uint32_t ChannelBitmapAddr = 0x24C1500;
// Main slot of entry i (0..4001); the second slot is 0x2000 above it.
constexpr std::uint32_t ChannelSlotAddr(std::uint32_t i) { return 0x800000 + (i / 128) * 0x40000 + (i % 128) * 64; }

void SetCommDataByChannel(ImageContext& ctx);
// Writes one record into the slots at address and address + 0x2000. Throws CodecOverflow
// when a field does not fit its bits.
void SetCommDataByCHData(MemoryImage& img, const CHData& r, std::uint32_t address);

void GetFreFromCommData(ImageContext& ctx);
// Fills r from the slots at address. False (r unchanged) when a frequency is not decimal BCD.
bool GetCHDataFromCommData(const MemoryImage& img, CHData& r, std::uint32_t address, ImageContext* trace = nullptr);

// Four bytes of BCD digits, first pair in the lowest byte; false when a digit is not decimal.
bool DecodeBCDFre8(const MemoryImage& img, std::uint32_t address, double* mhz);

} // namespace velmo
