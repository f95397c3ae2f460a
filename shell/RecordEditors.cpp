/*
 * Builds the context a record editor needs from the main window's state and runs the editor
 * modally. The callbacks capture the window and its state by reference, so they serve only while
 * the modal editor runs.
 */
#include "shell/RecordEditors.h"
#include "editors/ChannelEditor.h"
#include "editors/Editors.h"
#include "shell/ListGrids.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"

namespace velmo::shell {

namespace {

editors::EditorContext editorContext(MainWindow& w, int kind)
{
    AppState& s = w.state();
    editors::EditorContext c;
    c.ws = s.ws.get();
    // The editor works on the grid's remembered row for this list through this pointer. kind
    // indexes ListRow unchecked.
    c.row = &s.ListRow[std::size_t(kind)];
    c.page = s.CurListPage;
    c.sameName = s.SameName;
    c.initExt = s.InitExt;
    c.editionFlag = s.editionSet();
    c.applyFont = [&s](QWidget* d) { SetFormFont(d, s); };
    c.redrawRow = [&w](int k, long r) { w.grids().redraw(k, int(r)); };
    c.redrawGrid = [&w](int k) { w.ReShow_GridData(k); };
    c.showFormHelp = [&w](const QString& tag) { w.ShowHelpByForm(tag); };
    c.showControlHelp = [&w](const QStringList& tags) { w.ShowHelpByControl(tags); };
    return c;
}

} // namespace

void OpenRecordEditor(MainWindow& w, int kind)
{
    // The factory may return no editor for a kind, and then nothing opens.
    if (auto editor = editors::CreateRecordEditor(editorContext(w, kind), kind, &w)) execModal(*editor);
}

void OpenDefaultChannel(MainWindow& w)
{
    editors::EditorContext c = editorContext(w, ListChannel);
    c.defaultChannelMode = true;
    editors::FrmXCH editor(c, &w);
    execModal(editor);
}

} // namespace velmo::shell
