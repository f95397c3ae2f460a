/*
 * Stages one CSV import before anything reaches the codeplug. ResetImportList fills one list of an
 * ImportStaging with blank records numbered from 1. SetImportDataByCell is then called once per
 * cell with the list, a 1-based record and a 1-based column. It trims the cell and writes it into
 * that record through a per-list table of setters, or through a custom setter for some lists.
 * Setters parse with IsCsvNumber and the rounding helpers, or match language texts from the
 * SetContext, and names of related entries stay as text in the Imp* wrappers beside the record.
 * The reset has to come first, because a record outside a list's current size refuses every cell.
 */
#include "csv/Staging.h"
#include "model/Band.h"
#include "model/ChannelEdit.h"
#include "model/Defaults.h"
#include "model/FixedText.h"
#include "model/FreqCodec.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "model/MemberEdits.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace velmo::csv {

// ---------------------------------------------------------------- reset

namespace {

// Brings the block to n entries and resets each one to the blank record, keeping only its MyFriend
// byte. ID and Code both become the 1-based position, so entry 0 gets 1 and entry n-1 gets n.
void resetContacts(std::vector<ContactData>& v, std::size_t n)
{
    // One reset record copied into the whole block; only ID and Code differ per entry.
    ContactData blank;
    // In the blank record each text field holds a single NUL character, not an empty string.
    const QString nul(QChar(0));
    blank.Name = nul;
    blank.City = nul;
    blank.CallSign = nul;
    blank.Prov = nul;
    blank.Country = nul;
    blank.Remarks = nul;
    // The vector is reassigned only when its size changes. Otherwise the loop overwrites entries
    // in place, which is how an existing MyFriend byte survives; after a reassign it comes from
    // the blank record.
    if (v.size() != n) v.assign(n, blank);
    for (std::size_t i = 0; i < n; ++i) {
        ContactData& c = v[i];
        const Byte friendMark = c.MyFriend;   // untouched by the reset
        c = blank;
        c.MyFriend = friendMark;
        c.ID = Long(i + 1);
        c.Code = Long(i + 1);
    }
}

} // namespace

// Prepares one staging list for a new import of that list. It sizes the list to the codeplug's
// capacity for that kind, numbers the records from 1 and fills member index arrays with -1. All
// other lists keep their contents, and an unknown list number does nothing.
void ResetImportList(ImportStaging& s, const Workspace& ws, int list)
{
    switch (list) {
    case CSVChannel: {
        // resize keeps existing entries, but the loop below overwrites every field that matters,
        // so only the size counts here.
        s.channels.resize(ChannelCount);
        // Every entry gets the same default name, unique among the codeplug's channels.
        const CHData base = GetDefaultCH(ws, 1);
        for (long i = 0; i < ChannelCount; ++i) {
            ImpChannel& c = s.channels[std::size_t(i)];
            c.ch = base;
            c.ch.ID = Integer(i + 1);
            // Contact and group indexes start at -1. The row's text references go into ref, which
            // is cleared just below.
            c.ch.Call_ID_Index = -1;
            c.ch.GroupID_Index = -1;
            c.ref = ChannelRefs{};
        }
        break;
    }
    case CSVRadioID:
        // Only ID and Valid are reset. Other fields of entries kept by resize stay as they were
        // until a cell sets them.
        s.persons.resize(PersonCount);
        for (int i = 0; i < PersonCount; ++i) {
            s.persons[std::size_t(i)].ID = Integer(i + 1);
            // Valid 0 marks each radio ID unused until column 1 of its row gives a numeric ID.
            s.persons[std::size_t(i)].Valid = 0;
        }
        break;
    case CSVZone:
        // assign replaces every zone with a default ImpZone, so member names and the A and B
        // references of a previous import are dropped.
        s.zones.assign(ZoneCount, ImpZone{});
        for (int i = 0; i < ZoneCount; ++i) {
            ZoneData& z = s.zones[std::size_t(i)].rec;
            z.ID = Integer(i + 1);
            std::fill(std::begin(z.CH_Index), std::end(z.CH_Index), Integer(-1));
            z.CurWorkCH_Sub = 1;
            z.ZoneName = QString();
        }
        break;
    case CSVScan:
        s.scans.assign(ScanCount, ImpScan{});
        for (int i = 0; i < ScanCount; ++i) {
            ScanListData& l = s.scans[std::size_t(i)].rec;
            l.ID = Integer(i + 1);
            l.Name = QString();
            std::fill(std::begin(l.CHs.CH_Index), std::end(l.CHs.CH_Index), Integer(-1));
        }
        break;
    case CSVAnalogAddressBook:
        s.cbs.assign(CBCount, CBData{});
        for (int i = 0; i < CBCount; ++i) {
            CBData& b = s.cbs[std::size_t(i)];
            b.ID = Integer(i + 1);
            b.CallID = QString();
            b.CBName = QString();
        }
        break;
    case CSVContact: resetContacts(s.contacts, TalkGroupCount); break;
    case CSVPrefabricatedSMS:
        // Messages, FM and AM each have 100 entries, counted literally here.
        s.messages.assign(100, SMSData{});
        for (int i = 0; i < 100; ++i) {
            s.messages[std::size_t(i)].ID = Integer(i + 1);
            // NoteAdd is 0-based while ID is 1-based: entry 0 gets ID 1 and NoteAdd 0.
            s.messages[std::size_t(i)].NoteAdd = Integer(i);
        }
        break;
    case CSVFM:
        s.fm.assign(100, FMData{});
        for (int i = 0; i < 100; ++i) s.fm[std::size_t(i)].ID = Integer(i + 1);
        break;
    case CSVAM:
        s.am.assign(100, AMData{});
        for (int i = 0; i < 100; ++i) s.am[std::size_t(i)].ID = Integer(i + 1);
        break;
    case CSVReceiveGroupCallList:
        // assign drops the member names and IDs a previous import left in the ImpGCall wrappers.
        s.gcalls.assign(GCallCount, ImpGCall{});
        for (int i = 0; i < GCallCount; ++i) {
            GCallData& g = s.gcalls[std::size_t(i)].rec;
            g.ID = Integer(i + 1);
            g.G_Name = QString();
            // Members are Long DMR IDs, and every slot starts at -1.
            std::fill(std::begin(g.G_Call), std::end(g.G_Call), Long(-1));
        }
        break;
    case CSV5ToneEncode:
        s.tone5.assign(100, Tone5Code{});
        for (int i = 0; i < 100; ++i) {
            Tone5Code& t = s.tone5[std::size_t(i)];
            t.ID = Integer(i + 1);
            // 70 is also the value the third 5-tone setter stores for a non-numeric cell.
            t.ToneLong = 70;
            t.Tones = QString();
            t.ToneShow = QString();
        }
        break;
    case CSV2ToneEncode:
        s.tone2.assign(24, Tone2Code{});
        for (int i = 0; i < 24; ++i) {
            s.tone2[std::size_t(i)].ID = Integer(i + 1);
            s.tone2[std::size_t(i)].ToneShow = QString();
        }
        break;
    case CSVDTMFEncode:
        s.dtmf.assign(16, DTMFEncCode{});
        // DTMF entries get no ID here; only their Code is cleared.
        for (DTMFEncCode& d : s.dtmf) d.Code = QString();
        break;
    // The four quick call entries are plain default-constructed records.
    case CSVQuickCall: s.quickCalls.assign(4, QuickCallEntry{}); break;
    case CSVStatusInformation:
        // Status texts are 32 entries numbered from 1, with empty content.
        s.status.assign(32, StatusInfoEntry{});
        for (int i = 0; i < 32; ++i) {
            s.status[std::size_t(i)].ID = Integer(i + 1);
            s.status[std::size_t(i)].Content = QString();
        }
        break;
    case CSVOneKey:
        s.hotKeys.assign(24, ImpHotKey{});
        for (int i = 0; i < 24; ++i) {
            OneKeyEntry& k = s.hotKeys[std::size_t(i)].rec;
            k.Kind = 1;
            // MenuType cycles through 1 to 13 over the 24 keys: key 0 gets 1, key 12 gets 13, key
            // 13 gets 1 again and key 23 gets 11.
            k.MenuType = Integer(i % 13 + 1);
            k.CallAttr = 1;
            k.Call_ID_Index = -1;
            k.Content_Index = -1;
        }
        break;
    case CSVDMRIDList:
        // A copy of the codeplug's list, emptied at once: the chunks it lets go of are kept
        // for the staging's, so a second import does not fault in 100 MB of fresh memory.
        s.rxContacts = ws.cur.RX_Contacts;
        s.rxContacts.resetAll(&BlankContactSlot);
        break;
    // Offsets are bare doubles, all set to 0.0.
    case CSVAutoRepeaterOffset: s.offsets.assign(AutoRepFreqCount, 0.0); break;
    case CSVRoamingChannel: s.roamChannels.assign(WanderCHCount, WanderCHData{}); break;
    case CSVRoamingZone:
        // assign replaces every roaming zone, dropping member names from a previous import.
        s.roamZones.assign(RomaZoneCount, ImpRomaZone{});
        for (int i = 0; i < RomaZoneCount; ++i) {
            RomaZoneData& z = s.roamZones[std::size_t(i)].rec;
            z.ID = Integer(i + 1);
            z.Name = QString();
            std::fill(std::begin(z.RomaCH_Index), std::end(z.RomaCH_Index), Integer(-1));
        }
        break;
    // APRS is a single record seeded from the current codeplug's settings. Columns the file does
    // not set therefore keep the codeplug's values, because setAprs leaves them alone.
    case CSVAPRS: s.aprs.assign(1, ws.cur.Aprs); break;
    default: break;
    }
}

