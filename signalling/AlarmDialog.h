#pragma once
// The alarm settings dialog: analog alarm, digital alarm and work alone on a working copy
// of the alarm record; OK copies it back whole.
#include "model/Signalling.h"
#include "signalling/SignalDialog.h"
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmo::signalling {

class FrmAlert : public SignalDialog {
    Q_OBJECT
public:
    explicit FrmAlert(const EditorContext& ctx, QWidget* parent = nullptr);

    // By designer name: "ComboBox1_0" .. "ComboBox3_2".
    QComboBox* combo(const QString& name) const;
    QLineEdit* idBox() const { return id_; }
    QCheckBox* receiveBox() const { return receive_; }

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void rebuildIdList();
    void applyRules();

    AlarmData work_;
    std::map<QString, QComboBox*> combos_;
    QLineEdit* id_ = nullptr;
    QCheckBox* receive_ = nullptr;
    bool ringCleared_ = false;
};

} // namespace velmo::signalling
