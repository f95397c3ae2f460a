#pragma once
// The record editors' link to the main window: the context they get (workspace, row,
// settings, font, redraws, quick help) and the two ways in.
namespace velmo::shell {

class MainWindow;

// The record editor of list `kind` on the row the grid remembered (ListRow), modally.
void OpenRecordEditor(MainWindow& w, int kind);
// Tools > Default Channel: the channel editor on the default channel.
void OpenDefaultChannel(MainWindow& w);

} // namespace velmo::shell
