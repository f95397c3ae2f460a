#pragma once
// Frequencies, references, flags and signalling digits between their record form and
// their image form, and the validation of typed frequencies against the band limits.
// Every double-to-integer conversion takes the nearest integer, halves to the even one.
// The out-of-band warning (language text 2001, section "OTHER") is not shown here: the
// functions that would show it set *warned (when given) and the window shows it.
#include "model/Band.h"
#include <QString>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace velmo {

// A reference or byte conversion whose result does not fit its type. Callers keep their
// values within the maxima they pass, so this fails the calling operation.
struct CodecOverflow : std::overflow_error {
    using std::overflow_error::overflow_error;
};

// Numeric test of typed texts: surrounding blanks allowed, optional sign, "." as decimal
// point, optional exponent; empty, non-finite and anything else are not numeric.
bool IsNumericText(const QString& text, double* value = nullptr);
// Fixed-point text with "." whatever the locale: "#0.00000" is decimals 5, "#0.00" is 2.
QString FormatFixed(double value, int decimals);
inline QString FormatFre5(double f) { return FormatFixed(f, 5); }
inline QString FormatFre2(double f) { return FormatFixed(f, 2); }

// Decimal digit strings of the image: 10 kHz units with at least 6 digits, 10 Hz units
// with at least 8 digits.
QString GetFreBCDStr6(double f);
QString GetFreBCDStr8(double f);
QString GetCHFreBCDStr8(double f);

// Clamp to the air band (AmBandLow..AmBandHigh) or the broadcast band
// (FmBandLow..FmBandHigh); limits included. *warned is set true when clamped.
double CheckAMFre(double f, const BandState& band, bool* warned = nullptr);
double CheckFMFre(double f, const BandState& band, bool* warned = nullptr);
// Empty for a non-numeric text; otherwise the clamped value as "#0.00000" (AM) or "#0.00" (FM).
QString CheckAMFreStr(const QString& v, const BandState& band, bool* warned = nullptr);
QString CheckFMFreStr(const QString& v, const BandState& band, bool* warned = nullptr);

bool IsFreInBand(double low, double high, double f);
// The first element nearest to f (distances of 999 or more never win: then element 0).
// An empty array gives f.
double GetNearFre(std::span<const double> values, double f);
// Moves f onto the 50 Hz raster (1 or 2 tens of hertz down, 3 or 4 up).
double RoundFreTo50Hz(double f);

// Validates a channel frequency against the receive (rxFlag != 0) or transmit limits of
// the three bands. In a band: RoundFreTo50Hz(f). Otherwise *warned is set and the result
// is the fallback when it is not 0, else the nearest band limit. Bands without limits
// (0 and 0) take part in neither search; with no limits at all the result is the
// fallback, or f when the fallback is 0.
double CheckFreByBand(double f, double fallback, int rxFlag, const BandState& band, bool* warned = nullptr);
// Numeric text: CheckFreByBand as "#0.00000". Non-numeric (no warning): the fallback when
// rxFlag != 0, else band 0's transmit lower limit, as "#0.00000".
QString CheckFreStr(const QString& text, double fallback, int rxFlag, const BandState& band,
                    bool* warned = nullptr);
// Frequency correction in hertz: clamped to -1270..1270, rounded, then TruncTo10, as text.
QString CheckCorrectFreStr(const QString& text, double fallback);
// v / 10 with the fraction dropped toward zero, times 10.
std::int16_t TruncTo10(std::int16_t v);

// References: record form 1-based (0 = none), image form 0-based with a code for none.
std::int32_t GetWordIndex(std::int32_t r, std::int32_t max);          // none -> max
std::int16_t GetIndexFromWord(std::int32_t v, std::int32_t max);      // v > max -> 0
std::uint8_t GetByteIndex(std::int32_t r, std::int32_t max);          // none -> 255
std::int16_t GetIndexFromByte(std::uint8_t b, std::int32_t max);      // b > max -> 0
std::int16_t GetIndexFromLong(std::int32_t v, std::int32_t max);      // v < 0 or v > max -> 0

std::uint8_t GetLowByte(std::int16_t v);     // -1 -> 255
std::int16_t GetSignedByte(std::uint8_t b);  // 255 -> -1
std::uint8_t CheckToByte(std::int32_t v);    // non-zero -> 1
bool ByteToCheck(std::int32_t v);            // > 0

// DTMF digits: "E" is shown as "*", "F" as "#" (case-sensitive).
QString GetDTMFShowStr(const QString& text);
QString GetDTMFCodeStr(const QString& text);
// 5-tone codes: a digit equal to the one before becomes the repeat tone "E" (1111 -> 1E1E);
// in a code beginning "E1" positions 9 onward are kept as they are.
QString Add5ToneRepeatE(const QString& text);
QString Get5ToneCodeWithE(const QString& code, const QString& unused = QString());

// The text's value rounded half to even, or def when empty, not numeric or outside 32 bits.
std::int32_t GetLongFromStr(const QString& text, std::int32_t def);

} // namespace velmo
