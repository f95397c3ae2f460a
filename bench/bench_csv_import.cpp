// CSV import: a downloaded DMR ID list of 500,000 lines, every list of a full codeplug
// through the list of files, and the resolution of the references alone. Run from the
// build folder, where the language files are.
#include "bench/BesideFloor.h"
#include "csv/Export.h"
#include "csv/Import.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

// ---------------------------------------------------------------- beside the floor

// The floor of reading a list file: the file read into one buffer, every record split
// into its cells (slices of the buffer; commas inside quotes stay in the cell, CR or LF
// outside them ends the record) and decoded from the code page into one buffer kept from
// record to record (plain ASCII widened, as any reader would).
std::size_t readSplitDecode(const QString& path, int codePage)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return 0;
    QByteArray bytes(in.size(), Qt::Uninitialized);
    in.read(bytes.data(), bytes.size());
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    std::vector<std::pair<qsizetype, qsizetype>> cells;
    cells.reserve(256);
    QString text;
    std::size_t total = 0;
    auto record = [&](qsizetype from, qsizetype to) {
        const qsizetype len = to - from;
        unsigned char high = 0;
        for (qsizetype i = from; i < to; ++i) high |= static_cast<unsigned char>(p[i]);
        if (high >= 0x80) {
            text = codepage::fromAnsi(QByteArray(p + from, len), codePage);
        } else {
            if (text.size() < len) text.resize(len);
            char16_t* out = reinterpret_cast<char16_t*>(text.data());
            for (qsizetype i = 0; i < len; ++i) out[i] = char16_t(static_cast<unsigned char>(p[from + i]));
        }
        total += cells.size();
        benchmark::DoNotOptimize(text.constData());
        benchmark::DoNotOptimize(cells.data());
        cells.clear();
    };
    qsizetype recStart = 0, start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == ',') {
            cells.emplace_back(start - recStart, i - start);
            start = i + 1;
        } else if (c == '\r' || c == '\n') {
            cells.emplace_back(start - recStart, i - start);
            record(recStart, i);
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            recStart = start = i + 1;
        }
    }
    if (recStart < n) {
        cells.emplace_back(start - recStart, n - start);
        record(recStart, n);
    }
    return total;
}

void BM_DmrIdListBesideFloor(benchmark::State& st)
{
    auto& f = fx();
    bench::SideBySide(
        st,
        [&] {
            csv::ImportRun run(0, kCp);
            run.reset();
            csv::ImportFromFile(run, *f.target, csv::CSVDMRIDList, f.ids);
            if (!run.stage.flags[csv::CSVDMRIDList]) return false;
            csv::SetAllImportData(*f.target, run);
            return true;
        },
        [&] { benchmark::DoNotOptimize(readSplitDecode(f.ids, kCp)); });
}
BENCHMARK(BM_DmrIdListBesideFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of the list of files: the .LST file and every file it names.
void BM_ListOfFilesBesideFloor(benchmark::State& st)
{
    auto& f = fx();
    csv::ListFileResult r;
    const std::vector<csv::ListFileEntry> files = csv::ReadListFile(f.lst, kCp, r);
    bench::SideBySide(
        st,
        [&] {
            csv::ImportRun run(0, kCp);
            run.reset();
            if (csv::ImportFromFileList(run, *f.target, f.lst).status != csv::ListFileResult::Done || !run.issues.empty())
                return false;
            csv::SetAllImportData(*f.target, run);
            return true;
        },
        [&] {
            std::size_t cells = readSplitDecode(f.lst, kCp);
            for (const csv::ListFileEntry& e : files) cells += readSplitDecode(e.fileName, kCp);
            benchmark::DoNotOptimize(cells);
        });
}
BENCHMARK(BM_ListOfFilesBesideFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
