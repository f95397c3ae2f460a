/*
 * Edits a working copy of the codeplug's 5-tone settings and writes it back only when OK passes
 * the information-code checks. The constructor builds every control and connects the change
 * handlers before showData fills them, so those handlers already run during loading. showData also
 * clamps out-of-range values inside work_. Encode-list cells change work_ as soon as an editor
 * closes, through commitEncodeCode and setEncodeStandard. The information entry on screen is saved
 * only when another entry is picked or OK is pressed. The user-standard editor receives work_ by
 * reference, so its tone values land in the same copy.
 */
#include "signalling/FiveToneDialogs.h"
#include "model/FreqCodec.h"
#include "model/RefRepair.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmo::signalling {

namespace {

// Looks up a text by number in the OPTION section of the language file.
QString option(int key) { return lang::GetLangFileStr(QStringLiteral("OPTION"), key); }

// The row index is always the value minus 30, and showData relies on this: a length of 70 is row
// 40.
QStringList lengthRows()
{
    QStringList r;
    for (int v = 30; v <= 100; ++v) r << QString::number(v);
    return r;
}

// Returns only the first count of the three response texts. A count above 3 still yields three
// rows, and 0 yields none.
QStringList responseRows(int count)
{
    QStringList r{option(60057), option(60058), option(60059)};
    return r.mid(0, count);
}

// The column order of the encode list. ColType is hidden and is always left empty.
enum EncodeColumn { ColNo = 0, ColType = 1, ColCode = 2, ColStandard = 3, ColLength = 4, ColName = 5 };

// The encode list's in-cell editors: opened by a double click (or F2), committed when
// they close. Rows without a code get no standard, length or name editor.
class EncodeDelegate : public QStyledItemDelegate {
public:
    // d_ is the dialog whose work_ and grid the editors write through. The delegate does not own
    // it.
    EncodeDelegate(Frm5Tone* dialog, QObject* parent) : QStyledItemDelegate(parent), d_(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int col = index.column();
        // Returning no editor leaves the cell read-only. So the standard, length and name of a row
        // stay untouched until the row has a code.
        if (col > ColCode && index.siblingAtColumn(ColCode).data().toString().isEmpty()) return nullptr;
        if (col == ColCode || col == ColName) {
            auto* box = new QLineEdit(parent);
            // Codes take hex digits up to 40 characters; names take tone-name characters up to 7.
            const KeyFilter f = col == ColCode ? KeyFilter::Hex : KeyFilter::ToneName;
            const int len = col == ColCode ? 40 : 7;
            box->setMaxLength(len);
            box->setValidator(new editors::EditorTextValidator(f, 0, box));
            box->setAccessibleName(option(col == ColCode ? 60079 : 60305));
            return box;
        }
        auto* c = new QComboBox(parent);
        if (col == ColStandard) {
            c->addItems(ToneStandardNames());
            // The user standard is offered only to a row that already uses it, so the list's rows
            // always match what the cell can show.
            if (d_->work().Tone5Info[index.row()].ToneSet == UserToneStandard) c->addItem(lang::other(3104));
            c->setAccessibleName(option(60061));
            const int row = index.row();
            // The velmoReady property stays false until setEditorData has picked the row's own
            // standard. The index changes made while the list is filled and first set are
            // therefore ignored. After that, each pick applies at once, and row + 1 makes the row
            // 1-based for setEncodeStandard.
            QObject::connect(c, &QComboBox::currentIndexChanged, c, [this, c, row] {
                if (c->property("velmoReady").toBool()) d_->setEncodeStandard(row + 1, c->currentIndex());
            });
        } else {
            c->addItems(lengthRows());
            c->setAccessibleName(option(60080));
        }
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setText(text);
        } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // Text that is not in the list (findText gives -1) selects row 0.
            c->setCurrentIndex(std::max(0, int(c->findText(text))));
            c->setProperty("velmoReady", true);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int row = index.row() + 1;
        switch (index.column()) {
        // The dialog commits the code itself and writes the cell's shown text, so the model is not
        // set here.
        case ColCode: d_->commitEncodeCode(row, static_cast<QLineEdit*>(editor)->text()); break;
        case ColStandard: {
            auto* c = static_cast<QComboBox*>(editor);
            model->setData(index, c->currentText());
            // A length cell left empty gets the default of 70.
            if (index.siblingAtColumn(ColLength).data().toString().isEmpty())
                model->setData(index.siblingAtColumn(ColLength), QStringLiteral("70"));
            break;
        }
        case ColLength: model->setData(index, static_cast<QComboBox*>(editor)->currentText()); break;
        case ColName: model->setData(index, RTrimNull(static_cast<QLineEdit*>(editor)->text())); break;
        default: break;
        }
    }

private:
    Frm5Tone* d_;
};

} // namespace

