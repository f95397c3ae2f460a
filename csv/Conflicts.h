#pragma once
// Name conflicts of an import run: a row is compared with the rows of the same file that are
// already staged, before any of its cells is stored. A talk group with the DMR ID and call
// type of an earlier one stops the run; a repeated name (a channel identical in name,
// receive frequency, contact, colour code and slot; a radio ID, zone or talk group of the
// same name) is asked about once per run and then renamed or kept every time.
#include "csv/Staging.h"
#include "model/ListOps.h"
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace velmo::csv {

enum ConflictKind : int { NoConflict = 0, StopConflict = 1, NameConflict = 2 };
// The prompts: 1 the stop (OK only), 2 "go on?", 3 "rename?" (Yes/No).
QString GetConflictPrompt(int kind);
// "<kind text>,<list caption>:<value>(No.<record>,No.<earlier index + 1>)".
QString GetConflictLine(int kind, int list, long record, long earlier, const QString& value);
// 16 for channels, radio IDs, zones, scan lists, talk groups and the DMR ID list; else 0.
int GetImportNameWidth(int list);

// The report and the answers of one run.
struct ConflictState {
    static constexpr int MaxLines = 10000;
    std::vector<QString> lines;
    bool stopShown = false;
    bool asked = false;
    int renameMode = 0;   // 0 not answered, 1 rename, 2 keep
    bool renamed = false;   // a name was really changed
    // Values of the channel row being read, kept from cell to cell (and on to the next row
    // for cells after the slot).
    QString chName, chRxText, chContact;
    Integer chCC = 0;
    Long contactId = 0;
    void addLine(const QString& line)
    {
        if (int(lines.size()) < MaxLines) lines.push_back(line);
    }
    bool shouldOfferReport() const { return stopShown || asked; }
    // The question that offers the report: names changed (99011), or repeated names and
    // IDs met without a change (99016).
    int reportQuestionKey() const { return renamed ? 99011 : 99016; }
};

// The staged rows of the file being read, by the keys the conflict tests look for.
class ConflictIndex {
public:
    explicit ConflictIndex(int list) : list_(list) {}
    // Before record `record` (1-based) is written, and after it was written.
    void forget(const ImportStaging& s, long record);
    void remember(const ImportStaging& s, long record);

    // The kind found for one cell (column number as mapped); adds the report line.
    int check(ConflictState& st, const ImportStaging& s, long record, int column, QStringView cell, CsvTexts& t,
              int sameName);
    // A free name made from a repeated one.
    QString rename(const QString& name);

private:
    struct Keys {
        QString name, full;
        bool used = false;
    };
    Keys keysOf(const ImportStaging& s, long record) const;
    using Index = QHash<QString, std::set<long>>;
    static void drop(Index& ix, const QString& key, long i);
    static long first(const Index& ix, const QString& key);

    int list_;
    Index byName_, byFull_;   // full: channel tuple, or talk-group DMR ID and call type
    std::unique_ptr<UniqueNameSet> names_;   // built on the first rename
};

// A channel's receive frequency as the conflict test compares it.
QString ConflictFreText(const QString& cell);

} // namespace velmo::csv
