/*
 * Adapts the record codecs to an ImageContext, runs the whole-transfer encode and decode tables,
 * and turns an encoder refusal into a readable line. Each encoder gets a ContextMarks, so the
 * blocks it writes are marked in the context. A failure is reported through ctx.encodeRefused or
 * ctx.decodeFailed. SetCommDataByAll compacts the codeplug before encoding, so EncodeRefusalLine
 * maps a refused index from the compacted copy back to the open codeplug's entry. GetModel accepts
 * a radio's band code only if it is in range, has a name and SetBandMode takes it.
 */
#include "link/ImageDrivers.h"
#include "link/ProductionExport.h"
#include "model/ListChecks.h"
#include "platform/Lang.h"

namespace velmo {

// The codecs ask the export's section flags by their numbers.
constexpr bool sameNumber(ImageSection a, epm::Section b) { return static_cast<int>(a) == static_cast<int>(b); }
// If either enum is renumbered, this fails the build instead of letting the export mark the wrong
// sections.
static_assert(sameNumber(SectionChannels, epm::SecChannel) && sameNumber(SectionRadioIDs, epm::SecPerson) &&
              sameNumber(SectionZones, epm::SecZone) && sameNumber(SectionScans, epm::SecScan) &&
              sameNumber(SectionSettings, epm::SecOption) && sameNumber(SectionContacts, epm::SecContact) &&
              sameNumber(SectionDTMF, epm::SecDTMF) && sameNumber(Section2Tone, epm::Sec2Tone) &&
              sameNumber(Section5Tone, epm::Sec5Tone) && sameNumber(SectionAlarm, epm::SecAlarm) &&
              sameNumber(SectionAddressBook, epm::SecCB) && sameNumber(SectionMessages, epm::SecPreSMS) &&
              sameNumber(SectionFM, epm::SecFM) && sameNumber(SectionOneKey, epm::SecOneKey) &&
              sameNumber(SectionGCall, epm::SecGCall) && sameNumber(SectionEncryptionCodes, epm::SecEMGCode) &&
              sameNumber(SectionAutoRepeater, epm::SecAutoRep));

// Besides a refusal, the CB encoder yields notices; each text is added to ctx.notices only once,
// however many times it occurs.
void SetCommDataByCBInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    std::vector<QString> notices;
    // A non-empty result is a refusal and carries the routine, entry index, offending value and
    // the encoder's text.
    if (const ImageCodecResult r = SetCommDataByCB(ctx.cp, ctx.image, marks, &notices))
        ctx.encodeRefused({r->routine, r->index, r->value, r->text});
    for (const QString& n : notices)
        if (!ctx.notices.contains(n)) ctx.notices << n;
}

void SetCommDataByOptionInContext(ImageContext& ctx)
{
    ContextMarks marks(ctx);
    if (const ImageCodecResult r = SetCommDataByOption(ctx.cp, ctx.image, marks, ctx.gpsAccessory))
        ctx.encodeRefused({r->routine, r->index, r->value, r->text});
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
    // The count runs only when contacts are part of the transfer and the context has a progress
    // callback; only entries with Valid >= 1 count.
    if (choice.contacts && ctx.progress) {
        std::size_t used = 0;
        ctx.cp.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) { used += c.Valid >= 1; });
        // Only a large database takes long enough to show its own step.
        if (used > 3000) {
            if (ctx.stepText) ctx.stepText(99021);
            // A captureless lambda converts to the plain function pointer the codec takes; the
            // context goes through as the void* argument (&ctx below) and is cast back.
            progress = [](void* p, int percent) { (*static_cast<ImageContext*>(p)).progress(percent); };
        }
    }
    if (const ImageCodecResult r = SetCommDataByContact(ctx.cp, ctx.image, marks, choice, progress, &ctx))
        ctx.encodeRefused({r->routine, r->index, r->value, r->text});
}

void GetContactFromCommDataInContext(ImageContext& ctx)
{
    if (const ImageCodecResult r = GetContactFromCommData(ctx.image, ctx.cp, ChoiceOf(ctx.obj))) ctx.decodeFailed(r->text);
}

void DelSameMemberAllFromImage(ImageContext& ctx) { DelSameMemberAll(ctx.cp); }

