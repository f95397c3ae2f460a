/*
 * Builds the one-touch dialog as three tabs, each a table whose cells are edited in place through
 * a CellDelegate that calls createEditor to open an editor and storeEditor to save it, with the
 * grid index captured. Every edit goes into work_, a copy of the codeplug's OneKey settings taken
 * at construction. onekey::ShowRow draws a row from that copy, onekey::OpenCell picks a cell's
 * editor and onekey::CommitCell writes the result back. The talk-group cell has no in-place editor
 * and runs the contact picker as a modal window instead. commit first closes any open editor and
 * then copies work_ into the codeplug.
 */
#include "settings/FrmOneKey.h"
#include "settings/CellDelegate.h"
#include "editors/ContactPicker.h"
#include "model/ContactPicker.h"
#include "model/ui/BoxFilter.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmo::settings {

namespace {

// The help tags of the three tabs, in tab order. Each page carries its tag, and a tab switch sends
// that tag to the help pane.
const char* const kTabTags[3] = {"AnalogQuickCall", "StateInformation", "HotKey"};

} // namespace

FrmOneKey::FrmOneKey(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FrmHotKey"), parent)
{
    setObjectName(QStringLiteral("Frm_OneKey"));
    setWindowTitle(lang::other(30300));
    // The working copy: grids are drawn from it and edits land in it, and only commit copies it
    // back.
    work_ = ctx_.ws->cur.RadioSettings.OneKey;

    auto* top = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    for (int g = 0; g < 3; ++g) {
        auto* t = new QTableWidget(onekey::GridRows[g], onekey::GridColumns[g]);
        t->setObjectName(QStringLiteral("MSHFlexGrid1_%1").arg(g));
        const QString caption = lang::other(30301 + g);
        t->setAccessibleName(caption);
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        // One delegate per grid, with g captured, so the single createEditor/storeEditor pair
        // serves all three grids.
        t->setItemDelegate(new CellDelegate([this, g](int r, int c, QWidget* p) { return createEditor(g, r, c, p); },
                                            [this, g](int r, int c, QWidget* ed) { storeEditor(g, r, c, ed); }, {},
                                            this));
        for (int c = 0; c < onekey::GridColumns[g]; ++c) {
            auto* h = new QTableWidgetItem(lang::other(onekey::HeaderKey(g, c)));
            h->setTextAlignment(Qt::AlignCenter);
            t->setHorizontalHeaderItem(c, h);
            for (int r = 0; r < onekey::GridRows[g]; ++r) {
                auto* it = new QTableWidgetItem;
                it->setTextAlignment(Qt::AlignCenter);
                // Column 0 holds the row title and can never be selected or edited. The other
                // cells start editable, and showRow then narrows each one to what its row allows.
                it->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                t->setItem(r, c, it);
            }
        }
        grids_[g] = t;
        // grids_[g] must be set first, because showRow reads the table through grids_.
        for (int e = 0; e < onekey::GridRows[g]; ++e) showRow(g, e);
        t->resizeColumnsToContents();
        // Room for the in-place lists' longest row.
        const QStringList widest[3][7] = {
            {{}, onekey::QuickCallKindTexts()},
            {},
            {{}, onekey::KeyKindTexts(), onekey::MenuTexts(), onekey::CallAttrTexts(), {}, onekey::CallKindTexts()},
        };
        for (int c = 1; c < onekey::GridColumns[g]; ++c)
            for (const QString& text : widest[g][c])
                t->setColumnWidth(c, std::max(t->columnWidth(c), t->fontMetrics().horizontalAdvance(text) + 40));
        if (g == 2) t->setColumnWidth(4, std::max(t->columnWidth(4), 140));   // talk-group names
        const int wide = g == 1 ? 1 : g == 2 ? 6 : -1;   // the status text and key content columns
        if (wide > 0) t->setColumnWidth(wide, std::max(t->columnWidth(wide), 330));
        // Starts on column 1, the first column that can hold an editor.
        t->setCurrentCell(0, 1);
        auto* page = new QWidget;
        page->setProperty("velmoHelpTag", QString::fromLatin1(kTabTags[g]));
        auto* l = new QVBoxLayout(page);
        l->addWidget(t);
        tabs_->addTab(page, caption);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // An open editor is committed before the tab changes, so an edit left in the grid being
        // hidden still reaches work_.
        commitEditor();
        if (ctx_.showControlHelp && tab >= 0 && tab < 3) ctx_.showControlHelp({QString::fromLatin1(kTabTags[tab])});
    });
    top->addWidget(tabs_);
    top->addLayout(buttonRow());
    setTabOrder(tabs_, grids_[0]);
    setTabOrder(grids_[2], okButton());
    setTabOrder(okButton(), cancelButton());
    for (QTableWidget* t : grids_) t->installEventFilter(this);
    // Sized to the key grid's full header width plus 80 pixels, because that grid has the most and
    // widest columns.
    resize(grids_[2]->horizontalHeader()->length() + 80, 560);
    if (ctx_.applyFont) ctx_.applyFont(this);
}

