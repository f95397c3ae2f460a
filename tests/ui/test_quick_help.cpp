// The shipped quick-help files against the windows that ask for their topics.
#include "model/EditorFrame.h"
#include "model/Records.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/RecordEditors.h"
#include "shell/Startup.h"
#include "shell/Ui.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::shell;

namespace {

const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));
const char* const kLanguages[] = {"english", "German", "Russian", "chinese", "Tchinese"};

QuickHelp loadShipped(const QString& name)
{
    QuickHelp h;
    QFile f(kSourceData + "/Help/" + name + ".HPT");
    if (f.open(QIODevice::ReadOnly)) h.LoadHelpTips(f.readAll());
    return h;
}

// The three ways windows carry a quick-help key on a widget.
QString tagOf(const QObject* o)
{
    for (const char* p : {"helpTag", "velmoHelpTag", "tag"}) {
        const QString t = o->property(p).toString();
        if (!t.isEmpty()) return t;
    }
    return {};
}

// The key paths of a window's tagged widgets, outermost container first.
QList<QStringList> tagPaths(QWidget* window)
{
    QList<QStringList> paths;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (tagOf(c).isEmpty()) continue;
        QStringList path;
        for (QWidget* p = c; p && p != window; p = p->parentWidget())
            if (const QString t = tagOf(p); !t.isEmpty()) path.prepend(t);
        if (!paths.contains(path)) paths << path;
    }
    return paths;
}

class QuickHelpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        QDir().mkpath(prog.path() + "/Help");
        for (const char* l : kLanguages) {
            QFile::copy(kSourceData + "/language/" + l + ".ini", prog.path() + "/language/" + l + ".ini");
            QFile::copy(kSourceData + "/Help/" + l + ".HPT", prog.path() + "/Help/" + l + ".HPT");
        }
        QSettings("RG_VELMO", "RG_VELMO").clear();
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        setAskHook([](QWidget*, QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons b) {
            return (b & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
        });
        setFileHook([](QWidget*, FileMode, const QString&, const QString&) { return QString(); });
    }
    void TearDown() override
    {
        setExecHook({});
        setAskHook({});
        setFileHook({});
    }
    std::unique_ptr<MainWindow> start(const QString& lcid = "409")
    {
        StartupOptions o;
        o.lcidHex = lcid;
        o.show = false;
        return Main(state, help, o);
    }

    QTemporaryDir prog, cfg;
    AppState state;
    QuickHelp help;
};

// The five files hold the same topics in the same slots, each one translated.
TEST(QuickHelpFiles, EveryLanguageHoldsTheTopicsOfEnglishTranslated)
{
    const QuickHelp en = loadShipped("english");
    ASSERT_TRUE(en.loaded());
    for (const char* l : kLanguages) {
        SCOPED_TRACE(l);
        const QuickHelp h = loadShipped(QString::fromLatin1(l));
        ASSERT_TRUE(h.loaded());
        ASSERT_EQ(h.count(), en.count());
        for (int i = 0; i < en.count(); ++i) {
            const HelpTipNode &a = en.node(i), &b = h.node(i);
            SCOPED_TRACE(a.Name.toStdString());
            EXPECT_EQ(b.Name, a.Name);
            EXPECT_EQ((std::array{b.Index, b.Prev, b.Next, b.Parent, b.FirstChild, b.LastChild}),
                      (std::array{a.Index, a.Prev, a.Next, a.Parent, a.FirstChild, a.LastChild}));
            EXPECT_FALSE(b.Text.trimmed().isEmpty());
            if (l != kLanguages[0]) EXPECT_NE(b.Text, a.Text) << "left in English";
        }
    }
}

