#pragma once
#include "importers/core/RefLine.h"

namespace velmo::importers::refline {

// The PALMRX line's profile under the model text `model`; PALMRXEZ is the same line
// with a larger contact database.
Profile PalmrxLine(const char* model);

} // namespace velmo::importers::refline
