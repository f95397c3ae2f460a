#pragma once
// Tools > Mode: the duplicate-name mode of the CSV export and import and of the channel
// and contact editors, kept as "SameName" in mysetup.ini.
#include "shell/AppState.h"
#include <QDialog>

class QCheckBox;

namespace velmo::csv {

class FrmToolMode : public QDialog {
    Q_OBJECT
public:
    explicit FrmToolMode(shell::AppState& s, QWidget* parent = nullptr);
    QCheckBox* check() const { return check_; }
    void onOk();

private:
    shell::AppState& s_;
    QCheckBox* check_ = nullptr;
};

// Tools > Mode: the dialog, modal.
void ShowModeWindow(shell::AppState& s, QWidget* parent);

} // namespace velmo::csv
