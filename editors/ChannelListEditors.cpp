/*
 * Implements the FM and AM broadcast channel editors and the roaming channel editor as form
 * dialogs that move values between their controls and the model functions. Each editor keeps one
 * flag per control, telling whether the user edited it since the record was shown. showRecord
 * clears these flags, and saveRecord hands them to the model's save function together with the box
 * texts. BroadcastEditor serves both broadcast lists and adds a name box only for AM. The roaming
 * editor can prefill its controls from an existing channel picked in a combo, and turns each save
 * outcome into a refusal focused on the box at fault.
 */
#include "editors/ChannelListEditors.h"
#include "model/FixedText.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace velmo::editors {

namespace {
// Shows the out-of-band warning with only an OK button; both the broadcast frequency check and the
// roaming save report through it.
void warnOutOfBand(QWidget* parent) { shell::ask(parent, QMessageBox::Warning, lang::other(2001), QMessageBox::Ok); }
} // namespace

// ---------------------------------------------------------------- FM and AM channels

BroadcastEditor::BroadcastEditor(const EditorContext& ctx, int listKind, QWidget* parent)
    : FormEditor(ctx, listKind, parent)
{
    // Only the AM list gets the name box and a 9-character frequency box; FM allows 6 characters.
    const bool am = listKind == ListAM;
    freq_ = new QLineEdit;
    scan_ = new QComboBox;
    addRow(freq_, "Text1_0");
    addRow(scan_, "Combo1_0");
    setupTextBox(freq_, KeyFilter::Decimal, am ? 9 : 6);
    if (am) {
        name_ = new QLineEdit;
        addRow(name_, "Text1_1");
        // The byte cut keeps a name of double-byte characters within the 16 bytes stored.
        setupTextBox(name_, KeyFilter::None, 16);
        connect(name_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
    }
    freq_->setMinimumWidth(fontMetrics().averageCharWidth() * 22);
    connect(freq_, &QLineEdit::textEdited, this, [this] { freqEdited_ = true; });
    // activated fires only on a user choice, not on the setCurrentIndex in showRecord, so the flag
    // marks real edits only.
    connect(scan_, &QComboBox::activated, this, [this] { scanEdited_ = true; });
    finishLayout();
}

void BroadcastEditor::setFormTexts()
{
    // The label keys follow the rows in the order the constructor added them; the third key
    // applies only when the AM name row exists.
    if (name_) setLabelTexts({21310, 21320, 21311});
    else setLabelTexts({21310, 21320});
}

void BroadcastEditor::fillChoiceLists()
{
    scan_->clear();
    scan_->addItem(lang::other(21350));
    scan_->addItem(lang::other(21351));
}

void BroadcastEditor::showRecord()
{
    const BroadcastBoxes b = ShowBroadcastChannel(ctx_.ws->cur, listKind(), row());
    freq_->setText(b.freq);
    scan_->setCurrentIndex(b.scan);
    // Rows from BroadcastVfoRow on keep their scan value; the combo is disabled for them.
    scan_->setEnabled(row() < BroadcastVfoRow);
    if (name_) name_->setText(b.name);
    // Cleared after filling the boxes; setText does not emit textEdited, so the flags stay false
    // until the user types.
    freqEdited_ = scanEdited_ = nameEdited_ = false;
}

void BroadcastEditor::afterLoad()
{
    // Only the FM list sets its band edges from the workspace band, each time a record loads.
    if (listKind() == ListFM) SetFmBandEdges(ctx_.ws->band, ctx_.ws->cur);
    freq_->setFocus();
}

// A frequency the user did not touch is neither checked nor rewritten: an older file's
// value outside the band stays as stored.
void BroadcastEditor::normaliseBoxes()
{
    if (!freqEdited_) return;
    bool warned = false;
    // The check may rewrite the text, and it sets warned when the value had to be corrected; the
    // warning comes after the corrected text is shown.
    freq_->setText(CheckBroadcastFreqBox(listKind(), freq_->text(), ctx_.ws->band, &warned));
    if (warned) warnOutOfBand(this);
}

bool BroadcastEditor::saveRecord()
{
    BroadcastSave s;
    s.boxes.freq = freq_->text();
    s.boxes.scan = scan_->currentIndex();
    if (name_) s.boxes.name = name_->text();
    s.freqEdited = freqEdited_;
    s.scanEdited = scanEdited_;
    s.nameEdited = nameEdited_;
    SaveBroadcastChannel(ctx_.ws->cur, listKind(), row(), s);
    return true;   // an out-of-band frequency was corrected with its warning; nothing refuses
}

bool BroadcastEditor::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the frequency box normalises it at once; the event still goes on to the base filter.
    if (o == freq_ && e->type() == QEvent::FocusOut) normaliseBoxes();
    return FormEditor::eventFilter(o, e);
}

FrmXFM::FrmXFM(const EditorContext& ctx, QWidget* parent) : BroadcastEditor(ctx, ListFM, parent)
{
    setObjectName(QStringLiteral("Frm_X_FM"));
    load();
    fitToScreen();
}

FrmXAM::FrmXAM(const EditorContext& ctx, QWidget* parent) : BroadcastEditor(ctx, ListAM, parent)
{
    setObjectName(QStringLiteral("Frm_X_AM"));
    load();
    fitToScreen();
}

// ---------------------------------------------------------------- roaming channel