// loading_ stays true until the very end, so the PTT focus-out rewrite in eventFilter is held off
// while showData fills the boxes.
Frm5Tone::Frm5Tone(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("Frm5ToneSetting"), parent)
{
    setObjectName(QStringLiteral("Frm5Tone"));
    setWindowTitle(option(60052));
    // A copy: the codeplug itself is not touched until commit.
    work_ = ctx_.ws->cur.RadioSettings.Tone5;
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;

    // Settings area.
    auto* settings = new QGridLayout;
    selfId_ = new QLineEdit;
    selfId_->setObjectName(QStringLiteral("Text2"));
    setupTextBox(selfId_, KeyFilter::Digits, 7);
    setHelpTag(selfId_, QStringLiteral("Self ID"));
    settings->addWidget(labelFor(selfId_, option(60072)), 0, 0);
    settings->addWidget(selfId_, 0, 1);
    chainTab(selfId_);
    struct ListSpec {
        int label;
        bool other;
        const char* tag;
    };
    // There is one entry per settings list, in list-index order: the label number, whether that
    // label comes from the other section, and the help tag.
    const ListSpec specs[T5ListCount] = {
        {3004, true, "Decode Standard"},   {60070, false, "Decoding Response"},
        {60071, false, "Time of Decode Tone"}, {60081, false, "Pretime"},
        {60307, false, "Auto Reset Time"}, {60308, false, "Time-lapse After Encode"},
        {60309, false, "PTT ID Pause Time"}, {60310, false, "First Delay"},
        {60311, false, "Stop Time"},       {60314, false, "Stop Code"},
        {60315, false, "Decode Time"},     {60316, false, "First Delay Time After Stop"},
    };
    for (int i = 0; i < T5ListCount; ++i) {
        // The decode response list always has the three response rows. Every other list is built
        // by Tone5ListRows, whose last argument tells whether the decode standard is the user one.
        QStringList rows = i == T5Ack ? responseRows(3)
                                      : Tone5ListRows(i, lang::other(1755), lang::other(3104),
                                                      work_.UncodeToneSet == UserToneStandard);
        QComboBox* c = pickList(QStringLiteral("ComboBox1_%1").arg(i + 1), rows);
        lists_[std::size_t(i)] = c;
        setHelpTag(c, QString::fromLatin1(specs[i].tag));
        const QString label = specs[i].other ? lang::other(specs[i].label) : option(specs[i].label);
        settings->addWidget(labelFor(c, label), i + 1, 0);
        settings->addWidget(c, i + 1, 1);
        chainTab(c);
    }
    auto* flagRow = new QHBoxLayout;
    const QString flagLabel = option(60317);
    // Seven decode-flag boxes, captioned 1 to 7. showData and saveSettings map them to DecodeFlags
    // in the same order.
    for (int k = 0; k < 7; ++k) {
        auto* b = new QCheckBox(QString::number(k + 1));
        b->setObjectName(QStringLiteral("CheckBox1_%1").arg(k));
        b->setAccessibleName(flagLabel + QLatin1Char(' ') + QString::number(k + 1));
        flags_[std::size_t(k)] = b;
        flagRow->addWidget(b);
        chainTab(b);
    }
    auto* flagsLabel = new QLabel(flagLabel);
    settings->addWidget(flagsLabel, T5ListCount + 1, 0);
    settings->addLayout(flagRow, T5ListCount + 1, 1);
    sideTone_ = new QCheckBox(option(60312));
    sideTone_->setObjectName(QStringLiteral("Check1"));
    sideTone_->setAccessibleName(sideTone_->text());
    setHelpTag(sideTone_, QStringLiteral("Side Tone"));
    settings->addWidget(sideTone_, T5ListCount + 2, 1);
    chainTab(sideTone_);
    upper->addLayout(settings);

    // Information codes.
    auto* middle = new QVBoxLayout;
    auto* infoOuter = new QGroupBox;
    auto* io = new QGridLayout(infoOuter);
    infoNo_ = pickList(QStringLiteral("ComboBox6"));
    // Row n of this list selects information entry n + 1, which is also the value curInfo_ holds.
    for (int n = 1; n <= 16; ++n) infoNo_->addItem(QString::number(n));
    setHelpTag(infoNo_, QStringLiteral("Information ID No."));
    io->addWidget(labelFor(infoNo_, option(60095)), 0, 0);
    io->addWidget(infoNo_, 0, 1);
    chainTab(infoNo_);
    infoFrame_ = new QGroupBox;
    auto* ig = new QGridLayout(infoFrame_);
    // The row index is the entry's CodeType, 0 to 6. showInfoCode shows any larger value as row 0.
    infoOption_ = pickList(QStringLiteral("ComboBox7_0"), {option(60098), option(60075), option(60074), option(60069),
                                                          option(60093), option(60082), option(60099)});
    infoResponse_ = pickList(QStringLiteral("ComboBox7_1"), responseRows(3));
    infoDigits_ = new QLineEdit;
    infoDigits_->setObjectName(QStringLiteral("Text5"));
    setupTextBox(infoDigits_, KeyFilter::Hex, 12);
    infoName_ = new QLineEdit;
    infoName_->setObjectName(QStringLiteral("Text7"));
    setupTextBox(infoName_, KeyFilter::ToneName, 7);
    // infoRows and infoTags run in parallel, and r indexes both.
    const std::pair<QWidget*, int> infoRows[] = {
        {infoOption_, 60096}, {infoResponse_, 60070}, {infoDigits_, 60097}, {infoName_, 60306}};
    const char* infoTags[] = {"Function Option", "Decoding Response", "Information ID", "Function Name"};
    int r = 0;
    for (auto [w, key] : infoRows) {
        ig->addWidget(labelFor(w, option(key)), r, 0);
        ig->addWidget(w, r, 1);
        setHelpTag(w, QString::fromLatin1(infoTags[r]));
        chainTab(w);
        ++r;
    }
    io->addWidget(infoFrame_, 1, 0, 1, 2);
    middle->addWidget(infoOuter);

    // PTT-ID codes.
    for (int i = 0; i < 2; ++i) {
        auto* f = new QGroupBox(option(i == 0 ? 60302 : 60303));
        auto* g = new QGridLayout(f);
        ptt_[std::size_t(i)] = new QLineEdit;
        ptt_[std::size_t(i)]->setObjectName(QStringLiteral("Text4_%1").arg(i));
        setupTextBox(ptt_[std::size_t(i)], KeyFilter::Hex, 24);
        setHelpTag(ptt_[std::size_t(i)], i == 0 ? QStringLiteral("PTT ID Starting - Encode ID")
                                                : QStringLiteral("PTT ID Ending - Encode ID"));
        // As in the encode list, the user standard is listed only when this PTT code already uses
        // it.
        QStringList sets = ToneStandardNames();
        const Tone5Code& c = i == 0 ? work_.Tone5InfoStart : work_.Tone5InfoEnd;
        if (c.ToneSet == UserToneStandard) sets << lang::other(3104);
        pttSet_[std::size_t(i)] = pickList(QStringLiteral("ComboBox4_%1").arg(i), sets);
        pttLen_[std::size_t(i)] = pickList(QStringLiteral("ComboBox5_%1").arg(i), lengthRows());
        g->addWidget(labelFor(ptt_[std::size_t(i)], option(60079)), 0, 0);
        g->addWidget(ptt_[std::size_t(i)], 0, 1);
        g->addWidget(labelFor(pttSet_[std::size_t(i)], option(60061)), 1, 0);
        g->addWidget(pttSet_[std::size_t(i)], 1, 1);
        g->addWidget(labelFor(pttLen_[std::size_t(i)], option(60080)), 2, 0);
        g->addWidget(pttLen_[std::size_t(i)], 2, 1);
        chainTab(ptt_[std::size_t(i)]);
        chainTab(pttSet_[std::size_t(i)]);
        chainTab(pttLen_[std::size_t(i)]);
        // Filtered so that leaving the box rewrites its code with the repeat digits (see
        // eventFilter).
        ptt_[std::size_t(i)]->installEventFilter(this);
        middle->addWidget(f);
    }
    upper->addLayout(middle);

    // The tone table of the standard chosen last.
    table_ = new QPlainTextEdit;
    table_->setObjectName(QStringLiteral("Text1"));
    table_->setReadOnly(true);
    table_->setAccessibleName(option(60085));
    table_->setMinimumWidth(170);
    upper->addWidget(table_);
    top->addLayout(upper);

    // Encode list.
    grid_ = new QTableWidget(100, 6);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setAccessibleName(option(60079));
    grid_->setHorizontalHeaderLabels({option(60053), option(60062), option(60079), option(60061), option(60080), option(60305)});
    grid_->verticalHeader()->hide();
    grid_->setColumnHidden(ColType, true);
    grid_->setItemDelegate(new EncodeDelegate(this, grid_));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Every column as wide as its title in the language shown; the code takes the rest.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(ColCode, QHeaderView::Stretch);
    grid_->setMinimumHeight(180);
    for (int row = 0; row < 100; ++row)
        for (int col = 0; col < 6; ++col) {
            // The number column holds row + 1 in blue and is never editable.
            auto* it = new QTableWidgetItem(col == ColNo ? QString::number(row + 1) : QString());
            it->setTextAlignment(Qt::AlignCenter);
            if (col == ColNo || col == ColType) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (col == ColNo) it->setForeground(QColor(0, 0, 255));
            grid_->setItem(row, col, it);
        }
    top->addWidget(grid_);
    chainTab(grid_);

    userButton_ = new QPushButton(lang::other(3104));
    userButton_->setObjectName(QStringLiteral("Command4"));
    userButton_->setAccessibleName(lang::withoutAccelerator(userButton_->text()));
    userButton_->setAutoDefault(false);
    // Hidden, although its click handler below still opens the user-standard editor.
    userButton_->hide();
    top->addWidget(userButton_);
    top->addLayout(buttonRow());
    chainTab(okButton());
    chainTab(cancelButton());

    // Change handlers.
    connect(lists_[T5Standard], &QComboBox::currentIndexChanged, this, [this] {
        // The tone length list follows the standard's period. A period that is not in the list
        // selects row 0.
        showToneTable(lists_[T5Standard]->currentText());
        lists_[T5ToneLength]->setCurrentIndex(std::max(0, int(lists_[T5ToneLength]->findText(
            QString::number(ToneStandardPeriod(lists_[T5Standard]->currentText()))))));
    });
    connect(lists_[T5StopCode], &QComboBox::currentIndexChanged, this,
            [this](int row) { lists_[T5StopTime]->setEnabled(row != 0); });
    connect(infoNo_, &QComboBox::currentIndexChanged, this, [this](int row) {
        // The entry that was on screen is written back before the next one is shown, because this
        // switch is the only place edits to an entry are saved before OK.
        if (curInfo_ > 0) saveInfoCode(curInfo_);
        // Row -1 (the list being reset) shows no entry.
        curInfo_ = row >= 0 ? row + 1 : 0;
        if (curInfo_ > 0) showInfoCode();
    });
    connect(infoOption_, &QComboBox::currentIndexChanged, this, [this](int row) { applyInfoOption(row); });
    for (int i = 0; i < 2; ++i)
        connect(pttSet_[std::size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] {
            QComboBox* set = pttSet_[std::size_t(i)];
            // The length jumps to the new standard's period, and the tone table shows that
            // standard.
            pttLen_[std::size_t(i)]->setCurrentIndex(
                std::max(0, int(pttLen_[std::size_t(i)]->findText(QString::number(ToneStandardPeriod(set->currentText()))))));
            showToneTable(set->currentText());
        });
    connect(userButton_, &QPushButton::clicked, this, [this] {
        // The editor writes into work_ directly and does so only on OK. Afterwards the table is
        // redrawn, since the user tones may have changed.
        Frm5ToneDefTS d(ctx_, work_, this);
        shell::execModal(d);
        showToneTable(lists_[T5Standard]->currentText());
    });

    if (ctx_.applyFont) ctx_.applyFont(this);
    showData();
    // Cleared only after showData, so the loading-time focus guard covers everything filled in
    // above.
    loading_ = false;
}

