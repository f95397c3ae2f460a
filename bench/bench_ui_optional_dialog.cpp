// Opening the optional-settings dialog on a full codeplug (250 zones with members, 250
// auto-repeater offsets, 100 FM and AM channels, 64 roaming zones, 500,000 contacts):
// the table walk alone, and the whole dialog with its widgets (offscreen).
#include "model/OptionalSettings.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "settings/FrmOpt.h"
#include "tests/support/FullCodeplug.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <benchmark/benchmark.h>

using namespace velmo;

namespace {

// Creates, once, the offscreen QApplication and an AppState holding a full codeplug with
// RxContactCount contacts, every InitExt entry set to 1 and BandMode 1. Neither is ever deleted,
// so both live until exit. BM_FillAndShowLists times the option table walk alone with a matching
// OptEnv. BM_OpenDialog times building, showing and event-processing the whole FrmOpt dialog.
shell::AppState& state()
{
    static shell::AppState* s = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication requires argc and argv to stay valid for its whole lifetime, hence these
        // statics.
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        paths::setProgramDir(QStringLiteral(VELMO_SOURCE_DIR "/data"));
        paths::setConfigDir(QDir::tempPath() + QStringLiteral("/velmo-bench-none"));
        lang::setLanguageFile(QStringLiteral("english.ini"));
        auto* st = new shell::AppState;
        st->ws->cur = *fixtures::makeFullCodeplug(RxContactCount);
        st->InitExt.fill(1);
        st->ws->band.BandMode = 1;
        return st;
    }();
    return *s;
}

void BM_FillAndShowLists(benchmark::State& st)
{
    shell::AppState& s = state();
    opt::OptEnv env;
    // The environment mirrors the AppState built above: the same InitExt flags and BandMode 1.
    env.InitExt = s.InitExt;
    env.BandMode = 1;
    for (auto _ : st) {
        opt::OptLists l;
        opt::OptWork w = opt::TakeOptWork(s.ws->cur);
        opt::InitOptChoiceLists(l, s.ws->cur, env);
        opt::ShowOptionData(l, w, s.ws->cur);
        benchmark::DoNotOptimize(l.list[2].count());
    }
}
BENCHMARK(BM_FillAndShowLists)->Unit(benchmark::kMillisecond);

void BM_OpenDialog(benchmark::State& st)
{
    shell::AppState& s = state();
    lang::reset();
    for (auto _ : st) {
        settings::FrmOpt d(s);
        d.show();
        // Processing events runs the pending show and layout work inside the timed iteration.
        QApplication::processEvents();
        benchmark::DoNotOptimize(d.list(2)->count());
    }
    // fileReads is taken after the loop, counting from the lang::reset made before it.
    st.counters["language_file_reads"] = lang::fileReads();
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

} // namespace
