// The channel editor on a full codeplug (4002 channels, every list filled): opening it,
// Previous and Next, and OK, through the real dialog offscreen.
#include "editors/ChannelEditor.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "tests/support/FullCodeplug.h"
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fills a full codeplug into a workspace and points paths and language at a temporary config
// directory. context() hands a channel editor that workspace plus a pointer to row. The static
// fixture outlives every dialog, so that pointer stays valid. Each benchmark sets row to 100
// before building a dialog, so every FrmXCH starts on the same channel. The benchmarks time three
// things: constructing the dialog, alternating Next and Previous saves on one dialog, and an OK
// save with construction and teardown paused. main creates the QApplication before any benchmark
// runs, because the dialogs need it.
struct Fixture {
    QTemporaryDir cfg;
    std::unique_ptr<Workspace> ws = Workspace::create();
    long row = 100;
    Fixture()
    {
        paths::setProgramDir(QStringLiteral(VELMO_DATA_DIR));
        paths::setConfigDir(cfg.path());
        lang::setLanguageFile(QStringLiteral("english.ini"));
        fixtures::FillFullCodeplug(ws->cur);
    }
    EditorContext context()
    {
        EditorContext c;
        c.ws = ws.get();
        c.row = &row;
        return c;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenChannelEditor(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Reset before each construction so every dialog opens on row 100, whatever the earlier
        // runs left in the shared row.
        f.row = 100;
        FrmXCH d(f.context());
        benchmark::DoNotOptimize(d.working().ID);
    }
}
BENCHMARK(BM_OpenChannelEditor)->Unit(benchmark::kMillisecond);

// One step: save the row shown, refill the dialog for the neighbour.
void BM_NextOrPrevious(benchmark::State& state)
{
    Fixture& f = fixture();
    f.row = 100;
    FrmXCH d(f.context());
    // Alternating Next and Previous makes the steps go back and forth rather than always in one
    // direction.
    bool next = true;
    for (auto _ : state) {
        if (!d.save(next ? EditMode::Next : EditMode::Previous)) state.SkipWithError("save refused");
        next = !next;
    }
}
BENCHMARK(BM_NextOrPrevious)->Unit(benchmark::kMillisecond);

void BM_OK(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Pausing around construction and destruction leaves only save(EditMode::OK) inside the
        // timing.
        state.PauseTiming();
        f.row = 100;
        auto d = std::make_unique<FrmXCH>(f.context());
        state.ResumeTiming();
        if (!d->save(EditMode::OK)) state.SkipWithError("save refused");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OK)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Setting this must happen before QApplication picks its platform. An explicit QT_QPA_PLATFORM
    // is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
