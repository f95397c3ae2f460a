// The transfer windows through their real widgets, and Program > Read/Write end to end
// against the emulated radio.
#include "tests/support/RadioEmulator.h"
#include "link/ui/FrmPic.h"
#include "link/ui/LinkWindows.h"
#include "model/Snapshot.h"
#include "model/Workspace.h"
#include "link/ui/RadioProgramming.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "platform/ui/ScreenFit.h"
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

TEST(LinkWindows, ProgressShowsPercentAndStepTexts)
{
    ASSERT_FALSE(lang::other(99100).isEmpty());   // the real language file is found
    int ran = 0;
    FrmProgress w(1, [&](FrmProgress& p) {
        ++ran;
        p.SetProgressValue(37);
    });
    EXPECT_EQ(w.windowTitle(), lang::other(99100));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), lang::other(99104));
    w.exec();   // the timer runs the work, then the window closes
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.percentText(), QStringLiteral("37%"));
    EXPECT_EQ(w.value(), 37);
    w.OrderDataToWrite(false);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), lang::other(99021));
    EXPECT_EQ(w.value(), 0);
    FrmProgress write(2, {});
    EXPECT_EQ(write.windowTitle(), lang::other(99101));
}

TEST(LinkWindows, ObjectChoiceAndPassword)
{
    Frm_Comm_Obj obj({0, 1});
    EXPECT_FALSE(obj.box(0)->isChecked());
    EXPECT_TRUE(obj.box(1)->isChecked());
    obj.box(1)->setChecked(false);
    EXPECT_EQ(obj.choice().contacts, 0);
    EXPECT_EQ(obj.choice().other, 0);

    FrmPassWord pw(QStringLiteral("ab12"));
    EXPECT_EQ(pw.edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pw.edit()->text(), QStringLiteral("ab12"));   // the last typed password
    pw.edit()->setText(QStringLiteral("ab12   "));
    EXPECT_EQ(pw.text(), QStringLiteral("ab12"));
}

TEST(LinkWindows, LogViewerPages)
{
    CommLog log;
    for (int i = 0; i < 2500; ++i) log.Add_Log(QStringLiteral("line"));
    Frm_ShowLog w(log);
    EXPECT_EQ(w.pages()->count(), 3);
    EXPECT_EQ(w.list()->count(), 1000);
    EXPECT_TRUE(w.list()->item(12)->text().startsWith(QStringLiteral("12--line:")));
    w.pages()->setCurrentIndex(2);
    EXPECT_EQ(w.list()->count(), 500);
}

// Each test with a workspace and a configuration folder of its own, so that what one
// reads or writes is no other's starting point.
class ProgramCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        paths::setConfigDir(dir_.path());
        ASSERT_TRUE(radio.start());
        {
            std::lock_guard l(radio.mutex());
            radio.image().fill(0x2640000, 0xFF, 1250);
            radio.image().set(0x4840007, 0xFF);
        }
        s.comPort = radio.deviceName();
        s.timeouts = {10, 1000};   // far above what a loaded machine delays a reply
        s.confirm = [](QWidget*, const QString&) { return true; };
        s.inform = [this](QWidget*, const QString& t) { told << t; };
        s.chooseObjects = [this](QWidget*, const CommObject&) { return choice; };
    }
    QTemporaryDir dir_;
    std::unique_ptr<Workspace> ws_ = Workspace::create();
    RadioEmulator radio;
    LinkSession s;
    QStringList told;
    CommObject choice{0, 1};
};
TEST_F(ProgramCommands, WriteThenReadThroughTheWindows)
{
    Workspace& ws = *ws_;
    // The write refuses a codeplug without radio IDs (the first list it needs).
    EXPECT_EQ(ProgramWrite(nullptr, ws, s), LinkOutcome::NotStarted);
    EXPECT_EQ(told, QStringList{lang::other(12001) + QLatin1Char(' ') + lang::other(99125)});
    told.clear();
    s.refuseWrite = [](const Workspace&) { return QString(); };
    ws.cur.ChannelDadas[2].Valid = 1;
    ws.cur.ChannelDadas[2].RX_Fre = 145.5;
    ws.cur.ChannelDadas[2].Name = "Window test";
    EXPECT_EQ(ProgramWrite(nullptr, ws, s), LinkOutcome::Succeeded);
    EXPECT_EQ(told, QStringList{lang::other(2005)});
    told.clear();
    ws.cur.ChannelDadas[2].Valid = 0;
    EXPECT_EQ(ProgramRead(nullptr, ws, s), LinkOutcome::Succeeded);
    EXPECT_EQ(told, QStringList{lang::other(2004)});
    EXPECT_EQ(ws.cur.ChannelDadas[2].Name.str(), QStringLiteral("Window test"));
}

