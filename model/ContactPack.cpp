#include "model/ContactPack.h"
#include "platform/TaskTeam.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <vector>
#include <utility>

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
        const ContactData& c = *list.stored(i);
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

// The record number in a packed record's head.
inline std::int32_t recordNumber(const std::uint8_t* h) { return h[3] | (h[4] << 8) | ((h[5] & 0x0F) << 16); }

// The head of a packed record into its fields.
inline void readHead(const std::uint8_t* h, ContactData& c)
{
    c.ID = static_cast<Long>(recordNumber(h));
    c.Valid = 1;
    c.Call_Type = static_cast<Integer>((h[5] >> 4) & 3);
    c.Code = static_cast<Long>(h[0] | (h[1] << 8) | (h[2] << 16));
    c.Ring = static_cast<Integer>(h[5] >> 6);
    c.MyFriend = 0;
}

// The fields between the texts, which no record carries.
inline void clearReserved(ContactData& c)
{
    c.Reserved_Name.c = {};
    c.Reserved_City.c = {};
    c.Reserved_CallSign.c = {};
    c.Reserved_Prov.c = {};
    c.Reserved_Country.c = {};
    c.Reserved_Remarks.c = {};
}

inline bool readTexts(const std::uint8_t* data, std::size_t end, PackCursor& cur, ContactData& c)
{
    return Get_7BitStr(data, end, cur, c.Name) && Get_7BitStr(data, end, cur, c.City)
        && Get_7BitStr(data, end, cur, c.CallSign) && Get_7BitStr(data, end, cur, c.Prov)
        && Get_7BitStr(data, end, cur, c.Country) && Get_7BitStr(data, end, cur, c.Remarks);
}

// Longest stream the record reader decodes in one go: 12 runs of eight codes, more than
// the 93 codes of the longest record a writer makes.
constexpr std::size_t RecordRuns = 12;

// One text of `len` codes at codes[0..] into a field of N characters: the codes, then a
// NUL unless the field is full (Padded: a blank), then spaces. codes[] holds 16 readable
// bytes.
template <std::size_t N, bool Padded = false>
inline void putText(char16_t* out, const std::uint8_t* codes, std::size_t len)
{
    static_assert(N >= 8 && N <= 16);
#if defined(__SSE2__)
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i n = _mm_set1_epi8(static_cast<char>(len < 16 ? len : 16));
    const __m128i isCode = _mm_cmpgt_epi8(n, lane);
    const __m128i isCodeOrEnd = Padded ? isCode : _mm_or_si128(isCode, _mm_cmpeq_epi8(n, lane));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes));
    const __m128i t = _mm_or_si128(_mm_and_si128(isCode, v), _mm_andnot_si128(isCodeOrEnd, _mm_set1_epi8(' ')));
    const __m128i lo = _mm_unpacklo_epi8(t, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
    if constexpr (N > 8) {
        const __m128i hi = _mm_unpackhi_epi8(t, _mm_setzero_si128());
        if constexpr (N == 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), hi);
        } else {
            char16_t rest[8];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), hi);
            std::memcpy(out + 8, rest, (N - 8) * sizeof(char16_t));
        }
    }
#else
    for (std::size_t i = 0; i < N; ++i)
        out[i] = i < len ? static_cast<char16_t>(codes[i]) : i == len && !Padded ? u'\0' : u' ';
#endif
}

