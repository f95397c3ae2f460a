/*
 * Shows and edits the APRS settings of the current codeplug through a form loaded from it: general
 * and position choices, an analog group with a receive-filter grid, and a digital group with one
 * row per report channel. showForm copies form_ into the controls, and readForm copies them back
 * over a copy of form_. Text boxes are checked and rewritten when they lose focus (leaveBox).
 * Filter cells are edited through a CellDelegate that writes into form_.filters at once. commit
 * runs every check and then stores the form into a copy of the APRS data, which replaces the
 * workspace's data only when the store is not refused.
 */
#include "settings/FrmAprs.h"
#include "model/ui/BoxFilter.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include "settings/CellDelegate.h"
#include "shell/AppState.h"
#include "shell/Ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmo::settings {

namespace {

// Help tag of the choice list with this index. An index missing from ChoiceLists gets an empty
// tag.
const char* tagOf(int index)
{
    for (const aprs::ChoiceList& c : aprs::ChoiceLists())
        if (c.index == index) return c.tag;
    return "";
}

// Same lookup for the list's label text number, with 0 for an unknown index.
int labelOf(int index)
{
    for (const aprs::ChoiceList& c : aprs::ChoiceLists())
        if (c.index == index) return c.label;
    return 0;
}

} // namespace

FrmAprs::FrmAprs(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FrmAPRS"), parent)
{
    setObjectName(QStringLiteral("Frm_APRS"));
    setWindowTitle(lang::other(29900));
    const Codeplug& cp = ctx_.ws->cur;
    // The altitude is loaded in the workspace's current height unit, which the unit list below can
    // change.
    form_ = aprs::LoadAprsForm(cp, cp.Aprs, ctx_.ws->highunit);

    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    upper->addWidget(buildGeneral());
    upper->addWidget(buildAnalog(), 1);
    top->addLayout(upper);
    top->addWidget(buildDigital());
    top->addLayout(buttonRow());

    // The controls are filled before the change handlers below are connected, so filling them
    // neither converts the altitude nor toggles the position group.
    showForm();
    // Without the position option the fixed-location choice shows its value only.
    list(8)->setEnabled(ctx_.initExt[5] != 0);
    filterPanel_->setVisible(ctx_.initExt[9] != 0);

    // Same rule as showForm: the position group is usable only for a nonzero fixed-location
    // choice.
    connect(list(8), &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!loading_) position_->setEnabled(row != 0);
    });
    connect(list(37), &QComboBox::currentIndexChanged, this, [this](int row) {
        // An empty selection (-1) or re-choosing the current unit does nothing, so the altitude
        // text is never converted twice. A new unit is written to the workspace at once, before
        // OK.
        if (loading_ || row < 0 || row == ctx_.ws->highunit) return;
        ctx_.ws->highunit = row;
        altitude_->setText(aprs::AltitudeUnitChange(altitude_->text(), row));
    });
    // Tab order: the layout's order, then OK and Cancel.
    QWidget* prev = nullptr;
    // Chains the combo boxes, line edits, check boxes and tables of this window in the order
    // findChildren returns them. Widgets whose window() is another window are left out of the
    // chain.
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool control = qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QCheckBox*>(w) || qobject_cast<QTableWidget*>(w);
        if (!control || w->window() != this) continue;
        if (prev) setTabOrder(prev, w);
        prev = w;
    }
    if (prev) setTabOrder(prev, okButton());
    setTabOrder(okButton(), cancelButton());
    // From here on, the unit and fixed-location handlers act and the filter grid opens editors.
    loading_ = false;
    if (ctx_.applyFont) ctx_.applyFont(this);
}

// Creates the combo box for choice list `index` from ChoiceRows and registers it in lists_, so
// list(index) returns the same widget later. The altitude unit list (37) has a help tag of its
// own.
QComboBox* FrmAprs::choice(int index)
{
    QComboBox* c = pickList(QStringLiteral("ComboBox1_%1").arg(index), aprs::ChoiceRows(index));
    c->setMaxVisibleItems(16);
    setHelpTag(c, QString::fromLatin1(index == 37 ? "ManualTxIntervals" : tagOf(index)));
    lists_[index] = c;
    return c;
}

