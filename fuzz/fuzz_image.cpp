// libFuzzer target for the radio memory image as a codeplug read receives it: the image of
// a small codeplug, changed by the input, decoded by every decoder as after Program > Read,
// then brought into range for the file as the read does. What decodes must save, and the
// saved stream read back must save to the same bytes.
//
// The input is a list of 4-byte changes: an area the decoders read (first byte), an offset
// in it (two bytes, little-endian) and the byte to put there. Seeds: fuzz/seeds/image. Run
// briefly by the test FuzzImage, longer by scripts/fuzz.sh.
#include "fuzz/FuzzSupport.h"
#include "tests/support/SmallCodeplug.h"
#include "link/ImageCodec.h"
#include "link/ImageDrivers.h"
#include "link/MemoryImage.h"
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

using namespace velmo;

namespace {

// The fixed blocks and the first record slots of every list.
const std::pair<std::uint32_t, std::uint32_t> Areas[] = {
    {0x1000000, 0x2000}, {0x1040000, 0x4000}, {0x1080000, 0x2000}, {0x1640000, 0x900}, {0x2140000, 0x800},
    {0x2480000, 0x300},  {0x24C0000, 0x8000}, {0x2500000, 0x2000}, {0x2540000, 0x2000}, {0x2580000, 0x2000},
    {0x25C0000, 0xC00},  {0x2600000, 0x9C40}, {0x2640000, 0x500},  {0x2680000, 0x4000}, {0x2900000, 0x200},
    {0x2940000, 0xC00},  {0x2980000, 0x2000}, {0x2BC0000, 0x1100}, {0x4840000, 8},      {0x5500000, 0x2000}};
constexpr std::size_t AreaCount = sizeof Areas / sizeof Areas[0];

using fixtures::fillSmall;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& ws = fuzz::MainWorkspace();
    static MemoryImage* image = [&] {
        auto* img = new MemoryImage();
        auto src = std::make_unique<Codeplug>(ws.cur);
        fillSmall(*src);
        ImageContext enc(ws, *src, *img);
        enc.obj = {1, 1};
        SetCommDataByAll(enc);
        return img;
    }();
    static auto* set = new Codeplug(ws.cur);
    static auto* scratch = new Codeplug();

    std::vector<std::pair<std::uint32_t, std::uint8_t>> undo;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const auto [base, len] = Areas[data[i] % AreaCount];
        const std::uint32_t at = base + (data[i + 1] | (data[i + 2] << 8)) % len;
        undo.emplace_back(at, image->get(at));
        image->set(at, data[i + 3]);
    }
    ImageContext ctx(ws, *set, *image);
    ctx.obj = {1, 1};
    ctx.gpsAccessory = size % 2;
    GetAllFromCommData(ctx);
    if (ctx.GetCommDataOK) {
        const std::string e = fixtures::FitSaveReadSave(*set, *scratch);
        if (!e.empty()) {
            std::fprintf(stderr, "save, read, save: %s\n", e.c_str());
            __builtin_trap();
        }
    }
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) image->set(it->first, it->second);
    return 0;
}
