#include "importers/core/PackedContacts.h"
#include "model/ContactPack.h"
#include <QString>
#include <bit>
#include <cstring>

namespace velmo::importers {

namespace {

constexpr std::size_t HeadBytes = 6;
constexpr int TextCount = 6;

// Eight 7-bit codes from the 56 bits at p (least significant first), one per byte, code
// k in byte k (counted from the least significant byte). Reads eight bytes.
inline std::uint64_t codes8(const std::uint8_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    w &= 0x00FFFFFFFFFFFFFFull;
    w = (w & 0x000000000FFFFFFFull) | ((w & 0x00FFFFFFF0000000ull) << 4);
    w = (w & 0x00003FFF00003FFFull) | ((w & 0x0FFFC0000FFFC000ull) << 2);
    w = (w & 0x007F007F007F007Full) | ((w & 0x3F803F803F803F80ull) << 1);
    return w;
}

// The high bit of every byte of w (each below 0x80) that holds code 0.
inline std::uint64_t terminators(std::uint64_t w) { return ~(w + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull; }

std::int32_t recordNumber(const std::uint8_t* h) { return h[3] | (h[4] << 8) | ((h[5] & 0x0F) << 16); }

// A text as the tree gives it back (its characters up to the terminator, at most N),
// padded with blanks as the converter stores it. s holds at least N readable bytes.
template <std::size_t N>
inline void putText(FixedText<N>& f, const std::uint8_t* s, std::size_t n)
{
    for (std::size_t i = 0; i < N; ++i) f.c[i] = i < n ? s[i] : u' ';
}

// The tree's value of a stored text (trimmed, cut at its NUL), stored back.
template <std::size_t N>
void treeText(FixedText<N>& to, const FixedText<N>& from)
{
    const std::size_t n = from.textLength();
    for (std::size_t i = 0; i < n; ++i)
        if (from.c[i] >= 0x80) {
            // Beyond ASCII the tree holds UTF-8.
            to.set(QString::fromUtf8(from.str().toUtf8()));
            return;
        }
    for (std::size_t i = 0; i < N; ++i) to.c[i] = i < n ? from.c[i] : u' ';
}

} // namespace

bool SkipPackedContact(const std::uint8_t* d, std::size_t end, std::size_t& pos, std::int32_t& number)
{
    if (pos > end || end - pos < HeadBytes) return false;
    // The texts start on a byte and a group of eight codes takes seven bytes, so every
    // group starts on a byte too. Near `end` the exact reader decides.
    std::size_t p = pos + HeadBytes;
    int need = TextCount;
    while (p + 8 <= end) {
        std::uint64_t z = terminators(codes8(d + p));
        const int n = std::popcount(z);
        if (n >= need) {
            while (--need > 0) z &= z - 1;
            const int bits = 7 * (std::countr_zero(z) / 8 + 1);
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

void StorePackedContact(const std::uint8_t* d, std::size_t end, std::size_t pos, std::uint8_t myFriend,
                        ContactData& slot)
{
    // The codes of the six texts, a byte each; a record longer than the writer makes
    // (or near `end`) takes the exact reader.
    constexpr std::size_t Capacity = 128;
    alignas(8) std::uint8_t codes[Capacity + 16] = {};
    std::size_t n = 0;
    int found = 0;
    for (std::size_t p = pos + HeadBytes; found < TextCount; p += 7, n += 8) {
        if (p + 8 > end || n + 8 > Capacity) {
            ContactData c;
            GetContacts_Compression(d, end, pos, c);
            c.MyFriend = myFriend;
            StoreContactAsTree(c, slot);
            return;
        }
        std::uint64_t w = codes8(d + p);
        found += std::popcount(terminators(w));
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        std::memcpy(codes + n, &w, 8);
    }
    const std::uint8_t* h = d + pos;
    slot.ID = recordNumber(h);
    slot.Valid = 1;
    slot.Call_Type = static_cast<Integer>((h[5] >> 4) & 3);
    slot.Code = static_cast<Long>(h[0] | (h[1] << 8) | (h[2] << 16));
    slot.Ring = static_cast<Integer>(h[5] >> 6);
    slot.MyFriend = myFriend;
    std::size_t at = 0;
    auto text = [&](auto& f) {
        const std::uint8_t* s = codes + at;
        const auto len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(std::memchr(s, 0, n - at)) - s);
        putText(f, s, len);
        at += len + 1;
    };
    text(slot.Name);
    text(slot.City);
    text(slot.CallSign);
    text(slot.Prov);
    text(slot.Country);
    text(slot.Remarks);
}

void StoreContactAsTree(const ContactData& from, ContactData& slot)
{
    slot.ID = from.ID;
    slot.Valid = from.Valid;
    slot.Call_Type = from.Call_Type;
    treeText(slot.Name, from.Name);
    treeText(slot.City, from.City);
    slot.Code = from.Code;
    slot.Ring = from.Ring;
    treeText(slot.CallSign, from.CallSign);
    treeText(slot.Prov, from.Prov);
    treeText(slot.Country, from.Country);
    treeText(slot.Remarks, from.Remarks);
    slot.MyFriend = from.MyFriend;
}

} // namespace velmo::importers
