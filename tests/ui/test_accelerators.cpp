// Alt+letter reaches one thing: no two entries of one menu, and no two controls a window
// shows at once (on any of its tab pages), share an accelerator, in any of the five languages.
// The "(&X)" of the Chinese texts is the same accelerator as a Latin "&X".
#include "platform/Environment.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/CoreBridge.h"
#include "shell/Dialogs.h"
#include "shell/EntryPoints.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/Ui.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::shell;

namespace {

const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// Texts that share an accelerator: "Alt+X: text | text". One accelerator used by two
// texts is one clash, however many times it is seen.
class ClashList {
public:
    void check(const QString& where, const QStringList& texts)
    {
        QMap<QString, QStringList> byKey;
        for (const QString& t : texts) {
            const QKeySequence k = QKeySequence::mnemonic(t);
            if (!k.isEmpty()) byKey[k.toString(QKeySequence::PortableText)] << t;
        }
        for (auto it = byKey.begin(); it != byKey.end(); ++it)
            if (it.value().size() > 1) found.insert(where + " " + it.key() + ": " + it.value().join(QLatin1String(" | ")));
    }
    QSet<QString> found;
};

// The accelerators of what the dialog shows now: buttons, check boxes, group boxes, labels
// that lead to a control, and tab titles.
QStringList shownAccelerators(QDialog& d)
{
    QStringList out;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&d)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) out << l->text();
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
    }
    return out;
}

QStringList menuTexts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        if (a->isVisible() && !a->isSeparator()) out << a->text();
    return out;
}

class Accelerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        QDir().mkpath(prog.path() + "/Help");
        for (const char* l : {"english", "German", "chinese", "Tchinese", "Russian"}) {
            const QString f = QLatin1String(l);
            QFile::copy(kSourceData + "/language/" + f + ".ini", prog.path() + "/language/" + f + ".ini");
            // With its help file the View menu holds Quick Help.
            QFile::copy(kSourceData + "/Help/" + f + ".HPT", prog.path() + "/Help/" + f + ".HPT");
        }
        // An edition without the flag: every menu entry the program has is shown.
        QFile country(prog.path() + "/CountryData.ini");
        ASSERT_TRUE(country.open(QIODevice::WriteOnly));
        country.write("Soft_Global\r\n");
        country.close();
        QSettings("RG_VELMO", "RG_VELMO").clear();
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        // A notice is taken (the import window follows its notice); a question is declined.
        setAskHook([](QWidget*, QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons b) {
            if (b == (QMessageBox::Ok | QMessageBox::Cancel) || b == QMessageBox::Ok) return QMessageBox::Ok;
            return (b & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
        });
        setFileHook([](QWidget*, FileMode, const QString&, const QString&) { return QString(); });
        core::setPortLister([] { return QStringList(); });
    }
    void TearDown() override
    {
        core::setPortLister({});
        setAskHook({});
        setFileHook({});
    }

    // The folders and language texts of this test are its own: other tests keep theirs.
    Environment env;
    EnvironmentScope useEnv{env};
    QTemporaryDir prog, cfg;
};

const struct {
    const char* lcid;
    const char* file;
} kLanguages[] = {{"407", "German.ini"}, {"419", "Russian.ini"}, {"804", "chinese.ini"},
                  {"404", "Tchinese.ini"}, {"409", "english.ini"}};   // English last: Qt's own texts end English

} // namespace

TEST_F(Accelerators, NoTwoEntriesOfAMenuOrControlsOfAWindowShareOne)
{
    ClashList clashes;
    QStringList windowsSeen;
    for (const auto& l : kLanguages) {
        const QString language = QLatin1String(l.file);
        AppState state;
        QuickHelp help;
        StartupOptions o;
        o.lcidHex = QLatin1String(l.lcid);
        o.show = false;
        lang::reset();
        auto w = Main(state, help, o);
        ASSERT_EQ(state.LanguageFile, language);
        ASSERT_TRUE(w->action(QStringLiteral("MnuViewQuickHelp"))->isVisible());
        w->show();

        clashes.check(language + " menu bar", menuTexts(w->menuBar()->actions()));
        for (QMenu* m : w->menuBar()->findChildren<QMenu*>())
            if (!m->title().isEmpty())   // not the bar's own overflow popup
                clashes.check(language + " menu " + m->title(), menuTexts(m->actions()));
        clashes.check(language + " list edit menu", menuTexts(w->listEditMenu()->actions()));

        // Every window is looked at on each of its tab pages, then closed: a modal one once it
        // runs, the others once the commands ran.
        auto inspect = [&](QDialog* d) {
            const QString where = language + " " + (d->objectName().isEmpty() ? d->windowTitle() : d->objectName());
            windowsSeen << where;
            clashes.check(where, shownAccelerators(*d));
            for (QTabWidget* tabs : d->findChildren<QTabWidget*>()) {
                if (!tabs->isVisibleTo(d)) continue;
                const int was = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    clashes.check(where + " / " + tabs->tabText(i), shownAccelerators(*d));
                }
                tabs->setCurrentIndex(was);
            }
            d->reject();
        };
        QTimer inspector;
        QObject::connect(&inspector, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && d->isVisible()) inspect(d);
        });
        inspector.start(20);
        for (int node = 20; node < 40; ++node)
            if (Command run = settingsNodeCommand(node)) run(*w);
        for (int kind = 0; kind < 20; ++kind)
            if (RecordEditor open = recordEditor(kind)) open(*w, kind, 1, 1);
        for (const char* m : {"MnuModelInfo", "MnuSetCom", "MnuToolIn", "MnuToolOut", "MnuToolMode", "MnuToolExtended",
                              "MnuToolBootImage", "MnuToolDefaultCH", "MnuToolCHPic", "MnuToolCHPic1",
                              "MnuToolExportApp", "MnuToolExportApp1", "MnuHelpAbout"})
            if (Command run = menuCommand(QString::fromLatin1(m))) run(*w);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible()) inspect(d);
    }
    // The windows the accelerators were once seen clashing in were looked at.
    for (const char* seen : {"Tchinese.ini Frm_Export", "Tchinese.ini Frm_Import", "German.ini Frm_Opt"})
        EXPECT_TRUE(windowsSeen.contains(QLatin1String(seen))) << seen;
    EXPECT_GT(windowsSeen.size(), 5 * 30);
    QStringList sorted(clashes.found.begin(), clashes.found.end());
    sorted.sort();
    EXPECT_TRUE(sorted.isEmpty()) << sorted.join(QLatin1Char('\n')).toStdString();
}
