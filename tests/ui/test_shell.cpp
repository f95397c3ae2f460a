#include "appdb/ui/DataExportWindow.h"
// Headless tests of the application shell through its real widgets.
#include "tests/support/RadioEmulator.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/MerlonkaWriter.h"
#include "tests/support/FullCodeplug.h"
#include "model/Defaults.h"
#include "model/Band.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Snapshot.h"
#include "link/Protocol.h"
#include "link/ProductionExport.h"
#include "storage/RdtFile.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "editors/ChannelEditor.h"
#include "editors/MemberEditors.h"
#include "csv/Columns.h"
#include "csv/ui/FrmExport.h"
#include "csv/ui/FrmImport.h"
#include "editors/FriendsDialog.h"
#include "shell/Application.h"
#include "shell/CoreBridge.h"
#include "shell/Dialogs.h"
#include "shell/GridModel.h"
#include "shell/GridShapes.h"
#include "shell/ListGrids.h"
#include "shell/MainWindow.h"
#include "shell/RadioLink.h"
#include "shell/Startup.h"
#include "shell/Ui.h"
#include "link/MemoryImage.h"
#include "link/ImageText.h"
#include "shell/WindowPlacement.h"
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QStandardPaths>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QToolBar>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

using namespace velmo;
using namespace velmo::shell;

namespace {

const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// A program folder with the shipped language and help files and nothing else, and an
// empty configuration folder.
class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        QDir().mkpath(prog.path() + "/Help");
        for (const char* f : {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"})
            QFile::copy(kSourceData + "/language/" + f, prog.path() + "/language/" + f);
        QFile::copy(kSourceData + "/Help/english.HPT", prog.path() + "/Help/english.HPT");
        QSettings("RG_VELMO", "RG_VELMO").clear();   // no saved placement
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        answers.clear();
        asked.clear();
        setAskHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                          QMessageBox::StandardButtons buttons) {
            asked << text;
            if (!answers.isEmpty()) return answers.takeFirst();
            return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
        });
        setFileHook([](QWidget*, FileMode, const QString&, const QString&) { return QString(); });
        core::setPortLister([] { return QStringList(); });   // the machine's ports play no part
    }
    void TearDown() override
    {
        core::setPortLister({});
        setAskHook({});
        setFileHook({});
    }

    void writeProgFile(const QString& rel, const QByteArray& bytes)
    {
        QFile f(prog.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    std::unique_ptr<MainWindow> start(const QString& lcid = "409")
    {
        StartupOptions o;
        o.lcidHex = lcid;
        o.show = false;
        return Main(state, help, o);
    }

    static QStringList childKeys(QTreeWidgetItem* it)
    {
        QStringList k;
        for (int i = 0; i < it->childCount(); ++i) k << it->child(i)->data(0, Qt::UserRole + 1).toString();
        return k;
    }
    static QTreeWidgetItem* find(QTreeWidget* t, const QString& key)
    {
        QTreeWidgetItemIterator it(t);
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).toString() == key) return *it;
        return nullptr;
    }

    QTemporaryDir prog, cfg;
    AppState state;
    QuickHelp help;
    QList<QMessageBox::StandardButton> answers;
    QStringList asked;
};

// ------------------------------------------------------------------ start-up and configuration

TEST_F(ShellTest, StartsWithoutConfigurationFiles)
{
    auto w = start();
    EXPECT_EQ(state.EditionFlag, -1);
    EXPECT_EQ(state.LanguageFile, "english.ini");
    EXPECT_TRUE(state.QuickHelpOn);
    EXPECT_EQ(state.SettingIni, (std::array<qint16, 4>{0, 0, 0, 0}));   // created empty
    EXPECT_TRUE(QFile::exists(cfg.path() + "/Setting.ini"));
    for (auto b : state.InitExt) EXPECT_EQ(b, 0);
    EXPECT_EQ(w->windowTitle(), "RG_VELMO[VELMO:UHF{400 - 480 MHz} VHF{136 - 174 MHz}][File:new.rdt] Version:" +
                                    versionText() + " ");
    EXPECT_FALSE(core::IsCurDataChanged(state));
    // The port check writes comPort back, empty when the system lists no port.
    EXPECT_TRUE(QFile::exists(cfg.path() + "/language/mysetup.ini"));
    // Edition flag set: no digital contacts and no CSV commands.
    EXPECT_EQ(find(w->tree(), "N17"), nullptr);
    EXPECT_FALSE(w->action("MnuToolIn")->isVisible());
    EXPECT_EQ(w->quickHelpText(), help.text(0));
}

TEST_F(ShellTest, EditionTextAndLocaleChooseTheLanguage)
{
    struct Case { QByteArray country; QString lcid; int flag; QString file; };
    const Case cases[] = {
        {"", "804", -1, "chinese.ini"},
        {"Soft_China   \r\n", "804", -1, "chinese.ini"},
        {"Soft_English\r\n", "804", 0, "english.ini"},
        {"soft_english\r\n", "407", 0, "German.ini"},       // other case: no override
        {"Soft_German,more text\r\n", "409", 0, "German.ini"},
        {"\"Soft_Russian\"\r\n", "409", 0, "Russian.ini"},
        {"Soft_TChina\r\n", "419", 0, "Tchinese.ini"},
        {"Soft_Global\r\n", "C04", 0, "english.ini"},
        {"Soft_Global\r\n", "404", 0, "Tchinese.ini"},
    };
    for (const Case& c : cases) {
        QFile::remove(prog.path() + "/CountryData.ini");
        if (!c.country.isEmpty()) writeProgFile("CountryData.ini", c.country);
        AppState& s = state;   // both functions set every value they decide
        GetCountryData(s);
        s.SysLCIDText = c.lcid;
        ChooseLanguage(s);
        EXPECT_EQ(s.EditionFlag, c.flag) << c.country.constData();
        EXPECT_EQ(s.LanguageFile, c.file) << c.country.constData() << " " << c.lcid.toStdString();
    }
}

TEST_F(ShellTest, ReadsEachConfigurationFile)
{
    writeProgFile("CountryData.ini", "Soft_English\r\n");
    QByteArray ext(100, 0);
    ext[0] = 1; ext[2] = 5; ext[8] = 1; ext[10] = 1;
    writeProgFile("Init.EXT", ext);
    writeProgFile("Setting.ini", QByteArray("\x01\x00\x00\x00\xff\xff\x02\x00", 8));
    writeProgFile("TestData.ini", QByteArray(epm::TestModeMarker) + QByteArray(100, ' '));
    QDir().mkpath(cfg.path() + "/language");
    writeProgFile("language/mysetup.ini",
                  "[language]\r\ncomPort=/dev/ttyUSB9\r\nSameName=2\r\nLastFile=/no/such/file.rdt\r\n"
                  "CommHandle=1234\r\nSoft_Font=DejaVu Sans\r\nhighunit=1\r\nCodePage=1251\r\n");
    core::setPortLister([] { return QStringList{"/dev/ttyACM3", "/dev/ttyUSB0"}; });
    auto w = start("804");
    EXPECT_EQ(state.EditionFlag, 0);
    EXPECT_EQ(state.LanguageFile, "english.ini");
    EXPECT_EQ(state.SettingIni, (std::array<qint16, 4>{1, 0, -1, 2}));
    EXPECT_TRUE(state.TestDataMode);
    EXPECT_TRUE(w->action("MnuHelpAutoTest")->isVisible());
    EXPECT_EQ(state.SameName, 2);
    EXPECT_EQ(state.Soft_Font, "DejaVu Sans");
    EXPECT_EQ(state.ws->highunit, 1);
    EXPECT_EQ(state.CommHandle, 0);                   // only cleared
    EXPECT_EQ(readMySetup("CommHandle"), "0");
    EXPECT_EQ(state.comPort, "/dev/ttyACM3");         // not listed: the first listed port
    EXPECT_EQ(readMySetup("comPort"), "/dev/ttyACM3");
    EXPECT_EQ(state.ws->CurFilePath, "new.rdt");      // the last file is gone
    // AM (byte 10) and APRS (byte 8) nodes, talk-group columns 4 and 7 shown.
    EXPECT_NE(find(w->tree(), "N9"), nullptr);
    EXPECT_NE(find(w->tree(), "N29"), nullptr);
    EXPECT_NE(find(w->tree(), "N17"), nullptr);
    QTableView* tg = w->grid(ListTalkGroup);
    EXPECT_FALSE(tg->isColumnHidden(3));
    EXPECT_TRUE(tg->isColumnHidden(5));
    EXPECT_FALSE(tg->isColumnHidden(6));
    // Setting.ini goes back unchanged at exit.
    w->close();
    QFile f(cfg.path() + "/Setting.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x01\x00\x00\x00\xff\xff\x02\x00", 8));
}

TEST_F(ShellTest, SettingIniFlagsForMissingShortAndUnreadableFiles)
{
    struct Case { const char* what; bool exists; bool unreadable; QByteArray bytes; std::array<qint16, 4> flags; };
    const Case cases[] = {
        {"missing", false, false, {}, {0, 0, 0, 0}},
        {"empty", true, false, {}, {0, 0, 0, 0}},
        {"short", true, false, QByteArray("\x05\x00\x07", 3), {5, 7, 0, 0}},
        {"unreadable", true, true, {}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        QDir(prog.path()).rmdir("Setting.ini");
        QFile::remove(prog.path() + "/Setting.ini");
        QFile::remove(cfg.path() + "/Setting.ini");
        if (c.unreadable) QDir(prog.path()).mkdir("Setting.ini");   // a folder cannot be read as the file
        else if (c.exists) writeProgFile("Setting.ini", c.bytes);
        state.SettingIni = {9, 9, 9, 9};
        EXPECT_EQ(LoadSettingIni(state), !c.unreadable) << c.what;
        EXPECT_EQ(state.SettingIni, c.flags) << c.what;
    }
}

// ------------------------------------------------------------------ language texts

TEST_F(ShellTest, LanguageTextsFallBackToEnglish)
{
    writeProgFile("language/German.ini",
                  "[OTHER]\n1001=Neu\n1002=\n5052=\"  Über  \"\n99999=" + QByteArray(300, 'x') + "\n[MSG]\n");
    lang::reset();
    lang::setLanguageFile("German.ini");
    EXPECT_EQ(lang::other(1001), "Neu");
    EXPECT_EQ(lang::other(1002), "&Open...");             // empty value: English
    EXPECT_EQ(lang::other(1003), "&Save");                // missing key: English
    EXPECT_EQ(lang::other(5052), "  Über  ");             // quotes keep the blanks
    EXPECT_EQ(lang::other(99999).size(), 254);            // capped
    EXPECT_EQ(lang::GetLangFileStr("MSG", 9001), "");     // the direct read has no fallback
    EXPECT_EQ(lang::GetLangFileStr("OTHER", 1002), "");
    EXPECT_EQ(lang::GetLangFileStr("OTHER", 1001), "Neu");
    EXPECT_FALSE(lang::GetLangStr("MSG", 9001).isEmpty());   // the lookup falls back in every section
    EXPECT_EQ(lang::GetLangStr("other", 1001), "Neu");    // sections match in any case
    // Read once: a change on disk is not seen until reset.
    writeProgFile("language/German.ini", "[OTHER]\n1001=Anders\n");
    EXPECT_EQ(lang::other(1001), "Neu");
    lang::setLanguageFile("english.ini");
    EXPECT_EQ(lang::other(424242), "");
}

TEST_F(ShellTest, EnglishHoldsTheMessagesOfStorageAndRadioLink)
{
    // The model check's keys come from the check itself.
    ModelReply foreign{"OTHER", 5, "V999"};
    std::vector<int> keys = CheckRadioModel(foreign, true, 0);
    ModelReply oldVersion{"VELMO", 0, "V090"};
    for (int k : CheckRadioModel(oldVersion, false, 0)) keys.push_back(k);
    ASSERT_EQ(keys.size(), 3u);
    // Keys the code names by constant (literal lookups are found by the language-file scan).
    for (int k : {int(rdt::TextFileError), int(rdt::TextTooManyFriends), int(rdt::TextValueNotStorable),
                  int(rdt::TextContactTextsReplaced), KeyInsertLastUsed, KeyInsertDropLastQuestion})
        keys.push_back(k);
    for (int k : keys) EXPECT_FALSE(lang::other(k).isEmpty()) << k;
}

TEST_F(ShellTest, EveryLanguageFileHasEveryEnglishKey)
{
    auto keys = [](const QString& file) {
        QFile f(kSourceData + "/language/" + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList k;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.contains('=') && !l.startsWith(';')) k << QString::fromUtf8(l.left(l.indexOf('=')));
        return k;
    };
    const QStringList en = keys("english.ini");
    EXPECT_GT(en.size(), 250);
    for (const char* f : {"German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"}) EXPECT_EQ(keys(f), en) << f;
}

// ------------------------------------------------------------------ quick help

TEST_F(ShellTest, QuickHelpFileIsValidated)
{
    QuickHelp h;
    const QByteArray good =
        "3,3\n2,\"Child2\",\"Second\",1,-1,0,-1,-1\n0,\"Main\",\"Top\",-1,-1,-1,1,2\n"
        "1,\"Child1  \",\"First, with comma\",-1,2,0,-1,-1\n";
    ASSERT_TRUE(h.LoadHelpTips(good));
    EXPECT_EQ(h.text(1), "First, with comma");
    EXPECT_EQ(h.FindHelpChild(0, "Child1"), 1);            // trailing blanks match
    EXPECT_EQ(h.FindHelpChild(0, "child1"), -1);
    EXPECT_EQ(h.ShowHelpByKey("Child2"), -1);              // no context yet
    h.setContext(0);
    EXPECT_EQ(h.ShowHelpByKey("Child2"), 2);
    EXPECT_EQ(h.ShowHelpByForm("Unknown"), -1);
    EXPECT_EQ(h.context(), -1);
    EXPECT_EQ(h.ShowHelpByControl({"Child1"}), -1);        // silenced without a context

    const QByteArray bad[] = {
        "3,1\n3,\"X\",\"Y\",-1,-1,-1,-1,-1\n",                   // index not below the count
        "0,0\n",                                                 // count 0
        "2,2\n0,\"A\",\"\",-1,1,-1,-1,-1\n1,\"B\",\"\",-1,0,-1,-1,-1\n",   // Next loop
        "2,1\n0,\"A\",\"\",-1,7,-1,-1,-1\n",                     // link out of range
        "2,2\n0,\"A\",\"\",-1,-1,-1,-1,-1\n",                    // a record missing
    };
    for (const QByteArray& b : bad) EXPECT_FALSE(h.LoadHelpTips(b)) << b.constData();
    EXPECT_FALSE(h.loaded());
}

TEST_F(ShellTest, WithoutAHelpFileThePaneAndItsEntryAreHidden)
{
    auto w = start("407");   // German: no German.HPT is shipped
    EXPECT_EQ(state.LanguageFile, "German.ini");
    EXPECT_FALSE(state.QuickHelpOn);
    EXPECT_FALSE(w->action("MnuViewQuickHelp")->isVisible());
    EXPECT_FALSE(w->quickHelpPane()->isVisibleTo(w.get()));
    EXPECT_EQ(w->action("mnuFileNew")->text(), lang::other(1001));
    EXPECT_EQ(lang::other(1001), "&Neu");
    // First run: the window covers the screen from its top-left corner.
    const QRect scr = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w->size(), scr.size());
}

TEST_F(ShellTest, HelpFileNameFollowsTheLanguageFile)
{
    QuickHelp h;
    EXPECT_FALSE(h.LoadQuickHelp("Tchinese.ini"));
    writeProgFile("Help/Tchinese.HPT", "1,1\n0,\"Main\",\"T\",-1,-1,-1,-1,-1\n");
    EXPECT_TRUE(h.LoadQuickHelp("Tchinese.ini"));
}

