/*
 * Reads language files into the current environment's cache and answers lookups by section and
 * numeric key. A file is read from disk once per environment, decoded as UTF-8 or a code page
 * chosen from its name, and parsed into upper-case sections; a missing file is cached as empty and
 * not retried. GetLangStr falls back to english.ini when the chosen file's text is missing or
 * empty, GetLangFileStr does not. reset clears the cache and the read count.
 */
#include "platform/Lang.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>

namespace velmo::lang {

namespace {

// section (upper case) -> key -> text
using Sections = QHash<QString, QHash<int, QString>>;

constexpr int MaxTextLen = 254;

// Language files are UTF-8. A file that is not valid UTF-8 is read in the Windows code
// page of its language, so files kept from elsewhere still load.
QString decodeFile(const QByteArray& bytes, const QString& fileName)
{
    QByteArray b = bytes;
    // The byte-order mark is stripped before either decoding, so neither sees it.
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    auto dec = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(b);
    if (!dec.hasError()) return s;
    const QString f = fileName.toLower();
    int cp = 1252;
    if (f.startsWith(QLatin1String("chinese"))) cp = 936;
    else if (f.startsWith(QLatin1String("tchinese"))) cp = 950;
    else if (f.startsWith(QLatin1String("russian"))) cp = 1251;
    return codepage::fromAnsi(b, cp);
}

// "\n" in a value stands for a line break; "\\" for a backslash.
QString unescape(const QString& v)
{
    if (!v.contains(QLatin1Char('\\'))) return v;
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar n = v[i + 1];
            // Other escapes and a trailing backslash stay as written: "a\tb" keeps its backslash
            // and t.
            if (n == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (n == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += c;
    }
    return out;
}

Sections parse(const QString& text)
{
    Sections out;
    QHash<int, QString>* cur = nullptr;
    // Splitting on \n alone leaves a \r, which trimmed() then removes.
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // A header without ] ends the current section, so the keys after it are dropped until
            // the next valid header.
            if (end < 0) { cur = nullptr; continue; }
            // Names are upper-cased here and in lookup, so matching ignores case; a repeated
            // header returns to the same map.
            cur = &out[line.mid(1, end - 1).trimmed().toUpper()];
            continue;
        }
        if (!cur) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        bool ok = false;
        // Keys must be integers; a key such as "abc" leaves ok false.
        const int key = line.left(eq).trimmed().toInt(&ok);
        if (!ok || cur->contains(key)) continue;   // the first occurrence wins, as in profile files
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
        v = unescape(v);
        // The cut comes after unescaping, so "\n" counts as one character.
        if (v.size() > MaxTextLen) v.truncate(MaxTextLen);
        cur->insert(key, v);
    }
    return out;
}

const Sections& load(const QString& fileName)
{
    Environment& env = CurrentEnvironment();
    auto& c = env.languageTexts;
    auto it = c.find(fileName);
    if (it != c.end()) return *it;
    Sections s;
    // Counted before opening, so a file that cannot be opened counts as a read too.
    ++env.languageReads;
    QFile f(paths::readable(QStringLiteral("language/") + fileName));
    if (f.open(QIODevice::ReadOnly)) s = parse(decodeFile(f.readAll(), fileName));
    return *c.insert(fileName, std::move(s));
}

QString lookup(const QString& fileName, const QString& section, int key)
{
    const Sections& s = load(fileName);
    auto sec = s.constFind(section.toUpper());
    if (sec == s.constEnd()) return {};
    return sec->value(key);
}

} // namespace

void setLanguageFile(const QString& fileName) { CurrentEnvironment().languageFile = fileName; }
QString languageFile() { return CurrentEnvironment().languageFile; }

QString GetLangStr(const QString& section, int key)
{
    const QString& file = CurrentEnvironment().languageFile;
    QString t = lookup(file, section, key);
    if (!t.isEmpty()) return t;
    // english.ini itself has no further fallback; the comparison ignores case.
    if (file.compare(QLatin1String("english.ini"), Qt::CaseInsensitive) == 0) return t;
    return lookup(QStringLiteral("english.ini"), section, key);
}

QString GetLangFileStr(const QString& section, int key) { return lookup(CurrentEnvironment().languageFile, section, key); }

void reset()
{
    Environment& env = CurrentEnvironment();
    env.languageTexts.clear();
    env.languageReads = 0;
}

int fileReads() { return CurrentEnvironment().languageReads; }

QString withoutAccelerator(const QString& caption)
{
    // Removes a trailing "(&X)" with any single character, then every remaining &: "Save (&S)"
    // becomes "Save " and "&Open" becomes "Open".
    static const QRegularExpression suffix(QStringLiteral(R"(\(&[^)]\)$)"));
    return QString(caption).remove(suffix).remove(QLatin1Char('&'));
}

} // namespace velmo::lang
