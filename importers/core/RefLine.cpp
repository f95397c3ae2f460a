/*
 * Reads one radio family's codeplug payload into a FamilySet, using a Profile whose Layout
 * describes each section as Blocks of Fields and Lists of entries. It then writes that set out as
 * the standard tree, or stores its contacts straight into a Codeplug. Get_FileData_Ver reads the
 * sections in one fixed order through Rd, which wraps the byte reader and skips each field the
 * file's version lacks; Layout::finish must have run first so that field slots are known. The
 * digital contacts are either decoded at once into f.contacts or, with ctx.contactsPacked, kept as
 * a blob with contactsPending set, and WalkPackedContacts or WalkAndStoreContacts must walk that
 * blob before DataToStandard can emit contacts. DataToStandard follows the Emit tables of
 * TreeKeys, resolved against block slots, and PackedStore spreads the packed records over helper
 * threads chunk by chunk.
 */
#include "importers/core/RefLine.h"
#include "importers/core/PackedContacts.h"
#include "model/ContactPack.h"
#include "platform/CodePage.h"
#include "platform/TaskTeam.h"
#include "fileformat/ByteStream.h"
#include "fileformat/Container.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <atomic>
#include <deque>
#include <optional>
#include <stdexcept>

namespace velmo::importers::refline {

// ---------------------------------------------------------------- layout

int Block::slot(const char* name) const
{
    // Before finish has run, slotOf is empty and the field's own index comes back; afterwards a
    // repeated name resolves to the slot of its first field. Fields without a name never match,
    // and an unknown name gives -1.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name && std::strcmp(fields[i].name, name) == 0) return slotOf.empty() ? static_cast<int>(i) : slotOf[i];
    return -1;
}

// Each named field points at the first field of the same name, so repeated fields share one value
// slot and the later read wins. Unnamed fields get -1, which readField treats as read and discard.
// Example: fields A, B, A and an unnamed one give slotOf 0, 1, 0, -1. The scan is quadratic in the
// field count.
void Block::finish()
{
    slotOf.assign(fields.size(), -1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].name) continue;
        slotOf[i] = static_cast<int>(i);
        for (std::size_t j = 0; j < i; ++j)
            if (fields[j].name && std::strcmp(fields[j].name, fields[i].name) == 0) {
                slotOf[i] = static_cast<int>(j);
                break;
            }
    }
}

// A record holds one number and one text per field, not per distinct slot, so every index from
// slotOf falls inside it. Numbers start at each field's init value and texts start empty.
Rec Block::fresh() const
{
    Rec r;
    r.n.resize(fields.size());
    r.t.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) r.n[i] = fields[i].init;
    return r;
}

// Every block of the layout, and the entry block of every list, gets its slot table; readField
// indexes slotOf directly, so this must run before any parse.
void Layout::finish()
{
    for (Block* b : {&head, &tone5, &tone5Ext, &t5code, &dtmf, &tone2, &option, &alert, &gps, &aprs, &aprsLate,
                     &optLate, &optEx, &alias, &digiAprs, &contact})
        b->finish();
    for (List* l : {&infoCode, &info, &encInfo, &inf, &qcall, &status, &oneKeys, &channels, &persons, &zones, &scans,
                    &cbs, &sms, &fm, &gcall, &emg, &autoRep, &t2dec, &toneTip, &wander, &roma})
        l->entry.finish();
}

// ---------------------------------------------------------------- checks

int IsFileData_Model(const Profile& p, const QString& model, const QString& modelVersion)
{
    // Gives 1 when the model text after RTrimNull differs from the profile's, 2 when the model
    // matches but the version text is none of the profile's, and 0 when both match.
    if (RTrimNull(model) != p.model) return 1;
    const QString v = RTrimNull(modelVersion);
    for (const QString& m : p.modelVersions)
        if (v == m) return 0;
    return 2;
}

int IsFileData_Ver(const Profile& p, const QByteArray& fileVersion)
{
    // A version of any length other than five bytes, or one that VersionNumber answers with a
    // negative number, gives 1. An accepted number outside firstVersion..lastVersion, or one on
    // the refused list, gives 3. Example: with range 100..120 and 110 refused, 110 gives 3 and 111
    // gives 0.
    const int n = rdt::VersionNumber(fileVersion);
    if (fileVersion.size() != 5 || n < 0) return 1;
    if (n >= p.firstVersion && n <= p.lastVersion &&
        std::find(p.refusedVersions.begin(), p.refusedVersions.end(), n) == p.refusedVersions.end())
        return 0;
    return 3;
}

QString VersionRefusalText(const Profile& p, const QByteArray& fileVersion)
{
    // The message names the newest version this profile reads, and gives the file's version bytes
    // as they stand, decoded as Latin-1.
    return QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V%1\r\nOpen FileVersion:").arg(p.lastVersion)
        + QString::fromLatin1(fileVersion);
}

QString GetFamilyBandStr(const Profile& p, int bandIndex)
{
    // A negative or too large index gives the first band text when the profile sets
    // bandTextFallback and has any texts, and an empty string otherwise.
    if (bandIndex < 0 || static_cast<std::size_t>(bandIndex) >= p.bandTexts.size())
        return p.bandTextFallback && !p.bandTexts.empty() ? p.bandTexts.front() : QString();
    return p.bandTexts[static_cast<std::size_t>(bandIndex)];
}

QString GetSideKeyName(int index)
{
    static const char* const names[] = {"PF1_S", "PF2_S", "PF3_S", "P1_S", "P2_S",
                                        "PF1_L", "PF2_L", "PF3_L", "P1_L", "P2_L"};
    // Indexes 0 to 4 give the _S names and 5 to 9 the _L names, in the same order as the option
    // keys; anything else gives an empty string.
    if (index < 0 || index > 9) return {};
    return QString::fromLatin1(names[index]);
}

// ---------------------------------------------------------------- parser

namespace {

// Carries the profile, the reader over the payload and the file version, so each read can pick its
// byte form and each field can be left out when the version lacks it. Every failure goes through
// fail, which never returns.
class Rd {
public:
    Rd(const Profile& p, std::span<const std::uint8_t> d, int version) : p(p), r(d, version), v(version) {}
    const Profile& p;
    rdt::Reader r;
    int v;

    // A field is present from version `from` on, and up to `until` when that is not 0. Example:
    // with v 112, has(110) and has(100, 112) are true and has(100, 111) is false.
    bool has(int from, int until = 0) const { return v >= from && (until == 0 || v <= until); }
    [[noreturn]] void fail(const std::string& what) { r.fail(what); }

