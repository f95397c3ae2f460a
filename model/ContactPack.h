#pragma once
// The packed contact blob: the used entries of a contact list, each as a six-byte head
// (DMR ID, entry number, call type, ring) and its six texts as 7-bit codes in one bit
// stream, back to back, followed by one final byte that readers ignore.
//
// Packing appends to a caller-owned byte vector (no program-wide buffer). Every
// unpacker validates the whole blob before it touches the list: a damaged blob is
// reported and the list is left exactly as it was.
#include "model/Codeplug.h"
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmo {

// Called now and then while a list is packed or unpacked: (entries done, entries in all).
using ContactProgress = std::function<void(std::size_t done, std::size_t total)>;

// Texts of a contact in packing order; bit k of a field mask stands for field k.
enum ContactTextField : std::uint8_t {
    CtName = 0, CtCity, CtCallSign, CtProv, CtCountry, CtRemarks, ContactTextFieldCount
};
const char* ContactTextFieldName(int field);

// Texts that held characters without a 7-bit code (each stored as '?').
struct ContactPackReport {
    struct Entry {
        std::size_t index;       // 0-based list entry
        std::uint8_t fieldMask;  // bits of ContactTextField
    };
    std::vector<Entry> replaced;
};

// Largest packed record: 6 head bytes and 82 stream bytes (87 characters, 6 terminators).
constexpr std::size_t MaxPackedContactBytes = 88;

// Appends one packed record. Code keeps its low 24 bits, ID its low 20 bits,
// Call_Type and Ring their low 2 bits. Returns the mask of texts in which a character
// had to be replaced by '?'.
std::uint8_t SetContacts_Compression(std::vector<std::uint8_t>& out, const ContactData& c);

// Why a used entry's head would not come back from a packed record (Code beyond
// 0-16,777,215, Call_Type or Ring beyond 0-3); empty when it fits. A file writer refuses
// such an entry rather than store another value.
std::string PackedHeadProblem(const ContactData& c);
// True when PackedHeadProblem would be empty.
inline bool PackedHeadFits(const ContactData& c)
{
    return c.Code >= 0 && c.Code <= 0xFFFFFF && c.Call_Type >= 0 && c.Call_Type <= 3 && c.Ring >= 0 && c.Ring <= 3;
}

// The record number a packed record carries: the entry's own ID, or its position in
// the list (index + 1). A reader that places records by their number (the .rdt file)
// needs the position: an ID that has drifted from it would move the entry on reopening,
// merge two entries, or (0, or beyond the list) make the file unreadable.
enum class ContactNumbering { StoredId, ListPosition };

// Appends the packed records of every used entry (Valid > 0) in index order and the
// final byte 0. Returns L, the number of bytes appended (packed bytes + 1).
std::size_t PackContacts(RecordSpan<const ContactData> list, std::vector<std::uint8_t>& out,
                         ContactPackReport* report = nullptr, const ContactProgress& progress = {},
                         ContactNumbering numbering = ContactNumbering::StoredId);

// The blob of the talk groups resp. the contact database of a set (L = size()).
std::vector<std::uint8_t> Compress_ContactList(const Codeplug& set, ContactPackReport* report = nullptr,
                                               const ContactProgress& progress = {});
std::vector<std::uint8_t> Compress_RX_ContactList(const Codeplug& set, ContactPackReport* report = nullptr,
                                                  const ContactProgress& progress = {});

// A read position in packed data: byte cursor and bit offset (0-7) of the text stream.
struct PackCursor {
    std::size_t pos = 0;
    int bit = 0;
};

// Reads one 7-bit text that ends with code 0 from data[0 .. end). Stores it into a
// fixed field: the characters, then a NUL unless the field is full, then spaces.
// False when the text runs into `end`.
template <std::size_t N>
bool Get_7BitStr(const std::uint8_t* data, std::size_t end, PackCursor& cur, FixedText<N>& field);

// Reads one packed record at cur.pos from data[0 .. end) (end excludes the final byte):
// a fresh record with Valid 1, every field not in the record zero. False when the
// record runs into `end`; cur is then undefined.
bool GetContacts_Compression(const std::uint8_t* data, std::size_t end, std::size_t& pos, ContactData& out);

// The record at pos as a text converter stores it: the head fields (MyFriend 0), each text
// padded with blanks only; the reserved fields are left as they are. False, touching
// nothing, for a record near `end` or longer than a writer makes: read it with
// GetContacts_Compression then.
bool GetContactsPadded(const std::uint8_t* data, std::size_t end, std::size_t pos, ContactData& c);

// The record at `pos` in data[0 .. end) walked without decoding its texts: true, with pos
// after it and its record number, exactly when GetContacts_Compression would read it
// whole; false when it runs into `end`.
bool SkipPackedContact(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::int32_t& number);

struct ContactUnpackResult {
    bool ok = true;
    std::string error;       // what was met, for the damaged-file message
    std::size_t records = 0; // records read
};

// Unpacks `count` records in sequence into entries 0 .. count-1 (the older record-dump
// form; entries are not placed by their number). Fails, changing nothing, when count
// exceeds the list or the blob ends before `count` records.
ContactUnpackResult UnpackContactsInSequence(std::span<const std::uint8_t> blob, std::size_t count,
                                             RecordSpan<ContactData> list, const ContactProgress& progress = {});

// Unpacks every record of the blob into the entry named by its number (ID - 1), as the
// .rdt file stores them. Fails, changing nothing, on a record number of 0 or beyond the
// list, more records than the list holds, or a record that runs past the blob.
// Entries not named in the blob are left as they were (the caller resets the list).
// A caller that reads into a scratch list may pass allOrNothing = false to skip the
// validating pass; a failure may then leave entries written.
ContactUnpackResult UnpackContactsById(std::span<const std::uint8_t> blob, RecordSpan<ContactData> list,
                                       const ContactProgress& progress = {}, bool allOrNothing = true);

// The file reader's form on damaged data: reads at most list.size() records into the
// entries named by their numbers; a record that runs past the blob is dropped and ends
// the read. Both are reported, not refused; a record number of 0 or beyond the list
// still fails (entries already stored stay: read into a scratch list).
struct ContactReadOnResult {
    ContactUnpackResult result;
    std::size_t droppedRecord = 0;   // 1-based number of the record cut by the blob's end
    bool moreThanList = false;       // the blob held records beyond the list's size
};
ContactReadOnResult UnpackContactsReadOn(std::span<const std::uint8_t> blob, RecordSpan<ContactData> list);

// The older record dump's form: unpacks up to `count` records in sequence into the talk
// groups resp. the contact database of `set`, entries 0 upwards, and reports each record
// to `progress` (done, count) as it is read. A blob that ends before `count` records is
// read as far as it goes: `records` tells how many came, the caller treats the entries
// after them as not in use. A count beyond the list fails and touches nothing. Unlike
// the unpackers above it writes as it reads: read into a scratch set.
ContactUnpackResult Decompress_ContactList(Codeplug& set, std::span<const std::uint8_t> blob, std::size_t count,
                                           const ContactProgress& progress = {});
ContactUnpackResult Decompress_RX_ContactList(Codeplug& set, std::span<const std::uint8_t> blob,
                                              std::size_t count, const ContactProgress& progress = {});

// ------------------------------------------------------------------ implementation

namespace contactpack_detail {
inline bool readCode(const std::uint8_t* d, std::size_t end, PackCursor& cur, unsigned& code)
{
    if (cur.pos >= end) return false;
    unsigned v = d[cur.pos] >> cur.bit;
    if (cur.bit > 1) {
        if (cur.pos + 1 >= end) return false;
        v |= static_cast<unsigned>(d[cur.pos + 1]) << (8 - cur.bit);
    }
    code = v & 0x7Fu;
    cur.pos += static_cast<std::size_t>((cur.bit + 7) >> 3);
    cur.bit = (cur.bit + 7) & 7;
    return true;
}

// The eight 7-bit codes in the low 56 bits of x, one per byte (code 0 in the low byte).
inline std::uint64_t spreadCodes(std::uint64_t x)
{
    x = (x & 0x000000000FFFFFFFull) | ((x & 0x00FFFFFFF0000000ull) << 4);
    x = (x & 0x00003FFF00003FFFull) | ((x & 0x0FFFC0000FFFC000ull) << 2);
    return (x & 0x007F007F007F007Full) | ((x & 0x3F803F803F803F80ull) << 1);
}

// Bytes of v below 0x80 that are zero: the top bit of the first one is exact.
inline std::uint64_t zeroBytes(std::uint64_t v)
{
    return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
}

// Eight bytes as eight UTF-16 units.
inline void widen8(char16_t* out, std::uint64_t v)
{
#if defined(__SSE2__)
    const __m128i w = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(v)), _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), w);
