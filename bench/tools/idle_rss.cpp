// Resident memory of the program at rest: the main window started on a new codeplug,
// then the same window after a full codeplug (every list filled, 500,000 contacts) was
// opened from a file, then a new codeplug again after Open and New three times over.
// Run by hand (offscreen unless QT_QPA_PLATFORM says otherwise):
//     ./velmo_idle_rss
#include "platform/Paths.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "storage/RdtFile.h"
#include "tests/support/FullCodeplug.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

long residentKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    using namespace velmo;
    QApplication app(argc, argv);
    QTemporaryDir cfg;
    paths::setProgramDir(QStringLiteral(VELMO_DATA_DIR));
    paths::setConfigDir(cfg.path());
    shell::AppState state;
    shell::QuickHelp help;
    auto w = shell::Main(state, help);
    settle(1000);
    const long fresh = residentKb();
    std::printf("idle RSS, new codeplug:  %7.1f MB\n", fresh / 1024.0);

    // A full codeplug, as opened from a file.
    {
        auto full = Workspace::create();
        InitAllData(*full);
        fixtures::FillFullCodeplug(full->cur);
        if (!rdt::SaveFileData(*full, cfg.path() + QStringLiteral("/full.rdt")).ok) return 1;
    }
    if (!rdt::OpenDataFile(*state.ws, cfg.path() + QStringLiteral("/full.rdt"), true).ok) return 1;
    w->ShowListByData();
    settle(1000);
    std::printf("idle RSS, full codeplug: %7.1f MB\n", residentKb() / 1024.0);

    // File > New after it, then Open and New twice more: what the full codeplug took
    // goes back.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) {
            if (!rdt::OpenDataFile(*state.ws, cfg.path() + QStringLiteral("/full.rdt"), true).ok) return 1;
            w->ShowListByData();
            settle(200);
        }
        w->NewFileData();
        settle(200);
    }
    settle(1000);
    const long after = residentKb();
    std::printf("idle RSS, new codeplug after Open and New three times: %7.1f MB (%+.1f MB beside the first)\n",
                after / 1024.0, (after - fresh) / 1024.0);
    return 0;
}
