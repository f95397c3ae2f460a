#pragma once
// The program's shipped files (language, help, defaults) as the environment of a test,
// found through the build wherever the test runs, with an empty configuration folder of
// its own so that no user's copies play a part. Current while the object lives.
#include "platform/Environment.h"
#include <QDir>
#include <QTemporaryDir>

namespace velmo::fixtures {

inline QString ShippedDataDir() { return QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data")); }

class ShippedData {
public:
    explicit ShippedData(const QString& languageFile = QStringLiteral("english.ini"))
    {
        env_.programDir = ShippedDataDir();
        env_.configDir = config_.path();
        env_.languageFile = languageFile;
    }
    Environment& environment() { return env_; }

private:
    QTemporaryDir config_;
    Environment env_;
    EnvironmentScope use_{env_};
};

} // namespace velmo::fixtures
