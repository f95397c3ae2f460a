#include "shell/Ui.h"
#include "platform/Lang.h"
#include "platform/ui/Modal.h"
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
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

void tell(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& detail)
{
    if (detail.isEmpty() || askHook()) {
        ask(parent, icon, detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, QMessageBox::Ok);
        return;
    }
    QMessageBox box(icon, QString::fromLatin1(AppTitle), text, QMessageBox::Ok, parent);
    box.setDetailedText(detail);
    box.exec();
}

QString chooseFile(QWidget* parent, FileMode mode, const QString& proposed, const QString& filter)
{
    if (fileHook()) return fileHook()(parent, mode, proposed, filter);
    if (mode == FileMode::Open) return QFileDialog::getOpenFileName(parent, QString(), proposed, filter);
    // The dialog adds the filter's extension to a bare name itself, so that its overwrite
    // question is about the file that will really be written (a native dialog would ask
    // about the bare name and get the extension only afterwards).
    QFileDialog d(parent, QString(), proposed, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == FileMode::SaveUnconfirmed) d.setOption(QFileDialog::DontConfirmOverwrite);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (m.hasMatch()) d.setDefaultSuffix(m.captured(1));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

void setFileHook(FileFn fn) { fileHook() = std::move(fn); }

void execModal(QDialog& window) { velmo::execModal(window, execHook()); }

void setExecHook(ExecFn fn) { execHook() = std::move(fn); }

} // namespace velmo::shell
