#pragma once
// What one test changes in the process goes with it, so that the tests of one binary
// pass in any order and all in one process as they do one by one. Every test suite and
// every test runs in an environment of its own (folders, language, code page), a copy
// of the one around it; the Qt translators a start-up puts on the application are taken
// off, and the shell's test hooks cleared, also after a test that stopped half-way.
#include "platform/Environment.h"
#include "shell/CoreBridge.h"
#include "shell/Ui.h"
#include <QCoreApplication>
#include <QTranslator>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velmo::fixtures {

class ProcessStatePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const ::testing::TestSuite&) override { push(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { pop(); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        push();
        translators_ = translators();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (QTranslator* t : translators())
            if (std::find(translators_.begin(), translators_.end(), t) == translators_.end()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        shell::setAskHook({});
        shell::setFileHook({});
        shell::setExecHook({});
        shell::core::setPortLister({});
        pop();
    }

private:
    struct Level {
        Environment env = CurrentEnvironment();
        EnvironmentScope scope{env};
    };
    void push() { levels_.push_back(std::make_unique<Level>()); }
    void pop()
    {
        if (!levels_.empty()) levels_.pop_back();
    }
    static QList<QTranslator*> translators()
    {
        auto* app = QCoreApplication::instance();
        return app ? app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly) : QList<QTranslator*>{};
    }

    std::vector<std::unique_ptr<Level>> levels_;
    QList<QTranslator*> translators_;
};

} // namespace velmo::fixtures
