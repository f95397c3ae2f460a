#pragma once
// The packed file form of a record: every field in declaration order with no gaps,
// numbers little-endian (Integer 2, Long 4, Byte 1, Single 4, Double 8 bytes), a fixed
// text of n characters as n ANSI bytes as it is held (blank-padded, or NULs if never
// assigned), arrays element after element.
//
// A PackedWriter and a PackedReader take the same calls, so a record's field walk,
// written once as a template, serves both directions. The calls are directed by the
// field's type: s(field) for a number, a text or a byte array; s.zeros(n) for reserved
// bytes the record does not hold.
#include "model/FixedText.h"
#include "model/Records.h"
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace velmo {

// A read that met the end of the data, or a write that cannot store a value.
class PackedError : public std::runtime_error {
public:
    PackedError(const std::string& what, std::size_t offset) : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

namespace packed_detail {
// The N characters of a field as exactly N ANSI bytes: a multi-byte character that
// would not fit whole is dropped, the rest padded with blanks. ASCII (NULs included)
// is copied directly.
void putText(std::vector<std::uint8_t>& out, const char16_t* chars, std::size_t n);
// N ANSI bytes into a field of N characters, as they are (NULs included).
void getText(char16_t* field, std::size_t n, const std::uint8_t* bytes);
} // namespace packed_detail

class PackedWriter {
public:
    static constexpr bool reading = false;
    explicit PackedWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    template <class T>
        requires std::is_arithmetic_v<T>
    void operator()(const T& v)
    {
        if constexpr (std::is_floating_point_v<T>) {
            using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
            U bits;
            std::memcpy(&bits, &v, sizeof bits);
            put(bits, sizeof bits);
        } else {
            put(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), sizeof(T));
        }
    }
    template <std::size_t N>
    void operator()(const FixedText<N>& t)
    {
        packed_detail::putText(out_, t.c.data(), N);
    }
    template <class T, std::size_t N>
    void operator()(const T (&a)[N])
    {
        if constexpr (std::is_same_v<T, Byte>) out_.insert(out_.end(), a, a + N);
        else
            for (const T& x : a) (*this)(x);
    }
    // A Long field stored in two bytes (the low 16 bits).
    void i16Of(const Long& v) { (*this)(static_cast<Integer>(v)); }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    void raw(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    std::size_t pos() const { return out_.size(); }
    std::vector<std::uint8_t>& buffer() { return out_; }

private:
    void put(std::uint64_t x, std::size_t k)
    {
        std::uint8_t b[8];
        for (std::size_t i = 0; i < k; ++i) b[i] = static_cast<std::uint8_t>(x >> (8 * i));
        out_.insert(out_.end(), b, b + k);
    }
    std::vector<std::uint8_t>& out_;
};

class PackedReader {
public:
    static constexpr bool reading = true;
    // zeroPastEnd: what lies beyond the data reads as zero bytes (a file shorter than its
    // layout); ranOut() then tells where the data ended. Otherwise such a read throws.
    explicit PackedReader(std::span<const std::uint8_t> data, bool zeroPastEnd = false)
        : d_(data), zeroPastEnd_(zeroPastEnd)
    {
    }

    template <class T>
        requires std::is_arithmetic_v<T>
    void operator()(T& v)
    {
        if constexpr (std::is_floating_point_v<T>) {
            using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
            const U bits = static_cast<U>(get(sizeof(U)));
            std::memcpy(&v, &bits, sizeof bits);
        } else {
            v = static_cast<T>(static_cast<std::make_unsigned_t<T>>(get(sizeof(T))));
        }
    }
    template <std::size_t N>
    void operator()(FixedText<N>& t)
    {
        packed_detail::getText(t.c.data(), N, take(N));
    }
    template <class T, std::size_t N>
    void operator()(T (&a)[N])
    {
        if constexpr (std::is_same_v<T, Byte>) std::memcpy(a, take(N), N);
        else
            for (T& x : a) (*this)(x);
    }
    void i16Of(Long& v)
    {
        Integer x = 0;
        (*this)(x);
        v = x;
    }
    void zeros(std::size_t n) { take(n); }
    // n raw bytes at the cursor (bounds-checked even when reading zeros past the end).
    std::span<const std::uint8_t> raw(std::size_t n)
    {
        if (n > d_.size() - pos_) fail("data ends inside a block of " + std::to_string(n) + " bytes");
        const std::uint8_t* p = d_.data() + pos_;
        pos_ += n;
        return {p, n};
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw PackedError(what + " at byte " + std::to_string(pos_), pos_);
    }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return d_.size(); }
    std::size_t left() const { return d_.size() - pos_; }
    bool atEnd() const { return pos_ >= d_.size(); }
    bool ranOut() const { return ranOut_; }

private:
    const std::uint8_t* take(std::size_t n)
    {
        if (n <= d_.size() - pos_) {
            const std::uint8_t* p = d_.data() + pos_;
            pos_ += n;
            return p;
        }
        if (!zeroPastEnd_) fail("data ends inside a field");
        ranOut_ = true;
        if (n > zero_.size()) zero_.resize(n, 0);
        // A field cut by the end keeps its bytes that are there.
        std::memset(zero_.data(), 0, n);
        const std::size_t have = d_.size() - pos_;
        std::memcpy(zero_.data(), d_.data() + pos_, have);
        pos_ = d_.size();
        return zero_.data();
    }
    std::uint64_t get(std::size_t k)
    {
        const std::uint8_t* p = take(k);
        std::uint64_t x = 0;
        for (std::size_t i = 0; i < k; ++i) x |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return x;
    }
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
    bool zeroPastEnd_;
    bool ranOut_ = false;
    std::vector<std::uint8_t> zero_;
};

} // namespace velmo
