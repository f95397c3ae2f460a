/*
 * Implements a modal picker that lays out the contacts from CollectContacts row by row in a table
 * of ContactPickerColumns columns. Entry k goes to row k / columns and column k % columns. Only
 * the current cell shows the detail text, and moving away puts the previous cell's plain name
 * back. A double click or Return/Enter stores the entry in choice_, sets done_ and accepts the
 * dialog.
 */
#include "editors/ContactPicker.h"
#include "platform/Lang.h"
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmo::editors {

FrmContactSel::FrmContactSel(const Codeplug& cp, bool withNone, const ContactChoice& current, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("helpTag", QStringLiteral("FrmContactSel"));   // its quick-help topic
    setWindowTitle(lang::other(99119));
    entries_ = CollectContacts(cp, withNone, lang::other(30350));
    const int n = int(entries_.size());

    // With five columns, for example, entry 7 would go to row 1, column 2.
    grid_ = new QTableWidget(ContactPickerRows(n), ContactPickerColumns, this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setAccessibleName(windowTitle());
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setDefaultSectionSize(195);   // 2920 twips
    // Repainting is held off while all the cells are filled, then switched back on once.
    grid_->setUpdatesEnabled(false);
    for (int k = 0; k < n; ++k) {
        auto* item = new QTableWidgetItem(entries_[std::size_t(k)].name);
        item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(k / ContactPickerColumns, k % ContactPickerColumns, item);
    }
    grid_->setUpdatesEnabled(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(grid_);
    QSize size(1187, 587);   // 17820 by 8805 twips
    // The fixed size shrinks to the primary screen's free area, less room for the frame.
    if (const QScreen* s = QGuiApplication::primaryScreen()) size = size.boundedTo(s->availableGeometry().size() - QSize(16, 48));
    resize(size);

    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c) { currentChanged(r, c); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { chooseCurrent(); });
    grid_->installEventFilter(this);
    const int k = FindContactChoice(entries_, current);
    // Setting the cell raises currentCellChanged, which is already connected, so the preselected
    // entry shows its detail text; k = -1 leaves no cell current.
    if (k >= 0) grid_->setCurrentCell(k / ContactPickerColumns, k % ContactPickerColumns);
}

void FrmContactSel::currentChanged(int row, int column)
{
    // The cell that showed the detail text gets back its plain name before the new cell is
    // handled.
    if (detailed_ >= 0)
        if (QTableWidgetItem* it = grid_->item(detailed_ / ContactPickerColumns, detailed_ % ContactPickerColumns))
            it->setText(entries_[std::size_t(detailed_)].name);
    const int k = row * ContactPickerColumns + column;
    // Empty cells past the last entry, and the state with no current cell, get no detail text.
    if (row < 0 || column < 0 || k >= int(entries_.size())) return;
    grid_->item(row, column)->setText(ContactDetailText(entries_[std::size_t(k)]));
    detailed_ = k;
}

void FrmContactSel::chooseCurrent()
{
    const int k = grid_->currentRow() * ContactPickerColumns + grid_->currentColumn();
    // A click on an empty trailing cell, or having no current cell, chooses nothing and leaves the
    // dialog open.
    if (grid_->currentRow() < 0 || k < 0 || k >= int(entries_.size())) return;
    choice_ = entries_[std::size_t(k)];
    done_ = true;
    accept();
}

bool FrmContactSel::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            // Return and Enter are consumed here, so the dialog's default button never sees them.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmo::editors
