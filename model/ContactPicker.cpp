/*
 * Builds the talk-group picker's entries from the codeplug's contacts and answers grid, text and
 * lookup questions about them. Unused or unnamed contacts are dropped, and the rest are sorted by
 * name behind an optional none entry. FindContactChoice matches a caller's current choice, such as
 * one from ContactOfChannel, by name, ID and call-type text, not by list index.
 */
#include "model/ContactPicker.h"
#include "model/Lookups.h"
#include <algorithm>

namespace velmo {

std::vector<ContactChoice> CollectContacts(const Codeplug& cp, bool withNone, const QString& noneText)
{
    std::vector<ContactChoice> r;
    if (withNone) r.push_back({noneText, -1, QString(), -1});
    // Sorting starts here so the none entry, when present, stays at position 0.
    const std::size_t first = r.size();
    for (std::size_t i = 0; i < cp.Contacts.size(); ++i) {
        const ContactData& c = cp.Contacts[i];
        // A Valid of zero or less, or an empty name, skips the contact; i is kept so the entry
        // still points back at its Contacts record.
        if (c.Valid <= 0 || c.Name.isEmptyText()) continue;
        r.push_back({c.Name.str(), c.Code, GetCallTypeStr(c.Call_Type), long(i)});
    }
    // QString's operator< compares UTF-16 code units: character-code order.
    std::stable_sort(r.begin() + std::ptrdiff_t(first), r.end(),
                     [](const ContactChoice& a, const ContactChoice& b) { return a.name < b.name; });
    return r;
}

// Ceiling division: 13 entries give (13 + 5) / 6 = 2 full rows plus one, so 3; 0 entries give 0.
int ContactPickerRows(int n) { return (n + ContactPickerColumns - 1) / ContactPickerColumns; }

QString ContactDetailText(const ContactChoice& c)
{
    return c.name + QLatin1Char('(') + QString::number(c.id) + QStringLiteral(")(") + c.callType + QLatin1Char(')');
}

int FindContactChoice(const std::vector<ContactChoice>& entries, const ContactChoice& current)
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const ContactChoice& e = entries[k];
        // The index is not compared, so identical contacts resolve to the first in grid order.
        if (e.name == current.name && e.id == current.id && e.callType == current.callType) return int(k);
    }
    return -1;
}

ContactChoice ContactOfChannel(const Codeplug& cp, Long callId)
{
    const QString name = GetContactName(cp, callId);
    // An empty name returns a none-shaped choice, so its tooltip reads "-1 " with no call type.
    if (name.isEmpty()) return {QString(), -1, QString(), -1};
    return {name, GetContactCode(cp, callId), GetContactCallTypeStr(cp, callId), long(callId)};
}

QString ContactTooltip(const ContactChoice& c) { return QString::number(c.id) + QLatin1Char(' ') + c.callType; }

} // namespace velmo
