#pragma once
// The two phone-app export windows: frm_dataExport (the whole codeplug) and
// frm_dataExport1 (the digital contacts alone). One button asks for the file and runs the
// export; the bar follows it. The window stays open for further exports.
#include "link/ImageCodecs.h"
#include "model/Workspace.h"
#include <QDialog>
#include <functional>

class QProgressBar;
class QPushButton;

namespace velmo::appdb {

enum class ExportKind { Codeplug, Contacts };

class DataExportWindow : public QDialog {
    Q_OBJECT
public:
    // choice: the transfer object choice at the time of an export (whole codeplug only).
    DataExportWindow(ExportKind kind, const Workspace& ws, std::function<ImageChoice()> choice,
                     QWidget* parent = nullptr);

    // Hooks for the platform dialogs (tests replace them). chooseFile returns "" on Cancel.
    std::function<QString(const QString& filter)> chooseFile;
    std::function<void(const QString& text, bool failed)> inform;

    ExportKind kind() const { return kind_; }
    QPushButton* button() const { return button_; }
    QProgressBar* progressBar() const { return bar_; }
    bool running() const { return running_; }

    void runExport();   // the button

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    ExportKind kind_;
    const Workspace& ws_;
    std::function<ImageChoice()> choice_;
    QPushButton* button_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool running_ = false;
};

} // namespace velmo::appdb
