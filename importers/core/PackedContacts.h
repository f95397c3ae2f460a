#pragma once
// Packed contact records of a sibling file, walked and stored without the standard
// tree: a full file holds half a million of them, which as tree nodes would be millions.
//
// A record is six head bytes and six texts of 7-bit codes, each ended by code 0, in one
// bit stream (model/ContactPack.h). The walk finds a record's end eight codes at a time;
// the store writes a record straight into a codeplug slot the way the tree and its
// converter would: every field the tree carries, each text as the trimmed text padded
// with blanks, the slot's other fields (the reserved bytes) left as they are.
#include "model/Records.h"
#include <cstddef>
#include <cstdint>

namespace velmo::importers {

// The record at `pos` in data[0 .. end): true, with pos after it and its record number,
// when GetContacts_Compression would read it whole; false when it runs into `end`.
bool SkipPackedContact(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::int32_t& number);

// Stores the record at `pos` (one SkipPackedContact accepted) into `slot`, with the
// friend mark `myFriend`.
void StorePackedContact(const std::uint8_t* data, std::size_t end, std::size_t pos, std::uint8_t myFriend,
                        ContactData& slot);

// Stores a record read by any reader into `slot` as the tree and the converter would.
void StoreContactAsTree(const ContactData& from, ContactData& slot);

} // namespace velmo::importers
