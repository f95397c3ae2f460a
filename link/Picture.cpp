/*
 * Converts pictures between 8-bit colour and the radio's RGB565 byte layout, resamples a source
 * picture to 160 x 128, reads and writes raw .bin picture files, and turns a transfer offset into
 * a percentage. ResamplePicture takes blue-green-red source rows. It averages them over the area
 * each target pixel covers, with the weights built one axis at a time by spans, and stores every
 * result pixel through SetPixel. The file functions move exactly ByteCount bytes, and the output
 * buffer changes only when a whole read succeeds.
 */
#include "link/Picture.h"
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace velmo::picture {

// Packs the colour to 16 bits and stores it high byte first. For example, pure red (255, 0, 0)
// becomes 0xF800, stored as the bytes F8 then 00.
void SetPixel(PictureBytes& p, int x, int y, Rgb c)
{
    const std::uint16_t v = ToRgb565(c.r, c.g, c.b);
    const int o = PixelOffset(x, y);
    p[o] = static_cast<std::uint8_t>(v >> 8);
    p[o + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

// Reassembles the two bytes in the order SetPixel wrote them. The low bits are lost, so a stored
// 255 red reads back as 248.
Rgb GetPixel(const PictureBytes& p, int x, int y)
{
    const int o = PixelOffset(x, y);
    return FromRgb565(static_cast<std::uint16_t>(p[o] << 8 | p[o + 1]));
}

// Source pixel (i, j) covers i ± 0.5 by j ± 0.5. The area is zero when the two rectangles do not
// meet, and otherwise it is the product of the clipped widths.
double PixelOverlapArea(double i, double j, double left, double right, double top, double bottom)
{
    if (i - 0.5 >= right || i + 0.5 <= left || j - 0.5 >= bottom || j + 0.5 <= top) return 0;
    return (std::min(right, i + 0.5) - std::max(i - 0.5, left)) *
           (std::min(bottom, j + 0.5) - std::max(j - 0.5, top));
}

namespace {
// The source pixels (along one axis) that target pixel T covers, with the length each
// shares with it. A pixel's area share is the product of its two lengths, so the sums
// can be taken one axis at a time: a huge picture costs one pass over its pixels.
struct Span {
    int first = 0;
    std::vector<double> w;
    double total = 0;
};
// Target pixel T covers source coordinates (T ± 0.5) * scale. With W 320 (scale 2), T 0 spans -1
// to 1: pixel 0 gets 1, pixel 1 gets 0.5 and pixel 2 gets 0, so the total is 1.5. The candidate
// range reaches one pixel past trunc(hi) and is clipped to 0..n-1, so pixels that fall just
// outside get a zero weight rather than being missed.
std::vector<Span> spans(int n, int targets, double scale)
{
    std::vector<Span> out(static_cast<std::size_t>(targets));
    for (int T = 0; T < targets; ++T) {
        const double lo = (T - 0.5) * scale, hi = (T + 0.5) * scale;
        Span& s = out[static_cast<std::size_t>(T)];
        const int a = std::max(0, static_cast<int>(std::trunc(lo)));
        const int b = std::min(n - 1, static_cast<int>(std::trunc(hi)) + 1);
        s.first = a;
        for (int i = a; i <= b; ++i) {
            const double w = (i - 0.5 >= hi || i + 0.5 <= lo) ? 0.0 : std::min(hi, i + 0.5) - std::max(i - 0.5, lo);
            s.w.push_back(w);
            s.total += w;
        }
    }
    return out;
}
} // namespace

bool ResamplePicture(const SourcePixels& src, PictureBytes& out, std::vector<std::uint8_t>* display)
{
    const int W = src.width, H = src.height, bpp = src.bytesPerPixel;
    // The row stride must hold at least W pixels, and only 3- or 4-byte pixels are accepted, so
    // each channel fits the four accumulator slots per pixel.
    if (W <= 0 || H <= 0 || !src.data || (bpp != 3 && bpp != 4) || src.bytesPerLine < W * bpp) return false;
    if (static_cast<long long>(W) * H > MaxPicturePixels) return false;
    // The display buffer is zeroed to the target size in the source's pixel width before any pixel
    // is written.
    if (display) display->assign(static_cast<std::size_t>(Width) * Height * bpp, 0);

    const double sx = double(W) / Width, sy = double(H) / Height;
    auto pixel = [&](int i, int j) { return src.data + static_cast<std::size_t>(j) * src.bytesPerLine + i * bpp; };
    const std::vector<Span> cols = spans(W, Width, sx), rows = spans(H, Height, sy);

    // Holds four weighted channel sums per target pixel of the current row. It is cleared for each
    // target row and gathers the column sums of every source row the target row covers.
    std::vector<double> acc(static_cast<std::size_t>(Width) * 4);
    for (int Y = 0; Y < Height; ++Y) {
        const Span& ry = rows[static_cast<std::size_t>(Y)];
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::size_t dj = 0; dj < ry.w.size(); ++dj) {
            const double wy = ry.w[dj];
            if (wy <= 0) continue;
            const int j = ry.first + static_cast<int>(dj);
            // This source row's share of every target pixel of the row, then weighted.
            for (int X = 0; X < Width; ++X) {
                const Span& cx = cols[static_cast<std::size_t>(X)];
                double h[4] = {0, 0, 0, 0};
                for (std::size_t di = 0; di < cx.w.size(); ++di) {
                    const double wx = cx.w[di];
                    if (wx <= 0) continue;
                    const std::uint8_t* p = pixel(cx.first + static_cast<int>(di), j);
                    for (int k = 0; k < bpp; ++k) h[k] += p[k] * wx;
                }
                for (int k = 0; k < bpp; ++k) acc[static_cast<std::size_t>(X) * 4 + k] += h[k] * wy;
            }
        }
        for (int X = 0; X < Width; ++X) {
            // The area a target pixel shares with the source is the product of its column and row
            // totals, so dividing by it gives the weighted mean per channel.
            const double total = cols[static_cast<std::size_t>(X)].total * ry.total;
            std::uint8_t px[4] = {0, 0, 0, 0};
            if (total > 0) {
                for (int k = 0; k < bpp; ++k)
                    px[k] = static_cast<std::uint8_t>(
                        std::clamp(std::nearbyint(acc[static_cast<std::size_t>(X) * 4 + k] / total), 0.0, 255.0));
            } else {
                // A target pixel between source pixel centres of a smaller picture: no
                // source area overlaps it, so it takes the nearest source pixel.
                const int i = std::clamp(static_cast<int>(std::lround(X * sx)), 0, W - 1);
                // With W 1, target column 100 spans about 0.62 to 0.63, beyond pixel 0's edge at
                // 0.5, so it gets zero weight. lround(100 / 160) is 1, which is clamped to 0.
                const int j = std::clamp(static_cast<int>(std::lround(Y * sy)), 0, H - 1);
                std::copy_n(pixel(i, j), bpp, px);
            }
            if (display)
                std::copy_n(px, bpp, display->data() + (static_cast<std::size_t>(Y) * Width + X) * bpp);
            // The source bytes are in blue, green, red order, so they are swapped into Rgb. Any
            // fourth byte reaches only the display buffer.
            SetPixel(out, X, Y, Rgb{px[2], px[1], px[0]});
        }
    }
    return true;
}

BinResult OpenPicBinFile(const QString& path, PictureBytes& out)
{
    // An empty name and a missing file both give NoFile; an unopenable file or one shorter than a
    // picture gives Bad. Longer files are accepted, and the bytes past ByteCount are ignored.
    if (path.isEmpty()) return BinResult::NoFile;
    QFile f(path);
    if (!f.exists()) return BinResult::NoFile;
    if (!f.open(QIODevice::ReadOnly)) return BinResult::Bad;
    if (f.size() < ByteCount) return BinResult::Bad;
    PictureBytes tmp;
    // The read goes into a local buffer, so out stays unchanged on a short read.
    if (f.read(reinterpret_cast<char*>(tmp.data()), ByteCount) != ByteCount) return BinResult::Bad;
    out = tmp;
    return BinResult::Ok;
}

BinResult SavePicBinFile(const QString& path, const PictureBytes& in)
{
    if (path.isEmpty()) return BinResult::NoFile;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return BinResult::Bad;
    if (f.write(reinterpret_cast<const char*>(in.data()), ByteCount) != ByteCount) {
        // Discards the temporary file, so the existing target survives a failed write.
        f.cancelWriting();
        return BinResult::Bad;
    }
    return f.commit() ? BinResult::Ok : BinResult::Bad;
}

int PicTransferPercent(int offset)
{
    // nearbyint uses the current rounding mode, which by default rounds half to even. For example,
    // offset 20,480 gives 50. Negative offsets, such as the -16 before the first block, clamp to
    // 0.
    const double p = std::nearbyint(double(offset) / ByteCount * 100.0);
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

} // namespace velmo::picture
