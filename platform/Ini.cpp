#include "platform/Ini.h"
#include "platform/CodePage.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace velmo::ini {

namespace {

// Profile files are small; anything larger is not one and is left alone.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

enum class Encoding { Utf8, Utf8Bom, Ansi, Utf16LE, Utf16BE };

struct Line {
    QString text;       // decoded, without its line ending
    QByteArray raw;     // the same as stored; unchanged lines are written back byte for byte
    QByteArray ending;  // "\r\n", "\n" or nothing (an unterminated last line), encoded
};

struct Profile {
    Encoding enc = Encoding::Utf8;
    QString eol = QStringLiteral("\n");   // for new lines: the file's own line ending
    std::vector<Line> lines;
};

bool isValidUtf8(const QByteArray& b)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = d.decode(b);
    return !d.hasError();
}

bool isUtf16(Encoding e) { return e == Encoding::Utf16LE || e == Encoding::Utf16BE; }

QString decodeBytes(const QByteArray& b, Encoding enc)
{
    switch (enc) {
    case Encoding::Ansi: return codepage::fromSystemAnsi(b);
    case Encoding::Utf16LE: return QStringDecoder(QStringDecoder::Utf16LE).decode(b);
    case Encoding::Utf16BE: return QStringDecoder(QStringDecoder::Utf16BE).decode(b);
    default: return QString::fromUtf8(b);
    }
}

QByteArray encodeText(const QString& t, Encoding enc)
{
    switch (enc) {
    case Encoding::Ansi: return codepage::toSystemAnsi(t);
    case Encoding::Utf16LE: return QStringEncoder(QStringEncoder::Utf16LE).encode(t);
    case Encoding::Utf16BE: return QStringEncoder(QStringEncoder::Utf16BE).encode(t);
    default: return t.toUtf8();
    }
}

Line makeLine(const QString& text, const Profile& p)
{
    return Line{text, encodeText(text, p.enc), encodeText(p.eol, p.enc)};
}

// Files without a byte-order mark are UTF-8 when they decode as such, otherwise text in
// the system ANSI code page (the form such files had originally).
Profile parse(const QByteArray& bytes)
{
    Profile p;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        p.enc = Encoding::Utf8Bom;
        body.remove(0, 3);
    } else if (body.startsWith("\xFF\xFE")) {
        p.enc = Encoding::Utf16LE;
        body.remove(0, 2);
    } else if (body.startsWith("\xFE\xFF")) {
        p.enc = Encoding::Utf16BE;
        body.remove(0, 2);
    } else {
        p.enc = isValidUtf8(body) ? Encoding::Utf8 : Encoding::Ansi;
    }

    if (isUtf16(p.enc)) {
        // Two bytes a character: split the decoded text and keep each line's encoding.
        const QString all = decodeBytes(body, p.enc);
        if (all.contains(QLatin1String("\r\n"))) p.eol = QStringLiteral("\r\n");
        qsizetype pos = 0;
        while (pos < all.size()) {
            qsizetype nl = all.indexOf(QLatin1Char('\n'), pos);
            const bool terminated = nl >= 0;
            if (!terminated) nl = all.size();
            QString t = all.mid(pos, nl - pos);
            QString ending = terminated ? QStringLiteral("\n") : QString();
            if (terminated && t.endsWith(QLatin1Char('\r'))) {
                t.chop(1);
                ending.prepend(QLatin1Char('\r'));
            }
            p.lines.push_back({t, encodeText(t, p.enc), encodeText(ending, p.enc)});
            pos = nl + 1;
        }
        return p;
    }

    if (body.contains("\r\n")) p.eol = QStringLiteral("\r\n");
    qsizetype pos = 0;
    while (pos < body.size()) {
        qsizetype nl = body.indexOf('\n', pos);
        const bool terminated = nl >= 0;
        if (!terminated) nl = body.size();
        QByteArray raw = body.mid(pos, nl - pos);
        QByteArray ending = terminated ? QByteArray("\n") : QByteArray();
        if (terminated && raw.endsWith('\r')) {
            raw.chop(1);
            ending.prepend('\r');
        }
        p.lines.push_back({decodeBytes(raw, p.enc), raw, ending});
        pos = nl + 1;
    }
    return p;
}

QByteArray serialize(const Profile& p)
{
    QByteArray out;
    if (p.enc == Encoding::Utf8Bom) out = "\xEF\xBB\xBF";
    else if (p.enc == Encoding::Utf16LE) out = "\xFF\xFE";
    else if (p.enc == Encoding::Utf16BE) out = "\xFE\xFF";
    for (const Line& l : p.lines) out += l.raw + l.ending;
    return out;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b))) ++b;
    while (e > b && isBlank(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

// "[name]" gives name; other lines give a null string.
QString sectionName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('['))) return QString();
    qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) close = t.size();
    QString name = trimBlanks(t.mid(1, close - 1));
    if (name.isNull()) name = QLatin1String("");
    return name;
}

