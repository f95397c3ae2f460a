#pragma once
// Emptiness tests run before a write to the radio, and the removal of repeated members
// from zones, scan lists and roaming zones.
#include "model/Codeplug.h"
#include <cstddef>

namespace velmo {

bool IsPersonListEmpty(const Codeplug& cp);
bool IsContactListEmpty(const Codeplug& cp);    // the talk groups, not the contact database
bool IsZoneListEmpty(const Codeplug& cp);
bool IsRomaZoneListEmpty(const Codeplug& cp);

// Removes later repeats of a member and closes the gaps (negative slots), keeping the
// order of the members that stay; count becomes the number of members left and the
// freed slots hold -1. The count is first clamped to 0..capacity, so a damaged count
// never reaches past the array.
void DelSameMember(Integer& count, Integer* members, std::size_t capacity);
template <std::size_t N>
void DelSameMember(Integer& count, Integer (&members)[N])
{
    DelSameMember(count, members, N);
}

// DelSameMember on every used zone and every used scan list.
void DelSameMemberAll(Codeplug& cp);

} // namespace velmo