// Creates a filtered line edit and registers it in boxes_ under `index`. box(index), readForm and
// showForm rely on that index.
QLineEdit* FrmAprs::textBox(int index, CharClass k, int maxChars, const char* tag)
{
    auto* b = new QLineEdit;
    b->setObjectName(QStringLiteral("TextBox1_%1").arg(index));
    ui::SetBoxFilter(b, k, maxChars, maxChars);
    setHelpTag(b, QString::fromLatin1(tag));
    boxes_[index] = b;
    return b;
}

// Left column: label and control rows in a grid. The altitude box sits in the third column beside
// its unit list, and the position group spans all three columns. The stretch row below keeps the
// rows at the top.
QWidget* FrmAprs::buildGeneral()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    auto row = [&](QWidget* control, int label, QWidget* extra = nullptr) {
        g->addWidget(labelFor(control, lang::other(label)), r, 0);
        g->addWidget(control, r, 1);
        if (extra) g->addWidget(extra, r, 2);
        ++r;
    };
    for (int i : {5, 6, 23, 8}) row(choice(i), labelOf(i));
    altitude_ = new QLineEdit;
    altitude_->setObjectName(QStringLiteral("Text1"));
    ui::SetBoxFilter(altitude_, CharClass::Digits, 5);
    setHelpTag(altitude_, QStringLiteral("Aprs Alt Data"));
    altitude_->setMaximumWidth(70);
    QComboBox* unit = choice(37);
    row(unit, 299980, altitude_);
    altitude_->setAccessibleName(lang::other(299980));
    row(choice(36), labelOf(36));

    position_ = new QGroupBox;
    position_->setObjectName(QStringLiteral("SSTab1"));
    position_->setProperty("velmoHelpTag", QStringLiteral("ddd.ddddd"));
    auto* p = new QGridLayout(position_);
    QLineEdit* lat = textBox(9, CharClass::Decimal, 9, "Latitude");
    QLineEdit* lon = textBox(10, CharClass::Decimal, 10, "Longitude");
    p->addWidget(labelFor(lat, lang::other(29914)), 0, 0);
    p->addWidget(lat, 0, 1);
    // choice(17) creates and registers the list and is used for the label's buddy; list(17)
    // fetches that same widget for the grid.
    p->addWidget(labelFor(choice(17), lang::other(29947)), 1, 0);
    p->addWidget(list(17), 1, 1);
    p->addWidget(labelFor(lon, lang::other(29915)), 2, 0);
    p->addWidget(lon, 2, 1);
    p->addWidget(labelFor(choice(18), lang::other(29948)), 3, 0);
    p->addWidget(list(18), 3, 1);
    g->addWidget(position_, r++, 0, 1, 3);
    g->setRowStretch(r, 1);
    return w;
}

