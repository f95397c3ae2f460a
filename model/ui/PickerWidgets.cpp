/*
 * Copies picker models to and from combo boxes and tree widgets. The list operations read a widget
 * into a model, change the model and write it back, which rebuilds every row. Writes block the
 * widget's signals, so a rebuild emits no change notifications. The other helpers convert at 15
 * twips a pixel to place captions, labels and a cell-edit frame.
 */
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTreeWidget>

namespace velmo::ui {

namespace {
constexpr int TwipsPerPixel = 15;
constexpr int TagRole = Qt::UserRole + 1;

// Runs one model operation on a widget: read, change, write back.
template <class F>
void edit(QTreeWidget* view, F f)
{
    ListViewModel m = listViewModel(view);
    f(m);
    toWidget(m, view);
}
} // namespace

void toWidget(const ComboModel& model, QComboBox* combo)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ComboRow& r : model.rows) combo->addItem(r.text, r.value);
    combo->setCurrentIndex(model.index);
}

ComboModel comboModel(const QComboBox* combo)
{
    ComboModel m;
    // Item data is read back with toString, so values come back as text.
    for (int i = 0; i < combo->count(); ++i) m.add(combo->itemText(i), combo->itemData(i).toString());
    m.index = combo->currentIndex();
    return m;
}

void toWidget(const ListViewModel& model, QTreeWidget* view)
{
    const QSignalBlocker block(view);
    view->clear();
    int columns = 1;
    // One column for the text plus one per sub-item: an item with two subs needs three. Columns
    // the view already has beyond that are kept, never removed.
    for (const ListItem& it : model.items) columns = std::max(columns, int(it.subs.size()) + 1);
    if (view->columnCount() < columns) view->setColumnCount(columns);
    QList<QTreeWidgetItem*> rows;
    for (const ListItem& it : model.items) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, it.text);
        row->setData(0, Qt::UserRole, it.key);
        row->setData(0, TagRole, it.tag);
        for (int s = 0; s < int(it.subs.size()); ++s) {
            row->setText(s + 1, it.subs[s].text);
            row->setData(s + 1, Qt::UserRole, it.subs[s].key);
        }
        rows << row;
    }
    view->addTopLevelItems(rows);
    for (int i = 0; i < model.count(); ++i) rows[i]->setSelected(model.items[i].selected);
    // Selection is set after the rows are in the view; NoUpdate then moves the current item
    // without changing that selection. An out-of-range current is ignored.
    if (model.current >= 0 && model.current < model.count())
        view->setCurrentItem(rows[model.current], 0, QItemSelectionModel::NoUpdate);
}

ListViewModel listViewModel(const QTreeWidget* view)
{
    ListViewModel m;
    const QTreeWidgetItem* cur = view->currentItem();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = view->topLevelItem(i);
        ListItem it;
        it.text = row->text(0);
        it.key = row->data(0, Qt::UserRole).toString();
        it.tag = row->data(0, TagRole).toString();
        it.selected = row->isSelected();
        // Every column after the first becomes a sub-item, so a row written with fewer subs than
        // the view has columns reads back with extra empty ones.
        for (int c = 1; c < view->columnCount(); ++c)
            it.subs.push_back({row->data(c, Qt::UserRole).toString(), row->text(c)});
        if (row == cur) m.current = i;
        m.items.push_back(std::move(it));
    }
    return m;
}

void moveListItemUp(QTreeWidget* view, int orderColumn)
{
    // current + 1 is passed, so no current item (-1) arrives as 0.
    edit(view, [&](ListViewModel& m) { MoveListItemUp(m, orderColumn, m.current + 1); });
}

void moveListItemDown(QTreeWidget* view, int orderColumn)
{
    edit(view, [&](ListViewModel& m) { MoveListItemDown(m, orderColumn, m.current + 1); });
}

void removeSelectedListItem(QTreeWidget* view)
{
    edit(view, [](ListViewModel& m) { RemoveSelectedListItem(m); });
}

void moveSelectedListItems(QTreeWidget* source, QTreeWidget* target, bool multiple, int capacity)
{
    // Both lists are read before the move and written back after it, as the move changes both.
    ListViewModel s = listViewModel(source), t = listViewModel(target);
    MoveSelectedListItems(s, t, multiple, capacity);
    toWidget(s, source);
    toWidget(t, target);
}

void SetOKCancelCaption(QWidget* dialog)
{
    if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("CommandOK"))) ok->setText(lang::other(90000));
    if (auto* cancel = dialog->findChild<QAbstractButton*>(QStringLiteral("CommandCancel")))
        cancel->setText(lang::other(90001));
}

void AlignLabelToTextBox(QWidget* label, QWidget* box, int gapTwips)
{
    // Example: box at x 200, label 80 wide, gap 100 twips, which is 6 pixels after integer
    // division: the label moves to x 114.
    label->move(box->x() - label->width() - gapTwips / TwipsPerPixel, label->y());
}

void ShowCellEditFrame(QWidget* frame, QAbstractItemView* grid)
{
    const QRect v = grid->visualRect(grid->currentIndex());
    const QPoint at = grid->viewport()->mapTo(grid, v.topLeft());
    auto tw = [](int px) { return px * TwipsPerPixel; };
    const TwipRect g{tw(grid->x()), tw(grid->y()), tw(grid->width()), tw(grid->height())};
    const TwipRect cell{tw(at.x()), tw(at.y()), tw(v.width()), tw(v.height())};
    std::vector<QWidget*> children;
    std::vector<bool> buttons;
    // Only direct widget children count, in children() order; buttons[i] marks which are buttons,
    // and l.controls[i] is read for the same child, so it needs one rectangle per child.
    for (QObject* o : frame->children())
        if (auto* w = qobject_cast<QWidget*>(o)) {
            children.push_back(w);
            buttons.push_back(qobject_cast<QAbstractButton*>(w) != nullptr);
        }
    const CellEditLayout l = velmo::ShowCellEditFrame(g, cell, buttons);
    auto px = [](const TwipRect& r) {
        return QRect(r.left / TwipsPerPixel, r.top / TwipsPerPixel, r.width / TwipsPerPixel, r.height / TwipsPerPixel);
    };
    frame->setGeometry(px(l.frame));
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->setGeometry(px(l.controls[i]));
}

} // namespace velmo::ui