void SetCommDataByAll(ImageContext& ctx)
{
    // Set before the loop and never checked inside it, so every encoder runs even after an earlier
    // one refused.
    ctx.SetCommDataOK = true;
    PrepareCodeplugForImage(ctx.cp, ChoiceOf(ctx.obj));
    for (const auto& e : ImageEncoders) {
        // Other-data encoders are skipped when the transfer excludes other data; the contact
        // encoder is Always and still runs.
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

void GetAllFromCommData(ImageContext& ctx)
{
    for (const auto& e : ImageDecoders) {
        // Checked before each step, so the first failed decoder stops all later ones, including
        // the final duplicate removal.
        if (!ctx.GetCommDataOK) return;
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

namespace {
template <class List, class Fn>
QString nameAt(const List& list, int i, Fn name)
{
    // A negative or past-the-end index gives an empty name instead of reading outside the list.
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? name(list[static_cast<std::size_t>(i)]) : QString();
}
// The image is built from a compacted copy: its k-th entry of a compacted list is the
// k-th used entry of the open list (compaction keeps the order).
template <class List>
int openPosition(const List& list, int k)
{
    // A negative index means no entry and passes through unchanged.
    if (k < 0) return k;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Valid >= 1 && k-- == 0) return static_cast<int>(i);
    // k at or beyond the number of used entries has no open position.
    return -1;
}
} // namespace

QString EncodeRefusalLine(const Codeplug& cp, const CommObject& obj, const EncodeRefusal& refusal)
{
    EncodeRefusal r = refusal;
    // Only the CB routine's index is remapped here; the contact routine is remapped below, and
    // every other routine keeps the index it reported.
    if (r.routine == QLatin1String("SetCommDataByCB")) r.index = openPosition(cp.CBs, r.index);
    // The list name is the main window's text for it (section OTHER, 12000 + list kind,
    // settings from 12021 on); name(i) gives the entry's name where the list has one.
    struct Where {
        const char* routine;
        int listKey;
        QString (*name)(const Codeplug&, int);
    };
    // Entries with a null name function give the list name and number but no entry name.
    static const Where table[] = {
        {"SetCommDataByChannel", 12000, [](const Codeplug& c, int i) { return nameAt(c.ChannelDadas, i, [](const auto& e) { return e.Name.str(); }); }},
        {"SetCommDataByPerson", 12001, [](const Codeplug& c, int i) { return nameAt(c.Persons, i, [](const auto& e) { return e.Name.str(); }); }},
        {"SetCommDataByZone", 12002, [](const Codeplug& c, int i) { return nameAt(c.Zones, i, [](const auto& e) { return e.ZoneName.str(); }); }},
        {"SetCommDataByScan", 12003, [](const Codeplug& c, int i) { return nameAt(c.Scans, i, [](const auto& e) { return e.Name.str(); }); }},
        {"SetCommDataByCB", 12004, [](const Codeplug& c, int i) { return nameAt(c.CBs, i, [](const auto& e) { return e.CBName.str(); }); }},
        {"SetCommDataByEMG_Code", 12007, nullptr},
        {"SetCommDataByAM", 12009, [](const Codeplug& c, int i) { return nameAt(c.AMDadas, i, [](const auto& e) { return e.Name.str(); }); }},
        {"SetCommDataByPreSMS", 12012, nullptr},
        {"SetCommDataByFM", 12013, nullptr},
        {"SetCommDataByGCall", 12015, [](const Codeplug& c, int i) { return nameAt(c.GCall_List, i, [](const auto& e) { return e.G_Name.str(); }); }},
        {"SetCommDataByEMG_Code32", 12016, nullptr},
        {"SetCommDataByAutoRepFreqs", 12018, nullptr},
        {"SetCommDataByOption", 12021, nullptr},
        {"SetCommDataBy5Tone", 12022, nullptr},
        {"SetCommDataBy2Tone", 12023, nullptr},
        {"SetCommDataByDTMF", 12024, nullptr},
        {"SetCommDataByAlarm", 12026, nullptr},
        {"SetCommDataByOneKey", 12028, nullptr},
    };
    int listKey = 0;
    QString name;
    if (r.routine == QLatin1String("SetCommDataByContact")) {
        // Talk groups are encoded before the contact database: an entry of a used talk
        // group that has no key of its own is the talk group's.
        const int tg = obj.withOther() ? openPosition(cp.Contacts, r.index) : -1;
        const bool talkGroup =
            tg >= 0 && (!obj.withContacts() ||
                        !ContactIndexKey(cp.Contacts[std::size_t(tg)].Code, cp.Contacts[std::size_t(tg)].Call_Type));
        r.index = talkGroup ? tg : openPosition(cp.RX_Contacts, r.index);
        listKey = talkGroup ? 12005 : 12017;
        auto contactName = [](const ContactData& e) { return e.Name.str(); };
        name = talkGroup ? nameAt(cp.Contacts, r.index, contactName) : nameAt(cp.RX_Contacts, r.index, contactName);
    } else {
        for (const Where& w : table) {
            if (r.routine != QLatin1String(w.routine)) continue;
            listKey = w.listKey;
            if (w.name) name = w.name(cp, r.index);
            break;
        }
    }
    // An unknown routine gets no language text and shows its raw routine name.
    QString line = listKey ? lang::other(listKey) : r.routine;
    // The index is shown 1-based, as the grid numbers rows: index 2 shows as entry 3.
    if (r.index >= 0) line = lang::other(99181).arg(line, QString::number(r.index + 1));
    // A name that is blank after trimming is left out, quotes included.
    if (!name.trimmed().isEmpty()) line += QStringLiteral(" \"%1\"").arg(name.trimmed());
    if (!r.value.isEmpty()) line += QStringLiteral(": ") + r.value;
    return line + QStringLiteral(" (") + r.text + QLatin1Char(')');
}

bool GetModel(ImageContext& ctx, BandState& band, int replyBandMode)
{
    // The range test comes first, so an out-of-range code never reaches GetBandStr; a code with an
    // empty band string, or one SetBandMode rejects, also fails.
    if (replyBandMode < 0 || replyBandMode >= BandModeCount || GetBandStr(replyBandMode).isEmpty() ||
        !SetBandMode(band, replyBandMode)) {
        ctx.decodeFailed(QStringLiteral("GetModel_Error"));
        return false;
    }
    return true;
}

} // namespace velmo
