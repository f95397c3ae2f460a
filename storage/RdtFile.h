#pragma once
// The .rdt codeplug file: container test, open dispatcher, New, Open, Save and the
// silent template load. The functions show nothing; they return what the window shows.
//
// Container: "V" + 4 digits, N (signed 32-bit LE), N payload bytes, the version again.
#include "model/Defaults.h"
#include "model/Workspace.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmo::rdt {

// Language texts of section "OTHER" used here.
enum FileTextKey : int {
    TextFileError = 99113,           // damaged, foreign or unreadable file; a failed write
    TextTooManyFriends = 99140,      // save refused: more than 65,535 friend marks
    TextValueNotStorable = 99141,    // save refused: a value the file cannot hold
    TextContactTextsReplaced = 99142, // saved; some contact texts got '?' for characters
    TextDamageReadOver = 99143        // opened; damaged entries were skipped or cut
};

struct FileResult {
    bool ok = false;
    // The message to show: a language text of section "OTHER" when messageKey is not 0,
    // else `text` itself (the literal messages of the file format). On success `text`
    // is "Load File OK" / "Save File OK"; showMessage tells whether to show it.
    int messageKey = 0;
    QString text;
    bool showMessage = true;
    QString detail;          // what was met (for a details area or the log)
    // A language text of section "OTHER" to show before the outcome (0: none), such as
    // a notice that part of an imported file was left out.
    int warningKey = 0;
    // After a successful save: contact texts that were stored with '?' (key 99142).
    QStringList replacedTexts;
    // After a successful open of a damaged file: what was skipped or cut (key 99143).
    QStringList damage;
};

// Container test. Kind 0 this radio's stream of an accepted version, 1 older record
// dump, 2 another model's file, 3 refused (result.refusal holds the message).
enum class FileKind { Own = 0, OldDump = 1, OtherModel = 2, Refused = 3 };
struct ContainerInfo {
    FileKind kind = FileKind::Refused;
    QByteArray fileVersion;       // 5 characters
    int version = -1;             // its number
    QByteArray headModel;         // 8 bytes
    QByteArray headVersion;       // 4 bytes
    std::span<const std::uint8_t> payload;
    FileResult refusal;
};
ContainerInfo GetFileDataKind(const QByteArray& file);

// 1 when the text is not "V" followed by digits.
int IsOldFileData(const QByteArray& fiveBytes);
// 1 another model, 2 this model but a data version other than V100/V110, 0 this radio.
int IsFileData_Model(const QByteArray& model, const QByteArray& dataVersion);
// 0 accepted ("V1000"-"V1038", "V1040"), 1 not "V" + number, 3 refused version.
int IsFileData_Ver(const QByteArray& fileVersion);
QString VersionRefusalText(const QByteArray& fileVersion);

// File > Open and the start-up reopen (quiet: no "Load File OK"). On success the file is
// current, the snapshot equals it, CurFilePath = path and NewFileFlag is cleared. On
// failure the workspace (current set, snapshot, path) is exactly as it was. A damaged
// entry the reader can step over is skipped or cut and listed in `damage` (key 99143,
// shown also when quiet); the file itself is not touched. Only regular files are read.
FileResult OpenDataFile(Workspace& ws, const QString& path, bool quiet);
// The same for a file already read into memory (named `path`).
FileResult OpenDataBytes(Workspace& ws, const QByteArray& file, const QString& path, bool quiet);

// What a reader of a whole file into the file set met: on failure the result to return,
// on success the damage it read past (listed under key 99143).
struct ParseOutcome {
    bool ok = false;
    FileResult failure;
    std::vector<std::string> notes;
};
// Runs `parse` on the file set (or on a copy of it while the codeplug has unsaved
// changes) and makes the result current, all or nothing: on failure the current set,
// the snapshot and the band are as they were. makeCurrentFull: DelSameMemberAll on the
// new current set.
FileResult LoadIntoFileSet(Workspace& ws, const std::function<ParseOutcome(Codeplug&)>& parse,
                           bool makeCurrentFull, bool quiet);

// Writes the current set to `path` (a temporary file renamed over the old one), then
// takes the snapshot and sets CurFilePath and NewFileFlag. A refused or failed save
// changes nothing, so the codeplug still counts as modified. packedTalkGroups is the
// edition byte: true for the English edition ("Soft_English").
FileResult SaveFileData(Workspace& ws, const QString& path, bool packedTalkGroups = true);

// File > New: a new default codeplug with the model template loaded (InitAllData).
// False only when the snapshot could not be taken.
bool NewFileData(Workspace& ws);

// Reads the template silently into the snapshot and makes it current. False, with the
// workspace unchanged, when the file is not a valid file of this radio.
bool LoadTemplateFile(Workspace& ws, const QString& path);

// The hooks InitAllData needs from the file storage.
InitHooks StorageInitHooks();

// Container bytes for a payload (exposed for tests and tools).
QByteArray BuildContainer(std::span<const std::uint8_t> payload, const QByteArray& fileVersion = "V1040");

} // namespace velmo::rdt
