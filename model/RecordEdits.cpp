/*
 * Turns the text of the small record editors' boxes into codeplug entries and back. Each list has
 * a Show function that fills the boxes from an entry, Check functions that normalise a box when it
 * loses the focus, and a Save or Store function that writes checked boxes. Save functions take a
 * 1-based grid row, turn it into a 0-based index, and write nothing for a row outside the list. An
 * empty key box frees the entry by setting Valid to 0 and leaves its other fields as they are. A
 * clash of name or number returns a refusal before any field is written. The SMS and AES Store
 * functions work on a copy passed in and returned, while the other saves write the codeplug
 * directly, and several then run a reference upkeep routine.
 */
#include "model/RecordEdits.h"
#include "model/EditorFrame.h"
#include "model/FreqCodec.h"
#include "model/FixedText.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "model/TextCodec.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace velmo {

// ---------------------------------------------------------------- radio IDs

QString CheckRadioIdBox(const QString& text)
{
    // Any text that the ID check turns into nothing returns "" here, which the save reads as "free
    // the entry".
    const QString digits = CheckIDStr(text, 0);
    if (digits.isEmpty()) return {};
    Long n = 0;
    if (!ParseLongStrict(digits, n)) return {};
    // The number is clamped rather than refused. "00042" becomes "42", "0" becomes "1", and
    // "20000000" becomes "16777215".
    return QString::number(std::clamp<Long>(n, 1, MaxDmrId));
}

PersonBoxes ShowPerson(const Codeplug& cp, long index)
{
    if (index < 0 || index >= PersonCount) return {};
    const PersonData& p = cp.Persons[std::size_t(index)];
    // Valid below 1 counts as free, so a negative value read from a file also shows empty boxes.
    if (p.Valid < 1) return {};
    return {GetIDStr(p.Code), p.Name.str()};
}

PersonSaveResult SavePerson(Codeplug& cp, long row, const PersonBoxes& boxes, const GridRedraw& redraw)
{
    const long index = row - 1;
    if (index < 0 || index >= PersonCount) return PersonSaveResult::Freed;
    PersonData& p = cp.Persons[std::size_t(index)];
    // Valid is read before any write so the upkeep below can see whether the entry went from free
    // to used or the other way.
    const int prevValid = p.Valid;
    const QString id = RTrimNull(CheckRadioIdBox(boxes.id));
    PersonSaveResult result = PersonSaveResult::Freed;
    if (!id.isEmpty()) {
        QString name = RTrimNull(boxes.name);
        // Uniqueness is tested on the name as typed, before the default name fills an empty box. A
        // refusal returns before any field changes.
        if (!IsNameUnique(cp, index, ListRadioID, name)) return PersonSaveResult::NameTaken;
        if (name.isEmpty()) name = GetDefaultPersonName(cp, index);
        // The text holds only digits already clamped to 1..16777215, so the value fits a Long.
        p.Code = Long(id.toLongLong());
        // The dialog does not show the colour code: an entry that becomes used starts
        // from 0, a used one keeps its own (an older file's value outside 0..15 too).
        if (prevValid < 1) p.CC = 0;
        // Stored with one trailing NUL, as the analog address book and SMS texts are.
        p.Name = name + QChar(u'\0');
        p.Valid = 1;
        result = PersonSaveResult::Saved;
    } else {
        // Only Valid changes, so Code, Name and CC survive and show again if the entry is reused.
        p.Valid = 0;
    }
    // Runs on both the saved and the freed paths, with the 1-based row.
    UpdatePersonRef(cp, row, prevValid, redraw);
    return result;
}

// ---------------------------------------------------------------- analog address book

QString CheckCBNumberBox(const QString& text)
{
    // Blanks around the digits are dropped but leading zeros stay. " 012 " gives "012", "12a"
    // gives "", and an empty box passes the loop and gives "".
    const QString t = text.trimmed();
    for (QChar c : t)
        if (c < u'0' || c > u'9') return {};
    return t;
}

