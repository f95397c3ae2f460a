/*
 * Hands a grid cell's editor creation and storing to callbacks given by the owner. createEditor
 * tags each editor with its cell's row and column. The event filter reads that tag back when
 * Return or Enter is pressed, commits and closes the editor, and then reports the cell to the
 * third callback.
 */
#include "settings/CellDelegate.h"
#include <QKeyEvent>
#include <QWidget>

namespace velmo::settings {

namespace {
// Dynamic property names that carry an editor's cell. The key press in eventFilter reaches only
// the editor, not its model index.
const char* const kRow = "velmoCellRow";
const char* const kCol = "velmoCellCol";
} // namespace

CellDelegate::CellDelegate(Create create, Store store, Entered entered, QObject* parent)
    : QStyledItemDelegate(parent), create_(std::move(create)), store_(std::move(store)), entered_(std::move(entered))
{
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const
{
    // With no create callback, or when it returns null, the view opens no editor for the cell.
    QWidget* w = create_ ? create_(i.row(), i.column(), parent) : nullptr;
    if (w) {
        w->setProperty(kRow, i.row());
        w->setProperty(kCol, i.column());
    }
    return w;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const
{
    if (store_) store_(i.row(), i.column(), editor);
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool CellDelegate::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (w && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Read before commitData and closeEditor run, so the reported cell does not depend on
            // the editor afterwards. An editor without the properties reports row 0, column 0.
            const int row = w->property(kRow).toInt(), col = w->property(kCol).toInt();
            emit commitData(w);
            emit closeEditor(w, QAbstractItemDelegate::NoHint);
            if (entered_) entered_(row, col);
            // The key is consumed, so the base class does not also act on it.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

} // namespace velmo::settings
