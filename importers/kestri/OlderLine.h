#pragma once
// The older line of sibling files (container versions from "V1231"): the KESTRI and
// PALMOR families. Their streams share the first sections with the reference line and
// differ from it, and from each other, in a few gates, the option record and the
// sections after the GPS text, so both are profiles of the table-driven reference-line
// parser and builder (RefLine.h). Gates of this line open *above* a threshold.
//
// The KESTRI record set is also what the legacy record-dump reader fills before it
// hands the set to the same tree builder.
#include "importers/core/RefLine.h"

namespace velmo::importers::older {

constexpr int Above(int version) { return version + 1; }

struct FamilyTraits {
    bool kestri = true;
};

refline::Layout OlderLayout(const FamilyTraits& t);

// The band texts of the line, by band index 0-8; any other index gives the first.
std::vector<QString> OlderBandTexts();
QString GetStandardBandStr(int bandIndex);

const refline::Profile& Kestri();
const refline::Profile& Palmor();

} // namespace velmo::importers::older
