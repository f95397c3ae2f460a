#include "storage/RdtFile.h"
#include "fileformat/ByteStream.h"
#include "importers/core/SiblingImport.h"
#include "model/ListChecks.h"
#include "model/Snapshot.h"
#include "storage/legacy/DcfImport.h"
#include "storage/legacy/LegacyRecords.h"
#include "storage/legacy/OldDump.h"
#include "storage/stream/RdtStream.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace velmo::rdt {

namespace {

constexpr auto fail = FailWithKey;
constexpr auto trimmedLatin1 = TrimmedLatin1;

// The whole file, or why it could not be read (a refusal for lack of memory among them:
// the buffer is made before any load begins, so nothing has changed yet).
bool readWholeFile(const QString& path, QByteArray& out, FileResult& failure)
{
    // A named pipe or a device would block the open (or the read) until a writer comes.
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isFile()) {
        failure = fail(TextFileError, QStringLiteral("%1 is not a regular file").arg(path));
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        failure = fail(TextFileError, f.errorString());
        return false;
    }
    // The largest codeplug (every list full, 500,000 contacts of long texts) is under
    // 50 MB; anything far beyond that is not a codeplug and is not read into memory.
    constexpr qint64 MaxFileSize = 256ll << 20;
    const qint64 size = f.size();
    if (size > MaxFileSize) {
        failure = fail(TextFileError, QStringLiteral("file of %1 bytes is too large to be a codeplug").arg(size));
        return false;
    }
    try {
        out = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        failure = FailOutOfMemory();
        return false;
    }
    if (f.read(out.data(), size) != size) {
        failure = fail(TextFileError, f.errorString());
        return false;
    }
    return true;
}

// The spare set for loads over an unsaved codeplug, kept by the workspace between loads:
// a fresh set (500,000 contacts) costs far more in page faults than copying into
// existing storage.
Codeplug& spareSet(Workspace& ws)
{
    auto& set = ws.fileScratch.spareSet;
    if (!set) set = std::make_unique<Codeplug>();
    return *set;
}

// Parses this radio's payload into the snapshot (fields the stream does not carry keep
// the snapshot's values) and makes it current.
FileResult LoadFileData(Workspace& ws, const ContainerInfo& info, bool makeCurrentFull, bool quiet)
{
    return LoadIntoFileSet(
        ws,
        [&](Codeplug& target) {
            const ReadResult rr = Get_FileData_Ver(info.payload, info.version, target);
            ParseOutcome o;
            o.ok = rr.ok;
            if (!rr.ok) o.failure = FailParse(QStringLiteral("Get_FileData_Ver_Error"), rr.error);
            o.notes = rr.notes;
            o.contactDatabaseAsRead = true;
            return o;
        },
        makeCurrentFull, quiet);
}

} // namespace

// All or nothing: on failure the current set, the snapshot and so the modified state
// are as they were. When the codeplug is unchanged the snapshot equals the current set
// and is parsed into directly (a failure rebuilds it from the current set); otherwise a
// copy of it is parsed, so the unsaved changes stay recognisable.
FileResult LoadIntoFileSet(Workspace& ws, const std::function<ParseOutcome(Codeplug&)>& parse,
                           bool makeCurrentFull, bool quiet)
{
    const bool modified = IsCurDataChanged(ws);
    Codeplug* target = &ws.pre;
    // The spare set's contacts are only ever shared chunks of another set: once the load
    // is over they would keep a whole database alive for nothing.
    struct DropSpareContacts {
        Codeplug* set = nullptr;
        ~DropSpareContacts()
        {
            if (set) set->RX_Contacts.resetAll(nullptr);
        }
    } dropSpare;
    auto undo = [&] {
        if (!modified) GetCurAllData(ws);
    };
    ParseOutcome po;
    FitResult fit;
    try {
        if (modified) {
            // Made (on the first such load) and filled under the guard: the snapshot is
            // not touched until the parse.
            target = &spareSet(ws);
            dropSpare.set = target;
            *target = ws.pre;
        }
        po = parse(*target);
        if (!po.ok) {
            undo();
            return po.failure;
        }
        // A value the file cannot hold is brought into range here, so the codeplug saves
        // and reopens as it is shown.
        fit = po.contactDatabaseAsRead ? FitReadFile(*target) : FitForFile(*target);
    } catch (const std::bad_alloc&) {
        // The snapshot is rebuilt from the current set, which shares its contacts' storage:
        // that takes no new memory.
        undo();
        return FailOutOfMemory();
    }
    if (!fit.ok) {
        undo();
        return fail(TextFileError, QString::fromStdString(fit.error));
    }
    po.notes.insert(po.notes.end(), fit.notes.begin(), fit.notes.end());
    if (modified) std::swap(ws.pre, *target);
    bool made = false;
    try {
        made = SetCurAllData(ws);
    } catch (const std::bad_alloc&) {
        if (modified) std::swap(ws.pre, *target);
        undo();
        return FailOutOfMemory();
    }
    if (!made) {
        const Integer band = ws.pre.RadioSettings.Band;
        if (modified) std::swap(ws.pre, *target);
        undo();
        return fail(TextFileError, QStringLiteral("band mode %1 in the file is unknown").arg(band));
    }
    if (makeCurrentFull) DelSameMemberAll(ws.cur);
    FileResult r;
    r.ok = true;
    r.messageKey = TextLoadFileOk;
    r.showMessage = !quiet;
    if (!po.notes.empty()) {
        r.messageKey = TextDamageReadOver;
        r.showMessage = true;
        for (const std::string& n : po.notes) r.damage << QString::fromStdString(n);
    }
    return r;
}

