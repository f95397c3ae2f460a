/*
 * radioLink makes the run's RadioLink the first time it is used. On every call it copies the port,
 * edition, GPS switch, image text and object choice from the state into it. Callbacks are
 * installed only when still empty, so a callback set earlier survives the refreshes.
 * radioWindowsContext refreshes through radioLink, then hands the link windows values, pointers
 * into the session and the same callbacks.
 */
#include "shell/RadioSession.h"
#include "link/ui/LinkWindows.h"
#include "shell/CoreBridge.h"
#include "shell/Ui.h"
#include <QDialog>

namespace velmo::shell {

RadioLink& radioLink(AppState& s)
{
    if (!s.radio) {
        s.radio = std::make_shared<RadioLink>();
        // This runs only at creation, so the log stays disabled for the run.
        s.radio->session.log.setEnabled(false);   // no window offers the link-log switch
    }
    LinkSession& l = s.radio->session;
    l.comPort = s.comPort;
    l.editionFlag = s.editionSet();
    // The GPS accessory is on when InitExt[5] is 1 or more.
    l.gpsAccessory = s.InitExt[5] >= 1;
    l.imageText = {s.SysLCIDText, s.OSMajorVersion};
    l.commObject = CommObject{s.CommObject[0], s.CommObject[1]};
    if (!l.defaultChannelName)
        l.defaultChannelName = [](const Codeplug& cp, int index) { return GetDefaultCHName(cp, index); };
    if (!l.confirm)
        l.confirm = [](QWidget* w, const QString& t) {
            // Only Ok counts as consent.
            return ask(w, QMessageBox::Question, t, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        };
    if (!l.inform) l.inform = [](QWidget* w, const QString& t) { ask(w, QMessageBox::Information, t, QMessageBox::Ok); };
    if (!l.chooseObjects)
        l.chooseObjects = [&s](QWidget* w, const CommObject& current) -> std::optional<CommObject> {
            Frm_Comm_Obj d(current, w);
            SetFormFont(&d, s);
            execModal(d);
            if (d.result() != QDialog::Accepted) return std::nullopt;   // Esc or the close box
            return d.choice();
        };
    return *s.radio;
}

RadioWindowsContext radioWindowsContext(AppState& s)
{
    LinkSession& l = radioLink(s).session;
    RadioWindowsContext c;
    c.device = l.comPort;
    // These point into the session held by s.radio, so they stay valid while that RadioLink is
    // kept.
    c.passWordText = &l.PassWordText;
    c.log = &l.log;
    // The timeouts are copied, so later changes in the session do not reach this context.
    c.timeouts = l.timeouts;
    c.gpsAccessory = l.gpsAccessory;
    c.imageText = l.imageText;
    c.exec = [&s](QDialog& d) {
        SetFormFont(&d, s);
        execModal(d);
    };
    c.confirm = l.confirm;
    c.inform = l.inform;
    // radioLink never fills askRetry or askPassword, so these carry whatever the session held,
    // possibly empty.
    c.askRetry = l.askRetry;
    c.askPassword = l.askPassword;
    c.chooseFile = [](QWidget* w, bool save, const QString& filter) {
        return chooseFile(w, save ? FileMode::Save : FileMode::Open, QString(), filter);
    };
    return c;
}

} // namespace velmo::shell
