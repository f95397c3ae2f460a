#pragma once
// The program's radio-link state: one LinkSession for the whole run. Kept behind its own
// header because the picture link has a per-transfer type of the same name, and the two
// must never meet in one header that Qt's moc gathers.
#include "link/ui/RadioProgramming.h"

namespace velmo::shell {

struct RadioLink {
    LinkSession session;
};

} // namespace velmo::shell
