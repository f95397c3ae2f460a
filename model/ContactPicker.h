#pragma once
// The talk-group picker's rules without widgets: the entries it offers (an optional
// none entry, then the used talk groups with a name, sorted by name in character-code
// order, equal names keeping their list order), their places in a grid of six columns,
// and the detail text of the current cell.
#include "model/Codeplug.h"
#include <QString>
#include <vector>

namespace velmo {

// What a caller hands in and gets back: the talk group shown on its contact button.
struct ContactChoice {
    QString name;
    Long id = -1;             // DMR ID; -1 for the none entry
    QString callType;         // call-type text; empty for the none entry
    long index = -1;          // entry of Contacts; -1 for the none entry
};

constexpr int ContactPickerColumns = 6;

// The entries in grid order. withNone puts the none entry (noneText, ID -1) first.
std::vector<ContactChoice> CollectContacts(const Codeplug& cp, bool withNone, const QString& noneText);
// Grid rows for n entries (six to a row, the last one partly filled).
int ContactPickerRows(int n);
// "name(ID)(call type)": the text of the current cell.
QString ContactDetailText(const ContactChoice& c);
// The entry equal to the caller's current talk group (name, ID and call-type text),
// -1 when none matches.
int FindContactChoice(const std::vector<ContactChoice>& entries, const ContactChoice& current);

// The contact button's texts for a talk-group reference: the name as caption, and
// "<ID> <call type>" as tooltip ("-1 " for a reference to no used talk group).
ContactChoice ContactOfChannel(const Codeplug& cp, Long callId);
QString ContactTooltip(const ContactChoice& c);

} // namespace velmo
