#include "model/KeyFilters.h"
#include "model/TextCodec.h"

namespace velmo {

QChar FilterKeyChar(QChar c, CharClass k)
{
    const char16_t u = c.unicode();
    const bool digit = u >= u'0' && u <= u'9';
    switch (k) {
    case CharClass::Digits: return digit ? c : QChar();
    case CharClass::Decimal: return digit || u == u'.' ? c : QChar();
    case CharClass::Printable: return u >= 32 && u <= 126 ? c : QChar();
    case CharClass::Any: return c;
    case CharClass::DigitsUpper:
        if (digit || (u >= u'A' && u <= u'Z')) return c;
        if (u >= u'a' && u <= u'z') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    }
    return QChar();
}

QString FilterBoxText(const QString& text, CharClass k, int maxChars, int maxBytes)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar f = FilterKeyChar(c, k);
        if (!f.isNull()) out += f;
    }
    if (maxChars >= 0 && out.size() > maxChars) out.truncate(maxChars);
    if (maxBytes > 0) out = CutStrByByteLenWhole(out, maxBytes);
    return out;
}

} // namespace velmo
