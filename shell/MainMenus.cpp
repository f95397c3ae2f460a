/*
 * Builds the main window's menu bar and toolbar from a fixed table. Each entry gets its caption
 * from T(key), an object name, an optional shortcut and an optional quick-help tag. An entry that
 * menuCommand finds a command for shows its help, then runs the command. An entry without one is
 * left disabled. Some entries are then hidden by edition or test mode, and the three View switches
 * start checked. The toolbar is built last because its buttons look up the menu actions by object
 * name and forward their clicks to them. The handles MainWindow wires up later come back in
 * MainBars.
 */
#include "shell/MainMenus.h"
#include "shell/EntryPoints.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"
#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <vector>

namespace velmo::shell {

namespace {

// One menu entry; an entry whose shortcut is left at the empty QKeyCombination gets no shortcut.
struct MenuItem {
    const char* name;      // object name, the key into EntryPoints
    int key;               // caption text
    const char* help;      // quick-help key shown before the command runs, "" for none
    QKeyCombination shortcut = {};
};

// One top-level menu: its object name, the caption key passed to T, and its entries in menu order.
struct Menu {
    const char* name;
    int key;
    std::vector<MenuItem> items;   // a null name is a separator
};

// Menus appear in the menu bar in this order, and entries appear in table order within each menu.
const Menu menus[] = {
    {"mnuFile", 1000, {
        {"mnuFileNew", 1001, "", Qt::CTRL | Qt::Key_N},
        {"mnuFileOpen", 1002, "", Qt::CTRL | Qt::Key_O},
        {"mnuFileSave", 1003, "", Qt::CTRL | Qt::Key_S},
        {"mnuFileSaveAs", 1004, ""},
        {nullptr, 0, ""},
        {"mnuFileExit", 1006, "FileExit"},
    }},
    {"MnuModel", 1060, {{"MnuModelInfo", 1061, "ModelInformation"}}},
    {"MnuSet", 1030, {{"MnuSetCom", 1031, "SetCOM"}, {"MnuSetInit", 1033, ""}}},
    {"mnuPro", 1040, {{"mnuProRead", 1041, ""}, {"MnuProWrite", 1042, ""}}},
    {"MnuTool", 29000, {
        {"MnuToolRec", 29001, "ToolRecord"},
        {"MnuToolIn", 29002, "ToolImport"},
        {"MnuToolOut", 29003, "ToolExport"},
        {"MnuToolMode", 29004, "ToolMode"},
        {"MnuToolExtended", 29005, "ToolExtended"},
        {"MnuToolUpdate", 29006, "ToolFirmwareUpdate"},
        {"MnuToolBootImage", 29007, "ToolBootImage"},
        {"MnuToolDefaultCH", 29008, "ToolDefaultChannelInformation"},
        {"MnuToolCHPic", 29010, "ToolStandbyBKPicture"},
        {"MnuToolCHPic1", 29013, "ToolStandbyBKPicture"},
        {"MnuToolFont", 29011, ""},
        {"MnuToolExport", 29012, ""},
        {"MnuToolExportApp", 29014, ""},
        {"MnuToolExportApp1", 29015, ""},
    }},
    {"MnuView", 1020, {
        {"MnuViewToolBar", 1026, "ViewToolBar"},
        {"MnuViewStatusBar", 1027, "ViewStatusBar"},
        {"MnuViewQuickHelp", 1029, "ViewQuickHelp"},
    }},
    {"MnuHelp", 1050, {{"MnuHelpAbout", 1052, "HelpAbout"}, {"MnuHelpAutoTest", 1053, ""}}},
};

} // namespace

MainBars buildMainBars(MainWindow& w, const AppState& s)
{
    MainBars b;
    for (const Menu& mu : menus) {
        QMenu* m = w.menuBar()->addMenu(T(mu.key));
        m->setObjectName(QLatin1String(mu.name));
        for (const MenuItem& it : mu.items) {
            if (!it.name) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(T(it.key));
            a->setObjectName(QLatin1String(it.name));
            if (it.shortcut != QKeyCombination()) a->setShortcut(QKeySequence(it.shortcut));
            const QString h = QLatin1String(it.help);
            if (!h.isEmpty()) a->setProperty("helpTag", h);
            // The lambda copies the help key and the command, so each click shows that entry's
            // help first and then runs the command on the window.
            if (Command fn = menuCommand(a->objectName())) {
                QObject::connect(a, &QAction::triggered, &w, [&w, h, fn] {
                    if (!h.isEmpty()) w.ShowHelpByKey(h);
                    fn(w);
                });
            } else {
                a->setEnabled(false);   // its window is not part of the program yet
            }
        }
    }
    // In an edition build the import, export and mode tools are hidden rather than disabled.
    if (s.editionSet())
        for (const char* n : {"MnuToolIn", "MnuToolOut", "MnuToolMode"}) w.action(QLatin1String(n))->setVisible(false);
    b.viewToolBar = w.action(QStringLiteral("MnuViewToolBar"));
    b.viewStatusBar = w.action(QStringLiteral("MnuViewStatusBar"));
    b.viewQuickHelp = w.action(QStringLiteral("MnuViewQuickHelp"));
    // All three View switches start checked; MainWindow ties their toggles to visibility, and its
    // constructor later resets the quick-help switch from QuickHelpOn.
    for (QAction* a : {b.viewToolBar, b.viewStatusBar, b.viewQuickHelp}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // The auto-test entry is visible only in test data mode.
    w.action(QStringLiteral("MnuHelpAutoTest"))->setVisible(s.TestDataMode);

    QToolBar* tb = w.addToolBar(QStringLiteral("tbToolBar"));
    b.toolBar = tb;
    tb->setObjectName(QStringLiteral("tbToolBar"));
    tb->setMovable(false);
    // View > Toolbar is the only switch: the main window's own toolbar menu would hide the
    // bar behind the entry's check mark.
    w.setContextMenuPolicy(Qt::NoContextMenu);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A toolbar button borrows the text of the menu action named by menuAction and takes its
    // tooltip from T(tipKey). It copies the menu action's enabled state once, at build time. A
    // click calls the menu action's trigger, so the help and command run through the menu's own
    // connection. When no such action exists, the button has no caption and does nothing.
    auto button = [&](const char* key, int tipKey, const char* menuAction) {
        QAction* m = w.action(QLatin1String(menuAction));
        QAction* a = tb->addAction(m ? m->text() : QString());
        a->setObjectName(QLatin1String(key));
        a->setToolTip(T(tipKey));
        if (m) {
            a->setEnabled(m->isEnabled());
            QObject::connect(a, &QAction::triggered, m, &QAction::trigger);
        }
        return a;
    };
    button("TNewFile", 1001, "mnuFileNew");
    button("TOpenFile", 1002, "mnuFileOpen");
    button("TSaveFile", 1003, "mnuFileSave");
    tb->addSeparator();
    button("TCommRead", 1041, "mnuProRead");
    button("TCommPort", 1031, "MnuSetCom");
    button("TCommWrite", 1042, "MnuProWrite");
    tb->addSeparator();
    button("TAbout", 1052, "MnuHelpAbout");
    // The separator is kept with Up and Down so ShowListGrid can hide all three together.
    b.upSep = tb->addSeparator();
    b.upAct = tb->addAction(T(29406));
    b.upAct->setObjectName(QStringLiteral("T_Up"));
    // Up and Down go straight to the window's row moves, not through any menu entry.
    QObject::connect(b.upAct, &QAction::triggered, &w, &MainWindow::MoveRowUp);
    b.downAct = tb->addAction(T(29407));
    b.downAct->setObjectName(QStringLiteral("T_Down"));
    QObject::connect(b.downAct, &QAction::triggered, &w, &MainWindow::MoveRowDown);
    return b;
}

} // namespace velmo::shell
