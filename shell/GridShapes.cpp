/*
 * Serves the fixed shape of a grid by list kind from a table of twenty entries, built once on the
 * first call.
 */
#include "shell/GridShapes.h"

namespace velmo::shell {

const GridShape& gridShape(int kind)
{
    // Each entry holds cols-2 widths, one for every column from 1 to the one before the filler.
    // For example, the 13-column channel shape lists 11 widths.
    static const std::array<GridShape, 20> shapes{{
        {4003, 13, {1200, 1200, 1200, 800, 800, 1200, 1200, 3600, 3600, 1500, 1200}, "ListChannel"},
        {251, 5, {1200, 0, 4500}, "ListRadioID"},
        {251, 8, {0, 0, 3500, 1200, 2000, 2000}, "ListZone"},
        {251, 11, {1500, 1000, 1200, 2000, 2000, 1200, 1200, 1500, 1200}, "ListScan"},
        {129, 4, {1200, 1500}, "ListAnalogAddressBook"},
        {10001, 11, {1200, 1800, 3600, 3500, 1200, 2000, 3500, 3500, 3500}, "ListTalkGroup"},
        {65, 4, {3500, 2000}, ""},
        {33, 3, {1200}, "ListEncryptionCode"},
        {257, 5, {1200, 2000, 1500}, ""},
        {102, 5, {2200, 1000, 2200}, "List AM"},
        {101, 6, {1200, 1000, 1000, 5500}, ""},
        {101, 6, {1200, 0, 1000, 5500}, ""},
        {101, 6, {0, 0, 0, 10500}, "ListPrefabricatedSMS"},
        {102, 4, {2200, 1000}, "ListFM"},
        {2, 10, {1200, 1500, 2500, 1500, 1500, 1000, 1500, 1500}, ""},
        {251, 5, {7680, 1200, 16500}, "ListReceiveGroupCallList"},
        {256, 4, {1200, 8000}, "LISTAESEncryptionCode"},
        {20001, 11, {1200, 1800, 3600, 3500, 1200, 2000, 3500, 3500, 3500}, "ListDigitalContact"},
        {251, 3, {2200}, "ListAutoRepeaterOffsetFrequency"},
        {251, 7, {1200, 1200, 1200, 1200, 3500}, "ListRoamingChannel"},
    }};
    // at() throws std::out_of_range for a kind outside 0 .. 19, so callers must pass a valid kind.
    return shapes.at(static_cast<std::size_t>(kind));
}

} // namespace velmo::shell
