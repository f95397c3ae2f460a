// CSV import: a downloaded DMR ID list of 500,000 lines, every list of a full codeplug
// through the list of files, and the resolution of the references alone. Run from the
// build folder, where the language files are.
#include "csv/Export.h"
#include "csv/Import.h"
#include "model/Defaults.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;

namespace {

constexpr int kCp = 1252;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Workspace> source = Workspace::create();
    std::unique_ptr<Workspace> target = Workspace::create();
    QString ids, lst;
    Fixture()
    {
        InitAllData(*source);
        InitAllData(*target);
        fixtures::FillFullCodeplug(source->cur);
        // The layout of a downloaded list: English captions, seven fields.
        ids = dir.filePath(QStringLiteral("ids.csv"));
        QFile f(ids);
        f.open(QIODevice::WriteOnly);
        QByteArray text = "Radio ID,Callsign,Name,City,State,Country,Remarks\r\n";
        text.reserve(500000 * 56);
        for (int i = 0; i < RxContactCount; ++i)
            text += QByteArray::number(2000000 + i) + ",DL" + QByteArray::number(i % 99999) + ",Operator " + QByteArray::number(i)
                    + ",Some Town,State,Country,Remark\r\n";
        f.write(text);
        f.close();
        lst = dir.filePath(QStringLiteral("all.LST"));
        csv::ExportToFileList(source->cur, lst, csv::InitDefaultFileNames(), {}, kCp);
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_DmrIdListOf500000Lines(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st) {
        csv::ImportRun run(0, kCp);
        run.reset();
        csv::ImportFromFile(run, *f.target, csv::CSVDMRIDList, f.ids);
        if (!run.stage.flags[csv::CSVDMRIDList]) st.SkipWithError("not read");
        csv::SetAllImportData(*f.target, run);
    }
}
BENCHMARK(BM_DmrIdListOf500000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 21 files at capacity: 4002 channels, 500,000 DMR IDs, every zone with 250 members ...
void BM_ListOfFilesAtCapacity(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st) {
        csv::ImportRun run(0, kCp);
        run.reset();
        if (csv::ImportFromFileList(run, *f.target, f.lst).status != csv::ListFileResult::Done || !run.issues.empty())
            st.SkipWithError("not read");
        csv::SetAllImportData(*f.target, run);
    }
}
BENCHMARK(BM_ListOfFilesAtCapacity)->Unit(benchmark::kMillisecond)->Iterations(3);

// The resolution of a whole run read once: copies into the codeplug and every reference
// rebuilt by name.
void BM_ResolutionOfAllLists(benchmark::State& st)
{
    auto& f = fx();
    csv::ImportRun run(0, kCp);
    run.reset();
    csv::ImportFromFileList(run, *f.target, f.lst);
    for (auto _ : st) csv::SetAllImportData(*f.target, run);
}
BENCHMARK(BM_ResolutionOfAllLists)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