namespace {
ContactData talkGroup(const char* name, Long code)
{
    ContactData c;
    c.Valid = 1;
    c.Call_Type = 1;
    c.Code = code;
    c.Name.set(QString::fromLatin1(name));
    return c;
}
// Talk groups at positions 3 and 6 only (the write compacts them to 1 and 2), one channel.
void fillWritable(Workspace& ws)
{
    ws.cur.Contacts[2] = talkGroup("TG A", 91);
    ws.cur.Contacts[5] = talkGroup("TG B", 92);
    ws.cur.ChannelDadas[2].Valid = 1;
    ws.cur.ChannelDadas[2].RX_Fre = 145.5;
    ws.cur.ChannelDadas[2].Name.set(QStringLiteral("Window test"));
    GetCurAllData(ws);
}
} // namespace

// Values the radio cannot take: nothing is sent, one message names each refusal with its
// list, entry and value, and the open codeplug is left exactly as it was (no compaction,
// nothing to save).
TEST_F(ProgramCommands, RefusedWriteSendsNothingChangesNothingAndNamesEachRefusal)
{
    auto ws = Workspace::create();
    fillWritable(*ws);
    ws->cur.ChannelDadas[2].RX_Fre = 1200;      // out of band, from an imported file
    ws->cur.AMDadas[4].Valid = 1;
    ws->cur.AMDadas[4].RxFre = 1200;
    ws->cur.AMDadas[4].Name.set(QStringLiteral("Air"));
    GetCurAllData(*ws);
    s.refuseWrite = [](const Workspace&) { return QString(); };
    const int writes = radio.blockWrites();
    EXPECT_EQ(ProgramWrite(nullptr, *ws, s), LinkOutcome::Failed);
    EXPECT_EQ(radio.blockWrites(), writes);
    const QString entry = lang::other(99181);
    const QString expected = lang::other(2007) + "\n" + lang::other(99005) + "\n" +
                             entry.arg(lang::other(12000), "3") + " \"Window test\": 1200.00000 (SetCommDataByChannelError)\n" +
                             entry.arg(lang::other(12009), "5") + " \"Air\": 1200.00000 (SetCommDataByAMError)";
    EXPECT_EQ(told, QStringList{expected});
    EXPECT_EQ(ws->cur.Contacts[2].Name.str(), QStringLiteral("TG A"));
    EXPECT_EQ(ws->cur.Contacts[0].Valid, 0);
    EXPECT_FALSE(IsCurDataChanged(*ws));
}

