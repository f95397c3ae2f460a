#pragma once
// Texts between their forms: fixed-width record fields, runs of ANSI bytes and
// byte-limited text boxes. Also the small hexadecimal,
// octal and path texts that grids, image codecs and file commands share.
#include "model/FixedText.h"   // RTrimNull, TrimNull
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace velmo {

// The text's bytes in code page `codePage`, and back. ASCII (the common case of contact
// lists that run to half a million names) needs no conversion in any code page used here.
QByteArray TextToAnsi(const QString& text, int codePage);
QString AnsiToText(const QByteArray& bytes, int codePage);
// A fixed-width run of bytes as a text: cut at the zero fill (trailing blanks before it
// survive) and followed by one NUL, so it ends there when stored into a wider field.
QString DecodeFixedRun(const QByteArray& run, int codePage);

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
