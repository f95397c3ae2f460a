/*
 * Checks the profile reader and writer in the ini module against real files in a temporary folder.
 * The IniTest fixture writes raw bytes to a file, hands its path to ini::read or ini::write, and
 * reads the bytes back for exact comparison. It pins the system code page to 1252 so that
 * code-page bytes decode the same on every machine. The tests cover lookup rules, the length cut,
 * each file encoding, where writes insert or replace lines, refused names and values, and random
 * damaged files.
 */
#include "platform/CodePage.h"
#include "platform/Ini.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace velmo;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The saved code page is restored in TearDown, because ReadsEveryEncoding switches to 936
        // and later tests would otherwise inherit that setting.
        savedCp = codepage::systemCodePage();
        // Under 1252, a lone byte such as \xE9 reads as é no matter which code page the host uses.
        codepage::setSystemCodePage(1252);
    }
    void TearDown() override { codepage::setSystemCodePage(savedCp); }

    QString path(const char* name = "test.ini") const { return dir.filePath(QString::fromLatin1(name)); }
    // WriteOnly truncates any earlier file of the same name, and the QFile closes at the end of
    // scope, so the bytes are on disk before the returned path is read.
    QString put(const QByteArray& bytes, const char* name = "test.ini") const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }
    QByteArray bytes(const QString& p) const
    {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
    int savedCp = 1252;
};

// One CRLF file with many edge cases: a comment, a key before any section, padding around a key
// and value, a repeated key, a commented copy of a key, a line with no "=", a blank line, a padded
// section name, and the same section again in other letter case.
const QByteArray sample = "; settings\r\n"
                          "orphan=before any section\r\n"
                          "[language]\r\n"
                          "  comPort = 3  \r\n"
                          "LastFile=/home/u/my file.rdt\r\n"
                          "Quoted=\"  spaced  \"\r\n"
                          "Single='x'\r\n"
                          "Half=\"open\r\n"
                          "Empty=\r\n"
                          ";comPort=9\r\n"
                          "comPort=4\r\n"
                          "noequals\r\n"
                          "\r\n"
                          "[ Other ]\r\n"
                          "Key=other\r\n"
                          "[LANGUAGE]\r\n"
                          "Extra=second block\r\n";

} // namespace