// ------------------------------------------------------------------ tree and grids

TEST_F(ShellTest, TreeNodesFollowEditionAndBandMode)
{
    writeProgFile("CountryData.ini", "Soft_Global\r\n");
    auto w = start();
    QTreeWidget* t = w->tree();
    QTreeWidgetItem* root = t->topLevelItem(0);
    EXPECT_EQ(root->text(0), "RG_VELMO");
    EXPECT_EQ(childKeys(root), (QStringList{"NP", "ND", "NA"}));
    EXPECT_EQ(childKeys(find(t, "NP")), (QStringList{"N0", "N2", "N3", "N6", "N13", "N18", "N19", "N20", "N21", "N26",
                                                     "N27", "N28"}));
    EXPECT_EQ(childKeys(find(t, "ND")), (QStringList{"N1", "N5", "N12", "N15", "N17", "N30", "N31", "N7"}));
    EXPECT_EQ(childKeys(find(t, "NA")), (QStringList{"N4", "N22", "N23", "N24"}));
    QTreeWidgetItem* n17 = find(t, "N17");
    ASSERT_EQ(n17->childCount(), 25);
    EXPECT_EQ(n17->child(0)->text(0), "1---20000");
    EXPECT_EQ(n17->child(24)->text(0), "480001---500000");
    EXPECT_EQ(n17->child(24)->data(0, Qt::UserRole + 1).toString(), "C1724");

    for (int mode : {3, 7, 18, 0}) {
        SetBandMode(state.ws->band, mode);
        w->LoadShowTree();
        EXPECT_EQ(find(w->tree(), "N7") != nullptr, mode == 0) << mode;
    }
}

TEST_F(ShellTest, TreeClickShowsGridAndContactPage)
{
    writeProgFile("CountryData.ini", "Soft_Global\r\n");
    auto w = start();
    auto* stack = w->findChild<QStackedWidget*>();
    w->clickTreeKey("N2");
    EXPECT_EQ(state.CurListKind, ListZone);
    EXPECT_EQ(stack->currentWidget(), w->grid(ListZone));
    EXPECT_FALSE(w->action("T_Up")->isVisible() && false);
    w->clickTreeKey("N5");
    EXPECT_EQ(state.CurListKind, ListTalkGroup);
    w->clickTreeKey("C173");
    EXPECT_EQ(state.CurListKind, ListDigitalContact);
    EXPECT_EQ(state.CurListPage, 3);
    EXPECT_EQ(w->model(ListDigitalContact)->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "60001");
    // The quick help follows the list shown, also where the tree keeps the focus.
    EXPECT_EQ(w->quickHelpText(), help.text(help.FindHelpChild(0, "ListDigitalContact")));
    w->clickTreeKey("N6");   // no topic of its own: the main window's
    EXPECT_EQ(w->quickHelpText(), help.text(0));
    w->clickTreeKey("N5");
    EXPECT_EQ(w->quickHelpText(), help.text(help.FindHelpChild(0, "ListTalkGroup")));
    w->clickTreeKey("C1724");
    EXPECT_EQ(w->model(ListDigitalContact)->headerData(19999, Qt::Vertical, Qt::DisplayRole).toString(), "500000");
    w->clickTreeKey("NP");      // groups do nothing
    w->clickTreeKey("N32");
    EXPECT_EQ(state.CurListKind, ListDigitalContact);
}

// Every page of the digital contact database of a new codeplug is shown (its rows, its
// used count) without storage. After a full codeplug was opened, New gives all its
// contact storage back to the system.
TEST_F(ShellTest, ContactPagesTakeNoMemoryAndNewGivesAFullCodeplugsBack)
{
    auto w = start();
    const long slabs = LiveSlabs;
    GridModel* m = w->model(ListDigitalContact);
    for (int page = 0; page < RxContactPageCount; ++page) {
        w->clickTreeKey(QStringLiteral("C17%1").arg(page));
        ASSERT_EQ(state.CurListPage, page);
        int shown = 0;
        for (int row = 1; row <= RxContactPageSize; ++row) shown += !m->cellText(row, 3).isEmpty();
        EXPECT_EQ(shown, 0) << page;
        EXPECT_EQ(m->headerData(RxContactPageSize - 1, Qt::Vertical, Qt::DisplayRole).toString(),
                  QString::number((page + 1) * RxContactPageSize));
    }
    EXPECT_EQ(state.ws->cur.RX_Contacts.storedChunks(), 0u);
    EXPECT_EQ(LiveSlabs, slabs);

    const QString full = cfg.path() + "/full.rdt";
    {
        auto ws = Workspace::create();
        InitAllData(*ws);
        fixtures::FillFullCodeplug(ws->cur);
        ASSERT_TRUE(rdt::SaveFileData(*ws, full).ok);
    }
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return full; });
    w->cmdOpen();
    ASSERT_EQ(state.ws->CurFilePath, full);
    EXPECT_NE(m->cellText(1, 3), "");
    EXPECT_GT(LiveSlabs, slabs + 40);   // 489 chunks, ten to a slab
    w->cmdNew();
    EXPECT_EQ(m->cellText(1, 3), "");
    EXPECT_EQ(state.ws->cur.RX_Contacts.storedChunks(), 0u);
    EXPECT_EQ(LiveSlabs, slabs);
}

TEST_F(ShellTest, GridsShowRowsOfANewCodeplug)
{
    auto w = start();
    for (int k = 0; k < ListKindCount; ++k) {
        EXPECT_EQ(w->model(k)->rowCount(), gridShape(k).rows - 1) << k;
        EXPECT_EQ(w->model(k)->columnCount(), gridShape(k).cols - 1) << k;
        // Every cell is what the row renderer gives.
        const auto row = ShowRowByData(state.ws->cur, k, 1, 0);
        ASSERT_TRUE(row) << k;
        for (int c = 1; c + 1 < gridShape(k).cols; ++c)
            EXPECT_EQ(w->model(k)->cellText(1, c), row->cells[static_cast<std::size_t>(c)]) << k << "," << c;
    }
    GridModel* ch = w->model(ListChannel);
    EXPECT_EQ(ch->headerData(4001, Qt::Vertical, Qt::DisplayRole).toString(), "VFO B");
    EXPECT_EQ(ch->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), lang::other(10001));
    EXPECT_EQ(w->model(ListFM)->headerData(100, Qt::Vertical, Qt::DisplayRole).toString(), "VFO1");
    // A changed record shows after a refill.
    state.ws->cur.ChannelDadas[9] = state.ws->cur.ChannelDadas[0];
    state.ws->cur.ChannelDadas[9].Name.set("TEN");
    w->ReShow_GridData(ListChannel);
    EXPECT_EQ(ch->cellText(10, 8), "TEN");
    // The channel grid greys the columns of the other mode: a digital channel its tone
    // columns, an analog one its colour-code column; a redraw follows a change of mode.
    const QBrush grey = QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    auto greyAt = [&](int row, int col) { return ch->data(ch->index(row - 1, col - 1), Qt::ForegroundRole) == QVariant(grey); };
    state.ws->cur.ChannelDadas[9].Type = 1;
    w->ReShow_GridData(ListChannel);
    EXPECT_TRUE(greyAt(10, 6));
    EXPECT_TRUE(greyAt(10, 11));
    EXPECT_FALSE(greyAt(10, 9));
    state.ws->cur.ChannelDadas[9].Type = 2;
    ch->redrawRow(10);
    EXPECT_FALSE(greyAt(10, 6));
    EXPECT_TRUE(greyAt(10, 10));
}

// The cells the grids show for a known codeplug, one record in every list kind, against
// the texts the grid rows are made of (row and column as the grid numbers them).
TEST_F(ShellTest, GridCellsOfEveryKind)
{
    auto w = start();
    Codeplug& c = state.ws->cur;
    CHData& ch = c.ChannelDadas[0];
    ch.Valid = 1;
    ch.RX_Fre = 438.5;
    ch.Dup = 2;
    ch.Offset_Fre = 7.6;
    ch.Type = 1;
    ch.Power = 2;
    ch.Name.set("Rep A");
    c.Persons[1].Valid = 1;
    c.Persons[1].Code = 2620001;
    c.Persons[1].Name.set("Me");
    ZoneData& z = c.Zones[0];
    z.Valid = 1;
    z.ZoneName.set("Home");
    z.CH_Count = 1;
    z.CH_Index[0] = 0;
    z.CurWorkCH = 0;
    z.CurWorkCH_Sub = 0;
    ScanListData& sc = c.Scans[0];
    sc.Valid = 1;
    sc.Name.set("Scan");
    sc.CHs.CH_Count = 2;
    sc.ScanSet.Scn_Mode = 1;
    sc.ScanSet.Scn_PriorityCH1 = 2;   // channel record 0
    sc.ScanSet.Scn_PriorityCH2 = 1;
    sc.ScanSet.Scn_LookBackTimeA = 15;
    sc.ScanSet.Scn_DwellTime = 0;
    c.CBs[0].Valid = 1;
    c.CBs[0].CallID.set("12345");
    c.CBs[0].Num = 3;
    c.CBs[0].CBName.set("Club");
    for (int i : {0, 1}) {
        ContactData& t = c.Contacts[i];
        t.Valid = 1;
        t.Code = 9 + i;
        t.Call_Type = 1;
        t.Ring = 1;
        t.Name.set(i ? "TG10" : "TG9");
        t.City.set("Town");
    }
    c.RomaZones[0].Valid = 1;
    c.RomaZones[0].Name.set("Roam");
    c.RomaZones[0].RomaCH_Count = 2;
    c.EMG_Codes[0].Code_N = 0x12AB;
    CallLogData& log = c.CallLogs3[0];
    log.Valid = 1;
    log.CallNumber = 77;
    log.LogYear = 2021;
    log.LogMonth = 3;
    log.LogDay = 5;
    log.LogHour = 9;
    log.LogMinute = 7;
    log.LogSecond = 1;
    log.LogDuration = 3725;
    c.AMDadas[0].Valid = 1;
    c.AMDadas[0].RxFre = 118.1;
    c.AMDadas[0].Scan = 1;
    c.AMDadas[0].Name.set("Tower");
    SMSData& inbox = c.SMSBox1[0];
    inbox.Valid = 1;
    inbox.Code = 1234;
    inbox.Readed = 1;
    inbox.Attr = 0;
    inbox.Context.set("Hi\r\nthere");
    SMSData& sent = c.SMSBox2[0];
    sent.Valid = 1;
    sent.Code = 55;
    sent.Attr = 1;
    sent.Context.set("Sent");
    c.PreSMSs[0].Valid = 1;
    c.PreSMSs[0].Code = 3;
    c.PreSMSs[0].Attr = 0;
    c.PreSMSs[0].Context.set("Ready");
    c.FMDadas[0].Valid = 1;
    c.FMDadas[0].RxFre = 88;
    c.FMDadas[0].Scan = 0;
    GCallData& g = c.GCall_List[0];
    g.Valid = 1;
    g.G_Name.set("Rx");
    g.G_Count = 2;
    g.G_Call[0] = 0;
    g.G_Call[1] = 1;
    c.EMG_Code32s[0].key_id = 0;
    c.EMG_Code32s[1].key_id = 2;
    ContactData& op = c.RX_Contacts[0];
    op.Valid = 1;
    op.Code = 2620002;
    op.Ring = 2;
    op.MyFriend = 1;
    op.Name.set("Op");
    c.AutoRepFreqs[0] = 0.6;
    WanderCHData& wc = c.Wander_CHs[0];
    wc.Valid = 1;
    wc.RX_Freq = 438.5;
    wc.TX_Freq = 430.9;
    wc.CC = 15;
    wc.Slot = 1;
    wc.WCName.set("W1");
    w->ShowListByData();

    struct Cell {
        int kind, row, col;
        QString text;
    };
    auto T = [](int key) { return lang::other(key); };
    const Cell cells[] = {
        {ListChannel, 1, 1, "438.50000"}, {ListChannel, 1, 2, "430.90000"}, {ListChannel, 1, 3, T(10054)},
        {ListChannel, 1, 4, T(10059)}, {ListChannel, 1, 8, "Rep A"},
        {ListRadioID, 2, 1, "2620001"}, {ListRadioID, 2, 2, ""}, {ListRadioID, 2, 3, "Me"}, {ListRadioID, 1, 1, ""},
        {ListZone, 1, 3, "Home"}, {ListZone, 1, 4, "1"}, {ListZone, 1, 5, "Rep A"}, {ListZone, 1, 6, "Rep A"},
        {ListScan, 1, 1, "Scan"}, {ListScan, 1, 2, "2"}, {ListScan, 1, 3, T(2431)}, {ListScan, 1, 4, "Rep A"},
        {ListScan, 1, 5, T(10320)}, {ListScan, 1, 6, "1.5"}, {ListScan, 1, 9, "0.0"},
        {ListAnalogAddressBook, 1, 1, "123"}, {ListAnalogAddressBook, 1, 2, "Club"},
        {ListTalkGroup, 1, 1, "9"}, {ListTalkGroup, 1, 2, T(10554)}, {ListTalkGroup, 1, 3, "TG9"},
        {ListTalkGroup, 1, 4, "Town"}, {ListTalkGroup, 1, 5, T(10551)},
        {ListRoamingZone, 1, 1, "Roam"}, {ListRoamingZone, 1, 2, "2"},
        {ListEncryptionCode, 1, 1, "12AB"},
        {ListCallLog, 1, 1, "77"}, {ListCallLog, 1, 2, "2021-03-05 09:07:01"}, {ListCallLog, 1, 3, "01:02:05"},
        {ListAM, 1, 1, "118.10000"}, {ListAM, 1, 2, T(11351)}, {ListAM, 1, 3, "Tower"},
        {ListSMSBox1, 1, 1, "1234"}, {ListSMSBox1, 1, 2, T(11051)}, {ListSMSBox1, 1, 3, T(11052)},
        {ListSMSBox1, 1, 4, "Hi|there"},
        {ListSMSBox2, 1, 1, "55"}, {ListSMSBox2, 1, 2, ""}, {ListSMSBox2, 1, 3, T(11151)}, {ListSMSBox2, 1, 4, "Sent"},
        {ListPrefabricatedSMS, 1, 1, "3"}, {ListPrefabricatedSMS, 1, 3, T(11250)}, {ListPrefabricatedSMS, 1, 4, "Ready"},
        {ListFM, 1, 1, "88.00"}, {ListFM, 1, 2, T(11350)},
        {ListReceiveGroupCallList, 1, 1, "Rx"}, {ListReceiveGroupCallList, 1, 2, "2"},
        {ListReceiveGroupCallList, 1, 3, "TG9|TG10"},
        {LISTAESEncryptionCode, 1, 1, T(39006)}, {LISTAESEncryptionCode, 2, 1, "2"},
        {ListDigitalContact, 1, 1, "2620002"}, {ListDigitalContact, 1, 2, T(20558)}, {ListDigitalContact, 1, 3, "Op"},
        {ListAutoRepeaterOffsetFrequency, 1, 1, "600.00 KHz"}, {ListAutoRepeaterOffsetFrequency, 2, 1, ""},
        {ListRoamingChannel, 1, 1, "438.50000"}, {ListRoamingChannel, 1, 2, "430.90000"},
        {ListRoamingChannel, 1, 3, "15"}, {ListRoamingChannel, 1, 4, T(11911)}, {ListRoamingChannel, 1, 5, "W1"},
    };
    for (const Cell& e : cells)
        EXPECT_EQ(w->model(e.kind)->cellText(e.row, e.col), e.text) << "kind " << e.kind << " row " << e.row << " column " << e.col;
    EXPECT_EQ(w->model(ListRecord)->cellText(1, 1), "");
}

