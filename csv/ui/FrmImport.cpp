/*
 * Runs the import dialog. Each row picks an existing CSV file; Import reads every list whose box
 * has a path, and Import All reads the lists named in a chosen list file. Each run stages into an
 * ImportRun that reports to a progress plan and view. SetAllImportData applies the staged data
 * only after every file has been read, so a refused file or a failed apply leaves the workspace
 * untouched and the dialog open with its paths. While a run is going, the buttons are disabled and
 * a second start is ignored.
 */
#include "csv/ui/FrmImport.h"
#include "csv/ui/FrmConflict.h"
#include "csv/ui/FrmShowProgress.h"
#include "csv/ui/ListRows.h"
#include "fileformat/Container.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include "shell/Ui.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmo::csv {

using shell::T;

FrmImport::FrmImport(shell::AppState& s, std::function<void()> afterImport, QWidget* parent)
    : QDialog(parent), s_(s), after_(std::move(afterImport))
{
    setObjectName(QStringLiteral("Frm_Import"));
    setWindowTitle(T(29100));
    const ListWindow w = MakeListWindow(this, T(29101), "CommandButton1", T(29102), "Command_Import", T(29103),
                                        [this](int list) { chooseRowFile(list); });
    rows_ = w.rows.buttons;
    paths_ = w.rows.paths;
    QPushButton *all = w.all, *run = w.run, *close = w.close;
    const ListRows& rows = w.rows;
    commands_ = {all, run, close};

    connect(all, &QPushButton::clicked, this, &FrmImport::importAll);
    connect(run, &QPushButton::clicked, this, &FrmImport::importRows);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    shell::SetFormFont(this, s_);
    FitListRows(this, rows);
}

void FrmImport::setRunning(bool on)
{
    // Only buttons are toggled: commands_ holds the Import All, Import and Close buttons, and
    // rows_ holds the per-list choosers.
    running_ = on;
    for (QPushButton* b : commands_) b->setEnabled(!on);
    for (QPushButton* b : rows_) b->setEnabled(!on);
}

void FrmImport::chooseRowFile(int list)
{
    const QString path = shell::chooseFile(this, shell::FileMode::Open, paths_[list]->text().trimmed(), CsvFileFilter(list, true));
    if (!path.isEmpty()) paths_[list]->setText(path);   // a cancel leaves the row as it was
}

void FrmImport::finish(const ImportRun& run)
{
    // The captions of the lists that run.leftOut() reports go under a warning heading. Each issue,
    // and the fitted names one per line, go into the details. The icon is Warning only when some
    // list was left out.
    QStringList names, details;
    for (int list : run.leftOut()) names << PlainCaption(CsvRowCaption(list));
    for (const ImportIssue& i : run.issues) details << i.message();
    if (!run.fitted.empty()) {
        QString f = T(99170);
        for (const std::string& n : run.fitted) f += QLatin1Char('\n') + QString::fromStdString(n);
        details << f;
    }
    QString text = T(99260);
    if (!names.isEmpty()) text += QStringLiteral("\n\n") + T(29106) + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    shell::tell(this, names.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, text,
                details.join(QStringLiteral("\n\n")));
}

