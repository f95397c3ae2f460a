#pragma once
// The .dcf path of Open: a legacy .dcf file (head "KESTRIN", V100-V102) read into the
// KESTRIN family's working lists and converted into this radio's codeplug.
#include "model/Workspace.h"
#include "storage/RdtFile.h"
#include <QByteArray>

namespace velmo::legacy {

// All or nothing: on failure the workspace (current set, snapshot, band mode) is as it
// was. On success the file is current and the snapshot equals it; the caller sets the
// file path.
rdt::FileResult OpenDcfFile(Workspace& ws, const QByteArray& file, bool quiet);

} // namespace velmo::legacy