// The whole record at data[pos] when its stream lies well before `end`: the codes are
// spread eight at a time from fixed places (no load waits on the previous text's end),
// the six terminators are found in the spread codes, then each field is filled in one
// go. False, touching nothing, when the stream is too near `end` or has fewer than six
// terminators in RecordRuns runs; the code-by-code reader then decides. Padded: each
// text padded with blanks only, the reserved fields left as they are.
template <bool Padded = false>
inline bool readRecordWhole(const std::uint8_t* data, std::size_t end, std::size_t& pos, ContactData& c)
{
    using namespace contactpack_detail;
    const std::uint8_t* s = data + pos + 6;
    const std::size_t avail = end - pos - 6;
    std::uint8_t codes[RecordRuns * 8 + 16];
    std::uint64_t zeros[2] = {0, 0};   // bit i: code i is 0
    unsigned found = 0;
#if defined(__SSE2__)
    // Sixteen codes a step: two runs of seven bytes side by side in one register.
    constexpr unsigned char bitCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    auto lanes = [](std::uint64_t a, std::uint64_t b) {
        return _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
    };
    const __m128i m28 = lanes(0x000000000FFFFFFFull, 0x000000000FFFFFFFull);
    const __m128i m28h = lanes(0x00FFFFFFF0000000ull, 0x00FFFFFFF0000000ull);
    const __m128i m14 = lanes(0x00003FFF00003FFFull, 0x00003FFF00003FFFull);
    const __m128i m14h = lanes(0x0FFFC0000FFFC000ull, 0x0FFFC0000FFFC000ull);
    const __m128i m7 = lanes(0x007F007F007F007Full, 0x007F007F007F007Full);
    const __m128i m7h = lanes(0x3F803F803F803F80ull, 0x3F803F803F803F80ull);
    for (std::size_t j = 0;; ++j) {
        if (2 * j == RecordRuns || 14 * j + 15 > avail) return false;
        const std::uint8_t* q = s + 14 * j;
        __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 7)));
        x = _mm_or_si128(_mm_and_si128(x, m28), _mm_slli_epi64(_mm_and_si128(x, m28h), 4));
        x = _mm_or_si128(_mm_and_si128(x, m14), _mm_slli_epi64(_mm_and_si128(x, m14h), 2));
        x = _mm_or_si128(_mm_and_si128(x, m7), _mm_slli_epi64(_mm_and_si128(x, m7h), 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(codes + 16 * j), x);
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())));
        zeros[j >> 2] |= static_cast<std::uint64_t>(m) << (16 * (j & 3));
        found += bitCount[m & 15] + bitCount[(m >> 4) & 15] + bitCount[(m >> 8) & 15] + bitCount[m >> 12];
        if (found >= ContactTextFieldCount) break;
    }
#else
    for (std::size_t i = 0;; ++i) {
        if (i == RecordRuns || 7 * i + 8 > avail) return false;
        std::uint64_t x;
        std::memcpy(&x, s + 7 * i, 8);
        const std::uint64_t v = spreadCodes(x);
        std::memcpy(codes + 8 * i, &v, 8);
        // Codes are below 0x80, so adding 0x7F sets a byte's top bit exactly when it is not 0.
        const std::uint64_t z = ~(v + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull;
        const std::uint64_t bits = ((z >> 7) * 0x0102040810204080ull) >> 56;
        zeros[i >> 3] |= bits << (8 * (i & 7));
        found += static_cast<unsigned>(((z >> 7) * 0x0101010101010101ull) >> 56);
        if (found >= ContactTextFieldCount) break;
    }
#endif
    std::size_t at = 0;
    auto text = [&]() {
        const std::size_t start = at;
        if (zeros[0]) {
            at = static_cast<std::size_t>(std::countr_zero(zeros[0]));
            zeros[0] &= zeros[0] - 1;
        } else {
            at = 64 + static_cast<std::size_t>(std::countr_zero(zeros[1]));
            zeros[1] &= zeros[1] - 1;
        }
        const std::size_t len = at - start;
        ++at;
        return std::pair<const std::uint8_t*, std::size_t>(codes + start, len);
    };
    readHead(data + pos, c);
    auto [p0, n0] = text();
    putText<16, Padded>(c.Name.c.data(), p0, n0);
    auto [p1, n1] = text();
    putText<15, Padded>(c.City.c.data(), p1, n1);
    auto [p2, n2] = text();
    putText<8, Padded>(c.CallSign.c.data(), p2, n2);
    auto [p3, n3] = text();
    putText<16, Padded>(c.Prov.c.data(), p3, n3);
    auto [p4, n4] = text();
    putText<16, Padded>(c.Country.c.data(), p4, n4);
    auto [p5, n5] = text();
    putText<16, Padded>(c.Remarks.c.data(), p5, n5);
    if constexpr (!Padded) clearReserved(c);
    pos += 6 + (7 * at + 7) / 8;
    return true;
}