// "key = value": false for blank lines, comments and lines without "=".
bool keyValue(const QString& line, QString* key, QString* value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    const QString k = trimBlanks(line.left(eq));
    if (k.isEmpty() || k.startsWith(QLatin1Char(';'))) return false;
    if (key) *key = k;
    if (value) *value = trimBlanks(line.mid(eq + 1));
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The line of the key in the first section of that name that holds it, or -1. Then
// *insertAt is where a new key of the first such section goes (after its last non-blank
// line), or -1 when no section has the name.
qsizetype findKey(const Profile& p, const QString& section, const QString& key, qsizetype* insertAt = nullptr)
{
    bool inSection = false;
    bool firstSeen = false, firstDone = false;
    qsizetype insert = -1;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        const QString& t = p.lines[i].text;
        const qsizetype idx = static_cast<qsizetype>(i);
        const QString s = sectionName(t);
        if (!s.isNull()) {
            if (firstSeen) firstDone = true;
            inSection = sameName(s, section);
            if (inSection && !firstSeen) {
                firstSeen = true;
                insert = idx + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (!firstDone && !trimBlanks(t).isEmpty()) insert = idx + 1;
        QString k;
        if (keyValue(t, &k, nullptr) && sameName(k, key)) return idx;
    }
    if (insertAt) *insertAt = insert;
    return -1;
}

// A matching pair of surrounding quotes is not part of the value.
QString unquote(const QString& v)
{
    if (v.size() >= 2) {
        const QChar f = v.front(), l = v.back();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && f == l) return v.mid(1, v.size() - 2);
    }
    return v;
}

bool readBytes(const QString& file, QByteArray* out)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() > MaxFileSize) return false;
    // read(n) reserves n bytes first; a plain file is read at its own size, and only a
    // device without one is read up to the limit.
    *out = f.isSequential() ? f.read(MaxFileSize + 1) : f.readAll();
    return out->size() <= MaxFileSize;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(u'\0'));
}

} // namespace

QString read(const QString& file, const QString& section, const QString& key, const QString& def, int maxLen)
{
    QByteArray bytes;
    if (!readBytes(file, &bytes)) return def;
    const Profile p = parse(bytes);
    const qsizetype at = findKey(p, trimBlanks(section), trimBlanks(key));
    if (at < 0) return def;
    QString v;
    keyValue(p.lines[static_cast<std::size_t>(at)].text, nullptr, &v);
    v = unquote(v);
    const qsizetype nul = v.indexOf(QChar(u'\0'));
    if (nul >= 0) v.truncate(nul);
    if (maxLen >= 0 && v.size() > maxLen) v.truncate(maxLen);
    return v;
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value)
{
    // Names and values that would break the line structure are refused, not mangled.
    const QString sec = trimBlanks(section), k = trimBlanks(key);
    if (sec.isEmpty() || k.isEmpty() || hasLineBreak(sec) || hasLineBreak(k) || hasLineBreak(value) ||
        sec.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) ||
        k.startsWith(QLatin1Char(';')))
        return false;

    Profile p;
    if (QFileInfo::exists(file)) {
        QByteArray bytes;
        if (!readBytes(file, &bytes)) return false;
        p = parse(bytes);
    }
    // An unterminated last line gets an ending before anything can follow it.
    if (!p.lines.empty() && p.lines.back().ending.isEmpty()) p.lines.back().ending = encodeText(p.eol, p.enc);

    qsizetype insertAt = -1;
    const qsizetype at = findKey(p, sec, k, &insertAt);
    if (at >= 0) {
        Line& l = p.lines[static_cast<std::size_t>(at)];
        QString oldKey;
        keyValue(l.text, &oldKey, nullptr);
        const QByteArray ending = l.ending;
        l = makeLine(oldKey + QLatin1Char('=') + value, p);
        l.ending = ending;
    } else if (insertAt >= 0) {
        p.lines.insert(p.lines.begin() + insertAt, makeLine(k + QLatin1Char('=') + value, p));
    } else {
        if (!p.lines.empty() && !trimBlanks(p.lines.back().text).isEmpty()) p.lines.push_back(makeLine(QString(), p));
        p.lines.push_back(makeLine(QLatin1Char('[') + sec + QLatin1Char(']'), p));
        p.lines.push_back(makeLine(k + QLatin1Char('=') + value, p));
    }

    // A temporary file renamed over the old one: a failed write leaves the old file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray data = serialize(p);
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace velmo::ini
