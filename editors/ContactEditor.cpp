/*
 * Builds the contact dialog as two grids around the shared button row, and keeps a ContactForm as
 * the editor's state. Each control writes its own field of form_ as the user changes it. push
 * copies the whole form back into the controls after showRecord, after a call-type change and
 * after the edited ID box is left. The model picks the target record, decides which boxes are
 * visible or enabled, and judges the save; the dialog turns a nonzero message key into a refusal.
 */
#include "editors/ContactEditor.h"
#include "platform/Lang.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::editors {

FrmXContact::FrmXContact(const EditorContext& ctx, int listKind, QWidget* parent) : RecordEditor(ctx, listKind, parent)
{
    setObjectName(QStringLiteral("Frm_X_Contact"));
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QLineEdit;
        boxes_[i]->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        boxLabels_[i] = new QLabel;
    }
    ring_ = new QComboBox;
    ring_->setObjectName(QStringLiteral("ComboBox1_0"));
    callType_ = new QComboBox;
    callType_->setObjectName(QStringLiteral("ComboBox1_1"));
    for (QLabel*& l : choiceLabels_) l = new QLabel;

    // Name, call type, ID and ring above the buttons; the further texts below them.
    auto* top = new QGridLayout;
    // The screen order differs from the index order: name (box 1) sits above ID (box 0), and call
    // type (choice 1) above ring (choice 0).
    addRow(top, boxLabels_[1], boxes_[1]);
    addRow(top, choiceLabels_[1], callType_);
    addRow(top, boxLabels_[0], boxes_[0]);
    addRow(top, choiceLabels_[0], ring_);
    auto* bottom = new QGridLayout;
    for (std::size_t i = 2; i < boxes_.size(); ++i) addRow(bottom, boxLabels_[i], boxes_[i]);
    const int labelWidth = fontMetrics().averageCharWidth() * 16;
    for (QGridLayout* g : {top, bottom}) {
        g->setColumnMinimumWidth(0, labelWidth);   // both grids align their boxes
        g->setColumnStretch(1, 1);
    }
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addSpacing(fontMetrics().height() / 2);
    v->addLayout(buttonRow());
    v->addSpacing(fontMetrics().height() / 2);
    v->addLayout(bottom);
    v->addStretch(1);

    setupTextBox(boxes_[0], KeyFilter::Digits, ContactIdWidth);
    // Boxes 1 to 6 map to form_.texts[0..5] and take their widths from ContactTextWidth[0..5]; box
    // 0 is the ID and accepts digits only.
    for (int i = 1; i < 7; ++i) setupTextBox(boxes_[std::size_t(i)], KeyFilter::None, ContactTextWidth[std::size_t(i - 1)]);
    boxes_[0]->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    connect(boxes_[0], &QLineEdit::textEdited, this, [this](const QString& t) {
        form_.id = t;
        // idEdited is what lets normaliseBoxes check the ID at all.
        form_.idEdited = true;
    });
    for (int i = 1; i < 7; ++i)
        connect(boxes_[std::size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) { form_.texts[std::size_t(i - 1)] = t; });
    connect(callType_, &QComboBox::activated, this, [this](int row) {
        // The call type goes through the model with the current target and form, and push then
        // redraws every control from the form that comes back.
        ChooseContactCallType(ctx_.ws->cur, target_, form_, callType_->itemData(row).toInt());
        push();
    });
    // The item data is stored rather than the row, so a stored value that no row offers, kept in
    // its own extra row, stays that value.
    connect(ring_, &QComboBox::activated, this, [this](int row) { form_.ring = ring_->itemData(row).toInt(); });

    // Tab order follows the layout: the upper rows, the buttons, the lower rows.
    QWidget* prev = nullptr;
    // Each consecutive pair in this list is linked, so Tab moves through the controls in exactly
    // this order.
    for (QWidget* w : std::initializer_list<QWidget*>{boxes_[1], callType_, boxes_[0], ring_, okButton(), cancelButton(),
                                                      previousButton(), nextButton(), boxes_[2], boxes_[3], boxes_[4],
                                                      boxes_[5], boxes_[6]}) {
        if (prev) setTabOrder(prev, w);
        prev = w;
    }
    load();
    fitToScreen();
}

