#pragma once
// The main window: puts the category tree, the list grids, the quick-help pane, the menus
// and the toolbar together. Each of those lives in its own class or file:
//   MainMenus      menu bar and toolbar layout       EntryPoints   what menu entries, settings
//   CategoryTree   the tree and its node keys                      nodes and grid open requests run
//   ListGrids      the twenty grids                  ListEditing   popup menu, grid keys, Up/Down
//   Commands.cpp   file, tool and radio commands     RadioSession  the radio link's state
//   WindowPlacement position and size between runs
#include "shell/AppState.h"
#include "shell/CoreBridge.h"
#include "shell/ListEditing.h"
#include "shell/MainMenus.h"
#include "shell/QuickHelp.h"
#include <QMainWindow>

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QTreeWidget;
class QToolBar;

namespace velmo::shell {

class GridModel;
class ListGrids;
struct RadioLink;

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
    // The save-changes offer before the codeplug is replaced; false: the command ends.
    bool offerSave();
    void SetListEditMenu(int kind, int row);
    void clickTreeKey(const QString& key);
    void setCurrentRow(int row, int col = 1);
    int currentRow() const;
    void MoveRowUp();
    void MoveRowDown();
    void applyTalkGroupColumns();
    void ShowHelpByKey(const QString& key);
    void ShowHelpByForm(const QString& tag);
    // The tip of a dialog's control (its containers' tags, outermost first, then its own).
    void ShowHelpByControl(const QStringList& tags);
    // Puts a help sentence of a dialog's own into the quick-help box.
    void SetQuickHelpText(const QString& text);
    // The grid's open request on the current row of list `kind` (double click, Enter).
    void openRecord(int kind);
    // What a file command ends with: its notice in a box of its own, then its message
    // with the details.
    void showOutcome(const core::FileOutcome& r);

    QTreeWidget* tree() const { return tree_; }
    QTableView* grid(int kind) const;
    GridModel* model(int kind) const;
    ListGrids& grids() const { return *grids_; }
    QAction* listEditAction(ListEditEntry e) const { return listEdit_->action(e); }
    QMenu* listEditMenu() const { return listEdit_->menu(); }
    QAction* action(const QString& objectName) const;
    QToolBar* toolBar() const { return bars_.toolBar; }
    QGroupBox* quickHelpPane() const { return frameQH_; }
    QString quickHelpText() const;
    AppState& state() { return s_; }

    // Commands (Commands.cpp).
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
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void setCaption();
    void followTreeNode(const QString& key, bool open);   // open: a click, Enter or Space
    void showHelpTip(int index, const QString& caption = {});
    bool SaveCurFile(const QString& path);

    AppState& s_;
    QuickHelp& help_;
    MainBars bars_;
    ListGrids* grids_ = nullptr;
    ListEditing* listEdit_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QSplitter* hsplit_ = nullptr;
    QSplitter* vsplit_ = nullptr;
    QGroupBox* frameQH_ = nullptr;
    QPlainTextEdit* textQH_ = nullptr;
};

} // namespace velmo::shell