// Clears only the per-list flags. The staged lists keep their contents until ResetImportList runs
// for each of them.
void ResetImportAll(ImportStaging& s) { s.flags.fill(false); }

// ---------------------------------------------------------------- numbers

bool IsCsvNumber(QStringView cell, double* v)
{
    // An empty cell is never a number. A cell over 64 characters is refused so that the copy plus
    // its terminator fits the local buffer.
    const qsizetype n = cell.size();
    if (n <= 0 || n > 64) return false;
    char buf[65];
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t ch = cell.at(i).unicode();
        // Any character above ASCII refuses the cell, so full-width digits or signs never parse.
        if (ch > 127) return false;
        buf[i] = char(ch);
    }
    buf[n] = 0;
    // sign, mantissa with at least one digit, optional exponent; nothing else.
    qsizetype p = 0;
    // The grammar accepts '-12.5', '.5', '5.', '1e3' and '+2.0E-1'. It refuses ' 5', '.', 'e3',
    // '1e', '0x1F' and 'inf'.
    if (buf[p] == '+' || buf[p] == '-') ++p;
    int digits = 0;
    while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++digits;
    if (p < n && buf[p] == '.') {
        ++p;
        while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++digits;
    }
    // A lone sign or decimal point has no digit and fails here.
    if (digits == 0) return false;
    if (p < n && (buf[p] == 'e' || buf[p] == 'E')) {
        ++p;
        if (p < n && (buf[p] == '+' || buf[p] == '-')) ++p;
        int e = 0;
        while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++e;
        if (e == 0) return false;
    }
    // Trailing text such as a unit, as in '12 MHz', refuses the whole cell.
    if (p != n) return false;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is passed on.
    const char* first = buf[0] == '+' ? buf + 1 : buf;
    double d = 0;
    const auto r = std::from_chars(first, buf + n, d);
    // A value too large for a double, such as '1e999', comes back as result_out_of_range and is
    // refused.
    if (r.ec != std::errc() || !std::isfinite(d)) return false;
    // v may be null when only the test is wanted.
    if (v) *v = d;
    return true;
}

namespace {

// Nearest integer, a half to the even neighbour; false outside [lo, hi].
template <class I>
bool toInt(double d, I& out, double lo = double(std::numeric_limits<I>::min()),
           double hi = double(std::numeric_limits<I>::max()))
{
    // nearbyint follows the current rounding mode, round-half-to-even by default, so 2.5 gives 2
    // and 3.5 gives 4. The negated test also rejects a NaN.
    const double r = std::nearbyint(d);
    if (!(r >= lo && r <= hi)) return false;
    out = I(r);
    return true;
}

// Whether the codeplug file holds v, stored as v x 10^dec in k unsigned bytes, without
// bringing it into range; a cell beyond that refuses its file.
bool fitsFile(double v, int dec, int k)
{
    // Example with dec 5 and k 4: 146.52 becomes 14652000, inside 0 to 4294967295. Any negative
    // value, or anything above 42949.67295, fails. With dec 2 and k 2 the top is 655.35.
    const double x = std::nearbyint(v * std::pow(10.0, dec));
    return x >= 0 && x <= std::ldexp(1.0, 8 * k) - 1;
}

// A DMR ID: 24 bits in the file.
template <class I>
bool toDmrId(double d, I& out)
{
    // 0xFFFFFF is 16777215, the largest 24-bit value. Negative IDs fail as well.
    return toInt(d, out, 0.0, double(0xFFFFFF));
}

// An unguarded numeric column: a non-numeric cell is a failure.
template <class I>
bool strictInt(QStringView cell, I& out)
{
    double d = 0;
    return IsCsvNumber(cell, &d) && toInt(d, out);
}

// A guarded numeric column: a non-numeric cell gives `other`.
template <class I>
bool guardedInt(QStringView cell, I& out, I other, double scale = 1.0, I minus = 0)
{
    // Example from channel column 14, which passes minus 1: a cell '3' stores 2 and a text cell
    // stores 0. The scale is applied before rounding, so '88.5' with scale 10 gives 885.
    double d = 0;
    if (!IsCsvNumber(cell, &d)) {
        out = other;
        return true;
    }
    I v{};
    if (!toInt(d * scale, v)) return false;
    out = I(v - minus);
    return true;
}

// A choice: the first language text equal to the cell gives its value.
template <class F>
F choice(SetContext& c, QStringView cell, std::span<const std::pair<int, int>> table, int other)
{
    // Compares the cell with each key's language text in table order and returns the value of the
    // first match. Several keys may share a value. An unmatched or empty cell gives other.
    for (const auto& [key, value] : table)
        if (cell == c.other(key)) return F(value);
    return F(other);
}
template <class F>
F choice(SetContext& c, QStringView cell, std::initializer_list<std::pair<int, int>> table, int other)
{
    // Lets call sites pass a braced list of key and value pairs directly.
    return choice<F>(c, cell, std::span(table.begin(), table.size()), other);
}

template <class F>
F flag(SetContext& c, QStringView cell, int key)
{
    // Gives 1 only when the cell exactly equals the key's text. Any other cell, an empty one
    // included, gives 0.
    return F(cell == c.other(key) ? 1 : 0);
}

// Text plus NUL, cut to the field's width.
template <std::size_t N>
void textNul(FixedText<N>& f, QStringView cell)
{
    f.setWithNul(cell);
}

// Tone rule of the receive and transmit tone columns. The cell carries only the tone in
// use: the code of the other kind (and both, for no tone) keeps its staged value, the one
// a new channel has, so that an exported channel comes back with the bytes it had.
bool setTone(QStringView cell, Integer& type, Integer& ctcss, Integer& dcs, Integer& define)
{
    // A number selects type 1. If the number's one-decimal text is found in CTCSSList, its index
    // becomes the CTCSS code.
    double d = 0;
    if (IsCsvNumber(cell, &d)) {
        type = 1;
        const QString text = FormatFixed(d, 1);
        const auto& list = CTCSSList();
        for (int i = 0; i < int(list.size()); ++i)
            if (list[std::size_t(i)] == text) {
                ctcss = Integer(i);
                return true;
            }
        ctcss = 51;
        // A number missing from the list sets ctcss to 51 and stores ten times the value, rounded,
        // in define: 123.4 gives 1234. Both channel tone columns pass the same Define_CTCSS, so
        // the later custom tone in a row is the one kept.
        return toInt(d * 10, define);
    }
    // Any non-number that does not start with 'D', an empty cell included, means no tone. The
    // CTCSS and DCS codes keep their staged values.
    if (!cell.startsWith(QLatin1Char('D'))) {
        type = 0;
        return true;
    }
    // A DCS code is up to three octal digits after 'D'. 'D023N' gives 2*8+3 = 19, and 'D023I'
    // gives 19 + 512 = 531.
    type = 2;
    // dcs is cleared first, so 'D' with no digits, or with a non-octal digit such as 'D089N',
    // leaves 0.
    dcs = 0;
    const QStringView digits = cell.mid(1, 3);
    int code = 0;
    bool octal = !digits.isEmpty();
    for (QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('7')) {
            octal = false;
            break;
        }
        code = code * 8 + (ch.unicode() - '0');
    }
    if (octal) dcs = Integer(code + (cell.endsWith(QLatin1Char('I')) ? 512 : 0));
    return true;
}

