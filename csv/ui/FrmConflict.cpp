/*
 * Shows the conflict lines of an import run in a dialog with a single read-only column, one row
 * per line in the given order, and a centred Close button that accepts the dialog. The table gets
 * exactly as many rows as there are lines. After the form font is applied, the size is fixed, and
 * the nearest MainWindow above the parent, if there is one, is asked to show this form's help.
 */
#include "csv/ui/FrmConflict.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmo::csv {

using shell::T;

FrmConflict::FrmConflict(const shell::AppState& s, const std::vector<QString>& lines, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Conflict"));
    setWindowTitle(T(29210));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);

    grid_ = new QTableWidget(int(lines.size()), 1, this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setAccessibleName(T(29211));
    grid_->setHorizontalHeaderLabels({T(29211)});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int k = 0; k < int(lines.size()); ++k) {
        auto* item = new QTableWidgetItem(lines[std::size_t(k)]);
        item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(k, 0, item);
    }
    lay->addWidget(grid_, 1);

    close_ = new QPushButton(T(90002));
    close_->setObjectName(QStringLiteral("CommandClose"));
    close_->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close_);
    row->addStretch();
    lay->addLayout(row);
    setTabOrder(grid_, close_);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    shell::SetFormFont(this, s);
    // 11055 x 10695 twips at 96 dpi.
    setFixedSize(737, 713);
    // The walk starts at the parent, not at this dialog, so a dialog made without a parent shows
    // no help; it stops at the first MainWindow found.
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (auto* m = qobject_cast<shell::MainWindow*>(w)) {
            m->ShowHelpByForm(QStringLiteral("FrmConflict"));
            break;
        }
}

} // namespace velmo::csv
