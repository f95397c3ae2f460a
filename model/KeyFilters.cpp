/*
 * Filters text-box input per character class. FilterKey judges one key, FilterText applies it to a
 * whole string, and FilterBoxText then applies the length limits. Because filtering comes first,
 * the limits count only the characters that were kept.
 */
#include "model/KeyFilters.h"
#include "model/TextCodec.h"

namespace velmo {

QChar FilterKey(CharClass k, QChar c)
{
    // The order of these checks matters: Any and NoBar let non-ASCII through before the ASCII
    // test, Ascii keeps control characters, and every other class passes control characters before
    // its own test.
    if (k == CharClass::Any) return c;
    if (k == CharClass::NoBar) return c == u'|' ? QChar() : c;
    const char16_t u = c.unicode();
    if (u > 127) return QChar();
    if (k == CharClass::Ascii) return c;
    if (u < 32) return c;
    const bool digit = u >= u'0' && u <= u'9';
    switch (k) {
    case CharClass::Digits: return digit ? c : QChar();
    case CharClass::Decimal: return digit || u == u'.' ? c : QChar();
    case CharClass::SignedDigits: return digit || u == u'-' ? c : QChar();
    // The 126 limit excludes DEL (127).
    case CharClass::Printable: return u <= 126 ? c : QChar();
    case CharClass::DigitsUpper:
        if (digit || (u >= u'A' && u <= u'Z')) return c;
        if (u >= u'a' && u <= u'z') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    case CharClass::Dtmf:
        if (digit || u == u'*' || u == u'#' || (u >= u'A' && u <= u'D')) return c;
        if (u >= u'a' && u <= u'd') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    case CharClass::ToneName: return u == u'~' || u == u'\\' ? QChar() : c;
    case CharClass::Hex:
        if (digit || (u >= u'A' && u <= u'F')) return c;
        if (u >= u'a' && u <= u'f') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    default: return c;
    }
}

QString FilterText(CharClass k, const QString& text)
{
    if (k == CharClass::Any) return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar f = FilterKey(k, c);
        // FilterKey passes control characters through as keys, so this check removes them from
        // text.
        if (!f.isNull() && f.unicode() >= 32) out += f;
    }
    return out;
}

QString FilterBoxText(const QString& text, CharClass k, int maxChars, int maxBytes)
{
    QString out = FilterText(k, text);
    // A negative maxChars means no character limit, and 0 empties the text. The byte cut runs
    // after the character cut.
    if (maxChars >= 0 && out.size() > maxChars) out.truncate(maxChars);
    if (maxBytes > 0) out = CutStrByByteLenWhole(out, maxBytes);
    return out;
}

} // namespace velmo