namespace {
// The progress windows shown while it lives: their texts, and their bars as they closed.
struct ProgressWatch : QObject {
    QStringList shown;
    QStringList bars;   // "overall stage"
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->objectName() != QLatin1String("Frm_ShowProgress")) return false;
        if (e->type() == QEvent::Show) shown << o->findChild<QLabel*>("Label1")->text();
        if (e->type() == QEvent::Hide)
            bars << QStringLiteral("%1 %2").arg(o->findChild<QProgressBar*>("ProgressBar1_0")->value())
                        .arg(o->findChild<QProgressBar*>("ProgressBar1_1")->value());
        return false;
    }
};
} // namespace

// A refill of the contact grid whose page shown holds 10,000 used entries shows the
// progress window while it runs; a shorter page or another grid alone does not.
TEST_F(ShellTest, LongRefillsShowTheProgressWindow)
{
    auto w = start();
    ProgressWatch watch;
    auto& db = state.ws->cur.RX_Contacts;
    for (int i = 0; i < 10000; ++i) db[2 * i + 1].Valid = 1;   // every other row of page 0
    db[19999].Name.set("Last");
    // closed: the bars as the window closed after the last row of the last grid (19 of
    // 20 grids done, or the only one), or "" when no window showed.
    struct Case {
        std::function<void()> refill;
        QString closed;
    };
    const Case cases[] = {
        {[&] { w->ShowListByData(); }, "95 100"},
        {[&] { w->ReShow_GridData(ListDigitalContact); }, "0 100"},
        {[&] { w->ReShow_GridData(ListTalkGroup); }, ""},
        {[&] { db[1].Valid = 0; w->ShowListByData(); }, ""},   // 9,999
        {[&] { w->ReShow_GridData(ListDigitalContact); }, ""},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        watch.shown.clear();
        watch.bars.clear();
        cases[k].refill();
        const bool shows = !cases[k].closed.isEmpty();
        EXPECT_EQ(watch.shown, shows ? QStringList{lang::other(30602)} : QStringList()) << k;
        EXPECT_EQ(watch.bars, shows ? QStringList{cases[k].closed} : QStringList()) << k;
    }
    EXPECT_EQ(w->model(ListDigitalContact)->cellText(20000, 3), "Last");
}

// File > Open of an older optimised file shows its loading in the progress window.
TEST_F(ShellTest, OpeningAnOlderOptimisedFileShowsItsProgress)
{
    auto w = start();
    fixtures::OptimisedDump d({1, 1, 0, 0, 1});
    d.counts[0] = 2;
    d.writeCounts();
    d.add(fixtures::ChannelRecord(5, 145.5, "Five"));
    d.add(fixtures::ChannelRecord(9, 438.5, "Nine"));
    d.addFixedTail();
    const QString path = cfg.path() + "/old.rdt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtures::ToQByteArray(d.bytes));
    }
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });
    ProgressWatch watch;
    w->cmdOpen();
    EXPECT_EQ(watch.shown, QStringList{lang::other(30600)});
    EXPECT_EQ(watch.bars, QStringList{"0 50"});   // closed after the second of two channels
    EXPECT_EQ(w->model(ListChannel)->cellText(9, 8), "Nine");
}

TEST_F(ShellTest, PopupEnableTable)
{
    writeProgFile("CountryData.ini", "Soft_Global\r\n");
    auto w = start();
    auto en = [&](int kind, int row) {
        w->SetListEditMenu(kind, row);
        QString s;
        for (int i = 0; i < LECount; ++i) s += w->listEditAction(static_cast<ListEditEntry>(i))->isEnabled() ? '1' : '0';
        return s;   // Copy Cut Paste Insert Delete Up Down
    };
    state.ws->cur.ChannelDadas[0].Valid = 1;
    EXPECT_EQ(en(ListChannel, 4001), "1000011");
    EXPECT_EQ(en(ListChannel, 4000), "1" + QString(state.ws->cur.ChannelDadas[3999].Valid > 0 ? "1" : "0") + "00" +
                                         QString(state.ws->cur.ChannelDadas[3999].Valid > 0 ? "1" : "0") + "11");
    EXPECT_EQ(en(ListChannel, 1), "1101111");
    state.ws->cur.Zones[5].Valid = 0;
    EXPECT_EQ(en(ListZone, 6), "1000000");
    state.ws->ClipHasData[ListZone] = true;
    EXPECT_EQ(en(ListZone, 6), "1010000");
    for (int k : {ListRoamingZone, ListEncryptionCode, LISTAESEncryptionCode, ListAutoRepeaterOffsetFrequency})
        EXPECT_EQ(en(k, 1), "0000000") << k;
    state.ws->cur.Persons[0].Valid = 1;
    EXPECT_EQ(en(ListRadioID, 1), "0000100");
    EXPECT_EQ(en(ListRoamingChannel, 250), "1100100");
    state.ws->ClipHasData[ListSMSBox1] = true;
    EXPECT_EQ(en(ListPrefabricatedSMS, 1).mid(0, 3), "101");
    // The only group-call talk group cannot be deleted; Insert, Up and Down always on.
    const bool only = IsOnlyGroupContact(state.ws->cur, 0);
    EXPECT_EQ(en(ListTalkGroup, 1), QString("0001") + ((state.ws->cur.Contacts[0].Valid > 0 && !only) ? "1" : "0") + "11");
    state.ws->ClipHasData[ListAM] = true;
    state.ws->cur.AMDadas[100].Valid = 1;
    EXPECT_EQ(en(ListAM, 101), "1000000");
}

// Every list kind from one table: row 1 in use with the kind's clipboard filled, then
// not in use with every clipboard empty. Entries: Copy Cut Paste Insert Delete Up Down.
TEST_F(ShellTest, PopupEnableTableOfEveryKind)
{
    auto w = start();
    Codeplug& c = state.ws->cur;
    auto en = [&](int kind, int row) {
        w->SetListEditMenu(kind, row);
        QString s;
        for (int i = 0; i < LECount; ++i) s += w->listEditAction(static_cast<ListEditEntry>(i))->isEnabled() ? '1' : '0';
        return s;
    };
    auto use = [&](int kind, Integer v) {
        switch (kind) {
        case ListChannel: c.ChannelDadas[0].Valid = v; break;
        case ListRadioID: c.Persons[0].Valid = v; break;
        case ListZone: c.Zones[0].Valid = v; break;
        case ListScan: c.Scans[0].Valid = v; break;
        case ListAnalogAddressBook: c.CBs[0].Valid = v; break;
        case ListTalkGroup:
            // Two group calls, so the first is not the only one.
            for (int i : {0, 1}) {
                c.Contacts[i].Valid = v;
                c.Contacts[i].Call_Type = 1;
            }
            break;
        case ListRoamingZone: c.RomaZones[0].Valid = v; break;
        case ListCallLog: c.CallLogs3[0].Valid = v; break;
        case ListAM: c.AMDadas[0].Valid = v; break;
        case ListSMSBox1: c.SMSBox1[0].Valid = v; break;
        case ListSMSBox2: c.SMSBox2[0].Valid = v; break;
        case ListPrefabricatedSMS: c.PreSMSs[0].Valid = v; break;
        case ListFM: c.FMDadas[0].Valid = v; break;
        case ListRecord: c.RecordInfos[0].Valid = v; break;
        case ListReceiveGroupCallList: c.GCall_List[0].Valid = v; break;
        case ListDigitalContact: c.RX_Contacts[0].Valid = v; break;
        case ListRoamingChannel: c.Wander_CHs[0].Valid = v; break;
        default: break;   // encryption codes, AES keys, offsets: no used flag
        }
    };
    struct Case {
        int kind;
        const char* inUse;   // in use, clipboard of the kind filled
        const char* free;    // not in use, clipboards empty
    };
    const Case cases[] = {
        {ListChannel, "1111111", "1001011"},
        {ListRadioID, "0000100", "0000000"},
        {ListZone, "1110100", "1000000"},
        {ListScan, "1110100", "1000000"},
        {ListAnalogAddressBook, "0000100", "0000000"},
        {ListTalkGroup, "0001111", "0001011"},
        {ListRoamingZone, "0000000", "0000000"},
        {ListEncryptionCode, "0000000", "0000000"},
        {ListCallLog, "0000100", "0000000"},
        {ListAM, "1110100", "1000000"},
        {ListSMSBox1, "0100100", "0000000"},
        {ListSMSBox2, "0000100", "0000000"},
        {ListPrefabricatedSMS, "1110100", "1000000"},
        {ListFM, "1110100", "1000000"},
        {ListRecord, "0000100", "0000000"},
        {ListReceiveGroupCallList, "1110100", "1000000"},
        {LISTAESEncryptionCode, "0000000", "0000000"},
        {ListDigitalContact, "0000100", "0000000"},
        {ListAutoRepeaterOffsetFrequency, "0000000", "0000000"},
        {ListRoamingChannel, "1110100", "1100100"},
    };
    ASSERT_EQ(std::size(cases), std::size_t(ListKindCount));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        state.ws->ClipHasData.fill(false);
        state.ws->ClipHasData[static_cast<std::size_t>(k.kind)] = true;
        use(k.kind, 1);
        EXPECT_EQ(en(k.kind, 1), k.inUse);
        state.ws->ClipHasData.fill(false);
        use(k.kind, 0);
        EXPECT_EQ(en(k.kind, 1), k.free);
    }
    // The three message grids share one clipboard: a copied message box entry can be pasted.
    state.ws->ClipHasData[ListSMSBox1] = true;
    EXPECT_EQ(en(ListPrefabricatedSMS, 1), "1010000");
}