    // Returns the raw integer of a number form; fixed-point forms come back unscaled, and value
    // scales them. S16 reads through i16 when the profile sets signed16 and through i2 otherwise.
    // Any form that is not a number ends the parse.
    long long num(Form f)
    {
        switch (f) {
        case Form::U8: {
            int x;
            r.b(x);
            return x;
        }
        case Form::S16: {
            std::int16_t x;
            if (p.signed16) r.i16(x);
            else r.i2(x);
            return x;
        }
        case Form::I16: {
            std::int16_t x;
            r.i16(x);
            return x;
        }
        // Plain and fixed-point forms share their byte widths: 2, 3 and 4 bytes, read through r.l.
        case Form::Num2: case Form::Fix2_2: case Form::Fix2_1: return getLE(2);
        case Form::Num3: case Form::Fix3_5: return getLE(3);
        case Form::Num4: return getLE(4);
        case Form::Fix4_5: {
            // Scaled frequencies are unsigned, as in this radio's stream.
            long long x;
            r.u(x, 4);
            return x;
        }
        default: fail("not a number form");
        }
    }
    // Scales fixed forms to their unit: Fix4_5 and Fix3_5 by 1e-5, Fix2_2 by 1e-2, Fix2_1 by 1e-1,
    // and all others unchanged. Example: a Fix4_5 raw value of 14652500 gives 146.525, and a
    // Fix2_1 raw 885 gives 88.5.
    double value(Form f)
    {
        const double x = static_cast<double>(num(f));
        switch (f) {
        case Form::Fix4_5: case Form::Fix3_5: return x / 1e5;
        case Form::Fix2_2: return x / 1e2;
        case Form::Fix2_1: return x / 1e1;
        default: return x;
        }
    }
    long long getLE(int k)
    {
        long long x;
        r.l(x, k);
        return x;
    }
    // A text of at most `max` bytes ended by a 0 byte (consumed), or `max` bytes.
    QString z(int max)
    {
        // Only the bytes left in the stream are scanned, so the search for the 0 byte stays inside
        // the payload.
        const std::size_t avail = r.size() - r.pos();
        const std::size_t lim = std::min<std::size_t>(static_cast<std::size_t>(max), avail);
        // raw(0) gives a view at the cursor without moving it, so the terminator can be found
        // before anything is consumed.
        const auto bytes = r.raw(0);   // position only
        const std::uint8_t* s = bytes.data();
        std::size_t n = 0;
        while (n < lim && s[n] != 0) ++n;
        // Running out of stream before finding either a 0 byte or `max` bytes ends the parse.
        // Example: max 16 with 5 bytes left and no 0 byte fails, while max 4 with "ABCD" left and
        // no 0 byte reads "ABCD".
        if (n == lim && n < static_cast<std::size_t>(max)) fail("text runs past the end");
        const QString t = text(s, n);
        // The 0 byte is consumed when one was found; a text that fills all `max` bytes has none.
        // Example: max 16 and the bytes "ABC" then 0 take 4 bytes and give "ABC".
        r.raw(n < static_cast<std::size_t>(max) ? n + 1 : n);
        return t;
    }
    // A fixed field of w bytes; the text ends before its first 0 byte.
    QString txt(int w)
    {
        // All w bytes are consumed whatever they hold, so the cursor moves the field's full width
        // even when the text is shorter.
        const auto b = r.raw(static_cast<std::size_t>(w));
        std::size_t n = 0;
        while (n < b.size() && b[n] != 0) ++n;
        return text(b.data(), n);
    }
    // Pure ASCII goes through Latin-1, which maps it byte for byte; any byte of 0x80 or above
    // sends the whole text through the system ANSI code page.
    static QString text(const std::uint8_t* s, std::size_t n)
    {
        bool ascii = true;
        for (std::size_t i = 0; i < n && ascii; ++i) ascii = s[i] < 0x80;
        const QByteArray a(reinterpret_cast<const char*>(s), static_cast<qsizetype>(n));
        return ascii ? QString::fromLatin1(a) : codepage::fromSystemAnsi(a);
    }
};

// With IfSlot, the value tested is whatever the record holds at this point, so the condition field
// must come earlier in the block or its init value decides.
bool present(const Rd& s, const Block& b, const Field& f, const Rec& r)
{
    if (f.form == Form::None || !s.has(f.from, f.until)) return false;
    if (f.flags & IfSlot) return r.n[static_cast<std::size_t>(b.slot(f.cond))] > 0;
    return true;
}

void readField(Rd& s, const Block& b, std::size_t i, Rec& r)
{
    const Field& f = b.fields[i];
    // An unnamed field has slot -1: its value is read to move the cursor and then dropped.
    const int slot = b.slotOf[i];
    // A stored text is cut to `keep` characters when that is set, and to the field's width
    // otherwise; with both 0 the whole text is kept. Example: width 16 and keep 0 cut a
    // 20-character text to 16.
    const int keep = f.keep ? f.keep : f.width;
    auto putText = [&](QString t) {
        // Blanks at the end are removed before the cut, from the text as read.
        if (f.flags & RTrim) {
            while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
        }
        if (slot >= 0) r.t[static_cast<std::size_t>(slot)] = t.left(keep > 0 ? keep : t.size());
    };
    switch (f.form) {
    case Form::None: return;
    case Form::Z: return putText(s.z(f.width));
    case Form::Txt: return putText(s.txt(f.width));
    // The byte width comes from an earlier number field named by f.cond. Example: a width of 12
    // reads 12 bytes; 0 reads nothing, or reads one byte as text when ZeroTakesOne is set.
    case Form::TxtSized: {
        const double w = r.n[static_cast<std::size_t>(b.slot(f.cond))];
        if (w > 0) return putText(s.txt(static_cast<int>(w)));
        return putText((f.flags & ZeroTakesOne) ? s.txt(1) : QString());
    }
    case Form::Members: {
        // A U8 count of at most f.width, then that many members, each one memberForm value plus,
        // when memberForm2 is set, a second one. The count goes to the field's slot and the
        // members to the record's m1 and m2. Example: width 64, count 3 and both forms set read
        // six values, m1 taking the first of each pair and m2 the second.
        const long long count = s.num(Form::U8);
        if (count > f.width) s.fail(std::string(f.name) + ": " + std::to_string(count) + " members, at most " + std::to_string(f.width));
        r.n[static_cast<std::size_t>(slot)] = static_cast<double>(count);
        r.m1.assign(static_cast<std::size_t>(count), 0);
        r.m2.assign(f.memberForm2 == Form::None ? 0 : static_cast<std::size_t>(count), 0);
        for (long long j = 0; j < count; ++j) {
            r.m1[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(s.num(f.memberForm));
            if (f.memberForm2 != Form::None) r.m2[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(s.num(f.memberForm2));
        }
        return;
    }
    default: {
        // value has already scaled fixed forms, so Clamp1 and Single act on the unit value.
        double x = s.value(f.form);
        // Clamp1 caps anything above 1 at 1, so a flag byte of 2 or 255 reads as 1.
        if ((f.flags & Clamp1) && x > 1) x = 1;
        // Single rounds through float, so 0.1 is kept as 0.100000001490116, the value a
        // single-precision field holds.
        if (f.flags & Single) x = static_cast<double>(static_cast<float>(x));
        if (slot >= 0) r.n[static_cast<std::size_t>(slot)] = x;
    }
    }
}

// Reads a block into `r`, which starts at the block's init values unless `keep` says
// the caller has set it up already.
void readBlock(Rd& s, const Block& b, Rec& r, bool keep = false)
{
    // readList and withRanges pass keep, so IDs, reset values or defaults set before the read
    // survive for the fields this version does not carry.
    if (!keep) r = b.fresh();
    for (std::size_t i = 0; i < b.fields.size(); ++i)
        if (present(s, b, b.fields[i], r)) readField(s, b, i, r);
}

void resetList(const List& L, ListVals& out)
{
    // Every entry starts at the entry block's init values. When the block has an ID field, it is
    // numbered from idOffset, and the list's optional reset hook then adjusts the entry by its
    // position. Example: capacity 3 and idOffset 1 give IDs 1, 2 and 3.
    const Rec fresh = L.entry.fresh();
    out.e.assign(static_cast<std::size_t>(L.capacity), fresh);
    const int id = L.entry.slot("ID");
    for (int i = 0; i < L.capacity; ++i) {
        Rec& e = out.e[static_cast<std::size_t>(i)];
        if (id >= 0) e.n[static_cast<std::size_t>(id)] = i + L.idOffset;
        if (L.reset) L.reset(e, i, L.entry);
    }
}

void readList(Rd& s, const List& L, ListVals& out)
{
    // The table is reset first, so a list this version lacks, and entries the file does not name,
    // keep their reset values.
    resetList(L, out);
    if (!s.has(L.from)) return;
    const int valid = L.hasValid ? L.entry.slot("Valid") : -1;
    // Without a count form, the file holds every entry of the table in order, and each is read
    // into its reset entry.
    if (L.countForm == Form::None) {
        for (auto& e : out.e) readBlock(s, L.entry, e, true);
        return;
    }
    const long long count = s.num(L.countForm);
    for (long long k = 0; k < count; ++k) {
        // Counted lists name each entry by number; `base` turns that number into a table position.
        // Example: base 1 and capacity 4000 map 1 to entry 0 and fail on 4001 or on 0.
        const long long index = s.num(L.indexForm) - L.base;
        if (index < 0 || index >= L.capacity)
            s.fail("entry " + std::to_string(index + L.base) + " outside a table of " + std::to_string(L.capacity));
        Rec& e = out.e[static_cast<std::size_t>(index)];
        // Named entries are marked in use before their fields are read, so a Valid field in the
        // block can still change that mark.
        if (valid >= 0) e.n[static_cast<std::size_t>(valid)] = 1;
        readBlock(s, L.entry, e, true);
    }
}

// The packed blob at the cursor, L bytes long (the records and one final byte), walked
// record by record; `store(index, record)` takes each record by its number.
template <class Slot, class Drop>
void walkBlob(Rd& s, long long L, std::size_t tableSize, FamilySet& f, Slot&& slot, Drop&& drop)
{
    // The L bytes must lie within what is left of the stream. They are all consumed here, whatever
    // the records inside decode to, so the reader stays aligned for the next section.
    if (L < 0 || static_cast<unsigned long long>(L) > s.r.size() - s.r.pos())
        s.fail("packed contacts of " + std::to_string(L) + " bytes run past the end");
    const auto blob = s.r.raw(static_cast<std::size_t>(L));
    const std::uint8_t* d = blob.data();
    // The last byte is never part of a record; a length of 0 or 1 holds none.
    const std::size_t e = L > 0 ? static_cast<std::size_t>(L) - 1 : 0;
    std::size_t c = 0;
    std::size_t stored = 0;
    while (c < e) {
        if (stored == tableSize) {   // more records than the table holds
            // leftOut grows by one for the stop itself, not by the number of records left unread.
            ++f.leftOut;
            break;
        }
        // Decoded straight into the place the caller gives; a record that runs past the
        // block is dropped and ends the walk.
        ContactData& rec = slot();
        std::size_t next = c;
        // next starts at c and the decoder moves it past the record; the cursor takes it only
        // after a good decode. Decoding against `e` rather than L keeps the final byte out of
        // every record.
        if (!GetContacts_Compression(d, e, next, rec)) {
            drop(false);
            break;
        }
        // IDs are 1-based element numbers, so 0, a negative ID or one above the table size ends
        // the parse. Example: with a table of 4000, ID 4000 is accepted and 4001 fails.
        if (rec.ID < 1 || static_cast<std::size_t>(rec.ID) > tableSize)
            s.fail("packed contact number " + std::to_string(rec.ID) + " outside a table of " + std::to_string(tableSize));
        drop(true);
        ++stored;
        c = next;
    }
}

void readTalkGroups(Rd& s, const Profile& p, FamilySet& f, int edition)
{
    // The talk group table is rebuilt, each entry's ID and Code set to its position plus one,
    // before any record from the file lands on it.
    f.talkGroups.assign(static_cast<std::size_t>(p.talkGroupCount), ContactData{});
    for (std::size_t i = 0; i < f.talkGroups.size(); ++i) {
        f.talkGroups[i].ID = static_cast<Long>(i + 1);
        f.talkGroups[i].Code = static_cast<Long>(i + 1);
    }
    // Edition 1 stores talk groups as a packed blob behind a 3-byte length. Each decoded record
    // replaces the entry at ID - 1, so of two records with one ID the later one stays.
    if (edition == 1) {
        ContactData rec;
        walkBlob(s, s.getLE(3), f.talkGroups.size(), f, [&]() -> ContactData& { return rec; },
                 [&](bool ok) {
                     if (ok) f.talkGroups[static_cast<std::size_t>(rec.ID - 1)] = rec;
                 });
        return;
    }
    const Block& b = p.layout.contact;
    // Other editions give a count, then for each talk group a 0-based S16 index and a contact
    // block; the entry is marked in use and keeps its position-based ID.
    const long long count = s.num(Form::Num2);
    for (long long k = 0; k < count; ++k) {
        const long long index = s.num(Form::S16);
        if (index < 0 || index >= p.talkGroupCount) s.fail("talk group " + std::to_string(index) + " outside the table");
        Rec r;
        readBlock(s, b, r);
        ContactData& c = f.talkGroups[static_cast<std::size_t>(index)];
        auto n = [&](const char* k) { return r.n[static_cast<std::size_t>(b.slot(k))]; };
        auto t = [&](const char* k) { return r.t[static_cast<std::size_t>(b.slot(k))]; };
        c.Valid = 1;
        c.Call_Type = static_cast<Integer>(n("Call_Type"));
        c.Code = static_cast<Long>(n("Code"));
        c.Ring = static_cast<Integer>(n("Ring"));
        c.Name = t("Name");
        c.City = t("City");
        c.CallSign = t("CallSign");
        c.Prov = t("Prov");
        c.Country = t("Country");
        c.Remarks = t("Remarks");
    }
}

// Records in element-index order; of two with one index the later one stays.
template <class V, class Index>
void orderByIndex(V& v, Index index)
{
    // The stable sort keeps file order among equal indexes, so the compaction pass below can keep
    // the last of each run by overwriting. Example: indexes 5, 2, 5' become 2, 5, 5' after sorting
    // and 2, 5' after compaction.
    std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return index(a) < index(b); });
    auto out = v.begin();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (out != v.begin() && index(*std::prev(out)) == index(*it)) *std::prev(out) = std::move(*it);
        else *out++ = std::move(*it);
    }
    // Only the compacted prefix survives; the moved-from tail is erased.
    v.erase(out, v.end());
}

// A record takes at least 12 bytes (6 head bytes, six empty texts).
std::size_t contactReserve(const Profile& p, long long len)
{
    // The reserve is the smaller of one more than the tree limit and one more than the most
    // records the blob could hold. Example: a 1200-byte blob with a limit of 500000 reserves 101.
    return std::min<std::size_t>(static_cast<std::size_t>(p.contactTreeLimit) + 1,
                                 static_cast<std::size_t>(std::max(len, 0LL)) / 12 + 1);
}

// The digital contacts, decoded. Only entries that reach the tree are kept; the others
// are counted.
void readContacts(Rd& s, const Profile& p, long long len, FamilySet& f)
{
    // ordered turns false at the first kept record whose index is not above the one before it, a
    // duplicate included, so the sort and compaction run only when needed.
    bool ordered = true;
    f.contacts.reserve(contactReserve(p, len));
    walkBlob(s, len, static_cast<std::size_t>(p.contactCount), f,
             [&]() -> ContactData& { return f.contacts.emplace_back(0, ContactData{}).second; },
             [&](bool ok) {
                 // A record cut by the blob's end was already given a place, which is removed
                 // here.
                 if (!ok) {
                     f.contacts.pop_back();
                     return;
                 }
                 // contactLast and contactMax follow every decoded record, including the ones past
                 // the tree limit that are not kept.
                 const std::int32_t i = f.contacts.back().second.ID - 1;
                 f.contactLast = i;
                 f.contactMax = std::max(f.contactMax, i);
                 // Records at or beyond contactTreeLimit are counted in leftOut and dropped, so
                 // f.contacts only holds indexes below the limit.
                 if (i >= p.contactTreeLimit) {
                     f.contacts.pop_back();
                     ++f.leftOut;
                     return;
                 }
                 if (f.contacts.size() > 1 && f.contacts[f.contacts.size() - 2].first >= i) ordered = false;
                 // The index is set only now; until here the new entry carries 0, so the
                 // comparison above reads the previous record's index.
                 f.contacts.back().first = i;
             });
    // Afterwards f.contacts is in rising index order with one record per index, which markedRecord
    // and the tree builder rely on.
    if (!ordered) orderByIndex(f.contacts, [](const auto& e) { return e.first; });
}

