#pragma once
// Packed contact records of a sibling file, stored without the standard tree: a full
// file holds half a million of them, which as tree nodes would be millions.
//
// A record is six head bytes and six texts of 7-bit codes, each ended by code 0, in one
// bit stream (model/ContactPack.h, which also walks them). The store writes a record
// straight into a codeplug slot the way the tree and its converter would: every field
// the tree carries, each text as the trimmed text padded with blanks, the slot's other
// fields (the reserved bytes) left as they are.
#include "model/Records.h"
#include <cstddef>
#include <cstdint>

namespace velmo::importers {

// Stores the record at `pos` (one SkipPackedContact, model/ContactPack.h, accepted) into
// `slot`, with the friend mark `myFriend`.
void StorePackedContact(const std::uint8_t* data, std::size_t end, std::size_t pos, std::uint8_t myFriend,
                        ContactData& slot);

// Stores a record read by any reader into `slot` as the tree and the converter would.
void StoreContactAsTree(const ContactData& from, ContactData& slot);

} // namespace velmo::importers