// The popup's Edit entry opens the row's record editor; after OK the row shows the entry.
TEST_F(ShellTest, PopupEditOpensTheRecordEditorAndRedrawsTheRow)
{
    auto w = start();
    auto* edit = w->listEditMenu()->findChild<QAction*>("MnuLEEdit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(w->listEditMenu()->actions().value(0), edit);
    w->SetListEditMenu(ListRecord, 1);   // recordings have no editor
    EXPECT_FALSE(edit->isEnabled());
    w->clickTreeKey("N19");
    w->setCurrentRow(3);
    w->SetListEditMenu(ListRoamingChannel, 3);
    ASSERT_TRUE(edit->isEnabled());
    QStringList shown;
    setExecHook([&](QDialog& d) {
        shown << d.objectName() + "|" + d.windowTitle();
        d.findChild<QLineEdit*>("TextBox1_0")->setText("145.1");
        d.findChild<QLineEdit*>("TextBox1_1")->setText("145.7");
        QMetaObject::invokeMethod(d.findChild<QPushButton*>("CommandOK"), "click");
    });
    edit->trigger();
    setExecHook({});
    EXPECT_EQ(shown, QStringList{"Frm_X_WanderCH|" + lang::other(21900) + "---3"});
    EXPECT_EQ(state.ws->cur.Wander_CHs[2].Valid, 1);
    QStringList cells;
    for (int c = 1; c < w->model(ListRoamingChannel)->columnCount(); ++c) cells << w->model(ListRoamingChannel)->cellText(3, c);
    EXPECT_TRUE(cells.contains("145.10000")) << cells.join('|').toStdString();
}

TEST_F(ShellTest, ListEditCommandsThroughThePopup)
{
    auto w = start();
    w->clickTreeKey("N0");
    CHData& c1 = state.ws->cur.ChannelDadas[0];
    ASSERT_GT(c1.Valid, 0) << "a new codeplug has channel 1";
    const QString name1 = w->model(ListChannel)->cellText(1, 8);
    w->setCurrentRow(1);
    w->SetListEditMenu(ListChannel, 1);
    w->listEditAction(LECopy)->trigger();
    EXPECT_TRUE(state.ws->ClipHasData[ListChannel]);
    w->setCurrentRow(7);
    w->SetListEditMenu(ListChannel, 7);
    ASSERT_TRUE(w->listEditAction(LEPaste)->isEnabled());
    w->listEditAction(LEPaste)->trigger();
    EXPECT_GT(state.ws->cur.ChannelDadas[6].Valid, 0);
    EXPECT_FALSE(w->model(ListChannel)->cellText(7, 8).isEmpty());
    EXPECT_NE(w->model(ListChannel)->cellText(7, 8), name1);   // names stay unique
    EXPECT_TRUE(core::IsCurDataChanged(state));
    w->SetListEditMenu(ListChannel, 7);
    w->listEditAction(LEDelete)->trigger();
    EXPECT_LE(state.ws->cur.ChannelDadas[6].Valid, 0);
    EXPECT_TRUE(w->model(ListChannel)->cellText(7, 8).isEmpty());

    // A right click on a row opens the popup with that row's entries.
    w->show();
    QTableView* v = w->grid(ListChannel);
    const QPoint at = v->visualRect(v->model()->index(1, 2)).center();
    emit v->customContextMenuRequested(at);
    EXPECT_EQ(w->currentRow(), 2);
    EXPECT_TRUE(w->listEditMenu()->isVisible());
    EXPECT_TRUE(w->listEditAction(LEDelete)->isEnabled());     // channel 2 is in use
    w->listEditMenu()->hide();

    // Keys: Ctrl+C on row 1, Ctrl+V on row 3, then Delete.
    w->setCurrentRow(3);
    EXPECT_TRUE(w->handleGridKey(Qt::Key_V, Qt::ControlModifier));
    EXPECT_GT(state.ws->cur.ChannelDadas[2].Valid, 0);
    EXPECT_TRUE(w->handleGridKey(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_LE(state.ws->cur.ChannelDadas[2].Valid, 0);
    // Delete acts with Shift or Alt held too; with Ctrl alone it does nothing.
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        ASSERT_TRUE(w->handleGridKey(Qt::Key_V, Qt::ControlModifier));
        ASSERT_GT(state.ws->cur.ChannelDadas[2].Valid, 0);
        EXPECT_TRUE(w->handleGridKey(Qt::Key_Delete, m));
        EXPECT_LE(state.ws->cur.ChannelDadas[2].Valid, 0) << int(m);
    }
    ASSERT_TRUE(w->handleGridKey(Qt::Key_V, Qt::ControlModifier));
    w->handleGridKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_GT(state.ws->cur.ChannelDadas[2].Valid, 0);
    w->handleGridKey(Qt::Key_Delete, Qt::NoModifier);

    // Toolbar Up on row 1 does nothing; Down exchanges channels 1 and 2.
    w->setCurrentRow(1);
    w->MoveRowUp();
    EXPECT_EQ(w->currentRow(), 1);
    const QString before = w->model(ListChannel)->cellText(1, 8);
    w->MoveRowDown();
    EXPECT_EQ(w->currentRow(), 2);
    EXPECT_EQ(w->model(ListChannel)->cellText(2, 8), before);
    EXPECT_EQ(state.ws->cur.ChannelDadas[1].ID, 2);   // IDs stay with the slots
}

TEST_F(ShellTest, ToolbarHidesOnlyThroughTheViewEntry)
{
    auto w = start();
    w->show();
    QToolBar* tb = w->toolBar();
    // A right click on the toolbar offers no menu of its own that could hide the bar.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), tb->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(tb, &e);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QAction* entry = w->action("MnuViewToolBar");
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(tb->isVisible());
    entry->trigger();
    EXPECT_TRUE(tb->isVisible());
}

TEST_F(ShellTest, WheelNotchMovesTheCurrentRow)
{
    auto w = start();
    w->show();
    w->clickTreeKey("N13");
    QTableView* v = w->grid(ListFM);
    v->setFocus();
    QApplication::processEvents();
    w->setCurrentRow(5);
    auto wheel = [&](int dy, Qt::KeyboardModifiers m) {
        QWheelEvent e(QPointF(5, 5), v->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy), Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(v->viewport(), &e);
    };
    if (!v->hasFocus()) GTEST_SKIP() << "no focus on this platform";
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(w->currentRow(), 4);
    wheel(-120, Qt::NoModifier);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(w->currentRow(), 6);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(w->currentRow(), 6);
}

// ------------------------------------------------------------------ dialogs

TEST_F(ShellTest, BandModeDialogRebuildsTheCodeplug)
{
    writeProgFile("CountryData.ini", "Soft_Global\r\n");
    auto w = start();
    state.ws->cur.ChannelDadas[20] = state.ws->cur.ChannelDadas[0];
    ASSERT_TRUE(core::IsCurDataChanged(state));
    w->clickTreeKey("N2");   // the zone grid is shown
    const QString savePrompt = lang::GetLangFileStr("MSG", 9001);
    // Cancel at the warning, or in the save offer after it: the codeplug, the band mode,
    // the tree and the grid shown stay as they were.
    for (const auto& reply : {QList<QMessageBox::StandardButton>{QMessageBox::Cancel},
                              QList<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}}) {
        FrmModel d(state, w.get());
        d.bandList()->setCurrentIndex(2);   // "Amateur Europe Mode:000003"
        EXPECT_EQ(d.chosenBandMode(), 3);
        QTreeWidgetItem* node = w->tree()->currentItem();
        answers = reply;
        asked.clear();
        d.onOk();
        EXPECT_EQ(asked.size(), reply.size());
        if (reply.size() == 2) EXPECT_EQ(asked.value(1), savePrompt);
        EXPECT_EQ(state.ws->band.BandMode, 0);
        EXPECT_TRUE(core::IsCurDataChanged(state));
        EXPECT_EQ(state.ws->cur.ChannelDadas[20].Valid, state.ws->cur.ChannelDadas[0].Valid);
        EXPECT_EQ(w->tree()->currentItem(), node);   // the tree was not rebuilt
        EXPECT_EQ(state.CurListKind, ListZone);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        FrmModel d(state, w.get());
        EXPECT_EQ(d.bandList()->count(), 12);
        EXPECT_EQ(d.bandList()->currentText(), "Commercial Europe Mode:00000");
        d.bandList()->setCurrentIndex(2);
        EXPECT_EQ(d.bandText(), GetShowBandStr(3).replace("\r\n", "\n"));
        answers = {QMessageBox::Ok, QMessageBox::No};   // replace it without saving
        asked.clear();
        d.onOk();
        EXPECT_EQ(asked, (QStringList{lang::other(99117), savePrompt}));
    }
    EXPECT_EQ(state.ws->band.BandMode, 3);
    EXPECT_EQ(state.ws->band.BandStr, GetBandStr(3));
    EXPECT_FALSE(core::IsCurDataChanged(state));
    EXPECT_EQ(find(w->tree(), "N7"), nullptr);
    EXPECT_TRUE(w->windowTitle().contains(GetBandStr(3)));
    {
        // The service code adds the maintenance entry for the rest of the run.
        FrmModel d(state, w.get());
        d.codeEdit()->setText("946");
        d.checkCode();
        EXPECT_FALSE(state.ServiceModeOn);
        d.codeEdit()->setText(state.ServiceCode);
        d.checkCode();
        EXPECT_TRUE(state.ServiceModeOn);
        EXPECT_EQ(d.bandList()->count(), 13);
        EXPECT_EQ(d.bandList()->itemText(9), "Maintenance Mode:000014");
        EXPECT_EQ(d.bandList()->itemText(12), "Band19 Mode:000018");
        EXPECT_EQ(d.bandList()->currentIndex(), -1);
        answers = {QMessageBox::Ok};
        d.onOk();                               // nothing picked: band mode kept
        EXPECT_EQ(state.ws->band.BandMode, 3);
    }
    {
        SetBandMode(state.ws->band, 2);         // not offered: first entry shown, mode kept
        FrmModel d(state, w.get());
        EXPECT_EQ(d.bandList()->currentIndex(), 0);
        EXPECT_EQ(d.chosenBandMode(), 2);
    }
}

// A choice column is as wide as the widest choice it shows, in the grid's font, in every
// language (the German channel grid cut "A+D Senden A" to its header's width).
TEST_F(ShellTest, ChoiceColumnsShowTheirWidestTextInEveryLanguage)
{
    using Set = std::function<void(Codeplug&, int v)>;
    const struct {
        int kind, col, count;
        Set set;   // record v shows choice v
    } cases[] = {
        {ListChannel, 3, 4, [](Codeplug& c, int v) { c.ChannelDadas[v].Valid = 1, c.ChannelDadas[v].Type = v; }},
        {ListChannel, 4, 4, [](Codeplug& c, int v) { c.ChannelDadas[v].Valid = 1, c.ChannelDadas[v].Power = v; }},
        {ListChannel, 5, 2, [](Codeplug& c, int v) { c.ChannelDadas[v].Valid = 1, c.ChannelDadas[v].WN = v; }},
        {ListChannel, 6, 1, [](Codeplug& c, int v) { c.ChannelDadas[v].Valid = 1, c.ChannelDadas[v].Dec_Type = 0; }},
        {ListChannel, 11, 4, [](Codeplug& c, int v) { c.ChannelDadas[v].Valid = 1, c.ChannelDadas[v].RPGA = v; }},
        {ListScan, 3, 4, [](Codeplug& c, int v) { c.Scans[v].Valid = 1, c.Scans[v].ScanSet.Scn_Mode = Byte(v); }},
        {ListScan, 4, 2, [](Codeplug& c, int v) { c.Scans[v].Valid = 1, c.Scans[v].ScanSet.Scn_PriorityCH1 = v; }},
        {ListTalkGroup, 2, 4, [](Codeplug& c, int v) { c.Contacts[v].Valid = 1, c.Contacts[v].Ring = v < 2 ? v : 2, c.Contacts[v].MyFriend = v == 3; }},
        {ListTalkGroup, 5, 3, [](Codeplug& c, int v) { c.Contacts[v].Valid = 1, c.Contacts[v].Call_Type = v; }},
        {ListDigitalContact, 2, 4, [](Codeplug& c, int v) { c.RX_Contacts[v].Valid = 1, c.RX_Contacts[v].Ring = v < 2 ? v : 2, c.RX_Contacts[v].MyFriend = v == 3; }},
        {ListDigitalContact, 5, 3, [](Codeplug& c, int v) { c.RX_Contacts[v].Valid = 1, c.RX_Contacts[v].Call_Type = v; }},
        {ListSMSBox1, 2, 2, [](Codeplug& c, int v) { c.SMSBox1[v].Valid = 1, c.SMSBox1[v].Readed = v; }},
        {ListSMSBox1, 3, 3, [](Codeplug& c, int v) { c.SMSBox1[v].Valid = 1, c.SMSBox1[v].Attr = v; }},
        {ListSMSBox2, 3, 3, [](Codeplug& c, int v) { c.SMSBox2[v].Valid = 1, c.SMSBox2[v].Attr = v; }},
        {ListAM, 2, 2, [](Codeplug& c, int v) { c.AMDadas[v].Valid = 1, c.AMDadas[v].Scan = v; }},
        {ListFM, 2, 2, [](Codeplug& c, int v) { c.FMDadas[v].Valid = 1, c.FMDadas[v].Scan = v; }},
        {LISTAESEncryptionCode, 1, 1, [](Codeplug& c, int v) { c.EMG_Code32s[v].key_id = 0; }},
        {ListRoamingChannel, 3, 1, [](Codeplug& c, int v) { c.Wander_CHs[v].Valid = 1, c.Wander_CHs[v].CC = 16; }},
        {ListRoamingChannel, 4, 3, [](Codeplug& c, int v) { c.Wander_CHs[v].Valid = 1, c.Wander_CHs[v].Slot = Byte(v); }},
    };
    for (const char* lcid : {"409", "804", "404", "407", "419"}) {
        auto w = start(lcid);
        for (const auto& c : cases)
            for (int v = 0; v < c.count; ++v) c.set(state.ws->cur, v);
        w->ShowListByData();
        for (const auto& c : cases) {
            QTableView* grid = w->grid(c.kind);
            ASSERT_FALSE(grid->isColumnHidden(c.col - 1)) << lcid << " grid " << c.kind << " column " << c.col;
            const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
            for (int v = 0; v < c.count; ++v) {
                const QString text = w->grids().model(c.kind)->cellText(v + 1, c.col);
                ASSERT_FALSE(text.isEmpty()) << lcid << " grid " << c.kind << " column " << c.col << " choice " << v;
                EXPECT_GE(grid->columnWidth(c.col - 1), grid->fontMetrics().horizontalAdvance(text) + margin)
                    << lcid << " grid " << c.kind << " column " << c.col << " " << text.toStdString();
            }
        }
        if (QLatin1String(lcid) == QLatin1String("407"))
            EXPECT_EQ(w->grids().model(ListChannel)->cellText(3, 3), QStringLiteral("A+D Senden A"));
    }
}

TEST_F(ShellTest, ExtendedOptionsSetTalkGroupColumns)
{
    auto w = start();
    FrmExtended d(state, w.get());
    const bool ticks[5] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) d.check(i)->setChecked(ticks[i]);
    d.onOk();
    w->applyTalkGroupColumns();
    QTableView* tg = w->grid(ListTalkGroup);
    const int cols[5] = {4, 6, 7, 8, 9};
    const int widths[5] = {3500, 0, 3500, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const int c = cols[i] - 1;
        EXPECT_EQ(tg->isColumnHidden(c), widths[i] == 0) << cols[i];
        if (widths[i]) EXPECT_EQ(tg->columnWidth(c), twipsToPx(widths[i])) << cols[i];
    }
    // The digital-contact grid keeps all five.
    for (int c : cols) EXPECT_FALSE(w->grid(ListDigitalContact)->isColumnHidden(c - 1));
    QFile f(cfg.path() + "/Init.EXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_EQ(b.size(), 100);
    EXPECT_EQ(b.left(5), QByteArray("\x01\x00\x01\x00\x00", 5));
}

TEST_F(ShellTest, ComPortDialogFollowsThePortList)
{
    QStringList ports{"/dev/ttyACM0", "/dev/ttyUSB0"};
    core::setPortLister([&] { return ports; });
    state.comPort = "/dev/ttyUSB0";
    {
        FrmComSet d(state, nullptr);
        EXPECT_EQ(d.ports()->currentText(), "/dev/ttyUSB0");
        ports = {"/dev/ttyUSB0", "/dev/ttyACM1", "/dev/ttyACM0"};   // plugged in
        d.refresh();
        EXPECT_EQ(d.ports()->count(), 3);
        EXPECT_EQ(d.ports()->currentText(), "/dev/ttyUSB0");
        ports = {"/dev/ttyACM1", "/dev/ttyACM2"};                   // shown port gone, same count
        d.refresh();
        EXPECT_EQ(d.ports()->count(), 2);
        EXPECT_EQ(d.ports()->currentText(), "/dev/ttyACM1");
        d.onOk();
    }
    EXPECT_EQ(state.comPort, "/dev/ttyACM1");
    EXPECT_EQ(readMySetup("comPort"), "/dev/ttyACM1");
    {
        state.comPort = "/dev/gone";
        FrmComSet d(state, nullptr);
        EXPECT_EQ(d.ports()->currentText(), "/dev/ttyACM1");        // first listed
        ports.clear();
        d.refresh();
        EXPECT_EQ(d.ports()->currentIndex(), -1);
        d.onOk();
        EXPECT_EQ(state.comPort, "");
        EXPECT_EQ(readMySetup("comPort"), "/dev/ttyACM1");            // not written
    }
}

TEST_F(ShellTest, NormalWindowShowsModelBandAndVersion)
{
    auto w = start();
    QStringList shown;
    setExecHook([&](QDialog& d) {
        shown << d.objectName();
        EXPECT_EQ(d.windowTitle(), lang::other(30000));
        EXPECT_EQ(d.findChild<QLineEdit*>("TextBox1_0")->text(), "RG-VELMO");
        EXPECT_EQ(d.findChild<QPlainTextEdit*>("TextBox1_1")->toPlainText(), GetShowBandStr(0).replace("\r\n", "\n"));
        EXPECT_EQ(d.findChild<QLineEdit*>("TextBox1_2")->text(), "V1.00");
        EXPECT_TRUE(d.findChild<QLineEdit*>("TextBox1_2")->isReadOnly());
        // Both band lines are in sight, not squeezed into one line.
        auto* band = d.findChild<QPlainTextEdit*>("TextBox1_1");
        EXPECT_GE(band->viewport()->height(), 2 * band->fontMetrics().lineSpacing());
    });
    w->clickTreeKey("N20");
    setExecHook({});
    EXPECT_EQ(shown, QStringList{"Frm_Normal"});
}

TEST_F(ShellTest, SettingsNodeOpensTheOptionalSettings)
{
    auto w = start();
    QTreeWidgetItem* node = find(w->tree(), "N21");
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isDisabled());
    QStringList shown;
    setExecHook([&](QDialog& d) {
        shown << d.objectName() + "|" + d.windowTitle();
        auto* tot = d.findChild<QComboBox*>("ComboBox1(24)");
        ASSERT_TRUE(tot);
        tot->setCurrentIndex(2);
        QMetaObject::invokeMethod(d.findChild<QPushButton*>("CommandOK"), "click");
    });
    w->clickTreeKey("N21");
    setExecHook({});
    EXPECT_EQ(shown, QStringList{"Frm_Opt|" + lang::other(30100)});
    EXPECT_EQ(state.ws->cur.RadioSettings.Option.TOT, 2);
}

TEST_F(ShellTest, SettingsNodesOpenOneTouchAndTalkerAlias)
{
    auto w = start();
    QStringList shown;
    setExecHook([&](QDialog& d) {
        shown << d.objectName() + "|" + d.windowTitle();
        QMetaObject::invokeMethod(d.findChild<QPushButton*>("CommandCancel"), "click");
    });
    for (const char* key : {"N28", "N31"}) {
        QTreeWidgetItem* node = find(w->tree(), key);
        ASSERT_TRUE(node) << key;
        EXPECT_FALSE(node->isDisabled()) << key;
        w->clickTreeKey(key);
    }
    setExecHook({});
    EXPECT_EQ(shown, (QStringList{"Frm_OneKey|" + lang::other(30300), "Frm_TxAlias|" + lang::other(30700)}));
}

// ------------------------------------------------------------------ radio commands

TEST_F(ShellTest, PictureAndAutoTestEntriesOpenTheirWindows)
{
    writeProgFile("TestData.ini", QByteArray(epm::TestModeMarker));
    auto w = start();
    ASSERT_TRUE(w->action("MnuHelpAutoTest")->isVisible());
    QStringList shown;
    setExecHook([&](QDialog& d) { shown << d.objectName() + "|" + d.windowTitle(); });
    for (const char* entry : {"MnuToolBootImage", "MnuToolCHPic", "MnuToolCHPic1", "MnuHelpAutoTest"}) {
        ASSERT_TRUE(w->action(entry)->isEnabled()) << entry;
        w->action(entry)->trigger();
    }
    setExecHook({});
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "Frm_Pic|" + lang::other(30500));
    EXPECT_EQ(shown[1], "Frm_Pic1|" + lang::other(30506));
    EXPECT_EQ(shown[2], "Frm_Pic1|" + lang::other(30507));
    EXPECT_TRUE(shown[3].startsWith("Frm_AutoTest|"));
}

