/*
 * Runs a codeplug read or write from the main window. runTransfer keeps a fixed order: refuse a
 * second transfer, confirm, choose objects, and refuse an empty choice or missing lists on a
 * write. It then opens the port, builds the CommTransfer, runs it under FrmProgress, closes the
 * port, and finally finishes and reports the transfer's messages. Each LinkSession hook used here
 * replaces the matching built-in dialog when it is set.
 */
#include "link/ui/RadioProgramming.h"
#include "platform/Memory.h"
#include "link/ui/LinkWindows.h"
#include "model/ListChecks.h"
#include "platform/Lang.h"
#include "fileformat/Container.h"
#include "platform/serial/QtSerialPort.h"
#include <QCoreApplication>
#include <QMessageBox>
#include <new>

namespace velmo {

namespace {

bool confirm(QWidget* w, LinkSession& s, const QString& text)
{
    if (s.confirm) return s.confirm(w, text);
    return QMessageBox::question(w, BoxTitle(w), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void inform(QWidget* w, LinkSession& s, const QString& text)
{
    if (s.inform) s.inform(w, text);
    else QMessageBox::information(w, BoxTitle(w), text);
}

std::optional<CommObject> chooseObjects(QWidget* w, LinkSession& s)
{
    // With editionFlag set, no dialog appears and only the other data moves.
    if (s.editionFlag) return CommObject{0, 1};
    if (s.chooseObjects) return s.chooseObjects(w, s.commObject);
    Frm_Comm_Obj dlg(s.commObject, w);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;   // Esc or the close box: no transfer
    return dlg.choice();
}

// The lists a write of the other data cannot do without; the first empty one refuses it.
QString CheckListsBeforeWrite(const Workspace& ws)
{
    const struct {
        bool (*empty)(const Codeplug&);
        int nameKey;
    } checks[] = {{&IsPersonListEmpty, 12001}, {&IsContactListEmpty, 12005}, {&IsZoneListEmpty, 12002},
                  {&IsRomaZoneListEmpty, 12006}};
    // Checked in this order, so with the person and zone lists both empty only the person list's
    // message is returned.
    for (const auto& c : checks)
        if (c.empty(ws.cur)) return lang::other(c.nameKey) + QLatin1Char(' ') + lang::other(99125);
    return QString();
}

LinkOutcome runTransfer(QWidget* parent, Workspace& ws, LinkSession& s, CommKind kind)
{
    // Returns before any dialog while another transfer runs.
    if (LinkRunner::busy()) return LinkOutcome::NotStarted;   // one transfer at a time
    if (!confirm(parent, s, lang::other(kind == CommKind::Read ? 99105 : 99106))) return LinkOutcome::NotStarted;
    const std::optional<CommObject> obj = chooseObjects(parent, s);
    if (!obj) return LinkOutcome::NotStarted;
    // Stored before the empty-choice check, so the next dialog opens with this choice even when
    // nothing was ticked.
    s.commObject = *obj;
    if (!obj->withContacts() && !obj->withOther()) {
        inform(parent, s, lang::other(99022));
        return LinkOutcome::NotStarted;
    }
    if (kind == CommKind::Write && obj->withOther()) {
        const QString why = s.refuseWrite ? s.refuseWrite(ws) : CheckListsBeforeWrite(ws);
        if (!why.isEmpty()) {
            inform(parent, s, why);
            return LinkOutcome::NotStarted;
        }
    }

    std::unique_ptr<SerialPort> port = s.makePort ? s.makePort() : std::make_unique<QtSerialPort>();
    QString why;
    if (!LinkRunner::OpenCommPort(*port, s.comPort, &s.log, *obj, &why)) {
        // Text 2002, then the port's reason on its own line.
        inform(parent, s, lang::other(2002) + QStringLiteral("\n") + why);
        return LinkOutcome::NotStarted;
    }

    // The image lives only for this transfer; untouched areas cost nothing (paged).
    MemoryImage image;
    image.setTextCodePage(ImageCodePage(s.imageText));
    std::unique_ptr<CommTransfer> transfer;
    // Null outside dlg.exec(); the hooks check it, so progress calls made then do nothing and
    // prompts get no owner window.
    FrmProgress* progress = nullptr;
    TransferHooks hooks;
    hooks.setProgress = [&](int p) {
        if (progress) progress->SetProgressValue(p);
    };
    hooks.stepText = [&](int key) {
        if (progress) progress->setStepText(key);
    };
    hooks.askRetry = [&] {
        if (s.askRetry) return s.askRetry(progress);
        return AskRetryBox(progress);
    };
    hooks.askPassword = [&]() -> std::optional<QString> {
        if (s.askPassword) return s.askPassword(progress, s.PassWordText);
        return FrmPassWord::ask(s.PassWordText, progress);
    };
    hooks.defaultChannelName = s.defaultChannelName;
    hooks.takeSnapshot = s.takeSnapshot;
    try {
        // The block plan (some 10 MB) is made with the transfer, after the port opened.
        transfer = std::make_unique<CommTransfer>(kind, *obj, ws, image, &s.log, s.PassWordText, hooks);
    } catch (const std::bad_alloc&) {
        // Told as a transfer that ran out of memory is: nothing was sent or changed.
        port->close();
        memory::GiveBackFreeMemory();
        inform(parent, s, lang::other(rdt::TextOutOfMemory));
        inform(parent, s, lang::other(kind == CommKind::Read ? 2006 : 2007));
        return LinkOutcome::Failed;
    }
    transfer->setGpsAccessory(s.gpsAccessory);

    if (s.log.enabled()) {
        s.log.Add_Log(QStringLiteral("加载进度条"));
    }
    FrmProgress dlg(static_cast<int>(kind),
                    [&](FrmProgress&) {
                        if (s.log.enabled()) s.log.Add_Log(QStringLiteral("准备联机"));
                        LinkRunOptions opt;
                        opt.timeouts = s.timeouts;
                        // Each yield lets the event loop run for up to 5 ms, which keeps the
                        // progress dialog repainting while Run works.
                        opt.yield = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
                        LinkRunner::Run(*port, *transfer, opt);
                    },
                    parent);
    // Set before exec so hooks called from the work reach the dialog, and cleared after so any
    // later hook finds none.
    progress = &dlg;
    dlg.exec();
    progress = nullptr;
    if (port->isOpen()) port->close();
    // An unfinished transfer returns Failed without finish() or any of its messages.
    if (!transfer->finished()) return LinkOutcome::Failed;

    transfer->finish();
    memory::GiveBackFreeMemory();
    // Each message gets its own box, in the order the transfer gave them.
    for (const TransferMessage& m : transfer->messages()) inform(parent, s, TransferMessageText(m));
    return transfer->ok() ? LinkOutcome::Succeeded : LinkOutcome::Failed;
}

} // namespace

LinkOutcome ProgramRead(QWidget* parent, Workspace& ws, LinkSession& s) { return runTransfer(parent, ws, s, CommKind::Read); }
LinkOutcome ProgramWrite(QWidget* parent, Workspace& ws, LinkSession& s) { return runTransfer(parent, ws, s, CommKind::Write); }

void ShowLinkLog(QWidget* parent, const LinkSession& s)
{
    Frm_ShowLog w(s.log, parent);
    w.exec();
}

} // namespace velmo
