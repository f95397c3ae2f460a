#include "model/ListChecks.h"
#include <QSet>
#include <algorithm>

namespace velmo {

namespace {
template <class List>
bool noneUsed(const List& list)
{
    return std::none_of(list.begin(), list.end(), [](const auto& r) { return r.Valid > 0; });
}
} // namespace

bool IsPersonListEmpty(const Codeplug& cp) { return noneUsed(cp.Persons); }
bool IsContactListEmpty(const Codeplug& cp) { return noneUsed(cp.Contacts); }
bool IsZoneListEmpty(const Codeplug& cp) { return noneUsed(cp.Zones); }
bool IsRomaZoneListEmpty(const Codeplug& cp) { return noneUsed(cp.RomaZones); }

void DelSameMember(Integer& count, Integer* members, std::size_t capacity)
{
    const int n = std::clamp<int>(count, 0, static_cast<int>(capacity));
    // The first occurrence stays and a later repeat goes; the rest close up in the user's
    // order (moving the last member into each gap would reorder a zone on every Open).
    QSet<Integer> seen;
    seen.reserve(n);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const Integer m = members[i];
        if (m < 0 || seen.contains(m)) continue;
        seen.insert(m);
        members[kept++] = m;
    }
    for (int i = kept; i < n; ++i) members[i] = -1;
    count = static_cast<Integer>(kept);
}

void DelSameMemberAll(Codeplug& cp)
{
    for (auto& z : cp.Zones)
        if (z.Valid > 0) DelSameMember(z.CH_Count, z.CH_Index);
    for (auto& s : cp.Scans)
        if (s.Valid > 0) DelSameMember(s.CHs.CH_Count, s.CHs.CH_Index);
}

} // namespace velmo
