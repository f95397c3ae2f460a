#pragma once
// Suite set-up shared by the tests that run the real link against the emulated radio:
// one workspace for the suite and a private configuration folder for the link log.
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "tests/support/CoreApp.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmo::fixtures {

class EmulatorSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApp();
        ws_ = Workspace::create().release();
        config_ = new QTemporaryDir;
        paths::setConfigDir(config_->path());
    }
    static void TearDownTestSuite()
    {
        delete ws_;
        ws_ = nullptr;
        delete config_;
        config_ = nullptr;
    }
    static inline Workspace* ws_ = nullptr;
    static inline QTemporaryDir* config_ = nullptr;
};

} // namespace velmo::fixtures