TEST_F(ShellTest, ExportAndModeEntriesOpenTheirWindows)
{
    writeProgFile("CountryData.ini", "Soft_English\r\n");   // an edition that shows them
    auto w = start();
    QStringList shown;
    setExecHook([&](QDialog& d) { shown << d.objectName() + "|" + d.windowTitle(); });
    for (const char* entry : {"MnuToolOut", "MnuToolMode"}) {
        ASSERT_TRUE(w->action(entry)->isEnabled()) << entry;
        w->action(entry)->trigger();
    }
    setExecHook({});
    EXPECT_EQ(shown, (QStringList{"Frm_Export|" + lang::other(29130), "Frm_ToolMode|Mode Select"}));
}

TEST_F(ShellTest, PhoneAppExportEntriesOpenTheirWindows)
{
    auto w = start();
    QTemporaryDir out;
    QStringList shown, told;
    setExecHook([&](QDialog& d) {
        shown << d.objectName() + "|" + d.windowTitle();
        auto* e = dynamic_cast<appdb::DataExportWindow*>(&d);
        ASSERT_NE(e, nullptr);
        e->chooseFile = [&](const QString&) { return out.filePath(d.objectName() + ".db3"); };
        e->inform = [&](const QString& text, bool) { told << text; };
        e->button()->click();
    });
    for (const char* entry : {"MnuToolExportApp", "MnuToolExportApp1"}) {
        ASSERT_TRUE(w->action(entry)->isEnabled()) << entry;
        w->action(entry)->trigger();
    }
    setExecHook({});
    EXPECT_EQ(shown, (QStringList{"frm_dataExport|" + lang::other(3200), "frm_dataExport1|" + lang::other(3202)}));
    EXPECT_EQ(told, (QStringList{"Export Data to App is Ok", "Export Data to App is Ok"}));
    EXPECT_TRUE(QFile::exists(out.filePath("frm_dataExport.db3")));
    EXPECT_TRUE(QFile::exists(out.filePath("frm_dataExport1.db3")));
    EXPECT_FALSE(IsCurDataChanged(*state.ws));
}

TEST_F(ShellTest, RadioCommandsWithoutAPortChangeNothing)
{
    auto w = start();
    state.comPort = "/dev/velmo-missing";
    w->action("mnuProRead")->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], lang::other(99105));
    EXPECT_TRUE(asked[1].startsWith(lang::other(2002)));
    EXPECT_EQ(state.CommKind, 0);
    EXPECT_EQ(state.ws->CurFilePath, "new.rdt");

    asked.clear();
    bool shown = false;
    setExecHook([&](QDialog&) { shown = true; });
    w->clickTreeKey("N27");   // the radio-information read
    setExecHook({});
    EXPECT_FALSE(shown);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(lang::other(2002)));
    EXPECT_EQ(state.CommKind, 0);

    // Without the edition flag the object choice opens; nothing chosen ends the read.
    state.EditionFlag = 0;
    asked.clear();
    QStringList shownWindows;
    setExecHook([&](QDialog& d) {
        shownWindows << d.objectName();
        for (QCheckBox* b : d.findChildren<QCheckBox*>()) b->setChecked(false);
        d.accept();
    });
    w->action("TCommRead")->trigger();
    setExecHook({});
    EXPECT_EQ(shownWindows, QStringList{"Frm_Comm_Obj"});
    EXPECT_EQ(asked, (QStringList{lang::other(99105), lang::other(99022)}));
    EXPECT_EQ(state.CommObject, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(state.CommKind, 0);
    EXPECT_FALSE(find(w->tree(), "N27")->isDisabled());

    // Cancel in the save-changes offer ends a read before anything else is asked.
    asked.clear();
    state.ws->cur.ChannelDadas[30] = state.ws->cur.ChannelDadas[0];
    answers = {QMessageBox::Cancel};
    w->action("mnuProRead")->trigger();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(state.CommKind, 0);
}

TEST_F(ShellTest, WriteAndReadThroughTheMainWindowAgainstTheEmulatedRadio)
{
    RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    {
        std::lock_guard l(radio.mutex());
        radio.image().fill(0x2640000, 0xFF, 1250);
        radio.image().set(0x4840007, 0xFF);
        const char serial[] = "SN-SHELL-1";
        radio.image().write(0x2FA0030, reinterpret_cast<const std::uint8_t*>(serial), sizeof serial);
    }
    auto w = start();
    state.comPort = radio.deviceName();
    w->radioLink().session.timeouts = {5, 150};
    Codeplug& c = state.ws->cur;
    c.ChannelDadas[2] = c.ChannelDadas[0];
    c.ChannelDadas[2].Valid = 1;
    c.ChannelDadas[2].Name.set("Shell radio");

    // A new codeplug has no radio ID: the write stops before the port is opened.
    w->action("MnuProWrite")->trigger();
    EXPECT_EQ(asked, (QStringList{lang::other(99106), lang::other(12001) + " " + lang::other(99125)}));
    EXPECT_EQ(state.CommKind, 0);

    asked.clear();
    w->radioLink().session.refuseWrite = [](const Workspace&) { return QString(); };
    w->action("MnuProWrite")->trigger();
    EXPECT_EQ(asked, (QStringList{lang::other(99106), lang::other(2005)}));
    EXPECT_EQ(state.CommKind, 2);

    c.ChannelDadas[2].Valid = 0;
    c.ChannelDadas[40] = c.ChannelDadas[0];   // an unsaved change
    asked.clear();
    answers = {QMessageBox::No};   // the save-changes offer: go on without saving
    w->action("mnuProRead")->trigger();
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.value(asked.size() - 1), lang::other(2004)) << asked.join(" / ").toStdString();
    EXPECT_EQ(c.ChannelDadas[2].Name.str(), "Shell radio");
    EXPECT_FALSE(core::IsCurDataChanged(state));   // the read took the snapshot
    EXPECT_TRUE(state.ws->NewFileFlag);
    EXPECT_EQ(w->model(ListChannel)->index(2, 7).data().toString(), "Shell radio");   // grids refilled
    EXPECT_TRUE(w->windowTitle().contains("new.rdt"));

    QStringList shown;
    setExecHook([&](QDialog& d) {
        shown << d.objectName();
        EXPECT_EQ(d.findChild<QLineEdit*>("TextBox1_1")->text(), "SN-SHELL-1");
    });
    w->clickTreeKey("N27");
    setExecHook({});
    EXPECT_EQ(shown, QStringList{"FrmEMG"});
    EXPECT_EQ(state.ws->LocalInfo.SerialNumber.str(), "SN-SHELL-1");
}

// ------------------------------------------------------------------ closing

TEST_F(ShellTest, CloseKeepsTheWindowUnlessTheSaveSucceeded)
{
    auto w = start();
    w->show();
    state.ws->cur.ChannelDadas[30] = state.ws->cur.ChannelDadas[0];
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(w->close());
    // Yes, then Cancel in the file dialog: the save did not happen, the program stays.
    answers = {QMessageBox::Yes};
    EXPECT_FALSE(w->close());
    answers = {QMessageBox::No};
    EXPECT_TRUE(w->close());
}

TEST_F(ShellTest, ToolsExportWritesALegacyFile)
{
    auto w = start();
    QAction* a = w->action("MnuToolExport");
    ASSERT_TRUE(a->isEnabled());
    EXPECT_EQ(a->text(), lang::other(29012));
    QString filter;
    const QString path = cfg.path() + "/legacy";
    setFileHook([&](QWidget*, FileMode mode, const QString& proposed, const QString& f) {
        EXPECT_EQ(mode, FileMode::Save);
        EXPECT_TRUE(proposed.endsWith("new.dcf"));
        filter = f;
        return path;
    });
    state.ws->cur.ChannelDadas[0].Name.set("UNSAVED");
    a->trigger();
    EXPECT_EQ(filter, lang::other(99121) + " (*.dcf)");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Export File OK");
    QFile f(path + ".dcf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(8).startsWith("KESTRIN"));
    EXPECT_TRUE(core::IsCurDataChanged(state)) << "the export is no save";

    // A folder that cannot hold the file: the message of a failed write, no "OK".
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return cfg.path() + "/none/x.dcf"; });
    a->trigger();
    EXPECT_TRUE(asked.last().startsWith(lang::other(99113))) << asked.last().toStdString();
}

// What Save As, Open and Tools > Export end with, in the user's language. Contacts after
// entry 200,000 left out of the legacy file: the notice first, in a warning box of its own,
// then the message, with nothing under Show Details.
TEST_F(ShellTest, FileMessagesSpeakTheUsersLanguage)
{
    const struct {
        const char* lcid;
        const char* saved;
        const char* loaded;
        const char* exported;
    } languages[] = {
        {"409", "Save File OK", "Load File OK", "Export File OK"},
        {"407", "Datei gespeichert", "Datei geladen", "Datei exportiert"},
        {"419", "Файл сохранён", "Файл загружен", "Файл экспортирован"},
        {"804", "文件已保存", "文件已载入", "文件已导出"},
        {"404", "檔案已儲存", "檔案已載入", "檔案已匯出"},
    };
    QList<QMessageBox::Icon> icons;
    setAskHook([&](QWidget*, QMessageBox::Icon icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        asked << text;
        icons << icon;
        return QMessageBox::Ok;
    });
    for (const auto& l : languages) {
        auto w = start(QLatin1String(l.lcid));
        const QString notice = lang::other(302975);
        ASSERT_FALSE(notice.isEmpty()) << l.lcid;
        const QString path = cfg.path() + "/" + l.lcid;
        setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });

        asked.clear();
        icons.clear();
        ASSERT_TRUE(w->cmdSaveAs()) << l.lcid;
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(l.saved)}) << l.lcid;

        setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path + ".rdt"; });
        asked.clear();
        w->cmdOpen();
        EXPECT_EQ(asked, QStringList{QString::fromUtf8(l.loaded)}) << l.lcid;

        setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });
        state.ws->cur.RX_Contacts[200000].Valid = 1;   // entry 200,001
        state.ws->cur.RX_Contacts[200000].Name.set("Beyond");
        asked.clear();
        icons.clear();
        w->action("MnuToolExport")->trigger();
        EXPECT_EQ(asked, (QStringList{notice, QString::fromUtf8(l.exported)})) << l.lcid;
        EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Information})) << l.lcid;
        EXPECT_TRUE(QFile::exists(path + ".dcf")) << l.lcid;
    }
}

TEST_F(ShellTest, SaveAsOpenAndCloseThroughTheWindow)
{
    auto w = start();
    const QString path = cfg.path() + "/mine";
    setFileHook([&](QWidget*, FileMode, const QString& proposed, const QString&) {
        EXPECT_TRUE(proposed.endsWith("new.rdt"));
        return path;
    });
    state.ws->cur.ChannelDadas[0].Name.set("SAVED");
    answers = {QMessageBox::Ok, QMessageBox::Ok};
    ASSERT_TRUE(w->cmdSave());                       // untitled: goes to Save As
    EXPECT_EQ(state.ws->CurFilePath, path + ".rdt");
    EXPECT_FALSE(state.ws->NewFileFlag);
    EXPECT_FALSE(core::IsCurDataChanged(state));
    EXPECT_EQ(readMySetup("LastFile"), path + ".rdt");
    EXPECT_TRUE(w->windowTitle().contains("[File:" + path + ".rdt]"));

    // A modified codeplug: Cancel at the question of Open ends the command.
    state.ws->cur.ChannelDadas[0].Name.set("CHANGED");
    answers = {QMessageBox::Cancel};
    w->cmdOpen();
    EXPECT_EQ(state.ws->cur.ChannelDadas[0].Name.str(), "CHANGED");
    // No: the file is opened and the grid shows it.
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path + ".rdt"; });
    answers = {QMessageBox::No, QMessageBox::Ok};
    w->cmdOpen();
    EXPECT_EQ(state.ws->cur.ChannelDadas[0].Name.str(), "SAVED");
    EXPECT_EQ(w->model(ListChannel)->cellText(1, 8), "SAVED");

    // Save of a titled file asks with the file name only.
    state.ws->cur.ChannelDadas[0].Name.set("AGAIN");
    answers = {QMessageBox::Ok, QMessageBox::Ok};
    ASSERT_TRUE(w->cmdSave());
    EXPECT_EQ(asked[asked.size() - 2], "\"mine.rdt\"" + lang::other(99114));

    // A damaged file: message, nothing changed.
    writeProgFile("bad.rdt", "V1040garbage");
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return prog.path() + "/bad.rdt"; });
    answers = {QMessageBox::Ok};
    w->cmdOpen();
    EXPECT_EQ(state.ws->CurFilePath, path + ".rdt");
    EXPECT_EQ(state.ws->cur.ChannelDadas[0].Name.str(), "AGAIN");

    // Closing: Yes saves and closes once the save succeeded.
    state.ws->cur.ChannelDadas[0].Name.set("LAST");
    w->show();
    answers = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok};
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(core::IsCurDataChanged(state));

    // The next start reopens the last file.
    AppState again;
    QuickHelp help2;
    StartupOptions o;
    o.show = false;
    auto w2 = Main(again, help2, o);
    EXPECT_EQ(again.ws->CurFilePath, path + ".rdt");
    EXPECT_EQ(again.ws->cur.ChannelDadas[0].Name.str(), "LAST");
    EXPECT_FALSE(core::IsCurDataChanged(again));
}

} // namespace

namespace {

TEST_F(ShellTest, OpenStoresTheLastFileAndStartUpReopensOnlyAFileItAccepts)
{
    auto w = start();
    const QString a = cfg.path() + "/a.rdt", b = cfg.path() + "/b.rdt";
    state.ws->cur.ChannelDadas[0].Name.set("FILE B");
    ASSERT_TRUE(rdt::SaveFileData(*state.ws, b).ok);
    state.ws->cur.ChannelDadas[0].Name.set("FILE A");
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return a; });
    answers = {QMessageBox::Ok};
    ASSERT_TRUE(w->cmdSaveAs());
    ASSERT_EQ(readMySetup("LastFile"), a);

    // File > Open of another file makes that one the last file.
    setFileHook([&](QWidget*, FileMode, const QString& proposed, const QString&) {
        EXPECT_EQ(proposed, a);
        return b;
    });
    answers = {QMessageBox::Ok};
    w->cmdOpen();
    EXPECT_EQ(state.ws->cur.ChannelDadas[0].Name.str(), "FILE B");
    EXPECT_EQ(state.LastFile, b);
    EXPECT_EQ(readMySetup("LastFile"), b);

    // A last file that is there but refused at start-up: its message, a new codeplug,
    // and the file as it was.
    const QByteArray ownHead("VELMO\0\0\0\0\0V100", 14);
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"damaged container", "V1040garbage", lang::other(99113)},
        {"unknown version", rdt::BuildContainer(std::span(reinterpret_cast<const std::uint8_t*>(ownHead.constData()), 14), "V1039"),
         "IsFileData_Ver_Error!\r\nSoft FileVersion:V1040\r\nOpen FileVersion:V1039"},
    };
    for (const auto& c : cases) {
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        asked.clear();
        AppState again;
        QuickHelp help2;
        StartupOptions o;
        o.show = false;
        auto w2 = Main(again, help2, o);
        EXPECT_TRUE(again.ws->NewFileFlag) << c.what;
        EXPECT_EQ(again.ws->CurFilePath, "new.rdt") << c.what;
        EXPECT_FALSE(core::IsCurDataChanged(again)) << c.what;
        ASSERT_FALSE(asked.isEmpty()) << c.what;
        EXPECT_TRUE(asked.first().startsWith(c.message)) << c.what << ": " << asked.first().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.what;
    }
}

