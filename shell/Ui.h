#pragma once
// Small helpers every window of the shell uses: texts, the user font, message boxes
// and file dialogs (both replaceable so that headless tests can answer them).
#include "platform/ui/Modal.h"
#include "shell/AppState.h"
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QEvent;
class QObject;
class QWidget;
class QPushButton;

namespace velmo::shell {

inline constexpr const char* AppTitle = "RG_VELMO";
inline constexpr int VersionMajor = 1, VersionMinor = 0, VersionRevision = 1;
// "1.01": major, ".", minor and revision with nothing between them.
QString versionText();

QString T(int key);   // text of section "OTHER"

// Applies the user's font face (Soft_Font) to a window and its controls.
void SetFormFont(QWidget* w, const AppState& s);

// Takes the address space that ask() and tell() let go while their box is shown, so a
// message can still be shown when the system has just refused memory. Once at start.
void TakeMessageReserve();

using AskFn = std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                        const QString& text, QMessageBox::StandardButtons buttons)>;
// Shows a message box (or asks the test hook). Title defaults to the program title.
QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, const QString& title = QString::fromLatin1(AppTitle));
void setAskHook(AskFn fn);
// A message with OK whose `detail` goes to the box's details area (it can run to many
// lines). The test hook sees the text, a blank line and the detail.
void tell(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& detail);

// SaveUnconfirmed: the caller asks about an existing file itself.
enum class FileMode { Open, Save, SaveUnconfirmed };
using FileFn = std::function<QString(QWidget* parent, FileMode mode, const QString& proposed, const QString& filter)>;
// Empty text when the user cancels.
QString chooseFile(QWidget* parent, FileMode mode, const QString& proposed, const QString& filter);
void setFileHook(FileFn fn);

// Runs a window modally (or hands it to the test hook, which may look at it and close it).
using ExecFn = ModalFn;
void execModal(QDialog& window);
void setExecHook(ExecFn fn);

// For a dialog's event filter: Enter in a text box moves the focus to the next control
// as Tab does and is consumed, so it never stores or closes anything. True when it was
// Enter.
bool EnterMovesFocus(QObject* box, QEvent* e);

// The first control of a window that takes input (text box, choice list, check box,
// grid, ...), in tab order and on the page shown; nullptr when it has none.
QWidget* FirstInput(QWidget* window);

// What every window of the program does, installed once on the application: a dialog
// opens with the focus on its first input (not on a button), and Ctrl+Tab / Ctrl+PgDn and
// Ctrl+Shift+Tab / Ctrl+PgUp switch the pages of the tab control around the focus (or of
// the window's first one), as on the desktop.
void InstallWindowConventions();

} // namespace velmo::shell
