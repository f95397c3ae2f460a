#include "shell/MainWindow.h"
#include "link/ui/FrmNormal.h"
#include "link/ui/LinkWindows.h"
#include "link/ui/RadioCommands.h"
#include "model/ListOps.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/CoreBridge.h"
#include "shell/Dialogs.h"
#include "shell/GridModel.h"
#include "shell/GridShapes.h"
#include "shell/RadioLink.h"
#include "shell/Ui.h"
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace velmo::shell {

namespace {

const char* const kKeyRole = "nodeKey";
constexpr int KeyRole = Qt::UserRole + 1;

// "text (*.rdt)|*.rdt|text2 (*.dcf)|*.dcf" -> the Qt filter form.
QString qtFilter(const QString& winFilter)
{
    const QStringList parts = winFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out.join(QStringLiteral(";;"));
}

QString rdtFilter() { return T(99116) + QStringLiteral(" (*.rdt)|*.rdt"); }

bool isMoveKind(int kind) { return kind == ListChannel || kind == ListZone || kind == ListRoamingChannel; }

} // namespace

MainWindow::MainWindow(AppState& s, QuickHelp& help, QWidget* parent)
    : QMainWindow(parent), s_(s), help_(help)
{
    setObjectName(QStringLiteral("frmMain"));
    buildMenus();
    buildToolBar();
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("tvTreeView"));
    tree_->setHeaderHidden(true);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { if (it) clickTreeKey(it->data(0, KeyRole).toString()); });

    stack_ = new QStackedWidget;
    buildGrids();

    hsplit_ = new QSplitter(Qt::Horizontal);
    hsplit_->addWidget(tree_);
    hsplit_->addWidget(stack_);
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

    connect(viewToolBar_, &QAction::toggled, toolBar_, &QWidget::setVisible);
    connect(viewStatusBar_, &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(viewQuickHelp_, &QAction::toggled, frameQH_, &QWidget::setVisible);

    s_.redrawGrid = [this](int kind) { ReShow_GridData(kind); };
    s_.confirm = [this](const QString& q) {
        return ask(this, QMessageBox::Question, q, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };

    SetFormFont(this, s_);
    setMinimumWidth(twipsToPx(3000));
    restorePlacement();
    hsplit_->setSizes({220, width() - 220});

    LoadShowTree();
    ShowListByData();
    ShowListGrid(0);

    if (s_.QuickHelpOn) {
        viewQuickHelp_->setVisible(true);
        viewQuickHelp_->setChecked(true);
        frameQH_->setVisible(true);
        help_.setContext(0);
        showHelpTip(0, QString::fromLatin1(AppTitle));
        vsplit_->setSizes({height() - 150, 110});
    } else {
        viewQuickHelp_->setVisible(false);
        viewQuickHelp_->setChecked(false);
        frameQH_->setVisible(false);
    }
}

MainWindow::~MainWindow()
{
    s_.redrawGrid = nullptr;
    s_.confirm = nullptr;
}

void MainWindow::ShowHelpByForm(const QString& tag) { showHelpTip(help_.ShowHelpByForm(tag)); }

QAction* MainWindow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// ------------------------------------------------------------------ menus and toolbar

void MainWindow::buildMenus()
{
    auto menu = [this](const char* name, int key) {
        QMenu* m = menuBar()->addMenu(T(key));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // present: a command that works here; absent handlers are shown disabled until
    // the window they open exists.
    auto entry = [this](QMenu* m, const char* name, int key, const char* help, std::function<void()> fn,
                        const QKeySequence& ks = {}) {
        QAction* a = m->addAction(T(key));
        a->setObjectName(QLatin1String(name));
        if (!ks.isEmpty()) a->setShortcut(ks);
        const QString h = QLatin1String(help);
        if (fn) {
            connect(a, &QAction::triggered, this, [this, h, fn] {
                if (!h.isEmpty()) ShowHelpByKey(h);
                fn();
            });
        } else {
            a->setEnabled(false);
        }
        return a;
    };

    QMenu* f = menu("mnuFile", 1000);
    entry(f, "mnuFileNew", 1001, "", [this] { cmdNew(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    entry(f, "mnuFileOpen", 1002, "", [this] { cmdOpen(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    entry(f, "mnuFileSave", 1003, "", [this] { cmdSave(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    entry(f, "mnuFileSaveAs", 1004, "", [this] { cmdSaveAs(); });
    f->addSeparator();
    entry(f, "mnuFileExit", 1006, "FileExit", [this] { close(); });

    QMenu* mo = menu("MnuModel", 1060);
    entry(mo, "MnuModelInfo", 1061, "ModelInformation", [this] { cmdModel(); });

    QMenu* se = menu("MnuSet", 1030);
    entry(se, "MnuSetCom", 1031, "SetCOM", [this] { cmdCom(); });
    entry(se, "MnuSetInit", 1033, "", [this] { cmdInit(); });

    // Radio transfers open the progress window of the radio link.
    QMenu* pr = menu("mnuPro", 1040);
    entry(pr, "mnuProRead", 1041, "", [this] { cmdRead(); });
    entry(pr, "MnuProWrite", 1042, "", [this] { cmdWrite(); });

    QMenu* to = menu("MnuTool", 29000);
    entry(to, "MnuToolRec", 29001, "ToolRecord", [this] { cmdCompanion(QStringLiteral("Record/RORivari")); });
    QAction* in = entry(to, "MnuToolIn", 29002, "ToolImport", nullptr);
    QAction* out = entry(to, "MnuToolOut", 29003, "ToolExport", nullptr);
    QAction* mode = entry(to, "MnuToolMode", 29004, "ToolMode", nullptr);
    entry(to, "MnuToolExtended", 29005, "ToolExtended", [this] { cmdExtended(); });
    entry(to, "MnuToolUpdate", 29006, "ToolFirmwareUpdate",
          [this] { cmdCompanion(QStringLiteral("Update/DE_Dozarizi_Rirezi")); });
    entry(to, "MnuToolBootImage", 29007, "ToolBootImage", [this] { cmdPicture(0); });
    entry(to, "MnuToolDefaultCH", 29008, "ToolDefaultChannelInformation", nullptr);
    entry(to, "MnuToolCHPic", 29010, "ToolStandbyBKPicture", [this] { cmdPicture(1); });
    entry(to, "MnuToolCHPic1", 29013, "ToolStandbyBKPicture", [this] { cmdPicture(2); });
    entry(to, "MnuToolFont", 29011, "", [this] { cmdFont(); });
    entry(to, "MnuToolExport", 29012, "", nullptr);
    entry(to, "MnuToolExportApp", 29014, "", nullptr);
    entry(to, "MnuToolExportApp1", 29015, "", nullptr);
    if (s_.editionSet()) { in->setVisible(false); out->setVisible(false); mode->setVisible(false); }

    QMenu* vi = menu("MnuView", 1020);
    viewToolBar_ = entry(vi, "MnuViewToolBar", 1026, "ViewToolBar", [] {});
    viewStatusBar_ = entry(vi, "MnuViewStatusBar", 1027, "ViewStatusBar", [] {});
    viewQuickHelp_ = entry(vi, "MnuViewQuickHelp", 1029, "ViewQuickHelp", [] {});
    for (QAction* a : {viewToolBar_, viewStatusBar_, viewQuickHelp_}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    QMenu* he = menu("MnuHelp", 1050);
    entry(he, "MnuHelpAbout", 1052, "HelpAbout", [this] { cmdAbout(); });
    QAction* at = entry(he, "MnuHelpAutoTest", 1053, "", [this] { cmdAutoTest(); });
    at->setVisible(s_.TestDataMode);

    // The list-edit entries exist only as the grids' popup menu.
    listEditMenu_ = new QMenu(T(29400), this);
    listEditMenu_->setObjectName(QStringLiteral("MnuListEdit"));
    struct LE { const char* name; int key; const char* label; };
    static const LE les[LECount] = {
        {"MnuLECopy", 29401, "Ctrl+C"}, {"MnuLECut", 29402, "Ctrl+X"},   {"MnuLEPaste", 29403, "Ctrl+V"},
        {"MnuLEInsert", 29405, "Ctrl+I"}, {"MnuLEDelete", 29404, "Del"}, {"MnuLEup", 29406, "Ctrl+U"},
        {"MnuLEDown", 29407, "Ctrl+D"},
    };
    for (int i = 0; i < LECount; ++i) {
        QAction* a = listEditMenu_->addAction(T(les[i].key) + QLatin1Char('\t') + QLatin1String(les[i].label));
        a->setObjectName(QLatin1String(les[i].name));
        connect(a, &QAction::triggered, this, [this, i] { runListEdit(static_cast<ListEditEntry>(i)); });
        listEdit_[i] = a;
    }
}

void MainWindow::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("tbToolBar"));
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setMovable(false);
    // View > Toolbar is the only switch: the main window's own toolbar menu would hide the
    // bar behind the entry's check mark.
    setContextMenuPolicy(Qt::NoContextMenu);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto button = [this](const char* key, int tipKey, const char* menuAction) {
        QAction* m = action(QLatin1String(menuAction));
        QAction* a = toolBar_->addAction(m ? m->text() : QString());
        a->setObjectName(QLatin1String(key));
        a->setToolTip(T(tipKey));
        if (m) {
            a->setEnabled(m->isEnabled());
            connect(a, &QAction::triggered, m, &QAction::trigger);
        }
        return a;
    };
    button("TNewFile", 1001, "mnuFileNew");
    button("TOpenFile", 1002, "mnuFileOpen");
    button("TSaveFile", 1003, "mnuFileSave");
    toolBar_->addSeparator();
    button("TCommRead", 1041, "mnuProRead");
    button("TCommPort", 1031, "MnuSetCom");
    button("TCommWrite", 1042, "MnuProWrite");
    toolBar_->addSeparator();
    button("TAbout", 1052, "MnuHelpAbout");
    upSep_ = toolBar_->addSeparator();
    upAct_ = toolBar_->addAction(T(29406));
    upAct_->setObjectName(QStringLiteral("T_Up"));
    connect(upAct_, &QAction::triggered, this, &MainWindow::MoveRowUp);
    downAct_ = toolBar_->addAction(T(29407));
    downAct_->setObjectName(QStringLiteral("T_Down"));
    connect(downAct_, &QAction::triggered, this, &MainWindow::MoveRowDown);
}

// ------------------------------------------------------------------ grids

void MainWindow::buildGrids()
{
    for (int k = 0; k < ListKindCount; ++k) {
        const GridShape& g = gridShape(k);
        auto* m = new GridModel(s_, k, this);
        auto* v = new QTableView;
        v->setObjectName(QStringLiteral("MSHFlexGrid1_%1").arg(k));
        v->setProperty("helpTag", QLatin1String(g.tag));
        v->setModel(m);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        v->setWordWrap(false);
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setMinimumWidth(twipsToPx(800));
        v->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
        v->horizontalHeader()->setMinimumHeight(twipsToPx(500));
        v->horizontalHeader()->setStretchLastSection(true);
        for (std::size_t c = 0; c < g.widths.size(); ++c) {
            v->setColumnWidth(static_cast<int>(c), twipsToPx(g.widths[c]));
            v->setColumnHidden(static_cast<int>(c), g.widths[c] == 0);
        }
        connect(v, &QTableView::customContextMenuRequested, this, [this, k](const QPoint& p) { gridContextMenu(k, p); });
        connect(v, &QTableView::doubleClicked, this, [this, k] { openEditor(k); });
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        grids_[k] = v;
        models_[k] = m;
        stack_->addWidget(v);
    }
    applyTalkGroupColumns();
}

void MainWindow::applyTalkGroupColumns()
{
    QTableView* v = grids_[ListTalkGroup];
    for (std::size_t i = 0; i < OptTalkGroupCols.size(); ++i) {
        const int col = OptTalkGroupCols[i] - 1;   // model columns start at grid column 1
        const bool on = s_.InitExt[i] > 0;
        v->setColumnHidden(col, !on);
        if (on) v->setColumnWidth(col, twipsToPx(OptTalkGroupWidths[i]));
    }
}

void MainWindow::setCaption()
{
    const BandState& b = s_.ws->band;
    setWindowTitle(QString::fromLatin1(AppTitle) + QLatin1Char('[') + GetShowModel(b.ModelName) + QLatin1Char(':') +
                   b.BandStr + QStringLiteral("][") + T(2012) + QLatin1Char(':') + s_.ws->CurFilePath +
                   QStringLiteral("] Version:") + versionText() + QLatin1Char(' '));
}

void MainWindow::ShowListByData()
{
    setCaption();
    for (GridModel* m : models_) m->refill();
}

void MainWindow::ReShow_GridData(int kind)
{
    if (kind >= 0 && kind < ListKindCount) models_[kind]->refill();
}

void MainWindow::ShowListGrid(int kind)
{
    if (kind < 0 || kind >= ListKindCount) return;
    stack_->setCurrentWidget(grids_[kind]);
    s_.CurListKind = kind;
    const bool mv = isMoveKind(kind);
    upSep_->setVisible(mv);
    upAct_->setVisible(mv);
    downAct_->setVisible(mv);
}

void MainWindow::redraw(int kind, int row) { models_[kind]->redrawRow(row); }

int MainWindow::currentRow() const
{
    const QModelIndex i = grids_[s_.CurListKind]->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void MainWindow::setCurrentRow(int row, int col)
{
    QTableView* v = grids_[s_.CurListKind];
    const QModelIndex i = v->model()->index(row - 1, std::max(0, col - 1));
    if (!i.isValid()) return;
    v->setCurrentIndex(i);
    v->scrollTo(i);
}

// ------------------------------------------------------------------ tree

void MainWindow::LoadShowTree()
{
    tree_->clear();
    auto add = [](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        auto* it = new QTreeWidgetItem(parent, QStringList{text});
        it->setData(0, KeyRole, key);
        return it;
    };
    auto* root = new QTreeWidgetItem(tree_, QStringList{QString::fromLatin1(AppTitle)});
    root->setData(0, KeyRole, QStringLiteral("NR"));
    QTreeWidgetItem* np = add(root, QStringLiteral("NP"), T(13000));
    QTreeWidgetItem* nd = add(root, QStringLiteral("ND"), T(13001));
    QTreeWidgetItem* na = add(root, QStringLiteral("NA"), T(13002));
    root->setExpanded(true);
    np->setExpanded(true);

    for (int k = 0; k < ListKindCount; ++k) {
        QTreeWidgetItem* parent = nullptr;
        switch (k) {
        case 0: case 2: case 3: case 6: case 13: case 18: case 19: parent = np; break;
        case 4: parent = na; break;
        case 9: if (s_.InitExt[10] == 1) parent = np; break;
        case 1: case 5: case 12: case 15: parent = nd; break;
        case 17: if (!s_.editionSet()) parent = nd; break;
        default: break;
        }
        if (!parent) continue;
        QTreeWidgetItem* it = add(parent, QStringLiteral("N%1").arg(k), T(12000 + k));
        if (k == ListDigitalContact) {
            for (int j = 0; j < RxContactPageCount; ++j)
                add(it, QStringLiteral("C17%1").arg(j),
                    QStringLiteral("%1---%2").arg(RxContactPageSize * j + 1).arg(RxContactPageSize * j + RxContactPageSize));
            it->setExpanded(true);
        }
    }
    // Settings nodes whose windows belong to other parts of the program stay disabled
    // until those windows exist.
    static const int working[] = {20, 27};
    for (int i = 20; i <= 39; ++i) {
        if (i == 25) continue;
        const QString text = T(12000 + i);
        if (text.isEmpty()) continue;
        QTreeWidgetItem* parent = nd;
        if (i == 20 || i == 21 || i == 26 || i == 27 || i == 28) parent = np;
        else if (i >= 22 && i <= 24) parent = na;
        else if (i == 29) { if (s_.InitExt[8] == 0) continue; parent = np; }
        QTreeWidgetItem* it = add(parent, QStringLiteral("N%1").arg(i), text);
        const bool hasAction = i <= 31;
        if (hasAction && std::find(std::begin(working), std::end(working), i) == std::end(working))
            it->setDisabled(true);
    }
    const int bm = s_.ws->band.BandMode;
    if (bm != 3 && bm != 7 && bm != 18) add(nd, QStringLiteral("N7"), T(12007));
}

void MainWindow::clickTreeKey(const QString& key)
{
    if (key.size() < 2) return;
    const QString rest = key.mid(1);
    bool ok = false;
    if (rest.size() < 3) {
        const int n = rest.toInt(&ok);
        if (!ok) return;
        if (n >= 0 && n < 20) {
            ShowListGrid(n);
            ReShow_GridData(n);
            if (QTableView* v = grids_[n]; v->isVisible()) v->setFocus();
            return;
        }
        if (n == 20) showNormal();
        else if (n == 27) ReadRMGDataFromRadio();
        return;   // the other settings nodes open windows of other parts of the program
    }
    const int kind = rest.left(2).toInt(&ok);
    if (!ok || kind != ListDigitalContact) return;
    const int page = rest.mid(2).toInt(&ok);
    if (!ok || page < 0 || page >= RxContactPageCount) return;
    s_.CurListPage = page;
    ShowListGrid(kind);
    ReShow_GridData(kind);
}

// ------------------------------------------------------------------ quick help

void MainWindow::showHelpTip(int index, const QString& caption)
{
    if (!s_.QuickHelpOn || index < 0) return;
    if (!caption.isEmpty()) frameQH_->setTitle(caption);
    if (index < help_.count()) textQH_->setPlainText(help_.text(index));
}

void MainWindow::ShowHelpByKey(const QString& key) { showHelpTip(help_.ShowHelpByKey(key)); }

QString MainWindow::quickHelpText() const { return textQH_->toPlainText(); }

// ------------------------------------------------------------------ list editing

void MainWindow::SetListEditMenu(int kind, int row)
{
    const bool use = core::RowInUse(s_, kind, row);
    const auto& clip = s_.ws->ClipHasData;
    auto c = [&](int k) { return clip[static_cast<std::size_t>(k)]; };
    bool e[LECount] = {};   // Copy, Cut, Paste, Insert, Delete, Up, Down
    auto set = [&](bool copy, bool paste, bool cut, bool del, bool ins, bool up, bool down) {
        e[LECopy] = copy; e[LEPaste] = paste; e[LECut] = cut; e[LEDelete] = del;
        e[LEInsert] = ins; e[LEUp] = up; e[LEDown] = down;
    };
    switch (kind) {
    case ListChannel: set(true, c(0) && row <= 4000, use && row <= 4000, use && row <= 4000, row < 4000, true, true); break;
    case ListZone: set(true, c(2), use, use, false, false, false); break;
    case ListScan: set(true, c(3), use, use, false, false, false); break;
    case ListTalkGroup: set(false, false, false, use && !core::IsOnlyGroupContact(s_, row), true, true, true); break;
    case ListAM: set(true, c(9) && row <= 100, use && row <= 100, use && row <= 100, false, false, false); break;
    case ListSMSBox1: set(false, false, use, use, false, false, false); break;
    case ListPrefabricatedSMS: set(true, c(10) || c(11) || c(12), use, use, false, false, false); break;
    case ListFM: set(true, c(13) && row <= 100, use && row <= 100, use && row <= 100, false, false, false); break;
    case ListReceiveGroupCallList: set(true, c(15), use, use, false, false, false); break;
    case ListRoamingChannel: set(true, c(19), true, true, false, false, false); break;
    case ListRadioID: case ListAnalogAddressBook: case ListCallLog: case ListSMSBox2: case ListRecord:
    case ListDigitalContact:
        set(false, false, false, use, false, false, false);
        break;
    default: set(false, false, false, false, false, false, false); break;
    }
    for (int i = 0; i < LECount; ++i) listEdit_[i]->setEnabled(e[i]);
}

void MainWindow::gridContextMenu(int kind, const QPoint& pos)
{
    QTableView* v = grids_[kind];
    const QModelIndex i = v->indexAt(pos);
    if (!i.isValid()) return;
    v->setFocus();
    v->setCurrentIndex(i);
    SetListEditMenu(kind, i.row() + 1);
    listEditMenu_->popup(v->viewport()->mapToGlobal(pos));
}

void MainWindow::runListEdit(ListEditEntry e)
{
    const int k = s_.CurListKind;
    const int r = currentRow();
    switch (e) {
    case LECopy: core::CopyListData(s_, k, r); break;
    case LECut: if (core::CutListData(s_, k, r)) redraw(k, r); break;
    case LEPaste: if (core::PasteListData(s_, k, r)) redraw(k, r); break;
    case LEDelete: core::DeleteListData(s_, k, r); redraw(k, r); break;
    case LEInsert:
        if ((k == ListChannel && r < 4000) || (k == ListTalkGroup && r < 10000))
            insertRow(k, r);
        break;
    case LEUp:
        core::MoveListData(s_, k, r, -1);
        redraw(k, r);
        if (r >= 2) redraw(k, r - 1);
        break;
    case LEDown:
        core::MoveListData(s_, k, r, +1);
        redraw(k, r);
        redraw(k, r + 1);
        break;
    default: break;
    }
}

void MainWindow::insertRow(int kind, int row)
{
    QString error;
    if (core::InsertListData(s_, kind, row, error)) ReShow_GridData(kind);
    else if (!error.isEmpty()) ask(this, QMessageBox::Warning, error, QMessageBox::Ok);
}

bool MainWindow::handleGridKey(int key, Qt::KeyboardModifiers mods)
{
    const int k = s_.CurListKind;
    QTableView* v = grids_[k];
    const int r = currentRow();
    mods &= (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (mods) return false;
        openEditor(k);
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: core::CopyListData(s_, k, r); return true;
        case Qt::Key_V: if (core::PasteListData(s_, k, r)) redraw(k, r); return true;
        case Qt::Key_X: if (core::CutListData(s_, k, r)) redraw(k, r); return true;
        case Qt::Key_I:
            if (k == ListChannel && r < 4000) insertRow(k, r);
            return true;
        case Qt::Key_A:
            if (k == ListChannel && r < 4000) {
                v->setCurrentIndex(v->model()->index(0, 0));
                v->selectionModel()->select(QItemSelection(v->model()->index(0, 0), v->model()->index(3999, v->model()->columnCount() - 1)),
                                            QItemSelectionModel::ClearAndSelect);
            }
            return true;
        case Qt::Key_U: runListEdit(LEUp); return true;
        case Qt::Key_D: runListEdit(LEDown); return true;
        default: return key >= Qt::Key_A && key <= Qt::Key_Z;
        }
    }
    // Delete acts with any modifiers but Ctrl alone (handled above).
    if (key == Qt::Key_Delete) {
        if (k == ListChannel && r == 1 && v->selectionModel()->isRowSelected(3999, {})) {
            std::vector<long> rows(MemoryChannelCount);
            for (int i = 0; i < MemoryChannelCount; ++i) rows[static_cast<std::size_t>(i)] = i + 1;
            core::DeleteListRows(s_, 0, rows);
            ReShow_GridData(0);
        } else {
            core::DeleteListData(s_, k, r);
            redraw(k, r);
        }
        return true;
    }
    return false;
}

void MainWindow::openEditor(int kind)
{
    s_.ListRow[kind] = currentRow();
    const QModelIndex i = grids_[kind]->currentIndex();
    s_.ListCol[kind] = i.isValid() ? i.column() + 1 : 1;
    // The record editors are separate windows of the program; none is available here yet.
    redraw(kind, static_cast<int>(s_.ListRow[kind]));
}

void MainWindow::MoveRowUp()
{
    const int k = s_.CurListKind;
    const int r = currentRow();
    if (!isMoveKind(k) || r < 2 || (k == ListChannel && r > MemoryChannelCount)) return;
    core::SwapListData(s_, r - 2, r - 1, k);
    redraw(k, r - 1);
    redraw(k, r);
    setCurrentRow(r - 1, grids_[k]->currentIndex().column() + 1);
}

void MainWindow::MoveRowDown()
{
    const int k = s_.CurListKind;
    const int r = currentRow();
    if (!isMoveKind(k)) return;
    if (k == ListChannel ? r >= MemoryChannelCount : r >= models_[k]->rowCount()) return;
    core::SwapListData(s_, r - 1, r, k);
    redraw(k, r);
    redraw(k, r + 1);
    setCurrentRow(r + 1, grids_[k]->currentIndex().column() + 1);
}

bool MainWindow::eventFilter(QObject* o, QEvent* e)
{
    QTableView* v = grids_[s_.CurListKind];
    if (o == v && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (handleGridKey(ke->key(), ke->modifiers())) return true;
    } else if (o == v && e->type() == QEvent::FocusIn) {
        const QString tag = v->property("helpTag").toString();
        if (!tag.isEmpty()) showHelpTip(help_.ShowHelpByControl({tag}));
    } else if (o == v->viewport() && e->type() == QEvent::Wheel) {
        // One notch without buttons or modifiers moves the current row by one.
        auto* we = static_cast<QWheelEvent*>(e);
        const int dy = we->angleDelta().y();
        if (v->hasFocus() && we->modifiers() == Qt::NoModifier && we->buttons() == Qt::NoButton &&
            (dy == 120 || dy == -120)) {
            const int r = currentRow() + (dy > 0 ? -1 : 1);
            if (r >= 1 && r <= models_[s_.CurListKind]->rowCount()) {
                const QModelIndex c = v->currentIndex();
                setCurrentRow(r, c.isValid() ? c.column() + 1 : 1);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ------------------------------------------------------------------ commands

void MainWindow::NewFileData()
{
    const bool snapshot = core::InitAllData(s_);
    ShowListByData();
    if (!snapshot) ask(this, QMessageBox::Warning, T(99144), QMessageBox::Ok);
}

void MainWindow::cmdNew()
{
    ShowHelpByKey(QStringLiteral("FileNew"));
    if (!offerSave()) return;
    if (!s_.InitNewFlag &&
        ask(this, QMessageBox::Warning, T(99112), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    NewFileData();
}

// The save-changes offer of New and Read. Cancel, or a save that did not happen, ends
// the command so that nothing unsaved is replaced.
bool MainWindow::offerSave()
{
    if (!core::IsCurDataChanged(s_)) return true;
    const QString prompt = lang::GetLangFileStr(QStringLiteral("MSG"), 9001);
    const auto a = ask(this, QMessageBox::Warning, prompt, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (a == QMessageBox::Cancel) return false;
    return a != QMessageBox::Yes || cmdSave();
}

void MainWindow::cmdInit()
{
    ShowHelpByKey(QStringLiteral("SetInitialization"));
    s_.InitNewFlag = true;
    cmdNew();
    s_.InitNewFlag = false;
}

void MainWindow::cmdOpen()
{
    ShowHelpByKey(QStringLiteral("FileOpen"));
    if (core::IsCurDataChanged(s_)) {
        const auto a = ask(this, QMessageBox::Warning, T(99115), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (a == QMessageBox::Cancel) return;
        if (a == QMessageBox::Yes && !cmdSave()) return;
    }
    const QString filter = rdtFilter() + QLatin1Char('|') + T(99121) + QStringLiteral(" (*.dcf)|*.dcf");
    const QString path = chooseFile(this, FileMode::Open, s_.LastFile, qtFilter(filter));
    if (path.isEmpty()) return;   // Cancel ends the command
    const int bandMode = s_.ws->band.BandMode;
    const core::FileOutcome r = core::OpenDataFile(s_, path, false);
    if (r.ok) {
        s_.LastFile = s_.ws->CurFilePath;
        writeMySetup(QStringLiteral("LastFile"), s_.LastFile);
        if (s_.ws->band.BandMode != bandMode) LoadShowTree();   // the encryption-code node follows the band mode
        ShowListByData();
    }
    showOutcome(r);
}

bool MainWindow::cmdSave()
{
    ShowHelpByKey(QStringLiteral("FileSave"));
    if (s_.ws->NewFileFlag) return cmdSaveAs();
    const QString name = QFileInfo(s_.ws->CurFilePath).fileName();
    if (ask(this, QMessageBox::Question, QLatin1Char('"') + name + QLatin1Char('"') + T(99114),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    return SaveCurFile(s_.ws->CurFilePath);
}

bool MainWindow::SaveCurFile(const QString& path)
{
    const core::FileOutcome r = core::SaveFileData(s_, path);
    if (r.ok) {
        s_.LastFile = s_.ws->CurFilePath;
        writeMySetup(QStringLiteral("LastFile"), s_.LastFile);
        setCaption();
    }
    showOutcome(r);
    return r.ok;
}

void MainWindow::showOutcome(const core::FileOutcome& r)
{
    if (r.message.isEmpty()) return;
    tell(this, r.ok ? QMessageBox::Information : QMessageBox::Warning, r.message, r.detail);
}

bool MainWindow::cmdSaveAs()
{
    ShowHelpByKey(QStringLiteral("FileSaveAs"));
    QString proposed = s_.ws->CurFilePath;
    if (QFileInfo(proposed).isRelative() && !s_.LastFile.isEmpty())
        proposed = QFileInfo(s_.LastFile).absolutePath() + QLatin1Char('/') + proposed;
    QString path = chooseFile(this, FileMode::Save, proposed, qtFilter(rdtFilter()));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".rdt");
    return SaveCurFile(path);
}

void MainWindow::cmdModel()
{
    FrmModel d(s_, this);
    d.exec();
}

void MainWindow::cmdCom()
{
    FrmComSet d(s_, this);
    d.exec();
}

void MainWindow::cmdExtended()
{
    FrmExtended d(s_, this);
    d.exec();
    applyTalkGroupColumns();
}

void MainWindow::cmdFont()
{
    FrmFont d(s_, this);
    if (d.exec() == QDialog::Accepted && d.fontChanged()) SetFormFont(this, s_);
}

void MainWindow::cmdAbout()
{
    FrmAbout d(s_, this);
    d.exec();
}

void MainWindow::showNormal()
{
    Frm_Normal d(s_.ws->band, this);
    SetFormFont(&d, s_);
    execModal(d);
}

// ------------------------------------------------------------------ radio

RadioLink& MainWindow::radioLink()
{
    if (!s_.radio) {
        s_.radio = std::make_shared<RadioLink>();
        s_.radio->session.log.setEnabled(false);   // no window offers the link-log switch
    }
    LinkSession& l = s_.radio->session;
    l.comPort = s_.comPort;
    l.editionFlag = s_.editionSet();
    l.gpsAccessory = s_.InitExt[5] >= 1;
    l.commObject = CommObject{s_.CommObject[0], s_.CommObject[1]};
    if (!l.defaultChannelName)
        l.defaultChannelName = [](const Codeplug& cp, int index) { return GetDefaultCHName(cp, index); };
    if (!l.confirm)
        l.confirm = [](QWidget* w, const QString& t) {
            return ask(w, QMessageBox::Question, t, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        };
    if (!l.inform) l.inform = [](QWidget* w, const QString& t) { ask(w, QMessageBox::Information, t, QMessageBox::Ok); };
    if (!l.chooseObjects)
        l.chooseObjects = [this](QWidget* w, const CommObject& current) -> std::optional<CommObject> {
            Frm_Comm_Obj d(current, w);
            SetFormFont(&d, s_);
            execModal(d);
            return d.choice();
        };
    return *s_.radio;
}

RadioWindowsContext MainWindow::radioWindowsContext()
{
    LinkSession& l = radioLink().session;
    RadioWindowsContext c;
    c.device = l.comPort;
    c.passWordText = &l.PassWordText;
    c.log = &l.log;
    c.timeouts = l.timeouts;
    c.languageNo = s_.LanguageNo;
    c.gpsAccessory = l.gpsAccessory;
    c.exec = [this](QDialog& d) {
        SetFormFont(&d, s_);
        execModal(d);
    };
    c.confirm = l.confirm;
    c.inform = l.inform;
    c.askRetry = l.askRetry;
    c.askPassword = l.askPassword;
    c.chooseFile = [](QWidget* w, bool save, const QString& filter) {
        return chooseFile(w, save ? FileMode::Save : FileMode::Open, QString(), filter);
    };
    return c;
}

void MainWindow::cmdRead()
{
    ShowHelpByKey(QStringLiteral("ReadFromRadio"));
    if (!offerSave()) return;
    s_.CommKind = 1;
    LinkSession& l = radioLink().session;
    const int bandMode = s_.ws->band.BandMode;
    const LinkOutcome r = ProgramRead(this, *s_.ws, l);
    s_.CommObject = {l.commObject.contacts, l.commObject.other};
    if (r == LinkOutcome::NotStarted) s_.CommKind = 0;
    // The read replaced the codeplug (new.rdt, untitled, snapshot taken) and may have
    // brought the radio's band mode.
    if (r == LinkOutcome::Succeeded) {
        if (s_.ws->band.BandMode != bandMode) LoadShowTree();
        ShowListByData();
    }
}

void MainWindow::cmdWrite()
{
    ShowHelpByKey(QStringLiteral("WriteToRadio"));
    s_.CommKind = 2;
    LinkSession& l = radioLink().session;
    const LinkOutcome r = ProgramWrite(this, *s_.ws, l);
    s_.CommObject = {l.commObject.contacts, l.commObject.other};
    if (r == LinkOutcome::NotStarted) s_.CommKind = 0;
    // Preparing the image compacts the lists in place.
    else ShowListByData();
}

void MainWindow::ReadRMGDataFromRadio()
{
    s_.CommKind = 3;
    if (!ReadRadioInformation(this, *s_.ws, radioWindowsContext())) s_.CommKind = 0;
}

void MainWindow::cmdPicture(int picKind)
{
    const auto kind = static_cast<picture::PicKind>(std::clamp(picKind, 0, picture::PicKindCount - 1));
    OpenPictureWindow(this, *s_.ws, kind, radioWindowsContext());
}

void MainWindow::cmdAutoTest()
{
    if (!s_.TestDataMode) return;
    OpenAutoTest(this, *s_.ws, radioWindowsContext());
    // The export builds the image with the other data only and compacts the lists as a write does.
    s_.CommObject = {0, 1};
    ShowListByData();
}

void MainWindow::cmdCompanion(const QString& relativeProgram)
{
    const QString program = paths::programDir() + QLatin1Char('/') + relativeProgram;
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()))
        ask(this, QMessageBox::Warning, T(99130).arg(program), QMessageBox::Ok);
}

// ------------------------------------------------------------------ lifecycle

void MainWindow::restorePlacement()
{
    QSettings st(QString::fromLatin1(AppTitle), QString::fromLatin1(AppTitle));
    st.beginGroup(QStringLiteral("Settings"));
    QRect scr(0, 0, 1024, 768);
    if (QScreen* sc = QGuiApplication::primaryScreen()) scr = sc->availableGeometry();
    auto num = [&](const char* key, int def) {
        bool ok = false;
        const int v = st.value(QLatin1String(key)).toString().toInt(&ok);
        return ok ? v : def;
    };
    const int w = std::max(200, num("MainWidth", scr.width()));
    const int h = std::max(150, num("MainHeight", scr.height()));
    resize(w, h);
    move(num("MainLeft", scr.left()), num("MainTop", scr.top()));
}

void MainWindow::savePlacement()
{
    if (isMinimized()) return;
    // The same measures restorePlacement applies: move() takes the frame's position and
    // resize() the inner size, so saving geometry()'s corner would creep by the title bar
    // on every run. A maximised window saves its maximised bounds.
    const QPoint p = pos();
    const QSize z = size();
    QSettings st(QString::fromLatin1(AppTitle), QString::fromLatin1(AppTitle));
    st.beginGroup(QStringLiteral("Settings"));
    st.setValue(QStringLiteral("MainLeft"), QString::number(p.x()));
    st.setValue(QStringLiteral("MainTop"), QString::number(p.y()));
    st.setValue(QStringLiteral("MainWidth"), QString::number(z.width()));
    st.setValue(QStringLiteral("MainHeight"), QString::number(z.height()));
}

void MainWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && s_.QuickHelpOn) {
        help_.setContext(0);
        showHelpTip(0);
    }
    QMainWindow::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Only a save that succeeded (or No) lets the window close.
    if (!offerSave()) {
        e->ignore();
        return;
    }
    s_.CommHandle = 0;
    writeMySetup(QStringLiteral("CommHandle"), QStringLiteral("0"));
    savePlacement();
    SaveSettingIni(s_);
    e->accept();
}

} // namespace velmo::shell
