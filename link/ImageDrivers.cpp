#include "link/ImageDrivers.h"
#include "link/ProductionExport.h"
#include "model/ListChecks.h"

namespace velmo {

// The codecs ask the export's section flags by their numbers.
static_assert(SectionChannels == epm::SecChannel && SectionRadioIDs == epm::SecPerson && SectionZones == epm::SecZone &&
              SectionScans == epm::SecScan && SectionSettings == epm::SecOption && SectionContacts == epm::SecContact &&
              SectionDTMF == epm::SecDTMF && Section2Tone == epm::Sec2Tone && Section5Tone == epm::Sec5Tone &&
              SectionAlarm == epm::SecAlarm && SectionAddressBook == epm::SecCB && SectionMessages == epm::SecPreSMS &&
              SectionFM == epm::SecFM && SectionOneKey == epm::SecOneKey && SectionGCall == epm::SecGCall &&
              SectionEncryptionCodes == epm::SecEMGCode && SectionAutoRepeater == epm::SecAutoRep);

void SetCommDataByCBInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    std::vector<QString> notices;
    if (const ImageCodecResult r = SetCommDataByCB(ctx.cp, ctx.image, marks, &notices)) ctx.encodeFailed(r->text);
    for (const QString& n : notices)
        if (!ctx.notices.contains(n)) ctx.notices << n;
}

void SetCommDataByOptionInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    if (const ImageCodecResult r = SetCommDataByOption(ctx.cp, ctx.image, marks, ctx.gpsAccessory)) ctx.encodeFailed(r->text);
}

void GetOptionFromCommDataInContext(ImageContext& ctx)
{
    if (const ImageCodecResult r = GetOptionFromCommData(ctx.image, ctx.cp, ctx.gpsAccessory, ctx.ws.band)) ctx.decodeFailed(r->text);
}

void SetCommDataByContactInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    const ImageChoice choice = ChoiceOf(ctx.obj);
    ProgressFn progress = nullptr;
    if (choice.contacts && ctx.progress) {
        std::size_t used = 0;
        ctx.cp.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) { used += c.Valid >= 1; });
        // Only a large database takes long enough to show its own step.
        if (used > 3000) {
            if (ctx.stepText) ctx.stepText(99021);
            progress = [](void* p, int percent) { (*static_cast<ImageContext*>(p)).progress(percent); };
        }
    }
    if (const ImageCodecResult r = SetCommDataByContact(ctx.cp, ctx.image, marks, choice, progress, &ctx))
        ctx.encodeFailed(r->text);
}

void GetContactFromCommDataInContext(ImageContext& ctx)
{
    if (const ImageCodecResult r = GetContactFromCommData(ctx.image, ctx.cp, ChoiceOf(ctx.obj))) ctx.decodeFailed(r->text);
}

void DelSameMemberAllFromImage(ImageContext& ctx) { DelSameMemberAll(ctx.cp); }

void SetCommDataByAll(ImageContext& ctx)
{
    ctx.SetCommDataOK = true;
    PrepareCodeplugForImage(ctx.cp, ChoiceOf(ctx.obj));
    for (const auto& e : ImageEncoders) {
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

void GetAllFromCommData(ImageContext& ctx)
{
    for (const auto& e : ImageDecoders) {
        if (!ctx.GetCommDataOK) return;
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

bool GetModel(ImageContext& ctx, BandState& band, int replyBandMode)
{
    if (replyBandMode < 0 || replyBandMode >= BandModeCount || GetBandStr(replyBandMode).isEmpty() ||
        !SetBandMode(band, replyBandMode)) {
        ctx.decodeFailed(QStringLiteral("GetModel_Error"));
        return false;
    }
    return true;
}

} // namespace velmo
