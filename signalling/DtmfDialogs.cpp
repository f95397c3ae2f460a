/*
 * Builds the DTMF settings dialog, where the widgets themselves hold the edited state, and the
 * small dialog that composes a special call code. FrmDTMF turns the codeplug's DTMF record into a
 * DtmfForm once and shows it. From then on it recomputes the codes through the model's rules when
 * the interval character or self ID changes, and refills the pause list when the reset time
 * changes. form() gathers the controls back into a DtmfForm, and commit stores it against both the
 * form first shown and the record as it was before. The special-call dialog works on the code box
 * that last had focus and writes its result there when accepted.
 */
#include "signalling/DtmfDialogs.h"
#include "model/RefRepair.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::signalling {

namespace {

// A language string from the OPTION section rather than the section lang::other reads.
QString option(int key) { return lang::GetLangFileStr(QStringLiteral("OPTION"), key); }

// Each row is v times scale plus the unit, e.g. numberRows(1, 250, 10) gives "10" .. "2500", so
// row i stands for (i + 1) * 10 and numberRows(0, 250, 10) gives row i as i * 10.
QStringList numberRows(int from, int to, int scale = 1, const QString& unit = {})
{
    QStringList r;
    for (int v = from; v <= to; ++v) r << QString::number(v * scale) + unit;
    return r;
}

} // namespace

