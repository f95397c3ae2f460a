/*
 * Edits copies of the 2-tone settings and decode records, shown on an encode tab and a decode tab.
 * Every cell edit goes through commitEncodeCell or commitDecodeCell, which change the copies at
 * once and redraw the affected cells. OK writes the lists and the side tone into the copy, tidies
 * the decoder's hidden settings, and copies everything back into the codeplug.
 */
#include "signalling/TwoToneDialog.h"
#include "model/RefRepair.h"
#include "platform/Lang.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmo::signalling {

namespace {

QString option(int key) { return lang::GetLangFileStr(QStringLiteral("OPTION"), key); }

// The row index of each text is the decode response value, 0 to 2.
QStringList responseRows() { return {option(60057), option(60058), option(60059)}; }

// The in-cell editors of both lists. Tones take digits and "." (6 characters), names
// 7 characters without "~" and the backslash; the decode response is a pick list. A row
// without a first tone opens only its first-tone editor.
class ToneDelegate : public QStyledItemDelegate {
public:
    ToneDelegate(Frm2Tone* d, bool decode, QObject* parent) : QStyledItemDelegate(parent), d_(d), decode_(decode) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int col = index.column();
        // Column 0 holds the row number and never opens an editor.
        if (col == 0) return nullptr;
        if (col > 1 && index.siblingAtColumn(1).data().toString().isEmpty()) return nullptr;
        // The name sits in column 4 of the decode list and column 3 of the encode list.
        const bool name = col == (decode_ ? 4 : 3);
        // The decode response is the only column edited with a pick list.
        if (decode_ && col == 3) {
            auto* c = new QComboBox(parent);
            c->addItems(responseRows());
            c->setAccessibleName(option(60050));
            return c;
        }
        auto* box = new QLineEdit(parent);
        box->setMaxLength(name ? 7 : 6);
        box->setValidator(new editors::EditorTextValidator(name ? KeyFilter::ToneName : KeyFilter::Decimal, 0, box));
        box->setAccessibleName(option(name ? 60304 : col == 1 ? 60054 : 60055));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (auto* box = qobject_cast<QLineEdit*>(editor)) box->setText(text);
        else if (auto* c = qobject_cast<QComboBox*>(editor)) c->setCurrentIndex(std::max(0, int(c->findText(text))));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const int row = index.row() + 1, col = index.column();
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // The response is passed both as text and as its row.
            d_->commitDecodeCell(row, col, c->currentText(), c->currentIndex());
            return;
        }
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (decode_) d_->commitDecodeCell(row, col, text);
        else d_->commitEncodeCell(row, col, text);
    }

private:
    Frm2Tone* d_;
    bool decode_;
};

// Column 0 holds row numbers in blue and is read-only. It fits its contents, while the other
// columns share the remaining width.
QTableWidget* makeGrid(int rows, const QStringList& headers, const char* name)
{
    auto* g = new QTableWidget(rows, int(headers.size()));
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < headers.size(); ++c) {
            auto* it = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
            it->setTextAlignment(Qt::AlignCenter);
            if (c == 0) {
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                it->setForeground(QColor(0, 0, 255));
            }
            g->setItem(r, c, it);
        }
    return g;
}

} // namespace

Frm2Tone::Frm2Tone(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("Frm2ToneSetting"), parent)
{
    setObjectName(QStringLiteral("Frm2Tone"));
    setWindowTitle(option(60051));
    const Codeplug& cp = ctx_.ws->cur;
    work_ = cp.RadioSettings.Tone2;
    // The decode records are copied too; the dialog writes them back only in commit.
    for (int i = 0; i < Tone2DecodeCount; ++i) decodes_[std::size_t(i)] = cp.Tone2_Decodes[i];

    auto* top = new QVBoxLayout(this);
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("SSTab1"));
    auto* encodePage = new QWidget;
    auto* ev = new QVBoxLayout(encodePage);
    auto* g = new QGridLayout;
    // Labels and help tags run in parallel with the list index.
    const int labels[T2ListCount] = {60045, 60046, 60047, 60048, 60307};
    const char* tags[T2ListCount] = {"1st Tone Duration", "2st Tone Duration", "Long Tone Duration", "Gap Time",
                                     "Auto Reset Time"};
    for (int i = 0; i < T2ListCount; ++i) {
        QComboBox* c = pickList(QStringLiteral("ComboBox1_%1").arg(i), Tone2ListRows(i));
        lists_[std::size_t(i)] = c;
        setHelpTag(c, QString::fromLatin1(tags[i]));
        g->addWidget(labelFor(c, option(labels[i])), i, 0);
        g->addWidget(c, i, 1);
    }
    sideTone_ = new QCheckBox(option(60312));
    sideTone_->setObjectName(QStringLiteral("Check1"));
    sideTone_->setAccessibleName(sideTone_->text());
    setHelpTag(sideTone_, QStringLiteral("Side Tone"));
    g->addWidget(sideTone_, T2ListCount, 1);
    ev->addLayout(g);
    encode_ = makeGrid(24, {option(60053), option(60054), option(60055), option(60304)}, "MSHFlexGrid1");
    encode_->setAccessibleName(option(60043));
    encode_->setItemDelegate(new ToneDelegate(this, false, encode_));
    // Unlike the decode list, the encode list also opens an editor as soon as the current cell
    // moves.
    encode_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    ev->addWidget(encode_);
    pages_->addTab(encodePage, option(60043));

    decode_ = makeGrid(16, {option(60053), option(60054), option(60055), option(60050), option(60304)}, "MSHFlexGrid2");
    decode_->setAccessibleName(option(60044));
    decode_->setItemDelegate(new ToneDelegate(this, true, decode_));
    decode_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    pages_->addTab(decode_, option(60044));
    pages_->setAccessibleName(windowTitle());
    top->addWidget(pages_);
    top->addLayout(buttonRow());

    // The tab order, applied by the base class when the dialog is first shown.
    for (QWidget* w : {static_cast<QWidget*>(pages_), static_cast<QWidget*>(lists_[0]), static_cast<QWidget*>(lists_[1]),
                       static_cast<QWidget*>(lists_[2]), static_cast<QWidget*>(lists_[3]),
                       static_cast<QWidget*>(lists_[4]), static_cast<QWidget*>(sideTone_),
                       static_cast<QWidget*>(encode_), static_cast<QWidget*>(decode_),
                       static_cast<QWidget*>(okButton()), static_cast<QWidget*>(cancelButton())})
        chainTab(w);
    if (ctx_.applyFont) ctx_.applyFont(this);
    showData();
    resize(620, 560);
}

