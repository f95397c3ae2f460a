/*
 * Implements the shared record-editor dialog and the text-box rules it installs. setupTextBox and
 * setHelpTag mark widgets with dynamic properties and install the dialog as their event filter, so
 * BoxEvent can later read the key filter and help tag from the widget itself. load fills a
 * subclass's controls through the virtual steps in a fixed order. save runs the subclass's checks
 * and then either closes, stays, or moves *ctx_.row and loads again. The saveOn_ and saving_ flags
 * gate save, and nav_, set by each load, gates Previous and Next.
 */
#include "editors/RecordEditor.h"
#include "platform/Lang.h"
#include "platform/ui/ScreenFit.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace velmo::editors {

// ---------------------------------------------------------------- text boxes

EditorTextValidator::EditorTextValidator(KeyFilter filter, int maxBytes, QObject* parent)
    : QValidator(parent), filter_(filter), maxBytes_(maxBytes)
{
}

// The caret keeps its place among the characters that survive: its new position is the filtered
// length of the text before it. If the filter drops one character left of the caret, the caret
// moves back by one. When the byte cut shortens the text, the caret goes to the end of the cut
// text. The result is always Acceptable, because the input is rewritten rather than refused.
QValidator::State EditorTextValidator::validate(QString& input, int& pos) const
{
    const QString before = input.left(pos);
    const QString filtered = FilterText(filter_, input);
    int p = int(FilterText(filter_, before).size());
    const QString cut = ByteCutText(filtered, maxBytes_);
    if (cut != filtered) p = int(cut.size());   // the cut text is a new text: caret at its end
    input = cut;
    pos = std::min(p, int(input.size()));
    return Acceptable;
}

// maxLength serves both as the character limit and as the byte width of the cut.
void RecordEditor::setupTextBox(QLineEdit* box, KeyFilter filter, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new EditorTextValidator(filter, maxLength, box));
    // The stored filter is what BoxEvent reads. Its presence also marks the box as one where Enter
    // moves the focus on.
    box->setProperty("velmoKeyFilter", int(filter));
    box->installEventFilter(this);
}

void RecordEditor::setHelpTag(QWidget* w, const QString& tag)
{
    // A tag on a container also reaches its children, because BoxEvent walks up from the focused
    // widget through its parents.
    w->setProperty("velmoHelpTag", tag);
    w->installEventFilter(this);
}

bool BoxEvent(QWidget* dialog, QObject* o, QEvent* e, const std::function<void(const QStringList&)>& showControlHelp)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    // ShortcutOverride is caught as well as KeyPress, so the copy, paste and cut keys are consumed
    // before any shortcut or the box itself can act on them.
    if (box && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        const auto filter = KeyFilter(box->property("velmoKeyFilter").toInt());
        auto* k = static_cast<QKeyEvent*>(e);
        if (filter != KeyFilter::None && filter != KeyFilter::NoBar
            && (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut))) {
            e->accept();
            return true;   // the filtered boxes offer no keyboard copy, paste or cut
        }
    }
    // Enter in a box moves on as Tab does: these dialogs have no default button.
    if (box && box->property("velmoKeyFilter").isValid() && shell::EnterMovesFocus(o, e)) return true;
    // Selection is deferred to the event loop, so it runs after the box has handled the focus
    // event itself.
    if (e->type() == QEvent::FocusIn) {
        if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        if (showControlHelp) {
            QStringList tags;
            // Collects tags from the focused widget up to, but not including, the dialog.
            // Prepending puts the outermost tag first.
            for (auto* w = qobject_cast<QWidget*>(o); w && w != dialog; w = w->parentWidget()) {
                const QString t = w->property("velmoHelpTag").toString();
                if (!t.isEmpty()) tags.prepend(t);
            }
            if (!tags.isEmpty()) showControlHelp(tags);
        }
    }
    // Unconsumed events, including FocusIn, go on to the widget as usual.
    return false;
}

