#pragma once
// The two image drivers: SetCommDataByAll encodes every record kind into the radio image
// before a write, GetAllFromCommData decodes the image after a read. Each record kind
// lists its encoder and decoder in the tables below, in the order the drivers run them;
// an entry whose function is not written yet is null and skipped.
#include "link/ImageCodec.h"
#include "link/codecs/ChannelCodec.h"

namespace velmo {

using ImageCodecFn = void (*)(ImageContext&);

// The last step of a decode: repeated zone and scan-list members removed.
void DelSameMemberAllFromImage(ImageContext& ctx);

// Which object choice a codec belongs to.
enum class CodecGroup { OtherData, Always };

struct ImageCodecEntry {
    const char* name;
    ImageCodecFn fn;
    CodecGroup group;
};

// SetCommDataByAll runs these after the compaction, in this order. The contact encoder
// is last and always runs (talk groups with other data, the database with contacts).
inline constexpr ImageCodecEntry ImageEncoders[] = {
    {"SetCommDataByChannel", &SetCommDataByChannel, CodecGroup::OtherData},
    {"SetCommDataByPerson", nullptr, CodecGroup::OtherData},
    {"SetCommDataByZone", nullptr, CodecGroup::OtherData},
    {"SetCommDataByCB", nullptr, CodecGroup::OtherData},
    {"SetCommDataByPreSMS", nullptr, CodecGroup::OtherData},
    {"SetCommDataByFM", nullptr, CodecGroup::OtherData},
    {"SetCommDataByAM", nullptr, CodecGroup::OtherData},
    {"SetCommDataByOption", nullptr, CodecGroup::OtherData},
    {"SetCommDataBy5Tone", nullptr, CodecGroup::OtherData},
    {"SetCommDataBy2Tone", nullptr, CodecGroup::OtherData},
    {"SetCommDataByDTMF", nullptr, CodecGroup::OtherData},
    {"SetCommDataByScan", nullptr, CodecGroup::OtherData},
    {"SetCommDataByAlarm", nullptr, CodecGroup::OtherData},
    {"SetCommDataByOneKey", nullptr, CodecGroup::OtherData},
    {"SetCommDataByGCall", nullptr, CodecGroup::OtherData},
    {"SetCommDataByEMG_Code32", nullptr, CodecGroup::OtherData},
    {"SetCommDataByAutoRepFreqs", nullptr, CodecGroup::OtherData},
    {"SetCommDataByEMG_Code", nullptr, CodecGroup::OtherData},
    {"SetCommDataByContact", nullptr, CodecGroup::Always},
};

// GetAllFromCommData runs these in this order; a decoder does nothing once one failed.
// The last entry removes repeated zone and scan-list members.
inline constexpr ImageCodecEntry ImageDecoders[] = {
    {"GetFreFromCommData", &GetFreFromCommData, CodecGroup::OtherData},
    {"GetPersonFromCommData", nullptr, CodecGroup::OtherData},
    {"GetZoneFromCommData", nullptr, CodecGroup::OtherData},
    {"GetCBFromCommData", nullptr, CodecGroup::OtherData},
    {"GetOneKeyFromCommData", nullptr, CodecGroup::OtherData},
    {"GetGCallFromCommData", nullptr, CodecGroup::OtherData},
    {"GetContactFromCommData", nullptr, CodecGroup::Always},
    {"GetPreSMSFromCommData", nullptr, CodecGroup::OtherData},
    {"GetFMFromCommData", nullptr, CodecGroup::OtherData},
    {"GetAMFromCommData", nullptr, CodecGroup::OtherData},
    {"GetOptionFromCommData", nullptr, CodecGroup::OtherData},
    {"Get5ToneFromCommData", nullptr, CodecGroup::OtherData},
    {"Get2ToneFromCommData", nullptr, CodecGroup::OtherData},
    {"GetDTMFFromCommData", nullptr, CodecGroup::OtherData},
    {"GetScanFromCommData", nullptr, CodecGroup::OtherData},
    {"GetAlarmFromCommData", nullptr, CodecGroup::OtherData},
    {"GetEMG_Code32FromCommData", nullptr, CodecGroup::OtherData},
    {"GetAutoRepFreqsFromCommData", nullptr, CodecGroup::OtherData},
    {"GetEMG_CodeFromCommData", nullptr, CodecGroup::OtherData},
    {"DelSameMemberAll", &DelSameMemberAllFromImage, CodecGroup::OtherData},
};

// Encodes ctx.cp into ctx.image. All encoders run even after one failed;
// ctx.SetCommDataOK tells the result.
void SetCommDataByAll(ImageContext& ctx);
// Decodes ctx.image into ctx.cp; stops decoding at the first failure (ctx.GetCommDataOK).
void GetAllFromCommData(ImageContext& ctx);

// Moves the used talk groups, contacts and address-book entries to the start of their
// lists in their previous order, renumbers them and fills the key table.
void CompactContactsAndIDIndex(ImageContext& ctx);
// References to talk group oldIndex now name newIndex (channels, group call lists, one-touch keys).
void MoveTalkGroupRefs(Codeplug& cp, int newIndex, int oldIndex);

// After a read the radio's band becomes the codeplug's (into band). False (with
// "GetModel_Error") when the radio reported a band code this program does not know.
bool GetModel(ImageContext& ctx, BandState& band, int replyBandMode);

} // namespace velmo
