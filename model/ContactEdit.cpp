/*
 * Applies the contact editor's rules to a ContactForm for one entry of either the talk groups or
 * the digital contact database, chosen by list kind and 0-based index. ShowContact fills the form
 * from the stored entry. ChooseContactCallType and LeaveContactIdBox keep the call type, ID box
 * and ring consistent while the user edits. SaveContact checks the form and writes it back, so the
 * dialog must run LeaveContactIdBox first. IsAllCallFree decides whether the all-call ID may be
 * taken by the target.
 */
#include "model/ContactEdit.h"
#include "model/FixedText.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Lookups.h"

namespace velmo {

namespace {

// The ID is compared as text, because the form holds it as a string.
const QString allCallText = QString::number(AllCallId);

template <class F>
auto withList(const Codeplug& cp, int kind, F&& f)
{
    // The two lists are different container types, so the generic lambda is instantiated for each.
    // Any kind other than the digital contact database reads the talk groups.
    return kind == ListDigitalContact ? f(cp.RX_Contacts) : f(cp.Contacts);
}

// Call types 1 (group) and 2 (all call) lock the ring.
bool isGroupOrAll(int callType) { return callType == 1 || callType == 2; }

// The text boxes' form of a stored field: the text, one NUL, blanks to the width.
template <std::size_t N>
void storeText(FixedText<N>& field, const QString& box)
{
    // Trailing blanks typed in the box are dropped before the NUL, so "Ann  " is stored as "Ann"
    // and one NUL.
    field = RTrimNull(box) + QChar(u'\0');
}

} // namespace

ContactTarget ContactTargetOf(int kind, long row, int page)
{
    return {kind, GridRecordIndex(kind, row, page)};
}

std::optional<ContactData> ContactEntry(const Codeplug& cp, const ContactTarget& t)
{
    // Other list kinds have no entry, so SaveContact writes nothing for them.
    if (t.kind != ListTalkGroup && t.kind != ListDigitalContact) return std::nullopt;
    return withList(cp, t.kind, [&](const auto& list) -> std::optional<ContactData> {
        if (t.index >= 0 && t.index < long(list.size())) return list[std::size_t(t.index)];
        return std::nullopt;
    });
}

bool IsAllCallFree(const Codeplug& cp, const ContactTarget& t)
{
    return withList(cp, t.kind, [&](const auto& list) {
        bool free = true;
        ForEachWritten(list, [&](std::size_t j, const ContactData& c) {
            // The target's own slot is skipped, so the entry that already holds the all call can
            // keep it when it is saved again.
            if (long(j) != t.index && c.Valid > 0 && c.Code == AllCallId) free = false;
        });
        return free;
    });
}

ContactForm ShowContact(const Codeplug& cp, const ContactTarget& t, const std::array<quint8, 100>& initExt)
{
    ContactForm f;
    if (t.kind == ListTalkGroup)
        for (std::size_t i = 0; i < f.optionalShown.size(); ++i) f.optionalShown[i] = initExt[i] != 0;
    const std::optional<ContactData> e = ContactEntry(cp, t);
    if (!e || e->Valid <= 0) {
        // A free entry starts empty: nothing of the entry shown before carries over.
        f.texts[CtName] = GetDefaultContactName(cp, t.kind, t.index);
        f.callType = t.kind == ListDigitalContact ? 0 : 1;
        f.ringEnabled = !isGroupOrAll(f.callType);
        return f;
    }
    f.id = GetIDStr(e->Code);
    f.texts = {e->Name.str(), e->City.str(), e->CallSign.str(), e->Prov.str(), e->Country.str(), e->Remarks.str()};
    f.callType = e->Call_Type;
    // The ring is shown as stored, also where the call type locks its choice.
    f.ring = e->Ring;
    f.ringEnabled = !isGroupOrAll(f.callType);
    // The friend-alert label applies only to a private call with MyFriend set.
    f.friendRing = e->MyFriend != 0 && e->Call_Type == 0;
    // An entry holding the all-call ID keeps its ID box locked.
    f.idEnabled = f.id != allCallText;
    return f;
}

void ChooseContactCallType(const Codeplug& cp, const ContactTarget& t, ContactForm& f, int callType)
{
    f.callType = callType;
    if (isGroupOrAll(callType)) {
        f.ring = 0;
        f.ringEnabled = false;
    } else {
        f.ringEnabled = true;
    }
    if (callType == 2) {
        if (IsAllCallFree(cp, t)) {
            f.id = allCallText;
            f.idEnabled = false;
            return;
        }
        // All call falls back to group call when another entry holds it; the recursive call locks
        // the ring and clears the all-call ID.
        ChooseContactCallType(cp, t, f, 1);
        return;
    }
    // When leaving all call, the fixed ID must not stay behind as an ordinary ID.
    if (f.id == allCallText) f.id.clear();
    f.idEnabled = true;
}

void LeaveContactIdBox(const Codeplug& cp, const ContactTarget& t, ContactForm& f)
{
    const QString text = CheckIDStr(f.id, 0);
    f.id = text;
    if (text.isEmpty()) return;
    if (text != allCallText) {
        Long v = 0;
        ParseLongStrict(text, v);
        // Numbers above the limit are clamped, so 20000000 shows 16777215 without the call-type
        // switch below.
        f.id = QString::number(std::min<Long>(v, AllCallId));
        return;
    }
    if (IsAllCallFree(cp, t)) {
        ChooseContactCallType(cp, t, f, 2);
    } else {
        ChooseContactCallType(cp, t, f, 1);
        f.id.clear();
    }
}

int ContactSaveMessage(ContactSaveResult r)
{
    switch (r) {
    case ContactSaveResult::OnlyGroup: return 99006;
    case ContactSaveResult::IdTaken: return 99001;
    case ContactSaveResult::NameTaken: return 99000;
    default: return 0;
    }
}

ContactSaveResult SaveContact(Codeplug& cp, const ContactTarget& t, const ContactForm& f, int sameName,
                              const GridRedraw& redraw)
{
    const std::optional<ContactData> stored = ContactEntry(cp, t);
    // A target outside both lists writes nothing and still reports Saved.
    if (!stored) return ContactSaveResult::Saved;
    ContactData w = *stored;   // the working copy
    // The old validity and call type go to the talk-group reference upkeep after the write.
    const int prevValid = w.Valid, prevCallType = w.Call_Type;
    const QString id = f.id;
    const QString name = RTrimNull(f.texts[CtName]);

    // The last used group call stays one: neither another call type nor an empty ID or
    // name may take it away.
    if (t.kind == ListTalkGroup && IsOnlyGroupContact(cp, t.index) && (f.callType != 1 || id.isEmpty() || name.isEmpty()))
        return ContactSaveResult::OnlyGroup;

    if (name.isEmpty() || id.isEmpty()) {
        // An empty name or ID frees the entry without running the uniqueness checks.
        w.Valid = 0;
    } else {
        // The ID is checked before the name, so a form that clashes on both reports IdTaken.
        if (!IsIDUnique(cp, t.index, t.kind, id, f.callType)) return ContactSaveResult::IdTaken;
        if (sameName <= 0 && !IsNameUnique(cp, t.index, t.kind, name)) return ContactSaveResult::NameTaken;
        Long code = 0;
        ParseLongStrict(id, code);
        w.Code = code;
        w.Name = name;
        storeText(w.City, f.texts[CtCity]);
        storeText(w.CallSign, f.texts[CtCallSign]);
        storeText(w.Prov, f.texts[CtProv]);
        storeText(w.Country, f.texts[CtCountry]);
        storeText(w.Remarks, f.texts[CtRemarks]);
        w.Ring = Integer(f.ring);
        w.Call_Type = Integer(f.callType);
        // Only private calls keep the friend flag.
        if (w.Call_Type > 0) w.MyFriend = 0;
        w.Valid = 1;
    }

    if (t.kind == ListDigitalContact) {
        cp.RX_Contacts[std::size_t(t.index)] = w;
    } else {
        cp.Contacts[std::size_t(t.index)] = w;
        // Talk-group references are 1-based, hence index + 1. The contact database runs no
        // reference upkeep here.
        UpdateContactRef(cp, t.index + 1, prevValid, prevCallType, redraw);
    }
    return w.Valid > 0 ? ContactSaveResult::Saved : ContactSaveResult::Freed;
}

} // namespace velmo
