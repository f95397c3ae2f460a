#pragma once
// The snapshot (the codeplug as last loaded or saved) and the change test against it.
#include "model/Workspace.h"

namespace velmo {

// Stamps the current header (model, version, band mode) and copies the current set into
// the snapshot. False when the system had no memory for the copy; the snapshot is then
// as it was.
bool GetCurAllData(Workspace& ws);

// Copies the snapshot into the current set and derives the model name, the band mode,
// its band text and limits and highunit from it. False, with nothing changed, when the
// snapshot's band mode is not one of the known modes (a damaged or foreign codeplug);
// std::bad_alloc, with nothing changed, when the system had no memory for the copy.
bool SetCurAllData(Workspace& ws);

// True when the current set differs from the snapshot in any value an editor can change.
bool IsCurDataChanged(const Codeplug& cur, const Codeplug& pre);
inline bool IsCurDataChanged(const Workspace& ws) { return IsCurDataChanged(ws.cur, ws.pre); }

} // namespace velmo