QString Frm5Tone::standardText(int set) const
{
    // Indexes below ToneStandardCount name a built-in standard. Any higher index is shown as the
    // user standard.
    return set < ToneStandardCount ? ToneStandardName(set) : lang::other(3104);
}

// An empty cell counts as standard row 0.
int Frm5Tone::standardRow(const QString& text) const { return text.isEmpty() ? 0 : ToneStandardByName(text); }

void Frm5Tone::showToneTable(const QString& name)
{
    const ToneTableLabels labels{option(60085), option(60086), option(60087), option(60088)};
    table_->setPlainText(ToneStandardTable(name, labels, UserTones(work_)));
}

void Frm5Tone::showData()
{
    selfId_->setText(work_.UncodeTones2.str());
    lists_[T5Standard]->setCurrentIndex(-1);   // the change handler shows the table even for row 0
    for (int i = 0; i < T5ListCount; ++i) {
        // A length outside 30 to 100 is reset to 70 in work_ itself before its row is chosen. For
        // example, 120 becomes 70, which is row 40.
        if (i == T5ToneLength && (work_.UncodeToneLong < 30 || work_.UncodeToneLong > 100)) work_.UncodeToneLong = 70;
        // Lock-out times below 5 are stored as 0.
        if (i == T5PauseTime && work_.LockOutTM < 5) work_.LockOutTM = 0;
        lists_[std::size_t(i)]->setCurrentIndex(Tone5ListRow(work_, i));
    }
    // Set directly because the stop-code handler only runs on an actual index change, which may
    // not happen here.
    lists_[T5StopTime]->setEnabled(lists_[T5StopCode]->currentIndex() != 0);
    const std::array<bool, 7> f = Tone5DecodeFlags(work_.DecodeFlags);
    for (int k = 0; k < 7; ++k) flags_[std::size_t(k)]->setChecked(f[std::size_t(k)]);
    sideTone_->setChecked(work_.Beep > 0);
    // Resetting to -1 with curInfo_ at 0 keeps the handler from saving the still-empty entry
    // widgets over entry 1. Selecting row 0 then loads entry 1.
    infoNo_->setCurrentIndex(-1);
    curInfo_ = 0;
    infoNo_->setCurrentIndex(0);

    for (int r = 0; r < 100; ++r) {
        Tone5Code& c = work_.Tone5Info[r];
        // Encode records are sanitised in work_: more than 40 tones clears the count, a set above
        // 15 becomes 0, and a length outside 30 to 100 becomes 70.
        if (c.ToneCount > 40) c.ToneCount = 0;
        if (c.ToneSet > 15) c.ToneSet = 0;
        if (c.ToneLong < 30 || c.ToneLong > 100) c.ToneLong = 70;
        // Unused rows show an empty code, the first standard and length 70. The delegate keeps
        // their other cells closed.
        const bool used = c.Valid >= 1;
        grid_->item(r, ColType)->setText(QString());
        grid_->item(r, ColCode)->setText(used ? Tone5CodeText(c) : QString());
        grid_->item(r, ColStandard)->setText(used ? standardText(c.ToneSet) : ToneStandardName(0));
        grid_->item(r, ColLength)->setText(used ? QString::number(c.ToneLong) : QStringLiteral("70"));
        grid_->item(r, ColName)->setText(used ? c.ToneShow.str() : QString());
    }
    for (int i = 0; i < 2; ++i) {
        Tone5Code& c = i == 0 ? work_.Tone5InfoStart : work_.Tone5InfoEnd;
        if (c.ToneCount > 40) c.ToneCount = 0;
        if (c.ToneSet > 15) c.ToneSet = 0;
        ptt_[std::size_t(i)]->setText(Tone5PttText(c));
        // The -1 step makes the standard's handler run even when the index is unchanged. That
        // handler resets the length to the standard's period, so the stored length must be applied
        // after it, on the next line.
        pttSet_[std::size_t(i)]->setCurrentIndex(-1);
        pttSet_[std::size_t(i)]->setCurrentIndex(c.ToneSet);
        // The row is the length minus 30; for example 45 is row 15. An out-of-range length shows
        // row 40, which is "70".
        pttLen_[std::size_t(i)]->setCurrentIndex(c.ToneLong >= 30 && c.ToneLong <= 100 ? c.ToneLong - 30 : 40);
    }
    // The tone table ends with the decode standard's, as the last choice made at opening.
    showToneTable(lists_[T5Standard]->currentText());
}

