#pragma once
// The packed contact blob: the used entries of a contact list, each as a six-byte head
// (DMR ID, entry number, call type, ring) and its six texts as 7-bit codes in one bit
// stream, back to back, followed by one final byte that readers ignore.
//
// Packing appends to a caller-owned byte vector (no program-wide buffer). Every
// unpacker validates the whole blob before it touches the list: a damaged blob is
// reported and the list is left exactly as it was.
#include "model/Codeplug.h"
#include <cstdint>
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
} // namespace contactpack_detail

template <std::size_t N>
bool Get_7BitStr(const std::uint8_t* data, std::size_t end, PackCursor& cur, FixedText<N>& field)
{
    std::size_t n = 0;
    for (;;) {
        unsigned code;
        if (!contactpack_detail::readCode(data, end, cur, code)) return false;
        if (code == 0) break;
        if (n < N) field.c[n] = static_cast<char16_t>(code);
        ++n;
    }
    if (n < N) {
        field.c[n] = 0;
        for (std::size_t i = n + 1; i < N; ++i) field.c[i] = u' ';
    }
    return true;
}

} // namespace velmo
