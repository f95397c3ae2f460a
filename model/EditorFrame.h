#pragma once
// Rules every record editor shares, kept apart from the dialogs so that tests need no
// widgets: which editor serves a list, its caption, the row walk of Previous and Next,
// the key filters of its text boxes and the byte cut of their texts.
#include "model/KeyFilters.h"
#include <QChar>
#include <QString>

namespace velmo {

// One row of the editors' table: the list an editor serves, its caption text (section
// "OTHER"), the last row it walks to and its quick-help topic ("" for none).
struct EditorKind {
    int listKind = -1;
    int captionKey = 0;
    long lastRow = 0;
    const char* helpTag = "";
};

// The editor of a list kind; listKind -1 when the list has none (call logs, message
// boxes, recordings).
EditorKind EditorForList(int listKind);

// "<caption text>---<row title>": the row title is the row number, "VFO A"/"VFO B" on
// channel rows 4001 and 4002, "VFO1" on FM row 101, and page * 20000 + row on the digital
// contact database.
QString EditorCaption(const QString& captionText, int listKind, long row, int page);

// What OK, Previous and Next ask for after a successful save.
enum class EditMode { OK = 0, Previous = 1, Next = 2 };

struct NavState {
    bool previous = true;
    bool next = true;
};
// Previous is off on row 1 (and before); otherwise Next is off from the last row on.
NavState EditorNavigation(long row, long lastRow);
// The row shown after a save with this mode: one back, one on, or the same for OK.
long EditorNextRow(long row, EditMode mode);

// Key filters of the editors' text boxes: the character classes of model/KeyFilters.
using KeyFilter = CharClass;

// The byte cut of a box that holds at most maxBytes bytes of the system code page:
// a text over the limit becomes its trimmed form cut at the last whole character within
// maxBytes bytes (a double-byte character is never split); a text
// within the limit stays as typed, blanks included. maxBytes <= 0: no limit.
QString ByteCutText(const QString& text, int maxBytes);

} // namespace velmo
