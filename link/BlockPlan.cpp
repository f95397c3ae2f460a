/*
 * Builds and walks the transfer plan, with one entry per 16 image bytes holding the pass that
 * moves them, or 0 for none. init marks pass 3. Once those bytes are in the image,
 * MarkFixedReadRanges and MarkRecordBlocks derive passes 2 and 1 from them, and encoders mark pass
 * 1 through markBlock. A transfer walks one pass with advance and then calls lowerPass, while
 * ResetPassProgress and StepProgress report a percentage.
 */
#include "link/BlockPlan.h"
#include "link/ImageDrivers.h"
#include <algorithm>
#include <cmath>

namespace velmo {

namespace {
// Bit i sits in byte base + i/8, lowest bit first: i = 10 is bit 2 of byte base + 1.
bool bit(const MemoryImage& img, std::uint32_t base, std::uint32_t i) { return (img.get(base + i / 8) >> (i % 8)) & 1; }

struct Range {
    std::uint32_t address, length;
};
// Fixed areas read in pass 2 of a codeplug read (bitmaps, indices, settings).
constexpr Range FixedReadRanges[] = {
    {0x1042000, 32},   {0x1042080, 8},    {0x1640000, 1600}, {0x1640800, 100}, {0x1640880, 1},   {0x2480200, 4},
    {0x2480210, 16},   {0x2480220, 16},   {0x24C0C80, 16},   {0x24C0D00, 512}, {0x24C1000, 128}, {0x24C1080, 16},
    {0x24C1090, 64},   {0x24C1280, 16},   {0x24C1290, 16},   {0x24C1300, 32},  {0x24C1320, 32},  {0x24C1340, 32},
    {0x24C1400, 32},   {0x24C1440, 48},   {0x24C1500, 512},  {0x24C1700, 64},  {0x24C1800, 1280}, {0x24C2000, 1000},
    {0x24C2600, 16},   {0x24C4000, 16384}, {0x2500000, 240}, {0x2500100, 512}, {0x2500300, 512}, {0x2500500, 256},
    {0x2500600, 48},   {0x2501000, 256},  {0x2501200, 64},   {0x2501280, 48},  {0x2501400, 256}, {0x2501800, 256},
    {0x25C0000, 2432}, {0x25C0B00, 4},    {0x25C0B10, 32},   {0x2900000, 128}, {0x2900100, 128}, {0x2BC1000, 32},
    {0x2BC1020, 32},   {0x2BC1040, 32},
};
} // namespace

void BlockPlan::init(CommKind kind, const CommObject& obj)
{
    std::fill(map_.begin(), map_.end(), 0);
    MarkFirstPassBlocks(kind, obj);
    pass_ = 3;
    // -16 makes the first advance search from address 0.
    pos_ = -16;
    total_ = done_ = 0;
    percent_ = -1;
}

void BlockPlan::MarkPlanRange(std::uint64_t address, std::uint64_t length, std::uint8_t value)
{
    if (length == 0 || address >= MemoryImage::Size) return;
    // The last byte is clamped to the image, and a later mark overwrites an earlier one. Example:
    // 0x2640000 with length 1250 ends at byte 0x26404E1, so entries 0x264000 to 0x26404E, 79
    // blocks, are set.
    const std::uint64_t last = std::min<std::uint64_t>(address + length - 1, MemoryImage::Size - 1);
    for (std::uint64_t b = address / 16; b <= last / 16; ++b) map_[b] = value;
}

void BlockPlan::MarkFirstPassBlocks(CommKind kind, const CommObject& obj)
{
    MarkPlanRange(0x2FA0020, 16, 3);
    if (kind != CommKind::Read) return;
    if (obj.withOther()) MarkPlanRange(0x2640000, 1250, 3);
    if (obj.withContacts()) MarkPlanRange(0x4840000, 8, 3);
}

void BlockPlan::MarkFixedReadRanges(CommKind kind, const CommObject& obj, const MemoryImage& image)
{
    if (kind == CommKind::Info) {
        MarkPlanRange(0x2FA0000, 256, 1);
        return;
    }
    if (kind != CommKind::Read || !obj.withOther()) return;
    for (std::uint32_t a : {0xFC0800u, 0xFC0840u, 0xFC2800u, 0xFC2840u}) MarkPlanRange(a, 64, 2);
    // Four consecutive bits share one 16-byte block at 0x2600000, so that block is planned for
    // pass 2 when any of their bits is clear.
    for (std::uint32_t i = 0; i < 10000; ++i)
        if (!bit(image, 0x2640000, i)) MarkPlanRange(0x2600000 + 4 * i, 4, 2);
    for (const Range& r : FixedReadRanges) MarkPlanRange(r.address, r.length, 2);
}

void BlockPlan::MarkRecordBlocks(const CommObject& obj, const MemoryImage& img)
{
    // The record slots of every other kind come from the codecs' own slot tables.
    for (const ImageRange& r : UsedRecordRanges(img, ChoiceOf(obj))) MarkPlanRange(r.address, r.length, 1);
    if (!obj.withOther()) return;
    for (std::uint32_t i = 0; i < MemoryChannelCount; ++i)
        if (bit(img, ChannelBitmapAddr, i)) {
            MarkPlanRange(ChannelSlotAddr(i), 64, 1);
            MarkPlanRange(ChannelSlotAddr(i) + 0x2000, 64, 1);
        }
}

std::int64_t BlockPlan::NextPlannedBlock(std::int64_t from) const
{
    if (from < 0) from = 0;
    const std::size_t start = static_cast<std::size_t>(from / 16);
    // A start past the map and a search that finds nothing both give -16, so advance ends the pass
    // either way.
    if (start >= map_.size()) return -16;
    const auto it = std::find(map_.begin() + static_cast<std::ptrdiff_t>(start), map_.end(), static_cast<std::uint8_t>(pass_));
    return it == map_.end() ? -16 : static_cast<std::int64_t>(it - map_.begin()) * 16;
}

bool BlockPlan::advance()
{
    pos_ = NextPlannedBlock(pos_ + 16);
    return pos_ >= 0;
}

bool BlockPlan::lowerPass()
{
    const int old = pass_;
    pass_ = old - 1;
    pos_ = -16;
    // After pass 1 this returns false with pass_ at 0, the value of every unplanned entry, so the
    // walk must stop there.
    return old > 1;
}

std::uint32_t BlockPlan::countPass(int pass) const
{
    return static_cast<std::uint32_t>(std::count(map_.begin(), map_.end(), static_cast<std::uint8_t>(pass)));
}

void BlockPlan::ResetPassProgress()
{
    total_ = countPass(pass_);
    done_ = 0;
    percent_ = -1;
}

std::optional<int> BlockPlan::StepProgress()
{
    ++done_;
    if (total_ == 0) return std::nullopt;
    // Halves go to the even neighbour (the default rounding mode).
    int p = static_cast<int>(std::nearbyint(static_cast<double>(done_) / total_ * 100.0));
    // Example: done 1 of total 200 gives 0.5, rounded to 0, and done 3 gives 1.5, rounded to 2.
    // The clamp keeps 100 once done passes total.
    p = std::min(p, 100);
    // An unchanged percentage is not reported again.
    if (p == percent_) return std::nullopt;
    percent_ = p;
    return p;
}

} // namespace velmo
