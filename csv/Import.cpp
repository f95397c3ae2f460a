#include "csv/Import.h"
#include "csv/CsvLine.h"
#include "model/DefaultChannel.h"
#include "model/FixedText.h"
#include "model/GridRows.h"
#include "model/ListChecks.h"
#include "model/Lookups.h"
#include "platform/Lang.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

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

long GetImportRecordNo(int list, const QString& cell)
{
    const QString s = TrimNull(cell);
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
    bool importRecord(std::vector<QString>& cells, long row, long line);
    // Conflicts of one row; false when the run is refused (the row is not stored).
    bool checkConflicts(std::vector<QString>& cells, long record);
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
    ResetImportList(run_.stage, ws_, list_);
    return true;
}

bool FileReader::checkConflicts(std::vector<QString>& cells, long record)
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
        QString text = cells[i];
        if (list_ == CSVChannel) {
            text = st.chName;
            at = n;
            for (std::size_t j = 0; j < n; ++j)
                if (map_.entries[j] == 1) at = j;   // the last name cell is the one stored
        }
        const QString renamed = conflicts_.rename(text);
        if (at < n) cells[at] = renamed;
        if (list_ == CSVChannel) st.chName = renamed;
    }
    return true;
}

bool FileReader::importRecord(std::vector<QString>& cells, long row, long line)
{
    const std::size_t n = std::min(cells.size(), map_.entries.size());
    long record = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (map_.entries[i] == 0) {
            record = GetImportRecordNo(list_, cells[i]);
            break;
        }
    if (record < 0) record = row;
    if (list_ != CSVDMRIDList) {
        if (!checkConflicts(cells, record)) {
            refused_ = true;
            return false;
        }
        conflicts_.forget(run_.stage, record);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int col = map_.entries[i];
        if (col <= 0) continue;
        if (!SetImportDataByCell(set_, run_.stage, list_, record, col, cells[i])) {
            fail(record > cap_ ? QStringLiteral("record %1 is beyond the list's %2 entries").arg(record).arg(cap_)
                               : QStringLiteral("the cell \"%1\" cannot be read").arg(cells[i].left(40)),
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
    QString line;
    long row = 0, beyond = 0;
    for (;;) {
        const auto st = in.next(line);
        if (st == CsvLineReader::End) break;
        if (line.isEmpty()) continue;
        if (row > cap_) {
            ++beyond;   // counted for the closing note, not read
            continue;
        }
        CsvSplit sp = SplitCsvLine(line, list_);
        // An over-long first line, or one holding a line feed: a DMR ID list whose lines
        // end in a line feed alone, read whole as its first record.
        if (row == 0 && (sp.sevenField || (list_ == CSVDMRIDList && line.contains(QLatin1Char('\n'))))) {
            run_.stage.flags[std::size_t(list_)] = true;
            ResetImportList(run_.stage, ws_, list_);
            readSevenField(f, 1);
            return;
        }
        if (st == CsvLineReader::UnclosedQuote)
            run_.issues.push_back({list_, path_, in.lineNumber(), 0,
                                   QStringLiteral("a quote opened on this line is never closed; the line was read on its own"), false});
        if (sp.overflow)
            run_.issues.push_back({list_, path_, in.lineNumber(), MaxCsvCells, CsvOverflowMessage(line.left(80)), false});
        if (row == 0) {
            if (!header(sp.cells, in.lineNumber(), line)) return;
            row = 1;
            if (map_.sevenField) {
                // Seven unknown captions: the first line is data of the fixed layout.
                if (!importRecord(sp.cells, row, in.lineNumber())) return;
                step();
                row = 2;
            }
            continue;
        }
        const bool blank = std::all_of(sp.cells.begin(), sp.cells.end(), [](const QString& c) { return c.isEmpty(); });
        if (!blank && !importRecord(sp.cells, row, in.lineNumber())) return;
        step();
        ++row;
    }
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
        if (!importRecord(cells, row, 0)) return false;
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
    FileReader r(run, ws, list, path);
    return r.read();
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
        auto it = map_.constFind(name);
        return it == map_.constEnd() ? nullptr : &*it;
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
    QHash<QString, std::vector<int>> map_;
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
            byName_.insert(c.Name.str(), i);
            if (sameName_) byFre_.insert(key(c.Name.str(), GetFreStr(c.RX_Fre), GetTxFreStrByCHData(c)), i);
        }
    }
    // -1 when no used channel matches.
    int find(const ChannelName& r) const
    {
        if (sameName_) return byFre_.value(key(RTrimNull(r.name), GetFreStr(r.rx), GetFreStr(r.tx)), -1);
        return byName_.value(RTrimNull(r.name), -1);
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
    QHash<QString, int> byName_, byFre_;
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

} // namespace

void SetAllImportData(Workspace& ws, ImportRun& run)
{
    ImportStaging& s = run.stage;
    if (std::none_of(s.flags.begin(), s.flags.end(), [](bool b) { return b; })) return;
    Codeplug& cp = ws.cur;
    RadioSettingsData& rs = cp.RadioSettings;
    OneKeyData& ok = rs.OneKey;
    const bool sameName = run.SameName > 0;
    auto imported = [&](int list) { return s.flags[std::size_t(list)]; };
    // A reference is rebuilt when its holder or the list it points into was replaced.
    auto touched = [&](std::initializer_list<int> lists) {
        return std::any_of(lists.begin(), lists.end(), [&](int l) { return imported(l); });
    };

    // ---- names of what the lists that stay refer to, taken before their targets change
    std::vector<ChannelRefs> savedCh;
    if (!imported(CSVChannel)) {
        savedCh.resize(ChannelCount);
        for (int i = 0; i < ChannelCount; ++i) {
            const CHData& c = cp.ChannelDadas[std::size_t(i)];
            if (c.Valid <= 0) continue;
            ChannelRefs& r = savedCh[std::size_t(i)];
            r.contact = GetContactName(cp, c.Call_ID);
            r.contactType = GetContactCallType(cp, c.Call_ID);
            r.contactId = GetContactCode(cp, c.Call_ID);
            r.person = GetPersonName(cp, c.Own_ID);
            r.scan = GetScanName(cp, c.ScanList);
            r.gcall = GetGCallNameByNo(cp, c.GroupID);
            r.roamZone = GetRomaZoneName(cp, c.CurRoamZone, run.texts.other(20050));
        }
    }
    auto chRef = [&](int i) -> const ChannelRefs& { return imported(CSVChannel) ? s.channels[std::size_t(i)].ref : savedCh[std::size_t(i)]; };

    std::vector<ImpZone> savedZones;
    if (!imported(CSVZone) && imported(CSVChannel)) {
        savedZones.resize(ZoneCount);
        for (int z = 0; z < ZoneCount; ++z) {
            const ZoneData& zd = cp.Zones[std::size_t(z)];
            if (zd.Valid <= 0) continue;
            ImpZone& r = savedZones[std::size_t(z)];
            saveMembers(cp, zd.CH_Index, zd.CH_Count, r.members);
            r.a = channelRef(cp, zd.CurWorkCH);
            r.b = channelRef(cp, zd.CurWorkCH_Sub);
        }
    }
    std::vector<ImpScan> savedScans;
    if (!imported(CSVScan) && imported(CSVChannel)) {
        savedScans.resize(ScanCount);
        for (int k = 0; k < ScanCount; ++k) {
            const ScanListData& sd = cp.Scans[std::size_t(k)];
            if (sd.Valid <= 0) continue;
            ImpScan& r = savedScans[std::size_t(k)];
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
    std::vector<ImpGCall> savedGCalls;
    if (!imported(CSVReceiveGroupCallList) && imported(CSVContact)) {
        savedGCalls.resize(GCallCount);
        for (int g = 0; g < GCallCount; ++g) {
            const GCallData& gd = cp.GCall_List[std::size_t(g)];
            if (gd.Valid <= 0) continue;
            for (int j = 0; j < std::clamp<int>(gd.G_Count, 0, GCallMemberCount); ++j) {
                savedGCalls[std::size_t(g)].names.push_back(GetContactName(cp, gd.G_Call[j]));
                savedGCalls[std::size_t(g)].ids.push_back(GetContactCode(cp, gd.G_Call[j]));
            }
        }
    }
    std::vector<ImpHotKey> savedKeys;
    if (!imported(CSVOneKey) && touched({CSVContact, CSVQuickCall})) {
        savedKeys.resize(24);
        for (int i = 0; i < 24; ++i) {
            const OneKeyEntry& k = ok.OneKeys[i];
            ImpHotKey& r = savedKeys[std::size_t(i)];
            r.rec = k;
            r.contact = run.texts.other(30350);
            if (k.CallList <= 0) continue;
            if (k.CallAttr == 1 && k.CallList <= 4 && ok.QiuckCall[k.CallList - 1].Kind > 0)
                r.contact = QStringLiteral("QuickCall ") + QString::number(k.CallList);
            else if (k.CallAttr == 2) {
                r.contact = GetContactName(cp, k.CallList - 1);
                r.contactType = GetContactCallType(cp, k.CallList - 1);
                r.contactId = GetContactCode(cp, k.CallList - 1);
            }
        }
    }
    std::vector<ImpRomaZone> savedRoamZones;
    if (!imported(CSVRoamingZone) && imported(CSVRoamingChannel)) {
        savedRoamZones.resize(RomaZoneCount);
        for (int z = 0; z < RomaZoneCount; ++z) {
            const RomaZoneData& rz = cp.RomaZones[std::size_t(z)];
            for (int j = 0; j < std::clamp<int>(rz.RomaCH_Count, 0, RomaZoneMemberCount); ++j)
                savedRoamZones[std::size_t(z)].members.push_back(GetWanderCHName(cp, rz.RomaCH_Index[j]));
        }
    }

    // ---- the imported lists replace the codeplug's as a whole
    AlarmData& alarm = rs.Alarm;
    if (imported(CSVChannel)) {
        s.anaChName = GetCHName(cp, alarm.AnaChan, QString());
        s.anaChRx = GetCHRxFre(cp, alarm.AnaChan);
        s.anaChTx = GetCHTxFre(cp, alarm.AnaChan);
        s.digiChName = GetCHName(cp, alarm.DigiChan, QString());
        s.digiChRx = GetCHRxFre(cp, alarm.DigiChan);
        s.digiChTx = GetCHTxFre(cp, alarm.DigiChan);
        for (int i = 0; i < ChannelCount; ++i) {
            const CHData& c = s.channels[std::size_t(i)].ch;
            // The VFO channels stay unless the file gave them.
            if (i < MemoryChannelCount || c.Valid > 0) cp.ChannelDadas[std::size_t(i)] = c;
        }
    }
    auto copyRecs = [](const auto& from, auto&& to, std::size_t n, auto&& get) {
        for (std::size_t i = 0; i < n; ++i) to[i] = get(from[i]);
    };
    auto same = [](const auto& r) { return r; };
    if (imported(CSVRadioID)) copyRecs(s.persons, cp.Persons, PersonCount, same);
    if (imported(CSVZone)) {
        s.workZone1 = GetZoneName(cp, rs.Option.Work_Zone1);
        s.workZone2 = GetZoneName(cp, rs.Option.Work_Zone2);
        copyRecs(s.zones, cp.Zones, ZoneCount, [](const ImpZone& z) { return z.rec; });
    }
    if (imported(CSVScan)) copyRecs(s.scans, cp.Scans, ScanCount, [](const ImpScan& x) { return x.rec; });
    if (imported(CSVAnalogAddressBook)) copyRecs(s.cbs, cp.CBs, CBCount, same);
    if (imported(CSVContact)) copyRecs(s.contacts, cp.Contacts, TalkGroupCount, same);
    if (imported(CSVPrefabricatedSMS)) copyRecs(s.messages, cp.PreSMSs, s.messages.size(), same);
    if (imported(CSVFM)) copyRecs(s.fm, cp.FMDadas, s.fm.size(), same);   // the VFO entry stays
    if (imported(CSVReceiveGroupCallList)) copyRecs(s.gcalls, cp.GCall_List, GCallCount, [](const ImpGCall& g) { return g.rec; });
    if (imported(CSV5ToneEncode)) copyRecs(s.tone5, rs.Tone5.Tone5Info, s.tone5.size(), same);
    if (imported(CSV2ToneEncode)) copyRecs(s.tone2, rs.Tone2.tone2inf, s.tone2.size(), same);
    if (imported(CSVDTMFEncode)) copyRecs(s.dtmf, rs.DTMF.DTMFEncInfo, s.dtmf.size(), same);
    if (imported(CSVQuickCall)) copyRecs(s.quickCalls, ok.QiuckCall, s.quickCalls.size(), same);
    if (imported(CSVStatusInformation)) copyRecs(s.status, ok.StatusInformation, s.status.size(), same);
    if (imported(CSVOneKey)) copyRecs(s.hotKeys, ok.OneKeys, s.hotKeys.size(), [](const ImpHotKey& k) { return k.rec; });
    if (imported(CSVDMRIDList)) {
        const FriendList friends = LoadFriendList(cp);
        std::copy(s.rxContacts.begin(), s.rxContacts.end(), cp.RX_Contacts.begin());
        RestoreFriendMarks(cp, friends);
    }
    OptionData& opt = rs.Option;
    if (imported(CSVAutoRepeaterOffset)) {
        auto offsetOf = [&](Byte n) { return (n >= 1 && n <= AutoRepFreqCount) ? cp.AutoRepFreqs[n - 1] : 0.0; };
        s.uhfOffset = offsetOf(opt.UhfAutoRep);
        s.vhfOffset = offsetOf(opt.VhfAutoRep);
        copyRecs(s.offsets, cp.AutoRepFreqs, AutoRepFreqCount, same);
    }
    if (imported(CSVRoamingChannel)) copyRecs(s.roamChannels, cp.Wander_CHs, WanderCHCount, same);
    if (imported(CSVRoamingZone)) copyRecs(s.roamZones, cp.RomaZones, RomaZoneCount, [](const ImpRomaZone& z) { return z.rec; });
    if (imported(CSVAPRS)) cp.Aprs = s.aprs.front();
    if (imported(CSVAM)) copyRecs(s.am, cp.AMDadas, s.am.size(), same);   // the VFO entry stays

    // ---- receive group lists, by the names of their group-call members
    NameIndex groups;
    if (touched({CSVReceiveGroupCallList, CSVContact}))
        groups.build(cp.Contacts, [](const ContactData& c) { return c.Name.str(); },
                     [](const ContactData& c) { return c.Valid > 0 && c.Call_Type == 1; });
    if (imported(CSVReceiveGroupCallList)) {
        for (int g = 0; g < GCallCount; ++g) {
            GCallData& gd = cp.GCall_List[std::size_t(g)];
            gd.Valid = resolveGCallMembers(gd, s.gcalls[std::size_t(g)], groups, cp, sameName) > 0 ? 1 : 0;
        }
    } else if (imported(CSVContact)) {
        for (int g = 0; g < GCallCount; ++g)
            if (cp.GCall_List[std::size_t(g)].Valid > 0)
                resolveGCallMembers(cp.GCall_List[std::size_t(g)], savedGCalls[std::size_t(g)], groups, cp, sameName);
    }

    // ---- channel references, by name
    const bool chImp = imported(CSVChannel);
    if (touched({CSVChannel, CSVRadioID, CSVScan, CSVContact, CSVReceiveGroupCallList, CSVRoamingZone, CSV5ToneEncode,
                 CSV2ToneEncode, CSVDTMFEncode})) {
        const ContactFinder contacts(cp);
        NameIndex persons, scans, gcalls, roamZones;
        persons.build(cp.Persons, [](const PersonData& p) { return p.Name.str(); }, [](const PersonData& p) { return p.Valid > 0; });
        scans.build(cp.Scans, [](const ScanListData& x) { return x.Name.str(); }, [](const ScanListData& x) { return x.Valid > 0; });
        gcalls.build(cp.GCall_List, [](const GCallData& g) { return g.G_Name.str(); }, [](const GCallData& g) { return g.Valid > 0; });
        roamZones.build(cp.RomaZones, [](const RomaZoneData& z) { return z.Name.str(); }, [](const RomaZoneData& z) { return z.Valid > 0; });
        const int firstPerson = firstUsed(cp.Persons);
        for (int i = 0; i < ChannelCount; ++i) {
            CHData& c = cp.ChannelDadas[std::size_t(i)];
            if (c.Valid <= 0) continue;
            const ChannelRefs& r = chRef(i);
            if (chImp || imported(CSVContact))
                c.Call_ID = Long(contacts.find(r.contact, 0, true, sameName ? r.contactId : -1, r.contactType));
            if (chImp || imported(CSVRadioID)) c.Own_ID = Integer(persons.first(RTrimNull(r.person), firstPerson >= 0 ? firstPerson : 0));
            if (chImp || imported(CSVDTMFEncode)) c.DTMFCode = validRef(rs.DTMF.DTMFEncInfo, c.DTMFCode, dtmfSet);
            if (chImp || imported(CSV2ToneEncode)) c.RPGRCODE_2T = validRef(rs.Tone2.tone2inf, c.RPGRCODE_2T, toneUsed);
            if (chImp || imported(CSV5ToneEncode)) c.RPGRCODE_5T = validRef(rs.Tone5.Tone5Info, c.RPGRCODE_5T, tone5Used);
            if (chImp || imported(CSVScan)) c.ScanList = Integer(scans.first(RTrimNull(r.scan), 255));
            if (chImp || imported(CSVReceiveGroupCallList)) c.GroupID = Integer(gcalls.first(RTrimNull(r.gcall), -1) + 1);
            if (chImp || imported(CSVRoamingZone)) {
                const QString rz = RTrimNull(r.roamZone);
                c.CurRoamZone = rz.isEmpty() ? 0 : Byte(roamZones.last(rz, -1) + 1);
            }
        }
    }

    const ChannelFinder finder(cp, sameName);
    if (chImp) {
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
        alarm.AnaChan = Integer(alarmChannel(s.anaChName, s.anaChRx, s.anaChTx, 0));
        alarm.DigiChan = Integer(alarmChannel(s.digiChName, s.digiChRx, s.digiChTx, 1));
    }

    // ---- zones and scan lists follow their channels by name
    auto members = [&](const MemberNames& m, Integer* out, int limit) {
        int count = 0;
        for (std::size_t j = 0; j < m.names.size() && count < limit; ++j) {
            const ChannelName ref = m.at(j);
            if (!finder.usable(ref)) continue;
            const int idx = finder.find(ref);
            if (idx >= 0) out[count++] = Integer(idx);
        }
        return count;
    };
    if (touched({CSVZone, CSVChannel})) {
        const std::vector<ImpZone>& refs = imported(CSVZone) ? s.zones : savedZones;
        for (int z = 0; z < ZoneCount; ++z) {
            ZoneData& zd = cp.Zones[std::size_t(z)];
            if (zd.Valid <= 0) continue;
            const ImpZone& r = refs[std::size_t(z)];
            const int count = members(r.members, zd.CH_Index, ZoneMemberCount);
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
        if (imported(CSVZone)) {
            opt.Work_Zone1 = Integer(GetZoneIndexByName(cp, s.workZone1, 0));
            opt.Work_Zone2 = Integer(GetZoneIndexByName(cp, s.workZone2, 0));
        }
    }
    if (touched({CSVScan, CSVChannel})) {
        const std::vector<ImpScan>& refs = imported(CSVScan) ? s.scans : savedScans;
        int firstCh = 0;
        while (firstCh < ChannelCount && cp.ChannelDadas[std::size_t(firstCh)].Valid <= 0) ++firstCh;
        if (firstCh == ChannelCount) firstCh = 0;
        const QString fixed0 = GetScanPriCHName(cp, 0, QString()), fixed1 = GetScanPriCHName(cp, 1, QString());
        for (int k = 0; k < ScanCount; ++k) {
            ScanListData& sd = cp.Scans[std::size_t(k)];
            if (sd.Valid <= 0) continue;
            const ImpScan& r = refs[std::size_t(k)];
            const int count = members(r.members, sd.CHs.CH_Index, ScanMemberCount);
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

    // ---- quick calls, hot keys, offsets, roaming zones
    if (touched({CSVQuickCall, CSVDTMFEncode, CSV2ToneEncode, CSV5ToneEncode}))
        for (QuickCallEntry& q : ok.QiuckCall) {
            if (q.Kind == 1) q.Call_ID = validNumber(rs.DTMF.DTMFEncInfo, q.Call_ID, dtmfSet);
            else if (q.Kind == 2) q.Call_ID = validNumber(rs.Tone2.tone2inf, q.Call_ID, toneUsed);
            else if (q.Kind == 3) q.Call_ID = validNumber(rs.Tone5.Tone5Info, q.Call_ID, tone5Used);
        }
    if (touched({CSVOneKey, CSVContact, CSVQuickCall})) {
        const ContactFinder contacts(cp);
        const std::vector<ImpHotKey>& refs = imported(CSVOneKey) ? s.hotKeys : savedKeys;
        for (int i = 0; i < 24; ++i) {
            OneKeyEntry& k = ok.OneKeys[i];
            const ImpHotKey& r = refs[std::size_t(i)];
            k.CallList = 0;
            if (k.CallAttr == 1) {
                // "QuickCall n", n at most 4.
                double d = 0;
                if (r.contact.size() > 10 && r.contact.left(9) == QLatin1String("QuickCall") && IsCsvNumber(r.contact.mid(10), &d)
                    && d <= 4 && d >= 0)
                    k.CallList = Long(std::nearbyint(d));
            } else if (k.CallAttr == 2) {
                k.CallList = Long(contacts.find(r.contact, -1, false, sameName ? r.contactId : -1, r.contactType) + 1);
            }
        }
    }
    if (imported(CSVAutoRepeaterOffset)) {
        auto follow = [&](Byte& setting, double value) {
            if (GetAutoRepFreqStr(value).isEmpty()) return;   // the setting was off
            setting = 0;
            for (int i = 0; i < AutoRepFreqCount; ++i)
                if (cp.AutoRepFreqs[std::size_t(i)] > 0 && cp.AutoRepFreqs[std::size_t(i)] == value) {
                    setting = Byte(i + 1);
                    break;
                }
        };
        follow(opt.UhfAutoRep, s.uhfOffset);
        follow(opt.VhfAutoRep, s.vhfOffset);
    }
    if (touched({CSVRoamingZone, CSVRoamingChannel})) {
        NameIndex roamChannels;
        roamChannels.build(cp.Wander_CHs, [](const WanderCHData& w) { return w.WCName.str(); },
                           [](const WanderCHData& w) { return w.Valid > 0; });
        for (int z = 0; z < RomaZoneCount; ++z) {
            RomaZoneData& rz = cp.RomaZones[std::size_t(z)];
            if (rz.Valid <= 0) continue;
            const std::vector<QString>& names = imported(CSVRoamingZone) ? s.roamZones[std::size_t(z)].members
                                                                          : savedRoamZones[std::size_t(z)].members;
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
    // Repeated members of zones and scan lists go.
    if (touched({CSVChannel, CSVZone, CSVScan})) DelSameMemberAll(cp);
}

} // namespace velmo::csv
