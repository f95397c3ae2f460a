#pragma once
// The two-bar progress window of long loops: borderless, application-modal while shown,
// so the other windows take no input until the plan is done. It is the view of a
// StagePlan; a change of the stage bar lets the window system run.
#include "platform/StagePlan.h"
#include <QDialog>

class QLabel;
class QProgressBar;

namespace velmo::csv {

class FrmShowProgress : public QDialog, public ProgressView {
    Q_OBJECT
public:
    explicit FrmShowProgress(QWidget* parent = nullptr);

    void showProgress(const QString& text) override;
    void setBar(int bar, int percent) override;
    void closeProgress() override;

    QLabel* label() const { return label_; }
    QProgressBar* bar(int which) const { return bars_[which & 1]; }

protected:
    void keyPressEvent(QKeyEvent* e) override;   // Esc does not close a running plan
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* label_ = nullptr;
    QProgressBar* bars_[2] = {};
    bool closing_ = false;
};

} // namespace velmo::csv
