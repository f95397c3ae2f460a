#pragma once
// One list grid as a virtual table over the current codeplug. Rows are rendered on
// demand and kept until the next refill; a refill is a model reset.
#include "platform/StagePlan.h"
#include "shell/AppState.h"
#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmo::shell {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(AppState& s, int kind, QObject* parent = nullptr);
    int kind() const { return kind_; }
    // Grid rows without the header row; columns without the title column.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Refills every row (ReShow_GridData); titles are re-read as well. `steps` advances
    // one step per row; may be null.
    void refill(StagePlan* steps = nullptr);
    // Redraws one 1-based grid row (ShowRowByData); rows outside the grid are ignored.
    void redrawRow(int row);
    // Text of a 1-based row and 1-based column as the grid shows it.
    QString cellText(int row, int col) const;

private:
    // A rendered row: texts of columns 1 onward and which of them show grey.
    struct Row {
        QStringList texts;
        std::vector<bool> grey;
    };
    const Row& row(int row) const;
    AppState& s_;
    int kind_;
    mutable std::vector<std::optional<Row>> cache_;
};

} // namespace velmo::shell
