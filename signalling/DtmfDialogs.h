#pragma once
// The DTMF settings dialog and its special-call dialog. The controls are the working
// state; OK stores them through the core rules (model/Signalling) and repairs the
// signalling references once.
#include "model/Signalling.h"
#include "signalling/SignalDialog.h"
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmo::signalling {

class FrmDTMF : public SignalDialog {
    Q_OBJECT
public:
    explicit FrmDTMF(const EditorContext& ctx, QWidget* parent = nullptr);

    QLineEdit* codeBox(int i) const { return codes_[std::size_t(i)]; }
    QLineEdit* selfIdBox() const { return selfId_; }
    QComboBox* combo(int i) const;   // the designer numbers: 2, 5..12, 14
    QCheckBox* sideToneBox() const { return sideTone_; }
    QCheckBox* pttIdBox() const { return pttId_; }
    QPushButton* specialButton() const { return special_; }
    int currentCodeBox() const { return curEdit_; }

    // The form as the controls hold it.
    DtmfForm form() const;

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showForm(const DtmfForm& f);
    void showCodes(const DtmfForm& f);
    void fillPauseRows(int resetTime, int pause);
    void openSpecialCall();

    DtmfForm shown_;
    std::array<QLineEdit*, DtmfBoxCount> codes_{};
    QLineEdit* selfId_ = nullptr;
    QComboBox* speed_ = nullptr;
    QComboBox* inter_ = nullptr;
    QComboBox* group_ = nullptr;
    QComboBox* ack_ = nullptr;
    QComboBox* firstDigit_ = nullptr;
    QComboBox* pretime_ = nullptr;
    QComboBox* reset_ = nullptr;
    QComboBox* lapse_ = nullptr;
    QComboBox* pause_ = nullptr;
    QComboBox* dCode_ = nullptr;
    QCheckBox* sideTone_ = nullptr;
    QCheckBox* pttId_ = nullptr;
    QPushButton* special_ = nullptr;
    int curEdit_ = 0;
    bool loading_ = true;
};

// Composes "<number><interval character><self ID>" for the code box the DTMF dialog
// edited last.
class FrmDTMFSpecial : public SignalDialog {
    Q_OBJECT
public:
    FrmDTMFSpecial(const EditorContext& ctx, QChar interChar, const QString& selfId, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return number_; }
    QComboBox* kindList() const { return kind_; }
    QString code() const { return code_; }

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QChar inter_;
    QString selfId_;
    QComboBox* kind_ = nullptr;
    QLineEdit* number_ = nullptr;
    QString code_;
};

} // namespace velmo::signalling
