#pragma once
// Start-up: configuration files, language, quick help, the first codeplug and the last
// file, in a fixed order, ending with the main window shown.
#include "shell/AppState.h"
#include "shell/QuickHelp.h"
#include <QString>
#include <memory>

namespace velmo::shell {

class MainWindow;

struct StartupOptions {
    QString lcidHex;        // empty: from the system locale
    bool show = true;       // tests may keep the window hidden
    // False when the system made no thread for Qt to paint with (platform/ui/PaintThreads.h):
    // every larger paint would wait for ever, so the start-up says there was not
    // enough memory to finish and stops.
    bool paintThreads = true;
};

// Runs every start-up step and returns the main window (shown unless options say not), or
// nothing when it had to stop.
std::unique_ptr<MainWindow> Main(AppState& s, QuickHelp& help, const StartupOptions& opt = {});

} // namespace velmo::shell
