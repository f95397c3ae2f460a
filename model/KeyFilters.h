#pragma once
// What a text box admits while the user types or pastes: the character classes of the
// dialogs' key filters, applied to whole texts so a paste is filtered like typing.
#include <QString>

namespace velmo {

enum class CharClass {
    Digits,        // "0"-"9"
    Decimal,       // "0"-"9" and "."
    Printable,     // character codes 32-126
    DigitsUpper,   // "0"-"9" and "A"-"Z"; lower-case letters become upper case
    Any,           // every character: only the length and byte limits apply
};

// The character as the box takes it, or a null character when the box drops it.
QChar FilterKeyChar(QChar c, CharClass k);
// Drops what the class does not admit and cuts the rest to maxChars characters and, when
// maxBytes > 0, to maxBytes bytes of the system code page without splitting a character.
QString FilterBoxText(const QString& text, CharClass k, int maxChars, int maxBytes = 0);

} // namespace velmo