// The walk over whole records, eight codes at a time.
constexpr std::size_t HeadBytes = 6;

inline std::uint64_t load8(const std::uint8_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// The low 56 bits of a load hold eight 7-bit codes, code k in bits 7k to 7k+6.
constexpr std::uint64_t CodeTops = 0x0081020408102040ull;   // bit 6 of each code
constexpr std::uint64_t CodeLows = 0x007EFDFBF7EFDFBFull;   // bits 0-5 of each code

// Bit 6 of every code that is 0 (a terminator): the low six bits of a code plus 63
// carry into its bit 6 unless they are 0, and never into the next code.
inline std::uint64_t terminatorTops(std::uint64_t w) { return ~(((w & CodeLows) + CodeLows) | w) & CodeTops; }

// The number of marks at the code tops (no popcount instruction on the baseline
// target): the multiply adds them up in bits 49-52.
inline int countTops(std::uint64_t z) { return static_cast<int>((((z >> 6) * 0x0002040810204081ull) >> 49) & 0xF); }

} // namespace

bool SkipPackedContact(const std::uint8_t* d, std::size_t end, std::size_t& pos, std::int32_t& number)
{
    if (pos > end || end - pos < HeadBytes) return false;
    // The texts start on a byte and a group of eight codes takes seven bytes, so every
    // group starts on a byte too. Near `end` the exact reader decides.
    std::size_t p = pos + HeadBytes;
    int need = ContactTextFieldCount;
    while (p + 8 <= end) {
        std::uint64_t z = terminatorTops(load8(d + p));
        const int n = countTops(z);
        if (n >= need) {
            while (--need > 0) z &= z - 1;
            const int bits = std::countr_zero(z) + 1;   // through the last terminator
            number = recordNumber(d + pos);
            pos = p + static_cast<std::size_t>(bits / 8 + (bits % 8 ? 1 : 0));
            return true;
        }
        need -= n;
        p += 7;
    }
    ContactData scratch;
    if (!GetContacts_Compression(d, end, pos, scratch)) return false;
    number = scratch.ID;
    return true;
}

bool GetContactsPadded(const std::uint8_t* data, std::size_t end, std::size_t pos, ContactData& c)
{
    if (pos > end || end - pos < 6) return false;
    return readRecordWhole<true>(data, end, pos, c);
}

bool GetContacts_Compression(const std::uint8_t* data, std::size_t end, std::size_t& pos, ContactData& c)
{
    if (pos > end || end - pos < 6) return false;
    if (readRecordWhole(data, end, pos, c)) return true;
    const std::uint8_t* h = data + pos;
    // Each text is stored whole; only the fields between them are cleared here.
    readHead(h, c);
    clearReserved(c);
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

// A count of records beyond the list's size is refused before anything is unpacked.
bool countAboveList(std::size_t count, std::size_t size, ContactUnpackResult& r)
{
    if (count <= size) return false;
    r.ok = false;
    r.error = "packed contacts: count " + std::to_string(count) + " above the list's " + std::to_string(size);
    return true;
}

} // namespace