#else
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char16_t>((v >> (8 * i)) & 0xFF);
#endif
}

template <std::size_t N>
struct SpaceRun {
    char16_t c[N];
    constexpr SpaceRun()
        : c{}
    {
        for (std::size_t i = 0; i < N; ++i) c[i] = u' ';
    }
};
template <std::size_t N>
inline constexpr SpaceRun<N> spaceRun{};
} // namespace contactpack_detail

namespace contactpack_detail {
// One text at stream bit `bits` into the N characters at out (see Get_7BitStr); inlined
// into the record reader, which walks six of them.
template <std::size_t N>
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline bool read7BitText(const std::uint8_t* data, std::size_t end, std::size_t& bits, char16_t* out)
{
    // Eight codes (of the field's first N, as many as it holds) into out[n..].
    auto put8 = [out](std::size_t n, std::uint64_t v) {
        if (n + 8 <= N) {
            widen8(out + n, v);
            return;
        }
        for (std::size_t i = n; i < N; ++i, v >>= 8) out[i] = static_cast<char16_t>(v & 0xFF);
    };
    // Eight codes at a time while eight whole bytes lie before `end`, then one at a time.
    // Only codes are stored until the terminator is found, so a text that runs into `end`
    // leaves the field as a code-by-code reader would.
    std::size_t n = 0;
    while (end >= 8 && (bits >> 3) <= end - 8) {
        std::uint64_t x;
        std::memcpy(&x, data + (bits >> 3), 8);
        const std::uint64_t v = spreadCodes(x >> (bits & 7));
        const std::uint64_t z = zeroBytes(v);
        if (z == 0) {
            if (n < N) put8(n, v);
            n += 8;
            bits += 56;
            continue;
        }
        const unsigned k = static_cast<unsigned>(std::countr_zero(z)) >> 3;
        if (n < N) {
            // The codes before the terminator, the terminator, spaces after it.
            const std::uint64_t keep = (1ull << (8 * k)) - 1;
            const std::uint64_t above = k == 7 ? 0 : ~0ull << (8 * k + 8);
            put8(n, (v & keep) | (0x2020202020202020ull & above));
            if (n + 8 < N) std::memcpy(out + n + 8, spaceRun<N>.c, (N - n - 8) * sizeof(char16_t));
        }
        bits += 7 * (k + 1);
        return true;
    }
    PackCursor cur{bits >> 3, static_cast<int>(bits & 7)};
    for (;;) {
        unsigned code;
        if (!readCode(data, end, cur, code)) return false;
        if (code == 0) break;
        if (n < N) out[n] = static_cast<char16_t>(code);
        ++n;
    }
    bits = cur.pos * 8 + static_cast<std::size_t>(cur.bit);
    if (n < N) {
        out[n] = 0;
        for (std::size_t i = n + 1; i < N; ++i) out[i] = u' ';
    }
    return true;
}
} // namespace contactpack_detail

template <std::size_t N>
bool Get_7BitStr(const std::uint8_t* data, std::size_t end, PackCursor& cur, FixedText<N>& field)
{
    std::size_t bits = cur.pos * 8 + static_cast<std::size_t>(cur.bit);
    if (!contactpack_detail::read7BitText<N>(data, end, bits, field.c.data())) return false;
    cur.pos = bits >> 3;
    cur.bit = static_cast<int>(bits & 7);
    return true;
}

} // namespace velmo