// The packed contacts kept where they lie: only the blob's length is checked here; the
// walk (WalkPackedContacts) follows.
void keepPackedContacts(Rd& s, long long len, FamilySet& f)
{
    // The length rule is the same as walkBlob's, so this error reads the same in both modes.
    if (len < 0 || static_cast<unsigned long long>(len) > s.r.size() - s.r.pos())
        s.fail("packed contacts of " + std::to_string(len) + " bytes run past the end");
    const auto blob = s.r.raw(static_cast<std::size_t>(len));
    const std::size_t e = len > 0 ? static_cast<std::size_t>(len) - 1 : 0;
    // contactBlob points at the bytes the reader handed out, with no copy, and leaves out the
    // final byte as walkBlob does.
    f.contactBlob = std::span<const std::uint8_t>(blob.data(), e);
    // The reader's position after the blob is kept for the walk's error text, since the walk runs
    // after the parse has moved on.
    f.contactBlobEnd = s.r.pos();
    // contactsPending tells WalkPackedContacts, WalkAndStoreContacts and DataToStandard that the
    // blob has not been walked yet.
    f.contactsPending = true;
}

// Where a friend mark lands in a list by element index: the first record of that index.
template <class V, class Index>
auto markedRecord(V& v, std::int32_t i, Index index)
{
    // v must be sorted by index: lower_bound finds the first record not below i, and only an exact
    // index match counts.
    const auto it = std::lower_bound(v.begin(), v.end(), i, [&](const auto& a, std::int32_t x) { return index(a) < x; });
    return it != v.end() && index(*it) == i ? it : v.end();
}

// contactsPending is cleared before the walk, so these functions walk a blob at most once whatever
// the outcome. SkipPackedContact only finds a record's number and end, leaving decoding to the
// store, and a record cut by the blob's end stops the walk with no error. Errors come back as text
// rather than as a thrown StreamError, and they give the blob's end position.
template <class Keep>
std::string walkRecords(const Profile& p, FamilySet& f, Keep& keep)
{
    f.contactsPending = false;
    const std::uint8_t* d = f.contactBlob.data();
    const std::size_t e = f.contactBlob.size();
    const auto tableSize = static_cast<std::size_t>(p.contactCount);
    std::size_t c = 0, stored = 0;
    while (c < e) {
        if (stored == tableSize) {
            ++f.leftOut;
            break;
        }
        std::size_t next = c;
        std::int32_t number = 0;
        if (!SkipPackedContact(d, e, next, number)) break;   // cut by the end: dropped
        if (number < 1 || static_cast<std::size_t>(number) > tableSize)
            return "digital contacts: packed contact number " + std::to_string(number) + " outside a table of " +
                std::to_string(tableSize) + " at byte " + std::to_string(f.contactBlobEnd);
        ++stored;
        const std::int32_t i = number - 1;
        f.contactLast = i;
        f.contactMax = std::max(f.contactMax, i);
        // Records past contactTreeLimit are counted in leftOut as in readContacts; the others go
        // to keep with their byte offset in the blob.
        if (i >= p.contactTreeLimit) ++f.leftOut;
        else keep(i, static_cast<std::uint32_t>(c));
        c = next;
    }
    return {};
}

// The walk of a packed blob: every record's number checked against the table, the counts
// kept; keep(index, offset) gets each record that reaches the tree, in file order. The
// set's record list is emptied first, with room for as many records as can reach the
// tree in rising order. The parse's message for a number outside the table; empty when
// the walk went through.
template <class Keep>
std::string walkPacked(const Profile& p, FamilySet& f, Keep&& keep)
{
    // An allocation failure, from the reserve or from keep, becomes the out-of-memory message.
    try {
        f.packedContacts.clear();
        // The +1 stands for the final byte that contactBlob leaves out, so the estimate matches
        // readContacts.
        f.packedContacts.reserve(contactReserve(p, static_cast<long long>(f.contactBlob.size()) + 1));
        return walkRecords(p, f, keep);
    } catch (const std::bad_alloc&) {
        return rdt::OutOfMemoryError;
    }
}

ParseResult walkResult(std::string error)
{
    ParseResult r;
    r.error = std::move(error);
    // ok is true exactly when the error is empty.
    r.ok = r.error.empty();
    return r;
}

} // namespace

ParseResult WalkPackedContacts(const Profile& p, FamilySet& f)
{
    // There is nothing to do when the contacts were decoded during the parse or have already been
    // walked.
    if (!f.contactsPending) return walkResult({});
    auto& v = f.packedContacts;
    bool ordered = true;
    // Each kept record goes in as index, offset and an unset friend mark; ordered turns false at
    // the first index not above the last one.
    std::string error = walkPacked(p, f, [&](std::int32_t i, std::uint32_t at) {
        if (!v.empty() && v.back().index >= i) ordered = false;
        v.push_back({i, at, 0});
    });
    if (!error.empty()) return walkResult(std::move(error));
    try {
        // Sorting and compacting can allocate, so a memory failure here also becomes an error
        // result.
        if (!ordered) orderByIndex(v, [](const PackedContactAt& a) { return a.index; });
    } catch (const std::bad_alloc&) {
        return walkResult(rdt::OutOfMemoryError);
    }
    // A mark on an entry the blob did not fill marks nothing in use.
    for (const std::int32_t i : f.friendMarks)
        if (auto it = markedRecord(v, i, [](const PackedContactAt& a) { return a.index; }); it != v.end())
            it->myFriend = 1;
    // On success packedContacts is in rising index order, one entry per index, with its friend
    // marks set.
    return walkResult({});
}

ParseResult Get_FileData_Ver(const Profile& p, std::span<const std::uint8_t> payload, int version,
                             const ParseContext& ctx, FamilySet& f)
{
    ParseResult res;
    const Layout& L = p.layout;
    Rd s(p, payload, version);
    // The set is reset first, so after a failure it holds what was read up to the fault. The
    // stream has no tags, so the sections must be read in exactly the order below.
    f = FamilySet{};
    f.version = version;
    try {
        s.r.section("head");
        readBlock(s, L.head, f.head);
        // Edition picks the talk group format further on.
        const int edition = static_cast<int>(f.head.n[static_cast<std::size_t>(L.head.slot("Edition"))]);

        s.r.section("5-tone");
        readBlock(s, L.tone5, f.tone5);
        readList(s, L.infoCode, f.infoCode);
        readBlock(s, L.t5code, f.infoStart);
        readBlock(s, L.t5code, f.infoEnd);
        readList(s, L.info, f.info);
        readBlock(s, L.tone5Ext, f.tone5Ext);

        s.r.section("DTMF");
        readList(s, L.encInfo, f.encInfo);
        readBlock(s, L.dtmf, f.dtmf);

        s.r.section("2-tone");
        readBlock(s, L.tone2, f.tone2);
        readList(s, L.inf, f.inf);

        s.r.section("option");
        readBlock(s, L.option, f.option);
        s.r.section("alert");
        readBlock(s, L.alert, f.alert);
        s.r.section("one-touch");
        readList(s, L.qcall, f.qcall);
        readList(s, L.status, f.status);
        readList(s, L.oneKeys, f.oneKeys);

        s.r.section("channels");
        readList(s, L.channels, f.channels);
        s.r.section("radio IDs");
        readList(s, L.persons, f.persons);
        s.r.section("zones");
        readList(s, L.zones, f.zones);
        // Files from zoneTrailerFrom on carry one extra byte for each zone whose Valid is exactly
        // 1, which is read and dropped.
        if (s.has(p.zoneTrailerFrom) && p.zoneTrailerFrom > 0) {
            const int valid = L.zones.entry.slot("Valid");
            for (const Rec& z : f.zones.e)
                if (z.n[static_cast<std::size_t>(valid)] == 1) s.num(Form::U8);
        }
        s.r.section("scan lists");
        readList(s, L.scans, f.scans);
        s.r.section("address book");
        readList(s, L.cbs, f.cbs);

        s.r.section("talk groups");
        readTalkGroups(s, p, f, edition);
        s.r.section("digital contacts");
        {
            // The blob length takes 4 bytes from contactLength4From on, and 3 before it.
            const long long len = s.getLE(p.contactLength4From > 0 && s.has(p.contactLength4From) ? 4 : 3);
            // With contactsPacked the blob is only measured and kept for a later walk; otherwise
            // it is decoded and sorted here.
            if (ctx.contactsPacked) {
                keepPackedContacts(s, len, f);
            } else {
                readContacts(s, p, len, f);
            }
            if (p.friendsFrom > 0 && s.has(p.friendsFrom)) {
                // A Num2 count of 3-byte, 0-based contact indexes, each below contactCount.
                // Example: contactCount 500000 accepts 499999 and fails on 500000.
                const long long count = s.num(Form::Num2);
                for (long long k = 0; k < count; ++k) {
                    const long long i = s.getLE(3);
                    if (i < 0 || i >= p.contactCount) s.fail("friend " + std::to_string(i) + " outside the contacts");
                    // A mark on an entry the blob did not fill marks nothing in use.
                    if (ctx.contactsPacked) {
                        // Packed marks wait for the walk; WalkPackedContacts and PackedStore apply
                        // them.
                        f.friendMarks.push_back(static_cast<std::int32_t>(i));
                    } else if (auto it = markedRecord(f.contacts, static_cast<std::int32_t>(i),
                                                      [](const auto& a) { return a.first; });
                               it != f.contacts.end()) {
                        it->second.MyFriend = 1;
                    }
                }
            }
        }
        s.r.section("lists");
        readList(s, L.sms, f.sms);
        readList(s, L.fm, f.fm);
        readList(s, L.gcall, f.gcall);
        readList(s, L.emg, f.emg);
        readList(s, L.autoRep, f.autoRep);
        readList(s, L.t2dec, f.t2dec);
        readList(s, L.toneTip, f.toneTip);
        readBlock(s, L.gps, f.gps);

        // The family's tail. A block holding the auto-repeater ranges starts at this
        // radio's receive limits, which files without them keep.
        auto withRanges = [&](const Block& b, Rec& r) {
            // The ranges AutoRepFreq0 to 3 start at ctx.autoRepDefaults and readBlock keeps them,
            // so a file whose version lacks these fields reports this radio's limits.
            r = b.fresh();
            for (int k = 0; k < 4; ++k) {
                const std::string name = "AutoRepFreq" + std::to_string(k);
                const int slot = b.slot(name.c_str());
                if (slot >= 0) r.n[static_cast<std::size_t>(slot)] = ctx.autoRepDefaults[static_cast<std::size_t>(k)];
            }
            readBlock(s, b, r, true);
        };
        // Every tail block and list starts fresh, since the profile's tail names only the ones its
        // files carry.
        f.aprs = L.aprs.fresh();
        f.aprsLate = L.aprsLate.fresh();
        f.optLate = L.optLate.fresh();
        f.optEx = L.optEx.fresh();
        f.alias = L.alias.fresh();
        f.digiAprs = L.digiAprs.fresh();
        resetList(L.wander, f.wander);
        resetList(L.roma, f.roma);
        // The order of L.tail is the order of these sections in the stream.
        for (Tail t : L.tail) {
            switch (t) {
            case Tail::Aprs: s.r.section("APRS"); readBlock(s, L.aprs, f.aprs); break;
            case Tail::Wander: s.r.section("roaming"); readList(s, L.wander, f.wander); break;
            case Tail::Roma: s.r.section("roaming zones"); readList(s, L.roma, f.roma); break;
            case Tail::AprsLate: s.r.section("APRS"); readBlock(s, L.aprsLate, f.aprsLate); break;
            case Tail::OptLate: s.r.section("late options"); withRanges(L.optLate, f.optLate); break;
            case Tail::OptEx: s.r.section("extended options"); withRanges(L.optEx, f.optEx); break;
            case Tail::Alias: s.r.section("talker alias"); readBlock(s, L.alias, f.alias); break;
            case Tail::DigiAprs: s.r.section("digital APRS"); readBlock(s, L.digiAprs, f.digiAprs); break;
            }
        }
        s.r.section("AES keys");
        // AES keys are skipped: 255 entries of 32 key bytes, or 64 from aesKey64From on, plus 2
        // more each. Example: 255 × 34 = 8670 bytes, or 255 × 66 = 16830.
        if (p.aesKeysFrom > 0 && s.has(p.aesKeysFrom)) s.r.raw(255u * ((s.has(p.aesKey64From) ? 64u : 32u) + 2u));
        if (p.amFrom > 0 && s.has(p.amFrom)) {
            s.r.section("AM channels");
            // AM channels are checked and skipped. Each has a U8 number of at most 100, a U8 and a
            // 2- or 4-byte frequency; from amNamesFrom on, 16 name bytes per counted channel
            // follow.
            const long long count = s.num(Form::U8);
            for (long long k = 0; k < count; ++k) {
                if (s.num(Form::U8) > 100) s.fail("AM channel outside a table of 101");
                s.num(Form::U8);
                s.getLE(p.amFreq4From > 0 && s.has(p.amFreq4From) ? 4 : 2);
            }
            if (p.amNamesFrom > 0 && s.has(p.amNamesFrom)) s.r.raw(16u * static_cast<std::size_t>(count));
        }
        s.r.section("trailing table");
        // A table of 16 rows of 12 bytes, 192 bytes in all, is skipped.
        if (p.rows16From > 0 && s.has(p.rows16From)) s.r.raw(16u * 12u);
        // Any byte left over is an error, so a layout that reads too little for this version fails
        // rather than passing.
        if (!s.r.atEnd())
            s.fail(std::to_string(s.r.size() - s.r.pos()) + " bytes after the last field");
        res.ok = true;
    } catch (const rdt::StreamError& e) {
        res.error = e.what();
    } catch (const std::bad_alloc&) {
        res.error = rdt::OutOfMemoryError;
    }
    // A fault in the packed contacts comes before whatever failed after them.
    if (!res.ok && f.contactsPending) {
        if (const ParseResult w = WalkPackedContacts(p, f); !w.ok) res.error = w.error;
    }
    return res;
}

