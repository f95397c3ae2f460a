#include "csv/Import.h"
#include "csv/CsvLine.h"
#include "csv/IdRows.h"
#include "model/DefaultChannel.h"
#include "model/Defaults.h"
#include "model/FixedText.h"
#include "model/GridRows.h"
#include "model/ListChecks.h"
#include "model/Lookups.h"
#include "platform/Lang.h"
#include "storage/stream/RdtStream.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <unordered_map>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmo::csv {

// ---------------------------------------------------------------- header map

int ColumnMapSize(int list, int sameName)
{
    CsvOptions o;
    o.SameName = sameName;
    o.InitExt.fill(1);
    int n = 0;
    for (const ColumnInfo& c : CsvColumns(list))
        if (ColumnWritten(c.when, list, o)) ++n;
    return list == CSVChannel ? n + 1 : n;
}

namespace {

struct CaptionNo {
    QString text;
    int no;
};

// The captions of a list in the order they are tried.
std::vector<CaptionNo> importCaptions(int list, CsvTexts& t, bool oldGCall = false)
{
    std::vector<CaptionNo> out;
    if (list == CSVReceiveGroupCallList && oldGCall) {
        // One member per column: "Member1" or "Member 1", and its DMR ID column.
        out.push_back({t.other(11500), 0});
        out.push_back({t.other(11501), 1});
        const QString m = t.other(11516), id = QLatin1Char(' ') + t.other(20510);
        for (int n = 1; n <= 14; ++n) {
            const QString k = QString::number(n);
            out.push_back({m + k, n + 1});
            out.push_back({m + QLatin1Char(' ') + k, n + 1});
            out.push_back({m + k + id, n + 15});
            out.push_back({m + QLatin1Char(' ') + k + id, n + 15});
        }
        return out;
    }
    if (list == CSVContact || list == CSVDMRIDList) {
        // Files of other programs may carry either the language captions or the English ones.
        static const int keys[] = {10500, 10501, 10506, 10503, 10504, 10507, 10508, 10509, 10505, 10502};
        for (int no = 0; no < 10; ++no) out.push_back({t.other(keys[no]), no});
    }
    std::vector<ColumnInfo> cols = CsvColumns(list);
    std::stable_sort(cols.begin(), cols.end(), [](const ColumnInfo& a, const ColumnInfo& b) { return a.importNo < b.importNo; });
    for (const ColumnInfo& c : cols)
        if (c.importNo >= 0) out.push_back({c.caption.text(t), c.importNo});
    return out;
}

} // namespace

int GetImportColumnNo(int list, const QString& cell, CsvTexts& t)
{
    const QString s = TrimNull(cell);
    for (const CaptionNo& c : importCaptions(list, t))
        if (c.text == s) return c.no;
    return -1;
}

bool MapHeaderCells(int list, const std::vector<QString>& cells, int sameName, CsvTexts& t, ColumnMap& map,
                    bool oldGCallLayout)
{
    const bool oldGCall = list == CSVReceiveGroupCallList && oldGCallLayout;
    map.entries.assign(std::size_t(oldGCall ? (sameName > 0 ? 30 : 16) : std::max(0, ColumnMapSize(list, sameName))), -1);
    map.sevenField = false;
    const std::vector<CaptionNo> caps = importCaptions(list, t, oldGCall);
    const std::size_t n = std::min(cells.size(), map.entries.size());
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const QString s = TrimNull(cells[i]);
        for (const CaptionNo& c : caps)
            if (c.text == s) {
                map.entries[i] = c.no;
                break;
            }
        if (map.entries[i] > 0) any = true;
    }
    if (any) return true;
    if (list == CSVDMRIDList && cells.size() == 7) {
        for (int i = 0; i < 7; ++i) map.entries[std::size_t(i)] = i + 1;
        map.sevenField = true;
        return true;
    }
    return false;
}

long GetImportRecordNo(int list, QStringView cell)
{
    const QStringView s = TrimNullView(cell);
    if (list == CSVOneKey) {
        for (int n = 1; n <= 18; ++n)
            if (s == GetHotKeyName(n)) return n;
        return -1;
    }
    double d = 0;
    if (!IsCsvNumber(s, &d) || d > GetCSVListCapacity(list)) return -1;
    const double r = std::nearbyint(d);
    return r < 1 ? -1 : long(r);
}

// ---------------------------------------------------------------- the run

QString ImportIssue::message() const
{
    QString s = QStringLiteral("ImportFromFileError---%1--%2").arg(list).arg(path);
    if (line > 0) s += QStringLiteral("\nline %1").arg(line);
    if (column > 0) s += QStringLiteral(", column %1").arg(column);
    if (!reason.isEmpty()) s += QLatin1Char('\n') + reason;
    return s;
}

void ImportRun::reset()
{
    ResetImportAll(stage);
    issues.clear();
    fitted.clear();
    conflicts = ConflictState{};
}

std::vector<int> ImportRun::leftOut() const
{
    std::vector<int> out;
    for (const ImportIssue& i : issues)
        if (i.listLeftOut && IsCSVList(i.list) && std::find(out.begin(), out.end(), i.list) == out.end()
            && !stage.flags[std::size_t(i.list)])
            out.push_back(i.list);
    return out;
}

namespace {

// One file being read.
class FileReader {
public:
    FileReader(ImportRun& run, const Workspace& ws, int list, const QString& path)
        : run_(run), ws_(ws), list_(list), path_(path), cap_(GetCSVListCapacity(list)), set_{run.texts, run.SameName},
          conflicts_(list)
    {
    }

    ReadResult read();

private:
    void fail(const QString& reason, long line = 0, int column = 0)
    {
        run_.stage.flags[std::size_t(list_)] = false;
        run_.issues.push_back({list_, path_, line, column, reason, true});
        failed_ = true;
    }
    void step()
    {
        if (run_.progress) run_.progress->Next();
    }
    bool header(const std::vector<QString>& cells, long line, const QString& text);
    // The record a row stores into: its number cell, else its row number.
    long recordOf(const CsvCells& cells, long row) const;
    bool importRecord(CsvCells& cells, long row, long line);
    static QString unreadCell(QStringView cell)
    {
        return QStringLiteral("the cell \"%1\" cannot be read").arg(cell.left(40).toString());
    }
    // The DMR ID list's rows go to helper threads while they come in rising order.
    void startRows(qint64 fileSize);
    // False when a helper refused a cell: the file fails there.
    bool closeRows();
    // Conflicts of one row; false when the run is refused (the row is not stored).
    bool checkConflicts(CsvCells& cells, long record);
    void readCsv(QFile& f);
    void readCgi(QFile& f);
    void readSevenField(QFile& f, long row);