void Frm2Tone::showData()
{
    for (int r = 0; r < 24; ++r) {
        const Tone2Code& c = work_.tone2inf[r];
        const bool used = c.Valid >= 1;
        encode_->item(r, 1)->setText(used ? Tone2Text(c.FirstTone) : QString());
        // A second tone is shown only when it is 1 or more.
        encode_->item(r, 2)->setText(used && c.SecondTone >= 1 ? Tone2Text(c.SecondTone) : QString());
        encode_->item(r, 3)->setText(used ? c.ToneShow.str() : QString());
    }
    const QStringList responses = responseRows();
    for (int r = 0; r < Tone2DecodeCount; ++r) {
        const Tone2_DecodeData& c = decodes_[std::size_t(r)];
        const bool used = c.Valid >= 1;
        decode_->item(r, 1)->setText(used ? Tone2Text(c.FirstTone) : QString());
        decode_->item(r, 2)->setText(used && c.SecondTone >= 1 ? Tone2Text(c.SecondTone) : QString());
        // Responses above 2 are shown as row 0.
        decode_->item(r, 3)->setText(used ? responses.value(c.Decode_ACK <= 2 ? c.Decode_ACK : 0) : QString());
        decode_->item(r, 4)->setText(used ? c.ToneShow.str() : QString());
    }
    for (int i = 0; i < T2ListCount; ++i) lists_[std::size_t(i)]->setCurrentIndex(Tone2ListRow(work_, i));
    // A side-tone value above 1 is reset to 0 in the copy.
    if (work_.Beep > 1) work_.Beep = 0;
    sideTone_->setChecked(work_.Beep == 1);
}

void Frm2Tone::commitEncodeCell(int row, int column, const QString& text)
{
    // Positions outside the 24 rows or columns 1 to 3 are ignored.
    if (row < 1 || row > 24 || column < 1 || column > 3) return;
    const QString shown = CommitTone2Encode(work_.tone2inf[row - 1], column, text);
    encode_->item(row - 1, column)->setText(shown);
    // Clearing the first tone also clears the row's second tone and name cells.
    if (column == 1 && shown.isEmpty()) {
        encode_->item(row - 1, 2)->setText(QString());
        encode_->item(row - 1, 3)->setText(QString());
    }
}

void Frm2Tone::commitDecodeCell(int row, int column, const QString& text, int responseRow)
{
    if (row < 1 || row > Tone2DecodeCount || column < 1 || column > 4) return;
    Tone2_DecodeData& c = decodes_[std::size_t(row - 1)];
    const QString shown = CommitTone2Decode(c, column, text, responseRow);
    // For the response column, the cell shows the text for the stored value rather than the
    // returned text.
    if (column == 3) {
        decode_->item(row - 1, 3)->setText(responseRows().value(c.Decode_ACK));
        return;
    }
    decode_->item(row - 1, column)->setText(shown);
    if (column == 1) {
        // Clearing the first tone empties the rest of the row. Otherwise the response cell is
        // refreshed, with values above 2 shown as row 0.
        if (shown.isEmpty())
            for (int k = 2; k <= 4; ++k) decode_->item(row - 1, k)->setText(QString());
        else
            decode_->item(row - 1, 3)->setText(responseRows().value(c.Decode_ACK <= 2 ? c.Decode_ACK : 0));
    }
}

void Frm2Tone::commit()
{
    encode_->setCurrentIndex(QModelIndex());   // in-cell editors still open commit first
    decode_->setCurrentIndex(QModelIndex());
    for (int i = 0; i < T2ListCount; ++i) StoreTone2List(work_, i, lists_[std::size_t(i)]->currentIndex());
    work_.Beep = sideTone_->isChecked() ? 1 : 0;
    // The decoder's own settings have no visible page; they pass through the OK rules.
    if (work_.Decode_ACK > 2) work_.Decode_ACK = 0;
    work_.Decode_FirstTone = NormalizeDecodeToneText(Tone2Text(work_.Decode_FirstTone)).toDouble();
    work_.Decode_SecondTone = NormalizeDecodeToneText(Tone2Text(work_.Decode_SecondTone)).toDouble();
    Codeplug& cp = ctx_.ws->cur;
    cp.RadioSettings.Tone2 = work_;
    for (int i = 0; i < Tone2DecodeCount; ++i) cp.Tone2_Decodes[i] = decodes_[std::size_t(i)];
    // After the copy-back, UpdateSignalRef is called with the context's redrawGrid, and then the
    // dialog accepts.
    UpdateSignalRef(cp, ctx_.redrawGrid);
    accept();
}

} // namespace velmo::signalling