FrmDTMF::FrmDTMF(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FrmDTMFSetting"), parent)
{
    setObjectName(QStringLiteral("FrmDTMF"));
    setWindowTitle(QStringLiteral("DTMF"));
    auto* top = new QVBoxLayout(this);

    // The sixteen encode codes.
    auto* frame = new QGroupBox(lang::other(1602));
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fg = new QGridLayout(frame);
    for (int i = 0; i < DtmfBoxCount; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        // Boxes from DtmfKillBox on take 14 characters, the others 16.
        setupTextBox(box, KeyFilter::Dtmf, i >= DtmfKillBox ? 14 : 16);
        codes_[std::size_t(i)] = box;
    }
    for (int i = 0; i < 16; ++i) {
        // Boxes 0..7 fill the first label/box column pair and 8..15 the second, e.g. box 9 goes to
        // row 1, columns 2 and 3, labelled M10.
        const int r = i % 8, c = (i / 8) * 2;
        fg->addWidget(labelFor(codes_[std::size_t(i)], QStringLiteral("M%1").arg(i + 1)), r, c);
        fg->addWidget(codes_[std::size_t(i)], r, c + 1);
        setHelpTag(codes_[std::size_t(i)], QStringLiteral("DTMF Encode"));
    }
    auto* hint = new QLabel(lang::other(1603));
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setWordWrap(true);
    fg->addWidget(hint, 8, 0, 1, 4);
    top->addWidget(frame);

    // Special codes, self ID and the settings.
    auto* g = new QGridLayout;
    const int specialKeys[] = {60302, 60303, 60069, 60093};
    const char* specialTags[] = {"PTT ID Starting", "PTT ID Ending", "Remotely Kill", "Remotely Stun"};
    for (int k = 0; k < 4; ++k) {
        // Boxes 16..19 are the special codes placed here, so codes_ must hold at least 20 boxes.
        QLineEdit* box = codes_[std::size_t(16 + k)];
        g->addWidget(labelFor(box, option(specialKeys[k])), k, 0);
        g->addWidget(box, k, 1);
        setHelpTag(box, QString::fromLatin1(specialTags[k]));
    }
    selfId_ = new QLineEdit;
    selfId_->setObjectName(QStringLiteral("Text3"));
    setupTextBox(selfId_, KeyFilter::Digits, 3);
    setHelpTag(selfId_, QStringLiteral("DTMF Self ID"));
    g->addWidget(labelFor(selfId_, lang::other(3002)), 4, 0);
    g->addWidget(selfId_, 4, 1);

    const QString ms = lang::other(1780);
    speed_ = pickList(QStringLiteral("ComboBox1_2"), {"50" + ms, "100" + ms, "200" + ms, "300" + ms, "500" + ms});
    inter_ = pickList(QStringLiteral("ComboBox1_5"), {"A", "B", "C", "D", "*", "#"});
    group_ = pickList(QStringLiteral("ComboBox1_6"), {lang::other(1755), "A", "B", "C", "D", "*", "#"});
    ack_ = pickList(QStringLiteral("ComboBox1_7"), {lang::other(1650), lang::other(1651), lang::other(1653)});
    firstDigit_ = pickList(QStringLiteral("ComboBox1_8"), numberRows(0, 250, 10));
    pretime_ = pickList(QStringLiteral("ComboBox1_9"), numberRows(1, 250, 10));
    reset_ = pickList(QStringLiteral("ComboBox1_10"), numberRows(0, 250));
    lapse_ = pickList(QStringLiteral("ComboBox1_11"), numberRows(1, 250, 10));
    // Created empty: its rows depend on the reset time and are filled by fillPauseRows.
    pause_ = pickList(QStringLiteral("ComboBox1_12"));
    QStringList dRows{lang::other(1755)};
    // Row 0 is a translated text and rows 1..16 carry the numbers with a unit, so the row index
    // equals the number.
    for (int v = 1; v <= 16; ++v) dRows << QString::number(v) + lang::other(1781);
    dCode_ = pickList(QStringLiteral("ComboBox1_14"), dRows);
    struct Row {
        QComboBox* c;
        int key;
        const char* tag;
    };
    const Row rows[] = {
        {speed_, 1741, "DTMF Transmitting Time"}, {inter_, 1604, "DTMF Interval Character"},
        {group_, 1605, "Group Code"},            {ack_, 1606, "Decoding Response"},
        {firstDigit_, 1607, "First Digit Time"}, {pretime_, 1608, "Pretime"},
        {reset_, 1609, "Auto Reset Time"},       {lapse_, 1610, "Time lapse after encode"},
        {pause_, 1611, "PTT ID Pause Time"},     {dCode_, 1615, "D Code Pause"},
    };
    int r = 0;
    for (const Row& row : rows) {
        g->addWidget(labelFor(row.c, lang::other(row.key)), r, 2);
        g->addWidget(row.c, r, 3);
        setHelpTag(row.c, QString::fromLatin1(row.tag));
        ++r;
    }
    sideTone_ = new QCheckBox(lang::other(1612));
    sideTone_->setObjectName(QStringLiteral("CheckBox1_0"));
    sideTone_->setAccessibleName(sideTone_->text());
    setHelpTag(sideTone_, QStringLiteral("Side Tone"));
    pttId_ = new QCheckBox(lang::other(1614));
    pttId_->setObjectName(QStringLiteral("CheckBox1_1"));
    pttId_->setAccessibleName(pttId_->text());
    setHelpTag(pttId_, QStringLiteral("PTT ID"));
    // The two check boxes sit under the self ID (row 4) in the code column, beside the lists' rows
    // 5 and 6.
    g->addWidget(sideTone_, 5, 1);
    g->addWidget(pttId_, 6, 1);
    top->addLayout(g);

    special_ = new QPushButton(lang::other(3003));
    special_->setObjectName(QStringLiteral("CommandSpecial"));
    special_->setAccessibleName(lang::withoutAccelerator(special_->text()));
    special_->setAutoDefault(false);
    setHelpTag(special_, QStringLiteral("Special Call"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(special_);
    bottom->addLayout(buttonRow());
    top->addLayout(bottom);

    // Tab order follows the layout: encode codes down the columns, then the special codes,
    // self ID, the lists, the boxes and the buttons.
    for (QLineEdit* b : codes_) chainTab(b);
    chainTab(selfId_);
    chainTab(sideTone_);
    chainTab(pttId_);
    for (const Row& row : rows) chainTab(row.c);
    chainTab(special_);
    chainTab(okButton());
    chainTab(cancelButton());

    // Every code box is filtered so that focusing it records its index for the special call; the
    // self ID box is filtered for its focus-out completion.
    for (QLineEdit* b : codes_) b->installEventFilter(this);
    selfId_->installEventFilter(this);
    connect(inter_, &QComboBox::currentIndexChanged, this, [this](int row) {
        // loading_ stays true until the stored form is shown, so the rows set while loading
        // rewrite no codes; row -1 comes from a cleared list.
        if (loading_ || row < 0) return;
        DtmfForm f = form();
        DtmfApplyInterChar(f, row);
        showCodes(f);
    });
    connect(reset_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (loading_ || row < 0) return;
        // Row 0 of the pause list means no pause and counts as 0; the current pause is carried
        // over to the new reset time.
        const int pauseNow = pause_->currentIndex() > 0 ? pause_->currentText().toInt() : 0;
        fillPauseRows(row, DtmfPauseAfterReset(pauseNow, row));
    });
    connect(special_, &QPushButton::clicked, this, &FrmDTMF::openSpecialCall);

    if (ctx_.applyFont) ctx_.applyFont(this);
    // shown_ keeps the form as first shown; commit compares against it when storing.
    shown_ = ShowDtmf(ctx_.ws->cur.RadioSettings.DTMF);
    showForm(shown_);
    // Cleared last, so the handlers connected above ignore the setCurrentIndex calls made by
    // showForm.
    loading_ = false;
}

QComboBox* FrmDTMF::combo(int i) const
{
    // Maps the designer's list numbers to the members; 0, 1, 3, 4, 13 and any other number give
    // nullptr.
    switch (i) {
    case 2: return speed_;
    case 5: return inter_;
    case 6: return group_;
    case 7: return ack_;
    case 8: return firstDigit_;
    case 9: return pretime_;
    case 10: return reset_;
    case 11: return lapse_;
    case 12: return pause_;
    case 14: return dCode_;
    default: return nullptr;
    }
}

void FrmDTMF::fillPauseRows(int resetTime, int pause)
{
    // Keeps pause_ from emitting currentIndexChanged while it is cleared and refilled.
    const QSignalBlocker block(pause_);
    pause_->clear();
    pause_->addItem(lang::other(1755));
    pause_->addItems(DtmfPauseRows(resetTime));
    // Row 0 stands for any pause below 5; otherwise the row is the pause minus 4, e.g. pause 5
    // selects row 1 and pause 7 row 3.
    pause_->setCurrentIndex(pause >= 5 ? pause - 4 : 0);
}

void FrmDTMF::showCodes(const DtmfForm& f)
{
    for (int i = 0; i < DtmfBoxCount; ++i) codes_[std::size_t(i)]->setText(f.codes[std::size_t(i)]);
}

void FrmDTMF::showForm(const DtmfForm& f)
{
    speed_->setCurrentIndex(f.speedRow);
    selfId_->setText(f.selfId);
    inter_->setCurrentIndex(f.interRow);
    group_->setCurrentIndex(f.groupRow);
    showCodes(f);
    ack_->setCurrentIndex(f.ackRow);
    firstDigit_->setCurrentIndex(f.firstDigitRow);
    pretime_->setCurrentIndex(f.pretimeRow);
    // Set before the pause rows are filled, since those rows depend on the reset row.
    reset_->setCurrentIndex(f.resetRow);
    fillPauseRows(f.resetRow, f.pause);
    lapse_->setCurrentIndex(f.lapseRow);
    dCode_->setCurrentIndex(f.dCodeRow);
    sideTone_->setChecked(f.sideTone);
    pttId_->setChecked(f.pttId);
}

DtmfForm FrmDTMF::form() const
{
    DtmfForm f;
    f.speedRow = speed_->currentIndex();
    f.interRow = inter_->currentIndex();
    f.groupRow = group_->currentIndex();
    f.ackRow = ack_->currentIndex();
    f.firstDigitRow = firstDigit_->currentIndex();
    f.pretimeRow = pretime_->currentIndex();
    f.resetRow = reset_->currentIndex();
    f.lapseRow = lapse_->currentIndex();
    // The pause is read from the row's text, with row 0 giving 0.
    f.pause = pause_->currentIndex() > 0 ? pause_->currentText().toInt() : 0;
    f.dCodeRow = dCode_->currentIndex();
    f.sideTone = sideTone_->isChecked();
    f.pttId = pttId_->isChecked();
    f.selfId = selfId_->text();
    for (int i = 0; i < DtmfBoxCount; ++i) f.codes[std::size_t(i)] = codes_[std::size_t(i)]->text();
    return f;
}

bool FrmDTMF::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // Only a code box gaining focus updates curEdit_, so clicking the special-call button
        // leaves it on the box edited last.
        for (int i = 0; i < DtmfBoxCount; ++i)
            if (o == codes_[std::size_t(i)]) curEdit_ = i;
    }
    // Leaving the self ID box completes its text, then the model updates the codes that depend on
    // it and the boxes are refreshed.
    if (o == selfId_ && e->type() == QEvent::FocusOut && !loading_) {
        DtmfForm f = form();
        f.selfId = CompleteDtmfSelfId(f.selfId);
        selfId_->setText(f.selfId);
        DtmfApplySelfId(f);
        showCodes(f);
    }
    return SignalDialog::eventFilter(o, e);
}

