#pragma once
// The .rdt codeplug file: container test, open dispatcher, New, Open, Save and the
// silent template load. The functions show nothing; they return what the window shows.
//
// The container itself (its test and the result type) is fileformat/Container.h.
#include "fileformat/Container.h"
#include "model/Defaults.h"
#include "model/Workspace.h"
#include "platform/StagePlan.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmo::rdt {

// File > Open and the start-up reopen (quiet: no "Load File OK", except for a file of
// another model, whose conversion is always told). On success the file is
// current, the snapshot equals it, CurFilePath = path and NewFileFlag is cleared. On
// failure the workspace (current set, snapshot, path) is exactly as it was. A damaged
// entry the reader can step over is skipped or cut and listed in `damage` (key 99143,
// shown also when quiet); the file itself is not touched. Only regular files are read.
// `progress` shows the long reads (an older optimised file); may be null.
FileResult OpenDataFile(Workspace& ws, const QString& path, bool quiet, StagePlan* progress = nullptr);
// The same for a file already read into memory (named `path`).
FileResult OpenDataBytes(Workspace& ws, const QByteArray& file, const QString& path, bool quiet,
                         StagePlan* progress = nullptr);

// What a reader of a whole file into the file set met: on failure the result to return,
// on success the damage it read past (listed under key 99143).
struct ParseOutcome {
    bool ok = false;
    FileResult failure;
    std::vector<std::string> notes;
    // The contact database was read by this file's reader (see FitReadFile).
    bool contactDatabaseAsRead = false;
};
// Runs `parse` on the file set (or on a copy of it while the codeplug has unsaved
// changes) and makes the result current, all or nothing: on failure the current set,
// the snapshot and the band are as they were. makeCurrentFull: DelSameMemberAll on the
// new current set.
FileResult LoadIntoFileSet(Workspace& ws, const std::function<ParseOutcome(Codeplug&)>& parse,
                           bool makeCurrentFull, bool quiet);

// Writes the current set to `path` (a temporary file renamed over the old one), then
// takes the snapshot and sets CurFilePath and NewFileFlag. A refused or failed save
// changes nothing, so the codeplug still counts as modified. packedTalkGroups is the
// edition byte: true for the English edition ("Soft_English").
FileResult SaveFileData(Workspace& ws, const QString& path, bool packedTalkGroups = true);

// File > New: a new default codeplug with the model template loaded (InitAllData).
// False when the snapshot could not be taken, or (*outOfMemory set, the workspace as it
// was) when there was no memory for the new codeplug.
bool NewFileData(Workspace& ws, bool* outOfMemory = nullptr);

// Reads the template silently into the snapshot and makes it current. False, with the
// workspace unchanged, when the file is not a valid file of this radio.
bool LoadTemplateFile(Workspace& ws, const QString& path);

// The hooks InitAllData needs from the file storage.
InitHooks StorageInitHooks();

} // namespace velmo::rdt