FrmXWanderCH::FrmXWanderCH(const EditorContext& ctx, QWidget* parent) : FormEditor(ctx, ListRoamingChannel, parent)
{
    setObjectName(QStringLiteral("Frm_X_WanderCH"));
    copy_ = new QComboBox;
    rx_ = new QLineEdit;
    tx_ = new QLineEdit;
    name_ = new QLineEdit;
    cc_ = new QComboBox;
    slot_ = new QComboBox;
    addRow(copy_, "ComboBox1_2");
    addRow(rx_, "TextBox1_0");
    addRow(tx_, "TextBox1_1");
    addRow(name_, "TextBox1_2");
    addRow(cc_, "ComboBox1_0");
    addRow(slot_, "ComboBox1_1");
    for (QLineEdit* f : {rx_, tx_}) {
        setupTextBox(f, KeyFilter::Decimal, 9);
        // These boxes take the clipboard keys; what is pasted still passes the filter.
        f->setProperty("velmoKeyFilter", int(KeyFilter::None));
    }
    setupTextBox(name_, KeyFilter::Ascii, 16);
    copy_->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    connect(rx_, &QLineEdit::textEdited, this, [this] { rxEdited_ = true; });
    connect(tx_, &QLineEdit::textEdited, this, [this] { txEdited_ = true; });
    connect(name_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
    connect(cc_, &QComboBox::activated, this, [this] { ccEdited_ = true; });
    connect(slot_, &QComboBox::activated, this, [this] { slotEdited_ = true; });
    connect(copy_, &QComboBox::activated, this, &FrmXWanderCH::copyChosen);
    finishLayout();
    load();
    fitToScreen();
}

void FrmXWanderCH::setFormTexts() { setLabelTexts({21905, 21901, 21902, 21906, 21903, 21904}); }

void FrmXWanderCH::fillChoiceLists()
{
    copy_->clear();
    cc_->clear();
    slot_->clear();
    // Colour codes 0 to RoamingCCFollow-1 sit at the row index equal to their value, and the
    // follow row comes last at index RoamingCCFollow, so currentIndex is the stored value.
    for (int i = 0; i < RoamingCCFollow; ++i) cc_->addItem(QString::number(i));
    cc_->addItem(lang::other(11912));
    for (int key : {11910, 11911, 11912}) slot_->addItem(lang::other(key));
    // The channel travels as item data: a name may hold the "|" of the row text.
    for (const ChannelChoice& c : RoamingCopyChoices(ctx_.ws->cur)) copy_->addItem(c.text, qlonglong(c.index));
    // The copy combo is an action rather than a stored field, so it starts with no row current.
    copy_->setCurrentIndex(-1);
}

void FrmXWanderCH::showRecord()
{
    // The model index of the roaming entry is one below the form's row; saveRecord passes row()
    // unchanged.
    const RoamingBoxes b = ShowRoamingChannel(ctx_.ws->cur, row() - 1);
    rx_->setText(b.rx);
    tx_->setText(b.tx);
    name_->setText(b.name);
    cc_->setCurrentIndex(b.cc);
    slot_->setCurrentIndex(b.slot);
    rxEdited_ = txEdited_ = nameEdited_ = ccEdited_ = slotEdited_ = false;
}

RoamingBoxes FrmXWanderCH::boxes() const
{
    return {rx_->text(), tx_->text(), name_->text(), cc_->currentIndex(), slot_->currentIndex()};
}

// Fills the controls only: the copy reaches the entry when the user saves.
void FrmXWanderCH::copyChosen(int item)
{
    const QVariant data = copy_->itemData(item);
    // An invalid item, such as index -1, has no data and ends the call.
    if (!data.isValid()) return;
    // The current boxes go in so the copy can keep what it does not replace; the name box is not
    // touched.
    const RoamingBoxes b = CopyChannelToRoaming(ctx_.ws->cur, long(data.toLongLong()), boxes());
    rx_->setText(b.rx);
    tx_->setText(b.tx);
    cc_->setCurrentIndex(b.cc);
    slot_->setCurrentIndex(b.slot);
    // Marked as edited so that saving writes the copied values, since setText raised no
    // textEdited; nameEdited_ keeps its state.
    rxEdited_ = txEdited_ = ccEdited_ = slotEdited_ = true;
}

bool FrmXWanderCH::saveRecord()
{
    RoamingSave s;
    s.boxes = boxes();
    s.rxEdited = rxEdited_;
    s.txEdited = txEdited_;
    s.nameEdited = nameEdited_;
    s.ccEdited = ccEdited_;
    s.slotEdited = slotEdited_;
    const RoamingSaveOutcome out = SaveRoamingChannel(ctx_.ws->cur, row(), s, ctx_.ws->band);
    auto refuseAt = [this](QWidget* box, int key) {
        box->setFocus();
        refuse(key);
        return false;
    };
    switch (out.result) {
    case RoamingSaveResult::RxNotNumber: return refuseAt(rx_, 99122);
    case RoamingSaveResult::TxNotNumber: return refuseAt(tx_, 99123);
    case RoamingSaveResult::NameTaken: return refuseAt(name_, 99000);
    // A freed entry ends the save at once, with no text update and no warning.
    case RoamingSaveResult::Freed: return true;
    default: break;
    }
    // Every other outcome carries back the normalised rx and tx texts; they are shown even when
    // the save then refuses because the frequencies are equal.
    rx_->setText(out.rx);
    tx_->setText(out.tx);
    if (out.warned) warnOutOfBand(this);
    if (out.result == RoamingSaveResult::SameFrequency) {
        refuse(99124);
        return false;
    }
    return true;
}

} // namespace velmo::editors
