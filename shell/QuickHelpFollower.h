#pragma once
// Quick help follows the windows and the focus of the whole program: a window that carries
// a "helpTag" property makes its topic current when it is shown or activated, and a control
// inside it that gets the focus shows the topic of its path of tags. (The main window takes
// its own topic back when it is activated.)
#include "shell/QuickHelp.h"
#include <QObject>
#include <functional>

class QWidget;

namespace velmo::shell {

class QuickHelpFollower : public QObject {
public:
    // show receives the topic to put in the pane (-1: leave it).
    QuickHelpFollower(QuickHelp& help, QWidget* mainWindow, std::function<void(int)> show);
    ~QuickHelpFollower() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QuickHelp& help_;
    QWidget* main_;
    std::function<void(int)> show_;
};

} // namespace velmo::shell