    ImportRun& run_;
    const Workspace& ws_;
    int list_;
    QString path_;
    long cap_;
    SetContext set_;
    ColumnMap map_;
    bool failed_ = false;
    bool refused_ = false;
    ConflictIndex conflicts_;
    // The DMR ID list is written in rising order as its rows come: a chunk is filled once,
    // without a blank pass before the cells. Closed before the list is reset or read.
    std::optional<SharedSlots<ContactData>::InOrder> ids_;
    std::optional<IdRowStore> rows_;   // the list's rows on helpers; ids_ takes over once it is closed
    bool rowsByPlace_ = false;         // rows_'s rows are numbered by their place: no number column
    std::size_t rowsIssuesFrom_ = 0;   // the run's issues before rows_ began
    void resetList()
    {
        rows_.reset();
        ids_.reset();
        ResetImportList(run_.stage, ws_, list_);
    }
    ContactData& idSlot(std::size_t i)
    {
        if (!ids_) ids_.emplace(run_.stage.rxContacts);
        const bool first = ids_->unwritten(i);
        ContactData& r = (*ids_)[i];
        if (first) {
            r = ContactData{};
            BlankContactSlot(r, i);
        }
        return r;
    }
};

ReadResult FileReader::read()
{
    if (cap_ < 0) {
        run_.issues.push_back({list_, path_, 0, 0, QStringLiteral("not a list"), true});
        return ReadResult::Read;
    }
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(f.errorString());
        return ReadResult::Read;
    }
    run_.stage.flags[std::size_t(list_)] = false;
    if (path_.endsWith(QLatin1String(".cgi")))
        readCgi(f);
    else
        readCsv(f);
    if (refused_) {
        run_.stage.flags[std::size_t(list_)] = false;
        return ReadResult::Refused;
    }
    return ReadResult::Read;
}

bool FileReader::header(const std::vector<QString>& cells, long line, const QString& text)
{
    set_.oldGCallLayout = list_ == CSVReceiveGroupCallList && IsOldGCallCSV(text, run_.texts.other(11515));
    if (!MapHeaderCells(list_, cells, run_.SameName, run_.texts, map_, set_.oldGCallLayout)) {
        fail(QStringLiteral("the header names no column of this list"), line);
        return false;
    }
    run_.stage.flags[std::size_t(list_)] = true;
    resetList();
    return true;
}

bool FileReader::checkConflicts(CsvCells& cells, long record)
{
    ConflictState& st = run_.conflicts;
    const std::size_t n = std::min(cells.size(), map_.entries.size());
    auto ask = [&](int prompt, bool otherwise) { return run_.ask ? run_.ask(prompt) : otherwise; };
    for (std::size_t i = 0; i < n; ++i) {
        const int col = map_.entries[i];
        if (col < 0) continue;
        const int kind = conflicts_.check(st, run_.stage, record, col, cells[i], run_.texts, run_.SameName);
        if (kind == StopConflict) {
            if (st.stopShown) continue;
            ask(1, true);
            st.stopShown = true;
            return false;
        }
        if (kind != NameConflict) continue;
        if (!st.asked) {
            st.asked = true;
            if (!ask(2, true)) return false;
            st.renameMode = ask(3, false) ? 1 : 2;
        }
        if (st.renameMode != 1) continue;
        // A channel is renamed in its name cell.
        std::size_t at = i;
        QString text = cells[i].toString();
        if (list_ == CSVChannel) {
            text = st.chName;
            at = n;
            for (std::size_t j = 0; j < n; ++j)
                if (map_.entries[j] == 1) at = j;   // the last name cell is the one stored
        }
        const QString renamed = conflicts_.rename(text);
        st.renamed = st.renamed || renamed != text;
        if (at < n) cells.replace(at, renamed);
        if (list_ == CSVChannel) st.chName = renamed;
    }
    return true;
}

long FileReader::recordOf(const CsvCells& cells, long row) const
{
    const std::size_t n = std::min(cells.size(), map_.entries.size());
    for (std::size_t i = 0; i < n; ++i)
        if (map_.entries[i] == 0) {
            const long record = GetImportRecordNo(list_, cells[i]);
            return record < 0 ? row : record;
        }
    return row;
}

void FileReader::startRows(qint64 fileSize)
{
    // Worth a helper for a list of some 100,000 rows and more.
    constexpr qint64 BytesPerPiece = 1 << 20;
    const std::size_t helpers = TaskTeam::helpersFor(std::size_t(fileSize / BytesPerPiece), 2);
    if (helpers == 0 || !CacheContactTexts(set_)) return;
    rowsIssuesFrom_ = run_.issues.size();
    rowsByPlace_ = std::find(map_.entries.begin(), map_.entries.end(), 0) == map_.entries.end();
    rows_.emplace(run_.stage.rxContacts, map_.entries, set_, helpers);
}

bool FileReader::closeRows()
{
    const IdRowsEnd end = rows_->close();
    rows_.reset();
    // The helpers' notes of rows with too many cells, among this reader's notes in line
    // order (on one line, a quote never closed is told first).
    auto& issues = run_.issues;
    for (const OverflowNote& o : end.overflows) issues.push_back({list_, path_, o.line, MaxCsvCells, o.message, false});
    const auto from = issues.begin() + std::ptrdiff_t(rowsIssuesFrom_);
    std::stable_sort(from, issues.end(), [](const ImportIssue& a, const ImportIssue& b) { return a.line < b.line; });
    if (!end.refused) return true;
    // Reading row by row stops at the refused cell: the notes of the rows read after it go.
    const RefusedCell& r = *end.refused;
    issues.erase(std::remove_if(from, issues.end(), [&](const ImportIssue& i) { return i.line > r.line; }), issues.end());
    fail(unreadCell(r.text), r.line, r.column);
    return false;
}

bool FileReader::importRecord(CsvCells& cells, long row, long line)
{
    const std::size_t n = std::min(cells.size(), map_.entries.size());
    const long record = recordOf(cells, row);
    if (list_ != CSVDMRIDList) {
        if (!checkConflicts(cells, record)) {
            refused_ = true;
            return false;
        }
        conflicts_.forget(run_.stage, record);
    }
    ContactData* id = nullptr;   // the DMR ID list's slot, once a cell is stored
    for (std::size_t i = 0; i < n; ++i) {
        const int col = map_.entries[i];
        if (col <= 0) continue;
        bool ok;
        if (list_ == CSVDMRIDList) {
            if (!id && record >= 1 && std::size_t(record) <= run_.stage.rxContacts.size()) id = &idSlot(std::size_t(record - 1));
            ok = id && SetContactCell(set_, *id, col, cells[i]);
        } else {
            ok = SetImportDataByCell(set_, run_.stage, list_, record, col, cells[i]);
        }
        if (!ok) {
            fail(record > cap_ ? QStringLiteral("record %1 is beyond the list's %2 entries").arg(record).arg(cap_)
                               : unreadCell(cells[i]),
                 line, int(i + 1));
            return false;
        }
    }
    if (list_ != CSVDMRIDList) conflicts_.remember(run_.stage, record);
    return true;
}

