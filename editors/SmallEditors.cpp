/*
 * Defines FormEditor, a RecordEditor laid out as a column of label-and-control rows above the
 * button row, and six small editors built on it. Each editor works on one entry of a list in
 * ctx_.ws->cur. Each constructor adds its rows and sets up its text boxes, then calls
 * finishLayout, load and fitToScreen in that order, so the tab order exists and the controls are
 * filled before the dialog is sized. Entries are indexed by row() - 1, while SavePerson, SaveCB
 * and SaveAutoRepOffset receive row() itself. Several editors keep a flag set only by user edits,
 * so an untouched value is stored back as it was loaded.
 */
#include "editors/SmallEditors.h"
#include "model/FixedText.h"
#include "model/ListOps.h"
#include "model/RecordEdits.h"
#include "platform/Lang.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace velmo::editors {

// ---------------------------------------------------------------- form

FormEditor::FormEditor(const EditorContext& ctx, int listKind, QWidget* parent) : RecordEditor(ctx, listKind, parent)
{
    // Column 1 stretches so the controls take the extra width. The stretch before the button row
    // keeps the buttons at the bottom when the dialog is taller than its rows.
    auto* top = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    top->addLayout(grid_);
    top->addStretch(1);
    top->addLayout(buttonRow());
}

// Appends the row below the existing ones. The order of rows_ later decides which language key
// labels each row and the tab order.
QLabel* FormEditor::addRow(QWidget* control, const char* objectName)
{
    control->setObjectName(QString::fromLatin1(objectName));
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    const int r = grid_->rowCount();
    grid_->addWidget(label, r, 0);
    grid_->addWidget(control, r, 1);
    rows_.emplace_back(label, control);
    return label;
}

// Keys are matched to rows by position. Extra keys are ignored, and rows beyond the keys keep
// their old label. Each control's accessible name copies its label, accelerator mark included.
void FormEditor::setLabelTexts(std::initializer_list<int> keys)
{
    std::size_t i = 0;
    for (int key : keys) {
        if (i >= rows_.size()) break;
        auto [label, control] = rows_[i++];
        label->setText(lang::other(key));
        control->setAccessibleName(label->text());
    }
}

// Must run after the last addRow, because only rows present now enter the chain before the four
// buttons.
void FormEditor::finishLayout()
{
    // Tab order follows the rows, then the buttons.
    QWidget* prev = nullptr;
    for (auto& [label, control] : rows_) {
        if (prev) setTabOrder(prev, control);
        prev = control;
    }
    for (QWidget* b : std::initializer_list<QWidget*>{okButton(), previousButton(), nextButton(), cancelButton()}) {
        if (prev) setTabOrder(prev, b);
        prev = b;
    }
}

// ---------------------------------------------------------------- radio ID

FrmXPerson::FrmXPerson(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, ListRadioID, parent)
{
    setObjectName(QStringLiteral("Frm_X_Person"));
    id_ = new QLineEdit;
    name_ = new QLineEdit;
    addRow(id_, "Text1_0");
    addRow(name_, "Text1_1");
    // The ID box takes up to 8 digits and the name box up to 26 characters or bytes.
    setupTextBox(id_, KeyFilter::Digits, 8);
    setupTextBox(name_, KeyFilter::None, 26);
    id_->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    finishLayout();
    load();
    fitToScreen();
}

void FrmXPerson::setFormTexts() { setLabelTexts({20110, 20111}); }

void FrmXPerson::showRecord()
{
    // ShowPerson gets the 0-based index; SavePerson below gets the 1-based row.
    const PersonBoxes b = ShowPerson(ctx_.ws->cur, row() - 1);
    id_->setText(b.id);
    name_->setText(b.name);
}

void FrmXPerson::normaliseBoxes() { id_->setText(CheckRadioIdBox(id_->text())); }

bool FrmXPerson::saveRecord()
{
    const auto r = SavePerson(ctx_.ws->cur, row(), {id_->text(), name_->text()}, ctx_.redrawGrid);
    // A taken name shows message 99000 and keeps the dialog on the entry. Other results count as
    // saved.
    if (r == PersonSaveResult::NameTaken) {
        refuse(99000);
        return false;
    }
    return true;
}

bool FrmXPerson::eventFilter(QObject* o, QEvent* e)
{
    // The ID is normalised as soon as it loses the focus, and again by save.
    if (o == id_ && e->type() == QEvent::FocusOut) normaliseBoxes();
    // An empty name box offers the default name as soon as it is entered.
    if (o == name_ && e->type() == QEvent::FocusIn && RTrimNull(name_->text()).isEmpty())
        name_->setText(GetDefaultPersonName(ctx_.ws->cur, row() - 1));
    // The default name is set before the base filter schedules selectAll, so it shows fully
    // selected and typing replaces it.
    return FormEditor::eventFilter(o, e);
}

// ---------------------------------------------------------------- analog address book