void FrmDTMF::openSpecialCall()
{
    // Boxes from DtmfSpecialBoxLimit on take no special call and the button does nothing for them.
    if (curEdit_ >= DtmfSpecialBoxLimit) return;
    // The interval character is the first character of the selected row.
    FrmDTMFSpecial d(ctx_, inter_->currentText().at(0), selfId_->text(), this);
    shell::execModal(d);
    // A cancelled dialog leaves the box unchanged.
    if (d.result() == QDialog::Accepted) codes_[std::size_t(curEdit_)]->setText(d.code());
}

void FrmDTMF::commit()
{
    DtmfForm f = form();
    // Equal kill and stun codes are refused: focus goes to the kill box, the user is told and the
    // dialog stays open without storing.
    if (DtmfKillEqualsStun(f)) {
        codes_[DtmfKillBox]->setFocus();
        tellUser(lang::other(3001));
        return;
    }
    Codeplug& cp = ctx_.ws->cur;
    const DTMFData before = cp.RadioSettings.DTMF;
    StoreDtmf(f, shown_, before, cp.RadioSettings.DTMF);
    // The signalling references are repaired once, after the whole record is stored.
    UpdateSignalRef(cp, ctx_.redrawGrid);
    accept();
}

// ---------------------------------------------------------------- special call

