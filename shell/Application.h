#pragma once
// The program's application object. Every event and command enters through notify(), so
// this is the one place where running out of memory in any of them is caught: the user
// is told and the program goes on. The guard cannot know what the failed command had
// done, so it says only that there was not enough memory to finish. A load, import or
// apply that replaces data keeps what it replaces and puts it back itself, and tells
// so (99147); this guard is the net for the rest.
#include "fileformat/Container.h"
#include <QApplication>
#include <functional>

namespace velmo::shell {

using rdt::TextOutOfMemoryUnfinished;

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `step` (a part of the start-up, outside the event loop) under the same guard:
// false when the system had no memory for it, the user then told so.
bool RunGuarded(const std::function<void()>& step);

// Tells the user that the system had no memory for what was asked: language text `key`
// of section OTHER. Shows one box at a time (a box being shown is enough) and never
// throws, even without memory for the box.
void TellOutOfMemory(int key = TextOutOfMemoryUnfinished);

} // namespace velmo::shell
