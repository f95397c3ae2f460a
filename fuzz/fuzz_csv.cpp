// libFuzzer target for the CSV readers: the line reader with the splitter of every list,
// the field reader, and the import of every list as Tools > Import runs it (under the
// shipped English texts, so headers map), of downloaded contact lists (.cgi) and of a
// list of files (.LST). After an import the codeplug must save, and the saved file must
// reopen and save to the same bytes.
//
// The first byte picks the reader: its value modulo 23 is a list (0-20), 21 a .cgi file
// of the DMR ID list, 22 a .LST file; the top bit the code page (936, else 1252). Seeds:
// fuzz/seeds/csv, the project's own exports (see the test SaveReopen.WritesFuzzSeeds).
// Run briefly by the test FuzzCsv, longer by scripts/fuzz.sh.
#include "csv/Catalogue.h"
#include "csv/CsvLine.h"
#include "csv/Import.h"
#include "fuzz/FuzzSupport.h"
#include <QBuffer>
#include <QFile>
#include <cstddef>
#include <cstdint>

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    static QTemporaryDir dir;
    Workspace& ws = fuzz::MainWorkspace();
    const int kind = data[0] % (csv::CSVListCount + 2);
    const int list = kind < csv::CSVListCount ? kind : csv::CSVDMRIDList;
    const int codePage = (data[0] & 0x80) ? 936 : 1252;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    csv::CsvLineReader lines(in, codePage);
    QString line;
    for (auto st = lines.next(line); st != csv::CsvLineReader::End; st = lines.next(line)) {
        const csv::CsvSplit s = csv::SplitCsvLine(line, list);
        if (s.cells.size() > csv::MaxCsvCells) __builtin_trap();
        if (st == csv::CsvLineReader::UnclosedQuote) break;
    }
    in.seek(0);
    csv::CsvFieldReader fields(in, codePage);
    QString f;
    while (fields.next(f)) {}

    const QString name = kind == csv::CSVListCount + 1 ? QStringLiteral("lists.LST")
                         : kind == csv::CSVListCount   ? QStringLiteral("contacts.cgi")
                                                       : csv::CsvDefaultFileName(list);
    const QString path = dir.filePath(name);
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return 0;
    }
    csv::ImportRun run(0, codePage);
    if (kind == csv::CSVListCount + 1) {
        if (csv::ImportFromFileList(run, ws, path).status != csv::ListFileResult::Done) return 0;
    } else if (csv::ImportFromFile(run, ws, list, path) == csv::ReadResult::Refused) {
        return 0;
    }
    csv::SetAllImportData(ws, run);
    fuzz::CheckSaveReopenSave();
    return 0;
}
