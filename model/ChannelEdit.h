#pragma once
// The channel editor's rules on its working copy, without widgets: loading a row or the
// default channel, the choice texts, the frequency, correction and custom-tone boxes,
// the enabling that follows the channel type, the reduced squelch list, the DMR mode,
// and the store with its duplicate checks and reference upkeep. The dialog
// (editors/ChannelEditor) only moves values between these and its controls.
#include "model/Band.h"
#include "model/Codeplug.h"
#include "model/RefRepair.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace velmo {

// ---------------------------------------------------------------- loading

struct ChannelLoad {
    CHData edit;               // the working copy
    QString name;              // what the name box shows
    bool nameEnabled = true;   // the name box (off on the VFO rows)
    bool settingsEnabled = true;   // every other control follows a non-empty name
};
// Row r (1-based; 4001 VFO A, 4002 VFO B), or the default channel when defaultMode.
// A free row starts from the default channel under a name unique among the channels;
// the VFO rows show their title when their name is empty. A row outside the list loads
// as a free row (and SaveChannel writes nothing there).
ChannelLoad LoadChannel(const Codeplug& cp, const CHData& defaultCH, long row, bool defaultMode);

// ---------------------------------------------------------------- choice texts

// The 1024 DCS rows: "D000N" .. "D777N", then "D000I" .. "D777I" (position = stored value).
const QStringList& DcsCodeTexts();
// The 52 CTCSS rows: the 51 tones, then "Define" (the custom tone).
const QStringList& CtcssChoiceTexts();
// "1.3k" .. "4.1k": the user scrambler frequencies (position = stored value).
QStringList ScramblerFrequencyTexts();
// Off, the eleven fixed scrambler frequencies, then the user row (language texts for
// the first and the last).
QStringList ScramblerTexts(const QString& offText, const QString& userText);
// The DMR mode, as the position of the editor's combo: 0 simplex, 1 repeater, 2 TDMA
// simplex; -1 for a combination the list has no row for. It is read from `simplex` and
// `TDMA`, the fields the radio receives; `set_tdma_item_en` only remembers the last
// choice (new channels hold 0 there while they are repeater channels). The CSV column
// of the mode writes and reads this same value.
int DmrModePosition(const CHData& ch);
// Sets `simplex` and `TDMA` for a mode and remembers it in `set_tdma_item_en`; another
// position only goes into `set_tdma_item_en`.
void SetDmrMode(CHData& ch, int position);

// ---------------------------------------------------------------- text boxes

// The three frequency boxes: receive and transmit in MHz, correction in hertz.
struct FreqBoxes {
    QString rx, tx, correction;
};
// Which boxes the user changed since they were last shown or checked.
struct FreqEdits {
    bool rx = false, tx = false, correction = false;
    bool any() const { return rx || tx || correction; }
};
// Checks the edited boxes and writes their fields: receive and transmit against the
// band limits on the 50 Hz raster, the offset direction and size from the two, the
// correction limited to -1270..1270 in steps of 10. A duplex channel loses talk-around.
// Boxes not edited keep their text and their fields, so a value an older file stored
// out of range stays until the user edits it. *warned is set when a frequency was
// outside every band (language text 2001). Returns what the boxes show afterwards.
FreqBoxes CheckFreqBoxes(CHData& ch, const FreqBoxes& boxes, const FreqEdits& edits, const BandState& band,
                         bool* warned = nullptr);
// What the boxes show for a record.
FreqBoxes ShowFreqBoxes(const CHData& ch);
// The custom CTCSS box: a number limited to 50.0..260.0 as "#0.0"; anything else 251.1.
QString Check_DefindCTCSS(const QString& text);
// The stored custom tone of a checked text: Hz * 10, rounded half to even.
Integer DefineCTCSSValue(const QString& checked);
QString ShowDefineCTCSS(Integer value);

// ---------------------------------------------------------------- dependent rules

// Control identities for the enabling rules: ComboBox1(i) is CtlCombo + i, the code
// combos ComboBox3(i) CtlCode + i, CheckBox1(i) CtlCheck + i.
constexpr int CtlCombo = 0;
constexpr int CtlCode = 100;
constexpr int CtlCheck = 200;
constexpr int CtlCustomTone = 300;
constexpr int CtlContact = 301;

struct TypeEnabling {
    std::vector<std::pair<int, bool>> enabled;   // in the order to apply
    bool resetBandwidth = false;                 // WN := 0 (the bandwidth combo shows row 0)
    bool resetSignal = false;                    // RPGA := 0 (the signal combo shows row 0)
};
// What a channel type enables and disables. signal is the optional-signal position
// after the reset, userScrambler whether the scrambler combo shows its user row,
// digiEmgKind 0 for basic encryption, 1 for AES; emgKey the AES key reference.
TypeEnabling EnableByChannelType(int type, int signal, bool userScrambler, int digiEmgKind, int emgKey,
                                 bool aprsRxOnAnalog);
// The signal ID combos (DTMF, 2-tone, 5-tone) for the optional-signal position.
std::vector<std::pair<int, bool>> EnableSignalIDs(int signal);
// The APRS rows for the report type.
std::vector<std::pair<int, bool>> EnableAprsReport(int reportType);

// Rows of the full squelch list (0-4) that the reduced list offers: carrier always;
// the tone row when the decoding side has a tone (the transmit tone when reverse);
// the signal row with a signal; all five with both.
std::vector<int> SquelchModeRows(bool reverse, int rxToneType, int txToneType, int signal);

// The TX-permit rows of a channel type: language keys, and the key of its label.
std::vector<int> TxPermitKeys(int type);
int TxPermitLabelKey(int type);

// Checking reverse clears talk-around and the other way round; a TX interrupt clears
// the duplicate call and the other way round.
void SetReverse(CHData& ch, bool on);
void SetTalkAround(CHData& ch, bool on);
void SetTxInterrupt(CHData& ch, int position);
void SetDuplicateCall(CHData& ch, bool on);

// ---------------------------------------------------------------- storing

enum class ChannelSaveResult {
    Saved,          // stored in use under its name
    Freed,          // an empty name on rows 1..4000: the channel became free
    Unchanged,      // an empty name on a VFO row: nothing written
    NameTaken,      // language text 99000
    ChannelTaken,   // language text 99013 (name-conflict mode)
};
// The language text that tells a refusal, 0 for the others.
int ChannelSaveMessage(ChannelSaveResult r);

// Stores the working copy on row r under the name typed (trailing blanks dropped), with
// the duplicate check of the name-conflict mode (sameName > 0 compares whole channels),
// then runs the channel reference upkeep. A refused save writes nothing.
// A contact reference that names no used talk group becomes the first used one (0
// when there is none); any other stays as the dialog left it.
ChannelSaveResult SaveChannel(Codeplug& cp, long row, const QString& nameText, CHData edit, int sameName,
                              const GridRedraw& redraw = {});
// The default channel: the working copy under the name typed (no check; empty allowed).
// Returns the new template; the caller writes Default.ini.
CHData StoreDefaultChannel(const Codeplug& cp, const QString& nameText, CHData edit);
// The talk group a contact reference falls back to: the first used one, else 0.
Long ResolveChannelContact(const Codeplug& cp, Long callId);

} // namespace velmo
