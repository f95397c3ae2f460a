#pragma once
// Program > Read and Program > Write as the main window calls them: confirmation, object
// choice, port, progress window, password prompt, retry prompt and the closing messages.
#include "link/CommLog.h"
#include "link/LinkRunner.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace velmo {

// What the radio link keeps between transfers; one per main window.
struct LinkSession {
    QString comPort;                 // device name, key comPort of mysetup.ini
    CommObject commObject{0, 1};     // CommObject, start-up values 0 and 1
    QString PassWordText;            // last typed programming password
    CommLog log;                     // link log (CommLogOn = log.enabled())
    bool editionFlag = false;        // skip the object choice: other data only
    LinkTimeouts timeouts;
    bool gpsAccessory = false;       // byte 5 of Init.EXT is 1 or more (APRS GPS fields carried)

    // Filled by the main window where the services live elsewhere; all optional.
    std::function<QString(const Codeplug&, int index)> defaultChannelName;   // GetDefaultCHName
    std::function<bool(Workspace&)> takeSnapshot;                            // unset: GetCurAllData
    // The write's list checks: refusal text or "". Unset: radio IDs, talk groups, zones and
    // roaming zones must not be empty.
    std::function<QString(const Workspace&)> refuseWrite;

    // Replaceable for tests; the defaults show message boxes and the real windows.
    std::function<std::unique_ptr<SerialPort>()> makePort;
    std::function<bool(QWidget*, const QString& text)> confirm;   // OK/Cancel
    std::function<void(QWidget*, const QString& text)> inform;
    std::function<std::optional<CommObject>(QWidget*, const CommObject&)> chooseObjects;
    std::function<bool(QWidget*)> askRetry;                          // text 2003, Retry/Cancel
    std::function<std::optional<QString>(QWidget*, const QString& last)> askPassword;
};

enum class LinkOutcome { NotStarted, Failed, Succeeded };

// A Succeeded read has replaced the codeplug: the caller refills every grid and the caption.
LinkOutcome ProgramRead(QWidget* parent, Workspace& ws, LinkSession& s);
LinkOutcome ProgramWrite(QWidget* parent, Workspace& ws, LinkSession& s);
// The about window's log button: the link log viewer, modal.
void ShowLinkLog(QWidget* parent, const LinkSession& s);

} // namespace velmo