// ---------------------------------------------------------------- setter tables

template <class S>
using Setter = bool (*)(SetContext&, S&, QStringView);

using Ch = ImpChannel;
using Ctx = SetContext;

// Column n is entry n - 1.
const Setter<Ch> kChannelSetters[] = {
    /* 1 */ [](Ctx&, Ch& r, QStringView c) { r.ch.Name = c; r.ch.Valid = 1; return true; },
    /* 2 */ [](Ctx&, Ch& r, QStringView c) {
        double d;
        // A non-numeric receive cell leaves the staged frequency and succeeds. A number is stored
        // before the range check, so a refused value still sits in the record.
        if (!IsCsvNumber(c, &d)) return true;
        r.ch.RX_Fre = d;
        return fitsFile(d, 5, 4);
    },
    /* 3 */ [](Ctx&, Ch& r, QStringView c) {
        // Transmit becomes a direction and an offset measured from the receive frequency staged at
        // that moment. Column 2 must therefore be set before column 3 for the offset to refer to
        // this row. Example: RX 145.5 and TX 145.0 give Dup 2 and an offset of 0.5.
        double t;
        if (!IsCsvNumber(c, &t)) return true;
        const double rx = r.ch.RX_Fre;
        if (t > rx) { r.ch.Dup = 1; r.ch.Offset_Fre = t - rx; }
        else if (t < rx) { r.ch.Dup = 2; r.ch.Offset_Fre = rx - t; }
        else r.ch.Dup = 0;   // the offset, which then means nothing, keeps its staged value
        // The offset is range checked even when Dup is 0 and it keeps its staged value.
        return fitsFile(r.ch.Offset_Fre, 5, 4);
    },
    /* 4 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Type = choice<Integer>(x, c, {{20053, 0}, {20055, 2}, {20056, 3}}, 1); return true; },
    /* 5 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Power = choice<Integer>(x, c, {{20058, 1}, {20059, 2}, {20060, 3}}, 0); return true; },
    /* 6 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.WN = flag<Integer>(x, c, 20062); return true; },
    /* 7 */ [](Ctx&, Ch& r, QStringView c) { return setTone(c, r.ch.Dec_Type, r.ch.Dec_CTCSS, r.ch.Dec_DCS, r.ch.Define_CTCSS); },
    /* 8 */ [](Ctx&, Ch& r, QStringView c) { return setTone(c, r.ch.Enc_Type, r.ch.Enc_CTCSS, r.ch.Enc_DCS, r.ch.Define_CTCSS); },
    /* 9 */ [](Ctx&, Ch& r, QStringView c) { r.ref.contact = c.toString(); return true; },
    /* 10 */ [](Ctx&, Ch& r, QStringView c) { r.ref.person = c.toString(); return true; },
    /* 11 */ [](Ctx& x, Ch& r, QStringView c) {
        // Two language keys map to each of the values 1 and 2, so either of two texts sets the
        // same value.
        r.ch.RepLock = choice<Integer>(x, c, {{20066, 1}, {20083, 1}, {20067, 2}, {20084, 2}, {20088, 3}}, 0);
        return true;
    },
    /* 12 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.SQLCON = choice<Integer>(x, c, {{20069, 1}, {20070, 2}, {20071, 3}, {20072, 4}}, 0); return true; },
    /* 13 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.RPGA = choice<Integer>(x, c, {{20063, 1}, {20064, 2}, {20065, 3}}, 0); return true; },
    /* 14 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.DTMFCode, 0, 1.0, 1); },
    /* 15 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.RPGRCODE_2T, 0, 1.0, 1); },
    /* 16 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.RPGRCODE_5T, 0, 1.0, 1); },
    /* 17 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Ptt_ID = choice<Integer>(x, c, {{20073, 1}, {20074, 2}, {20075, 3}}, 0); return true; },
    /* 18 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.CC, 0); },
    /* 19 */ [](Ctx&, Ch& r, QStringView c) { r.ch.Slot = c == QLatin1String("2") ? 1 : 0; return true; },
    /* 20 */ [](Ctx&, Ch& r, QStringView c) { r.ref.scan = c.toString(); return true; },
    /* 21 */ [](Ctx&, Ch& r, QStringView c) { r.ref.gcall = c.toString(); return true; },
    /* 22 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.OVIE = flag<Integer>(x, c, 20085); return true; },
    /* 23 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Invert = flag<Integer>(x, c, 20085); return true; },
    /* 24 */ [](Ctx& x, Ch& r, QStringView c) {
        // On, Off, or the number the export writes for a value beyond them.
        double d = 0;
        Byte v = 0;
        // Example: '3' stores 3. '300' does not fit a byte, falls through to the text test and
        // gives 0.
        r.ch.TDMA = IsCsvNumber(c, &d) && toInt(d, v) ? Integer(v) : flag<Integer>(x, c, 20085);
        return true;
    },
    /* 25 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.TRUNK = flag<Integer>(x, c, 20085); return true; },
    /* 26 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.EMG_Kind = flag<Integer>(x, c, 20087); return true; },
    /* 27 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.EMG_Key, 0); },
    /* 28 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.OacsuSet = flag<Integer>(x, c, 20085); return true; },
    /* 29 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.TalkAround = flag<Integer>(x, c, 20085); return true; },
    /* 30 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Alone = flag<Integer>(x, c, 20085); return true; },
    /* 31 */ [](Ctx&, Ch& r, QStringView c) { return guardedInt<Integer>(c, r.ch.Define_CTCSS, 2511, 10.0); },
    /* 32 */ [](Ctx&, Ch& r, QStringView c) {
        double d;
        // A non-numeric cell leaves contactId untouched and succeeds. Only a number outside
        // contactId's type fails.
        return !IsCsvNumber(c, &d) || toInt(d, r.ref.contactId);
    },
    /* 33 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.R2ToneDecGroup); },
    /* 34 */ [](Ctx&, Ch& r, QStringView c) { r.ref.contactType = GetCallTypeByStr(c.toString()); return true; },
    /* 35 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.link_measure = flag<Byte>(x, c, 20085); return true; },
    /* 36 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.simplex = flag<Byte>(x, c, 20085); return true; },
    /* 37 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.BS_Mode = flag<Integer>(x, c, 20085); return true; },
    /* 38 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.AprsUpDate = choice<Byte>(x, c, {{29981, 1}, {29982, 2}}, 0); return true; },
    /* 39 */ [](Ctx& x, Ch& r, QStringView c) {
        r.ch.DigiAprsUpDate = choice<Byte>(x, c, {{29981, 1}, {29982, 1}, {29985, 1}}, 0);
        return true;
    },
    /* 40 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.AprsUpKind = choice<Byte>(x, c, {{29993, 2}, {29992, 1}}, 0); return true; },
    /* 41 */ [](Ctx&, Ch& r, QStringView c) {
        double d;
        // The field is cleared first, so a text or a number outside 1 to 8, such as '9', stores 0.
        // The cells '1' to '8' store 0 to 7.
        r.ch.DigiAprsUpNum = 0;
        if (IsCsvNumber(c, &d) && d >= 1 && d <= 8) {
            Byte b = 0;
            if (!toInt(d - 1, b)) return false;
            r.ch.DigiAprsUpNum = b;
        }
        return true;
    },
    /* 42 */ [](Ctx&, Ch& r, QStringView c) {
        double d;
        r.ch.Offset_Fre_Ex = 0;
        // The cell is divided by ten and stored only when the cell lies within -12500 to 12500.
        // '125' gives 12.5, rounded to even 12, and '135' gives 14. Outside that range the field
        // stays 0 and the call succeeds.
        if (IsCsvNumber(c, &d) && d / 10 >= -1250 && d / 10 <= 1250) return toInt(d / 10, r.ch.Offset_Fre_Ex);
        return true;
    },
    /* 43 */ [](Ctx&, Ch& r, QStringView c) { r.ref.roamZone = c.toString(); return true; },
    /* 44 */ [](Ctx& x, Ch& r, QStringView c) { r.ch.Response = flag<Byte>(x, c, 20085); return true; },
    /* 45 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.roam_forbid); },
    /* 46 */ [](Ctx&, Ch& r, QStringView c) {
        // Unlike most channel columns, a non-numeric cell here fails.
        Byte mode = 0;
        if (!strictInt(c, mode)) return false;
        // The DMR mode the editor shows: the simplex and TDMA cells of the same row that
        // already give it stay as they are, and so does a TDMA value no mode stands for.
        if (DmrModePosition(r.ch) == mode || r.ch.TDMA > 1) r.ch.set_tdma_item_en = mode;
        else SetDmrMode(r.ch, mode);
        return true;
    },
    /* 47 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.Ext1); },
    /* 48 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.Ext2); },
    /* 49 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.Ext3); },
    /* 50 */ [](Ctx&, Ch& r, QStringView c) { return strictInt(c, r.ch.Ext4); },
};

