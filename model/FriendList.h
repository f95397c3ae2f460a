#pragma once
// The friend marks of the digital contacts: which contacts the user marked as friends,
// remembered by name, DMR ID and call sign so that the marks survive a list that is
// replaced as a whole (an import of the DMR ID list).
#include "model/Codeplug.h"
#include <QString>
#include <vector>

namespace velmo {

struct FriendEntry {
    bool valid = true;
    long index = 0;      // the contact's index when the list was built
    QString name;        // trimmed
    Long code = 0;
    QString callSign;    // trimmed
};
using FriendList = std::vector<FriendEntry>;

// The private-call contacts in use whose MyFriend byte is set.
FriendList LoadFriendList(const Codeplug& cp);

// Clears MyFriend on all digital contacts, then sets it to 1 on every private-call
// contact in use whose trimmed name, DMR ID and trimmed call sign equal a valid entry.
void RestoreFriendMarks(Codeplug& cp, const FriendList& friends);

} // namespace velmo
