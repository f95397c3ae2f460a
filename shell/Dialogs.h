#pragma once
// The shell's small dialogs: model and band mode, COM port, about, extended options
// and font.
#include "shell/AppState.h"
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace velmo::shell {

class MainWindow;

// Band-mode entries of the model dialog: the key of the entry's text (section "OTHER") and
// the band mode, in list order.
struct BandModeEntry { int textKey; int mode; };
std::vector<BandModeEntry> bandModeEntries(bool withMaintenance);

class FrmModel : public QDialog {
    Q_OBJECT
public:
    FrmModel(AppState& s, MainWindow* main);
    QComboBox* bandList() const { return combo1_; }
    int chosenBandMode() const { return chosen_; }
    QString bandText() const;
    QLineEdit* codeEdit() const { return code_; }
    void checkCode();   // cmdCommand1
    void onOk();
    void onCancel();

private:
    void fillLists();
    void selectBandMode();
    void bandChanged(int pos);
    AppState& s_;
    MainWindow* main_;
    QComboBox* model_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QLineEdit* code_ = nullptr;
    int chosen_ = -1;   // Combo2's index: the band mode OK applies
    bool maint_ = false;
};

class FrmComSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmComSet(AppState& s, QWidget* parent = nullptr);
    QComboBox* ports() const { return combo_; }
    const QString& portID() const { return portID_; }
    void refresh();   // the 3-second refresh
    void onOk();

private:
    AppState& s_;
    QComboBox* combo_ = nullptr;
    QTimer* timer_ = nullptr;
    QString portID_;
};

class FrmExtended : public QDialog {
    Q_OBJECT
public:
    explicit FrmExtended(AppState& s, QWidget* parent = nullptr);
    QCheckBox* check(int i) const { return checks_[i]; }
    QComboBox* codePage() const { return codePage_; }
    void onOk();

private:
    AppState& s_;
    std::vector<QCheckBox*> checks_;
    QComboBox* codePage_ = nullptr;
};

class FrmFont : public QDialog {
    Q_OBJECT
public:
    explicit FrmFont(AppState& s, QWidget* parent = nullptr);
    bool fontChanged() const { return changed_; }
    QLineEdit* edit() const { return edit_; }
    QListWidget* list() const { return list_; }
    void selectTyped(const QString& text);
    void onOk();

private:
    AppState& s_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    bool changed_ = false;
};

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    FrmAbout(const AppState& s, QWidget* parent = nullptr);
};

} // namespace velmo::shell
