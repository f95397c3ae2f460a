#include "shell/Ui.h"
#include "platform/Lang.h"
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QWidget>

namespace velmo::shell {

namespace {
AskFn& askHook() { static AskFn f; return f; }
FileFn& fileHook() { static FileFn f; return f; }
ExecFn& execHook() { static ExecFn f; return f; }
} // namespace

QString versionText()
{
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor) +
           QString::number(VersionRevision);
}

QString T(int key) { return lang::other(key); }

void SetFormFont(QWidget* w, const AppState& s)
{
    if (!w || s.Soft_Font.isEmpty()) return;
    QFont f = w->font();
    f.setFamily(s.Soft_Font);
    w->setFont(f);   // children inherit the face
}

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, const QString& title)
{
    if (askHook()) return askHook()(parent, icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setAskHook(AskFn fn) { askHook() = std::move(fn); }

QString chooseFile(QWidget* parent, FileMode mode, const QString& proposed, const QString& filter)
{
    if (fileHook()) return fileHook()(parent, mode, proposed, filter);
    if (mode == FileMode::Open) return QFileDialog::getOpenFileName(parent, QString(), proposed, filter);
    return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
}

void setFileHook(FileFn fn) { fileHook() = std::move(fn); }

void execModal(QDialog& window)
{
    if (execHook()) execHook()(window);
    else window.exec();
}

void setExecHook(ExecFn fn) { execHook() = std::move(fn); }

} // namespace velmo::shell
