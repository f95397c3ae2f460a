/*
 * Backs the member-list editors of zones, scan lists, roaming zones and receive group call lists.
 * A Load function builds an edit model from a codeplug entry: a name (a default one for a free
 * entry), the available and member list views, and combos. The picker functions move rows between
 * the two views. A Save function writes the entry when the name is non-empty, there is at least
 * one member and the name is unique; otherwise it frees the entry. Member rows carry 1-based list
 * indices in their text, which ReadBackMembers turns into 0-based index slots. Zones, scan lists
 * and group call lists then run their reference repair on save.
 */
#include "model/MemberEdits.h"
#include "model/FixedText.h"
#include "model/ListChecks.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "platform/Lang.h"
#include <QSet>
#include <algorithm>
#include <array>

namespace velmo {

namespace {

// The list view must have a current row inside its items.
bool hasCurrent(const ListViewModel& lv) { return lv.current >= 0 && lv.current < lv.count(); }

// A name field stored as the name and one NUL, padded with blanks.
template <std::size_t N>
void storeName(FixedText<N>& field, const QString& name)
{
    field = name + QChar(u'\0');
}

} // namespace

// ---------------------------------------------------------------- the member-list picker

int PickerAdd(ListViewModel& available, ListViewModel& members, int capacity)
{
    if (!hasCurrent(available)) return PickerNoAvailableItem;
    // A full member list is not an error: the call returns 0 and nothing moves.
    if (members.count() >= capacity) return 0;
    MoveSelectedListItems(available, members, true, capacity);
    return 0;
}

int PickerRemove(ListViewModel& members, ListViewModel& available, RemoveRule rule)
{
    if (!hasCurrent(members)) return PickerNoMemberItem;
    // Read before the move, which changes both the current row and the count.
    const int pos = members.current, count = members.count();
    MoveSelectedListItems(members, available, false, 0);
    // The group call lists hand the mark to the first member already when the
    // second-to-last one leaves.
    if (rule == RemoveRule::NextBeforeSecondLast && count >= 2 && pos == count - 2 && members.current != 0) {
        for (ListItem& it : members.items) it.selected = false;
        members.current = 0;
        members.items[0].selected = true;
    }
    return 0;
}

int PickerUp(ListViewModel& members)
{
    if (!hasCurrent(members)) return PickerNoAvailableItem;
    // Passes the current row counted from 1.
    MoveListItemUp(members, PickerOrderColumn, members.current + 1);
    return 0;
}

int PickerDown(ListViewModel& members)
{
    if (!hasCurrent(members)) return PickerNoAvailableItem;
    MoveListItemDown(members, PickerOrderColumn, members.current + 1);
    return 0;
}

void PickerSortList(ListViewModel& available, ListViewModel& members, PickerSort how)
{
    switch (how) {
    case PickerSort::MembersById: SortListViewByColumn(members, PickerSortColumn); break;
    case PickerSort::MembersByName: SortListViewByColumn(members, PickerNameColumn); break;
    case PickerSort::AvailableById: SortListViewByColumn(available, PickerSortColumn); break;
    case PickerSort::AvailableByName: SortListViewByColumn(available, PickerNameColumn); break;
    }
}

int ReadBackMembers(const ListViewModel& members, Integer* index, int slotCount)
{
    const int count = std::min(members.count(), slotCount);
    // A member text "7" is stored as index 6. Text that is not a number gives 0 and so stores -1.
    for (int i = 0; i < count; ++i) index[i] = Integer(members.items[std::size_t(i)].text.toInt() - 1);
    // Slots past the members are set to -1, and members beyond slotCount are dropped.
    for (int i = count; i < slotCount; ++i) index[i] = -1;
    return count;
}

// ---------------------------------------------------------------- zones

ZoneEdit LoadZone(Codeplug& cp, long index)
{
    ZoneEdit e;
    // An out-of-range index gives a default-constructed edit.
    if (index < 0 || index >= ZoneCount) return e;
    ZoneData& z = cp.Zones[std::size_t(index)];
    if (z.Valid < 1) {
        // A free zone offers every channel and has no members.
        e.name = GetDefaultZoneName(cp, index);
        ShowCHList(e.available, cp);
        return e;
    }
    // This writes into the codeplug during load, which is why cp is not const.
    DelSameMember(z.CH_Count, z.CH_Index);   // also bounds the count by the 250 slots
    e.name = z.ZoneName.str();
    ShowZoneCHList(e.available, e.members, z.CH_Count, z.CH_Index, cp);
    // The combo values are 1-based channel numbers, so the stored 0-based work channel is shifted
    // by one.
    FillComboByListView(e.members, e.a, {GetCHName(cp, z.CurWorkCH, {}), Long(z.CurWorkCH) + 1}, {});
    FillComboByListView(e.members, e.b, {GetCHName(cp, z.CurWorkCH_Sub, {}), Long(z.CurWorkCH_Sub) + 1}, {});
    return e;
}

void RefreshZoneAB(ZoneEdit& e)
{
    // Both selections are read before either combo is refilled. B is refilled first with A's
    // choice passed along, and then A with B's new selection.
    const ComboItemData a = GetComboSelItem(e.a), b = GetComboSelItem(e.b);
    FillComboByListView(e.members, e.b, b, a);
    FillComboByListView(e.members, e.a, a, GetComboSelItem(e.b));
}

MemberSaveResult SaveZone(Codeplug& cp, long index, const ZoneEdit& e)
{
    // Nothing is written for an out-of-range index.
    if (index < 0 || index >= ZoneCount) return MemberSaveResult::Freed;
    ZoneData& z = cp.Zones[std::size_t(index)];
    const QString name = RTrimNull(e.name);
    MemberSaveResult result = MemberSaveResult::Freed;
    // An empty name or an empty member list frees the zone, leaving its name and member slots as
    // they are.
    if (!name.isEmpty() && e.members.count() > 0) {
        // Returns before any write and before the reference repair.
        if (!IsNameUnique(cp, index, ListZone, name)) return MemberSaveResult::NameTaken;
        storeName(z.ZoneName, name);
        z.CH_Count = Integer(ReadBackMembers(e.members, z.CH_Index, ZoneMemberCount));
        // With no selection the work channel falls back to index 0.
        z.CurWorkCH = e.a.index >= 0 ? Integer(e.a.valueAt(e.a.index) - 1) : 0;
        z.CurWorkCH_Sub = e.b.index >= 0 ? Integer(e.b.valueAt(e.b.index) - 1) : 0;
        z.Valid = 1;
        result = MemberSaveResult::Saved;
    } else {
        z.Valid = 0;
    }
    // Runs after freeing as well as after saving.
    UpdateZoneRef(cp);
    return result;
}

// ---------------------------------------------------------------- scan lists

namespace {

// Row count of ScanRevertTable.
constexpr int ScanRevertRows = 8;


// The revert table rows each priority-channel mode offers.
const std::vector<int>& revertRows(int mode)
{
    // Rows 2 and 6 name priority 1 and rows 3 and 7 priority 2, so each is offered only by the
    // modes that use that priority channel; mode 3 offers all eight.
    static const std::array<std::vector<int>, 4> rows = {
        std::vector<int>{0, 1, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    static const std::vector<int> none;
    // A mode outside 0..3 offers no revert rows.
    return mode >= 0 && mode < 4 ? rows[std::size_t(mode)] : none;
}

// k = 15 gives "1.5".
QString tenths(int k) { return QString::number(k / 10.0, 'f', 1); }

// A time list of k x 0.1 s for k = first..last, the value k in the row; a stored value
// outside the list is shown as one more row, so an unedited value is kept.
void fillTimes(ComboModel& cb, int first, int last, int stored)
{
    cb.clear();
    for (int k = first; k <= last; ++k) cb.add(tenths(k), QString::number(k));
    // fillTimes(cb, 5, 50, 3) lists 0.5..5.0 and then an extra 0.3 row, which is selected.
    if (stored < first || stored > last) cb.add(tenths(stored), QString::number(stored));
    SetComboByValue(cb, stored);
}

void fillPriority(ComboModel& cb, const ListViewModel& members)
{
    cb.clear();
    cb.add(lang::other(2430), QStringLiteral("0"));
    cb.add(lang::other(10320), QStringLiteral("1"));
    // A member with text "4" (channel index 3) gets value 5. This matches the stored encoding in
    // which v >= 2 names channel v - 2.
    for (const ListItem& it : members.items) cb.add(it.column(PickerNameColumn), QString::number(it.text.toInt() + 1));
}

Long selectedValue(const ComboModel& cb, Long none) { return cb.index >= 0 ? cb.valueAt(cb.index) : none; }

// The options shown from the option copy.
void showScanOptions(ScanEdit& e)
{
    const ScanSetData& o = e.option;
    // A stored mode or revert value outside its table is kept aside, so saving writes it back
    // unchanged unless the user picks a row.
    e.keptMode = o.Scn_PriorityCh < e.mode.count() ? -1 : o.Scn_PriorityCh;
    e.keptRevert = o.Scn_RevertCh < ScanRevertRows ? -1 : o.Scn_RevertCh;
    e.mode.index = o.Scn_PriorityCh < e.mode.count() ? o.Scn_PriorityCh : 0;
    // ScanModeChanged below enables only the priority combos of the shown mode.
    e.pri1Enabled = e.pri2Enabled = false;
    ScanModeChanged(e);
    // The priority combos must already be filled from the members, which LoadScan does first.
    SetComboByValue(e.pri1, o.Scn_PriorityCH1);   // a channel that is no member shows as row 0
    SetComboByValue(e.pri2, o.Scn_PriorityCH2);
    fillTimes(e.lookA, 5, 50, o.Scn_LookBackTimeA);
    fillTimes(e.lookB, 5, 50, o.Scn_LookBackTimeB);
    fillTimes(e.dropout, 1, 50, o.Scn_DropoutDelay);
    fillTimes(e.dwell, 1, 50, o.Scn_DwellTime);
}

} // namespace

QStringList ScanModeTable(const std::function<QString(int)>& text)
{
    const QString p = text(2403);
    // The injected text source lets the tables be built without the global language; the rows
    // match mode values 0..3.
    return {text(2430), p + u'1', p + u'2', p + QStringLiteral("1 + ") + p + u'2'};
}

QStringList ScanRevertTable(const std::function<QString(int)>& text)
{
    const QString p = text(2403);
    const QString talkback = QStringLiteral(" + ") + text(2433);
    return {text(2432), text(2432) + talkback, p + u'1', p + u'2',
            text(2434), text(2435), p + u'1' + talkback, p + u'2' + talkback};
}

QStringList ScanModeTable() { return ScanModeTable(lang::other); }
QStringList ScanRevertTable() { return ScanRevertTable(lang::other); }

ScanEdit LoadScan(const Codeplug& cp, long index)
{
    ScanEdit e;
    if (index < 0 || index >= ScanCount) return e;
    // The edit works on copies; the codeplug is unchanged until SaveScan.
    e.work = cp.Scans[std::size_t(index)];
    e.option = e.work.ScanSet;
    // The mode combo must be filled before showScanOptions compares the stored mode with its
    // count.
    for (const QString& row : ScanModeTable()) e.mode.add(row);
    if (e.work.Valid <= 0) {
        ShowFreeCHList(e.available, e.members, cp);
        e.name = GetDefaultScanName(cp, index);
    } else {
        e.name = e.work.Name.str();
        ShowScanCHList(e.available, e.members, e.work.CHs, cp);
    }
    // The priority rows come from the members, so the members are shown first.
    fillPriority(e.pri1, e.members);
    fillPriority(e.pri2, e.members);
    showScanOptions(e);
    e.frameEnabled = true;
    return e;
}

void ScanModeChanged(ScanEdit& e)
{
    const QStringList table = ScanRevertTable();
    e.revert.clear();
    const int mode = e.mode.index;
    // Each revert row's value is its row number in the full revert table, not its position in the
    // combo.
    for (int r : revertRows(mode)) e.revert.add(table[r], QString::number(r));
    if (mode == 1 || mode == 3) e.pri1Enabled = true;
    // A mode change enables combos but never disables them; only showScanOptions resets them.
    if (mode == 2 || mode == 3) e.pri2Enabled = true;
    SetComboByValue(e.revert, e.option.Scn_RevertCh);
    // The stored revert value is replaced by whatever the new list selects, or 0, so switching
    // modes can change it.
    e.option.Scn_RevertCh = Byte(selectedValue(e.revert, 0));
}

void ScanModeChosen(ScanEdit& e, int row)
{
    e.mode.index = row;
    // An explicit choice drops the kept out-of-table values, so the combos decide on save.
    e.keptMode = e.keptRevert = -1;
    ScanModeChanged(e);
}

void ScanRevertChosen(ScanEdit& e, int row)
{
    e.revert.index = row;
    e.keptRevert = -1;
    e.option.Scn_RevertCh = Byte(selectedValue(e.revert, 0));
}

void RefreshScanPriority(ScanEdit& e)
{
    for (ComboModel* cb : {&e.pri1, &e.pri2}) {
        const ComboItemData kept = GetComboSelItem(*cb);
        fillPriority(*cb, e.members);
        SetComboByTextValue(*cb, kept.text, kept.value);
    }
}

void ScanNameChanged(ScanEdit& e)
{
    if (RTrimNull(e.name).isEmpty()) {
        e.frameEnabled = false;
    } else if (!e.frameEnabled) {
        e.frameEnabled = true;
        showScanOptions(e);
    }
}

MemberSaveResult SaveScan(Codeplug& cp, long index, ScanEdit& e)
{
    if (index < 0 || index >= ScanCount) return MemberSaveResult::Freed;
    // Brings the options' state in line with the name before the name is checked.
    ScanNameChanged(e);
    const QString name = RTrimNull(e.name);
    MemberSaveResult result = MemberSaveResult::Freed;
    if (!name.isEmpty() && e.members.count() > 0) {
        if (!IsNameUnique(cp, index, ListScan, name)) return MemberSaveResult::NameTaken;
        storeName(e.work.Name, name);
        ScanSetData& o = e.option;
        // Kept values win over the combos; no mode selection stores mode 0.
        o.Scn_PriorityCh = Byte(e.keptMode >= 0 ? e.keptMode : std::max(e.mode.index, 0));
        o.Scn_PriorityCH1 = Integer(selectedValue(e.pri1, 0));
        o.Scn_PriorityCH2 = Integer(selectedValue(e.pri2, 0));
        o.Scn_RevertCh = Byte(e.keptRevert >= 0 ? e.keptRevert : selectedValue(e.revert, 0));
        // The fallbacks equal the first row of each time list.
        o.Scn_LookBackTimeA = Byte(selectedValue(e.lookA, 5));
        o.Scn_LookBackTimeB = Byte(selectedValue(e.lookB, 5));
        o.Scn_DropoutDelay = Byte(selectedValue(e.dropout, 1));
        o.Scn_DwellTime = Byte(selectedValue(e.dwell, 1));
        e.work.ScanSet = o;
        e.work.CHs.CH_Count = Integer(ReadBackMembers(e.members, e.work.CHs.CH_Index, ScanMemberCount));
        e.work.Valid = 1;
        result = MemberSaveResult::Saved;
    } else {
        e.work.Valid = 0;
    }
    // The work copy is written whether saved or freed; freeing changes only Valid.
    cp.Scans[std::size_t(index)] = e.work;
    UpdateScanRef(cp);
    return result;
}

// ---------------------------------------------------------------- roaming zones

RomaZoneEdit LoadRomaZone(Codeplug& cp, long index)
{
    RomaZoneEdit e;
    if (index < 0 || index >= RomaZoneCount) return e;
    RomaZoneData& z = cp.RomaZones[std::size_t(index)];
    if (z.Valid < 1) {
        e.name = GetDefaultRomaZoneName(cp, index);
        ShowWanderCHList(e.available, cp);
        return e;
    }
    // As in LoadZone, loading writes into the codeplug.
    DelSameMember(z.RomaCH_Count, z.RomaCH_Index);   // also bounds the count by the 64 slots
    e.name = z.Name.str();
    ShowRomaZoneCHList(e.available, e.members, z.RomaCH_Count, z.RomaCH_Index, cp);
    return e;
}

MemberSaveResult SaveRomaZone(Codeplug& cp, long index, const RomaZoneEdit& e)
{
    if (index < 0 || index >= RomaZoneCount) return MemberSaveResult::Freed;
    RomaZoneData& z = cp.RomaZones[std::size_t(index)];
    const QString name = RTrimNull(e.name);
    // A freed roaming zone returns at once: this editor runs no reference repair on either path.
    if (name.isEmpty() || e.members.count() == 0) {
        z.Valid = 0;
        return MemberSaveResult::Freed;
    }
    if (!IsNameUnique(cp, index, ListRoamingZone, name)) return MemberSaveResult::NameTaken;
    storeName(z.Name, name);
    z.RomaCH_Count = Integer(ReadBackMembers(e.members, z.RomaCH_Index, RomaZoneMemberCount));
    z.Valid = 1;
    return MemberSaveResult::Saved;
}

// ---------------------------------------------------------------- receive group call lists

namespace {

// Keys are built from the DMR code alone, so two talk groups that share a code collide whatever
// their names.
QString contactKey(Long code) { return QStringLiteral("M%1").arg(code); }

void addContactItem(ListViewModel& lv, Long code, const QString& name)
{
    ListItem it;
    it.key = contactKey(code);
    it.text = name;
    // The code is also kept as sub-item text, from which SaveGCall reads it back.
    it.subs = {{QStringLiteral("C%1").arg(code), QString::number(code)}};
    lv.items.push_back(std::move(it));
}

QString listErrorText() { return QStringLiteral("Show Contact List Error"); }

} // namespace

// Matches by call type and code without checking Valid; the first other index wins, and -1 means
// none or out of range.
long FindSameContact(const Codeplug& cp, long index)
{
    if (index < 0 || index >= TalkGroupCount) return -1;
    const ContactData& c = cp.Contacts[std::size_t(index)];
    for (long i = 0; i < TalkGroupCount; ++i) {
        const ContactData& o = cp.Contacts[std::size_t(i)];
        if (i != index && o.Call_Type == c.Call_Type && o.Code == c.Code) return i;
    }
    return -1;
}

GCallEdit LoadGCall(const Codeplug& cp, long index)
{
    GCallEdit e;
    if (index < 0 || index >= GCallCount) return e;
    e.work = cp.GCall_List[std::size_t(index)];
    const QString no = lang::other(10500);
    const QString head = lang::other(12005) + u' ' + no;

    QSet<QString> memberKeys;
    // A stored count outside 0..GCallMemberCount is clamped before the slots are read.
    const int count = std::clamp<int>(e.work.G_Count, 0, GCallMemberCount);
    for (int b = 0; b < count; ++b) {
        const long at = e.work.G_Call[b];
        const QString name = GetContactName(cp, at);
        if (name.isEmpty()) continue;   // out of range or no longer in use
        const Long code = GetContactCode(cp, at);
        // A repeated code ends loading with one message. For example, dup 2 and at 4 give "...:9",
        // a line break, then the head with 3 and the number text with 5 (1-based); members found
        // so far are kept.
        if (memberKeys.contains(contactKey(code))) {
            const long dup = FindSameContact(cp, at);
            e.loadErrors << (dup < 0 ? listErrorText()
                                     : listErrorText() + u':' + QString::number(code) + u'\n' + head
                                           + QString::number(dup + 1) + u',' + no + QString::number(at + 1));
            break;
        }
        memberKeys.insert(contactKey(code));
        addContactItem(e.members, code, name);
    }

    QSet<QString> availableKeys;
    for (long i = 0; i < TalkGroupCount; ++i) {
        const ContactData& c = cp.Contacts[std::size_t(i)];
        // Only used talk groups of call type 1 that are not already members are offered.
        if (c.Valid <= 0 || c.Call_Type != 1) continue;
        const QString key = contactKey(c.Code);
        if (memberKeys.contains(key)) continue;
        // A repeated code among the offered talk groups ends the available list early with one
        // message.
        if (availableKeys.contains(key)) {
            const long dup = FindSameContact(cp, i);
            e.loadErrors << (dup < 0 ? listErrorText()
                                     : listErrorText() + u':' + QString::number(c.Code) + u'\n' + head
                                           + QStringLiteral("--") + QString::number(dup + 1) + QStringLiteral("  ")
                                           + no + QStringLiteral("--") + QString::number(i + 1));
            break;
        }
        availableKeys.insert(key);
        addContactItem(e.available, c.Code, c.Name.str());
    }

    e.name = e.work.Valid > 0 ? e.work.G_Name.str() : GetDefaultGCallName(cp, index);
    return e;
}

MemberSaveResult SaveGCall(Codeplug& cp, long index, const GCallEdit& e, const GridRedraw& redraw)
{
    if (index < 0 || index >= GCallCount) return MemberSaveResult::Freed;
    GCallData w = e.work;
    // Each member as the first used group-call talk group with its DMR ID; others drop.
    std::vector<Long> stored;
    for (const ListItem& it : e.members.items) {
        if (int(stored.size()) >= GCallMemberCount) break;
        // Members are resolved by their code, so two members with the same code store the same
        // index.
        const long at = GetGroupContactIndexByCode(cp, Long(it.column(1).toLongLong()));
        if (at >= 0) stored.push_back(Long(at));
    }
    MemberSaveResult result = MemberSaveResult::Freed;
    if (!stored.empty()) {
        QString name = RTrimNull(e.name);
        // A non-empty member list with an empty name takes the default name, which must still be
        // unique.
        if (name.isEmpty()) name = GetDefaultGCallName(cp, index);
        // Returns before any write and before the reference repair.
        if (!IsNameUnique(cp, index, ListReceiveGroupCallList, name)) return MemberSaveResult::NameTaken;
        w.G_Name = name;
        std::copy(stored.begin(), stored.end(), w.G_Call);   // the slots behind keep what they held
        w.G_Count = Integer(stored.size());
        w.Valid = 1;
        result = MemberSaveResult::Saved;
    } else {
        // Freeing also clears the name and the member count.
        w.G_Name = QString();
        w.G_Count = 0;
        w.Valid = 0;
    }
    cp.GCall_List[std::size_t(index)] = w;
    // Repairs references on both paths, with redraws requested through redraw.
    UpdateGCallRef(cp, true, redraw);
    return result;
}

} // namespace velmo
