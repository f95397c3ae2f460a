/*
 * Builds the alarm settings dialog from three tables of controls (analog alarm, digital alarm,
 * work alone) and edits a copy of the codeplug's alarm record taken when the dialog opens. The
 * constructor lays out each table as a labelled grid, fills the channel and ID lists and shows the
 * stored values. Only then does it connect the signals that rebuild the ID list, enable or disable
 * dependent lists and note a chosen call type. Lists are reached by their designer name through
 * combos_. commit reads the controls back into a fresh copy of the loaded record and writes that
 * record to the codeplug whole.
 */
#include "signalling/AlarmDialog.h"
#include "model/FreqCodec.h"
#include "model/Lookups.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo::signalling {

namespace {

// Rows "from" through "to" with the suffix appended, e.g. numbers(1, 3, "s") gives "1s", "2s",
// "3s"; the list is empty when from > to.
QStringList numbers(int from, int to, const QString& suffix = {})
{
    QStringList r;
    for (int v = from; v <= to; ++v) r << QString::number(v) + suffix;
    return r;
}

// One translated row per language key, kept in the order given, so a row's index is the key's
// position in the list.
QStringList texts(std::initializer_list<int> keys)
{
    QStringList r;
    for (int k : keys) r << lang::other(k);
    return r;
}

} // namespace

