/*
 * Provides the shared frame of the signalling dialogs. OK calls the subclass's commit, which alone
 * decides whether to accept, and Cancel rejects. Text boxes and help-tagged controls get this
 * dialog as their event filter. Enter then moves focus outside item views, and everything else
 * goes to editors::BoxEvent. Controls queue up through chainTab, and the tab order is applied on
 * the first show and then forgotten.
 */
#include "signalling/SignalDialog.h"
#include "platform/Lang.h"
#include "shell/Ui.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmo::signalling {

SignalDialog::SignalDialog(const EditorContext& ctx, const QString& helpTag, QWidget* parent)
    : QDialog(parent), ctx_(ctx), helpTag_(helpTag)
{
    setProperty("helpTag", helpTag);   // the topic comes back when the window is activated again
    // A fixed-size, modal dialog with only a title bar and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    ok_ = new QPushButton(lang::other(90000));
    ok_->setObjectName(QStringLiteral("CommandOK"));
    cancel_ = new QPushButton(lang::other(90001));
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAccessibleName(lang::withoutAccelerator(b->text()));
        // Neither button is an auto-default, so Enter never presses one by accident.
        b->setAutoDefault(false);
    }
    // No default button: Enter in a box or choice list moves on, it never commits.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    buttons_ = row;
    // OK does not close the dialog itself; commit chooses whether to accept.
    connect(ok_, &QPushButton::clicked, this, [this] { commit(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void SignalDialog::setupTextBox(QLineEdit* box, KeyFilter filter, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new editors::EditorTextValidator(filter, 0, box));
    box->setProperty("velmoKeyFilter", int(filter));
    // The filter lets BoxEvent handle this box's keys and focus.
    box->installEventFilter(this);
}

void SignalDialog::setHelpTag(QWidget* w, const QString& tag)
{
    w->setProperty("velmoHelpTag", tag);
    w->installEventFilter(this);
}

QLabel* SignalDialog::labelFor(QWidget* control, const QString& text)
{
    auto* l = new QLabel(text);
    l->setBuddy(control);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setAccessibleName(text);
    return l;
}

QComboBox* SignalDialog::pickList(const QString& objectName, const QStringList& rows)
{
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->setEditable(false);
    c->addItems(rows);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

void SignalDialog::tellUser(const QString& text) { shell::ask(this, QMessageBox::Information, text, QMessageBox::Ok); }

void SignalDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Links neighbouring pairs: [a, b, c] gives a to b, then b to c. The list is then cleared so a
    // later show does not link them again.
    for (std::size_t i = 1; i < tabChain_.size(); ++i) setTabOrder(tabChain_[i - 1], tabChain_[i]);
    tabChain_.clear();
    // The form's help topic is shown on every show, when both the topic and the callback exist.
    if (ctx_.showFormHelp && !helpTag_.isEmpty()) ctx_.showFormHelp(helpTag_);
}

bool SignalDialog::eventFilter(QObject* o, QEvent* e)
{
    // Enter in a box or choice list moves on; the in-cell editors of the grids keep their own.
    if (e->type() == QEvent::KeyPress) {
        auto* c = qobject_cast<QComboBox*>(o);
        auto* box = qobject_cast<QLineEdit*>(o);
        bool inGrid = false;
        // Walks the parent chain to find out whether the control is an in-cell editor inside an
        // item view.
        for (auto* p = qobject_cast<QWidget*>(o); p && !inGrid; p = p->parentWidget()) inGrid = qobject_cast<QAbstractItemView*>(p);
        // Only non-editable choice lists and line edits qualify. The event is consumed when
        // EnterMovesFocus has handled it.
        if (!inGrid && ((c && !c->isEditable()) || box) && shell::EnterMovesFocus(o, e)) return true;
    }
    return editors::BoxEvent(this, o, e, ctx_.showControlHelp) || QDialog::eventFilter(o, e);
}

void SignalDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();   // no dialog-wide meaning; a focused button takes its own Enter
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velmo::signalling
