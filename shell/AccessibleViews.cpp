/*
 * Gives two item views their own accessibility through a factory that each view's constructor
 * installs and that answers by class name. The factory creates TreeAccessible for the tree and
 * TableAccessible for the grid. Both hand out model items as ItemAccessible objects, which read
 * their name, rectangle and state live from the view through a guarded pointer and a persistent
 * index. An item therefore goes invalid once its view or its row is gone. Each view interface owns
 * an ItemRegistry, which registers one item interface per model position and reuses it while it
 * still matches. The tree counts only nodes reachable through expanded parents, and the table
 * counts only unhidden columns.
 */
#include "shell/AccessibleViews.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace velmo::shell {

namespace {

// One item of a view (a tree node or a grid cell) as assistive tools see it.
class ItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // shownColumn is the column's position among the unhidden columns; tree items always pass 0.
    ItemAccessible(QAbstractItemView* view, const QModelIndex& index, QAccessible::Role role, int shownColumn)
        : view_(view), index_(index), role_(role), column_(shownColumn)
    {
    }
    QModelIndex index() const { return index_; }
    // The QPointer nulls itself when the view is destroyed, and the persistent index goes invalid
    // when its row is removed; every query below checks this first.
    bool isValid() const override { return view_ && index_.isValid(); }
    // Items have no QObject of their own; the ItemRegistry that registered them deletes them.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is given, taken from the display text; every other text kind comes back
        // empty.
        if (!isValid() || t != QAccessible::Name) return {};
        return index_.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return role_; }
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(index_);
        // visualRect is in viewport coordinates, while assistive tools expect screen coordinates,
        // so the top-left corner is mapped through the viewport.
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) return st;
        const Qt::ItemFlags f = index_.flags();
        st.disabled = !(f & Qt::ItemIsEnabled);
        // A disabled item is reported as neither selectable nor focusable, even when its flags
        // allow selection.
        st.selectable = st.focusable = (f & Qt::ItemIsSelectable) && !st.disabled;
        st.selected = view_->selectionModel()->isSelected(index_);
        st.focused = view_->currentIndex() == index_;
        // Only tree items can be expandable, and the expanded state is read only when the view
        // really is a QTreeView.
        st.expandable = role_ == QAccessible::TreeItem && view_->model()->hasChildren(index_);
        if (auto* tree = qobject_cast<QTreeView*>(view_.data())) st.expanded = tree->isExpanded(index_);
        // An item scrolled out of the viewport, whose visual rectangle misses the viewport
        // rectangle, is reported invisible.
        st.invisible = !view_->viewport()->rect().intersects(view_->visualRect(index_));
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only cells answer as table cells; tree items return null for every interface type.
        if (t == QAccessible::TableCellInterface && role_ == QAccessible::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }
    // Table cell: rows as the model has them, columns counted over the shown ones.
    bool isSelected() const override { return state().selected; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return index_.row(); }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<QAbstractItemView> view_;
    QPersistentModelIndex index_;
    QAccessible::Role role_;
    int column_;
};

// The items handed out for one view, kept for its life; an item a rebuild deleted leaves
// an invalid interface, which is replaced when asked for again.
class ItemRegistry {
public:
    // Runs when the owning view interface is destroyed and deletes every item interface it still
    // has registered.
    ~ItemRegistry()
    {
        for (QAccessible::Id id : std::as_const(ids_)) QAccessible::deleteAccessibleInterface(id);
    }
    QAccessibleInterface* get(QAbstractItemView* view, const QModelIndex& i, QAccessible::Role role, int shownColumn)
    {
        if (!i.isValid()) return nullptr;
        // The key holds the internal pointer, row and column, so the same row and column under
        // different parents gets separate entries when the model gives them different internal
        // pointers.
        const Key key{i.internalPointer(), i.row(), i.column()};
        auto it = ids_.find(key);
        if (it != ids_.end()) {
            auto* known = static_cast<ItemAccessible*>(QAccessible::accessibleInterface(*it));
            // A known item is reused only while it is valid, at the same index and at the same
            // shown column. For example, with model columns 0 to 2, hiding column 0 moves model
            // column 2 from shown column 2 to shown column 1, so its cell is replaced.
            if (known && known->isValid() && known->index() == i && known->columnIndex() == shownColumn) return known;
            // The stale interface is unregistered and deleted before a new one takes its key, so
            // the framework never hands out an item describing an old position.
            QAccessible::deleteAccessibleInterface(*it);
            ids_.erase(it);
        }
        auto* item = new ItemAccessible(view, i, role, shownColumn);
        // The registry keeps the framework id so that the destructor can delete the interface
        // later.
        ids_.insert(key, QAccessible::registerAccessibleInterface(item));
        return item;
    }

private:
    struct Key {
        const void* p;
        int row, column;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.p, k.row, k.column); }
    };
    QHash<Key, QAccessible::Id> ids_;
};