void Frm5Tone::showInfoCode()
{
    // curInfo_ is 1-based and must be above 0 here.
    const Tone5InfoCode& c = work_.Tone5Infomation2[curInfo_ - 1];
    infoFrame_->setTitle(lang::other(3005) + QString::number(curInfo_));
    // The -1 step forces applyInfoOption to run, which rebuilds the response list before the
    // stored response is chosen.
    infoOption_->setCurrentIndex(-1);
    infoOption_->setCurrentIndex(c.CodeType <= 6 ? c.CodeType : 0);
    // The stored response is used only when the option leaves the list enabled and the value is
    // one of its rows. Otherwise the row chosen by applyInfoOption stays.
    if (infoResponse_->isEnabled() && c.UncodeAck < infoResponse_->count()) infoResponse_->setCurrentIndex(c.UncodeAck);
    // Only the first ToneCount characters of the stored tones are shown.
    infoDigits_->setText(c.ToneCount > 0 ? c.Tones.raw().left(c.ToneCount) : QString());
    const int opt = infoOption_->currentIndex();
    // Options 0 and 6 show no name.
    infoName_->setText(opt == 0 || opt == 6 ? QString() : c.ToneShow.str());
}

void Frm5Tone::applyInfoOption(int opt)
{
    // Row -1 comes from resetting the list and changes nothing.
    if (opt < 0) return;
    const Tone5OptionRule rule = Tone5InfoOptionRule(opt);
    const int before = infoResponse_->currentIndex();
    infoResponse_->clear();
    infoResponse_->addItems(responseRows(rule.responses));
    // A forced row wins. Otherwise the earlier response is kept if it still exists. For example,
    // row 2 with only 2 rows falls back to row 0.
    infoResponse_->setCurrentIndex(rule.forcedRow >= 0 ? rule.forcedRow : (before >= 0 && before < rule.responses ? before : 0));
    infoResponse_->setEnabled(rule.responseEnabled);
    infoName_->setEnabled(rule.nameEnabled);
    // A name box that is turned off is also emptied, so saveInfoCode stores no name.
    if (!rule.nameEnabled) infoName_->clear();
}

