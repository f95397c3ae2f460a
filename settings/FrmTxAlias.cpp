/*
 * Builds the talker-alias dialog. The constructor loads the current talker-alias settings into
 * form_, then makes one pick-only list for each of three rows. Each list is preselected from form_
 * and filed in lists_ under its row's index. The tab order then runs through the lists to OK and
 * Cancel. commit() reads the three chosen positions back into form_, stores form_ into the
 * workspace's current settings and closes the dialog as accepted.
 */
#include "settings/FrmTxAlias.h"
#include "platform/Lang.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::settings {

FrmTxAlias::FrmTxAlias(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FRMTalkAlias"), parent)
{
    setObjectName(QStringLiteral("Frm_TxAlias"));
    setWindowTitle(lang::other(30700));
    form_ = LoadTalkAlias(ctx_.ws->cur.TalkAlias);

    struct Row {
        int index;
        int label;
        const char* tag;
        int value;
    };
    // Each row's index does three jobs: it is the object-name suffix, it picks the choices from
    // TalkAliasRows, and it is the slot in lists_. No row uses 1, so slot 1 stays null.
    const Row rows[] = {
        {0, 30720, "SendTalkerAlias", form_.sendRow},
        {2, 30722, "AliasDisplayPriority", form_.displayRow},
        {3, 30723, "AliasDataFormat", form_.formatRow},
    };
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QWidget* prev = nullptr;
    int r = 0;
    for (const Row& row : rows) {
        QComboBox* c = pickList(QStringLiteral("ComboBox1_%1").arg(row.index), TalkAliasRows(row.index));
        c->setCurrentIndex(row.value);
        c->setMinimumWidth(160);
        setHelpTag(c, QString::fromLatin1(row.tag));
        grid->addWidget(labelFor(c, lang::other(row.label)), r, 0);
        grid->addWidget(c, r, 1);
        lists_[row.index] = c;
        ++r;
    }
    top->addLayout(grid);
    top->addLayout(buttonRow());
    // The tab chain follows row order; prev is null only on the first pass and ends on the last
    // list, which then leads to OK.
    for (const Row& row : rows) {
        if (prev) setTabOrder(prev, lists_[row.index]);
        prev = lists_[row.index];
    }
    setTabOrder(prev, okButton());
    setTabOrder(okButton(), cancelButton());
}

// Any index outside 0 to 3 gives null, and so does the unfilled slot 1.
QComboBox* FrmTxAlias::list(int index) const { return index >= 0 && index < 4 ? lists_[index] : nullptr; }

void FrmTxAlias::commit()
{
    form_.sendRow = lists_[0]->currentIndex();
    form_.displayRow = lists_[2]->currentIndex();
    form_.formatRow = lists_[3]->currentIndex();
    StoreTalkAlias(ctx_.ws->cur.TalkAlias, form_);
    accept();
}

} // namespace velmo::settings
