#pragma once
// The V1000 line of sibling files (container versions from "V1000"): the SORVAN and
// VELTA families. Their streams are one design with a few family differences, so both
// are profiles of the table-driven reference-line parser and builder (RefLine.h) over
// one layout of their own. Version gates of this line open *above* a threshold: a
// field added "above V1028" is read from V1029 on; `Above(1028)` gives that version.
#include "importers/core/RefLine.h"

namespace velmo::importers::v1000 {

constexpr int Above(int version) { return version + 1; }

// What tells the two families apart in the stream and the tree.
struct FamilyTraits {
    bool sorvan = true;
};

// The layout of the line for one family.
refline::Layout V1000Layout(const FamilyTraits& t);

// The band texts of the line, by band index.
std::vector<QString> V1000BandTexts();

// The tree name of side key 0 to 19 (short press 0-9, long press 10-19); "" else.
QString GetSideKeyName(int index);

const refline::Profile& Sorvan();
const refline::Profile& Velta();

} // namespace velmo::importers::v1000
