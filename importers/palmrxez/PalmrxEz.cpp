// PALMRXEZ: PALMRX's layout with a 500,000-entry contact database behind a 4-byte
// length. Only the first 200,000 entries reach the tree.
#include "importers/palmrx/Palmrx.h"

namespace velmo::importers::refline {

const Profile& PalmrxEz()
{
    static const Profile p = [] {
        Profile x = PalmrxLine("PALMRXEZ");
        x.contactCount = 500000;
        x.contactTreeLimit = 200000;
        x.contactLength4From = 1231;
        return x;
    }();
    return p;
}

} // namespace velmo::importers::refline
