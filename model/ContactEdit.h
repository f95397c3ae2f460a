#pragma once
// Rules of the contact editor (talk groups, list kind 5, and the digital contact
// database, list kind 17) on a plain form state, without widgets: what the boxes show,
// the call-type rule, the ID box check and the save with its three refusals. The dialog
// in editors/ContactEditor mirrors a ContactForm in its controls.
#include "model/Codeplug.h"
#include "model/RefRepair.h"
#include <QString>
#include <array>
#include <optional>

namespace velmo {

constexpr Long AllCallId = 16777215;

// The entry an editor opening works on.
struct ContactTarget {
    int kind = ListTalkGroup;   // ListTalkGroup or ListDigitalContact
    long index = -1;            // 0-based in its list; -1 outside it
};
// Row r (1-based) of the grid; page counts for the contact database only.
ContactTarget ContactTargetOf(int kind, long row, int page);

// The entry of the target (none outside its list).
std::optional<ContactData> ContactEntry(const Codeplug& cp, const ContactTarget& t);

// Box indices of ContactForm::texts, in the dialog's order.
enum ContactText { CtName, CtCity, CtCallSign, CtProv, CtCountry, CtRemarks, ContactTextCount };
// Typed characters each text box holds, which is also its byte width in the code page.
constexpr std::array<int, ContactTextCount> ContactTextWidth = {16, 15, 8, 16, 16, 16};
constexpr int ContactIdWidth = 8;

// What the dialog shows. callType and ring are stored values: 0..2 are rows of their
// choice lists; any other value (from an older file) is shown as it is and kept until
// the user picks a row.
struct ContactForm {
    QString id;
    bool idEnabled = true;
    bool idEdited = false;           // the user typed into the ID box since it was shown
    std::array<QString, ContactTextCount> texts;
    int callType = 0;
    int ring = 0;
    bool ringEnabled = true;
    bool friendRing = false;         // the third ring row reads "friend online alert"
    std::array<bool, 5> optionalShown{true, true, true, true, true};   // city .. remarks
};

// True unless another used entry of the target's own list has the DMR ID 16777215.
bool IsAllCallFree(const Codeplug& cp, const ContactTarget& t);

// The form for the entry as stored. A free entry shows an empty ID, the default name
// made unique in its list, private call (database) or group call (talk groups) and
// empty further boxes. initExt bytes 0..4 show or hide the talk groups' optional boxes.
ContactForm ShowContact(const Codeplug& cp, const ContactTarget& t, const std::array<quint8, 100>& initExt);

// The user picked a call type (0 private, 1 group, 2 all call): group and all call reset
// the ring to its first row and lock it; all call takes the ID 16777215 and locks the ID
// box while no other entry is the all call, otherwise it falls back to group call;
// private and group call empty an ID box holding 16777215 and unlock it.
void ChooseContactCallType(const Codeplug& cp, const ContactTarget& t, ContactForm& f, int callType);

// The ID box when it loses the focus: a text that is not a number becomes ""; a number
// loses its leading zeros and is clamped to 16777215; 16777215 typed as such makes the
// entry the all call, or group call with an empty ID while another entry is the all call.
void LeaveContactIdBox(const Codeplug& cp, const ContactTarget& t, ContactForm& f);

enum class ContactSaveResult {
    Saved,
    Freed,          // an empty name or ID took the entry out of use
    OnlyGroup,      // text 99006: the last used group-call talk group would be lost
    IdTaken,        // text 99001
    NameTaken,      // text 99000
};
// Language text of a refusal, 0 for Saved and Freed.
int ContactSaveMessage(ContactSaveResult r);

// Checks the form and writes the entry (the ID box as shown: the dialog runs
// LeaveContactIdBox first). A freed entry keeps its stored fields. Talk groups then
// have their references repaired. Nothing is written on a refusal.
ContactSaveResult SaveContact(Codeplug& cp, const ContactTarget& t, const ContactForm& f, int sameName,
                              const GridRedraw& redraw = {});

} // namespace velmo