void FrmOneKey::showRow(int g, int e)
{
    // Returns each column's text and whether the cell may be edited, computed from the codeplug
    // and the working copy.
    const onekey::GridRow r = onekey::ShowRow(ctx_.ws->cur, work_, g, e);
    QTableWidget* t = grids_[g];
    const QPalette pal = t->palette();
    for (int c = 0; c < onekey::GridColumns[g]; ++c) {
        QTableWidgetItem* it = t->item(e, c);
        it->setText(r.text[c]);
        if (c == 0) continue;
        const bool on = r.enabled[c];
        // A cell that is turned off keeps only ItemIsSelectable. The cursor can still land on it,
        // but cellEnabled reports false and it is drawn with the button background and the
        // disabled text colour.
        it->setFlags(on ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsSelectable);
        it->setBackground(on ? QBrush() : pal.brush(QPalette::Button));
        it->setForeground(on ? QBrush() : pal.brush(QPalette::Disabled, QPalette::Text));
    }
}

bool FrmOneKey::cellEnabled(int g, int row, int col) const
{
    const QTableWidgetItem* it = grids_[g]->item(row, col);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

QWidget* FrmOneKey::createEditor(int g, int row, int col, QWidget* parent)
{
    // The title column and disabled cells open no editor, so the view does not start an edit.
    if (col < 1 || !cellEnabled(g, row, col)) return nullptr;
    // edit_ keeps the editor kind and list rows, so storeEditor can hand them back to CommitCell.
    edit_ = onekey::OpenCell(ctx_.ws->cur, work_, g, row, col, grids_[g]->item(row, col)->text());
    const QString name = lang::other(onekey::HeaderKey(g, col));
    switch (edit_.editor) {
    case onekey::Editor::Choice: {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("CellChoice"));
        c->setEditable(false);
        c->addItems(edit_.rows);
        c->setCurrentIndex(edit_.current);
        c->setAccessibleName(name);
        return c;
    }
    case onekey::Editor::Text: {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("TextBox1"));
        ui::SetBoxFilter(box, CharClass::Any, onekey::StatusBytes, onekey::StatusBytes);
        box->setText(grids_[g]->item(row, col)->text());
        box->setAccessibleName(name);
        return box;
    }
    case onekey::Editor::Contact:
        // The picker is a window of its own: it opens once the view has finished its edit.
        QTimer::singleShot(0, this, [this, row] { chooseContact(row); });
        return nullptr;
    case onekey::Editor::None: break;
    }
    return nullptr;
}

void FrmOneKey::storeEditor(int g, int row, int col, QWidget* editor)
{
    // Only the value of the editor that is open gets filled in: a list gives its index and a text
    // box its text, while the other stays 0 or empty.
    int chosen = 0;
    QString text;
    if (auto* c = qobject_cast<QComboBox*>(editor)) chosen = c->currentIndex();
    if (auto* box = qobject_cast<QLineEdit*>(editor)) text = box->text();
    onekey::CommitCell(ctx_.ws->cur, work_, g, row, col, edit_, chosen, text);
    // Cleared so that a later commit cannot reuse this cell's editor state.
    edit_ = {};
    showRow(g, row);
    // A changed quick call or status message changes what the key rows show.
    if (g != 2)
        for (int e = 0; e < onekey::KeyCount; ++e) showRow(2, e);
}

QWidget* FrmOneKey::openCell(int g, int row, int col)
{
    commitEditor();
    QTableWidget* t = grids_[g];
    tabs_->setCurrentIndex(g);
    t->setCurrentCell(row, col);
    // OpenCell is called here only to learn the editor kind. When t->edit opens the delegate,
    // createEditor sets edit_ again. A talk-group cell runs the picker directly here, without the
    // deferred timer.
    const onekey::CellEdit probe = onekey::OpenCell(ctx_.ws->cur, work_, g, row, col, t->item(row, col)->text());
    if (col >= 1 && cellEnabled(g, row, col) && probe.editor == onekey::Editor::Contact) {
        chooseContact(row);
        return nullptr;
    }
    if (col < 1 || !cellEnabled(g, row, col) || probe.editor == onekey::Editor::None) return nullptr;
    t->edit(t->model()->index(row, col));
    // The editor widget that the delegate has just placed in the cell.
    return t->indexWidget(t->model()->index(row, col));
}

void FrmOneKey::commitEditor()
{
    for (QTableWidget* t : grids_) {
        const QModelIndex i = t->currentIndex();
        if (!i.isValid()) continue;
        if (QWidget* ed = t->indexWidget(i)) {
            auto* d = t->itemDelegate();
            // commitData makes the delegate store the value through storeEditor, and closeEditor
            // then removes the widget, just as finishing the edit by hand does.
            emit d->commitData(ed);
            emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
    }
}

void FrmOneKey::chooseContact(int e)
{
    const OneKeyEntry& k = work_.OneKeys[e];
    // Only a key with Kind 0 and CallAttr 2 has a talk-group picker. Any other key returns
    // unchanged.
    if (k.Kind != 0 || k.CallAttr != 2) return;
    // The key's CallList is 1-based, so 1 is subtracted before the lookup (CallList 3 looks up 2).
    editors::FrmContactSel picker(ctx_.ws->cur, true, ContactOfChannel(ctx_.ws->cur, k.CallList - 1), this);
    if (ctx_.applyFont) ctx_.applyFont(&picker);
    shell::execModal(picker);
    // A cancelled picker leaves the key unchanged.
    if (!picker.done()) return;
    onekey::CommitTalkGroup(work_, e, picker.choice().index);
    showRow(2, e);
}

void FrmOneKey::commit()
{
    // Any open editor is closed first, so the last in-place edit is already in work_ when it is
    // copied.
    commitEditor();
    ctx_.ws->cur.RadioSettings.OneKey = work_;
    accept();
}

} // namespace velmo::settings