// Every window the program opens: its topic, and a topic for each tagged control under it.
TEST_F(QuickHelpTest, EveryHelpTagAWindowSetsHasATopic)
{
    auto w = start();
    ASSERT_TRUE(state.QuickHelpOn);
    QStringList missing;

    // The main window: its menu commands' keys and the grids' keys are children of topic 0,
    // and so are the keys the File and radio commands pass themselves.
    help.setContext(0);
    QStringList mainKeys{"FileNew", "FileOpen", "FileSave", "FileSaveAs", "SetInitialization", "ReadFromRadio",
                         "WriteToRadio"};
    for (QAction* a : w->findChildren<QAction*>())
        if (const QString t = tagOf(a); !t.isEmpty()) mainKeys << t;
    for (int k = 0; k < ListKindCount; ++k)
        if (const QString t = tagOf(w->grid(k)); !t.isEmpty()) mainKeys << t;
    EXPECT_GT(mainKeys.size(), 30);
    for (const QString& key : mainKeys)
        if (help.ShowHelpByKey(key) < 0) missing << "Main/" + key;

    std::function<void(QDialog&)> look = [&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        const int topic = help.context();
        if (topic < 0 || topic == 0) {
            missing << QString::fromLatin1(d.metaObject()->className()) + " (no topic)";
        } else {
            const QString form = help.node(topic).Name;
            for (const QStringList& path : tagPaths(&d))
                if (help.ShowHelpByControl(path) < 0) missing << form + "/" + path.join('/');
        }
        // The windows these open in their turn.
        if (auto* b = d.findChild<QAbstractButton*>("Command_Contact"); b && b->isEnabled()) b->click();
        if (auto* b = d.findChild<QAbstractButton*>("CommandSpecial")) b->click();
        d.hide();
        help.setContext(0);
    };
    setExecHook(look);

    for (int k = 0; k < ListKindCount; ++k)
        if (EditorForList(k).listKind >= 0 && *EditorForList(k).helpTag) {
            w->ShowListGrid(k);
            OpenRecordEditor(*w, k);
        }
    for (const char* node : {"N21", "N22", "N23", "N24", "N26", "N28", "N29", "N30", "N31", "N20"})
        w->clickTreeKey(QString::fromLatin1(node));
    for (const char* entry : {"MnuToolBootImage", "MnuToolCHPic",
                              "MnuToolDefaultCH", "MnuToolExportApp", "MnuToolExportApp1"})
        if (QAction* a = w->action(QString::fromLatin1(entry)); a->isEnabled()) a->trigger();
    state.EditionFlag = 0;
    w->action("mnuProRead")->trigger();
    FrmComSet com(state, w.get());   // these two run their own event loop
    look(com);
    FrmModel model(state, w.get());
    look(model);
    setExecHook({});
    // Windows opened only on the way through an import or a transfer.
    for (const char* form : {"FrmConflict", "FrmShowProgress", "FrmLocalInformation", "FrmImport", "FrmExport",
                             "FrmModeSelect"})
        if (help.findTopLevel(QString::fromLatin1(form)) < 0) missing << QString::fromLatin1(form) + " (no topic)";
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

// Under German the pane shows the German topics: the main window's, a grid's when its tree
// node is clicked, and those of a settings window and of its focused control.
TEST_F(QuickHelpTest, ThePaneFollowsWindowsAndControlsInTheUsersLanguage)
{
    auto w = start("407");
    ASSERT_TRUE(state.QuickHelpOn);
    const QuickHelp de = loadShipped("German");
    auto topic = [&](const QString& form, const QString& control = {}) {
        int t = form.isEmpty() ? 0 : de.findTopLevel(form);
        if (t >= 0 && !control.isEmpty()) t = de.FindHelpChild(t, control);
        return t < 0 ? QString() : de.text(t);
    };
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QStringList seen{w->quickHelpText()};
    w->clickTreeKey("N2");   // the zone list: its grid takes the focus
    QApplication::processEvents();
    seen << w->quickHelpText();
    setExecHook([&](QDialog& d) {
        d.show();
        seen << w->quickHelpText();   // the window's topic; its first control takes the focus next
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        d.findChild<QWidget*>("Text3")->setFocus();   // the DTMF self ID
        QApplication::processEvents();
        seen << w->quickHelpText();
        d.hide();
    });
    w->clickTreeKey("N24");
    setExecHook({});
    const QStringList expected{topic({}), topic({}, "ListZone"), topic("FrmDTMFSetting"),
                               topic("FrmDTMFSetting", "DTMF Self ID")};
    for (const QString& t : expected) EXPECT_FALSE(t.isEmpty());
    EXPECT_EQ(seen.join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_TRUE(expected[0].contains("Baum"));   // German, not the English fallback
}

} // namespace
