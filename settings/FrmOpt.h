#pragma once
// The optional-settings dialog: sixteen pages built from the control table of
// model/OptionalSettings.h. It edits a working copy and writes it back on OK only.
#include "model/OptionalSettings.h"
#include "shell/AppState.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QFormLayout;

namespace velmo::shell {
class MainWindow;
}

namespace velmo::settings {

// What the dialog asks of the main window's quick-help pane.
struct OptHelp {
    std::function<void(const QString& formTag)> form;
    std::function<void(const QStringList& tags)> control;   // outermost container first
    std::function<void(const QString& text)> text;           // a key function's help sentence
};

class FrmOpt : public QDialog {
    Q_OBJECT
public:
    FrmOpt(shell::AppState& s, QWidget* parent = nullptr, OptHelp help = {});

    // The widgets, for the tests and the main window.
    QComboBox* list(int i) const { return combo_[i]; }   // nullptr for a list that is never shown
    QLabel* label(int i) const { return label_[i]; }
    QComboBox* master() const { return master_; }
    QLineEdit* charBox(int i) const { return chars_[i]; }
    QLineEdit* passwordBox() const { return password_; }
    QLineEdit* freqBox(int i) const { return freq_[i]; }
    QLineEdit* toneFreqBox(int k) const { return toneF_[k]; }
    QLineEdit* toneTimeBox(int k) const { return toneT_[k]; }
    QLineEdit* gpsBox() const { return gps_; }
    QPushButton* playButton(int g) const { return play_[g]; }
    QTabWidget* tabs() const { return tabs_; }
    QGroupBox* amPanel() const { return amPanel_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    const opt::OptWork& work() const { return work_; }

    // The focus left list 7 or 149 (the AM/FM and repeater-mode exclusion).
    void leaveList(int i);
    void leaveFreqBox(int i);
    void play(int group);
    void onOk();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // InitOptCaptions: the pages and their controls, with the language texts on them and
    // every label beside its control.
    void InitOptCaptions();
    QWidget* buildControl(const opt::OptControl& c, QString& caption);
    void syncList(int i);
    void listChosen(int i, int row);
    void ShowKeyFuncHelp(const QString& name);
    void refreshEnabled();
    opt::OptTexts readTexts() const;
    void writeTexts(const opt::OptTexts& t);
    void syncTones();
    void moveToCharBox(int next);

    shell::AppState& s_;
    OptHelp help_;
    opt::OptEnv env_;
    opt::OptWork work_;
    opt::OptLists lists_;
    opt::OptTexts shown_;
    bool syncing_ = false;

    std::array<QComboBox*, opt::ListCount> combo_{};
    std::array<QLabel*, opt::ListCount> label_{};
    std::array<QFormLayout*, opt::ListCount> form_{};
    QComboBox* master_ = nullptr;
    std::array<QLineEdit*, opt::CharBoxCount> chars_{};
    QLineEdit* password_ = nullptr;
    std::array<QLineEdit*, opt::FreqBoxCount> freq_{};
    std::array<QLineEdit*, opt::ToneBoxCount> toneF_{}, toneT_{};
    QLineEdit* gps_ = nullptr;
    QFormLayout* gpsForm_ = nullptr;
    std::array<QPushButton*, 3> play_{};
    QTabWidget* tabs_ = nullptr;
    bool toldNoPlayer_ = false;
    QGroupBox* amPanel_ = nullptr;
    QGroupBox* radioFrame_ = nullptr;   // the frame of page 3
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the dialog modally over the main window (settings node N21) with its quick help;
// true when OK stored the settings.
bool OpenOptionalSettings(shell::MainWindow& w);

} // namespace velmo::settings
