#pragma once
// The text of every list's grid: one record rendered into plain cells, the title row
// and title column, entry titles for editor captions, and the value formatters shared
// by grids, editors and exports. Nothing here keeps state; the Qt table models call
// ShowRowByData on demand.
#include "model/Codeplug.h"
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace velmo {

// Foreground of a cell. Only the channel grid sets colours; Keep leaves what the cell has.
enum class CellTone { Keep, Black, Grey };

struct GridRow {
    std::vector<QString> cells;     // one per grid column; column 0 (row title) and the last column stay empty
    std::vector<CellTone> tones;    // same size as cells
};

// Grid geometry: columns including the title column and the trailing empty column;
// rows including the title row.
int GridColumnCount(int kind);
long GridRowCount(int kind);
constexpr long ContactPageSize = RxContactPageSize;

// Record index shown on 1-based grid row r (grid 17 shows page curListPage of the
// contact database). -1 for a row outside the grid.
long GridRecordIndex(int kind, long row, int curListPage);

// Whether a refill of grid `kind` (-1: every grid) is long enough to show the progress
// window: only the digital-contact grid is, when the contact page shown holds at least
// `threshold` used entries. Any other kind gives false.
bool GetShowPro_Main(const Codeplug& cp, int kind, long threshold, int curListPage);
// The threshold the main window uses.
constexpr long RefillProgressThreshold = 10000;

// Renders row r of grid `kind`. nullopt for the title row, a negative row or a row at or
// beyond the grid's row count (the caller then leaves the grid unchanged). A free entry
// gives a row of empty cells.
std::optional<GridRow> ShowRowByData(const Codeplug& cp, int kind, long row, int curListPage = 0);

// Title row: cell c gets text 10000 + k' * 100 + c (k' = 5 for kind 17); the last
// column's title stays empty.
std::vector<QString> ShowGridColTitle(int kind);
// The texts column `col` of grid `kind` shows from a fixed set, in the current language:
// every choice of a choice column (channel type, power, tones, call type, ...), for sizing
// the column. Empty for a column of names or numbers only.
std::vector<QString> GridColumnChoices(int kind, int col);
// Title of row r (column 0): numbers, "VFO A"/"VFO B", "VFO", "VFO1", page offsets.
QString ShowGridRowTitle(int kind, long row, int curListPage = 0);
// Entry title for editor captions and default names.
QString GetListRowTitle(int kind, long n, int page = 0);

// Where the main window remembers its list position.
struct ListPos {
    int CurListKind = 0;
    int CurListPage = 0;
    std::array<long, ListKindCount> ListRow{};
    std::array<long, ListKindCount> ListCol{};
};
void InitListPos(ListPos& pos);

// ---------------------------------------------------------------- value formatters
QString GetFreStr(double f);                                   // "#0.00000"
QString GetFMFreStr(double f);                                 // "#0.00"
QString GetAMFreStr(double f);                                 // "#0.00000"
QString GetTxFreStr(double rx, int dup, double offset);
QString GetTxFreStrByCHData(const CHData& c);
// Type 0 off (text 10050), 1 CTCSS (index 0..50 standard tone, 51 and above the custom
// tone in tenths of a hertz), 2 DCS ("D" + octal code + "N" or "I"), other types "".
QString GetToneStr(int type, int ctcssIndex, int dcsCode, int customCtcss);
QString GetOptionalSignalStr(int selector);
std::int16_t GetCorrectFreValue(const QString& text);
QString GetCorrectFreStr(int value);
QString GetDateTimeStr(int year, int month, int day, int hour, int minute, int second);
QString GetDurationStr(long seconds);
QString GetOneLineStr(const QString& text);
template <std::size_t N>
QString GetOneLineStr(const FixedText<N>& t) { return GetOneLineStr(t.raw()); }
QString GetWanderCCStr(int cc);
QString GetWanderSlotStr(int slot);
QString GetAutoRepFreqStr(double mhz);
// 0: text 39006 (off); 1..250: the offset of that entry; any other number "".
QString GetAutoRepFreqStrByNo(const Codeplug& cp, int number);

} // namespace velmo
