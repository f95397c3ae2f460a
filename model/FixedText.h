#pragma once
// Fixed-width text field: exactly N UTF-16 characters stored inside the record,
// so records copy and compare without heap traffic.
#include <QString>
#include <array>
#include <cstddef>
#include <cstring>

namespace velmo {

// Trailing spaces are removed first, then the text is cut at its first NUL.
// The order matters: "AB  \0   " gives "AB  ".
QString RTrimNull(const QString& s);
// As RTrimNull, but leading spaces are removed too.
QString TrimNull(const QString& s);
// The same two rules on a view of the text, without a copy.
QStringView RTrimNullView(QStringView s);
QStringView TrimNullView(QStringView s);

template <std::size_t N>
struct FixedText {
    std::array<char16_t, N> c{};   // zero at start-up, like a fresh record

    static constexpr std::size_t width = N;

    // Assignment semantics of a fixed-width field: a shorter text is padded with
    // spaces on the right, a longer one is cut after N characters.
    void set(const QString& s)
    {
        const std::size_t n = std::min<std::size_t>(N, static_cast<std::size_t>(s.size()));
        for (std::size_t i = 0; i < n; ++i) c[i] = s.at(static_cast<qsizetype>(i)).unicode();
        for (std::size_t i = n; i < N; ++i) c[i] = u' ';
    }
    FixedText& operator=(const QString& s) { set(s); return *this; }
    // As set(), from a view (a cell of a file read, say) without a string of its own.
    void set(QStringView s)
    {
        const std::size_t n = std::min<std::size_t>(N, static_cast<std::size_t>(s.size()));
        if (n) std::memcpy(c.data(), s.utf16(), n * sizeof(char16_t));
        for (std::size_t i = n; i < N; ++i) c[i] = u' ';
    }
    FixedText& operator=(QStringView s) { set(s); return *this; }
    // The text followed by a NUL where the field has room for it: set(s + NUL) without the copy.
    void setWithNul(QStringView s)
    {
        set(s);
        if (static_cast<std::size_t>(s.size()) < N) c[static_cast<std::size_t>(s.size())] = 0;
    }
    FixedText& operator=(const char* s) { set(QString::fromUtf8(s)); return *this; }

    // The whole field as stored, N characters.
    QString raw() const { return QString(reinterpret_cast<const QChar*>(c.data()), static_cast<qsizetype>(N)); }
    // The field as read back by every caller.
    QString str() const { return RTrimNull(raw()); }

    bool operator==(const FixedText& o) const { return c == o.c; }
    bool operator!=(const FixedText& o) const { return c != o.c; }
    // The change test compares texts after trimming.
    bool sameText(const FixedText& o) const
    {
        const std::size_t a = textLength(), b = o.textLength();
        return a == b && std::memcmp(c.data(), o.c.data(), a * sizeof(char16_t)) == 0;
    }
    // Length of str() without building it.
    std::size_t textLength() const
    {
        std::size_t end = N;
        while (end > 0 && c[end - 1] == u' ') --end;
        for (std::size_t i = 0; i < end; ++i)
            if (c[i] == 0) return i;
        return end;
    }
    bool isEmptyText() const { return textLength() == 0; }
};

} // namespace velmo
