/*
 * Implements the editing operations on a codeplug's lists (copy, cut, delete, paste, insert, move
 * and swap) and the making of unique entry names. Each operation turns a grid row into a record
 * index through GridRecordIndex and the current list page, changes the record, and then runs the
 * matching Update*, Remap* or SwapListRef repair so that zones, scan lists, group lists and
 * channels go on naming the right entries; the redraw callback refreshes the lists that changed.
 * The clipboard in ListOpContext outlives these edits, so insert, move and swap remap its
 * references as well, and paste runs dropStaleRefs to drop references to entries deleted since the
 * copy. Names are checked against UniqueNameSet, an open-addressing hash set of name views, and
 * GetUniqueName adds or replaces a numeric counter so the name fits a byte width.
 */
#include "model/ListOps.h"
#include "model/GridRows.h"
#include "model/Lookups.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include <algorithm>
#include <utility>

namespace velmo {

namespace {

Codeplug& cur(ListOpContext& c) { return c.cp; }

// The three SMS lists share one clipboard record, ClipSMS, so copy and paste treat them as one
// kind.
bool isSmsKind(int kind) { return kind == ListSMSBox1 || kind == ListSMSBox2 || kind == ListPrefabricatedSMS; }

// Record index of a row, or -1 outside the list.
long recordOf(const ListOpContext& c, int kind, long row) { return GridRecordIndex(kind, row, c.CurListPage); }

template <class R>
void swapKeepingId(R& a, R& b)
{
    // After the whole-record swap each record carries the other slot's ID; swapping the IDs back
    // leaves every slot's ID with its position.
    std::swap(a, b);
    std::swap(a.ID, b.ID);   // IDs stay with the slots
}

// Moves records [from, last - 1] one slot down to [from + 1, last]; every slot keeps its ID.
template <class List>
void shiftDown(List& list, long from, long last)
{
    // Walks from the back so each record is copied before its source is overwritten. Example from
    // 2, last 5: slot 5 gets 4, 4 gets 3, 3 gets 2; slot 2 keeps its old contents, which the
    // caller then clears.
    for (long s = last; s > from; --s) {
        const auto id = list[s].ID;
        list[s] = list[s - 1];
        list[s].ID = id;
    }
}

// Byte length in the system code page; plain ASCII needs no conversion.
qsizetype ansiByteLength(const QString& s)
{
    // Converts only when a non-ASCII character is present; otherwise each character is one byte
    // and the character count is the byte count.
    for (QChar ch : s)
        if (ch.unicode() >= 0x80) return codepage::toSystemAnsi(s).size();
    return s.size();
}
bool byteWidthOver(const QString& s, int width) { return ansiByteLength(s) > width; }
bool asciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

} // namespace

// ---------------------------------------------------------------- clipboard

void ClearSMSClipFlags(ClipFlags& flags)
{
    // Only the SMS kind copied last should claim the shared ClipSMS, so all three flags are
    // cleared before one is set again.
    flags[ListSMSBox1] = flags[ListSMSBox2] = flags[ListPrefabricatedSMS] = false;
}

// Copies the record under the row into the clipboard slot for its kind and sets that kind's flag;
// a row outside the list, or a kind with no clipboard, leaves the clipboard and its flags as they
// were.
void CopyListData(ListOpContext& c, int kind, long row)
{
    const long i = recordOf(c, kind, row);
    if (i < 0) return;
    Codeplug& cp = cur(c);
    ListClipboard& k = c.clip;
    switch (kind) {
    case ListChannel: k.ClipChannel = cp.ChannelDadas[i]; break;
    case ListRadioID: k.ClipPerson = cp.Persons[i]; break;
    case ListZone: k.ClipZone = cp.Zones[i]; break;
    case ListScan: k.ClipScan = cp.Scans[i]; break;
    case ListAnalogAddressBook: k.ClipCB = cp.CBs[i]; break;
    case ListTalkGroup: k.ClipContact = cp.Contacts[i]; break;
    case ListDigitalContact: k.ClipRXContact = std::as_const(cp.RX_Contacts)[i]; break;
    case ListRoamingZone: k.ClipRomaZone = cp.RomaZones[i]; break;
    case ListAM: k.ClipAM = cp.AMDadas[i]; break;
    case ListFM: k.ClipFM = cp.FMDadas[i]; break;
    case ListReceiveGroupCallList: k.ClipGCall = cp.GCall_List[i]; break;
    case ListRoamingChannel: k.ClipWanderCH = cp.Wander_CHs[i]; break;
    case ListSMSBox1: k.ClipSMS = cp.SMSBox1[i]; break;
    case ListSMSBox2: k.ClipSMS = cp.SMSBox2[i]; break;
    case ListPrefabricatedSMS: k.ClipSMS = cp.PreSMSs[i]; break;
    default: return;   // 7, 8, 14, 16, 18 have no clipboard
    }
    if (isSmsKind(kind)) ClearSMSClipFlags(c.ClipHasData);
    c.ClipHasData[kind] = true;
}

namespace {

// Clears entry i of a kind and runs its repair. False when the entry may not be cleared
// (VFO rows, the only group talk group) or the kind has nothing to clear.
bool clearEntry(ListOpContext& c, int kind, long i, bool* onlyGroup = nullptr)
{
    Codeplug& cp = cur(c);
    // The repairs take the 1-based entry number, so index 4 is passed as 5.
    const long n = i + 1;
    switch (kind) {
    case ListChannel: {
        // Slots from MemoryChannelCount on are VFO rows and are never cleared.
        if (i >= MemoryChannelCount) return false;
        // The Valid value is read before it is overwritten so the repair receives the state the
        // entry had.
        const int prev = cp.ChannelDadas[i].Valid;
        cp.ChannelDadas[i].Valid = 0;
        UpdateCHRef(cp, n, prev, c.redraw);
        return true;
    }
    case ListRadioID: {
        const int prev = cp.Persons[i].Valid;
        cp.Persons[i].Valid = 0;
        UpdatePersonRef(cp, n, prev, c.redraw);
        return true;
    }
    case ListZone: cp.Zones[i].Valid = 0; UpdateZoneRef(cp); return true;
    case ListScan: cp.Scans[i].Valid = 0; UpdateScanRef(cp); return true;
    case ListAnalogAddressBook: cp.CBs[i].Valid = 0; return true;
    case ListTalkGroup: {
        // The last used group talk group may not be cleared; the optional out flag tells the
        // caller why nothing changed.
        if (IsOnlyGroupContact(cp, i)) {
            if (onlyGroup) *onlyGroup = true;
            return false;
        }
        const int prev = cp.Contacts[i].Valid;
        cp.Contacts[i].Valid = 0;
        // Only Valid was cleared, so Call_Type still holds the deleted talk group's call type for
        // the repair.
        UpdateContactRef(cp, n, prev, cp.Contacts[i].Call_Type, c.redraw);
        return true;
    }
    case ListRoamingZone: cp.RomaZones[i].Valid = 0; return true;
    case ListCallLog: cp.CallLogs3[i].Valid = 0; return true;
    case ListAM:
        // The last AM slot is never cleared; the FM case below does the same for its last slot.
        if (i >= AMCount - 1) return false;
        cp.AMDadas[i].Valid = 0;
        UpdateAMRef(cp);
        return true;
    case ListSMSBox1: cp.SMSBox1[i].Valid = 0; return true;
    case ListSMSBox2: cp.SMSBox2[i].Valid = 0; return true;
    case ListPrefabricatedSMS: cp.PreSMSs[i].Valid = 0; return true;
    case ListFM:
        if (i >= FMCount - 1) return false;
        cp.FMDadas[i].Valid = 0;
        UpdateFMRef(cp);
        return true;
    case ListRecord: cp.RecordInfos[i].Valid = 0; return true;
    case ListReceiveGroupCallList: {
        // The group-call repair runs only when a list that was in use has been freed.
        const bool wasUsed = cp.GCall_List[i].Valid > 0;
        cp.GCall_List[i].Valid = 0;
        if (wasUsed) UpdateGCallRef(cp, true, c.redraw);
        return true;
    }
    case ListDigitalContact: cp.RX_Contacts[i].Valid = 0; return true;
    case ListRoamingChannel:
        cp.Wander_CHs[i].Valid = 0;
        RemoveWanderCHRef(cp, int(i));
        return true;
    default: return false;   // 7, 16, 18: entries without a used flag
    }
}

// A pasted record still holds the references it had when it was copied; entries deleted
// since then must not stay referenced. Only references to free or missing entries change.
void dropStaleRefs(Codeplug& cp, int kind, long i)
{
    // A channel reference counts as live only for an in-use memory channel; negative indices and
    // VFO indices count as stale.
    auto chUsed = [&](long ch) { return ch >= 0 && ch < MemoryChannelCount && cp.ChannelDadas[ch].Valid > 0; };
    // Members from the back, so the positions still to test stay put.
    auto dropMembers = [](int count, int max, auto stale, auto remove) {
        // The count is clamped to the list's capacity, so a damaged count never reads past the
        // array; a count of 5 tests positions 4 down to 0.
        for (int p = std::clamp(count, 0, max) - 1; p >= 0; --p)
            if (stale(p)) remove(p);
    };
    switch (kind) {
    case ListChannel: {
        CHData& ch = cp.ChannelDadas[i];
        if (ch.Valid < 1) return;
        ch.ScanList = Integer(GetValidScanIndex(cp, ch.ScanList));
        ch.GroupID = Integer(GetValidGCallNo(cp, ch.GroupID));
        // A negative call type marks a missing talk group; it is replaced by the first talk group
        // in use, or left as it is when there is none.
        if (GetContactCallType(cp, ch.Call_ID) < 0) {
            const long first = GetFirstContactIndex(cp);
            if (first >= 0) ch.Call_ID = Long(first);
        }
        // An out-of-range or free radio ID falls back to the first one in use; with none in use
        // the value stays.
        if (ch.Own_ID < 0 || ch.Own_ID >= PersonCount || cp.Persons[ch.Own_ID].Valid < 1) {
            const int first = GetFirstPersonIndex(cp);
            if (first >= 0) ch.Own_ID = Integer(first);
        }
        ch.DTMFCode = Integer(GetUsedDTMFIndex(cp, ch.DTMFCode));
        ch.RPGRCODE_2T = Integer(GetUsed2ToneIndex(cp, ch.RPGRCODE_2T));
        ch.RPGRCODE_5T = Integer(GetUsed5ToneIndex(cp, ch.RPGRCODE_5T));
        // The decode group is 1-based with 0 meaning none, so group 3 reads Tone2_Decodes[2]; a
        // group that is past the end or free takes the first decode group number.
        if (ch.R2ToneDecGroup > 0
            && (ch.R2ToneDecGroup > Tone2DecodeCount || cp.Tone2_Decodes[ch.R2ToneDecGroup - 1].Valid < 1))
            ch.R2ToneDecGroup = Integer(GetFirstTone2DecodeNo(cp));
        return;
    }
    case ListZone: {
        ZoneData& z = cp.Zones[i];
        dropMembers(z.CH_Count, ZoneMemberCount, [&](int p) { return !chUsed(z.CH_Index[p]); },
                    [&](int p) { RemoveZoneMember(cp, int(i), p); });
        // A free zone, or one left with no members, has no working channels to repair.
        if (z.Valid < 1 || z.CH_Count < 1) return;
        // The main working channel falls back to the first remaining member; the sub channel
        // prefers a member other than the main one and settles for the same channel when the zone
        // has only that one.
        if (!chUsed(z.CurWorkCH)) z.CurWorkCH = z.CH_Index[0];
        if (!chUsed(z.CurWorkCH_Sub)) {
            z.CurWorkCH_Sub = z.CurWorkCH;
            for (int j = 0; j < std::min<int>(z.CH_Count, ZoneMemberCount); ++j)
                if (z.CH_Index[j] != z.CurWorkCH) {
                    z.CurWorkCH_Sub = z.CH_Index[j];
                    break;
                }
        }
        return;
    }
    case ListScan: {
        ScanListData& s = cp.Scans[i];
        dropMembers(s.CHs.CH_Count, ScanMemberCount, [&](int p) { return !chUsed(s.CHs.CH_Index[p]); },
                    [&](int p) { RemoveScanMember(cp, int(i), p); });
        if (s.Valid < 1) return;
        const int n = std::clamp<int>(s.CHs.CH_Count, 0, ScanMemberCount);
        for (Integer* pri : {&s.ScanSet.Scn_PriorityCH1, &s.ScanSet.Scn_PriorityCH2})
            if (*pri >= 2 && std::find(s.CHs.CH_Index, s.CHs.CH_Index + n, *pri - 2) == s.CHs.CH_Index + n) *pri = 0;
        return;
    }
    case ListRoamingZone: {
        RomaZoneData& z = cp.RomaZones[i];
        dropMembers(z.RomaCH_Count, RomaZoneMemberCount,
                    [&](int p) {
                        const int w = z.RomaCH_Index[p];
                        return w < 0 || w >= WanderCHCount || cp.Wander_CHs[w].Valid < 1;
                    },
                    [&](int p) { RemoveRomaZoneMember(cp, int(i), p); });
        return;
    }
    case ListReceiveGroupCallList: {
        // Members are used group talk groups only, as the talk-group repairs keep them.
        GCallData& g = cp.GCall_List[i];
        // Call type 1 is a group talk group, as IsOnlyGroupContact also tests; any member that is
        // free, missing or of another call type is removed.
        dropMembers(g.G_Count, GCallMemberCount, [&](int p) { return GetContactCallType(cp, g.G_Call[p]) != 1; },
                    [&](int p) { RemoveGCallMember(cp, int(i), p); });
        return;
    }
    default: return;
    }
}

// The clipboard's references follow moved records too, so a later paste names the
// entries the copied record named. f maps an old index of `kind` to its new index.
template <class F>
void remapClip(ListClipboard& k, int kind, F f)
{
    // Only clipboard records that reference the moved kind change: channel moves touch the copied
    // zone and scan list, talk-group moves touch the copied channel's Call_ID and group list, and
    // roaming-channel moves touch the copied roaming zone.
    switch (kind) {
    case ListChannel: {
        ZoneData& z = k.ClipZone;
        z.CurWorkCH = Integer(f(z.CurWorkCH));
        z.CurWorkCH_Sub = Integer(f(z.CurWorkCH_Sub));
        for (int j = 0; j < std::clamp<int>(z.CH_Count, 0, ZoneMemberCount); ++j) z.CH_Index[j] = Integer(f(z.CH_Index[j]));
        ScanListData& s = k.ClipScan;
        for (int j = 0; j < std::clamp<int>(s.CHs.CH_Count, 0, ScanMemberCount); ++j)
            s.CHs.CH_Index[j] = Integer(f(s.CHs.CH_Index[j]));
        for (Integer* p : {&s.ScanSet.Scn_PriorityCH1, &s.ScanSet.Scn_PriorityCH2})
            if (*p >= 2) *p = Integer(f(*p - 2) + 2);
        break;
    }
    case ListTalkGroup: {
        k.ClipChannel.Call_ID = Long(f(k.ClipChannel.Call_ID));
        GCallData& g = k.ClipGCall;
        for (int j = 0; j < std::clamp<int>(g.G_Count, 0, GCallMemberCount); ++j)
            if (g.G_Call[j] >= 0) g.G_Call[j] = Long(f(g.G_Call[j]));
        break;
    }
    case ListRoamingChannel: {
        RomaZoneData& z = k.ClipRomaZone;
        for (int j = 0; j < std::clamp<int>(z.RomaCH_Count, 0, RomaZoneMemberCount); ++j)
            z.RomaCH_Index[j] = Integer(f(z.RomaCH_Index[j]));
        break;
    }
    default: break;
    }
}

void swapClipRefs(ListClipboard& k, int kind, long a, long b)
{
    // Exchanges a and b and leaves every other value; with a 3 and b 4, 3 becomes 4, 4 becomes 3
    // and 7 stays 7.
    remapClip(k, kind, [&](long v) { return v == a ? b : (v == b ? a : v); });
}

void remapClipRefs(ListClipboard& k, int kind, const std::vector<int>& map)
{
    // Values outside the map, such as -1 for none, pass through unchanged.
    remapClip(k, kind, [&](long v) { return (v >= 0 && v < long(map.size())) ? long(map[v]) : v; });
}

// A delete takes out the first occurrence of the entry per member list. Before the
// last entry's slot is reused by a shift, repeated occurrences go as well, so no member
// comes to name the record that moves into that slot.
void dropRepeatedMembers(ListOpContext& c, int kind, long index)
{
    Codeplug& cp = cur(c);
    if (kind == ListChannel) {
        // A used entry's members are legitimate; only a freed entry's leftover occurrences are
        // removed.
        if (cp.ChannelDadas[index].Valid > 0) return;
        auto held = [&] {
            for (const ZoneData& z : cp.Zones)
                if (z.Valid > 0
                    && std::find(z.CH_Index, z.CH_Index + std::clamp<int>(z.CH_Count, 0, ZoneMemberCount), index)
                           != z.CH_Index + std::clamp<int>(z.CH_Count, 0, ZoneMemberCount))
                    return true;
            for (const ScanListData& sc : cp.Scans) {
                const int n = std::clamp<int>(sc.CHs.CH_Count, 0, ScanMemberCount);
                if (sc.Valid > 0 && std::find(sc.CHs.CH_Index, sc.CHs.CH_Index + n, index) != sc.CHs.CH_Index + n)
                    return true;
            }
            return false;
        };
        // Each pass removes one occurrence from every list that still holds it.
        for (int pass = 0; pass < ZoneMemberCount && held(); ++pass) UpdateCHRef(cp, index + 1, 1, c.redraw);
    } else if (kind == ListTalkGroup) {
        if (cp.Contacts[index].Valid > 0) return;
        auto held = [&] {
            for (const GCallData& g : cp.GCall_List) {
                const int n = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
                if (g.Valid > 0 && std::find(g.G_Call, g.G_Call + n, Long(index)) != g.G_Call + n) return true;
            }
            return false;
        };
        if (!held()) return;
        for (int pass = 0; pass < GCallMemberCount && held(); ++pass) RemoveContactFromGCalls(cp, index);
        // After the removals the group-call references are repaired once and the group lists are
        // redrawn.
        UpdateGCallRef(cp, true, c.redraw);
        if (c.redraw) c.redraw(ListReceiveGroupCallList);
    }
}

} // namespace

// Copies first, except for call logs and recordings, which have no clipboard, then clears the
// entry. VFO channel rows and AM or FM indices of 100 and above are copied but not cleared, and
// the call returns false for them.
bool CutListData(ListOpContext& c, int kind, long row)
{
    const long i = recordOf(c, kind, row);
    if (i < 0) return false;
    if (kind != ListCallLog && kind != ListRecord) CopyListData(c, kind, row);
    if (kind == ListChannel && i >= MemoryChannelCount) return false;
    if ((kind == ListAM || kind == ListFM) && i >= 100) return false;
    clearEntry(c, kind, i);
    return true;
}

// Clears without copying; rows outside the list are ignored, and entries that clearEntry refuses
// stay as they are.
void DeleteListData(ListOpContext& c, int kind, long row)
{
    const long i = recordOf(c, kind, row);
    if (i >= 0) clearEntry(c, kind, i);
}

void DeleteListRows(ListOpContext& c, int kind, const std::vector<long>& rows)
{
    if (kind == ListDigitalContact) {
        // All or nothing: the chunks of every entry in use get their own storage before the
        // first is cleared, so running out of memory deletes none. A free entry stays as it
        // is and takes no storage.
        auto& contacts = cur(c).RX_Contacts;
        std::vector<std::size_t> used;
        for (long r : rows)
            if (const long i = recordOf(c, kind, r); i >= 0 && std::size_t(i) < contacts.size()
                                                     && std::as_const(contacts)[std::size_t(i)].Valid != 0)
                used.push_back(std::size_t(i));
        for (std::size_t i : used) contacts.ownChunk(contacts.chunkOf(i));
        for (std::size_t i : used) contacts[i].Valid = 0;
        return;
    }
    if (kind != ListChannel) {
        for (long r : rows) DeleteListData(c, kind, r);
        return;
    }
    Codeplug& cp = cur(c);
    // Only entries that were in use are marked freed, so the single batch repair after the loop
    // leaves alone rows that were already free, as well as VFO rows, which the loop skips.
    std::vector<char> freed(MemoryChannelCount, 0);
    for (long r : rows) {
        const long i = recordOf(c, kind, r);
        if (i < 0 || i >= MemoryChannelCount) continue;
        CHData& ch = cp.ChannelDadas[i];
        if (ch.Valid > 0) freed[i] = 1;
        ch.Valid = 0;
    }
    UpdateCHRefBatch(cp, freed, c.redraw);
}

// Pastes the clipboard record of a kind over the record under the row, gives it the slot's ID,
// makes its name unique and repairs references. Any SMS flag opens the gate for all three SMS
// kinds, but only the prefabricated list has a case here; both SMS boxes fall to the default
// branch and return false.
bool PasteListData(ListOpContext& c, int kind, long row)
{
    const long i = recordOf(c, kind, row);
    if (i < 0) return false;
    const auto& has = c.ClipHasData;
    const bool gate = isSmsKind(kind) ? (has[ListSMSBox1] || has[ListSMSBox2] || has[ListPrefabricatedSMS]) : has[kind];
    if (!gate) return false;
    Codeplug& cp = cur(c);
    ListClipboard& k = c.clip;
    // Replaces the field with a name that no other used entry of nameKind holds, within width
    // bytes; index i is excluded so the pasted record does not collide with its own name.
    auto unique = [&](auto& field, int nameKind, int width) {
        QString name = field.str();
        SetUniqueName(cp, nameKind, name, i, width);
        field = name;
    };
    // The pasted record's ID is taken from the row number, not from the record index i.
    const Integer id = Integer(row);
    switch (kind) {
    case ListChannel: {
        CHData& ch = cp.ChannelDadas[i];
        // A VFO slot accepts only a used record and keeps its own name, saved before the
        // overwrite.
        const bool vfo = i >= MemoryChannelCount;
        if (vfo && k.ClipChannel.Valid < 1) return false;
        const int prev = ch.Valid;
        const auto keptName = ch.Name;
        ch = k.ClipChannel;
        ch.ID = id;
        if (vfo) ch.Name = keptName;
        else unique(ch.Name, ListChannel, 16);
        // Stale references are dropped before the channel repair runs, so the repair sees the
        // references the record will keep.
        dropStaleRefs(cp, kind, i);
        UpdateCHRef(cp, row, prev, c.redraw);
        return true;
    }
    case ListZone:
        cp.Zones[i] = k.ClipZone;
        cp.Zones[i].ID = id;
        unique(cp.Zones[i].ZoneName, ListZone, 16);
        dropStaleRefs(cp, kind, i);
        UpdateZoneRef(cp);
        return true;
    case ListScan:
        cp.Scans[i] = k.ClipScan;
        cp.Scans[i].ID = id;
        unique(cp.Scans[i].Name, ListScan, 16);
        dropStaleRefs(cp, kind, i);
        UpdateScanRef(cp);
        return true;
    case ListRoamingZone:
        cp.RomaZones[i] = k.ClipRomaZone;
        cp.RomaZones[i].ID = id;
        unique(cp.RomaZones[i].Name, ListRoamingZone, 16);
        dropStaleRefs(cp, kind, i);
        return true;
    case ListAM:
        // The last AM slot takes only a used record; the FM case below does the same.
        if (i >= AMCount - 1 && k.ClipAM.Valid < 1) return false;
        cp.AMDadas[i] = k.ClipAM;
        cp.AMDadas[i].ID = id;
        UpdateAMRef(cp);
        return true;
    case ListPrefabricatedSMS:
        cp.PreSMSs[i] = k.ClipSMS;
        cp.PreSMSs[i].ID = id;
        return true;
    case ListFM:
        if (i >= FMCount - 1 && k.ClipFM.Valid < 1) return false;
        cp.FMDadas[i] = k.ClipFM;
        cp.FMDadas[i].ID = id;
        UpdateFMRef(cp);
        return true;
    case ListReceiveGroupCallList:
        cp.GCall_List[i] = k.ClipGCall;
        cp.GCall_List[i].ID = id;
        unique(cp.GCall_List[i].G_Name, ListReceiveGroupCallList, 16);
        dropStaleRefs(cp, kind, i);
        UpdateGCallRef(cp, true, c.redraw);
        return true;
    case ListRoamingChannel: {
        // Read before the overwrite, since the pasted record replaces Valid.
        const bool wasUsed = cp.Wander_CHs[i].Valid > 0;
        cp.Wander_CHs[i] = k.ClipWanderCH;
        unique(cp.Wander_CHs[i].WCName, ListRoamingChannel, 16);
        // A free record pasted over a used one: roaming zones must not keep naming it.
        if (wasUsed && cp.Wander_CHs[i].Valid < 1) RemoveWanderCHRef(cp, int(i));
        return true;
    }
    default: return false;
    }
}

// Opens an empty slot at the 1-based row by shifting that record and every later one down one
// place; only channels and talk groups support this. A used last entry must be deleted first: with
// a confirm callback the user decides, and without one the call returns an error.
ListOpResult InsertListData(ListOpContext& c, int kind, long row)
{
    ListOpResult res;
    Codeplug& cp = cur(c);
    long count = 0;
    int lastValid = 0;
    if (kind == ListChannel) {
        count = MemoryChannelCount;
        lastValid = cp.ChannelDadas[count - 1].Valid;
    } else if (kind == ListTalkGroup) {
        count = TalkGroupCount;
        lastValid = cp.Contacts[count - 1].Valid;
    } else {
        return res;
    }
    if (row < 1 || row > count) return res;
    const long from = row - 1;
    if (lastValid > 0) {
        // The last entry would fall off the end: refuse, or delete it properly first.
        const bool drop = c.confirm && c.confirm(lang::other(KeyInsertDropLastQuestion));
        // No to the question is the user's answer; a refusal on top would be a second message.
        if (c.confirm && !drop) return res;
        if (drop) {
            // DeleteListData takes a row, and row count names the last entry, index count - 1.
            DeleteListData(c, kind, count);
            dropRepeatedMembers(c, kind, count - 1);
        }
        // The delete can be refused, for example for the only group talk group, which leaves the
        // last slot in use and makes the insert fail.
        const bool stillUsed = kind == ListChannel ? cp.ChannelDadas[count - 1].Valid > 0
                                                   : cp.Contacts[count - 1].Valid > 0;
        if (stillUsed) {
            res.error = lang::other(KeyInsertLastUsed);
            return res;
        }
    }
    std::vector<int> map(count);
    // Example with count 5 and row 2: from is 1, and the map is 0, 2, 3, 4, 4; the last slot maps
    // to itself because it is free by now and nothing may name it.
    for (long s = 0; s < count; ++s) map[s] = int(s >= from && s < count - 1 ? s + 1 : s);
    if (kind == ListChannel) {
        shiftDown(cp.ChannelDadas, from, count - 1);
        // After shiftDown the opened slot still holds a copy of its old record, so it is marked
        // free.
        cp.ChannelDadas[from].Valid = 0;
        RemapCHRef(cp, map);
        remapClipRefs(c.clip, kind, map);
        // The clipboard is remapped first so the pasted record names the shifted entries; with no
        // channel on the clipboard the paste returns false and the new slot stays free.
        PasteListData(c, kind, row);
    } else {
        shiftDown(cp.Contacts, from, count - 1);
        cp.Contacts[from].Valid = 0;
        RemapContactRef(cp, map);
        remapClipRefs(c.clip, kind, map);
        // Moving talk groups changes the references held by channels and group lists, so both are
        // redrawn.
        if (c.redraw) {
            c.redraw(ListChannel);
            c.redraw(ListReceiveGroupCallList);
        }
    }
    res.changed = true;
    return res;
}

// Swaps the record at the 1-based row with its neighbour above (dir -1) or below (dir 1); row 1
// with dir -1 gives b = -1 and is refused.
bool MoveListData(ListOpContext& c, int kind, long row, int dir)
{
    if (dir != -1 && dir != 1) return false;
    Codeplug& cp = cur(c);
    long count = 0;
    if (kind == ListChannel) count = MemoryChannelCount;
    else if (kind == ListTalkGroup) count = TalkGroupCount;
    else return false;
    const long a = row - 1, b = a + dir;
    if (a < 0 || a >= count || b < 0 || b >= count) return false;
    if (kind == ListChannel) swapKeepingId(cp.ChannelDadas[a], cp.ChannelDadas[b]);
    else swapKeepingId(cp.Contacts[a], cp.Contacts[b]);
    SwapListRef(cp, a, b, kind);
    swapClipRefs(c.clip, kind, a, b);
    if (kind == ListTalkGroup && c.redraw) {
        c.redraw(ListChannel);
        c.redraw(ListReceiveGroupCallList);
    }
    return true;
}

bool SwapListData(ListOpContext& c, long a, long b, int kind)
{
    Codeplug& cp = cur(c);
    auto inRange = [&](long n) { return a >= 0 && b >= 0 && a < n && b < n; };
    switch (kind) {
    case ListChannel:
        if (!inRange(MemoryChannelCount)) return false;
        swapKeepingId(cp.ChannelDadas[a], cp.ChannelDadas[b]);
        break;
    case ListZone:
        if (!inRange(ZoneCount)) return false;
        swapKeepingId(cp.Zones[a], cp.Zones[b]);
        break;
    case ListRoamingChannel:
        if (!inRange(WanderCHCount)) return false;
        // Roaming channels are swapped whole, so their IDs move with the records, unlike channels
        // and zones.
        std::swap(cp.Wander_CHs[a], cp.Wander_CHs[b]);
        break;
    default: return false;
    }
    SwapListRef(cp, a, b, kind);
    swapClipRefs(c.clip, kind, a, b);
    return true;
}

// Points every reference to channel p - 1 at channel p and leaves the rest; with p 5, references
// to index 4 become 5. p must lie in 1..MemoryChannelCount - 1 so that p is a valid index.
void ShiftCHRef(Codeplug& cp, int p)
{
    if (p < 1 || p >= MemoryChannelCount) return;
    std::vector<int> map(MemoryChannelCount);
    for (int i = 0; i < MemoryChannelCount; ++i) map[i] = i == p - 1 ? p : i;
    RemapCHRef(cp, map);
}

// True only when the entry is a used group talk group (call type 1) and no other used entry is
// one.
bool IsOnlyGroupContact(const Codeplug& cp, long index)
{
    if (index < 0 || index >= TalkGroupCount) return false;
    const ContactData& me = cp.Contacts[index];
    if (me.Valid < 1 || me.Call_Type != 1) return false;
    for (long j = 0; j < TalkGroupCount; ++j)
        if (j != index && cp.Contacts[j].Valid > 0 && cp.Contacts[j].Call_Type == 1) return false;
    return true;
}

// ---------------------------------------------------------------- names

namespace {
std::uint64_t nameHash(std::u16string_view v)
{
    std::uint64_t h = 1469598103934665603ull;   // FNV-1a over the UTF-16 units
    for (char16_t ch : v) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    // The final shifts mix the high bits into the low bits that pick the slot; the top 32 bits
    // also serve as the slot's tag.
    return h ^ (h >> 31) ^ (h << 17);
}
} // namespace

UniqueNameSet::UniqueNameSet(const Codeplug& cp, int kind, long excludeIndex)
{
    // find masks with size - 1, so the size must be a power of two: at least 1024 and twice the
    // entry bound. With 3000 entries it grows 1024, 2048, 4096, 8192.
    std::size_t n = 1024;
    const std::size_t entries = kind == ListDigitalContact ? RxContactCount : TalkGroupCount;
    while (n < entries * 2) n *= 2;
    slots_.assign(n, Slot{});
    // Every used name except the one at excludeIndex goes into the set; the return value of
    // ForEachListName becomes handles_.
    handles_ = ForEachListName(cp, kind, false, [&](long i, bool used, std::u16string_view v) {
        if (used && i != excludeIndex) insert(v);
    });
}

// An empty set that reports handling its kind; names enter it only through add.
UniqueNameSet::UniqueNameSet() : handles_(true) { slots_.assign(1024, Slot{}); }

// Linear probing: index 0 marks an empty slot, any other value is a 1-based index into views_, and
// the tag is compared before the full string. It returns the slot holding v or the empty slot
// where v belongs, and stops because the table is never more than half full.
std::size_t UniqueNameSet::find(std::u16string_view v, std::uint64_t h) const
{
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = std::uint32_t(h >> 32);
    std::size_t p = std::size_t(h) & mask;
    while (slots_[p].index != 0 && (slots_[p].tag != tag || views_[slots_[p].index - 1] != v)) p = (p + 1) & mask;
    return p;
}

void UniqueNameSet::grow()
{
    // views_ keeps its order, so each reinserted slot keeps its index and only its position
    // changes.
    slots_.assign(slots_.size() * 2, Slot{});
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const std::uint64_t h = nameHash(views_[i]);
        slots_[find(views_[i], h)] = Slot{std::uint32_t(i + 1), std::uint32_t(h >> 32)};
    }
}

