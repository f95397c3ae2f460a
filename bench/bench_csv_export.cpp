// CSV export of every list of a full codeplug (500,000 named contacts), next to a plain
// write of the same bytes. Run from the build folder, where the language files are.
#include "bench/BesideFloor.h"
#include "csv/Export.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include "tests/support/FullCodeplug.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace velmo;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = Workspace::create();
    csv::CsvOptions options;
    std::map<int, QByteArray> written;   // the bytes of each list's file
    Fixture()
    {
        InitAllData(*ws);
        fixtures::FillFullCodeplug(ws->cur);
        options.SameName = 1;
        options.InitExt = {1, 1, 1, 1, 1};
    }
    QString path(int list) const { return dir.path() + QStringLiteral("/%1.CSV").arg(list); }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_ExportList(benchmark::State& st)
{
    auto& f = fx();
    const int list = int(st.range(0));
    for (auto _ : st)
        if (csv::ExportToFile(f.ws->cur, list, f.path(list), f.options, 1252)) st.SkipWithError("export failed");
    QFile in(f.path(list));
    in.open(QIODevice::ReadOnly);
    f.written[list] = in.readAll();
    st.counters["bytes"] = double(f.written[list].size());
}
BENCHMARK(BM_ExportList)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);

// The same bytes written through the same temporary-file-and-rename path.
void BM_PlainWriteSameBytes(benchmark::State& st)
{
    auto& f = fx();
    const int list = int(st.range(0));
    const QByteArray data = f.written.count(list) ? f.written[list] : QByteArray();
    const QString p = f.dir.path() + QStringLiteral("/plain.bin");
    for (auto _ : st) {
        QSaveFile out(p);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.commit();
    }
    st.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_PlainWriteSameBytes)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);

// Export All (the list of files and the 21 lists) and, in the same round, its floor: the
// same 22 files' bytes through temporary files and renames. The counters give the floor's
// time and the ratio of the two, so a loaded machine slows both alike.
void BM_ExportAllBesideWrite(benchmark::State& st)
{
    auto& f = fx();
    const QDir out(f.dir.filePath(QStringLiteral("all")));
    out.mkpath(QStringLiteral("."));
    const QString lst = out.filePath(QStringLiteral("all.LST"));
    const auto table = csv::InitDefaultFileNames();
    auto exportAll = [&] { return csv::ExportToFileList(f.ws->cur, lst, table, f.options, 1252).ok(); };
    if (!exportAll()) {
        st.SkipWithError("export failed");
        return;
    }
    const QDir plainOut(f.dir.filePath(QStringLiteral("plain")));
    plainOut.mkpath(QStringLiteral("."));
    std::vector<std::pair<QString, QByteArray>> files;   // the floor's path and bytes of each file
    QStringList names{QStringLiteral("all.LST")};
    for (const auto& e : table) names << e.fileName;
    for (const QString& name : names) {
        QFile in(out.filePath(name));
        in.open(QIODevice::ReadOnly);
        files.emplace_back(plainOut.filePath(name), in.readAll());
    }
    double bytes = 0;
    for (const auto& file : files) bytes += double(file.second.size());
    bench::SideBySide(st, exportAll, [&] {
        for (const auto& [path, data] : files) {
            QSaveFile plain(path);
            plain.open(QIODevice::WriteOnly);
            plain.write(data);
            plain.commit();
        }
    });
    st.counters["files"] = double(files.size());
    st.counters["bytes"] = bytes;
}
BENCHMARK(BM_ExportAllBesideWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