// Analog group: a grid of label and control pairs on the left, with the receive filter panel
// beside it.
QWidget* FrmAprs::buildAnalog()
{
    auto* frame = new QGroupBox(lang::other(29901));
    frame->setObjectName(QStringLiteral("Frame_Analog"));
    auto* h = new QHBoxLayout(frame);
    auto* g = new QGridLayout;
    int r = 0;
    auto row = [&](QWidget* control, int label, QWidget* extra = nullptr, int extraLabel = 0) {
        g->addWidget(labelFor(control, lang::other(label)), r, 0);
        g->addWidget(control, r, 1);
        if (extra) {
            g->addWidget(labelFor(extra, lang::other(extraLabel)), r, 2);
            g->addWidget(extra, r, 3);
        }
        ++r;
    };
    row(textBox(0, CharClass::Decimal, 9, "TransmissionFreq.[MHz]"), 29905);
    for (int i : {1, 2, 3, 4, 16, 15, 7}) row(choice(i), labelOf(i));
    // A row with a second label and control in columns 2 and 3.
    row(textBox(1, CharClass::DigitsUpper, 6, "DestinationCallSign"), 29906, choice(13), labelOf(13));
    row(textBox(2, CharClass::DigitsUpper, 6, "YourCallSign"), 29907, choice(14), labelOf(14));
    row(textBox(4, CharClass::Printable, 1, "APRSSymbolTable"), 29909);
    row(textBox(5, CharClass::Printable, 1, "APRSMapIcon"), 29910);
    // Path and sending text are long, so they span columns 1 to 3.
    QLineEdit* path = textBox(3, CharClass::Printable, aprs::PathChars, "APRSSignalPath");
    g->addWidget(labelFor(path, lang::other(29908)), r, 0);
    g->addWidget(path, r++, 1, 1, 3);
    QLineEdit* text = textBox(6, CharClass::Printable, 60, "EnterYourSendingText");
    g->addWidget(labelFor(text, lang::other(29911)), r, 0);
    g->addWidget(text, r++, 1, 1, 3);
    row(choice(35), labelOf(35));
    g->setRowStretch(r, 1);
    h->addLayout(g, 1);

    // The receive filter and its options.
    filterPanel_ = new QWidget;
    auto* f = new QVBoxLayout(filterPanel_);
    f->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the row number; columns 1 to 3 are edited through the delegate.
    filter_ = new QTableWidget(aprs::FilterRows, 4);
    filter_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    filter_->setAccessibleName(lang::other(299978));
    filter_->verticalHeader()->hide();
    filter_->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged opens an editor as soon as a cell becomes current. filterEntered relies on
    // this when it moves the current cell after Enter.
    filter_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (int c = 0; c < 4; ++c) filter_->setHorizontalHeaderItem(c, new QTableWidgetItem(lang::other(299976 + c)));
    for (int k = 0; k < aprs::FilterRows; ++k)
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(c == 0 ? QString::number(k + 1) : QString());
            it->setTextAlignment(Qt::AlignCenter);
            // Number cells can be neither selected nor edited.
            it->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            filter_->setItem(k, c, it);
        }
    filter_->setItemDelegate(new CellDelegate([this](int r, int c, QWidget* p) { return createFilterEditor(r, c, p); },
                                              [this](int r, int c, QWidget* ed) { storeFilterEditor(r, c, ed); },
                                              [this](int r, int c) { filterEntered(r, c); }, this));
    filter_->resizeColumnsToContents();
    filter_->setColumnWidth(2, std::max(filter_->columnWidth(2), 90));
    // Fixed width: the sum of the column widths plus room for a vertical scroll bar and both frame
    // edges. All four columns stay visible without a horizontal bar.
    filter_->setFixedWidth(filter_->horizontalHeader()->length() + filter_->verticalScrollBar()->sizeHint().width() +
                           2 * filter_->frameWidth() + 2);
    f->addWidget(filter_, 1);
    auto* checks = new QGridLayout;
    for (int i = 0; i < aprs::OptionCount; ++i) {
        option_[i] = new QCheckBox(lang::other(299985 + i));
        option_[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        option_[i]->setAccessibleName(option_[i]->text());
        // Three boxes per row: option 4, for example, goes to row 1, column 1.
        checks->addWidget(option_[i], i / 3, i % 3);
    }
    f->addLayout(checks);
    h->addWidget(filterPanel_);
    return frame;
}

