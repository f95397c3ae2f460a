/*
 * Implements the dialog list logic on plain models. ListViewModel items are numbered by addRecord,
 * reordered by rewriting and sorting a four-digit order column, and moved from a source to a
 * target list by tagging them "In" and then partitioning the source. ComboModel rows pair a shown
 * text with an integer kept as text, which is read through valueAt. The pickers clear a model and
 * refill it from the codeplug's used records, and the member-list functions split channels into
 * members and the rest by number plus name. Selections are 0-based row indices in current or
 * index, with -1 for none, and most setters fall back to row 0 or to -1 when nothing matches.
 */
#include "model/Pickers.h"
#include "platform/Lang.h"
#include <QSet>
#include <algorithm>
#include <functional>
#include <numeric>

namespace velmo {

namespace {

// Zero-pads to four digits, e.g. 7 gives "0007", so plain text comparison orders these values
// numerically up to 9999; the order-column sort depends on this.
QString four(int n) { return QString::number(n).rightJustified(4, u'0'); }

// Reorders the items by a permutation, the current item following its item.
void applyOrder(ListViewModel& lv, const std::vector<int>& order)
{
    std::vector<ListItem> items;
    items.reserve(order.size());
    int current = -1;
    // order[i] is the old index of the item that goes to place i, e.g. order {2,0,1} with current
    // 0 makes current 1. Items are moved out of lv, so lv.items is only valid again once it is
    // replaced below.
    for (int i = 0; i < int(order.size()); ++i) {
        if (order[i] == lv.current) current = i;
        items.push_back(std::move(lv.items[order[i]]));
    }
    lv.items = std::move(items);
    lv.current = current;
}

ListItem copyForMove(const ListItem& it)
{
    ListItem c;
    c.key = it.key;
    c.text = it.text;
    // Only key, text and the first two sub-items are copied, so a moved item arrives with an empty
    // tag and selected false, and any columns past 2 are dropped.
    for (std::size_t s = 0; s < it.subs.size() && s < 2; ++s) c.subs.push_back(it.subs[s]);
    return c;
}

// The selection after the current item leaves: the next item, or the first when it was
// the last one, or none when it was the only one. Returns the index after removal.
int nextAfterRemoval(const ListViewModel& lv)
{
    if (lv.count() <= 1) return -1;
    // Erasing shifts later items down, so the next item keeps the index current. With 3 items and
    // current 1, the result is 1; with current 2, it wraps to 0.
    return lv.current < lv.count() - 1 ? lv.current : 0;
}

void removeCurrent(ListViewModel& lv)
{
    const int next = nextAfterRemoval(lv);
    lv.items.erase(lv.items.begin() + lv.current);
    lv.current = next;
    // The item that takes over is flagged selected, so the list still shows a selection.
    if (next >= 0) lv.items[next].selected = true;
}

bool rowEquals(const ComboModel& cb, int i, const ComboItemData& d)
{
    return cb.rows[i].text == d.text && cb.valueAt(i) == d.value;
}

bool rowDiffersFully(const ComboModel& cb, int i, const ComboItemData& d)
{
    // Both the text and the value must differ, so a row that shares either one with d is not
    // taken.
    return cb.rows[i].text != d.text && cb.valueAt(i) != d.value;
}

template <class Pred>
int firstRow(const ComboModel& cb, Pred p)
{
    for (int i = 0; i < cb.count(); ++i)
        if (p(i)) return i;
    return -1;
}

QString noneText() { return lang::other(20089); }

} // namespace

// ---------------------------------------------------------------- list views

QString ListItem::column(int c) const
{
    if (c == 0) return text;
    // Column c maps to subs[c - 1]; a negative or missing column reads as an empty string instead
    // of failing.
    return (c >= 1 && c <= int(subs.size())) ? subs[c - 1].text : QString();
}

void ListItem::setColumn(int c, const QString& s)
{
    if (c == 0) {
        text = s;
        return;
    }
    if (c < 1) return;
    // Writing a column past the end grows subs with empty sub-items, so setColumn(2, ...) on an
    // item with no subs creates two.
    if (int(subs.size()) < c) subs.resize(c);
    subs[c - 1].text = s;
}

void ListViewModel::addRecord(int number, const QString& name)
{
    ListItem it;
    it.key = QStringLiteral("N%1").arg(number);
    it.text = QString::number(number);
    it.subs = {{QStringLiteral("C%1").arg(number), name}, {QStringLiteral("S%1").arg(number), four(number)}};
    items.push_back(std::move(it));
}

void SortListViewByColumn(ListViewModel& lv, int column)
{
    std::vector<int> order(lv.items.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal texts in their present order. The comparison is on QString text, so
    // unpadded numbers order "10" before "9".
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lv.items[a].column(column) < lv.items[b].column(column); });
    applyOrder(lv, order);
}