// Builds a set as if nothing had been read from a payload: every block at its init values, every
// list reset as resetList does it, and talk groups numbered with ID and Code i + 1.
std::unique_ptr<FamilySet> FreshFamilySet(const Profile& p)
{
    const Layout& L = p.layout;
    auto f = std::make_unique<FamilySet>();
    for (auto [b, r] : {std::pair{&L.head, &f->head}, {&L.tone5, &f->tone5}, {&L.tone5Ext, &f->tone5Ext},
                        {&L.t5code, &f->infoStart}, {&L.t5code, &f->infoEnd}, {&L.dtmf, &f->dtmf},
                        {&L.tone2, &f->tone2}, {&L.option, &f->option}, {&L.alert, &f->alert}, {&L.gps, &f->gps},
                        {&L.aprs, &f->aprs}, {&L.aprsLate, &f->aprsLate}, {&L.optLate, &f->optLate},
                        {&L.optEx, &f->optEx}, {&L.alias, &f->alias}, {&L.digiAprs, &f->digiAprs}})
        *r = b->fresh();
    for (auto [l, v] : {std::pair{&L.infoCode, &f->infoCode}, {&L.info, &f->info}, {&L.encInfo, &f->encInfo},
                        {&L.inf, &f->inf}, {&L.qcall, &f->qcall}, {&L.status, &f->status},
                        {&L.oneKeys, &f->oneKeys}, {&L.channels, &f->channels}, {&L.persons, &f->persons},
                        {&L.zones, &f->zones}, {&L.scans, &f->scans}, {&L.cbs, &f->cbs}, {&L.sms, &f->sms},
                        {&L.fm, &f->fm}, {&L.gcall, &f->gcall}, {&L.emg, &f->emg}, {&L.autoRep, &f->autoRep},
                        {&L.t2dec, &f->t2dec}, {&L.toneTip, &f->toneTip}, {&L.wander, &f->wander},
                        {&L.roma, &f->roma}})
        resetList(*l, *v);
    f->talkGroups.assign(static_cast<std::size_t>(p.talkGroupCount), ContactData{});
    for (std::size_t i = 0; i < f->talkGroups.size(); ++i) {
        f->talkGroups[i].ID = static_cast<Long>(i + 1);
        f->talkGroups[i].Code = static_cast<Long>(i + 1);
    }
    return f;
}

// ---------------------------------------------------------------- tree builder