// A write that stops part-way says that the radio holds a mix and must be written again;
// one that stops before its first block says only that it failed. From the first block on
// the codeplug is the compacted one the radio now holds.
TEST_F(ProgramCommands, WriteThatStopsPartWaySaysTheRadioMustBeWrittenAgain)
{
    auto ws = Workspace::create();
    fillWritable(*ws);
    s.refuseWrite = [](const Workspace&) { return QString(); };
    s.askRetry = [](QWidget*) { return false; };
    s.timeouts = {5, 300};
    const int frames0 = radio.framesReceived(), writes0 = radio.blockWrites();
    ASSERT_EQ(ProgramWrite(nullptr, *ws, s), LinkOutcome::Succeeded);
    EXPECT_EQ(told, QStringList{lang::other(2005)});
    const int frames = radio.framesReceived() - frames0, writes = radio.blockWrites() - writes0;
    ASSERT_GT(writes, 10);
    // After a successful write the codeplug is what the radio holds: compacted.
    EXPECT_EQ(ws->cur.Contacts[0].Name.str(), QStringLiteral("TG A"));
    EXPECT_EQ(ws->cur.Contacts[1].Name.str(), QStringLiteral("TG B"));
    EXPECT_EQ(ws->cur.Contacts[5].Valid, 0);

    for (const bool partWay : {true, false}) {
        SCOPED_TRACE(partWay);
        ws->cur.Contacts[0] = ws->cur.Contacts[5];   // not compacted again
        ws->cur.Contacts[1] = ws->cur.Contacts[5];
        fillWritable(*ws);
        told.clear();
        radio.stopAnsweringAfter(partWay ? frames - 1 - writes / 2 : 2);   // 2: before the information line
        EXPECT_EQ(ProgramWrite(nullptr, *ws, s), LinkOutcome::Failed);
        radio.stopAnsweringAfter(-1);
        EXPECT_EQ(told, QStringList{partWay ? lang::other(2007) + "\n" + lang::other(99180) : lang::other(2007)});
        EXPECT_EQ(ws->cur.Contacts[0].Valid, partWay ? 1 : 0);
        EXPECT_EQ(ws->cur.Contacts[2].Valid, partWay ? 0 : 1);
    }
}

TEST_F(ProgramCommands, NothingChosenOrNoPortDoesNotStart)
{
    choice = {0, 0};
    EXPECT_EQ(ProgramRead(nullptr, *ws_, s), LinkOutcome::NotStarted);
    EXPECT_EQ(told, QStringList{lang::other(99022)});
    told.clear();
    choice = {0, 1};
    s.comPort = QStringLiteral("/dev/velmo-missing");
    EXPECT_EQ(ProgramRead(nullptr, *ws_, s), LinkOutcome::NotStarted);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(lang::other(2002) + QLatin1Char('\n')));
    EXPECT_GT(told[0].size(), lang::other(2002).size() + 1);   // the system's reason follows
}

TEST_F(ProgramCommands, SecondTransferCannotStartWhileOneRuns)
{
    {
        std::lock_guard l(radio.mutex());
        const char pw[] = "7788";
        radio.image().write(0x2FA0028, reinterpret_cast<const std::uint8_t*>(pw), 4);
    }
    LinkOutcome inner = LinkOutcome::Succeeded;
    s.askPassword = [&](QWidget*, const QString&) -> std::optional<QString> {
        inner = ProgramRead(nullptr, *ws_, s);   // the password prompt runs inside the transfer
        return QStringLiteral("7788");
    };
    EXPECT_EQ(ProgramRead(nullptr, *ws_, s), LinkOutcome::Succeeded);
    EXPECT_EQ(inner, LinkOutcome::NotStarted);
    EXPECT_EQ(s.PassWordText, QStringLiteral("7788"));
}

// ------------------------------------------------------------------ as a new user meets them

// Every caption, button, question and file filter of the picture windows, the password
// prompt and the object choice has its text in each of the five languages.
TEST(LinkWindowTexts, PictureWindowsPasswordAndObjectChoiceAreLabelledInEveryLanguage)
{
    picture::PictureSession session;
    for (const char* file : {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"}) {
        SCOPED_TRACE(file);
        lang::setLanguageFile(QLatin1String(file));
        for (picture::PicKind kind : {picture::PicKind::Boot, picture::PicKind::Standby1, picture::PicKind::Standby2}) {
            picture::PictureWindow w(kind, session, {});
            EXPECT_FALSE(w.windowTitle().isEmpty());
            for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.button(i)->text().isEmpty()) << i;
            QStringList said, filters;
            w.confirm = [&](const QString& t) { said << t; return false; };
            w.inform = [&](const QString& t) { said << t; };
            w.chooseFile = [&](picture::PictureWindow::FileDialog, const QString& f) { filters << f; return QString(); };
            w.ReadPicture();    // the question only: answered Cancel
            w.WritePicture();   // nothing loaded: the no-picture warning
            w.OpenPicture();
            w.OpenBin();
            w.SaveBin();
            ASSERT_EQ(said.size(), 2);
            for (const QString& t : said) EXPECT_FALSE(t.trimmed().isEmpty());
            ASSERT_EQ(filters.size(), 3);
            for (const QString& f : filters) EXPECT_FALSE(f.startsWith(QLatin1Char(' '))) << f.toStdString();
        }
        FrmPassWord pw(QString{});
        EXPECT_FALSE(pw.windowTitle().isEmpty());
        EXPECT_FALSE(pw.findChild<QLabel*>(QStringLiteral("Label1"))->text().isEmpty());
        Frm_Comm_Obj obj({0, 1});
        EXPECT_EQ(obj.windowTitle(), lang::other(99160));
        EXPECT_EQ(obj.box(0)->text(), lang::other(99161));
        EXPECT_EQ(obj.box(1)->text(), lang::other(99162));
        if (QLatin1String(file) != QLatin1String("english.ini")) {
            EXPECT_NE(obj.windowTitle(), QStringLiteral("Read or Write Objects"));
            EXPECT_NE(obj.box(1)->text(), QStringLiteral("Other Data"));
        }
    }
    lang::setLanguageFile(QStringLiteral("english.ini"));
}