TEST_F(IniTest, ReadsLikeTheProfileService)
{
    const QString f = put(sample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"language", "comPort", "3"},        // trimmed; the first of repeated keys wins
        {"LANGUAGE", "COMPORT", "3"},        // names match in any letter case
        {" language ", " comport ", "3"},
        {"language", "LastFile", "/home/u/my file.rdt"},
        {"language", "Quoted", "  spaced  "},   // a matching pair of quotes is dropped
        {"language", "Single", "x"},
        {"language", "Half", "\"open"},
        {"language", "Empty", ""},
        {"language", "Extra", "second block"},   // a section may appear twice
        {"other", "Key", "other"},
        {"language", "orphan", "<def>"},     // lines before any section belong to none
        {"language", "noequals", "<def>"},
        {"language", ";comPort", "<def>"},
        {"missing", "comPort", "<def>"},
        {"language", "missing", "<def>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini::read(f, QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("<def>")),
                  QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;

    // A file that does not exist yields the given default, and with no default an empty QString.
    EXPECT_EQ(ini::read(path("absent.ini"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini::read(path("absent.ini"), QStringLiteral("a"), QStringLiteral("b")), QString());
}

TEST_F(IniTest, ValuesAreCutAtMaxLen)
{
    const QByteArray longText(600, 'x');
    // Key 1 is 600 characters long. Key 2 is 254 y's plus three spaces, which trimming removes
    // before the cut applies.
    const QString f = put("[OTHER]\n1=" + longText + "\n2=" + QByteArray(254, 'y') + "   \n");
    // With no limit given, a value is cut to 254 characters, so 600 becomes 254. An explicit 511
    // keeps 511, and a limit of 0 returns an empty string.
    EXPECT_EQ(ini::read(f, QStringLiteral("OTHER"), QStringLiteral("1")).size(), 254);   // language texts
    EXPECT_EQ(ini::read(f, QStringLiteral("OTHER"), QStringLiteral("1"), QString(), 511).size(), 511);
    EXPECT_EQ(ini::read(f, QStringLiteral("OTHER"), QStringLiteral("2")), QString(254, QLatin1Char('y')));
    EXPECT_EQ(ini::read(f, QStringLiteral("OTHER"), QStringLiteral("1"), QString(), 0), QString());
}

TEST_F(IniTest, ReadsEveryEncoding)
{
    const QString eAcute = QString::fromUtf8("caf\u00e9");
    // UTF-8 with and without mark, a code-page file, UTF-16 with mark.
    EXPECT_EQ(ini::read(put("[s]\nk=caf\xC3\xA9\n"), QStringLiteral("s"), QStringLiteral("k")), eAcute);
    EXPECT_EQ(ini::read(put("\xEF\xBB\xBF[s]\nk=caf\xC3\xA9\n"), QStringLiteral("s"), QStringLiteral("k")), eAcute);
    // \xE9 followed by a line end is not valid UTF-8, so the reader falls back to the system code
    // page, 1252, and gets é.
    EXPECT_EQ(ini::read(put("[s]\nk=caf\xE9\n"), QStringLiteral("s"), QStringLiteral("k")), eAcute);
    const QString u16text = QStringLiteral("[s]\r\nk=") + eAcute + QStringLiteral("\r\n");
    QByteArray u16("\xFF\xFE");
    // The QString's UTF-16 code units are copied raw, two bytes each, after the FF FE byte order
    // mark.
    u16.append(reinterpret_cast<const char*>(u16text.utf16()), u16text.size() * 2);
    EXPECT_EQ(ini::read(put(u16), QStringLiteral("s"), QStringLiteral("k")), eAcute);

    // Chinese language file in code page 936.
    codepage::setSystemCodePage(936);
    // The text is encoded with code page 936, and the reader must decode it with the system code
    // page that was just set to 936.
    const QByteArray gbk = codepage::toAnsi(QString::fromUtf8("频道"), 936);
    EXPECT_EQ(ini::read(put("[OTHER]\r\n100=" + gbk + "\r\n"), QStringLiteral("OTHER"), QStringLiteral("100")),
              QString::fromUtf8("频道"));
}

TEST_F(IniTest, WriteCreatesFileAndSection)
{
    const QString f = path("new.ini");
    ASSERT_TRUE(ini::write(f, QStringLiteral("language"), QStringLiteral("comPort"), QStringLiteral("5")));
    // A new file gets "\n" endings, a section header and the key, with no byte order mark.
    EXPECT_EQ(bytes(f), QByteArray("[language]\ncomPort=5\n"));
    ASSERT_TRUE(ini::write(f, QStringLiteral("other"), QStringLiteral("a"), QStringLiteral("b")));
    // A new section is appended at the end of the file after a blank line.
    EXPECT_EQ(bytes(f), QByteArray("[language]\ncomPort=5\n\n[other]\na=b\n"));
    ASSERT_TRUE(ini::write(f, QStringLiteral("Language"), QStringLiteral("LastFile"), QStringLiteral("/x y/z.rdt")));
    // "Language" matches the existing [language] block, whose header keeps its spelling. The new
    // key goes after the block's last key and before the blank line.
    EXPECT_EQ(bytes(f), QByteArray("[language]\ncomPort=5\nLastFile=/x y/z.rdt\n\n[other]\na=b\n"));
    EXPECT_EQ(ini::read(f, QStringLiteral("language"), QStringLiteral("lastfile")), QStringLiteral("/x y/z.rdt"));

    // Non-ASCII values round-trip.
    ASSERT_TRUE(ini::write(f, QStringLiteral("language"), QStringLiteral("Soft_Font"), QString::fromUtf8("宋体")));
    EXPECT_EQ(ini::read(f, QStringLiteral("language"), QStringLiteral("Soft_Font")), QString::fromUtf8("宋体"));
}

TEST_F(IniTest, WriteReplacesInPlaceAndKeepsTheRest)
{
    const QString f = put(sample);
    ASSERT_TRUE(ini::write(f, QStringLiteral("LANGUAGE"), QStringLiteral("COMPORT"), QStringLiteral("7")));
    QByteArray expected = sample;
    // Only the first comPort line is replaced, and it loses its padding. The key keeps the file's
    // spelling, not the COMPORT passed in, and the later comPort=4 stays as it is.
    expected.replace("  comPort = 3  \r\n", "comPort=7\r\n");
    EXPECT_EQ(bytes(f), expected);

    // A new key goes to the end of the first block of the section, before its blank lines.
    ASSERT_TRUE(ini::write(f, QStringLiteral("language"), QStringLiteral("SameName"), QStringLiteral("1")));
    // The last non-blank line of the first [language] block is "noequals", so the new key goes
    // right after it, with a CRLF ending like the rest of the file.
    expected.replace("noequals\r\n", "noequals\r\nSameName=1\r\n");
    EXPECT_EQ(bytes(f), expected);
    ASSERT_TRUE(ini::write(f, QStringLiteral("language"), QStringLiteral("Extra"), QStringLiteral("changed")));
    // Extra exists only in the second [LANGUAGE] block, so it is replaced there.
    expected.replace("Extra=second block", "Extra=changed");
    EXPECT_EQ(bytes(f), expected);
}

TEST_F(IniTest, WriteKeepsEncodingAndEndings)
{
    // A code-page file gets its new text in the code page.
    const QString ansi = put("[s]\nname=caf\xE9\nlast=x");
    ASSERT_TRUE(ini::write(ansi, QStringLiteral("s"), QStringLiteral("new"), QString::fromUtf8("\u00e9t\u00e9")));
    // The last line had no ending, so the write adds "\n" before the new key. The value é t é is
    // stored as the 1252 bytes \xE9 t \xE9.
    EXPECT_EQ(bytes(ansi), QByteArray("[s]\nname=caf\xE9\nlast=x\nnew=\xE9t\xE9\n"));

    const QString u16text = QStringLiteral("[s]\r\nk=1\r\n");
    QByteArray u16("\xFF\xFE");
    u16.append(reinterpret_cast<const char*>(u16text.utf16()), u16text.size() * 2);
    const QString uf = put(u16, "u16.ini");
    ASSERT_TRUE(ini::write(uf, QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    ASSERT_TRUE(ini::write(uf, QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("3")));
    const QString after = QStringLiteral("[s]\r\nk=2\r\nj=3\r\n");
    QByteArray expected("\xFF\xFE");
    expected.append(reinterpret_cast<const char*>(after.utf16()), after.size() * 2);
    // After two writes, the file still starts with FF FE, stays UTF-16 and keeps CRLF endings.
    EXPECT_EQ(bytes(uf), expected);
}

TEST_F(IniTest, WriteRefusesWhatWouldBreakTheFile)
{
    const QString f = put("[s]\nk=1\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"s", "k", "two\nlines"}, {"s", "k", "cr\r"}, {"s", "a=b", "v"}, {"s]", "k", "v"},
        {"", "k", "v"},           {"s", "", "v"},     {"s", "[k", "v"},  {"s", ";k", "v"},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(ini::write(f, QString::fromLatin1(b.section), QString::fromLatin1(b.key),
                                QString::fromLatin1(b.value)))
            << b.key << "=" << b.value;
    // Failed writes leave the file byte for byte as it was.
    EXPECT_EQ(bytes(f), QByteArray("[s]\nk=1\n"));
    // A folder that does not exist is not created.
    EXPECT_FALSE(ini::write(dir.filePath(QStringLiteral("no/such/dir.ini")), QStringLiteral("s"),
                            QStringLiteral("k"), QStringLiteral("v")));
    // A folder in the file's place is not a profile.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    // A folder with the profile's name can neither be written nor read, and reading it returns the
    // default.
    EXPECT_FALSE(ini::write(path("folder.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ini::read(path("folder.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniTest, DamagedFilesNeverCrash)
{
    // The fixed seed makes every round repeat the same bytes, so a failure report's round number
    // can be reproduced.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    const char alphabet[] = "[]=;\r\n \t\"'ab\xFF\xFE\xEF\xBB\xBF\x00\xC3";
    // The upper bound is the index of the array's terminating zero, so zero bytes can be picked
    // along with the embedded \x00.
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
    for (int round = 0; round < 200; ++round) {
        QByteArray junk;
        // Odd rounds build 64 bytes and even rounds 512.
        const int n = round % 2 ? 64 : 512;
        for (int i = 0; i < n; ++i)
            junk.append(round % 3 ? alphabet[pick(rng)] : static_cast<char>(byte(rng)));
        // Every fifth round starts with a UTF-16 mark, so the rest is decoded as UTF-16 code
        // units.
        if (round % 5 == 0) junk.prepend("\xFF\xFE");
        const QString f = put(junk);
        (void)ini::read(f, QStringLiteral("a"), QStringLiteral("b"));
        // Whatever the damage, a write must succeed and the same value must read back.
        ASSERT_TRUE(ini::write(f, QStringLiteral("sec"), QStringLiteral("key"), QStringLiteral("value")));
        EXPECT_EQ(ini::read(f, QStringLiteral("sec"), QStringLiteral("key")), QStringLiteral("value")) << round;
    }
    // One long line without an ending.
    const QString f = put(QByteArray(1 << 20, 'z'));
    EXPECT_EQ(ini::read(f, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini::write(f, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_EQ(ini::read(f, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("c"));
}