namespace {

#define I(k) Emit{k}
#define T(k, n) Emit{k, Out::Text, n}

const Emit tone5Keys[] = {I("UncodeAck"), I("UncodeToneSet"), I("UncodeToneCount"), I("UncodeToneLong"),
                          I("EncodeDelay"), I("EndTM"), I("LockOutTM"), I("UncodeResetTime"), I("FirstDelay"),
                          I("Beep"), I("ANI_InterChar"), I("StopTimeCode"), I("StopTime"), I("DecodeTime"),
                          I("FirstDelayAfterStop"), T("UncodeTones2", 7)};
const Emit infoCodeKeys[] = {I("CodeType"), I("UncodeAck"), I("ToneCount"), T("Tones", 13), T("ToneShow", 16)};
const Emit t5codeKeys[] = {I("ID"), I("Valid"), I("CodeType"), I("ToneSet"), I("ToneCount"), I("ToneLong"),
                           T("Tones", 40), T("ToneShow", 8)};
const Emit encKeys[] = {I("Length"), T("Code", 16)};
// Each DTMF group emits Length and Code under the group's node, but reads them from slots named
// like EncStart.Length, so the four groups' fields stay apart within one block.
#define DTMFGROUP(g) \
    const Emit g##Keys[] = {Emit{"Length", Out::Int, 0, #g ".Length"}, Emit{"Code", Out::Text, 16, #g ".Code"}};
DTMFGROUP(EncStart)
DTMFGROUP(EncEnd)
DTMFGROUP(Kill)
DTMFGROUP(Stun)
#undef DTMFGROUP
const Emit dtmfKeys[] = {
    Emit{"EncStart", Out::Group, 0, nullptr, EncStartKeys, 2}, Emit{"EncEnd", Out::Group, 0, nullptr, EncEndKeys, 2},
    Emit{"Kill", Out::Group, 0, nullptr, KillKeys, 2}, Emit{"Stun", Out::Group, 0, nullptr, StunKeys, 2},
    I("InterCode"), I("GroupCode"), I("UncodeAck"), I("TM"), I("EncodeDelay"), I("DECTM"), T("ID", 3), I("Beep"),
    I("ENDTM"), I("LOCKOUTTM"), I("Speed"), I("PTTID"), I("D_Code")};
const Emit tone2Keys[] = {Emit{"Decode_FirstTone", Out::Dbl}, Emit{"Decode_SecondTone", Out::Dbl}, I("Decode_ACK"),
                          I("Tone1"), I("Tone2"), I("LongTone"), I("Interval"), I("ResetTime"), I("Beep"),
                          I("DecodeType")};
const Emit infKeys[] = {I("ID"), I("Valid"), Emit{"FirstTone", Out::Dbl}, Emit{"SecondTone", Out::Dbl},
                        T("ToneShow", 8)};

// Each table's order is the order of its keys in the tree. Bit keys emit bit `width` of LockBits
// or CallBits, and KeyVoiceSet emits bits 4 to 7 of CallBits. Example: CallBits 0x23 gives
// TxLastCallDis 1, SmsFormat 1 and KeyVoiceSet 2, and LockBits 0x09 gives ForcedLock 1 and
// Knob_Lock 1.
const Emit optionKeys[] = {
    I("Beep"), I("DSP"), I("KeyLock"), I("AutoPowerOff"), I("TOT"), I("Language"), I("StartDspSet"), I("Password"),
    I("Step"), I("SQL1"), I("SQL2"), I("PowerSave"), I("VOX"), I("VOX_Delay"), I("ScanType"), I("MicLevel"),
    I("PF1_S"), I("PF2_S"), I("PF3_S"), I("P1_S"), I("P2_S"), I("PF1_L"), I("PF2_L"), I("PF3_L"), I("P1_L"),
    I("P2_L"), I("RMV1"), I("RMV2"), I("STE_Type"), I("STE_Freq"), I("GroupTalkHold"), I("PersonTalkHold"),
    I("PreWave"), I("Preamble"), I("Work_FMCH"), I("FM_VFO"), I("Work_Zone1"), I("Work_Zone2"), I("FM_En"),
    I("Record_En"), I("FailAlarm"), I("MonType"), I("Lightness"), I("AutoBKLightTime"), I("Gps"), I("MsgRing"),
    I("FreqDis"), I("FmMon"), I("MainState"), I("SubMode"), I("TBST"), I("CallRing"), I("TmZone"), I("TalkTips"),
    I("OverVoice"), I("VoxHeadset"), T("Start_Char", 14), T("Password_Char", 8), I("Voice_Note"), I("SqOnVoice"),
    I("IdleWait"), I("MissCallFilter"), I("Boot_Sound"), I("TalkOverPoint"), I("MaxVol"), I("DigiStunKillEn"),
    I("RemoteMoniEn"), I("GpsReplyEn"), I("ContactOutSetEn"), T("Start_Char2", 14), I("PfLongTime"),
    I("VolNoteEn"), I("AutoRepeater"), I("DigiMoni"), I("AprsUpDate"), Emit{"AprsTxFreq", Out::Dbl},
    I("ManDownWait"), I("AnaHoldTime"), I("DateDisKind"), Emit{"VfoScanFreq0", Out::Sgl},
    Emit{"VfoScanFreq1", Out::Sgl}, Emit{"VfoScanFreq2", Out::Sgl}, Emit{"VfoScanFreq3", Out::Sgl},
    I("UhfAutoRep"), I("VhfAutoRep"), I("CurTalkPathHold"), I("PriZoneA"), I("PriZoneB"), I("EnSoundEffect"),
    I("MsgOacsuSet"), I("DigiMoniCc"), I("DigiMoniId"), I("DigiMoniSlot"), I("LastCallDis"), I("EarMaxVol"),
    I("GpsTextUsed"), I("RecordDelay"), I("CallModeDisKind"), I("BlueToothOn"), I("MicInBlueTooth"),
    I("SpkInBlueTooth"), I("WtRecordNote"), I("MeasurePeriod"), I("BhtMicGain"), I("BhtSpkGain"),
    I("ChanNumDisKind"), I("MenuDisWorkContact"), I("WanderPerod"),
    Emit{"ForcedLock", Out::Bit, 0, "LockBits"}, Emit{"CallSignRedDis", Out::Bit, 1, "LockBits"},
    Emit{"DisUnitSet", Out::Bit, 2, "LockBits"}, Emit{"Knob_Lock", Out::Bit, 3, "LockBits"},
    Emit{"Keyboard_Lock", Out::Bit, 4, "LockBits"}, Emit{"SideKey_Lock", Out::Bit, 5, "LockBits"},
    Emit{"WorkCharDisColour", Out::Bit, 6, "LockBits"}, Emit{"WorkBackPic", Out::Bit, 7, "LockBits"},
    I("WanderEffectWait"), Emit{"TxLastCallDis", Out::Bit, 0, "CallBits"}, Emit{"SmsFormat", Out::Bit, 1, "CallBits"},
    Emit{"KeyVoiceSet", Out::Nibble, 0, "CallBits"}};
const Emit optExKeys[] = {
    I("AutoRepeaterB"), Emit{"AutoRepFreq0", Out::Dbl}, Emit{"AutoRepFreq1", Out::Dbl}, Emit{"AutoRepFreq2", Out::Dbl},
    Emit{"AutoRepFreq3", Out::Dbl}, I("BookOwnId"), I("AprsDistanceDis"), I("StartChUse"), I("StartZone1"),
    I("StartZone2"), I("StartCurChan1"), I("StartCurChan2"), I("MenuLowPower"), I("BsModeCheck"), I("TimeBsCheck"),
    I("BsCheckTimes"), I("FixRomanStartOp"), I("TxDimWait"), I("DiviDisEn"), I("LastHeardChanSet"),
    I("ChanNameColour"), I("OutRepNote"), I("RxDimWait"), I("TimeRoamOn"), I("CurRoamZone"), I("RoamEffectChanDis"),
    I("FixTimeMute"), I("ComVersion"), I("bkpic")};
// ExTxTalkAliasName is Raw of width 27: a shorter text gets one NUL and then blanks up to 27
// characters.
const Emit aliasKeys[] = {I("SctTxTalkAliasEn"), I("SctTxTalkAliasKind"), I("SctRxTalkAliasDis"),
                          I("SctTalkAliasForm"), Emit{"ExTxTalkAliasName", Out::Raw, 27}};

const Emit alertKeys[] = {I("AnaKind"), I("ToneType"), I("Tone_ID"), I("Time"), I("Tx_Time"), I("Rx_Time"),
                          I("AnaChan"), I("Set"), I("Cycle"), I("DigiKind"), I("DigiChan"), I("Digi_Time"),
                          I("Digi_Tx_Time"), I("Digi_Rx_Time"), I("Digi_Set"), I("Digi_Cycle"), I("AloneTime"),
                          I("AloneProTime"), I("AloneAck"), I("DigiAlarmRevEn"), I("CallCode"), I("CallType")};
const Emit qcallKeys[] = {I("Kind"), I("Call_ID")};
const Emit statusKeys[] = {I("Valid"), I("ID"), T("Content", 32)};
const Emit oneKeyKeys[] = {I("Kind"), I("MenuType"), I("CallAttr"), I("CallList"), I("CallKind"), I("Content_ID")};

const Emit channelKeys[] = {
    I("ID"), I("Valid"), Emit{"RX_Fre", Out::Dbl}, I("Dup"), Emit{"Offset_Fre", Out::Dbl}, I("Type"), I("Power"),
    I("WN"), I("Invert"), I("OVIE"), I("OacsuSet"), I("TalkAround"), I("Dec_Type"), I("Dec_CTCSS"), I("Dec_DCS"),
    I("Enc_Type"), I("Enc_CTCSS"), I("Enc_DCS"), I("Define_CTCSS"), I("Call_ID"), I("Own_ID"), I("Ptt_ID"),
    I("RepLock"), I("SQLCON"), I("ScanList"), I("GroupID"), I("RPGA"), I("RPGRCODE_2T"), I("RPGRCODE_5T"),
    I("DTMFCode"), I("CC"), I("Slot"), I("TDMA"), I("TRUNK"), I("BS_Mode"), I("EMG_Key"), I("Alone"), I("EMG_Kind"),
    T("Name", 16), I("R2ToneDecGroup"), I("link_measure"), I("simplex"), I("AprsUpKind"), I("AprsUpDate"),
    I("DigiAprsUpDate"), I("DigiAprsUpNum"), I("Offset_Fre_Ex"), I("CurRoamZone"), I("Response"), I("roam_forbid"),
    I("NormalEmgCode"), I("mul_emg"), I("random_emg")};
const Emit personKeys[] = {I("ID"), I("Valid"), I("Code"), I("CC"), T("Name", 26)};
const Emit zoneMember[] = {I("CH_Index")};
// A Members key emits the member count as its node's value, then one child per member under the
// sub key's name.
const Emit zoneKeys[] = {I("ID"), I("Valid"), Emit{"CHs", Out::Members, 0, nullptr, zoneMember, 1}, I("CurWorkCH"),
                         I("CurWorkCH_Sub"), T("ZoneName", 16)};
const Emit scanSet[] = {I("Scn_Mode"), I("Scn_PriorityCh"), I("Scn_PriorityCH1"), I("Scn_PriorityCH2"),
                        I("Scn_RevertCh"), I("Scn_LookBackTimeA"), I("Scn_LookBackTimeB"), I("Scn_DropoutDelay"),
                        I("Scn_DwellTime")};
const Emit scanMembers[] = {I("CH_Index"), I("Zone_Index")};
// Scan members list two keys, which makes emitKeys write the channel from m2 before the zone from
// m1.
const Emit scanKeys[] = {I("ID"), I("Valid"), T("Name", 16), Emit{"ScanSet", Out::Group, 0, nullptr, scanSet, 9},
                         Emit{"CHs", Out::Members, 0, nullptr, scanMembers, 2}};
const Emit cbKeys[] = {I("ID"), I("Valid"), T("CallID", 14), I("Num"), T("CBName", 15)};
const Emit smsKeys[] = {I("ID"), I("Valid"), T("Context", 200)};
const Emit fmKeys[] = {I("ID"), I("Valid"), I("Scan"), Emit{"RxFre", Out::Dbl}};
const Emit gcallMember[] = {I("ContactID")};
const Emit gcallKeys[] = {I("ID"), I("Valid"), T("G_Name", 35), Emit{"G_Count", Out::Members, 0, nullptr, gcallMember, 1}};
const Emit emgKeys[] = {I("Code_N"), I("Code_E")};
const Emit t2decKeys[] = {I("ID"), I("Valid"), Emit{"FirstTone", Out::Dbl}, Emit{"SecondTone", Out::Dbl},
                          I("Decode_ACK"), T("ToneShow", 16)};
const Emit toneTipKeys[] = {I("Freq"), I("Time")};
const Emit wanderKeys[] = {I("Valid"), Emit{"RX_Freq", Out::Dbl}, Emit{"TX_Freq", Out::Dbl}, I("CC"), I("Slot"),
                           T("WCName", 16)};
const Emit romaMember[] = {I("RomaCH_Index")};
const Emit romaKeys[] = {I("ID"), I("Valid"), T("Name", 16),
                         Emit{"RomaCH_Count", Out::Members, 0, nullptr, romaMember, 1}};
const Emit aprsKeys[] = {I("AprsUpDate"), Emit{"AprsTxFreq", Out::Dbl}, I("AprsTxDelay"), I("AprsTxCdt"),
                         I("AprsCtc"), I("AprsDcs"), I("AprsTxSpace"), I("AprsFixTime"), I("AprsBeep"),
                         I("FixPoinsion"), I("LatiDegree"), I("LatiMinInt"), I("LatiMinMark"), I("LatiKind"),
                         I("LongtiDegree"), I("LongtiMinInt"), I("LongtiMinMark"), I("LongtiKind"), T("DestAdd", 6),
                         I("DestId"), T("SourceAdd", 6), I("SourceId"), T("GateAdd", 20), T("GpsTable", 1),
                         T("GpsIcon", 1), T("AprsTxText", 60), I("AprsTxPower"), I("AprsPrewave")};
const Emit aprsLateKeys[] = {I("AprsUpKind"), I("DigiAprsUpDate"), I("DigiUpNum"), I("DigiUpChan0"),
                             I("DigiUpChan1"), I("DigiUpChan2"), I("DigiUpChan3"), I("DigiUpChan4"),
                             I("DigiUpChan5"), I("DigiUpChan6"), I("DigiUpChan7"), I("DigiUpId"), I("DigiUpAttr"),
                             I("AprsRoamSet"), I("AprsBsEnWait"), I("AnaAprsBusy"), I("DigiAprsSlot0"),
                             I("DigiAprsSlot1"), I("DigiAprsSlot2"), I("DigiAprsSlot3"), I("DigiAprsSlot4"),
                             I("DigiAprsSlot5"), I("DigiAprsSlot6"), I("DigiAprsSlot7")};
#undef I
#undef T

template <std::size_t N>
std::vector<Emit> vec(const Emit (&e)[N])
{
    // Copies a fixed table into a vector of its N entries.
    return std::vector<Emit>(e, e + N);
}

} // namespace

// Fills the reference layout's key lists from the tables above; optLate and autoRepAfter are not
// set here.
TreeKeys ReferenceTreeKeys()
{
    TreeKeys k;
    k.tone5 = vec(tone5Keys);
    k.infoCode = vec(infoCodeKeys);
    k.t5code = vec(t5codeKeys);
    k.enc = vec(encKeys);
    k.dtmf = vec(dtmfKeys);
    k.tone2 = vec(tone2Keys);
    k.inf = vec(infKeys);
    k.option = vec(optionKeys);
    k.optEx = vec(optExKeys);
    k.alias = vec(aliasKeys);
    k.alert = vec(alertKeys);
    k.qcall = vec(qcallKeys);
    k.status = vec(statusKeys);
    k.oneKey = vec(oneKeyKeys);
    k.channel = vec(channelKeys);
    k.person = vec(personKeys);
    k.zone = vec(zoneKeys);
    k.scan = vec(scanKeys);
    k.cb = vec(cbKeys);
    k.sms = vec(smsKeys);
    k.fm = vec(fmKeys);
    k.gcall = vec(gcallKeys);
    k.emg = vec(emgKeys);
    k.t2dec = vec(t2decKeys);
    k.toneTip = vec(toneTipKeys);
    k.wander = vec(wanderKeys);
    k.roma = vec(romaKeys);
    k.aprs = vec(aprsKeys);
    k.aprsLate = vec(aprsLateKeys);
    return k;
}


