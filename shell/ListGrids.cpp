#include "shell/ListGrids.h"
#include "csv/ui/FrmShowProgress.h"
#include "model/GridRows.h"
#include "platform/Lang.h"
#include "shell/AccessibleViews.h"
#include "shell/GridModel.h"
#include "shell/GridShapes.h"
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace velmo::shell {

ListGrids::ListGrids(AppState& s, QObject* parent) : QObject(parent), s_(s)
{
    stack_ = new QStackedWidget;
    for (int k = 0; k < ListKindCount; ++k) {
        const GridShape& g = gridShape(k);
        auto* m = new GridModel(s_, k, this);
        auto* v = new AccessibleTableView;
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
        connect(v, &QTableView::customContextMenuRequested, this, [this, k](const QPoint& p) {
            if (onContextMenu) onContextMenu(k, p);
        });
        connect(v, &QTableView::doubleClicked, this, [this, k] {
            if (onOpen) onOpen(k);
        });
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        views_[k] = v;
        models_[k] = m;
        stack_->addWidget(v);
    }
    applyTalkGroupColumns();
}

namespace {

// The width a cell of `v` needs to show `text` whole: the text in the grid's font with
// the item's margins and the grid line.
int cellWidth(const QTableView& v, const QString& text)
{
    QStyleOptionViewItem o;
    o.initFrom(&v);
    o.font = v.font();
    o.fontMetrics = v.fontMetrics();
    o.features = QStyleOptionViewItem::HasDisplay;
    o.displayAlignment = Qt::AlignCenter;
    o.text = text;
    return v.style()->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), &v).width() + (v.showGrid() ? 1 : 0);
}

// What model column `c` of grid `kind` needs: its header and every text it shows from a
// fixed set. Names and numbers keep the grid's own width, so nothing reads the rows.
int columnNeed(const QTableView& v, int kind, int c)
{
    int need = v.horizontalHeader()->sectionSizeHint(c);
    for (const QString& t : GridColumnChoices(kind, c + 1)) need = std::max(need, cellWidth(v, t));
    return need;
}

} // namespace

void ListGrids::fitColumns()
{
    for (int k = 0; k < ListKindCount; ++k) {
        QTableView* v = views_[k];
        for (int c = 0; c < v->horizontalHeader()->count(); ++c)
            if (!v->isColumnHidden(c)) v->setColumnWidth(c, std::max(v->columnWidth(c), columnNeed(*v, k, c)));
    }
}

void ListGrids::applyTalkGroupColumns()
{
    QTableView* v = views_[ListTalkGroup];
    for (std::size_t i = 0; i < OptTalkGroupCols.size(); ++i) {
        const int col = OptTalkGroupCols[i] - 1;   // model columns start at grid column 1
        const bool on = s_.InitExt[i] > 0;
        v->setColumnHidden(col, !on);
        if (on) v->setColumnWidth(col, std::max(twipsToPx(OptTalkGroupWidths[i]), columnNeed(*v, ListTalkGroup, col)));
    }
}

void ListGrids::show(int kind)
{
    stack_->setCurrentWidget(views_[kind]);
    s_.CurListKind = kind;
}

namespace {

// The progress window of a refill of grid `kind` (-1: all), shown only when the refill is
// a long one; closed when the refill ends.
class RefillProgress {
public:
    RefillProgress(const AppState& s, QWidget* owner, int kind)
    {
        if (!GetShowPro_Main(s.ws->cur, kind, RefillProgressThreshold, s.CurListPage)) return;
        window_ = std::make_unique<csv::FrmShowProgress>(owner);
        plan_.setView(window_.get());
        plan_.Init();
        for (int k = 0; k < ListKindCount; ++k)
            if (kind == -1 || kind == k) plan_.Add(gridShape(k).rows - 1);
        plan_.Start(lang::other(30602));
    }
    ~RefillProgress() { plan_.End(); }
    StagePlan* plan() { return window_ ? &plan_ : nullptr; }

private:
    StagePlan plan_;
    std::unique_ptr<csv::FrmShowProgress> window_;
};

} // namespace

void ListGrids::refillAll()
{
    RefillProgress progress(s_, stack_->window(), -1);
    for (int k = 0; k < ListKindCount; ++k) refillGrid(k, progress.plan());
}

void ListGrids::refill(int kind)
{
    if (kind < 0 || kind >= ListKindCount) return;
    RefillProgress progress(s_, stack_->window(), kind);
    refillGrid(kind, progress.plan());
}

void ListGrids::refillGrid(int kind, StagePlan* steps)
{
    // A refill is a model reset, which forgets the current cell: keep it, so that the next
    // key acts on the row the user sees and not on row 1.
    QTableView* v = views_[kind];
    const QModelIndex was = v->currentIndex();
    models_[kind]->refill(steps);
    if (!was.isValid()) return;
    const QModelIndex i = v->model()->index(std::min(was.row(), v->model()->rowCount() - 1), was.column());
    if (i.isValid()) v->setCurrentIndex(i);
}

void ListGrids::redraw(int kind, int row) { models_[kind]->redrawRow(row); }

int ListGrids::currentRow() const
{
    const QModelIndex i = shownView()->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int ListGrids::currentColumn() const
{
    const QModelIndex i = shownView()->currentIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

void ListGrids::setCurrentRow(int row, int col)
{
    QTableView* v = shownView();
    const QModelIndex i = v->model()->index(row - 1, std::max(0, col - 1));
    if (!i.isValid()) return;
    v->setCurrentIndex(i);
    v->scrollTo(i);
}

bool ListGrids::eventFilter(QObject* o, QEvent* e)
{
    QTableView* v = shownView();
    if (o == v && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (onKey && onKey(ke->key(), ke->modifiers())) return true;
    } else if (o == v && e->type() == QEvent::FocusIn) {
        const QString tag = v->property("helpTag").toString();
        if (!tag.isEmpty() && onFocus) onFocus(tag);
    } else if (o == v->viewport() && e->type() == QEvent::Wheel) {
        // One notch without buttons or modifiers moves the current row by one.
        auto* we = static_cast<QWheelEvent*>(e);
        const int dy = we->angleDelta().y();
        if (v->hasFocus() && we->modifiers() == Qt::NoModifier && we->buttons() == Qt::NoButton &&
            (dy == 120 || dy == -120)) {
            const int r = currentRow() + (dy > 0 ? -1 : 1);
            if (r >= 1 && r <= models_[s_.CurListKind]->rowCount()) setCurrentRow(r, currentColumn());
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace velmo::shell
