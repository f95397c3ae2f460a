// libFuzzer target for the CSV readers: the line reader with the splitter of every list,
// and the field reader of the list of files and the downloaded contact lists.
//
// Build as fuzz_rdt.cpp says, with this file:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. $(pkg-config --cflags Qt6Core) \
//     fuzz/fuzz_csv.cpp build-fuzz/libvelmo_core.a $(pkg-config --libs Qt6Core) -lsqlite3 -o build-fuzz/fuzz_csv
//   build-fuzz/fuzz_csv -max_total_time=60
#include "csv/Catalogue.h"
#include "csv/CsvLine.h"
#include <QBuffer>
#include <cstddef>
#include <cstdint>

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // First byte: the list and the code page.
    const int list = data[0] % csv::CSVListCount;
    const int codePage = (data[0] & 0x80) ? 936 : 1252;
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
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
    return 0;
}
