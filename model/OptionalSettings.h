#pragma once
// The optional-settings dialog without its widgets: one table of its controls (caption,
// kind, choice source, settings field, enable rule, store rule), the working copy it edits,
// and the loader and store that walk the table. The few rules that go beyond a plain store
// are named functions beside it. The window in settings/ builds its widgets from the table
// and calls these functions; tests call them without widgets.
#include "model/Band.h"
#include "model/Codeplug.h"
#include "model/Pickers.h"
#include "platform/Tone.h"
#include <QString>
#include <array>
#include <vector>

namespace velmo::opt {

constexpr int ListCount = 189;   // the choice lists ComboBox1(0) to ComboBox1(188)
constexpr int PageCount = 16;
constexpr int CharBoxCount = 28;   // two power-on lines of 14 one-character boxes
constexpr int FreqBoxCount = 8;    // VFO-scan ranges (0-3) and auto-repeater ranges (4-7)
constexpr int ToneBoxCount = 15;   // three alert-tone groups of five steps

// ---------------------------------------------------------------- the working copy

// What the dialog edits. Everything, the four talker-alias bytes and the FM band
// included, reaches the codeplug only through CommitOptional (OK); Cancel drops it.
struct OptWork {
    OptionData option;
    OptionalExData ex;
    ToneTipData tones;
    TalkAliasData alias;          // only WxAlarm, RepMode, SpkMode and GpsAntMode are edited
    FixedText<32> gps;            // GpsExampleText
};

OptWork TakeOptWork(const Codeplug& cp);
// Writes the working copy back. A changed FM band also sets the FM band edges and moves
// used FM channels outside the new edges to the lower edge.
void CommitOptional(Codeplug& cp, BandState& band, const OptWork& w);
// The band edges of FM band choice `fmBand` (0: 87.5-108 MHz, other: 76-108 MHz), and
// every used FM entry (the VFO included) outside them moved to the lower edge.
void ApplyFmBand(Codeplug& cp, BandState& band, int fmBand);

// What decides the rows and the visible controls besides the codeplug.
struct OptEnv {
    std::array<quint8, 100> InitExt{};
    int BandMode = 0;
    bool EditionFlag = false;
    QString EditionText;
};

// ---------------------------------------------------------------- the table

enum class Kind : quint8 { List, CharLine, Password, Freq, ToneGroup, GpsText, AmPanel };
enum class Src : quint8 {
    None,        // text controls
    RowText,     // the rows its row text describes
    Zones,       // used zones, value the zone index
    PriZones,    // off (0), then used zones, value zone index + 1
    FM, AM,      // numbers of the used channels, value channel index
    RomaZones,   // used roaming zones, value the roaming-zone index
    AutoRep,     // off (0), then the offsets with a text, value entry index + 1
    StartCh,     // "VFO" (0), then the used member channels of the start-up zone, value position
    KeysS, KeysA, KeysL, KeysF1, KeysF2,   // key functions, value the fixed function code
    Language,    // by the edition
    AmFm,        // two rows, or four with the AM receiver
    Empty,
};
// How a row's stored value follows from its position (where the source gives none).
enum class Rule : quint8 { None, Index, IndexPlus1, Number, Value, Bit };
enum class Target : quint8 { None, Option, Ex, Alias };
enum class Width : quint8 { I16, U8, Bit };
struct Field {
    Target target = Target::None;
    quint16 offset = 0;
    Width width = Width::U8;
    quint8 bit = 0;
};
// Named enable rules (see OptListEnabled).
enum class Enable : quint8 { Always, VfoMem, FmOn, FmChannel, AmPanel, AmChannel, LongKey, PushLong, StartUp };
// Named visibility rules (see OptVisible).
enum class Show : quint8 { Always, Hidden, Gps, Bluetooth, RecordNote, RecordDelay, Am, RepeaterMode };

struct OptControl {
    Kind kind;
    int index;          // list number, line, frequency box, tone group
    int page;           // tab 0-15; -1 outside the pages
    int left, top;      // twips on the page, or in the AM panel; order and column of the layout
    const char* tag;    // quick-help key
    Src src;
    const char* rowText;   // Src::RowText rows (see the notation in OptionalSettings.cpp)
    Field field;
    Rule rule;
    Enable enable;
    Show show;
    int captionKey() const;   // language key (section OTHER) of its label or frame; 0 none
};

// Every control in layout order: page by page, top to bottom.
const std::vector<OptControl>& OptControls();
const OptControl* FindOptList(int list);
int OptListLabelKey(int list);   // 30120 + i, 39020 + i or 390823 + i
constexpr int OptTabKey(int page) { return 39400 + page; }
constexpr int OptGpsTextKey = 39416;
// Every language key the dialog's captions and rows use (for the language-file check).
std::vector<int> OptLanguageKeys();

// ---------------------------------------------------------------- key functions

// Stored key-function codes are fixed: 0 off, 1-6 functions 1-6, 7-45 functions 8-46,
// 46-47 and 48-55 the ten functions without a number. Text key of code, 0 for none.
int KeyCodeTextKey(int code);
int GetKeyFuncLangKey(int function);   // 0 for function 7
constexpr int KeyCodeCount = 56;
// The English help sentence of a key function by the name the key list shows; empty for
// a name without one.
QString KeyFuncHelp(const QString& name);
bool IsKeyList(int list);

// ---------------------------------------------------------------- lists

struct OptLists {
    std::array<ComboModel, ListCount> list;
    ComboModel master;   // ComboBox3: every key function with a text, value its code
    std::array<bool, ListCount> kept{};   // the list carries a row for a value it cannot offer
};

// Fills every list (nothing selected).
void InitOptChoiceLists(OptLists& l, const Codeplug& cp, const OptEnv& env);
// Selects the row of every stored value; fills the start-up channel lists for the start-up
// zones. A value no row offers gets a row of its own at the end, so it stays as it is
// unless the user picks another row. Nothing is written.
void ShowOptionData(OptLists& l, const OptWork& w, const Codeplug& cp);
// The user picked `row` of `list`: stores its value and runs the list's rule. Returns the
// other lists whose rows or selection changed.
std::vector<int> ChooseOption(OptLists& l, OptWork& w, const Codeplug& cp, int list, int row);
// Leaving list 7 (AM/FM) or 149 (repeater mode) while the other one is not off sets the
// left list to off; returns the message then, else "". `repeaterShown`: list 149 visible.
QString LeaveOptionList(OptLists& l, OptWork& w, const Codeplug& cp, int list, bool repeaterShown);

int ReadField(const OptWork& w, const Field& f);
void WriteField(OptWork& w, const Field& f, int value);

bool OptVisible(Show s, const OptEnv& env);
// Whether a list is enabled; the display mode's rule for the VFO/memory lists is
// SetVfoMemEnabled's, the default start-up channel's for the start-up lists SetStartChEnabled's.
bool OptListEnabled(int list, const OptWork& w);

// ---------------------------------------------------------------- text boxes

struct OptTexts {
    std::array<QString, CharBoxCount> chars;
    QString password;
    std::array<QString, FreqBoxCount> freq;
    std::array<QString, ToneBoxCount> toneFreq, toneTime;
    QString gps;
    bool operator==(const OptTexts&) const = default;
};

OptTexts ShowOptionTexts(const OptWork& w);
// Alert-tone boxes: 0 or 300-3000 Hz; 0-200 ms in steps of 10.
QString NormToneFreq(const QString& text);
QString NormToneTime(const QString& text);
// A frequency typed for band b (0 UHF, 1 VHF) within the receive limits on the 50 Hz
// raster as "#0.00000"; `def` when the text is not a number.
QString CheckUFreData2(const QString& text, int band, float def, const BandState& bs);
// Focus left frequency box i: stores the checked value, orders the box's range (start
// above end swaps both) and updates `boxes`.
void LeaveFreqBox(OptWork& w, std::array<QString, FreqBoxCount>& boxes, int i, const BandState& bs);
// Normalises the tone boxes that differ from `shown` and stores them into the working copy
// (a box left as shown keeps its stored step, also one an older file holds out of range).
void GetToneTipFromText(OptWork& w, OptTexts& now, OptTexts& shown);
// OK's stores of the typed texts: a power-on line, the password and the GPS text are
// rebuilt only when their boxes differ from what was shown; frequency boxes that differ
// are checked as when the focus leaves them.
void StoreOptionTexts(OptWork& w, OptTexts& now, OptTexts& shown, const BandState& bs);
std::vector<tone::ToneStep> ToneGroupSteps(const OptWork& w, int group);

} // namespace velmo::opt
