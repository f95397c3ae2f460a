// The CSV export, mode and progress windows through their real widgets, headless.
#include "csv/ui/FrmConflict.h"
#include "csv/ui/FrmExport.h"
#include "csv/ui/FrmImport.h"
#include "csv/ui/FrmShowProgress.h"
#include "csv/ui/FrmToolMode.h"
#include "model/Defaults.h"
#include "platform/Ini.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::csv;
using namespace velmo::shell;

namespace {

// The data folder two levels above the test data, where the English language file is copied from.
const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// Each test gets its own temporary program, configuration and output folders. Hooks replace
// message boxes and file dialogs, recording what was shown and answering from queues.
class CsvWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prog.isValid() && cfg.isValid() && out.isValid());
        // The language file must sit under the program folder's language folder before
        // setLanguageFile() is called, so the copy and setProgramDir() come first.
        QDir().mkpath(prog.path() + "/language");
        QFile::copy(kSourceData + "/language/english.ini", prog.path() + "/language/english.ini");
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        ASSERT_TRUE(InitAllData(*state.ws));
        // Each message's text and title are recorded. Answers are taken from the answers queue in
        // order. When the queue is empty, the hook answers Ok if Ok is offered, else No.
        setAskHook([this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text, QMessageBox::StandardButtons b) {
            asked << text;
            titles << title;
            if (!answers.isEmpty()) return answers.takeFirst();
            return (b & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
        });
        // Each file dialog's mode and filter are recorded. The next queued path is returned, and
        // an empty queue returns an empty string, which the dialogs treat as cancelled.
        setFileHook([this](QWidget*, FileMode mode, const QString&, const QString& filter) {
            modes << mode;
            filters << filter;
            return files.isEmpty() ? QString() : files.takeFirst();
        });
    }
    void TearDown() override
    {
        // The hooks capture this test object, so they are cleared before it is destroyed.
        setAskHook({});
        setFileHook({});
        paths::setConfigDir(QString());
        lang::reset();
    }

    QTemporaryDir prog, cfg, out;
    AppState state;
    QStringList asked, titles, files, filters;
    QList<FileMode> modes;
    QList<QMessageBox::StandardButton> answers;
};

} // namespace

TEST_F(CsvWindowsTest, ModeShowsStoredValueAndSavesItAsOneOrZero)
{
    // Any nonzero value shows as checked. OK then stores it as 1, in memory and in mysetup.ini.
    state.SameName = 5;
    {
        FrmToolMode d(state);
        EXPECT_EQ(d.windowTitle(), "Mode Select");
        EXPECT_EQ(d.check()->text(), "Channel Name/TX Freq/RX Freq is not unique");
        EXPECT_TRUE(d.check()->isChecked());
        d.onOk();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(state.SameName, 1);
    const QString file = cfg.path() + "/language/mysetup.ini";
    EXPECT_EQ(ini::read(file, "language", "SameName"), "1");
    {
        FrmToolMode d(state);
        d.check()->setChecked(false);
        // reject() is the close-box path: neither the state nor the file changes.
        d.reject();   // the close box changes nothing
    }
    EXPECT_EQ(state.SameName, 1);
    {
        FrmToolMode d(state);
        d.check()->setChecked(false);
        d.onOk();
    }
    EXPECT_EQ(state.SameName, 0);
    EXPECT_EQ(ini::read(file, "language", "SameName"), "0");
    EXPECT_TRUE(asked.isEmpty());

    // A configuration folder that cannot take the file: the failure is reported.
    QFile::remove(file);
    // The file is removed first so the emptied folder can be removed. A plain file then takes the
    // folder's name, so mysetup.ini cannot be written.
    QDir(cfg.path()).rmdir("language");
    QFile blocker(cfg.path() + "/language");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FrmToolMode d(state);
    d.check()->setChecked(true);
    d.onOk();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(lang::other(29134)));
    // The write failure is reported once, and the checked value still takes effect in memory.
    EXPECT_EQ(state.SameName, 1);   // kept for this run
}

