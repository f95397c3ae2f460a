#pragma once
// The windows around a codeplug transfer: progress, object choice, programming password,
// and the link-log viewer.
#include "link/ImageCodec.h"
#include <QDialog>
#include <functional>
#include <optional>

class QProgressBar;
class QLabel;
class QCheckBox;
class QLineEdit;
class QComboBox;
class QListWidget;
class QTimer;

namespace velmo {

class CommLog;

// "FrmProgress": modal, no close box. 100 ms after it is shown its timer calls `work`,
// which runs the whole transfer; the window closes when work returns.
class FrmProgress : public QDialog {
    Q_OBJECT
public:
    FrmProgress(int commKind, std::function<void(FrmProgress&)> work, QWidget* parent = nullptr);
    void SetProgressValue(int value);
    void ReadDataToWrite(bool flag);    // label: 99104 when set, else 99020
    void OrderDataToWrite(bool flag);   // label: 99104 when set, else 99021
    void setStepText(int key);
    int value() const;
    QString percentText() const;

protected:
    void reject() override {}   // Esc does not leave a running transfer
    void showEvent(QShowEvent* e) override;

private:
    QProgressBar* bar_;
    QLabel* label1_;
    QLabel* label2_;
    QTimer* timer_;
    std::function<void(FrmProgress&)> work_;
    bool started_ = false;
};

// "Frm_Comm_Obj": which objects a read or write moves. Modal; OK takes the choice, Esc
// or the close box rejects it and the transfer does not start.
class Frm_Comm_Obj : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Comm_Obj(const CommObject& current, QWidget* parent = nullptr);
    CommObject choice() const;
    QCheckBox* box(int i) const { return boxes_[i]; }

private:
    QCheckBox* boxes_[2];
};

// "FrmPassWord": asks for the radio's programming password (masked).
class FrmPassWord : public QDialog {
    Q_OBJECT
public:
    explicit FrmPassWord(const QString& last, QWidget* parent = nullptr);
    QString text() const;   // RTrimNull of what was typed
    QLineEdit* edit() const { return edit_; }
    // Shows the window modally: the typed text on OK, nullopt on Cancel.
    static std::optional<QString> ask(const QString& last, QWidget* parent);

private:
    QLineEdit* edit_;
};

// The caption for a message box over owner: its window's caption, else the program name.
QString BoxTitle(QWidget* owner);
// The Retry/Cancel question (text 2003) after the radio left a block unanswered. True for Retry.
bool AskRetryBox(QWidget* owner);

// "Frm_ShowLog": the link log, a thousand lines a page.
class Frm_ShowLog : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ShowLog(const CommLog& log, QWidget* parent = nullptr);
    QComboBox* pages() const { return combo_; }
    QListWidget* list() const { return list_; }

private:
    void showPage(int page);
    const CommLog& log_;
    QComboBox* combo_;
    QListWidget* list_;
};

} // namespace velmo
