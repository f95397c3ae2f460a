/*
 * Unit tests for the list-view and combo-box helpers and for the pickers that fill them from a
 * codeplug. Small helpers build numbered list views, read their texts back in order, and build
 * combo models from text and value pairs. The picker tests share one lazily created Codeplug, so
 * each test first resets the tables it fills. The checks cover reordering, removing, marking and
 * moving items between lists; combo selection and its fallbacks; the channel, zone, scan and
 * reference pickers; and the geometry of the cell-editor frame.
 */
#include "model/Pickers.h"
#include "platform/Lang.h"
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

namespace {

// Builds n records numbered 1..n whose column 1 holds "ch1".."chN"; the tests read each item's
// text as its number.
ListViewModel items(int n)
{
    ListViewModel lv;
    for (int i = 1; i <= n; ++i) lv.addRecord(i, QStringLiteral("ch%1").arg(i));
    return lv;
}

// Collects the item texts in list order, so that a whole ordering can be compared in one
// assertion.
std::vector<QString> texts(const ListViewModel& lv)
{
    std::vector<QString> t;
    for (const auto& it : lv.items) t.push_back(it.text);
    return t;
}

// Each row stores its value as a decimal string, so {"Channel 3", 3} becomes the value "3".
ComboModel combo(std::initializer_list<std::pair<const char*, int>> rows)
{
    ComboModel cb;
    for (auto& [t, v] : rows) cb.add(QString::fromLatin1(t), QString::number(v));
    return cb;
}

// The Codeplug lives in a function-local static unique_ptr that is created on the first call and
// shared by every picker test. State carries over between tests, so each test must clear the
// tables it uses.
Codeplug& sharedCodeplug()
{
    static auto cp = std::make_unique<Codeplug>();
    return *cp;
}

} // namespace

TEST(ListViewMoves, MoveRemoveAndMark)
{
    ListViewModel lv = items(3);
    // Positions are 1-based here. Position 2 holds item "2", which swaps with "1" above it.
    MoveListItemUp(lv, OrderColumn, 2);
    EXPECT_EQ(texts(lv), (std::vector<QString>{"2", "1", "3"}));
    EXPECT_EQ(lv.items[0].column(OrderColumn), "0001");   // renumbered before the swap
    // Position 2 now holds "1", and moving it down swaps it with "3".
    MoveListItemDown(lv, OrderColumn, 2);
    EXPECT_EQ(texts(lv), (std::vector<QString>{"2", "3", "1"}));
    MoveListItemUp(lv, OrderColumn, 1);   // nothing above the first
    EXPECT_EQ(texts(lv), (std::vector<QString>{"2", "3", "1"}));

    // current is a 0-based index; index 2 is the last item, "1".
    lv.current = 2;
    RemoveSelectedListItem(lv);
    EXPECT_EQ(lv.current, 0);   // the last one removed: the first is selected
    ListViewModel one = items(1);
    one.current = 0;
    // Removing the only item empties the list, and current becomes -1, meaning nothing is
    // selected.
    RemoveSelectedListItem(one);
    EXPECT_EQ(one.count(), 0);
    EXPECT_EQ(one.current, -1);

    ListViewModel src = items(6);
    // Items 2..6 are selected. With 248 of 250 used, only the first two selected items in list
    // order get the "In" tag. The call's return value is checked as 3.
    for (int i : {1, 2, 3, 4, 5}) src.items[i].selected = true;
    EXPECT_EQ(MarkSelectedListItems(src, 248, 250), 3);   // two marked: positions 2 and 3
    EXPECT_EQ(src.items[1].tag, "In");
    EXPECT_EQ(src.items[2].tag, "In");
    EXPECT_EQ(src.items[3].tag, "");
    // A destination that is already full (250 of 250) marks nothing and returns 0.
    EXPECT_EQ(MarkSelectedListItems(src, 250, 250), 0);
}

