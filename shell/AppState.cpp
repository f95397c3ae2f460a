/*
 * Reads and writes the shell's configuration files into AppState. Text settings live in the
 * "language" section of mysetup.ini. They are read from the user's copy or else the shipped one,
 * and are written only to the user's copy, which the first write seeds from the shipped file.
 * Init.EXT and Setting.ini are fixed-size binary records that are replaced whole through a
 * temporary file. CountryData.ini gives the edition text and TestData.ini the test-mode marker.
 * ChooseLanguage reads SysLCIDText and the edition fields, so GetCountryData has to run before it.
 */
#include "shell/AppState.h"
#include "model/FixedText.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmo::shell {

namespace {
const QString kMySetup = QStringLiteral("language/mysetup.ini");
const QString kSection = QStringLiteral("language");

int toInt16(const QString& t)
{
    bool ok = false;
    const int v = t.toInt(&ok);
    // Values outside the signed 16-bit range also become 0: "40000" reads as 0, while "-5" stays
    // -5.
    if (!ok || v < -32768 || v > 32767) return 0;   // missing or foreign values count as 0
    return v;
}

// Writes a small binary file whole: a temporary file, then a rename.
bool writeWhole(const QString& relative, const QByteArray& data)
{
    QSaveFile f(paths::writable(relative));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // A short write cancels, so the temporary file is dropped and the old file stays as it was.
    if (f.write(data) != data.size()) { f.cancelWriting(); return false; }
    // commit renames the finished file over the target; until then, readers see the old content.
    return f.commit();
}
} // namespace

QString mySetupPath() { return paths::readable(kMySetup); }

QString readMySetup(const QString& key)
{
    // 511 is passed as the read limit; surrounding whitespace is trimmed, and a missing key gives
    // an empty string.
    return ini::read(paths::readable(kMySetup), kSection, key, QString(), 511).trimmed();
}

bool writeMySetup(const QString& key, const QString& value)
{
    const QString target = paths::writable(kMySetup);
    // The first write copies the shipped file so that its other keys are kept.
    if (!QFileInfo::exists(target)) {
        const QString shipped = paths::programDir() + QLatin1Char('/') + kMySetup;
        // The copy keeps the shipped file's other keys; owner read and write are then set so that
        // the user's copy can be written.
        if (QFileInfo::exists(shipped)) QFile::copy(shipped, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return ini::write(target, kSection, key, value);
}

void GetCountryData(AppState& s)
{
    // Both fields are reset first, so a missing or empty file leaves the edition flag set (-1) and
    // the text empty.
    s.EditionFlag = -1;
    s.EditionText.clear();
    QFile f(paths::readable(QStringLiteral("CountryData.ini")));
    if (!f.open(QIODevice::ReadOnly)) return;
    // Only the first 4096 bytes are read; just the first line is used.
    const QByteArray all = f.read(4096);
    if (all.isEmpty()) return;
    // First field: up to the first comma or line end, leading blanks skipped, quotes removed.
    QString line = QString::fromLatin1(all);
    // Keeps everything before the first newline; the carriage return of a CRLF line is then
    // removed.
    line = line.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' ')) ++i;
    QString field;
    if (i < line.size() && line[i] == QLatin1Char('"')) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
        // A quoted field runs to the next quote, commas included, or to the line end when no quote
        // closes it. For example, a line starting with two spaces, then "A,B", then ",x" gives
        // A,B.
        field = line.mid(i + 1, end < 0 ? -1 : end - i - 1);
    } else {
        // An unquoted field runs up to the first comma: "Soft_German,1" gives Soft_German.
        field = line.mid(i).section(QLatin1Char(','), 0, 0);
    }
    s.EditionText = RTrimNull(field);
    // Only "Soft_China" keeps the flag at -1; any other text, including an empty field, clears it
    // to 0.
    if (s.EditionText != QLatin1String("Soft_China")) s.EditionFlag = 0;
}

void LoadInitExt(AppState& s)
{
    // Cleared first, so every failure below leaves 100 zero bytes.
    s.InitExt.fill(0);
    QFile f(paths::readable(QStringLiteral("Init.EXT")));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray b = f.read(100);
    if (b.size() != 100) return;   // a short record counts as unreadable
    for (int i = 0; i < 100; ++i) s.InitExt[i] = static_cast<quint8>(b[i]);
}

bool SaveInitExt(const AppState& s)
{
    return writeWhole(QStringLiteral("Init.EXT"),
                      QByteArray(reinterpret_cast<const char*>(s.InitExt.data()), 100));
}

void GetTestDataMode(AppState& s)
{
    QFile f(paths::readable(QStringLiteral("TestData.ini")));
    // A missing file turns test mode off, but a file that exists and cannot be opened leaves the
    // previous value.
    if (!f.exists()) { s.TestDataMode = false; return; }
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray b = f.read(128);
    // The first 128 bytes, passed through RTrimNull, must equal the marker exactly.
    s.TestDataMode = RTrimNull(QString::fromLatin1(b)) == QLatin1String(TestModeMarker);
}

