#pragma once
// Plain ASCII bytes as UTF-16. Every code page in use keeps 7-bit ASCII as it is, so a
// text without a byte above 0x7F needs no conversion: the common case of lists that run
// to half a million rows.
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmo {

// Widens n bytes into out; false at the first byte above 0x7F (out is then partly
// written, and the text goes through its code page instead).
inline bool WidenAscii(const char* p, std::size_t n, char16_t* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(v) != 0) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80) return false;
        out[i] = c;
    }
    return true;
}

} // namespace velmo
