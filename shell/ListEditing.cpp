/*
 * Owns the list grids' right-click edit menu and their keyboard shortcuts, and routes both to the
 * core list operations on the current list kind and row. popup makes the clicked cell current,
 * enables the entries that fit that kind and row, and shows the menu. The menu and key handlers
 * then read the row from ListGrids and, after the core call, redraw the rows involved or refill
 * the whole grid. Both the Edit entry and Enter go through the openRecord callback, which may be
 * unset.
 */
#include "shell/ListEditing.h"
#include "shell/CoreBridge.h"
#include "shell/EntryPoints.h"
#include "shell/GridModel.h"
#include "shell/ListGrids.h"
#include "shell/Ui.h"
#include <QAction>
#include <QMenu>
#include <QTableView>
#include <vector>

namespace velmo::shell {

ListEditing::ListEditing(AppState& s, ListGrids& grids, QWidget* window)
    : QObject(window), s_(s), grids_(grids), window_(window)
{
    // The list-edit entries exist only as the grids' popup menu.
    menu_ = new QMenu(T(29400), window);
    menu_->setObjectName(QStringLiteral("MnuListEdit"));
    edit_ = menu_->addAction(T(302800));
    edit_->setObjectName(QStringLiteral("MnuLEEdit"));
    connect(edit_, &QAction::triggered, this, [this] {
        if (openRecord) openRecord(s_.CurListKind);
    });
    menu_->addSeparator();
    struct LE { const char* name; int key; const char* label; };
    // The table is indexed by ListEditEntry, so its order must match that enum: entry i triggers
    // run(ListEditEntry(i)). The key text is only appended after a tab as a label, and no shortcut
    // is set on the action, so the keys themselves are handled by handleKey.
    static const LE les[LECount] = {
        {"MnuLECopy", 29401, "Ctrl+C"}, {"MnuLECut", 29402, "Ctrl+X"},   {"MnuLEPaste", 29403, "Ctrl+V"},
        {"MnuLEInsert", 29405, "Ctrl+I"}, {"MnuLEDelete", 29404, "Del"}, {"MnuLEup", 29406, "Ctrl+U"},
        {"MnuLEDown", 29407, "Ctrl+D"},
    };
    for (int i = 0; i < LECount; ++i) {
        QAction* a = menu_->addAction(T(les[i].key) + QLatin1Char('\t') + QLatin1String(les[i].label));
        a->setObjectName(QLatin1String(les[i].name));
        connect(a, &QAction::triggered, this, [this, i] { run(static_cast<ListEditEntry>(i)); });
        actions_[i] = a;
    }
}

bool ListEditing::isMoveKind(int kind) { return kind == ListChannel || kind == ListZone || kind == ListRoamingChannel; }

void ListEditing::setMenuState(int kind, int row)
{
    // `use` says whether the row holds a record. ClipHasData is indexed by clip slot, for example
    // slot 0 for channels and 2 for zones.
    const bool use = core::RowInUse(s_, kind, row);
    const auto& clip = s_.ws->ClipHasData;
    auto c = [&](int k) { return clip[static_cast<std::size_t>(k)]; };
    bool e[LECount] = {};   // Copy, Cut, Paste, Insert, Delete, Up, Down
    auto set = [&](bool copy, bool paste, bool cut, bool del, bool ins, bool up, bool down) {
        e[LECopy] = copy; e[LEPaste] = paste; e[LECut] = cut; e[LEDelete] = del;
        e[LEInsert] = ins; e[LEUp] = up; e[LEDown] = down;
    };
    switch (kind) {
    // Channel rows above 4000 cannot be pasted, cut or deleted, and insert needs a row below 4000.
    // Row 4001, for example, allows only copy, up and down.
    case ListChannel: set(true, c(0) && row <= 4000, use && row <= 4000, use && row <= 4000, row < 4000, true, true); break;
    case ListZone: set(true, c(2), use, use, false, false, false); break;
    case ListScan: set(true, c(3), use, use, false, false, false); break;
    // A talk group can be deleted only when it is in use and is not the only group contact. Copy,
    // cut and paste stay off.
    case ListTalkGroup: set(false, false, false, use && !core::IsOnlyGroupContact(s_, row), true, true, true); break;
    case ListAM: set(true, c(9) && row <= 100, use && row <= 100, use && row <= 100, false, false, false); break;
    case ListSMSBox1: set(false, false, use, use, false, false, false); break;
    case ListPrefabricatedSMS: set(true, c(10) || c(11) || c(12), use, use, false, false, false); break;
    case ListFM: set(true, c(13) && row <= 100, use && row <= 100, use && row <= 100, false, false, false); break;
    case ListReceiveGroupCallList: set(true, c(15), use, use, false, false, false); break;
    // Cut and delete are enabled for roaming channels even on an empty row.
    case ListRoamingChannel: set(true, c(19), true, true, false, false, false); break;
    case ListRadioID: case ListAnalogAddressBook: case ListCallLog: case ListSMSBox2: case ListRecord:
    case ListDigitalContact:
        set(false, false, false, use, false, false, false);
        break;
    default: set(false, false, false, false, false, false, false); break;
    }
    for (int i = 0; i < LECount; ++i) actions_[i]->setEnabled(e[i]);
    // Edit depends only on whether the kind has a record editor, not on the row.
    edit_->setEnabled(bool(recordEditor(kind)));
}

void ListEditing::popup(int kind, const QPoint& pos)
{
    QTableView* v = grids_.view(kind);
    const QModelIndex i = v->indexAt(pos);
    // Clicks outside the cells, such as on the empty area below the last row, give an invalid
    // index, and no menu opens.
    if (!i.isValid()) return;
    v->setFocus();
    // The cell is made current before the menu opens, so run, which reads grids_.currentRow(),
    // acts on the clicked row.
    v->setCurrentIndex(i);
    setMenuState(kind, i.row() + 1);
    menu_->popup(v->viewport()->mapToGlobal(pos));
}

void ListEditing::run(ListEditEntry e)
{
    const int k = s_.CurListKind;
    const int r = grids_.currentRow();
    switch (e) {
    case LECopy: core::CopyListData(s_, k, r); break;
    case LECut: if (core::CutListData(s_, k, r)) grids_.redraw(k, r); break;
    case LEPaste: if (core::PasteListData(s_, k, r)) grids_.redraw(k, r); break;
    // Delete redraws its row every time, while cut and paste redraw only when the core call
    // reports success.
    case LEDelete: core::DeleteListData(s_, k, r); grids_.redraw(k, r); break;
    case LEInsert:
        if ((k == ListChannel && r < 4000) || (k == ListTalkGroup && r < 10000))
            insertRow(k, r);
        break;
    case LEUp:
    case LEDown: {
        const int to = e == LEUp ? r - 1 : r + 1;
        const bool moved = core::MoveListData(s_, k, r, e == LEUp ? -1 : +1);
        grids_.redraw(k, r);
        // Moving up from row 1 gives to = 0, which is not redrawn.
        if (to >= 1) grids_.redraw(k, to);
        if (moved) grids_.setCurrentRow(to, grids_.currentColumn());   // the cursor goes with the record
        break;
    }
    default: break;
    }
}

void ListEditing::insertRow(int kind, int row)
{
    QString error;
    // A successful insert refills the whole grid rather than one row. A failure that comes with an
    // empty message shows nothing.
    if (core::InsertListData(s_, kind, row, error)) grids_.refill(kind);
    else if (!error.isEmpty()) ask(window_, QMessageBox::Warning, error, QMessageBox::Ok);
}

bool ListEditing::handleKey(int key, Qt::KeyboardModifiers mods)
{
    const int k = s_.CurListKind;
    QTableView* v = grids_.view(k);
    const int r = grids_.currentRow();
    // Keypad and meta modifiers are masked off, so keypad Enter with no other modifier still
    // counts as unmodified.
    mods &= (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (mods) return false;
        if (openRecord) openRecord(k);
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: core::CopyListData(s_, k, r); return true;
        case Qt::Key_V: if (core::PasteListData(s_, k, r)) grids_.redraw(k, r); return true;
        case Qt::Key_X: if (core::CutListData(s_, k, r)) grids_.redraw(k, r); return true;
        case Qt::Key_I:
            if (k == ListChannel && r < 4000) insertRow(k, r);
            return true;
        case Qt::Key_A:
            if (k == ListChannel && r < 4000) {
                v->setCurrentIndex(v->model()->index(0, 0));
                // Selects view rows 0 .. 3999, which are grid rows 1 .. 4000, across every column.
                v->selectionModel()->select(QItemSelection(v->model()->index(0, 0), v->model()->index(3999, v->model()->columnCount() - 1)),
                                            QItemSelectionModel::ClearAndSelect);
            }
            return true;
        case Qt::Key_U: run(LEUp); return true;
        case Qt::Key_D: run(LEDown); return true;
        // Any other Ctrl+letter is reported as handled without doing anything. Ctrl with a key
        // that is not a letter returns false.
        default: return key >= Qt::Key_A && key <= Qt::Key_Z;
        }
    }
    // Delete acts with any modifiers but Ctrl alone (handled above).
    if (key == Qt::Key_Delete) {
        // Delete with the cursor on row 1 while view row 3999 (grid row 4000) is selected, as
        // after Ctrl+A, clears all MemoryChannelCount channels at once and refills the grid. Any
        // other state deletes only the current row.
        if (k == ListChannel && r == 1 && v->selectionModel()->isRowSelected(3999, {})) {
            std::vector<long> rows(MemoryChannelCount);
            for (int i = 0; i < MemoryChannelCount; ++i) rows[static_cast<std::size_t>(i)] = i + 1;
            core::DeleteListRows(s_, 0, rows);
            grids_.refill(0);
        } else {
            core::DeleteListData(s_, k, r);
            grids_.redraw(k, r);
        }
        return true;
    }
    return false;
}

void ListEditing::moveUp()
{
    const int k = s_.CurListKind;
    const int r = grids_.currentRow();
    // `r` is 1-based, while SwapListData takes 0-based positions, so moving grid row 5 up swaps
    // positions 3 and 4. Row 1 cannot move up, and channel rows past the memory range do not move.
    if (!isMoveKind(k) || r < 2 || (k == ListChannel && r > MemoryChannelCount)) return;
    core::SwapListData(s_, r - 2, r - 1, k);
    grids_.redraw(k, r - 1);
    grids_.redraw(k, r);
    grids_.setCurrentRow(r - 1, grids_.currentColumn());
}

void ListEditing::moveDown()
{
    const int k = s_.CurListKind;
    const int r = grids_.currentRow();
    if (!isMoveKind(k)) return;
    // The last row that can move down is MemoryChannelCount for channels and the grid's last row
    // for other lists, so the swap never goes past the end.
    if (k == ListChannel ? r >= MemoryChannelCount : r >= grids_.model(k)->rowCount()) return;
    core::SwapListData(s_, r - 1, r, k);
    grids_.redraw(k, r);
    grids_.redraw(k, r + 1);
    grids_.setCurrentRow(r + 1, grids_.currentColumn());
}

} // namespace velmo::shell
