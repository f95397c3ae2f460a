#include "model/FriendList.h"
#include "model/FixedText.h"
#include <QSet>

namespace velmo {

namespace {
QString friendKey(const QString& name, Long code, const QString& callSign)
{
    // NUL cannot occur in a trimmed field text, so it separates the parts safely.
    return name + QChar(0) + QString::number(code) + QChar(0) + callSign;
}
} // namespace

FriendList LoadFriendList(const Codeplug& cp)
{
    FriendList out;
    for (long i = 0; i < long(RxContactCount); ++i) {
        const ContactData& c = cp.RX_Contacts[std::size_t(i)];
        if (c.Valid < 1 || c.Call_Type != 0 || c.MyFriend == 0) continue;
        out.push_back({true, i, TrimNull(c.Name.raw()), c.Code, TrimNull(c.CallSign.raw())});
    }
    return out;
}

void RestoreFriendMarks(Codeplug& cp, const FriendList& friends)
{
    QSet<QString> keys;
    for (const FriendEntry& f : friends)
        if (f.valid) keys.insert(friendKey(f.name, f.code, f.callSign));
    for (ContactData& c : cp.RX_Contacts) {
        c.MyFriend = 0;
        if (keys.isEmpty() || c.Valid < 1 || c.Call_Type != 0) continue;
        if (keys.contains(friendKey(TrimNull(c.Name.raw()), c.Code, TrimNull(c.CallSign.raw())))) c.MyFriend = 1;
    }
}

} // namespace velmo
