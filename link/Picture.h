#pragma once
// The radio's pictures: 160 x 128 pixels of RGB565, stored column by column, high byte
// first (40,960 bytes). The boot picture and the two standby pictures each have a buffer
// of their own, so a window can only ever send the picture it shows.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace velmo::picture {

constexpr int Width = 160;
constexpr int Height = 128;
constexpr int ByteCount = Width * Height * 2;   // 40,960
constexpr int BlockSize = 16;
constexpr int BlockCount = ByteCount / BlockSize;   // 2,560

using PictureBytes = std::array<std::uint8_t, ByteCount>;

enum class PicKind { Boot = 0, Standby1 = 1, Standby2 = 2 };
constexpr int PicKindCount = 3;

// Radio address of a picture.
constexpr std::uint32_t PicBaseAddr(PicKind k)
{
    switch (k) {
    case PicKind::Boot: return 0x2AC0000;
    case PicKind::Standby1: return 0x2B00000;
    case PicKind::Standby2: return 0x2B80000;
    }
    return 0x2AC0000;
}

// Byte offset of pixel (x, y) in the radio format.
constexpr int PixelOffset(int x, int y) { return (x * Height + y) * 2; }

constexpr std::uint16_t ToRgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The low bits are not refilled: a 5-bit level r shows as 8r, a 6-bit level g as 4g.
constexpr Rgb FromRgb565(std::uint16_t v)
{
    return Rgb{static_cast<std::uint8_t>(8 * (v >> 11)), static_cast<std::uint8_t>(4 * ((v >> 5) & 63)),
               static_cast<std::uint8_t>(8 * (v & 31))};
}

void SetPixel(PictureBytes& p, int x, int y, Rgb c);
Rgb GetPixel(const PictureBytes& p, int x, int y);

// A source picture as rows of blue, green, red (and, with 4 bytes per pixel, a fourth
// byte), top row first; the layout the platform's picture loader hands over.
struct SourcePixels {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;        // 3 or 4
    int bytesPerLine = 0;
    const std::uint8_t* data = nullptr;
};

// Area shared by source pixel (i, j) and the rectangle [left, right] x [top, bottom].
double PixelOverlapArea(double i, double j, double left, double right, double top, double bottom);

// Pictures above this many pixels are refused before they are decoded: a small file
// may declare a huge picture, and resampling it would hold the program for seconds.
constexpr long long MaxPicturePixels = 50'000'000;

// Area-weighted resampling of the source to 160 x 128. Fills the radio bytes and, when
// display is given, the 160 x 128 display pixels (bytesPerPixel of the source per pixel,
// rows top to bottom). A target pixel that no source pixel overlaps (sources narrower or
// lower than the target) takes the nearest source pixel. False for an empty source or
// one above MaxPicturePixels.
bool ResamplePicture(const SourcePixels& src, PictureBytes& out, std::vector<std::uint8_t>* display = nullptr);

// Raw .bin picture files.
enum class BinResult {
    Ok,
    NoFile,     // missing file or no name: ends without a message
    Bad,        // shorter than a picture or unreadable: text 99113
};
// Reads the first 40,960 bytes; the buffer is left as it was unless the whole read succeeds.
BinResult OpenPicBinFile(const QString& path, PictureBytes& out);
// Writes the picture through a temporary file that replaces the target when complete.
BinResult SavePicBinFile(const QString& path, const PictureBytes& in);

// Picture transfer progress: offset / 40,960 x 100 rounded half to even, at most 100.
int PicTransferPercent(int offset);

// Per-kind buffers and "this window has a picture" flags for the whole run.
struct PictureStore {
    std::array<PictureBytes, PicKindCount> bytes{};
    std::array<bool, PicKindCount> loaded{};
    PictureBytes& of(PicKind k) { return bytes[static_cast<int>(k)]; }
    const PictureBytes& of(PicKind k) const { return bytes[static_cast<int>(k)]; }
    bool isLoaded(PicKind k) const { return loaded[static_cast<int>(k)]; }
    void setLoaded(PicKind k) { loaded[static_cast<int>(k)] = true; }
};

} // namespace velmo::picture