FileResult OpenDataFile(Workspace& ws, const QString& path, bool quiet, StagePlan* progress)
{
    QByteArray file;
    FileResult failure;
    if (!readWholeFile(path, file, failure)) return failure;
    return OpenDataBytes(ws, file, path, quiet, progress);
}

FileResult OpenDataBytes(Workspace& ws, const QByteArray& file, const QString& path, bool quiet, StagePlan* progress)
{
    const ContainerInfo info = GetFileDataKind(file);
    FileResult r;
    switch (info.kind) {
    case FileKind::Refused:
        return info.refusal;
    case FileKind::OldDump:
        // Only a dump whose head names this radio is an older file of it; anything else
        // without a version tag (a picture, a text, random bytes) is no codeplug at all.
        if (file.size() >= 14 && IsFileData_Model(file.left(8), file.mid(10, 4)) == 0) {
            r = legacy::LoadOldFileData(ws, file, quiet, progress);
            break;
        }
        if (file.size() >= 14 && legacy::IsDcfFileModel(file.left(8), file.mid(10, 4)) == 0) {
            r = legacy::OpenDcfFile(ws, file, quiet);
            break;
        }
        return fail(TextFileError, QStringLiteral("the file is not a codeplug file of this radio"));
    case FileKind::OtherModel: {
        // The sibling families, asked in their fixed order.
        if (auto sibling = importers::OpenSiblingFile(ws, info, {FitForFile, FitReadFile})) {
            r = *sibling;
            // A file of another model is converted, so its load is told even at start-up.
            r.showMessage = true;
            break;
        }
        return fail(TextFileError, QStringLiteral("file of model \"%1\", data version \"%2\"")
                                       .arg(trimmedLatin1(info.headModel), trimmedLatin1(info.headVersion)));
    }
    case FileKind::Own:
        r = LoadFileData(ws, info, true, quiet);
        break;
    }
    if (!r.ok) return r;
    // The radio knows only on/off for the two ring settings; the snapshot keeps the file's value.
    OptionData& o = ws.cur.RadioSettings.Option;
    o.MsgRing = static_cast<Integer>(o.MsgRing & 1);
    o.CallRing = static_cast<Integer>(o.CallRing & 1);
    ws.CurFilePath = path;
    ws.NewFileFlag = false;
    return r;
}

namespace {
FileResult saveFileData(Workspace& ws, const QString& path, bool packedTalkGroups);
} // namespace

FileResult SaveFileData(Workspace& ws, const QString& path, bool packedTalkGroups)
{
    // Without memory for the stream the file is not touched (an unfinished temporary file
    // is dropped) and the codeplug still counts as modified.
    try {
        return saveFileData(ws, path, packedTalkGroups);
    } catch (const std::bad_alloc&) {
        return FailOutOfMemory();
    }
}

