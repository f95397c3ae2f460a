/*
 * Builds the shell's small dialogs in code: band-mode choice, serial port, extended switches with
 * code page, program font, and the about box. Each dialog holds the shared AppState and writes the
 * user's choices back into it on OK. The port, code page and font are kept through writeMySetup
 * and the switches through SaveInitExt. A file that cannot be written brings the notSaved warning,
 * and the value still holds for this run. FrmModel also sets the band mode, makes a new codeplug
 * through MainWindow and rebuilds the tree, but only after a warning and the save offer have both
 * been accepted.
 */
#include "shell/Dialogs.h"
#include "model/Band.h"
#include "platform/CodePage.h"
#include "model/ui/PickerWidgets.h"
#include "shell/CoreBridge.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmo::shell {

namespace {
QPushButton* button(const QString& text, const char* name)
{
    // OK and Cancel are made with no text here; their dialogs call ui::SetOKCancelCaption
    // afterwards.
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}
// A setting kept for this run only: its file could not be written.
void notSaved(QWidget* parent, const QString& file) { ask(parent, QMessageBox::Warning, T(99312).arg(file), QMessageBox::Ok); }
} // namespace

// ------------------------------------------------------------------ FrmModel

std::vector<BandModeEntry> bandModeEntries(bool withMaintenance)
{
    // Each entry pairs a text key with a band mode, which is stored as the combo item's data, and
    // list order is display order. Mode 14 is added only when asked, between modes 13 and 16. A
    // normal list therefore has 12 entries and a maintenance list 13.
    std::vector<BandModeEntry> v = {
        {2310, 0}, {2311, 1}, {2312, 3}, {2313, 4}, {2314, 5}, {2315, 7}, {2316, 8}, {2317, 10}, {2318, 13},
    };
    if (withMaintenance) v.push_back({2319, 14});
    v.push_back({2320, 16});
    v.push_back({2321, 17});
    v.push_back({2322, 18});
    return v;
}

FrmModel::FrmModel(AppState& s, MainWindow* main) : QDialog(main), s_(s), main_(main)
{
    setObjectName(QStringLiteral("FrmModel"));
    setWindowTitle(T(2300));
    auto* form = new QFormLayout;
    model_ = new QComboBox;
    model_->setObjectName(QStringLiteral("Combo1_0"));
    combo1_ = new QComboBox;
    combo1_->setObjectName(QStringLiteral("Combo1_1"));
    form->addRow(T(2301), model_);
    form->addRow(T(2302), combo1_);
    text1_ = new QPlainTextEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setFixedHeight(90);
    form->addRow(QString(), text1_);
    code_ = new QLineEdit;
    code_->setObjectName(QStringLiteral("Text2"));
    code_->setEchoMode(QLineEdit::Password);
    QPushButton* confirm = button(T(2304), "cmdCommand1");
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_);
    codeRow->addWidget(confirm);
    form->addRow(T(2303), codeRow);
    QPushButton* ok = button({}, "CommandOK");
    QPushButton* cancel = button({}, "CommandCancel");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    ui::SetOKCancelCaption(this);
    SetFormFont(this, s_);
    main_->ShowHelpByForm(QStringLiteral("FrmModelInformation"));
    // fillLists runs before bandChanged is connected and blocks the combo's signals while it
    // refills. selectBandMode then sets chosen_ and the description explicitly.
    fillLists();
    connect(combo1_, &QComboBox::currentIndexChanged, this, &FrmModel::bandChanged);
    selectBandMode();
    connect(confirm, &QPushButton::clicked, this, &FrmModel::checkCode);
    connect(ok, &QPushButton::clicked, this, &FrmModel::onOk);
    connect(cancel, &QPushButton::clicked, this, &FrmModel::onCancel);
}

void FrmModel::fillLists()
{
    model_->clear();
    model_->addItem(QStringLiteral("RG-VELMO"));
    model_->setCurrentIndex(0);
    model_->setEnabled(false);
    // The mode-14 entry is offered when service mode was unlocked, or when the codeplug is already
    // in mode 14 so that it finds its own entry.
    maint_ = s_.ServiceModeOn || s_.ws->band.BandMode == 14;
    const QSignalBlocker block(combo1_);
    combo1_->clear();
    for (const auto& e : bandModeEntries(maint_)) combo1_->addItem(T(e.textKey), e.mode);
}