FrmXCB::FrmXCB(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, ListAnalogAddressBook, parent)
{
    setObjectName(QStringLiteral("Frm_X_CB"));
    number_ = new QLineEdit;
    name_ = new QLineEdit;
    addRow(number_, "Text1_0");
    addRow(name_, "Text1_1");
    // The number box takes up to 14 digits.
    setupTextBox(number_, KeyFilter::Digits, 14);
    // The byte cut keeps a name of double-byte characters within the 15 bytes the radio
    // stores, so what the box shows is what is written.
    setupTextBox(name_, KeyFilter::None, 15);
    number_->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    finishLayout();
    load();
    fitToScreen();
}

void FrmXCB::setFormTexts() { setLabelTexts({20410, 20411}); }

void FrmXCB::showRecord()
{
    const CBBoxes b = ShowCB(ctx_.ws->cur, row() - 1);
    number_->setText(b.number);
    name_->setText(b.name);
}

void FrmXCB::normaliseBoxes() { number_->setText(CheckCBNumberBox(number_->text())); }

bool FrmXCB::saveRecord()
{
    switch (SaveCB(ctx_.ws->cur, row(), {number_->text(), name_->text()})) {
    // A taken number is refused with 99001 and a taken name with 99000. Both keep the dialog on
    // the entry.
    case CBSaveResult::NumberTaken: refuse(99001); return false;
    case CBSaveResult::NameTaken: refuse(99000); return false;
    default: return true;
    }
}

bool FrmXCB::eventFilter(QObject* o, QEvent* e)
{
    if (o == number_ && e->type() == QEvent::FocusOut) normaliseBoxes();
    return FormEditor::eventFilter(o, e);
}

// ---------------------------------------------------------------- basic encryption code

FrmXEmgCode1::FrmXEmgCode1(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, ListEncryptionCode, parent)
{
    setObjectName(QStringLiteral("Frm_X_EMG_Code1"));
    code_ = new QLineEdit;
    addRow(code_, "Text1_0");
    setupTextBox(code_, KeyFilter::Hex, 4);
    // textEdited fires only for user edits, not for setText, so loading or normalising never sets
    // edited_.
    connect(code_, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    finishLayout();
    load();
    fitToScreen();
}

void FrmXEmgCode1::setFormTexts() { setLabelTexts({21610}); }

void FrmXEmgCode1::showRecord()
{
    const long i = row() - 1;
    // An out-of-range row shows a default-constructed entry. saveRecord then stores nothing for
    // it.
    edit_ = i >= 0 && i < EmgCodeCount ? ctx_.ws->cur.EMG_Codes[std::size_t(i)] : EMG_CodeData{};
    code_->setText(ShowEncryptCode(edit_));
    edited_ = false;
}

// A code the user did not touch is neither normalised nor rewritten: 0 stays 0 and a
// value above FFFF that a file brought stays whole.
void FrmXEmgCode1::normaliseBoxes()
{
    if (edited_) code_->setText(Check_Encrypt(code_->text()));
}

bool FrmXEmgCode1::saveRecord()
{
    const long i = row() - 1;
    if (i < 0 || i >= EmgCodeCount) return true;
    // Only Code_N is replaced, and only after a user edit. The rest of the loaded entry is written
    // back as it was.
    if (edited_) edit_.Code_N = EncryptCodeValue(code_->text());
    ctx_.ws->cur.EMG_Codes[std::size_t(i)] = edit_;   // Code_E is carried through
    return true;
}

bool FrmXEmgCode1::eventFilter(QObject* o, QEvent* e)
{
    if (o == code_ && e->type() == QEvent::FocusOut) normaliseBoxes();
    return FormEditor::eventFilter(o, e);
}

// ---------------------------------------------------------------- text message

FrmXSMS::FrmXSMS(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, ListPrefabricatedSMS, parent)
{
    setObjectName(QStringLiteral("Frm_X_SMS"));
    text_ = new QPlainTextEdit;
    addRow(text_, "Text1_1");
    // Tab moves the focus out of the box instead of inserting a tab character.
    text_->setTabChangesFocus(true);   // Enter starts a new line, Tab moves on
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics fm = fontMetrics();
    text_->setMinimumSize(fm.averageCharWidth() * 50, fm.lineSpacing() * 6);
    connect(text_, &QPlainTextEdit::textChanged, this, &FrmXSMS::textChanged);
    finishLayout();
    load();
    fitToScreen();
}

void FrmXSMS::setFormTexts() { setLabelTexts({20911}); }

void FrmXSMS::showRecord()
{
    const long i = row() - 1;
    edit_ = i >= 0 && i < SMSCount ? ctx_.ws->cur.PreSMSs[std::size_t(i)] : SMSData{};
    // A stored message over the box's 100 bytes shows whole; it is cut only once the
    // user edits it.
    loading_ = true;
    text_->setPlainText(ShowSms(edit_));
    loading_ = false;
    edited_ = false;
}

void FrmXSMS::textChanged()
{
    if (loading_) return;
    edited_ = true;
    const QString t = text_->toPlainText();
    // When the cut changes the text, the box is refilled under loading_ to avoid re-entering this
    // handler, and the caret goes to the end, since the old position may no longer exist.
    const QString cut = CutSmsBoxText(t);
    if (cut == t) return;
    loading_ = true;
    text_->setPlainText(cut);
    text_->moveCursor(QTextCursor::End);
    loading_ = false;
}

bool FrmXSMS::saveRecord()
{
    const long i = row() - 1;
    if (i < 0 || i >= SMSCount) return true;
    // StoreSms receives edited_, so an untouched message can be kept as loaded.
    ctx_.ws->cur.PreSMSs[std::size_t(i)] = StoreSms(edit_, text_->toPlainText(), edited_);
    return true;
}

// ---------------------------------------------------------------- AES key

FrmXEmgCode32::FrmXEmgCode32(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, LISTAESEncryptionCode, parent)
{
    setObjectName(QStringLiteral("Frm_X_EMG_Code"));
    number_ = new QComboBox;
    key_ = new QLineEdit;
    addRow(number_, "ComboBox1");
    addRow(key_, "txtText1_0");
    setupTextBox(key_, KeyFilter::Hex, AesKeyDigits);
    // The key box is sized to show AesKeyDigits characters plus two, measured on wide characters.
    key_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(AesKeyDigits + 2, u'D')));
    connect(number_, &QComboBox::activated, this, &FrmXEmgCode32::numberChosen);
    connect(key_, &QLineEdit::textEdited, this, [this] { keyEdited_ = true; });
    finishLayout();
    load();
    fitToScreen();
}

