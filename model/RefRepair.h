#pragma once
// Keeps references between lists valid after a record was edited, deleted, pasted,
// exchanged or moved, and resolves radio-side contact numbers after a read. Works on
// the current set only; callers write the record first and then pass the values it had
// before (its previous Valid, for contacts also its previous Call_Type).
#include "model/Codeplug.h"
#include <functional>
#include <unordered_map>
#include <vector>

namespace velmo {

// Asks the main window to redraw a whole grid (ReShow_GridData). May be empty.
using GridRedraw = std::function<void(int listKind)>;

// ---------------------------------------------------------------- repairs after a change
// Channel number n (1-based) changed; prevValid is its Valid before the change.
void UpdateCHRef(Codeplug& cp, long number, int prevValid, const GridRedraw& redraw = {});
// The same for many channels at once (bulk delete): one pass over zones and scan lists.
// freed[i] is true for memory channel i (0..3999) that went from used to free.
void UpdateCHRefBatch(Codeplug& cp, const std::vector<char>& freed, const GridRedraw& redraw = {});
void UpdatePersonRef(Codeplug& cp, long number, int prevValid, const GridRedraw& redraw = {});
void UpdateZoneRef(Codeplug& cp);
void UpdateScanRef(Codeplug& cp);
void UpdateContactRef(Codeplug& cp, long number, int prevValid, int prevCallType, const GridRedraw& redraw = {});
void UpdateGCallRef(Codeplug& cp, bool redrawFlag, const GridRedraw& redraw = {});
void UpdateAMRef(Codeplug& cp);
void UpdateFMRef(Codeplug& cp);
void UpdateAutoRepFreqRef(Codeplug& cp);
void UpdateSignalRef(Codeplug& cp, const GridRedraw& redraw = {});
void RemoveWanderCHRef(Codeplug& cp, int index);

// ---------------------------------------------------------------- exchanges and shifts
// After records a and b (0-based) of a list were exchanged: every reference to a points
// to b and back. Kinds 0 (channels), 2 (zones: work zones and priority zones),
// 5 (talk groups: channel Call_ID, RX group list members, one-touch CallList) and
// 19 (roaming channels); other kinds nothing.
void SwapListRef(Codeplug& cp, long a, long b, int kind);
// After memory channels moved: map[old index] = new index (size 4000; identity where unmoved).
void RemapCHRef(Codeplug& cp, const std::vector<int>& map);
// After talk groups moved: map[old index] = new index (size 10000).
void RemapContactRef(Codeplug& cp, const std::vector<int>& map);

// ---------------------------------------------------------------- radio-side contacts
// Radio record q was stored into Contacts entry k.
void ReplaceContactRef(Codeplug& cp, long radioRecord, long contactIndex);
// All at once: radioRecord -> contact index. One pass, so a number already replaced is
// never replaced again by a later pair (the one-by-one form can chain q1->k1=q2->k2).
void ReplaceContactRefs(Codeplug& cp, const std::unordered_map<long, long>& radioToIndex);

// One-touch call-kind code of a call type: 1 (group) -> 0, 2 (all) -> 2, other -> 1.
int GetOneKeyCallKind(int callType);

// ---------------------------------------------------------------- helpers
int GetUsedCHIndex(const Codeplug& cp, int index, int typeFilter);
int GetUsedZoneIndex(const Codeplug& cp, int index);
int GetUsedFMIndex(const Codeplug& cp, int index);
int GetUsedAMIndex(const Codeplug& cp, int index);
int GetUsedDTMFIndex(const Codeplug& cp, int index);
int GetUsed2ToneIndex(const Codeplug& cp, int index);
int GetUsed5ToneIndex(const Codeplug& cp, int index);
int GetFirstTone2DecodeNo(const Codeplug& cp);
// A quick call's encode-entry number in signalling system kind (1 DTMF, 2 2-tone, 3 5-tone):
// the number while that entry is in use, else 0 (also for any other kind).
int GetValidQuickCallId(const Codeplug& cp, int kind, int number);
int GetValidScanIndex(const Codeplug& cp, int index);
int GetValidGCallNo(const Codeplug& cp, int number);
long GetUsedContactCount(const Codeplug& cp);
int GetUsedPersonCount(const Codeplug& cp);
long GetFirstContactIndex(const Codeplug& cp);
int GetFirstPersonIndex(const Codeplug& cp);
// Take out the member at position pos; the count drops, the old last slot keeps its
// value, and an entry left without members becomes free.
void RemoveZoneMember(Codeplug& cp, int zone, int pos);
void RemoveScanMember(Codeplug& cp, int scan, int pos);
void RemoveRomaZoneMember(Codeplug& cp, int zone, int pos);
void RemoveGCallMember(Codeplug& cp, int list, int pos);   // pos < 0: only frees an empty list
void RemoveContactFromGCalls(Codeplug& cp, long contactIndex);
void UpdateScanPriCHRef(Codeplug& cp);

} // namespace velmo
