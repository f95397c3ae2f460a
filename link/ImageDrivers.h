#pragma once
// The two image drivers: SetCommDataByAll encodes every record kind into the radio image
// before a write, GetAllFromCommData decodes the image after a read. Each record kind
// lists its encoder and decoder in the tables below, in the order the drivers run them.
#include "link/ImageCodec.h"
#include "link/ImageCodecs.h"
#include "link/codecs/ChannelCodec.h"

namespace velmo {

using ImageCodecFn = void (*)(ImageContext&);

// The object choice of a transfer in the record codecs' terms.
inline ImageChoice ChoiceOf(const CommObject& obj) { return {obj.withContacts(), obj.withOther()}; }

// The record codecs' marks go to the context's block marking (the transfer's block plan
// or the production export).
class ContextMarks final : public ImageMarks {
public:
    explicit ContextMarks(ImageContext& ctx) : ctx_(ctx) {}
    bool wanted(int section) const override { return section == SectionAlways || ctx_.IsMarkingWanted(section); }
    void mark(std::uint32_t a, std::uint32_t n) override { ctx_.MarkWrittenBlocks(a, n); }
    void markContact(std::uint32_t a, std::uint32_t n) override { ctx_.MarkWrittenContactBlocks(a, n); }

private:
    ImageContext& ctx_;
};

// Context forms of the record codecs: a failure goes into the context (encodeFailed /
// decodeFailed with the codec's message).
template <ImageCodecResult (*Fn)(const Codeplug&, MemoryImage&, ImageMarks&)>
void EncodeInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    if (const ImageCodecResult r = Fn(ctx.cp, ctx.image, marks)) ctx.encodeRefused({r->routine, r->index, r->value, r->text});
}
template <ImageCodecResult (*Fn)(const MemoryImage&, Codeplug&)>
void DecodeInContext(ImageContext& ctx)
{
    if (const ImageCodecResult r = Fn(ctx.image, ctx.cp)) ctx.decodeFailed(r->text);
}
void SetCommDataByCBInContext(ImageContext& ctx);
void SetCommDataByOptionInContext(ImageContext& ctx);
void GetOptionFromCommDataInContext(ImageContext& ctx);
void SetCommDataByContactInContext(ImageContext& ctx);
void GetContactFromCommDataInContext(ImageContext& ctx);
// The last step of a decode: repeated zone and scan-list members removed.
void DelSameMemberAllFromImage(ImageContext& ctx);

// Which object choice a codec belongs to.
enum class CodecGroup { OtherData, Always };

struct ImageCodecEntry {
    const char* name;
    ImageCodecFn fn;
    CodecGroup group;
};

// SetCommDataByAll runs these after PrepareCodeplugForImage, in this order. The contact
// encoder is last and always runs (talk groups with other data, the database with contacts).
inline constexpr ImageCodecEntry ImageEncoders[] = {
    {"SetCommDataByChannel", &SetCommDataByChannel, CodecGroup::OtherData},
    {"SetCommDataByPerson", &EncodeInContext<SetCommDataByPerson>, CodecGroup::OtherData},
    {"SetCommDataByZone", &EncodeInContext<SetCommDataByZone>, CodecGroup::OtherData},
    {"SetCommDataByCB", &SetCommDataByCBInContext, CodecGroup::OtherData},
    {"SetCommDataByPreSMS", &EncodeInContext<SetCommDataByPreSMS>, CodecGroup::OtherData},
    {"SetCommDataByFM", &EncodeInContext<SetCommDataByFM>, CodecGroup::OtherData},
    {"SetCommDataByAM", &EncodeInContext<SetCommDataByAM>, CodecGroup::OtherData},
    {"SetCommDataByOption", &SetCommDataByOptionInContext, CodecGroup::OtherData},
    {"SetCommDataBy5Tone", &EncodeInContext<SetCommDataBy5Tone>, CodecGroup::OtherData},
    {"SetCommDataBy2Tone", &EncodeInContext<SetCommDataBy2Tone>, CodecGroup::OtherData},
    {"SetCommDataByDTMF", &EncodeInContext<SetCommDataByDTMF>, CodecGroup::OtherData},
    {"SetCommDataByScan", &EncodeInContext<SetCommDataByScan>, CodecGroup::OtherData},
    {"SetCommDataByAlarm", &EncodeInContext<SetCommDataByAlarm>, CodecGroup::OtherData},
    {"SetCommDataByOneKey", &EncodeInContext<SetCommDataByOneKey>, CodecGroup::OtherData},
    {"SetCommDataByGCall", &EncodeInContext<SetCommDataByGCall>, CodecGroup::OtherData},
    {"SetCommDataByEMG_Code32", &EncodeInContext<SetCommDataByEMG_Code32>, CodecGroup::OtherData},
    {"SetCommDataByAutoRepFreqs", &EncodeInContext<SetCommDataByAutoRepFreqs>, CodecGroup::OtherData},
    {"SetCommDataByEMG_Code", &EncodeInContext<SetCommDataByEMG_Code>, CodecGroup::OtherData},
    {"SetCommDataByContact", &SetCommDataByContactInContext, CodecGroup::Always},
};

