/*
 * Builds the dialogs that surround a codeplug transfer. FrmProgress runs its work callback once,
 * from a single-shot timer started when the dialog is shown, so the work runs inside the dialog's
 * own exec loop, and the dialog accepts itself when the work returns. Frm_Comm_Obj maps a
 * CommObject onto two check boxes and back, and FrmPassWord asks for a masked password. BoxTitle
 * and AskRetryBox give message boxes their caption and the retry question, and Frm_ShowLog lists
 * one page of a CommLog at a time.
 */
#include "link/ui/LinkWindows.h"
#include "link/CommLog.h"
#include "model/FixedText.h"
#include "platform/Lang.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmo {

namespace {
// Title bar without system buttons: the customize hint drops the close box unless a dialog adds
// Qt::WindowCloseButtonHint, as Frm_Comm_Obj does.
constexpr Qt::WindowFlags FixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

FrmProgress::FrmProgress(int commKind, std::function<void(FrmProgress&)> work, QWidget* parent)
    : QDialog(parent, FixedDialog), work_(std::move(work))
{
    setObjectName(QStringLiteral("FrmProgress"));
    setProperty("helpTag", QStringLiteral("FrmShowProgress"));
    setWindowTitle(lang::other(commKind == 2 ? 99101 : 99100));
    setModal(true);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    label1_ = new QLabel(lang::other(99104), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_ = new QLabel(QStringLiteral("0%"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    // Wide enough for the widest text, 100%, plus 4 pixels, so the percent label keeps its width
    // as the value grows.
    label2_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    auto* labels = new QHBoxLayout;
    labels->addWidget(label1_, 1);
    labels->addWidget(label2_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(bar_);
    v->addLayout(labels);
    setFixedSize(530, 92);
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer_Comm"));
    // One shot only: the work starts from the event loop 100 ms after the dialog is shown, not
    // inside the constructor or showEvent.
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        // started_ keeps the work to a single run even if the dialog is shown again.
        if (started_) return;
        started_ = true;
        if (work_) work_(*this);
        // Accepts whatever the work did, so callers judge success from their own state rather than
        // from the result of exec.
        accept();
    });
}

void FrmProgress::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) timer_->start();
}

void FrmProgress::SetProgressValue(int value)
{
    // The bar gets the value clamped to 0-100, so 130 fills it and -5 empties it.
    bar_->setValue(std::clamp(value, 0, 100));
    label2_->setText(QString::number(value) + QLatin1Char('%'));
}

void FrmProgress::setStepText(int key)
{
    label1_->setText(lang::other(key));
    // Each new step starts the bar again at 0, while the percent label keeps its last text until
    // the next SetProgressValue.
    bar_->setValue(0);
}

void FrmProgress::ReadDataToWrite(bool flag) { setStepText(flag ? 99104 : 99020); }
void FrmProgress::OrderDataToWrite(bool flag) { setStepText(flag ? 99104 : 99021); }
int FrmProgress::value() const { return bar_->value(); }
QString FrmProgress::percentText() const { return label2_->text(); }

Frm_Comm_Obj::Frm_Comm_Obj(const CommObject& current, QWidget* parent)
    : QDialog(parent, FixedDialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_Comm_Obj"));
    setProperty("helpTag", QStringLiteral("FrmRWObj"));
    setWindowTitle(lang::other(99160));
    auto* v = new QVBoxLayout(this);
    boxes_[0] = new QCheckBox(lang::other(99161), this);
    boxes_[1] = new QCheckBox(lang::other(99162), this);
    for (int i = 0; i < 2; ++i) boxes_[i]->setObjectName(QStringLiteral("CheckBox1_%1").arg(i));
    boxes_[0]->setProperty("helpTag", QStringLiteral("DigitalContactList"));
    boxes_[1]->setProperty("helpTag", QStringLiteral("OtherData"));
    // Any count above 0 ticks a box, and choice() gives back only 1 or 0, so a contacts value of 3
    // comes back as 1.
    boxes_[0]->setChecked(current.contacts > 0);
    boxes_[1]->setChecked(current.other > 0);
    v->addWidget(boxes_[0]);
    v->addWidget(boxes_[1]);
    auto* ok = new QPushButton(lang::other(90000), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignHCenter);
}

CommObject Frm_Comm_Obj::choice() const
{
    return CommObject{boxes_[0]->isChecked() ? 1 : 0, boxes_[1]->isChecked() ? 1 : 0};
}

FrmPassWord::FrmPassWord(const QString& last, QWidget* parent) : QDialog(parent, FixedDialog)
{
    setObjectName(QStringLiteral("FrmPassWord"));
    setWindowTitle(lang::other(3100));
    auto* label = new QLabel(lang::other(3101), this);
    label->setObjectName(QStringLiteral("Label1"));
    // Starts with the last password, so OK without typing hands it back unchanged.
    edit_ = new QLineEdit(last, this);
    label->setBuddy(edit_);
    edit_->setObjectName(QStringLiteral("Text1"));
    edit_->setEchoMode(QLineEdit::Password);   // the password is not shown
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(lang::other(90000), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(lang::other(90001), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("CommandOK"));
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(buttons);
}

QString FrmPassWord::text() const { return RTrimNull(edit_->text()); }

std::optional<QString> FrmPassWord::ask(const QString& last, QWidget* parent)
{
    FrmPassWord w(last, parent);
    // Cancel, Esc or the close box give nullopt, which callers can tell apart from an accepted
    // empty password.
    if (w.exec() != QDialog::Accepted) return std::nullopt;
    return w.text();
}

QString BoxTitle(QWidget* owner)
{
    // window() takes the caption of the top-level window, so a child widget works as owner; a null
    // owner or an empty caption falls back to the application name.
    const QString t = owner ? owner->window()->windowTitle() : QString();
    return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

bool AskRetryBox(QWidget* owner)
{
    // Only the Retry button gives true; Cancel or Esc give false.
    return QMessageBox::warning(owner, BoxTitle(owner), lang::other(2003), QMessageBox::Retry | QMessageBox::Cancel) ==
           QMessageBox::Retry;
}

Frm_ShowLog::Frm_ShowLog(const CommLog& log, QWidget* parent) : QDialog(parent), log_(log)
{
    setObjectName(QStringLiteral("Frm_ShowLog"));
    setWindowTitle(lang::other(99268));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setUniformItemSizes(true);
    // Items are added in page order from 0, so the combo index equals the page number showPage
    // receives.
    for (int p = 0; p < log_.pageCount(); ++p) combo_->addItem(QString::number(p));
    auto* row = new QHBoxLayout;
    auto* pageLabel = new QLabel(lang::other(99269), this);
    pageLabel->setBuddy(combo_);
    combo_->setAccessibleName(pageLabel->text());
    row->addWidget(pageLabel);
    row->addWidget(combo_);
    row->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(list_, 1);
    resize(1340, 730);
    // Connected after the items were added, so filling the combo emits nothing; the first page is
    // shown by the explicit call below instead.
    connect(combo_, &QComboBox::currentIndexChanged, this, &Frm_ShowLog::showPage);
    showPage(0);
}

void Frm_ShowLog::showPage(int page)
{
    // Clearing first keeps only one page in the list at a time.
    list_->clear();
    list_->addItems(log_.pageLines(page));
}

} // namespace velmo
