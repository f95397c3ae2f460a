#pragma once
// Rules of the editors whose records hold other records: the member-list picker shared
// by the zone, scan list, roaming zone and receive group call list editors, and the
// load and save of those four records. Everything works on plain item lists and choice
// models (model/Pickers.h), so tests need no widgets; the dialogs in editors/ copy the
// models to and from their controls.
#include "model/Codeplug.h"
#include "model/Pickers.h"
#include "model/RefRepair.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace velmo {

// ---------------------------------------------------------------- the member-list picker

// Language texts (section "OTHER") of the picker's refusals; 0 when nothing is shown.
constexpr int PickerNoAvailableItem = 99002;   // ">>", Up or Down without a current item
constexpr int PickerNoMemberItem = 99003;      // "<<" without a current member

// Columns of the channel items: 0 the number, 1 the name, 2 the number as "0000",
// 3 (member list only) the position written by Up and Down.
constexpr int PickerNameColumn = 1;
constexpr int PickerSortColumn = 2;
constexpr int PickerOrderColumn = 3;

// How "<<" chooses the member that becomes current.
enum class RemoveRule {
    NextOrFirst,           // the next member, the first when the last one left
    NextBeforeSecondLast,  // the next member only when the removed one stood before the
                           // second-to-last position, else the first (group call lists)
};

// ">>": the selected available items that fit move to the end of the members, in list
// order; the rest stay selected. A full member list ignores the click silently.
int PickerAdd(ListViewModel& available, ListViewModel& members, int capacity);
// "<<": the member list's current item goes back to the end of the available list.
int PickerRemove(ListViewModel& members, ListViewModel& available, RemoveRule rule = RemoveRule::NextOrFirst);
// Up and Down: the current member one place; it stays current.
int PickerUp(ListViewModel& members);
int PickerDown(ListViewModel& members);

enum class PickerSort { MembersById, MembersByName, AvailableById, AvailableByName };
// One ascending sort; items added later go to the end.
void PickerSortList(ListViewModel& available, ListViewModel& members, PickerSort how);

// The member order read back into a record's index array: member i is the number in the
// text of the item at position i + 1, minus 1; every slot from the count to the end of
// the array holds -1. Returns the count (at most the array's size).
int ReadBackMembers(const ListViewModel& members, Integer* index, int slotCount);

// ---------------------------------------------------------------- saves

enum class MemberSaveResult { Saved, Freed, NameTaken };   // NameTaken: text 99000, nothing written

// ---------------------------------------------------------------- zones

struct ZoneEdit {
    QString name;                       // the name box
    ListViewModel available, members;
    ComboModel a, b;                    // A and B channel: member names, value the channel number
};

// Fills the dialog's state for zone `index` (0-based). A used zone is cleaned of
// repeated members in the codeplug first (the cleaning stays even when the dialog is
// cancelled); its count is bounded by the 250 slots and members that name free or
// impossible channels are left out.
ZoneEdit LoadZone(Codeplug& cp, long index);
// The A/B refresh after ">>" and "<<": a choice stays while its channel is a member.
void RefreshZoneAB(ZoneEdit& e);
// Stores the state into zone `index` and repairs the zone references. A name of blanks
// only counts as empty: like an empty name or an empty member list it frees the zone and
// keeps its other fields.
MemberSaveResult SaveZone(Codeplug& cp, long index, const ZoneEdit& e);

// ---------------------------------------------------------------- scan lists

struct ScanEdit {
    ScanListData work;                  // the whole entry, written back by the save
    ScanSetData option;                 // the options the controls were shown from
    QString name;
    ListViewModel available, members;
    ComboModel mode, pri1, pri2, revert, lookA, lookB, dropout, dwell;
    bool frameEnabled = true;           // the lists and options; off while the name is empty
    bool pri1Enabled = false, pri2Enabled = false;
    // A mode or revert value that an older file stored outside the choices: shown as the
    // first row, kept by the save until the user chooses that option (-1: none).
    int keptMode = -1, keptRevert = -1;
};

// The four priority-channel modes and the eight rows of the revert table, in stored order,
// with the texts of `text` (a language section's lookup; the plain forms use "OTHER").
QStringList ScanModeTable(const std::function<QString(int)>& text);
QStringList ScanRevertTable(const std::function<QString(int)>& text);
QStringList ScanModeTable();
QStringList ScanRevertTable();
// Fills the dialog's state for scan list `index` (0-based).
ScanEdit LoadScan(const Codeplug& cp, long index);
// The mode choice changed (also while loading): the revert list offers the rows the mode
// allows, keeps the stored revert row when offered, and enables the priority boxes the
// mode uses (it never disables one).
void ScanModeChanged(ScanEdit& e);
// The user chose a mode or a revert row.
void ScanModeChosen(ScanEdit& e, int row);
void ScanRevertChosen(ScanEdit& e, int row);
// After ">>" and "<<": both priority lists are rebuilt from the members, keeping their
// choices while the channel is still a member.
void RefreshScanPriority(ScanEdit& e);
// The name box changed (after its byte cut): an empty name locks the lists and options;
// a name typed again shows the options from the option copy.
void ScanNameChanged(ScanEdit& e);
// Stores the state into scan list `index` and repairs the channels' scan-list references.
MemberSaveResult SaveScan(Codeplug& cp, long index, ScanEdit& e);

// ---------------------------------------------------------------- roaming zones

struct RomaZoneEdit {
    QString name;
    ListViewModel available, members;
};

// As LoadZone, over the 250 roaming channels with 64 member slots.
RomaZoneEdit LoadRomaZone(Codeplug& cp, long index);
// As SaveZone; no references are repaired.
MemberSaveResult SaveRomaZone(Codeplug& cp, long index, const RomaZoneEdit& e);

// ---------------------------------------------------------------- receive group call lists

struct GCallEdit {
    GCallData work;
    QString name;
    ListViewModel available, members;
    // Messages of a fill that met two talk groups with one DMR ID in a list; the dialog
    // shows them and closes itself without saving.
    QStringList loadErrors;
};

// The lowest other index of Contacts with the same call type and DMR ID, used or not;
// -1 when there is none.
long FindSameContact(const Codeplug& cp, long index);
// Fills the dialog's state for list `index` (0-based). A stored count above 64 is
// bounded to 64.
GCallEdit LoadGCall(const Codeplug& cp, long index);
// Stores the state into list `index` and repairs the channels' receive-list references.
// Members are stored as the first used group-call talk group with their DMR ID; a list
// left without any such member is freed like an empty one.
MemberSaveResult SaveGCall(Codeplug& cp, long index, const GCallEdit& e, const GridRedraw& redraw = {});

} // namespace velmo