void FileReader::readCsv(QFile& f)
{
    CsvLineReader in(f, run_.codePage);
    QByteArrayView bytes;
    QStringView line;
    CsvCells cells;
    long row = 0, beyond = 0;
    for (;;) {
        if (rows_ && rows_->refused() && !closeRows()) return;
        bool plain = false;
        const auto st = in.nextRecord(bytes, plain);
        if (st == CsvLineReader::End) break;
        // A row numbered by its place whose bytes are its text goes to the helpers whole:
        // they split it too.
        if (rows_ && rowsByPlace_ && plain && row > 0 && row <= cap_ && !bytes.isEmpty()) {
            if (rows_->add(std::size_t(row), in.lineNumber(), bytes)) {
                step();
                ++row;
                continue;
            }
            if (!closeRows()) return;   // the rest row by row
        }
        line = in.decode(bytes);
        if (line.isEmpty()) continue;
        if (row > cap_) {
            ++beyond;   // counted for the closing note, not read
            continue;
        }
        SplitCsvCells(line, list_, cells);
        // An over-long first line, or one holding a line feed: a DMR ID list whose lines
        // end in a line feed alone, read whole as its first record.
        if (row == 0 && (cells.sevenField || (list_ == CSVDMRIDList && line.contains(QLatin1Char('\n'))))) {
            run_.stage.flags[std::size_t(list_)] = true;
            resetList();
            readSevenField(f, 1);
            return;
        }
        if (st == CsvLineReader::UnclosedQuote)
            run_.issues.push_back({list_, path_, in.lineNumber(), 0,
                                   QStringLiteral("a quote opened on this line is never closed; the line was read on its own"), false});
        const bool blank = cells.blank();
        if (rows_ && !blank) {
            // Its text to the helpers, which note too many cells themselves.
            const long record = recordOf(cells, row);
            if (record >= 1 && record <= cap_ && rows_->add(std::size_t(record), in.lineNumber(), line)) {
                step();
                ++row;
                continue;
            }
            if (!closeRows()) return;   // the rest row by row
        }
        if (cells.overflow)
            run_.issues.push_back({list_, path_, in.lineNumber(), MaxCsvCells, CsvOverflowMessage(line.left(80).toString()), false});
        if (row == 0) {
            if (!header(cells.toStrings(), in.lineNumber(), line.toString())) return;
            row = 1;
            if (map_.sevenField) {
                // Seven unknown captions: the first line is data of the fixed layout.
                if (!importRecord(cells, row, in.lineNumber())) return;
                step();
                row = 2;
            }
            if (list_ == CSVDMRIDList) startRows(f.size());
            continue;
        }
        if (!blank && !importRecord(cells, row, in.lineNumber())) return;
        step();
        ++row;
    }
    if (rows_ && !closeRows()) return;
    if (row == 0) {
        fail(QStringLiteral("the file holds no header"));
        return;
    }
    if (beyond > 0)
        run_.issues.push_back({list_, path_, 0, 0,
                               QStringLiteral("%1 rows beyond the list's %2 entries were not read").arg(beyond).arg(cap_), false});
}

void FileReader::readCgi(QFile& f)
{
    CsvFieldReader in(f, run_.codePage);
    const QString tag = QStringLiteral("<br/>");
    std::vector<QString> cells;
    long row = 0;
    QString field;
    auto record = [&]() {
        if (row == 0) {
            QStringList text;
            for (const QString& c : cells) text << c;
            if (!header(cells, 0, text.join(QLatin1Char(',')))) return false;
            if (map_.sevenField) {
                readSevenField(f, 1);
                return false;
            }
            return true;
        }
        if (row > cap_) return true;
        CsvCells own;
        own.assign(cells);
        if (!importRecord(own, row, 0)) return false;
        step();
        return true;
    };
    while (in.next(field)) {
        const qsizetype at = field.indexOf(tag);
        if (at < 0) {
            cells.push_back(field);
            if (cells.size() >= std::size_t(MaxCsvCells)) {
                fail(QStringLiteral("a record of more than %1 fields").arg(MaxCsvCells));
                return;
            }
            continue;
        }
        cells.push_back(field.left(at));
        if (!record()) return;
        QString rest = field.mid(at + tag.size());
        const qsizetype next = rest.indexOf(tag);
        if (next >= 0) rest.truncate(next);
        cells.assign(1, rest);
        ++row;
    }
    // The end of the file ends the last record.
    const bool content = std::any_of(cells.begin(), cells.end(), [](const QString& c) { return !TrimNull(c).isEmpty(); });
    if (content) {
        if (!record()) return;
        ++row;
    }
    if (row == 0) fail(QStringLiteral("the file holds no header"));
}

void FileReader::readSevenField(QFile& f, long row)
{
    if (!f.seek(0)) {
        fail(f.errorString());
        return;
    }
    CsvFieldReader in(f, run_.codePage);
    map_.entries.assign(7, 0);
    for (int i = 0; i < 7; ++i) map_.entries[std::size_t(i)] = i + 1;
    QString carried;
    std::vector<QString> fields(7);
    for (;;) {
        int k = 0;
        if (!carried.isEmpty()) {
            fields[0] = carried;
            carried.clear();
            k = 1;
        }
        bool end = false;
        for (; k < 7; ++k)
            if (!in.next(fields[std::size_t(k)])) {
                end = true;
                break;
            }
        if (end && k == 0) break;
        for (int i = k; i < 7; ++i) fields[std::size_t(i)].clear();
        if (!end) {
            QString& last = fields[6];
            const qsizetype lf = last.indexOf(QLatin1Char('\n'));
            if (lf >= 0) {
                carried = last.mid(lf + 1);
                last.truncate(lf);
            } else {
                // Extra fields up to the one holding the line end are dropped; the end of
                // the file ends the record too.
                QString extra;
                while (in.next(extra)) {
                    const qsizetype e = extra.indexOf(QLatin1Char('\n'));
                    if (e >= 0) {
                        carried = extra.mid(e + 1);
                        break;
                    }
                }
            }
        }
        const bool blank = std::all_of(fields.begin(), fields.end(), [](const QString& c) { return TrimNull(c).isEmpty(); });
        if (!blank) {
            if (row > cap_) {
                fail(QStringLiteral("more than %1 records").arg(cap_));
                return;
            }
            for (int i = 0; i < 7; ++i)
                if (!SetImportDataByCell(set_, run_.stage, list_, row, i + 1, fields[std::size_t(i)])) {
                    fail(QStringLiteral("the field \"%1\" cannot be read").arg(fields[std::size_t(i)].left(40)), 0, i + 1);
                    return;
                }
        }
        step();
        ++row;
        if (end) break;
    }
}

} // namespace

ReadResult ImportFromFile(ImportRun& run, const Workspace& ws, int list, const QString& path)
{
    try {
        FileReader r(run, ws, list, path);
        return r.read();
    } catch (const std::bad_alloc&) {
        if (list >= 0 && list < CSVListCount) run.stage.flags[std::size_t(list)] = false;
        run.outOfMemory = true;
        return ReadResult::Refused;
    }
}

// ---------------------------------------------------------------- list of files

std::vector<ListFileEntry> ReadListFile(const QString& lstPath, int codePage, ListFileResult& result)
{
    std::vector<ListFileEntry> out;
    result = {};
    QFile f(lstPath);
    if (!f.open(QIODevice::ReadOnly)) {
        result = {ListFileResult::Failed, f.errorString()};
        return out;
    }
    CsvFieldReader in(f, codePage);
    QString field;
    auto number = [&](long& v) {
        double d = 0;
        if (!in.next(field) || !IsCsvNumber(TrimNull(field), &d) || std::abs(d) > 32767) return false;
        v = long(std::nearbyint(d));
        return true;
    };
    long count = 0;
    if (!number(count)) {
        result = {ListFileResult::Failed, QStringLiteral("the entry count is not a number")};
        return out;
    }
    if (count <= 0) {
        result.status = ListFileResult::NoEntries;
        return out;
    }
    if (count > StagePlan::MaxStages) {
        result = {ListFileResult::Failed, QStringLiteral("more than %1 entries").arg(StagePlan::MaxStages)};
        return out;
    }
    const QString folder = QFileInfo(lstPath).absolutePath();
    for (long i = 0; i < count; ++i) {
        long list = 0;
        if (!number(list) || !in.next(field)) {
            result = {ListFileResult::Failed, QStringLiteral("entry %1 of %2 is missing or not a list number").arg(i + 1).arg(count)};
            out.clear();
            return out;
        }
        QString name = TrimNull(field);
        // A bare name refers to the folder of the list of files.
        if (!name.isEmpty() && QFileInfo(name).isRelative()) name = folder + QLatin1Char('/') + name;
        out.push_back({int(list), name});
    }
    return out;
}