void FrmModel::selectBandMode()
{
    const int cur = s_.ws->band.BandMode;
    // A mode that is not offered, such as 2, shows the first entry (mode 0) in the combo. chosen_
    // is then set back to 2, so OK keeps mode 2, and the text describes mode 2.
    int pos = combo1_->findData(cur);
    combo1_->setCurrentIndex(pos < 0 ? 0 : pos);
    bandChanged(combo1_->currentIndex());
    chosen_ = cur;   // a mode that is not offered is kept until the user picks an entry
    text1_->setPlainText(GetShowBandStr(chosen_));
}

void FrmModel::bandChanged(int pos)
{
    // Index -1 means the combo was cleared; chosen_ becomes -1 and the description is emptied.
    chosen_ = pos >= 0 ? combo1_->itemData(pos).toInt() : -1;
    text1_->setPlainText(chosen_ >= 0 ? GetShowBandStr(chosen_) : QString());
}

QString FrmModel::bandText() const { return text1_->toPlainText(); }

void FrmModel::checkCode()
{
    // A wrong code does nothing and shows no message.
    if (code_->text() != s_.ServiceCode) return;
    ask(this, QMessageBox::NoIcon, T(99267), QMessageBox::Ok);
    s_.ServiceModeOn = true;
    // After unlocking, the list is refilled with the maintenance entry and left with nothing
    // selected. With chosen_ at -1, OK keeps the current mode unless the user picks an entry.
    fillLists();
    {
        const QSignalBlocker block(combo1_);
        combo1_->setCurrentIndex(-1);
    }
    chosen_ = -1;
    text1_->clear();
}

void FrmModel::onOk()
{
    // Cancel in the warning, or in the save offer that follows it, closes the dialog and
    // leaves the codeplug, the band mode, the tree and the grids as they were.
    if (ask(this, QMessageBox::Warning, T(99117), QMessageBox::Ok | QMessageBox::Cancel, T(99118)) != QMessageBox::Ok ||
        !main_->offerSave()) {
        reject();
        return;
    }
    // Nothing picked (right after the access code): the band mode stays as it is.
    const int mode = chosen_ >= 0 ? chosen_ : s_.ws->band.BandMode;
    // The band mode is set before NewFileData, so the new default codeplug is made for the chosen
    // mode, and the tree is rebuilt after it.
    SetBandMode(s_.ws->band, mode);
    main_->NewFileData();
    main_->LoadShowTree();
    accept();
}

void FrmModel::onCancel() { reject(); }

// ------------------------------------------------------------------ FrmComSet

FrmComSet::FrmComSet(AppState& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("FrmComSet"));
    setProperty("helpTag", QStringLiteral("FrmComSet"));   // its quick-help topic, shown by the follower
    setWindowTitle(T(1401));
    combo_ = new QComboBox;
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->setMinimumWidth(220);
    auto* label = new QLabel(T(1402));
    label->setObjectName(QStringLiteral("Label2"));
    QPushButton* ok = button({}, "CommandOK");
    QPushButton* cancel = button({}, "CommandCancel");
    ok->setDefault(true);
    auto* lay = new QGridLayout(this);
    lay->addWidget(label, 0, 0);
    lay->addWidget(combo_, 0, 1, 1, 2);
    lay->addWidget(ok, 1, 1);
    lay->addWidget(cancel, 1, 2);
    ui::SetOKCancelCaption(this);
    SetFormFont(this, s_);
    // The help topic is shown only when the parent is the main window.
    if (auto* m = qobject_cast<MainWindow*>(parent)) m->ShowHelpByForm(QStringLiteral("FrmComSet"));

    const QStringList ports = core::ListComPorts();
    combo_->addItems(ports);
    if (!ports.isEmpty()) {
        // The saved port is preselected when it is still listed, otherwise the first port is.
        // portID_ follows the selected port name from then on.
        const int i = combo_->findText(s_.comPort);
        combo_->setCurrentIndex(i < 0 ? 0 : i);
        portID_ = combo_->currentText();
    }
    connect(combo_, &QComboBox::currentIndexChanged, this,
            [this](int i) { portID_ = i >= 0 ? combo_->currentText() : QString(); });
    // Every 3000 ms the port list is read again, so ports plugged in or removed show up while the
    // dialog is open. Closing the dialog stops the timer.
    timer_ = new QTimer(this);
    timer_->setInterval(3000);
    connect(timer_, &QTimer::timeout, this, &FrmComSet::refresh);
    timer_->start();
    connect(ok, &QPushButton::clicked, this, &FrmComSet::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
}