// GetAllFromCommData runs these in this order; a decoder does nothing once one failed.
// The last entry removes repeated zone and scan-list members.
inline constexpr ImageCodecEntry ImageDecoders[] = {
    {"GetFreFromCommData", &GetFreFromCommData, CodecGroup::OtherData},
    {"GetPersonFromCommData", &DecodeInContext<GetPersonFromCommData>, CodecGroup::OtherData},
    {"GetZoneFromCommData", &DecodeInContext<GetZoneFromCommData>, CodecGroup::OtherData},
    {"GetCBFromCommData", &DecodeInContext<GetCBFromCommData>, CodecGroup::OtherData},
    {"GetOneKeyFromCommData", &DecodeInContext<GetOneKeyFromCommData>, CodecGroup::OtherData},
    {"GetGCallFromCommData", &DecodeInContext<GetGCallFromCommData>, CodecGroup::OtherData},
    {"GetContactFromCommData", &GetContactFromCommDataInContext, CodecGroup::Always},
    {"GetPreSMSFromCommData", &DecodeInContext<GetPreSMSFromCommData>, CodecGroup::OtherData},
    {"GetFMFromCommData", &DecodeInContext<GetFMFromCommData>, CodecGroup::OtherData},
    {"GetAMFromCommData", &DecodeInContext<GetAMFromCommData>, CodecGroup::OtherData},
    {"GetOptionFromCommData", &GetOptionFromCommDataInContext, CodecGroup::OtherData},
    {"Get5ToneFromCommData", &DecodeInContext<Get5ToneFromCommData>, CodecGroup::OtherData},
    {"Get2ToneFromCommData", &DecodeInContext<Get2ToneFromCommData>, CodecGroup::OtherData},
    {"GetDTMFFromCommData", &DecodeInContext<GetDTMFFromCommData>, CodecGroup::OtherData},
    {"GetScanFromCommData", &DecodeInContext<GetScanFromCommData>, CodecGroup::OtherData},
    {"GetAlarmFromCommData", &DecodeInContext<GetAlarmFromCommData>, CodecGroup::OtherData},
    {"GetEMG_Code32FromCommData", &DecodeInContext<GetEMG_Code32FromCommData>, CodecGroup::OtherData},
    {"GetAutoRepFreqsFromCommData", &DecodeInContext<GetAutoRepFreqsFromCommData>, CodecGroup::OtherData},
    {"GetEMG_CodeFromCommData", &DecodeInContext<GetEMG_CodeFromCommData>, CodecGroup::OtherData},
    {"DelSameMemberAll", &DelSameMemberAllFromImage, CodecGroup::OtherData},
};

// Compacts ctx.cp for the radio (PrepareCodeplugForImage) and encodes it into ctx.image.
// All encoders run even after one failed; ctx.SetCommDataOK tells the result.
void SetCommDataByAll(ImageContext& ctx);
// Decodes ctx.image into ctx.cp; stops decoding at the first failure (ctx.GetCommDataOK).
void GetAllFromCommData(ImageContext& ctx);

// One line of the refused-write message: the list (its language name), the entry as the
// grid numbers it with its name, the value that did not fit, and the encoder's own text,
// for example: Channel, entry 3 "Hills": 1200.00000 (SetCommDataByChannelError). cp is the
// open codeplug the image was built from (before its lists were compacted for the radio).
QString EncodeRefusalLine(const Codeplug& cp, const CommObject& obj, const EncodeRefusal& r);

// After a read the radio's band becomes the codeplug's (into band). False (with
// "GetModel_Error") when the radio reported a band code this program does not know.
bool GetModel(ImageContext& ctx, BandState& band, int replyBandMode);

} // namespace velmo
