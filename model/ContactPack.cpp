#include "model/ContactPack.h"
#include <algorithm>

namespace velmo {

namespace {

constexpr std::size_t ProgressStep = 8192;

// Appends the 7-bit codes of one text and its terminator to the bit stream at `bitPos`
// (bit 0 of rec[0] is stream bit 0). The target bytes are zero already.
template <std::size_t N>
bool put7BitStr(std::uint8_t* rec, std::size_t& bitPos, const FixedText<N>& t)
{
    bool replaced = false;
    const std::size_t len = t.textLength();   // RTrimNull: trailing spaces off, cut at NUL
    auto put = [&](unsigned code) {
        const std::size_t byte = bitPos >> 3;
        const unsigned bit = bitPos & 7;
        const unsigned v = code << bit;
        rec[byte] |= static_cast<std::uint8_t>(v);
        if (bit > 1) rec[byte + 1] |= static_cast<std::uint8_t>(v >> 8);
        bitPos += 7;
    };
    for (std::size_t i = 0; i < len; ++i) {
        const char16_t ch = t.c[i];
        // ASCII 1-126 is the same in every supported ANSI code page; anything else has
        // no 7-bit code. Such a character must never become 0 (a terminator), which
        // would shift every later text and record.
        if (ch < 127) {
            put(ch);
        } else {
            put('?');
            replaced = true;
        }
    }
    put(0);
    return replaced;
}

void progressAt(const ContactProgress& p, std::size_t done, std::size_t total)
{
    if (p && (done % ProgressStep == 0 || done == total)) p(done, total);
}

} // namespace

const char* ContactTextFieldName(int field)
{
    static const char* const names[] = {"Name", "City", "CallSign", "Prov", "Country", "Remarks"};
    return field >= 0 && field < ContactTextFieldCount ? names[field] : "";
}

namespace {

std::uint8_t packRecord(std::vector<std::uint8_t>& out, const ContactData& c, Long number)
{
    std::uint8_t rec[MaxPackedContactBytes] = {};
    const std::uint32_t code = static_cast<std::uint32_t>(c.Code) & 0xFFFFFFu;
    const std::uint32_t id = static_cast<std::uint32_t>(number) & 0xFFFFFu;
    rec[0] = static_cast<std::uint8_t>(code);
    rec[1] = static_cast<std::uint8_t>(code >> 8);
    rec[2] = static_cast<std::uint8_t>(code >> 16);
    rec[3] = static_cast<std::uint8_t>(id);
    rec[4] = static_cast<std::uint8_t>(id >> 8);
    rec[5] = static_cast<std::uint8_t>((id >> 16) | ((c.Call_Type & 3u) << 4) | ((c.Ring & 3u) << 6));

    std::uint8_t* stream = rec + 6;
    std::size_t bits = 0;
    std::uint8_t mask = 0;
    if (put7BitStr(stream, bits, c.Name)) mask |= 1u << CtName;
    if (put7BitStr(stream, bits, c.City)) mask |= 1u << CtCity;
    if (put7BitStr(stream, bits, c.CallSign)) mask |= 1u << CtCallSign;
    if (put7BitStr(stream, bits, c.Prov)) mask |= 1u << CtProv;
    if (put7BitStr(stream, bits, c.Country)) mask |= 1u << CtCountry;
    if (put7BitStr(stream, bits, c.Remarks)) mask |= 1u << CtRemarks;
    out.insert(out.end(), rec, rec + 6 + (bits + 7) / 8);
    return mask;
}

} // namespace

std::string PackedHeadProblem(const ContactData& c)
{
    if (c.Code < 0 || c.Code > 0xFFFFFF) return "Code " + std::to_string(c.Code) + " outside 0-16777215";
    if (c.Call_Type < 0 || c.Call_Type > 3) return "Call_Type " + std::to_string(c.Call_Type) + " outside 0-3";
    if (c.Ring < 0 || c.Ring > 3) return "Ring " + std::to_string(c.Ring) + " outside 0-3";
    return {};
}

std::uint8_t SetContacts_Compression(std::vector<std::uint8_t>& out, const ContactData& c)
{
    return packRecord(out, c, c.ID);
}

std::size_t PackContacts(RecordSpan<const ContactData> list, std::vector<std::uint8_t>& out,
                         ContactPackReport* report, const ContactProgress& progress, ContactNumbering numbering)
{
    const std::size_t start = out.size();
    const std::size_t total = list.size();
    using Slots = SharedSlots<ContactData>;
    for (std::size_t i = 0; i < total; ++i) {
        // A chunk never written holds only free entries.
        if (list.shared() && !list.shared()->chunk(Slots::chunkOf(i))) {
            i = std::min(total, (Slots::chunkOf(i) + 1) * Slots::ChunkSize) - 1;
            progressAt(progress, i + 1, total);
            continue;
        }
        const ContactData& c = list[i];
        if (c.Valid > 0) {
            const Long number = numbering == ContactNumbering::ListPosition ? static_cast<Long>(i + 1) : c.ID;
            const std::uint8_t mask = packRecord(out, c, number);
            if (mask && report) report->replaced.push_back({i, mask});
        }
        progressAt(progress, i + 1, total);
    }
    out.push_back(0);
    return out.size() - start;
}

std::vector<std::uint8_t> Compress_ContactList(const Codeplug& set, ContactPackReport* report,
                                               const ContactProgress& progress)
{
    std::vector<std::uint8_t> out;
    PackContacts(set.Contacts, out, report, progress);
    return out;
}

std::vector<std::uint8_t> Compress_RX_ContactList(const Codeplug& set, ContactPackReport* report,
                                                  const ContactProgress& progress)
{
    std::vector<std::uint8_t> out;
    out.reserve(1 << 20);
    PackContacts(set.RX_Contacts, out, report,
                 progress);
    return out;
}

namespace {

// The head of a packed record; every other field of the record zero but the texts.
inline void readHead(const std::uint8_t* h, ContactData& c)
{
    c.ID = static_cast<Long>(h[3] | (h[4] << 8) | ((h[5] & 0x0F) << 16));
    c.Valid = 1;
    c.Call_Type = static_cast<Integer>((h[5] >> 4) & 3);
    c.Code = static_cast<Long>(h[0] | (h[1] << 8) | (h[2] << 16));
    c.Ring = static_cast<Integer>(h[5] >> 6);
    c.MyFriend = 0;
}

inline bool readTexts(const std::uint8_t* data, std::size_t end, PackCursor& cur, ContactData& c)
{
    return Get_7BitStr(data, end, cur, c.Name) && Get_7BitStr(data, end, cur, c.City)
        && Get_7BitStr(data, end, cur, c.CallSign) && Get_7BitStr(data, end, cur, c.Prov)
        && Get_7BitStr(data, end, cur, c.Country) && Get_7BitStr(data, end, cur, c.Remarks);
}

} // namespace

bool GetContacts_Compression(const std::uint8_t* data, std::size_t end, std::size_t& pos, ContactData& c)
{
    if (pos > end || end - pos < 6) return false;
    const std::uint8_t* h = data + pos;
    // Each text is stored whole; only the fields between them are cleared here.
    readHead(h, c);
    c.Reserved_Name.c = {};
    c.Reserved_City.c = {};
    c.Reserved_CallSign.c = {};
    c.Reserved_Prov.c = {};
    c.Reserved_Country.c = {};
    c.Reserved_Remarks.c = {};
    PackCursor cur{pos + 6, 0};
    if (!readTexts(data, end, cur, c)) {
        // A record cut short: as a fresh record, with the texts read so far.
        c = ContactData{};
        readHead(h, c);
        cur = PackCursor{pos + 6, 0};
        readTexts(data, end, cur, c);
        return false;
    }
    pos = cur.pos + (cur.bit > 0 ? 1 : 0);
    return pos <= end;
}

namespace {

// Walks the records of a blob without storing them; `visit(record, index)` may reject.
template <class Visit>
ContactUnpackResult walkBlob(std::span<const std::uint8_t> blob, std::size_t maxRecords, Visit&& visit)
{
    ContactUnpackResult r;
    if (blob.empty()) {
        r.ok = false;
        r.error = "packed contacts: empty blob";
        return r;
    }
    const std::size_t end = blob.size() - 1;   // the final byte carries nothing
    std::size_t pos = 0;
    ContactData c;
    while (pos < end) {
        if (r.records >= maxRecords) {
            r.ok = false;
            r.error = "packed contacts: more records than the list holds (" + std::to_string(maxRecords) + ")";
            return r;
        }
        const std::size_t at = pos;
        if (!GetContacts_Compression(blob.data(), end, pos, c)) {
            r.ok = false;
            r.error = "packed contacts: record " + std::to_string(r.records + 1) + " at byte "
                + std::to_string(at) + " runs past the end";
            return r;
        }
        if (!visit(c, r.records, r.error)) {
            r.ok = false;
            return r;
        }
        ++r.records;
    }
    return r;
}

} // namespace

ContactUnpackResult UnpackContactsInSequence(std::span<const std::uint8_t> blob, std::size_t count,
                                             RecordSpan<ContactData> list, const ContactProgress& progress)
{
    ContactUnpackResult r;
    if (count > list.size()) {
        r.ok = false;
        r.error = "packed contacts: count " + std::to_string(count) + " above the list's "
            + std::to_string(list.size());
        return r;
    }
    if (count > 0 && blob.size() < 2) {
        r.ok = false;
        r.error = "packed contacts: blob ends before record 1";
        return r;
    }
    const std::size_t end = blob.empty() ? 0 : blob.size() - 1;
    // First pass: every record must be whole before anything is stored.
    std::size_t pos = 0;
    ContactData c;
    for (std::size_t i = 0; i < count; ++i) {
        if (pos >= end || !GetContacts_Compression(blob.data(), end, pos, c)) {
            r.ok = false;
            r.error = "packed contacts: blob ends inside record " + std::to_string(i + 1) + " of "
                + std::to_string(count);
            return r;
        }
    }
    pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        GetContacts_Compression(blob.data(), end, pos, list[i]);
        progressAt(progress, i + 1, count);
    }
    r.records = count;
    return r;
}

