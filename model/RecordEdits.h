#pragma once
// Rules of the small record editors (radio IDs, analog address book, basic encryption
// codes, text messages, AES keys, auto-repeater offsets, FM and AM channels, roaming
// channels) on the codeplug, without widgets. The dialogs in editors/ move values between
// these and their controls.
#include "model/Band.h"
#include "model/Codeplug.h"
#include "model/RefRepair.h"
#include <QString>
#include <vector>

namespace velmo {

// ---------------------------------------------------------------- radio IDs

constexpr Long MaxDmrId = 16777215;

// The ID box after it loses the focus: "" for a text that is not a number, otherwise
// the number without leading zeros, clamped to 1..16777215.
QString CheckRadioIdBox(const QString& text);

struct PersonBoxes {
    QString id, name;
};
// What the boxes show for entry `index` (0-based): empty for a free entry.
PersonBoxes ShowPerson(const Codeplug& cp, long index);

enum class PersonSaveResult { Saved, Freed, NameTaken };
// Stores the boxes into row `row` (1-based), then runs the radio ID reference upkeep.
// An empty ID frees the entry and keeps its fields; a name another used entry has is
// refused (language text 99000) and nothing is written; an empty name becomes the
// default one. A used entry keeps its colour code (the dialog does not show it), an
// entry that becomes used gets 0.
PersonSaveResult SavePerson(Codeplug& cp, long row, const PersonBoxes& boxes, const GridRedraw& redraw = {});

// ---------------------------------------------------------------- analog address book

// The number box after it loses the focus: the digits as typed (leading zeros kept),
// "" for a text that is not a number.
QString CheckCBNumberBox(const QString& text);

struct CBBoxes {
    QString number, name;
};
// What the boxes show for entry `index` (0-based): empty for a free entry.
CBBoxes ShowCB(const Codeplug& cp, long index);

enum class CBSaveResult { Saved, Freed, NumberTaken, NameTaken };
// Stores the boxes into row `row` (1-based). An empty number frees the entry and keeps
// its fields. A number text (compared as text: "12" is not "012") or a name (the empty
// name included) that another used entry has is refused, the number first (language
// texts 99001 and 99000), and nothing is written.
CBSaveResult SaveCB(Codeplug& cp, long row, const CBBoxes& boxes);

// ---------------------------------------------------------------- basic encryption codes

// The code box after it loses the focus: four upper-case hexadecimal digits, "0000"
// for a box without digits, otherwise the value brought into 0001..FFFF.
QString Check_Encrypt(const QString& hexDigits);
// What the code box shows: the last four hexadecimal digits of the stored code.
QString ShowEncryptCode(const EMG_CodeData& e);
// The value of a checked code box.
Long EncryptCodeValue(const QString& checked);

// ---------------------------------------------------------------- text messages

constexpr int SmsBoxBytes = 100;

// The message box holds line breaks as LF; a stored message has CR LF.
// What the box shows: the text of a message in use, "" for a free one.
QString ShowSms(const SMSData& e);
// The box text cut to 100 bytes of the stored form (blanks trimmed when over), or the
// text as it is when it fits.
QString CutSmsBoxText(const QString& boxText);
// A stored text is empty when, without its CR LF pairs and blanks, nothing is left.
bool SmsTextIsEmpty(const QString& stored);
// The working copy after a save of the box text. A text is stored without trailing
// blanks and with one NUL, as a message in use with Code, Readed and Attr 0; an empty
// one takes the message out of use and keeps every other field. A stored message of
// more than 100 bytes that the user did not edit stays exactly as it was.
SMSData StoreSms(SMSData e, const QString& boxText, bool edited);

// ---------------------------------------------------------------- AES keys

constexpr int AesKeyDigits = 64;

// The key as the box shows it: the stored text trimmed of blanks on both sides.
QString ShowAesKey(const EMG_Code32Data& e);
// Whether another entry than `ownIndex` already holds the key number (1..255; 0 is off
// and never taken).
bool AesKeyNumberTaken(const Codeplug& cp, long ownIndex, int number);
// The working copy with the key typed: right-aligned behind "0" characters to 64
// digits, the count of typed digits, and the key number.
EMG_Code32Data StoreAesKey(EMG_Code32Data e, const QString& keyText, int keyNumber);

// ---------------------------------------------------------------- auto-repeater offsets

struct OffsetCheck {
    double value = 0;   // MHz, what is stored
    int message = 0;    // language text to show first, 0 for none
};
// The offset box on saving: its absolute value in MHz; below 0.00001 silently 0, below
// 0.001 0 with text 99023, above 90 90 with text 99024; a text that is not a number 0.
OffsetCheck CheckAutoRepOffset(const QString& text);
// What the box shows: "#0.00000".
QString ShowAutoRepOffset(double mhz);
// Stores the offset into row `row` (1-based) and clears the UHF and VHF auto-repeater
// settings that now name an empty entry.
void SaveAutoRepOffset(Codeplug& cp, long row, double mhz);

// ---------------------------------------------------------------- FM and AM channels
// Both lists hold 100 memory channels (rows 1..100) and their VFO (row 101).

constexpr long BroadcastVfoRow = 101;

// The FM band edges that the committed optional settings choose: 76.0 to 108.0 MHz with
// OptionalEx.FmBand not 0, else 87.5 to 108.0. Written into `band`, where the frequency
// checks read them.
void SetFmBandEdges(BandState& band, const Codeplug& cp);

struct BroadcastBoxes {
    QString freq;   // "#0.00" (FM) or "#0.00000" (AM); "" for a free entry
    int scan = 1;   // row of the scan choice: 0 "Delete", 1 "Add"
    QString name;   // AM only
};
// What the controls show for `row` of list ListFM or ListAM. A free entry shows an empty
// box, scan row 1 (row 0 on the VFO) and, on the AM list, an empty name; a stored scan
// value outside 0..1 shows row 0.
BroadcastBoxes ShowBroadcastChannel(const Codeplug& cp, int kind, long row);
// The frequency box after it loses the focus: "" for a text that is not a number, else the
// value brought into the list's band (*warned set when it was outside) in its form.
QString CheckBroadcastFreqBox(int kind, const QString& text, const BandState& band, bool* warned = nullptr);

// The controls on saving; a field whose control the user did not touch keeps its stored
// value, so a value an older file holds outside the band or the choices stays.
struct BroadcastSave {
    BroadcastBoxes boxes;   // the frequency box already checked
    bool freqEdited = false, scanEdited = false, nameEdited = false;
};
// Stores into `row` of ListFM or ListAM and then repairs the work-channel reference.
// An empty frequency frees a memory channel (its fields stay); on the VFO it writes nothing.
void SaveBroadcastChannel(Codeplug& cp, int kind, long row, const BroadcastSave& s);

// ---------------------------------------------------------------- roaming channels

// A row of the copy-from-channel list: "<name>|<channel number>", and the 0-based index of
// the channel it stands for.
struct ChannelChoice {
    QString text;
    long index = 0;
};
// Every used channel (VFO A and B included) whose transmit frequency text differs from its
// receive frequency text, in channel order.
std::vector<ChannelChoice> RoamingCopyChoices(const Codeplug& cp);

constexpr int RoamingCCFollow = 16;     // colour-code row of text 11912
constexpr int RoamingSlotFollow = 2;    // slot row of text 11912

struct RoamingBoxes {
    QString rx, tx, name;
    int cc = RoamingCCFollow;
    int slot = RoamingSlotFollow;
};
// What the controls show for entry `index` (0-based). A free entry shows empty frequency
// boxes, the default name and both choices on text 11912; a stored colour code above 16
// or slot above 2 shows row 0.
RoamingBoxes ShowRoamingChannel(const Codeplug& cp, long index);
// The boxes with the frequencies, colour code and slot of channel `channelIndex` (0-based);
// the name stays. A colour code or slot that its choice list has no row for leaves that
// choice as it was.
RoamingBoxes CopyChannelToRoaming(const Codeplug& cp, long channelIndex, RoamingBoxes b);

struct RoamingSave {
    RoamingBoxes boxes;
    // Controls the user did not touch keep the stored value (an older file's frequency
    // outside the bands or off the 50 Hz raster, its colour code or slot without a row).
    bool rxEdited = true, txEdited = true, nameEdited = true, ccEdited = true, slotEdited = true;
};
enum class RoamingSaveResult { Saved, Freed, RxNotNumber, TxNotNumber, NameTaken, SameFrequency };
struct RoamingSaveOutcome {
    RoamingSaveResult result = RoamingSaveResult::Saved;
    QString rx, tx;        // the frequency boxes after the band check
    bool warned = false;   // a frequency was outside the bands (text 2001)
};
// Stores the boxes into row `row` (1-based). All three boxes empty free the entry and keep
// its fields, and so do empty frequencies beside the generated name of a free entry. Otherwise, in this order: receive and transmit frequency must be numbers
// (texts 99122, 99123), the name must not be another used roaming channel's (99000); the
// receive frequency is checked against the receive limits and the transmit frequency
// against the transmit limits, a value outside them replaced by the stored one (or the
// nearest band edge); equal frequencies are refused (99124). A refusal writes nothing.
// No reference upkeep: roaming zones keep a freed entry as a member.
RoamingSaveOutcome SaveRoamingChannel(Codeplug& cp, long row, const RoamingSave& s, const BandState& band);

} // namespace velmo
