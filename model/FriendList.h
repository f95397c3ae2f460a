#pragma once
// The friend marks of the digital contacts: which contacts the user marked as friends,
// remembered by name, DMR ID and call sign so that the marks survive a list that is
// replaced as a whole (an import of the DMR ID list); the count the file writers take,
// the search of the friends window and the list it edits.
#include "model/Codeplug.h"
#include "model/Pickers.h"
#include <QString>
#include <optional>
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

// A friend: a private-call contact in use whose MyFriend byte is not 0.
// The mark first: it is rarely set, and it shares no cache line with the record's head,
// so a walk over half a million entries reads one line of most.
inline bool IsFriend(const ContactData& c) { return c.MyFriend != 0 && c.Valid > 0 && c.Call_Type == 0; }

// The private-call contacts in use whose MyFriend byte is set.
FriendList LoadFriendList(const Codeplug& cp);

// Clears MyFriend on all digital contacts, then sets it to 1 on every private-call
// contact in use whose trimmed name, DMR ID and trimmed call sign equal a valid entry.
void RestoreFriendMarks(Codeplug& cp, const FriendList& friends);

// The number of friends among the digital contacts of a set (the file writers pass the
// snapshot and then write the index of each contact IsFriend accepts).
long GetFriendCount(const Codeplug& set);

// ---------------------------------------------------------------- search

// What the search boxes ask for. An ID text of decimal digits (blanks around them
// allowed) is a number; any other ID text is ignored, and a number beyond 32 bits
// matches no contact. Names and call signs compare whole, ignoring letter case; an
// empty name or call sign matches any.
struct FriendQuery {
    FriendQuery(const QString& idText, const QString& nameText, const QString& callText);
    bool hasCriterion() const { return hasId || !name.isEmpty() || !callSign.isEmpty(); }
    bool matches(Long code, QStringView name, QStringView callSign) const;

    bool hasId = false;
    bool idInRange = true;
    Long id = 0;
    QString name, callSign;
};

bool MatchFriendContact(Long code, const QString& name, const QString& callSign, const QString& idText,
                        const QString& nameText, const QString& callText);

// The first used private contact in index order that matches and that listed() does
// not reject; nullopt when there is none.
template <class Listed>
std::optional<FriendEntry> FindFriendContact(const Codeplug& cp, const FriendQuery& q, Listed&& listed);

// ---------------------------------------------------------------- the friends window's list

constexpr int FriendViewCapacity = 1000;

// The list the friends window edits: rows "N<n>" (n = index + 1) with the name, the DMR ID
// and the call sign. It shows at most 1000 friends; friends beyond those (an imported
// file may mark many more) are held back and keep their mark when the list is stored.
class FriendsEdit {
public:
    explicit FriendsEdit(const Codeplug& cp);

    const ListViewModel& list() const { return list_; }
    ListViewModel& list() { return list_; }
    long heldBack() const { return long(held_.size()); }

    enum class AddResult { Added, Full, Refused };
    // Refused: the contact is listed already.
    AddResult add(const FriendEntry& f);
    bool contains(long index) const;
    // The next matching contact that is not listed yet.
    std::optional<FriendEntry> find(const Codeplug& cp, const FriendQuery& q) const;
    // Removes the selected row (the next row, or the first, becomes selected); false
    // when no row is selected.
    bool removeSelected();
    // The marks of the digital contacts: exactly the listed and the held-back friends.
    void commit(Codeplug& cp) const;

private:
    ListViewModel list_;
    std::vector<long> held_;
};

// ---------------------------------------------------------------- template body

template <class Listed>
std::optional<FriendEntry> FindFriendContact(const Codeplug& cp, const FriendQuery& q, Listed&& listed)
{
    if (!q.idInRange) return std::nullopt;
    for (long i = 0; i < long(RxContactCount); ++i) {
        const ContactData* stored = cp.RX_Contacts.stored(std::size_t(i));
        if (!stored) continue;   // blank: free
        const ContactData& c = *stored;
        if (c.Valid <= 0 || c.Call_Type != 0) continue;
        if (q.hasId && c.Code != q.id) continue;
        const QStringView name(c.Name.c.data(), qsizetype(c.Name.textLength()));
        const QStringView call(c.CallSign.c.data(), qsizetype(c.CallSign.textLength()));
        if (!q.matches(c.Code, name, call) || listed(i)) continue;
        return FriendEntry{true, i, name.toString(), c.Code, call.toString()};
    }
    return std::nullopt;
}

} // namespace velmo