ContactUnpackResult UnpackContactsById(std::span<const std::uint8_t> blob, RecordSpan<ContactData> list,
                                       const ContactProgress& progress, bool allOrNothing)
{
    const std::size_t cap = list.size();
    auto check = [cap](const ContactData& c, std::size_t k, std::string& err) {
        if (c.ID < 1 || static_cast<std::size_t>(c.ID) > cap) {
            err = "packed contacts: record " + std::to_string(k + 1) + " has number " + std::to_string(c.ID)
                + " outside 1-" + std::to_string(cap);
            return false;
        }
        return true;
    };
    std::size_t total = 0;   // unknown without the first pass: progress then counts the blob's bytes
    if (allOrNothing) {
        ContactUnpackResult r = walkBlob(blob, cap, check);
        if (!r.ok) return r;
        total = r.records;
    }
    std::size_t done = 0;
    return walkBlob(blob, cap, [&](const ContactData& c, std::size_t k, std::string& err) {
        if (!allOrNothing && !check(c, k, err)) return false;
        list[static_cast<std::size_t>(c.ID) - 1] = c;
        progressAt(progress, ++done, total ? total : cap);
        return true;
    });
}

namespace {

// `slot(i)` gives entry i for writing.
template <class Slot>
ContactReadOnResult readOn(std::span<const std::uint8_t> blob, std::size_t cap, Slot&& slot)
{
    ContactReadOnResult out;
    ContactUnpackResult& r = out.result;
    if (blob.size() < 2) return out;   // no record (a length of 0 or only the final byte)
    const std::size_t end = blob.size() - 1;
    std::size_t pos = 0;
    ContactData c{};
    while (pos < end) {
        if (r.records >= cap) {
            out.moreThanList = true;
            break;
        }
        if (!GetContacts_Compression(blob.data(), end, pos, c)) {
            out.droppedRecord = r.records + 1;
            break;
        }
        if (c.ID < 1 || static_cast<std::size_t>(c.ID) > cap) {
            r.ok = false;
            r.error = "packed contacts: record " + std::to_string(r.records + 1) + " has number "
                + std::to_string(c.ID) + " outside 1-" + std::to_string(cap);
            return out;
        }
        slot(static_cast<std::size_t>(c.ID) - 1) = c;
        ++r.records;
    }
    return out;
}

} // namespace

