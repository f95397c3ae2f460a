// The PALMOR family of the older line: versions V1231 to V1243, a 160,000 entry contact
// table, talk groups always packed, no edition byte.
#include "importers/kestri/OlderLine.h"

namespace velmo::importers::older {

const refline::Profile& Palmor()
{
    static const refline::Profile p = [] {
        refline::Profile x;
        x.model = QStringLiteral("PALMOR");
        x.modelVersions = {QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102")};
        x.firstVersion = 1231;
        x.lastVersion = 1243;   // also the version the refusal names
        x.contactCount = 160000;
        x.contactTreeLimit = 160000;
        x.friendsFrom = Above(1235);
        x.signed16 = false;
        x.bandFromHead = false;
        x.bandTexts = OlderBandTexts();
        x.bandTextFallback = true;
        x.layout = OlderLayout(FamilyTraits{false});
        return x;
    }();
    return p;
}

} // namespace velmo::importers::older
