/*
 * Builds the optional-settings dialog from the OptControls table: tabs of two-column forms holding
 * lists, one-character boxes, a password box, frequency boxes, a GPS text, an AM panel and tone
 * groups. The values live in work_ (taken from the codeplug), in lists_ (the rows of each list)
 * and in shown_ (the texts last written into the boxes). A list choice goes through ChooseOption,
 * which reports which lists to redraw, while box texts are checked on focus loss, on Play and on
 * OK. The event filter handles help, select-all, the focus-loss rules and Enter/space movement.
 * onOk stores the texts and commits work_. OpenOptionalSettings runs the dialog modally and
 * refreshes the FM grid after OK.
 */
#include "settings/FrmOpt.h"
#include "model/ui/BoxFilter.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include "platform/Tone.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmo::settings {

using namespace velmo::opt;

namespace {
QString T(int key) { return lang::other(key); }
// The name of the property that holds each control's help tag; eventFilter reads it on focus-in.
const char* const TagProperty = "tag";
constexpr int CharBoxWidth = 24;

// Sets only the name, accessible name and help tag; the caller adds the input filter and event
// filter.
QLineEdit* makeBox(const QString& name, const QString& accessible, const char* tag)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setProperty(TagProperty, QString::fromLatin1(tag));
    return e;
}
} // namespace

