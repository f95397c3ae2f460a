#pragma once
// Byte-stream primitives of the .rdt payload. A Reader and a Writer offer the same
// calls over the same field references, so one layout function, written once as a
// template, is walked in both directions (see storage/stream/Sections.h).
//
// Codes: b one byte 0-255, i2 two-byte integer 0-32767, i16 two's complement
// -32768-32767, l(k) k-byte little-endian 0 to 256^k - 1 (k = 4: 0 to 2^31 - 1, read
// signed), d(dec, k) value x 10^dec rounded half to even, stored unsigned in k bytes
// (0 to 256^k - 1), t(max) text and a 0 byte in at most max bytes, f(w) text padded to
// w bytes. Texts are ANSI bytes of the system code page.
//
// Numbers: what the writer accepts, the reader gives back unchanged. A value outside its
// field's range is never stored modulo: a save refuses it, and a fitting walk (after a
// reader of outside input) brings it to the nearest value the field holds and notes it.
#include "model/FixedText.h"
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo::rdt {

// Any failure of reading or writing the stream: what was met, in which section, where.
class StreamError : public std::runtime_error {
public:
    StreamError(const std::string& what, std::size_t offset) : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// 10^d for d = 1-9, 0 otherwise (d = 0 scales every value to 0).
double GetValid_Ddl(int d);

// The value a one-byte field is stored as.
template <class T>
inline unsigned byteOf(T v)
{
    const long long x = static_cast<long long>(v);
    return x < 0 ? 0u : static_cast<unsigned>(x % 256);
}

namespace detail {
// Text <-> ANSI bytes, with an ASCII fast path (identical in every supported code page).
QByteArray toAnsiCut(const char16_t* chars, std::size_t n, std::size_t limit);
// Stores bytes read from the stream into a fixed field: the text, then a NUL unless
// the field is full, then spaces.
void storeText(char16_t* field, std::size_t width, const std::uint8_t* bytes, std::size_t n);
} // namespace detail

class StreamBase {
public:
    explicit StreamBase(int version) : version_(version) {}
    int version() const { return version_; }
    // Version gates: a field added in a later version is present when version > gate.
    bool above(int gate) const { return version_ > gate; }
    void section(const char* name)
    {
        section_ = name;
        entry_ = 0;
    }
    const char* sectionName() const { return section_; }
    // The 1-based entry of a list being walked (0: none), named in what a walk reports.
    void entry(long long n) { entry_ = n; }
    // Damage a reader read past (an entry skipped or cut), prefixed with the section.
    void note(const std::string& what) { notes_.push_back(std::string(section_) + ": " + what); }
    const std::vector<std::string>& notes() const { return notes_; }

protected:
    // "section: entry n: " or "section: ".
    std::string where() const
    {
        std::string w = std::string(section_) + ": ";
        if (entry_ > 0) w += "entry " + std::to_string(entry_) + ": ";
        return w;
    }

    int version_;
    const char* section_ = "";
    long long entry_ = 0;
    std::vector<std::string> notes_;
};

// The largest value of an unsigned k-byte field; 4-byte integers are read back signed.
inline long long maxOfBytes(int k) { return (1ll << (8 * k)) - 1; }
inline long long maxOfInteger(int k) { return k >= 4 ? 0x7FFFFFFFll : maxOfBytes(k); }

class Writer : public StreamBase {
public:
    static constexpr bool reading = false;
    // Save: a value outside its field's range fails the write. Fit: the walk brings such a
    // value in the set to the nearest one the field holds and notes it (see fits()); it
    // writes no bytes. The packed contact blobs are checked, not built.
    enum class Mode { Save, Fit };
    explicit Writer(int version = 1040, std::vector<std::uint8_t> buffer = {}, Mode mode = Mode::Save)
        : StreamBase(version), buf_(std::move(buffer)), fit_(mode == Mode::Fit)
    {
        buf_.clear();   // keeps the capacity of a buffer handed back for reuse
    }
    bool fitting() const { return fit_; }
    // Values brought into range by a fitting walk: "section: entry n: value x brought to y".
    const std::vector<std::string>& fits() const { return fits_; }

    template <class T> void b(T& v) { put(static_cast<std::uint8_t>(inRange(v, 0, 255, Field{"one byte"}))); }
    template <class T> void i2(T& v)
    {
        const long long x = inRange(v, 0, 32767, Field{"a 2-byte integer"});
        put(static_cast<std::uint8_t>(x & 0xFF));
        put(static_cast<std::uint8_t>(x >> 8));
    }
    template <class T> void i16(T& v)
    {
        const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(inRange(v, -32768, 32767, Field{"a 2-byte integer"})));
        put(static_cast<std::uint8_t>(x));
        put(static_cast<std::uint8_t>(x >> 8));
    }
    template <class T> void l(T& v, int k)
    {
        const long long x = inRange(v, 0, maxOfInteger(k), Field{nullptr, k});
        putLE(static_cast<unsigned long long>(x), k);
    }
    template <class T> void d(T& v, int dec, int k)
    {
        const double s = GetValid_Ddl(dec);
        double x = std::nearbyint(static_cast<double>(v) * s);
        const double hi = static_cast<double>(maxOfBytes(k));
        if (!(x >= 0 && x <= hi)) {
            const std::string was = number(static_cast<double>(v));
            if (!fit_) fail(where() + "value " + was + " does not fit " + sizeText(k) + " (0 to " + number(hi / s) + ")");
            x = x > hi ? hi : 0;   // below 0 and not a number give 0
            v = static_cast<T>(s == 0 ? 0.0 : x / s);
            // A float field may round the limit up, past what the field holds.
            while (std::nearbyint(static_cast<double>(v) * s) > hi) v = std::nextafter(v, T(0));
            x = std::nearbyint(static_cast<double>(v) * s);
            noteFit(was, number(static_cast<double>(v)));
        }
        putLE(static_cast<unsigned long long>(x), k);
    }
    // A field the reader limits further (to lo-hi): outside that, as any value out of range.
    template <class T> void limit(T& v, long long lo, long long hi) { inRange(v, lo, hi, Field{"its field"}); }
    template <std::size_t N> void t(FixedText<N>& f, int max)
    {
        if (fit_) return;   // a text has no range to fit
        const QByteArray a = detail::toAnsiCut(f.c.data(), f.textLength(), static_cast<std::size_t>(max));
        buf_.insert(buf_.end(), a.begin(), a.end());
        if (a.size() < max) buf_.push_back(0);
    }
    template <std::size_t N> void f(FixedText<N>& f, int w)
    {
        if (fit_) return;
        const QByteArray a = detail::toAnsiCut(f.c.data(), f.textLength(), static_cast<std::size_t>(w));
        buf_.insert(buf_.end(), a.begin(), a.end());
        buf_.insert(buf_.end(), static_cast<std::size_t>(w) - static_cast<std::size_t>(a.size()), 0);
    }
    template <class T> void skip(T&) {}

    [[noreturn]] void fail(const std::string& what) const
    {
        throw StreamError(std::string(section_) + ": " + what, buf_.size());
    }
    std::size_t pos() const { return buf_.size(); }
    std::vector<std::uint8_t>& buffer() { return buf_; }

private:
    static std::string sizeText(int k) { return k == 1 ? "one byte" : "a " + std::to_string(k) + "-byte number"; }
    static std::string number(double x)
    {
        QString t = QString::number(x, 'f', 5);
        if (t.contains(u'.')) {
            while (t.endsWith(u'0')) t.chop(1);
            if (t.endsWith(u'.')) t.chop(1);
        }
        return std::isfinite(x) && std::fabs(x) < 1e15 ? t.toStdString() : QString::number(x).toStdString();
    }
    // What a field is, named only in a failure (no string per value written).
    struct Field {
        const char* text = nullptr;
        int bytes = 0;
        std::string str() const { return text ? std::string(text) : sizeText(bytes); }
    };
    template <class T> long long inRange(T& v, long long lo, long long hi, Field what)
    {
        const long long x = static_cast<long long>(v);
        if (x >= lo && x <= hi) [[likely]] return x;
        if (!fit_)
            fail(where() + "value " + std::to_string(x) + " does not fit " + what.str() + " (" + std::to_string(lo) + " to "
                 + std::to_string(hi) + ")");
        const long long y = x < lo ? lo : hi;
        v = static_cast<T>(y);
        noteFit(std::to_string(x), std::to_string(y));
        return y;
    }
    void noteFit(const std::string& was, const std::string& now)
    {
        fits_.push_back(where() + "value " + was + " brought to " + now);
    }
    // A fitting walk keeps no bytes.
    void put(std::uint8_t b)
    {
        if (!fit_) buf_.push_back(b);
    }
    void putLE(unsigned long long x, int k)
    {
        for (int i = 0; i < k; ++i) put(static_cast<std::uint8_t>(x >> (8 * i)));
    }
    std::vector<std::uint8_t> buf_;
    bool fit_ = false;
    std::vector<std::string> fits_;
};

class Reader : public StreamBase {
public:
    static constexpr bool reading = true;
    Reader(std::span<const std::uint8_t> data, int version) : StreamBase(version), d_(data) {}

    template <class T> void b(T& v) { v = static_cast<T>(take(1)[0]); }
    template <class T> void i2(T& v)
    {
        const std::uint8_t* p = take(2);
        if (p[1] >= 0x80) fail("2-byte integer above 32767", pos_ - 2);
        v = static_cast<T>(p[0] | (p[1] << 8));
    }
    template <class T> void i16(T& v)
    {
        const std::uint8_t* p = take(2);
        v = static_cast<T>(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
    }
    template <class T> void l(T& v, int k) { v = static_cast<T>(getLE(k)); }
    // k bytes as an unsigned number (also for k = 4).
    template <class T> void u(T& v, int k) { v = static_cast<T>(getULE(k)); }
    // Scaled numbers are unsigned in every width: a 4-byte value of 2^31 or more (a
    // frequency above 21,474.83647 MHz) keeps its value.
    template <class T> void d(T& v, int dec, int k)
    {
        const double s = GetValid_Ddl(dec);
        const unsigned long long x = getULE(k);
        v = static_cast<T>(s == 0 ? 0.0 : static_cast<double>(x) / s);
    }
    template <class T> void limit(T& v, long long lo, long long hi)
    {
        if (v < lo) v = static_cast<T>(lo);
        else if (v > hi) v = static_cast<T>(hi);
    }
    template <std::size_t N> void t(FixedText<N>& f, int max)
    {
        if (max <= 0) fail("text without a width");
        const std::size_t avail = d_.size() - pos_;
        const std::size_t lim = std::min<std::size_t>(static_cast<std::size_t>(max), avail);
        const std::uint8_t* p = d_.data() + pos_;
        std::size_t n = 0;
        while (n < lim && p[n] != 0) ++n;
        if (n == lim && n < static_cast<std::size_t>(max)) fail("text runs past the end", d_.size());
        detail::storeText(f.c.data(), N, p, n);
        pos_ += n < static_cast<std::size_t>(max) ? n + 1 : n;
    }
    template <std::size_t N> void f(FixedText<N>& f, int w)
    {
        const std::uint8_t* p = take(static_cast<std::size_t>(w));
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(w) && p[n] != 0) ++n;
        detail::storeText(f.c.data(), N, p, n);
    }

    [[noreturn]] void fail(const std::string& what, std::size_t at) const
    {
        throw StreamError(std::string(section_) + ": " + what + " at byte " + std::to_string(at), at);
    }
    [[noreturn]] void fail(const std::string& what) const { fail(what, pos_); }

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return d_.size(); }
    bool atEnd() const { return pos_ == d_.size(); }
    // n raw bytes at the cursor (bounds-checked); the cursor moves past them.
    std::span<const std::uint8_t> raw(std::size_t n) { return {take(n), n}; }

private:
    const std::uint8_t* take(std::size_t n)
    {
        if (n > d_.size() - pos_) fail("stream ends inside a field", d_.size());
        const std::uint8_t* p = d_.data() + pos_;
        pos_ += n;
        return p;
    }
    unsigned long long getULE(int k)
    {
        const std::uint8_t* p = take(static_cast<std::size_t>(k));
        unsigned long long x = 0;
        for (int i = 0; i < k; ++i) x |= static_cast<unsigned long long>(p[i]) << (8 * i);
        return x;
    }
    long long getLE(int k)
    {
        const unsigned long long x = getULE(k);
        if (k == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(x));
        return static_cast<long long>(x);
    }
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

// "V1036" -> 1036; -1 when the text is not "V" followed by digits only.
int VersionNumber(const QByteArray& fiveBytes);

} // namespace velmo::rdt
