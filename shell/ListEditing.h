#pragma once
// List editing on the grids: the popup menu (Edit, then Copy, Cut, Paste, Insert, Delete, Up, Down),
// the grid keys and the toolbar's Up and Down. The rules live in the core list operations;
// this class picks the row, runs the operation and redraws what it changed.
#include "shell/AppState.h"
#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace velmo::shell {

class ListGrids;

// The seven list-edit entries in popup order.
enum ListEditEntry { LECopy, LECut, LEPaste, LEInsert, LEDelete, LEUp, LEDown, LECount };

class ListEditing : public QObject {
    Q_OBJECT
public:
    // `window` parents the popup menu and the messages.
    ListEditing(AppState& s, ListGrids& grids, QWidget* window);

    QMenu* menu() const { return menu_; }
    QAction* action(ListEditEntry e) const { return actions_[e]; }
    // The popup's first entry: the record editor of the row, as a double-click opens it.
    QAction* editAction() const { return edit_; }
    // Enables the popup entries for 1-based `row` of list `kind`.
    void setMenuState(int kind, int row);
    // The popup of list `kind` at `pos` of its grid.
    void popup(int kind, const QPoint& pos);
    // Runs a popup entry on the current row of the shown grid.
    void run(ListEditEntry e);
    // The grid keys (Ctrl+C, V, X, I, A, U, D; Delete; Enter). True: handled.
    bool handleKey(int key, Qt::KeyboardModifiers mods);
    void moveUp();
    void moveDown();
    // Lists whose rows Up and Down move.
    static bool isMoveKind(int kind);

    // The grid's open request (Enter).
    std::function<void(int kind)> openRecord;

private:
    void insertRow(int kind, int row);
    AppState& s_;
    ListGrids& grids_;
    QWidget* window_;
    QMenu* menu_ = nullptr;
    std::array<QAction*, LECount> actions_{};
    QAction* edit_ = nullptr;
};

} // namespace velmo::shell
