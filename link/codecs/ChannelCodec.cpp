#include "link/ImageText.h"
#include "link/codecs/ChannelCodec.h"
#include "link/ImageCodecSupport.h"
#include "model/Defaults.h"
#include "model/FreqCodec.h"
#include "model/TextCodec.h"
#include <new>

namespace velmo {

namespace {

constexpr std::uint32_t SecondSlot = 0x2000;

using imgc::toByte;

void putBCDFre8(MemoryImage& img, std::uint32_t a, double mhz)
{
    const QString digits = GetCHFreBCDStr8(mhz);
    if (digits.size() != 8 || mhz < 0) throw CodecOverflow("frequency");
    for (int k = 0; k < 4; ++k) {
        const int hi = digits.at(2 * k).digitValue(), lo = digits.at(2 * k + 1).digitValue();
        if (hi < 0 || lo < 0) throw CodecOverflow("frequency");
        img.set(a + k, static_cast<std::uint8_t>(16 * hi + lo));
    }
}

unsigned bits(std::uint8_t b, int bit, int width) { return (b >> bit) & ((1u << width) - 1); }

// How a field sits in the slot; both directions of each are in encodeField / decodeField.
enum class Enc : std::uint8_t {
    Fre8,        // 8-digit BCD frequency, 4 bytes
    Bits,        // bit..bit+width-1 of the byte; bit fields of one byte are packed together
    WnBits,      // as Bits, read back as 0 unless the channel is analog (Type 0)
    Byte,        // as is
    Word,        // 16 bits, low byte first
    R2Tone,      // 1-based, stored one less (0 for none); read back 1-16 from 0-15
    CallId,      // 32 bits; a top byte of 127 or more reads back as no contact
    GroupId,     // 1-based, stored one less, 0xFF for none
    Name,        // 16 text bytes
    Zero,        // a 0x00 byte (the name's terminator)
    Mask3Read,   // written as is, read back AND 3
    OneOrZero,   // written as 0/1 (above 1 = 1), read back (AND 3), above 1 = 1
    Mask7,       // AND 7 both ways
    SignedByte,  // -128..127, two's complement
};

using GetFn = long long (*)(const CHData&);
using SetFn = void (*)(CHData&, long long);

template <auto M>
long long get(const CHData& r)
{
    return static_cast<long long>(r.*M);
}
template <auto M>
void set(CHData& r, long long v)
{
    r.*M = static_cast<std::remove_reference_t<decltype(r.*M)>>(v);
}

struct ChannelField {
    Enc enc;
    std::uint32_t offset;   // from the main slot (the second slot is SecondSlot above)
    int bit, width;         // Bits and WnBits only
    GetFn get;
    SetFn put;
    double CHData::*fre;    // Fre8 only
    const char* trace;      // decoder trace line after this field, or null
};

constexpr ChannelField F(Enc e, std::uint32_t off, GetFn g, SetFn p, const char* trace = nullptr)
{
    return {e, off, 0, 0, g, p, nullptr, trace};
}
constexpr ChannelField B(std::uint32_t off, int bit, int width, GetFn g, SetFn p, const char* trace = nullptr)
{
    return {Enc::Bits, off, bit, width, g, p, nullptr, trace};
}
#define CH(m) &get<&CHData::m>, &set<&CHData::m>

// The slot layout, in byte order; the encoder writes and the decoder reads in this order.
const ChannelField ChannelFields[] = {
    {Enc::Fre8, 0, 0, 0, nullptr, nullptr, &CHData::RX_Fre, "tempCHData.RX_Fre OK"},
    {Enc::Fre8, 4, 0, 0, nullptr, nullptr, &CHData::Offset_Fre, "tempCHData.Offset_Fre OK"},
    B(8, 0, 2, CH(Type)),
    B(8, 2, 2, CH(Power)),
    {Enc::WnBits, 8, 4, 2, CH(WN), nullptr, nullptr},
    B(8, 6, 2, CH(Dup), "tempCHData Byte8 OK"),
    B(9, 0, 2, CH(Dec_Type)),
    B(9, 2, 2, CH(Enc_Type)),
    B(9, 4, 1, CH(Invert)),
    B(9, 5, 1, CH(OVIE)),
    B(9, 6, 1, CH(OacsuSet)),
    B(9, 7, 1, CH(TalkAround), "tempCHData Byte9 OK"),
    F(Enc::Byte, 10, CH(Enc_CTCSS), "tempCHData.Enc_CTCSS OK"),
    F(Enc::Byte, 11, CH(Dec_CTCSS), "tempCHData.Dec_CTCSS OK"),
    F(Enc::Word, 12, CH(Enc_DCS), "tempCHData.Enc_DCS OK"),
    F(Enc::Word, 14, CH(Dec_DCS), "tempCHData.Dec_DCS OK"),
    F(Enc::Word, 16, CH(Define_CTCSS), "tempCHData.Define_CTCSS OK"),
    F(Enc::R2Tone, 18, CH(R2ToneDecGroup), "tempCHData.R2ToneDecGroup OK"),
    F(Enc::CallId, 20, CH(Call_ID), "tempCHData.Call_ID_Index OK"),
    F(Enc::Byte, 24, CH(Own_ID), "tempCHData.Own_ID OK"),
    B(25, 0, 4, CH(Ptt_ID)),
    B(25, 4, 4, CH(SQLCON), "tempCHData.Ptt_ID,SQLCON OK"),
    B(26, 0, 4, CH(RepLock)),
    B(26, 4, 4, CH(RPGA), "tempCHData.RepLock,RPGA OK"),
    F(Enc::Byte, 27, CH(ScanList), "tempCHData.ScanList OK"),
    F(Enc::GroupId, 28, CH(GroupID), "tempCHData.GroupID OK"),
    F(Enc::Byte, 29, CH(RPGRCODE_2T), "tempCHData.RPGRCODE_2T OK"),
    F(Enc::Byte, 30, CH(RPGRCODE_5T), "tempCHData.RPGRCODE_5T OK"),
    F(Enc::Byte, 31, CH(DTMFCode), "tempCHData.DTMFCode OK"),
    F(Enc::Byte, 32, CH(CC), "tempCHData.CC OK"),
    B(33, 0, 1, CH(Slot)),
    B(33, 1, 1, CH(Response)),
    B(33, 2, 2, CH(TDMA)),
    B(33, 4, 1, CH(TRUNK)),
    B(33, 5, 1, CH(BS_Mode)),
    B(33, 6, 1, CH(EMG_Kind)),
    B(33, 7, 1, CH(Alone), "tempCHData Byte33 OK"),
    F(Enc::Byte, 34, CH(EMG_Key), "tempCHData.EMG_Key OK"),
    F(Enc::Name, 35, nullptr, nullptr, "tempCHData.Name OK"),
    F(Enc::Zero, 51, nullptr, nullptr),
    B(52, 0, 1, CH(link_measure)),
    B(52, 1, 1, CH(simplex)),
    B(52, 2, 1, CH(dup_call)),
    B(52, 3, 1, CH(closure)),
    B(52, 4, 2, CH(tx_int)),
    B(52, 6, 1, CH(roam_forbid)),
    F(Enc::Mask3Read, 53, CH(AprsUpKind)),
    F(Enc::Mask3Read, 54, CH(AprsUpDate)),
    F(Enc::OneOrZero, 55, CH(DigiAprsUpDate)),
    F(Enc::Mask7, 56, CH(DigiAprsUpNum)),
    F(Enc::SignedByte, 57, CH(Offset_Fre_Ex)),
    F(Enc::Byte, 58, CH(DisturE)),
    F(Enc::Byte, 59, CH(DisturFreq)),
    F(Enc::Byte, 60, CH(NormalEmgCode)),
    // Ext1 = Ex_Flag1, Ext2 = Ex_Byte1, Ext3 = Ex_Byte2, Ext4 = Ex_Flag2.
    B(61, 0, 1, CH(mul_emg)),
    B(61, 1, 1, CH(random_emg)),
    B(61, 2, 1, CH(msg_rec)),
    B(61, 3, 1, CH(Ext1)),
    B(61, 4, 1, CH(Ext4)),
    F(Enc::Byte, SecondSlot + 0, CH(Ext2)),
    F(Enc::Byte, SecondSlot + 1, CH(Ext3)),
};
#undef CH

bool isBits(const ChannelField& f) { return f.enc == Enc::Bits || f.enc == Enc::WnBits; }

// Bit fields of one byte are packed together and the byte written whole; a value wider
// than its bits fails the encoder rather than spilling into its neighbour.
void encodeField(MemoryImage& img, const CHData& r, std::uint32_t a, const ChannelField& f, unsigned& packed)
{
    const std::uint32_t at = a + f.offset;
    switch (f.enc) {
    case Enc::Fre8: putBCDFre8(img, at, r.*f.fre); return;
    case Enc::Bits:
    case Enc::WnBits: {
        const long long v = f.get(r);
        if (v < 0 || v >= (1LL << f.width)) throw CodecOverflow("bit field");
        packed |= static_cast<unsigned>(v) << f.bit;
        return;
    }
    case Enc::Byte: img.set(at, toByte(f.get(r))); return;
    case Enc::Word: {
        const long long v = f.get(r);
        if (v < 0 || v > 0xFFFF) throw CodecOverflow("word");
        img.set(at, static_cast<std::uint8_t>(v % 256));
        img.set(at + 1, static_cast<std::uint8_t>(v / 256));
        return;
    }
    case Enc::R2Tone: {
        const long long v = f.get(r);
        img.set(at, toByte(v >= 1 ? v - 1 : 0));
        return;
    }
    case Enc::CallId: {
        const long long v = f.get(r);
        if (v < 0) throw CodecOverflow("Call_ID");
        img.setU32(at, static_cast<std::uint32_t>(v));
        return;
    }
    case Enc::GroupId: img.set(at, GetByteIndex(static_cast<int>(f.get(r)), 255)); return;
    case Enc::Name: SetCommDataByStr(img, at, r.Name.str(), 16); return;
    case Enc::Zero: img.set(at, 0); return;
    case Enc::Mask3Read: img.set(at, static_cast<std::uint8_t>(f.get(r))); return;
    case Enc::OneOrZero: {
        const long long v = f.get(r);
        img.set(at, static_cast<std::uint8_t>(v > 1 ? 1 : v));
        return;
    }
    case Enc::Mask7: img.set(at, static_cast<std::uint8_t>(f.get(r) & 7)); return;
    case Enc::SignedByte: {
        const long long v = f.get(r);
        if (v < -128 || v > 127) throw CodecOverflow("Offset_Fre_Ex");
        img.set(at, GetLowByte(static_cast<int>(v)));
        return;
    }
    }
}

// False when a frequency is not decimal BCD (the record is then incomplete).
bool decodeField(const MemoryImage& img, CHData& r, std::uint32_t a, const ChannelField& f)
{
    const std::uint32_t at = a + f.offset;
    switch (f.enc) {
    case Enc::Fre8: return DecodeBCDFre8(img, at, &(r.*f.fre));
    case Enc::Bits: f.put(r, bits(img.get(at), f.bit, f.width)); break;
    case Enc::WnBits: f.put(r, r.Type == 0 ? bits(img.get(at), f.bit, f.width) : 0); break;
    case Enc::Byte: f.put(r, img.get(at)); break;
    case Enc::Word: f.put(r, img.u16(at)); break;
    case Enc::R2Tone: f.put(r, GetIndexFromByte(img.get(at), 15)); break;
    case Enc::CallId:
        if (img.get(at + 3) >= 127) {
            r.Call_ID = 0;
            r.Call_ID_Index = -1;
        } else {
            r.Call_ID = static_cast<Long>(img.u32(at));
            r.Call_ID_Index = r.Call_ID;
        }
        break;
    case Enc::GroupId: f.put(r, GetIndexFromByte(img.get(at), 249)); break;
    case Enc::Name: r.Name.set(GetStrFromCommData(img, at, 16)); break;
    case Enc::Zero: break;
    case Enc::Mask3Read: f.put(r, img.get(at) & 3); break;
    case Enc::OneOrZero: {
        const int v = img.get(at) & 3;
        f.put(r, v > 1 ? 1 : v);
        break;
    }
    case Enc::Mask7: f.put(r, img.get(at) & 7); break;
    case Enc::SignedByte: f.put(r, GetSignedByte(img.get(at))); break;
    }
    return true;
}

} // namespace

bool DecodeBCDFre8(const MemoryImage& img, std::uint32_t a, double* mhz)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t b = img.get(a + k);
        if ((b >> 4) > 9 || (b & 15) > 9) return false;
        v = v * 100 + (b >> 4) * 10 + (b & 15);
    }
    *mhz = v / 100000.0;
    return true;
}

