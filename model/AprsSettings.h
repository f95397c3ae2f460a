#pragma once
// The APRS settings without widgets: the choice lists and the fields they store, the
// position in decimal degrees against its stored degrees/minutes/hundredths form, the
// altitude in feet or metres, the 56-character path over two fields, the digital report
// rows and the analog receive filter. The dialog shows an AprsForm and hands it back on
// OK; StoreAprsForm writes it into the record.
#include "model/Band.h"
#include "model/Codeplug.h"
#include "model/Pickers.h"
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace velmo::aprs {

constexpr int ReportRows = 8;
constexpr int FilterRows = 32;
constexpr int OptionCount = 9;
constexpr int PathChars = 56;
constexpr int PathHeadChars = 20;      // GateAdd; the rest goes to the path's second field
constexpr Long AllCallId = 16777215;   // the talk group that means all call
constexpr int RefusalFirstTalkGroup = 99130;

// A pick-only list of the dialog, by its designer index (ComboBox1(index)).
struct ChoiceList {
    int index;
    int label;         // language text of its label, 0 for none (the call-type column)
    const char* tag;   // quick-help tag
};
// Every list with a field of its own, in the order the dialog lays them out.
const std::vector<ChoiceList>& ChoiceLists();
QStringList ChoiceRows(int index);
// The stored value behind a list (before it is fitted to a row), and the store of a row.
int ChoiceValue(const AprsData& a, int index);
void StoreChoice(AprsData& a, int index, int row);
// A stored value shows its own row, or row 0 when the list has no such row.
int ShownRow(int value, int rowCount);

// The slot lists of the report rows.
QStringList SlotRows();
// The report-channel list: text 10320 (value 0), then the digital channels in use with
// VFO A and B (4001, 4002), by name with the channel number as value.
ComboModel ReportChannels(const Codeplug& cp);
// The value a stored report channel shows: itself when a row shows that channel, else 0.
int ReportChannelValue(const ComboModel& channels, const Codeplug& cp, Integer stored);

// ---------------------------------------------------------------- position and altitude

struct StoredCoordinate {
    Integer degree = 0, minutes = 0, hundredths = 0;
};
double CoordinateValue(Integer degree, Integer minutes, Integer hundredths);
QString CoordinateText(double v);   // "#0.00000"
// Focus loss of a coordinate box: not numeric -> "0.00000", above max -> max.
QString CoordinateEntry(const QString& text, double max);
// Decimal degrees to the stored form; 60.00 minutes carry into the next degree.
StoredCoordinate StoreCoordinate(double v);

// unit 0 feet, 1 metres. The record keeps feet.
QString AltitudeText(Long feet, int unit);
// Focus loss: below 0 -> 0, above 65535 ft or 19975 m -> the limit; empty counts as 0.
QString AltitudeEntry(const QString& text, int unit);
// The box after a change of unit: its number converted into the new unit.
QString AltitudeUnitChange(const QString& text, int newUnit);
Long AltitudeFeet(const QString& text, int unit);

// ---------------------------------------------------------------- path and talk groups

QString PathText(const AprsData& a);
void StorePath(AprsData& a, const QString& path);

// A report row's talk group: digits only, 0..16777215; empty counts as 0. Nothing for
// any other text (the box then keeps its previous text).
std::optional<Long> TalkGroupId(const QString& text);

// ---------------------------------------------------------------- receive filter

QStringList ReceiveRows();   // "Off", "On"
QStringList SsidRows();      // "0", "-1" .. "-15", "Off"
QString ReceiveText(const AprsRxFilter& f);
// "0", "-1" .. "-15", "Off" for 16; empty for any other value.
QString SsidText(Integer ssid);
// A row without a call sign receives nothing and has no SSID.
void NormaliseFilter(AprsRxFilter& f);
// Column 1 (receive) and 3 (SSID) open only on a row with a call sign; column 2 always.
bool FilterCellEditable(const AprsRxFilter& f, int column);
void StoreFilterCell(AprsRxFilter& f, int column, int row, const QString& callSign = QString());

// ---------------------------------------------------------------- the whole dialog

struct AprsForm {
    std::map<int, int> rows;   // ComboBox1(index) -> row
    int unit = 0;              // the altitude unit row
    QString freq, dest, source, path, table, icon, text, latitude, longitude, altitude;
    std::array<int, ReportRows> channel{};   // report channel values
    std::array<int, ReportRows> slot{};
    std::array<QString, ReportRows> talkGroup;
    std::array<AprsRxFilter, FilterRows> filters;
    std::array<Byte, OptionCount> options{};
};

Byte& OptionFlag(AprsData& a, int i);
Byte OptionFlag(const AprsData& a, int i);

// The record as the dialog shows it (filter rows normalised).
AprsForm LoadAprsForm(const Codeplug& cp, const AprsData& a, int highunit);
// Focus loss of the transmit frequency: the frequency checked against the transmit
// ranges; *warned when it was outside them.
QString CheckTxFreq(const QString& text, double current, const BandState& band, bool* warned);
// OK: writes every field of the form into a. Returns 0, or the refusal text key (the
// first report row has no talk group) with a unchanged.
int StoreAprsForm(AprsData& a, const AprsForm& f);

} // namespace velmo::aprs
