#pragma once
// The record editors of the short lists: radio IDs (Frm_X_Person), the analog
// address book (Frm_X_CB), basic encryption codes (Frm_X_EMG_Code1),
// text messages (Frm_X_SMS), AES keys (Frm_X_EMG_Code) and auto-repeater offsets (Frm_X_AutoRepFreq). Their rules are the
// core functions of model/RecordEdits; the dialogs only move values to and from them.
#include "editors/RecordEditor.h"
#include "model/Records.h"

class QComboBox;
class QLabel;
class QGridLayout;
class QPlainTextEdit;

namespace velmo::editors {

// Label and box rows above the button row; the label is the box's buddy and names it.
class FormEditor : public RecordEditor {
    Q_OBJECT
public:
    FormEditor(const EditorContext& ctx, int listKind, QWidget* parent);

protected:
    QLabel* addRow(QWidget* control, const char* objectName);
    // Label texts from the language file (section "OTHER"), one key per row in order;
    // each control is named by its label.
    void setLabelTexts(std::initializer_list<int> keys);
    void finishLayout();

private:
    QGridLayout* grid_ = nullptr;
    std::vector<std::pair<QLabel*, QWidget*>> rows_;
};

class FrmXPerson : public FormEditor {
    Q_OBJECT
public:
    FrmXPerson(const EditorContext& ctx, QWidget* parent = nullptr);
    QLineEdit* idBox() const { return id_; }     // Text1(0)
    QLineEdit* nameBox() const { return name_; } // Text1(1)

protected:
    void setFormTexts() override;
    void showRecord() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
};

class FrmXCB : public FormEditor {
    Q_OBJECT
public:
    FrmXCB(const EditorContext& ctx, QWidget* parent = nullptr);
    QLineEdit* numberBox() const { return number_; }   // Text1(0)
    QLineEdit* nameBox() const { return name_; }       // Text1(1)

protected:
    void setFormTexts() override;
    void showRecord() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
};

class FrmXEmgCode1 : public FormEditor {
    Q_OBJECT
public:
    FrmXEmgCode1(const EditorContext& ctx, QWidget* parent = nullptr);
    QLineEdit* codeBox() const { return code_; }   // Text1(0)

protected:
    void setFormTexts() override;
    void showRecord() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    EMG_CodeData edit_;
    bool edited_ = false;
    QLineEdit* code_ = nullptr;
};

class FrmXSMS : public FormEditor {
    Q_OBJECT
public:
    FrmXSMS(const EditorContext& ctx, QWidget* parent = nullptr);
    QPlainTextEdit* textBox() const { return text_; }   // Text1(1)

protected:
    void setFormTexts() override;
    void showRecord() override;
    bool saveRecord() override;

private:
    void textChanged();
    SMSData edit_;
    bool loading_ = false;
    bool edited_ = false;
    QPlainTextEdit* text_ = nullptr;
};

class FrmXEmgCode32 : public FormEditor {
    Q_OBJECT
public:
    FrmXEmgCode32(const EditorContext& ctx, QWidget* parent = nullptr);
    QComboBox* numberCombo() const { return number_; }   // ComboBox1
    QLineEdit* keyBox() const { return key_; }           // txtText1(0)

protected:
    void setFormTexts() override;
    void fillChoiceLists() override;
    void showRecord() override;
    bool saveRecord() override;

private:
    void numberChosen(int index);
    EMG_Code32Data edit_;
    bool keyEdited_ = false;
    QComboBox* number_ = nullptr;
    QLineEdit* key_ = nullptr;
};

class FrmXAutoRepFreq : public FormEditor {
    Q_OBJECT
public:
    FrmXAutoRepFreq(const EditorContext& ctx, QWidget* parent = nullptr);
    QLineEdit* offsetBox() const { return offset_; }   // Text1(0)

protected:
    void setFormTexts() override;
    void showRecord() override;
    bool saveRecord() override;

private:
    bool edited_ = false;
    QLineEdit* offset_ = nullptr;
};

} // namespace velmo::editors
