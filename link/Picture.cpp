#include "link/Picture.h"
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace velmo::picture {

void SetPixel(PictureBytes& p, int x, int y, Rgb c)
{
    const std::uint16_t v = ToRgb565(c.r, c.g, c.b);
    const int o = PixelOffset(x, y);
    p[o] = static_cast<std::uint8_t>(v >> 8);
    p[o + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

Rgb GetPixel(const PictureBytes& p, int x, int y)
{
    const int o = PixelOffset(x, y);
    return FromRgb565(static_cast<std::uint16_t>(p[o] << 8 | p[o + 1]));
}

double PixelOverlapArea(double i, double j, double left, double right, double top, double bottom)
{
    if (i - 0.5 >= right || i + 0.5 <= left || j - 0.5 >= bottom || j + 0.5 <= top) return 0;
    return (std::min(right, i + 0.5) - std::max(i - 0.5, left)) *
           (std::min(bottom, j + 0.5) - std::max(j - 0.5, top));
}

bool ResamplePicture(const SourcePixels& src, PictureBytes& out, std::vector<std::uint8_t>* display)
{
    const int W = src.width, H = src.height, bpp = src.bytesPerPixel;
    if (W <= 0 || H <= 0 || !src.data || (bpp != 3 && bpp != 4) || src.bytesPerLine < W * bpp) return false;
    if (display) display->assign(static_cast<std::size_t>(Width) * Height * bpp, 0);

    const double sx = double(W) / Width, sy = double(H) / Height;
    auto pixel = [&](int i, int j) { return src.data + static_cast<std::size_t>(j) * src.bytesPerLine + i * bpp; };

    for (int X = 0; X < Width; ++X) {
        const double left = (X - 0.5) * sx, right = (X + 0.5) * sx;
        for (int Y = 0; Y < Height; ++Y) {
            const double top = (Y - 0.5) * sy, bottom = (Y + 0.5) * sy;
            double acc[4] = {0, 0, 0, 0};
            double total = 0;
            for (int i = static_cast<int>(std::trunc(left)); i <= static_cast<int>(std::trunc(right)) + 1; ++i) {
                if (i < 0 || i >= W) continue;
                for (int j = static_cast<int>(std::trunc(top)); j <= static_cast<int>(std::trunc(bottom)) + 1; ++j) {
                    if (j < 0 || j >= H) continue;
                    const double w = PixelOverlapArea(i, j, left, right, top, bottom);
                    if (w <= 0) continue;
                    total += w;
                    const std::uint8_t* p = pixel(i, j);
                    for (int k = 0; k < bpp; ++k) acc[k] += p[k] * w;
                }
            }
            std::uint8_t px[4] = {0, 0, 0, 0};
            if (total > 0) {
                for (int k = 0; k < bpp; ++k)
                    px[k] = static_cast<std::uint8_t>(std::clamp(std::nearbyint(acc[k] / total), 0.0, 255.0));
            } else {
                // A target pixel between source pixel centres of a smaller picture: no
                // source area overlaps it, so it takes the nearest source pixel.
                const int i = std::clamp(static_cast<int>(std::lround(X * sx)), 0, W - 1);
                const int j = std::clamp(static_cast<int>(std::lround(Y * sy)), 0, H - 1);
                std::copy_n(pixel(i, j), bpp, px);
            }
            if (display)
                std::copy_n(px, bpp, display->data() + (static_cast<std::size_t>(Y) * Width + X) * bpp);
            SetPixel(out, X, Y, Rgb{px[2], px[1], px[0]});
        }
    }
    return true;
}

BinResult OpenPicBinFile(const QString& path, PictureBytes& out)
{
    if (path.isEmpty()) return BinResult::NoFile;
    QFile f(path);
    if (!f.exists()) return BinResult::NoFile;
    if (!f.open(QIODevice::ReadOnly)) return BinResult::Bad;
    if (f.size() < ByteCount) return BinResult::Bad;
    PictureBytes tmp;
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
        f.cancelWriting();
        return BinResult::Bad;
    }
    return f.commit() ? BinResult::Ok : BinResult::Bad;
}

int PicTransferPercent(int offset)
{
    const double p = std::nearbyint(double(offset) / ByteCount * 100.0);
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

} // namespace velmo::picture