ListFileResult ImportFromFileList(ImportRun& run, const Workspace& ws, const QString& lstPath)
{
    ListFileResult r;
    const std::vector<ListFileEntry> table = ReadListFile(lstPath, run.codePage, r);
    if (r.status != ListFileResult::Done) return r;
    if (run.progress) {
        run.progress->Init();
        for (const ListFileEntry& e : table)
            if (GetCSVListCapacity(e.list) > 0) run.progress->Add(GetCSVListCapacity(e.list));
        run.progress->Start(lang::other(30603));
    }
    for (const ListFileEntry& e : table) {
        const int stage = run.progress ? run.progress->stageIndex() : 0;
        if (ImportFromFile(run, ws, e.list, e.fileName) == ReadResult::Refused) {
            if (run.progress) run.progress->End();
            r.status = ListFileResult::Refused;
            return r;
        }
        if (run.progress && run.progress->stageIndex() == stage && GetCSVListCapacity(e.list) > 0) run.progress->NextStage();
    }
    return r;
}

// ---------------------------------------------------------------- resolution

namespace {

// Name -> indices in list order, built once per run.
// Name lookups of the apply step are std containers: an insert into a QHash of this Qt
// cannot report a failed allocation (it is noexcept and ends the program), and the apply
// step must refuse and put the codeplug back when memory runs out.
struct NameHash {
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};
template <class V>
using NameMap = std::unordered_map<QString, V, NameHash>;

class NameIndex {
public:
    template <class List, class NameOf, class Used>
    void build(const List& list, NameOf nameOf, Used used)
    {
        map_.clear();
        for (int i = 0; i < int(list.size()); ++i)
            if (used(list[std::size_t(i)])) map_[nameOf(list[std::size_t(i)])].push_back(i);
    }
    const std::vector<int>* find(const QString& name) const
    {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }
    int first(const QString& name, int def) const
    {
        const auto* v = find(name);
        return v ? v->front() : def;
    }
    int last(const QString& name, int def) const
    {
        const auto* v = find(name);
        return v ? v->back() : def;
    }

private:
    NameMap<std::vector<int>> map_;
};

template <class R>
int firstUsed(const R& list)
{
    for (int i = 0; i < int(list.size()); ++i)
        if (list[std::size_t(i)].Valid > 0) return i;
    return -1;
}

ChannelName channelRef(const Codeplug& cp, int index)
{
    return {GetCHName(cp, index, QString()), GetCHRxFre(cp, index), GetCHTxFre(cp, index)};
}

// The names and frequencies of the first `count` members.
template <std::size_t N>
void saveMembers(const Codeplug& cp, const Integer (&index)[N], int count, MemberNames& out)
{
    for (int j = 0; j < std::clamp<int>(count, 0, int(N)); ++j) {
        const ChannelName m = channelRef(cp, index[j]);
        out.names.push_back(m.name);
        out.rx.push_back(m.rx);
        out.tx.push_back(m.tx);
    }
}

class ChannelFinder {
public:
    ChannelFinder(const Codeplug& cp, bool sameName) : sameName_(sameName)
    {
        // Walked backwards so that the first channel of a name is the one kept.
        for (int i = ChannelCount - 1; i >= 0; --i) {
            const CHData& c = cp.ChannelDadas[std::size_t(i)];
            if (c.Valid <= 0) continue;
            byName_[c.Name.str()] = i;
            if (sameName_) byFre_[key(c.Name.str(), GetFreStr(c.RX_Fre), GetTxFreStrByCHData(c))] = i;
        }
    }
    // -1 when no used channel matches.
    int find(const ChannelName& r) const
    {
        const NameMap<int>& m = sameName_ ? byFre_ : byName_;
        const auto it = m.find(sameName_ ? key(RTrimNull(r.name), GetFreStr(r.rx), GetFreStr(r.tx)) : RTrimNull(r.name));
        return it == m.end() ? -1 : it->second;
    }
    // Slot usable in the mode: a name, and frequencies in the duplicate-name mode.
    bool usable(const ChannelName& r) const
    {
        if (r.name.isEmpty()) return false;
        return !sameName_ || (r.rx > 0 && r.tx > 0);
    }

private:
    static QString key(const QString& n, const QString& rx, const QString& tx) { return n + QChar(0) + rx + QChar(0) + tx; }
    bool sameName_;
    NameMap<int> byName_, byFre_;
};

// Talk groups by name; call type and DMR ID are checked among the few of one name.
class ContactFinder {
public:
    explicit ContactFinder(const Codeplug& cp) : cp_(cp)
    {
        names_.build(cp.Contacts, [](const ContactData& c) { return c.Name.str(); }, [](const ContactData& c) { return c.Valid >= 1; });
        for (int i = 0; i < TalkGroupCount; ++i)
            if (cp.Contacts[std::size_t(i)].Valid >= 1) {
                first_ = i;
                break;
            }
    }
    long find(const QString& name, long def, bool fallback, Long id, int callType) const
    {
        if (const auto* v = names_.find(RTrimNull(name)))
            for (int i : *v) {
                const ContactData& c = cp_.Contacts[std::size_t(i)];
                if ((callType < 0 || c.Call_Type == callType) && (id <= 0 || c.Code == id)) return i;
            }
        return (fallback && first_ >= 0) ? first_ : def;
    }

private:
    const Codeplug& cp_;
    NameIndex names_;
    int first_ = -1;
};

// A signalling entry the channel refers to: kept when in use, else the first in use, else 0.
template <class R, std::size_t N, class Used>
Integer validRef(const R (&list)[N], Integer ref, Used used)
{
    if (ref >= 0 && std::size_t(ref) < N && used(list[ref])) return ref;
    for (std::size_t i = 0; i < N; ++i)
        if (used(list[i])) return Integer(i);
    return 0;
}

// A 1-based entry number kept when that entry is in use, else 0.
template <class R, std::size_t N, class Used>
Integer validNumber(const R (&list)[N], Integer n, Used used)
{
    return (n >= 1 && std::size_t(n) <= N && used(list[n - 1])) ? n : Integer(0);
}

bool dtmfSet(const DTMFEncCode& d) { return d.Length > 0; }
bool toneUsed(const Tone2Code& t) { return t.Valid > 0; }
bool tone5Used(const Tone5Code& t) { return t.Valid > 0; }

// Members of a receive group list: group-call talk groups by name (and DMR ID in the
// duplicate-name mode), each once.
int resolveGCallMembers(GCallData& g, const ImpGCall& refs, const NameIndex& groups, const Codeplug& cp, bool sameName)
{
    int count = 0;
    for (std::size_t j = 0; j < refs.names.size() && j < std::size_t(GCallMemberCount); ++j) {
        const QString name = RTrimNull(refs.names[j]);
        if (name.isEmpty()) continue;
        const Long id = j < refs.ids.size() ? refs.ids[j] : -1;
        long idx = -1;
        if (const auto* v = groups.find(name))
            for (int i : *v)
                if (!sameName || cp.Contacts[std::size_t(i)].Code == id) {
                    idx = i;
                    break;
                }
        if (idx < 0 || std::find(g.G_Call, g.G_Call + count, Long(idx)) != g.G_Call + count) continue;
        g.G_Call[count++] = Long(idx);
    }
    g.G_Count = Integer(count);
    return count;
}

// ---------------------------------------------------------------- applying a run

// SetAllImportData is three tables: the references of the lists that stay, taken by name
// before their targets change; the imported lists, each replacing the codeplug's as a
// whole; and the references resolved again by name, each when its holder or a list it
// points into was replaced.

using ListSet = std::uint32_t;   // one bit per CSV list

constexpr ListSet Lists(std::initializer_list<int> lists)
{
    ListSet m = 0;
    for (int l : lists) m |= ListSet(1) << l;
    return m;
}

// What the steps share.
struct Apply {
    Apply(Workspace& ws, ImportRun& r)
        : run(r), s(r.stage), cp(ws.cur), rs(cp.RadioSettings), ok(rs.OneKey), opt(rs.Option), alarm(rs.Alarm),
          sameName(r.SameName > 0)
    {
        for (int l = 0; l < CSVListCount; ++l)
            if (s.flags[std::size_t(l)]) imported |= ListSet(1) << l;
    }
    bool was(int list) const { return (imported & (ListSet(1) << list)) != 0; }
    bool any(ListSet lists) const { return (imported & lists) != 0; }
    const ChannelRefs& chRef(int i) const
    {
        return was(CSVChannel) ? s.channels[std::size_t(i)].ref : savedCh[std::size_t(i)];
    }
    // The channels by name (and frequencies in the duplicate-name mode), once they are final.
    const ChannelFinder& finder()
    {
        if (!finder_) finder_.emplace(cp, sameName);
        return *finder_;
    }