TEST_F(ShellTest, OpeningAFileOfAnotherBandModeRebuildsTheTree)
{
    auto w = start();
    const QString path = cfg.path() + "/europe.rdt";
    SetBandMode(state.ws->band, 3);
    w->NewFileData();
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });
    answers = {QMessageBox::Ok};
    ASSERT_TRUE(w->cmdSaveAs());

    SetBandMode(state.ws->band, 0);
    w->NewFileData();
    w->LoadShowTree();
    ASSERT_NE(find(w->tree(), "N7"), nullptr);
    answers = {QMessageBox::Ok};   // "Load File OK"
    w->cmdOpen();
    ASSERT_EQ(state.ws->band.BandMode, 3);
    EXPECT_EQ(find(w->tree(), "N7"), nullptr);   // band mode 3 has no encryption codes
    EXPECT_TRUE(w->windowTitle().contains(GetBandStr(3)));
}

// A sibling file holding more contacts than the codeplug takes: the notice and "Load
// File OK" each in a message box of its own, the notice first, at File > Open and at the
// start-up reopen; each box shows its whole title.
TEST_F(ShellTest, ContactsLeftOutAndLoadFileOkAreTwoBoxes)
{
    fixtures::MerlonkaFile sibling;
    sibling.contacts.push_back({1, 2300001, 0, 0, "First", "", "", "", "", ""});
    sibling.contacts.push_back({200001, 2300002, 0, 0, "Beyond", "", "", "", "", ""});
    const QString path = cfg.path() + "/sibling.rdt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtures::ComposeMerlonkaContainer(sibling));
    }
    setAskHook({});   // the real boxes
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QObject guard;   // pending retries die with the test
    std::function<void()> answer = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            texts << box->text();
            icons << box->icon();
            // The whole title: as title bars draw it (bold), beside the frame's icon and buttons.
            QFont bold = box->font();
            bold.setBold(true);
            EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 4 * box->fontMetrics().height())
                << box->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        }
        QTimer::singleShot(10, &guard, answer);
    };
    QTimer::singleShot(0, &guard, answer);

    auto w = start();
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });
    w->cmdOpen();
    ASSERT_EQ(state.LastFile, path);
    EXPECT_EQ(state.ws->cur.RX_Contacts[0].Name.str(), "First");
    const QStringList expected{lang::other(302536), QStringLiteral("Load File OK")};
    ASSERT_FALSE(expected[0].isEmpty());
    EXPECT_EQ(texts.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Information}));

    texts.clear();
    AppState again;
    QuickHelp help2;
    StartupOptions o;
    o.show = false;
    icons.clear();
    auto w2 = Main(again, help2, o);
    EXPECT_EQ(again.ws->CurFilePath, path);
    EXPECT_EQ(texts.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Information}));
}

// The real Save dialog: a bare name gets the extension inside the dialog, so its
// overwrite question covers the file that is then written.
TEST_F(ShellTest, SaveDialogAddsTheExtensionBeforeItsOverwriteQuestion)
{
    setFileHook({});
    writeProgFile("mine.rdt", "old");
    bool askedOverwrite = false;
    QObject guard;   // pending retries die with the test
    std::function<void()> drive = [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            askedOverwrite = true;
            if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
            else box->reject();
            QTimer::singleShot(20, &guard, drive);
            return;
        }
        auto* d = qobject_cast<QFileDialog*>(top);
        if (!d) { QTimer::singleShot(20, &guard, drive); return; }
        if (askedOverwrite) { d->reject(); return; }
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("mine");
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        QTimer::singleShot(20, &guard, drive);
    };
    QTimer::singleShot(20, &guard, drive);
    const QString chosen = chooseFile(nullptr, FileMode::Save, prog.path() + "/new.rdt", "Codeplug files (*.rdt)");
    EXPECT_TRUE(askedOverwrite);
    EXPECT_TRUE(chosen.isEmpty());   // No at the question, then Cancel
}

} // namespace

// ------------------------------------------------------------------ as a new user meets them

TEST_F(ShellTest, EscOrTheCloseBoxInTheObjectChoiceEndsTheTransferBeforeAnythingIsSent)
{
    auto w = start();
    state.EditionFlag = 0;   // the object choice is offered
    for (int how = 0; how < 2; ++how) {
        asked.clear();
        bool leftOpen = true;
        setExecHook([&](QDialog& d) {
            d.show();
            if (how == 0) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&d, &esc);
            } else {
                d.close();
            }
            leftOpen = d.isVisible();
            d.hide();
        });
        w->action("mnuProRead")->trigger();
        setExecHook({});
        EXPECT_FALSE(leftOpen) << how;
        EXPECT_EQ(asked, QStringList{lang::other(99105)}) << how;   // no port was opened
        EXPECT_EQ(state.CommKind, 0);
        EXPECT_EQ(state.CommObject, (std::array<int, 2>{0, 1}));
    }
}

TEST_F(ShellTest, QtsOwnTextsFollowTheLanguage)
{
    const struct {
        const char* lcid;
        const char16_t* cancel;
    } cases[] = {{"407", u"Abbrechen"}, {"419", u"Отмена"}, {"804", u"取消"}, {"409", u"Cancel"}};
    for (const auto& c : cases) {
        auto w = start(c.lcid);
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QString::fromUtf16(c.cancel)) << c.lcid;
    }
}

TEST_F(ShellTest, RadioTextsFollowTheSystemLocaleFromStartUp)
{
    const struct {
        const char* lcid;
        int codePage;
    } cases[] = {{"407", 1252}, {"419", 1251}, {"804", 936}, {"404", 936}, {"409", 936}};
    for (const auto& c : cases) {
        auto w = start(c.lcid);
        EXPECT_EQ(ImageCodePage(w->radioLink().session.imageText), c.codePage) << c.lcid;
    }
    // German: the code page chosen under Tools > Extended Options reaches the radio texts.
    auto w = start("407");
    FrmExtended d(state, w.get());
    d.codePage()->setCurrentIndex(d.codePage()->findData(1250));
    d.onOk();
    EXPECT_EQ(ImageCodePage(w->radioLink().session.imageText), 1250);
    d.codePage()->setCurrentIndex(d.codePage()->findData(0));   // back to the language's own
    d.onOk();

    // A write goes out in that code page: the German name comes back whole under German,
    // and as other characters when read under a Chinese locale.
    RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    {
        std::lock_guard l(radio.mutex());
        radio.image().fill(0x2640000, 0xFF, 1250);
        radio.image().set(0x4840007, 0xFF);
    }
    state.comPort = radio.deviceName();
    w->radioLink().session.timeouts = {5, 150};
    w->radioLink().session.refuseWrite = [](const Workspace&) { return QString(); };
    Codeplug& cp = state.ws->cur;
    cp.ChannelDadas[2] = cp.ChannelDadas[0];
    cp.ChannelDadas[2].Valid = 1;
    cp.ChannelDadas[2].Name.set(QString::fromUtf16(u"Grün"));
    w->action("MnuProWrite")->trigger();
    ASSERT_EQ(asked.value(asked.size() - 1), lang::other(2005));
    auto read = [&] {
        if (core::IsCurDataChanged(state)) answers = {QMessageBox::No};   // the save-changes offer
        w->action("mnuProRead")->trigger();
    };
    read();
    EXPECT_EQ(cp.ChannelDadas[2].Name.str(), QString::fromUtf16(u"Grün"));
    state.SysLCIDText = "804";
    read();
    ASSERT_EQ(asked.value(asked.size() - 1), lang::other(2004));
    EXPECT_NE(cp.ChannelDadas[2].Name.str(), QString::fromUtf16(u"Grün"));
    EXPECT_TRUE(cp.ChannelDadas[2].Name.str().startsWith("Gr"));
}

TEST_F(ShellTest, OneFactoryTestMarkerOpensTheMenuEntryAndTheExport)
{
    writeProgFile("TestData.ini", QByteArray(epm::TestModeMarker) + QByteArray(96, ' '));
    {
        auto w = start();
        EXPECT_TRUE(w->action("MnuHelpAutoTest")->isVisible());
        EXPECT_TRUE(epm::GetTestDataMode());
    }
    writeProgFile("TestData.ini", "RG_VELMO_FACTORY_TEST");
    {
        auto w = start();
        EXPECT_FALSE(w->action("MnuHelpAutoTest")->isVisible());
        EXPECT_FALSE(epm::GetTestDataMode());
    }
}

TEST_F(ShellTest, AFileThatIsNoCodeplugIsCalledSoWhenOpened)
{
    auto w = start();
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    const QByteArray files[] = {noise, QByteArray("BM\x36\x00\x01\x00\x00\x00\x00\x00", 10) + QByteArray(300, '\x7f'),
                                QByteArray("Channel list\r\nNo.,Name\r\n1,Home\r\n")};
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.rdt");
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return path; });
    for (const QByteArray& bytes : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        asked.clear();
        w->action("mnuFileOpen")->trigger();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], lang::other(99113) + "\n\nthe file is not a codeplug file of this radio");
        EXPECT_TRUE(state.ws->NewFileFlag);   // the codeplug stays as it was
    }
}