namespace {
void swapOrderTexts(ListViewModel& lv, int orderColumn, int a, int b)   // 0-based
{
    // Every item is renumbered 0001, 0002, … in its current order first, so stale or duplicate
    // order texts cannot disturb the swap.
    for (int i = 0; i < lv.count(); ++i) lv.items[i].setColumn(orderColumn, four(i + 1));
    const QString t = lv.items[a].column(orderColumn);
    lv.items[a].setColumn(orderColumn, lv.items[b].column(orderColumn));
    lv.items[b].setColumn(orderColumn, t);
    SortListViewByColumn(lv, orderColumn);
}
} // namespace

void MoveListItemUp(ListViewModel& lv, int orderColumn, int pos)
{
    // pos is 1-based, and the first item cannot move up. For pos 3 the swap is between 0-based
    // items 1 and 2.
    if (pos < 2 || pos > lv.count()) return;
    swapOrderTexts(lv, orderColumn, pos - 2, pos - 1);
}

void MoveListItemDown(ListViewModel& lv, int orderColumn, int pos)
{
    // The last item cannot move down. For pos 2 the swap is between 0-based items 1 and 2.
    if (pos < 1 || pos >= lv.count()) return;
    swapOrderTexts(lv, orderColumn, pos - 1, pos);
}

void RemoveSelectedListItem(ListViewModel& lv)
{
    if (lv.current < 0 || lv.current >= lv.count()) return;
    removeCurrent(lv);
}

int MarkSelectedListItems(ListViewModel& lv, int targetCount, int capacity)
{
    // free is the number of slots left in the target, e.g. capacity 16 with 14 members allows at
    // most 2 marks.
    const int free = capacity - targetCount;
    if (free <= 0) return 0;
    int marked = 0, last = 0;
    for (int i = 0; i < lv.count() && marked < free; ++i) {
        if (!lv.items[i].selected) continue;
        lv.items[i].tag = QStringLiteral("In");
        last = i + 1;
        ++marked;
    }
    // last is the 1-based position of the last marked item, so 0 means nothing was marked. Tags
    // are only set here, never cleared.
    return last;
}

void MoveSelectedListItems(ListViewModel& source, ListViewModel& target, bool multiple, int capacity)
{
    const QString in = QStringLiteral("In");
    // Single mode moves the current item only and ignores capacity.
    if (!multiple) {
        if (source.current < 0 || source.current >= source.count()) return;
        target.items.push_back(copyForMove(source.items[source.current]));
        removeCurrent(source);
        return;
    }
    if (MarkSelectedListItems(source, target.count(), capacity) < 1) return;
    int keep = source.current;   // the item that stays current
    // When the current item is itself leaving, the selection passes to the first unmarked item at
    // or after it, wrapping to the start.
    if (keep >= 0 && keep < source.count() && source.items[keep].tag == in) {
        int found = -1;
        for (int i = keep; i < source.count() && found < 0; ++i)
            if (source.items[i].tag != in) found = i;
        for (int i = 0; i < keep && found < 0; ++i)
            if (source.items[i].tag != in) found = i;
        keep = found;   // -1 when every item is marked
    }
    std::vector<ListItem> rest;
    int current = -1;
    // One pass partitions the items: marked ones are copied to the target in list order with their
    // tag cleared, and the rest keep their order in source.
    for (int i = 0; i < source.count(); ++i) {
        ListItem& it = source.items[i];
        if (it.tag == in) {
            it.tag.clear();
            target.items.push_back(copyForMove(it));
            continue;
        }
        // current is re-indexed into the shrunk list, e.g. keep 3 with one marked item before it
        // becomes 2.
        if (i == keep) current = int(rest.size());
        rest.push_back(std::move(it));
    }
    source.items = std::move(rest);
    source.current = current;
}

