#pragma once
// The radio memory image: 169,607,168 bytes addressed as in the radio. It is paged, so
// only the areas a transfer touches cost memory; untouched bytes read as 0 (the state
// after the image is cleared before every transfer).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmo {

struct ImageRangeError : std::out_of_range {
    explicit ImageRangeError(std::uint32_t a) : std::out_of_range("image address out of range"), address(a) {}
    std::uint32_t address;
};

class MemoryImage {
public:
    static constexpr std::uint32_t Size = 169607168;
    static constexpr std::uint32_t PageBits = 16;
    static constexpr std::uint32_t PageSize = 1u << PageBits;
    static constexpr std::uint32_t PageCount = (Size + PageSize - 1) / PageSize;

    MemoryImage() : pages_(PageCount) {}
    MemoryImage(const MemoryImage& o);
    MemoryImage& operator=(const MemoryImage& o);
    MemoryImage(MemoryImage&&) noexcept = default;
    MemoryImage& operator=(MemoryImage&&) noexcept = default;

    std::uint8_t get(std::uint32_t a) const
    {
        check(a, 1);
        const auto& p = pages_[a >> PageBits];
        return p ? (*p)[a & (PageSize - 1)] : 0;
    }
    void set(std::uint32_t a, std::uint8_t v)
    {
        check(a, 1);
        page(a >> PageBits)[a & (PageSize - 1)] = v;
    }
    // Throw ImageRangeError when any byte of [a, a + n) lies outside the image.
    void read(std::uint32_t a, std::uint8_t* dst, std::size_t n) const;
    void write(std::uint32_t a, const std::uint8_t* src, std::size_t n);
    void fill(std::uint32_t a, std::uint8_t v, std::size_t n);

    // Little-endian helpers used by the record codecs.
    std::uint16_t u16(std::uint32_t a) const { return static_cast<std::uint16_t>(get(a) | (get(a + 1) << 8)); }
    std::uint32_t u32(std::uint32_t a) const
    {
        return static_cast<std::uint32_t>(get(a)) | (static_cast<std::uint32_t>(get(a + 1)) << 8) |
               (static_cast<std::uint32_t>(get(a + 2)) << 16) | (static_cast<std::uint32_t>(get(a + 3)) << 24);
    }
    void setU16(std::uint32_t a, std::uint16_t v) { set(a, v & 0xFF); set(a + 1, v >> 8); }
    void setU32(std::uint32_t a, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) set(a + i, static_cast<std::uint8_t>(v >> (8 * i)));
    }

    // Drops every page: the whole image reads as 0 again.
    void clear();
    bool touched(std::uint32_t a) const { return a < Size && pages_[a >> PageBits] != nullptr; }
    std::size_t pagesInUse() const;

    // The code page of the texts in this image (0: not given; see ImageText.h). The
    // transfer that owns the image sets it from the program's locale and code page.
    int textCodePage() const { return textCodePage_; }
    void setTextCodePage(int cp) { textCodePage_ = cp; }

private:
    using Page = std::array<std::uint8_t, PageSize>;
    static void check(std::uint32_t a, std::size_t n)
    {
        if (a >= Size || n > Size - a) throw ImageRangeError(a);
    }
    Page& page(std::uint32_t i)
    {
        auto& p = pages_[i];
        if (!p) p = std::make_unique<Page>(Page{});
        return *p;
    }
    std::vector<std::unique_ptr<Page>> pages_;
    int textCodePage_ = 0;
};

// Contact banks are 262,144 bytes of which the first 100,000 are used: stepping past
// offset 99,999 of a bank continues at offset 0 of the next bank.
inline std::uint32_t AdjustContactAddr(std::uint32_t address, std::uint32_t step)
{
    std::uint32_t a = address + step;
    if ((a & 0x3FFFF) >= 100000) a += 162144;
    return a;
}

} // namespace velmo
