#pragma once
// Counts of used records per list, for the legacy layouts that store only used records,
// and the restoration of such compactly read lists to their own slots.
#include "model/Workspace.h"
#include <QString>
#include <array>

namespace velmo {

using OptimizeCountTable = std::array<Long, 100>;

// Entries 0-17 get the used counts of the snapshot lists, every other entry 0.
void GetOptimizeCount(const Codeplug& pre, OptimizeCountTable& counts);
inline void GetOptimizeCount(Workspace& ws) { GetOptimizeCount(ws.pre, ws.OptimizeCounts); }

// Moves the n = counts[entry] records read into slots 0..n-1 of each of the 17 restored
// snapshot lists to the slots their IDs name, frees the other slots and renumbers every
// ID as index + 1. A record with ID 0 stays in its slot. Every count must lie within its
// list and the IDs of each list must be ascending, unique and within the list; otherwise
// nothing is changed, false is returned and error (when given) names the list and slot.
bool RestoreOptimizedList(Codeplug& pre, const OptimizeCountTable& counts, QString* error = nullptr);
inline bool RestoreOptimizedList(Workspace& ws, QString* error = nullptr)
{
    return RestoreOptimizedList(ws.pre, ws.OptimizeCounts, error);
}

} // namespace velmo