// ---------------------------------------------------------------- combo boxes

Long ComboModel::valueAt(int i) const
{
    // An index out of range gives -1. Text that is blank, unparseable or outside the 32-bit range
    // gives 0, e.g. " 42 " gives 42 and "" gives 0.
    if (i < 0 || i >= count()) return -1;
    bool ok = false;
    const qlonglong v = rows[i].value.trimmed().toLongLong(&ok);
    return (ok && v >= INT32_MIN && v <= INT32_MAX) ? Long(v) : 0;
}

void FillComboByListView(const ListViewModel& lv, ComboModel& cb, const ComboItemData& wanted,
                         const ComboItemData& other)
{
    cb.clear();
    // Each row shows the item's name (column 1), and its value is the item's number text, so
    // valueAt returns the record number.
    for (const ListItem& it : lv.items) cb.add(it.column(1), it.text);
    if (cb.count() == 0) cb.index = -1;
    else SelectComboItem(cb, wanted, other);
}

ComboItemData GetComboSelItem(const ComboModel& cb)
{
    if (cb.index < 0 || cb.index >= cb.count()) return {};
    return {cb.rows[cb.index].text, cb.valueAt(cb.index)};
}

void SelectComboItem(ComboModel& cb, const ComboItemData& wanted, const ComboItemData& other)
{
    if (cb.count() == 0) {
        cb.index = -1;
        return;
    }
    int found;
    // When other is set and equals wanted, the wanted entry is the excluded one, so the first row
    // sharing neither its text nor its value is chosen.
    if (other.isSet() && other == wanted) found = firstRow(cb, [&](int i) { return rowDiffersFully(cb, i, other); });
    else found = firstRow(cb, [&](int i) { return rowEquals(cb, i, wanted); });
    // When no row matches, a single row is taken as is. Otherwise the first row that fully differs
    // from other is taken; if none exists, index is left unchanged.
    if (found < 0) {
        if (cb.count() == 1) found = 0;
        else found = firstRow(cb, [&](int i) { return rowDiffersFully(cb, i, other); });
    }
    if (found >= 0) cb.index = found;
}

int GetComboSelValue(const ComboModel& cb, int def)
{
    if (cb.index < 0 || cb.index >= cb.count()) return def;
    // An empty or unparseable value yields 0, not def. The result is taken as a signed 16-bit
    // number.
    return std::int16_t(cb.valueAt(cb.index));
}

void SetComboByTextValue(ComboModel& cb, const QString& text, Long value)
{
    if (cb.count() == 0) {
        cb.index = -1;
        return;
    }
    const int i = firstRow(cb, [&](int r) { return cb.rows[r].text == text && cb.valueAt(r) == value; });
    // With no row matching both text and value, the first row is selected rather than none.
    cb.index = i < 0 ? 0 : i;
}

void SetComboByValue(ComboModel& cb, Long value)
{
    if (cb.count() == 0) {
        cb.index = -1;
        return;
    }
    const int i = firstRow(cb, [&](int r) { return cb.valueAt(r) == value; });
    cb.index = i < 0 ? 0 : i;
}

QString FindComboText(const ComboModel& cb, const QString& text, const QString& fallback, const QString& excluded)
{
    if (cb.count() == 0) return {};
    int i;
    // When text is the excluded one, the first row with any other text is returned instead.
    if (!excluded.isEmpty() && excluded == text) i = firstRow(cb, [&](int r) { return cb.rows[r].text != text; });
    else i = firstRow(cb, [&](int r) { return cb.rows[r].text == text; });
    if (i >= 0) return cb.rows[i].text;
    // When nothing is found, a non-empty fallback is returned even if no row holds it; otherwise
    // the first row's text is returned.
    return fallback.isEmpty() ? cb.rows[0].text : fallback;
}

void SetComboText(ComboModel& cb, const QString& text, const QString& fallback)
{
    const QString s = FindComboText(cb, text, fallback, QString());
    // When the fallback is not among the rows, firstRow finds nothing and index becomes -1.
    cb.index = s.isEmpty() ? -1 : firstRow(cb, [&](int r) { return cb.rows[r].text == s; });
}

