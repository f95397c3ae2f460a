#pragma once
// The import dialog: one row per CSV list (a button that chooses the file, a box with its
// path), Import for every row with a path, and Import All from a list of files. Modeless;
// one at a time.
#include "csv/Import.h"
#include "shell/AppState.h"
#include <QDialog>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace velmo::csv {

class FrmImport : public QDialog {
    Q_OBJECT
public:
    // afterImport refills the main window once the codeplug has changed.
    FrmImport(shell::AppState& s, std::function<void()> afterImport, QWidget* parent = nullptr);

    QLineEdit* pathBox(int list) const { return paths_[list]; }
    QPushButton* rowButton(int list) const { return rows_[list]; }
    void chooseRowFile(int list);   // CommandButton1 (list)
    void importRows();              // Command_Import
    void importAll();               // Command_List
    bool running() const { return running_; }

private:
    void setRunning(bool on);
    // "Import Complete!" with the lists left out and the notes of the run.
    void finish(const ImportRun& run);
    // Conflict prompts during a run, and the report offered at its end.
    void prepare(ImportRun& run);
    void offerReport(const ImportRun& run);
    shell::AppState& s_;
    std::function<void()> after_;
    std::array<QPushButton*, CSVListCount> rows_{};
    std::array<QLineEdit*, CSVListCount> paths_{};
    std::array<QPushButton*, 3> commands_{};
    bool running_ = false;
};

// Tools > Import: the notice, then the dialog, modeless; a second call raises the open one.
void ShowImportWindow(shell::AppState& s, QWidget* parent, std::function<void()> afterImport);

} // namespace velmo::csv
