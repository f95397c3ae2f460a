#include "platform/CodePage.h"
#include "platform/Environment.h"
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace velmo::codepage {

namespace {

const char* iconvName(int cp)
{
    switch (cp) {
    case 936: return "GBK";
    case 950: return "BIG5";
    case 932: return "CP932";
    case 949: return "CP949";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 874: return "CP874";
    default: return "CP1252";
    }
}

// One converter per code page and direction, opened on first use. Per thread, because a
// converter carries state between calls and must not be shared by two threads at once.
class Converters {
public:
    ~Converters()
    {
        for (auto& e : open_)
            if (e.cd != reinterpret_cast<iconv_t>(-1)) iconv_close(e.cd);
    }
    iconv_t get(const char* from, const char* to)
    {
        for (const auto& e : open_)
            if (std::strcmp(e.from, from) == 0 && std::strcmp(e.to, to) == 0) return e.cd;
        open_.push_back({from, to, iconv_open(to, from)});
        return open_.back().cd;
    }

private:
    struct Entry {
        const char* from;   // names from iconvName() or literals, which live for the run
        const char* to;
        iconv_t cd;
    };
    std::vector<Entry> open_;
};

iconv_t converter(const char* from, const char* to)
{
    thread_local Converters converters;
    return converters.get(from, to);
}

// Converts with iconv, replacing what cannot be converted: an unmappable character
// becomes '?' (toward ANSI) or U+FFFD is avoided by mapping a stray byte to '?'.
QByteArray convert(const char* from, const char* to, const QByteArray& in, const QByteArray& replacement,
                   int inUnit)
{
    iconv_t cd = converter(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);   // back to the initial shift state
    QByteArray out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one unit of input and substitute.
        out.append(replacement);
        const size_t skip = std::min<size_t>(static_cast<size_t>(inUnit), srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    // Flush any shift state.
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
    return out;
}
} // namespace

int systemCodePage() { return CurrentEnvironment().codePage; }
void setSystemCodePage(int cp) { CurrentEnvironment().codePage = cp; }

int defaultCodePageForLanguage(const QString& lcidHex)
{
    const QString id = lcidHex.toUpper();
    if (id == QLatin1String("804") || id == QLatin1String("1004")) return 936;
    if (id == QLatin1String("404") || id == QLatin1String("C04") || id == QLatin1String("1404")) return 950;
    if (id == QLatin1String("419") || id == QLatin1String("422") || id == QLatin1String("423")) return 1251;
    if (id == QLatin1String("411")) return 932;
    if (id == QLatin1String("412")) return 949;
    if (id == QLatin1String("415") || id == QLatin1String("405") || id == QLatin1String("40E")) return 1250;
    return 1252;
}

QByteArray toAnsi(const QString& text, int codePage)
{
    if (text.isEmpty()) return {};
    QByteArray u16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("UTF-16LE", iconvName(codePage), u16, QByteArray("?"), 2);
}

QString fromAnsi(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty()) return {};
    const QByteArray u16 = convert(iconvName(codePage), "UTF-16LE", bytes, QByteArray("?\0", 2), 1);
    return QString(reinterpret_cast<const QChar*>(u16.constData()), u16.size() / 2);
}

QByteArray toSystemAnsiCut(QString s, std::size_t limit)
{
    QByteArray a = toSystemAnsi(s);
    while (static_cast<std::size_t>(a.size()) > limit && !s.isEmpty()) {
        s.chop(1);
        if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
        a = toSystemAnsi(s);
    }
    return a;
}

} // namespace velmo::codepage
