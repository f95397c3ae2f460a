/*
 * Record editors for lists whose records hold other entries. MemberEditor builds the shared
 * layout: a name row, then the MemberPicker, then a grid of extra rows, all in a scroll area above
 * the base class's button row. Each subclass constructor adds its rows with addRow and then calls
 * finish, which sets the tab order and calls load. showRecord fills the widgets from the record at
 * row() - 1 of the current codeplug through the model's Load functions. saveRecord gathers the
 * widgets back and calls the matching Save function, which refuses with 99000 when the name is
 * taken. The scan editor keeps its state in e_ and passes it back and forth with pull and push, so
 * the model's rules can recompute which options are shown and enabled.
 */
#include "editors/MemberEditors.h"
#include "model/FixedText.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmo::editors {

namespace {

// Channel and roaming channel items: the number and the name are seen.
PickerSetup channelPicker(int capacity, const char* availableTag, const char* memberTag)
{
    PickerSetup s;
    s.capacity = capacity;
    // Column headers for the number and the name.
    s.headerKeys = {10500, 20111};
    s.availableTag = QString::fromLatin1(availableTag);
    s.memberTag = QString::fromLatin1(memberTag);
    return s;
}

// Talk group items: the name and the DMR ID; no sort or order buttons.
PickerSetup talkGroupPicker()
{
    PickerSetup s;
    // The talk-group picker has no order buttons, so finish ends the picker's tab chain at the
    // member list.
    s.capacity = GCallMemberCount;
    s.orderButtons = false;
    s.removeRule = RemoveRule::NextBeforeSecondLast;
    s.headerKeys = {20111, 20510};
    s.hiddenColumns = 0;
    return s;
}

QComboBox* choiceList()
{
    auto* c = new QComboBox;
    // Each combo is sized to at least 14 characters instead of to its longest item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    return c;
}

} // namespace

// ---------------------------------------------------------------- frame

MemberEditor::MemberEditor(const EditorContext& ctx, int listKind, const PickerSetup& setup, QWidget* parent)
    : RecordEditor(ctx, listKind, parent)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("Frame23"));
    auto* top = new QVBoxLayout(content);
    auto* nameRow = new QHBoxLayout;
    nameLabel_ = new QLabel;
    name_ = new QLineEdit;
    nameLabel_->setBuddy(name_);
    nameRow->addWidget(nameLabel_);
    nameRow->addWidget(name_, 1);
    top->addLayout(nameRow);
    setupTextBox(name_, KeyFilter::None, 16);
    // The filter puts the default name into the box when it is entered empty.
    name_->installEventFilter(this);

    frame_ = new QWidget;
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* inner = new QVBoxLayout(frame_);
    inner->setContentsMargins(0, 0, 0, 0);
    picker_ = new MemberPicker(setup, this);
    // The picker's messages are shown through refuse, the same way as the editor's own refusals.
    picker_->message = [this](int key) { refuse(key); };
    inner->addWidget(picker_, 1);
    rows_ = new QGridLayout;
    inner->addLayout(rows_);
    top->addWidget(frame_, 1);

    scroll_ = new QScrollArea;
    scroll_->setWidget(content);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Content only scrolls vertically, so its width follows the dialog.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(scroll_, 1);
    // The button row sits outside the scroll area, so it stays visible while the content scrolls.
    lay->addLayout(buttonRow());
}

QLabel* MemberEditor::addRow(QWidget* control, const QString& objectName, int row, int column)
{
    // Each grid column holds a label cell and a control cell: column 1 puts the label in grid
    // column 2 and the control in 3. Only control cells stretch.
    control->setObjectName(objectName);
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    rows_->addWidget(label, row, column * 2);
    rows_->addWidget(control, row, column * 2 + 1);
    rows_->setColumnStretch(column * 2 + 1, 1);
    // The tab chain follows the order of addRow calls, not the grid position.
    tabChain_ << control;
    return label;
}

void MemberEditor::setRowText(QLabel* label, int key)
{
    label->setText(lang::other(key));
    if (label->buddy()) label->buddy()->setAccessibleName(label->text());
}