namespace {
FileResult saveFileData(Workspace& ws, const QString& path, bool packedTalkGroups)
{
    // The stream is built from the current set; the snapshot is taken only once the
    // file is safely on disk, so a failed save leaves the codeplug "modified".
    StreamHead head;
    head.model = QStringLiteral("VELMO");
    head.band = ws.band.BandMode;
    head.version = QStringLiteral("V100");
    // The payload buffer is kept by the workspace from one save to the next (tens of MB
    // with a full contact database; a fresh one costs its page faults every time).
    std::vector<std::uint8_t>& kept = ws.fileScratch.payload;
    WriteResult wr = Set_FileData_Ver(ws.cur, head, packedTalkGroups ? 1 : 0, std::move(kept));
    struct GiveBack {
        std::vector<std::uint8_t>& from;
        std::vector<std::uint8_t>& to;
        ~GiveBack() { to = std::move(from); }
    } giveBack{wr.payload, kept};
    if (!wr.ok)
        return fail(wr.tooManyFriends ? TextTooManyFriends : TextValueNotStorable, QString::fromStdString(wr.error));
    if (wr.payload.size() > 0x7FFFFFF0u) return fail(TextValueNotStorable, QStringLiteral("codeplug too large"));

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(TextFileError, f.errorString());
    char len[4];
    qToLittleEndian<quint32>(static_cast<quint32>(wr.payload.size()), len);
    const auto payloadSize = static_cast<qint64>(wr.payload.size());
    if (f.write(CurrentFileVersion) != 5 || f.write(len, 4) != 4
        || f.write(reinterpret_cast<const char*>(wr.payload.data()), payloadSize) != payloadSize
        || f.write(CurrentFileVersion) != 5) {
        f.cancelWriting();
        return fail(TextFileError, f.errorString());
    }
    if (!f.commit()) return fail(TextFileError, f.errorString());
    // The file holds each receive group list as the writer cleaned it; so does the set,
    // or the snapshot would call the codeplug unchanged while the file differs.
    for (int i = 0; i < GCallCount; ++i) GCallAsStored(ws.cur.GCall_List[i], i);

    // The file is written whatever follows: without memory for the snapshot the codeplug
    // keeps its old one and so counts as changed, and the user is told so.
    const bool snapshot = GetCurAllData(ws);
    ws.CurFilePath = path;
    ws.NewFileFlag = false;

    FileResult r;
    r.ok = true;
    r.messageKey = TextSaveFileOk;
    if (!snapshot) r.warningKey = TextSnapshotNotTaken;
    // At most this many lines; a last line tells how many more there were.
    constexpr qsizetype MaxListed = 200;
    std::size_t more = 0;
    auto list = [&](const ContactPackReport& rep, const QString& listName) {
        for (const auto& e : rep.replaced)
            for (int k = 0; k < ContactTextFieldCount; ++k)
                if (e.fieldMask & (1u << k)) {
                    if (r.replacedTexts.size() >= MaxListed) {
                        ++more;
                        continue;
                    }
                    r.replacedTexts << QStringLiteral("%1 %2: %3").arg(listName).arg(e.index + 1).arg(
                        QLatin1String(ContactTextFieldName(k)));
                }
    };
    list(wr.talkGroupTexts, QStringLiteral("Talk group"));
    list(wr.contactTexts, QStringLiteral("Contact"));
    if (more) r.replacedTexts << QStringLiteral("... %1 more").arg(more);
    if (!r.replacedTexts.isEmpty()) r.messageKey = TextContactTextsReplaced;
    return r;
}
} // namespace

namespace {
FileResult loadTemplate(Workspace& ws, const QString& path)
{
    QByteArray file;
    FileResult failure;
    if (!readWholeFile(path, file, failure)) return failure;
    const ContainerInfo info = GetFileDataKind(file);
    if (info.kind != FileKind::Own) return fail(TextFileError, QString());
    return LoadFileData(ws, info, false, true);
}
} // namespace

bool LoadTemplateFile(Workspace& ws, const QString& path) { return loadTemplate(ws, path).ok; }

InitHooks StorageInitHooks()
{
    InitHooks h;
    h.loadTemplateFile = [](Workspace& ws, const QString& path) {
        const FileResult r = loadTemplate(ws, path);
        if (r.messageKey == TextOutOfMemory) throw std::bad_alloc();
        return r.ok;
    };
    return h;
}

bool NewFileData(Workspace& ws, bool* outOfMemory)
{
    return InitAllData(ws, StorageInitHooks(), outOfMemory);
}

} // namespace velmo::rdt