// Radio ID rows have two columns: the DMR ID, then the name.
const Setter<PersonData> kRadioIDSetters[] = {
    /* 1 */ [](Ctx&, PersonData& r, QStringView c) {
        // A non-numeric ID marks the entry unused with code 0. A numeric one must fit 24 bits.
        double d;
        if (!IsCsvNumber(c, &d)) {
            r.Valid = 0;
            r.Code = 0;
            return true;
        }
        r.Valid = 1;
        return toDmrId(d, r.Code);
    },
    /* 2 */ [](Ctx&, PersonData& r, QStringView c) { r.Name = c; return true; },
};

// The language texts of the call type and ring columns, and the values they stand for.
constexpr std::pair<int, int> kCallTypeTexts[] = {{20551, 1}, {20552, 2}};
// These are named arrays rather than inline lists, so CacheContactTexts can walk exactly the keys
// that setters 8 and 9 look up.
constexpr std::pair<int, int> kRingTexts[] = {{20554, 1}, {20557, 2}, {20558, 2}};

// Talk groups and the DMR ID list share their columns.
const Setter<ContactData> kContactSetters[] = {
    /* 1 */ [](Ctx&, ContactData& r, QStringView c) {
        double d;
        // Same rule as the radio ID: a text makes the entry unused with code 0, and a number must
        // fit 24 bits.
        if (!IsCsvNumber(c, &d)) {
            r.Code = 0;
            r.Valid = 0;
            return true;
        }
        r.Valid = 1;
        return toDmrId(d, r.Code);
    },
    /* 2 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.CallSign, c); return true; },
    /* 3 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.Name, c); return true; },
    /* 4 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.City, c); return true; },
    /* 5 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.Prov, c); return true; },
    /* 6 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.Country, c); return true; },
    /* 7 */ [](Ctx&, ContactData& r, QStringView c) { textNul(r.Remarks, c); return true; },
    /* 8 */ [](Ctx& x, ContactData& r, QStringView c) { r.Call_Type = choice<Integer>(x, c, kCallTypeTexts, 0); return true; },
    /* 9 */ [](Ctx& x, ContactData& r, QStringView c) {
        // The literal 'Online Tips' is tested before the language texts and also gives 2, so it is
        // recognized whatever the current language.
        r.Ring = c == QLatin1String("Online Tips") ? 2 : choice<Integer>(x, c, kRingTexts, 0);
        return true;
    },
};

// ---------------------------------------------------------------- member lists

// The non-empty pieces of a "|" list, each trimmed, passed to f; false when there are more
// than `limit` or f refuses one.
template <class F>
bool forEachPiece(QStringView cell, std::size_t limit, F&& f)
{
    // Empty pieces, including the single piece of an empty cell, are not counted. Example with
    // limit 1 and 'A||B': f sees 'A', then 'B' passes the limit and the call returns false.
    std::size_t n = 0;
    for (QStringView raw : cell.split(QLatin1Char('|'))) {
        const QStringView piece = TrimNullView(raw);
        if (piece.isEmpty()) continue;
        if (++n > limit) return false;
        if (!f(piece)) return false;
    }
    return true;
}

bool setNames(std::vector<QString>& names, QStringView cell, std::size_t limit)
{
    // The list is cleared first. On failure it keeps the pieces accepted before the refusal, which
    // is exactly limit of them.
    names.clear();
    return forEachPiece(cell, limit, [&](QStringView p) {
        names.push_back(p.toString());
        return true;
    });
}

