#include "platform/Environment.h"
#include "platform/Memory.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/Ui.h"
#include "platform/ui/BusThread.h"
#include "platform/ui/PaintThreads.h"
#include "platform/ui/ScreenFit.h"
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
// VELMO_TIMING=1: prints the start-up time and the time of a full refill of every grid
// after a full codeplug was loaded, then quits.
void timingRun(velmo::shell::MainWindow& w, velmo::shell::AppState& s, qint64 startupMs)
{
    using namespace velmo;
    Codeplug& c = s.ws->cur;
    for (int i = 0; i < MemoryChannelCount; ++i) {
        c.ChannelDadas[i] = c.ChannelDadas[0];
        c.ChannelDadas[i].ID = Integer(i + 1);
        c.ChannelDadas[i].Name.set(QStringLiteral("CH %1").arg(i + 1));
    }
    for (int i = 0; i < TalkGroupCount; ++i) {
        c.Contacts[i].Valid = 1;
        c.Contacts[i].Code = i + 1;
        c.Contacts[i].Name.set(QStringLiteral("TG %1").arg(i + 1));
    }
    for (int i = 0; i < RxContactCount; ++i) {
        c.RX_Contacts[i].Valid = 1;
        c.RX_Contacts[i].Code = 1000000 + i;
        c.RX_Contacts[i].Name.set(QStringLiteral("Contact %1").arg(i + 1));
    }
    w.clickTreeKey(QStringLiteral("C170"));
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w.ShowListByData();
    w.repaint();
    QApplication::processEvents();
    const qint64 refillMs = t.elapsed();
    std::fprintf(stderr, "start-up to shown main window: %lld ms\nfull refill of every grid: %lld ms\n",
                 static_cast<long long>(startupMs), static_cast<long long>(refillMs));
}
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    velmo::memory::LimitHeapArenas();
    velmo::shell::Application app(argc, argv);
    // Qt's own threads, made before anything is painted, while memory is plentiful.
    const velmo::PaintThreads paintThreads = velmo::KeepPaintThreads();
    velmo::ConnectSessionBusEarly();
    QApplication::setApplicationName(QStringLiteral("RG_VELMO"));
    velmo::shell::InstallWindowConventions();
    // The run's folders, language and code page: current on this thread for the whole run.
    velmo::Environment env;
    velmo::EnvironmentScope useEnv(env);
    velmo::FitDialogsToScreen(app);
    // The start-up runs before the event loop and its guard: it has one of its own. Each
    // load in it refuses by itself and the program starts on a new codeplug; without
    // memory even for that, the user is told and the program ends.
    std::unique_ptr<velmo::shell::AppState> state;
    velmo::shell::QuickHelp help;
    std::unique_ptr<velmo::shell::MainWindow> w;
    // The application's end waits for every thread of the global pool, also for one the
    // system refused, which never ends: the process then ends before that wait.
    auto finish = [&](int code) {
        if (!paintThreads.allRunning()) {
            w.reset();
            state.reset();
            std::fflush(nullptr);
            std::_Exit(code);
        }
        return code;
    };
    velmo::shell::StartupOptions options;
    options.paintThreads = paintThreads.running > 0;
    if (!velmo::shell::RunGuarded([&] {
            state = std::make_unique<velmo::shell::AppState>();
            w = velmo::shell::Main(*state, help, options);
        }) || !w)
        return finish(1);
    if (qEnvironmentVariableIsSet("VELMO_TIMING")) {
        QApplication::processEvents();
        const qint64 startupMs = clock.elapsed();
        timingRun(*w, *state, startupMs);
        return finish(0);
    }
    return finish(app.exec());
}
