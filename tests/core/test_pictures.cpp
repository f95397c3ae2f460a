/*
 * Tests for the 160×128 picture format. Pixels are packed as big-endian RGB565 in column-major
 * order, and each picture kind has its own base address. Other checks cover resampling a BGRA
 * source into the picture and into a BGRA display buffer, loading and saving .bin files, keeping a
 * separate buffer per kind, and computing transfer percent. Source builds synthetic BGRA images
 * from a colour function, and display() reads the resampled buffer back.
 */
#include "link/Picture.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace velmo::picture;

namespace {

// A BGRA source of one colour per pixel from a function.
struct Source {
    // The pixels are stored row-major as B, G, R, A with alpha 255. view() passes 4 bytes per
    // pixel and a stride of w*4.
    int w, h;
    std::vector<std::uint8_t> px;
    Source(int w_, int h_, auto colour) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = colour(x, y);
                auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
            }
    }
    SourcePixels view() const { return {w, h, 4, w * 4, px.data()}; }
};

// Reads the BGRA display buffer, whose rows are Width pixels long.
Rgb display(const std::vector<std::uint8_t>& d, int x, int y)
{
    const auto* p = &d[(static_cast<std::size_t>(y) * Width + x) * 4];
    return Rgb{p[2], p[1], p[0]};
}

} // namespace

TEST(PictureFormat, ColoursAndPixelPlaces)
{
    struct Case { Rgb in; std::uint8_t hi, lo; Rgb shown; };
    // In 565, red 255 packs to 0xF800 (hi 0xF8, lo 0x00). Reading it back shifts each channel up
    // again: 31<<3=248 and 63<<2=252, so white shows as 248,252,248.
    const Case cases[] = {
        {{255, 255, 255}, 0xFF, 0xFF, {248, 252, 248}},
        {{255, 0, 0}, 0xF8, 0x00, {248, 0, 0}},
        {{0, 255, 0}, 0x07, 0xE0, {0, 252, 0}},
        {{0, 0, 255}, 0x00, 0x1F, {0, 0, 248}},
    };
    for (const auto& c : cases) {
        PictureBytes p{};
        SetPixel(p, 0, 0, c.in);
        EXPECT_EQ(p[0], c.hi);
        EXPECT_EQ(p[1], c.lo);
        EXPECT_EQ(GetPixel(p, 0, 0), c.shown);
    }
    // Pixels are column-major: one x step is 128 rows × 2 bytes = 256, and one y step is 2. The
    // last pixel sits at 40960-2.
    EXPECT_EQ(PixelOffset(1, 0), 256);
    EXPECT_EQ(PixelOffset(0, 1), 2);
    EXPECT_EQ(PixelOffset(159, 127), ByteCount - 2);
    // 40960 bytes / 16 per block = 2560 blocks.
    EXPECT_EQ(BlockCount, 2560);
    EXPECT_EQ(PicBaseAddr(PicKind::Boot), 0x2AC0000u);
    EXPECT_EQ(PicBaseAddr(PicKind::Standby1), 0x2B00000u);
    EXPECT_EQ(PicBaseAddr(PicKind::Standby2), 0x2B80000u);
}

TEST(PictureResample, SameSizeKeepsEveryPixel)
{
    // At 160×128 the resample is one-to-one, so each sampled pixel must come back unchanged in
    // both outputs.
    Source s(160, 128, [](int x, int y) { return Rgb{std::uint8_t(x), std::uint8_t(y * 2), std::uint8_t(x ^ y)}; });
    PictureBytes out{};
    std::vector<std::uint8_t> d;
    ASSERT_TRUE(ResamplePicture(s.view(), out, &d));
    for (int x = 0; x < Width; x += 7)
        for (int y = 0; y < Height; y += 5) {
            const Rgb want{std::uint8_t(x), std::uint8_t(y * 2), std::uint8_t(x ^ y)};
            EXPECT_EQ(display(d, x, y), want);
            const int o = PixelOffset(x, y);
            // The picture stores the high byte first, so the two bytes are joined as out[o]<<8 |
            // out[o+1].
            EXPECT_EQ(out[o] << 8 | out[o + 1], ToRgb565(want.r, want.g, want.b));
        }
}

TEST(PictureResample, DoubleSizeWeightsNeighboursAndRoundsHalfToEven)
{
    // Columns alternate 0 and 255 in red: destination X = 1 uses columns 1, 2, 3 with
    // weights 0.5, 1, 0.5 -> (255*0.5 + 0 + 255*0.5) / 2 = 127.5 -> 128.
    Source s(320, 256, [](int x, int) { return Rgb{std::uint8_t(x % 2 ? 255 : 0), 0, 0}; });
    PictureBytes out{};
    std::vector<std::uint8_t> d;
    ASSERT_TRUE(ResamplePicture(s.view(), out, &d));
    EXPECT_EQ(display(d, 1, 5).r, 128);
    // X = 0: column -1 is skipped, columns 0 and 1 weigh 1 and 0.5 -> 85.
    EXPECT_EQ(display(d, 0, 5).r, 85);

    // 126.5 rounds to 126: two columns 126, 127 alternating weights 0.5,1,0.5 of 127,126,127.
    Source t(320, 256, [](int x, int) { return Rgb{std::uint8_t(x % 2 ? 127 : 126), 0, 0}; });
    ASSERT_TRUE(ResamplePicture(t.view(), out, &d));
    EXPECT_EQ(display(d, 1, 5).r, 126);   // (63.5 + 126 + 63.5) / 2 = 126.5
}

