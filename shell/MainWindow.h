#pragma once
// The main window: category tree, the twenty list grids, quick-help pane, menus, toolbar.
#include "shell/AppState.h"
#include "shell/CoreBridge.h"
#include "shell/QuickHelp.h"
#include <QMainWindow>
#include <array>

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;

namespace velmo {
struct RadioWindowsContext;
}

namespace velmo::shell {

class GridModel;

// The seven list-edit entries in popup order.
enum ListEditEntry { LECopy, LECut, LEPaste, LEInsert, LEDelete, LEUp, LEDown, LECount };

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& s, QuickHelp& help, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Part of the public surface the dialogs and tests use.
    void LoadShowTree();
    void ShowListByData();
    void ReShow_GridData(int kind);
    void ShowListGrid(int kind);
    void NewFileData();
    void SetListEditMenu(int kind, int row);
    void clickTreeKey(const QString& key);
    void setCurrentRow(int row, int col = 1);
    int currentRow() const;
    void MoveRowUp();
    void MoveRowDown();
    void applyTalkGroupColumns();
    void ShowHelpByKey(const QString& key);
    void ShowHelpByForm(const QString& tag);

    QTreeWidget* tree() const { return tree_; }
    QTableView* grid(int kind) const { return grids_[kind]; }
    GridModel* model(int kind) const { return models_[kind]; }
    QAction* listEditAction(ListEditEntry e) const { return listEdit_[e]; }
    QMenu* listEditMenu() const { return listEditMenu_; }
    QAction* action(const QString& objectName) const;
    QToolBar* toolBar() const { return toolBar_; }
    QGroupBox* quickHelpPane() const { return frameQH_; }
    QString quickHelpText() const;
    AppState& state() { return s_; }

    // Commands
    void cmdNew();
    void cmdOpen();
    bool cmdSave();
    bool cmdSaveAs();
    void cmdInit();
    void cmdModel();
    void cmdCom();
    void cmdExtended();
    void cmdFont();
    void cmdAbout();
    void cmdCompanion(const QString& relativeProgram);
    void showNormal();
    // Radio commands.
    void cmdRead();
    void cmdWrite();
    void ReadRMGDataFromRadio();
    void cmdPicture(int picKind);   // 0 boot picture, 1 and 2 the standby pictures
    void cmdAutoTest();
    // The program's link state, brought up to date with the shell's values.
    RadioLink& radioLink();

    // Runs a list-edit popup entry on the current row of the shown grid.
    void runListEdit(ListEditEntry e);
    // The grid key handling (Ctrl+C, V, X, I, A, U, D; Delete; Enter).
    bool handleGridKey(int key, Qt::KeyboardModifiers mods);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildGrids();
    void setCaption();
    void showHelpTip(int index, const QString& caption = {});
    bool offerSave();   // false: the command ends
    RadioWindowsContext radioWindowsContext();
    bool SaveCurFile(const QString& path);
    void showOutcome(const core::FileOutcome& r);   // the save-changes offer of New and Read
    void redraw(int kind, int row);
    void insertRow(int kind, int row);
    void openEditor(int kind);
    void gridContextMenu(int kind, const QPoint& pos);
    void savePlacement();
    void restorePlacement();
    bool closing_ = false;

    AppState& s_;
    QuickHelp& help_;
    QTreeWidget* tree_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QSplitter* hsplit_ = nullptr;
    QSplitter* vsplit_ = nullptr;
    QGroupBox* frameQH_ = nullptr;
    QPlainTextEdit* textQH_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* listEditMenu_ = nullptr;
    std::array<QAction*, LECount> listEdit_{};
    std::array<QTableView*, ListKindCount> grids_{};
    std::array<GridModel*, ListKindCount> models_{};
    QAction* upSep_ = nullptr;
    QAction* upAct_ = nullptr;
    QAction* downAct_ = nullptr;
    QAction* viewToolBar_ = nullptr;
    QAction* viewStatusBar_ = nullptr;
    QAction* viewQuickHelp_ = nullptr;
};

} // namespace velmo::shell