FrmAlert::FrmAlert(const EditorContext& ctx, QWidget* parent)
    : SignalDialog(ctx, QStringLiteral("FrmAlarmSetting"), parent)
{
    setObjectName(QStringLiteral("FrmAlert"));
    setWindowTitle(lang::other(2600));
    const Codeplug& cp = ctx_.ws->cur;
    // The working copy: nothing in the codeplug changes until commit writes it back.
    work_ = cp.RadioSettings.Alarm;

    // One row of a frame: the designer object name, the language key of its label, the help tag
    // and the list rows; a control with no rows is filled later or is the ID text box.
    struct Control {
        const char* name;
        int label;
        const char* tag;
        QStringList rows;
    };
    // Row 0 is a translated text and rows 1..255 carry the numbers, so the row index equals the
    // cycle count.
    const QStringList cycle = QStringList{lang::other(2636)} + numbers(1, 255);
    const std::vector<Control> analog = {
        {"ComboBox1_0", 2602, "EmergencyAlarm", texts({2630, 2631, 2632, 2633})},
        {"ComboBox1_1", 2603, "ENITypeSelected", QStringList{lang::other(2436), "DTMF", "5Tone"}},
        {"ComboBox1_2", 2604, "EmergencyID", {}},
        {"ComboBox1_3", 2605, "AlarmTimes", numbers(1, 255)},
        {"ComboBox1_4", 2606, "DurationOfTX", numbers(1, 255)},
        {"ComboBox1_5", 2607, "DurationOfRX", numbers(1, 255)},
        {"ComboBox1_6", 2608, "EmergencyENI", texts({2634, 2635})},
        {"ComboBox1_7", 2609, "EmergencyChannel", {}},
        {"ComboBox1_8", 2610, "EmergencyCycle", cycle},
    };
    const std::vector<Control> digital = {
        {"ComboBox2_0", 2602, "EmergencyAlarm", texts({2630, 2631, 30234, 30235})},
        {"ComboBox2_1", 2609, "EmergencyChannel", {}},
        {"ComboBox2_4", 20522, "AlarmTime", numbers(1, 255)},
        {"ComboBox2_5", 20523, "DurationOfTX", numbers(1, 255)},
        {"ComboBox2_6", 20524, "DurationOfRX", numbers(1, 255)},
        {"ComboBox2_7", 20525, "EmergencyENI", texts({2634, 2635})},
        {"ComboBox2_8", 20526, "EmergencyCycle", cycle},
        {"Text1_0", 20510, "TG/DMRID", {}},
        {"ComboBox2_3", 20521, "CallType", texts({20550, 20551, 20552})},
    };
    const std::vector<Control> alone = {
        {"ComboBox3_0", 30220, "ResponseTime", numbers(1, 256, lang::other(30230))},
        {"ComboBox3_1", 30221, "WarningTime", numbers(1, 256, lang::other(30231))},
        {"ComboBox3_2", 30222, "Response", texts({30232, 30233})},
    };

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto frame = [&](int caption, const char* tag, const std::vector<Control>& controls) {
        auto* box = new QGroupBox(lang::other(caption));
        box->setProperty("velmoHelpTag", QString::fromLatin1(tag));
        auto* g = new QGridLayout(box);
        int r = 0;
        for (const Control& c : controls) {
            QWidget* w = nullptr;
            const QString name = QString::fromLatin1(c.name);
            // Text1_0 is the only control in the tables that is a text box, so id_ is set exactly
            // once; every other name becomes a list registered in combos_ for combo().
            if (name == QLatin1String("Text1_0")) {
                id_ = new QLineEdit;
                id_->setObjectName(name);
                setupTextBox(id_, KeyFilter::Digits, 8);
                id_->installEventFilter(this);
                w = id_;
            } else {
                QComboBox* cb = pickList(name, c.rows);
                combos_[name] = cb;
                w = cb;
            }
            setHelpTag(w, QString::fromLatin1(c.tag));
            g->addWidget(labelFor(w, lang::other(c.label)), r, 0);
            g->addWidget(w, r, 1);
            chainTab(w);
            ++r;
        }
        return std::pair{box, g};
    };
    auto [fa, ga] = frame(30200, "AnalogAlarm", analog);
    auto [fd, gd] = frame(30201, "DigitalAlarm", digital);
    receive_ = new QCheckBox(lang::other(30250));
    receive_->setObjectName(QStringLiteral("CheckBox2"));
    receive_->setAccessibleName(receive_->text());
    setHelpTag(receive_, QStringLiteral("ReceiveAlarm"));
    // The receive box goes into a new row under the digital controls, in the same column as the
    // lists.
    gd->addWidget(receive_, gd->rowCount(), 1);
    chainTab(receive_);
    auto [fw, gw] = frame(30202, "WorkAlone", alone);
    Q_UNUSED(ga);
    Q_UNUSED(gw);
    columns->addWidget(fa);
    columns->addWidget(fd);
    auto* right = new QVBoxLayout;
    right->addWidget(fw);
    right->addStretch(1);
    columns->addLayout(right);
    top->addLayout(columns);
    top->addLayout(buttonRow());
    chainTab(okButton());
    chainTab(cancelButton());

    // The channel lists: used channels of the list's kind, by name with the number beside.
    ComboModel ana, digi;
    ShowCBL_CH(ana, cp, 0, QString(), false);
    // Channels are shown with their index plus one, e.g. stored index 3 is selected as value 4;
    // commit subtracts the one again.
    SetComboByTextValue(ana, GetCHName(cp, work_.AnaChan, QString()), work_.AnaChan + 1);
    ui::toWidget(ana, combo(QStringLiteral("ComboBox1_7")));
    ShowCBL_CH(digi, cp, 1, QString(), false);
    SetComboByTextValue(digi, GetCHName(cp, work_.DigiChan, QString()), work_.DigiChan + 1);
    ui::toWidget(digi, combo(QStringLiteral("ComboBox2_1")));

    for (const AlarmChoice& c : AlarmChoices())
        combo(QString::fromLatin1(c.control))->setCurrentIndex(AlarmChoiceRow(work_, c));
    const Integer ct = work_.AlarmContact.Call_Type;
    // A stored call type outside 0..2 is shown as row 0.
    combo(QStringLiteral("ComboBox2_3"))->setCurrentIndex(ct >= 0 && ct <= 2 ? ct : 0);
    id_->setText(QString::number(work_.AlarmContact.Code));
    receive_->setChecked(work_.DigiAlarmRevEn > 0);
    // Runs after the stored rows are shown because it reads ComboBox1_1's current row to pick
    // which ID rows to list.
    rebuildIdList();
    applyRules();
    // The signals are connected below this point, so the setCurrentIndex calls above fire none of
    // the handlers; the flag is therefore taken from the loaded row here.
    ringCleared_ = combo(QStringLiteral("ComboBox2_3"))->currentIndex() > 0;

    connect(combo(QStringLiteral("ComboBox1_1")), &QComboBox::currentIndexChanged, this, [this] { rebuildIdList(); });
    for (const char* n : {"ComboBox1_0", "ComboBox1_6", "ComboBox2_7"})
        connect(combo(QString::fromLatin1(n)), &QComboBox::currentIndexChanged, this, [this] { applyRules(); });
    connect(combo(QStringLiteral("ComboBox2_3")), &QComboBox::currentIndexChanged, this, [this](int row) {
        // Once set, the flag stays set for the life of the dialog, even if row 0 is picked again;
        // commit passes it to FinishAlarm.
        if (row > 0) ringCleared_ = true;
    });
    if (ctx_.applyFont) ctx_.applyFont(this);
}