CBBoxes ShowCB(const Codeplug& cp, long index)
{
    if (index < 0 || index >= CBCount) return {};
    const CBData& c = cp.CBs[std::size_t(index)];
    if (c.Valid < 1) return {};
    return {GetCBCallIDStr(c.CallID, c.Num), c.CBName.str()};
}

CBSaveResult SaveCB(Codeplug& cp, long row, const CBBoxes& boxes)
{
    const long index = row - 1;
    if (index < 0 || index >= CBCount) return CBSaveResult::Freed;
    CBData& c = cp.CBs[std::size_t(index)];
    const QString number = RTrimNull(CheckCBNumberBox(boxes.number));
    if (number.isEmpty()) {
        c.Valid = 0;
        return CBSaveResult::Freed;
    }
    // The number is checked before the name, so a row clashing on both reports the number.
    if (!IsIDUnique(cp, index, ListAnalogAddressBook, number, 0)) return CBSaveResult::NumberTaken;
    const QString name = RTrimNull(boxes.name);
    if (!IsNameUnique(cp, index, ListAnalogAddressBook, name)) return CBSaveResult::NameTaken;
    // Num holds the count of digits typed. "0123" stores 4, which keeps leading zeros meaningful.
    c.Num = Integer(number.size());
    c.CallID = number + QChar(u'\0');
    c.CBName = name + QChar(u'\0');
    c.Valid = 1;
    return CBSaveResult::Saved;
}

// ---------------------------------------------------------------- basic encryption codes

Long EncryptCodeValue(const QString& checked)
{
    bool ok = false;
    // Hexadecimal parse. "00A1" gives 161, and text that does not parse gives 0.
    const uint v = checked.trimmed().toUInt(&ok, 16);
    return ok ? Long(v) : 0;
}

QString Check_Encrypt(const QString& hexDigits)
{
    const QString t = hexDigits.trimmed();
    bool ok = false;
    // More digits than a code holds count as above the range.
    const qulonglong v = t.size() > 8 ? 0x10000 : t.toULongLong(&ok, 16);
    // An empty or non-hex box of up to 8 characters shows "0000". A parsed 0 still clamps up, so
    // "0" gives "0001".
    if (t.size() <= 8 && !ok) return GetHexStr(0, 4);
    return GetHexStr(std::int32_t(std::clamp<qulonglong>(v, 1, 0xFFFF)), 4);
}

QString ShowEncryptCode(const EMG_CodeData& e) { return GetHexStr(e.Code_N, 4); }

// ---------------------------------------------------------------- text messages

namespace {
// Existing CR LF pairs are first folded to LF so they are not doubled. Then every LF becomes CR
// LF, so "a\r\nb\nc" becomes "a\r\nb\r\nc".
QString storedSms(const QString& box)
{
    QString t = box;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.replace(u'\n', QStringLiteral("\r\n"));
}
} // namespace

QString ShowSms(const SMSData& e)
{
    // Converts back to the LF form the box holds. A free message shows "".
    return e.Valid > 0 ? e.Context.str().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString();
}