void MemberEditor::finish()
{
    QWidget* last = picker_->memberList();
    for (int i = 0; i < 4; ++i)
        if (picker_->orderButton(i)) last = picker_->orderButton(i);
    setTabOrder(name_, picker_->availableList());
    QWidget* prev = last;
    for (QWidget* w : tabChain_) {
        setTabOrder(prev, w);
        prev = w;
    }
    for (QWidget* b : std::initializer_list<QWidget*>{okButton(), previousButton(), nextButton(), cancelButton()}) {
        setTabOrder(prev, b);
        prev = b;
    }
    // load runs after the tab order is set and before fitting, so the size fits the loaded
    // content.
    load();
    fitScrolledContent(scroll_);
}

bool MemberEditor::eventFilter(QObject* o, QEvent* e)
{
    // An empty name box offers the default name as soon as it is entered.
    if (o == name_ && e->type() == QEvent::FocusIn && RTrimNull(name_->text()).isEmpty()) {
        const QString def = defaultName();
        if (!def.isEmpty()) name_->setText(def);
    }
    return RecordEditor::eventFilter(o, e);
}

// ---------------------------------------------------------------- zone

FrmXZone::FrmXZone(const EditorContext& ctx, QWidget* parent)
    : MemberEditor(ctx, ListZone, channelPicker(ZoneMemberCount, "AvailableChannels", "ZoneChannelMember"), parent)
{
    setObjectName(QStringLiteral("Frm_X_Zone"));
    name_->setObjectName(QStringLiteral("TextBox1_1"));
    setHelpTag(name_, QStringLiteral("ZoneName"));
    a_ = choiceList();
    b_ = choiceList();
    aLabel_ = addRow(a_, QStringLiteral("ComboBox1_1"), 0, 0);
    bLabel_ = addRow(b_, QStringLiteral("ComboBox1_2"), 0, 1);
    setHelpTag(a_, QStringLiteral("AChannel"));
    setHelpTag(b_, QStringLiteral("BChannel"));
    // Any change to the members recomputes the A and B channel choices.
    connect(picker_, &MemberPicker::membersChanged, this, &FrmXZone::refreshAB);
    finish();
}

void FrmXZone::setFormTexts()
{
    nameLabel_->setText(lang::other(20211));
    name_->setAccessibleName(nameLabel_->text());
    picker_->setTitles(lang::other(20201), lang::other(20202));
    setRowText(aLabel_, 20221);
    setRowText(bLabel_, 20222);
}

// The record index is row() - 1, so row 1 is record 0.
QString FrmXZone::defaultName() const { return GetDefaultZoneName(ctx_.ws->cur, row() - 1); }

void FrmXZone::showRecord()
{
    const ZoneEdit e = LoadZone(ctx_.ws->cur, row() - 1);
    name_->setText(e.name);
    picker_->setLists(e.available, e.members);
    ui::toWidget(e.a, a_);
    ui::toWidget(e.b, b_);
}

void FrmXZone::refreshAB()
{
    // A fresh ZoneEdit with only the members and both combos is enough for RefreshZoneAB to
    // recompute A and B.
    ZoneEdit e;
    e.members = picker_->memberModel();
    e.a = ui::comboModel(a_);
    e.b = ui::comboModel(b_);
    RefreshZoneAB(e);
    ui::toWidget(e.a, a_);
    ui::toWidget(e.b, b_);
}

