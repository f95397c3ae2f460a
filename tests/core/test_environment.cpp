// The run's environment (folders, language, code page) is a value: two of them live side
// by side in one process, on two threads at once or nested on one.
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include <QDir>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

using namespace velmo;

namespace {

const QString kData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

struct Seen {
    QString text;
    QByteArray bytes;
    QString config;
};

// What the platform functions give on this thread; repeated so two threads interleave.
Seen look()
{
    Seen s;
    for (int i = 0; i < 200; ++i) {
        s.text = lang::other(99113);
        s.bytes = codepage::toSystemAnsi(QString::fromUtf8("\u0416\u00e9"));
    }
    s.config = paths::configDir();
    return s;
}

} // namespace

TEST(Environment, TwoLanguagesAndCodePagesInOneProcess)
{
    QTemporaryDir cfgEn, cfgRu;
    Environment en, ru;
    en.programDir = ru.programDir = kData;
    en.configDir = cfgEn.path();
    ru.configDir = cfgRu.path();
    ru.languageFile = QStringLiteral("Russian.ini");
    ru.codePage = 1251;

    const QString english = QStringLiteral("The file cannot be read or written, or it is not a codeplug file of this radio.");
    const QString russian = QString::fromUtf8("Файл не удаётся прочитать или записать, либо это не файл конфигурации этой радиостанции.");

    // Two threads at once, each with its own environment.
    auto a = std::async(std::launch::async, [&] { EnvironmentScope use(en); return look(); });
    auto b = std::async(std::launch::async, [&] { EnvironmentScope use(ru); return look(); });
    const Seen sa = a.get(), sb = b.get();
    EXPECT_EQ(sa.text, english);
    EXPECT_EQ(sb.text, russian);
    EXPECT_EQ(sa.bytes, QByteArray("?\xE9"));    // 1252 has no Cyrillic
    EXPECT_EQ(sb.bytes, QByteArray("\xC6?"));    // 1251 has no accented Latin
    EXPECT_EQ(sa.config, cfgEn.path());
    EXPECT_EQ(sb.config, cfgRu.path());
    EXPECT_EQ(en.languageReads, 1);
    EXPECT_EQ(ru.languageReads, 1);

    // Nested on one thread: the inner scope ends and the outer environment is back, with
    // what was set while it was current kept in it.
    const int before = codepage::systemCodePage();
    {
        EnvironmentScope outer(en);
        {
            EnvironmentScope inner(ru);
            EXPECT_EQ(lang::other(99113), russian);
            codepage::setSystemCodePage(936);
        }
        EXPECT_EQ(lang::other(99113), english);
        EXPECT_EQ(codepage::systemCodePage(), 1252);
    }
    EXPECT_EQ(ru.codePage, 936);
    EXPECT_EQ(codepage::systemCodePage(), before);   // the thread's own, untouched
}