TEST(PictureResample, SmallSourcesNeverDivideByZero)
{
    // One pixel wide and high: most target pixels overlap no source area at all.
    const int sizes[][2] = {{1, 1}, {1, 128}, {160, 1}, {3, 2}, {7, 300}};
    for (const auto& sz : sizes) {
        Source s(sz[0], sz[1], [](int x, int y) { return Rgb{std::uint8_t(200 + x), std::uint8_t(10 + y), 30}; });
        PictureBytes out{};
        std::vector<std::uint8_t> d;
        ASSERT_TRUE(ResamplePicture(s.view(), out, &d)) << sz[0] << "x" << sz[1];
        // The far corner takes the nearest source pixel, not a NaN-derived value.
        const Rgb far = display(d, Width - 1, Height - 1);
        // Expected nearest pixel: round(159*w/160), clamped into range. For 3×2 this gives
        // round(2.98)=3, clamped to 2, and round(127*2/128)=2, clamped to 1.
        const int nx = std::clamp(int(std::lround(159.0 * sz[0] / Width)), 0, sz[0] - 1);
        const int ny = std::clamp(int(std::lround(127.0 * sz[1] / Height)), 0, sz[1] - 1);
        EXPECT_EQ(far, (Rgb{std::uint8_t(200 + nx), std::uint8_t(10 + ny), 30})) << sz[0] << "x" << sz[1];
    }
    PictureBytes out{};
    // An empty source is refused rather than resampled.
    EXPECT_FALSE(ResamplePicture(SourcePixels{}, out));
}

TEST(PictureBin, OpenAndSave)
{
    QTemporaryDir dir;
    // Writes size bytes of the pattern i*7, so any read offset can be checked against its expected
    // value.
    auto make = [&](const QString& name, int size) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        QByteArray b(size, 0);
        for (int i = 0; i < size; ++i) b[i] = char(i * 7);
        f.write(b);
        return f.fileName();
    };
    PictureBytes p{};
    p.fill(0x55);
    // 40959 bytes is one short of a picture, so the file is refused and the buffer is left as it
    // was.
    EXPECT_EQ(OpenPicBinFile(make("short.bin", 40959), p), BinResult::Bad);
    EXPECT_EQ(p[0], 0x55);   // untouched
    EXPECT_EQ(OpenPicBinFile(dir.filePath("missing.bin"), p), BinResult::NoFile);
    EXPECT_EQ(OpenPicBinFile(QString(), p), BinResult::NoFile);
    // A longer file is accepted, and only its first 40960 bytes are read.
    ASSERT_EQ(OpenPicBinFile(make("long.bin", 50000), p), BinResult::Ok);
    EXPECT_EQ(p[1], 7);
    EXPECT_EQ(p[40959], std::uint8_t(40959 * 7));

    // Saving replaces the file as a whole (a longer old file is not left behind).
    const QString target = make("over.bin", 50000);
    p.fill(0xA5);
    ASSERT_EQ(SavePicBinFile(target, p), BinResult::Ok);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray back = f.readAll();
    // The saved file is exactly one picture long, even though the old file was 50000 bytes.
    EXPECT_EQ(back.size(), ByteCount);
    EXPECT_EQ(std::uint8_t(back[100]), 0xA5);
    // A path under a directory that does not exist reports Bad.
    EXPECT_EQ(SavePicBinFile(dir.filePath("no/such/dir/x.bin"), p), BinResult::Bad);
}

TEST(PictureStoreTest, EachKindHasItsOwnBuffer)
{
    PictureStore s;
    // Only Standby1 is filled and marked loaded; the other kinds stay zero and not loaded.
    s.of(PicKind::Standby1).fill(1);
    s.setLoaded(PicKind::Standby1);
    EXPECT_FALSE(s.isLoaded(PicKind::Standby2));
    EXPECT_FALSE(s.isLoaded(PicKind::Boot));
    EXPECT_EQ(s.of(PicKind::Standby2)[0], 0);
    EXPECT_EQ(s.of(PicKind::Boot)[0], 0);
}

TEST(PictureTransfer, ProgressPercent)
{
    // Percent is the offset over 40960, rounded half to even and capped at 100: 1024 gives 2.5 →
    // 2, 40944 gives 99.96 → 100, and 50000 caps at 100.
    EXPECT_EQ(PicTransferPercent(0), 0);
    EXPECT_EQ(PicTransferPercent(40944), 100);
    EXPECT_EQ(PicTransferPercent(1024), 2);   // 2.5 -> 2 (half to even)
    EXPECT_EQ(PicTransferPercent(1536), 4);                          // 3.75 -> 4
    EXPECT_EQ(PicTransferPercent(50000), 100);
}
