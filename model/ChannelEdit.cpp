/*
 * Holds the rules behind the channel editor: loading a channel or the default channel into an
 * editable copy, the texts of its pick lists, deriving the duplex direction and offset from the
 * frequency boxes, which controls each channel type enables, pairs of flags that exclude each
 * other, and saving with name or channel uniqueness checks. Editing works on a CHData copy from
 * LoadChannel. Only SaveChannel writes into cp.ChannelDadas, and it then calls UpdateCHRef. The
 * enabling functions return (control id, on) pairs, in order, for the caller to apply.
 */
#include "model/ChannelEdit.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "model/TextCodec.h"
#include <cmath>

namespace velmo {

// ---------------------------------------------------------------- loading

ChannelLoad LoadChannel(const Codeplug& cp, const CHData& defaultCH, long row, bool defaultMode)
{
    // In default mode the copy is defaultCH. Otherwise it is the stored slot, or defaultCH forced
    // invalid when the row is outside 1..ChannelCount. Any copy with Valid 0 or less is then
    // replaced by GetDefaultCH for the row.
    ChannelLoad l;
    const bool inList = row >= 1 && row <= ChannelCount;
    l.edit = defaultMode || !inList ? defaultCH : cp.ChannelDadas[std::size_t(row - 1)];
    if (!defaultMode && !inList) l.edit.Valid = 0;
    if (l.edit.Valid <= 0) l.edit = GetDefaultCH(cp, defaultCH, row);
    l.name = l.edit.Name.str();
    if (!defaultMode) {
        // Rows above MemoryChannelCount have the name box disabled and borrow the list row title
        // when their name is empty. Any row still without a name falls back to GetDefaultCHName
        // for index row-1.
        l.nameEnabled = row <= MemoryChannelCount;
        if (!l.nameEnabled && l.name.isEmpty()) l.name = GetListRowTitle(ListChannel, row);
        if (l.name.isEmpty()) l.name = GetDefaultCHName(cp, row - 1);
    }
    // Settings are enabled only once some name was found.
    l.settingsEnabled = !l.name.isEmpty();
    return l;
}

// ---------------------------------------------------------------- choice texts

const QStringList& DcsCodeTexts()
{
    // 1024 rows: 512 with suffix "N" followed by 512 with "I", so row i+512 is the "I" form of row
    // i.
    static const QStringList rows = [] {
        QStringList r;
        r.reserve(1024);
        for (const char* suffix : {"N", "I"})
            for (int i = 0; i < 512; ++i) r << QLatin1Char('D') + GetOctStr(i, 3) + QLatin1String(suffix);
        return r;
    }();
    return rows;
}

const QStringList& CtcssChoiceTexts()
{
    // 52 rows: the 51 tones, then "Define" at row 51.
    static const QStringList rows = [] {
        QStringList r;
        for (const QString& t : CTCSSList()) r << t;
        r << QStringLiteral("Define");
        return r;
    }();
    return rows;
}

namespace {
// Tenths to kHz text: 33 gives "3.3k".
QString kiloText(int tenths) { return QString::number(tenths / 10.0) + QLatin1Char('k'); }
} // namespace

// 29 rows, from "1.3k" to "4.1k".
QStringList ScramblerFrequencyTexts()
{
    QStringList r;
    for (int l = 13; l <= 41; ++l) r << kiloText(l);
    return r;
}

// 13 rows: offText, then 3.3k down to 2.5k (9 rows), then the two fixed texts, then userText at
// row 12.
QStringList ScramblerTexts(const QString& offText, const QString& userText)
{
    QStringList r{offText};
    for (int h = 0; h <= 8; ++h) r << kiloText(33 - h);
    r << QStringLiteral("4.095k") << QStringLiteral("3.458k") << userText;
    return r;
}

// TDMA 1 gives position 2 whatever the simplex value. With TDMA 0, simplex 1 gives 0 and simplex 0
// gives 1. Any other combination gives -1.
int DmrModePosition(const CHData& ch)
{
    if (ch.TDMA == 1) return 2;
    if (ch.TDMA == 0 && ch.simplex == 1) return 0;
    if (ch.TDMA == 0 && ch.simplex == 0) return 1;
    return -1;
}

// set_tdma_item_en records the position as given. Only positions 0–2 change simplex and TDMA, and
// position 2 also sets simplex to 1.
void SetDmrMode(CHData& ch, int position)
{
    ch.set_tdma_item_en = Byte(position);
    switch (position) {
    case 0: ch.simplex = 1; ch.TDMA = 0; break;
    case 1: ch.simplex = 0; ch.TDMA = 0; break;
    case 2: ch.simplex = 1; ch.TDMA = 1; break;
    default: break;
    }
}

// ---------------------------------------------------------------- text boxes

FreqBoxes ShowFreqBoxes(const CHData& ch)
{
    return {GetFreStr(ch.RX_Fre), GetTxFreStr(ch.RX_Fre, ch.Dup, ch.Offset_Fre), GetCorrectFreStr(ch.Offset_Fre_Ex)};
}

// Only edited boxes are rechecked. The offset is recomputed when either frequency changes, and
// RX_Fre is updated first so the comparison uses the new receive value. Example: rx 145.000 and tx
// 145.600 give Dup 1 with offset 0.6; tx 144.400 gives Dup 2. An unreadable transmit box falls
// back to rx, which gives offset 0 and Dup 0. Any duplex setting turns talk-around off. *warned is
// only ever set to true, never cleared.
FreqBoxes CheckFreqBoxes(CHData& ch, const FreqBoxes& boxes, const FreqEdits& edits, const BandState& band,
                         bool* warned)
{
    FreqBoxes out = boxes;
    bool w = false;
    if (edits.rx) {
        out.rx = CheckFreStr(boxes.rx, ch.RX_Fre, 1, band, &w);
        IsNumericText(out.rx, &ch.RX_Fre);
    }
    if (edits.rx || edits.tx) {
        double tx = 0;
        if (edits.tx) out.tx = CheckFreStr(boxes.tx, 0, 0, band, &w);
        if (!IsNumericText(out.tx, &tx)) tx = ch.RX_Fre;
        // The offset is taken from the texts the boxes show, so 5 MHz is 5 and not
        // 4.99999999 from a binary subtraction.
        const double offset = std::round(std::abs(tx - ch.RX_Fre) * 100000.0) / 100000.0;
        if (offset == 0) {
            ch.Dup = 0;
            ch.Offset_Fre = 0;
        } else {
            ch.Dup = tx > ch.RX_Fre ? 1 : 2;
            ch.Offset_Fre = offset;
        }
        if (ch.Dup > 0) ch.TalkAround = 0;
    }
    if (edits.correction) {
        out.correction = CheckCorrectFreStr(boxes.correction, 0);
        ch.Offset_Fre_Ex = GetCorrectFreValue(out.correction);
    }
    if (warned && w) *warned = true;
    return out;
}

// Unreadable text gives "251.1". Readable text is clamped to 50–260 with one decimal, so "45"
// gives "50.0".
QString Check_DefindCTCSS(const QString& text)
{
    double v = 0;
    if (!IsNumericText(text, &v)) return QStringLiteral("251.1");
    return FormatFixed(std::clamp(v, 50.0, 260.0), 1);
}

// Stored in tenths of a hertz step: "123.4" gives 1234. ShowDefineCTCSS reverses this.
Integer DefineCTCSSValue(const QString& checked)
{
    double v = 0;
    IsNumericText(checked, &v);
    return Integer(std::nearbyint(v * 10));
}

QString ShowDefineCTCSS(Integer value) { return FormatFixed(value / 10.0, 1); }

// ---------------------------------------------------------------- dependent rules

std::vector<std::pair<int, bool>> EnableSignalIDs(int signal)
{
    // Combos 10, 11 and 12 are each enabled only for signal 1, 2 and 3 respectively.
    return {{CtlCombo + 10, signal == 1}, {CtlCombo + 11, signal == 2}, {CtlCombo + 12, signal == 3}};
}

// Report type 1 enables combo 21. Type 2 enables combos 22 and 24.
std::vector<std::pair<int, bool>> EnableAprsReport(int reportType)
{
    return {{CtlCombo + 21, reportType == 1}, {CtlCombo + 22, reportType == 2}, {CtlCombo + 24, reportType == 2}};
}

// Types outside 0–3 get only the always-on entries and the APRS receive check. Some ids, such as
// combos 18 and 19, appear first as on and again below, and the list keeps both pairs in order.
TypeEnabling EnableByChannelType(int type, int signal, bool userScrambler, int digiEmgKind, int emgKey,
                                 bool aprsRxOnAnalog)
{
    TypeEnabling r;
    auto set = [&](std::initializer_list<int> ids, bool on) {
        for (int id : ids) r.enabled.emplace_back(id, on);
    };
    // Always on, whatever the type.
    set({CtlCheck + 5, CtlCheck + 7, CtlCheck + 11, CtlCombo + 34, CtlCombo + 18, CtlCombo + 19}, true);
    if (type >= 0 && type <= 3) {
        const bool analog = type == 0, digital = type == 1;
        // Types 2 and 3 clear the signal, so every entry below that depends on `signal` comes out
        // off.
        if (type >= 2) {
            r.resetSignal = true;
            signal = 0;
        }
        r.resetBandwidth = !analog;
        set({CtlCombo + 3, CtlCombo + 4, CtlCode + 0, CtlCode + 1, CtlCode + 2, CtlCode + 3, CtlCode + 4, CtlCustomTone},
            !digital);
        set({CtlCombo + 35, CtlCombo + 36}, !digital && signal == 3);
        set({CtlContact, CtlCombo + 6, CtlCombo + 14, CtlCombo + 15, CtlCombo + 17, CtlCombo + 28, CtlCheck + 13,
             CtlCheck + 2, CtlCheck + 3, CtlCheck + 6, CtlCheck + 9},
            !analog);
        // Encryption: the digital types offer the kind the radio uses.
        const bool basic = !analog && digiEmgKind == 0, aes = !analog && digiEmgKind == 1;
        // On a digital type whose encryption kind is neither 0 nor 1, combos 18, 31 and 19 get no
        // further entry, leaving only the always-on pairs for 18 and 19.
        if (analog || digiEmgKind == 0 || digiEmgKind == 1) {
            set({CtlCombo + 18, CtlCombo + 31}, basic);
            set({CtlCombo + 19}, aes);
        }
        set({CtlCombo + 32, CtlCombo + 33}, aes && emgKey > 0);
        set({CtlCombo + 8}, !digital);
        set({CtlCombo + 9, CtlCombo + 13, CtlCombo + 20, CtlCombo + 2}, analog);
        if (analog) {
            for (auto p : EnableSignalIDs(signal)) r.enabled.push_back(p);
        } else {
            set({CtlCombo + 10, CtlCombo + 11, CtlCombo + 12}, false);
        }
        // The scrambler controls are for types 0 and 2 only. The user-frequency combo also needs
        // userScrambler.
        const bool scrambler = type == 0 || type == 2;
        set({CtlCheck + 1, CtlCheck + 12, CtlCombo + 27}, scrambler);
        set({CtlCombo + 26}, scrambler && userScrambler);
    }
    set({CtlCheck + 4}, aprsRxOnAnalog || type != 0);
    return r;
}

// A reversed channel judges by its transmit tone. With a tone and a signal the rows are 0–4, a
// tone alone gives 0 and 1, a signal alone gives 0 and 2, and neither gives just 0.
std::vector<int> SquelchModeRows(bool reverse, int rxToneType, int txToneType, int signal)
{
    const int tone = reverse ? txToneType : rxToneType;
    std::vector<int> rows{0};
    if (tone != 0) {
        if (signal > 0) rows.insert(rows.end(), {1, 2, 3, 4});
        else rows.push_back(1);
    } else if (signal > 0) {
        rows.push_back(2);
    }
    return rows;
}

std::vector<int> TxPermitKeys(int type)
{
    // Odd types get the four-entry list; -1 % 2 is -1, so negative odd types also land here.
    if (type % 2 != 0) return {20082, 20083, 20084, 20088};
    return {20050, 20066, 20067};
}

int TxPermitLabelKey(int type) { return type % 2 != 0 ? 20081 : 20027; }

// Reverse and talk-around exclude each other: turning one on clears the other.
void SetReverse(CHData& ch, bool on)
{
    ch.Invert = on ? 1 : 0;
    if (on) ch.TalkAround = 0;
}

void SetTalkAround(CHData& ch, bool on)
{
    ch.TalkAround = on ? 1 : 0;
    if (on) ch.Invert = 0;
}

// Any non-zero interrupt position clears duplicate call, and SetDuplicateCall does the reverse.
void SetTxInterrupt(CHData& ch, int position)
{
    ch.tx_int = Byte(position);
    if (position != 0) ch.dup_call = 0;
}

void SetDuplicateCall(CHData& ch, bool on)
{
    ch.dup_call = on ? 1 : 0;
    if (on) ch.tx_int = 0;
}

// ---------------------------------------------------------------- storing

int ChannelSaveMessage(ChannelSaveResult r)
{
    // Message keys for the two refusals. Every other result needs no message and gives 0.
    switch (r) {
    case ChannelSaveResult::NameTaken: return 99000;
    case ChannelSaveResult::ChannelTaken: return 99013;
    default: return 0;
    }
}

Long ResolveChannelContact(const Codeplug& cp, Long callId)
{
    // A call ID that names a contact is kept. Otherwise the ID becomes GetContactIndexByName's
    // result for an empty name.
    if (!GetContactName(cp, callId).isEmpty()) return callId;
    return Long(GetContactIndexByName(cp, QString(), 0, true, -1, -1));
}

// With sameName 0 or less, the name must be unique in the channel list; otherwise IsCHUnique must
// pass for the name and settings. Both refusals return before anything is written. An empty name
// frees memory rows only; rows above MemoryChannelCount keep their data.
ChannelSaveResult SaveChannel(Codeplug& cp, long row, const QString& nameText, CHData edit, int sameName,
                              const GridRedraw& redraw)
{
    if (row < 1 || row > ChannelCount) return ChannelSaveResult::Unchanged;
    const long index = row - 1;
    CHData& stored = cp.ChannelDadas[std::size_t(index)];
    // Captured before the slot is overwritten, so UpdateCHRef sees the previous Valid state.
    const int old = stored.Valid;
    const QString name = RTrimNull(nameText);
    ChannelSaveResult result = ChannelSaveResult::Unchanged;
    if (!name.isEmpty()) {
        if (sameName <= 0) {
            if (!IsNameUnique(cp, index, ListChannel, name)) return ChannelSaveResult::NameTaken;
        } else if (!IsCHUnique(cp, index, name, edit)) {
            return ChannelSaveResult::ChannelTaken;
        }
        edit.Call_ID = ResolveChannelContact(cp, edit.Call_ID);
        // The name is stored with a trailing null character added.
        edit.Name = name + QChar(u'\0');
        edit.Valid = 1;
        stored = edit;
        result = ChannelSaveResult::Saved;
    } else if (row <= MemoryChannelCount) {
        stored.Valid = 0;
        result = ChannelSaveResult::Freed;
    }
    UpdateCHRef(cp, row, old, redraw);
    return result;
}

// The default channel is returned to the caller, not written into cp, and no uniqueness check
// applies.
CHData StoreDefaultChannel(const Codeplug& cp, const QString& nameText, CHData edit)
{
    edit.Name = RTrimNull(nameText) + QChar(u'\0');
    edit.Call_ID = ResolveChannelContact(cp, edit.Call_ID);
    return edit;
}

} // namespace velmo