namespace {

// Every value reaches the tree as text: names are interned to ids, numbers are printed with
// to_chars, and texts go in as ASCII or UTF-8.
class TreeWriter {
public:
    explicit TreeWriter(StandardTree& t) : t(t) {}
    StandardTree& t;

    std::int32_t id(const char* name) { return t.intern(name); }
    std::int32_t top(const char* name, std::string_view value = {}) { return t.add(id(name), value, Relation::Top, 0); }
    std::int32_t child(std::int32_t parent, std::int32_t nameId, std::string_view value)
    {
        return t.add(nameId, value, Relation::Child, parent);
    }
    std::int32_t child(std::int32_t parent, std::int32_t nameId, long long v)
    {
        // 24 bytes hold any long long in decimal, sign included, which takes at most 20
        // characters.
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, v);
        return child(parent, nameId, std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
    }
    std::int32_t childText(std::int32_t parent, std::int32_t nameId, const QString& s)
    {
        // ASCII texts of up to 256 characters are copied byte for byte into a stack buffer. Any
        // other text, or a longer one, goes through UTF-8, which gives the same bytes for ASCII.
        bool ascii = true;
        for (QChar c : s)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            char b[256];
            if (s.size() <= 256) {
                for (qsizetype i = 0; i < s.size(); ++i) b[i] = static_cast<char>(s.at(i).unicode());
                return child(parent, nameId, std::string_view(b, static_cast<std::size_t>(s.size())));
            }
        }
        const QByteArray u = s.toUtf8();
        return child(parent, nameId, std::string_view(u.constData(), static_cast<std::size_t>(u.size())));
    }
    // Single values print with 7 significant digits of the float and others with 15 of the double.
    // Example: 0.1 read as Single prints as 0.1 rather than 0.100000001490116, and 146.525 as a
    // double prints as 146.525.
    std::int32_t childReal(std::int32_t parent, std::int32_t nameId, double v, bool single)
    {
        char b[48];
        const auto r = single ? std::to_chars(b, b + sizeof b, static_cast<float>(v), std::chars_format::general, 7)
                              : std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
        return child(parent, nameId, std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
    }
};

// A fixed-width text field as the tree gives it: trimmed (blanks at the end, then cut
// at the first NUL) or raw (all `width` characters).
QString fieldText(const QString& read, int width, bool raw)
{
    // A shorter trimmed text comes back as read; a shorter raw one gets one NUL and blanks up to
    // `width`. Example: width 27 and raw "AB" give A, B, a NUL and 24 blanks. Longer texts are cut
    // to `width`, and a trimmed one then loses its blanks at the end.
    if (read.size() < width) {
        if (!raw) return read;
        QString s = read;
        s.append(QChar(0));
        s.append(QString(width - s.size(), QLatin1Char(' ')));
        return s;
    }
    QString s = read.left(width);
    if (raw) return s;
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    return s;
}

// The emission list of one record kind, resolved against its block once.
struct Resolved {
    // id, slot and sub run parallel to the emission list, one place per key. slot is -1 for Group
    // and Zero keys; sub holds a nested list for a Group, the member key ids for Members, and
    // nothing otherwise.
    std::vector<std::int32_t> id;
    std::vector<int> slot;
    std::vector<Resolved> sub;
};

Resolved resolveList(TreeWriter& w, const Block& b, const Emit* e, int n)
{
    Resolved r;
    for (int i = 0; i < n; ++i) {
        r.id.push_back(w.id(e[i].key));
        // A key's slot name defaults to the key itself.
        const char* s = e[i].slot ? e[i].slot : e[i].key;
        int slot = -1;
        if (e[i].out != Out::Group && e[i].out != Out::Zero) {
            slot = b.slot(s);
            // A key whose slot the block lacks means the tables and the layout disagree, and it
            // throws logic_error when the tree is built.
            if (slot < 0) throw std::logic_error(std::string("no slot for tree key ") + e[i].key);
        }
        r.slot.push_back(slot);
        if (e[i].out == Out::Group) r.sub.push_back(resolveList(w, b, e[i].sub, e[i].subCount));
        else if (e[i].out == Out::Members) {
            Resolved m;
            for (int k = 0; k < e[i].subCount; ++k) m.id.push_back(w.id(e[i].sub[k].key));
            r.sub.push_back(m);
        } else
            r.sub.emplace_back();
    }
    return r;
}

Resolved resolve(TreeWriter& w, const Block& b, const std::vector<Emit>& e)
{
    return resolveList(w, b, e.data(), static_cast<int>(e.size()));
}

void emitKeys(TreeWriter& w, std::int32_t parent, const Emit* e, const Resolved& r, const Rec& rec)
{
    // Writes one child per key in table order, reading numbers and texts from the record's slots
    // as resolved. Shift emits the value moved right by `width` bits, and Zero always writes 0
    // without a slot.
    for (std::size_t i = 0; i < r.id.size(); ++i) {
        const Emit& k = e[i];
        const std::int32_t id = r.id[i];
        const auto s = static_cast<std::size_t>(r.slot[i]);
        switch (k.out) {
        // The cast truncates toward zero, so a value such as 146.525 prints as 146 under Int.
        case Out::Int: w.child(parent, id, static_cast<long long>(rec.n[s])); break;
        case Out::Sgl: w.childReal(parent, id, rec.n[s], true); break;
        case Out::Dbl: w.childReal(parent, id, rec.n[s], false); break;
        case Out::Text: w.childText(parent, id, fieldText(rec.t[s], k.width, false)); break;
        case Out::Raw: w.childText(parent, id, fieldText(rec.t[s], k.width, true)); break;
        case Out::Bit: w.child(parent, id, (static_cast<long long>(rec.n[s]) >> k.width) & 1); break;
        case Out::Nibble: w.child(parent, id, (static_cast<long long>(rec.n[s]) >> 4) & 15); break;
        case Out::Shift: w.child(parent, id, static_cast<long long>(rec.n[s]) >> k.width); break;
        case Out::Zero: w.child(parent, id, 0LL); break;
        case Out::Group: {
            // A group is a node with an empty value whose children read the same record.
            const std::int32_t g = w.child(parent, id, std::string_view());
            emitKeys(w, g, k.sub, r.sub[i], rec);
            break;
        }
        case Out::Members: {
            const auto count = static_cast<long long>(rec.n[s]);
            const std::int32_t g = w.child(parent, id, count);
            const Resolved& m = r.sub[i];
            // A count above the member table throws runtime_error instead of reading past m1.
            if (count > static_cast<long long>(rec.m1.size())) throw std::runtime_error("member count beyond the member table");
            for (long long j = 0; j < count; ++j) {
                const auto jj = static_cast<std::size_t>(j);
                if (m.id.size() == 2) {   // scan lists: channel, then zone; the stream holds zone first
                    w.child(g, m.id[0], static_cast<long long>(rec.m2[jj]));
                    w.child(g, m.id[1], static_cast<long long>(rec.m1[jj]));
                } else {
                    w.child(g, m.id[0], static_cast<long long>(rec.m1[jj]));
                }
            }
            break;
        }
        }
    }
}

void keys(TreeWriter& w, std::int32_t parent, const Block& b, const std::vector<Emit>& e, const Rec& rec)
{
    // Resolves the table against the block on each call, then emits the keys under `parent`.
    emitKeys(w, parent, e.data(), resolve(w, b, e), rec);
}

// Items of a list: every entry, or only those in use; values from `first` (0 or 1).
void items(TreeWriter& w, std::int32_t section, const char* item, const List& L, const ListVals& v,
           const std::vector<Emit>& e, bool onlyValid)
{
    // Each item node's value is the entry's position plus L.base. With onlyValid, only entries
    // whose Valid slot is positive appear, while skipped entries still use up positions. Example:
    // base 1 and entries 0 and 2 in use give items 1 and 3.
    const Resolved r = resolve(w, L.entry, e);
    const std::int32_t itemId = w.id(item);
    const int valid = L.entry.slot("Valid");
    for (std::size_t i = 0; i < v.e.size(); ++i) {
        const Rec& rec = v.e[i];
        if (onlyValid && !(rec.n[static_cast<std::size_t>(valid)] > 0)) continue;
        const std::int32_t it = w.child(section, itemId, static_cast<long long>(i) + L.base);
        emitKeys(w, it, e.data(), r, rec);
    }
}


// Contacts: the twelve keys of a contact record.
template <class Entries, class Get>
void contactItems(TreeWriter& w, std::int32_t section, const char* item, const Entries& list, std::int32_t limit,
                  Get get)
{
    // get maps an entry to its element index and a record, decoding into scratch when needed.
    // Entries must come in rising index order, because the first index at or beyond `limit` ends
    // the list; records with Valid of 0 or less are passed over.
    const std::int32_t itemId = w.id(item);
    const std::int32_t k[] = {w.id("ID"), w.id("Valid"), w.id("Call_Type"), w.id("Name"), w.id("City"),
                              w.id("Code"), w.id("Ring"), w.id("CallSign"), w.id("Prov"), w.id("Country"),
                              w.id("Remarks"), w.id("MyFriend")};
    // ASCII texts go straight from the fixed field into a small buffer; any other text comes from
    // str() and goes through childText.
    auto text = [&](std::int32_t parent, std::int32_t id, const auto& f) {
        // The field as read back: blanks at the end removed, cut at the first NUL.
        const std::size_t n = f.textLength();
        bool ascii = true;
        char b[32];
        for (std::size_t i = 0; i < n && ascii; ++i) {
            ascii = f.c[i] < 0x80;
            b[i] = static_cast<char>(f.c[i]);
        }
        if (ascii) w.child(parent, id, std::string_view(b, n));
        else w.childText(parent, id, f.str());
    };
    ContactData scratch;
    for (const auto& entry : list) {
        const auto [i, cp] = get(entry, scratch);
        if (i >= limit) break;
        const ContactData& c = *cp;
        if (c.Valid <= 0) continue;
        // The item value is the 0-based element index, while the ID key carries the record's own
        // number.
        const std::int32_t it = w.child(section, itemId, static_cast<long long>(i));
        w.child(it, k[0], static_cast<long long>(c.ID));
        w.child(it, k[1], static_cast<long long>(c.Valid));
        w.child(it, k[2], static_cast<long long>(c.Call_Type));
        text(it, k[3], c.Name);
        text(it, k[4], c.City);
        w.child(it, k[5], static_cast<long long>(c.Code));
        w.child(it, k[6], static_cast<long long>(c.Ring));
        text(it, k[7], c.CallSign);
        text(it, k[8], c.Prov);
        text(it, k[9], c.Country);
        text(it, k[10], c.Remarks);
        w.child(it, k[11], static_cast<long long>(c.MyFriend));
    }
}

} // namespace

