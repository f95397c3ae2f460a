#pragma once
// Byte-for-byte comparison of two radio images (tests and benchmarks).
#include "link/ImageDrivers.h"
#include "link/MemoryImage.h"
#include <memory>
#include <algorithm>
#include <vector>

namespace velmo::fixtures {

// Equality of the pages either image touched; firstDiff gets the first differing address.
inline bool sameImage(const MemoryImage& a, const MemoryImage& b, std::uint32_t* firstDiff)
{
    std::vector<std::uint8_t> pa(MemoryImage::PageSize), pb(MemoryImage::PageSize);
    for (std::uint32_t p = 0; p < MemoryImage::PageCount; ++p) {
        const std::uint32_t base = p * MemoryImage::PageSize;
        if (!a.touched(base) && !b.touched(base)) continue;
        const std::uint32_t n = std::min(MemoryImage::PageSize, MemoryImage::Size - base);
        a.read(base, pa.data(), n);
        b.read(base, pb.data(), n);
        for (std::uint32_t i = 0; i < n; ++i)
            if (pa[i] != pb[i]) {
                *firstDiff = base + i;
                return false;
            }
    }
    return true;
}

// The image a codeplug encodes to for a write (it is compacted first, as a write does):
// two codeplugs with the same image hold the same data wherever the radio carries a
// field. errors gets the encoders' failures ("" when none).
inline std::unique_ptr<MemoryImage> encodedImage(Codeplug& cp, QString* errors, CommObject obj = {1, 1})
{
    auto img = std::make_unique<MemoryImage>();
    auto scratch = Workspace::create();
    ImageContext ctx(*scratch, cp, *img);
    ctx.obj = obj;
    SetCommDataByAll(ctx);
    *errors = ctx.errors.join(QLatin1Char('\n'));
    return img;
}

} // namespace velmo::fixtures
