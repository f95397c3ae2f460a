#pragma once
// The one-touch settings (quick calls, status messages, the 24 one-touch keys) without
// widgets: how each grid row reads, which key cells can be edited, the automatic call
// kind of a talk-group key, the choices each cell editor offers and what a choice stores.
// The dialog edits a working copy of OneKeyData and copies it back whole on OK.
#include "model/Codeplug.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace velmo::onekey {

constexpr int QuickCallCount = 4;
constexpr int StatusCount = 32;
constexpr int KeyCount = 24;
constexpr int StatusBytes = 32;   // a status text, in bytes of the system code page

// Grids: 0 quick calls, 1 status messages, 2 one-touch keys.
constexpr int GridColumns[3] = {3, 2, 7};
constexpr int GridRows[3] = {QuickCallCount, StatusCount, KeyCount};
int HeaderKey(int grid, int column);   // language text of a column header

QString NoneText();
// The fixed choice lists; a stored value is the 0-based row.
QStringList QuickCallKindTexts();   // none, DTMF, 2-tone, 5-tone
QStringList KeyKindTexts();         // call, menu
QStringList MenuTexts();            // none and the 15 menu functions
QStringList CallAttrTexts();        // none, analog quick call, digital talk group
QStringList CallKindTexts();        // the full call-kind list (7 rows)
// The row's text, or row 0's for a value the list does not hold.
QString ListText(const QStringList& rows, int value);

// A grid row: the texts of its columns (column 0 the title) and, for keys, which cells
// are enabled. Cells of the quick-call and status grids are always enabled.
struct GridRow {
    std::array<QString, 7> text;
    std::array<bool, 7> enabled{true, true, true, true, true, true, true};
};

// The call kind a talk group's call type gives a key (0 group, 1 private, 2 all call);
// -1 when callList names no talk group in use.
int TalkGroupCallKind(const Codeplug& cp, Long callList);

// Shows row e (0-based) of a grid. For a call key aimed at a talk group, a stored group,
// private or all-call kind follows the talk group's call type (0 when it is not in use):
// the working copy is corrected here.
GridRow ShowRow(const Codeplug& cp, OneKeyData& w, int grid, int e);

// ---------------------------------------------------------------- cell editors

enum class Editor {
    None,        // the cell opens nothing
    Choice,      // a pick-only list
    Text,        // the status text box
    Contact,     // the talk-group picker
};

// What double-clicking cell (row e, column c) of a grid opens: the editor, its rows and
// the row selected (by the cell's text; row 0 when no row shows it). A disabled key cell,
// the title column, a quick call's number with no signalling system and a key's content
// with a call kind other than message or status message open nothing.
struct CellEdit {
    Editor editor = Editor::None;
    QStringList rows;
    int current = 0;
    std::vector<int> fullRows;   // the call-kind list: row -> row of the full list
};
CellEdit OpenCell(const Codeplug& cp, const OneKeyData& w, int grid, int e, int c, const QString& cellText);

// Stores the chosen row (or, for the text box, the text) of an open editor into the
// working copy, validating the references that depend on it.
void CommitCell(const Codeplug& cp, OneKeyData& w, int grid, int e, int c, const CellEdit& edit, int row,
                const QString& text = QString());
// The talk group chosen in the picker (its Contacts index, -1 for none) for key e.
void CommitTalkGroup(OneKeyData& w, int e, long contactIndex);

// The status text box while it is typed: over 32 bytes the trimmed text is cut at the
// last whole character that fits.
QString StatusBoxText(const QString& text);

// Choice lists refilled on opening an editor.
QStringList QuickCallIdChoices(const Codeplug& cp, int kind);      // none, used entry numbers
QStringList QuickCallTargetChoices(const OneKeyData& w);           // none, "QuickCall n"
QStringList ContentChoices(const Codeplug& cp, const OneKeyData& w, int callKind);
std::vector<int> CallKindChoices(int talkGroupKind);               // rows of the full list

} // namespace velmo::onekey
