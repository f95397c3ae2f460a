#pragma once
// The converter from the standard tree into this radio's codeplug: every sibling
// importer builds a tree and hands it here.
#include "importers/core/StandardTree.h"
#include "model/Codeplug.h"
#include <stdexcept>
#include <string>

namespace velmo::importers {

// A value the converter cannot store (not a number, out of its range, a member beyond
// its list, an alert-tone step outside 0-4). The conversion ends at that node.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Applies the tree to `target` when `model` is "VELMO" (exactly); any other model text
// changes nothing. What the tree does not carry keeps the target's value. Throws
// ConvertError; the target may then be partly written, so callers convert into a
// scratch set.
void DataFromStandard(const StandardTree& tree, const QString& model, Codeplug& target);

// The value conversions, exposed for tests: a whole number is the nearest integer to
// the decimal text, a half going to the even neighbour.
std::int16_t ToI16(std::string_view v);
std::int32_t ToI32(std::string_view v);
std::uint8_t ToU8(std::string_view v);
double ToF64(std::string_view v);

} // namespace velmo::importers
