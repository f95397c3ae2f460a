#pragma once
// The .rdt container and what reading a file gives back, shared by the file loader
// (storage/) and the importers of sibling models, which the loader calls.
//
// Container: "V" + 4 digits, N (signed 32-bit LE), N payload bytes, the version again.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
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
    TextDamageReadOver = 99143,       // opened; damaged entries were skipped or cut
    TextSnapshotNotTaken = 99144,     // done, but no memory for the snapshot: the codeplug counts as changed
    TextOutOfMemory = 99147,          // refused: the system had no memory for it; nothing changed
    TextOutOfMemoryUnfinished = 99273, // no memory to finish; nothing is said of what changed
    TextLoadFileOk = 99270,           // opened
    TextSaveFileOk = 99271            // saved
};

// What a reader reports as its error when the system refused it memory.
inline constexpr const char* OutOfMemoryError = "out of memory";

struct FileResult {
    bool ok = false;
    // The message to show: a language text of section "OTHER" when messageKey is not 0,
    // else `text` itself (the literal messages of the file format). On success the key
    // is TextLoadFileOk / TextSaveFileOk, or the notice of what was met on the way;
    // showMessage tells whether to show it.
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

// What bringing a codeplug into what the file can hold gave (storage's FitForFile).
struct FitResult {
    bool ok = false;
    std::string error;               // what cannot be brought into range, when !ok
    std::vector<std::string> notes;  // section: entry n: value x brought to y
};

// The container version this program writes.
inline const QByteArray CurrentFileVersion = QByteArrayLiteral("V1040");
// A failed result with a language text of section "OTHER", or with a literal text.
FileResult FailWithKey(int key, const QString& detail);
FileResult FailWithText(const QString& text, const QString& detail);
// The refusal of a load the system had no memory for.
FileResult FailOutOfMemory();
// A reader's failure: out of memory when that is what it met, else `text` (a literal
// message) with the reader's error as the detail.
FileResult FailParse(const QString& text, const std::string& error);
// A fixed field of Latin-1 bytes without its trailing NULs and spaces.
QString TrimmedLatin1(const QByteArray& b);

// 1 when the text is not "V" followed by digits.
int IsOldFileData(const QByteArray& fiveBytes);
// 1 another model, 2 this model but a data version other than V100/V110, 0 this radio.
int IsFileData_Model(const QByteArray& model, const QByteArray& dataVersion);
// 0 accepted ("V1000"-"V1038", "V1040"), 1 not "V" + number, 3 refused version.
int IsFileData_Ver(const QByteArray& fileVersion);
QString VersionRefusalText(const QByteArray& fileVersion);

// Container bytes for a payload (exposed for tests and tools).
QByteArray BuildContainer(std::span<const std::uint8_t> payload, const QByteArray& fileVersion = "V1040");

} // namespace velmo::rdt
