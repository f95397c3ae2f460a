#pragma once
// Where every window of the program opens from. Menu entries (by their object name), the
// settings nodes of the tree (N20 .. N39) and the grids' open request (double click, Enter)
// map to functions here. A menu entry or settings node with no function is shown disabled;
// a list with no record editor only redraws its row. A new window wires in by filling its
// slot in EntryPoints.cpp.
#include <QString>
#include <functional>

namespace velmo::shell {

class MainWindow;

using Command = std::function<void(MainWindow&)>;
// Opens the record editor of list `kind` on 1-based `row` and `col`; the grid redraws the
// row afterwards.
using RecordEditor = std::function<void(MainWindow&, int kind, int row, int col)>;

// The command of a menu entry ("mnuFileOpen", "MnuToolIn", ...); empty when it has none.
Command menuCommand(const QString& objectName);
// The window of settings node `node` (20 .. 39); empty when it has none.
Command settingsNodeCommand(int node);
// The record editor of list `kind`; empty when it has none.
RecordEditor recordEditor(int kind);

} // namespace velmo::shell