QString CutSmsBoxText(const QString& boxText)
{
    const QString stored = storedSms(boxText);
    // The byte limit is measured on the stored form, where each line break costs two characters.
    const QString cut = ByteCutText(stored, SmsBoxBytes);
    // Text that fits comes back untouched, LF breaks and all.
    if (cut == stored) return boxText;
    QString t = cut;
    if (t.endsWith(u'\r')) t.chop(1);   // no half line break
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool SmsTextIsEmpty(const QString& stored)
{
    QString t = stored;
    t.remove(QStringLiteral("\r\n"));
    // Only blanks count as space here: a lone CR or LF is text.
    for (QChar c : t)
        if (c != u' ') return false;
    return true;
}

SMSData StoreSms(SMSData e, const QString& boxText, bool edited)
{
    // An untouched message already over 100 bytes is returned as is, so Code, Readed and Attr keep
    // their values as well.
    if (!edited && e.Valid > 0 && IsStrOverByteLen(e.Context.str(), SmsBoxBytes)) return e;
    const QString t = RTrimNull(storedSms(boxText));
    // A text of only blanks and line breaks frees the message and leaves the rest of the record
    // alone.
    if (SmsTextIsEmpty(t)) {
        e.Valid = 0;
        return e;
    }
    // A saved message always resets these three fields.
    e.Code = 0;
    e.Context = t + QChar(u'\0');
    e.Readed = 0;
    e.Attr = 0;
    e.Valid = 1;
    return e;
}

// ---------------------------------------------------------------- AES keys

QString ShowAesKey(const EMG_Code32Data& e) { return TrimNull(e.EMG_Key.raw()); }

bool AesKeyNumberTaken(const Codeplug& cp, long ownIndex, int number)
{
    // Zero and negative numbers mean no key number and can never clash.
    if (number <= 0) return false;
    // Every entry other than ownIndex is compared, whatever its other fields hold.
    for (std::size_t i = 0; i < cp.EMG_Code32s.size(); ++i)
        if (long(i) != ownIndex && cp.EMG_Code32s[i].key_id == number) return true;
    return false;
}

EMG_Code32Data StoreAesKey(EMG_Code32Data e, const QString& keyText, int keyNumber)
{
    // At most 64 characters are kept. "ABC" is stored as 61 '0' characters followed by "ABC", with
    // aes_key_num 3.
    const QString key = keyText.trimmed().left(AesKeyDigits);
    e.EMG_Key = QString(AesKeyDigits - key.size(), u'0') + key;
    // The key number is held to the Byte range before storing.
    e.key_id = Byte(std::clamp(keyNumber, 0, 255));
    e.aes_key_num = Byte(key.size());
    return e;
}

// ---------------------------------------------------------------- auto-repeater offsets

OffsetCheck CheckAutoRepOffset(const QString& text)
{
    bool ok = false;
    // The C locale makes '.' the decimal point whatever the system locale is.
    const double v = QLocale::c().toDouble(RTrimNull(text).trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return {};
    // The sign is dropped, so "-5" stores 5.
    const double x = std::fabs(v);
    // Values below 0.00001, such as 0.000001, become 0 with no message.
    if (x < 0.00001) return {};
    // Example: 0.0005 gives the value 0 and language text 99023.
    if (x < 0.001) return {0, 99023};
    if (x > 90) return {90, 99024};
    return {x, 0};
}

QString ShowAutoRepOffset(double mhz) { return GetFreStr(mhz); }

void SaveAutoRepOffset(Codeplug& cp, long row, double mhz)
{
    if (row < 1 || row > AutoRepFreqCount) return;
    cp.AutoRepFreqs[std::size_t(row - 1)] = mhz;
    // Runs after the store so the upkeep sees the new offset.
    UpdateAutoRepFreqRef(cp);
}

// ---------------------------------------------------------------- FM and AM channels

void SetFmBandEdges(BandState& band, const Codeplug& cp)
{
    band.FmBandLow = cp.OptionalEx.FmBand != 0 ? 76.0 : 87.5;
    band.FmBandHigh = 108.0;
}

BroadcastBoxes ShowBroadcastChannel(const Codeplug& cp, int kind, long row)
{
    BroadcastBoxes b;
    const long i = row - 1;
    // The VFO row starts from scan row 0; memory rows keep the default 1.
    if (row >= BroadcastVfoRow) b.scan = 0;
    // The bound depends on the list, so a row past the end returns the defaults.
    if (i < 0 || i >= (kind == ListAM ? AMCount : FMCount)) return b;
    auto show = [&b](const auto& e, QString freq) {
        if (e.Valid < 1) return;
        b.freq = std::move(freq);
        // A stored scan value outside 0..1 shows row 0.
        b.scan = e.Scan >= 0 && e.Scan <= 1 ? e.Scan : 0;
    };
    if (kind == ListAM) {
        const AMData& e = cp.AMDadas[std::size_t(i)];
        show(e, GetAMFreStr(e.RxFre));
        if (e.Valid >= 1) b.name = e.Name.str();   // a free entry starts with an empty name
    } else {
        const FMData& e = cp.FMDadas[std::size_t(i)];
        show(e, GetFMFreStr(e.RxFre));
    }
    return b;
}

QString CheckBroadcastFreqBox(int kind, const QString& text, const BandState& band, bool* warned)
{
    return kind == ListAM ? CheckAMFreStr(text, band, warned) : CheckFMFreStr(text, band, warned);
}

void SaveBroadcastChannel(Codeplug& cp, int kind, long row, const BroadcastSave& s)
{
    const long i = row - 1;
    if (i < 0 || i >= (kind == ListAM ? AMCount : FMCount)) return;
    auto store = [&](auto& e) {
        const QString f = RTrimNull(s.boxes.freq);
        if (f.isEmpty()) {
            if (row < BroadcastVfoRow) e.Valid = 0;   // the VFO cannot be taken out of use
            return;
        }
        const bool wasUsed = e.Valid >= 1;
        double v = 0;
        // The frequency is written only when edited or when the entry becomes used, and only if
        // the text parses. Otherwise RxFre keeps its stored value.
        if ((s.freqEdited || !wasUsed) && IsNumericText(f, &v)) e.RxFre = v;
        if (s.scanEdited || !wasUsed) e.Scan = Integer(s.boxes.scan);
        // Valid is set last, so the wasUsed test above sees the state before this save.
        if (!wasUsed) e.Valid = 1;
    };
    if (kind == ListAM) {
        AMData& e = cp.AMDadas[std::size_t(i)];
        // Captured before store() because store() may set Valid to 1. The name rule below needs
        // the earlier state.
        const bool wasUsed = e.Valid >= 1;
        store(e);
        if (e.Valid >= 1 && (s.nameEdited || !wasUsed)) e.Name = RTrimNull(s.boxes.name);   // blank-filled
        // Upkeep runs after every call with a valid row, including a freeing one.
        UpdateAMRef(cp);
    } else {
        store(cp.FMDadas[std::size_t(i)]);
        UpdateFMRef(cp);
    }
}

// ---------------------------------------------------------------- roaming channels

std::vector<ChannelChoice> RoamingCopyChoices(const Codeplug& cp)
{
    std::vector<ChannelChoice> out;
    for (long j = 0; j < ChannelCount; ++j) {
        const CHData& c = cp.ChannelDadas[std::size_t(j)];
        // Channels whose transmit text equals their receive text are skipped, so only channels
        // with a split frequency are offered.
        if (c.Valid != 1 || GetTxFreStrByCHData(c) == GetFreStr(c.RX_Fre)) continue;
        // The number is the channel's place (4001, 4002 for the VFOs), not a stored field.
        out.push_back({c.Name.str() + u'|' + QString::number(j + 1), j});
    }
    return out;
}

RoamingBoxes ShowRoamingChannel(const Codeplug& cp, long index)
{
    RoamingBoxes b;
    if (index < 0 || index >= WanderCHCount) return b;
    const WanderCHData& e = cp.Wander_CHs[std::size_t(index)];
    if (e.Valid <= 0) {
        b.name = GetDefaultWanderCHName(cp, index);
        return b;
    }
    b.rx = GetFreStr(e.RX_Freq);
    b.tx = GetFreStr(e.TX_Freq);
    b.name = e.WCName.str();
    // CC and Slot are Bytes, so only the upper bound needs testing. A value above it shows row 0.
    b.cc = e.CC <= RoamingCCFollow ? e.CC : 0;
    b.slot = e.Slot <= RoamingSlotFollow ? e.Slot : 0;
    return b;
}

RoamingBoxes CopyChannelToRoaming(const Codeplug& cp, long channelIndex, RoamingBoxes b)
{
    // A channel index outside the list leaves the boxes unchanged.
    if (channelIndex < 0 || channelIndex >= ChannelCount) return b;
    const CHData& c = cp.ChannelDadas[std::size_t(channelIndex)];
    b.rx = GetFreStr(c.RX_Fre);
    b.tx = GetTxFreStrByCHData(c);
    // CHData's CC and Slot are signed, so both bounds are tested. A value without a row keeps the
    // box's earlier choice.
    if (c.CC >= 0 && c.CC <= RoamingCCFollow) b.cc = c.CC;
    if (c.Slot >= 0 && c.Slot <= RoamingSlotFollow) b.slot = c.Slot;
    return b;
}

RoamingSaveOutcome SaveRoamingChannel(Codeplug& cp, long row, const RoamingSave& s, const BandState& band)
{
    RoamingSaveOutcome out;
    const long index = row - 1;
    if (index < 0 || index >= WanderCHCount) return out;
    // All work happens on a copy. Only the free and save paths write it back, so every refusal
    // leaves the codeplug unchanged.
    WanderCHData w = cp.Wander_CHs[std::size_t(index)];
    const QString rx = RTrimNull(s.boxes.rx), tx = RTrimNull(s.boxes.tx), name = RTrimNull(s.boxes.name);
    // The outcome starts with the raw box texts. The band check below replaces them only for boxes
    // it examines.
    out.rx = s.boxes.rx;
    out.tx = s.boxes.tx;
    // A free entry shown with no frequency and its generated name (Previous and Next
    // walking over free rows) stays free: nothing in it was entered by the user.
    const bool nothingEntered = w.Valid <= 0 && rx.isEmpty() && tx.isEmpty() && name == GetDefaultWanderCHName(cp, index);
    if ((rx.isEmpty() && tx.isEmpty() && name.isEmpty()) || nothingEntered) {
        w.Valid = 0;
        cp.Wander_CHs[std::size_t(index)] = w;
        out.result = RoamingSaveResult::Freed;
        return out;
    }
    double rxValue = 0, txValue = 0;
    // The numeric tests run on the raw text before the band check, receive first.
    if (!IsNumericText(rx, &rxValue)) {
        out.result = RoamingSaveResult::RxNotNumber;
        return out;
    }
    if (!IsNumericText(tx, &txValue)) {
        out.result = RoamingSaveResult::TxNotNumber;
        return out;
    }
    if (!IsNameUnique(cp, index, ListRoamingChannel, name)) {
        out.result = RoamingSaveResult::NameTaken;
        return out;
    }
    const bool wasUsed = w.Valid > 0;
    // A box the user did not touch holds the stored value, which is kept as it is. The
    // transmit frequency is held to the transmit limits: the radio cannot send outside them.
    auto check = [&](bool edited, const QString& text, double stored, int rxFlag, QString& shown, double& value) {
        if (!edited && wasUsed) {
            value = stored;
            return;
        }
        bool warned = false;
        shown = CheckFreStr(text, stored, rxFlag, band, &warned);
        out.warned |= warned;
        // The boxes now show the checked text, and the value is parsed back from that shown text.
        IsNumericText(shown, &value);
    };
    check(s.rxEdited, rx, w.RX_Freq, 1, out.rx, rxValue);
    check(s.txEdited, tx, w.TX_Freq, 0, out.tx, txValue);
    // Compared after the band check, so two typed values brought to the same limit are refused as
    // well.
    if (rxValue == txValue) {
        out.result = RoamingSaveResult::SameFrequency;
        return out;
    }
    if (s.nameEdited || !wasUsed) w.WCName = name;   // blank-filled, no NUL
    w.Valid = 1;
    w.RX_Freq = rxValue;
    w.TX_Freq = txValue;
    // Colour code and slot are held to their choice lists before being narrowed to a Byte.
    if (s.ccEdited || !wasUsed) w.CC = Byte(std::clamp(s.boxes.cc, 0, RoamingCCFollow));
    if (s.slotEdited || !wasUsed) w.Slot = Byte(std::clamp(s.boxes.slot, 0, RoamingSlotFollow));
    cp.Wander_CHs[std::size_t(index)] = w;
    out.result = RoamingSaveResult::Saved;
    return out;
}

} // namespace velmo