bool LoadSettingIni(AppState& s)
{
    // A missing file is created empty and reads as four 0 flags; a short record leaves
    // the missing flags 0. Only a file that cannot be opened or read sets all four.
    s.SettingIni = {0, 0, 0, 0};
    const QString rel = QStringLiteral("Setting.ini");
    const QString path = paths::readable(rel);
    if (!QFileInfo::exists(path)) {
        QFile created(paths::writable(rel));
        // The new file is left empty, and an empty file reads back as four 0 flags.
        if (!created.open(QIODevice::WriteOnly)) { s.SettingIni = {1, 1, 1, 1}; return false; }
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { s.SettingIni = {1, 1, 1, 1}; return false; }
    QByteArray b = f.read(8);
    if (f.error() != QFileDevice::NoError) { s.SettingIni = {1, 1, 1, 1}; return false; }
    // Pads the record to 8 bytes. A 3-byte file gives flag 0 from bytes 0 and 1, flag 1 from byte
    // 2 with a 0 high byte, and flags 2 and 3 as 0.
    b.append(QByteArray(8 - b.size(), '\0'));
    for (int i = 0; i < 4; ++i)
        s.SettingIni[i] = static_cast<qint16>(static_cast<quint8>(b[2 * i]) | (static_cast<quint8>(b[2 * i + 1]) << 8));
    return true;
}

bool SaveSettingIni(const AppState& s)
{
    QByteArray b(8, 0);
    for (int i = 0; i < 4; ++i) {
        // Written in the same low-byte-first order that LoadSettingIni reads, so -1 becomes FF FF.
        b[2 * i] = static_cast<char>(s.SettingIni[i] & 0xFF);
        b[2 * i + 1] = static_cast<char>((s.SettingIni[i] >> 8) & 0xFF);
    }
    return writeWhole(QStringLiteral("Setting.ini"), b);
}

QString lcidHexForLocale(const QLocale& loc)
{
    switch (loc.language()) {
    case QLocale::Chinese:
        if (loc.script() == QLocale::TraditionalChineseScript || loc.territory() == QLocale::Taiwan ||
            loc.territory() == QLocale::HongKong || loc.territory() == QLocale::Macao)
            return QStringLiteral("404");
        return QStringLiteral("804");
    case QLocale::German: return QStringLiteral("407");
    case QLocale::Russian: return QStringLiteral("419");
    case QLocale::French: return QStringLiteral("40C");
    case QLocale::Spanish: return QStringLiteral("C0A");
    case QLocale::Polish: return QStringLiteral("415");
    case QLocale::Czech: return QStringLiteral("405");
    case QLocale::Japanese: return QStringLiteral("411");
    case QLocale::Korean: return QStringLiteral("412");
    case QLocale::Ukrainian: return QStringLiteral("422");
    // Any language not listed gets "409", the same as SysLCIDText's default.
    default: return QStringLiteral("409");
    }
}

void ChooseLanguage(AppState& s)
{
    struct Row { int no; const char* file; const char* lcid; const char* edition; };
    static const Row rows[] = {
        {2, "chinese.ini", "804", nullptr},
        {3, "Tchinese.ini", "404", "Soft_TChina"},
        {4, "German.ini", "407", "Soft_German"},
        {5, "Russian.ini", "419", "Soft_Russian"},
    };
    // Starts from English; the first row whose lcid equals SysLCIDText wins, and an unknown lcid
    // keeps English.
    s.LanguageNo = 1;
    s.LanguageFile = QStringLiteral("english.ini");
    for (const Row& r : rows)
        if (s.SysLCIDText == QLatin1String(r.lcid)) { s.LanguageNo = r.no; s.LanguageFile = QLatin1String(r.file); break; }
    // The edition text overrides the choice only when the flag is 0, that is, when CountryData.ini
    // gave something other than "Soft_China".
    if (s.EditionFlag != 0) return;
    if (s.EditionText == QLatin1String("Soft_English")) { s.LanguageNo = 1; s.LanguageFile = QStringLiteral("english.ini"); return; }
    // Row 0 has no edition, so simplified Chinese comes only from the lcid. For example, lcid
    // "804" with edition "Soft_German" ends with German.ini, number 4.
    for (const Row& r : {rows[2], rows[3], rows[1]})   // German, Russian, then Traditional Chinese
        if (r.edition && s.EditionText == QLatin1String(r.edition)) { s.LanguageNo = r.no; s.LanguageFile = QLatin1String(r.file); return; }
}

void ReadMySetup(AppState& s)
{
    s.comPort = readMySetup(QStringLiteral("comPort"));
    s.SameName = toInt16(readMySetup(QStringLiteral("SameName")));
    s.LastFile = readMySetup(QStringLiteral("LastFile"));
    // toLong gives 0 for missing or non-numeric text.
    s.CommHandle = readMySetup(QStringLiteral("CommHandle")).toLong();
    s.Soft_Font = readMySetup(QStringLiteral("Soft_Font"));
    s.CodePage = toInt16(readMySetup(QStringLiteral("CodePage")));
    const QString code = readMySetup(QStringLiteral("ServiceCode"));
    // An empty value keeps the built-in default service code.
    if (!code.isEmpty()) s.ServiceCode = code;
}

void CheckComPort(AppState& s, const QStringList& listedPorts)
{
    // For example, a saved "/dev/ttyS3" with only /dev/ttyACM0 and /dev/ttyUSB0 listed becomes
    // /dev/ttyACM0; with no ports listed it becomes empty.
    if (!listedPorts.contains(s.comPort)) s.comPort = listedPorts.isEmpty() ? QString() : listedPorts.first();
    // The port is written back on every call, even when it is unchanged; the write's result is
    // ignored.
    writeMySetup(QStringLiteral("comPort"), s.comPort);
}

} // namespace velmo::shell
