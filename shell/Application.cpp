#include "shell/Application.h"
#include "fileformat/Container.h"
#include "platform/Memory.h"
#include "shell/Ui.h"
#include <sys/mman.h>
#include <cstdio>
#include <new>

namespace velmo::shell {

namespace {
bool g_telling = false;

// Address space held from the start and let go before the box is shown: the box needs
// some (its window, glyphs, icon) just when the system has refused a request. Never
// touched, so it costs no resident memory. Mapped directly: handing a block of this size
// back through free() would raise the C library's mmap threshold for good.
constexpr std::size_t ReserveBytes = std::size_t(8) << 20;
void* g_reserve = nullptr;

void takeReserve()
{
    if (g_reserve) return;
    void* m = ::mmap(nullptr, ReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) g_reserve = m;
}

void dropReserve()
{
    if (g_reserve) ::munmap(g_reserve, ReserveBytes);
    g_reserve = nullptr;
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { takeReserve(); }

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

void TellOutOfMemory()
{
    // What the failed step had made is gone by now; the C library gets back its share.
    dropReserve();
    memory::GiveBackFreeMemory();
    // The box runs an event loop of its own: running out again while it is shown is
    // caught there and told by this box.
    if (g_telling) return;
    g_telling = true;
    try {
        ask(QApplication::activeWindow(), QMessageBox::Warning, T(rdt::TextOutOfMemory), QMessageBox::Ok);
    } catch (const std::bad_alloc&) {
        // Not even the box could be had: the standard error output is all that is left.
        std::fputs("out of memory\n", stderr);
    }
    g_telling = false;
    takeReserve();
}

} // namespace velmo::shell
