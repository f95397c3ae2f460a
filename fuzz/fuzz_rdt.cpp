// libFuzzer target for everything that reads an .rdt file: the container test, the
// payload reader of every stream version, the packed-contact unpackers and the sibling
// import (parser, tree builder and converter of the reference family and of the two
// V1000-line families).
//
// Build (clang, address and undefined-behaviour sanitizers):
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVELMO_BUILD_APP=OFF \
//     -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
//   cmake --build build-fuzz --target velmo_core
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. $(pkg-config --cflags Qt6Core) \
//     fuzz/fuzz_rdt.cpp build-fuzz/libvelmo_core.a $(pkg-config --libs Qt6Core) -lsqlite3 -o build-fuzz/fuzz_rdt
//   build-fuzz/fuzz_rdt -max_total_time=60 -rss_limit_mb=4096
#include "importers/core/RefLine.h"
#include "importers/core/TreeConvert.h"
#include "importers/sorvan/V1000Line.h"
#include "model/ContactPack.h"
#include "storage/RdtFile.h"
#include "storage/stream/RdtStream.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* set = new Codeplug();
    if (size < 1) return 0;
    // First byte: which reader, and the stream version 1000-1040.
    const int version = 1000 + data[0] % 41;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] >> 6) {
    case 0: {
        rdt::Get_FileData_Ver(rest, version, *set);
        break;
    }
    case 1: {
        // A sibling payload: the family by the low bits of the first byte, and a
        // container version of that family.
        static auto* family = new importers::refline::FamilySet();
        static auto* tree = new importers::StandardTree();
        const int pick = (data[0] & 63) % 3;
        const auto& p = pick == 0 ? importers::refline::Merlonka()
                        : pick == 1 ? importers::v1000::Sorvan()
                                    : importers::v1000::Velta();
        const int sibling = p.firstVersion + (data[0] & 63) % (p.lastVersion - p.firstVersion + 1);
        if (importers::refline::Get_FileData_Ver(p, rest, sibling, {}, *family).ok) {
            importers::refline::DataToStandard(p, *family, *tree);
            try {
                importers::DataFromStandard(*tree, QStringLiteral("VELMO"), *set);
            } catch (const importers::ConvertError&) {
            }
        }
        break;
    }
    case 2: {
        const QByteArray file(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
        const rdt::ContainerInfo info = rdt::GetFileDataKind(file);
        if (info.kind == rdt::FileKind::Own) rdt::Get_FileData_Ver(info.payload, info.version, *set);
        break;
    }
    default: {
        std::span<ContactData> list(set->Contacts.data(), set->Contacts.size());
        UnpackContactsById(rest, list);
        UnpackContactsById(rest, list, {}, false);
        UnpackContactsInSequence(rest, rest.empty() ? 0 : rest[0] * 40u, list);
        break;
    }
    }
    return 0;
}
