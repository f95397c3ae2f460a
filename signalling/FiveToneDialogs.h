#pragma once
// The 5-tone settings dialog (settings area, information codes, encode list, PTT-ID
// codes, tone table) on a working copy, and the user-defined standard's editor, which
// edits that working copy.
#include "model/Signalling.h"
#include "signalling/SignalDialog.h"
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace velmo::signalling {

class Frm5Tone : public SignalDialog {
    Q_OBJECT
public:
    explicit Frm5Tone(const EditorContext& ctx, QWidget* parent = nullptr);

    QLineEdit* selfIdBox() const { return selfId_; }
    QComboBox* list(int which) const { return lists_[std::size_t(which)]; }   // Tone5List
    QCheckBox* flagBox(int k) const { return flags_[std::size_t(k)]; }
    QCheckBox* sideToneBox() const { return sideTone_; }
    QPlainTextEdit* toneTable() const { return table_; }
    QTableWidget* encodeGrid() const { return grid_; }
    QComboBox* infoNumber() const { return infoNo_; }
    QComboBox* infoOption() const { return infoOption_; }
    QComboBox* infoResponse() const { return infoResponse_; }
    QLineEdit* infoDigits() const { return infoDigits_; }
    QLineEdit* infoName() const { return infoName_; }
    QLineEdit* pttBox(int i) const { return ptt_[std::size_t(i)]; }
    QComboBox* pttStandard(int i) const { return pttSet_[std::size_t(i)]; }
    QComboBox* pttLength(int i) const { return pttLen_[std::size_t(i)]; }
    QPushButton* userStandardButton() const { return userButton_; }
    const Tone5Data& work() const { return work_; }

    // Commits a typed code into encode row r (1-based), as leaving its editor does.
    void commitEncodeCode(int row, const QString& text);
    // Sets the standard of encode row r as its editor does: the tone length follows.
    void setEncodeStandard(int row, int standard);

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showData();
    void saveSettings();
    void showInfoCode();
    void saveInfoCode(int n);
    void applyInfoOption(int option);
    void showToneTable(const QString& name);
    QString standardText(int set) const;
    int standardRow(const QString& text) const;

    Tone5Data work_;
    QLineEdit* selfId_ = nullptr;
    std::array<QComboBox*, T5ListCount> lists_{};
    std::array<QCheckBox*, 7> flags_{};
    QCheckBox* sideTone_ = nullptr;
    QPlainTextEdit* table_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QComboBox* infoNo_ = nullptr;
    QComboBox* infoOption_ = nullptr;
    QComboBox* infoResponse_ = nullptr;
    QLineEdit* infoDigits_ = nullptr;
    QLineEdit* infoName_ = nullptr;
    QGroupBox* infoFrame_ = nullptr;
    std::array<QLineEdit*, 2> ptt_{};
    std::array<QComboBox*, 2> pttSet_{};
    std::array<QComboBox*, 2> pttLen_{};
    QPushButton* userButton_ = nullptr;
    int curInfo_ = 0;
    bool loading_ = true;
};

class Frm5ToneDefTS : public SignalDialog {
    Q_OBJECT
public:
    Frm5ToneDefTS(const EditorContext& ctx, Tone5Data& work, QWidget* parent = nullptr);
    QLineEdit* toneBox(int i) const { return boxes_[std::size_t(i)]; }

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Tone5Data& work_;
    std::array<QLineEdit*, 16> boxes_{};
};

} // namespace velmo::signalling
