#pragma once
// The program's application object. Every event and command enters through notify(), so
// this is the one place where running out of memory in any of them is caught: the user
// is told (language text 99147) and the program goes on. A load or apply that replaces
// data keeps what it replaces and puts it back itself; this guard is the net for the rest.
#include <QApplication>
#include <functional>

namespace velmo::shell {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `step` (a part of the start-up, outside the event loop) under the same guard:
// false when the system had no memory for it, the user then told so.
bool RunGuarded(const std::function<void()>& step);

// Tells the user that the system had no memory for what was asked. Shows one box at a
// time (a box being shown is enough) and never throws, even without memory for the box.
void TellOutOfMemory();

} // namespace velmo::shell
