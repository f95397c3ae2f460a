#pragma once
// List operations of the main window's list-edit commands (copy, cut, paste, delete,
// insert, move) with their clipboard, and the naming services: default names of new
// entries and the rule that makes a name unique within its list.
//
// Rows are 1-based as the grids show them; row r is record r - 1 (the digital contact
// grid: record CurListPage * 20000 + r - 1). Operations work on the current set and call the
// reference repairs; the caller redraws the rows named in each function's comment.
#include "model/RefRepair.h"
#include "model/Workspace.h"
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace velmo {

// One record per list family; ClipHasData of the Workspace tells which hold an entry.
struct ListClipboard {
    CHData ClipChannel;
    PersonData ClipPerson;
    ZoneData ClipZone;
    ScanListData ClipScan;
    CBData ClipCB;
    ContactData ClipContact;     // talk groups
    ContactData ClipRXContact;   // digital contact database
    RomaZoneData ClipRomaZone;
    AMData ClipAM;
    SMSData ClipSMS;             // shared by the three message kinds
    FMData ClipFM;
    GCallData ClipGCall;
    WanderCHData ClipWanderCH;
};

using ClipFlags = std::array<bool, ListKindCount>;   // Workspace::ClipHasData

struct ListOpContext {
    Codeplug& cp;              // the current set (Workspace::cur)
    ClipFlags& ClipHasData;    // Workspace::ClipHasData
    ListClipboard& clip;
    int CurListPage = 0;   // page of the digital contact grid
    int CurListKind = 0;   // the list the contact editor was opened from (5 or 17)
    GridRedraw redraw;     // whole-grid redraws requested by the reference repairs
    // Asked before an operation would destroy an entry the user did not point at (the
    // last entry of a list on insert). Empty: the operation is refused instead.
    std::function<bool(const QString& question)> confirm;
};

// Result of an operation that may be refused with a message for the user.
struct ListOpResult {
    bool changed = false;   // rows to redraw (see each function)
    QString error;          // non-empty: show it; nothing was changed
};

// Language keys (section "OTHER") of the messages below.
constexpr int KeyInsertLastUsed = 29410;         // refusal: last entry in use
constexpr int KeyInsertDropLastQuestion = 29411; // question: delete the last entry and insert?

void CopyListData(ListOpContext& c, int kind, long row);
// False for a VFO row (copied, not cleared). Redraw row r when true.
bool CutListData(ListOpContext& c, int kind, long row);
// Redraw row r afterwards.
void DeleteListData(ListOpContext& c, int kind, long row);
// Deletes many rows at once (a selection); for channels the references are repaired in
// one pass. Redraw the given rows afterwards.
void DeleteListRows(ListOpContext& c, int kind, const std::vector<long>& rows);
// True when a record was written; redraw row r.
bool PasteListData(ListOpContext& c, int kind, long row);
// Channels (rows 1..4000) and talk groups (rows 1..10000): opens a free slot at row r by
// moving the entries below down by one, references following them, then pastes into it
// (channels only). Refused with an error when the list's last entry is in use, unless
// confirm agrees to delete it first (with its references repaired). On success redraw
// rows r to the last row.
ListOpResult InsertListData(ListOpContext& c, int kind, long row);
// Channels and talk groups only: exchanges row r with r - 1 (dir -1) or r + 1 (dir +1),
// the references following their records. Redraw both rows. True when the record moved.
bool MoveListData(ListOpContext& c, int kind, long row, int dir);
// Toolbar exchange of records a and b (0-based) of the channel, zone or roaming-channel
// list; each slot keeps its ID. False for other kinds or bad indices.
bool SwapListData(ListOpContext& c, long a, long b, int kind);
void ClearSMSClipFlags(ClipFlags& flags);
// The channel that was at p - 1 now sits at p: references to p - 1 follow it. (Insert
// moves a whole range with one RemapCHRef pass instead.)
void ShiftCHRef(Codeplug& cp, int p);
inline void IncRefIfEqual(Integer& ref, Integer value)
{
    if (ref == value) ++ref;
}
bool IsOnlyGroupContact(const Codeplug& cp, long index);

// ---------------------------------------------------------------- names
// Names (trimmed) of the used entries of a list, as a hash set, for many checks in a row.
class UniqueNameSet {
public:
    // Every used entry of the list except excludeIndex (-1: none excluded).
    UniqueNameSet(const Codeplug& cp, int kind, long excludeIndex);
    // An empty set that takes its names by add() (names outside the codeplug's lists).
    UniqueNameSet();
    bool contains(const QString& name) const;
    // Adds a name (for callers that assign names one after another).
    void add(const QString& name);
    bool handlesKind() const { return handles_; }
    std::size_t size() const { return views_.size(); }
    // Marks k in used (k < used.size()) for every name equal to stem + decimal k
    // written without leading zeros.
    void markCounters(const QString& stem, std::vector<char>& used) const;

private:
    void insert(std::u16string_view v);
    std::size_t find(std::u16string_view v, std::uint64_t h) const;   // slot holding v, or an empty slot
    void grow();

    bool handles_ = false;
    std::deque<std::u16string> owned_;        // names added later
    std::vector<std::u16string_view> views_;  // distinct names
    struct Slot {
        std::uint32_t index = 0;   // into views_ + 1; 0 empty
        std::uint32_t tag = 0;     // high hash bits, compared before the text
    };
    // Open addressing, linear probing. Measured on 500,000 contact names, std::unordered_set
    // takes 3.4 times as long to build (1.8 times with its nodes from one pool).
    std::vector<Slot> slots_;
};

// False when another used entry of the list holds the name. Kinds without the naming
// rule are always unique.
bool IsListNameUnique(const Codeplug& cp, int kind, const QString& name, long index);
// The trimmed name when unique, otherwise the name counted up: a name not ending in a
// digit gets one; the counter replaces the last digit (1..9) and then the trailing
// digits (10, 11, ...); leading characters give way when the name exceeds width bytes
// in the system code page.
QString GetUniqueName(const Codeplug& cp, int kind, long index, const QString& name, int width);
// The same against a prepared set (bulk callers).
QString GetUniqueName(const UniqueNameSet& set, const QString& name, int width);
void SetUniqueName(const Codeplug& cp, int kind, QString& name, long index, int width);

QString GetDefaultCHName(const Codeplug& cp, long index);
QString GetDefaultPersonName(const Codeplug& cp, long index);
QString GetDefaultZoneName(const Codeplug& cp, long index);
QString GetDefaultScanName(const Codeplug& cp, long index);
QString GetDefaultContactName(const Codeplug& cp, int curListKind, long index);
QString GetDefaultRomaZoneName(const Codeplug& cp, long index);
QString GetDefaultGCallName(const Codeplug& cp, long index);
QString GetDefaultWanderCHName(const Codeplug& cp, long index);

// A new channel n (1-based) made from the default channel template, not in use, with a
// name unique among the other used channels.
CHData GetDefaultCH(const Codeplug& cp, const CHData& defaultCH, long n);
inline CHData GetDefaultCH(const Workspace& ws, long n) { return GetDefaultCH(ws.cur, ws.DefaultCHData, n); }

} // namespace velmo
