#pragma once
// The picture, radio-information and production-export commands as the main window starts
// them. The caller hands over what the program keeps between transfers (port name,
// password, link log) and how dialogs are shown and answered; each command builds the
// per-transfer link itself, so no port or memory image outlives the command.
#include "link/ImageText.h"
#include "link/LinkRunner.h"
#include "link/Picture.h"
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace velmo {

class CommLog;
struct Workspace;

struct RadioWindowsContext {
    QString device;                    // comPort
    QString* passWordText = nullptr;   // the programming password typed earlier in the run
    CommLog* log = nullptr;
    LinkTimeouts timeouts;
    bool gpsAccessory = false;         // byte 5 of Init.EXT is 1 or more (the export builds as a write)
    ImageTextSettings imageText;       // what decides the code page of the radio's texts

    // Unset: QDialog::exec, message boxes and the platform's file dialogs.
    std::function<void(QDialog&)> exec;
    std::function<bool(QWidget*, const QString&)> confirm;   // OK/Cancel
    std::function<void(QWidget*, const QString&)> inform;
    std::function<QString(QWidget*, bool save, const QString& filter)> chooseFile;
    // Unset: the Retry/Cancel box (text 2003) after a block went unanswered, and the
    // programming-password window when the radio's password differs from the one typed.
    std::function<bool(QWidget*)> askRetry;
    std::function<std::optional<QString>(QWidget*, const QString& last)> askPassword;
};

// Tools > boot / standby picture: Frm_Pic (Boot) or Frm_Pic1 (Standby1, Standby2), modal.
void OpenPictureWindow(QWidget* parent, Workspace& ws, picture::PicKind kind, const RadioWindowsContext& c);

// The radio-information read: reads the information block into ws.LocalInfo and shows
// FrmEMG; a port that does not open or a failed read is reported. True on success.
bool ReadRadioInformation(QWidget* parent, Workspace& ws, const RadioWindowsContext& c);

// Help > auto test: Frm_AutoTest over the current codeplug, modal.
void OpenAutoTest(QWidget* parent, Workspace& ws, const RadioWindowsContext& c);

} // namespace velmo
