// libFuzzer target for everything that reads an .rdt or .dcf file: the container test, the
// payload reader of every stream version, the packed-contact unpackers and the sibling
// import (parser, tree builder and converter of each family of the reference, V1000 and older lines),
// and the reader of this radio's older record dumps. What a reader accepts must save, and
// the saved stream read back must save to the same bytes.
//
// The main build makes it when clang with libFuzzer is at hand (a separate build of the
// core with the address and undefined-behaviour sanitizers in <build>/fuzz) and runs it
// briefly as the test FuzzRdt on the seeds in fuzz/seeds/rdt; scripts/fuzz.sh runs it longer.
// The first byte of an input picks the reader (top two bits) and the stream version.
#include "importers/core/RefLine.h"
#include "importers/core/TreeConvert.h"
#include "importers/kestri/OlderLine.h"
#include "importers/sorvan/V1000Line.h"
#include "model/ContactPack.h"
#include "storage/RdtFile.h"
#include "storage/legacy/DcfImport.h"
#include "storage/legacy/LegacyRecords.h"
#include "storage/legacy/OldDump.h"
#include "storage/stream/RdtStream.h"
#include "tests/support/SaveReopen.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace velmo;

namespace {

void checkRoundTrip(Codeplug& set)
{
    static auto* scratch = new Codeplug();
    const std::string e = fixtures::FitSaveReadSave(set, *scratch);
    if (!e.empty()) {
        std::fprintf(stderr, "save, read, save: %s\n", e.c_str());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* set = new Codeplug();
    if (size < 1) return 0;
    // First byte: which reader, and the stream version 1000-1040.
    const int version = 1000 + data[0] % 41;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] >> 6) {
    case 0: {
        if (rdt::Get_FileData_Ver(rest, version, *set).ok) checkRoundTrip(*set);
        break;
    }
    case 1: {
        // A sibling payload of one family of the reference, V1000 or older line (the second
        // byte picks it) and a container version of its range.
        if (rest.empty()) break;
        static auto* family = new importers::refline::FamilySet();
        static auto* tree = new importers::StandardTree();
        using importers::refline::Profile;
        static const Profile* const profiles[] = {&importers::refline::Merlonka(), &importers::refline::Merlon(),
                                                  &importers::refline::Palmrx(), &importers::refline::PalmrxEz(),
                                                  &importers::v1000::Sorvan(),       &importers::v1000::Velta(),
                                                  &importers::older::Kestri(),       &importers::older::Palmor()};
        const Profile& p = *profiles[rest[0] % 8];
        const int span = p.lastVersion - p.firstVersion + 1;
        if (importers::refline::Get_FileData_Ver(p, rest.subspan(1), p.firstVersion + data[0] % span, {}, *family).ok) {
            importers::refline::DataToStandard(p, *family, *tree);
            try {
                importers::DataFromStandard(*tree, QStringLiteral("VELMO"), *set);
                checkRoundTrip(*set);
            } catch (const importers::ConvertError&) {
            }
        }
        break;
    }
    case 2: {
        const QByteArray file(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
        const rdt::ContainerInfo info = rdt::GetFileDataKind(file);
        if (info.kind == rdt::FileKind::Own && rdt::Get_FileData_Ver(info.payload, info.version, *set).ok)
            checkRoundTrip(*set);
        // A file without a version tag: this radio's older record dump.
        if (info.kind == rdt::FileKind::OldDump && legacy::ReadOldDump(rest, *set).ok) checkRoundTrip(*set);
        // A record dump with a .dcf head: the whole .dcf import into a workspace.
        if (info.kind == rdt::FileKind::OldDump && file.size() >= 14 &&
            legacy::IsDcfFileModel(file.left(8), file.mid(10, 4)) == 0) {
            static auto* ws = Workspace::create().release();
            legacy::OpenDcfFile(*ws, file, true);
        }
        break;
    }
    default: {
        std::span<ContactData> list(set->Contacts.data(), set->Contacts.size());
        UnpackContactsById(rest, list);
        UnpackContactsById(rest, list, {}, false);
        UnpackContactsInSequence(rest, rest.empty() ? 0 : rest[0] * 40u, list);
        UnpackContactsReadOn(rest, list);
        break;
    }
    }
    return 0;
}
