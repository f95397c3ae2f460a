// Resident memory of the program at rest: the main window started on a new codeplug,
// then after every page of its contact database was shown, then the same window after a
// full codeplug (every list filled, 500,000 contacts) was opened from a file, then a new
// codeplug again after Open and New three times over, and last after a radio read of a
// radio that holds 10 contacts (the emulated radio runs in this process).
// Run by hand (offscreen unless QT_QPA_PLATFORM says otherwise):
//     ./velmo_idle_rss
#include "link/LinkRunner.h"
#include "link/MemoryImage.h"
#include "link/Transfer.h"
#include "model/Defaults.h"
#include "platform/Memory.h"
#include "platform/Paths.h"
#include "platform/serial/QtSerialPort.h"
#include "shell/GridModel.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "storage/RdtFile.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/RadioEmulator.h"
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

// A write or a read of the digital contacts with the radio.
bool transfer(velmo::RadioEmulator& radio, velmo::CommKind kind, velmo::Workspace& ws)
{
    using namespace velmo;
    const CommObject contacts{1, 0};
    QtSerialPort port;
    CommLog log;
    log.setEnabled(false);
    MemoryImage image;
    QString password, error;
    if (!LinkRunner::OpenCommPort(port, radio.deviceName(), &log, contacts, &error)) return false;
    CommTransfer t(kind, contacts, ws, image, &log, password, {});
    LinkRunner::Run(port, t);
    t.finish();
    return t.ok();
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

    for (int page = 0; page < RxContactPageCount; ++page) {
        w->clickTreeKey(QStringLiteral("C17%1").arg(page));
        for (int row = 1; row <= RxContactPageSize; ++row) w->model(ListDigitalContact)->cellText(row, 3);
    }
    settle(200);
    std::printf("idle RSS, every contact page of the new codeplug shown: %7.1f MB\n", residentKb() / 1024.0);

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

    RadioEmulator radio;
    if (!radio.start()) return 1;
    radio.factoryFresh();
    {
        auto ten = Workspace::create();
        InitAllData(*ten);
        for (std::size_t i = 0; i < 10; ++i) {
            ContactData& c = ten->cur.RX_Contacts[i];
            c.Valid = 1;
            c.Code = static_cast<Long>(3000000 + i);
            c.Name = QStringLiteral("Contact %1").arg(i + 1);
        }
        if (!transfer(radio, CommKind::Write, *ten)) return 1;
    }
    if (!transfer(radio, CommKind::Read, *state.ws)) return 1;
    memory::GiveBackFreeMemory();
    w->ShowListByData();
    settle(1000);
    const long read = residentKb();
    std::printf("idle RSS, after a radio read of 10 contacts: %7.1f MB (%+.1f MB beside the new codeplug before)\n",
                read / 1024.0, (read - after) / 1024.0);
    return 0;
}
