/*
 * Builds and drives a frameless progress window with one text line and two 0–100 bars, and
 * implements the three ProgressView calls. showProgress resets both bars, shows the window centred
 * on the parent's top-level window and lets pending events run. setBar moves a bar, and runs
 * events only when bar 1 changes. closeProgress sets closing_ before hiding, and closeEvent uses
 * that flag: until closeProgress, close requests and Escape cannot dismiss the window.
 */
#include "csv/ui/FrmShowProgress.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velmo::csv {

FrmShowProgress::FrmShowProgress(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Frm_ShowProgress"));
    setWindowModality(Qt::ApplicationModal);
    // Without a title bar the window draws its own edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    {
        auto* lay = new QVBoxLayout(frame);
        label_ = new QLabel;
        label_->setObjectName(QStringLiteral("Label1"));
        lay->addWidget(label_);
        for (int i = 0; i < 2; ++i) {
            bars_[i] = new QProgressBar;
            bars_[i]->setObjectName(QStringLiteral("ProgressBar1_%1").arg(i));
            bars_[i]->setRange(0, 100);
            bars_[i]->setValue(0);
            lay->addWidget(bars_[i]);
        }
    }
    setMinimumWidth(320);
}

void FrmShowProgress::showProgress(const QString& text)
{
    label_->setText(text);
    // The bars have no label of their own: the window's text names them.
    label_->setAccessibleName(text);
    // Both bars share the label text as their accessible name, so a screen reader announces the
    // current step on either bar.
    bars_[0]->setAccessibleName(text);
    bars_[1]->setAccessibleName(text);
    bars_[0]->setValue(0);
    bars_[1]->setValue(0);
    closing_ = false;
    show();
    // The window is centred on the parent's top-level window, not on the parent widget itself.
    // With no parent this is skipped and the window stays where the system placed it.
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    // Lets the new text and the empty bars paint before the caller's loop starts its work.
    QCoreApplication::processEvents();
}

void FrmShowProgress::setBar(int bar, int percent)
{
    // bar & 1 maps any index onto the two bars (2 → bar 0, 3 → bar 1). Only an index of exactly 1
    // runs events, so an update of bar 0 shows at the next bar-1 update.
    bars_[bar & 1]->setValue(percent);
    if (bar == 1) QCoreApplication::processEvents();
}

void FrmShowProgress::closeProgress()
{
    // From here closeEvent accepts closes, until the next showProgress clears the flag again.
    closing_ = true;
    hide();
}

void FrmShowProgress::keyPressEvent(QKeyEvent* e)
{
    // Without this, QDialog would treat Escape as reject and close the window while the plan runs.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void FrmShowProgress::closeEvent(QCloseEvent* e)
{
    // While a plan runs, both the window-manager close and close() from code are ignored. After
    // closeProgress the event keeps its default accepted state.
    if (!closing_) e->ignore();
}

} // namespace velmo::csv