// The numeric pieces, from member 1 on; other pieces are skipped without leaving a place.
bool setFrequencies(std::vector<double>& out, QStringView cell, std::size_t limit)
{
    out.clear();
    for (QStringView raw : cell.split(QLatin1Char('|'))) {
        double d = 0;
        // Example: '145.5|x|146' gives {145.5, 146}. The 'x' leaves no gap, so the later frequency
        // moves one member to the left.
        if (!IsCsvNumber(TrimNullView(raw), &d)) continue;
        // The test comes before the push, so limit numbers are accepted and the next one fails.
        if (out.size() >= limit) return false;
        out.push_back(d);
    }
    return true;
}

bool setNumber(double& f, QStringView cell)
{
    double d = 0;
    // A non-numeric cell leaves the field unchanged; this setter never fails.
    if (IsCsvNumber(cell, &d)) f = d;
    return true;
}

// Seconds as tenths in a byte; a text leaves the field.
bool setTenths(Byte& f, QStringView cell)
{
    double d = 0;
    // Example: '2.5' stores 25. '30' would need 300 and fails the byte range. A text succeeds and
    // leaves the field as it was.
    return !IsCsvNumber(cell, &d) || toInt(d * 10, f);
}

// ---------------------------------------------------------------- zones, scan lists

const Setter<ImpZone> kZoneSetters[] = {
    /* 1 */ [](Ctx&, ImpZone& r, QStringView c) { r.rec.ZoneName = c; r.rec.Valid = c.isEmpty() ? 0 : 1; return true; },
    /* 2 */ [](Ctx&, ImpZone& r, QStringView c) {
        // CH_Count follows the names kept even when the setter fails, in which case it equals the
        // member limit.
        const bool ok = setNames(r.members.names, c, ZoneMemberCount);
        r.rec.CH_Count = Integer(r.members.names.size());
        return ok;
    },
    /* 3 */ [](Ctx&, ImpZone& r, QStringView c) { r.a.name = c.toString(); return true; },
    /* 4 */ [](Ctx&, ImpZone& r, QStringView c) { r.b.name = c.toString(); return true; },
    /* 5 */ [](Ctx&, ImpZone& r, QStringView c) { return setFrequencies(r.members.rx, c, ZoneMemberCount); },
    /* 6 */ [](Ctx&, ImpZone& r, QStringView c) { return setFrequencies(r.members.tx, c, ZoneMemberCount); },
    /* 7 */ [](Ctx&, ImpZone& r, QStringView c) { return setNumber(r.a.rx, c); },
    /* 8 */ [](Ctx&, ImpZone& r, QStringView c) { return setNumber(r.a.tx, c); },
    /* 9 */ [](Ctx&, ImpZone& r, QStringView c) { return setNumber(r.b.rx, c); },
    /* 10 */ [](Ctx&, ImpZone& r, QStringView c) { return setNumber(r.b.tx, c); },
};

// "Priority Channel1", "Priority Channel1 + Priority Channel2" and the like.
std::function<QString(int)> otherOf(Ctx& x) { return [&x](int key) { return x.other(key); }; }

const Setter<ImpScan> kScanSetters[] = {
    /* 1 */ [](Ctx&, ImpScan& r, QStringView c) { r.rec.Name = c; r.rec.Valid = c.isEmpty() ? 0 : 1; return true; },
    /* 2 */ [](Ctx&, ImpScan& r, QStringView c) {
        // As for zones, CH_Count is set from the names kept, whether or not the limit was passed.
        const bool ok = setNames(r.members.names, c, ScanMemberCount);
        r.rec.CHs.CH_Count = Integer(r.members.names.size());
        return ok;
    },
    /* 3 */ [](Ctx& x, ImpScan& r, QStringView c) { r.rec.ScanSet.Scn_Mode = flag<Byte>(x, c, 2431); return true; },
    /* 4 */ [](Ctx& x, ImpScan& r, QStringView c) {
        // indexOf gives -1 for a cell missing from the table, and max turns that into 0. An
        // unknown text therefore selects the first entry.
        r.rec.ScanSet.Scn_PriorityCh = Byte(std::max<qsizetype>(0, ScanModeTable(otherOf(x)).indexOf(c)));
        return true;
    },
    /* 5 */ [](Ctx&, ImpScan& r, QStringView c) { r.pri1.name = c.toString(); return true; },
    /* 6 */ [](Ctx&, ImpScan& r, QStringView c) { r.pri2.name = c.toString(); return true; },
    /* 7 */ [](Ctx& x, ImpScan& r, QStringView c) {
        // Same rule as the priority column: an unknown text selects entry 0.
        r.rec.ScanSet.Scn_RevertCh = Byte(std::max<qsizetype>(0, ScanRevertTable(otherOf(x)).indexOf(c)));
        return true;
    },
    /* 8 */ [](Ctx&, ImpScan& r, QStringView c) { return setTenths(r.rec.ScanSet.Scn_LookBackTimeA, c); },
    /* 9 */ [](Ctx&, ImpScan& r, QStringView c) { return setTenths(r.rec.ScanSet.Scn_LookBackTimeB, c); },
    /* 10 */ [](Ctx&, ImpScan& r, QStringView c) { return setTenths(r.rec.ScanSet.Scn_DropoutDelay, c); },
    /* 11 */ [](Ctx&, ImpScan& r, QStringView c) { return setTenths(r.rec.ScanSet.Scn_DwellTime, c); },
    /* 12 */ [](Ctx&, ImpScan& r, QStringView c) { return setFrequencies(r.members.rx, c, ScanMemberCount); },
    /* 13 */ [](Ctx&, ImpScan& r, QStringView c) { return setFrequencies(r.members.tx, c, ScanMemberCount); },
    /* 14 */ [](Ctx&, ImpScan& r, QStringView c) { return setNumber(r.pri1.rx, c); },
    /* 15 */ [](Ctx&, ImpScan& r, QStringView c) { return setNumber(r.pri1.tx, c); },
    /* 16 */ [](Ctx&, ImpScan& r, QStringView c) { return setNumber(r.pri2.rx, c); },
    /* 17 */ [](Ctx&, ImpScan& r, QStringView c) { return setNumber(r.pri2.tx, c); },
};

// ---------------------------------------------------------------- address book, messages, FM, AM

const Setter<CBData> kAddressBookSetters[] = {
    /* 1 */ [](Ctx&, CBData& r, QStringView c) {
        // The count never exceeds the digits the field holds.
        r.Num = Integer(std::min<qsizetype>(c.size(), decltype(r.CallID)::width));
        // textNul cuts the text to the field's width, and Valid follows only whether the cell was
        // empty.
        textNul(r.CallID, c);
        r.Valid = c.isEmpty() ? 0 : 1;
        return true;
    },
    /* 2 */ [](Ctx&, CBData& r, QStringView c) { textNul(r.CBName, c); return true; },
};

// Messages have one column, the text; Valid is set only for a non-empty cell.
const Setter<SMSData> kMessageSetters[] = {
    /* 1 */ [](Ctx&, SMSData& r, QStringView c) { textNul(r.Context, c); r.Valid = c.isEmpty() ? 0 : 1; return true; },
};