int FindComboIndex(const ComboModel& cb, const QString& text, int def)
{
    if (cb.count() == 0 || text.isEmpty()) return def;
    const int i = firstRow(cb, [&](int r) { return cb.rows[r].text == text; });
    // An unknown text gives row 0, while an empty text or an empty list gives def.
    return i < 0 ? 0 : i;
}

QString GetComboTextByIndex(const ComboModel& cb, int index)
{
    if (cb.count() == 0) return {};
    // An index out of range reads the first row.
    return (index >= 0 && index < cb.count()) ? cb.rows[index].text : cb.rows[0].text;
}

QString GetComboTextOrDefault(int index, const ComboModel& cb, int fallbackIndex)
{
    if (index >= 0 && index < cb.count()) return cb.rows[index].text;
    // When both indices are out of range, the result is an empty string.
    return (fallbackIndex >= 0 && fallbackIndex < cb.count()) ? cb.rows[fallbackIndex].text : QString();
}

void CopyComboList(const ComboModel& source, ComboModel& target)
{
    target.rows = source.rows;
    // Only the rows are copied; the target starts with no selection.
    target.index = -1;
}

// ---------------------------------------------------------------- pickers

void ShowCBL_CH(ComboModel& cb, const Codeplug& cp, int typeFilter, const QString& firstText, bool vfo)
{
    cb.clear();
    int start = 0;
    if (!firstText.isEmpty()) {
        cb.add(firstText, QStringLiteral("0"));
        start = 1;
    }
    // ids runs parallel to rows, with a placeholder 0 for the firstText row, so ids[i] belongs to
    // cb.rows[i].
    std::vector<long> ids(start, 0);
    const int last = vfo ? ChannelCount : MemoryChannelCount;
    for (int i = 0; i < last; ++i) {
        const CHData& c = cp.ChannelDadas[i];
        // Slots with Valid below 1 are skipped. A non-negative typeFilter keeps only channels
        // whose Type has that parity.
        if (c.Valid < 1 || (typeFilter >= 0 && c.Type % 2 != typeFilter)) continue;
        cb.add(c.Name.str(), QString::number(c.ID));
        ids.push_back(c.ID);
    }
    // Rows follow the IDs, not the slots; equal IDs keep their slot order.
    std::vector<std::size_t> order(ids.size() - static_cast<std::size_t>(start));
    std::iota(order.begin(), order.end(), static_cast<std::size_t>(start));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });
    // The rows are copied before the permutation is written back, since the sorted range is read
    // and written in the same vector.
    auto rows = cb.rows;
    for (std::size_t k = 0; k < order.size(); ++k) cb.rows[static_cast<std::size_t>(start) + k] = rows[order[k]];
}

void ShowCBL_ZoneCH(ComboModel& cb, const Codeplug& cp, const QString& zoneName)
{
    for (int i = 0; i < ZoneCount; ++i)
        if (cp.Zones[i].Valid >= 1 && cp.Zones[i].ZoneName.str() == zoneName) return ShowCBL_ZoneCHByIndex(cb, cp, i);
    cb.clear();
    cb.add(QStringLiteral("VFO"), QStringLiteral("0"));
}

void ShowCBL_ZoneCHByIndex(ComboModel& cb, const Codeplug& cp, int zone)
{
    cb.clear();
    cb.add(QStringLiteral("VFO"), QStringLiteral("0"));
    if (zone < 0 || zone >= ZoneCount || cp.Zones[zone].Valid < 1) return;
    const ZoneData& z = cp.Zones[zone];
    // A CH_Count outside 0..ZoneMemberCount is clamped, so the loop never reads past the CH_Index
    // array.
    const int n = std::clamp<int>(z.CH_Count, 0, ZoneMemberCount);
    for (int p = 0; p < n; ++p) {
        const int ch = z.CH_Index[p];
        if (ch >= 0 && ch < ChannelCount && cp.ChannelDadas[ch].Valid > 0)
            cb.add(cp.ChannelDadas[ch].Name.str(), QString::number(p + 1));
    }
}

