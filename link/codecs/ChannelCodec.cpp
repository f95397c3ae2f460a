#include "link/codecs/ChannelCodec.h"
#include "model/FreqCodec.h"
#include "model/TextCodec.h"

namespace velmo {

namespace {

constexpr std::uint32_t SecondSlot = 0x2000;

std::uint8_t toByte(long long v)
{
    if (v < 0 || v > 255) throw CodecOverflow("byte");
    return static_cast<std::uint8_t>(v);
}

// Packs fields into one byte; a value wider than its bits fails the encoder rather
// than spilling into its neighbour.
struct BitPack {
    unsigned value = 0;
    BitPack& put(long long v, int bit, int width)
    {
        if (v < 0 || v >= (1LL << width)) throw CodecOverflow("bit field");
        value |= static_cast<unsigned>(v) << bit;
        return *this;
    }
    std::uint8_t byte() const { return static_cast<std::uint8_t>(value); }
};

void putU16(MemoryImage& img, std::uint32_t a, long long v)
{
    if (v < 0 || v > 0xFFFF) throw CodecOverflow("word");
    img.set(a, static_cast<std::uint8_t>(v % 256));
    img.set(a + 1, static_cast<std::uint8_t>(v / 256));
}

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

void SetCommDataByCHData(MemoryImage& img, const CHData& r, std::uint32_t a)
{
    putBCDFre8(img, a + 0, r.RX_Fre);
    putBCDFre8(img, a + 4, r.Offset_Fre);
    img.set(a + 8, BitPack().put(r.Type, 0, 2).put(r.Power, 2, 2).put(r.WN, 4, 2).put(r.Dup, 6, 2).byte());
    img.set(a + 9, BitPack()
                       .put(r.Dec_Type, 0, 2)
                       .put(r.Enc_Type, 2, 2)
                       .put(r.Invert, 4, 1)
                       .put(r.OVIE, 5, 1)
                       .put(r.OacsuSet, 6, 1)
                       .put(r.TalkAround, 7, 1)
                       .byte());
    img.set(a + 10, toByte(r.Enc_CTCSS));
    img.set(a + 11, toByte(r.Dec_CTCSS));
    putU16(img, a + 12, r.Enc_DCS);
    putU16(img, a + 14, r.Dec_DCS);
    putU16(img, a + 16, r.Define_CTCSS);
    img.set(a + 18, toByte(r.R2ToneDecGroup >= 1 ? r.R2ToneDecGroup - 1 : 0));
    if (r.Call_ID < 0) throw CodecOverflow("Call_ID");
    img.setU32(a + 20, static_cast<std::uint32_t>(r.Call_ID));
    img.set(a + 24, toByte(r.Own_ID));
    img.set(a + 25, BitPack().put(r.Ptt_ID, 0, 4).put(r.SQLCON, 4, 4).byte());
    img.set(a + 26, BitPack().put(r.RepLock, 0, 4).put(r.RPGA, 4, 4).byte());
    img.set(a + 27, toByte(r.ScanList));
    img.set(a + 28, GetByteIndex(r.GroupID, 255));
    img.set(a + 29, toByte(r.RPGRCODE_2T));
    img.set(a + 30, toByte(r.RPGRCODE_5T));
    img.set(a + 31, toByte(r.DTMFCode));
    img.set(a + 32, toByte(r.CC));
    img.set(a + 33, BitPack()
                        .put(r.Slot, 0, 1)
                        .put(r.Response, 1, 1)
                        .put(r.TDMA, 2, 2)
                        .put(r.TRUNK, 4, 1)
                        .put(r.BS_Mode, 5, 1)
                        .put(r.EMG_Kind, 6, 1)
                        .put(r.Alone, 7, 1)
                        .byte());
    img.set(a + 34, toByte(r.EMG_Key));
    SetCommDataByStr(img, a + 35, r.Name.str(), 16);
    img.set(a + 51, 0);
    img.set(a + 52, BitPack()
                        .put(r.link_measure, 0, 1)
                        .put(r.simplex, 1, 1)
                        .put(r.dup_call, 2, 1)
                        .put(r.closure, 3, 1)
                        .put(r.tx_int, 4, 2)
                        .put(r.roam_forbid, 6, 1)
                        .byte());
    img.set(a + 53, r.AprsUpKind);
    img.set(a + 54, r.AprsUpDate);
    img.set(a + 55, r.DigiAprsUpDate > 1 ? 1 : r.DigiAprsUpDate);
    img.set(a + 56, r.DigiAprsUpNum & 7);
    if (r.Offset_Fre_Ex < -128 || r.Offset_Fre_Ex > 127) throw CodecOverflow("Offset_Fre_Ex");
    img.set(a + 57, GetLowByte(r.Offset_Fre_Ex));
    img.set(a + 58, r.DisturE);
    img.set(a + 59, r.DisturFreq);
    img.set(a + 60, r.NormalEmgCode);
    // Ext1 = Ex_Flag1, Ext2 = Ex_Byte1, Ext3 = Ex_Byte2, Ext4 = Ex_Flag2.
    img.set(a + 61, BitPack()
                        .put(r.mul_emg, 0, 1)
                        .put(r.random_emg, 1, 1)
                        .put(r.msg_rec, 2, 1)
                        .put(r.Ext1, 3, 1)
                        .put(r.Ext4, 4, 1)
                        .byte());
    img.set(a + SecondSlot + 0, r.Ext2);
    img.set(a + SecondSlot + 1, r.Ext3);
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
    } catch (const std::exception&) {
        ctx.encodeFailed(QStringLiteral("SetCommDataByChannelError"));
    }
}

bool GetCHDataFromCommData(const MemoryImage& img, CHData& out, std::uint32_t a, ImageContext* t)
{
    auto log = [t](const char* s) {
        if (t && t->logOn()) t->Add_Log(QString::fromLatin1(s));
    };
    log("Init tempCHData");
    CHData r = out;
    if (!DecodeBCDFre8(img, a, &r.RX_Fre)) return false;
    log("tempCHData.RX_Fre OK");
    if (!DecodeBCDFre8(img, a + 4, &r.Offset_Fre)) return false;
    log("tempCHData.Offset_Fre OK");
    const std::uint8_t b8 = img.get(a + 8);
    r.Type = bits(b8, 0, 2);
    r.Power = bits(b8, 2, 2);
    r.WN = r.Type == 0 ? bits(b8, 4, 2) : 0;
    r.Dup = bits(b8, 6, 2);
    log("tempCHData Byte8 OK");
    const std::uint8_t b9 = img.get(a + 9);
    r.Dec_Type = bits(b9, 0, 2);
    r.Enc_Type = bits(b9, 2, 2);
    r.Invert = bits(b9, 4, 1);
    r.OVIE = bits(b9, 5, 1);
    r.OacsuSet = bits(b9, 6, 1);
    r.TalkAround = bits(b9, 7, 1);
    log("tempCHData Byte9 OK");
    r.Enc_CTCSS = img.get(a + 10);
    log("tempCHData.Enc_CTCSS OK");
    r.Dec_CTCSS = img.get(a + 11);
    log("tempCHData.Dec_CTCSS OK");
    r.Enc_DCS = static_cast<Integer>(img.u16(a + 12));
    log("tempCHData.Enc_DCS OK");
    r.Dec_DCS = static_cast<Integer>(img.u16(a + 14));
    log("tempCHData.Dec_DCS OK");
    r.Define_CTCSS = static_cast<Integer>(img.u16(a + 16));
    log("tempCHData.Define_CTCSS OK");
    r.R2ToneDecGroup = GetIndexFromByte(img.get(a + 18), 15);
    log("tempCHData.R2ToneDecGroup OK");
    if (img.get(a + 23) >= 127) {
        r.Call_ID = 0;
        r.Call_ID_Index = -1;
    } else {
        r.Call_ID = static_cast<Long>(img.u32(a + 20));
        r.Call_ID_Index = r.Call_ID;
    }
    log("tempCHData.Call_ID_Index OK");
    r.Own_ID = img.get(a + 24);
    log("tempCHData.Own_ID OK");
    r.Ptt_ID = bits(img.get(a + 25), 0, 4);
    r.SQLCON = bits(img.get(a + 25), 4, 4);
    log("tempCHData.Ptt_ID,SQLCON OK");
    r.RepLock = bits(img.get(a + 26), 0, 4);
    r.RPGA = bits(img.get(a + 26), 4, 4);
    log("tempCHData.RepLock,RPGA OK");
    r.ScanList = img.get(a + 27);
    log("tempCHData.ScanList OK");
    r.GroupID = GetIndexFromByte(img.get(a + 28), 249);
    log("tempCHData.GroupID OK");
    r.RPGRCODE_2T = img.get(a + 29);
    log("tempCHData.RPGRCODE_2T OK");
    r.RPGRCODE_5T = img.get(a + 30);
    log("tempCHData.RPGRCODE_5T OK");
    r.DTMFCode = img.get(a + 31);
    log("tempCHData.DTMFCode OK");
    r.CC = img.get(a + 32);
    log("tempCHData.CC OK");
    const std::uint8_t b33 = img.get(a + 33);
    r.Slot = bits(b33, 0, 1);
    r.Response = bits(b33, 1, 1);
    r.TDMA = bits(b33, 2, 2);
    r.TRUNK = bits(b33, 4, 1);
    r.BS_Mode = bits(b33, 5, 1);
    r.EMG_Kind = bits(b33, 6, 1);
    r.Alone = bits(b33, 7, 1);
    log("tempCHData Byte33 OK");
    r.EMG_Key = img.get(a + 34);
    log("tempCHData.EMG_Key OK");
    r.Name.set(GetStrFromCommData(img, a + 35, 16));
    log("tempCHData.Name OK");
    const std::uint8_t b52 = img.get(a + 52);
    r.link_measure = bits(b52, 0, 1);
    r.simplex = bits(b52, 1, 1);
    r.dup_call = bits(b52, 2, 1);
    r.closure = bits(b52, 3, 1);
    r.tx_int = bits(b52, 4, 2);
    r.roam_forbid = bits(b52, 6, 1);
    r.AprsUpKind = img.get(a + 53) & 3;
    r.AprsUpDate = img.get(a + 54) & 3;
    r.DigiAprsUpDate = (img.get(a + 55) & 3) > 1 ? 1 : (img.get(a + 55) & 3);
    r.DigiAprsUpNum = img.get(a + 56) & 7;
    r.Offset_Fre_Ex = GetSignedByte(img.get(a + 57));
    r.DisturE = img.get(a + 58);
    r.DisturFreq = img.get(a + 59);
    r.NormalEmgCode = img.get(a + 60);
    const std::uint8_t b61 = img.get(a + 61);
    r.mul_emg = bits(b61, 0, 1);
    r.random_emg = bits(b61, 1, 1);
    r.msg_rec = bits(b61, 2, 1);
    r.Ext1 = bits(b61, 3, 1);
    r.Ext4 = bits(b61, 4, 1);
    r.Ext2 = img.get(a + SecondSlot + 0);
    r.Ext3 = img.get(a + SecondSlot + 1);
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
    for (int i = 0; i < ChannelCount; ++i) {
        list[i].ID = static_cast<Integer>(i + 1);
        list[i].Valid = 0;
        list[i].Call_ID_Index = -1;
        list[i].GroupID_Index = -1;
    }
    ctx.Add_Log(QStringLiteral("ClearCH OK"));
    int i = 0;
    std::uint32_t a = 0;
    try {
        for (; i < ChannelCount; ++i) {
            CHData r = list[i];
            const QString vfoName = r.Name.raw();
            r.ID = static_cast<Integer>(i + 1);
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
                r.Name.set(vfoName);   // the radio's VFO names are not used
                ctx.Add_Log(QStringLiteral("VFO Name"));
            }
            list[i] = r;
            ctx.Add_Log(QStringLiteral("ChannelDadas:%1 OK").arg(i));
        }
    } catch (const std::exception&) {
        ctx.decodeFailed(QStringLiteral("GetFreFromCommData_Error:%1---%2\r\n%3")
                             .arg(i)
                             .arg(QString::number(a, 16).toUpper())
                             .arg(CommDataHexDump(ctx.image, a, 64)));
    }
}

} // namespace velmo
