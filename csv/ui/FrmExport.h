#pragma once
// The export dialog: one row per CSV list (a button that chooses the file, a box with its
// path), Export for every row with a path, Export All into the folder of a list of files.
#include "csv/Export.h"
#include "shell/AppState.h"
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace velmo::csv {

class FrmExport : public QDialog {
    Q_OBJECT
public:
    FrmExport(shell::AppState& s, QWidget* parent = nullptr);

    QLineEdit* pathBox(int list) const { return paths_[list]; }
    QPushButton* rowButton(int list) const { return rows_[list]; }
    void chooseRowFile(int list);   // Command1 (list)
    void exportRows();              // Command_Export
    void exportAll();               // Command_List

private:
    CsvOptions options() const;
    // Shows the failures; true when there were none.
    bool report(const std::vector<ExportError>& failures);
    shell::AppState& s_;
    std::array<QPushButton*, CSVListCount> rows_{};
    std::array<QLineEdit*, CSVListCount> paths_{};
};

// Tools > Export: the dialog, modal.
void ShowExportWindow(shell::AppState& s, QWidget* parent);

} // namespace velmo::csv
