// The record slots a read must fetch, found from the bitmaps, flags and indices already
// read. Built from the same slot tables the codecs use.
#include "link/ImageCodecSupport.h"

namespace velmo {
using namespace imgc;

std::vector<ImageRange> UsedRecordRanges(const MemoryImage& img, const ImageChoice& choice)
{
    std::vector<ImageRange> out;
    auto add = [&](std::uint64_t a, std::uint64_t n) {
        if (a >= MemoryImage::Size || n == 0) return;
        n = std::min<std::uint64_t>(n, MemoryImage::Size - a);
        out.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(n)});
    };
    auto usedSlots = [&](const SlotTable& t) {
        for (int i = 0; i < t.capacity; ++i)
            if (t.used(img, i)) add(t.slot(i), t.slotBytes);
    };

    if (choice.contacts) {
        // An end address outside the image is a damaged header: nothing is planned for it.
        std::uint32_t end = (img.get(map::ContactHeader + 7) & 0x80) ? 0 : img.u32(map::ContactHeader + 4);
        if (end >= MemoryImage::Size) end = 0;
        for (std::uint64_t s = map::ContactArea; s <= end; s += 0x40000)
            add(s, s + map::ContactBankUsed < end ? map::ContactBankUsed : end - s + 1);
    }
    if (!choice.otherData) return out;

    for (std::uint32_t i = 0; i < CBCount; ++i)
        if (img.get(map::CBFlags + i) == 0) add(map::CBRecords.slot(img.get(map::CBSlotNumbers + i)), 24);
    // Talk groups up to the first position marked free: the record each position's index
    // entry names. Positions that share a record fetch it once.
    std::vector<char> planned(TalkGroupCount, 0);
    bool ended = false;
    for (int i = 0; i < TalkGroupCount && !ended; ++i) {
        const int n = map::TalkGroupRecordOf(img, i, ended);
        if (n < 0 || planned[static_cast<std::size_t>(n)]) continue;
        planned[static_cast<std::size_t>(n)] = 1;
        add(map::TalkGroups.slot(n), 100);
    }
    for (std::uint32_t j = 0; j < SMSCount; ++j)
        if (img.get(map::MsgFlags + j) == 0) add(map::MsgTexts.slot(img.get(map::MsgHeaders.slot(static_cast<int>(j)) + 3)), 201);
    for (const SlotTable* t : {&map::FM, &map::AM, &map::Tone5Codes, &map::Tone2Codes, &map::Tone2Decodes,
                               &map::ZoneMembers, &map::ZoneNames, &map::Persons, &map::Scans, &map::GCalls,
                               &map::WanderCHs, &map::RomaZones})
        usedSlots(*t);
    return out;
}

} // namespace velmo
