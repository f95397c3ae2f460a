#pragma once
// The main window's menu bar and toolbar. The layout (menus, captions, quick-help keys,
// shortcuts) is a table here; what an entry does comes from EntryPoints.
class QAction;
class QToolBar;

namespace velmo::shell {

struct AppState;
class MainWindow;

struct MainBars {
    QToolBar* toolBar = nullptr;
    QAction* upSep = nullptr;   // the toolbar's Up and Down, shown with lists whose rows move
    QAction* upAct = nullptr;
    QAction* downAct = nullptr;
    QAction* viewToolBar = nullptr;
    QAction* viewStatusBar = nullptr;
    QAction* viewQuickHelp = nullptr;
};

MainBars buildMainBars(MainWindow& w, const AppState& s);

} // namespace velmo::shell
