#pragma once
// The talker-alias settings dialog: three pick-only lists over TalkAliasData; OK writes
// the five talker-alias fields, Cancel nothing.
#include "model/TalkAliasSettings.h"
#include "signalling/SignalDialog.h"

class QComboBox;

namespace velmo::settings {

using editors::EditorContext;

class FrmTxAlias : public signalling::SignalDialog {
    Q_OBJECT
public:
    explicit FrmTxAlias(const EditorContext& ctx, QWidget* parent = nullptr);
    // ComboBox1(0), (2) and (3): send, display priority, data format.
    QComboBox* list(int index) const;

protected:
    void commit() override;

private:
    TalkAliasForm form_;
    QComboBox* lists_[4] = {};
};

} // namespace velmo::settings
