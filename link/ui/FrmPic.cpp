/*
 * A picture window for the boot picture and the standby pictures. It has a fixed-size preview,
 * five buttons (open a picture, open a bin file, save a bin file, read from the radio, write to
 * the radio) and a progress bar. The bytes and the last shown image for each picture kind live in
 * a PictureSession. Frm_Pic and Frm_Pic1 both use the one static session, so a reopened window
 * shows its kind's last picture. Radio transfers go through an injected PicTransferFn, which
 * LinkPicTransfer builds over a PicLinkSession. runTransfer turns the transfer's outcome into
 * messages, and chooseFile, confirm and inform can be replaced by callers.
 */
#include "link/ui/FrmPic.h"
#include "link/ui/PictureImage.h"
#include "platform/Lang.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QStringList>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::picture {

namespace {
using lang::other;
}

// A function-local static, created on first use and shared by every window these factories create.
PictureSession& DefaultPictureSession()
{
    static PictureSession s;
    return s;
}

PictureWindow::PictureWindow(PicKind kind, PictureSession& session, PicTransferFn transfer, QWidget* parent)
    : QDialog(parent), kind_(kind), session_(session), transfer_(std::move(transfer))
{
    setObjectName(standby() ? QStringLiteral("Frm_Pic1") : QStringLiteral("Frm_Pic"));
    setProperty("helpTag", QStringLiteral("FrmImage"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(other(kind == PicKind::Boot ? 30500 : kind == PicKind::Standby1 ? 30506 : 30507));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setFixedSize(Width, Height);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);

    static const char* const names[] = {"Command_OpenPic", "Command_OpenBin", "Command_SaveBin", "Command_Read",
                                        "Command_Write"};
    auto* col = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(other(30501 + i), this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setProperty("helpTag", QString::fromLatin1(names[i]));
        buttons_[static_cast<std::size_t>(i)] = b;
        col->addWidget(b);
    }
    col->addStretch();
    connect(buttons_[0], &QPushButton::clicked, this, &PictureWindow::OpenPicture);
    connect(buttons_[1], &QPushButton::clicked, this, &PictureWindow::OpenBin);
    connect(buttons_[2], &QPushButton::clicked, this, &PictureWindow::SaveBin);
    connect(buttons_[3], &QPushButton::clicked, this, &PictureWindow::ReadPicture);
    connect(buttons_[4], &QPushButton::clicked, this, &PictureWindow::WritePicture);

    auto* row = new QHBoxLayout;
    row->addWidget(picture_, 0, Qt::AlignTop);
    row->addLayout(col);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(bar_);
    setFixedSize(sizeHint());

    chooseFile = [this](FileDialog d, const QString& filter) {
        return d == FileDialog::SaveBin ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                                        : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    confirm = [this](const QString& t) {
        return QMessageBox::question(this, windowTitle(), t, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    inform = [this](const QString& t) { QMessageBox::information(this, windowTitle(), t); };

    // The window shows the last picture of its kind again.
    if (session_.store.isLoaded(kind_)) {
        // The kept image is used when there is one. If bytes are loaded but no image is kept, the
        // picture is rendered again from the bytes.
        const QImage& kept = session_.shown[static_cast<std::size_t>(kind_)];
        showImage(kept.isNull() ? ShowPictureBytes(session_.store.of(kind_)) : kept);
    }
}

void PictureWindow::showImage(const QImage& img)
{
    picture_->setPixmap(QPixmap::fromImage(img));
    // The image is remembered in the session so that the next window of this kind can show it
    // again.
    session_.shown[static_cast<std::size_t>(kind_)] = img;
}

void PictureWindow::SetProgressValue(int percent) { bar_->setValue(percent); }

// Renders the kind's stored bytes and marks the kind as loaded, which is what allows WritePicture
// to proceed.
void PictureWindow::ReShowBin_Pic()
{
    showImage(ShowPictureBytes(session_.store.of(kind_)));
    session_.store.setLoaded(kind_);
}

void PictureWindow::OpenPicture()
{
    const QString path = chooseFile(FileDialog::OpenPicture, other(30510) + QStringLiteral(" (*.bmp *.jpg *.jpeg)"));
    if (path.isEmpty()) return;
    QImage shown;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);   // a large picture takes a moment
    const PictureOpen opened = OpenPictureFile(path, session_.store.of(kind_), &shown);
    // The cursor is restored before any message box opens.
    QGuiApplication::restoreOverrideCursor();
    switch (opened) {
    case PictureOpen::Ok: break;
    case PictureOpen::Unreadable: inform(other(99146)); return;
    // Integer division. For example, a limit of 2'000'000 pixels is reported as 2.
    case PictureOpen::TooLarge: inform(other(99145).arg(MaxPicturePixels / 1'000'000)); return;
    }
    showImage(shown);
    session_.store.setLoaded(kind_);
    inform(other(99262));
}

void PictureWindow::OpenBin()
{
    const QString path = chooseFile(FileDialog::OpenBin, other(30511) + QStringLiteral(" (*.bin)"));
    if (path.isEmpty()) return;
    switch (OpenPicBinFile(path, session_.store.of(kind_))) {
    case BinResult::Ok:
        ReShowBin_Pic();
        inform(other(99263));
        break;
    case BinResult::Bad: inform(other(99113)); break;
    // NoFile shows no message.
    case BinResult::NoFile: break;
    }
}

void PictureWindow::SaveBin()
{
    const QString path = chooseFile(FileDialog::SaveBin, other(30512) + QStringLiteral(" (*.bin)"));
    if (path.isEmpty()) return;
    switch (SavePicBinFile(path, session_.store.of(kind_))) {
    case BinResult::Ok: inform(other(99264)); break;
    case BinResult::Bad: inform(other(99113)); break;
    case BinResult::NoFile: break;
    }
}

void PictureWindow::ReadPicture()
{
    bar_->setValue(0);
    if (!confirm(other(text(30513, 30523)))) return;
    runTransfer(false);
}

void PictureWindow::WritePicture()
{
    // Nothing is sent unless this kind has a picture loaded from a file or a read.
    if (!session_.store.isLoaded(kind_)) {
        inform(other(text(30515, 30525)));
        return;
    }
    bar_->setValue(0);
    if (!confirm(other(text(30514, 30524)))) return;
    runTransfer(true);
}

void PictureWindow::runTransfer(bool write)
{
    // A second call while a transfer runs, or a call with no transfer function, does nothing.
    if (busy_ || !transfer_) return;
    busy_ = true;
    // Every button is disabled for the length of the transfer, and busy_ is cleared only after the
    // transfer function returns.
    for (auto* b : buttons_) b->setEnabled(false);
    bar_->show();
    // A read lands in a copy: a failed read leaves the window's picture as it was.
    PictureBytes bytes = session_.store.of(kind_);
    const TransferOutcome r = transfer_(kind_, write, bytes, [this](int p) { SetProgressValue(p); });
    for (auto* b : buttons_) b->setEnabled(true);
    busy_ = false;
    switch (r.status) {
    case TransferStatus::Ok:
        // The link's own messages come first, then the closing text: 2005 for a write or 2004 for
        // a read.
        if (!r.message.isEmpty()) inform(r.message);
        if (!write) {
            // Only a successful read copies the received bytes into the session and redraws the
            // picture. A write leaves the store as it was.
            session_.store.of(kind_) = bytes;
            ReShowBin_Pic();
        }
        inform(other(write ? 2005 : 2004));
        break;
    case TransferStatus::PortNotOpened:
        inform(r.message.isEmpty() ? other(2002) : other(2002) + QLatin1Char('\n') + r.message);
        break;
    case TransferStatus::Failed:
        if (!r.message.isEmpty()) inform(r.message);
        inform(other(write ? 2007 : 2006));
        break;
    }
    // Only the boot window hides the bar after a transfer; the standby windows keep it visible.
    if (kind_ == PicKind::Boot) bar_->hide();
}

// Joins the texts of the messages whose keys are not in skip, one per line. An empty or fully
// skipped list gives an empty string.
QString LinkMessagesText(const std::vector<TransferMessage>& messages, std::initializer_list<int> skip)
{
    QStringList out;
    for (const auto& m : messages) {
        if (std::find(skip.begin(), skip.end(), m.key) != skip.end()) continue;
        out << TransferMessageText(m);
    }
    return out.join(QLatin1Char('\n'));
}

PicTransferFn LinkPicTransfer(PicLinkSession& session)
{
    // The session is captured by reference, so it must outlive the returned function. Each call
    // works on a copy of it.
    return [&session](PicKind kind, bool write, PictureBytes& bytes, const std::function<void(int)>& progress) {
        PicLinkSession s = session;
        // Keep the windows painted (the progress bar) while the transfer runs.
        if (!s.options.yield) s.options.yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        auto outer = s.hooks.setProgress;
        // Each progress step goes to the window first, then to any setProgress hook already on the
        // session.
        s.hooks.setProgress = [&](int p) {
            progress(p);
            if (outer) outer(p);
        };
        const LinkResult r = RunPictureTransfer(s, kind, write, bytes);
        TransferOutcome o;
        // A port that did not open yields PortNotOpened with the port error as the message, and
        // the link's messages are left out.
        if (!r.portOpened) {
            o.status = TransferStatus::PortNotOpened;
            o.message = r.portError;
            return o;
        }
        o.status = r.ok ? TransferStatus::Ok : TransferStatus::Failed;
        // The window adds the closing text (2004 to 2007) itself.
        o.message = LinkMessagesText(r.messages, {2004, 2005, 2006, 2007});
        return o;
    };
}

PictureWindow* Frm_Pic(PicTransferFn transfer, QWidget* parent)
{
    return new PictureWindow(PicKind::Boot, DefaultPictureSession(), std::move(transfer), parent);
}

PictureWindow* Frm_Pic1(PicKind standbyKind, PicTransferFn transfer, QWidget* parent)
{
    // A Boot kind is turned into Standby1, so this factory only ever opens a standby window.
    if (standbyKind == PicKind::Boot) standbyKind = PicKind::Standby1;
    return new PictureWindow(standbyKind, DefaultPictureSession(), std::move(transfer), parent);
}

} // namespace velmo::picture