// Digital group: headings in row 0, report rows 1 to ReportRows, then the wait choice in the row
// after them.
QWidget* FrmAprs::buildDigital()
{
    auto* frame = new QGroupBox(lang::other(29902));
    frame->setObjectName(QStringLiteral("Frame_Digital"));
    auto* g = new QGridLayout(frame);
    const int heads[] = {29925, 29926, 29927, 29916, 10505};
    for (int c = 0; c < 5; ++c) {
        auto* l = new QLabel(lang::other(heads[c]));
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, c);
    }
    const ComboModel channels = aprs::ReportChannels(ctx_.ws->cur);
    for (int i = 0; i < aprs::ReportRows; ++i) {
        const QString n = QString::number(i + 1);
        auto* number = new QLabel(n);
        number->setObjectName(QStringLiteral("Label4_%1").arg(i));
        number->setAlignment(Qt::AlignCenter);
        g->addWidget(number, i + 1, 0);
        // Accessible names pair a column heading with the row's number.
        auto name = [&](int head) { return lang::other(head) + QLatin1Char(' ') + n; };
        channel_[i] = pickList(QStringLiteral("ComboBox2_%1").arg(i));
        ui::toWidget(channels, channel_[i]);
        channel_[i]->setAccessibleName(name(29926));
        setHelpTag(channel_[i], QStringLiteral("ReportChannels1-8"));
        slot_[i] = pickList(QStringLiteral("ComboBox3_%1").arg(i), aprs::SlotRows());
        slot_[i]->setAccessibleName(name(29927));
        if (i != 6) setHelpTag(slot_[i], QStringLiteral("ChannelSlot"));
        // Talk group boxes take indices 11 and up, so row i is box(11 + i). leaveBox recovers the
        // row from this object name.
        QLineEdit* tg = textBox(11 + i, CharClass::Digits, 8, "APRSTalkGroup");
        tg->setMaximumWidth(110);
        tg->setAccessibleName(name(29916));
        QComboBox* type = choice(27 + i);
        type->setAccessibleName(name(10505));
        g->addWidget(channel_[i], i + 1, 1);
        g->addWidget(slot_[i], i + 1, 2);
        g->addWidget(tg, i + 1, 3);
        g->addWidget(type, i + 1, 4);
    }
    QComboBox* wait = choice(24);
    g->addWidget(labelFor(wait, lang::other(29954)), aprs::ReportRows + 1, 0, 1, 3);
    g->addWidget(wait, aprs::ReportRows + 1, 3);
    // The empty stretching column 5 keeps the five used columns packed to the left.
    g->setColumnStretch(5, 1);
    return frame;
}

// Null for an index that was never registered through choice.
QComboBox* FrmAprs::list(int index) const
{
    const auto it = lists_.find(index);
    return it == lists_.end() ? nullptr : it->second;
}

QLineEdit* FrmAprs::box(int index) const
{
    const auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second;
}

void FrmAprs::showForm()
{
    // Rows of form_ whose index has no list are skipped.
    for (const auto& [index, row] : form_.rows)
        if (QComboBox* c = list(index)) c->setCurrentIndex(row);
    list(37)->setCurrentIndex(form_.unit);
    const std::pair<int, const QString*> texts[] = {
        {0, &form_.freq}, {1, &form_.dest}, {2, &form_.source}, {3, &form_.path},
        {4, &form_.table}, {5, &form_.icon}, {6, &form_.text}, {9, &form_.latitude}, {10, &form_.longitude},
    };
    for (const auto& [index, text] : texts) box(index)->setText(*text);
    currentFreq_ = form_.freq.toDouble();
    altitude_->setText(form_.altitude);
    position_->setEnabled(form_.rows[8] != 0);
    for (int i = 0; i < aprs::ReportRows; ++i) {
        // Report channels are chosen by stored value, not by position: SetComboByValue finds the
        // entry's index in the list's model.
        ComboModel m = ui::comboModel(channel_[i]);
        SetComboByValue(m, form_.channel[i]);
        channel_[i]->setCurrentIndex(m.index);
        slot_[i]->setCurrentIndex(form_.slot[i]);
        box(11 + i)->setText(form_.talkGroup[i]);
        // accepted_ keeps the last good text of each talk group box. leaveBox also uses it to tell
        // a talk group box from the others.
        accepted_[box(11 + i)] = form_.talkGroup[i];
    }
    for (int k = 0; k < aprs::FilterRows; ++k) showFilterRow(k);
    // Any positive stored value shows as checked.
    for (int i = 0; i < aprs::OptionCount; ++i) option_[i]->setChecked(form_.options[i] > 0);
}

void FrmAprs::showFilterRow(int k)
{
    const AprsRxFilter& f = form_.filters[k];
    filter_->item(k, 1)->setText(aprs::ReceiveText(f));
    filter_->item(k, 2)->setText(f.CallSign.str());
    // An SSID no row shows keeps the cell's text.
    const QString ssid = aprs::SsidText(f.Ssid);
    if (!ssid.isEmpty()) filter_->item(k, 3)->setText(ssid);
}