FrmOpt::FrmOpt(shell::AppState& s, QWidget* parent, OptHelp help) : QDialog(parent), s_(s), help_(std::move(help))
{
    setObjectName(QStringLiteral("Frm_Opt"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // env_ decides which controls are shown and is read by OptVisible.
    env_.InitExt = s_.InitExt;
    env_.BandMode = s_.ws->band.BandMode;
    env_.EditionFlag = s_.editionSet();
    env_.EditionText = s_.EditionText;

    if (help_.form) help_.form(QStringLiteral("FrmOptSetting"));
    InitOptCaptions();
    // Fill, then show the stored values; nothing is written while showing.
    const Codeplug& cp = s_.ws->cur;
    work_ = TakeOptWork(cp);
    InitOptChoiceLists(lists_, cp, env_);
    ShowOptionData(lists_, work_, cp);
    // syncList fills each combo under syncing_, so filling it is not taken as a user choice.
    for (int i = 0; i < ListCount; ++i) syncList(i);
    // As large as the largest page, within the screen; smaller screens scroll. Sized once the
    // lists hold their rows, so that the widest row is not cut.
    auto* outer = layout();
    // Width is the tab hint plus margins. Height adds the OK row and spacing. The size is capped
    // at 95% of the available screen, so a 1280 by 720 area caps it at 1216 by 684.
    QSize want = tabs_->sizeHint() + QSize(2 * outer->contentsMargins().left() + 4,
                                           ok_->sizeHint().height() + 3 * outer->spacing() + 24);
    if (const QScreen* sc = screen()) want = want.boundedTo(sc->availableGeometry().size() * 0.95);
    resize(want);
    ui::toWidget(lists_.master, master_);
    // shown_ keeps the texts exactly as written, so later checks can tell whether the user changed
    // a box.
    shown_ = ShowOptionTexts(work_);
    writeTexts(shown_);
    for (const OptControl& c : OptControls()) {
        // These kinds are left to other code: Always rows stay visible, Hidden ones are never
        // built, the AM lists live inside the AM panel, and the repeater-mode row is set on each
        // showEvent.
        if (c.show == Show::Always || c.show == Show::Hidden || c.show == Show::Am || c.show == Show::RepeaterMode)
            continue;
        const bool on = OptVisible(c.show, env_);
        // combo_ is nullptr for a list that was not built, so only built list rows and the GPS row
        // are toggled.
        if (c.kind == Kind::List && combo_[c.index]) form_[c.index]->setRowVisible(combo_[c.index], on);
        else if (c.kind == Kind::GpsText) gpsForm_->setRowVisible(gps_, on);
    }
    refreshEnabled();
}

void FrmOpt::InitOptCaptions()
{
    setWindowTitle(T(30100));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setUsesScrollButtons(true);
    // Small screens scroll the pages instead of cutting them off.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("VScroll1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(tabs_);
    outer->addWidget(scroll);

    // Two form columns per page: left and right.
    std::array<std::array<QFormLayout*, 2>, PageCount> cols{};
    std::array<QWidget*, PageCount> pages{};
    for (int p = 0; p < PageCount; ++p) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* frame = new QGroupBox(T(OptTabKey(p)));
        frame->setObjectName(QStringLiteral("Frame3(%1)").arg(p));
        // Page 3's frame is kept because showEvent retitles it for AM.
        if (p == 3) radioFrame_ = frame;
        auto* h = new QHBoxLayout(frame);
        for (int c = 0; c < 2; ++c) {
            cols[p][c] = new QFormLayout;
            cols[p][c]->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            h->addLayout(cols[p][c]);
            if (c == 0) h->addSpacing(24);
        }
        h->addStretch();
        v->addWidget(frame);
        v->addStretch();
        tabs_->addTab(page, T(OptTabKey(p)));
        pages[p] = page;
    }

    QFormLayout* amForm = nullptr;
    for (const OptControl& c : OptControls()) {
        // Controls with no page and Hidden controls get no widget, which leaves their combo_ as
        // nullptr.
        if (c.page < 0 || c.show == Show::Hidden) continue;
        // A left position of 5000 or more places the control in the right-hand column.
        QFormLayout* f = cols[c.page][c.left >= 5000 ? 1 : 0];
        // AM lists go into the AM panel's own form. amForm is only set once the AmPanel control is
        // built, so the table must list the panel before its lists.
        if (c.kind == Kind::List && c.show == Show::Am) f = amForm;
        QString caption;
        QWidget* w = buildControl(c, caption);
        // The AM panel and tone groups fill a whole row with their own title and take no separate
        // label.
        if (c.kind == Kind::AmPanel) {
            amForm = new QFormLayout(amPanel_);
            f->addRow(w);
            continue;
        }
        if (c.kind == Kind::ToneGroup) {
            f->addRow(w);
            continue;
        }
        auto* lab = new QLabel(caption);
        lab->setBuddy(w);
        f->addRow(lab, w);
        // Only lists keep their label and form, so their rows can be hidden and list 7's label
        // retitled later.
        if (c.kind == Kind::List) {
            label_[c.index] = lab;
            form_[c.index] = f;
            lab->setObjectName(QStringLiteral("Label8(%1)").arg(c.index));
        }
        if (c.kind == Kind::GpsText) gpsForm_ = f;
    }

    // The master list of every key function: hidden, it names the stored codes.
    master_ = new QComboBox(pages[5]);
    master_->setObjectName(QStringLiteral("ComboBox3"));
    master_->setAccessibleName(QStringLiteral("ComboBox3"));
    master_->hide();

    ok_ = new QPushButton(T(90000));
    ok_->setObjectName(QStringLiteral("CommandOK"));
    cancel_ = new QPushButton(T(90001));
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    // No default button: Enter in a box moves on, it never commits.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &FrmOpt::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* FrmOpt::buildControl(const OptControl& c, QString& caption)
{
    caption = c.captionKey() ? T(c.captionKey()) : QString();
    switch (c.kind) {
    case Kind::List: {
        auto* cb = new QComboBox;
        cb->setObjectName(QStringLiteral("ComboBox1(%1)").arg(c.index));
        cb->setAccessibleName(caption);
        cb->setProperty(TagProperty, QString::fromLatin1(c.tag).trimmed());
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // At least 12 characters wide, even when the list's rows are shorter.
        cb->setMinimumContentsLength(12);
        cb->installEventFilter(this);
        const int i = c.index;
        // syncing_ blocks index changes made by syncList, so only the user's choices reach
        // listChosen.
        connect(cb, &QComboBox::currentIndexChanged, this, [this, i](int row) {
            if (!syncing_) listChosen(i, row);
        });
        combo_[i] = cb;
        return cb;
    }
    case Kind::CharLine: {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        for (int j = 0; j < 14; ++j) {
            const int k = 14 * c.index + j;
            QLineEdit* e = makeBox(QStringLiteral("TextBox1(%1)").arg(k),
                                   T(30101) + QStringLiteral(" %1").arg(k + 1), c.tag);
            ui::SetBoxFilter(e, CharClass::DigitsUpper, 1);
            e->setAlignment(Qt::AlignCenter);
            e->setFixedWidth(CharBoxWidth);
            e->installEventFilter(this);
            // textEdited fires only on user input, so writeTexts does not move the focus; a typed
            // character moves to the next box.
            connect(e, &QLineEdit::textEdited, this, [this, k](const QString& t) {
                if (!t.isEmpty()) moveToCharBox(k + 1);
            });
            chars_[k] = e;
            h->addWidget(e);
        }
        // The second character line gets no label, so it sits under the first line's caption.
        if (c.index == 1) caption.clear();
        return row;
    }
    case Kind::Password:
        password_ = makeBox(QStringLiteral("TextBox2"), caption, c.tag);
        password_->setEchoMode(QLineEdit::Password);
        ui::SetBoxFilter(password_, CharClass::Digits, 8);
        password_->installEventFilter(this);
        return password_;
    case Kind::Freq: {
        QLineEdit* e = makeBox(QStringLiteral("TextBox4(%1)").arg(c.index), caption, c.tag);
        ui::SetBoxFilter(e, CharClass::Decimal, 9);
        e->installEventFilter(this);
        freq_[c.index] = e;
        return e;
    }
    case Kind::GpsText:
        gps_ = makeBox(QStringLiteral("TextBox7"), caption, c.tag);
        ui::SetBoxFilter(gps_, CharClass::Printable, 32, 32);
        gps_->setMinimumWidth(260);
        gps_->installEventFilter(this);
        return gps_;
    case Kind::AmPanel:
        amPanel_ = new QGroupBox(T(30783));
        amPanel_->setObjectName(QStringLiteral("AM"));
        return amPanel_;
    case Kind::ToneGroup: {
        const int g = c.index;
        auto* box = new QGroupBox(caption);
        box->setObjectName(QStringLiteral("Frame1(%1)").arg(g));
        auto* grid = new QGridLayout(box);
        auto* head0 = new QLabel(T(39310));
        auto* head1 = new QLabel(T(39311));
        grid->addWidget(head0, 0, 1);
        grid->addWidget(head1, 0, 2);
        play_[g] = new QPushButton(T(39317));
        play_[g]->setObjectName(QStringLiteral("Command_Play(%1)").arg(g));
        play_[g]->setAccessibleName(T(39317) + QLatin1Char(' ') + caption);
        play_[g]->setAutoDefault(false);
        connect(play_[g], &QPushButton::clicked, this, [this, g] { play(g); });
        // Five steps per group with k = 5 × g + r (group 2 step 4 is k 14). Each step has a
        // frequency box of up to 4 digits and a time box of up to 3 digits, and the Play button
        // goes in row 6.
        for (int r = 0; r < 5; ++r) {
            const int k = 5 * g + r;
            const QString step = T(39312 + r);
            auto* lab = new QLabel(step);
            QLineEdit* f = makeBox(QStringLiteral("TextBox5(%1)").arg(k),
                                   caption + QLatin1Char(' ') + step + QLatin1Char(' ') + T(39310), "");
            QLineEdit* d = makeBox(QStringLiteral("TextBox6(%1)").arg(k),
                                   caption + QLatin1Char(' ') + step + QLatin1Char(' ') + T(39311), "");
            ui::SetBoxFilter(f, CharClass::Digits, 4);
            ui::SetBoxFilter(d, CharClass::Digits, 3);
            for (QLineEdit* e : {f, d}) {
                e->setMaximumWidth(80);
                e->installEventFilter(this);
            }
            lab->setBuddy(f);
            grid->addWidget(lab, r + 1, 0);
            grid->addWidget(f, r + 1, 1);
            grid->addWidget(d, r + 1, 2);
            toneF_[k] = f;
            toneT_[k] = d;
        }
        grid->addWidget(play_[g], 6, 2);
        return box;
    }
    }
    return nullptr;
}

void FrmOpt::syncList(int i)
{
    // Lists that were never built are skipped.
    if (!combo_[i]) return;
    syncing_ = true;
    ui::toWidget(lists_.list[i], combo_[i]);
    syncing_ = false;
}

void FrmOpt::listChosen(int i, int row)
{
    // ChooseOption updates work_ and returns the indexes of the lists whose rows changed, and each
    // of them is redrawn.
    for (int c : ChooseOption(lists_, work_, s_.ws->cur, i, row)) syncList(c);
    // A key-function list also sends the chosen function's help sentence to the help pane.
    if (IsKeyList(i)) ShowKeyFuncHelp(combo_[i]->currentText());
    refreshEnabled();
}

void FrmOpt::ShowKeyFuncHelp(const QString& name)
{
    if (!help_.text) return;
    const QString h = KeyFuncHelp(name);
    if (!h.isEmpty()) help_.text(h);   // a name without help leaves the box as it is
}

void FrmOpt::refreshEnabled()
{
    for (int i = 0; i < ListCount; ++i)
        if (combo_[i]) combo_[i]->setEnabled(OptListEnabled(i, work_));
    // The AM panel is usable only when FM_En is 2 or 3.
    amPanel_->setEnabled(work_.option.FM_En == 2 || work_.option.FM_En == 3);
}

void FrmOpt::leaveList(int i)
{
    // Tells LeaveOptionList whether the repeater-mode list is on screen.
    const bool repeaterShown = combo_[149] && !combo_[149]->isHidden();
    const QString msg = LeaveOptionList(lists_, work_, s_.ws->cur, i, repeaterShown);
    // An empty message means the choice stands. Otherwise the message is shown and the list is
    // redrawn from lists_, whose row may have changed.
    if (msg.isEmpty()) return;
    shell::ask(this, QMessageBox::Information, msg, QMessageBox::Ok);
    syncList(i);
    refreshEnabled();
}

opt::OptTexts FrmOpt::readTexts() const
{
    OptTexts t;
    for (int i = 0; i < CharBoxCount; ++i) t.chars[i] = chars_[i]->text();
    t.password = password_->text();
    for (int i = 0; i < FreqBoxCount; ++i) t.freq[i] = freq_[i]->text();
    for (int k = 0; k < ToneBoxCount; ++k) {
        t.toneFreq[k] = toneF_[k]->text();
        t.toneTime[k] = toneT_[k]->text();
    }
    t.gps = gps_->text();
    return t;
}

void FrmOpt::writeTexts(const OptTexts& t)
{
    auto set = [](QLineEdit* e, const QString& s) {
        // Writes only a text that differs, so an unchanged box keeps its cursor and selection.
        if (e->text() != s) e->setText(s);
    };
    for (int i = 0; i < CharBoxCount; ++i) set(chars_[i], t.chars[i]);
    set(password_, t.password);
    for (int i = 0; i < FreqBoxCount; ++i) set(freq_[i], t.freq[i]);
    for (int k = 0; k < ToneBoxCount; ++k) {
        set(toneF_[k], t.toneFreq[k]);
        set(toneT_[k], t.toneTime[k]);
    }
    set(gps_, t.gps);
}

void FrmOpt::leaveFreqBox(int i)
{
    // Compared with the text last written, not the stored value, so merely tabbing through a box
    // changes nothing.
    if (freq_[i]->text() == shown_.freq[i]) return;   // unchanged: the stored value stays as it is
    OptTexts now = readTexts();
    // LeaveFreqBox may rewrite the frequency texts. shown_ takes them, so the next check compares
    // against what is now displayed.
    LeaveFreqBox(work_, now.freq, i, s_.ws->band);
    shown_.freq = now.freq;
    writeTexts(now);
}

void FrmOpt::syncTones()
{
    OptTexts now = readTexts();
    // Reads the tone boxes into work_ and may rewrite their texts, which writeTexts then shows.
    GetToneTipFromText(work_, now, shown_);
    writeTexts(now);
}

void FrmOpt::play(int group)
{
    // Synced first, so Play sounds the tones as they are currently typed.
    syncTones();
    // Returns at once. Without a sound player nothing is heard: said once per opening.
    if (!tone::PlayBeepList(ToneGroupSteps(work_, group)) && !toldNoPlayer_) {
        toldNoPlayer_ = true;
        shell::ask(this, QMessageBox::Information, T(99310), QMessageBox::Ok);
    }
}

void FrmOpt::onOk()
{
    OptTexts now = readTexts();
    // The texts are stored first, and then CommitOptional writes the whole working copy into the
    // codeplug and band; Cancel only rejects.
    StoreOptionTexts(work_, now, shown_, s_.ws->band);
    writeTexts(now);
    CommitOptional(s_.ws->cur, s_.ws->band, work_);
    accept();
}

void FrmOpt::moveToCharBox(int next)
{
    // The 20 ms delay lets the current key event finish in its own box before the focus moves.
    // After the last box, the focus goes to list 45 if that list was built.
    QTimer::singleShot(20, this, [this, next] {
        if (next < CharBoxCount) chars_[next]->setFocus();
        else if (combo_[45]) combo_[45]->setFocus();
    });
}

void FrmOpt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    shell::SetFormFont(this, s_);
    // InitExt[10] == 1 selects AM, which shows the AM panel and retitles page 3's frame and list
    // 7's label and accessible name.
    const bool am = env_.InitExt[10] == 1;
    amPanel_->setVisible(am);
    radioFrame_->setTitle(T(am ? 39318 : 30787));
    if (label_[7]) label_[7]->setText(T(am ? 39319 : 30127));
    if (combo_[7]) combo_[7]->setAccessibleName(label_[7]->text());
    // Repeater-mode visibility is checked again on each showing.
    if (combo_[149]) form_[149]->setRowVisible(combo_[149], OptVisible(Show::RepeaterMode, env_));
    refreshEnabled();
}

bool FrmOpt::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        const QString tag = w->property(TagProperty).toString();
        if (!tag.isEmpty() && help_.control) help_.control({tag});
        // Deferred, so the selection is made after the focus change has finished.
        if (auto* le = qobject_cast<QLineEdit*>(w)) QTimer::singleShot(0, le, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::FocusOut) {
        // Opening a list's popup or switching windows does not leave the control.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason) return QDialog::eventFilter(o, e);
        // Only lists 7 and 149 have focus-loss rules.
        if (w == combo_[7]) leaveList(7);
        else if (w == combo_[149]) leaveList(149);
        for (int i = 0; i < FreqBoxCount; ++i)
            if (w == freq_[i]) leaveFreqBox(i);
        for (int k = 0; k < ToneBoxCount; ++k)
            if (w == toneF_[k] || w == toneT_[k]) syncTones();
    } else if (e->type() == QEvent::KeyPress) {
        // In a text box, an Enter that EnterMovesFocus handles moves the focus and is consumed.
        if (qobject_cast<QLineEdit*>(w) && shell::EnterMovesFocus(o, e)) return true;
        // A space leaves a power-on box as it is and moves on.
        auto* ke = static_cast<QKeyEvent*>(e);
        for (int k = 0; k < CharBoxCount; ++k)
            if (w == chars_[k] && ke->key() == Qt::Key_Space) {
                moveToCharBox(k + 1);
                // Consumed, so no space is typed into the box.
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void FrmOpt::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();   // no dialog-wide meaning; a focused button takes its own Enter
        return;
    }
    QDialog::keyPressEvent(e);
}

bool OpenOptionalSettings(shell::MainWindow& w)
{
    OptHelp help;
    help.form = [&w](const QString& tag) { w.ShowHelpByForm(tag); };
    help.control = [&w](const QStringList& tags) { w.ShowHelpByControl(tags); };
    help.text = [&w](const QString& text) { w.SetQuickHelpText(text); };
    FrmOpt d(w.state(), &w, help);
    shell::execModal(d);
    // Only OK goes on to refresh the grid.
    if (d.result() != QDialog::Accepted) return false;
    w.ReShow_GridData(ListFM);   // a new FM band moves FM channels into it
    return true;
}

} // namespace velmo::settings