void Frm5Tone::saveInfoCode(int n)
{
    // n is 1-based; the four controls are read as they stand now.
    StoreTone5InfoCode(work_.Tone5Infomation2[n - 1], infoOption_->currentIndex(), infoResponse_->currentIndex(),
                       infoDigits_->text(), infoName_->text());
}

void Frm5Tone::commitEncodeCode(int row, const QString& text)
{
    Tone5Code& c = work_.Tone5Info[row - 1];
    // The record is updated first. The cell then shows the typed text with its repeat digits.
    CommitTone5Code(c, text);
    grid_->item(row - 1, ColCode)->setText(Get5ToneCodeWithE(text));
}

void Frm5Tone::setEncodeStandard(int row, int standard)
{
    // The length follows the standard's period and goes into work_ at once. The standard itself
    // reaches work_ only through its cell text in saveSettings.
    const int len = ToneStandardPeriod(standardText(standard));
    work_.Tone5Info[row - 1].ToneLong = Byte(len);
    grid_->item(row - 1, ColLength)->setText(QString::number(len));
    grid_->item(row - 1, ColStandard)->setText(standardText(standard));
    showToneTable(standardText(standard));
}

void Frm5Tone::saveSettings()
{
    // Copies into work_ everything the dialog has not already written through.
    StoreTone5SelfId(work_, selfId_->text());
    for (int i = 0; i < T5ListCount; ++i) StoreTone5List(work_, i, lists_[std::size_t(i)]->currentIndex());
    std::array<bool, 7> f{};
    for (int k = 0; k < 7; ++k) f[std::size_t(k)] = flags_[std::size_t(k)]->isChecked();
    work_.DecodeFlags = Tone5DecodeFlagsValue(f);
    work_.Beep = sideTone_->isChecked() ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        Tone5Code& c = i == 0 ? work_.Tone5InfoStart : work_.Tone5InfoEnd;
        // The PTT length is stored as the number its row's text shows.
        StoreTone5Ptt(c, ptt_[std::size_t(i)]->text(), pttSet_[std::size_t(i)]->currentIndex(),
                      pttLen_[std::size_t(i)]->currentText().toInt());
    }
    // Each encode row's standard is read back from its cell text through standardRow, and its
    // length and name from their cells.
    for (int r = 0; r < 100; ++r)
        StoreTone5Row(work_.Tone5Info[r], standardRow(grid_->item(r, ColStandard)->text()),
                      grid_->item(r, ColLength)->text(), grid_->item(r, ColName)->text());
}

