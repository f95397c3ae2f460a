#pragma once
// The phone-app database: the whole codeplug, or the digital contacts alone, as an SQLite
// file the companion phone application reads. Both exports only read the codeplug; the
// database lives for one export and the file is written whole or not at all.
#include "link/ImageCodecs.h"
#include "model/Codeplug.h"
#include <QString>
#include <functional>
#include <optional>

namespace velmo::appdb {

class Database;

// Bar position 0-100 after a step (whole codeplug) or per percent of rows (contacts).
using Progress = std::function<void(int)>;

// What the whole-codeplug export reads besides the lists: the band mode goes into the
// machine row; the transfer object choice decides the contact preparation of the key
// table (the talk groups are compacted when the other data take part, and talk-group
// keys a used digital contact also has are left out when the contacts take part).
struct CodeplugDbSource {
    const Codeplug& cp;
    int bandMode = 0;
    ImageChoice choice{false, true};
};

// Fills an empty database: the tables, then the rows in the phone app's order.
void BuildCodeplugDb(Database& db, const CodeplugDbSource& src, const Progress& progress = {});
void BuildContactsDb(Database& db, const Codeplug& cp, const Progress& progress = {});

// Why an export failed: the reason, or that the system had no memory for it (no reason
// then: the window tells that in the user's language).
struct ExportFailure {
    QString text;
    bool outOfMemory = false;
};

// Builds the database in memory and writes it to path (through a new file renamed over
// any file of that name). Empty on success, else why not; the codeplug and any earlier
// file of that name are then as they were.
std::optional<ExportFailure> ExportCodeplugDb(const QString& path, const CodeplugDbSource& src, const Progress& progress = {});
std::optional<ExportFailure> ExportContactsDb(const QString& path, const Codeplug& cp, const Progress& progress = {});

} // namespace velmo::appdb
