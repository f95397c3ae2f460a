/*
 * Runs each radio command over a CommandLink built on the stack. The command wires the context's
 * hooks to the link's prompts with the open window as owner, then runs the window modally through
 * execModal. The link, with its port and image, is destroyed on return.
 */
#include "link/ui/RadioCommands.h"
#include "link/MemoryImage.h"
#include "link/PictureLink.h"
#include "link/ui/FrmAutoTest.h"
#include "link/ui/FrmEMG.h"
#include "link/ui/FrmPic.h"
#include "link/ui/LinkWindows.h"
#include "platform/Lang.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/ui/Modal.h"
#include <QMessageBox>
#include <memory>

namespace velmo {

namespace {

// The per-transfer link: a port and a memory image that live only for the command.
struct CommandLink {
    QtSerialPort port;
    MemoryImage image;
    QString ownPassword;
    // Declared after port, image and ownPassword, so those exist before session is constructed
    // with references to them.
    PicLinkSession session;
    CommandLink(Workspace& ws, const RadioWindowsContext& c)
        : session{port, c.device, ws, image, c.passWordText ? *c.passWordText : ownPassword, c.log, {}, {}}
    {
        session.options.timeouts = c.timeouts;
        image.setTextCodePage(ImageCodePage(c.imageText));
    }
};

// The link's prompts, shown over owner: the retry question and the password window.
void setPrompts(PicLinkSession& s, const RadioWindowsContext& c, QWidget* owner)
{
    s.hooks.askRetry = [&c, owner] {
        if (c.askRetry) return c.askRetry(owner);
        return AskRetryBox(owner);
    };
    QString& last = s.passWordText;
    // last refers to the session's password string, so the password window opens with whatever
    // password the session holds at that moment.
    s.hooks.askPassword = [&c, owner, &last]() -> std::optional<QString> {
        if (c.askPassword) return c.askPassword(owner, last);
        return FrmPassWord::ask(last, owner);
    };
}

} // namespace

void OpenPictureWindow(QWidget* parent, Workspace& ws, picture::PicKind kind, const RadioWindowsContext& c)
{
    using namespace picture;
    CommandLink link(ws, c);
    // w is declared after link, so the window, whose transfer refers to link.session, is destroyed
    // first.
    std::unique_ptr<PictureWindow> w(kind == PicKind::Boot ? Frm_Pic(LinkPicTransfer(link.session), parent)
                                                           : Frm_Pic1(kind, LinkPicTransfer(link.session), parent));
    PictureWindow* win = w.get();
    setPrompts(link.session, c, win);
    if (c.confirm) w->confirm = [&c, win](const QString& t) { return c.confirm(win, t); };
    if (c.inform) w->inform = [&c, win](const QString& t) { c.inform(win, t); };
    if (c.chooseFile)
        w->chooseFile = [&c, win](PictureWindow::FileDialog d, const QString& filter) {
            // Only SaveBin asks for a save dialog; both open kinds pass false.
            return c.chooseFile(win, d == PictureWindow::FileDialog::SaveBin, filter);
        };
    execModal(*w, c.exec);
}

bool ReadRadioInformation(QWidget* parent, Workspace& ws, const RadioWindowsContext& c)
{
    CommandLink link(ws, c);
    setPrompts(link.session, c, parent);
    std::function<void(const QString&)> tell;
    if (c.inform) tell = [&c, parent](const QString& t) { c.inform(parent, t); };
    return ReadRMGDataFromRadio(link.session, parent, tell, c.exec);
}

void OpenAutoTest(QWidget* parent, Workspace& ws, const RadioWindowsContext& c)
{
    epm::ExportData data;
    // The auto test gets its own memory image and no port.
    MemoryImage image;
    image.setTextCodePage(ImageCodePage(c.imageText));
    Frm_AutoTest w(data, image, Frm_AutoTest::buildFrom(ws, c.gpsAccessory), parent);
    if (c.inform) w.inform = [&c, &w](const QString& t) { c.inform(&w, t); };
    if (c.chooseFile) w.chooseFile = [&c, &w](const QString& filter) { return c.chooseFile(&w, true, filter); };
    execModal(w, c.exec);
}

} // namespace velmo
