#pragma once
// Rules of the signalling and alarm dialogs (DTMF, DTMF special call, 5-tone with its
// tone standards, alarm), kept apart from the windows so that tests need no widgets.
// A dialog reads a record into a form (the values its controls show), lets the user
// change the form, and stores the form back through these functions. Showing never
// writes into the record.
#include "model/Codeplug.h"
#include "model/Pickers.h"
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace velmo {

// ================================================================ DTMF

constexpr int DtmfBoxCount = 20;        // boxes 0..15 encode codes, 16/17 PTT-ID start/end, 18 kill, 19 stun
constexpr int DtmfKillBox = 18;
constexpr int DtmfStunBox = 19;
constexpr int DtmfSpecialBoxLimit = 18; // the special call goes into boxes below this

// The six interval characters of rows 0..5 ("A", "B", "C", "D", "*", "#"), codes 10..15.
QChar DtmfInterChar(int row);

struct DtmfForm {
    int speedRow = 0;        // DTMFSpeed
    int interRow = 4;        // InterCode - 10
    int groupRow = 0;        // 0 none, else GroupCode - 9
    int ackRow = 0;          // UncodeAck
    int firstDigitRow = 0;   // EncodeDelay
    int pretimeRow = 0;      // DTMF_TM - 1
    int resetRow = 0;        // DTMF_DECTM
    int lapseRow = 0;        // DTMF_ENDTM - 1
    int pause = 0;           // DTMF_LOCKOUTTM: 0 off, else 5..reset
    int dCodeRow = 0;        // D_Code
    bool sideTone = false;
    bool pttId = false;
    QString selfId;          // digits only
    std::array<QString, DtmfBoxCount> codes;   // shown form ("*", "#")
};

// The record in the form; the record itself is not touched.
DtmfForm ShowDtmf(const DTMFData& d);
// The pause-time choices after the "off" row: 5 .. resetTime (none below 5).
QStringList DtmfPauseRows(int resetTime);
// The pause time after the auto reset time changed: kept while the new list offers it,
// else off.
int DtmfPauseAfterReset(int pause, int resetTime);
// OK's check: true when kill and stun are the same non-empty code (text 3001).
bool DtmfKillEqualsStun(const DtmfForm& f);
// Writes the form into the record. `shown` is the form as opened: a pause time the
// opening could not show (above the auto reset time) is stored as 0 only when the user
// touched neither the pause time nor the auto reset time.
void StoreDtmf(const DtmfForm& f, const DtmfForm& shown, const DTMFData& before, DTMFData& d);
// Appends "0" until the text holds 3 characters.
QString CompleteDtmfSelfId(const QString& text);
// Self ID changed (the box was left): codes of the special-call shapes with the current
// interval character get the new self ID. Boxes 0..17 only.
void DtmfApplySelfId(DtmfForm& f);
// Interval character changed to row `newRow`: codes that end with the self ID take it.
void DtmfApplyInterChar(DtmfForm& f, int newRow);
// The special call "ANI": the number completed to 3 digits, the interval character, the
// self ID as it stands.
QString ComposeDtmfSpecialCall(const QString& number, QChar interChar, const QString& selfId);

// ================================================================ 5-tone standards

constexpr int ToneStandardCount = 15;   // 0..14 fixed; 15 the user-defined standard
constexpr int UserToneStandard = 15;

QString ToneStandardName(int number);   // "" outside 0..14
QStringList ToneStandardNames();
// The number of the fixed standard with exactly this name, else 15 (user-defined).
int ToneStandardByName(const QString& name);
// The tone period of a name (the default tone length a standard proposes): 70 for any
// text that names no fixed standard.
int ToneStandardPeriod(const QString& name);

// The four labels of the tone table (OPTION 60085..60088).
struct ToneTableLabels {
    QString heading, period, digitA, digitE;
};
// The 21-line tone table text (CR LF after every line) of the standard named `name`;
// a name of no fixed standard gives the user-defined table from `userTones`.
QString ToneStandardTable(const QString& name, const ToneTableLabels& labels,
                          const std::array<Integer, 16>& userTones);
std::array<Integer, 16> UserTones(const Tone5Data& t);

// Tenths as "#.0": one decimal, no digit before the point when the integer part is 0.
QString FormatTenths(int tenths);
// The user-defined standard editor's number test: optional leading "-", digits, at most
// one ".", at least one digit.
bool IsPlainDecimal(const QString& text, double* value = nullptr);
// The range rule when a box is left: not a number or below 288.5 -> "288.5", above 3106
// -> "3106.0", else the text as typed.
QString NormaliseUserToneText(const QString& text);
// The stored tenths of a box's text (half to even); nothing for a text that is no number.
std::optional<Integer> UserToneTenths(const QString& text);

// ================================================================ 5-tone codes

// The code of an encode entry as its cell shows it: cut to ToneCount, or filled with the
// repeat digit "E" up to it.
QString Tone5CodeText(const Tone5Code& c);
// Committing the code editor: the repeat digit applied; Valid 1 when not empty.
void CommitTone5Code(Tone5Code& c, const QString& typed);
// The store step of an encode row: the code with the repeat digit, ToneCount its length,
// the standard (a stored 15 stays while the cell is untouched), the tone length (30..100,
// else 70) and the name.
void StoreTone5Row(Tone5Code& c, int toneSet, const QString& lengthText, const QString& name);

// The settings area's choice lists, in the dialog's order.
enum Tone5List {
    T5Standard,        // UncodeToneSet: the 15 names (a stored 15 gets a row of its own)
    T5Ack,             // UncodeAck
    T5ToneLength,      // UncodeToneLong 30..100
    T5Pretime,         // EncodeDelay 10..2550 ms
    T5ResetTime,       // UncodeResetTime 0..250
    T5EndTime,         // EndTM 10..2550 ms
    T5PauseTime,       // LockOutTM: off, 5..75
    T5FirstDelay,      // FirstDelay 10..2550 ms
    T5StopTime,        // StopTime 0..2550 ms
    T5StopCode,        // StopTimeCode: off, B, C, D, F
    T5DecodeTime,      // DecodeTime 0..2000 ms
    T5DelayAfterStop,  // FirstDelayAfterStop 0..2500 ms
    T5ListCount
};
// The rows of a list; `off` is the text of an "off" row, `user` the text of the
// user-defined standard's row (only offered when `withUser`).
QStringList Tone5ListRows(int list, const QString& off, const QString& user, bool withUser);
// The row that shows the stored value (the fallback row when none does).
int Tone5ListRow(const Tone5Data& t, int list);
void StoreTone5List(Tone5Data& t, int list, int row);
// The self ID box into UncodeTones2 and UncodeToneCount.
void StoreTone5SelfId(Tone5Data& t, const QString& text);

// A PTT-ID code's box as shown: the digits cut to ToneCount or filled with "E".
QString Tone5PttText(const Tone5Code& c);
// The PTT-ID code stored from its box, standard row and tone length.
void StoreTone5Ptt(Tone5Code& c, const QString& text, int toneSet, int toneLong);

// An information code: the function option's effect on the response list and the name.
struct Tone5OptionRule {
    int responses = 3;       // rows offered
    int forcedRow = -1;      // -1: the row chosen before stays (row 0 when not offered)
    bool responseEnabled = true;
    bool nameEnabled = true;
};
Tone5OptionRule Tone5InfoOptionRule(int option);
void StoreTone5InfoCode(Tone5InfoCode& c, int option, int response, const QString& digits, const QString& name);

// The information codes' check on OK: the texts (section OPTION) to show, in order;
// empty when OK may go on. 60350 stands alone; 60300 and 60301 may both appear.
std::vector<int> CheckTone5InfoCodes(const Tone5Data& t);

// The seven decode flags of the low byte; the store writes bits 7..15 as 0.
std::array<bool, 7> Tone5DecodeFlags(Integer v);
Integer Tone5DecodeFlagsValue(const std::array<bool, 7>& boxes);

// ================================================================ 2-tone

// The encode settings' choice lists.
enum Tone2List { T2FirstTone, T2SecondTone, T2LongTone, T2Gap, T2ResetTime, T2ListCount };
QStringList Tone2ListRows(int list);
int Tone2ListRow(const Tone2Data& t, int list);   // the fallback row for a value no row shows
void StoreTone2List(Tone2Data& t, int list, int row);
// Tones of the lists: above 3106 -> 3106, below 288 -> 288; shown "#0.0".
double ClampTone2(double v);
QString Tone2Text(double v);
// The decoder's own tones on OK: a number clamped to 280..3106 as its plain text, any
// other text "2000".
QString NormalizeDecodeToneText(const QString& text);
// Committing an encode cell (column 1 first tone, 2 second tone, 3 name): the record and
// the text the cell shows. Clearing the first tone frees the entry and its name.
QString CommitTone2Encode(Tone2Code& c, int column, const QString& text);
// Committing a decode cell (1 first tone, 2 second tone, 3 response row, 4 name); a second
// tone below 1 stays as typed and means none.
QString CommitTone2Decode(Tone2_DecodeData& c, int column, const QString& text, int responseRow = 0);


// The alarm's plain choice lists: the field a list edits, the value of its row 0 and its
// row count. A stored value no row shows selects row 0; it is kept unless the user picks
// another row.
struct AlarmChoice {
    const char* control;        // the designer name: "ComboBox1_3"
    Integer AlarmData::*field;
    int firstValue;
    int rows;
};
const std::vector<AlarmChoice>& AlarmChoices();
int AlarmChoiceRow(const AlarmData& a, const AlarmChoice& c);
void StoreAlarmChoice(AlarmData& a, const AlarmData& loaded, const AlarmChoice& c, int row);
// The identification list of a signalling type (1 DTMF, 2 5-tone): the numbers of the
// encode entries in use; none for type 0.
QStringList AlarmIdRows(const Codeplug& cp, int toneType);
// The row showing number toneId + 1; row 0 when none does; -1 for an empty list.
int AlarmIdRow(const QStringList& rows, int toneId);
// OK's step for the fields without a control: names, city and message texts cut at a
// NUL and padded again; the ring kept when 0..3 and not cleared by a group or all call.
void FinishAlarm(AlarmData& a, const AlarmData& loaded, bool ringCleared);

// The call target's ID box: digits only, 0..16777215; the value the box text stores,
// nothing when it names no valid ID (the box then keeps the stored one).
std::optional<Long> AlarmTargetId(const QString& text);

} // namespace velmo