bool RecordEditor::eventFilter(QObject* o, QEvent* e)
{
    return BoxEvent(this, o, e, ctx_.showControlHelp) || QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- the frame

RecordEditor::RecordEditor(const EditorContext& ctx, int listKind, QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(listKind)
{
    // Kept as a property, so the form's help can be looked up again when the window is activated.
    setProperty("helpTag", QString::fromLatin1(EditorForList(listKind).helpTag));   // back on activation
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    ok_ = new QPushButton(lang::other(90000));
    ok_->setObjectName(QStringLiteral("CommandOK"));
    prev_ = new QPushButton(lang::other(90003));
    prev_->setObjectName(QStringLiteral("Command_Prev"));
    next_ = new QPushButton(lang::other(90004));
    next_->setObjectName(QStringLiteral("Command_Next"));
    cancel_ = new QPushButton(lang::other(90001));
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    // Accessible names drop the accelerator mark from the caption. With autoDefault off, no
    // focused button becomes a default that Enter would press.
    for (QPushButton* b : {ok_, prev_, next_, cancel_}) {
        b->setAccessibleName(lang::withoutAccelerator(b->text()));
        b->setAutoDefault(false);
    }
    // No default button: Enter never saves (in a text box it moves on); Esc is Cancel.
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    for (QPushButton* b : {ok_, prev_, next_, cancel_}) buttons_->addWidget(b);
    connect(ok_, &QPushButton::clicked, this, [this] { save(EditMode::OK); });
    connect(prev_, &QPushButton::clicked, this, [this] { save(EditMode::Previous); });
    connect(next_, &QPushButton::clicked, this, [this] { save(EditMode::Next); });
    // Cancel closes without calling save, so nothing is stored.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString RecordEditor::captionText() const
{
    return EditorCaption(lang::other(EditorForList(kind_).captionKey), kind_, row(), ctx_.page);
}

// The font is applied first, so later sizing measures the user's font. nav_ is computed after
// showRecord for the current row, and setSaveEnabled(true) uses it. afterLoad can then disable
// controls again, and the caption check comes last because the caption depends on the row.
void RecordEditor::load()
{
    if (ctx_.applyFont) ctx_.applyFont(this);
    setWindowTitle(captionText());
    setFormTexts();
    fillChoiceLists();
    showRecord();
    nav_ = EditorNavigation(row(), EditorForList(kind_).lastRow);
    saveOn_ = true;
    setSaveEnabled(true);
    afterLoad();
    widenToTitle();
}

void RecordEditor::widenToTitle()
{
    // Previous and Next change the caption's row part, so each load checks again (the
    // rule of every dialog, FitDialogsToScreen, looks only when it is shown). The window
    // only ever widens, and its minimum stays the layout's.
    const int before = width();
    WidenToTitle(*this);
    // The window is fitted to the screen only if it actually widened and is already shown. Before
    // the first show, the dialog-wide fit covers it.
    if (width() != before && isVisible()) FitWindowToScreen(*this);
}

bool RecordEditor::save(EditMode mode)
{
    // saving_ blocks a second save that a click could start while refuse's message box is open
    // during saveRecord.
    if (saving_ || !saveOn_) return false;   // locked, or a second click while a save shows its message
    saving_ = true;
    // Runs the focus-out checks first, so a box that still has the focus is normalised before it
    // is stored.
    normaliseBoxes();
    const bool ok = saveRecord();
    saving_ = false;
    if (!ok) return false;
    if (mode == EditMode::OK) {
        accept();
        return true;
    }
    // The row being left is redrawn before *ctx_.row moves. The caller shares that pointer, so it
    // sees the new row too.
    if (ctx_.redrawRow) ctx_.redrawRow(kind_, row());
    *ctx_.row = EditorNextRow(row(), mode);
    load();
    return true;
}

void RecordEditor::keyPressEvent(QKeyEvent* e)
{
    // Swallowing Enter keeps QDialog from treating it as acceptance.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();   // no dialog-wide meaning; a focused button takes its own Enter
        return;
    }
    QDialog::keyPressEvent(e);
}

void RecordEditor::refuse(int key)
{
    shell::ask(this, QMessageBox::Information, lang::other(key), QMessageBox::Ok);
}

void RecordEditor::setSaveEnabled(bool on)
{
    saveOn_ = on;
    ok_->setEnabled(on);
    // Previous and Next need both saving to be on and a neighbouring row as computed by the last
    // load.
    prev_->setEnabled(on && nav_.previous);
    next_->setEnabled(on && nav_.next);
}

void RecordEditor::setNavigationVisible(bool visible)
{
    prev_->setVisible(visible);
    next_->setVisible(visible);
}

void RecordEditor::fitToScreen()
{
    adjustSize();
    widenToTitle();
    // Caps the size at WindowRoom after widening, so a wide caption cannot push the window past
    // the screen room.
    resize(size().boundedTo(WindowRoom(*this)));
}

void RecordEditor::fitScrolledContent(QScrollArea* scroll)
{
    // Size hints cached before the texts were set.
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) w->updateGeometry();
    for (QLayout* l : scroll->widget()->findChildren<QLayout*>()) l->invalidate();
    // Adds the vertical scroll bar's width plus 4 pixels each way. For example, content of 600×900
    // with a 17-pixel bar wants 621×904; on an available area of 1920×1040 the room is 1880×900,
    // so the minimum becomes 621×900 and the content scrolls vertically. Without a primary screen,
    // the whole content size is used.
    const QSize want = scroll->widget()->sizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width() + 4, 4);
    QSize room = want;
    if (const QScreen* s = QGuiApplication::primaryScreen()) room = s->availableGeometry().size() - QSize(40, 140);
    scroll->setMinimumSize(want.boundedTo(room));
    fitToScreen();
}

void RecordEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QString tag = QString::fromLatin1(EditorForList(kind_).helpTag);
    // Runs on every show, so the form's help topic follows the dialog each time it appears.
    if (ctx_.showFormHelp && !tag.isEmpty()) ctx_.showFormHelp(tag);
}

} // namespace velmo::editors
