#pragma once
// The 21 list rows of the import and export dialogs: a button that chooses the file and a
// box with its path, in the dialogs' row order, scrolling when the screen is too small.
#include "csv/Catalogue.h"
#include <QString>
#include <array>
#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace velmo::csv {

struct ListRows {
    std::array<QPushButton*, CSVListCount> buttons{};
    std::array<QLineEdit*, CSVListCount> paths{};
    QScrollArea* scroll = nullptr;
    QWidget* panel = nullptr;
};

// buttonName: the object name of the row buttons ("Command1", "CommandButton1").
ListRows MakeListRows(QDialog* owner, const char* buttonName, const std::function<void(int)>& onChoose);
// Puts the rows into the tab order after `before` once they are in the dialog; returns
// the last row's path box.
QWidget* ChainListRows(const ListRows& rows, QWidget* before);
// Height that shows every row when the screen has room for them.
void FitListRows(QDialog* owner, const ListRows& rows);

// The whole layout of an import or export window: the whole-list button ("Command_List"),
// the rows, then the run button (the default) and Close, in that tab order.
struct ListWindow {
    ListRows rows;
    QPushButton* all = nullptr;
    QPushButton* run = nullptr;
    QPushButton* close = nullptr;
};
ListWindow MakeListWindow(QDialog* owner, const QString& allText, const char* rowButtonName, const QString& runText,
                          const char* runName, const QString& closeText, const std::function<void(int)>& onChoose);

} // namespace velmo::csv