    ImportRun& run;
    ImportStaging& s;
    Codeplug& cp;
    RadioSettingsData& rs;
    OneKeyData& ok;
    OptionData& opt;
    AlarmData& alarm;
    const bool sameName;
    ListSet imported = 0;

    std::vector<ChannelRefs> savedCh;
    std::vector<ImpZone> savedZones;
    std::vector<ImpScan> savedScans;
    std::vector<ImpGCall> savedGCalls;
    std::vector<ImpHotKey> savedKeys;
    std::vector<ImpRomaZone> savedRoamZones;

private:
    std::optional<ChannelFinder> finder_;
};

// The lists a channel refers into.
constexpr ListSet ChannelRefLists = Lists({CSVChannel, CSVRadioID, CSVScan, CSVContact, CSVReceiveGroupCallList,
                                           CSVRoamingZone, CSV5ToneEncode, CSV2ToneEncode, CSVDTMFEncode});

// ---- references of the lists that stay

void keepChannelRefs(Apply& a)
{
    a.savedCh.resize(ChannelCount);
    for (int i = 0; i < ChannelCount; ++i) {
        const CHData& c = a.cp.ChannelDadas[std::size_t(i)];
        if (c.Valid <= 0) continue;
        ChannelRefs& r = a.savedCh[std::size_t(i)];
        r.contact = GetContactName(a.cp, c.Call_ID);
        r.contactType = GetContactCallType(a.cp, c.Call_ID);
        r.contactId = GetContactCode(a.cp, c.Call_ID);
        r.person = GetPersonName(a.cp, c.Own_ID);
        r.scan = GetScanName(a.cp, c.ScanList);
        r.gcall = GetGCallNameByNo(a.cp, c.GroupID);
        r.roamZone = GetRomaZoneName(a.cp, c.CurRoamZone, a.run.texts.other(20050));
    }
}

void keepZoneMembers(Apply& a)
{
    a.savedZones.resize(ZoneCount);
    for (int z = 0; z < ZoneCount; ++z) {
        const ZoneData& zd = a.cp.Zones[std::size_t(z)];
        if (zd.Valid <= 0) continue;
        ImpZone& r = a.savedZones[std::size_t(z)];
        saveMembers(a.cp, zd.CH_Index, zd.CH_Count, r.members);
        r.a = channelRef(a.cp, zd.CurWorkCH);
        r.b = channelRef(a.cp, zd.CurWorkCH_Sub);
    }
}

void keepScanMembers(Apply& a)
{
    const Codeplug& cp = a.cp;
    a.savedScans.resize(ScanCount);
    for (int k = 0; k < ScanCount; ++k) {
        const ScanListData& sd = cp.Scans[std::size_t(k)];
        if (sd.Valid <= 0) continue;
        ImpScan& r = a.savedScans[std::size_t(k)];
        saveMembers(cp, sd.CHs.CH_Index, sd.CHs.CH_Count, r.members);
        auto pri = [&](int v) {
            ChannelName m{GetScanPriCHName(cp, v, QString()), -1, -1};
            if (v >= 2) {
                m.rx = GetCHRxFre(cp, v - 2);
                m.tx = GetCHTxFre(cp, v - 2);
            }
            return m;
        };
        r.pri1 = pri(sd.ScanSet.Scn_PriorityCH1);
        r.pri2 = pri(sd.ScanSet.Scn_PriorityCH2);
    }
}

void keepGroupListMembers(Apply& a)
{
    a.savedGCalls.resize(GCallCount);
    for (int g = 0; g < GCallCount; ++g) {
        const GCallData& gd = a.cp.GCall_List[std::size_t(g)];
        if (gd.Valid <= 0) continue;
        for (int j = 0; j < std::clamp<int>(gd.G_Count, 0, GCallMemberCount); ++j) {
            a.savedGCalls[std::size_t(g)].names.push_back(GetContactName(a.cp, gd.G_Call[j]));
            a.savedGCalls[std::size_t(g)].ids.push_back(GetContactCode(a.cp, gd.G_Call[j]));
        }
    }
}

void keepHotKeyTargets(Apply& a)
{
    const OneKeyData& ok = a.ok;
    a.savedKeys.resize(24);
    for (int i = 0; i < 24; ++i) {
        const OneKeyEntry& k = ok.OneKeys[i];
        ImpHotKey& r = a.savedKeys[std::size_t(i)];
        r.rec = k;
        r.contact = a.run.texts.other(30350);
        if (k.CallList <= 0) continue;
        if (k.CallAttr == 1 && k.CallList <= 4 && ok.QiuckCall[k.CallList - 1].Kind > 0)
            r.contact = QStringLiteral("QuickCall ") + QString::number(k.CallList);
        else if (k.CallAttr == 2) {
            r.contact = GetContactName(a.cp, k.CallList - 1);
            r.contactType = GetContactCallType(a.cp, k.CallList - 1);
            r.contactId = GetContactCode(a.cp, k.CallList - 1);
        }
    }
}

void keepRoamZoneMembers(Apply& a)
{
    a.savedRoamZones.resize(RomaZoneCount);
    for (int z = 0; z < RomaZoneCount; ++z) {
        const RomaZoneData& rz = a.cp.RomaZones[std::size_t(z)];
        for (int j = 0; j < std::clamp<int>(rz.RomaCH_Count, 0, RomaZoneMemberCount); ++j)
            a.savedRoamZones[std::size_t(z)].members.push_back(GetWanderCHName(a.cp, rz.RomaCH_Index[j]));
    }
}

// A list that stays, and the lists it refers into.
struct Keep {
    int list;
    ListSet targets;
    void (*save)(Apply&);
};
const Keep kKeeps[] = {
    {CSVChannel, ChannelRefLists, keepChannelRefs},
    {CSVZone, Lists({CSVChannel}), keepZoneMembers},
    {CSVScan, Lists({CSVChannel}), keepScanMembers},
    {CSVReceiveGroupCallList, Lists({CSVContact}), keepGroupListMembers},
    {CSVOneKey, Lists({CSVContact, CSVQuickCall}), keepHotKeyTargets},
    {CSVRoamingZone, Lists({CSVRoamingChannel}), keepRoamZoneMembers},
};

// ---- the imported lists replace the codeplug's as a whole

template <class From, class To, class Get>
void copyRecs(const From& from, To&& to, std::size_t n, Get get)
{
    for (std::size_t i = 0; i < n; ++i) to[i] = get(from[i]);
}
constexpr auto same = [](const auto& r) { return r; };

void replaceChannels(Apply& a)
{
    // The alarm channels are found again by name among the new channels.
    ImportStaging& s = a.s;
    s.anaChName = GetCHName(a.cp, a.alarm.AnaChan, QString());
    s.anaChRx = GetCHRxFre(a.cp, a.alarm.AnaChan);
    s.anaChTx = GetCHTxFre(a.cp, a.alarm.AnaChan);
    s.digiChName = GetCHName(a.cp, a.alarm.DigiChan, QString());
    s.digiChRx = GetCHRxFre(a.cp, a.alarm.DigiChan);
    s.digiChTx = GetCHTxFre(a.cp, a.alarm.DigiChan);
    for (int i = 0; i < ChannelCount; ++i) {
        const CHData& c = s.channels[std::size_t(i)].ch;
        // The VFO channels stay unless the file gave them.
        if (i < MemoryChannelCount || c.Valid > 0) a.cp.ChannelDadas[std::size_t(i)] = c;
    }
}

void replaceZones(Apply& a)
{
    a.s.workZone1 = GetZoneName(a.cp, a.opt.Work_Zone1);
    a.s.workZone2 = GetZoneName(a.cp, a.opt.Work_Zone2);
    copyRecs(a.s.zones, a.cp.Zones, ZoneCount, [](const ImpZone& z) { return z.rec; });
}

void replaceDmrIds(Apply& a)
{
    const FriendList friends = LoadFriendList(a.cp);
    a.cp.RX_Contacts = a.s.rxContacts;   // the chunks are shared, not copied
    // No cell of the list sets a mark: without friends to find again there is none to restore.
    if (!friends.empty()) RestoreFriendMarks(a.cp, friends);
}

void replaceOffsets(Apply& a)
{
    auto offsetOf = [&](Byte n) { return (n >= 1 && n <= AutoRepFreqCount) ? a.cp.AutoRepFreqs[n - 1] : 0.0; };
    a.s.uhfOffset = offsetOf(a.opt.UhfAutoRep);
    a.s.vhfOffset = offsetOf(a.opt.VhfAutoRep);
    copyRecs(a.s.offsets, a.cp.AutoRepFreqs, AutoRepFreqCount, same);
}

struct Replace {
    int list;
    void (*run)(Apply&);
};
const Replace kReplaces[] = {
    {CSVChannel, replaceChannels},
    {CSVRadioID, [](Apply& a) { copyRecs(a.s.persons, a.cp.Persons, PersonCount, same); }},
    {CSVZone, replaceZones},
    {CSVScan, [](Apply& a) { copyRecs(a.s.scans, a.cp.Scans, ScanCount, [](const ImpScan& x) { return x.rec; }); }},
    {CSVAnalogAddressBook, [](Apply& a) { copyRecs(a.s.cbs, a.cp.CBs, CBCount, same); }},
    {CSVContact, [](Apply& a) { copyRecs(a.s.contacts, a.cp.Contacts, TalkGroupCount, same); }},
    {CSVPrefabricatedSMS, [](Apply& a) { copyRecs(a.s.messages, a.cp.PreSMSs, a.s.messages.size(), same); }},
    {CSVFM, [](Apply& a) { copyRecs(a.s.fm, a.cp.FMDadas, a.s.fm.size(), same); }},   // the VFO entry stays
    {CSVReceiveGroupCallList,
     [](Apply& a) { copyRecs(a.s.gcalls, a.cp.GCall_List, GCallCount, [](const ImpGCall& g) { return g.rec; }); }},
    {CSV5ToneEncode, [](Apply& a) { copyRecs(a.s.tone5, a.rs.Tone5.Tone5Info, a.s.tone5.size(), same); }},
    {CSV2ToneEncode, [](Apply& a) { copyRecs(a.s.tone2, a.rs.Tone2.tone2inf, a.s.tone2.size(), same); }},
    {CSVDTMFEncode, [](Apply& a) { copyRecs(a.s.dtmf, a.rs.DTMF.DTMFEncInfo, a.s.dtmf.size(), same); }},
    {CSVQuickCall, [](Apply& a) { copyRecs(a.s.quickCalls, a.ok.QiuckCall, a.s.quickCalls.size(), same); }},
    {CSVStatusInformation, [](Apply& a) { copyRecs(a.s.status, a.ok.StatusInformation, a.s.status.size(), same); }},
    {CSVOneKey, [](Apply& a) { copyRecs(a.s.hotKeys, a.ok.OneKeys, a.s.hotKeys.size(), [](const ImpHotKey& k) { return k.rec; }); }},
    {CSVDMRIDList, replaceDmrIds},
    {CSVAutoRepeaterOffset, replaceOffsets},
    {CSVRoamingChannel, [](Apply& a) { copyRecs(a.s.roamChannels, a.cp.Wander_CHs, WanderCHCount, same); }},
    {CSVRoamingZone,
     [](Apply& a) { copyRecs(a.s.roamZones, a.cp.RomaZones, RomaZoneCount, [](const ImpRomaZone& z) { return z.rec; }); }},
    {CSVAPRS, [](Apply& a) { a.cp.Aprs = a.s.aprs.front(); }},
    {CSVAM, [](Apply& a) { copyRecs(a.s.am, a.cp.AMDadas, a.s.am.size(), same); }},   // the VFO entry stays
};

// ---- references resolved again by name

// Receive group lists, by the names of their group-call members.
void resolveGroupLists(Apply& a)
{
    Codeplug& cp = a.cp;
    NameIndex groups;
    groups.build(cp.Contacts, [](const ContactData& c) { return c.Name.str(); },
                 [](const ContactData& c) { return c.Valid > 0 && c.Call_Type == 1; });
    if (a.was(CSVReceiveGroupCallList)) {
        for (int g = 0; g < GCallCount; ++g) {
            GCallData& gd = cp.GCall_List[std::size_t(g)];
            gd.Valid = resolveGCallMembers(gd, a.s.gcalls[std::size_t(g)], groups, cp, a.sameName) > 0 ? 1 : 0;
        }
    } else {
        for (int g = 0; g < GCallCount; ++g)
            if (cp.GCall_List[std::size_t(g)].Valid > 0)
                resolveGCallMembers(cp.GCall_List[std::size_t(g)], a.savedGCalls[std::size_t(g)], groups, cp, a.sameName);
    }
}

// What a channel refers to: each reference when the channels or its target list were replaced.
void resolveChannelRefs(Apply& a)
{
    Codeplug& cp = a.cp;
    const RadioSettingsData& rs = a.rs;
    const ContactFinder contacts(cp);
    NameIndex persons, scans, gcalls, roamZones;
    persons.build(cp.Persons, [](const PersonData& p) { return p.Name.str(); }, [](const PersonData& p) { return p.Valid > 0; });
    scans.build(cp.Scans, [](const ScanListData& x) { return x.Name.str(); }, [](const ScanListData& x) { return x.Valid > 0; });
    gcalls.build(cp.GCall_List, [](const GCallData& g) { return g.G_Name.str(); }, [](const GCallData& g) { return g.Valid > 0; });
    roamZones.build(cp.RomaZones, [](const RomaZoneData& z) { return z.Name.str(); }, [](const RomaZoneData& z) { return z.Valid > 0; });
    const int firstPerson = firstUsed(cp.Persons);
    const bool chImp = a.was(CSVChannel);
    auto redo = [&](int target) { return chImp || a.was(target); };
    for (int i = 0; i < ChannelCount; ++i) {
        CHData& c = cp.ChannelDadas[std::size_t(i)];
        if (c.Valid <= 0) continue;
        const ChannelRefs& r = a.chRef(i);
        if (redo(CSVContact)) c.Call_ID = Long(contacts.find(r.contact, 0, true, a.sameName ? r.contactId : -1, r.contactType));
        if (redo(CSVRadioID)) c.Own_ID = Integer(persons.first(RTrimNull(r.person), firstPerson >= 0 ? firstPerson : 0));
        if (redo(CSVDTMFEncode)) c.DTMFCode = validRef(rs.DTMF.DTMFEncInfo, c.DTMFCode, dtmfSet);
        if (redo(CSV2ToneEncode)) c.RPGRCODE_2T = validRef(rs.Tone2.tone2inf, c.RPGRCODE_2T, toneUsed);
        if (redo(CSV5ToneEncode)) c.RPGRCODE_5T = validRef(rs.Tone5.Tone5Info, c.RPGRCODE_5T, tone5Used);
        if (redo(CSVScan)) c.ScanList = Integer(scans.first(RTrimNull(r.scan), 255));
        if (redo(CSVReceiveGroupCallList)) c.GroupID = Integer(gcalls.first(RTrimNull(r.gcall), -1) + 1);
        if (redo(CSVRoamingZone)) {
            const QString rz = RTrimNull(r.roamZone);
            c.CurRoamZone = rz.isEmpty() ? 0 : Byte(roamZones.last(rz, -1) + 1);
        }
    }
}

// The alarm's analogue and digital channels, by the names taken before the channels changed.
void resolveAlarmChannels(Apply& a)
{
    const Codeplug& cp = a.cp;
    const bool sameName = a.sameName;
    auto firstOfType = [&](int type) {
        for (int i = 0; i < ChannelCount; ++i) {
            const CHData& c = cp.ChannelDadas[std::size_t(i)];
            if (c.Valid > 0 && (type <= 0 || c.Type % 2 == type)) return i;
        }
        return 0;
    };
    auto alarmChannel = [&](const QString& name, double rx, double tx, int type) {
        // The first channel of the name that passes the type filter.
        for (int i = 0; i < ChannelCount; ++i) {
            const CHData& c = cp.ChannelDadas[std::size_t(i)];
            if (c.Valid <= 0 || (type > 0 && c.Type % 2 != type) || c.Name.str() != RTrimNull(name)) continue;
            if (sameName && (GetFreStr(c.RX_Fre) != GetFreStr(rx) || GetTxFreStrByCHData(c) != GetFreStr(tx))) continue;
            return i;
        }
        return firstOfType(type);
    };
    const ImportStaging& s = a.s;
    a.alarm.AnaChan = Integer(alarmChannel(s.anaChName, s.anaChRx, s.anaChTx, 0));
    a.alarm.DigiChan = Integer(alarmChannel(s.digiChName, s.digiChRx, s.digiChTx, 1));
}

// The first `limit` members that name a channel, as channel indices; their count.
int channelMembers(Apply& a, const MemberNames& m, Integer* out, int limit)
{
    const ChannelFinder& finder = a.finder();
    int count = 0;
    for (std::size_t j = 0; j < m.names.size() && count < limit; ++j) {
        const ChannelName ref = m.at(j);
        if (!finder.usable(ref)) continue;
        const int idx = finder.find(ref);
        if (idx >= 0) out[count++] = Integer(idx);
    }
    return count;
}

// Zones follow their channels by name; a zone left without one goes.
void resolveZones(Apply& a)
{
    Codeplug& cp = a.cp;
    const ChannelFinder& finder = a.finder();
    const std::vector<ImpZone>& refs = a.was(CSVZone) ? a.s.zones : a.savedZones;
    for (int z = 0; z < ZoneCount; ++z) {
        ZoneData& zd = cp.Zones[std::size_t(z)];
        if (zd.Valid <= 0) continue;
        const ImpZone& r = refs[std::size_t(z)];
        const int count = channelMembers(a, r.members, zd.CH_Index, ZoneMemberCount);
        if (count < 1) {
            zd.Valid = 0;
            continue;
        }
        zd.CH_Count = Integer(count);
        // The A and B channels are channel indices; one that is no member becomes 0.
        auto member = [&](const ChannelName& m) -> int {
            const int idx = finder.usable(m) ? finder.find(m) : -1;
            return std::find(zd.CH_Index, zd.CH_Index + count, Integer(idx)) != zd.CH_Index + count ? idx : 0;
        };
        zd.CurWorkCH = Integer(member(r.a));
        zd.CurWorkCH_Sub = Integer(member(r.b));
    }
    if (a.was(CSVZone)) {
        a.opt.Work_Zone1 = Integer(GetZoneIndexByName(cp, a.s.workZone1, 0));
        a.opt.Work_Zone2 = Integer(GetZoneIndexByName(cp, a.s.workZone2, 0));
    }
}

// Scan lists follow their channels by name, the priority channels too.
void resolveScans(Apply& a)
{
    Codeplug& cp = a.cp;
    const ChannelFinder& finder = a.finder();
    const bool sameName = a.sameName;
    const std::vector<ImpScan>& refs = a.was(CSVScan) ? a.s.scans : a.savedScans;
    int firstCh = 0;
    while (firstCh < ChannelCount && cp.ChannelDadas[std::size_t(firstCh)].Valid <= 0) ++firstCh;
    if (firstCh == ChannelCount) firstCh = 0;
    const QString fixed0 = GetScanPriCHName(cp, 0, QString()), fixed1 = GetScanPriCHName(cp, 1, QString());
    for (int k = 0; k < ScanCount; ++k) {
        ScanListData& sd = cp.Scans[std::size_t(k)];
        if (sd.Valid <= 0) continue;
        const ImpScan& r = refs[std::size_t(k)];
        const int count = channelMembers(a, r.members, sd.CHs.CH_Index, ScanMemberCount);
        if (count < 1) {
            sd.Valid = 0;
            continue;
        }
        sd.CHs.CH_Count = Integer(count);
        auto pri = [&](const ChannelName& m) -> Integer {
            if (m.name == fixed0) return 0;
            if (m.name == fixed1) return 1;
            const int idx = finder.usable(m) ? finder.find(m) : -1;
            if (idx >= 0) return Integer(idx + 2);
            return sameName ? 0 : Integer(firstCh + 2);
        };
        sd.ScanSet.Scn_PriorityCH1 = pri(r.pri1);
        sd.ScanSet.Scn_PriorityCH2 = pri(r.pri2);
    }
}

// Quick calls keep a signalling entry only while it is in use.
void resolveQuickCalls(Apply& a)
{
    const RadioSettingsData& rs = a.rs;
    for (QuickCallEntry& q : a.ok.QiuckCall) {
        if (q.Kind == 1) q.Call_ID = validNumber(rs.DTMF.DTMFEncInfo, q.Call_ID, dtmfSet);
        else if (q.Kind == 2) q.Call_ID = validNumber(rs.Tone2.tone2inf, q.Call_ID, toneUsed);
        else if (q.Kind == 3) q.Call_ID = validNumber(rs.Tone5.Tone5Info, q.Call_ID, tone5Used);
    }
}

// Hot keys: a quick call by its number, a talk group by name.
void resolveHotKeys(Apply& a)
{
    const ContactFinder contacts(a.cp);
    const std::vector<ImpHotKey>& refs = a.was(CSVOneKey) ? a.s.hotKeys : a.savedKeys;
    for (int i = 0; i < 24; ++i) {
        OneKeyEntry& k = a.ok.OneKeys[i];
        const ImpHotKey& r = refs[std::size_t(i)];
        k.CallList = 0;
        if (k.CallAttr == 1) {
            // "QuickCall n", n at most 4.
            double d = 0;
            if (r.contact.size() > 10 && r.contact.left(9) == QLatin1String("QuickCall") && IsCsvNumber(r.contact.mid(10), &d)
                && d <= 4 && d >= 0)
                k.CallList = Long(std::nearbyint(d));
        } else if (k.CallAttr == 2) {
            k.CallList = Long(contacts.find(r.contact, -1, false, a.sameName ? r.contactId : -1, r.contactType) + 1);
        }
    }
}

// The auto-repeater settings follow their offsets by value.
void resolveOffsets(Apply& a)
{
    const Codeplug& cp = a.cp;
    auto follow = [&](Byte& setting, double value) {
        if (GetAutoRepFreqStr(value).isEmpty()) return;   // the setting was off
        setting = 0;
        for (int i = 0; i < AutoRepFreqCount; ++i)
            if (cp.AutoRepFreqs[std::size_t(i)] > 0 && cp.AutoRepFreqs[std::size_t(i)] == value) {
                setting = Byte(i + 1);
                break;
            }
    };
    follow(a.opt.UhfAutoRep, a.s.uhfOffset);
    follow(a.opt.VhfAutoRep, a.s.vhfOffset);
}

// Roaming zones follow their roaming channels by name; a zone left without one goes.
void resolveRoamZones(Apply& a)
{
    Codeplug& cp = a.cp;
    NameIndex roamChannels;
    roamChannels.build(cp.Wander_CHs, [](const WanderCHData& w) { return w.WCName.str(); },
                       [](const WanderCHData& w) { return w.Valid > 0; });
    for (int z = 0; z < RomaZoneCount; ++z) {
        RomaZoneData& rz = cp.RomaZones[std::size_t(z)];
        if (rz.Valid <= 0) continue;
        const std::vector<QString>& names = a.was(CSVRoamingZone) ? a.s.roamZones[std::size_t(z)].members
                                                                  : a.savedRoamZones[std::size_t(z)].members;
        int count = 0;
        for (const QString& n : names) {
            const QString name = RTrimNull(n);
            if (name.isEmpty() || count >= RomaZoneMemberCount) continue;
            const int idx = roamChannels.first(name, -1);
            if (idx < 0 || std::find(rz.RomaCH_Index, rz.RomaCH_Index + count, Integer(idx)) != rz.RomaCH_Index + count) continue;
            rz.RomaCH_Index[count++] = Integer(idx);
        }
        rz.RomaCH_Count = Integer(count);
        if (count < 1) rz.Valid = 0;
    }
}

// A resolution and the lists whose replacement calls for it, in the order they run.
struct Resolve {
    ListSet lists;
    void (*run)(Apply&);
};
const Resolve kResolutions[] = {
    {Lists({CSVReceiveGroupCallList, CSVContact}), resolveGroupLists},
    {ChannelRefLists, resolveChannelRefs},
    {Lists({CSVChannel}), resolveAlarmChannels},
    {Lists({CSVZone, CSVChannel}), resolveZones},
    {Lists({CSVScan, CSVChannel}), resolveScans},
    {Lists({CSVQuickCall, CSVDTMFEncode, CSV2ToneEncode, CSV5ToneEncode}), resolveQuickCalls},
    {Lists({CSVOneKey, CSVContact, CSVQuickCall}), resolveHotKeys},
    {Lists({CSVAutoRepeaterOffset}), resolveOffsets},
    {Lists({CSVRoamingZone, CSVRoamingChannel}), resolveRoamZones},
    // Repeated members of zones and scan lists go.
    {Lists({CSVChannel, CSVZone, CSVScan}), [](Apply& a) { DelSameMemberAll(a.cp); }},
};

} // namespace

bool SetAllImportData(Workspace& ws, ImportRun& run)
{
    // The codeplug is kept until the import stands: a list taken over can need memory
    // (a friend mark written into a shared contact chunk, the references rebuilt). The
    // copy shares the contacts' storage; putting it back takes no memory.
    std::unique_ptr<Codeplug> kept;
    try {
        Apply a(ws, run);
        if (!a.imported) return true;
        kept = std::make_unique<Codeplug>(ws.cur);
        for (const Keep& k : kKeeps)
            if (!a.was(k.list) && a.any(k.targets)) k.save(a);
        for (const Replace& r : kReplaces)
            if (a.was(r.list)) r.run(a);
        for (const Resolve& r : kResolutions)
            if (a.any(r.lists)) r.run(a);
        // A number the codeplug file cannot hold is brought into range and listed.
        rdt::FitResult fit = rdt::FitForFile(ws.cur);
        run.fitted = std::move(fit.notes);
        if (!fit.ok) run.fitted.push_back(fit.error);
    } catch (const std::bad_alloc&) {
        if (kept) std::swap(ws.cur, *kept);
        run.fitted.clear();
        run.outOfMemory = true;
        return false;
    }
    return true;
}

} // namespace velmo::csv
