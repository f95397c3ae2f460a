#pragma once
// The channel editor (Frm_X_CH): one channel, a VFO, or the default channel. Every
// control writes its field of the working copy when the user changes it; the rules
// behind the controls are the core functions of model/ChannelEdit.
#include "editors/RecordEditor.h"
#include "model/ChannelEdit.h"
#include "model/ContactPicker.h"
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace velmo::editors {

class FrmXCH : public RecordEditor {
    Q_OBJECT
public:
    FrmXCH(const EditorContext& ctx, QWidget* parent = nullptr);

    const CHData& working() const { return edit_; }
    // Controls by their designer names and indices.
    QComboBox* combo(int i) const;          // ComboBox1(i)
    QComboBox* codeCombo(int i) const;      // ComboBox3(i), 0-3
    QCheckBox* check(int i) const;          // CheckBox1(i)
    QLabel* comboLabel(int i) const;        // Label5(i)
    QLineEdit* freqBox(int i) const { return text1_[i]; }   // Text1(i)
    QLineEdit* customToneBox() const { return text2_; }     // Text2
    QLineEdit* nameBox() const { return text3_; }           // Text3
    QPushButton* contactButton() const { return contact_; }
    QWidget* settingsFrame() const { return frame1_; }

protected:
    QString captionText() const override;
    void setFormTexts() override;
    void fillChoiceLists() override;
    void showRecord() override;
    void afterLoad() override;
    void normaliseBoxes() override;
    bool saveRecord() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    QWidget* control(int id) const;
    Codeplug& cp() const { return ctx_.ws->cur; }
    bool defaultMode() const { return ctx_.defaultChannelMode; }
    int pos(int i) const;
    void showPos(QComboBox* c, int value);
    void showText(QComboBox* c, const QString& text);
    void comboChanged(int i);
    void codeChanged(int i);
    void checkChanged(int i);
    void applyType(int type, bool resets);
    void fillTxPermitList(int type);
    void showToneCombos();
    void applySignalIDs(int signal);
    void applyAprsReport();
    void fillSquelchModeList();
    void checkFreqBoxes();
    void checkCustomTone();
    void chooseContact();
    void showContact(const ContactChoice& c);

    CHData edit_;
    bool loading_ = false;
    bool listsFilled_ = false;
    FreqEdits freqEdits_;
    bool toneEdited_ = false;
    std::vector<int> squelchRows_;   // full-list rows the squelch combo offers
    int squelchSource_ = 0;          // the full-list row last chosen
    QStringList squelchTexts_;       // the full squelch list (five rows)
    QStringList aesTexts_;           // "off", then every AES key number in list order
    QStringList tone5Texts_;         // "1" .. "100", then the none row
    ContactChoice contactChoice_;

    std::map<int, QComboBox*> combos_;
    std::map<int, QLabel*> labels_;
    std::map<int, QCheckBox*> checks_;
    QComboBox* codes_[4] = {};
    QLineEdit* text1_[3] = {};
    QLabel* label1_[3] = {};
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QPushButton* contact_ = nullptr;
    QWidget* frame1_ = nullptr;
    QGroupBox* digital_ = nullptr;
    QGroupBox* analog_ = nullptr;
};

} // namespace velmo::editors
