#pragma once
// The in-place editors of the settings grids: the dialog makes the editor for a cell and
// stores what it holds; Enter in an editor stores it, closes it and tells the dialog, which
// may move on to another cell. Leaving the cell or the editor stores it as well.
#include <QStyledItemDelegate>
#include <functional>

namespace velmo::settings {

class CellDelegate : public QStyledItemDelegate {
public:
    using Create = std::function<QWidget*(int row, int col, QWidget* parent)>;
    using Store = std::function<void(int row, int col, QWidget* editor)>;
    using Entered = std::function<void(int row, int col)>;

    CellDelegate(Create create, Store store, Entered entered, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Create create_;
    Store store_;
    Entered entered_;
};

} // namespace velmo::settings
