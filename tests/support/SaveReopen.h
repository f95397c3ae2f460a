#pragma once
// The check every reader of outside input must pass, shared by the tests and the fuzz
// targets: after an open or import, Save succeeds; reopening what it wrote and saving
// again gives the same bytes.
#include "model/Workspace.h"
#include "storage/RdtFile.h"
#include "storage/stream/RdtStream.h"
#include <QByteArray>
#include <string>

namespace velmo::fixtures {

// The file Save writes for the current set (edition byte of the English edition), or
// an empty array with `error` set when Save refuses.
inline QByteArray SavedBytes(const Workspace& ws, std::string& error)
{
    rdt::StreamHead head;
    head.band = ws.band.BandMode;
    const rdt::WriteResult w = rdt::Set_FileData_Ver(ws.cur, head, 1);
    if (!w.ok) {
        error = w.error;
        return {};
    }
    return rdt::BuildContainer(w.payload);
}

// Empty when the check holds for the codeplug open in `ws`; else what failed. `scratch`
// is the workspace the saved file is reopened in.
inline std::string SaveReopenSave(const Workspace& ws, Workspace& scratch)
{
    std::string error;
    const QByteArray first = SavedBytes(ws, error);
    if (first.isEmpty()) return "the first save was refused: " + error;
    const rdt::FileResult r = rdt::OpenDataBytes(scratch, first, QStringLiteral("saved.rdt"), true);
    if (!r.ok) return "the saved file does not reopen: " + r.detail.toStdString();
    if (!r.damage.isEmpty()) return "the saved file reopens with notes: " + r.damage.join(QLatin1Char('|')).toStdString();
    const QByteArray second = SavedBytes(scratch, error);
    if (second.isEmpty()) return "the second save was refused: " + error;
    if (first != second) {
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
        return "the two saves differ from byte " + std::to_string(at) + " (sizes " + std::to_string(first.size()) + ", "
            + std::to_string(second.size()) + ")";
    }
    return {};
}

// The same on a set without a workspace (what a reader parsed into `set`): brought into
// range as after an open, written, read into `scratch`, written again. Empty when it
// holds or when the set is refused (a refusal is a sound outcome).
inline std::string FitSaveReadSave(Codeplug& set, Codeplug& scratch)
{
    if (!rdt::FitForFile(set).ok) return {};
    const rdt::StreamHead head;
    const rdt::WriteResult first = rdt::Set_FileData_Ver(set, head, 1);
    if (!first.ok) return "the first save was refused: " + first.error;
    const rdt::ReadResult r = rdt::Get_FileData_Ver(first.payload, rdt::CurrentStreamVersion, scratch);
    if (!r.ok) return "the saved stream does not read: " + r.error;
    if (!r.notes.empty()) return "the saved stream reads with notes: " + r.notes.front();
    const rdt::FitResult again = rdt::FitForFile(scratch);
    if (!again.ok || !again.notes.empty()) return "the saved stream reads back out of range";
    const rdt::WriteResult second = rdt::Set_FileData_Ver(scratch, head, 1);
    if (!second.ok) return "the second save was refused: " + second.error;
    if (first.payload != second.payload) return "the two saves differ";
    return {};
}

} // namespace velmo::fixtures
