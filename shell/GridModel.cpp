/*
 * Adapts one list kind's grid to Qt's table model. Qt's 0-based rows and columns map to the grid's
 * 1-based ones, and the header row and title column are served through headerData rather than
 * data. A row is rendered from the codeplug by ShowRowByData the first time it is asked for. It
 * then stays cached until refill clears the whole cache, or until redrawRow clears that one slot
 * and signals the views.
 */
#include "shell/GridModel.h"
#include "model/GridRows.h"
#include "shell/CoreBridge.h"
#include "shell/GridShapes.h"
#include <QApplication>
#include <QBrush>
#include <QPalette>

namespace velmo::shell {

// There is one cache slot per data row, so a shape of 4003 rows gives 4002 slots.
GridModel::GridModel(AppState& s, int kind, QObject* parent)
    : QAbstractTableModel(parent), s_(s), kind_(kind), cache_(gridShape(kind).rows - 1)
{
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : gridShape(kind_).rows - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : gridShape(kind_).cols - 1;
}

const GridModel::Row& GridModel::row(int row) const
{
    // `row` is 1-based, so grid row 1 uses slot 0. cellText checks the range first, while the
    // colour path relies on the view passing only indexes inside rowCount.
    auto& slot = cache_[static_cast<std::size_t>(row - 1)];
    if (!slot) {
        Row r;
        // When ShowRowByData yields nothing, an empty row is still cached, so the row shows blank
        // cells until the next refill or redraw.
        if (const auto g = ShowRowByData(s_.ws->cur, kind_, row, s_.CurListPage)) {
            // Cell 0 is the title column and is skipped, so texts[0] and grey[0] belong to grid
            // column 1.
            for (std::size_t c = 1; c < g->cells.size(); ++c) {
                r.texts << g->cells[c];
                r.grey.push_back(g->tones[c] == CellTone::Grey);
            }
        }
        slot = std::move(r);
    }
    return *slot;
}

QString GridModel::cellText(int row, int col) const
{
    if (row < 1 || row >= gridShape(kind_).rows || col < 1) return {};
    const QStringList& t = this->row(row).texts;
    return col - 1 < t.size() ? t[col - 1] : QString();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row() + 1, col = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole: return cellText(row, col);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (kind_ == ListChannel) {
            const std::vector<bool>& g = this->row(row).grey;
            // A column beyond the stored flags falls through to the view's default colour.
            if (static_cast<std::size_t>(col - 1) < g.size() && g[static_cast<std::size_t>(col - 1)])
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // `section` is 0-based, while ColTitle and RowTitle take 1-based numbers, so section 0 asks
    // for column or row 1.
    if (o == Qt::Horizontal) return core::ColTitle(kind_, section + 1);
    return core::RowTitle(s_, kind_, section + 1);
}

void GridModel::refill(StagePlan* steps)
{
    // Rows are drawn on demand, so a refill forgets every drawn row. The reset follows
    // once they are all forgotten: the progress window lets the window system run, which
    // must never meet the views half way through a reset.
    for (auto& c : cache_) {
        c.reset();
        if (steps) steps->Next();
    }
    beginResetModel();
    endResetModel();
}

void GridModel::redrawRow(int row)
{
    if (row < 1 || row >= gridShape(kind_).rows) return;
    cache_[static_cast<std::size_t>(row - 1)].reset();
    // The vertical header is signalled too, because the row title is read from the state and may
    // have changed with the record.
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

} // namespace velmo::shell