// Starts from a copy of form_, so the filters, already edited in place, and any field without a
// control are kept. An empty selection (-1) is read as row 0.
aprs::AprsForm FrmAprs::readForm() const
{
    aprs::AprsForm f = form_;
    for (auto& [index, row] : f.rows)
        if (QComboBox* c = list(index)) row = std::max(c->currentIndex(), 0);
    f.unit = std::max(list(37)->currentIndex(), 0);
    f.freq = box(0)->text();
    f.dest = box(1)->text();
    f.source = box(2)->text();
    f.path = box(3)->text();
    f.table = box(4)->text();
    f.icon = box(5)->text();
    f.text = box(6)->text();
    f.latitude = box(9)->text();
    f.longitude = box(10)->text();
    f.altitude = altitude_->text();
    for (int i = 0; i < aprs::ReportRows; ++i) {
        f.channel[i] = GetComboSelValue(ui::comboModel(channel_[i]), 0);
        f.slot[i] = std::max(slot_[i]->currentIndex(), 0);
        f.talkGroup[i] = box(11 + i)->text();
    }
    for (int i = 0; i < aprs::OptionCount; ++i) {
        // A stored value other than 0 and 1 stays unless the box was changed.
        const bool shown = form_.options[i] > 0;
        // A stored 2 shows checked. Left checked, it stays 2; unchecking writes 0, and checking it
        // again writes 1.
        if (option_[i]->isChecked() != shown) f.options[i] = option_[i]->isChecked() ? 1 : 0;
    }
    return f;
}

// Checks and rewrites a box's text when it loses focus. commit calls it as well, so boxes still
// holding focus at OK are checked too.
void FrmAprs::leaveBox(QLineEdit* b)
{
    if (b == box(0)) {
        bool warned = false;
        // The previous accepted frequency and the band go to CheckTxFreq. When it warns, the user
        // sees the warning before the box takes the returned text.
        const QString t = aprs::CheckTxFreq(b->text(), currentFreq_, ctx_.ws->band, &warned);
        if (warned) shell::ask(this, QMessageBox::Warning, lang::other(2001), QMessageBox::Ok);
        b->setText(t);
        currentFreq_ = t.toDouble();
    } else if (b == box(9)) {
        // Latitude is limited to 90 degrees and longitude to 180.
        b->setText(aprs::CoordinateEntry(b->text(), 90));
    } else if (b == box(10)) {
        b->setText(aprs::CoordinateEntry(b->text(), 180));
    } else if (b == altitude_) {
        b->setText(aprs::AltitudeEntry(b->text(), std::max(list(37)->currentIndex(), 0)));
    } else if (accepted_.count(b)) {
        const std::optional<Long> id = aprs::TalkGroupId(b->text());
        if (!id) {
            // The last text accepted for this box comes back.
            b->setText(accepted_[b]);   // a number beyond the last talk group is refused
            return;
        }
        // A blank box stays blank. Otherwise the text becomes the number TalkGroupId returned.
        if (!b->text().trimmed().isEmpty()) b->setText(QString::number(*id));
        accepted_[b] = b->text();
        if (*id == aprs::AllCallId) {
            // The row comes from the object name. For "TextBox1_13", the part after '_' is 13, so
            // the row is 2 and list(29), that row's type, moves to entry 2.
            const int row = b->objectName().section(QLatin1Char('_'), 1).toInt() - 11;
            list(27 + row)->setCurrentIndex(2);
        }
    }
}

bool FrmAprs::eventFilter(QObject* o, QEvent* e)
{
    // Any line edit whose focus-out event reaches this filter is checked by leaveBox.
    if (e->type() == QEvent::FocusOut)
        if (auto* b = qobject_cast<QLineEdit*>(o)) leaveBox(b);
    return SignalDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- receive filter

QWidget* FrmAprs::createFilterEditor(int row, int col, QWidget* parent)
{
    // Returning null keeps the view from opening an editor: while loading, outside the rows, or on
    // a cell FilterCellEditable refuses.
    if (loading_ || row < 0 || row >= aprs::FilterRows || !aprs::FilterCellEditable(form_.filters[row], col))
        return nullptr;
    const AprsRxFilter& f = form_.filters[row];
    if (col == 2) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QStringLiteral("Text3"));
        ui::SetBoxFilter(t, CharClass::Printable, 6, 6);
        t->setText(f.CallSign.str());
        t->selectAll();
        t->setAccessibleName(lang::other(299978));
        setHelpTag(t, QStringLiteral("CallSign"));
        return t;
    }
    auto* c = new QComboBox(parent);
    c->setEditable(false);   // only the rows can be chosen
    if (col == 1) {
        c->setObjectName(QStringLiteral("ComboBox4"));
        c->addItems(aprs::ReceiveRows());
        // Any nonzero Receive value shows as the second row.
        c->setCurrentIndex(f.Receive != 0 ? 1 : 0);
        c->setAccessibleName(lang::other(299977));
        setHelpTag(c, QStringLiteral("Receive Allow"));
    } else {
        c->setObjectName(QStringLiteral("ComboBox5"));
        c->addItems(aprs::SsidRows());
        // An SSID outside 0 to 16 leaves the list with no selection (-1).
        c->setCurrentIndex(f.Ssid >= 0 && f.Ssid <= 16 ? f.Ssid : -1);
        c->setAccessibleName(lang::other(299979));
        setHelpTag(c, QStringLiteral("SSID"));
    }
    return c;
}