bool Frm5Tone::eventFilter(QObject* o, QEvent* e)
{
    // A PTT-ID code shows its repeat digits once it is left.
    for (QLineEdit* b : ptt_)
        if (o == b && e->type() == QEvent::FocusOut && !loading_) b->setText(Get5ToneCodeWithE(b->text()));
    return SignalDialog::eventFilter(o, e);
}

void Frm5Tone::commit()
{
    grid_->setCurrentIndex(QModelIndex());   // an in-cell editor still open commits first
    // The entry shown must be saved explicitly, because only switching entries saves it.
    saveSettings();
    if (curInfo_ > 0) saveInfoCode(curInfo_);
    // A refusal shows each message and leaves the dialog open. The codeplug stays unchanged, but
    // work_ keeps the values just saved.
    const std::vector<int> refusals = CheckTone5InfoCodes(work_);
    for (int key : refusals) tellUser(option(key));
    if (!refusals.empty()) return;
    Codeplug& cp = ctx_.ws->cur;
    cp.RadioSettings.Tone5 = work_;
    // After the copy-back, UpdateSignalRef is called on the codeplug with the context's
    // redrawGrid.
    UpdateSignalRef(cp, ctx_.redrawGrid);
    accept();
}

// ---------------------------------------------------------------- user-defined standard

