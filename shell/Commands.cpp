// The main window's commands: File, Model, Settings, Tools and the radio transfers.
#include "csv/ui/FrmShowProgress.h"
#include "fileformat/Container.h"
#include "link/ui/FrmNormal.h"
#include "link/ui/RadioCommands.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/CoreBridge.h"
#include "shell/Dialogs.h"
#include "shell/ListGrids.h"
#include "shell/MainWindow.h"
#include "shell/RadioSession.h"
#include "shell/Ui.h"
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace velmo::shell {

namespace {

// "text (*.rdt)|*.rdt|text2 (*.dcf)|*.dcf" -> the Qt filter form.
QString qtFilter(const QString& winFilter)
{
    // Splits on '|' and keeps each even-indexed part, the description that already carries its
    // pattern in parentheses, and drops the bare pattern after it. For example, "A (*.rdt)|*.rdt|B
    // (*.dcf)|*.dcf" keeps parts 0 and 2 and gives "A (*.rdt);;B (*.dcf)". The i + 1 bound drops a
    // trailing part that has no pattern after it.
    const QStringList parts = winFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out.join(QStringLiteral(";;"));
}

// The Windows-style .rdt filter is used alone by Save As and as the first entry of Open.
QString rdtFilter() { return T(99116) + QStringLiteral(" (*.rdt)|*.rdt"); }

} // namespace

// ------------------------------------------------------------------ file

void MainWindow::NewFileData()
{
    bool outOfMemory = false;
    const bool snapshot = core::InitAllData(s_, &outOfMemory);
    // An out-of-memory init ends here, so the grids are not redrawn and the snapshot warning is
    // not shown.
    if (outOfMemory) {
        ask(this, QMessageBox::Warning, T(rdt::TextOutOfMemory), QMessageBox::Ok);
        return;
    }
    ShowListByData();
    // The grids show the new codeplug first. A false snapshot result then warns that the codeplug
    // counts as modified.
    if (!snapshot) ask(this, QMessageBox::Warning, T(99144), QMessageBox::Ok);
}

void MainWindow::cmdNew()
{
    // The save offer comes before the confirmation, so Cancel in either ends New with the codeplug
    // untouched. Init sets InitNewFlag, which skips the confirmation box.
    ShowHelpByKey(QStringLiteral("FileNew"));
    if (!offerSave()) return;
    if (!s_.InitNewFlag &&
        ask(this, QMessageBox::Warning, T(99112), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    NewFileData();
}

// The save-changes offer of New and Read. Cancel, or a save that did not happen, ends
// the command so that nothing unsaved is replaced.
bool MainWindow::offerSave()
{
    // An unchanged codeplug needs no offer.
    if (!core::IsCurDataChanged(s_)) return true;
    const QString prompt = lang::GetLangFileStr(QStringLiteral("MSG"), 9001);
    const auto a = ask(this, QMessageBox::Warning, prompt, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (a == QMessageBox::Cancel) return false;
    // No goes on without saving. Yes goes on only when cmdSave returns true, and it returns false
    // if the user cancels its overwrite question or the Save As file chooser.
    return a != QMessageBox::Yes || cmdSave();
}

void MainWindow::cmdInit()
{
    ShowHelpByKey(QStringLiteral("SetInitialization"));
    // The flag is raised only around cmdNew, so New skips its own confirmation. It is lowered
    // again whatever cmdNew did.
    s_.InitNewFlag = true;
    cmdNew();
    s_.InitNewFlag = false;
}

void MainWindow::cmdOpen()
{
    ShowHelpByKey(QStringLiteral("FileOpen"));
    // Open asks with its own prompt but follows the same Yes/No/Cancel rule as offerSave.
    if (core::IsCurDataChanged(s_)) {
        const auto a = ask(this, QMessageBox::Warning, T(99115), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (a == QMessageBox::Cancel) return;
        if (a == QMessageBox::Yes && !cmdSave()) return;
    }
    const QString filter = rdtFilter() + QLatin1Char('|') + T(99121) + QStringLiteral(" (*.dcf)|*.dcf");
    const QString path = chooseFile(this, FileMode::Open, s_.LastFile, qtFilter(filter));
    if (path.isEmpty()) return;   // Cancel ends the command
    // The band mode is taken before the open, so the tree is rebuilt only when the opened file
    // brings a different one.
    const int bandMode = s_.ws->band.BandMode;
    StagePlan plan;
    // The progress dialog lives only for this call, and the plan points at it while OpenDataFile
    // runs.
    csv::FrmShowProgress progress(this);
    plan.setView(&progress);
    const core::FileOutcome r = core::OpenDataFile(s_, path, false, &plan);
    if (r.ok) {
        s_.LastFile = s_.ws->CurFilePath;
        writeMySetup(QStringLiteral("LastFile"), s_.LastFile);
        if (s_.ws->band.BandMode != bandMode) LoadShowTree();   // the encryption-code node follows the band mode
        ShowListByData();
    }
    // Runs on success and failure alike, so warnings and messages from either outcome are shown.
    showOutcome(r);
}

bool MainWindow::cmdSave()
{
    ShowHelpByKey(QStringLiteral("FileSave"));
    // An untitled codeplug has no path to overwrite, so Save goes to Save As.
    if (s_.ws->NewFileFlag) return cmdSaveAs();
    const QString name = QFileInfo(s_.ws->CurFilePath).fileName();
    if (ask(this, QMessageBox::Question, QLatin1Char('"') + name + QLatin1Char('"') + T(99114),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    return SaveCurFile(s_.ws->CurFilePath);
}

bool MainWindow::SaveCurFile(const QString& path)
{
    const core::FileOutcome r = core::SaveFileData(s_, path);
    if (r.ok) {
        // LastFile is taken from CurFilePath as it stands after the save, not from the path
        // argument.
        s_.LastFile = s_.ws->CurFilePath;
        writeMySetup(QStringLiteral("LastFile"), s_.LastFile);
        setCaption();
    }
    showOutcome(r);
    return r.ok;
}

void MainWindow::showOutcome(const core::FileOutcome& r)
{
    // The warning gets a box of its own before the message. An outcome with a warning but no
    // message shows only the warning.
    if (!r.warning.isEmpty()) ask(this, QMessageBox::Warning, r.warning, QMessageBox::Ok);
    if (r.message.isEmpty()) return;
    tell(this, r.ok ? QMessageBox::Information : QMessageBox::Warning, r.message, r.detail);
}

bool MainWindow::cmdSaveAs()
{
    ShowHelpByKey(QStringLiteral("FileSaveAs"));
    QString proposed = s_.ws->CurFilePath;
    // A relative current path, such as a new codeplug's, is placed in the folder of the last file
    // so the chooser opens there. With no last file it stays relative.
    if (QFileInfo(proposed).isRelative() && !s_.LastFile.isEmpty())
        proposed = QFileInfo(s_.LastFile).absolutePath() + QLatin1Char('/') + proposed;
    QString path = chooseFile(this, FileMode::Save, proposed, qtFilter(rdtFilter()));
    if (path.isEmpty()) return false;
    // A name typed without an extension gets ".rdt", while "a.b" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".rdt");
    return SaveCurFile(path);
}

// ------------------------------------------------------------------ model, settings, tools

void MainWindow::cmdModel()
{
    FrmModel d(s_, this);
    d.exec();
}

void MainWindow::cmdCom()
{
    FrmComSet d(s_, this);
    d.exec();
}

void MainWindow::cmdExtended()
{
    FrmExtended d(s_, this);
    d.exec();
    // The talk-group columns are applied after every close of the dialog, whether by OK or Cancel.
    applyTalkGroupColumns();
}

void MainWindow::cmdFont()
{
    FrmFont d(s_, this);
    // Fonts and column widths are redone only when the dialog was accepted and reports a changed
    // font.
    if (d.exec() != QDialog::Accepted || !d.fontChanged()) return;
    SetFormFont(this, s_);
    grids_->fitColumns();
}

void MainWindow::cmdAbout()
{
    FrmAbout d(s_, this);
    d.exec();
}

void MainWindow::showNormal()
{
    Frm_Normal d(s_.ws->band, this);
    SetFormFont(&d, s_);
    execModal(d);
}

void MainWindow::cmdCompanion(const QString& relativeProgram)
{
    // The program path is relative to the program directory. A missing or non-executable file and
    // a failed start both give the same warning, with the path filled in.
    const QString program = paths::programDir() + QLatin1Char('/') + relativeProgram;
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()))
        ask(this, QMessageBox::Warning, T(302850).arg(program), QMessageBox::Ok);
}

// ------------------------------------------------------------------ radio

RadioLink& MainWindow::radioLink() { return shell::radioLink(s_); }

void MainWindow::cmdRead()
{
    ShowHelpByKey(QStringLiteral("ReadFromRadio"));
    if (!offerSave()) return;
    // CommKind holds the transfer kind: 1 for a read, 2 for a write, 3 for the radio-information
    // read. It goes back to 0 only when the transfer did not start.
    s_.CommKind = 1;
    LinkSession& l = radioLink().session;
    const int bandMode = s_.ws->band.BandMode;
    const LinkOutcome r = ProgramRead(this, *s_.ws, l);
    // CommObject is copied from the session after every outcome, including a failed one.
    s_.CommObject = {l.commObject.contacts, l.commObject.other};
    if (r == LinkOutcome::NotStarted) s_.CommKind = 0;
    // The read replaced the codeplug (new.rdt, untitled, snapshot taken) and may have
    // brought the radio's band mode.
    if (r == LinkOutcome::Succeeded) {
        if (s_.ws->band.BandMode != bandMode) LoadShowTree();
        ShowListByData();
    }
}

void MainWindow::cmdWrite()
{
    ShowHelpByKey(QStringLiteral("WriteToRadio"));
    s_.CommKind = 2;
    LinkSession& l = radioLink().session;
    const LinkOutcome r = ProgramWrite(this, *s_.ws, l);
    s_.CommObject = {l.commObject.contacts, l.commObject.other};
    if (r == LinkOutcome::NotStarted) s_.CommKind = 0;
    // A write that sent blocks has made the codeplug the compacted one the radio holds.
    else ShowListByData();
}

void MainWindow::ReadRMGDataFromRadio()
{
    s_.CommKind = 3;
    // A false result from the information read resets CommKind to 0.
    if (!ReadRadioInformation(this, *s_.ws, radioWindowsContext(s_))) s_.CommKind = 0;
}

void MainWindow::cmdPicture(int picKind)
{
    // An out-of-range picKind is clamped to the first or last kind: -1 gives kind 0, and
    // PicKindCount gives PicKindCount - 1.
    const auto kind = static_cast<picture::PicKind>(std::clamp(picKind, 0, picture::PicKindCount - 1));
    OpenPictureWindow(this, *s_.ws, kind, radioWindowsContext(s_));
}

void MainWindow::cmdAutoTest()
{
    // Outside TestDataMode the command does nothing.
    if (!s_.TestDataMode) return;
    OpenAutoTest(this, *s_.ws, radioWindowsContext(s_));
    // The export builds the image with the other data only and compacts the lists as a write does.
    s_.CommObject = {0, 1};
    ShowListByData();
}

} // namespace velmo::shell
