// The VELTA family of the V1000 line: versions V1000 to V1028 (not V1007), a 300,000
// entry contact table with a 3-byte length, all of it imported; no 5-tone option byte,
// zone trailer, late APRS rows, AM channels or trailing table.
#include "importers/sorvan/V1000Line.h"

namespace velmo::importers::v1000 {

const refline::Profile& Velta()
{
    static const refline::Profile p = [] {
        refline::Profile x;
        x.model = QStringLiteral("VELTA");
        x.modelVersions = {QStringLiteral("V100"), QStringLiteral("V101"), QStringLiteral("V102")};
        x.firstVersion = 1000;
        x.lastVersion = 1028;
        x.refusedVersions = {1007};
        x.contactCount = 300000;
        x.contactTreeLimit = 300000;
        x.friendsFrom = 1000;           // in every version
        x.aesKeysFrom = Above(1004);
        x.aesKey64From = Above(1010);
        x.signed16 = false;
        x.bandFromHead = false;
        x.bandTexts = V1000BandTexts();
        x.layout = V1000Layout(FamilyTraits{false});
        return x;
    }();
    return p;
}

} // namespace velmo::importers::v1000