ContactReadOnResult UnpackContactsReadOn(std::span<const std::uint8_t> blob, RecordSpan<ContactData> list)
{
    SharedSlots<ContactData>* s = list.shared();
    if (!s) return readOn(blob, list.size(), [&](std::size_t i) -> ContactData& { return list[i]; });
    // Records come in the order of their numbers: chunks are filled as they come, a chunk
    // no record names is never made, and a record meant for a slot not yet written is
    // decoded in place (a record cut short leaves the slot blank again).
    SharedSlots<ContactData>::InOrder w(*s);
    ContactReadOnResult out;
    ContactUnpackResult& r = out.result;
    if (blob.size() < 2) return out;
    const std::size_t end = blob.size() - 1;
    const std::size_t cap = list.size();
    const std::uint8_t* d = blob.data();
    std::size_t pos = 0;
    while (pos < end) {
        if (r.records >= cap) {
            out.moreThanList = true;
            break;
        }
        if (end - pos >= 6) {
            const std::uint8_t* h = d + pos;
            const std::size_t id = h[3] | (h[4] << 8) | ((h[5] & 0x0F) << 16);
            if (id >= 1 && id <= cap && w.unwritten(id - 1)) {
                ContactData& slot = w[id - 1];
                if (!GetContacts_Compression(d, end, pos, slot)) {
                    w.unwrite(id - 1);
                    out.droppedRecord = r.records + 1;
                    break;
                }
                ++r.records;
                continue;
            }
        }
        // A repeated number, one outside the list, or a head cut short.
        ContactData c{};
        if (!GetContacts_Compression(d, end, pos, c)) {
            out.droppedRecord = r.records + 1;
            break;
        }
        if (c.ID < 1 || static_cast<std::size_t>(c.ID) > cap) {
            r.ok = false;
            r.error = "packed contacts: record " + std::to_string(r.records + 1) + " has number "
                + std::to_string(c.ID) + " outside 1-" + std::to_string(cap);
            return out;
        }
        w[static_cast<std::size_t>(c.ID) - 1] = c;
        ++r.records;
    }
    return out;
}