const Setter<FMData> kFMSetters[] = {
    /* 1 */ [](Ctx&, FMData& r, QStringView c) {
        double d;
        // Valid follows whether the cell is a number. A text marks the entry unused and succeeds.
        // A number must fit 0 to 655.35, which is two decimals in two bytes.
        r.Valid = IsCsvNumber(c, &d) ? 1 : 0;
        if (r.Valid) r.RxFre = d;
        return !r.Valid || fitsFile(d, 2, 2);
    },
    /* 2 */ [](Ctx& x, FMData& r, QStringView c) { r.Scan = c == x.other(21350) ? 0 : 1; return true; },
};

const Setter<AMData> kAMSetters[] = {
    /* 1 */ [](Ctx&, AMData&, QStringView) { return true; },   // the record number; rows number AM records
    /* 2 */ [](Ctx&, AMData& r, QStringView c) {
        double d;
        r.Valid = IsCsvNumber(c, &d) ? 1 : 0;
        if (r.Valid) r.RxFre = d;
        // Same range as channel frequencies: five decimals in four bytes, up to 42949.67295.
        return !r.Valid || fitsFile(d, 5, 4);
    },
    /* 3 */ [](Ctx&, AMData& r, QStringView c) { return strictInt(c, r.Scan); },
    /* 4 */ [](Ctx&, AMData& r, QStringView c) { r.Name = c; return true; },
};

// ---------------------------------------------------------------- receive group lists

bool setGCall(Ctx& x, ImpGCall& r, int column, QStringView c)
{
    // With SameName above 0, members are read as DMR IDs as well as names, and G_Count is not
    // changed here.
    const bool same = x.SameName > 0;
    if (column == 1) {
        r.rec.G_Name = c;
        return true;
    }
    if (x.oldGCallLayout) {
        // One member per column: 2-15 names, 16-29 DMR IDs in the duplicate-name mode.
        if (column >= 2 && column <= 15) {
            if (c.isEmpty()) return true;
            // Column 2 is member 0. names grows just enough to hold the member, with empty strings
            // for skipped columns, so each member keeps its column's position.
            const std::size_t j = std::size_t(column - 2);
            if (r.names.size() <= j) r.names.resize(j + 1);
            r.names[j] = c.toString();
            r.rec.Valid = 1;
            // Each non-empty name column adds one, so G_Count counts filled columns, not the
            // highest position.
            if (!same) ++r.rec.G_Count;
        } else if (column >= 16 && column <= 29 && same) {
            double d;
            Long id = 0;
            if (!IsCsvNumber(c, &d)) return true;
            // A non-numeric ID cell is skipped; a number outside Long's range fails the cell.
            if (!toInt(d, id)) return false;
            const std::size_t j = std::size_t(column - 16);
            // New slots are filled with -1, so IDs also keep their column positions.
            if (r.ids.size() <= j) r.ids.resize(j + 1, -1);
            r.ids[j] = id;
            r.rec.Valid = 1;
        }
        return true;
    }
    // The current layout puts all names in column 2 as a '|' list and all IDs in column 3.
    if (column == 2) {
        // Valid is set before the list is parsed, so a cell of only '|' or with too many members
        // still marks the entry used.
        if (!c.isEmpty()) r.rec.Valid = 1;
        const bool ok = setNames(r.names, c, GCallMemberCount);
        if (!same) r.rec.G_Count = Integer(r.names.size());
        return ok;
    }
    if (column == 3 && same) {
        r.ids.clear();
        // Every piece must be an integer. The first non-numeric piece fails the cell and keeps the
        // IDs read before it.
        const bool ok = forEachPiece(c, GCallMemberCount, [&](QStringView p) {
            Long id = 0;
            if (!strictInt(p, id)) return false;
            r.ids.push_back(id);
            return true;
        });
        if (!r.ids.empty()) r.rec.Valid = 1;
        return ok;
    }
    // Other columns, and the ID column when SameName is 0 or less, are ignored.
    return true;
}

// ---------------------------------------------------------------- signalling, quick calls, status texts, hot keys

const Setter<Tone5Code> kTone5Setters[] = {
    /* 1 */ [](Ctx&, Tone5Code& r, QStringView c) {
        r.Tones = c;
        r.ToneCount = Byte(std::min<qsizetype>(c.size(), decltype(r.Tones)::width));   // never beyond the field
        r.Valid = c.isEmpty() ? 0 : 1;
        return true;
    },
    /* 2 */ [](Ctx&, Tone5Code& r, QStringView c) { r.ToneSet = Byte(Get5ToneSetByStr(c.toString())); return true; },
    /* 3 */ [](Ctx&, Tone5Code& r, QStringView c) {
        double d;
        // A number is clamped to 30 to 100 and rounded: '25' gives 30 and '72.5' gives 72. A text
        // gives 70.
        r.ToneLong = IsCsvNumber(c, &d) ? Byte(std::nearbyint(std::clamp(d, 30.0, 100.0))) : Byte(70);
        return true;
    },
    /* 4 */ [](Ctx&, Tone5Code& r, QStringView c) { r.ToneShow = c; return true; },
};

// Clamps into 288 to 3106, so tone cells never fail: '100' stores 288.
double toneHz(double d) { return std::clamp(d, 288.0, 3106.0); }

const Setter<Tone2Code> kTone2Setters[] = {
    /* 1 */ [](Ctx&, Tone2Code& r, QStringView c) {
        double d;
        r.Valid = IsCsvNumber(c, &d) ? 1 : 0;
        // The first tone alone decides Valid. A text leaves the staged first tone in place.
        if (r.Valid) r.FirstTone = toneHz(d);
        return true;
    },
    /* 2 */ [](Ctx&, Tone2Code& r, QStringView c) {
        double d;
        // A non-numeric second tone stores 0.0.
        r.SecondTone = IsCsvNumber(c, &d) ? toneHz(d) : 0.0;
        return true;
    },
    /* 3 */ [](Ctx&, Tone2Code& r, QStringView c) { r.ToneShow = c; return true; },
};

const Setter<DTMFEncCode> kDTMFSetters[] = {
    /* 1 */ [](Ctx&, DTMFEncCode& r, QStringView c) {
        r.Length = Integer(std::min<qsizetype>(c.size(), decltype(r.Code)::width));   // never beyond the field
        // Length is taken from the cell before this assignment cuts the text to the field.
        r.Code = c;
        return true;
    },
};

// Quick calls have two columns. The kind comes from a language text, with 0 when nothing matches.
// The call ID is stored as 0 for a text.
const Setter<QuickCallEntry> kQuickCallSetters[] = {
    /* 1 */ [](Ctx& x, QuickCallEntry& r, QStringView c) { r.Kind = choice<Integer>(x, c, {{30351, 1}, {30352, 2}, {30353, 3}}, 0); return true; },
    /* 2 */ [](Ctx&, QuickCallEntry& r, QStringView c) { return guardedInt<Integer>(c, r.Call_ID, 0); },
};

// Status texts have one column; Valid is set only for non-empty content.
const Setter<StatusInfoEntry> kStatusSetters[] = {
    /* 1 */ [](Ctx&, StatusInfoEntry& r, QStringView c) { r.Content = c; r.Valid = c.isEmpty() ? 0 : 1; return true; },
};