Frm5ToneDefTS::Frm5ToneDefTS(const EditorContext& ctx, Tone5Data& work, QWidget* parent)
    : SignalDialog(ctx, QString(), parent), work_(work)
{
    // Edits the sixteen user-standard tones of the caller's work_, which it holds by reference.
    setObjectName(QStringLiteral("Frm5ToneDefTS"));
    setWindowTitle(lang::other(3103));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // The digit captions for the sixteen boxes.
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 16; ++i) {
        // Each box starts with its stored value formatted by FormatTenths.
        auto* box = new QLineEdit(FormatTenths(work_.CurTone5DefineTS[i]));
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        setupTextBox(box, KeyFilter::Decimal, 6);
        box->installEventFilter(this);
        boxes_[std::size_t(i)] = box;
        // Two columns of eight. For example, box 10 ("A") sits in row 2, with its label in grid
        // column 2 and the box in column 3.
        g->addWidget(labelFor(box, QString::fromLatin1(digits[i])), i % 8, (i / 8) * 2);
        g->addWidget(box, i % 8, (i / 8) * 2 + 1);
        chainTab(box);
    }
    chainTab(okButton());
    chainTab(cancelButton());
    top->addLayout(g);
    top->addLayout(buttonRow());
    if (ctx_.applyFont) ctx_.applyFont(this);
}

bool Frm5ToneDefTS::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (QLineEdit* b : boxes_)
            if (o == b) b->setText(NormaliseUserToneText(b->text()));
    return SignalDialog::eventFilter(o, e);
}

void Frm5ToneDefTS::commit()
{
    for (QLineEdit* b : boxes_)
        if (b->hasFocus()) b->setText(NormaliseUserToneText(b->text()));
    for (int i = 0; i < 16; ++i)
        if (const std::optional<Integer> v = UserToneTenths(boxes_[std::size_t(i)]->text())) work_.CurTone5DefineTS[i] = *v;
    accept();
}

} // namespace velmo::signalling