void ShowCBL_FM(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    // Rows are the 1-based numbers of used entries among the first FMCount - 1, and they carry no
    // value.
    for (int i = 0; i < FMCount - 1; ++i)
        if (cp.FMDadas[i].Valid > 0) cb.add(QString::number(i + 1));
}

void ShowCBL_AM(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    for (int i = 0; i < AMCount - 1; ++i)
        if (cp.AMDadas[i].Valid > 0) cb.add(QString::number(i + 1));
}

void ShowCBL_Zone(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    for (const ZoneData& z : cp.Zones)
        if (z.Valid > 0) cb.add(z.ZoneName.str());
}

void ShowCBL_GCall(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    // The none row comes first, so the first group list is row 1. Lists with no members are left
    // out.
    cb.add(noneText());
    for (const GCallData& g : cp.GCall_List)
        if (g.Valid > 0 && g.G_Count > 0) cb.add(g.G_Name.str());
}

void ShowCBL_Scan(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    cb.add(noneText());
    for (const ScanListData& s : cp.Scans)
        if (s.Valid > 0) cb.add(s.Name.str());
}

void ShowCBL_Person(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    for (const PersonData& p : cp.Persons)
        if (p.Valid > 0) cb.add(p.Name.str());
}

void ShowCBL_RomaZone(ComboModel& cb, const Codeplug& cp, const QString& firstText)
{
    cb.clear();
    if (!firstText.isEmpty()) cb.add(firstText);
    for (const RomaZoneData& z : cp.RomaZones)
        if (z.Valid > 0) cb.add(z.Name.str());
}

void AddCBL_DTMFID(ComboModel& cb, const Codeplug& cp)
{
    // The Add variants append without clearing, so they can extend existing rows; the Show
    // variants below clear first.
    for (int i = 0; i < 16; ++i)
        if (cp.RadioSettings.DTMF.DTMFEncInfo[i].Length > 0) cb.add(QString::number(i + 1));
}

void AddCBL_2ToneID(ComboModel& cb, const Codeplug& cp)
{
    for (int i = 0; i < 24; ++i)
        if (cp.RadioSettings.Tone2.tone2inf[i].Valid > 0) cb.add(QString::number(i + 1));
}

void AddCBL_5ToneID(ComboModel& cb, const Codeplug& cp)
{
    for (int i = 0; i < 100; ++i)
        if (cp.RadioSettings.Tone5.Tone5Info[i].Valid > 0) cb.add(QString::number(i + 1));
}

void ShowCBL_DTMFID(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    AddCBL_DTMFID(cb, cp);
}

void ShowCBL_2ToneID(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    AddCBL_2ToneID(cb, cp);
}

void ShowCBL_5ToneID(ComboModel& cb, const Codeplug& cp)
{
    cb.clear();
    AddCBL_5ToneID(cb, cp);
}

// ---------------------------------------------------------------- member lists

namespace {

// Number and name are joined with a control character so that pairs such as "1"+"2x" and "12"+"x"
// give different keys.
QString itemId(const QString& number, const QString& name) { return number + QChar(u'\x01') + name; }

QSet<QString> listIds(const ListViewModel& lv)
{
    QSet<QString> ids;
    for (const ListItem& it : lv.items) ids.insert(itemId(it.text, it.column(1)));
    return ids;
}

// Used channels at the member positions, in member order, each channel once.
void fillMembers(ListViewModel& members, int count, const Integer* index, int maxCount, int listSize,
                 const std::function<bool(int)>& used, const std::function<QString(int)>& name)
{
    // listed records channels already added, so a channel that appears twice in the index shows up
    // once, at its first position.
    std::vector<char> listed(listSize, 0);
    const int n = std::clamp(count, 0, maxCount);
    for (int p = 0; p < n; ++p) {
        const int c = index[p];
        // c is checked against listSize before used and name are called, so those callbacks can
        // index their arrays directly.
        if (c < 0 || c >= listSize || listed[c] || !used(c)) continue;
        listed[c] = 1;
        members.addRecord(c + 1, name(c));
    }
}

} // namespace

