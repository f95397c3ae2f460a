#include "importers/core/PackedContacts.h"
#include "model/ContactPack.h"
#include <QString>
#include <algorithm>
#include <type_traits>

namespace velmo::importers {

namespace {

// The tree's value of a stored text (trimmed, cut at its NUL), stored back.
template <std::size_t N>
void treeText(FixedText<N>& to, const FixedText<N>& from)
{
    using Unit = std::make_unsigned_t<std::remove_cvref_t<decltype(from.c[0])>>;
    const std::size_t n = from.textLength();
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<Unit>(from.c[i]) >= 0x80) {
            // Beyond ASCII the tree holds UTF-8.
            to.set(QString::fromUtf8(from.str().toUtf8()));
            return;
        }
    for (std::size_t i = 0; i < N; ++i) to.c[i] = i < n ? from.c[i] : u' ';
}

} // namespace

void StorePackedContact(const std::uint8_t* d, std::size_t end, std::size_t pos, std::uint8_t myFriend,
                        ContactData& slot)
{
    // The shared whole-record decoder; what it leaves (near `end`, a record longer than
    // any writer makes) takes the exact reader and the tree's rules.
    if (GetContactsPadded(d, end, pos, slot)) {
        slot.MyFriend = myFriend;
        return;
    }
    ContactData c;
    GetContacts_Compression(d, end, pos, c);
    c.MyFriend = myFriend;
    StoreContactAsTree(c, slot);
}

void StoreContactAsTree(const ContactData& from, ContactData& slot)
{
    slot.ID = from.ID;
    slot.Valid = from.Valid;
    slot.Call_Type = from.Call_Type;
    treeText(slot.Name, from.Name);
    treeText(slot.City, from.City);
    slot.Code = from.Code;
    slot.Ring = from.Ring;
    treeText(slot.CallSign, from.CallSign);
    treeText(slot.Prov, from.Prov);
    treeText(slot.Country, from.Country);
    treeText(slot.Remarks, from.Remarks);
    slot.MyFriend = from.MyFriend;
}

} // namespace velmo::importers
