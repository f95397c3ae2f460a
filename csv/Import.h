#pragma once
// Reading list files into the import staging set, and applying the set to the codeplug.
// Nothing here writes the codeplug but SetAllImportData; a file that fails leaves its
// list out of the run, so the list keeps its contents.
#include "csv/Conflicts.h"
#include "csv/Staging.h"
#include "platform/StagePlan.h"
#include "model/FriendList.h"
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmo::csv {

// ---------------------------------------------------------------- header map

// Import column number of each cell position: -1 not recognised, 0 the record number.
struct ColumnMap {
    std::vector<int> entries;
    bool sevenField = false;   // the DMR ID list's fixed layout of seven unnamed fields
};

// The map's size: the columns the export writes in the mode, one more for channels.
int ColumnMapSize(int list, int sameName);
// The column number of a header caption (trimmed, compared exactly); -1 when none.
int GetImportColumnNo(int list, const QString& cell, CsvTexts& t);
// Maps a header's cells; false when no cell maps above 0 (and it is not a DMR ID list
// header of seven unknown cells, which selects the fixed layout). oldGCallLayout: a receive
// group list file with one member per column.
bool MapHeaderCells(int list, const std::vector<QString>& cells, int sameName, CsvTexts& t, ColumnMap& map,
                    bool oldGCallLayout = false);

// The record number a record-number cell gives; -1 when it gives none.
long GetImportRecordNo(int list, QStringView cell);
inline long GetImportRecordNo(int list, const QString& cell) { return GetImportRecordNo(list, QStringView(cell)); }

// ---------------------------------------------------------------- one run

// Why a list of the run was left out, or a note about it.
struct ImportIssue {
    int list = 0;
    QString path;
    long line = 0;       // 0: not about a line
    int column = 0;      // 1-based cell position; 0: not about a cell
    QString reason;
    bool listLeftOut = true;   // false: a note (rows beyond capacity), the list was read
    // "ImportFromFileError---<list>--<path>" and where.
    QString message() const;
};

struct ImportRun {
    explicit ImportRun(int sameName, int codePage) : SameName(sameName), codePage(codePage) {}
    int SameName = 0;
    int codePage = 0;
    ImportStaging stage;
    std::vector<ImportIssue> issues;
    StagePlan* progress = nullptr;   // one step per data record; may be null
    CsvTexts texts;
    ConflictState conflicts;
    // After SetAllImportData: values brought into range for the codeplug file (section:
    // entry n: value x brought to y).
    std::vector<std::string> fitted;
    // The system had no memory for a list: the run is refused (ImportFromFile), or nothing
    // was applied (SetAllImportData).
    bool outOfMemory = false;
    // Asks a conflict prompt (GetConflictPrompt): true for Yes (OK for prompt 1). Without
    // it the run goes on and keeps repeated names.
    std::function<bool(int prompt)> ask;
    // Start of a run: every flag cleared, no issue, no conflict.
    void reset();
    // Lists that were named in the run and are not applied.
    std::vector<int> leftOut() const;
};

enum class ReadResult { Read, Refused };

// Reads one list file into the staging set. A failure is recorded in run.issues and the
// list is left out of the run (Read is returned: the run goes on with the next file).
// Refused: a conflict stopped the run, or there was no memory for the list
// (run.outOfMemory); the run must then apply nothing.
ReadResult ImportFromFile(ImportRun& run, const Workspace& ws, int list, const QString& path);

// The list of files: the entry count, then index and file name per entry. A count of 0
// or below does nothing (NoEntries); a file that cannot be read, or fewer entries than
// the count, gives Failed with the reason and reads no list.
struct ListFileResult {
    enum Status { Done, NoEntries, Failed, Refused } status = Done;
    QString reason;
};
inline constexpr const char* ImportListFailureText = "ImportFromFileListError";
std::vector<ListFileEntry> ReadListFile(const QString& lstPath, int codePage, ListFileResult& result);
ListFileResult ImportFromFileList(ImportRun& run, const Workspace& ws, const QString& lstPath);

// Replaces every list whose file was recognised and rebuilds the references into it by
// name. Nothing happens when no list was recognised. False, with the codeplug as it was
// and run.outOfMemory set, when the system had no memory for it.
bool SetAllImportData(Workspace& ws, ImportRun& run);

} // namespace velmo::csv