void FrmComSet::refresh()
{
    const QStringList ports = core::ListComPorts();
    QStringList shown;
    for (int i = 0; i < combo_->count(); ++i) shown << combo_->itemText(i);
    // Unlike a count comparison, a port replaced by another is noticed as well.
    if (shown != ports) {
        const QSignalBlocker block(combo_);
        combo_->clear();
        combo_->addItems(ports);
    }
    // With no ports the selection and portID_ are both cleared.
    if (ports.isEmpty()) {
        portID_.clear();
        combo_->setCurrentIndex(-1);
        return;
    }
    // After a refill the previous port is reselected by name, or the first port if it is gone. For
    // example, with COM3 and COM5 listed and COM5 chosen, unplugging COM5 selects COM3. Signals
    // are blocked here, so portID_ is set explicitly afterwards.
    const int i = combo_->findText(portID_);
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(i < 0 ? 0 : i);
    }
    portID_ = combo_->currentText();
}

void FrmComSet::onOk()
{
    // With no port selected, comPort is cleared in memory only and nothing is written.
    if (combo_->currentIndex() >= 0) {
        s_.comPort = combo_->currentText();
        if (!writeMySetup(QStringLiteral("comPort"), s_.comPort)) notSaved(this, QStringLiteral("mysetup.ini"));
    } else {
        s_.comPort.clear();
    }
    accept();
}

// ------------------------------------------------------------------ FrmExtended

