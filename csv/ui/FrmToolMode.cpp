/*
 * Shows a modal dialog with one check box for the SameName setting. The box starts from AppState.
 * On OK the value goes back into AppState first and is then written to the setup file. A failed
 * write only warns, naming the writable mysetup.ini path, and the dialog still closes.
 * ShowModeWindow keeps the dialog on its own stack, so the dialog lasts only as long as that call.
 */
#include "csv/ui/FrmToolMode.h"
#include "model/FreqCodec.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::csv {

FrmToolMode::FrmToolMode(shell::AppState& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("Frm_ToolMode"));
    setWindowTitle(shell::T(29140));
    auto* lay = new QVBoxLayout(this);
    check_ = new QCheckBox(shell::T(29141));
    check_->setObjectName(QStringLiteral("Check1"));
    // The stored byte becomes the box state through ByteToCheck. onOk converts back with
    // CheckToByte.
    check_->setChecked(ByteToCheck(s_.SameName));
    lay->addWidget(check_);
    auto* ok = new QPushButton(shell::T(90000));
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    lay->addLayout(b);
    shell::SetFormFont(this, s_);
    connect(ok, &QPushButton::clicked, this, &FrmToolMode::onOk);
}

void FrmToolMode::onOk()
{
    s_.SameName = CheckToByte(check_->isChecked() ? 1 : 0);
    // The value holds for this run even when the file cannot take it.
    if (!shell::writeMySetup(QStringLiteral("SameName"), QString::number(s_.SameName))) {
        const QString file = paths::writable(QStringLiteral("language/mysetup.ini"));
        // The warning names the path that paths::writable gives for mysetup.ini.
        shell::ask(this, QMessageBox::Warning, shell::T(29134) + QLatin1Char('\n') + file, QMessageBox::Ok);
    }
    // Accepts whether or not the file took the value.
    accept();
}

void ShowModeWindow(shell::AppState& s, QWidget* parent)
{
    // The dialog is destroyed when execModal returns, so nothing from it can be used after the
    // call.
    FrmToolMode d(s, parent);
    shell::execModal(d);
}

} // namespace velmo::csv
