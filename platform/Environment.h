#pragma once
// What the platform layer reads that belongs to a run rather than to the code: the
// program and configuration folders, the language file with the texts read from it, and
// the system code page. The application holds one (AppState::env) and makes it current
// on its thread at start; a test makes its own current. Nothing of it is process-wide:
// a thread sees the environment made current on it, or a default of its own, so two
// tests in one process (on two threads, or one after the other) each run with their own
// language, folders and code page. paths::, lang:: and codepage:: read and set the
// current one.
#include <QHash>
#include <QString>

namespace velmo {

struct Environment {
    QString programDir;    // empty: the executable's folder
    QString configDir;     // empty: the user's configuration folder
    QString languageFile = QStringLiteral("english.ini");
    int codePage = 1252;   // the "system ANSI code page"

    // Language files read so far: file name -> section (upper case) -> key -> text.
    QHash<QString, QHash<QString, QHash<int, QString>>> languageTexts;
    int languageReads = 0;   // reads from disk since the start or lang::reset()
};

// The environment current on this thread.
Environment& CurrentEnvironment();

// Makes `env` current on this thread while the scope lasts; the one before comes back
// after it. `env` must outlive the scope.
class EnvironmentScope {
public:
    explicit EnvironmentScope(Environment& env);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    Environment* previous_;
};

} // namespace velmo