TEST(ListViewMoves, MoveSelectedBetweenLists)
{
    ListViewModel src = items(4), dst;
    for (auto& it : src.items) it.selected = true;
    src.current = 1;
    // With room for 250, all four items move in order, the source ends empty, column 1 keeps "ch1"
    // and the tag comes back empty.
    MoveSelectedListItems(src, dst, true, 250);
    EXPECT_EQ(texts(dst), (std::vector<QString>{"1", "2", "3", "4"}));
    EXPECT_EQ(src.count(), 0);
    EXPECT_EQ(dst.items[0].column(1), "ch1");
    EXPECT_TRUE(dst.items[0].tag.isEmpty());

    // Room for two: the first two selected move, the current item moves to the next unmarked.
    ListViewModel a = items(5), b = items(48);
    a.items[1].selected = a.items[2].selected = a.items[4].selected = true;
    a.current = 1;
    // Here 50 - 48 leaves room for two, so "2" and "3" move and "5" stays. The current item "2"
    // was moved, so index 1 of "1","4","5" becomes current.
    MoveSelectedListItems(a, b, true, 50);
    EXPECT_EQ(texts(a), (std::vector<QString>{"1", "4", "5"}));
    EXPECT_EQ(a.current, 1);   // item "4"
    EXPECT_EQ(b.count(), 50);

    // Single move: the item after becomes current.
    ListViewModel c = items(3), d;
    c.current = 0;
    // With the flag false only the current item moves, even though the limit passed is 0.
    MoveSelectedListItems(c, d, false, 0);
    EXPECT_EQ(texts(d), (std::vector<QString>{"1"}));
    EXPECT_EQ(texts(c), (std::vector<QString>{"2", "3"}));
    EXPECT_EQ(c.current, 0);
}

TEST(ComboLists, SelectionRules)
{
    ComboModel cb = combo({{"Channel 1", 1}, {"Channel 3", 3}, {"Channel 5", 5}});
    // When the wanted row equals the second row argument, index 0 is chosen. With an empty second
    // argument, the wanted row "Channel 3" at index 1 is chosen.
    SelectComboItem(cb, {"Channel 3", 3}, {"Channel 3", 3});
    EXPECT_EQ(cb.index, 0);
    SelectComboItem(cb, {"Channel 3", 3}, {});
    EXPECT_EQ(cb.index, 1);
    SelectComboItem(cb, {"gone", 9}, {"Channel 1", 1});
    EXPECT_EQ(cb.index, 1);   // the first row that is not the other one

    ComboModel empty;
    // An empty combo yields a default-constructed item, and the value query returns its fallback
    // of 7.
    EXPECT_EQ(GetComboSelItem(empty), ComboItemData{});
    EXPECT_EQ(GetComboSelValue(empty, 7), 7);
    // A value that matches no row selects row 0.
    SetComboByValue(cb, 99);
    EXPECT_EQ(cb.index, 0);
    SetComboByTextValue(cb, "Channel 5", 5);
    EXPECT_EQ(cb.index, 2);
    EXPECT_EQ(GetComboSelValue(cb, 0), 5);
    // The out-of-range indexes -1 and 3 both read row 0's text; an empty combo reads "".
    EXPECT_EQ(GetComboTextByIndex(cb, -1), "Channel 1");
    EXPECT_EQ(GetComboTextByIndex(cb, 3), "Channel 1");
    EXPECT_EQ(GetComboTextByIndex(empty, 0), "");
    // The value 9 matches no row, so the text at the given index 2 is returned.
    EXPECT_EQ(GetComboTextOrDefault(9, cb, 2), "Channel 5");
    // An unmatched text falls back to row 0 when the fallback is empty, otherwise to the fallback
    // itself. A match equal to the fourth argument gives the next row instead.
    EXPECT_EQ(FindComboText(cb, "none", "", ""), "Channel 1");
    EXPECT_EQ(FindComboText(cb, "none", "fb", ""), "fb");
    EXPECT_EQ(FindComboText(cb, "Channel 1", "", "Channel 1"), "Channel 3");
    // A found text gives its index, an empty text gives the default 4, and an unmatched text gives
    // 0.
    EXPECT_EQ(FindComboIndex(cb, "Channel 5", 4), 2);
    EXPECT_EQ(FindComboIndex(cb, "", 4), 4);
    EXPECT_EQ(FindComboIndex(cb, "x", 4), 0);
    SetComboText(cb, "Channel 3", "");
    EXPECT_EQ(cb.index, 1);
    // On an empty combo no row can be selected, so index stays -1.
    SetComboText(empty, "x", "");
    EXPECT_EQ(empty.index, -1);

    ListViewModel lv = items(2);
    ComboModel filled;
    // Rows take their text from list column 1 ("ch1", "ch2") and their value from the record
    // number. The wanted {"ch2", 2} selects index 1.
    FillComboByListView(lv, filled, {"ch2", 2}, {});
    EXPECT_EQ(filled.rows[1].text, "ch2");
    EXPECT_EQ(filled.index, 1);
    ComboModel copy;
    // The copy carries the values as well as the texts: row 1 has the value 2.
    CopyComboList(filled, copy);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.valueAt(1), 2);
}

