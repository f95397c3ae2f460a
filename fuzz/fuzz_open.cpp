// libFuzzer target for File > Open as the program runs it: the container test and the
// reader it picks (this radio's stream of every version, the older record dumps, the .dcf
// file, the seven sibling families by their head). Every file that opens must save, and
// the saved file must reopen and save to the same bytes.
//
// Seeds: fuzz/seeds/open, files the project's own writers compose (see the test
// SaveReopen.WritesFuzzSeeds). Run briefly by the test FuzzOpen, longer by scripts/fuzz.sh.
#include "fuzz/FuzzSupport.h"
#include <cstddef>
#include <cstdint>

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& ws = fuzz::MainWorkspace();
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (rdt::OpenDataBytes(ws, file, QStringLiteral("fuzz.rdt"), true).ok) fuzz::CheckSaveReopenSave();
    return 0;
}
