#pragma once
// Dialog control logic on plain item lists, so every editor shares it and tests need no
// widgets: member list views (numbering, moving and marking items between two lists),
// two-column choice lists (a shown text and a hidden value), the pickers that fill them
// from the codeplug, and the placement of the in-place cell editor. The Qt adapters in
// model/ui/PickerWidgets.h copy these models to and from real widgets.
#include "model/Codeplug.h"
#include <QString>
#include <vector>

namespace velmo {

// ---------------------------------------------------------------- member list views

struct ListSubItem {
    QString key;
    QString text;
};

struct ListItem {
    QString key;
    QString text;                     // column 0
    std::vector<ListSubItem> subs;    // columns 1, 2, ...
    QString tag;                      // "In" marks an item chosen for a move
    bool selected = false;

    QString column(int c) const;      // 0: text, c >= 1: sub-item c - 1 (empty when absent)
    void setColumn(int c, const QString& s);
};

// Positions in the operations below are 1-based, as the dialogs use them.
struct ListViewModel {
    std::vector<ListItem> items;
    int current = -1;                 // 0-based index of the selected item, -1 none

    int count() const { return int(items.size()); }
    // Appends an item of the pickers' form: key "N<n>", text n, sub-items
    // ("C<n>", name) and ("S<n>", n as four digits).
    void addRecord(int number, const QString& name);
};

constexpr int OrderColumn = 2;   // the "0000" sort column of the pickers' items

void SortListViewByColumn(ListViewModel& lv, int column);
void MoveListItemUp(ListViewModel& lv, int orderColumn, int pos);
void MoveListItemDown(ListViewModel& lv, int orderColumn, int pos);
void RemoveSelectedListItem(ListViewModel& lv);
// Marks at most capacity - targetCount selected items (the first ones in list order) and
// returns the position of the last one marked, 0 when none.
int MarkSelectedListItems(ListViewModel& lv, int targetCount, int capacity);
void MoveSelectedListItems(ListViewModel& source, ListViewModel& target, bool multiple, int capacity);

// ---------------------------------------------------------------- two-column choice lists

struct ComboItemData {
    QString text;
    Long value = -1;   // empty text with -1: none
    bool isSet() const { return !text.isEmpty() && value != -1; }
    bool operator==(const ComboItemData&) const = default;
};

struct ComboRow {
    QString text;    // column 0, shown
    QString value;   // column 1, an integer as text (may be empty)
};

struct ComboModel {
    std::vector<ComboRow> rows;
    int index = -1;   // selected row, -1 none

    int count() const { return int(rows.size()); }
    void clear() { rows.clear(); index = -1; }
    void add(const QString& text, const QString& value = QString()) { rows.push_back({text, value}); }
    Long valueAt(int i) const;
};

void FillComboByListView(const ListViewModel& lv, ComboModel& cb, const ComboItemData& wanted,
                         const ComboItemData& other);
ComboItemData GetComboSelItem(const ComboModel& cb);
void SelectComboItem(ComboModel& cb, const ComboItemData& wanted, const ComboItemData& other);
int GetComboSelValue(const ComboModel& cb, int def);
void SetComboByTextValue(ComboModel& cb, const QString& text, Long value);
void SetComboByValue(ComboModel& cb, Long value);
QString FindComboText(const ComboModel& cb, const QString& text, const QString& fallback, const QString& excluded);
void SetComboText(ComboModel& cb, const QString& text, const QString& fallback);
int FindComboIndex(const ComboModel& cb, const QString& text, int def);
QString GetComboTextByIndex(const ComboModel& cb, int index);
QString GetComboTextOrDefault(int index, const ComboModel& cb, int fallbackIndex);
void CopyComboList(const ComboModel& source, ComboModel& target);

// ---------------------------------------------------------------- pickers over the codeplug

// Used channels 0..3999 (0..4001 with vfo) whose Type % 2 equals filter (any when
// negative), by name, column 1 the record's ID, sorted by ID; firstText stays first.
void ShowCBL_CH(ComboModel& cb, const Codeplug& cp, int typeFilter, const QString& firstText, bool vfo);
// "VFO" (0), then the used member channels of the first used zone with that name,
// column 1 the 1-based member position.
void ShowCBL_ZoneCH(ComboModel& cb, const Codeplug& cp, const QString& zoneName);
// The same for the zone at a 0-based index (only "VFO" for a free zone).
void ShowCBL_ZoneCHByIndex(ComboModel& cb, const Codeplug& cp, int zone);
void ShowCBL_FM(ComboModel& cb, const Codeplug& cp);
void ShowCBL_AM(ComboModel& cb, const Codeplug& cp);
void ShowCBL_Zone(ComboModel& cb, const Codeplug& cp);
void ShowCBL_GCall(ComboModel& cb, const Codeplug& cp);
void ShowCBL_Scan(ComboModel& cb, const Codeplug& cp);
void ShowCBL_Person(ComboModel& cb, const Codeplug& cp);
void ShowCBL_RomaZone(ComboModel& cb, const Codeplug& cp, const QString& firstText);
void ShowCBL_DTMFID(ComboModel& cb, const Codeplug& cp);
void ShowCBL_2ToneID(ComboModel& cb, const Codeplug& cp);
void ShowCBL_5ToneID(ComboModel& cb, const Codeplug& cp);
void AddCBL_DTMFID(ComboModel& cb, const Codeplug& cp);
void AddCBL_2ToneID(ComboModel& cb, const Codeplug& cp);
void AddCBL_5ToneID(ComboModel& cb, const Codeplug& cp);

void ShowCHList(ListViewModel& lv, const Codeplug& cp);
void ShowWanderCHList(ListViewModel& lv, const Codeplug& cp);
void ShowFreeCHList(ListViewModel& available, const ListViewModel& members, const Codeplug& cp);
void ShowScanCHList(ListViewModel& available, ListViewModel& members, const ScanCHsData& block, const Codeplug& cp);
void ShowZoneCHList(ListViewModel& available, ListViewModel& members, int count, const Integer* index,
                    const Codeplug& cp);
void ShowRomaZoneCHList(ListViewModel& available, ListViewModel& members, int count, const Integer* index,
                        const Codeplug& cp);
bool IsNotInListView(const ListViewModel& lv, const QString& name, const QString& numberText);

// ---------------------------------------------------------------- in-place cell editor
// Sizes in twips, as the dialogs lay them out (15 twips = one pixel at 96 dpi).
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};
struct CellEditLayout {
    TwipRect frame;
    std::vector<TwipRect> controls;
};
// The frame over the grid's current cell; a command button inside makes it 400 high.
CellEditLayout ShowCellEditFrame(const TwipRect& grid, const TwipRect& cell, const std::vector<bool>& controlIsButton);

} // namespace velmo
