#pragma once
// Language texts by section and numeric key, from the language folder's .ini files,
// falling back to english.ini. Files are read once and kept in memory.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace velmo::lang {

// Selects the language file (for example "english.ini") in <program>/language.
void setLanguageFile(const QString& fileName);
QString languageFile();
// The text, or the English text, or "".
QString GetLangStr(const QString& section, int key);
// The text of the current language file only, without the English fallback (the windows
// that read single keys of sections "MSG" and "OPTION" directly).
QString GetLangFileStr(const QString& section, int key);
inline QString other(int key) { return GetLangStr(QStringLiteral("OTHER"), key); }
// The "OTHER" texts of several keys, in order (the rows of a fixed choice list).
inline QStringList otherTexts(std::initializer_list<int> keys)
{
    QStringList r;
    for (int k : keys) r << other(k);
    return r;
}
// A caption as read aloud: without its accelerator mark, "&Next" -> "Next", "下一个(&N)" -> "下一个".
QString withoutAccelerator(const QString& caption);
// Forgets the cached files (after the language folder changed, in tests).
void reset();
// How many times a language file was read from disk since the start or the last reset.
int fileReads();

} // namespace velmo::lang
