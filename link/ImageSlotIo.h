#pragma once
// One slot layout, two directions: a record's io function is written once against a
// stream and run with SlotWriter (codeplug -> image) or SlotReader (image -> codeplug).
#include "link/ImageCodecSupport.h"
#include "model/FreqCodec.h"

namespace velmo::imgc {

struct SlotWriter {
    static constexpr bool encoding = true;
    MemoryImage& img;
    std::uint32_t at;

    template <class T> void byte(std::uint32_t off, const T& v) { img.set(at + off, toByte(v)); }
    template <class T> void masked(std::uint32_t off, const T& v, unsigned) { byte(off, v); }
    template <class T> void word(std::uint32_t off, const T& v) { img.setU16(at + off, toWord(v)); }
    template <class T> void wordBE(std::uint32_t off, const T& v)
    {
        const auto w = toWord(v);
        img.set(at + off, static_cast<std::uint8_t>(w >> 8));
        img.set(at + off + 1, static_cast<std::uint8_t>(w & 0xFF));
    }
    template <class T> bool bcd(std::uint32_t off, const T& v, int bytes)
    {
        putBcd(img, at + off, static_cast<long long>(v), bytes);
        return true;
    }
    // A frequency in MHz as BCD of MHz x scale.
    bool freq(std::uint32_t off, const double& mhz, double scale, int bytes)
    {
        try {
            putBcdDigits(img, at + off, bytes == 3 ? GetFreBCDStr6(mhz) : GetFreBCDStr8(mhz), bytes);
        } catch (CodecFault& f) {
            f.value = FormatFixed(mhz, bytes == 3 ? 2 : 5);   // the frequency, not its digits
            throw;
        }
        (void)scale;
        return true;
    }
    template <std::size_t N> void text(std::uint32_t off, const FixedText<N>& t, int width, int)
    {
        putField(img, at + off, t, width);
    }
    void zero(std::uint32_t off) { img.set(at + off, 0); }
    // Value written as value mod 2 (a negative value does not fit).
    template <class T> void mod2(std::uint32_t off, const T& v) { img.set(at + off, static_cast<std::uint8_t>(toByte(v < 0 ? -1 : v % 2))); }
    // 1-based reference r: r - 1 when 1 <= r <= encLimit, else 0xFF / encLimit (word).
    template <class T> void refByte(std::uint32_t off, const T& r, int encLimit, int)
    {
        img.set(at + off, GetByteIndex(r, encLimit));
    }
    template <class T> void refWord(std::uint32_t off, const T& r, int encLimit, int)
    {
        img.setU16(at + off, toWord(GetWordIndex(r, encLimit)));
    }
    // Frequency in units of 10 Hz as a 32-bit little-endian integer.
    template <class T> void intFreq(std::uint32_t off, const T& mhz)
    {
        const long long n = roundEven(static_cast<double>(mhz) * 100000.0);
        if (!(mhz >= 0) || n > 0xFFFFFFFFLL) throw CodecFault{-1, QString::number(static_cast<double>(mhz), 'f', 5)};
        img.setU32(at + off, static_cast<std::uint32_t>(n));
    }
    template <std::size_t N> void textFill(std::uint32_t off, const FixedText<N>& t, int width, int, std::uint8_t fill)
    {
        putField(img, at + off, t, width, fill);
    }
};

struct SlotReader {
    static constexpr bool encoding = false;
    const MemoryImage& img;
    std::uint32_t at;

    template <class T> void byte(std::uint32_t off, T& v) { v = static_cast<T>(img.get(at + off)); }
    template <class T> void masked(std::uint32_t off, T& v, unsigned mask)
    {
        v = static_cast<T>(img.get(at + off) & mask);
    }
    template <class T> void word(std::uint32_t off, T& v) { v = static_cast<T>(img.u16(at + off)); }
    template <class T> void wordBE(std::uint32_t off, T& v)
    {
        v = static_cast<T>(img.get(at + off) * 256 + img.get(at + off + 1));
    }
    template <class T> bool bcd(std::uint32_t off, T& v, int bytes)
    {
        const auto r = getBcd(img, at + off, bytes);
        if (!r) return false;
        v = static_cast<T>(*r);
        return true;
    }
    bool freq(std::uint32_t off, double& mhz, double scale, int bytes)
    {
        const auto r = getBcd(img, at + off, bytes);
        if (!r) return false;
        mhz = static_cast<double>(*r) / scale;
        return true;
    }
    template <std::size_t N> void text(std::uint32_t off, FixedText<N>& t, int, int readMax)
    {
        getField(img, at + off, t, readMax);
    }
    void zero(std::uint32_t) {}
    template <class T> void mod2(std::uint32_t off, T& v) { v = static_cast<T>(img.get(at + off) & 1); }
    template <class T> void refByte(std::uint32_t off, T& r, int, int decLimit)
    {
        r = static_cast<T>(GetIndexFromByte(img.get(at + off), decLimit));
    }
    template <class T> void refWord(std::uint32_t off, T& r, int, int decLimit)
    {
        r = static_cast<T>(GetIndexFromWord(img.u16(at + off), decLimit));
    }
    // A highest byte above 3 reads as 0.
    template <class T> void intFreq(std::uint32_t off, T& mhz)
    {
        const std::uint32_t n = img.u32(at + off);
        mhz = static_cast<T>((n >> 24) > 3 ? 0.0 : n / 100000.0);
    }
    template <std::size_t N> void textFill(std::uint32_t off, FixedText<N>& t, int, int readMax, std::uint8_t)
    {
        getField(img, at + off, t, readMax);
    }
};

// Encodes the used entries of a bitmap list: bit set, slot written by io, slot marked;
// then the bitmap marked. io(stream, record, index).
template <class List, class Io>
void encodeSlots(const SlotTable& t, const List& list, MemoryImage& img, ImageMarks& marks, int section, Io&& io)
{
    const bool mark = section == SectionAlways || marks.wanted(section);
    for (int i = 0; i < t.capacity; ++i) {
        const auto& r = list[static_cast<std::size_t>(i)];
        if (r.Valid <= 0) continue;
        if (t.bitmap) t.setUsed(img, i);
        SlotWriter w{img, t.slot(i)};
        try {
            io(w, r, i);
        } catch (CodecFault& f) {
            f.index = i;
            throw;
        } catch (const std::overflow_error&) {   // a shared codec's value that does not fit
            throw CodecFault{i};
        }
        if (mark) marks.mark(t.slot(i), t.slotBytes);
    }
    if (mark && t.bitmap) marks.mark(t.bitmap, t.bitmapBytes);
}

// Decodes a bitmap list into `out` (a copy the caller commits): every entry starts from
// fresh(i); a used one is read by io, which returns false when the slot's numbers are
// not valid; then bad(index) throws CodecFault, or returns and the entry is freed.
template <class List, class Fresh, class Io, class Bad>
void decodeSlots(const SlotTable& t, const MemoryImage& img, List& out, Fresh&& fresh, Io&& io, Bad&& bad)
{
    for (int i = 0; i < t.capacity; ++i) {
        auto r = fresh(i);
        r.Valid = t.used(img, i) ? 1 : 0;
        if (r.Valid) {
            SlotReader rd{img, t.slot(i)};
            if (!io(rd, r, i)) {
                bad(i);   // throws when a bad slot is an error
                r = fresh(i);
                r.Valid = 0;
            }
        }
        out[static_cast<std::size_t>(i)] = r;
    }
}

inline void freeBadSlot(int) {}
inline void failBadSlot(int i) { throw CodecFault{i}; }

} // namespace velmo::imgc