TEST_F(CsvWindowsTest, ExportDialogRowsFilesAndFailures)
{
    FrmExport d(state);
    EXPECT_EQ(d.windowTitle(), lang::other(29130));
    for (int i = 0; i < CSVListCount; ++i) {
        EXPECT_EQ(d.rowButton(i)->text(), lang::other(CsvCaptionKey(i)));
        EXPECT_FALSE(d.pathBox(i)->accessibleName().isEmpty());
    }
    // The DMR ID list stands right under the talk groups.
    d.show();
    QCoreApplication::processEvents();
    EXPECT_LT(d.rowButton(CSVContact)->y(), d.rowButton(CSVDMRIDList)->y());
    EXPECT_LT(d.rowButton(CSVDMRIDList)->y(), d.rowButton(CSVPrefabricatedSMS)->y());
    d.hide();

    // A cancelled file dialog leaves the row as it was; the caller asks about an existing file.
    d.pathBox(CSVZone)->setText("kept");
    d.chooseRowFile(CSVZone);
    EXPECT_EQ(d.pathBox(CSVZone)->text(), "kept");
    // The file dialog does not confirm overwriting; chooseRowFile() asks its own question about an
    // existing file.
    EXPECT_EQ(modes.last(), FileMode::SaveUnconfirmed);
    const QString existing = out.filePath("zones.CSV");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    files << existing;
    answers << QMessageBox::No;
    d.chooseRowFile(CSVZone);
    // The question is the path, CR LF, then the overwrite text. No empties the row instead of
    // keeping the old path.
    EXPECT_EQ(asked.last(), existing + "\r\n" + lang::other(99120));
    EXPECT_EQ(d.pathBox(CSVZone)->text(), "");   // No empties the row
    files << existing;
    answers << QMessageBox::Yes;
    d.chooseRowFile(CSVZone);
    EXPECT_EQ(d.pathBox(CSVZone)->text(), existing);

    // One row in a missing folder: its message, the closing message names it, the others are written.
    const QString bad = out.filePath("missing/ch.CSV");
    d.pathBox(CSVChannel)->setText(bad);
    // Trailing spaces around a path are ignored. aprs.CSV is written under the trimmed name.
    d.pathBox(CSVAPRS)->setText(out.filePath("aprs.CSV") + "   ");
    asked.clear();
    d.exportRows();
    ASSERT_EQ(asked.size(), 2);
    // The failed row gets its own message first. The closing message names that row's caption with
    // its & removed, and the dialog stays open while the other rows are written, including the
    // zone file over "old".
    EXPECT_TRUE(asked[0].startsWith("ExportToFileError---0--" + bad + "\n"));
    EXPECT_TRUE(asked[1].startsWith(lang::other(29133))) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains(QString(lang::other(29110)).remove('&')));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(out.filePath("aprs.CSV")));
    QFile z(existing);
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    EXPECT_TRUE(z.readAll().startsWith("\"No.\""));

    d.pathBox(CSVChannel)->setText(out.filePath("ch.CSV"));
    asked.clear();
    d.exportRows();
    // With every path writable, only the completion message appears and the dialog is accepted.
    EXPECT_EQ(asked, QStringList{"Export Complete!"});
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(CsvWindowsTest, ExportAllWritesTheListFileAndEveryList)
{
    FrmExport d(state);
    d.exportAll();   // cancelled file dialog: nothing
    EXPECT_TRUE(asked.isEmpty());
    const QString lst = out.filePath("all.LST");
    files << lst;
    answers << QMessageBox::No;
    // Answering No to the folder question writes nothing, not even the list file.
    d.exportAll();
    // A question, naming the folder the lists go to.
    EXPECT_EQ(asked, QStringList{lang::other(99311) + "\n" + QDir::toNativeSeparators(out.path())});
    EXPECT_FALSE(QFile::exists(lst));
    files << lst;
    answers << QMessageBox::Yes;
    d.exportAll();
    EXPECT_EQ(asked.last(), "Export Complete!");
    // The output folder holds 22 files, among them the DMR ID list under its default name.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 22);
    EXPECT_TRUE(QFile::exists(out.filePath(CsvDefaultFileName(CSVDMRIDList))));
}