void FrmImport::prepare(ImportRun& run)
{
    run.reset();
    // Prompt 1 only warns, with an OK button, and always counts as yes. Every other prompt is a
    // Yes/No question, and only Yes returns true.
    run.ask = [this](int prompt) {
        if (prompt == 1) {
            shell::ask(this, QMessageBox::Warning, GetConflictPrompt(1), QMessageBox::Ok);
            return true;
        }
        return shell::ask(this, QMessageBox::Question, GetConflictPrompt(prompt), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
}

void FrmImport::offerReport(const ImportRun& run)
{
    // When memory ran out, only that is reported, and no conflict report is offered.
    if (run.outOfMemory) {
        shell::ask(this, QMessageBox::Warning, T(rdt::TextOutOfMemory), QMessageBox::Ok);
        return;
    }
    // The conflict list is shown only when the run says it is worth offering and the user answers
    // Yes to the question it picks.
    if (!run.conflicts.shouldOfferReport()) return;
    if (shell::ask(this, QMessageBox::Question, T(run.conflicts.reportQuestionKey()), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    FrmConflict report(s_, run.conflicts.lines, this);
    shell::execModal(report);
}

void FrmImport::importRows()
{
    if (running_) return;
    ImportRun run(s_.SameName, codepage::systemCodePage());
    prepare(run);
    StagePlan plan;
    FrmShowProgress view(this);
    plan.setView(&view);
    run.progress = &plan;
    plan.Init();
    // The paths are read once. The stages added to the plan and the files read later therefore
    // come from the same snapshot of the boxes.
    std::array<QString, CSVListCount> named;
    bool any = false;
    for (int list = 0; list < CSVListCount; ++list) {
        named[list] = RTrimNull(paths_[list]->text());
        if (named[list].isEmpty()) continue;
        plan.Add(GetCSVListCapacity(list));
        any = true;
    }
    // With no path given, the success text is shown and the dialog closes as if a run had
    // finished.
    if (!any) {
        shell::ask(this, QMessageBox::Information, T(99260), QMessageBox::Ok);
        accept();
        return;
    }
    setRunning(true);
    plan.Start(T(30603));
    for (int list = 0; list < CSVListCount; ++list) {
        if (named[list].isEmpty()) continue;
        const int stage = plan.stageIndex();
        if (ImportFromFile(run, *s_.ws, list, named[list]) == ReadResult::Refused) {
            plan.End();
            setRunning(false);
            offerReport(run);
            return;   // nothing applied; the dialog keeps its paths
        }
        // If the reader did not move the plan to a new stage, it is moved here, so every file
        // advances the plan by at least one stage.
        if (plan.stageIndex() == stage) plan.NextStage();
    }
    plan.End();
    // The afterImport callback runs whether or not the apply succeeded.
    const bool applied = SetAllImportData(*s_.ws, run);
    if (after_) after_();
    setRunning(false);
    if (!applied) {
        offerReport(run);
        return;   // nothing applied; the dialog keeps its paths
    }
    finish(run);
    offerReport(run);
    accept();
}

void FrmImport::importAll()
{
    if (running_) return;
    const QString lst = shell::chooseFile(this, shell::FileMode::Open, QString(), ListFileFilter());
    if (lst.isEmpty()) return;
    if (shell::ask(this, QMessageBox::Question, PlainCaption(T(29101)), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    ImportRun run(s_.SameName, codepage::systemCodePage());
    prepare(run);
    StagePlan plan;
    FrmShowProgress view(this);
    plan.setView(&view);
    run.progress = &plan;
    setRunning(true);
    // Here the dialog neither initialises nor starts the plan: ImportFromFileList gets it through
    // run.progress. The buttons come back before any message is shown.
    const ListFileResult r = ImportFromFileList(run, *s_.ws, lst);
    plan.End();
    setRunning(false);
    switch (r.status) {
    // No entries ends silently, with the dialog left open.
    case ListFileResult::NoEntries: return;
    case ListFileResult::Refused: offerReport(run); return;
    case ListFileResult::Failed:
        shell::ask(this, QMessageBox::Warning,
                   QString::fromLatin1(ImportListFailureText) + QLatin1Char('\n') + lst + QLatin1Char('\n') + r.reason,
                   QMessageBox::Ok);
        return;
    case ListFileResult::Done: break;
    }
    const bool applied = SetAllImportData(*s_.ws, run);
    if (after_) after_();
    if (!applied) {
        offerReport(run);
        return;
    }
    finish(run);
    offerReport(run);
    accept();
}

void ShowImportWindow(shell::AppState& s, QWidget* parent, std::function<void()> afterImport)
{
    // Only one import dialog at a time. The QPointer goes null once the dialog, deleted on close,
    // is gone, so a later call shows the notice and opens a new one.
    static QPointer<FrmImport> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The notice stands in English in every language, in a box without a title.
    const QString notice = QStringLiteral(
        "As the new version CPS always has some increased items, it is not able to import the old .csv files "
        "which is exported by the old version CPS.\r\n"
        "Here below is the correction operation for import/export\r\n"
        "1) Use the old CPS to save the codeplug to .rdt file.\r\n"
        "2) Use the new CPS to open the .rdt file.\r\n"
        "3) Use the new CPS to export the .csv files.\r\n"
        "4) Use the new CPS to import the .csv files.\r\n"
        "The .rdt file is always compatible with old versions CPS. \r\n"
        "The import/export .csv file is not compatible with the old version CPS, import/export should be done in "
        "the same CPS. \r\n");
    // Cancel, or closing the notice, opens nothing.
    if (shell::ask(parent, QMessageBox::NoIcon, notice, QMessageBox::Ok | QMessageBox::Cancel, QString()) != QMessageBox::Ok)
        return;
    auto* d = new FrmImport(s, std::move(afterImport), parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    open = d;
    d->show();
}

} // namespace velmo::csv
