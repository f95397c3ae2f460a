#pragma once
// The shell's calls into the codeplug core (defaults, snapshot, row rendering, list
// operations, file storage), gathered in one place.
#include "platform/StagePlan.h"
#include "shell/AppState.h"
#include <QStringList>
#include <functional>

namespace velmo::shell::core {

// A new default codeplug for the current band mode (template loaded when present);
// CurFilePath "new.rdt", NewFileFlag set.
// False when the new codeplug's snapshot could not be taken (it then counts as modified).
bool InitAllData(AppState& s, bool* outOfMemory = nullptr);
void InitLocalInfo(AppState& s);
void InitListPos(AppState& s);
bool IsCurDataChanged(const AppState& s);

// File storage. The codeplug is unchanged after a failure.
struct FileOutcome {
    bool ok = false;
    QString warning;       // a box of its own before the message ("" : none)
    QString message;       // what to show ("" : nothing)
    QString detail;        // more lines for the message box's details
};
// `progress` shows the long reads (an older optimised file); may be null.
FileOutcome OpenDataFile(AppState& s, const QString& path, bool quiet, StagePlan* progress = nullptr);
FileOutcome SaveFileData(AppState& s, const QString& path);
// Tools > Export: the current codeplug as a legacy .dcf file (the snapshot is left as it is).
FileOutcome ExportDcfFile(AppState& s, const QString& path);

// Grid titles. Row is 1-based; the digital-contact grid shows page s.CurListPage.
QString ColTitle(int kind, int col);
QString RowTitle(const AppState& s, int kind, int row);

// In-use test of the record shown at a row (for the popup's enable table).
bool RowInUse(const AppState& s, int kind, int row);
bool IsOnlyGroupContact(const AppState& s, int row);

// List operations on the current set, 1-based rows.
void CopyListData(AppState& s, int kind, int row);
bool CutListData(AppState& s, int kind, int row);
bool PasteListData(AppState& s, int kind, int row);
void DeleteListData(AppState& s, int kind, int row);
// error: a refusal for the user (nothing changed).
bool InsertListData(AppState& s, int kind, int row, QString& error);
void DeleteListRows(AppState& s, int kind, const std::vector<long>& rows);
bool MoveListData(AppState& s, int kind, int row, int dir);   // true: the record moved
// Exchanges records a and b (0-based) of channels, zones or roaming channels.
void SwapListData(AppState& s, int a, int b, int kind);

// Serial ports the system lists, by device name. A lister set here replaces the
// system's list (tests).
QStringList ListComPorts();
void setPortLister(std::function<QStringList()> fn);

} // namespace velmo::shell::core