ContactUnpackResult UnpackContactsInSequence(std::span<const std::uint8_t> blob, std::size_t count,
                                             RecordSpan<ContactData> list, const ContactProgress& progress)
{
    ContactUnpackResult r;
    if (countAboveList(count, list.size(), r)) return r;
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

enum class NextRecord { Read, Dropped, OutOfList };

// Reads the record at pos into c. A record cut short is noted as dropped; a number
// outside 1-cap makes the whole read fail.
NextRecord readNumbered(const std::uint8_t* d, std::size_t end, std::size_t& pos, std::size_t cap, ContactData& c,
                        ContactReadOnResult& out)
{
    ContactUnpackResult& r = out.result;
    if (!GetContacts_Compression(d, end, pos, c)) {
        out.droppedRecord = r.records + 1;
        return NextRecord::Dropped;
    }
    if (c.ID < 1 || static_cast<std::size_t>(c.ID) > cap) {
        r.ok = false;
        r.error = "packed contacts: record " + std::to_string(r.records + 1) + " has number " + std::to_string(c.ID)
            + " outside 1-" + std::to_string(cap);
        return NextRecord::OutOfList;
    }
    return NextRecord::Read;
}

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
        if (const NextRecord k = readNumbered(blob.data(), end, pos, cap, c, out); k != NextRecord::Read) {
            if (k == NextRecord::Dropped) break;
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
    //
    // This thread walks the records and keeps that order; the decoding, most of the
    // work, goes to helper threads a batch of records at a time. A record that is not
    // the first for its slot waits until every batch handed out is decoded.
    ContactReadOnResult out;
    ContactUnpackResult& r = out.result;
    if (blob.size() < 2) return out;
    const std::size_t end = blob.size() - 1;
    const std::size_t cap = list.size();
    const std::uint8_t* d = blob.data();
    struct Place {
        std::size_t pos;
        ContactData* slot;
    };
    constexpr std::size_t BatchSize = 4096;
    std::deque<std::vector<Place>> batches;   // kept to the end: tasks hold their address
    std::vector<Place> batch;
    // A helper is worth its start for some sixteen thousand records (12 bytes at least each).
    TaskTeam team(TaskTeam::helpersFor(blob.size() / 12, 16384));
    auto handOut = [&] {
        if (batch.empty()) return;
        const std::vector<Place>* b = &batches.emplace_back(std::move(batch));
        batch = {};
        team.run([d, end, b] {
            for (const Place& at : *b) {
                std::size_t pos = at.pos;
                GetContacts_Compression(d, end, pos, *at.slot);
            }
        });
    };
    {
        SharedSlots<ContactData>::InOrder w(*s);
        std::size_t pos = 0;
        while (pos < end) {
            if (r.records >= cap) {
                out.moreThanList = true;
                break;
            }
            if (end - pos >= 6) {
                const std::uint8_t* h = d + pos;
                const auto id = static_cast<std::size_t>(recordNumber(h));
                if (id >= 1 && id <= cap && w.unwritten(id - 1)) {
                    ContactData& slot = w[id - 1];
                    std::size_t next = pos;
                    std::int32_t number = 0;
                    if (!SkipPackedContact(d, end, next, number)) {
                        w.unwrite(id - 1);
                        out.droppedRecord = r.records + 1;
                        break;
                    }
                    batch.push_back({pos, &slot});
                    if (batch.size() == BatchSize) handOut();
                    pos = next;
                    ++r.records;
                    continue;
                }
            }
            // A repeated number, one outside the list, or a head cut short.
            handOut();
            team.drain();
            ContactData c{};
            if (const NextRecord k = readNumbered(d, end, pos, cap, c, out); k != NextRecord::Read) {
                if (k == NextRecord::Dropped) break;
                return out;
            }
            w[static_cast<std::size_t>(c.ID) - 1] = c;
            ++r.records;
        }
        handOut();
    }
    team.finish();
    return out;
}

namespace {

ContactUnpackResult unpackAsFarAsItGoes(std::span<const std::uint8_t> blob, std::size_t count,
                                        RecordSpan<ContactData> list, const ContactProgress& progress)
{
    ContactUnpackResult r;
    if (countAboveList(count, list.size(), r)) return r;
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