bool FrmXZone::saveRecord()
{
    ZoneEdit e;
    e.name = name_->text();
    e.members = picker_->memberModel();
    e.a = ui::comboModel(a_);
    e.b = ui::comboModel(b_);
    // Only a taken name is refused; any other result lets the save go on.
    if (SaveZone(ctx_.ws->cur, row() - 1, e) == MemberSaveResult::NameTaken) {
        refuse(99000);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- scan list

FrmXScan::FrmXScan(const EditorContext& ctx, QWidget* parent)
    : MemberEditor(ctx, ListScan, channelPicker(ScanMemberCount, "AvailableChannels", "ScanChannelMember"), parent)
{
    setObjectName(QStringLiteral("Frm_X_Scan"));
    name_->setObjectName(QStringLiteral("Text1"));
    setHelpTag(name_, QStringLiteral("ScanListName"));
    // Tags are indexed like combos_, not in the order the rows are added.
    static const char* const tags[] = {"PriorityChannelSelect", "PriorityChannel1", "PriorityChannel2", "RevertChannel",
                                       "LookBackTimeA",         "LookBackTimeB",    "DropoutDelayTime", "DwellTime"};
    // Two columns: mode and revert, the two priority channels, the look-back times, the
    // dropout delay and dwell time.
    static const int place[8][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
    for (int i = 0; i < 8; ++i) combos_[std::size_t(i)] = choiceList();
    // Adding in the order 0, 3, 1, 2 and so on makes the tab chain read each grid row left to
    // right: mode, revert, priority 1, priority 2, and then the rest. Object names stay
    // index-based, so order 3 becomes ComboBox1_4.
    for (int order : {0, 3, 1, 2, 4, 5, 6, 7}) {
        labels_[std::size_t(order)] = addRow(combos_[std::size_t(order)], QStringLiteral("ComboBox1_%1").arg(order + 1),
                                             place[order][0], place[order][1]);
        setHelpTag(combos_[std::size_t(order)], QString::fromLatin1(tags[order]));
    }
    // activated fires only on user choice, so push setting indexes programmatically does not call
    // this again. The mode choice can change other options, so the result is pushed back to the
    // controls.
    connect(combos_[0], &QComboBox::activated, this, [this](int i) {
        pull();
        ScanModeChosen(e_, i);
        push();
    });
    // No push here, so the revert choice is stored in e_ without redrawing the other controls.
    connect(combos_[3], &QComboBox::activated, this, [this](int i) {
        pull();
        ScanRevertChosen(e_, i);
    });
    connect(name_, &QLineEdit::textChanged, this, [this] {
        // showRecord sets the name before the picker lists, so pulling then would read the
        // previous record's members.
        if (loading_) return;
        pull();
        ScanNameChanged(e_);
        push();
    });
    connect(picker_, &MemberPicker::membersChanged, this, [this] {
        pull();
        RefreshScanPriority(e_);
        push();
    });
    finish();
}

void FrmXScan::setFormTexts()
{
    nameLabel_->setText(lang::other(20301));
    name_->setAccessibleName(nameLabel_->text());
    picker_->setTitles(lang::other(20302), lang::other(20303));
    // Label keys run in sequence from 2403: label i gets 2403 + i, so the dwell time row (7) gets
    // 2410.
    for (int i = 0; i < 8; ++i) setRowText(labels_[std::size_t(i)], 2403 + i);
}

QString FrmXScan::defaultName() const { return GetDefaultScanName(ctx_.ws->cur, row() - 1); }

void FrmXScan::showRecord()
{
    loading_ = true;
    e_ = LoadScan(ctx_.ws->cur, row() - 1);
    name_->setText(e_.name);
    picker_->setLists(e_.available, e_.members);
    push();
    loading_ = false;
}

void FrmXScan::pull()
{
    e_.name = name_->text();
    e_.members = picker_->memberModel();
    // The array order matches combos_, so index i pairs combo i with its model.
    ComboModel* models[] = {&e_.mode, &e_.pri1, &e_.pri2, &e_.revert, &e_.lookA, &e_.lookB, &e_.dropout, &e_.dwell};
    for (int i = 0; i < 8; ++i) models[i]->index = combos_[std::size_t(i)]->currentIndex();
}

void FrmXScan::push()
{
    const ComboModel* models[] = {&e_.mode, &e_.pri1, &e_.pri2, &e_.revert, &e_.lookA, &e_.lookB, &e_.dropout, &e_.dwell};
    for (int i = 0; i < 8; ++i) ui::toWidget(*models[i], combos_[std::size_t(i)]);
    // frameEnabled covers the whole frame, the picker and every option row included.
    frame_->setEnabled(e_.frameEnabled);
    combos_[1]->setEnabled(e_.pri1Enabled);
    combos_[2]->setEnabled(e_.pri2Enabled);
}

bool FrmXScan::saveRecord()
{
    pull();
    const MemberSaveResult r = SaveScan(ctx_.ws->cur, row() - 1, e_);
    if (r == MemberSaveResult::NameTaken) {
        // Before the refusal, push shows e_ again as it stands after SaveScan.
        push();
        refuse(99000);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- roaming zone

FrmXRomaZone::FrmXRomaZone(const EditorContext& ctx, QWidget* parent)
    : MemberEditor(ctx, ListRoamingZone,
                   channelPicker(RomaZoneMemberCount, "AvRomaoneChannel", "ZoneRomaoneChannel"), parent)
{
    setObjectName(QStringLiteral("Frm_X_RomaZone"));
    name_->setObjectName(QStringLiteral("TextBox1_0"));
    setHelpTag(name_, QStringLiteral("Name"));
    finish();
}

void FrmXRomaZone::setFormTexts()
{
    nameLabel_->setText(lang::other(20610));
    name_->setAccessibleName(nameLabel_->text());
    picker_->setTitles(lang::other(20601), lang::other(20602));
}

QString FrmXRomaZone::defaultName() const { return GetDefaultRomaZoneName(ctx_.ws->cur, row() - 1); }

void FrmXRomaZone::showRecord()
{
    const RomaZoneEdit e = LoadRomaZone(ctx_.ws->cur, row() - 1);
    name_->setText(e.name);
    picker_->setLists(e.available, e.members);
}

bool FrmXRomaZone::saveRecord()
{
    RomaZoneEdit e;
    e.name = name_->text();
    e.members = picker_->memberModel();
    if (SaveRomaZone(ctx_.ws->cur, row() - 1, e) == MemberSaveResult::NameTaken) {
        refuse(99000);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- receive group call list

FrmXGCall::FrmXGCall(const EditorContext& ctx, QWidget* parent)
    : MemberEditor(ctx, ListReceiveGroupCallList, talkGroupPicker(), parent)
{
    setObjectName(QStringLiteral("Frm_X_GCall"));
    name_->setObjectName(QStringLiteral("Text1"));
    finish();
}

void FrmXGCall::setFormTexts()
{
    nameLabel_->setText(lang::other(21503));
    name_->setAccessibleName(nameLabel_->text());
    picker_->setTitles(lang::other(21501), lang::other(21502));
}

// The name box only selects its text when entered; an empty name becomes the default
// name when the list is saved.
QString FrmXGCall::defaultName() const { return {}; }

void FrmXGCall::showRecord()
{
    // Reset on each load, so a close scheduled by an earlier record's errors is cancelled when the
    // timer fires.
    closeOnLoad_ = false;
    GCallEdit e = LoadGCall(ctx_.ws->cur, row() - 1);
    // The loaded data is kept so that saveRecord can pass it back with the edited name and
    // members.
    work_ = e.work;
    loadErrors_ = e.loadErrors;
    name_->setText(e.name);
    picker_->setLists(e.available, e.members);
}

void FrmXGCall::afterLoad()
{
    if (loadErrors_.isEmpty()) return;
    // Two talk groups with one DMR ID cannot both be shown: say so, then close without
    // saving once the dialog has appeared.
    closeOnLoad_ = true;
    // Saving is switched off before the warnings, so the record cannot be stored while they are
    // open.
    setSaveEnabled(false);
    for (const QString& text : loadErrors_) shell::ask(this, QMessageBox::Warning, text, QMessageBox::Ok);
    // The timer uses this as its context, so the callback does not run if the dialog is gone. It
    // also checks closeOnLoad_ again in case a later load has cleared it.
    QTimer::singleShot(100, this, [this] {
        if (closeOnLoad_) reject();
    });
}

bool FrmXGCall::saveRecord()
{
    GCallEdit e;
    e.work = work_;
    e.name = name_->text();
    e.members = picker_->memberModel();
    if (SaveGCall(ctx_.ws->cur, row() - 1, e, ctx_.redrawGrid) == MemberSaveResult::NameTaken) {
        refuse(99000);
        return false;
    }
    return true;
}

} // namespace velmo::editors
