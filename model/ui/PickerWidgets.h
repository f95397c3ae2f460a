#pragma once
// Thin adapters between the plain picker models (model/Pickers.h) and Qt widgets:
// a QComboBox carries the hidden value as item data, a QTreeWidget serves as the
// report-style member list (column 0 the item text, further columns the sub-items).
// Dialogs read a widget into a model, run the shared logic, and write it back.
#include "model/Pickers.h"

class QAbstractItemView;
class QComboBox;
class QTreeWidget;
class QWidget;

namespace velmo::ui {

void toWidget(const ComboModel& model, QComboBox* combo);
ComboModel comboModel(const QComboBox* combo);

// Keys go to Qt::UserRole of their column, the move tag to Qt::UserRole + 1 of column 0.
void toWidget(const ListViewModel& model, QTreeWidget* view);
ListViewModel listViewModel(const QTreeWidget* view);

// The list-view operations on widgets.
void moveListItemUp(QTreeWidget* view, int orderColumn);     // the current item one place up
void moveListItemDown(QTreeWidget* view, int orderColumn);
void removeSelectedListItem(QTreeWidget* view);
void moveSelectedListItems(QTreeWidget* source, QTreeWidget* target, bool multiple, int capacity);

// Captions of the children named CommandOK and CommandCancel (texts 90000 and 90001).
void SetOKCancelCaption(QWidget* dialog);
// label left = box left - label width - gap; the gap in twips (the dialogs pass 100).
void AlignLabelToTextBox(QWidget* label, QWidget* box, int gapTwips);
inline void AlignLabelToComboBox(QWidget* label, QWidget* box, int gapTwips) { AlignLabelToTextBox(label, box, gapTwips); }

// Lays frame (a child of the grid's parent) and the widgets directly inside it over the
// grid's current cell, as ShowCellEditFrame computes it.
void ShowCellEditFrame(QWidget* frame, QAbstractItemView* grid);

} // namespace velmo::ui
