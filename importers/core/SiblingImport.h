#pragma once
// Opening a codeplug file of a sibling model: the family checks in the dispatcher's
// order, and the one import path every family takes (version check, parse, tree,
// conversion into a scratch set, after-open step).
#include "fileformat/Container.h"
#include "importers/core/RefLine.h"
#include "model/Workspace.h"
#include <memory>
#include <optional>

namespace velmo::importers {

// The loader's step that brings what this radio's file cannot hold into range, or
// refuses the set (storage's FitForFile; the importers stay below the storage).
using FitStep = rdt::FitResult (*)(Codeplug& set);
// The same step for a set whose contact database is known to fit (storage's FitReadFile):
// it leaves that list unwalked. Without one, `fit` does the whole set.
struct FitSteps {
    FitStep any = nullptr;
    FitStep contactsFit = nullptr;
    FitSteps(FitStep all, FitStep known = nullptr)
        : any(all)
        , contactsFit(known)
    {
    }
};

// Language text of section "OTHER": some contacts of the file were left out.
constexpr int TextContactsLeftOut = 302536;

// The file of another model described by `info` (a well-formed container): the result
// of the first family whose model check accepts the head, or nothing when none does.
// All or nothing: on failure the workspace (current set, snapshot, band) is exactly as
// it was.
std::optional<rdt::FileResult> OpenSiblingFile(Workspace& ws, const rdt::ContainerInfo& info, FitSteps fit);

// The import path of a reference-line family, after its model check accepted the file.
rdt::FileResult ImportRefLineFile(Workspace& ws, const rdt::ContainerInfo& info, const refline::Profile& profile,
                                  FitSteps fit);

// The second half of that path, for a record set filled by any reader: the tree, the
// conversion and the after-open step, all or nothing. `band` is the band mode the
// codeplug takes on success (-1: it keeps the current one).
rdt::FileResult ImportFamilySet(Workspace& ws, const refline::Profile& profile,
                                std::unique_ptr<refline::FamilySet> family, int band, FitSteps fit);

} // namespace velmo::importers
