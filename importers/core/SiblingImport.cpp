#include "importers/core/SiblingImport.h"
#include "importers/core/TreeConvert.h"
#include "importers/kestri/OlderLine.h"
#include "importers/sorvan/V1000Line.h"
#include "model/ListChecks.h"
#include "model/Snapshot.h"
#include "platform/TaskTeam.h"
#include <memory>
#include <new>
#include <optional>

namespace velmo::importers {

namespace {

rdt::FileResult fail(int key, const QString& text, const QString& detail)
{
    rdt::FileResult r;
    r.messageKey = key;
    r.text = text;
    r.detail = detail;
    return r;
}

// A sibling family as the dispatcher sees it.
struct Family {
    const char* name;
    int (*modelCheck)(const QByteArray& model, const QByteArray& modelVersion);
    rdt::FileResult (*open)(Workspace& ws, const rdt::ContainerInfo& info, FitSteps fit);
};

template <const refline::Profile& (*P)()>
int refLineModelCheck(const QByteArray& model, const QByteArray& version)
{
    return refline::IsFileData_Model(P(), QString::fromLatin1(model), QString::fromLatin1(version));
}

template <const refline::Profile& (*P)()>
rdt::FileResult refLineOpen(Workspace& ws, const rdt::ContainerInfo& info, FitSteps fit)
{
    return ImportRefLineFile(ws, info, P(), fit);
}

// The families in the order their checks are asked: KESTRIN, PALMOR, MERLON, SORVAN,
// PALMRX, VELTA, MERLONKA, PALMRXEZ. A family joins at its place in this order.
const Family Families[] = {
    {"KESTRI", refLineModelCheck<older::Kestri>, refLineOpen<older::Kestri>},
    {"PALMOR", refLineModelCheck<older::Palmor>, refLineOpen<older::Palmor>},
    {"MERLON", refLineModelCheck<refline::Merlon>, refLineOpen<refline::Merlon>},
    {"SORVAN", refLineModelCheck<v1000::Sorvan>, refLineOpen<v1000::Sorvan>},
    {"PALMRX", refLineModelCheck<refline::Palmrx>, refLineOpen<refline::Palmrx>},
    {"VELTA", refLineModelCheck<v1000::Velta>, refLineOpen<v1000::Velta>},
    {"MERLONKA", refLineModelCheck<refline::Merlonka>, refLineOpen<refline::Merlonka>},
    {"PALMRXEZ", refLineModelCheck<refline::PalmrxEz>, refLineOpen<refline::PalmrxEz>},
};

} // namespace

std::optional<rdt::FileResult> OpenSiblingFile(Workspace& ws, const rdt::ContainerInfo& info, FitSteps fit)
{
    for (const Family& f : Families)
        if (f.modelCheck(info.headModel, info.headVersion) == 0) return f.open(ws, info, fit);
    return std::nullopt;
}

rdt::FileResult ImportRefLineFile(Workspace& ws, const rdt::ContainerInfo& info, const refline::Profile& p, FitSteps fit)
{
    const int vc = refline::IsFileData_Ver(p, info.fileVersion);
    if (vc == 3) return fail(0, refline::VersionRefusalText(p, info.fileVersion), QString());
    if (vc != 0) return fail(rdt::TextFileError, QString(), QStringLiteral("container version is not \"V\" and a number"));

    refline::ParseContext ctx;
    ctx.autoRepDefaults = {ws.band.BandRxLow[1], ws.band.BandRxHigh[1], ws.band.BandRxLow[0], ws.band.BandRxHigh[0]};
    ctx.contactsPacked = true;   // the payload outlives the import
    std::unique_ptr<refline::FamilySet> family;
    try {
        family = std::make_unique<refline::FamilySet>();
    } catch (const std::bad_alloc&) {
        return rdt::FailOutOfMemory();
    }
    const refline::ParseResult pr = refline::Get_FileData_Ver(p, info.payload, info.version, ctx, *family);
    if (!pr.ok) return rdt::FailParse(QStringLiteral("Get_FileData_Ver_Error"), pr.error);

    const int band = static_cast<int>(family->head.n[static_cast<std::size_t>(p.layout.head.slot("Band"))]);
    return ImportFamilySet(ws, p, std::move(family), p.bandFromHead ? band : -1, fit);
}

rdt::FileResult ImportFamilySet(Workspace& ws, const refline::Profile& p, std::unique_ptr<refline::FamilySet> family,
                                int band, FitSteps fit)
{
    // The conversion starts from the current codeplug, so what the tree does not carry
    // keeps its value. All or nothing: an unchanged codeplug is converted in its snapshot
    // (which a failure rebuilds from the current set); a changed one in a scratch copy,
    // so that its unsaved edits stay recognisable when the import fails.
    const bool modified = IsCurDataChanged(ws);
    std::unique_ptr<Codeplug> scratch;
    Codeplug* target = &ws.pre;
    auto undo = [&] {
        if (!modified) GetCurAllData(ws);
    };
    // A packed parse left its contact records unwalked; a fault the walk finds fails the
    // import as a parse fault would, before any other.
    auto parseFault = [](const refline::ParseResult& w) -> std::optional<rdt::FileResult> {
        if (w.ok) return std::nullopt;
        return rdt::FailParse(QStringLiteral("Get_FileData_Ver_Error"), w.error);
    };

    // The contact lists go straight from the record set into their slots (as tree nodes
    // they would be most of the tree). The digital contacts' walk and store run on a
    // helper while this thread builds and converts the tree and stores the talk groups:
    // the two write disjoint parts of the target and of the set. With one processor to
    // run on (or no thread to be had) there is no helper and they run on this thread.
    struct ContactsDone {
        refline::ParseResult walk;
        bool fit = false, leftOut = false;
    };
    auto contacts = [&p, set = family.get(), &target] {
        ContactsDone d;
        d.walk = refline::WalkAndStoreContacts(p, *set, *target, d.fit);
        d.leftOut = set->leftOut > 0 || set->contactMax >= p.contactTreeLimit;
        return d;
    };
    std::optional<ContactsDone> walked;
    ContactsDone done;
    TaskTeam beside(TaskTeam::helpersFor(1, 1, 1));
    try {
        if (modified) {
            scratch = std::make_unique<Codeplug>(ws.cur);
            target = scratch.get();
        } else if (!GetCurAllData(ws)) {
            throw std::bad_alloc();   // the copy fails only for want of memory
        }
        beside.run([&] { walked = contacts(); });
        auto tree = std::make_unique<StandardTree>();
        refline::DataToStandard(p, *family, *tree, refline::TreeContacts::Apart);
        DataFromStandard(*tree, QStringLiteral("VELMO"), *target);
        tree.reset();
        refline::StoreTalkGroups(*family, *target);
        beside.finish();
        done = *walked;
        if (auto f = parseFault(done.walk)) {
            undo();
            return *f;
        }
        family.reset();
    } catch (const std::exception& e) {
        // The helper finishes its writes into the target before anything else.
        try {
            beside.finish();
        } catch (const std::exception&) {
        }
        undo();
        // A damaged file is told as such, also where its damage made the conversion fail;
        // a walk that itself runs out of memory leaves the refusal for want of memory.
        try {
            if (auto f = parseFault(walked ? walked->walk : refline::WalkPackedContacts(p, *family))) return *f;
        } catch (const std::bad_alloc&) {
            return rdt::FailOutOfMemory();
        }
        if (dynamic_cast<const std::bad_alloc*>(&e)) return rdt::FailOutOfMemory();
        return fail(rdt::TextFileError, QString(), QString::fromStdString(e.what()));
    }
    const bool contactsFit = done.fit, leftOut = done.leftOut;

    RadioSettingsData& rs = target->RadioSettings;
    rs.Model = "VELMO";
    rs.Version = "V100";
    // The family's band index becomes the band mode when this radio knows it.
    rs.Band = static_cast<Integer>(band >= 0 && band < BandModeCount ? band : ws.band.BandMode);
    DelSameMemberAll(*target);
    // What this radio's file cannot hold is brought into range (and listed) or refused.
    rdt::FitResult fitted;
    try {
        fitted = contactsFit && fit.contactsFit ? fit.contactsFit(*target) : fit.any(*target);
    } catch (const std::bad_alloc&) {
        undo();
        return rdt::FailOutOfMemory();
    }
    if (!fitted.ok) {
        undo();
        return fail(rdt::TextFileError, QString(), QString::fromStdString(fitted.error));
    }

    if (modified) std::swap(ws.pre, *scratch);
    bool made = false, outOfMemory = false;
    try {
        made = SetCurAllData(ws);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (!made) {
        if (modified) std::swap(ws.pre, *scratch);
        undo();
        if (outOfMemory) return rdt::FailOutOfMemory();
        return fail(rdt::TextFileError, QString(), QStringLiteral("the imported codeplug could not be made current"));
    }
    rdt::FileResult r;
    r.ok = true;
    r.messageKey = rdt::TextLoadFileOk;
    if (leftOut) r.warningKey = TextContactsLeftOut;
    if (!fitted.notes.empty()) {
        r.messageKey = rdt::TextDamageReadOver;
        for (const std::string& n : fitted.notes) r.damage << QString::fromStdString(n);
    }
    return r;
}

} // namespace velmo::importers
