/*
 * Serves the sibling import tests in two ways. ParseSibling parses a composed payload with the
 * profile of its family and builds the standard tree only when that parse succeeds. SiblingOpen is
 * a fixture that points the program and configuration folders into a temporary folder and starts
 * each test with a new workspace. It then writes composed containers to disk and opens them as a
 * user's file would be.
 */
#pragma once
// What the sibling import tests share: parsing a composed payload with its family's
// profile, and a workspace in a scratch program folder that opens composed files
// through File > Open.
#include "importers/core/RefLine.h"
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "tests/support/MerlonkaWriter.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmo::fixtures {

inline const importers::refline::Profile& ProfileOf(SiblingFamily f)
{
    // Any family other than the three named cases falls back to the Merlonka profile.
    switch (f) {
    case SiblingFamily::Merlon: return importers::refline::Merlon();
    case SiblingFamily::Palmrx: return importers::refline::Palmrx();
    case SiblingFamily::PalmrxEz: return importers::refline::PalmrxEz();
    default: return importers::refline::Merlonka();
    }
}

// A composed payload (or `payload` when given) parsed, and its tree when the parse
// succeeded.
struct Parsed {
    importers::refline::FamilySet set;
    importers::refline::ParseResult result;
    importers::StandardTree tree;
};

// An empty payload means compose one from `f`, so an explicitly empty payload cannot be tested
// here; `tree` stays default-built when `result.ok` is false.
inline std::unique_ptr<Parsed> ParseSibling(const MerlonkaFile& f, std::vector<std::uint8_t> payload = {},
                                            const importers::refline::ParseContext& ctx = {})
{
    auto p = std::make_unique<Parsed>();
    if (payload.empty()) payload = ComposeMerlonkaPayload(f);
    const auto& prof = ProfileOf(f.family);
    p->result = importers::refline::Get_FileData_Ver(prof, payload, f.version, ctx, p->set);
    if (p->result.ok) importers::refline::DataToStandard(prof, p->set, p->tree);
    return p;
}

class SiblingOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog/Init"));
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        paths::setProgramDir(dir.path() + QStringLiteral("/prog"));
        paths::setConfigDir(dir.path() + QStringLiteral("/cfg"));
        // `fresh` uses EXPECT_TRUE, so a failed NewFileData marks the test failed but still hands
        // back the workspace.
        ws = fresh();
    }
    void TearDown() override
    {
        // Both folder settings are cleared after every test, so the next test does not inherit
        // this temporary folder.
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }
    static std::unique_ptr<Workspace> fresh()
    {
        auto w = Workspace::create();
        EXPECT_TRUE(rdt::NewFileData(*w));
        return w;
    }
    QString write(const QByteArray& bytes, const char* name = "sibling.rdt")
    {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    rdt::FileResult open(const MerlonkaFile& f, Workspace* into = nullptr)
    {
        // Each call writes the default name, so a second open overwrites the previous sibling.rdt;
        // with no `into` the fixture's own `ws` receives the file.
        return rdt::OpenDataFile(into ? *into : *ws, write(ComposeMerlonkaContainer(f)), false);
    }

    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws;
};

} // namespace velmo::fixtures
