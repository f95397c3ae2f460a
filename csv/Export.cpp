/*
 * Writes lists as CSV files through QSaveFile, so a target is only replaced when commit()
 * succeeds. ExportToFile streams one list through CsvOut, then flushes and commits, or cancels and
 * reports the device's reason. ExportToFileList writes the .LST lines through CsvTextWriter,
 * exports every entry into the .LST file's folder, and commits the .LST file last.
 */
#include "csv/Export.h"
#include "csv/CsvLine.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace velmo::csv {

QString ExportError::message() const
{
    return QStringLiteral("ExportToFileError---") + QString::number(list) + QStringLiteral("--") + path;
}

std::optional<ExportError> ExportToFile(const Codeplug& cp, int list, const QString& path, const CsvOptions& o,
                                      int codePage)
{
    const int capacity = GetCSVListCapacity(list);
    // A negative capacity marks an unknown list index, so no file is opened.
    if (capacity < 0) return ExportError{list, path, QStringLiteral("no such list")};
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return ExportError{list, path, f.errorString()};
    CsvTexts texts;
    CsvOut out(&f, codePage);
    WriteExportList(out, cp, list, o, texts);
    if (!out.flush()) {
        // The reason is read before cancelWriting() discards the temporary file.
        const QString reason = f.errorString();
        f.cancelWriting();
        return ExportError{list, path, reason};
    }
    if (!f.commit()) return ExportError{list, path, f.errorString()};
    return {};
}

QString GetFileFolder(const QString& path) { return QFileInfo(path).path(); }

ExportListResult ExportToFileList(const Codeplug& cp, const QString& lstPath, const std::vector<ListFileEntry>& table,
                                  const CsvOptions& o, int codePage)
{
    ExportListResult r;
    QSaveFile lst(lstPath);
    if (!lst.open(QIODevice::WriteOnly)) {
        r.listFileReason = lst.errorString();
        return r;
    }
    CsvTextWriter w(lst, codePage);
    bool ok = w.writeLine(QString::number(table.size()));
    for (const ListFileEntry& e : table) {
        // An entry for list 2 named a.csv becomes 2,"a.csv".
        QString line = QString::number(e.list) + QLatin1Char(',');
        AppendCsvCell(line, true, e.fileName);
        // After a failed write, later lines are skipped, but the entries are still exported below.
        if (ok) ok = w.writeLine(line);
    }
    const QDir folder(GetFileFolder(lstPath));
    // Each entry is exported even when the .LST writing failed, and each failure is collected.
    for (const ListFileEntry& e : table)
        if (auto err = ExportToFile(cp, e.list, folder.filePath(e.fileName), o, codePage)) r.failures.push_back(*err);
    if (!ok || !w.flush()) {
        r.listFileReason = lst.errorString();
        lst.cancelWriting();
        return r;
    }
    r.listFileWritten = lst.commit();
    if (!r.listFileWritten) r.listFileReason = lst.errorString();
    return r;
}

} // namespace velmo::csv
