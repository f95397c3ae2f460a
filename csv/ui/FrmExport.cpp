/*
 * Runs the export dialog. Each CSV list has a row whose button picks a save path into its box.
 * Export writes every list whose box is non-empty to its own file, and Export All writes every
 * list beside a chosen list file. Both run under a wait cursor in the system code page, with
 * options read from the shared state, and warn about each failure as it happens. A summary
 * follows, and the dialog closes only when nothing failed.
 */
#include "csv/ui/FrmExport.h"
#include "csv/ui/ListRows.h"
#include "csv/Export.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmo::csv {

using shell::T;

namespace {
QString plain(const QString& caption) { return PlainCaption(caption); }

// The export writes without yielding; the cursor tells the user to wait.
struct WaitCursor {
    // Override cursors stack, so each WaitCursor pushes one cursor and its destructor pops it,
    // even when the export leaves by an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FrmExport::FrmExport(shell::AppState& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("Frm_Export"));
    setWindowTitle(T(29130));
    const ListWindow w = MakeListWindow(this, T(29131), "Command1", T(29132), "Command_Export", T(29103),
                                        [this](int list) { chooseRowFile(list); });
    rows_ = w.rows.buttons;
    paths_ = w.rows.paths;
    QPushButton *all = w.all, *run = w.run, *close = w.close;
    const ListRows& rows = w.rows;

    connect(all, &QPushButton::clicked, this, &FrmExport::exportAll);
    connect(run, &QPushButton::clicked, this, &FrmExport::exportRows);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    shell::SetFormFont(this, s_);
    FitListRows(this, rows);
}

// Copies SameName and the first five InitExt entries from the shared state. It is called for each
// file, so each write sees the state as it is at that moment.
CsvOptions FrmExport::options() const
{
    CsvOptions o;
    o.SameName = s_.SameName;
    for (int i = 0; i < 5; ++i) o.InitExt[i] = s_.InitExt[i];
    return o;
}

void FrmExport::chooseRowFile(int list)
{
    QString proposed = paths_[list]->text().trimmed();
    // An empty box proposes the list's default file name, so the save chooser never opens without
    // a name.
    if (proposed.isEmpty()) proposed = CsvDefaultFileName(list);
    const QString path = shell::chooseFile(this, shell::FileMode::SaveUnconfirmed, proposed, CsvFileFilter(list, false));
    if (path.isEmpty()) return;   // cancelled: the row keeps its path
    // The chooser runs in SaveUnconfirmed mode, so the overwrite question is asked here. Answering
    // No empties the row, and Export then skips that list instead of keeping its old path.
    if (QFileInfo::exists(path)) {
        const auto a = shell::ask(this, QMessageBox::Question, path + QStringLiteral("\r\n") + T(99120),
                                  QMessageBox::Yes | QMessageBox::No);
        if (a != QMessageBox::Yes) {
            paths_[list]->clear();
            return;
        }
    }
    paths_[list]->setText(path);
}

bool FrmExport::report(const std::vector<ExportError>& failures)
{
    // With no failures there is nothing to show. Otherwise the message lists each failed list's
    // plain caption, and the details hold each error text with its reason, in the order they
    // failed.
    if (failures.empty()) return true;
    QStringList names, details;
    for (const ExportError& e : failures) {
        names << plain(CsvRowCaption(e.list));
        details << e.message() + QStringLiteral("\n") + e.reason;
    }
    shell::tell(this, QMessageBox::Warning, T(29133) + QLatin1Char('\n') + names.join(QLatin1Char('\n')),
                details.join(QStringLiteral("\n\n")));
    return false;
}

void FrmExport::exportRows()
{
    std::vector<ExportError> failures;
    {
        WaitCursor wait;
        for (int list = 0; list < CSVListCount; ++list) {
            const QString path = RTrimNull(paths_[list]->text());
            // A blank box skips its list. A failing list does not stop the loop, so the lists
            // after it are still written.
            if (path.isEmpty()) continue;
            if (auto err = ExportToFile(s_.ws->cur, list, path, options(), codepage::systemCodePage())) {
                shell::ask(this, QMessageBox::Warning, err->message() + QLatin1Char('\n') + err->reason, QMessageBox::Ok);
                failures.push_back(*err);
            }
        }
    }
    if (!report(failures)) return;   // the dialog stays open with its paths
    shell::ask(this, QMessageBox::Information, T(99261), QMessageBox::Ok);
    accept();
}

void FrmExport::exportAll()
{
    const auto table = InitDefaultFileNames();
    const QString lst = shell::chooseFile(this, shell::FileMode::Save, QString(), ListFileFilter());
    if (lst.isEmpty()) return;
    // The question names the folder, taken from the list file's absolute path and shown with
    // native separators.
    if (shell::ask(this, QMessageBox::Question, T(99311) + QStringLiteral("\n") + QDir::toNativeSeparators(QFileInfo(lst).absolutePath()),
                   QMessageBox::Yes | QMessageBox::No, plain(T(29131))) != QMessageBox::Yes)
        return;
    ExportListResult r;
    {
        WaitCursor wait;
        r = ExportToFileList(s_.ws->cur, lst, table, options(), codepage::systemCodePage());
    }
    if (!r.listFileWritten) {
        shell::ask(this, QMessageBox::Warning,
                   QString::fromLatin1(ExportListFailureText) + QLatin1Char('\n') + lst + QLatin1Char('\n') + r.listFileReason,
                   QMessageBox::Ok);
        // If the list file was not written and no list failed, the run ends after this warning.
        // Otherwise each list's failure is still shown.
        if (r.failures.empty()) return;
    }
    for (const ExportError& e : r.failures)
        shell::ask(this, QMessageBox::Warning, e.message() + QLatin1Char('\n') + e.reason, QMessageBox::Ok);
    // Success needs both: no list failed, and the list file was written.
    if (!report(r.failures) || !r.listFileWritten) return;
    shell::ask(this, QMessageBox::Information, T(99261), QMessageBox::Ok);
    accept();
}

void ShowExportWindow(shell::AppState& s, QWidget* parent)
{
    FrmExport d(s, parent);
    shell::execModal(d);
}

} // namespace velmo::csv
