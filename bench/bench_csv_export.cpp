// CSV export of every list of a full codeplug (500,000 named contacts), next to a plain
// write of the same bytes. Run from the build folder, where the language files are.
#include "csv/Export.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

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

} // namespace
