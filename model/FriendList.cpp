/*
 * Keeps the friend marks (MyFriend) of the received-contacts list in step with the friends window.
 * LoadFriendList collects the marked contacts with their 0-based index. RestoreFriendMarks
 * re-marks contacts whose trimmed name, ID and call sign equal a saved friend's. FriendsEdit shows
 * at most FriendViewCapacity of them as list rows keyed by the 1-based index, holds the rest by
 * index and searches contacts through FriendQuery. Its commit then rewrites every mark from the
 * rows and the held indices.
 */
#include "model/FriendList.h"
#include "model/FixedText.h"
#include <QSet>
#include <algorithm>
#include <limits>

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
    cp.RX_Contacts.forEachWritten([&](std::size_t i, const ContactData& c) {
        if (!IsFriend(c)) return;
        // Name and call sign are trimmed on both sides, the form that friendKey compares in
        // RestoreFriendMarks.
        out.push_back({true, long(i), TrimNull(c.Name.raw()), c.Code, TrimNull(c.CallSign.raw())});
    });
    return out;
}

void RestoreFriendMarks(Codeplug& cp, const FriendList& friends)
{
    QSet<QString> keys;
    QSet<Long> codes;   // most contacts differ from every friend in the ID already: no texts built for them
    for (const FriendEntry& f : friends)
        if (f.valid) {
            keys.insert(friendKey(f.name, f.code, f.callSign));
            codes.insert(f.code);
        }
    auto mark = [&](const ContactData& c) -> Byte {
        // Only valid entries with Call_Type 0 can be friends; an empty key set clears every mark.
        if (keys.isEmpty() || c.Valid < 1 || c.Call_Type != 0 || !codes.contains(c.Code)) return 0;
        return keys.contains(friendKey(TrimNull(c.Name.raw()), c.Code, TrimNull(c.CallSign.raw()))) ? 1 : 0;
    };
    // Only entries whose mark changes are written (a blank entry is free and unmarked).
    cp.RX_Contacts.updateWritten([&](const ContactData& c) { return c.MyFriend != mark(c); },
                                 [&](ContactData& c) { c.MyFriend = mark(c); });
}

} // namespace velmo

namespace velmo {

long GetFriendCount(const Codeplug& set)
{
    long n = 0;
    // The bool from IsFriend adds as 0 or 1.
    set.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) { n += IsFriend(c); });
    return n;
}

// ---------------------------------------------------------------- search

FriendQuery::FriendQuery(const QString& idText, const QString& nameText, const QString& callText)
    : name(RTrimNull(nameText)), callSign(RTrimNull(callText))
{
    const QString t = RTrimNull(idText).trimmed();
    // Only a text made of decimal digits is an ID; "12a" or "-5" leaves hasId false, so the ID
    // does not filter the search.
    hasId = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!hasId) return;
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok);
    // A digit text too large for Long keeps hasId but not idInRange, so matches rejects every
    // contact rather than comparing a cut value.
    idInRange = ok && v <= qulonglong(std::numeric_limits<Long>::max());
    id = idInRange ? Long(v) : 0;
}

bool FriendQuery::matches(Long code, QStringView n, QStringView call) const
{
    if (hasId && (!idInRange || code != id)) return false;
    // An empty name or call sign does not filter; a given one must equal the whole field, ignoring
    // case.
    if (!name.isEmpty() && n.compare(name, Qt::CaseInsensitive) != 0) return false;
    return callSign.isEmpty() || call.compare(callSign, Qt::CaseInsensitive) == 0;
}

bool MatchFriendContact(Long code, const QString& name, const QString& callSign, const QString& idText,
                        const QString& nameText, const QString& callText)
{
    return FriendQuery(idText, nameText, callText).matches(code, name, callSign);
}

// ---------------------------------------------------------------- the friends window's list

namespace {
void addRow(ListViewModel& lv, const FriendEntry& f)
{
    // Rows show the 1-based contact number; keys prefix it with N for the row and with C, S and G
    // for its name, ID and call sign cells.
    const QString n = QString::number(f.index + 1);
    ListItem it;
    it.key = QLatin1Char('N') + n;
    it.text = n;
    it.subs = {{QLatin1Char('C') + n, f.name}, {QLatin1Char('S') + n, QString::number(f.code)},
               {QLatin1Char('G') + n, f.callSign}};
    lv.items.push_back(std::move(it));
}

long rowIndex(const ListItem& it)
{
    bool ok = false;
    const long n = it.text.toLong(&ok);
    // A row text that is not a number gives -1, which the range test in commit skips.
    return ok ? n - 1 : -1;
}
} // namespace

FriendsEdit::FriendsEdit(const Codeplug& cp)
{
    const FriendList all = LoadFriendList(cp);
    for (const FriendEntry& f : all) {
        // Friends past the view capacity stay held, so commit marks them again rather than
        // dropping them.
        if (list_.count() < FriendViewCapacity) addRow(list_, f);
        else held_.push_back(f.index);
    }
}

bool FriendsEdit::contains(long index) const
{
    return std::any_of(list_.items.begin(), list_.items.end(), [&](const ListItem& it) { return rowIndex(it) == index; });
}

FriendsEdit::AddResult FriendsEdit::add(const FriendEntry& f)
{
    // A full list reports Full even for a contact that is already listed.
    if (list_.count() >= FriendViewCapacity) return AddResult::Full;
    if (contains(f.index)) return AddResult::Refused;
    addRow(list_, f);
    return AddResult::Added;
}

std::optional<FriendEntry> FriendsEdit::find(const Codeplug& cp, const FriendQuery& q) const
{
    // Only matching contacts are tested against the list, so a set pays off only when
    // built once per search.
    QSet<long> listed;
    for (const ListItem& it : list_.items) listed.insert(rowIndex(it));
    return FindFriendContact(cp, q, [&](long i) { return listed.contains(i); });
}

bool FriendsEdit::removeSelected()
{
    if (list_.current < 0 || list_.current >= list_.count()) return false;
    RemoveSelectedListItem(list_);
    return true;
}

void FriendsEdit::commit(Codeplug& cp) const
{
    auto& contacts = cp.RX_Contacts;
    auto inRange = [](long i) { return i >= 0 && i < long(RxContactCount); };
    // All or nothing: every chunk written below gets its own storage first (a chunk the
    // snapshot shares needs a copy), so running out of memory changes no mark.
    std::vector<char> touched(contacts.chunkCount(), 0);
    contacts.forEachWritten([&](std::size_t i, const ContactData& c) {
        if (c.MyFriend != 0) touched[contacts.chunkOf(i)] = 1;
    });
    auto touch = [&](long i) {
        if (inRange(i)) touched[contacts.chunkOf(std::size_t(i))] = 1;
    };
    for (const ListItem& it : list_.items) touch(rowIndex(it));
    for (long i : held_) touch(i);
    for (std::size_t k = 0; k < touched.size(); ++k)
        if (touched[k]) contacts.ownChunk(k);

    // Marks are cleared first and then set from the rows and held indices, so a contact removed
    // from the rows loses its mark.
    contacts.updateWritten([](const ContactData& c) { return c.MyFriend != 0; }, [](ContactData& c) { c.MyFriend = 0; });
    auto mark = [&](long i) {
        if (inRange(i)) contacts[std::size_t(i)].MyFriend = 1;
    };
    for (const ListItem& it : list_.items) mark(rowIndex(it));
    for (long i : held_) mark(i);
}

} // namespace velmo