TEST(Pickers, ChannelAndZonePickers)
{
    Codeplug& cp = sharedCodeplug();
    // The codeplug is shared, so the channel and zone tables are reset before they are filled.
    cp.ChannelDadas = {};
    cp.Zones = {};
    // Marks slot i valid and sets its name, type and ID.
    auto ch = [&](int i, const char* name, int type, int id) {
        CHData& c = cp.ChannelDadas[i];
        c.Valid = 1;
        c.Name = name;
        c.Type = Integer(type);
        c.ID = Integer(id);
    };
    ch(0, "slot0", 0, 2);   // the slots carry swapped IDs
    ch(1, "slot1", 1, 1);
    ch(2, "odd", 3, 3);
    ch(4001, "vfoB", 0, 4002);
    ComboModel cb;
    // Rows follow ID order rather than slot order, so "slot1" (ID 1) comes before "slot0" (ID 2).
    // With the last flag false, the slot-4001 entry is not listed.
    ShowCBL_CH(cb, cp, -1, "", false);
    ASSERT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.rows[0].text, "slot1");
    EXPECT_EQ(cb.rows[1].text, "slot0");
    ShowCBL_CH(cb, cp, 1, "first", true);
    ASSERT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.rows[0].text, "first");
    EXPECT_EQ(cb.rows[2].text, "odd");
    // With the last flag true, the slot-4001 entry appears as the final row.
    ShowCBL_CH(cb, cp, -1, "", true);
    EXPECT_EQ(cb.rows.back().text, "vfoB");

    ZoneData& z = cp.Zones[3];
    z.Valid = 1;
    z.ZoneName = "Z";
    z.CH_Count = 2;
    z.CH_Index[0] = 2;
    z.CH_Index[1] = 0;
    // Row 0 is always "VFO". The members follow the zone's order (slot 2, then slot 0), and their
    // values are the 1-based member positions "1" and "2".
    ShowCBL_ZoneCH(cb, cp, "Z");
    ASSERT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.rows[0].text, "VFO");
    EXPECT_EQ(cb.rows[1].text, "odd");
    EXPECT_EQ(cb.rows[1].value, "1");
    EXPECT_EQ(cb.rows[2].value, "2");
    // An unknown zone name leaves only the "VFO" row.
    ShowCBL_ZoneCH(cb, cp, "none");
    EXPECT_EQ(cb.count(), 1);

    ListViewModel avail, members;
    // Member texts are slot index + 1, so slot 2 shows as "3" and slot 0 as "1". Only slot 1 ("2")
    // is left to offer.
    ShowZoneCHList(avail, members, z.CH_Count, z.CH_Index, cp);
    EXPECT_EQ(texts(members), (std::vector<QString>{"3", "1"}));
    EXPECT_EQ(texts(avail), (std::vector<QString>{"2"}));   // VFO rows are never offered

    ScanCHsData block;
    block.CH_Count = 3;
    block.CH_Index[0] = 1;
    block.CH_Index[1] = 1;
    block.CH_Index[2] = 0;
    // The scan members 1, 1, 0 show as "2", "1", and slot 2 ("3") is the only one left available.
    ShowScanCHList(avail, members, block, cp);
    EXPECT_EQ(texts(members), (std::vector<QString>{"2", "1"}));   // a repeated member shows once
    EXPECT_EQ(texts(avail), (std::vector<QString>{"3"}));
    EXPECT_FALSE(IsNotInListView(members, "slot1", "2"));
    EXPECT_TRUE(IsNotInListView(members, "slot1", "3"));
}

