#pragma once
// The record editors of the lists whose entries hold other entries: zones (Frm_X_Zone),
// scan lists (Frm_X_Scan), roaming zones (Frm_X_RomaZone) and receive group call lists
// (Frm_X_GCall). Members are chosen with the member-list picker; the load and save rules
// are the core functions of model/MemberEdits.
#include "editors/MemberPicker.h"
#include "editors/RecordEditor.h"
#include "model/MemberEdits.h"
#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace velmo::editors {

// A name row, the picker and the editor's own rows in a scrolled frame above the buttons.
class MemberEditor : public RecordEditor {
    Q_OBJECT
public:
    MemberEditor(const EditorContext& ctx, int listKind, const PickerSetup& setup, QWidget* parent);
    QLineEdit* nameBox() const { return name_; }
    MemberPicker* picker() const { return picker_; }

protected:
    // A label and control row below the picker, at a row and column pair of the grid.
    QLabel* addRow(QWidget* control, const QString& objectName, int row, int column = 0);
    void setRowText(QLabel* label, int key);
    // Lays out what was added, sets the tab order and fits the dialog.
    void finish();
    // The name box's default when it is entered empty.
    virtual QString defaultName() const = 0;
    bool eventFilter(QObject* o, QEvent* e) override;

    QLabel* nameLabel_ = nullptr;
    QLineEdit* name_ = nullptr;
    MemberPicker* picker_ = nullptr;
    QWidget* frame_ = nullptr;        // the picker and the rows under it (Frame1)
    QGridLayout* rows_ = nullptr;     // rows under the picker
    QScrollArea* scroll_ = nullptr;
    QList<QWidget*> tabChain_;        // controls after the picker, in layout order
};

class FrmXZone : public MemberEditor {
    Q_OBJECT
public:
    FrmXZone(const EditorContext& ctx, QWidget* parent = nullptr);
    QComboBox* aCombo() const { return a_; }   // ComboBox1(1)
    QComboBox* bCombo() const { return b_; }   // ComboBox1(2)

protected:
    void setFormTexts() override;
    void showRecord() override;
    bool saveRecord() override;
    QString defaultName() const override;

private:
    void refreshAB();
    QComboBox* a_ = nullptr;
    QComboBox* b_ = nullptr;
    QLabel* aLabel_ = nullptr;
    QLabel* bLabel_ = nullptr;
};

class FrmXScan : public MemberEditor {
    Q_OBJECT
public:
    FrmXScan(const EditorContext& ctx, QWidget* parent = nullptr);
    // ComboBox1(1) .. ComboBox1(8): mode, priority 1 and 2, revert, look-back A and B,
    // dropout delay, dwell time.
    QComboBox* combo(int i) const { return combos_[std::size_t(i - 1)]; }
    QWidget* optionFrame() const { return frame_; }   // Frame1: lists and options

protected:
    void setFormTexts() override;
    void showRecord() override;
    bool saveRecord() override;
    QString defaultName() const override;

private:
    void pull();   // the controls into the state
    void push();   // the state's options into the controls
    ScanEdit e_;
    bool loading_ = false;
    std::array<QComboBox*, 8> combos_{};
    std::array<QLabel*, 8> labels_{};
};

class FrmXRomaZone : public MemberEditor {
    Q_OBJECT
public:
    FrmXRomaZone(const EditorContext& ctx, QWidget* parent = nullptr);

protected:
    void setFormTexts() override;
    void showRecord() override;
    bool saveRecord() override;
    QString defaultName() const override;
};

class FrmXGCall : public MemberEditor {
    Q_OBJECT
public:
    FrmXGCall(const EditorContext& ctx, QWidget* parent = nullptr);
    bool closesOnLoad() const { return closeOnLoad_; }

protected:
    void setFormTexts() override;
    void showRecord() override;
    void afterLoad() override;
    bool saveRecord() override;
    QString defaultName() const override;

private:
    GCallData work_;
    QStringList loadErrors_;
    bool closeOnLoad_ = false;
};

} // namespace velmo::editors
