#pragma once
// Writing list files: one list into one CSV file, or every list of a list-of-files table
// into the folder of a .LST file that names them. Each file is written to a temporary file
// and renamed, so a failed export leaves an existing file as it was.
#include "csv/Catalogue.h"
#include "csv/Columns.h"
#include "model/Codeplug.h"
#include <QString>
#include <optional>
#include <vector>

namespace velmo::csv {

struct ExportError {
    int list = 0;
    QString path;
    QString reason;    // the system's reason
    // "ExportToFileError---<list>--<path>"
    QString message() const;
};

// nullopt when the file was written.
std::optional<ExportError> ExportToFile(const Codeplug& cp, int list, const QString& path, const CsvOptions& o,
                                      int codePage);

struct ExportListResult {
    bool listFileWritten = false;
    QString listFileReason;              // why the .LST file could not be written
    std::vector<ExportError> failures;   // lists that could not be written
    bool ok() const { return listFileWritten && failures.empty(); }
};
inline constexpr const char* ExportListFailureText = "ExportToFileListError";

// Writes the .LST file (the entry count, then one line per entry: list index, a comma and
// the file name in quotes) and exports every entry into the .LST file's folder. A list
// that fails does not stop the others.
ExportListResult ExportToFileList(const Codeplug& cp, const QString& lstPath, const std::vector<ListFileEntry>& table,
                                  const CsvOptions& o, int codePage);

// The folder of a path.
QString GetFileFolder(const QString& path);

} // namespace velmo::csv
