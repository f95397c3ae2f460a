#pragma once
// Shared pieces of the record codecs: slot tables, the two-direction slot stream,
// BCD and text conversions, and the faults the codecs raise internally.
#include "link/ImageCodec.h"
#include "link/ImageCodecs.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace velmo::imgc {

// Raised inside an encoder or decoder; turned into an ImageCodecError at its top level.
struct CodecFault {
    CodecFault(int i = -1, QString v = {}) : index(i), value(std::move(v)) {}
    int index;
    QString value;   // the value that did not fit, as the user would type it (may be empty)
};

// ------------------------------------------------------------------ slot arrays
// A record array at a base address with a stride, optionally banked (perBank records at
// the start of each 0x40000-byte bank), with an optional used bitmap (LSB first, 1 = used).
struct SlotTable {
    std::uint32_t base;
    std::uint32_t stride;
    std::uint32_t perBank;       // 0 = not banked
    std::uint32_t bitmap;        // 0 = no bitmap
    int capacity;
    std::uint32_t slotBytes;     // bytes read / written per slot
    std::uint32_t bitmapBytes;   // bitmap length marked

    constexpr std::uint32_t slot(int i) const
    {
        const auto u = static_cast<std::uint32_t>(i);
        return perBank ? base + (u / perBank) * 0x40000u + (u % perBank) * stride : base + u * stride;
    }
    bool used(const MemoryImage& img, int i) const
    {
        return (img.get(bitmap + static_cast<std::uint32_t>(i) / 8) >> (i % 8)) & 1;
    }
    void setUsed(MemoryImage& img, int i) const
    {
        const std::uint32_t a = bitmap + static_cast<std::uint32_t>(i) / 8;
        img.set(a, static_cast<std::uint8_t>(img.get(a) | (1u << (i % 8))));
    }
};

// The radio memory map of every kind coded here (channels live with the channel codec).
namespace map {
constexpr SlotTable Persons{0x2580000, 32, 0, 0x24C1320, PersonCount, 32, 32};
constexpr SlotTable ZoneNames{0x2540000, 32, 0, 0x24C1300, ZoneCount, 32, 32};
constexpr SlotTable ZoneMembers{0x1000000, 512, 0, 0x24C1300, ZoneCount, 512, 32};
constexpr std::uint32_t ZoneATable = 0x2500100, ZoneBTable = 0x2500300;
constexpr SlotTable CBRecords{0x2940000, 24, 0, 0, CBCount, 24, 0};
constexpr std::uint32_t CBSlotNumbers = 0x2900000, CBFlags = 0x2900100;
constexpr SlotTable EmgCodeN{0x24C1700, 2, 0, 0, EmgCodeCount, 2, 0};
constexpr SlotTable EmgCodeE{0x24C1800, 40, 0, 0, EmgCodeCount, 40, 0};
constexpr SlotTable TalkGroups{0x2680000, 100, 1000, 0, TalkGroupCount, 100, 0};
constexpr std::uint32_t TalkGroupIndex = 0x2600000, TalkGroupBitmap = 0x2640000, TalkGroupBitmapBytes = 1251;
constexpr SlotTable ContactIdIndex{0x4000000, 8, 16000, 0, RxContactCount + 1, 8, 0};
constexpr std::uint32_t TalkGroupIdIndex = 0x4800000, ContactHeader = 0x4840000, ContactArea = 0x5500000;
constexpr std::uint32_t ContactBankUsed = 100000;
constexpr SlotTable MsgHeaders{0x1640000, 16, 0, 0, SMSCount, 16, 0};
constexpr SlotTable MsgTexts{0x2140000, 256, 8, 0, SMSCount, 201, 0};
constexpr std::uint32_t MsgFlags = 0x1640800, MsgHead = 0x1640880;
constexpr SlotTable FM{0x2480000, 4, 0, 0x2480210, FMCount - 1, 4, 16};
constexpr std::uint32_t FMScan = 0x2480220, FMVfo = 0x2480200;
constexpr SlotTable AM{0x2BC0000, 32, 0, 0x2BC1020, AMCount - 1, 32, 32};
constexpr std::uint32_t AMScan = 0x2BC1040, AMVfo = 0x2BC1000;
constexpr SlotTable WanderCHs{0x1040000, 32, 0, 0x1042000, WanderCHCount, 32, 32};
constexpr SlotTable RomaZones{0x1043000, 128, 0, 0x1042080, RomaZoneCount, 128, 8};
constexpr SlotTable Tone5Codes{0x24C0000, 32, 0, 0x24C0C80, 100, 32, 16};
constexpr SlotTable Tone5Infos{0x24C0D00, 32, 0, 0, 16, 32, 0};
constexpr SlotTable Tone2Codes{0x24C1100, 16, 0, 0x24C1280, 24, 16, 16};
constexpr SlotTable Tone2Decodes{0x24C2400, 32, 0, 0x24C2600, Tone2DecodeCount, 32, 16};
constexpr SlotTable DtmfCodes{0x2500500, 16, 0, 0, 16, 16, 0};
constexpr SlotTable Scans{0x1080000, 512, 16, 0x24C1340, ScanCount, 132, 32};
constexpr SlotTable GCalls{0x2980000, 512, 0, 0x25C0B10, GCallCount, 273, 32};
constexpr SlotTable QuickCalls{0x25C0000, 2, 0, 0, 4, 2, 0};
constexpr SlotTable StatusMsgs{0x25C0100, 32, 0, 0x25C0B00, 32, 32, 4};
constexpr SlotTable OneKeys{0x25C0500, 48, 0, 0, 24, 48, 0};
constexpr SlotTable AesKeys{0x24C4000, 64, 0, 0, AesKeyCount, 64, 0};
constexpr SlotTable AutoRep{0x24C2000, 4, 0, 0, AutoRepFreqCount, 4, 0};

// The talk-group record that list position i names, or -1 when the position is free
// (past the first set bitmap bit, or an index entry with the top bit set) or names no
// record of the list. Images written here hold record i at position i; a radio may not.
inline int TalkGroupRecordOf(const MemoryImage& img, int i, bool& ended)
{
    ended = ended || ((img.get(TalkGroupBitmap + static_cast<std::uint32_t>(i) / 8) >> (i % 8)) & 1);
    if (ended) return -1;
    const std::uint32_t n = img.u32(TalkGroupIndex + 4u * static_cast<std::uint32_t>(i));
    return n < static_cast<std::uint32_t>(TalkGroupCount) ? static_cast<int>(n) : -1;
}
} // namespace map