FrmDTMFSpecial::FrmDTMFSpecial(const EditorContext& ctx, QChar interChar, const QString& selfId, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FrmDTMFSpecial"), parent), inter_(interChar), selfId_(selfId)
{
    setObjectName(QStringLiteral("FrmDTMFSpecial"));
    setWindowTitle(lang::other(1616));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // The only kind offered is ANI, selected below.
    kind_ = pickList(QStringLiteral("Combo1_0"), {QStringLiteral("ANI")});
    g->addWidget(labelFor(kind_, option(60064)), 0, 0);
    g->addWidget(kind_, 0, 1);
    // Starts at "000", three digits matching the box's limit.
    number_ = new QLineEdit(QStringLiteral("000"));
    number_->setObjectName(QStringLiteral("Text1"));
    setupTextBox(number_, KeyFilter::Digits, 3);
    number_->installEventFilter(this);
    g->addWidget(labelFor(number_, option(60076)), 1, 0);
    g->addWidget(number_, 1, 1);
    top->addLayout(g);
    top->addLayout(buttonRow());
    setTabOrder(kind_, number_);
    setTabOrder(number_, okButton());
    setTabOrder(okButton(), cancelButton());
    kind_->setCurrentIndex(0);
    if (ctx_.applyFont) ctx_.applyFont(this);
}

bool FrmDTMFSpecial::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the box completes the number the same way the DTMF dialog completes its self ID.
    if (o == number_ && e->type() == QEvent::FocusOut) number_->setText(CompleteDtmfSelfId(number_->text()));
    return SignalDialog::eventFilter(o, e);
}

void FrmDTMFSpecial::commit()
{
    // The code is kept for the caller, which reads it through code() only after the dialog was
    // accepted.
    code_ = ComposeDtmfSpecialCall(number_->text(), inter_, selfId_);
    accept();
}

} // namespace velmo::signalling
