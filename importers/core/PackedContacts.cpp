#include "importers/core/PackedContacts.h"
#include "model/ContactPack.h"
#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmo::importers {

namespace {

constexpr std::size_t HeadBytes = 6;
constexpr int TextCount = 6;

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

// The eight codes one to a byte, code k in byte k.
inline std::uint64_t spread(std::uint64_t w)
{
    w &= 0x00FFFFFFFFFFFFFFull;
    w = (w & 0x000000000FFFFFFFull) | ((w & 0x00FFFFFFF0000000ull) << 4);
    w = (w & 0x00003FFF00003FFFull) | ((w & 0x0FFFC0000FFFC000ull) << 2);
    w = (w & 0x007F007F007F007Full) | ((w & 0x3F803F803F803F80ull) << 1);
    return w;
}

std::int32_t recordNumber(const std::uint8_t* h) { return h[3] | (h[4] << 8) | ((h[5] & 0x0F) << 16); }

// A text as the tree gives it back (its characters up to the terminator, at most N),
// padded with blanks as the converter stores it. s holds at least N readable bytes.
template <std::size_t N>
inline void putText(FixedText<N>& f, const std::uint8_t* s, std::size_t n)
{
    using Char = std::remove_cvref_t<decltype(f.c[0])>;
#if defined(__SSE2__)
    if constexpr (sizeof(Char) == 2 && N >= 8) {
        // Eight characters at a time, the last eight overlapping when N is not a multiple.
        const __m128i limit = _mm_set1_epi16(static_cast<short>(std::min(n, N)));
        const __m128i blank = _mm_set1_epi16(' ');
        auto eight = [&](std::size_t at) {
            const __m128i codes =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + at)), _mm_setzero_si128());
            const __m128i index = _mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(at)));
            const __m128i keep = _mm_cmplt_epi16(index, limit);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(f.c.data() + at),
                             _mm_or_si128(_mm_and_si128(keep, codes), _mm_andnot_si128(keep, blank)));
        };
        for (std::size_t at = 0; at + 8 <= N; at += 8) eight(at);
        if constexpr (N % 8 != 0) eight(N - 8);
        return;
    }
#endif
    for (std::size_t i = 0; i < N; ++i) f.c[i] = static_cast<Char>(i < n ? s[i] : ' ');
}

// The tree's value of a stored text (trimmed, cut at its NUL), stored back.
template <std::size_t N>
void treeText(FixedText<N>& to, const FixedText<N>& from)
{
    using Unit = std::make_unsigned_t<std::remove_cvref_t<decltype(from.c[0])>>;
    const std::size_t n = from.textLength();
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<Unit>(from.c[i]) >= 0x80) {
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

void StorePackedContact(const std::uint8_t* d, std::size_t end, std::size_t pos, std::uint8_t myFriend,
                        ContactData& slot)
{
    // The shared whole-record decoder first; what it leaves (near `end`, a long record)
    // is spread here, and what this leaves takes the exact reader.
    if (GetContactsPadded(d, end, pos, slot)) {
        slot.MyFriend = myFriend;
        return;
    }
    // The codes of the six texts a byte each, and where each text ends.
    constexpr std::size_t Capacity = 128;
    alignas(8) std::uint8_t codes[Capacity + 16];
    std::size_t ends[TextCount];
    int found = 0;
    std::size_t n = 0;
    for (std::size_t p = pos + HeadBytes; found < TextCount; p += 7, n += 8) {
        if (p + 8 > end || n + 8 > Capacity) {
            ContactData c;
            GetContacts_Compression(d, end, pos, c);
            c.MyFriend = myFriend;
            StoreContactAsTree(c, slot);
            return;
        }
        const std::uint64_t w = load8(d + p);
        for (std::uint64_t z = terminatorTops(w); z && found < TextCount; z &= z - 1)
            ends[found++] = n + static_cast<std::size_t>(std::countr_zero(z)) / 7;
        std::uint64_t b = spread(w);
        if constexpr (std::endian::native == std::endian::big) b = __builtin_bswap64(b);
        std::memcpy(codes + n, &b, 8);
    }
    std::memset(codes + n, 0, 16);   // read past the last text by putText, never stored
    const std::uint8_t* h = d + pos;
    slot.ID = recordNumber(h);
    slot.Valid = 1;
    slot.Call_Type = static_cast<Integer>((h[5] >> 4) & 3);
    slot.Code = static_cast<Long>(h[0] | (h[1] << 8) | (h[2] << 16));
    slot.Ring = static_cast<Integer>(h[5] >> 6);
    slot.MyFriend = myFriend;
    putText(slot.Name, codes, ends[0]);
    putText(slot.City, codes + ends[0] + 1, ends[1] - ends[0] - 1);
    putText(slot.CallSign, codes + ends[1] + 1, ends[2] - ends[1] - 1);
    putText(slot.Prov, codes + ends[2] + 1, ends[3] - ends[2] - 1);
    putText(slot.Country, codes + ends[3] + 1, ends[4] - ends[3] - 1);
    putText(slot.Remarks, codes + ends[4] + 1, ends[5] - ends[4] - 1);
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
