/*
 * Repairs references between lists of a Codeplug after records change, are exchanged or moved, and
 * resolves radio-side contact numbers after a read. The per-record repairs compare the record's
 * new state with the previous Valid (for contacts also Call_Type) that the caller passes, then
 * rewrite dependent indices in channels, zones, scan lists, RX group lists, one-touch keys and
 * alarm settings. Member removal goes through removeMember, which may free an emptied list;
 * afterMembersRemoved then chains into UpdateZoneRef and UpdateScanRef so nothing keeps pointing
 * at it. Swaps and moves reuse forEachCHRef and forEachContactRef with a mapping function, and the
 * optional GridRedraw callback is told which grids to repaint.
 */
#include "model/RefRepair.h"
#include "model/GridRows.h"
#include <algorithm>

namespace velmo {

namespace {

// Calls the callback only when one was given, so callers passing the default empty GridRedraw get
// no repaint.
void redrawGrid(const GridRedraw& r, int kind)
{
    if (r) r(kind);
}

// Limits a stored count to 0..max before it is used as a loop bound, so a negative or oversized
// count never walks past the member array.
int clampCount(int n, int max) { return std::clamp(n, 0, max); }

// Re-chosen: kept when it names a used entry, else the first used entry, else 0.
template <class Used>
int rechoose(int index, int count, Used used)
{
    // Example: index 5 is free and entries 0 to 2 are free but 3 is used, so 3 is returned; with
    // no used entry the result is 0 even though entry 0 is free.
    if (index >= 0 && index < count && used(index)) return index;
    for (int i = 0; i < count; ++i)
        if (used(i)) return i;
    return 0;
}

// Generic member removal on (count, array) with the entry's Valid.
template <class T>
void removeMember(Integer& valid, Integer& count, T* members, int max, int pos)
{
    // A free entry is left untouched whatever its count says.
    if (valid < 1) return;
    const int n = clampCount(count, max);
    // An out-of-range pos such as -1 from findMember removes nothing but still reaches the free
    // check below.
    if (pos >= 0 && pos < n) {
        // Shifts later members down; e.g. members 7, 9, 4 with pos 0 become 9, 4, 4 and the count
        // drops to 2, the old last slot keeping its 4.
        for (int i = pos; i < n - 1; ++i) members[i] = members[i + 1];
        count = Integer(n - 1);
    }
    // Callers learn that the entry was freed by re-reading Valid afterwards.
    if (count < 1) valid = 0;
}

// Returns the first position holding value, or -1; only the first n slots are searched.
template <class T>
int findMember(const T* members, int n, long value)
{
    for (int i = 0; i < n; ++i)
        if (members[i] == value) return i;
    return -1;
}

// DTMF encode entries count as used by a non-zero Length, whereas the 2-tone and 5-tone tables use
// Valid.
bool dtmfUsed(const Codeplug& cp, int i) { return cp.RadioSettings.DTMF.DTMFEncInfo[i].Length > 0; }
bool tone2Used(const Codeplug& cp, int i) { return cp.RadioSettings.Tone2.tone2inf[i].Valid > 0; }
bool tone5Used(const Codeplug& cp, int i) { return cp.RadioSettings.Tone5.Tone5Info[i].Valid > 0; }

// Quick-call validators: a 1-based number kept while its entry is used, else 0.
int validNo(int n, int count, const std::function<bool(int)>& used) { return (n >= 1 && n <= count && used(n - 1)) ? n : 0; }

// Applies f to every reference into the memory channels (alarm channels, zone A/B and
// members, scan members and priority channels). f maps an index to its new index.
template <class F>
void forEachCHRef(Codeplug& cp, F f)
{
    AlarmData& al = cp.RadioSettings.Alarm;
    al.AnaChan = Integer(f(al.AnaChan));
    al.DigiChan = Integer(f(al.DigiChan));
    for (ZoneData& z : cp.Zones) {
        // Free zones and scan lists are skipped, so their stale indices are not mapped.
        if (z.Valid < 1) continue;
        z.CurWorkCH = Integer(f(z.CurWorkCH));
        z.CurWorkCH_Sub = Integer(f(z.CurWorkCH_Sub));
        const int n = clampCount(z.CH_Count, ZoneMemberCount);
        for (int j = 0; j < n; ++j) z.CH_Index[j] = Integer(f(z.CH_Index[j]));
    }
    for (ScanListData& s : cp.Scans) {
        if (s.Valid < 1) continue;
        const int n = clampCount(s.CHs.CH_Count, ScanMemberCount);
        for (int j = 0; j < n; ++j) s.CHs.CH_Index[j] = Integer(f(s.CHs.CH_Index[j]));
        // Priority channels store index + 2; 0 and 1 are fixed choices.
        for (Integer* p : {&s.ScanSet.Scn_PriorityCH1, &s.ScanSet.Scn_PriorityCH2})
            if (*p >= 2) *p = Integer(f(*p - 2) + 2);
    }
}

// Applies f to every reference into the talk groups (0-based index form).
template <class F>
void forEachContactRef(Codeplug& cp, F f)
{
    for (CHData& c : cp.ChannelDadas)
        if (c.Valid > 0) c.Call_ID = Long(f(c.Call_ID));
    for (GCallData& g : cp.GCall_List) {
        if (g.Valid < 1) continue;
        const int n = clampCount(g.G_Count, GCallMemberCount);
        // Negative RX group list members are not passed to f.
        for (int j = 0; j < n; ++j)
            if (g.G_Call[j] >= 0) g.G_Call[j] = Long(f(g.G_Call[j]));
    }
    // Only keys with CallAttr 2 name a talk group; CallList is 1-based with 0 as none, so CallList
    // 4 becomes f(3) + 1.
    for (OneKeyEntry& k : cp.RadioSettings.OneKey.OneKeys)
        if (k.CallAttr == 2 && k.CallList > 0) k.CallList = Long(f(k.CallList - 1) + 1);
}

// E.g. with a 2 and b 7: 2 gives 7, 7 gives 2, 5 stays 5.
long swapIndex(long v, long a, long b) { return v == a ? b : (v == b ? a : v); }

} // namespace

// ---------------------------------------------------------------- helpers

int GetUsedCHIndex(const Codeplug& cp, int index, int typeFilter)
{
    // Only memory channels take part; typeFilter -1 accepts any used channel, 0 or 1 also needs
    // Type % 2 to match, e.g. Type 3 fits filter 1.
    return rechoose(index, MemoryChannelCount, [&](int i) {
        const CHData& c = cp.ChannelDadas[i];
        return c.Valid > 0 && (typeFilter < 0 || c.Type % 2 == typeFilter);
    });
}

int GetUsedZoneIndex(const Codeplug& cp, int index)
{
    return rechoose(index, ZoneCount, [&](int i) { return cp.Zones[i].Valid > 0; });
}

int GetUsedFMIndex(const Codeplug& cp, int index)
{
    // Only the first FMCount - 1 entries are searched, so an index at or past that is re-chosen.
    return rechoose(index, FMCount - 1, [&](int i) { return cp.FMDadas[i].Valid > 0; });
}

int GetUsedAMIndex(const Codeplug& cp, int index)
{
    // As for FM, only the first AMCount - 1 entries take part.
    return rechoose(index, AMCount - 1, [&](int i) { return cp.AMDadas[i].Valid > 0; });
}

int GetUsedDTMFIndex(const Codeplug& cp, int index)
{
    // The table sizes 16, 24 and 100 here and below match those in GetValidQuickCallId.
    return rechoose(index, 16, [&](int i) { return dtmfUsed(cp, i); });
}

int GetUsed2ToneIndex(const Codeplug& cp, int index)
{
    return rechoose(index, 24, [&](int i) { return tone2Used(cp, i); });
}

int GetUsed5ToneIndex(const Codeplug& cp, int index)
{
    return rechoose(index, 100, [&](int i) { return tone5Used(cp, i); });
}

int GetValidQuickCallId(const Codeplug& cp, int kind, int number)
{
    switch (kind) {
    // number is 1-based, so DTMF number 3 is kept only while entry 2 is used.
    case 1: return validNo(number, 16, [&](int i) { return dtmfUsed(cp, i); });
    case 2: return validNo(number, 24, [&](int i) { return tone2Used(cp, i); });
    case 3: return validNo(number, 100, [&](int i) { return tone5Used(cp, i); });
    default: return 0;
    }
}

int GetFirstTone2DecodeNo(const Codeplug& cp)
{
    // Returns a 1-based number: a used entry at position 0 gives 1, and 0 means none is used.
    for (int i = 0; i < Tone2DecodeCount; ++i)
        if (cp.Tone2_Decodes[i].Valid > 0) return i + 1;
    return 0;
}

int GetValidScanIndex(const Codeplug& cp, int index)
{
    // 255 marks no scan list, since scan indices are 0-based and 0 is a real list.
    return (index >= 0 && index < ScanCount && cp.Scans[index].Valid > 0) ? index : 255;
}

int GetValidGCallNo(const Codeplug& cp, int number)
{
    // Group list numbers are 1-based with 0 as none; number 1 checks GCall_List[0].
    return (number >= 1 && number <= GCallCount && cp.GCall_List[number - 1].Valid > 0) ? number : 0;
}

long GetUsedContactCount(const Codeplug& cp)
{
    return long(std::count_if(cp.Contacts.begin(), cp.Contacts.end(), [](const ContactData& c) { return c.Valid > 0; }));
}

int GetUsedPersonCount(const Codeplug& cp)
{
    return int(std::count_if(cp.Persons.begin(), cp.Persons.end(), [](const PersonData& p) { return p.Valid > 0; }));
}

long GetFirstContactIndex(const Codeplug& cp)
{
    // -1 when no contact is used; callers then leave references alone.
    for (long i = 0; i < TalkGroupCount; ++i)
        if (cp.Contacts[i].Valid > 0) return i;
    return -1;
}

int GetFirstPersonIndex(const Codeplug& cp)
{
    for (int i = 0; i < PersonCount; ++i)
        if (cp.Persons[i].Valid > 0) return i;
    return -1;
}

void RemoveZoneMember(Codeplug& cp, int zone, int pos)
{
    ZoneData& z = cp.Zones[zone];
    removeMember(z.Valid, z.CH_Count, z.CH_Index, ZoneMemberCount, pos);
}

void RemoveScanMember(Codeplug& cp, int scan, int pos)
{
    ScanListData& s = cp.Scans[scan];   // the parallel Zone_Index entries stay where they are
    removeMember(s.Valid, s.CHs.CH_Count, s.CHs.CH_Index, ScanMemberCount, pos);
}

void RemoveRomaZoneMember(Codeplug& cp, int zone, int pos)
{
    RomaZoneData& z = cp.RomaZones[zone];
    removeMember(z.Valid, z.RomaCH_Count, z.RomaCH_Index, RomaZoneMemberCount, pos);
}

void RemoveGCallMember(Codeplug& cp, int list, int pos)
{
    GCallData& g = cp.GCall_List[list];
    removeMember(g.Valid, g.G_Count, g.G_Call, GCallMemberCount, pos);
}

void RemoveContactFromGCalls(Codeplug& cp, long contactIndex)
{
    for (int l = 0; l < GCallCount; ++l) {
        const GCallData& g = cp.GCall_List[l];
        if (g.Valid < 1) continue;
        // When the contact is no member, findMember gives -1 and RemoveGCallMember only frees a
        // list whose count is already below 1.
        RemoveGCallMember(cp, l, findMember(g.G_Call, clampCount(g.G_Count, GCallMemberCount), contactIndex));
    }
}

void UpdateScanPriCHRef(Codeplug& cp)
{
    for (ScanListData& s : cp.Scans) {
        if (s.Valid < 1) {
            s.ScanSet.Scn_PriorityCH1 = 0;
            s.ScanSet.Scn_PriorityCH2 = 0;
            continue;
        }
        const int n = clampCount(s.CHs.CH_Count, ScanMemberCount);
        // A value of 2 or more encodes a channel index + 2; it is reset to 0 once that channel is
        // no longer a member, e.g. 5 is cleared when channel 3 left the list.
        for (Integer* p : {&s.ScanSet.Scn_PriorityCH1, &s.ScanSet.Scn_PriorityCH2})
            if (*p >= 2 && findMember(s.CHs.CH_Index, n, *p - 2) < 0) *p = 0;
    }
}

// ---------------------------------------------------------------- repairs

namespace {

void rechooseAlarmChannels(Codeplug& cp)
{
    AlarmData& al = cp.RadioSettings.Alarm;
    // AnaChan must have Type parity 0 and DigiChan parity 1; otherwise the first used channel of
    // that parity is taken.
    al.AnaChan = Integer(GetUsedCHIndex(cp, al.AnaChan, 0));
    al.DigiChan = Integer(GetUsedCHIndex(cp, al.DigiChan, 1));
}

// A zone's A and B channel after members were removed; isGone tells a freed channel.
template <class Gone>
void fixZoneAB(ZoneData& z, Gone isGone)
{
    const int n = clampCount(z.CH_Count, ZoneMemberCount);
    // A gone A channel becomes the first remaining member; with no members left it keeps its old
    // value.
    if (isGone(z.CurWorkCH) && n > 0) z.CurWorkCH = z.CH_Index[0];
    // B becomes the first member differing from A, or A itself; e.g. members 4, 4, 9 with A 4 give
    // B 9.
    if (isGone(z.CurWorkCH_Sub)) {
        Integer b = z.CurWorkCH;
        for (int j = 0; j < n; ++j)
            if (z.CH_Index[j] != z.CurWorkCH) {
                b = z.CH_Index[j];
                break;
            }
        z.CurWorkCH_Sub = b;
    }
}

// After members were removed: lists that became free must not stay referenced.
void afterMembersRemoved(Codeplug& cp, bool zoneFreed, bool scanFreed)
{
    if (zoneFreed) UpdateZoneRef(cp);
    if (scanFreed) UpdateScanRef(cp);
}

} // namespace

void UpdateCHRef(Codeplug& cp, long number, int prevValid, const GridRedraw& redraw)
{
    // number is 1-based while the arrays are 0-based.
    const long i = number - 1;
    if (i < 0 || i >= ChannelCount) return;
    // Runs before the Valid comparison so a type change with unchanged Valid still re-chooses
    // alarm channels.
    rechooseAlarmChannels(cp);   // an edit may have changed the channel type
    const CHData& ch = cp.ChannelDadas[i];
    if (ch.Valid == prevValid) return;
    bool zoneFreed = false, scanFreed = false;
    // Only a memory channel that became free leaves zones and scan lists; one that became used
    // changes no membership.
    if (ch.Valid < 1 && i < MemoryChannelCount) {
        for (int zi = 0; zi < ZoneCount; ++zi) {
            ZoneData& z = cp.Zones[zi];
            if (z.Valid < 1) continue;
            // Only the first occurrence per zone is removed, so a channel listed twice stays once.
            const int pos = findMember(z.CH_Index, clampCount(z.CH_Count, ZoneMemberCount), i);
            if (pos >= 0) RemoveZoneMember(cp, zi, pos);
            zoneFreed |= z.Valid < 1;
            // Runs for every used zone, member or not, so A/B pointing at the freed channel are
            // repaired too.
            fixZoneAB(z, [&](long c) { return c == i; });
        }
        for (int si = 0; si < ScanCount; ++si) {
            ScanListData& s = cp.Scans[si];
            if (s.Valid < 1) continue;
            const int pos = findMember(s.CHs.CH_Index, clampCount(s.CHs.CH_Count, ScanMemberCount), i);
            if (pos < 0) continue;
            RemoveScanMember(cp, si, pos);
            scanFreed |= s.Valid < 1;
        }
    }
    // A removed scan member may have been a priority channel, so priorities are re-checked
    // whenever Valid changed.
    UpdateScanPriCHRef(cp);
    afterMembersRemoved(cp, zoneFreed, scanFreed);
    // The channel grid is repainted only when a freed scan list let UpdateScanRef reset channel
    // ScanList values.
    redrawGrid(redraw, ListZone);
    if (scanFreed) redrawGrid(redraw, ListChannel);
}

void UpdateCHRefBatch(Codeplug& cp, const std::vector<char>& freed, const GridRedraw& redraw)
{
    // Runs before the early return, so a batch with nothing freed still repairs the alarm
    // channels.
    rechooseAlarmChannels(cp);
    auto gone = [&](long c) { return c >= 0 && c < long(freed.size()) && c < MemoryChannelCount && freed[c]; };
    bool any = false;
    for (char f : freed) any |= f != 0;
    if (!any) return;
    // Each freed channel loses its first occurrence per list, as one delete after another would.
    std::vector<char> taken(MemoryChannelCount, 0);
    bool zoneFreed = false, scanFreed = false;
    // Removes in one pass the first occurrence of each gone channel, keeping order; e.g. freed
    // channel 5 and members 5, 2, 5 give 2, 5 with count 2.
    auto compact = [&](auto* members, int n, auto& count, Integer& valid) {
        int w = 0;
        // Lets taken be cleared for the next list without resetting all MemoryChannelCount flags.
        std::vector<int> touched;
        for (int j = 0; j < n; ++j) {
            const long c = members[j];
            if (gone(c) && !taken[c]) {
                taken[c] = 1;
                touched.push_back(int(c));
                continue;
            }
            members[w++] = members[j];
        }
        // The slots past the new count keep what they held, like single removals leave them.
        for (int t : touched) taken[t] = 0;
        if (w != n) {
            count = Integer(w);
            if (w < 1) valid = 0;
        }
    };
    for (ZoneData& z : cp.Zones) {
        if (z.Valid < 1) continue;
        compact(z.CH_Index, clampCount(z.CH_Count, ZoneMemberCount), z.CH_Count, z.Valid);
        zoneFreed |= z.Valid < 1;
        // Uses the same gone test, so A/B are repaired for every freed channel even when it was no
        // member.
        fixZoneAB(z, gone);
    }
    for (ScanListData& s : cp.Scans) {
        if (s.Valid < 1) continue;
        compact(s.CHs.CH_Index, clampCount(s.CHs.CH_Count, ScanMemberCount), s.CHs.CH_Count, s.Valid);
        scanFreed |= s.Valid < 1;
    }
    UpdateScanPriCHRef(cp);
    afterMembersRemoved(cp, zoneFreed, scanFreed);
    redrawGrid(redraw, ListZone);
    if (scanFreed) redrawGrid(redraw, ListChannel);
}

void UpdatePersonRef(Codeplug& cp, long number, int prevValid, const GridRedraw& redraw)
{
    const long i = number - 1;
    if (i < 0 || i >= PersonCount) return;
    const PersonData& p = cp.Persons[i];
    if (p.Valid == prevValid) return;
    // A freed person hands its channels to the first used person; with none left, channels keep
    // the freed index.
    if (p.Valid < 1) {
        const int t = GetFirstPersonIndex(cp);
        if (t < 0) return;
        for (CHData& c : cp.ChannelDadas)
            if (c.Valid > 0 && c.Own_ID == i) c.Own_ID = Integer(t);
    } else {
        // A newly used person owns every used channel only when it is the sole used person, e.g.
        // the first added to an empty list.
        if (GetUsedPersonCount(cp) > 1) return;
        for (CHData& c : cp.ChannelDadas)
            if (c.Valid > 0) c.Own_ID = Integer(i);
    }
    redrawGrid(redraw, ListChannel);
}

void UpdateZoneRef(Codeplug& cp)
{
    OptionData& o = cp.RadioSettings.Option;
    o.Work_Zone1 = Integer(GetUsedZoneIndex(cp, o.Work_Zone1));
    o.Work_Zone2 = Integer(GetUsedZoneIndex(cp, o.Work_Zone2));
    // Priority zones are 1-based with 0 as none and are cleared, not re-chosen, when out of range
    // or free.
    for (Byte* p : {&o.PriZoneA, &o.PriZoneB})
        if (*p > 0 && (*p > ZoneCount || cp.Zones[*p - 1].Valid < 1)) *p = 0;
}

void UpdateScanRef(Codeplug& cp)
{
    for (CHData& c : cp.ChannelDadas)
        if (c.Valid > 0) c.ScanList = Integer(GetValidScanIndex(cp, c.ScanList));
}

void UpdateContactRef(Codeplug& cp, long number, int prevValid, int prevCallType, const GridRedraw& redraw)
{
    const long i = number - 1;
    if (i < 0 || i >= TalkGroupCount) return;
    const ContactData& ct = cp.Contacts[i];
    const int v = ct.Valid, t = ct.Call_Type;
    // Only a group-call contact (Call_Type 1) belongs in RX group lists; it leaves them when freed
    // or retyped, and UpdateGCallRef follows because that may have freed a list.
    if (prevValid > 0 && prevCallType == 1 && (v < 1 || t != 1)) {
        RemoveContactFromGCalls(cp, i);
        UpdateGCallRef(cp, true, redraw);
        redrawGrid(redraw, ListReceiveGroupCallList);
    }
    if (prevValid > 0) {
        for (OneKeyEntry& k : cp.RadioSettings.OneKey.OneKeys) {
            if (k.CallAttr != 2 || k.CallList != number) continue;
            // A freed contact clears the key; a type change sets CallKind to GetOneKeyCallKind +
            // 1, e.g. type 2 gives 3; kinds outside 1 to 3 stay.
            if (v < 1) k.CallList = 0;
            else if (t != prevCallType && k.CallKind >= 1 && k.CallKind <= 3)
                k.CallKind = Integer(GetOneKeyCallKind(t) + 1);
        }
    }
    if (v == prevValid) return;
    if (v > 0) {
        // As with persons: a newly used contact goes to every used channel only when it is the
        // sole used one; a freed one is replaced by the first used contact, or nothing happens if
        // none is left.
        if (GetUsedContactCount(cp) > 1) return;
        for (CHData& c : cp.ChannelDadas)
            if (c.Valid > 0) c.Call_ID = Long(i);
    } else {
        const long r = GetFirstContactIndex(cp);
        if (r < 0) return;
        for (CHData& c : cp.ChannelDadas)
            if (c.Valid > 0 && c.Call_ID == i) c.Call_ID = Long(r);
    }
    redrawGrid(redraw, ListChannel);
}

void UpdateGCallRef(Codeplug& cp, bool redrawFlag, const GridRedraw& redraw)
{
    for (CHData& c : cp.ChannelDadas)
        if (c.Valid > 0) c.GroupID = Integer(GetValidGCallNo(cp, c.GroupID));
    if (redrawFlag) redrawGrid(redraw, ListChannel);
}

void UpdateAMRef(Codeplug& cp)
{
    cp.OptionalEx.AmWorkCH = Byte(GetUsedAMIndex(cp, cp.OptionalEx.AmWorkCH));
}

void UpdateFMRef(Codeplug& cp)
{
    cp.RadioSettings.Option.Work_FMCH = Integer(GetUsedFMIndex(cp, cp.RadioSettings.Option.Work_FMCH));
}

void UpdateAutoRepFreqRef(Codeplug& cp)
{
    OptionData& o = cp.RadioSettings.Option;
    for (Byte* p : {&o.UhfAutoRep, &o.VhfAutoRep})
        if (GetAutoRepFreqStrByNo(cp, *p).isEmpty()) *p = 0;
}

void UpdateSignalRef(Codeplug& cp, const GridRedraw& redraw)
{
    for (CHData& c : cp.ChannelDadas) {
        if (c.Valid < 1) continue;
        c.DTMFCode = Integer(GetUsedDTMFIndex(cp, c.DTMFCode));
        c.RPGRCODE_2T = Integer(GetUsed2ToneIndex(cp, c.RPGRCODE_2T));
        c.RPGRCODE_5T = Integer(GetUsed5ToneIndex(cp, c.RPGRCODE_5T));
        // 1-based with 0 as none; an out-of-range or free group takes the first used decode
        // number, 0 when none is used.
        if (c.R2ToneDecGroup > 0
            && (c.R2ToneDecGroup > Tone2DecodeCount || cp.Tone2_Decodes[c.R2ToneDecGroup - 1].Valid < 1))
            c.R2ToneDecGroup = Integer(GetFirstTone2DecodeNo(cp));
    }
    AlarmData& al = cp.RadioSettings.Alarm;
    // Tone_ID is re-chosen in the table ToneType selects, 1 DTMF and 2 5-tone; other types keep
    // it.
    if (al.ToneType == 1) al.Tone_ID = Integer(GetUsedDTMFIndex(cp, al.Tone_ID));
    else if (al.ToneType == 2) al.Tone_ID = Integer(GetUsed5ToneIndex(cp, al.Tone_ID));
    for (QuickCallEntry& q : cp.RadioSettings.OneKey.QiuckCall)
        if (q.Kind >= 1 && q.Kind <= 3) q.Call_ID = Integer(GetValidQuickCallId(cp, q.Kind, q.Call_ID));
    redrawGrid(redraw, ListChannel);
}

void RemoveWanderCHRef(Codeplug& cp, int index)
{
    for (int zi = 0; zi < RomaZoneCount; ++zi) {
        const RomaZoneData& z = cp.RomaZones[zi];
        if (z.Valid < 1) continue;
        // Only the first occurrence per roaming zone goes; a roaming zone left empty becomes free.
        const int pos = findMember(z.RomaCH_Index, clampCount(z.RomaCH_Count, RomaZoneMemberCount), index);
        if (pos >= 0) RemoveRomaZoneMember(cp, zi, pos);
    }
}

// ---------------------------------------------------------------- exchanges and shifts

void SwapListRef(Codeplug& cp, long a, long b, int kind)
{
    switch (kind) {
    case ListChannel: forEachCHRef(cp, [&](long v) { return swapIndex(v, a, b); }); break;
    case ListZone: {
        OptionData& o = cp.RadioSettings.Option;
        o.Work_Zone1 = Integer(swapIndex(o.Work_Zone1, a, b));
        o.Work_Zone2 = Integer(swapIndex(o.Work_Zone2, a, b));
        // Priority zones are 1-based with 0 = none; they follow their zone as well.
        for (Byte* p : {&o.PriZoneA, &o.PriZoneB})
            if (*p > 0) *p = Byte(swapIndex(*p - 1, a, b) + 1);
        break;
    }
    case ListTalkGroup: forEachContactRef(cp, [&](long v) { return swapIndex(v, a, b); }); break;
    case ListRoamingChannel:
        for (RomaZoneData& z : cp.RomaZones) {
            if (z.Valid < 1) continue;
            const int n = clampCount(z.RomaCH_Count, RomaZoneMemberCount);
            for (int j = 0; j < n; ++j) z.RomaCH_Index[j] = Integer(swapIndex(z.RomaCH_Index[j], a, b));
        }
        break;
    default: break;
    }
}

void RemapCHRef(Codeplug& cp, const std::vector<int>& map)
{
    // Indices outside map stay as they are; priorities pass through the +2 form, so with map[3] =
    // 7 a stored 5 becomes 9.
    forEachCHRef(cp, [&](long v) { return (v >= 0 && v < long(map.size())) ? long(map[v]) : v; });
}

void RemapContactRef(Codeplug& cp, const std::vector<int>& map)
{
    forEachContactRef(cp, [&](long v) { return (v >= 0 && v < long(map.size())) ? long(map[v]) : v; });
}

// ---------------------------------------------------------------- radio-side contacts

void ReplaceContactRef(Codeplug& cp, long q, long k)
{
    ReplaceContactRefs(cp, {{q, k}});
}

void ReplaceContactRefs(Codeplug& cp, const std::unordered_map<long, long>& map)
{
    if (map.empty()) return;
    for (CHData& c : cp.ChannelDadas) {
        if (c.Valid < 1) continue;
        // A match sets Call_ID to the contact index and Call_ID_Index to -1, so the channel is not
        // matched again.
        auto it = map.find(c.Call_ID_Index);
        if (it == map.end()) continue;
        c.Call_ID_Index = -1;
        c.Call_ID = Long(it->second);
    }
    for (OneKeyEntry& key : cp.RadioSettings.OneKey.OneKeys) {
        if (key.CallAttr != 2) continue;
        // CallList is 1-based; e.g. pair 12 -> 30 turns CallList 13 into 31.
        auto it = map.find(long(key.CallList) - 1);
        if (it != map.end()) key.CallList = Long(it->second + 1);
    }
    for (GCallData& g : cp.GCall_List) {
        if (g.Valid < 1) continue;
        const int n = clampCount(g.G_Count, GCallMemberCount);
        for (int j = 0; j < n; ++j) {
            // Each value is looked up once in the map, so pairs never chain.
            auto it = map.find(g.G_Call[j]);
            if (it != map.end()) g.G_Call[j] = Long(it->second);
        }
    }
}

int GetOneKeyCallKind(int callType)
{
    // UpdateContactRef stores this result plus 1 as the key's CallKind.
    if (callType == 1) return 0;
    if (callType == 2) return 2;
    return 1;
}

} // namespace velmo