FrmExtended::FrmExtended(AppState& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("Frm_Extended"));
    setWindowTitle(T(29300));
    auto* lay = new QVBoxLayout(this);
    auto* label = new QLabel(T(12005));
    label->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(label);
    // The five boxes map to InitExt[0] .. InitExt[4], and a box starts checked when its value is
    // above 0.
    static const int keys[5] = {10504, 10506, 10507, 10508, 10509};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QCheckBox(T(keys[i]));
        c->setObjectName(QStringLiteral("CheckBox1_%1").arg(i));
        c->setChecked(s_.InitExt[i] > 0);
        checks_.push_back(c);
        lay->addWidget(c);
    }
    // The code page of the texts kept in files and sent to the radio.
    codePage_ = new QComboBox;
    codePage_->setObjectName(QStringLiteral("ComboCodePage"));
    // Data 0 means no fixed code page: on OK, 0 applies the language's default code page.
    codePage_->addItem(T(29311), 0);
    for (int cp : {936, 950, 932, 949, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874})
        codePage_->addItem(QStringLiteral("CP%1").arg(cp), cp);
    // A stored code page that is not listed makes findData return -1, and std::max turns that into
    // the data-0 entry.
    codePage_->setCurrentIndex(std::max(0, codePage_->findData(s_.CodePage)));
    auto* cpRow = new QFormLayout;
    cpRow->addRow(T(29310), codePage_);
    lay->addLayout(cpRow);
    QPushButton* ok = button({}, "CommandOK");
    QPushButton* cancel = button({}, "CommandCancel");
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancel);
    lay->addLayout(b);
    ui::SetOKCancelCaption(this);
    SetFormFont(this, s_);
    connect(ok, &QPushButton::clicked, this, &FrmExtended::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmExtended::onOk()
{
    // Each switch is written as 1 or 0, so an earlier value of 2 becomes 1.
    for (int i = 0; i < 5; ++i) s_.InitExt[i] = checks_[i]->isChecked() ? 1 : 0;
    if (!SaveInitExt(s_)) notSaved(this, QStringLiteral("Init.EXT"));   // the values hold for this run
    const int cp = codePage_->currentData().toInt();
    // The code page is written and applied only when it changed.
    if (cp != s_.CodePage) {
        s_.CodePage = cp;
        if (!writeMySetup(QStringLiteral("CodePage"), QString::number(cp))) notSaved(this, QStringLiteral("mysetup.ini"));
        codepage::setSystemCodePage(cp > 0 ? cp : codepage::defaultCodePageForLanguage(s_.SysLCIDText));
    }
    accept();
}

// ------------------------------------------------------------------ FrmFont

FrmFont::FrmFont(AppState& s, QWidget* parent) : QDialog(parent), s_(s)
{
    setObjectName(QStringLiteral("Frm_Font"));
    setWindowTitle(T(29020));
    auto* lay = new QVBoxLayout(this);
    auto* prompt = new QLabel(T(29021));
    lay->addWidget(prompt);
    // No font chosen yet: the box shows the one in use.
    edit_ = new QLineEdit(s_.Soft_Font.isEmpty() ? QFontInfo(QApplication::font()).family() : s_.Soft_Font);
    edit_->setObjectName(QStringLiteral("Text1"));
    edit_->setAccessibleName(prompt->text());
    prompt->setBuddy(edit_);
    list_ = new QListWidget;
    // Families are sorted case-insensitively to match the case-insensitive search in selectTyped.
    QStringList fams = QFontDatabase::families();
    fams.sort(Qt::CaseInsensitive);
    list_->addItems(fams);
    lay->addWidget(edit_);
    lay->addWidget(list_);
    auto* ok = button(T(90000), "CommandOK");
    auto* cancel = button(T(90001), "CommandCancel");
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancel);
    lay->addLayout(b);
    selectTyped(edit_->text());
    connect(edit_, &QLineEdit::textEdited, this, &FrmFont::selectTyped);
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        // A list selection is copied into the box only while the box lacks focus, so the selection
        // that selectTyped makes while the user types does not overwrite what they typed.
        if (!edit_->hasFocus()) edit_->setText(t);
    });
    connect(ok, &QPushButton::clicked, this, &FrmFont::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmFont::selectTyped(const QString& text)
{
    // Only a whole name matches, ignoring case. No match sets row -1 and clears the selection.
    // When names differ only by case, the last one wins.
    int hit = -1;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) hit = i;   // the last match
    list_->setCurrentRow(hit);
}

void FrmFont::onOk()
{
    // Keeping the font in use chooses nothing.
    const bool kept = s_.Soft_Font.isEmpty() && list_->currentItem()
                      && list_->currentItem()->text() == QFontInfo(QApplication::font()).family();
    // With nothing selected the dialog is still accepted, but no font is chosen.
    if (QListWidgetItem* it = list_->currentItem(); it && list_->currentRow() >= 0 && !kept) {
        s_.Soft_Font = it->text();
        if (!writeMySetup(QStringLiteral("Soft_Font"), s_.Soft_Font)) notSaved(this, QStringLiteral("mysetup.ini"));
        changed_ = true;
    }
    accept();
}

// ------------------------------------------------------------------ FrmAbout

FrmAbout::FrmAbout(const AppState& s, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(T(5052));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromLatin1(AppTitle));
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    // The title is drawn 4 points larger than the label's font, in bold.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    auto* version = new QLabel(T(2200) + QLatin1Char(' ') + versionText());
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* desc = new QLabel(T(2101));
    desc->setObjectName(QStringLiteral("lblDescription"));
    desc->setWordWrap(true);
    auto* disc = new QLabel(T(2100));
    disc->setObjectName(QStringLiteral("lblDisclaimer"));
    disc->setWordWrap(true);
    auto* ok = button(T(101), "cmdOK");
    ok->setDefault(true);
    lay->addWidget(title);
    lay->addWidget(version);
    lay->addWidget(desc);
    lay->addWidget(disc);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    lay->addLayout(b);
    SetFormFont(this, s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace velmo::shell