void UniqueNameSet::insert(std::u16string_view v)
{
    // Grows before the table passes half full: with 1024 slots the 512th name still fits and the
    // 513th doubles the table.
    if ((views_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = nameHash(v);
    const std::size_t p = find(v, h);
    // A name already present is stored once.
    if (slots_[p].index != 0) return;
    views_.push_back(v);
    slots_[p] = Slot{std::uint32_t(views_.size()), std::uint32_t(h >> 32)};
}

bool UniqueNameSet::contains(const QString& name) const
{
    const std::u16string_view v = textView(name);
    return slots_[find(v, nameHash(v))].index != 0;
}

void UniqueNameSet::add(const QString& name)
{
    // owned_ holds its own copy of the text, and the stored view refers to that copy.
    owned_.emplace_back(textView(name));
    insert(owned_.back());
}

// A linear scan over the used names other than the entry at index, with no set built.
bool IsListNameUnique(const Codeplug& cp, int kind, const QString& name, long index)
{
    const std::u16string_view n = textView(name);
    bool unique = true;
    ForEachListName(cp, kind, false, [&](long j, bool used, std::u16string_view v) {
        if (unique && used && j != index && v == n) unique = false;
    });
    return unique;
}

// Marks counter k for each name that is exactly stem followed by at most 9 decimal digits with no
// leading zero. With stem "Zone ", "Zone 12" marks 12, while "Zone 012" and "Zone 1a" mark
// nothing; the 9-digit cap keeps k below one billion.
void UniqueNameSet::markCounters(const QString& stem, std::vector<char>& used) const
{
    const std::u16string_view sv = textView(stem);
    for (std::u16string_view v : views_) {
        if (v.size() <= sv.size() || v.substr(0, sv.size()) != sv) continue;
        const std::u16string_view d = v.substr(sv.size());
        if (d.size() > 9 || (d.size() > 1 && d[0] == u'0')) continue;
        std::size_t k = 0;
        bool digits = true;
        for (char16_t ch : d) {
            if (ch < u'0' || ch > u'9') {
                digits = false;
                break;
            }
            k = k * 10 + std::size_t(ch - u'0');
        }
        if (digits && k < used.size()) used[k] = 1;
    }
}

QString GetUniqueName(const UniqueNameSet& set, const QString& name, int width)
{
    QString s = RTrimNull(name);
    // A set that does not handle the kind, or a name that is free, returns the trimmed name
    // unchanged.
    if (!set.handlesKind() || !set.contains(s)) return s;
    // Counter 1 to 9: the last character of the name becomes the counter digit.
    for (int i = 1; i < 10; ++i) {
        // Trace with "Zone" taken: no trailing digit, so "Zone1", whose last digit becomes 1; the
        // next try gives "Zone2". A name that already ends in a digit has only that digit
        // replaced, so "Zone 12" first tries "Zone 11".
        if (s.isEmpty() || !asciiDigit(s.back())) s += QLatin1Char('1');
        // When appending the digit goes over the width, the first character is dropped to make
        // room.
        if (byteWidthOver(s, width)) s.remove(0, 1);
        if (!s.isEmpty()) s[s.size() - 1] = QChar(char16_t(u'0' + i));
        if (!set.contains(s)) return s;
    }
    // From 10 on the counter replaces all trailing digits. The smallest free counter is at
    // most the number of names + 10, so one pass marking the taken counters suffices.
    QString stem = s;
    while (!stem.isEmpty() && asciiDigit(stem.back())) stem.chop(1);
    // At most set.size() names exist, so among the size + 1 counters from 10 to size + 10 at least
    // one is free; the extra slots keep that whole range inside used.
    std::vector<char> used(set.size() + 11, 0);
    auto digitsOf = [](std::size_t k) {
        int n = 1;
        while (k >= 10) {
            k /= 10;
            ++n;
        }
        return n;
    };
    qsizetype stemBytes = ansiByteLength(stem);
    set.markCounters(stem, used);
    for (std::size_t i = 10; i < used.size() + 1; ++i) {
        const int nd = digitsOf(i);
        // Example with width 16 and a 15-byte stem: counter 10 needs two digits, so the stem drops
        // to 14 bytes, and the marks are redone because other names match the shorter stem.
        if (stemBytes + nd > width && !stem.isEmpty()) {
            // Leading characters give way to the longer counter; the taken counters change.
            while (!stem.isEmpty() && stemBytes + nd > width) {
                stem.remove(0, 1);
                stemBytes = ansiByteLength(stem);
            }
            std::fill(used.begin(), used.end(), 0);
            set.markCounters(stem, used);
        }
        // Counters past the array are not marked and are checked through contains alone.
        if (i < used.size() && used[i]) continue;
        const QString candidate = stem + QString::number(i);
        if (!set.contains(candidate)) return candidate;
    }
    return s;   // not reached: some counter up to size + 10 is always free
}

QString GetUniqueName(const Codeplug& cp, int kind, long index, const QString& name, int width)
{
    const QString s = RTrimNull(name);
    // A free name returns without building the hash set.
    if (IsListNameUnique(cp, kind, s, index)) return s;   // the common case needs no set
    return GetUniqueName(UniqueNameSet(cp, kind, index), s, width);
}

void SetUniqueName(const Codeplug& cp, int kind, QString& name, long index, int width)
{
    name = GetUniqueName(cp, kind, index, RTrimNull(name), width);
}

namespace {
// The seed names end in 1, so the counter logic replaces that digit: with "Channel 1" taken the
// result is "Channel 2".
QString defaultName(const Codeplug& cp, int kind, long index, const char* seed, int width)
{
    QString name = QString::fromLatin1(seed);
    SetUniqueName(cp, kind, name, index, width);
    return name;
}
} // namespace

QString GetDefaultCHName(const Codeplug& cp, long index) { return defaultName(cp, ListChannel, index, "Channel 1", 16); }
// Radio ID names may take up to 26 bytes; the other default names take 16.
QString GetDefaultPersonName(const Codeplug& cp, long index) { return defaultName(cp, ListRadioID, index, "Radio 1", 26); }
QString GetDefaultZoneName(const Codeplug& cp, long index) { return defaultName(cp, ListZone, index, "Zone 1", 16); }
QString GetDefaultScanName(const Codeplug& cp, long index) { return defaultName(cp, ListScan, index, "Scan List 1", 16); }
QString GetDefaultContactName(const Codeplug& cp, int curListKind, long index)
{
    // The caller passes the list kind, so the name is checked against the list it will be stored
    // in.
    return defaultName(cp, curListKind, index, "Contact 1", 16);
}
QString GetDefaultRomaZoneName(const Codeplug& cp, long index)
{
    return defaultName(cp, ListRoamingZone, index, "Roam Zone 1", 16);
}
QString GetDefaultGCallName(const Codeplug& cp, long index)
{
    return defaultName(cp, ListReceiveGroupCallList, index, "Group List 1", 16);
}
QString GetDefaultWanderCHName(const Codeplug& cp, long index)
{
    return defaultName(cp, ListRoamingChannel, index, "Roam Channel 1", 16);
}

// Returns a copy of the template channel with ID n (1-based) and Valid 0, named uniquely among the
// other channels (entry n - 1 is excluded) and stored with a null character appended.
CHData GetDefaultCH(const Codeplug& cp, const CHData& defaultCH, long n)
{
    CHData r = defaultCH;
    r.ID = Integer(n);
    r.Valid = 0;
    QString name = r.Name.str();
    SetUniqueName(cp, ListChannel, name, n - 1, 16);
    r.Name = name + QChar(u'\0');
    return r;
}

} // namespace velmo
