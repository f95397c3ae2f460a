#pragma once
// The twenty list grids: one virtual table view per list kind in a stack, the shown list,
// the current row, the wheel and the key and focus events the window acts on.
#include "platform/StagePlan.h"
#include "shell/AppState.h"
#include <QObject>
#include <array>
#include <functional>

class QStackedWidget;
class QTableView;

namespace velmo::shell {

class GridModel;

class ListGrids : public QObject {
    Q_OBJECT
public:
    ListGrids(AppState& s, QObject* parent);

    QStackedWidget* stack() const { return stack_; }
    QTableView* view(int kind) const { return views_[kind]; }
    GridModel* model(int kind) const { return models_[kind]; }
    QTableView* shownView() const { return views_[s_.CurListKind]; }

    // Shows list `kind` (CurListKind follows).
    void show(int kind);
    // Refill every grid (ShowListByData) or one (ReShow_GridData). A refill that takes a
    // while (a contact page of RefillProgressThreshold used entries or more) shows the
    // progress window: one stage per grid, one step per row.
    void refillAll();
    void refill(int kind);
    // Redraws one 1-based row of list `kind`.
    void redraw(int kind, int row);
    // Current 1-based row of the shown grid (1 when none).
    int currentRow() const;
    // Current 1-based column of the shown grid (1 when none).
    int currentColumn() const;
    void setCurrentRow(int row, int col = 1);
    // Shows the optional talk-group columns switched on in Init.EXT.
    void applyTalkGroupColumns();
    // Widens every shown column to its widest text in the current language and the grid's
    // font: its header and every text it shows from a fixed set (GridColumnChoices).
    void fitColumns();

    // What the window does with the grids' events.
    std::function<bool(int key, Qt::KeyboardModifiers mods)> onKey;   // true: handled
    std::function<void(const QString& helpTag)> onFocus;
    std::function<void(int kind, const QPoint& pos)> onContextMenu;
    std::function<void(int kind)> onOpen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void refillGrid(int kind, StagePlan* steps);
    AppState& s_;
    QStackedWidget* stack_ = nullptr;
    std::array<QTableView*, ListKindCount> views_{};
    std::array<GridModel*, ListKindCount> models_{};
};

} // namespace velmo::shell
