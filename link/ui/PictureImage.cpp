/*
 * Turns any decodable picture into the radio's picture bytes through ResamplePicture, which reads
 * the source as a 32-bit pixel view with its row stride. It also turns radio bytes back into an
 * image through GetPixel. OpenPictureFile refuses an oversized picture by its declared size before
 * decoding and by its real size after.
 */
#include "link/ui/PictureImage.h"
#include <QImageReader>

namespace velmo::picture {

bool ConvertImage(const QImage& img, PictureBytes& bytes, QImage* display)
{
    if (img.isNull()) return false;
    // RGB32 holds each pixel as the bytes blue, green, red, 0xFF in memory.
    const QImage src = img.convertToFormat(QImage::Format_RGB32);
    const SourcePixels s{src.width(), src.height(), 4, static_cast<int>(src.bytesPerLine()), src.constBits()};
    std::vector<std::uint8_t> shown;
    // Resamples into a copy, so bytes stays untouched when ResamplePicture fails.
    PictureBytes out = bytes;
    if (!ResamplePicture(s, out, display ? &shown : nullptr)) return false;
    bytes = out;
    if (display) {
        QImage d(Width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(d.scanLine(y));
            for (int x = 0; x < Width; ++x) {
                // shown holds 4 bytes per pixel in blue, green, red order; the pixel at x 2, y 1
                // starts at (1 × Width + 2) × 4.
                const std::uint8_t* p = &shown[(static_cast<std::size_t>(y) * Width + x) * 4];
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
        *display = d;
    }
    return true;
}

PictureOpen OpenPictureFile(const QString& path, PictureBytes& bytes, QImage* display)
{
    QImageReader r(path);
    const QSize declared = r.size();
    // The product is taken in long long so a huge declared size cannot overflow int; an invalid
    // declared size skips this check and leaves it to the check on the decoded image.
    if (declared.isValid() && static_cast<long long>(declared.width()) * declared.height() > MaxPicturePixels)
        return PictureOpen::TooLarge;
    const QImage img = r.read();
    if (!img.isNull() && static_cast<long long>(img.width()) * img.height() > MaxPicturePixels) return PictureOpen::TooLarge;
    return ConvertImage(img, bytes, display) ? PictureOpen::Ok : PictureOpen::Unreadable;
}

QImage ShowPictureBytes(const PictureBytes& bytes)
{
    QImage d(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(d.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            const Rgb c = GetPixel(bytes, x, y);
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    return d;
}

} // namespace velmo::picture
