#pragma once
// What a text box admits while the user types, pastes or drops: the character classes of
// the dialogs' and record editors' key filters, one key at a time and on whole texts, so
// a paste is filtered like typing.
#include <QChar>
#include <QString>

namespace velmo {

enum class CharClass {
    Digits,        // "0"-"9"
    Decimal,       // "0"-"9" and "."
    Printable,     // character codes 32-126
    DigitsUpper,   // "0"-"9" and "A"-"Z"; lower-case letters become upper case
    Any,           // every character: only the length and byte limits apply
    None = Any,    // the record editors' name for it
    Hex,           // "0"-"9", "A"-"F" ("a"-"f" become upper case)
    SignedDigits,  // "0"-"9" and "-"
    NoBar,         // everything but "|"
    Dtmf,          // "0"-"9", "*", "#", "A"-"D" ("a"-"d" become upper case)
    ToneName,      // everything but "~" and the backslash (names of signalling entries)
    Ascii,         // every character up to code 127
};

// The character as the class lets a typed key through, or a null QChar when it is
// discarded. Control characters (Backspace, Tab) pass; every other character outside
// printable ASCII is discarded by the classes that name a character set.
QChar FilterKey(CharClass k, QChar c);
// A whole text (typed, pasted or dropped): discarded characters are left out, the others
// pass as FilterKey gives them; control characters are keys, not text, and are left out
// too except by Any.
QString FilterText(CharClass k, const QString& text);
// FilterText, cut to maxChars characters and, when maxBytes > 0, to maxBytes bytes of the
// system code page without splitting a character.
QString FilterBoxText(const QString& text, CharClass k, int maxChars, int maxBytes = 0);

} // namespace velmo