void FrmAprs::storeFilterEditor(int row, int col, QWidget* editor)
{
    if (row < 0 || row >= aprs::FilterRows) return;
    // A call-sign cell stores its text with index 0; a list cell stores its selected row.
    // showFilterRow then shows the stored values again.
    if (auto* t = qobject_cast<QLineEdit*>(editor)) aprs::StoreFilterCell(form_.filters[row], col, 0, t->text());
    else if (auto* c = qobject_cast<QComboBox*>(editor)) aprs::StoreFilterCell(form_.filters[row], col, c->currentIndex());
    showFilterRow(row);
}

// For example, Enter in an empty call-sign cell of the last row makes row 0's call-sign cell
// current. In column 3, only the focus goes back to the table.
void FrmAprs::filterEntered(int row, int col)
{
    // Enter in an empty call-sign cell walks down (wrapping); otherwise it moves one column on.
    if (col == 2 && form_.filters[row].CallSign.isEmptyText()) filter_->setCurrentCell((row + 1) % aprs::FilterRows, col);
    else if (col < 3) filter_->setCurrentCell(row, col + 1);
    filter_->setFocus();
}

// Commits any open filter editor, then makes the cell current, which can already open its editor
// through CurrentChanged. The cell is made current even when it cannot be edited. Returns the
// cell's editor, or null.
QWidget* FrmAprs::openFilterCell(int row, int col)
{
    commitFilterEditor();
    filter_->setCurrentCell(row, col);
    const QModelIndex i = filter_->model()->index(row, col);
    if (row < 0 || row >= aprs::FilterRows || !aprs::FilterCellEditable(form_.filters[row], col)) return nullptr;
    if (!filter_->indexWidget(i)) filter_->edit(i);
    return filter_->indexWidget(i);
}

// Emits the same two delegate signals the delegate emits on Enter. The view then stores the cell
// through storeFilterEditor and closes the editor.
void FrmAprs::commitFilterEditor()
{
    const QModelIndex i = filter_->currentIndex();
    if (!i.isValid()) return;
    if (QWidget* ed = filter_->indexWidget(i)) {
        emit filter_->itemDelegate()->commitData(ed);
        emit filter_->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

// ---------------------------------------------------------------- OK

void FrmAprs::commit()
{
    // An open filter editor is stored into form_ before readForm copies it.
    commitFilterEditor();
    for (QLineEdit* b : {box(0), box(9), box(10), altitude_}) leaveBox(b);
    for (int i = 0; i < aprs::ReportRows; ++i) leaveBox(box(11 + i));
    AprsData a = ctx_.ws->cur.Aprs;
    // StoreAprsForm writes into a copy. A nonzero result is the text number of the refusal, and
    // then the workspace keeps its data.
    if (const int refusal = aprs::StoreAprsForm(a, readForm())) {
        tellUser(lang::other(refusal));
        box(11)->setFocus();
        return;
    }
    ctx_.ws->cur.Aprs = a;
    ctx_.ws->highunit = a.AprsHighUnit;
    // A failed write of the unit to mysetup.ini is reported, but the dialog still accepts.
    if (!shell::writeMySetup(QStringLiteral("highunit"), QString::number(a.AprsHighUnit)))
        tellUser(lang::other(99312).arg(QStringLiteral("mysetup.ini")));
    accept();
}

} // namespace velmo::settings
