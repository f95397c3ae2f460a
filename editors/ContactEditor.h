#pragma once
// The editor of talk groups and of the digital contact database (Frm_X_Contact). Its
// rules are the core functions of model/ContactEdit; the dialog mirrors a ContactForm in
// its controls.
#include "editors/RecordEditor.h"
#include "model/ContactEdit.h"

class QComboBox;
class QGridLayout;
class QLabel;

namespace velmo::editors {

class FrmXContact : public RecordEditor {
    Q_OBJECT
public:
    // listKind: ListTalkGroup or ListDigitalContact.
    FrmXContact(const EditorContext& ctx, int listKind, QWidget* parent = nullptr);

    QLineEdit* idBox() const { return boxes_[0]; }                 // TextBox1(0)
    QLineEdit* textBox(int i) const { return boxes_[std::size_t(i)]; }   // TextBox1(i), 1 name .. 6 remarks
    QComboBox* ringChoice() const { return ring_; }                // ComboBox1(0)
    QComboBox* callTypeChoice() const { return callType_; }        // ComboBox1(1)
    ContactTarget target() const { return target_; }

protected:
    void setFormTexts() override;
    void fillChoiceLists() override;
    void showRecord() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void addRow(QGridLayout* grid, QLabel* label, QWidget* control);
    void push();   // the form into the controls
    static void showChoice(QComboBox* c, int value, QStringList rows);

    ContactTarget target_;
    ContactForm form_;
    std::array<QLineEdit*, 7> boxes_{};
    std::array<QLabel*, 7> boxLabels_{};
    QComboBox* ring_ = nullptr;
    QComboBox* callType_ = nullptr;
    std::array<QLabel*, 2> choiceLabels_{};
};

} // namespace velmo::editors