// The tree: its children are the nodes shown (those under collapsed nodes are not).
class TreeAccessible : public QAccessibleWidget {
public:
    explicit TreeAccessible(QTreeWidget* tree) : QAccessibleWidget(tree, QAccessible::Tree) {}
    // Every call walks the visible tree again; nothing is cached between calls.
    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int i) const override
    {
        const QList<QModelIndex> s = shown();
        // Child i is the i-th shown node in depth-first order. For example, with one top-level
        // node expanded over two collapsed children, children 0, 1 and 2 are that node and its two
        // children.
        return i >= 0 && i < s.size() ? items_.get(tree(), s[i], QAccessible::TreeItem, 0) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        if (!c || c->role() != QAccessible::TreeItem) return -1;
        // indexOf gives -1 once the node is no longer shown, for example after its parent is
        // collapsed.
        return static_cast<int>(shown().indexOf(static_cast<const ItemAccessible*>(c)->index()));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The screen point is mapped into the viewport before indexAt; a point over no item gives
        // an invalid index and so null.
        const QModelIndex i = tree()->indexAt(tree()->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? items_.get(tree(), i, QAccessible::TreeItem, 0) : nullptr;
    }

private:
    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }
    QList<QModelIndex> shown() const
    {
        QList<QModelIndex> out;
        const QAbstractItemModel* m = tree()->model();
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                // A hidden row is skipped together with its whole subtree.
                if (tree()->isRowHidden(r, parent)) continue;
                // Only column 0 is taken, so each node counts once however many columns the tree
                // has.
                const QModelIndex i = m->index(r, 0, parent);
                out << i;
                // The walk descends only into expanded nodes; std::function lets the lambda call
                // itself.
                if (tree()->isExpanded(i)) walk(i);
            }
        };
        walk(QModelIndex());
        return out;
    }
    mutable ItemRegistry items_;
};

// The grid as a table of its shown columns; children are its cells row by row.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The table interface is answered here; every other type goes to the widget's default
        // handling.
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // Cells are numbered row by row over the shown columns: with 3 shown columns, cell (2, 1) is
    // child 2*3+1 = 7.
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int i) const override
    {
        const int cols = columnCount();
        // Division maps the number back, so child 7 with 3 columns is row 2, shown column 1. A row
        // past the model's end makes an invalid index, for which the registry returns null.
        return cols > 0 && i >= 0 ? cellAt(i / cols, i % cols) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        if (!c || c->role() != QAccessible::Cell) return -1;
        auto* cell = static_cast<const ItemAccessible*>(c);
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex i = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        // The model column under the point is translated into its position among the shown
        // columns.
        const int shown = i.isValid() ? shownColumns().indexOf(i.column()) : -1;
        return shown >= 0 ? cellAt(i.row(), shown) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const QList<int> cols = shownColumns();
        if (column < 0 || column >= cols.size()) return nullptr;
        // The shown column is turned back into the model column to build the index, while the
        // registry records the shown column for its reuse check.
        return cells_.get(view(), view()->model()->index(row, cols[column]), QAccessible::Cell, column);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> out;
        const QList<int> cols = shownColumns();
        // Selected cells in hidden columns have no shown position and are left out.
        for (const QModelIndex& i : view()->selectionModel()->selectedIndexes()) {
            const int c = static_cast<int>(cols.indexOf(i.column()));
            if (c >= 0) out << cellAt(i.row(), c);
        }
        return out;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> cols = shownColumns();
        return column >= 0 && column < cols.size() ? view()->model()->headerData(cols[column], Qt::Horizontal).toString()
                                                   : QString();
    }
    // Row headers are looked up by model row, which matches rowIndex.
    QString rowDescription(int row) const override { return view()->model()->headerData(row, Qt::Vertical).toString(); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return static_cast<int>(shownColumns().size()); }
    int rowCount() const override { return view()->model()->rowCount(); }
    QList<int> selectedColumns() const override
    {
        QList<int> out;
        const QList<int> cols = shownColumns();
        // selectedColumns lists only columns selected in every row; hidden ones are dropped the
        // same way as in selectedCells.
        for (const QModelIndex& i : view()->selectionModel()->selectedColumns()) {
            const int c = static_cast<int>(cols.indexOf(i.column()));
            if (c >= 0) out << c;
        }
        return out;
    }
    QList<int> selectedRows() const override
    {
        QList<int> out;
        for (const QModelIndex& i : view()->selectionModel()->selectedRows()) out << i.row();
        return out;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return view()->selectionModel()->isRowSelected(row, QModelIndex()); }
    bool selectRow(int row) override
    {
        // The view applies the selection by its own rules, and the call always reports success.
        view()->selectRow(row);
        return true;
    }
    // Selecting a column and unselecting a row or column are refused.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing needs updating here, because counts and cells are computed afresh on each query and
    // the registry replaces stale items.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QTableView* view() const { return static_cast<QTableView*>(widget()); }
    QList<int> shownColumns() const
    {
        QList<int> out;
        for (int c = 0; c < view()->model()->columnCount(); ++c)
            if (!view()->isColumnHidden(c)) out << c;
        return out;
    }
    // mutable because the interface's const queries create and register cells on demand.
    mutable ItemRegistry cells_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // The class name comes from the framework; for any other class the factory returns null, so
    // the framework's other means are used.
    if (className == QLatin1String(AccessibleTreeWidget::staticMetaObject.className()))
        return new TreeAccessible(static_cast<QTreeWidget*>(object));
    if (className == QLatin1String(AccessibleTableView::staticMetaObject.className()))
        return new TableAccessible(static_cast<QTableView*>(object));
    return nullptr;
}

} // namespace

AccessibleTreeWidget::AccessibleTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    QAccessible::installFactory(factory);   // a second install is ignored
}

AccessibleTableView::AccessibleTableView(QWidget* parent) : QTableView(parent)
{
    QAccessible::installFactory(factory);
}

} // namespace velmo::shell
