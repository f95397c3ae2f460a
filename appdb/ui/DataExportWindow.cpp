/*
 * Builds the phone-app export dialog and runs either the whole-codeplug or the contacts-only
 * database export when its one button is pressed, then reports the outcome in a message box. The
 * constructor lays out the progress bar and the button, wires the button to runExport, and
 * installs default chooseFile and inform hooks that open the platform save and message dialogs.
 * runExport sets running_ for as long as an export runs, and closeEvent and reject check it, so
 * the window cannot be closed while the progress callback pumps events.
 */
#include "appdb/ui/DataExportWindow.h"
#include "appdb/AppDbExport.h"
#include "fileformat/Container.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velmo::appdb {

DataExportWindow::DataExportWindow(ExportKind kind, const Workspace& ws, std::function<ImageChoice()> choice,
                                   QWidget* parent)
    : QDialog(parent), kind_(kind), ws_(ws), choice_(std::move(choice))
{
    setProperty("helpTag", QStringLiteral("FrmDataExport"));   // its quick-help topic
    // Chooses between the two windows: the object name and the title's text number (3200 for the
    // whole codeplug, 3202 for contacts) follow it.
    const bool whole = kind == ExportKind::Codeplug;
    setObjectName(whole ? QStringLiteral("frm_dataExport") : QStringLiteral("frm_dataExport1"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(lang::other(whole ? 3200 : 3202));

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(windowTitle());
    bar_->setMinimumWidth(320);
    button_ = new QPushButton(lang::other(3201), this);
    button_->setObjectName(QStringLiteral("cmdCommand1"));
    button_->setAccessibleName(button_->text());
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, &DataExportWindow::runExport);

    auto* top = new QVBoxLayout(this);
    top->addWidget(bar_);
    top->addWidget(button_, 0, Qt::AlignHCenter);
    // Must come after both widgets are in the layout, since the size hint is taken from them.
    setFixedSize(sizeHint());   // widened to its whole title when shown (FitDialogsToScreen)

    chooseFile = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), QString(), filter);
    };
    inform = [this](const QString& text, bool failed) {
        // The program's title: the window's own is longer than the message and was cut.
        QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information, QString::fromLatin1(shell::AppTitle),
                        text, QMessageBox::Ok, this);
        box.exec();
    };
}

void DataExportWindow::runExport()
{
    // A second call while an export is under way returns at once.
    if (running_) return;
    // The name is used as chosen: the phone app's files need not end in .db3.
    const QString path = chooseFile(QStringLiteral(" (*.db3)"));
    if (path.isEmpty()) return;

    // Set before the export starts and cleared after either export function returns; the button
    // stays disabled in between.
    running_ = true;
    button_->setEnabled(false);
    bar_->setValue(0);
    // At most one repaint per percent; user input waits until the export ends.
    const Progress progress = [this](int value) {
        bar_->setValue(value);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const std::optional<ExportFailure> failure =
        kind_ == ExportKind::Codeplug
            ? ExportCodeplugDb(path, {ws_.cur, ws_.band.BandMode, choice_ ? choice_() : ImageChoice{false, true}}, progress)
            : ExportContactsDb(path, ws_.cur, progress);
    running_ = false;
    button_->setEnabled(true);

    // An out-of-memory failure gets its own message and drops failure->text; any other failure
    // puts its text into message 99266.
    if (failure && failure->outOfMemory)
        inform(lang::other(rdt::TextOutOfMemory), true);
    else if (failure)
        inform(lang::other(99266).arg(failure->text), true);
    else
        inform(lang::other(99265), false);
}

void DataExportWindow::closeEvent(QCloseEvent* e)
{
    if (running_) {
        // Ignoring the event keeps the window open while the export runs.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void DataExportWindow::reject()
{
    // Escape and other rejects are dropped while running_ is set.
    if (!running_) QDialog::reject();
}

} // namespace velmo::appdb