TEST_F(CsvWindowsTest, ProgressWindowFollowsItsPlan)
{
    QWidget owner;
    FrmShowProgress w(&owner);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    // Two stages with 8 and 2 steps. The bars are shown through the window set by setView().
    StagePlan plan;
    plan.setView(&w);
    plan.Init();
    plan.Add(8);
    plan.Add(2);
    plan.Start(lang::other(30602));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.label()->text(), lang::other(30602));
    plan.Next();
    // One step of eight is 12.5 %, shown as 12. Three steps are 37.5 %, shown as 38.
    EXPECT_EQ(w.bar(1)->value(), 12);
    plan.Next();
    plan.Next();
    EXPECT_EQ(w.bar(1)->value(), 38);
    plan.NextStage();
    // The stage bar counts stages, not steps: 1 of 2 is 50 %, although the first stage held 8 of
    // the 10 steps. The step bar restarts at 0.
    EXPECT_EQ(w.bar(0)->value(), 50);
    EXPECT_EQ(w.bar(1)->value(), 0);
    plan.Next();
    // The second stage's two steps finish the plan, and the window hides itself.
    plan.Next();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CsvWindowsTest, ImportDialogAppliesTheRunAndNamesTheListsLeftOut)
{
    const QString tg = out.filePath("tg.CSV");
    {
        QFile f(tg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One talk-group row under the header the exporter writes, so the import accepts the file.
        f.write(GetExportHeadStr(CSVContact, {}).toLatin1() + "\r\n\"1\",\"77\",\"Seven\"\r\n");
    }
    int refills = 0;
    FrmImport d(state, [&refills] { ++refills; });
    EXPECT_EQ(d.windowTitle(), "Import Lists");
    for (int list = 0; list < CSVListCount; ++list) EXPECT_FALSE(d.pathBox(list)->accessibleName().isEmpty());
    files << tg;
    d.rowButton(CSVContact)->click();
    EXPECT_EQ(d.pathBox(CSVContact)->text(), tg);
    EXPECT_TRUE(filters.last().contains("*.cgi"));
    // A missing file on the channel row must be skipped, not stop the run.
    d.pathBox(CSVChannel)->setText(out.filePath("missing.CSV"));
    const Codeplug before = state.ws->cur;
    d.findChild<QPushButton*>("Command_Import")->click();
    EXPECT_EQ(state.ws->cur.Contacts[0].Name.str(), "Seven");
    EXPECT_EQ(state.ws->cur.ChannelDadas[0].Name, before.ChannelDadas[0].Name);
    // The refill callback runs once after the import. The closing message lists the channel list
    // among those not imported.
    EXPECT_EQ(refills, 1);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().startsWith("Import Complete!"));
    EXPECT_TRUE(asked.last().contains("These lists were not imported"));
    EXPECT_TRUE(asked.last().contains("\nChannel"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(CsvWindowsTest, OnlyOneImportDialogAtATime)
{
    QWidget parent;
    answers << QMessageBox::Cancel;
    // Cancel on the notice opens no dialog.
    ShowImportWindow(state, &parent, {});
    EXPECT_EQ(parent.findChildren<FrmImport*>().size(), 0);
    ShowImportWindow(state, &parent, {});
    // The third call finds the open dialog and shows no second notice, so exactly two notices are
    // recorded.
    ShowImportWindow(state, &parent, {});
    EXPECT_EQ(parent.findChildren<FrmImport*>().size(), 1);
    EXPECT_EQ(asked.size(), 2);   // the notice once per dialog opened (Cancel, then OK)
    EXPECT_EQ(titles[0], QString());
    EXPECT_EQ(asked[0],
              "As the new version CPS always has some increased items, it is not able to import the old .csv files "
              "which is exported by the old version CPS.\r\n"
              "Here below is the correction operation for import/export\r\n"
              "1) Use the old CPS to save the codeplug to .rdt file.\r\n"
              "2) Use the new CPS to open the .rdt file.\r\n"
              "3) Use the new CPS to export the .csv files.\r\n"
              "4) Use the new CPS to import the .csv files.\r\n"
              "The .rdt file is always compatible with old versions CPS. \r\n"
              "The import/export .csv file is not compatible with the old version CPS, import/export should be done "
              "in the same CPS. \r\n");
    // The dialogs are parented to the local widget and are deleted here while the hooks are still
    // set.
    for (FrmImport* f : parent.findChildren<FrmImport*>()) delete f;
}

TEST_F(CsvWindowsTest, ConflictsAreAskedOnceAndTheReportListsThem)
{
    const QString z = out.filePath("z.CSV");
    {
        QFile f(z);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three zones all named "Home", each with member "A". Channel 1 is named "A" below, so the
        // member resolves.
        f.write(GetExportHeadStr(CSVZone, {}).toLatin1() + "\r\n\"1\",\"Home\",\"A\"\r\n\"2\",\"Home\",\"A\"\r\n\"3\",\"Home\",\"A\"\r\n");
    }
    state.ws->cur.ChannelDadas[0].Valid = 1;
    state.ws->cur.ChannelDadas[0].Name = "A";
    QStringList shownLines;
    QString title, header;
    // Instead of running the report modally, the hook reads its title, header and rows. It is
    // cleared right after the import.
    setExecHook([&](QDialog& w) {
        auto* report = qobject_cast<FrmConflict*>(&w);
        ASSERT_NE(report, nullptr);
        title = report->windowTitle();
        header = report->grid()->horizontalHeaderItem(0)->text();
        for (int r = 0; r < report->grid()->rowCount(); ++r) shownLines << report->grid()->item(r, 0)->text();
    });
    FrmImport d(state, {});
    d.pathBox(CSVZone)->setText(z);
    // Go on, rename, then the closing message and the offer of the report.
    answers << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Ok << QMessageBox::Yes;
    d.findChild<QPushButton*>("Command_Import")->click();
    setExecHook({});
    EXPECT_EQ(state.ws->cur.Zones[0].ZoneName.str(), "Home");
    // Renaming appends a count: the second "Home" becomes Home1 and the third Home2.
    EXPECT_EQ(state.ws->cur.Zones[1].ZoneName.str(), "Home1");
    EXPECT_EQ(state.ws->cur.Zones[2].ZoneName.str(), "Home2");
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[0].endsWith(lang::other(99010)));
    EXPECT_TRUE(asked[1].endsWith(lang::other(99009)));
    EXPECT_EQ(asked[3], lang::other(99011));
    EXPECT_EQ(title, lang::other(29210));
    EXPECT_EQ(header, lang::other(29211));
    // Each duplicate is reported against the first zone of that name. The two conflicts share one
    // rename question.
    EXPECT_EQ(shownLines, (QStringList{lang::other(99008) + "," + PlainCaption(lang::other(29112)) + ":Home(No.2,No.1)",
                                       lang::other(99008) + "," + PlainCaption(lang::other(29112)) + ":Home(No.3,No.1)"}));
}