const Setter<ImpHotKey> kHotKeySetters[] = {
    /* 1 */ [](Ctx& x, ImpHotKey& r, QStringView c) { r.rec.Kind = c == x.other(30354) ? 0 : 1; return true; },
    /* 2 */ [](Ctx& x, ImpHotKey& r, QStringView c) {
        // MenuType is cleared first. Menu text n uses key 30369 + n and gives n, and no match
        // leaves 0.
        r.rec.MenuType = 0;
        for (int n = 1; n <= 13; ++n)
            if (c == x.other(30369 + n)) {
                r.rec.MenuType = Integer(n);
                break;
            }
        return true;
    },
    /* 3 */ [](Ctx& x, ImpHotKey& r, QStringView c) { r.rec.CallAttr = choice<Integer>(x, c, {{30356, 1}, {30357, 2}}, 0); return true; },
    /* 4 */ [](Ctx&, ImpHotKey& r, QStringView c) { r.contact = c.toString(); return true; },
    /* 5 */ [](Ctx& x, ImpHotKey& r, QStringView c) {
        // The keys are not in value order: key 30383 gives 3.
        r.rec.CallKind = choice<Integer>(x, c, {{30358, 1}, {30359, 2}, {30383, 3}, {30360, 4}, {30361, 5}, {30362, 6}}, 0);
        return true;
    },
    /* 6 */ [](Ctx&, ImpHotKey& r, QStringView c) { return guardedInt<Integer>(c, r.rec.Content_ID, 0); },
    /* 7 */ [](Ctx&, ImpHotKey& r, QStringView c) {
        double d;
        // As with the channel contact ID, a text succeeds and leaves contactId as it was.
        return !IsCsvNumber(c, &d) || toInt(d, r.contactId);
    },
    /* 8 */ [](Ctx&, ImpHotKey& r, QStringView c) { r.contactType = GetCallTypeByStr(c.toString()); return true; },
};

// ---------------------------------------------------------------- offsets, roaming

// "600.00 KHz" or "5.00000 MHz"; the unit is required.
bool setOffset(double& f, QStringView c)
{
    // Reads the number before the unit's first occurrence. A non-numeric number succeeds without
    // touching f.
    auto before = [&](QLatin1String unit, int shift) {
        const QStringView number = c.left(c.indexOf(unit)).trimmed();
        double d;
        if (!IsCsvNumber(number, &d)) return true;
        // kHz to MHz on the decimal text: 600.06 / 1000 in binary is not the nearest
        // double to 0.60006, so the offset would not come back as it was written.
        const bool exponent = number.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        // For kHz the digits are parsed again with 'e-3' appended, so '12.5 KHz' reads as the text
        // '12.5e-3'. For MHz, or a number that already has an exponent, the value is divided
        // instead.
        if (shift == 0 || exponent || !IsCsvNumber(number.toString() + QStringLiteral("e-%1").arg(shift), &f)) f = d / std::pow(10.0, shift);
        return fitsFile(f, 5, 3);   // 0 to 167.77215 MHz
    };
    // kHz is tested first. The match is case-sensitive, and a cell with neither 'KHz' nor 'MHz'
    // fails, unlike most columns.
    if (c.contains(QLatin1String("KHz"))) return before(QLatin1String("KHz"), 3);
    if (c.contains(QLatin1String("MHz"))) return before(QLatin1String("MHz"), 0);
    return false;
}

const Setter<WanderCHData> kRoamingChannelSetters[] = {
    /* 1 */ [](Ctx&, WanderCHData& r, QStringView c) {
        double d;
        // A numeric receive frequency marks the entry used. A text leaves the record as staged and
        // succeeds.
        if (IsCsvNumber(c, &d)) {
            r.Valid = 1;
            r.RX_Freq = d;
            return fitsFile(d, 5, 4);
        }
        return true;
    },
    /* 2 */ [](Ctx&, WanderCHData& r, QStringView c) { return setNumber(r.TX_Freq, c) && fitsFile(r.TX_Freq, 5, 4); },
    /* 3 */ [](Ctx& x, WanderCHData& r, QStringView c) {
        double d;
        // One language text gives CC 16. Otherwise a number is rounded into CC's type, and any
        // other text leaves CC as it was.
        if (c == x.other(11912)) r.CC = 16;
        else if (IsCsvNumber(c, &d)) return toInt(d, r.CC);
        return true;
    },
    /* 4 */ [](Ctx& x, WanderCHData& r, QStringView c) {
        // Slot takes the position, 0 to 2, of the matching text among three consecutive keys; no
        // match leaves it unchanged.
        for (int v = 0; v < 3; ++v)
            if (c == x.other(11910 + v)) r.Slot = Byte(v);
        return true;
    },
    // Column 5, the name, is set from the untrimmed cell (SetImportDataByCell).
};

const Setter<ImpRomaZone> kRoamingZoneSetters[] = {
    /* 1 */ [](Ctx&, ImpRomaZone& r, QStringView c) { r.rec.Name = c; return true; },
    /* 2 */ [](Ctx&, ImpRomaZone& r, QStringView c) {
        // Valid is set for any non-empty members cell, and the name column never sets it.
        if (!c.isEmpty()) r.rec.Valid = 1;
        const bool ok = setNames(r.members, c, RomaZoneMemberCount);
        // The count follows the names kept, even when the limit made the setter fail.
        r.rec.RomaCH_Count = Integer(r.members.size());
        return ok;
    },
};

// ---------------------------------------------------------------- APRS: every column unguarded

template <class I>
bool aprsInt(QStringView c, I& f)
{
    // Bytes pass through a 16-bit integer first.
    if constexpr (sizeof(I) == 1) {
        Integer v = 0;
        // Example: '300' fits the 16-bit integer but fails the 0 to 255 check, and '-1' fails too.
        // The comma expression assigns only after every check has passed.
        return strictInt(c, v) && v >= 0 && v <= 255 && (f = I(v), true);
    } else {
        return strictInt(c, f);
    }
}

