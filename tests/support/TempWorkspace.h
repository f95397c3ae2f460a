#pragma once
// A test fixture with a fresh workspace whose program and configuration folders lie in
// a temporary folder, removed after the test.
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmo::fixtures {

class TempWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog/Init"));
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        paths::setProgramDir(dir.path() + QStringLiteral("/prog"));
        paths::setConfigDir(dir.path() + QStringLiteral("/cfg"));
        ws = Workspace::create();
        ASSERT_TRUE(rdt::NewFileData(*ws));
    }
    void TearDown() override
    {
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }

    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws;
};

} // namespace velmo::fixtures