void DataToStandard(const Profile& p, const FamilySet& f, StandardTree& tree, TreeContacts contacts)
{
    const Layout& L = p.layout;
    const TreeKeys& K = L.keys;
    // The tree is cleared and then built in one pass, section by section, in the order written
    // here.
    tree.clear();
    TreeWriter w(tree);
    auto headText = [&](const char* slot, int width) {
        return fieldText(f.head.t[static_cast<std::size_t>(L.head.slot(slot))], width, false).toUtf8();
    };
    // Model is cut to 8 characters and Version to 4, both without trailing blanks.
    const QByteArray model = headText("Model", 8), version = headText("Version", 4);
    // Band comes from the head's Band number through the profile's band texts, with
    // GetFamilyBandStr's fallback for an unknown number.
    const QByteArray band =
        GetFamilyBandStr(p, static_cast<int>(f.head.n[static_cast<std::size_t>(L.head.slot("Band"))])).toUtf8();
    w.top("Model", std::string_view(model.constData(), static_cast<std::size_t>(model.size())));
    w.top("Band", std::string_view(band.constData(), static_cast<std::size_t>(band.size())));
    w.top("Version", std::string_view(version.constData(), static_cast<std::size_t>(version.size())));

    std::int32_t s = w.top("5Tone");
    keys(w, s, L.tone5, K.tone5, f.tone5);
    items(w, s, "InfoCode", L.infoCode, f.infoCode, K.infoCode, false);
    // InfoStart and InfoEnd share the t5code block and its key table.
    keys(w, w.child(s, w.id("InfoStart"), std::string_view()), L.t5code, K.t5code, f.infoStart);
    keys(w, w.child(s, w.id("InfoEnd"), std::string_view()), L.t5code, K.t5code, f.infoEnd);
    items(w, s, "Info", L.info, f.info, K.t5code, false);
    {
        // The user tone table is not in the family's files: sixteen zero codes.
        const std::int32_t g = w.child(s, w.id("DefineTS"), std::string_view());
        for (int i = 0; i < 16; ++i) w.child(g, w.id("Code"), 0LL);
    }

    s = w.top("DTMF");
    items(w, s, "EncInfo", L.encInfo, f.encInfo, K.enc, false);
    keys(w, s, L.dtmf, K.dtmf, f.dtmf);

    s = w.top("2Tone");
    keys(w, s, L.tone2, K.tone2, f.tone2);
    items(w, s, "Inf", L.inf, f.inf, K.inf, false);

    s = w.top("Option");
    // Option gathers four blocks under one node: the base options, then the late, extended and
    // talker alias keys.
    keys(w, s, L.option, K.option, f.option);
    keys(w, s, L.optLate, K.optLate, f.optLate);
    keys(w, s, L.optEx, K.optEx, f.optEx);
    keys(w, s, L.alias, K.alias, f.alias);

    s = w.top("Alert");
    keys(w, s, L.alert, K.alert, f.alert);

    s = w.top("OneKey");
    items(w, s, "Q_Call", L.qcall, f.qcall, K.qcall, false);
    items(w, s, "S_Content", L.status, f.status, K.status, false);
    items(w, s, "OneKeys", L.oneKeys, f.oneKeys, K.oneKey, false);

    // These record tables list only entries in use, whereas the tone and key tables above list
    // every entry.
    items(w, w.top("Channel"), "CH", L.channels, f.channels, K.channel, true);
    items(w, w.top("Person"), "PC", L.persons, f.persons, K.person, true);
    items(w, w.top("Zones"), "Zone", L.zones, f.zones, K.zone, true);
    items(w, w.top("Scans"), "Scan", L.scans, f.scans, K.scan, true);
    items(w, w.top("CBs"), "CB", L.cbs, f.cbs, K.cb, true);
    if (contacts == TreeContacts::Included) {
        // Contacts can be emitted only after a walk, since before it packedContacts does not hold
        // the blob's records.
        if (f.contactsPending) throw std::logic_error("the packed contacts were not walked");
        // A talk group's index is its position in the table, taken from the pointer; the limit is
        // the table size, so none is cut.
        contactItems(w, w.top("Contacts"), "Contact", f.talkGroups, static_cast<std::int32_t>(f.talkGroups.size()),
                     [&](const ContactData& c, ContactData&) {
                         return std::pair(static_cast<std::int32_t>(&c - f.talkGroups.data()), &c);
                     });
        // The RX_Contacts node is added even when no contact follows.
        const std::int32_t rx = w.top("RX_Contacts");
        if (!f.packedContacts.empty()) {
            // Packed records are decoded one at a time from their offset into the scratch record,
            // with the friend mark found by the walk.
            const std::uint8_t* d = f.contactBlob.data();
            contactItems(w, rx, "RX_Contact", f.packedContacts, p.contactTreeLimit,
                         [&](const PackedContactAt& e, ContactData& c) {
                             std::size_t pos = e.offset;
                             GetContacts_Compression(d, f.contactBlob.size(), pos, c);
                             c.MyFriend = e.myFriend;
                             return std::pair(e.index, &c);
                         });
        } else {
            // Decoded contacts come from f.contacts, which is already in rising index order and
            // below the tree limit.
            contactItems(w, rx, "RX_Contact", f.contacts, p.contactTreeLimit,
                         [](const auto& e, ContactData&) { return std::pair(e.first, &e.second); });
        }
    }
    items(w, w.top("PreSMSs"), "PreSMS", L.sms, f.sms, K.sms, true);
    items(w, w.top("FMDadas"), "FM", L.fm, f.fm, K.fm, true);
    items(w, w.top("GCall_List"), "GCall", L.gcall, f.gcall, K.gcall, true);
    items(w, w.top("EMG_Codes"), "EMG_Code", L.emg, f.emg, K.emg, false);
    s = w.top("AutoRepFreqs");
    {
        const Resolved after = resolve(w, L.autoRep.entry, K.autoRepAfter);
        // Each auto-repeater entry writes its first number under a key named by its position ("0",
        // "1" and so on), then the autoRepAfter keys at the same level, not under an item node.
        for (std::size_t i = 0; i < f.autoRep.e.size(); ++i) {
            w.childReal(s, w.id(std::to_string(i).c_str()), f.autoRep.e[i].n[0], false);
            emitKeys(w, s, K.autoRepAfter.data(), after, f.autoRep.e[i]);
        }
    }
    items(w, w.top("Tone2_Decodes"), "Tone2_Decode", L.t2dec, f.t2dec, K.t2dec, true);
    s = w.top("Opt_ToneTip");
    {
        const Resolved r = resolve(w, L.toneTip.entry, K.toneTip);
        // Tone tips are read as three runs of five entries, S, E and O, so f.toneTip must hold at
        // least 15; entry 5 × g + i is the i-th of group g. Example: the E group's third item is
        // entry 7.
        const char* groups[] = {"S", "E", "O"};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 5; ++i) {
                const std::int32_t it = w.child(s, w.id(groups[g]), static_cast<long long>(i));
                emitKeys(w, it, K.toneTip.data(), r, f.toneTip.e[static_cast<std::size_t>(5 * g + i)]);
            }
    }
    {
        // The GPS block's first text, given as a trimmed field 32 characters wide.
        const QByteArray g = fieldText(f.gps.t[0], 32, false).toUtf8();
        w.top("GpsExampleText", std::string_view(g.constData(), static_cast<std::size_t>(g.size())));
    }
    // L.treeTail decides which tail sections the tree gets and in which order.
    for (TreeTail t : L.treeTail) {
        switch (t) {
        case TreeTail::Wander: items(w, w.top("Wander_CHs"), "Wander_CH", L.wander, f.wander, K.wander, true); break;
        case TreeTail::Roma: items(w, w.top("RomaZones"), "RomaZone", L.roma, f.roma, K.roma, true); break;
        case TreeTail::Ranges:
            // The four auto-repeater ranges come from the late options block, keyed "0" to "3"; a
            // layout without them throws.
            s = w.top("AutoRepFreq");
            for (int k = 0; k < 4; ++k) {
                const std::string name = "AutoRepFreq" + std::to_string(k);
                const int slot = L.optLate.slot(name.c_str());
                if (slot < 0) throw std::logic_error("no auto-repeater range " + name);
                w.childReal(s, w.id(std::to_string(k).c_str()), f.optLate.n[static_cast<std::size_t>(slot)], false);
            }
            break;
        case TreeTail::Aprs:
            s = w.top("APRS");
            keys(w, s, L.aprs, K.aprs, f.aprs);
            keys(w, s, L.aprsLate, K.aprsLate, f.aprsLate);
            break;
        }
    }
}

} // namespace velmo::importers::refline

namespace velmo::importers::refline {

namespace {

// Packed digital contacts written into their slots a chunk of 1,024 slots at a time, by
// helper threads (platform/TaskTeam.h), while the walk is still finding them. A chunk's
// first task fills it (its own copy of a chunk shared with the current set, or its
// blank slots), frees its entries in use and decodes its records into their slots; a
// later task (records that came out of order) only decodes. Tasks touch disjoint slots
// and read only the blob; the chunks change hands (ownUnfilled) on the thread that makes
// the tasks, which owns the list meanwhile.
class PackedStore {
public:
    using Slots = SharedSlots<ContactData>;
    // The number of slots per chunk, as SharedSlots defines it.
    static constexpr std::size_t Chunk = Slots::ChunkSize;

    PackedStore(const FamilySet& f, Slots& list)
        : f_(f), L_(list),
          // A helper is worth its start for some sixteen chunks of records (12 bytes at least each).
          team_(TaskTeam::helpersFor(std::min(list.chunkCount(), f.contactBlob.size() / (12 * Chunk) + 1), 16))
    {
        // Friend marks become a bitset by element index: index 130 sets bit 2 of word 2.
        for (const std::int32_t i : f.friendMarks) {
            const auto u = static_cast<std::size_t>(i);
            if (u / 64 >= friends_.size()) friends_.resize(u / 64 + 1);
            friends_[u / 64] |= std::uint64_t(1) << (u % 64);
        }
    }

    // Record v[n] (index below the tree limit), while the records come in rising index
    // order: a chunk is handed out once the records have moved past it. `v` keeps its
    // storage while records are handed out this way.
    void inOrder(const std::vector<PackedContactAt>& v, std::size_t n)
    {
        // Records come in rising index order, so once a chunk index is at or beyond the list,
        // every later one is too.
        const std::size_t k = chunkOf(v[n]);
        if (k >= L_.chunkCount()) return;   // beyond the list: passed over, as are all after it
        // A record in the open chunk only widens its range.
        if (open_ && k == k_) {
            end_ = n + 1;
            return;
        }
        // A new chunk closes the open one, whose records get their first task, and passTo frees
        // the in-use chunks in between. The range points into v, which is why WalkAndStoreContacts
        // keeps v within its reserved capacity.
        if (open_) handOut(k_, v.data() + begin_, v.data() + end_);
        passTo(k);
        open_ = true;
        k_ = k;
        begin_ = n;
        end_ = n + 1;
    }
    // The records from v[n] on were not handed out (the order broke there).
    std::size_t notHandedOut() const { return open_ ? begin_ : npos; }

