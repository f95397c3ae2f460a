#pragma once
// The record editors of the FM broadcast channels (Frm_X_FM), the air-band AM channels
// (Frm_X_AM) and the roaming channels (Frm_X_WanderCH). Their rules are the core functions
// of model/RecordEdits; the dialogs only move values to and from them.
#include "editors/SmallEditors.h"
#include "model/RecordEdits.h"

namespace velmo::editors {

// The FM and AM editors differ only in the list, the band and the AM name box.
class BroadcastEditor : public FormEditor {
    Q_OBJECT
public:
    QLineEdit* freqBox() const { return freq_; }     // Text1(0)
    QComboBox* scanCombo() const { return scan_; }   // Combo1(0)
    QLineEdit* nameBox() const { return name_; }     // Text1(1), AM only (nullptr for FM)

protected:
    BroadcastEditor(const EditorContext& ctx, int listKind, QWidget* parent);
    void setFormTexts() override;
    void fillChoiceLists() override;
    void showRecord() override;
    void afterLoad() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* freq_ = nullptr;
    QComboBox* scan_ = nullptr;
    QLineEdit* name_ = nullptr;
    bool freqEdited_ = false, scanEdited_ = false, nameEdited_ = false;
};

class FrmXFM : public BroadcastEditor {
    Q_OBJECT
public:
    FrmXFM(const EditorContext& ctx, QWidget* parent = nullptr);
};

class FrmXAM : public BroadcastEditor {
    Q_OBJECT
public:
    FrmXAM(const EditorContext& ctx, QWidget* parent = nullptr);
};

class FrmXWanderCH : public FormEditor {
    Q_OBJECT
public:
    FrmXWanderCH(const EditorContext& ctx, QWidget* parent = nullptr);
    QComboBox* copyCombo() const { return copy_; }   // ComboBox1(2)
    QLineEdit* rxBox() const { return rx_; }         // TextBox1(0)
    QLineEdit* txBox() const { return tx_; }         // TextBox1(1)
    QLineEdit* nameBox() const { return name_; }     // TextBox1(2)
    QComboBox* ccCombo() const { return cc_; }       // ComboBox1(0)
    QComboBox* slotCombo() const { return slot_; }   // ComboBox1(1)

protected:
    void setFormTexts() override;
    void fillChoiceLists() override;
    void showRecord() override;
    bool saveRecord() override;

private:
    void copyChosen(int item);
    RoamingBoxes boxes() const;
    QComboBox* copy_ = nullptr;
    QLineEdit* rx_ = nullptr;
    QLineEdit* tx_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* cc_ = nullptr;
    QComboBox* slot_ = nullptr;
    bool rxEdited_ = false, txEdited_ = false, nameEdited_ = false, ccEdited_ = false, slotEdited_ = false;
};

} // namespace velmo::editors