// ------------------------------------------------------------------ numbers

// A value that must fit one byte; anything else fails the encoder.
inline std::uint8_t toByte(long long v)
{
    if (v < 0 || v > 255) throw CodecFault{-1, QString::number(v)};
    return static_cast<std::uint8_t>(v);
}
inline std::uint16_t toWord(long long v)
{
    if (v < 0 || v > 65535) throw CodecFault{-1, QString::number(v)};
    return static_cast<std::uint16_t>(v);
}
// MHz x scale to the nearest whole number, halves to the even neighbour.
inline long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// value as 2n decimal digits packed two a byte, first pair first. Fails when negative or
// longer than 2n digits.
void putBcd(MemoryImage& img, std::uint32_t a, long long value, int bytes);
// A digit text of exactly 2n decimal digits packed two a byte; anything else fails.
void putBcdDigits(MemoryImage& img, std::uint32_t a, const QString& digits, int bytes);
// The bytes' hex digits read as a decimal number; empty when a nibble is above 9.
std::optional<long long> getBcd(const MemoryImage& img, std::uint32_t a, int bytes);

// ------------------------------------------------------------------ texts
// Image texts are ANSI bytes in the image code page (GetStrFromCommData / SetCommDataByStr).
// Reading stops before 0x00 or 0xFF and right-trims; writing cuts at the width and fills
// the rest. Plain ASCII, the same in every code page used, skips the converters.
QString getText(const MemoryImage& img, std::uint32_t a, int maxBytes);
void putText(MemoryImage& img, std::uint32_t a, const QString& text, int width, std::uint8_t fill = 0);
QByteArray ansiBytes(const MemoryImage& img, const QString& text);   // in the image's code page
QString fromAnsiBytes(const MemoryImage& img, const QByteArray& bytes);

template <std::size_t N>
void putField(MemoryImage& img, std::uint32_t a, const FixedText<N>& t, int width, std::uint8_t fill = 0)
{
    // Plain ASCII (the common case) skips the code-page converter.
    const std::size_t len = t.textLength();
    bool ascii = true;
    for (std::size_t i = 0; i < len && ascii; ++i) ascii = t.c[i] < 0x80 && t.c[i] != 0;
    if (!ascii) return putText(img, a, t.str(), width, fill);
    const std::size_t n = std::min<std::size_t>(len, static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < n; ++i) img.set(a + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(t.c[i]));
    for (std::size_t i = n; i < static_cast<std::size_t>(width); ++i) img.set(a + static_cast<std::uint32_t>(i), fill);
}
template <std::size_t N>
void getField(const MemoryImage& img, std::uint32_t a, FixedText<N>& t, int maxBytes)
{
    std::uint8_t buf[256];
    int n = 0;
    bool ascii = true;
    for (; n < maxBytes && n < 256; ++n) {
        const std::uint8_t b = img.get(a + static_cast<std::uint32_t>(n));
        if (b == 0 || b == 0xFF) break;
        buf[n] = b;
        ascii = ascii && b < 0x80;
    }
    if (!ascii) return t.set(getText(img, a, maxBytes));
    while (n > 0 && buf[n - 1] == ' ') --n;
    const std::size_t m = std::min<std::size_t>(N, static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < m; ++i) t.c[i] = buf[i];
    for (std::size_t i = m; i < N; ++i) t.c[i] = u' ';
}

// ------------------------------------------------------------------ errors

ImageCodecError makeError(const QString& routine, int index, const MemoryImage& img,
                          std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> areas,
                          bool indexThenBreak = false);
// The error of an encoder: its routine, the entry it stopped at (-1: none) and its text.
ImageCodecError encoderError(const char* routine, const char* text, int index = -1);

// Runs body; a CodecFault or an image range error becomes the error that onFault builds.
template <class Body, class OnFault>
ImageCodecResult guarded(Body&& body, OnFault&& onFault)
{
    try {
        body();
        return std::nullopt;
    } catch (const CodecFault& f) {
        ImageCodecError err = onFault(f.index);
        if (err.value.isEmpty()) err.value = f.value;
        return err;
    } catch (const std::overflow_error&) {   // a shared codec's value that does not fit
        return onFault(-1);
    } catch (const ImageRangeError& e) {
        ImageCodecError err = onFault(-1);
        err.address = e.address;
        err.text += QStringLiteral("\r\naddress out of range: %1").arg(QString::number(e.address, 16).toUpper());
        return err;
    }
}

// Default name "Prefix n" for entry i, unique among the names in use: the first n from
// i + 1 on whose text no other entry holds.
QString firstFreeDefaultName(const QString& prefix, int from, const std::vector<QString>& used);

} // namespace velmo::imgc
