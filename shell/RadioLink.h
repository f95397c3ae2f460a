#pragma once
// The program's radio-link state: one LinkSession for the whole run.
#include "link/ui/RadioProgramming.h"

namespace velmo::shell {

struct RadioLink {
    LinkSession session;
};

} // namespace velmo::shell
