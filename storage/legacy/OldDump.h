#pragma once
// This radio's codeplug files from before the byte stream: a record dump that starts
// with the settings header ("VELMO", V100 or V110), then either the optimised layout
// (a count table and only the used records) or every list whole.
#include "model/Workspace.h"
#include "platform/StagePlan.h"
#include "storage/RdtFile.h"
#include <QByteArray>
#include <span>
#include <string>
#include <vector>

namespace velmo::legacy {

struct DumpReadResult {
    bool ok = false;
    std::string error;                 // what was met and where
    std::vector<std::string> notes;    // damage read past (the load goes on)
};

// Reads a dump into `set` (the file set): the header into RadioSettings, then every
// list the layout holds; what the file does not carry keeps its value. On failure the
// set is partly written: read into a scratch set or rebuild it. An optimised file is read
// under `progress` (text 30600): one stage per counted list, one step per record; the
// window is closed when the read ends.
DumpReadResult ReadOldDump(std::span<const std::uint8_t> file, Codeplug& set, StagePlan* progress = nullptr);

// File > Open of a dump of this radio (LoadOldFileData). All or nothing: on failure
// the workspace is as it was (text 99113).
rdt::FileResult LoadOldFileData(Workspace& ws, const QByteArray& file, bool quiet, StagePlan* progress = nullptr);

} // namespace velmo::legacy