// Gives nullptr for a name not in the tables; the callers in this file dereference the result
// directly, so they only pass table names.
QComboBox* FrmAlert::combo(const QString& name) const
{
    const auto it = combos_.find(name);
    return it == combos_.end() ? nullptr : it->second;
}

void FrmAlert::rebuildIdList()
{
    QComboBox* ids = combo(QStringLiteral("ComboBox1_2"));
    // The ID rows depend on the codeplug and the selected row of ComboBox1_1.
    const QStringList rows = AlarmIdRows(ctx_.ws->cur, combo(QStringLiteral("ComboBox1_1"))->currentIndex());
    ids->clear();
    ids->addItems(rows);
    // Reselects the ID loaded with the dialog, not the one chosen before, whenever the list is
    // rebuilt.
    ids->setCurrentIndex(AlarmIdRow(rows, work_.Tone_ID));
}

void FrmAlert::applyRules()
{
    // ComboBox1_3 is enabled only while ComboBox1_0 is on row 0, and the four lists below only
    // while it is not.
    const bool kindOff = combo(QStringLiteral("ComboBox1_0"))->currentIndex() == 0;
    combo(QStringLiteral("ComboBox1_3"))->setEnabled(kindOff);
    for (const char* n : {"ComboBox1_1", "ComboBox1_2", "ComboBox1_4", "ComboBox1_5"})
        combo(QString::fromLatin1(n))->setEnabled(!kindOff);
    // Each channel list is enabled only while its neighbouring list (ComboBox1_6 or ComboBox2_7)
    // is on row 0.
    combo(QStringLiteral("ComboBox1_7"))->setEnabled(combo(QStringLiteral("ComboBox1_6"))->currentIndex() == 0);
    combo(QStringLiteral("ComboBox2_1"))->setEnabled(combo(QStringLiteral("ComboBox2_7"))->currentIndex() == 0);
}

bool FrmAlert::eventFilter(QObject* o, QEvent* e)
{
    // The call target takes an ID of 0..16777215; any other text goes back to the stored ID.
    if (o == id_ && e->type() == QEvent::FocusOut && !AlarmTargetId(id_->text()))
        id_->setText(QString::number(work_.AlarmContact.Code));
    return SignalDialog::eventFilter(o, e);
}

void FrmAlert::commit()
{
    // loaded stays as opened so the store rules can compare each choice with its original value.
    const AlarmData loaded = work_;
    AlarmData a = work_;
    for (const AlarmChoice& c : AlarmChoices())
        StoreAlarmChoice(a, loaded, c, combo(QString::fromLatin1(c.control))->currentIndex());
    QComboBox* ids = combo(QStringLiteral("ComboBox1_2"));
    // The ID rows hold the ID plus one, e.g. row text "5" stores Tone_ID 4; with no row selected
    // the ID becomes 0.
    a.Tone_ID = Integer(ids->currentIndex() >= 0 ? ids->currentText().toInt() - 1 : 0);
    a.AnaChan = Integer(GetComboSelValue(ui::comboModel(combo(QStringLiteral("ComboBox1_7"))), 1) - 1);
    a.DigiChan = Integer(GetComboSelValue(ui::comboModel(combo(QStringLiteral("ComboBox2_1"))), 1) - 1);
    // An ID text that AlarmTargetId rejects leaves the loaded code in place.
    if (const std::optional<Long> id = AlarmTargetId(id_->text())) a.AlarmContact.Code = *id;
    const int callType = combo(QStringLiteral("ComboBox2_3"))->currentIndex();
    const Integer ct = loaded.AlarmContact.Call_Type;
    // The call type is written only when the row differs from what was shown, so a stored value of
    // 7 (shown as row 0) survives unless another row is picked.
    if (callType != (ct >= 0 && ct <= 2 ? ct : 0)) a.AlarmContact.Call_Type = Integer(callType);
    a.DigiAlarmRevEn = receive_->isChecked() ? 1 : 0;
    FinishAlarm(a, loaded, ringCleared_);
    ctx_.ws->cur.RadioSettings.Alarm = a;
    accept();
}

} // namespace velmo::signalling