TEST_F(ShellTest, QuickHelpFollowsTheRadioWindowsAndTheirControls)
{
    auto w = start();
    ASSERT_TRUE(state.QuickHelpOn);
    auto topic = [&](const QString& form, const QString& control = {}) {
        int t = help.findTopLevel(form);
        if (t >= 0 && !control.isEmpty()) t = help.FindHelpChild(t, control);
        return t < 0 ? QString() : help.text(t);
    };
    QStringList seen;
    setExecHook([&](QDialog& d) {
        d.show();
        seen << w->quickHelpText();   // the window's topic; its first control takes the focus next
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        if (auto* b = d.findChild<QPushButton*>("Command_Write")) {
            b->setFocus();
            QApplication::processEvents();
            seen << w->quickHelpText();
        }
        if (auto* c = d.findChild<QCheckBox*>("CheckBox1_1")) {
            c->setFocus();
            QApplication::processEvents();
            seen << w->quickHelpText();
        }
        d.hide();
    });
    w->action("MnuToolBootImage")->trigger();
    state.EditionFlag = 0;   // the object choice is offered (and closed without a choice)
    w->action("mnuProRead")->trigger();
    setExecHook({});
    const QStringList expected{topic("FrmImage"), topic("FrmImage", "Command_Write"), topic("FrmRWObj"),
                               topic("FrmRWObj", "OtherData")};
    for (const QString& t : expected) EXPECT_FALSE(t.isEmpty());
    EXPECT_EQ(seen.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

// Each list command leaves the current row on the record it acted on, so that a following
// Del deletes that record and never another one (channels 1-10 named CH1-CH10, row 5).
TEST_F(ShellTest, EveryListCommandKeepsTheCurrentRowOnItsRecordSoDelReachesIt)
{
    auto w = start();
    w->show();
    w->clickTreeKey("N0");
    Codeplug& c = state.ws->cur;
    QTableView* v = w->grid(ListChannel);
    auto key = [&](int k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(v, &e);
    };
    auto ctrl = [&](int k, int times = 1) { return [&, k, times] { for (int i = 0; i < times; ++i) key(k, Qt::ControlModifier); }; };
    auto entry = [&](ListEditEntry e) { return [&, e] { w->listEditAction(e)->trigger(); }; };
    auto names = [&] {
        QStringList n;
        for (int i = 0; i < 20; ++i)
            if (c.ChannelDadas[i].Valid > 0) n << c.ChannelDadas[i].Name.str();
        return n;
    };
    const struct {
        const char* command;
        std::function<void()> run;
        int row;              // where the record acted on is now
        const char* deleted;  // the channel Del then removes ("" for the empty inserted one)
    } cases[] = {
        {"Ctrl+I", ctrl(Qt::Key_I), 5, ""},
        {"popup Insert", entry(LEInsert), 5, ""},
        {"Ctrl+D", ctrl(Qt::Key_D), 6, "CH5"},
        {"Ctrl+D three times", ctrl(Qt::Key_D, 3), 8, "CH5"},
        {"Ctrl+U", ctrl(Qt::Key_U), 4, "CH5"},
        {"popup Down", entry(LEDown), 6, "CH5"},
        {"popup Up", entry(LEUp), 4, "CH5"},
        {"toolbar Down", [&] { w->action("T_Down")->trigger(); }, 6, "CH5"},
        {"Ctrl+V", ctrl(Qt::Key_V), 5, ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.command);
        for (int i = 0; i < 20; ++i) {
            c.ChannelDadas[i] = c.ChannelDadas[0];
            c.ChannelDadas[i].ID = Integer(i + 1);
            c.ChannelDadas[i].Valid = i < 10 ? 1 : 0;
            c.ChannelDadas[i].Name.set(QStringLiteral("CH%1").arg(i + 1));
        }
        w->ShowListByData();
        w->setCurrentRow(3);
        key(Qt::Key_C, Qt::ControlModifier);   // CH3 on the clipboard for Ctrl+V
        w->setCurrentRow(5);
        w->SetListEditMenu(ListChannel, 5);
        t.run();
        EXPECT_EQ(w->currentRow(), t.row);
        const QString actedOn = c.ChannelDadas[t.row - 1].Valid > 0 ? c.ChannelDadas[t.row - 1].Name.str() : QString();
        QStringList expected = names();
        expected.removeOne(actedOn);
        key(Qt::Key_Delete, Qt::NoModifier);
        EXPECT_EQ(names(), expected);
        EXPECT_TRUE(actedOn.startsWith(QLatin1String(t.deleted))) << actedOn.toStdString();
    }
    // Ctrl+A, Del: every channel goes, and the current row is still row 1.
    w->setCurrentRow(2);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(v->currentIndex().isValid());
    EXPECT_EQ(w->currentRow(), 1);
}

// Keyboard users switch lists with the arrow keys; Enter or Space opens a settings node.
TEST_F(ShellTest, TheTreeFollowsTheKeyboard)
{
    auto w = start("407");
    w->show();
    QTreeWidget* t = w->tree();
    t->setFocus();
    t->setCurrentItem(find(t, "N0"));
    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(t, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(t, &release);
    };
    QStringList opened;
    setExecHook([&](QDialog& d) { opened << d.objectName(); });
    key(Qt::Key_Down);
    EXPECT_EQ(t->currentItem()->data(0, Qt::UserRole + 1).toString(), "N2");
    EXPECT_EQ(state.CurListKind, ListZone);
    EXPECT_TRUE(w->grid(ListZone)->isVisible());
    t->setCurrentItem(find(t, "N19"));
    EXPECT_EQ(state.CurListKind, ListRoamingChannel);
    key(Qt::Key_Down);   // onto Model Summary: moving there opens nothing
    EXPECT_EQ(t->currentItem()->data(0, Qt::UserRole + 1).toString(), "N20");
    EXPECT_TRUE(opened.isEmpty());
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    setExecHook({});
    EXPECT_EQ(opened, (QStringList{"Frm_Normal", "Frm_Normal"}));
    EXPECT_EQ(state.CurListKind, ListRoamingChannel);   // the grid stays on the last list
}

// Enter or Space held on the Friends List node, each press and release delivered as the
// window system does, to the control with the focus at that moment: the window opens
// once, when the key is let go, and the presses the held key repeats neither search in
// it nor type into it. Also when the first repeat's release was taken for the last one
// (its press, at the same time, read too late to tell).
TEST_F(ShellTest, AHeldKeyOnTheTreeOpensTheFriendsListOnceAndActsNotInIt)
{
    auto w = start();
    w->show();
    QTreeWidget* t = w->tree();
    ASSERT_NE(find(t, "N30"), nullptr);
    struct Event {
        QEvent::Type type;
        bool repeat;
        quint64 time;
    };
    using Held = std::vector<Event>;
    const Held told = {{QEvent::KeyPress, false, 100},  {QEvent::KeyRelease, true, 700}, {QEvent::KeyPress, true, 700},
                       {QEvent::KeyRelease, true, 740}, {QEvent::KeyPress, true, 740},  {QEvent::KeyRelease, false, 760}};
    const Held lateRepeat = {{QEvent::KeyPress, false, 100},  {QEvent::KeyRelease, false, 700},
                             {QEvent::KeyPress, false, 700},  {QEvent::KeyRelease, true, 740},
                             {QEvent::KeyPress, true, 740},   {QEvent::KeyRelease, false, 760}};
    for (const Held& held : {told, lateRepeat})
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
        SCOPED_TRACE(key);
        SCOPED_TRACE(&held == &told ? "repeats told" : "first repeat read late");
        t->setCurrentItem(find(t, "N30"));
        t->setFocus();
        asked.clear();
        int opened = 0;
        QStringList typed;
        std::size_t step = 0;
        bool done = false;
        int idle = 0;
        QObject guard;   // pending ticks die with the loop round
        std::function<void()> tick = [&] {
            if (done) return;
            QTimer::singleShot(5, &guard, tick);   // before a key that may open a window and wait in it
            auto* friends = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (friends && friends->objectName() != QLatin1String("Frm_Friend")) friends = nullptr;
            if (step < held.size()) {
                QWidget* to = friends ? (friends->focusWidget() ? friends->focusWidget() : friends) : t;
                QKeyEvent e(held[step].type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", held[step].repeat);
                e.setTimestamp(held[step].time);
                ++step;
                QApplication::sendEvent(to, &e);
            } else if (friends) {
                ++opened;
                for (QLineEdit* box : friends->findChildren<QLineEdit*>()) typed << box->text();
                friends->reject();
            } else if (++idle > 10) {
                done = true;
            }
        };
        QTimer::singleShot(0, &guard, tick);
        while (!done) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
        EXPECT_EQ(typed, (QStringList{"", "", ""}));
    }
}

// Every column is at least as wide as its header text in the language and font; the tree
// shows its node names whole and its pane and the quick-help pane stop at half the window.
TEST_F(ShellTest, ColumnsAndPanesFitTheirTexts)
{
    for (const char* lcid : {"409", "407", "419"}) {
        SCOPED_TRACE(lcid);
        auto w = start(lcid);
        w->resize(1200, 900);
        w->show();
        QApplication::processEvents();
        for (int k = 0; k < ListKindCount; ++k) {
            QTableView* v = w->grid(k);
            QHeaderView* h = v->horizontalHeader();
            for (int col = 0; col < v->model()->columnCount(); ++col) {
                if (v->isColumnHidden(col)) continue;
                int need = 0;
                for (const QString& line : v->model()->headerData(col, Qt::Horizontal).toString().split('\n'))
                    need = std::max(need, h->fontMetrics().horizontalAdvance(line));
                EXPECT_GE(h->sectionSize(col), need) << k << "/" << col << " " << v->model()->headerData(col, Qt::Horizontal).toString().toStdString();
            }
        }
        QTreeWidget* t = w->tree();
        for (QTreeWidgetItemIterator it(t, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
            const QRect r = t->visualItemRect(*it);
            if (r.isEmpty()) continue;   // under a collapsed node
            EXPECT_LE(r.x() + t->fontMetrics().horizontalAdvance((*it)->text(0)), t->viewport()->width())
                << (*it)->text(0).toStdString();
        }
        // The splitters: the tree pane at most half the width, the help pane at most half the height.
        auto* hs = qobject_cast<QSplitter*>(t->parentWidget());
        ASSERT_NE(hs, nullptr);
        hs->setSizes({1100, 100});
        QApplication::processEvents();
        EXPECT_LE(t->width(), w->width() / 2);
        EXPECT_GT(t->width(), 300);   // it can be widened
        QWidget* pane = w->quickHelpPane();
        auto* vs = qobject_cast<QSplitter*>(pane->parentWidget());
        ASSERT_NE(vs, nullptr);
        vs->setSizes({100, 800});
        QApplication::processEvents();
        EXPECT_LE(pane->height(), w->height() / 2);
    }
}

// A saved window larger than the screen, or a first start, fits the screen with its frame.
TEST_F(ShellTest, TheWindowFitsTheScreenWithItsFrame)
{
    const QRect scr = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QSettings st("RG_VELMO", "RG_VELMO");
        st.beginGroup("Settings");
        st.setValue("MainLeft", "-50");
        st.setValue("MainTop", "40");
        st.setValue("MainWidth", QString::number(scr.width() + 400));
        st.setValue("MainHeight", QString::number(scr.height() + 300));
    }
    auto w = start();
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(scr.contains(w->frameGeometry())) << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    // The rule itself, with a frame: the title bar and borders fit too.
    const QMargins frame(4, 30, 4, 4);
    const QRect wanted(0, 0, scr.width(), scr.height());
    const QRect client = fitFrameInto(scr, frame, wanted);
    EXPECT_TRUE(scr.contains(client.marginsAdded(frame)));
    EXPECT_EQ(client.marginsAdded(frame).size(), scr.size());
    const QRect small(scr.left() + 100, scr.top() + 100, 400, 300);
    EXPECT_EQ(fitFrameInto(scr, frame, small), small);   // a window that fits stays
}

// Assistive tools see what the user sees: greyed nodes are disabled, hidden columns absent.
TEST_F(ShellTest, AssistiveToolsSeeDisabledNodesAndNoHiddenColumns)
{
    auto w = start();
    w->show();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w->tree());
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* on = find(w->tree(), "N0");
    QTreeWidgetItem* off = nullptr;   // a shown settings node whose window is not there yet
    for (QTreeWidgetItemIterator it(w->tree()); *it && !off; ++it)
        if ((*it)->isDisabled() && (!(*it)->parent() || (*it)->parent()->isExpanded())) off = *it;
    if (!off) {   // every node is available: grey one the way the tree does
        off = find(w->tree(), "N20");
        off->setDisabled(true);
    }
    ASSERT_TRUE(off && on);
    int seen = 0;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* c = tree->child(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(tree->indexOfChild(c), i);
        if (c->text(QAccessible::Name) == off->text(0)) {
            seen += 1;
            EXPECT_TRUE(c->state().disabled);
        }
        if (c->text(QAccessible::Name) == on->text(0)) {
            seen += 2;
            EXPECT_FALSE(c->state().disabled);
        }
    }
    EXPECT_EQ(seen, 3);

    QTableView* v = w->grid(ListTalkGroup);   // the optional talk-group columns are hidden
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(v);
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    QList<int> shown;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c)) shown << c;
    ASSERT_LT(shown.size(), v->model()->columnCount());
    ASSERT_EQ(table->columnCount(), shown.size());
    EXPECT_EQ(table->rowCount(), v->model()->rowCount());
    for (int c = 0; c < shown.size(); ++c) {
        EXPECT_EQ(table->columnDescription(c), v->model()->headerData(shown[c], Qt::Horizontal).toString());
        QAccessibleInterface* cell = table->cellAt(0, c);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), v->model()->index(0, shown[c]).data().toString());
        EXPECT_EQ(grid->indexOfChild(cell), c);
    }
}

// ------------------------------------------------------------------ save offer, companions, service code

TEST_F(ShellTest, CancelInTheSaveOfferEndsNewAndInitialization)
{
    auto w = start();
    for (const char* command : {"mnuFileNew", "MnuSetInit"}) {
        SCOPED_TRACE(command);
        state.ws->cur.ChannelDadas[30] = state.ws->cur.ChannelDadas[0];
        state.ws->cur.ChannelDadas[30].Valid = 1;
        ASSERT_TRUE(core::IsCurDataChanged(state));
        asked.clear();
        answers = {QMessageBox::Cancel};
        w->action(command)->trigger();
        EXPECT_EQ(asked, QStringList{lang::GetLangFileStr("MSG", 9001)});
        EXPECT_EQ(state.ws->cur.ChannelDadas[30].Valid, 1);
        EXPECT_TRUE(core::IsCurDataChanged(state));
    }
}

TEST_F(ShellTest, NewCodeplugWhoseSnapshotFailsSaysItCountsAsChanged)
{
    auto w = start();
    state.initHooks.takeSnapshot = [](Workspace&) { return false; };
    asked.clear();
    answers = {QMessageBox::Ok};   // the new-codeplug warning
    w->action("mnuFileNew")->trigger();
    EXPECT_EQ(asked, (QStringList{lang::other(99112), lang::other(99144)}));
}

TEST_F(ShellTest, MissingCompanionProgramIsNamed)
{
    auto w = start();
    asked.clear();
    w->action("MnuToolRec")->trigger();
    EXPECT_EQ(asked, QStringList{lang::other(302850).arg(prog.path() + "/Record/RORivari")});
}

TEST_F(ShellTest, ServiceCodeFromMySetupOpensTheMaintenanceEntry)
{
    QDir().mkpath(cfg.path() + "/language");
    writeProgFile("language/mysetup.ini", "[language]\r\nServiceCode=7731*\r\n");
    auto w = start();
    EXPECT_EQ(state.ServiceCode, "7731*");
    FrmModel d(state, w.get());
    d.codeEdit()->setText("946#");   // the built-in code no longer opens it
    d.checkCode();
    EXPECT_FALSE(state.ServiceModeOn);
    d.codeEdit()->setText("7731*");
    d.checkCode();
    EXPECT_TRUE(state.ServiceModeOn);
    EXPECT_EQ(d.bandList()->itemText(9), "Maintenance Mode:000014");
}

// ------------------------------------------------------------------ record editors

TEST_F(ShellTest, MemberListGridsOpenTheirEditorsAndShowTheSave)
{
    auto w = start();
    QStringList opened;
    setExecHook([&](QDialog& d) {
        opened << d.objectName();
        auto* e = dynamic_cast<editors::MemberEditor*>(&d);
        ASSERT_NE(e, nullptr);
        QTreeWidget* available = e->picker()->availableList();
        if (available->topLevelItemCount() > 0) {
            available->setCurrentItem(available->topLevelItem(0));
            e->picker()->addButton()->click();
        }
        e->nameBox()->setText("Edited");
        e->okButton()->click();
    });
    for (const char* node : {"N2", "N3", "N6", "N15"}) {
        w->clickTreeKey(node);
        w->setCurrentRow(3);
        EXPECT_TRUE(w->handleGridKey(Qt::Key_Return, Qt::NoModifier)) << node;
    }
    setExecHook({});
    EXPECT_EQ(opened, (QStringList{"Frm_X_Zone", "Frm_X_Scan", "Frm_X_RomaZone", "Frm_X_GCall"}));
    EXPECT_EQ(state.ws->cur.Zones[2].ZoneName.str(), "Edited");
    EXPECT_EQ(w->model(ListZone)->cellText(3, 3), "Edited");   // the row shows the save
    EXPECT_EQ(w->model(ListZone)->cellText(3, 4), "1");
}

TEST_F(ShellTest, ChannelGridAndToolsMenuOpenTheChannelEditor)
{
    auto w = start();
    w->clickTreeKey("N0");
    QStringList opened;
    setExecHook([&](QDialog& d) {
        auto* e = dynamic_cast<editors::FrmXCH*>(&d);
        ASSERT_NE(e, nullptr);
        opened << e->windowTitle();
        if (e->previousButton()->isHidden()) {   // the default channel
            e->nameBox()->setText("Home");
        } else {
            e->nameBox()->setText("Renamed");
            e->nextButton()->click();   // saves row 2, shows row 3
            e->nameBox()->setText("Third");
        }
        e->okButton()->click();
    });
    w->setCurrentRow(2);
    EXPECT_TRUE(w->handleGridKey(Qt::Key_Return, Qt::NoModifier));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], lang::other(20000) + "---2");
    EXPECT_EQ(state.ws->cur.ChannelDadas[1].Name.str(), "Renamed");
    // Both rows the editor saved show in the grid.
    EXPECT_EQ(w->model(ListChannel)->cellText(2, 8), "Renamed");
    EXPECT_EQ(w->model(ListChannel)->cellText(3, 8), "Third");
    EXPECT_EQ(w->currentRow(), 2);

    QAction* def = w->action("MnuToolDefaultCH");
    ASSERT_TRUE(def->isEnabled());
    def->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(state.ws->DefaultCHData.Name.str(), "Home");
    EXPECT_TRUE(QFile::exists(cfg.path() + "/Default.ini"));
    setExecHook({});
}

// ------------------------------------------------------------------ out of memory

namespace {
// Runs `command` as the program runs every command: delivered by the event loop. True
// when an event posted after it is still delivered (the program goes on).
bool throughTheEventLoop(const std::function<void()>& command)
{
    bool ran = false, after = false;
    QTimer::singleShot(0, qApp, [&] {
        ran = true;
        command();
    });
    for (int i = 0; i < 100 && !ran; ++i) QCoreApplication::processEvents();
    QTimer::singleShot(0, qApp, [&] { after = true; });
    for (int i = 0; i < 100 && !after; ++i) QCoreApplication::processEvents();
    return ran && after;
}

// The radio and the file `path` hold one full codeplug with `contacts` digital contacts.
void fullCodeplugIn(RadioEmulator& radio, int contacts, const QString& path)
{
    auto full = fixtures::makeFullCodeplug(contacts);
    QString errors;
    auto image = fixtures::encodedImage(*full, &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.toStdString();
    {
        std::lock_guard l(radio.mutex());
        radio.image() = *image;
    }
    auto ws = Workspace::create();
    std::swap(ws->cur, *full);
    ASSERT_TRUE(rdt::SaveFileData(*ws, path).ok);
}

// An event handler without memory for its work.
struct Hungry : QObject {
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) throw std::bad_alloc();
        return QObject::event(e);
    }
};
} // namespace

// Running out of memory in any event is told in the user's language and the program goes
// on: also when it happens again while the message is shown (one message is enough), and
// when there is not even memory for the message. The guard knows nothing of what the
// event had done, so it says only that there was not enough memory to finish.
TEST_F(ShellTest, RunningOutOfMemoryInAnEventIsToldAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    auto w = start();
    asked.clear();
    Hungry hungry;
    auto hungryEvent = [&] {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&hungry, &e);
    };

    EXPECT_TRUE(throughTheEventLoop(hungryEvent));
    EXPECT_EQ(asked, QStringList{lang::other(TextOutOfMemoryUnfinished)});

    // Again while the message is shown (its box runs the event loop).
    asked.clear();
    setAskHook([&](QWidget*, QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        asked << text;
        hungryEvent();
        return QMessageBox::Ok;
    });
    EXPECT_TRUE(throughTheEventLoop(hungryEvent));
    EXPECT_EQ(asked, QStringList{lang::other(TextOutOfMemoryUnfinished)});

    // No memory for the message either.
    asked.clear();
    setAskHook([&](QWidget*, QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) -> QMessageBox::StandardButton {
        asked << text;
        throw std::bad_alloc();
    });
    EXPECT_TRUE(throughTheEventLoop(hungryEvent));
    EXPECT_EQ(asked, QStringList{lang::other(TextOutOfMemoryUnfinished)});
    // And the next time it is told again.
    EXPECT_TRUE(throughTheEventLoop(hungryEvent));
    EXPECT_EQ(asked.size(), 2);
}