// The object choice shown before every Read and Write (as wide as its two check boxes, it
// cut its caption), the password prompt, the progress windows and the picture windows show
// their whole caption in each of the five languages, within the screen.
TEST(LinkWindowTexts, SmallWindowsShowTheirWholeCaptionInEveryLanguage)
{
    FitDialogsToScreen(*qApp);   // as the program does
    picture::PictureSession session;
    for (const char* file : {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"}) {
        SCOPED_TRACE(file);
        lang::setLanguageFile(QLatin1String(file));
        Frm_Comm_Obj obj({0, 1});
        if (QLatin1String(file) == QLatin1String("english.ini"))   // else this test would prove nothing
            EXPECT_GT(TitleRoom(obj), obj.layout()->totalMinimumSize().width());
        FrmPassWord pw(QString{});
        FrmProgress read(1, {}), write(2, {});
        picture::PictureWindow boot(picture::PicKind::Boot, session, {}), standby1(picture::PicKind::Standby1, session, {}),
            standby2(picture::PicKind::Standby2, session, {});
        for (QDialog* d : std::initializer_list<QDialog*>{&obj, &pw, &read, &write, &boot, &standby1, &standby2}) {
            const std::string where = d->objectName().toStdString() + " " + d->windowTitle().toStdString();
            const int own = d->sizeHint().expandedTo(d->minimumSize()).width();
            d->show();
            QApplication::processEvents();
            EXPECT_GE(d->width(), TitledWidth(*d, own)) << where;
            EXPECT_LE(d->width(), std::max(own, WindowRoom(*d).width())) << where;
            d->hide();
        }
    }
    lang::setLanguageFile(QStringLiteral("english.ini"));
}

TEST(LinkWindowTexts, RetryQuestionAndMissingPortAreWorded)
{
    // The Retry/Cancel box takes the caption of the window it is shown over.
    FrmProgress progress(2, {});
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(AskRetryBox(&progress));
    EXPECT_EQ(title, lang::other(99101));
    EXPECT_FALSE(BoxTitle(nullptr).isEmpty());

    // No port chosen: the reason is a language text, not an English literal.
    lang::setLanguageFile(QStringLiteral("German.ini"));
    LinkSession s;
    s.comPort.clear();
    QStringList told;
    s.confirm = [](QWidget*, const QString&) { return true; };
    s.inform = [&](QWidget*, const QString& t) { told << t; };
    s.chooseObjects = [](QWidget*, const CommObject&) { return std::optional<CommObject>(CommObject{0, 1}); };
    s.refuseWrite = [](const Workspace&) { return QString(); };
    auto ws = Workspace::create();
    EXPECT_EQ(ProgramRead(nullptr, *ws, s), LinkOutcome::NotStarted);
    const QString expected = lang::other(2002) + QLatin1Char('\n') + lang::other(99163);
    lang::setLanguageFile(QStringLiteral("english.ini"));
    EXPECT_EQ(told, QStringList{expected});
}
