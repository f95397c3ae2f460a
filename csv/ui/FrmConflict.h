#pragma once
// The conflict report of an import run: one line per conflict found, in the order found.
#include "shell/AppState.h"
#include <QDialog>
#include <QString>
#include <vector>

class QTableWidget;
class QPushButton;

namespace velmo::csv {

class FrmConflict : public QDialog {
    Q_OBJECT
public:
    FrmConflict(const shell::AppState& s, const std::vector<QString>& lines, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }

private:
    QTableWidget* grid_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velmo::csv
