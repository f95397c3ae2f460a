#pragma once
// Texts between their three forms: fixed-width record fields, fixed-width runs of ANSI
// bytes in the radio image, and byte-limited text boxes. Also the small hexadecimal,
// octal and path texts that grids, image codecs and file commands share.
#include "model/FixedText.h"   // RTrimNull, TrimNull
#include <QString>
#include <cstdint>

namespace velmo {

class MemoryImage;

// What decides the code page of texts in the radio image: the system locale (upper-case
// hexadecimal without leading zeros: "804", "404", "407", "419", "409", "C04" ...) and the
// platform's major version. This program runs on Linux and behaves as version 10.
struct ImageTextSettings {
    QString SysLCIDText;
    int OSMajorVersion = 10;
};

// The process-wide settings, set once at start-up (default: empty locale, version 10).
const ImageTextSettings& imageTextSettings();
void setImageTextSettings(const ImageTextSettings& s);

// The code page of image texts: 936 on version 6 and later for every locale but German
// ("407") and Russian ("419"), always for "804" and "404"; otherwise the system code page
// (codepage::systemCodePage()).
int ImageCodePage(const ImageTextSettings& s = imageTextSettings());

// Reads n bytes at address, stopping at the first 0x00 or 0xFF (the erased state), and
// returns the text followed by one NUL, so it ends there when stored into a wider field.
// Throws ImageRangeError when the run leaves the image.
QString GetStrFromCommData(const MemoryImage& img, std::uint32_t address, int n,
                           const ImageTextSettings& s = imageTextSettings());
// Writes exactly n bytes: the text's bytes, then 0x00 up to n. A text of n bytes or more
// is cut after n bytes and has no terminator (a double-byte character may be split).
void SetCommDataByStr(MemoryImage& img, std::uint32_t address, const QString& text, int n,
                      const ImageTextSettings& s = imageTextSettings());

// As GetStrFromCommData, but byte i is read at AdjustContactAddr(start, i). Returns the
// bytes consumed: the stop byte's index + 1, or n when no stop byte came within n.
std::uint32_t GetContactStrFromCommData(const MemoryImage& img, QString& text, std::uint32_t start, int n,
                                        const ImageTextSettings& s = imageTextSettings());
// Writes the text's bytes (at most n) at AdjustContactAddr(start, i), without fill or
// terminator, and returns how many were written.
std::uint32_t SetCommDataByContactStr(MemoryImage& img, std::uint32_t start, const QString& text, int n,
                                      const ImageTextSettings& s = imageTextSettings());

// Byte-length limits of text boxes, in the system code page. The cut is by bytes and may
// split a double-byte character.
QString CutStrByByteLen(const QString& text, int n);
bool IsStrOverByteLen(const QString& text, int limit);
// As CutStrByByteLen, but only whole characters: a double-byte character that would be
// split is left out with everything after it.
QString CutStrByByteLenWhole(const QString& text, int n);

// high * 256 + low for a high byte 0x00..0x7F; def for 0x80..0xFF (an erased 0xFFFF).
std::int16_t GetWordFromBytes(std::uint8_t low, std::uint8_t high, std::int16_t def);

// Upper-case digits (a negative value as its 32-bit two's complement), padded with "0"
// to width, or only the rightmost width digits when longer.
QString GetHexStr(std::int32_t value, int width);
QString GetHexStrByDouble(double value, int width);   // value rounded half to even first
QString GetOctStr(std::int32_t value, int width);
QString GetByteHexStr(std::uint8_t b);                // always two characters: "0A"

// The text after the last separator; both "\" and "/" separate, since paths here are
// Linux paths while stored paths may come from Windows. Empty when the path ends with one.
QString GetFileNameFromPath(const QString& path);

} // namespace velmo