TEST(Pickers, ReferenceListsSkipFreeEntries)
{
    Codeplug& cp = sharedCodeplug();
    // The shared codeplug is cleared of contacts, scans and radio settings from earlier tests.
    cp.GCall_List = {};
    cp.Scans = {};
    cp.RadioSettings = {};
    cp.GCall_List[0].Valid = 1;   // no members: left out
    cp.GCall_List[1].Valid = 1;
    cp.GCall_List[1].G_Count = 1;
    cp.GCall_List[1].G_Name = "RX";
    ComboModel cb;
    // Row 0 is the language text 20089, followed only by lists that have members.
    ShowCBL_GCall(cb, cp);
    ASSERT_EQ(cb.count(), 2);
    EXPECT_EQ(cb.rows[0].text, lang::other(20089));
    EXPECT_EQ(cb.rows[1].text, "RX");
    cp.Scans[5].Valid = 1;
    // A single valid scan gives two rows: the leading row and the scan.
    ShowCBL_Scan(cb, cp);
    EXPECT_EQ(cb.count(), 2);

    cp.RadioSettings.DTMF.DTMFEncInfo[0].Length = 3;
    cp.RadioSettings.DTMF.DTMFEncInfo[3].Length = 1;
    // DTMF entries with a nonzero length are listed by their 1-based number, so entry 3 shows as
    // "4".
    ShowCBL_DTMFID(cb, cp);
    ASSERT_EQ(cb.count(), 2);
    EXPECT_EQ(cb.rows[1].text, "4");
    cp.RadioSettings.Tone2.tone2inf[23].Valid = 1;
    // Two-tone entry 23 is valid, so "24" is appended at the end.
    AddCBL_2ToneID(cb, cp);
    EXPECT_EQ(cb.rows.back().text, "24");
}

TEST(CellEditor, FrameOverTheCell)
{
    // The frame is the grid origin plus the cell, shrunk by 15 on width and height: 1000+300=1300,
    // 2000+600=2600, 1200-15=1185, 255-15=240. The first control sits at -15,-15 with the same
    // size.
    const TwipRect grid{1000, 2000, 5000, 3000}, cell{300, 600, 1200, 255};
    CellEditLayout l = ShowCellEditFrame(grid, cell, {false});
    EXPECT_EQ(l.frame, (TwipRect{1300, 2600, 1185, 240}));
    EXPECT_EQ(l.controls[0], (TwipRect{-15, -15, 1185, 240}));
    // With the first flag set, the frame is 400 high, and control 0 fills the whole cell width of
    // 1200 at 0,0.
    l = ShowCellEditFrame(grid, cell, {true, false});
    EXPECT_EQ(l.frame.height, 400);
    EXPECT_EQ(l.controls[0], (TwipRect{0, 0, 1200, 400}));
    EXPECT_EQ(l.controls[1], (TwipRect{-15, -15, 1185, 400}));
}
