#pragma once
// The radio-information window FrmEMG (the information block read from the radio) and
// its command. Frm_Normal, the summary of what the program holds, is in FrmNormal.h.
#include "link/PictureLink.h"
#include "model/Records.h"
#include "platform/ui/Modal.h"
#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmo {

class FrmEMG : public QDialog {
    Q_OBJECT
public:
    FrmEMG(const LocalInfoData& info, int replyBandMode, QWidget* parent = nullptr);
    void ShowByData();

    // Boxes by the field index of the information record (0 area code .. 12, see .cpp).
    QLineEdit* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    QPlainTextEdit* maintainedBox() const { return maintained_; }
    QPlainTextEdit* bandBox() const { return band_; }
    QComboBox* modelBox() const { return model_; }

private:
    const LocalInfoData& info_;
    int bandMode_;
    std::array<QLineEdit*, 13> boxes_{};
    QPlainTextEdit* maintained_ = nullptr;
    QPlainTextEdit* band_ = nullptr;
    QComboBox* model_ = nullptr;
};

// The radio-information command: reads the information block and shows it in FrmEMG
// (modal, through execModal with `exec`); on failure shows the link's texts (ending with
// 2008). Returns the success. inform replaces the message box (tests).
bool ReadRMGDataFromRadio(PicLinkSession& session, QWidget* parent,
                          const std::function<void(const QString&)>& inform = {}, const ModalFn& exec = {});

} // namespace velmo
