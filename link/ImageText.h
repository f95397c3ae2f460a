#pragma once
// Texts and references in the radio image: fixed-width runs of ANSI bytes, the contact
// texts that step over the image's page seams, and four-byte list references.
#include "link/MemoryImage.h"
#include <QString>
#include <cstdint>

namespace velmo {

// What decides the code page of texts in the radio image: the system locale (upper-case
// hexadecimal without leading zeros: "804", "404", "407", "419", "409", "C04" ...) and the
// platform's major version. This program runs on Linux and behaves as version 10; the
// default value (no locale, version 10) is the program's own.
struct ImageTextSettings {
    QString SysLCIDText;
    int OSMajorVersion = 10;
};

// The code page of image texts: 936 on version 6 and later for every locale but German
// ("407") and Russian ("419"), always for "804" and "404"; otherwise the system code page
// (codepage::systemCodePage()).
int ImageCodePage(const ImageTextSettings& s = {});
// The code page of the texts of img: the rule for s when s names a locale, else the image's
// own (MemoryImage::textCodePage, set by the transfer that owns it), else the rule for s.
int ImageCodePage(const MemoryImage& img, const ImageTextSettings& s = {});

// Reads n bytes at address, stopping at the first 0x00 or 0xFF (the erased state), and
// returns the text followed by one NUL, so it ends there when stored into a wider field.
// Throws ImageRangeError when the run leaves the image.
QString GetStrFromCommData(const MemoryImage& img, std::uint32_t address, int n,
                           const ImageTextSettings& s = {});
// Writes exactly n bytes: the text's bytes, then 0x00 up to n. A text of n bytes or more
// is cut after n bytes and has no terminator (a double-byte character may be split).
void SetCommDataByStr(MemoryImage& img, std::uint32_t address, const QString& text, int n,
                      const ImageTextSettings& s = {});

// As GetStrFromCommData, but byte i is read at AdjustContactAddr(start, i). Returns the
// bytes consumed: the stop byte's index + 1, or n when no stop byte came within n.
std::uint32_t GetContactStrFromCommData(const MemoryImage& img, QString& text, std::uint32_t start, int n,
                                        const ImageTextSettings& s = {});
// Writes the text's bytes (at most n) at AdjustContactAddr(start, i), without fill or
// terminator, and returns how many were written.
std::uint32_t SetCommDataByContactStr(MemoryImage& img, std::uint32_t start, const QString& text, int n,
                                      const ImageTextSettings& s = {});

// r in 1..max: r - 1 as four bytes LE with the top bit cleared; otherwise FF FF FF FF.
void SetCommDataByLongIndex(MemoryImage& img, std::uint32_t address, std::int32_t r, std::int32_t max);

} // namespace velmo
