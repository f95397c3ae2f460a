#include "csv/Staging.h"
#include "model/Band.h"
#include "model/FixedText.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace velmo::csv {

bool IsImportableList(int list)
{
    return list == CSVChannel || list == CSVRadioID || list == CSVContact || list == CSVDMRIDList;
}

// ---------------------------------------------------------------- reset

namespace {

void resetContacts(std::vector<ContactData>& v, std::size_t n)
{
    // One reset record copied into the whole block; only ID and Code differ per entry.
    ContactData blank;
    const QString nul(QChar(0));
    blank.Name = nul;
    blank.City = nul;
    blank.CallSign = nul;
    blank.Prov = nul;
    blank.Country = nul;
    blank.Remarks = nul;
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

void ResetImportList(ImportStaging& s, const Workspace& ws, int list)
{
    switch (list) {
    case CSVChannel: {
        s.channels.resize(ChannelCount);
        // Every entry gets the same default name, unique among the codeplug's channels.
        const CHData base = GetDefaultCH(ws, 1);
        for (long i = 0; i < ChannelCount; ++i) {
            ImpChannel& c = s.channels[std::size_t(i)];
            c.ch = base;
            c.ch.ID = Integer(i + 1);
            c.ch.Call_ID_Index = -1;
            c.ch.GroupID_Index = -1;
            c.ref = ChannelRefs{};
        }
        break;
    }
    case CSVRadioID:
        s.persons.resize(PersonCount);
        for (int i = 0; i < PersonCount; ++i) {
            s.persons[std::size_t(i)].ID = Integer(i + 1);
            s.persons[std::size_t(i)].Valid = 0;
        }
        break;
    case CSVContact: resetContacts(s.contacts, TalkGroupCount); break;
    case CSVDMRIDList: resetContacts(s.rxContacts, RxContactCount); break;
    default: break;
    }
}

void ResetImportAll(ImportStaging& s) { s.flags.fill(false); }

// ---------------------------------------------------------------- numbers

bool IsCsvNumber(const QString& cell, double* v)
{
    const qsizetype n = cell.size();
    if (n == 0 || n > 64) return false;
    char buf[65];
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t ch = cell.at(i).unicode();
        if (ch > 127) return false;
        buf[i] = char(ch);
    }
    buf[n] = 0;
    // sign, mantissa with at least one digit, optional exponent; nothing else.
    qsizetype p = 0;
    if (buf[p] == '+' || buf[p] == '-') ++p;
    int digits = 0;
    while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++digits;
    if (p < n && buf[p] == '.') {
        ++p;
        while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < n && (buf[p] == 'e' || buf[p] == 'E')) {
        ++p;
        if (p < n && (buf[p] == '+' || buf[p] == '-')) ++p;
        int e = 0;
        while (p < n && buf[p] >= '0' && buf[p] <= '9') ++p, ++e;
        if (e == 0) return false;
    }
    if (p != n) return false;
    const char* first = buf[0] == '+' ? buf + 1 : buf;
    double d = 0;
    const auto r = std::from_chars(first, buf + n, d);
    if (r.ec != std::errc() || !std::isfinite(d)) return false;
    if (v) *v = d;
    return true;
}

namespace {

// Nearest integer, a half to the even neighbour; false outside [lo, hi].
template <class I>
bool toInt(double d, I& out, double lo = double(std::numeric_limits<I>::min()),
           double hi = double(std::numeric_limits<I>::max()))
{
    const double r = std::nearbyint(d);
    if (!(r >= lo && r <= hi)) return false;
    out = I(r);
    return true;
}

// An unguarded numeric column: a non-numeric cell is a failure.
template <class I>
bool strictInt(const QString& cell, I& out)
{
    double d = 0;
    return IsCsvNumber(cell, &d) && toInt(d, out);
}

// A guarded numeric column: a non-numeric cell gives `other`.
template <class I>
bool guardedInt(const QString& cell, I& out, I other, double scale = 1.0, I minus = 0)
{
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
F choice(SetContext& c, const QString& cell, std::initializer_list<std::pair<int, int>> table, int other)
{
    for (const auto& [key, value] : table)
        if (cell == c.texts.other(key)) return F(value);
    return F(other);
}

template <class F>
F flag(SetContext& c, const QString& cell, int key)
{
    return F(cell == c.texts.other(key) ? 1 : 0);
}

// Text plus NUL, cut to the field's width.
template <std::size_t N>
void textNul(FixedText<N>& f, const QString& cell)
{
    f = cell + QChar(0);
}

// Tone rule of the receive and transmit tone columns.
bool setTone(const QString& cell, Integer& type, Integer& ctcss, Integer& dcs, Integer& define)
{
    double d = 0;
    if (IsCsvNumber(cell, &d)) {
        type = 1;
        dcs = 0;
        const QString text = QString::number(d, 'f', 1);
        const auto& list = CTCSSList();
        for (int i = 0; i < int(list.size()); ++i)
            if (list[std::size_t(i)] == text) {
                ctcss = Integer(i);
                return true;
            }
        ctcss = 51;
        return toInt(d * 10, define);
    }
    if (!cell.startsWith(QLatin1Char('D'))) {
        type = ctcss = dcs = 0;
        return true;
    }
    type = 2;
    ctcss = 0;
    dcs = 0;
    const QString digits = cell.mid(1, 3);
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
using Setter = bool (*)(SetContext&, S&, const QString&);

using Ch = ImpChannel;
using Ctx = SetContext;

// Column n is entry n - 1.
const Setter<Ch> kChannelSetters[] = {
    /* 1 */ [](Ctx&, Ch& r, const QString& c) { r.ch.Name = c; r.ch.Valid = 1; return true; },
    /* 2 */ [](Ctx&, Ch& r, const QString& c) { double d; if (IsCsvNumber(c, &d)) r.ch.RX_Fre = d; return true; },
    /* 3 */ [](Ctx&, Ch& r, const QString& c) {
        double t;
        if (!IsCsvNumber(c, &t)) return true;
        const double rx = r.ch.RX_Fre;
        if (t > rx) { r.ch.Dup = 1; r.ch.Offset_Fre = t - rx; }
        else if (t < rx) { r.ch.Dup = 2; r.ch.Offset_Fre = rx - t; }
        else { r.ch.Dup = 0; r.ch.Offset_Fre = rx; }
        return true;
    },
    /* 4 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Type = choice<Integer>(x, c, {{20053, 0}, {20055, 2}, {20056, 3}}, 1); return true; },
    /* 5 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Power = choice<Integer>(x, c, {{20058, 1}, {20059, 2}, {20060, 3}}, 0); return true; },
    /* 6 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.WN = flag<Integer>(x, c, 20062); return true; },
    /* 7 */ [](Ctx&, Ch& r, const QString& c) { return setTone(c, r.ch.Dec_Type, r.ch.Dec_CTCSS, r.ch.Dec_DCS, r.ch.Define_CTCSS); },
    /* 8 */ [](Ctx&, Ch& r, const QString& c) { return setTone(c, r.ch.Enc_Type, r.ch.Enc_CTCSS, r.ch.Enc_DCS, r.ch.Define_CTCSS); },
    /* 9 */ [](Ctx&, Ch& r, const QString& c) { r.ref.contact = c; return true; },
    /* 10 */ [](Ctx&, Ch& r, const QString& c) { r.ref.person = c; return true; },
    /* 11 */ [](Ctx& x, Ch& r, const QString& c) {
        r.ch.RepLock = choice<Integer>(x, c, {{20066, 1}, {20083, 1}, {20067, 2}, {20084, 2}, {20088, 3}}, 0);
        return true;
    },
    /* 12 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.SQLCON = choice<Integer>(x, c, {{20069, 1}, {20070, 2}, {20071, 3}, {20072, 4}}, 0); return true; },
    /* 13 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.RPGA = choice<Integer>(x, c, {{20063, 1}, {20064, 2}, {20065, 3}}, 0); return true; },
    /* 14 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.DTMFCode, 0, 1.0, 1); },
    /* 15 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.RPGRCODE_2T, 0, 1.0, 1); },
    /* 16 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.RPGRCODE_5T, 0, 1.0, 1); },
    /* 17 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Ptt_ID = choice<Integer>(x, c, {{20073, 1}, {20074, 2}, {20075, 3}}, 0); return true; },
    /* 18 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.CC, 0); },
    /* 19 */ [](Ctx&, Ch& r, const QString& c) { r.ch.Slot = c == QLatin1String("2") ? 1 : 0; return true; },
    /* 20 */ [](Ctx&, Ch& r, const QString& c) { r.ref.scan = c; return true; },
    /* 21 */ [](Ctx&, Ch& r, const QString& c) { r.ref.gcall = c; return true; },
    /* 22 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.OVIE = flag<Integer>(x, c, 20085); return true; },
    /* 23 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Invert = flag<Integer>(x, c, 20085); return true; },
    /* 24 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.TDMA = flag<Integer>(x, c, 20085); return true; },
    /* 25 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.TRUNK = flag<Integer>(x, c, 20085); return true; },
    /* 26 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.EMG_Kind = flag<Integer>(x, c, 20087); return true; },
    /* 27 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.EMG_Key, 0); },
    /* 28 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.OacsuSet = flag<Integer>(x, c, 20085); return true; },
    /* 29 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.TalkAround = flag<Integer>(x, c, 20085); return true; },
    /* 30 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Alone = flag<Integer>(x, c, 20085); return true; },
    /* 31 */ [](Ctx&, Ch& r, const QString& c) { return guardedInt<Integer>(c, r.ch.Define_CTCSS, 2511, 10.0); },
    /* 32 */ [](Ctx&, Ch& r, const QString& c) {
        double d;
        return !IsCsvNumber(c, &d) || toInt(d, r.ref.contactId);
    },
    /* 33 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.R2ToneDecGroup); },
    /* 34 */ [](Ctx&, Ch& r, const QString& c) { r.ref.contactType = GetCallTypeByStr(c); return true; },
    /* 35 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.link_measure = flag<Byte>(x, c, 20085); return true; },
    /* 36 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.simplex = flag<Byte>(x, c, 20085); return true; },
    /* 37 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.BS_Mode = flag<Integer>(x, c, 20085); return true; },
    /* 38 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.AprsUpDate = choice<Byte>(x, c, {{29981, 1}, {29982, 2}}, 0); return true; },
    /* 39 */ [](Ctx& x, Ch& r, const QString& c) {
        r.ch.DigiAprsUpDate = choice<Byte>(x, c, {{29981, 1}, {29982, 1}, {29985, 1}}, 0);
        return true;
    },
    /* 40 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.AprsUpKind = choice<Byte>(x, c, {{29993, 2}, {29992, 1}}, 0); return true; },
    /* 41 */ [](Ctx&, Ch& r, const QString& c) {
        double d;
        r.ch.DigiAprsUpNum = 0;
        if (IsCsvNumber(c, &d) && d >= 1 && d <= 8) {
            Byte b = 0;
            if (!toInt(d - 1, b)) return false;
            r.ch.DigiAprsUpNum = b;
        }
        return true;
    },
    /* 42 */ [](Ctx&, Ch& r, const QString& c) {
        double d;
        r.ch.Offset_Fre_Ex = 0;
        if (IsCsvNumber(c, &d) && d / 10 >= -1250 && d / 10 <= 1250) return toInt(d / 10, r.ch.Offset_Fre_Ex);
        return true;
    },
    /* 43 */ [](Ctx&, Ch& r, const QString& c) { r.ref.roamZone = c; return true; },
    /* 44 */ [](Ctx& x, Ch& r, const QString& c) { r.ch.Response = flag<Byte>(x, c, 20085); return true; },
    /* 45 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.roam_forbid); },
    /* 46 */ [](Ctx&, Ch& r, const QString& c) {
        if (!strictInt(c, r.ch.set_tdma_item_en)) return false;
        switch (r.ch.set_tdma_item_en) {
        case 0: r.ch.TDMA = 0; r.ch.simplex = 1; break;
        case 1: r.ch.TDMA = 0; r.ch.simplex = 0; break;
        case 2: r.ch.TDMA = 1; r.ch.simplex = 0; break;
        default: break;
        }
        return true;
    },
    /* 47 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.Ext1); },
    /* 48 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.Ext2); },
    /* 49 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.Ext3); },
    /* 50 */ [](Ctx&, Ch& r, const QString& c) { return strictInt(c, r.ch.Ext4); },
};

const Setter<PersonData> kRadioIDSetters[] = {
    /* 1 */ [](Ctx&, PersonData& r, const QString& c) {
        double d;
        if (!IsCsvNumber(c, &d)) {
            r.Valid = 0;
            r.Code = 0;
            return true;
        }
        r.Valid = 1;
        return toInt(d, r.Code);
    },
    /* 2 */ [](Ctx&, PersonData& r, const QString& c) { r.Name = c; return true; },
};

// Talk groups and the DMR ID list share their columns.
const Setter<ContactData> kContactSetters[] = {
    /* 1 */ [](Ctx&, ContactData& r, const QString& c) {
        double d;
        if (!IsCsvNumber(c, &d)) {
            r.Code = 0;
            r.Valid = 0;
            return true;
        }
        r.Valid = 1;
        return toInt(d, r.Code);
    },
    /* 2 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.CallSign, c); return true; },
    /* 3 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.Name, c); return true; },
    /* 4 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.City, c); return true; },
    /* 5 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.Prov, c); return true; },
    /* 6 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.Country, c); return true; },
    /* 7 */ [](Ctx&, ContactData& r, const QString& c) { textNul(r.Remarks, c); return true; },
    /* 8 */ [](Ctx& x, ContactData& r, const QString& c) { r.Call_Type = choice<Integer>(x, c, {{20551, 1}, {20552, 2}}, 0); return true; },
    /* 9 */ [](Ctx& x, ContactData& r, const QString& c) {
        r.Ring = c == QLatin1String("Online Tips") ? 2 : choice<Integer>(x, c, {{20554, 1}, {20557, 2}, {20558, 2}}, 0);
        return true;
    },
};

template <class S, std::size_t N>
bool apply(Ctx& x, std::vector<S>& list, const Setter<S> (&table)[N], long record, int column, const QString& cell)
{
    if (record < 1 || std::size_t(record) > list.size()) return false;   // outside the staging list
    if (column < 1 || std::size_t(column) > N) return true;
    return table[column - 1](x, list[std::size_t(record - 1)], cell);
}

} // namespace

bool SetImportDataByCell(SetContext& c, ImportStaging& s, int list, long record, int column, const QString& raw)
{
    const QString cell = TrimNull(raw);
    switch (list) {
    case CSVChannel: return apply(c, s.channels, kChannelSetters, record, column, cell);
    case CSVRadioID: return apply(c, s.persons, kRadioIDSetters, record, column, cell);
    case CSVContact: return apply(c, s.contacts, kContactSetters, record, column, cell);
    case CSVDMRIDList: return apply(c, s.rxContacts, kContactSetters, record, column, cell);
    default: return true;
    }
}

} // namespace velmo::csv
