/*
 * Assembles the main window: the menus and toolbar, the category tree, the list grids with their
 * editing, and a quick-help pane, held in two splitters. Grid events reach ListEditing and
 * openRecord through the callbacks ListGrids exposes. AppState gets redrawGrid and confirm
 * callbacks into the window, and the destructor clears them. Tree clicks and tree keys both pass
 * through followTreeNode, which switches and refills lists or runs a settings command. Closing is
 * refused unless offerSave succeeds; after that the link handle, placement and settings are saved.
 */
#include "shell/MainWindow.h"
#include "shell/AccessibleViews.h"
#include "shell/CategoryTree.h"
#include "shell/EntryPoints.h"
#include "shell/GridModel.h"
#include "shell/GridShapes.h"
#include "shell/ListGrids.h"
#include "shell/QuickHelpFollower.h"
#include "shell/Ui.h"
#include "shell/WindowPlacement.h"
#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmo::shell {

MainWindow::MainWindow(AppState& s, QuickHelp& help, QWidget* parent)
    : QMainWindow(parent), s_(s), help_(help)
{
    setObjectName(QStringLiteral("frmMain"));
    // The bars are built first: the toggle connections and ShowListGrid below need their actions.
    bars_ = buildMainBars(*this, s_);
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));

    tree_ = new AccessibleTreeWidget;
    tree_->setObjectName(QStringLiteral("tvTreeView"));
    tree_->setHeaderHidden(true);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { if (it) clickTreeKey(it->data(0, TreeKeyRole).toString()); });
    // Keyboard moves call followTreeNode with open false and only switch lists; Enter or Space
    // pass true.
    followTreeKeyboard(*tree_, [this](const QString& key, bool open) { followTreeNode(key, open); });

    grids_ = new ListGrids(s_, this);
    // ListEditing takes the grids by reference, so it is created after them.
    listEdit_ = new ListEditing(s_, *grids_, this);
    // Keys go to ListEditing, focus shows the grid's help tag, and a right click opens the edit
    // popup. A double click and the edit popup's Enter both end in openRecord.
    grids_->onKey = [this](int key, Qt::KeyboardModifiers mods) { return handleGridKey(key, mods); };
    grids_->onFocus = [this](const QString& tag) { showHelpTip(help_.ShowHelpByControl({tag})); };
    grids_->onContextMenu = [this](int kind, const QPoint& pos) { listEdit_->popup(kind, pos); };
    grids_->onOpen = [this](int kind) { openRecord(kind); };
    listEdit_->openRecord = [this](int kind) { openRecord(kind); };

    hsplit_ = new QSplitter(Qt::Horizontal);
    hsplit_->addWidget(tree_);
    hsplit_->addWidget(grids_->stack());
    // The grid stack takes any extra width; the tree keeps its own.
    hsplit_->setStretchFactor(1, 1);
    hsplit_->setChildrenCollapsible(false);

    frameQH_ = new QGroupBox;
    frameQH_->setObjectName(QStringLiteral("Frame_QH"));
    textQH_ = new QPlainTextEdit;
    textQH_->setObjectName(QStringLiteral("Text_QH"));
    textQH_->setReadOnly(true);
    auto* ql = new QVBoxLayout(frameQH_);
    ql->setContentsMargins(4, 4, 4, 4);
    ql->addWidget(textQH_);

    vsplit_ = new QSplitter(Qt::Vertical);
    vsplit_->addWidget(hsplit_);
    vsplit_->addWidget(frameQH_);
    vsplit_->setStretchFactor(0, 1);
    vsplit_->setChildrenCollapsible(false);
    setCentralWidget(vsplit_);

    connect(bars_.viewToolBar, &QAction::toggled, bars_.toolBar, &QWidget::setVisible);
    connect(bars_.viewStatusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(bars_.viewQuickHelp, &QAction::toggled, frameQH_, &QWidget::setVisible);

    // These callbacks let code outside the window refill one grid or ask an OK/Cancel question; Ok
    // gives true.
    s_.redrawGrid = [this](int kind) { ReShow_GridData(kind); };
    s_.confirm = [this](const QString& q) {
        return ask(this, QMessageBox::Question, q, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };

    SetFormFont(this, s_);
    setMinimumWidth(twipsToPx(3000));
    // Placement is restored before the tree width is computed, since that computation reads
    // width().
    restorePlacement(*this);

    LoadShowTree();
    // The tree shows its node names whole, as far as half the window allows.
    const int treeWidth = std::clamp(static_cast<AccessibleTreeWidget*>(tree_)->namesWidth() + 2 * tree_->frameWidth() +
                                         tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4,
                                     220, std::max(220, width() / 2));
    // Example: names 150 px, frames 2, scroll bar 16 and padding 4 make 172, which clamps up to
    // 220. In a 1000 px window the cap is 500, so the tree gets 220 px and the grids get 780.
    hsplit_->setSizes({treeWidth, width() - treeWidth});
    // Every grid is filled and its columns fitted before list 0 is shown.
    ShowListByData();
    ShowListGrid(0);

    QAction* qh = bars_.viewQuickHelp;
    // With quick help on, the pane shows the main topic under the program title. A follower passes
    // other windows' topics to the pane, and the pane gets about 110 px under the rest.
    if (s_.QuickHelpOn) {
        qh->setVisible(true);
        qh->setChecked(true);
        frameQH_->setVisible(true);
        help_.setContext(0);
        showHelpTip(0, QString::fromLatin1(AppTitle));
        new QuickHelpFollower(help_, this, [this](int topic) { showHelpTip(topic); });   // the radio windows' help
        vsplit_->setSizes({height() - 150, 110});
    } else {
        // With quick help off, the View entry is hidden as well; showHelpTip would return early
        // anyway.
        qh->setVisible(false);
        qh->setChecked(false);
        frameQH_->setVisible(false);
    }
}

MainWindow::~MainWindow()
{
    s_.redrawGrid = nullptr;
    s_.confirm = nullptr;
}

QAction* MainWindow::action(const QString& objectName) const
{
    // Searches every descendant by object name; returns null when none matches.
    return findChild<QAction*>(objectName);
}

QTableView* MainWindow::grid(int kind) const { return grids_->view(kind); }
GridModel* MainWindow::model(int kind) const { return grids_->model(kind); }

void MainWindow::setCaption()
{
    const BandState& b = s_.ws->band;
    // The title reads AppTitle[model:band][label:file path] label:version, with both labels from
    // T.
    setWindowTitle(QString::fromLatin1(AppTitle) + QLatin1Char('[') + GetShowModel(b.ModelName) + QLatin1Char(':') +
                   b.BandStr + QStringLiteral("][") + T(2012) + QLatin1Char(':') + s_.ws->CurFilePath +
                   QStringLiteral("] ") + T(2200) + QLatin1Char(':') + versionText() + QLatin1Char(' '));
}

// ------------------------------------------------------------------ tree and grids

void MainWindow::LoadShowTree() { buildCategoryTree(*tree_, s_); }

void MainWindow::clickTreeKey(const QString& key) { followTreeNode(key, true); }

void MainWindow::followTreeNode(const QString& key, bool open)
{
    // Moving the highlight with the keys switches lists; only a click, Enter or Space opens
    // a settings window or hands the focus to the grid.
    const TreeNode n = parseTreeKey(key);
    // The list shown explains itself, also while the tree keeps the focus; a list without
    // a topic of its own shows the main window's, not the tip of the list left.
    auto showGridHelp = [this](int kind) {
        const QString tag = grid(kind)->property("helpTag").toString();
        showHelpTip(tag.isEmpty() ? 0 : help_.ShowHelpByControl({tag}));
    };
    switch (n.kind) {
    case TreeNode::List:
        ShowListGrid(n.number);
        ReShow_GridData(n.number);
        showGridHelp(n.number);
        // Focus moves to the grid only on an open request and only when the grid is visible.
        if (QTableView* v = grid(n.number); open && v->isVisible()) v->setFocus();
        break;
    case TreeNode::ContactPage:
        // The page is set before the refill so the grid shows that contact page; the focus stays
        // in the tree.
        s_.CurListPage = n.page;
        ShowListGrid(n.number);
        ReShow_GridData(n.number);
        showGridHelp(n.number);
        break;
    case TreeNode::Setting:
        // Settings nodes do nothing while the highlight only moves over them.
        if (!open) break;
        if (Command run = settingsNodeCommand(n.number)) run(*this);
        break;
    case TreeNode::None: break;
    }
}

void MainWindow::ShowListByData()
{
    setCaption();
    grids_->refillAll();
    grids_->fitColumns();
}

void MainWindow::ReShow_GridData(int kind) { grids_->refill(kind); }

void MainWindow::ShowListGrid(int kind)
{
    // A kind outside the list range is ignored.
    if (kind < 0 || kind >= ListKindCount) return;
    grids_->show(kind);
    // Up, Down and their separator are shown only for lists whose rows move.
    const bool mv = ListEditing::isMoveKind(kind);
    bars_.upSep->setVisible(mv);
    bars_.upAct->setVisible(mv);
    bars_.downAct->setVisible(mv);
}

void MainWindow::applyTalkGroupColumns() { grids_->applyTalkGroupColumns(); }
int MainWindow::currentRow() const { return grids_->currentRow(); }
void MainWindow::setCurrentRow(int row, int col) { grids_->setCurrentRow(row, col); }

void MainWindow::openRecord(int kind)
{
    // The row and column are 1-based, and 1 when there is no current cell. They are stored in
    // ListRow and ListCol for the editor.
    const int row = grids_->currentRow();
    const QModelIndex i = grid(kind)->currentIndex();
    const int col = i.isValid() ? i.column() + 1 : 1;
    s_.ListRow[kind] = row;
    s_.ListCol[kind] = col;
    if (RecordEditor edit = recordEditor(kind)) edit(*this, kind, row, col);
    // This redraws the row that ListRow holds after the editor returns, which can differ from the
    // row it was opened on.
    grids_->redraw(kind, static_cast<int>(s_.ListRow[kind]));
}

// ------------------------------------------------------------------ list editing

void MainWindow::SetListEditMenu(int kind, int row) { listEdit_->setMenuState(kind, row); }
void MainWindow::runListEdit(ListEditEntry e) { listEdit_->run(e); }
bool MainWindow::handleGridKey(int key, Qt::KeyboardModifiers mods) { return listEdit_->handleKey(key, mods); }
void MainWindow::MoveRowUp() { listEdit_->moveUp(); }
void MainWindow::MoveRowDown() { listEdit_->moveDown(); }

// ------------------------------------------------------------------ quick help

void MainWindow::showHelpTip(int index, const QString& caption)
{
    // Out-of-range topics are skipped. An empty caption keeps the pane's title, and an index at or
    // past count() leaves the old text in place.
    if (!s_.QuickHelpOn || index < 0) return;
    if (!caption.isEmpty()) frameQH_->setTitle(caption);
    if (index < help_.count()) textQH_->setPlainText(help_.text(index));
}

void MainWindow::ShowHelpByKey(const QString& key) { showHelpTip(help_.ShowHelpByKey(key)); }
void MainWindow::ShowHelpByForm(const QString& tag) { showHelpTip(help_.ShowHelpByForm(tag)); }
void MainWindow::ShowHelpByControl(const QStringList& tags) { showHelpTip(help_.ShowHelpByControl(tags)); }
void MainWindow::SetQuickHelpText(const QString& text) { textQH_->setPlainText(text); }
QString MainWindow::quickHelpText() const { return textQH_->toPlainText(); }

// ------------------------------------------------------------------ lifecycle

void MainWindow::changeEvent(QEvent* e)
{
    // When the main window becomes active again, the pane switches back to its own topic.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && s_.QuickHelpOn) {
        help_.setContext(0);
        showHelpTip(0);
    }
    QMainWindow::changeEvent(e);
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The splitters stop at half the window: the tree at half its width, the quick-help
    // pane at half its height.
    tree_->setMaximumWidth(std::max(tree_->minimumSizeHint().width(), width() / 2));
    frameQH_->setMaximumHeight(std::max(frameQH_->minimumSizeHint().height(), height() / 2));
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Only a save that succeeded (or No) lets the window close; so the event is refused
    // until then, also when the offer ends without returning (no memory for it).
    e->ignore();
    // When the offer returns false the event stays ignored and the window stays open.
    if (!offerSave()) return;
    // The link handle is cleared and written as 0 before the placement and settings are saved.
    s_.CommHandle = 0;
    writeMySetup(QStringLiteral("CommHandle"), QStringLiteral("0"));
    savePlacement(*this);
    SaveSettingIni(s_);
    e->accept();
}

} // namespace velmo::shell