    // The walk is over: the chunk still open of the in-order records (when they are
    // `inOrderList`), then `rest` (by element index, each index once; after every task
    // so far, since its records may land in chunks already written), then the chunks in
    // use that no record reached. Returns the friend marks stored, once every task is
    // done (a slot stored twice counts twice).
    std::size_t finish(const std::vector<PackedContactAt>* inOrderList, const std::vector<PackedContactAt>& rest)
    {
        // A walk that stayed in order closes its open chunk here.
        if (open_ && inOrderList) handOut(k_, inOrderList->data() + begin_, inOrderList->data() + end_);
        open_ = false;
        // drain waits for every task so far, so later tasks on chunks already filled decode only
        // after the filling and freeing are done.
        if (!rest.empty()) team_.drain();
        // rest is sorted by index, so its records come grouped by chunk, and a chunk at or beyond
        // the list ends the loop. A chunk that already had its first task gets a decode-only task;
        // any other chunk gets its first task.
        for (std::size_t r = 0; r < rest.size();) {
            const std::size_t k = chunkOf(rest[r]);
            if (k >= L_.chunkCount()) break;
            std::size_t e = r + 1;
            while (e < rest.size() && chunkOf(rest[e]) == k) ++e;
            if (handled_[k]) push({k, rest.data() + r, rest.data() + e, L_.ownUnfilled(k), false});
            else handOut(k, rest.data() + r, rest.data() + e);
            r = e;
        }
        // Every chunk that no record reached is freed when it holds entries in use.
        passTo(L_.chunkCount());
        team_.finish();
        // The total is read after team_.finish, so every task has added its count.
        return marks_.load();
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    // A chunk's work: its index, the records [begin, end) to decode, the slot storage from
    // ownUnfilled, and whether the task fills and frees the chunk first.
    struct Task {
        std::size_t k;
        const PackedContactAt *begin, *end;
        Slots::Unfilled u;
        bool first;
    };

    // Example: with 1,024-slot chunks, index 2050 lies in chunk 2.
    static std::size_t chunkOf(const PackedContactAt& e) { return static_cast<std::size_t>(e.index) / Chunk; }

    // Chunk k's first task, with the records [b, e) that land in it; the chunks passed
    // over on the way get theirs.
    void handOut(std::size_t k, const PackedContactAt* b, const PackedContactAt* e)
    {
        // Chunks below k get their turn first, so first tasks reach chunks in rising order.
        passTo(k);
        push({k, b, e, L_.ownUnfilled(k), true});
        // max keeps reached_ from moving back when finish hands out a chunk below one already
        // reached.
        reached_ = std::max(reached_, k + 1);
    }
    // The chunks from the first not yet passed up to k (not included) that hold entries
    // in use get a first task that frees them; the others stay as they are.
    void passTo(std::size_t k)
    {
        // Chunks already handled are skipped, and chunks with no storage or no entry in use are
        // left as they are. The last chunk may be shorter than Chunk.
        for (; reached_ < k; ++reached_) {
            if (handled_[reached_]) continue;
            const ContactData* held = L_.chunk(reached_);
            const std::size_t n = std::min(Chunk, L_.size() - reached_ * Chunk);
            bool inUse = false;
            for (std::size_t j = 0; held && j < n && !inUse; ++j) inUse = held[j].Valid != 0;
            if (inUse) push({reached_, nullptr, nullptr, L_.ownUnfilled(reached_), true});
        }
    }
    // The task is kept here to the end: the storage it copies goes back on this thread.
    void push(Task t)
    {
        // The chunk is marked handled on the pushing thread, before its task runs, so finish can
        // tell first tasks from later ones without waiting.
        if (t.first) handled_[t.k] = 1;
        // emplace_back on a deque keeps earlier elements in place, so the pointer each running
        // task holds stays valid while more tasks are added.
        const Task* task = &tasks_.emplace_back(std::move(t));
        team_.run([this, task] { run(*task); });
    }
    bool marked(std::int32_t i) const
    {
        const auto u = static_cast<std::size_t>(i);
        return u / 64 < friends_.size() && (friends_[u / 64] >> (u % 64) & 1) != 0;
    }
    void run(const Task& t)
    {
        // A first task fills the chunk's storage through L_.fill and frees every entry in use
        // before any record lands, so entries of the current list that the file lacks end up
        // unused.
        ContactData* own = t.u.to;
        const std::size_t first = t.k * Chunk;
        if (t.first) {
            L_.fill(t.u, t.k);
            const std::size_t n = std::min(Chunk, L_.size() - first);
            for (std::size_t j = 0; j < n; ++j)
                if (own[j].Valid != 0) own[j].Valid = 0;
        }
        std::size_t marks = 0;
        const std::span<const std::uint8_t> blob = f_.contactBlob;
        for (const PackedContactAt* e = t.begin; e != t.end; ++e) {
            const bool mark = marked(e->index);
            // A mark counts toward the total only when bits 4 and 5 of the record's sixth head
            // byte are both 0; the slot gets the mark either way.
            marks += mark && ((blob[e->offset + 5] >> 4) & 3) == 0;
            StorePackedContact(blob.data(), blob.size(), e->offset, mark ? 1 : 0,
                               own[static_cast<std::size_t>(e->index) - first]);
        }
        // Relaxed order is enough, since finish reads the total only after team_.finish.
        marks_.fetch_add(marks, std::memory_order_relaxed);
    }

    // f_ and L_ are referenced, not owned, and both must outlive the store.
    const FamilySet& f_;
    Slots& L_;
    std::vector<std::uint64_t> friends_;   // friend marks by element index
    std::size_t reached_ = 0;              // chunks below have had their first task
    bool open_ = false;                    // in-order records of chunk k_ at [begin_, end_)
    std::size_t k_ = 0, begin_ = 0, end_ = 0;
    // handled_ is sized from L_, which is declared, and so initialized, before it.
    std::vector<char> handled_ = std::vector<char>(L_.chunkCount(), 0);   // had its first task
    std::deque<Task> tasks_;               // a deque keeps its elements where they are
    std::atomic<std::size_t> marks_{0};
    TaskTeam team_;                        // last: its helpers stop before the rest goes
};

// The digital contacts of a walked set: as the converter's list section, every entry in
// use is freed, then each contact in use below the profile's limit is stored by element
// index; an index beyond the list is passed over. True as WalkAndStoreContacts' fit.
bool storeDigitalContacts(const Profile& p, const FamilySet& f, Codeplug& target)
{
    // With packed records, all of them go to one store as a single sorted list, and the result is
    // true when the stored friend marks fit in 16 bits. Decoded contacts are stored chunk by chunk
    // below, and that path returns false.
    auto& L = target.RX_Contacts;
    if (!f.packedContacts.empty()) {
        // A packed record's head always fits (24-bit code, 2-bit call type and ring); the
        // file counts friend marks in 16 bits.
        PackedStore store(f, L);
        return store.finish(nullptr, f.packedContacts) <= 0xFFFF;
    }

    // The digital contacts chunk by chunk, freeing and storing while a chunk is at hand.
    // A chunk is written only when it holds an entry in use or a contact to store (the
    // first write gives a chunk shared with the current set its own copy).
    const std::size_t size = L.size(), chunk = std::remove_reference_t<decltype(L)>::ChunkSize;
    const std::size_t count = f.contacts.size();
    std::size_t next = 0;   // the next contact of the set
    bool done = false;      // the tree's list ends at the first contact beyond the limit
    for (std::size_t k = 0; k < L.chunkCount(); ++k) {
        // Example: with 1,024-slot chunks and 5000 slots, chunk 4 covers 4096 to 4999, with n 904
        // and last 5000.
        const std::size_t first = k * chunk, n = std::min(chunk, size - first);
        const auto last = static_cast<std::int64_t>(first + n);
        const ContactData* held = L.chunk(k);
        bool inUse = false;
        for (std::size_t j = 0; held && j < n && !inUse; ++j) inUse = held[j].Valid != 0;
        // A chunk is written only when it holds entries in use or the next contact falls below its
        // end.
        const bool toStore = !done && next < count && f.contacts[next].first < last;
        if (!inUse && !toStore) continue;
        ContactData* own = &L[first];   // the chunk's slots, its own from here
        if (inUse)
            for (std::size_t j = 0; j < n; ++j)
                if (own[j].Valid != 0) own[j].Valid = 0;
        for (; !done && next < count && f.contacts[next].first < last; ++next) {
            const std::int32_t index = f.contacts[next].first;
            // Reaching contactTreeLimit ends storing for this chunk and every later one, although
            // later chunks in use are still freed.
            if (index >= p.contactTreeLimit) {
                done = true;
                break;
            }
            // Negative indexes are passed over.
            if (index < 0) continue;
            // Below the chunk only when the set is not in index order (another reader).
            const auto i = static_cast<std::size_t>(index);
            const ContactData& c = f.contacts[next].second;
            // Only contacts in use are stored; an index below this chunk writes through L[i].
            if (c.Valid > 0) StoreContactAsTree(c, i < first ? L[i] : own[i - first]);
        }
    }
    return false;
}

} // namespace

ParseResult WalkAndStoreContacts(const Profile& p, FamilySet& f, Codeplug& target, bool& fit)
{
    // When the contacts were decoded during the parse or already walked, they are stored from the
    // set without a walk.
    if (!f.contactsPending) {
        fit = storeDigitalContacts(p, f, target);
        return walkResult({});
    }
    // The store exists before the walk starts, so chunks are written while records are still being
    // found.
    PackedStore store(f, target.RX_Contacts);
    // Records in rising index order go to the store as they are found; from the first
    // out of order on they wait for the end of the walk.
    auto& v = f.packedContacts;
    std::vector<PackedContactAt> rest;
    bool ordered = true;
    std::string error = walkPacked(p, f, [&](std::int32_t i, std::uint32_t at) {
        // A record goes straight to the store only while indexes rise and v has room within its
        // reservation. The store keeps pointers into v, and a reallocation would move them.
        if (ordered && (v.empty() || v.back().index < i) && v.size() < v.capacity()) {
            v.push_back({i, at, 0});
            store.inOrder(v, v.size() - 1);
        } else {
            ordered = false;
            rest.push_back({i, at, 0});
        }
    });
    // On a walk error, fit is left as it was and nothing more is handed to the store.
    if (!error.empty()) return walkResult(std::move(error));   // the target is dropped
    // The contacts fit when every one came from a packed record (with none, the list is
    // the current codeplug's, freed).
    const bool any = !v.empty() || !rest.empty();
    // In order, rest is empty, so finish only closes the open chunk and frees the chunks never
    // reached.
    if (ordered) {
        fit = store.finish(&v, rest) <= 0xFFFF && any;
    } else {
        // The open chunk's records come before the others in file order.
        if (const std::size_t from = store.notHandedOut(); from != PackedStore::npos)
            rest.insert(rest.begin(), v.begin() + static_cast<std::ptrdiff_t>(from), v.end());
        // Sorting with last-wins compaction merges those records with the rest. Example: with
        // 1,024-slot chunks, indexes 3, 1500, 1600 and then 1200 hand out chunk 0 with 3, leave
        // 1500 and 1600 open, and send 1200 to rest. rest becomes 1200, 1500, 1600, all for chunk
        // 1.
        orderByIndex(rest, [](const PackedContactAt& a) { return a.index; });
        // Records for chunks already handed out get decode-only tasks after a drain, so a later
        // record with the same index overwrites the earlier one.
        fit = store.finish(nullptr, rest) <= 0xFFFF && any;
    }
    return walkResult({});
}

void StoreTalkGroups(const FamilySet& f, Codeplug& target)
{
    // As the converter's list section: first every entry in use is freed; then each talk
    // group in use is stored by position.
    for (ContactData& c : target.Contacts)
        if (c.Valid != 0) c.Valid = 0;
    // Only positions that both tables have are stored, but freeing covers the whole target table
    // first, so talk groups the file lacks end up unused.
    const std::size_t groups = std::min(f.talkGroups.size(), target.Contacts.size());
    for (std::size_t i = 0; i < groups; ++i)
        if (f.talkGroups[i].Valid > 0) StoreContactAsTree(f.talkGroups[i], target.Contacts[i]);
}

} // namespace velmo::importers::refline