void FrmXContact::addRow(QGridLayout* grid, QLabel* label, QWidget* control)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    const int r = grid->rowCount();
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
}

void FrmXContact::setFormTexts()
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Label keys run from 20510 to 20516 for the seven boxes and are 20520 and 20521 for ring
        // and call type; each text also becomes its control's accessible name.
        boxLabels_[i]->setText(lang::other(20510 + int(i)));
        boxes_[i]->setAccessibleName(boxLabels_[i]->text());
    }
    QComboBox* choices[] = {ring_, callType_};
    for (std::size_t i = 0; i < choiceLabels_.size(); ++i) {
        choiceLabels_[i]->setText(lang::other(20520 + int(i)));
        choices[i]->setAccessibleName(choiceLabels_[i]->text());
    }
}

// Rows 0..2 store their position; a stored value no row offers gets a row of its own,
// so it stays as it is unless the user picks another row.
void FrmXContact::showChoice(QComboBox* c, int value, QStringList rows)
{
    c->clear();
    for (int i = 0; i < rows.size(); ++i) c->addItem(rows[i], i);
    // With three rows, a stored 5 gets the rows 0 to 2 plus a row "(5)" with data 5, which becomes
    // current; a stored 1 simply selects row 1.
    if (value < 0 || value >= rows.size()) c->addItem(QStringLiteral("(%1)").arg(value), value);
    c->setCurrentIndex(value >= 0 && value < rows.size() ? value : c->count() - 1);
}

void FrmXContact::fillChoiceLists()
{
    // Placeholder lists set to 0; push rebuilds both combos for each record.
    showChoice(ring_, 0, {lang::other(20553), lang::other(20554), lang::other(20557)});
    showChoice(callType_, 0, {lang::other(20550), lang::other(20551), lang::other(20552)});
}

void FrmXContact::showRecord()
{
    // The target is worked out from the list kind, the row and the page before the form is read
    // for it.
    target_ = ContactTargetOf(listKind(), row(), ctx_.page);
    form_ = ShowContact(ctx_.ws->cur, target_, ctx_.initExt);
    push();
}

void FrmXContact::push()
{
    boxes_[0]->setText(form_.id);
    boxes_[0]->setEnabled(form_.idEnabled);
    for (int i = 1; i < 7; ++i) boxes_[std::size_t(i)]->setText(form_.texts[std::size_t(i - 1)]);
    // Boxes 2 to 6 follow optionalShown[0..4] together with their labels; push never hides boxes 0
    // and 1.
    for (int i = 2; i < 7; ++i) {
        const bool shown = form_.optionalShown[std::size_t(i - 2)];
        boxes_[std::size_t(i)]->setVisible(shown);
        boxLabels_[std::size_t(i)]->setVisible(shown);
    }
    showChoice(callType_, form_.callType, {lang::other(20550), lang::other(20551), lang::other(20552)});
    // The text of the third ring row depends on friendRing, while its value stays 2.
    showChoice(ring_, form_.ring, {lang::other(20553), lang::other(20554), lang::other(form_.friendRing ? 20558 : 20557)});
    ring_->setEnabled(form_.ringEnabled);
}

void FrmXContact::normaliseBoxes()
{
    // An ID the user did not touch stays as stored, also one an older file holds
    // outside the ID range.
    if (!form_.idEdited) return;
    // The model checks the ID and may rewrite the form, so push shows the result in the controls.
    LeaveContactIdBox(ctx_.ws->cur, target_, form_);
    push();
}

bool FrmXContact::saveRecord()
{
    const ContactSaveResult r = SaveContact(ctx_.ws->cur, target_, form_, ctx_.sameName, ctx_.redrawGrid);
    // A zero key means the save went through.
    if (const int key = ContactSaveMessage(r)) {
        refuse(key);
        return false;
    }
    return true;
}

bool FrmXContact::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the ID box normalises it at once; the event still goes on to the base filter.
    if (o == boxes_[0] && e->type() == QEvent::FocusOut) normaliseBoxes();
    return RecordEditor::eventFilter(o, e);
}

} // namespace velmo::editors