void FrmXEmgCode32::setFormTexts() { setLabelTexts({21610, 21611}); }

void FrmXEmgCode32::fillChoiceLists()
{
    number_->clear();
    number_->addItem(lang::other(20050));
    // Index 0 is the language text 20050, and indexes 1 to 255 carry their own number, so a combo
    // index equals a key number.
    for (int i = 1; i <= 255; ++i) number_->addItem(QString::number(i));
}

void FrmXEmgCode32::showRecord()
{
    const long i = row() - 1;
    edit_ = i >= 0 && i < AesKeyCount ? ctx_.ws->cur.EMG_Code32s[std::size_t(i)] : EMG_Code32Data{};
    // key_id is used directly as the combo index.
    number_->setCurrentIndex(edit_.key_id);
    key_->setText(ShowAesKey(edit_));
    keyEdited_ = false;
}

// The user's choice only: the number the entry was opened with is not tested.
void FrmXEmgCode32::numberChosen(int index)
{
    // QComboBox::activated fires only on a user choice. A taken number resets the choice to index
    // 0 before the refusal is shown.
    if (!AesKeyNumberTaken(ctx_.ws->cur, row() - 1, index)) return;
    number_->setCurrentIndex(0);
    refuse(21700);
}

bool FrmXEmgCode32::saveRecord()
{
    const long i = row() - 1;
    if (i < 0 || i >= AesKeyCount) return true;
    EMG_Code32Data e = edit_;
    // With an edited key, StoreAesKey rebuilds the entry from the box and the chosen number.
    // Otherwise only key_id changes and the stored key bytes are written back as loaded.
    if (keyEdited_) e = StoreAesKey(e, key_->text(), number_->currentIndex());
    else e.key_id = Byte(number_->currentIndex());   // a key stored elsewhere keeps its form
    ctx_.ws->cur.EMG_Code32s[std::size_t(i)] = e;
    return true;
}

// ---------------------------------------------------------------- auto-repeater offset

FrmXAutoRepFreq::FrmXAutoRepFreq(const EditorContext& ctx, QWidget* parent)
    : FormEditor(ctx, ListAutoRepeaterOffsetFrequency, parent)
{
    setObjectName(QStringLiteral("Frm_X_AutoRepFreq"));
    offset_ = new QLineEdit;
    addRow(offset_, "Text1_0");
    // The box takes up to 8 characters of the decimal filter.
    setupTextBox(offset_, KeyFilter::Decimal, 8);
    connect(offset_, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    finishLayout();
    load();
    fitToScreen();
}

void FrmXAutoRepFreq::setFormTexts() { setLabelTexts({21801}); }

void FrmXAutoRepFreq::showRecord()
{
    const long i = row() - 1;
    // A row outside the list shows the offset 0.
    offset_->setText(ShowAutoRepOffset(i >= 0 && i < AutoRepFreqCount ? ctx_.ws->cur.AutoRepFreqs[std::size_t(i)] : 0));
    edited_ = false;
}

bool FrmXAutoRepFreq::saveRecord()
{
    // An offset the user did not touch stays as stored, also one an older file holds
    // outside 0.001..90 MHz or with more digits than the box shows.
    if (!edited_) return true;
    const OffsetCheck c = CheckAutoRepOffset(offset_->text());
    // A nonzero message is shown and the corrected value is still stored, so the save always
    // succeeds and OK, Previous or Next go on.
    if (c.message) refuse(c.message);   // told, then stored corrected
    SaveAutoRepOffset(ctx_.ws->cur, row(), c.value);
    return true;
}

} // namespace velmo::editors