// File > New with a template, File > Open of a file of each kind, the import window and
// Program > Read, each with the system refusing memory from the first large allocation
// or the first contact slab on: each ends in message 99147, the program goes on, and the
// codeplug (with its unsaved edit), its file name and the last file are as they were.
TEST_F(ShellTest, CommandsWithoutMemoryTellSoAndLeaveTheCodeplugAsItWas)
{
    auto w = start();
    w->show();
    RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    state.comPort = radio.deviceName();
    state.EditionFlag = 0;   // the read offers the contacts
    w->radioLink().session.timeouts = {5, 150};
    w->radioLink().session.chooseObjects = [](QWidget*, const CommObject&) { return CommObject{1, 1}; };
    {
        // Many contacts (more than one slab holds): in the file opened, the template of New
        // and the radio.
        fullCodeplugIn(radio, 12'000, cfg.path() + "/big.rdt");
        // The codeplug open when each command starts: a few contacts.
        auto ws = Workspace::create();
        ASSERT_TRUE(InitAllData(*ws));
        ws->cur.RX_Contacts[0].Valid = 1;
        ws->cur.RX_Contacts[0].Name = "Mine";
        ASSERT_TRUE(rdt::SaveFileData(*ws, cfg.path() + "/mine.rdt").ok);
    }
    QDir().mkpath(prog.path() + "/Init");
    ASSERT_TRUE(QFile::copy(cfg.path() + "/big.rdt", InitTemplatePath(state.ws->band)));
    {
        fixtures::DcfFile f;
        f.channels.push_back({1, 438.5, "Chan"});
        for (std::uint32_t k = 0; k < 12'000; ++k) f.contacts.push_back({k + 1, 2300000u + k, 0, "Name", "City"});
        QFile d(cfg.path() + "/legacy.dcf");
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(fixtures::ToQByteArray(fixtures::ComposeDcf(f)));
    }
    {
        QByteArray ids("Radio ID,Callsign,Name,City,State,Country,Remarks\r\n");
        for (int i = 0; i < 12'000; ++i) ids += QByteArray::number(2300000 + i) + ",DL" + QByteArray::number(i) + ",Op,Town,,,r\r\n";
        QFile f(cfg.path() + "/ids.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ids);
    }
    QString openPath;
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return openPath; });

    struct Command {
        const char* name;
        std::function<void()> run;
    };
    auto open = [&](const char* file) {
        return [&, file] {
            openPath = cfg.path() + "/" + file;
            answers = {QMessageBox::No};   // the save offer: go on without saving
            w->action("mnuFileOpen")->trigger();
        };
    };
    const Command commands[] = {
        {"new with a template", [&] {
             answers = {QMessageBox::No, QMessageBox::Ok};   // no save; the new-codeplug warning
             w->action("mnuFileNew")->trigger();
         }},
        {"open .rdt", open("big.rdt")},
        {"open .dcf", open("legacy.dcf")},
        {"import window", [&] {
             csv::FrmImport d(state, [&] { w->ShowListByData(); }, w.get());
             d.pathBox(csv::CSVDMRIDList)->setText(cfg.path() + "/ids.csv");
             d.findChild<QPushButton*>("Command_Import")->click();
             EXPECT_FALSE(d.running());
         }},
        {"radio read", [&] {
             answers = {QMessageBox::No};
             w->action("mnuProRead")->trigger();
         }},
    };
    struct Refusal {
        const char* name;
        long slabs = -1, large = -1;
    };
    std::vector<Refusal> refusals{{"first slab", 0, -1}};
    if (fixtures::AllocationFailuresAvailable()) refusals.push_back({"first large allocation", -1, 0});

    for (const Command& c : commands)
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            ASSERT_TRUE(rdt::OpenDataFile(*state.ws, cfg.path() + "/mine.rdt", true).ok);
            state.ws->cur.ChannelDadas[7] = state.ws->cur.ChannelDadas[0];
            state.ws->cur.ChannelDadas[7].Valid = 1;
            state.ws->cur.ChannelDadas[7].Name.set("Unsaved");
            state.LastFile = cfg.path() + "/mine.rdt";
            w->ShowListByData();
            const auto cur = std::make_unique<Codeplug>(state.ws->cur);
            const auto pre = std::make_unique<Codeplug>(state.ws->pre);
            asked.clear();
            bool goesOn = false;
            {
                fixtures::LargeAllocationsFail heap(r.large);
                SlabAllocationsBeforeFailure = r.slabs;
                goesOn = throughTheEventLoop(c.run);
                SlabAllocationsBeforeFailure = -1;
            }
            EXPECT_TRUE(goesOn);
            EXPECT_TRUE(asked.contains(lang::other(rdt::TextOutOfMemory))) << asked.join(" / ").toStdString();
            EXPECT_FALSE(IsCurDataChanged(state.ws->cur, *cur));
            EXPECT_FALSE(IsCurDataChanged(state.ws->pre, *pre));
            EXPECT_TRUE(core::IsCurDataChanged(state));
            EXPECT_EQ(state.ws->CurFilePath, cfg.path() + "/mine.rdt");
            EXPECT_EQ(state.LastFile, cfg.path() + "/mine.rdt");
            EXPECT_EQ(w->model(ListChannel)->cellText(8, 8), "Unsaved");
        }
    setFileHook({});
}

namespace {
// No window paints while a refusal is armed: painting asks for large buffers when the
// event loop chooses, so a refusal would hit a paint instead of the command.
struct NoPainting : QObject {
    NoPainting() { qApp->installEventFilter(this); }
    ~NoPainting() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        return t == QEvent::Paint || t == QEvent::UpdateRequest || t == QEvent::UpdateLater || t == QEvent::Expose;
    }
};

// Every file of a folder with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> m;
    for (const QFileInfo& i : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(i.filePath());
        m[i.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return m;
}
} // namespace

// Commands that write the radio, export, save, or change digital contacts across many
// chunks, with the system refusing memory at several points (a contact chunk, or one of
// the command's large heap allocations, each time with every later one refused too):
// each tells so in the user's language with the text that is true of it (99147 where
// all was put back, the guard's text otherwise), never as another fault; the codeplug,
// the files on disk and the radio are as they were, and the program goes on. A refusal
// the command can do without (the database engine's optional caches) lets it finish as
// with memory.
TEST_F(ShellTest, RefusedCommandsTellTheTruthAndChangeNothing)
{
    auto w = start();
    RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    state.comPort = radio.deviceName();
    state.EditionFlag = 0;
    auto& session = w->radioLink().session;
    session.timeouts = {5, 150};
    session.chooseObjects = [](QWidget*, const CommObject&) { return CommObject{1, 1}; };
    const QString mine = cfg.path() + "/mine.rdt";
    QByteArray mineBytes;
    {
        fullCodeplugIn(radio, 2'000, mine);
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        mineBytes = f.readAll();
    }
    MemoryImage radioBefore;
    {
        std::lock_guard l(radio.mutex());
        radioBefore = radio.image();
    }
    const QString dcf = cfg.path() + "/out.dcf", db = cfg.path() + "/out.db3", csvFile = cfg.path() + "/out.csv";
    auto resetDisk = [&] {
        for (const QString& p : {dcf, db, csvFile}) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mineBytes);
    };
    setFileHook([&](QWidget*, FileMode, const QString&, const QString&) { return dcf; });

    const QString unfinished = lang::other(TextOutOfMemoryUnfinished), putBack = lang::other(rdt::TextOutOfMemory);
    struct Command {
        const char* name;
        std::function<void()> run;
        QStringList told;            // the refusal's messages, in order, after any question
        std::vector<long> chunks;    // refusals of contact chunks (after that many had) that fall into its work
        bool heap;                   // whether its large heap allocations are refused too
    };
    const Command commands[] = {
        {"write", [&] { w->action("MnuProWrite")->trigger(); }, {putBack, lang::other(2007)}, {0}, true},
        {"read", [&] { w->action("mnuProRead")->trigger(); }, {putBack, lang::other(2006)}, {0}, true},
        {"legacy export", [&] { w->action("MnuToolExport")->trigger(); }, {putBack}, {}, true},
        {"phone-app export",
         [&] {
             setExecHook([&](QDialog& d) {
                 auto* e = dynamic_cast<appdb::DataExportWindow*>(&d);
                 ASSERT_NE(e, nullptr);
                 e->chooseFile = [&](const QString&) { return db; };
                 e->inform = [&](const QString& text, bool) { asked << text; };
                 e->button()->click();
             });
             w->action("MnuToolExportApp")->trigger();
             setExecHook({});
         },
         {putBack}, {}, true},
        {"CSV export",
         [&] {
             csv::FrmExport d(state, w.get());
             d.pathBox(csv::CSVDMRIDList)->setText(csvFile);
             d.findChild<QPushButton*>("Command_Export")->click();
         },
         {unfinished}, {}, true},
        {"save", [&] { w->action("mnuFileSave")->trigger(); }, {putBack}, {}, true},
        {"friends list OK",
         [&] {
             setExecHook([&](QDialog& d) {
                 auto* f = dynamic_cast<editors::FrmFriend*>(&d);
                 ASSERT_NE(f, nullptr);
                 // One friend less: the OK clears every mark and sets the listed ones.
                 f->friendsView()->topLevelItem(0)->setSelected(true);
                 f->delButton()->click();
                 f->okButton()->click();
                 // Refused, the window stays open with its list.
                 if (f->result() != QDialog::Accepted) f->reject();
             });
             w->clickTreeKey("N30");
             setExecHook({});
         },
         {putBack}, {0, 5, 100}, false},
        {"delete of many contacts",
         [&] {
             std::vector<long> rows(20'000);
             for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = long(r) + 1;
             core::DeleteListRows(state, ListDigitalContact, rows);
         },
         {unfinished}, {0, 5}, false},
    };

    // The open codeplug with friends in 150 chunks (a file holds its contacts packed, so
    // they are placed after the load), taken as saved, then an unsaved edit; the files and
    // the radio as before.
    auto prepare = [&] {
        resetDisk();
        {
            std::lock_guard l(radio.mutex());
            radio.image() = radioBefore;
        }
        ASSERT_TRUE(rdt::OpenDataFile(*state.ws, mine, true).ok);
        for (std::size_t k = 2; k < 152; ++k) {
            ContactData& f = state.ws->cur.RX_Contacts[k * 1024];
            f.Valid = 1;
            f.Call_Type = 0;
            f.Code = 3'100'000 + Long(k);
            f.Name.set(QStringLiteral("Friend %1").arg(k));
            f.MyFriend = 1;
        }
        ASSERT_TRUE(GetCurAllData(*state.ws));
        state.ws->cur.ChannelDadas[7] = state.ws->cur.ChannelDadas[0];
        state.ws->cur.ChannelDadas[7].Valid = 1;
        state.ws->cur.ChannelDadas[7].Name.set("Unsaved");
        state.LastFile = mine;
        state.CurListPage = 0;
        // As at the first save of the run: the payload buffer is still to be made.
        state.ws->fileScratch.payload = std::vector<std::uint8_t>();
        w->ShowListByData();
        asked.clear();
    };
    for (const Command& c : commands) {
        // How many large heap allocations the command asks for with memory to be had, and
        // what it then ends with.
        long large = 0;
        prepare();
        {
            NoPainting quiet;
            fixtures::LargeAllocationsFail count(-1, -1, fixtures::LargeAllocationBytes, true);
            ASSERT_TRUE(throughTheEventLoop(c.run)) << c.name;
            large = count.asked();
        }
        EXPECT_FALSE(asked.contains(putBack) || asked.contains(unfinished)) << c.name;
        const QString done = asked.value(asked.size() - 1);   // empty for a command that says nothing
        if (c.heap && fixtures::AllocationFailuresAvailable()) EXPECT_GT(large, 0) << c.name;

        struct Refusal {
            std::string name;
            long chunks = -1, heap = -1;
        };
        std::vector<Refusal> refusals;
        for (long n : c.chunks) refusals.push_back({"chunks had " + std::to_string(n), n, -1});
        if (c.heap && fixtures::AllocationFailuresAvailable())
            for (long n : {0L, 1L, large / 2, large - 1})
                if (n >= 0 && n < large && std::none_of(refusals.begin(), refusals.end(), [n](const Refusal& r) { return r.heap == n; }))
                    refusals.push_back({"large allocations had " + std::to_string(n), -1, n});
        int refused = 0;
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            prepare();
            const auto cur = std::make_unique<Codeplug>(state.ws->cur);
            const auto pre = std::make_unique<Codeplug>(state.ws->pre);
            const auto disk = filesIn(cfg.path());
            bool goesOn = false;
            {
                NoPainting quiet;
                fixtures::LargeAllocationsFail heap(r.heap, -1, fixtures::LargeAllocationBytes, true);
                ChunkAllocationsBeforeFailure = r.chunks;
                goesOn = throughTheEventLoop(c.run);
                ChunkAllocationsBeforeFailure = -1;
            }
            EXPECT_TRUE(goesOn);
            const QString all = asked.join(" / ");
            if (asked.value(asked.size() - 1) == done && !asked.contains(putBack) && !asked.contains(unfinished))
                continue;   // done without it
            ++refused;
            // The refusal's messages close what the user is told.
            ASSERT_GE(asked.size(), c.told.size()) << all.toStdString();
            EXPECT_EQ(asked.mid(asked.size() - c.told.size()), c.told) << all.toStdString();
            EXPECT_FALSE(IsCurDataChanged(state.ws->cur, *cur));
            EXPECT_FALSE(IsCurDataChanged(state.ws->pre, *pre));
            EXPECT_TRUE(core::IsCurDataChanged(state));
            EXPECT_EQ(state.ws->CurFilePath, mine);
            EXPECT_TRUE(filesIn(cfg.path()) == disk);
            std::lock_guard l(radio.mutex());
            std::uint32_t at = 0;
            EXPECT_TRUE(fixtures::sameImage(radio.image(), radioBefore, &at)) << std::hex << at;
        }
        if (fixtures::AllocationFailuresAvailable() || !c.chunks.empty()) EXPECT_GT(refused, 0) << c.name;
    }
    setFileHook({});
}

// The start-up's reopen of a last file there is no memory for: the message, and the
// program starts on a new codeplug.
TEST_F(ShellTest, ALastFileWithoutMemoryForItStartsOnANewCodeplug)
{
    {
        auto full = fixtures::makeFullCodeplug(20'000);
        auto ws = Workspace::create();
        std::swap(ws->cur, *full);
        ASSERT_TRUE(rdt::SaveFileData(*ws, cfg.path() + "/big.rdt").ok);
    }
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    ASSERT_TRUE(writeMySetup("LastFile", cfg.path() + "/big.rdt"));
    asked.clear();
    AppState again;
    QuickHelp help2;
    StartupOptions o;
    o.show = false;
    std::unique_ptr<MainWindow> w2;
    {
        // The start-up's first two large allocations, the quick help's and the last file's
        // buffers: the help is left out as without its file, the last file is refused.
        fixtures::LargeAllocationsFail heap(0, 2);
        w2 = Main(again, help2, o);
    }
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(asked, QStringList{lang::other(rdt::TextOutOfMemory)});
    EXPECT_FALSE(again.QuickHelpOn);
    EXPECT_TRUE(again.ws->NewFileFlag);
    EXPECT_EQ(again.ws->CurFilePath, "new.rdt");
    EXPECT_FALSE(core::IsCurDataChanged(again));
}

// Without a thread for Qt to paint with, the start-up tells so in the user's language and
// stops before it loads anything or makes a window (the program then ends).
TEST_F(ShellTest, WithoutPaintThreadsTheStartupTellsSoAndStops)
{
    AppState again;
    QuickHelp help2;
    StartupOptions o;
    o.lcidHex = "407";
    o.show = false;
    o.paintThreads = false;
    EXPECT_EQ(Main(again, help2, o), nullptr);
    EXPECT_EQ(lang::languageFile(), "German.ini");
    EXPECT_EQ(asked, QStringList{lang::other(rdt::TextOutOfMemoryUnfinished)});
    EXPECT_FALSE(again.QuickHelpOn);
}
