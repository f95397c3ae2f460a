#include "shell/Application.h"
#include "platform/Memory.h"
#include "shell/Ui.h"
#include <cstdio>
#include <new>

namespace velmo::shell {

namespace {
bool g_telling = false;
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { TakeMessageReserve(); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        TellOutOfMemory();
        return false;
    }
}

bool RunGuarded(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        TellOutOfMemory();
        return false;
    }
}

void TellOutOfMemory(int key)
{
    // What the failed step had made is gone by now; the C library gets back its share.
    memory::GiveBackFreeMemory();
    // The box runs an event loop of its own: running out again while it is shown is
    // caught there and told by this box.
    if (g_telling) return;
    g_telling = true;
    try {
        ask(QApplication::activeWindow(), QMessageBox::Warning, T(key), QMessageBox::Ok);
    } catch (const std::bad_alloc&) {
        // Not even the box could be had: the standard error output is all that is left.
        std::fputs("out of memory\n", stderr);
    }
    g_telling = false;
}

} // namespace velmo::shell
