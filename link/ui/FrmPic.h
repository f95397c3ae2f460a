#pragma once
// The picture windows: Frm_Pic (boot picture) and Frm_Pic1 (standby picture 1 or 2).
// Both are one PictureWindow class; the picture kind decides the caption, the texts and
// which buffer the window shows and sends.
#include "link/Picture.h"
#include "link/PictureLink.h"
#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmo::picture {

// Pictures and their displays for the whole run, one per kind.
struct PictureSession {
    PictureStore store;
    std::array<QImage, PicKindCount> shown;
};
// The program's session (the windows use it unless given another).
PictureSession& DefaultPictureSession();

enum class TransferStatus { Ok, PortNotOpened, Failed };
struct TransferOutcome {
    TransferStatus status = TransferStatus::Failed;
    QString message;   // a text the link already chose (model refused, ...), shown first
};
// Moves one picture to (write) or from (read) the radio. progress receives 0-100.
using PicTransferFn =
    std::function<TransferOutcome(PicKind kind, bool write, PictureBytes& bytes, const std::function<void(int)>& progress)>;

class PictureWindow : public QDialog {
    Q_OBJECT
public:
    PictureWindow(PicKind kind, PictureSession& session, PicTransferFn transfer, QWidget* parent = nullptr);

    // Hooks for the platform dialogs (tests replace them).
    enum class FileDialog { OpenPicture, OpenBin, SaveBin };
    std::function<QString(FileDialog, const QString& filter)> chooseFile;
    std::function<bool(const QString& text)> confirm;     // OK/Cancel question
    std::function<void(const QString& text)> inform;      // OK box

    PicKind kind() const { return kind_; }
    void SetProgressValue(int percent);
    // Shows the kind's bytes again (after a read).
    void ReShowBin_Pic();

    void OpenPicture();
    void OpenBin();
    void SaveBin();
    void ReadPicture();
    void WritePicture();

    QLabel* pictureLabel() const { return picture_; }
    QProgressBar* progressBar() const { return bar_; }
    QPushButton* button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }   // 0 open pic .. 4 write

private:
    bool standby() const { return kind_ != PicKind::Boot; }
    int text(int boot, int standby) const { return this->standby() ? standby : boot; }
    void showImage(const QImage& img);
    void runTransfer(bool write);

    PicKind kind_;
    PictureSession& session_;
    PicTransferFn transfer_;
    QLabel* picture_ = nullptr;
    QProgressBar* bar_ = nullptr;
    std::array<QPushButton*, 5> buttons_{};
    bool busy_ = false;
};

// The link's messages as text (language keys looked up), without the keys in skip.
QString LinkMessagesText(const std::vector<TransferMessage>& messages, std::initializer_list<int> skip = {});

// The transfer through the radio link: the session's port, device and image. The link's
// texts come back in the outcome's message (several joined by line breaks).
PicTransferFn LinkPicTransfer(PicLinkSession& session);

// The boot-picture window and the standby-picture window of picture 1 or 2.
PictureWindow* Frm_Pic(PicTransferFn transfer, QWidget* parent = nullptr);
PictureWindow* Frm_Pic1(PicKind standbyKind, PicTransferFn transfer, QWidget* parent = nullptr);

} // namespace velmo::picture