void ShowCHList(ListViewModel& lv, const Codeplug& cp)
{
    // Resetting the whole model also clears current.
    lv = {};
    for (int i = 0; i < MemoryChannelCount; ++i)
        if (cp.ChannelDadas[i].Valid > 0) lv.addRecord(i + 1, cp.ChannelDadas[i].Name.str());
}

void ShowWanderCHList(ListViewModel& lv, const Codeplug& cp)
{
    lv = {};
    for (int i = 0; i < WanderCHCount; ++i)
        if (cp.Wander_CHs[i].Valid > 0) lv.addRecord(i + 1, cp.Wander_CHs[i].WCName.str());
}

void ShowFreeCHList(ListViewModel& available, const ListViewModel& members, const Codeplug& cp)
{
    available = {};
    // A channel is left out only when both its number and its name match a member, so a renamed
    // channel shows up as free.
    const QSet<QString> taken = listIds(members);   // the available list starts empty
    for (int i = 0; i < MemoryChannelCount; ++i) {
        const CHData& c = cp.ChannelDadas[i];
        if (c.Valid < 1) continue;
        const QString name = c.Name.str();
        if (!taken.contains(itemId(QString::number(i + 1), name))) available.addRecord(i + 1, name);
    }
}

void ShowScanCHList(ListViewModel& available, ListViewModel& members, const ScanCHsData& block, const Codeplug& cp)
{
    members = {};
    // Scan members are bounded by ScanMemberCount and taken from memory channels.
    fillMembers(members, block.CH_Count, block.CH_Index, ScanMemberCount, MemoryChannelCount,
                [&](int c) { return cp.ChannelDadas[c].Valid > 0; },
                [&](int c) { return cp.ChannelDadas[c].Name.str(); });
    ShowFreeCHList(available, members, cp);
}

void ShowZoneCHList(ListViewModel& available, ListViewModel& members, int count, const Integer* index,
                    const Codeplug& cp)
{
    members = {};
    fillMembers(members, count, index, ZoneMemberCount, MemoryChannelCount,
                [&](int c) { return cp.ChannelDadas[c].Valid > 0; },
                [&](int c) { return cp.ChannelDadas[c].Name.str(); });
    ShowFreeCHList(available, members, cp);
}

void ShowRomaZoneCHList(ListViewModel& available, ListViewModel& members, int count, const Integer* index,
                        const Codeplug& cp)
{
    members = {};
    // Roaming zone members index the wander channels instead of memory channels, so the free list
    // is built here from Wander_CHs rather than by ShowFreeCHList.
    fillMembers(members, count, index, RomaZoneMemberCount, WanderCHCount,
                [&](int c) { return cp.Wander_CHs[c].Valid > 0; },
                [&](int c) { return cp.Wander_CHs[c].WCName.str(); });
    available = {};
    const QSet<QString> taken = listIds(members);
    for (int i = 0; i < WanderCHCount; ++i) {
        const WanderCHData& w = cp.Wander_CHs[i];
        if (w.Valid < 1) continue;
        const QString name = w.WCName.str();
        if (!taken.contains(itemId(QString::number(i + 1), name))) available.addRecord(i + 1, name);
    }
}

bool IsNotInListView(const ListViewModel& lv, const QString& name, const QString& numberText)
{
    for (const ListItem& it : lv.items)
        if (it.text == numberText && it.column(1) == name) return false;
    return true;
}

// ---------------------------------------------------------------- cell editor

CellEditLayout ShowCellEditFrame(const TwipRect& grid, const TwipRect& cell, const std::vector<bool>& controlIsButton)
{
    CellEditLayout l;
    // The frame sits at the cell's position offset by the grid's, and is 15 twips (one pixel)
    // smaller in each direction.
    l.frame = {grid.left + cell.left, grid.top + cell.top, cell.width - 15, cell.height - 15};
    for (bool button : controlIsButton) {
        if (button) {
            // A button forces the frame to 400 twips high and spans the full cell width. Controls
            // after it in the list take that new height, while earlier ones keep the old one.
            l.frame.height = 400;
            l.controls.push_back({0, 0, cell.width, 400});
        } else {
            // Other controls start one pixel up and left, and take the frame's size at that point
            // in the loop.
            l.controls.push_back({-15, -15, l.frame.width, l.frame.height});
        }
    }
    return l;
}

} // namespace velmo