// The field's value as the user sees it, for a refusal message.
QString fieldValueText(const CHData& r, const ChannelField& f)
{
    switch (f.enc) {
    case Enc::Fre8: return FormatFixed(r.*f.fre, 5);
    case Enc::Name: return r.Name.str();
    case Enc::Zero: return QString();
    default: return QString::number(f.get(r));
    }
}

void SetCommDataByCHData(MemoryImage& img, const CHData& r, std::uint32_t a)
{
    const std::size_t n = std::size(ChannelFields);
    unsigned packed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ChannelField& f = ChannelFields[i];
        try {
            encodeField(img, r, a, f, packed);
        } catch (const std::overflow_error&) {
            throw imgc::CodecFault{-1, fieldValueText(r, f)};
        } catch (imgc::CodecFault& e) {
            e.value = fieldValueText(r, f);
            throw;
        }
        // The last bit field of a byte writes the packed byte.
        if (isBits(f) && (i + 1 == n || !isBits(ChannelFields[i + 1]) || ChannelFields[i + 1].offset != f.offset)) {
            img.set(a + f.offset, static_cast<std::uint8_t>(packed));
            packed = 0;
        }
    }
}

void SetCommDataByChannel(ImageContext& ctx)
{
    const bool mark = ctx.IsMarkingWanted(0);
    if (mark) ctx.MarkWrittenBlocks(ChannelBitmapAddr, 512);
    int i = 0;
    try {
        for (; i < ChannelCount; ++i) {
            const CHData& r = ctx.cp.ChannelDadas[i];
            // The position is the index itself: a stale ID must not move a record.
            const std::uint32_t p = static_cast<std::uint32_t>(i);
            if (r.Valid == 1) {
                const std::uint32_t b = ChannelBitmapAddr + p / 8;
                ctx.image.set(b, static_cast<std::uint8_t>(ctx.image.get(b) | (1u << (p % 8))));
            }
            if (r.Valid > 0) {
                const std::uint32_t a = ChannelSlotAddr(p);
                SetCommDataByCHData(ctx.image, r, a);
                if (mark) {
                    ctx.MarkWrittenBlocks(a, 64);
                    ctx.MarkWrittenBlocks(a + SecondSlot, 64);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        throw;   // told by the transfer as running out of memory, not as a value to check
    } catch (const std::exception&) {
        ctx.encodeRefused({QStringLiteral("SetCommDataByChannel"), i < ChannelCount ? i : -1, QString(),
                           QStringLiteral("SetCommDataByChannelError")});
    } catch (const imgc::CodecFault& f) {   // a value that does not fit its field
        ctx.encodeRefused({QStringLiteral("SetCommDataByChannel"), i, f.value, QStringLiteral("SetCommDataByChannelError")});
    }
}

bool GetCHDataFromCommData(const MemoryImage& img, CHData& out, std::uint32_t a, ImageContext* t)
{
    auto log = [t](const char* s) {
        if (t && t->logOn()) t->Add_Log(QString::fromLatin1(s));
    };
    log("Init tempCHData");
    CHData r = out;
    for (const ChannelField& f : ChannelFields) {
        if (!decodeField(img, r, a, f)) return false;
        if (f.trace) log(f.trace);
    }
    log("Return tempCHData");
    out = r;
    return true;
}

namespace {
QString defaultChannelName(const ImageContext& ctx, int i)
{
    if (ctx.GetDefaultCHName) return ctx.GetDefaultCHName(ctx.cp, i);
    return QStringLiteral("Channel %1").arg(i + 1);
}
} // namespace

void GetFreFromCommData(ImageContext& ctx)
{
    if (!ctx.GetCommDataOK) return;
    auto& list = ctx.cp.ChannelDadas;
    // The VFO names are the codeplug's own; everything else starts from the default
    // channel, so that what the image does not carry gets its default.
    const QString vfoNames[2] = {list[ChannelCount - 2].Name.raw(), list[ChannelCount - 1].Name.raw()};
    for (int i = 0; i < ChannelCount; ++i) InitFreeChannel(list[i], ctx.ws.DefaultCHData, i + 1);
    ctx.Add_Log(QStringLiteral("ClearCH OK"));
    int i = 0;
    std::uint32_t a = 0;
    try {
        for (; i < ChannelCount; ++i) {
            CHData r = list[i];
            a = ChannelSlotAddr(static_cast<std::uint32_t>(i));
            const int used = i >= MemoryChannelCount ? 1 : (ctx.image.get(ChannelBitmapAddr + i / 8) >> (i % 8)) & 1;
            r.Valid = static_cast<Integer>(used);
            if (ctx.logOn()) {
                ctx.Add_Log(QStringLiteral("Get ChannelDadas%1,%2,%2,%3,%4").arg(i).arg(i / 8).arg(i / 128).arg(i % 128));
                ctx.Add_Log(QStringLiteral("tempCHData.ID %1").arg(i + 1));
                ctx.Add_Log(QStringLiteral("tempCHData.Valid%1").arg(used));
            }
            if (!used) continue;
            ctx.Add_Log(QStringLiteral("Start GetFreFromCommData Detail"));
            if (!GetCHDataFromCommData(ctx.image, r, a, &ctx)) continue;
            ctx.Add_Log(QStringLiteral("GetFreFromCommData Detail OK"));
            if (i < MemoryChannelCount) {
                ctx.Add_Log(QStringLiteral("Valid tempCHData.Name,") + r.Name.str());
                if (r.Name.isEmptyText()) r.Name.set(defaultChannelName(ctx, i));
                ctx.Add_Log(QStringLiteral("Valid tempCHData.Name OK,") + r.Name.str());
            } else {
                r.Name.set(vfoNames[i - (ChannelCount - 2)]);   // the radio's VFO names are not used
                ctx.Add_Log(QStringLiteral("VFO Name"));
            }
            list[i] = r;
            ctx.Add_Log(QStringLiteral("ChannelDadas:%1 OK").arg(i));
        }
    } catch (const std::bad_alloc&) {
        throw;   // told by the transfer as running out of memory, not as a damaged image
    } catch (const std::exception&) {
        ctx.decodeFailed(QStringLiteral("GetFreFromCommData_Error:%1---%2\r\n%3")
                             .arg(i)
                             .arg(QString::number(a, 16).toUpper())
                             .arg(CommDataHexDump(ctx.image, a, 64)));
    }
}

} // namespace velmo
