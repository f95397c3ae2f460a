/*
 * Checks that combo and list-view models round-trip through Qt widgets, that selected tree items
 * move from one tree to another and reorder, and that the dialog helpers set OK/Cancel captions,
 * align a label to its text box and lay a cell-edit frame over a table's current cell. Each test
 * builds plain widgets, calls the helper, then reads positions, texts and item data back.
 */
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velmo;

TEST(PickerWidgets, ComboAndListViewRoundTrip)
{
    ComboModel m;
    m.add("VFO", "0");
    m.add("Ch 7", "1");
    // Index 1 is the second item added, so the combo must show "Ch 7", and valueAt(1) must turn
    // its value string "1" back into the integer 1.
    m.index = 1;
    QComboBox combo;
    ui::toWidget(m, &combo);
    EXPECT_EQ(combo.currentText(), "Ch 7");
    const ComboModel back = ui::comboModel(&combo);
    EXPECT_EQ(back.index, 1);
    EXPECT_EQ(back.valueAt(1), 1);
    EXPECT_EQ(GetComboSelItem(back).text, "Ch 7");

    QTreeWidget from, to;
    from.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewModel lv;
    for (int i = 1; i <= 4; ++i) lv.addRecord(i, QStringLiteral("ch%1").arg(i));
    ui::toWidget(lv, &from);
    ASSERT_EQ(from.topLevelItemCount(), 4);
    // The order column is zero-padded to four digits, so record 3 shows "0003".
    EXPECT_EQ(from.topLevelItem(2)->text(OrderColumn), "0003");
    from.topLevelItem(1)->setSelected(true);
    from.topLevelItem(3)->setSelected(true);
    // NoUpdate makes item "2" current without changing the selection, so the two selected items
    // are "2" and "4"; after they move, the current item is expected to land on "3", the item that
    // followed it.
    from.setCurrentItem(from.topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    ui::moveSelectedListItems(&from, &to, true, 250);
    ASSERT_EQ(to.topLevelItemCount(), 2);
    EXPECT_EQ(to.topLevelItem(0)->text(1), "ch2");
    // Each moved item keeps its user data, "N" followed by its record number.
    EXPECT_EQ(to.topLevelItem(1)->data(0, Qt::UserRole).toString(), "N4");
    ASSERT_EQ(from.topLevelItemCount(), 2);
    EXPECT_EQ(from.currentItem()->text(0), "3");

    ui::moveListItemUp(&from, OrderColumn);   // "3" above "1"
    EXPECT_EQ(from.topLevelItem(0)->text(0), "3");
    EXPECT_EQ(from.currentItem()->text(0), "3");
}

TEST(PickerWidgets, CaptionsAlignmentAndCellEditor)
{
    QDialog dlg;
    auto* ok = new QPushButton(&dlg);
    ok->setObjectName("CommandOK");
    auto* cancel = new QPushButton(&dlg);
    cancel->setObjectName("CommandCancel");
    ui::SetOKCancelCaption(&dlg);
    EXPECT_EQ(ok->text(), lang::other(90000));
    EXPECT_EQ(cancel->text(), lang::other(90001));

    QWidget label(&dlg), box(&dlg);
    box.setGeometry(200, 10, 80, 20);
    label.setGeometry(0, 10, 50, 20);
    ui::AlignLabelToTextBox(&label, &box, 150);
    // The label ends 10 pixels left of the box: its right edge goes to 200 - 10, and with its
    // width of 50 it starts at x = 140.
    EXPECT_EQ(label.x(), 200 - 50 - 10);

    QWidget host;
    host.resize(400, 300);
    auto* grid = new QTableWidget(4, 3, &host);
    grid->setGeometry(10, 20, 300, 200);
    auto* frame = new QWidget(&host);
    auto* button = new QPushButton(frame);
    host.show();
    grid->setCurrentCell(1, 1);
    ui::ShowCellEditFrame(frame, grid);
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QPoint at = grid->viewport()->mapTo(grid, cell.topLeft());
    // The cell's top-left is mapped from the viewport into the grid, then offset by the grid's own
    // place (10, 20) in the host.
    EXPECT_EQ(frame->x(), 10 + at.x());
    EXPECT_EQ(frame->y(), 20 + at.y());
    // At 15 twips per pixel, 400 twips give 400 / 15 = 26 pixels after integer division.
    EXPECT_EQ(frame->height(), 400 / 15);   // a button makes the frame 400 twips high
    EXPECT_EQ(button->width(), cell.width());
}