// The column layout is as follows. Columns 1 to 12 and 45 to 63 are single fields. Columns 13 to
// 44 are eight groups of four digipeater columns, and 64 to 159 are 32 receive filters of three
// columns each. Columns 160 to 168 are the nine extra bytes. Any other column succeeds without a
// change.
bool setAprs(AprsData& a, int col, QStringView c)
{
    switch (col) {
    case 1: return aprsInt(c, a.AprsTxSpace);
    case 2: return aprsInt(c, a.AprsFixTime);
    case 3: return aprsInt(c, a.AprsRoamSet);
    case 4: return aprsInt(c, a.FixPoinsion);
    case 5: return aprsInt(c, a.LatiDegree);
    case 6: return aprsInt(c, a.LatiMinInt);
    case 7: return aprsInt(c, a.LatiMinMark);
    case 8: return aprsInt(c, a.LatiKind);
    case 9: return aprsInt(c, a.LongtiDegree);
    case 10: return aprsInt(c, a.LongtiMinInt);
    case 11: return aprsInt(c, a.LongtiMinMark);
    case 12: return aprsInt(c, a.LongtiKind);
    case 45: return aprsInt(c, a.DigiUpId);
    case 46: return aprsInt(c, a.DigiUpAttr);
    case 47: return aprsInt(c, a.AprsBsEnWait);
    case 48: return aprsInt(c, a.AprsBeep);
    case 49: a.DestAdd = c; return true;
    case 50: return aprsInt(c, a.DestId);
    case 51: a.SourceAdd = c; return true;
    case 52: return aprsInt(c, a.SourceId);
    case 53: a.GpsTable = c; return true;
    case 54: a.GpsIcon = c; return true;
    case 55: a.GateAdd = c; return true;
    case 56: a.AprsTxText = c; return true;
    case 57: {
        double d;
        // Unlike the channel frequency, a non-numeric cell fails here.
        if (!IsCsvNumber(c, &d)) return false;
        a.AprsTxFreq = d;
        return fitsFile(d, 5, 4);
    }
    case 58: {
        Integer ms = 0;   // milliseconds, stored in steps of 20
        // Example: '250' ms gives 12.5, rounded to even 12. The integer is read first, so '250.4'
        // becomes 250 before the division.
        return strictInt(c, ms) && toInt(ms / 20.0, a.AprsTxDelay);
    }
    case 59: return aprsInt(c, a.AprsTxCdt);
    case 60: return aprsInt(c, a.AprsCtc);
    case 61: return aprsInt(c, a.AprsDcs);
    case 62: {
        Integer ms = 0;   // milliseconds, stored in steps of 10
        // Example: '35' ms gives 3.5, rounded to 4.
        return strictInt(c, ms) && toInt(ms / 10.0, a.AprsPrewave);
    }
    case 63: return aprsInt(c, a.AprsTxPower);
    default: break;
    }
    if (col >= 13 && col <= 44) {
        // Example: column 22 gives (22-13)/4 = 2 and (22-13)%4 = 1, which is DigiAprsSlot[2].
        const int n = (col - 13) / 4;
        switch ((col - 13) % 4) {
        case 0: return aprsInt(c, a.DigiUpChan[n]);
        case 1: return aprsInt(c, a.DigiAprsSlot[n]);
        case 2: return aprsInt(c, a.DigiUpId1[n]);
        default: return aprsInt(c, a.DigiUpAttr1[n]);
        }
    }
    if (col >= 64 && col <= 159) {
        // Example: column 100 gives filter (100-64)/3 = 12 and part 0, which is its Receive flag.
        AprsRxFilter& f = a.AprsRxFilters[(col - 64) / 3];
        switch ((col - 64) % 3) {
        case 0: return aprsInt(c, f.Receive);
        case 1: f.CallSign = RTrimNullView(c); return true;
        default: return aprsInt(c, f.Ssid);
        }
    }
    // Pointers to the nine extra bytes let one range test and index cover columns 160 to 168;
    // column 163 sets AprsSet4.
    Byte* const ext[] = {&a.AprsSet1, &a.AprsSet2, &a.AprsSet3, &a.AprsSet4, &a.AprsSet5,
                         &a.AprsSet6, &a.AprsSet7, &a.AprsSet8, &a.AprsSet9};
    if (col >= 160 && col <= 168) return aprsInt(c, *ext[col - 160]);
    return true;
}

template <class S, class List, std::size_t N>
bool apply(Ctx& x, List& list, const Setter<S> (&table)[N], long record, int column, QStringView cell)
{
    // A record outside the list fails, while a column beyond the table succeeds. Extra CSV columns
    // are therefore ignored, but extra rows are not.
    if (record < 1 || std::size_t(record) > list.size()) return false;   // outside the staging list
    if (column < 1 || std::size_t(column) > N) return true;
    return table[column - 1](x, list[std::size_t(record - 1)], cell);
}

} // namespace

// Asks the context once for every call-type and ring text, then checks with holds that each key is
// present. The first missing key gives false.
bool CacheContactTexts(SetContext& c)
{
    const std::span<const std::pair<int, int>> tables[] = {kCallTypeTexts, kRingTexts};
    for (const auto& t : tables)
        for (const auto& [key, value] : t) c.other(key);
    for (const auto& t : tables)
        for (const auto& [key, value] : t)
            if (!c.holds(key)) return false;
    return true;
}

// Sets one contact column outside any staging, with the same setters as talk groups and the DMR ID
// list. The cell is trimmed here as SetImportDataByCell does, and unknown columns succeed.
bool SetContactCell(SetContext& c, ContactData& r, int column, QStringView cell)
{
    if (column < 1 || std::size_t(column) > std::size(kContactSetters)) return true;
    return kContactSetters[column - 1](c, r, TrimNullView(cell));
}

// Trims the raw cell, then routes by list to that list's table. Receive groups, offsets, roaming
// channel names and APRS go to custom setters instead. Returns false when the record is outside
// the staged list or the cell cannot be stored; an unknown list succeeds.
bool SetImportDataByCell(SetContext& c, ImportStaging& s, int list, long record, int column, QStringView raw)
{
    const QStringView cell = TrimNullView(raw);
    // one serves lists without a setter table. It makes the same record bounds check as apply,
    // then calls set with that record.
    auto one = [&](auto& staging, auto&& set) {
        if (record < 1 || std::size_t(record) > staging.size()) return false;   // outside the staging list
        return set(staging[std::size_t(record - 1)]);
    };
    switch (list) {
    case CSVChannel: return apply(c, s.channels, kChannelSetters, record, column, cell);
    case CSVRadioID: return apply(c, s.persons, kRadioIDSetters, record, column, cell);
    case CSVZone: return apply(c, s.zones, kZoneSetters, record, column, cell);
    case CSVScan: return apply(c, s.scans, kScanSetters, record, column, cell);
    case CSVAnalogAddressBook: return apply(c, s.cbs, kAddressBookSetters, record, column, cell);
    case CSVContact: return apply(c, s.contacts, kContactSetters, record, column, cell);
    case CSVPrefabricatedSMS: return apply(c, s.messages, kMessageSetters, record, column, cell);
    case CSVFM: return apply(c, s.fm, kFMSetters, record, column, cell);
    case CSVReceiveGroupCallList: return one(s.gcalls, [&](ImpGCall& r) { return setGCall(c, r, column, cell); });
    case CSV5ToneEncode: return apply(c, s.tone5, kTone5Setters, record, column, cell);
    case CSV2ToneEncode: return apply(c, s.tone2, kTone2Setters, record, column, cell);
    case CSVDTMFEncode: return apply(c, s.dtmf, kDTMFSetters, record, column, cell);
    case CSVQuickCall: return apply(c, s.quickCalls, kQuickCallSetters, record, column, cell);
    case CSVStatusInformation: return apply(c, s.status, kStatusSetters, record, column, cell);
    case CSVOneKey: return apply(c, s.hotKeys, kHotKeySetters, record, column, cell);
    // The DMR ID list reuses the talk group setters on the RX contact list that ResetImportList
    // prepared.
    case CSVDMRIDList: return apply(c, s.rxContacts, kContactSetters, record, column, cell);
    case CSVAutoRepeaterOffset:
        // Only column 1 of an offset row carries data; the other columns succeed without a change.
        return column != 1 || one(s.offsets, [&](double& f) { return setOffset(f, cell); });
    case CSVRoamingChannel:
        if (column == 5)   // the name keeps its blanks
            return one(s.roamChannels, [&](WanderCHData& r) {
                // The raw cell is used, not the trimmed one, so anything TrimNullView would remove
                // from the ends is kept in the name.
                r.WCName = raw;
                return true;
            });
        return apply(c, s.roamChannels, kRoamingChannelSetters, record, column, cell);
    case CSVRoamingZone: return apply(c, s.roamZones, kRoamingZoneSetters, record, column, cell);
    // APRS holds one record after its reset, so any record other than 1 fails.
    case CSVAPRS: return one(s.aprs, [&](AprsData& a) { return setAprs(a, column, cell); });
    case CSVAM: return apply(c, s.am, kAMSetters, record, column, cell);
    default: return true;
    }
}

} // namespace velmo::csv