namespace {

ContactUnpackResult unpackAsFarAsItGoes(std::span<const std::uint8_t> blob, std::size_t count,
                                        RecordSpan<ContactData> list, const ContactProgress& progress)
{
    ContactUnpackResult r;
    if (count > list.size()) {
        r.ok = false;
        r.error = "packed contacts: count " + std::to_string(count) + " above the list's "
            + std::to_string(list.size());
        return r;
    }
    const std::size_t end = blob.empty() ? 0 : blob.size() - 1;   // the last byte carries nothing
    std::size_t pos = 0;
    for (; r.records < count; ++r.records) {
        if (pos >= end || !GetContacts_Compression(blob.data(), end, pos, list[r.records])) break;
        if (progress) progress(r.records + 1, count);
    }
    return r;
}

} // namespace

ContactUnpackResult Decompress_ContactList(Codeplug& set, std::span<const std::uint8_t> blob, std::size_t count,
                                           const ContactProgress& progress)
{
    return unpackAsFarAsItGoes(blob, count, set.Contacts, progress);
}

ContactUnpackResult Decompress_RX_ContactList(Codeplug& set, std::span<const std::uint8_t> blob,
                                              std::size_t count, const ContactProgress& progress)
{
    return unpackAsFarAsItGoes(blob, count, set.RX_Contacts, progress);
}

} // namespace velmo
