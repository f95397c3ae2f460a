/*
 * Converts frequencies between typed text, stored values and image digits. Typed text is read by
 * IsNumericText, clamped or checked against the bands, then printed by FormatFixed; image digits
 * come from roundEven. References shift between 1-based record numbers and 0-based image indices,
 * with a code for none. Results too large for a 16-bit or byte field throw CodecOverflow rather
 * than wrap. No state is kept; warnings reach the caller only through the optional warned flag.
 */
#include "model/FreqCodec.h"
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace velmo {

namespace {
// Nearest integer, halves to the even neighbour (the default rounding mode). A value from
// a damaged file may be NaN or huge: NaN gives 0 and the rest saturates, never undefined.
long long roundEven(double v)
{
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    constexpr double lim = 9.0e18;
    // The ±9e18 limit stays inside long long, so digits can also negate the result without
    // overflow.
    if (r >= lim) return static_cast<long long>(lim);
    if (r <= -lim) return -static_cast<long long>(lim);
    return static_cast<long long>(r);
}

QString digits(long long n, int minDigits)
{
    // The sign is added after padding: -5 with 6 digits gives "-000005".
    const QString s = QString::number(n < 0 ? -n : n).rightJustified(minDigits, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

void warn(bool* warned)
{
    if (warned) *warned = true;
}

double clampWarn(double f, double low, double high, bool* warned)
{
    if (f < low) {
        warn(warned);
        return low;
    }
    if (f > high) {
        warn(warned);
        return high;
    }
    return f;
}

bool hasLimits(double low, double high) { return !(low == 0 && high == 0); }

std::int16_t toInt16(long long v)
{
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw CodecOverflow("reference does not fit 16 bits");
    return static_cast<std::int16_t>(v);
}
} // namespace

bool IsNumericText(const QString& text, double* value)
{
    // The pattern demands a digit, so "inf", "nan" and hexadecimal texts fail here; isfinite below
    // rejects an overflow such as "1e999".
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);   // QString::toDouble always reads "." as decimal point
    if (!ok || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

QString FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, 9);
    // Rounded on the shortest decimal text that reads back as the value, so a stored
    // 108.00005 is a tie rounded up, as the user typed it, not the binary value below it.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
    const std::string_view t(text, std::size_t(r.ptr - text));
    const std::size_t point = std::min(t.find('.'), t.size());
    char out[420];
    std::size_t n = 0;
    out[n++] = '0';   // room for a carry into a new leading digit
    for (std::size_t i = 0; i < point; ++i) out[n++] = t[i];
    const std::size_t intEnd = n;
    for (int i = 0; i < decimals; ++i) {
        const std::size_t at = point + 1 + std::size_t(i);
        out[n++] = at < t.size() ? t[at] : '0';
    }
    const std::size_t next = point + 1 + std::size_t(decimals);
    // Rounds half up on that text. 2.995 with 2 decimals builds "0299", sees '5', and the carry
    // makes it "0300", printed "3.00". 9.996 carries into the spare digit, giving "1000", printed
    // "10.00".
    if (next < t.size() && t[next] >= '5') {
        std::size_t i = n;
        while (i-- > 0 && out[i] == '9') out[i] = '0';
        ++out[i];
    }
    // The spare leading 0 is dropped unless a carry filled it, then further leading zeros go while
    // one integer digit remains.
    std::size_t from = out[0] == '0' ? 1 : 0;
    while (from + 1 < intEnd && out[from] == '0') ++from;
    bool zero = true;
    for (std::size_t i = from; i < n; ++i) zero = zero && out[i] == '0';
    QString s;
    s.reserve(qsizetype(n + 2));
    // A value that rounds to all zeros loses its sign: -0.001 with 2 decimals prints "0.00".
    if (value < 0 && !zero) s += QLatin1Char('-');
    s += QLatin1StringView(out + from, qsizetype(intEnd - from));
    if (decimals > 0) {
        s += QLatin1Char('.');
        s += QLatin1StringView(out + intEnd, qsizetype(n - intEnd));
    }
    return s;
}

// 145.5 MHz gives 14550 ten-kilohertz units, printed "014550"; GetFreBCDStr8 gives 14550000
// ten-hertz units.
QString GetFreBCDStr6(double f) { return digits(roundEven(f * 100), 6); }
QString GetFreBCDStr8(double f) { return digits(roundEven(f * 100000), 8); }
QString GetCHFreBCDStr8(double f) { return GetFreBCDStr8(f); }

double CheckAMFre(double f, const BandState& band, bool* warned)
{
    return clampWarn(f, band.AmBandLow, band.AmBandHigh, warned);
}

double CheckFMFre(double f, const BandState& band, bool* warned)
{
    return clampWarn(f, band.FmBandLow, band.FmBandHigh, warned);
}

QString CheckAMFreStr(const QString& v, const BandState& band, bool* warned)
{
    double f = 0;
    if (!IsNumericText(v, &f)) return QString();
    return FormatFre5(CheckAMFre(f, band, warned));
}

QString CheckFMFreStr(const QString& v, const BandState& band, bool* warned)
{
    double f = 0;
    if (!IsNumericText(v, &f)) return QString();
    return FormatFre2(CheckFMFre(f, band, warned));
}

bool IsFreInBand(double low, double high, double f) { return low <= f && f <= high; }

double GetNearFre(std::span<const double> values, double f)
{
    if (values.empty()) return f;
    double best = 999;
    double result = values[0];
    for (double v : values) {
        const double d = std::fabs(v - f);
        if (d < best) {
            best = d;
            result = v;
        }
    }
    return result;
}

double RoundFreTo50Hz(double f)
{
    // Below zero the raster is mirrored, so no frequency falls outside the three cases.
    if (!std::isfinite(f)) return f;
    if (f < 0) return -RoundFreTo50Hz(-f);
    const long long n = roundEven(f * 100000);
    // The remainder counts tens of hertz past the last 50 Hz step. 145.00003 gives n 14500003 and
    // r 3, so 2 tens are added to reach 145.00005; r of 1 or 2 is subtracted instead.
    const long long r = (n % 100000) % 5;
    if (r == 0) return f;
    if (r <= 2) return f - static_cast<double>(r) / 100000;
    return f + static_cast<double>(5 - r) / 100000;
}

double CheckFreByBand(double f, double fallback, int rxFlag, const BandState& band, bool* warned)
{
    const auto& lows = rxFlag != 0 ? band.BandRxLow : band.BandTxLow;
    const auto& highs = rxFlag != 0 ? band.BandRxHigh : band.BandTxHigh;
    // A band without limits (0 and 0) is absent: it neither contains f nor offers a limit,
    // otherwise 0 MHz would pass as in band or become the nearest limit.
    double limits[6];
    // limits holds the low and high of each band that has limits, in band order, for the
    // nearest-limit search.
    std::size_t count = 0;
    for (std::size_t b = 0; b < lows.size(); ++b) {
        if (!hasLimits(lows[b], highs[b])) continue;
        if (IsFreInBand(lows[b], highs[b], f)) return RoundFreTo50Hz(f);
        limits[count++] = lows[b];
        limits[count++] = highs[b];
    }
    warn(warned);
    // A band miss warns even when the fallback replaces f. With no fallback and no limits at all,
    // f comes back unrounded.
    if (fallback != 0) return fallback;
    if (count == 0) return f;
    return GetNearFre(std::span<const double>(limits, count), f);
}

QString CheckFreStr(const QString& text, double fallback, int rxFlag, const BandState& band, bool* warned)
{
    double f = 0;
    if (IsNumericText(text, &f)) return FormatFre5(CheckFreByBand(f, fallback, rxFlag, band, warned));
    if (rxFlag != 0) return FormatFre5(fallback);
    // Band 0 always has limits; should it not, the first band that has them stands in.
    for (std::size_t b = 0; b < band.BandTxLow.size(); ++b)
        if (hasLimits(band.BandTxLow[b], band.BandTxHigh[b])) return FormatFre5(band.BandTxLow[b]);
    return FormatFre5(band.BandTxLow[0]);
}

QString CheckCorrectFreStr(const QString& text, double fallback)
{
    double x = fallback;
    // The result is ignored: a non-numeric text leaves x at the fallback.
    IsNumericText(text, &x);
    if (std::isnan(x)) x = 0;
    long long v = 0;
    if (x > 1270) v = 1270;
    else if (x < -1270) v = -1270;
    else v = roundEven(x);
    return QString::number(TruncTo10(static_cast<std::int16_t>(v)));
}

std::int16_t TruncTo10(std::int16_t v) { return static_cast<std::int16_t>(v / 10 * 10); }

// Record 3 is image index 2; 0, a negative number or anything beyond max becomes max, the image's
// none code.
std::int32_t GetWordIndex(std::int32_t r, std::int32_t max) { return (r <= 0 || r > max) ? max : r - 1; }

std::int16_t GetIndexFromWord(std::int32_t v, std::int32_t max)
{
    if (v > max) return 0;
    // Index 2 becomes record 3; a result past the 16-bit range throws CodecOverflow instead of
    // wrapping.
    return toInt16(static_cast<long long>(v) + 1);
}

std::uint8_t GetByteIndex(std::int32_t r, std::int32_t max)
{
    if (r <= 0 || r > max) return 255;
    // Reached only when max is above 256, since r is at most max here.
    if (r - 1 > 255) throw CodecOverflow("reference does not fit a byte");
    return static_cast<std::uint8_t>(r - 1);
}

std::int16_t GetIndexFromByte(std::uint8_t b, std::int32_t max)
{
    // 255, the none code of GetByteIndex, maps to 0 whenever max is below 255.
    if (b > max) return 0;
    return static_cast<std::int16_t>(b + 1);
}

std::int16_t GetIndexFromLong(std::int32_t v, std::int32_t max)
{
    if (v < 0 || v > max) return 0;
    return toInt16(static_cast<long long>(v) + 1);
}

std::uint8_t GetLowByte(std::int16_t v) { return static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFF); }
// Read as two's complement: 200 gives -56, 255 gives -1.
std::int16_t GetSignedByte(std::uint8_t b) { return static_cast<std::int16_t>(b < 128 ? b : b - 256); }
std::uint8_t CheckToByte(std::int32_t v) { return v != 0 ? 1 : 0; }
bool ByteToCheck(std::int32_t v) { return v > 0; }

QString GetDTMFShowStr(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('E'), QLatin1Char('*'));
    s.replace(QLatin1Char('F'), QLatin1Char('#'));
    return s;
}

QString GetDTMFCodeStr(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('*'), QLatin1Char('E'));
    s.replace(QLatin1Char('#'), QLatin1Char('F'));
    return s;
}

QString Add5ToneRepeatE(const QString& text)
{
    if (text.isEmpty()) return QString();
    const bool e1 = text.startsWith(QLatin1String("E1"));
    QString r(text.at(0));
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (e1 && i + 1 > 8) r += c;                 // positions are 1-based
        else if (c == r.back()) r += QLatin1Char('E');
        else r += c;
    }
    return r;
}

QString Get5ToneCodeWithE(const QString& code, const QString&) { return Add5ToneRepeatE(code); }

std::int32_t GetLongFromStr(const QString& text, std::int32_t def)
{
    double v = 0;
    if (!IsNumericText(text, &v)) return def;
    // nearbyint uses the current rounding mode, which halves to even by default: "2.5" gives 2,
    // "3.5" gives 4.
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return def;
    return static_cast<std::int32_t>(r);
}

} // namespace velmo
