/*
 * Holds the image as 64 KiB pages created on first write, with missing pages reading as zeros.
 * Bulk operations walk a range page by page, splitting at each page boundary. Copies duplicate
 * only allocated pages and the text code page.
 */
#include "link/MemoryImage.h"
#include <algorithm>
#include <cstring>

namespace velmo {

MemoryImage::MemoryImage(const MemoryImage& o) : pages_(PageCount), textCodePage_(o.textCodePage_)
{
    for (std::uint32_t i = 0; i < PageCount; ++i)
        if (o.pages_[i]) pages_[i] = std::make_unique<Page>(*o.pages_[i]);
}

MemoryImage& MemoryImage::operator=(const MemoryImage& o)
{
    if (this != &o) {
        // Building the copy before the move means a failed allocation leaves this image as it was.
        MemoryImage t(o);
        *this = std::move(t);
    }
    return *this;
}

void MemoryImage::read(std::uint32_t a, std::uint8_t* dst, std::size_t n) const
{
    // The whole range is checked before any byte moves, so an out-of-range call reads or writes
    // nothing.
    check(a, n);
    while (n > 0) {
        const std::uint32_t off = a & (PageSize - 1);
        // Example: a = 0x1FFF0, n = 0x20 takes 0x10 bytes from the end of page 1, then 0x10 from
        // the start of page 2.
        const std::size_t chunk = std::min<std::size_t>(n, PageSize - off);
        const auto& p = pages_[a >> PageBits];
        if (p) std::memcpy(dst, p->data() + off, chunk);
        else std::memset(dst, 0, chunk);
        dst += chunk;
        a += static_cast<std::uint32_t>(chunk);
        n -= chunk;
    }
}

void MemoryImage::write(std::uint32_t a, const std::uint8_t* src, std::size_t n)
{
    check(a, n);
    while (n > 0) {
        const std::uint32_t off = a & (PageSize - 1);
        const std::size_t chunk = std::min<std::size_t>(n, PageSize - off);
        std::memcpy(page(a >> PageBits).data() + off, src, chunk);
        src += chunk;
        a += static_cast<std::uint32_t>(chunk);
        n -= chunk;
    }
}

void MemoryImage::fill(std::uint32_t a, std::uint8_t v, std::size_t n)
{
    check(a, n);
    while (n > 0) {
        const std::uint32_t off = a & (PageSize - 1);
        const std::size_t chunk = std::min<std::size_t>(n, PageSize - off);
        // Zero-filling a page never allocated is skipped, since it already reads as 0.
        if (v != 0 || pages_[a >> PageBits]) std::memset(page(a >> PageBits).data() + off, v, chunk);
        a += static_cast<std::uint32_t>(chunk);
        n -= chunk;
    }
}

void MemoryImage::clear()
{
    for (auto& p : pages_) p.reset();
}

std::size_t MemoryImage::pagesInUse() const
{
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const auto& p) { return p != nullptr; }));
}

} // namespace velmo
