// The optional-settings dialog through its real widgets, offscreen.
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "settings/FrmOpt.h"
#include "shell/Ui.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::settings;

namespace {

// Program folder for the suite: the data folder two levels above VELMO_TEST_DATA, where the
// language files are found.
const QString kData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// Fixture: one AppState shared by the whole suite and initialised once; each test restores only
// selected records from the pristine copy.
class OptionalDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        config = new QTemporaryDir;
        paths::setProgramDir(kData);
        paths::setConfigDir(config->path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        state = new shell::AppState;
        // InitAllData must succeed before the pristine copy is taken, or every restore would copy
        // an uninitialised codeplug.
        ASSERT_TRUE(InitAllData(*state->ws));
        pristine = new Codeplug(state->ws->cur);
    }
    static void TearDownTestSuite()
    {
        delete state;
        delete pristine;
        delete config;
        state = nullptr;
        pristine = nullptr;
    }
    void SetUp() override
    {
        // Only these six records, the InitExt flags and the band mode are reset; a test changing
        // any other part of the codeplug carries that change into later tests.
        Codeplug& cp = state->ws->cur;
        cp.RadioSettings = pristine->RadioSettings;
        cp.OptionalEx = pristine->OptionalEx;
        cp.ToneTip = pristine->ToneTip;
        cp.TalkAlias = pristine->TalkAlias;
        cp.GpsExampleText = pristine->GpsExampleText;
        cp.FMDadas = pristine->FMDadas;
        // Every model flag is set to 1 and band mode to 1, so all optional controls show unless a
        // test clears flags.
        state->InitExt.fill(1);
        state->ws->band.BandMode = 1;
        asked.clear();
        // Each message box text goes to asked and is answered Ok, so no box blocks the offscreen
        // run.
        shell::setAskHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
            asked << text;
            return QMessageBox::Ok;
        });
    }
    // Clears the hook so the next suite sees real message boxes.
    void TearDown() override { shell::setAskHook({}); }

    // Sends a synthetic FocusOut without moving real focus, so the dialog's leave-field handling
    // runs on that widget.
    static void focusOut(QWidget* w)
    {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(w, &e);
    }

    static inline shell::AppState* state = nullptr;
    static inline Codeplug* pristine = nullptr;
    static inline QTemporaryDir* config = nullptr;
    QStringList asked;
};

} // namespace

TEST_F(OptionalDialog, ListsAndMasterKeyList)
{
    FrmOpt d(*state);
    QComboBox* hold = d.findChild<QComboBox*>("ComboBox1(30)");
    ASSERT_TRUE(hold);
    // The hold-time list is found by object name; it has 32 entries, entry 30 being "30min".
    ASSERT_EQ(hold->count(), 32);
    EXPECT_EQ(hold->itemText(30), "30min");
    EXPECT_EQ(d.master()->count(), 56);
    EXPECT_EQ(d.tabs()->count(), 16);
    EXPECT_EQ(d.tabs()->tabText(0), lang::other(39400));
    EXPECT_EQ(d.windowTitle(), lang::other(30100));
    EXPECT_EQ(d.list(25), nullptr);   // never shown
}

TEST_F(OptionalDialog, EveryControlHasItsCaptionAsAccessibleName)
{
    FrmOpt d(*state);
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w))
            continue;
        // Skips ComboBox3, the tab bar's own buttons and Qt-internal children named with a "qt_"
        // prefix.
        if (w->objectName() == "ComboBox3" || w->parent()->inherits("QTabBar") || w->objectName().startsWith("qt_"))
            continue;
        // Passes when the control has an accessible name, or is a button with visible text.
        EXPECT_FALSE(w->accessibleName().isEmpty() && (!qobject_cast<QAbstractButton*>(w) ||
                                                       static_cast<QAbstractButton*>(w)->text().isEmpty()))
            << w->objectName().toStdString();
    }
    EXPECT_EQ(d.list(0)->accessibleName(), lang::other(30120));
    EXPECT_EQ(d.label(0)->text(), lang::other(30120));
    EXPECT_EQ(d.passwordBox()->accessibleName(), lang::other(30102));
    EXPECT_FALSE(d.okButton()->isDefault());   // Enter moves on, it never commits
}

TEST_F(OptionalDialog, ToneBoxesArePlayedAndStoredNormalised)
{
    FrmOpt d(*state);
    // Typed 250 and 3500 Hz and 125 ms read back as 0, 3000 and 120 once the field is left and
    // play(0) runs.
    d.toneFreqBox(0)->setText("250");
    d.toneFreqBox(1)->setText("3500");
    d.toneTimeBox(0)->setText("125");
    focusOut(d.toneFreqBox(0));
    EXPECT_EQ(d.toneFreqBox(0)->text(), "0");
    d.play(0);   // returns at once, with or without a sound player
    EXPECT_EQ(d.toneFreqBox(1)->text(), "3000");
    EXPECT_EQ(d.toneTimeBox(0)->text(), "120");
    // The model keeps its old values until onOk copies the dialog's values in.
    EXPECT_EQ(state->ws->cur.ToneTip.Steps[0].Freq, pristine->ToneTip.Steps[0].Freq);   // not before OK
    d.onOk();
    const ToneTipData& t = state->ws->cur.ToneTip;
    EXPECT_EQ(t.Steps[0].Freq, 0);
    EXPECT_EQ(t.Steps[1].Freq, 3000);
    EXPECT_EQ(t.Steps[0].Duration, 120);
}

TEST_F(OptionalDialog, PlayWithoutASoundPlayerSaysSoOnce)
{
    // An empty temporary folder as PATH means no player is found; PATH is restored before the
    // check, and two plays give one message.
    QTemporaryDir nothing;   // a PATH with no player in it
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", nothing.path().toLocal8Bit());
    FrmOpt d(*state);
    d.play(0);
    d.play(1);
    qputenv("PATH", path);
    EXPECT_EQ(asked, QStringList{lang::other(99310)});
}

TEST_F(OptionalDialog, KeysMoveOnAndSwitchPagesButNeverCommit)
{
    FrmOpt d(*state);
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // The focus starts on the first choice list of the first page.
    ASSERT_TRUE(d.focusWidget());
    EXPECT_TRUE(qobject_cast<QComboBox*>(d.focusWidget()));
    EXPECT_EQ(d.tabs()->currentIndex(), 0);
    auto key = [](QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    // Ctrl+Tab and Ctrl+PageDown step forward one page, Ctrl+Shift+Backtab back; two Ctrl+PageUp
    // from page 1 reach page 0, then wrap to the last.
    key(d.focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.tabs()->currentIndex(), 1);
    key(d.focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(d.tabs()->currentIndex(), 2);
    key(d.focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.tabs()->currentIndex(), 1);
    key(d.focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    key(d.focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);   // round to the last page
    EXPECT_EQ(d.tabs()->currentIndex(), d.tabs()->count() - 1);

    // Enter in a box moves on and stores nothing; the dialog stays open.
    for (int i = 0; i < d.tabs()->count(); ++i)
        if (d.tabs()->widget(i)->isAncestorOf(d.toneFreqBox(0))) d.tabs()->setCurrentIndex(i);
    d.toneFreqBox(0)->setFocus();
    QApplication::processEvents();
    d.toneFreqBox(0)->setText("1000");
    // Return leaves the box, and Return on the dialog neither accepts nor closes it; result 0 and
    // the unchanged model confirm it.
    key(d.toneFreqBox(0), Qt::Key_Return);
    EXPECT_NE(d.focusWidget(), d.toneFreqBox(0));
    key(&d, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(state->ws->cur.ToneTip.Steps[0].Freq, pristine->ToneTip.Steps[0].Freq);
}

TEST_F(OptionalDialog, PowerOnTextsAndMaskedPassword)
{
    state->ws->cur.RadioSettings.Option.Start_Char = "HELLO";
    FrmOpt d(*state);
    // Each power-on character box holds one character of the text, so "HELLO" puts "H" in the
    // first.
    EXPECT_EQ(d.charBox(0)->text(), "H");
    EXPECT_EQ(d.passwordBox()->echoMode(), QLineEdit::Password);
    // insert goes through the box's input filter, which drops the letter and keeps the digits
    // "1234".
    d.passwordBox()->insert("12a34");   // typed or pasted, through the box's filter
    EXPECT_EQ(d.passwordBox()->text(), "1234");
    d.charBox(20)->insert("q");
    // Lower-case input in a character box is stored upper-case.
    EXPECT_EQ(d.charBox(20)->text(), "Q");
    // Clearing all 28 boxes stores two 14-character texts of spaces.
    for (int i = 0; i < 28; ++i) d.charBox(i)->clear();
    d.onOk();
    const OptionData& o = state->ws->cur.RadioSettings.Option;
    // The stored password is "1234", a NUL, then three spaces: eight characters.
    EXPECT_EQ(o.Password_Char.raw(), QString("1234") + QChar(0) + "   ");
    EXPECT_EQ(o.Start_Char.raw(), QString(14, ' '));
    EXPECT_EQ(o.Start_Char2.raw(), QString(14, ' '));
}

TEST_F(OptionalDialog, AmFmAndRepeaterModeMessages)
{
    state->InitExt[10] = 1;
    FrmOpt d(*state);
    d.show();
    // Turning on AM/FM (list 7) and Repeater Mode (list 149) together is refused when the field is
    // left: the message names the rule and the list just left returns to off.
    d.list(7)->setCurrentIndex(1);
    d.list(149)->setCurrentIndex(1);
    focusOut(d.list(149));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "When AM/FM is not in off state, Repeater Mode can only be in off state");
    EXPECT_EQ(d.list(149)->currentIndex(), 0);
    d.list(149)->setCurrentIndex(1);
    focusOut(d.list(7));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], "When Repeater Mode is not in off state, AM/FM can only be in off state");
    EXPECT_EQ(d.list(7)->currentIndex(), 0);
    // With AM/FM off, list 8 is disabled.
    EXPECT_FALSE(d.list(8)->isEnabled());
}

TEST_F(OptionalDialog, OpenAndOkChangeNothingCancelDropsEverything)
{
    Codeplug& cp = state->ws->cur;
    cp.OptionalEx.DigiEmgKind = 1;
    cp.OptionalEx.DisplayBits = 0x1D;
    cp.RadioSettings.Option.TOT = 77;
    cp.FMDadas[0].Valid = 1;
    cp.FMDadas[0].RxFre = 80.0;
    cp.OptionalEx.FmBand = 1;
    // Snapshot of the codeplug after non-default values are set, to show the dialog round-trips
    // them unchanged.
    const Codeplug before = cp;
    {
        FrmOpt d(*state);
        d.onOk();
    }
    EXPECT_FALSE(IsCurDataChanged(cp, before));
    EXPECT_EQ(cp.OptionalEx.DigiEmgKind, 1);
    EXPECT_EQ(cp.OptionalEx.DisplayBits, 0x1D);
    EXPECT_EQ(cp.RadioSettings.Option.TOT, 77);

    {
        FrmOpt d(*state);
        d.list(188)->setCurrentIndex(0);   // the FM band, which moves FM channels
        d.list(150)->setCurrentIndex(1);   // weather alarm in the talker-alias record
        d.list(178)->setCurrentIndex(0);
        // reject drops the band change and alarm, including the FM channel move.
        d.reject();
    }
    EXPECT_FALSE(IsCurDataChanged(cp, before));
    EXPECT_EQ(cp.FMDadas[0].RxFre, 80.0);
    EXPECT_EQ(cp.TalkAlias.WxAlarm, before.TalkAlias.WxAlarm);

    {
        FrmOpt d(*state);
        d.list(188)->setCurrentIndex(0);
        d.list(150)->setCurrentIndex(1);
        d.onOk();
    }
    // OK applies the band change, moving FM channel 0 from 80.0 to 87.5, and stores the alarm
    // setting.
    EXPECT_EQ(cp.FMDadas[0].RxFre, 87.5);
    EXPECT_EQ(cp.TalkAlias.WxAlarm, 1);
}

TEST_F(OptionalDialog, KeyListsEnableLongPressAndShowHelp)
{
    QString helpText;
    // Help texts reach the test through this callback instead of the screen.
    OptHelp help;
    help.text = [&](const QString& t) { helpText = t; };
    FrmOpt d(*state, nullptr, help);
    QComboBox* key3 = d.list(16);
    const int alarm = key3->findText(lang::other(30066));   // function 17 takes the long press
    ASSERT_GE(alarm, 0);
    key3->setCurrentIndex(alarm);
    // Function 17 takes the long press, so the long-press list 137 is disabled.
    EXPECT_FALSE(d.list(137)->isEnabled());
    EXPECT_EQ(state->ws->cur.RadioSettings.Option.KeyFunc[2], pristine->RadioSettings.Option.KeyFunc[2]);
    // The dialog's working copy holds the choice, function 17 as 16, while the model stays
    // unchanged until OK.
    EXPECT_EQ(d.work().option.KeyFunc[2], 16);
    EXPECT_EQ(helpText, "Long press the key to start alarm, short press again to exit the alarm.");
    // Function 27 leaves the long press free, so list 137 is enabled again.
    key3->setCurrentIndex(key3->findText(lang::other(30076)));   // function 27
    EXPECT_TRUE(d.list(137)->isEnabled());
}

TEST_F(OptionalDialog, ShownControlsFollowTheModelOptions)
{
    // With flags 5, 10 and 7 cleared and band mode 3, the shown controls change as checked below,
    // and label 7 reads "FM Function".
    state->InitExt[5] = 0;
    state->InitExt[10] = 0;
    state->InitExt[7] = 0;
    state->ws->band.BandMode = 3;
    FrmOpt d(*state);
    d.show();
    EXPECT_TRUE(d.list(37)->isHidden());
    EXPECT_TRUE(d.gpsBox()->isHidden());
    EXPECT_FALSE(d.list(52)->isHidden());
    EXPECT_TRUE(d.list(95)->isHidden());
    EXPECT_FALSE(d.list(90)->isHidden());
    EXPECT_TRUE(d.list(149)->isHidden());
    EXPECT_TRUE(d.amPanel()->isHidden());
    EXPECT_EQ(d.label(7)->text(), "FM Function");
}

TEST_F(OptionalDialog, LanguageFileIsReadOnce)
{
    // reset clears the read count; building the dialog must not read the language file again after
    // setLanguageFile's one read.
    lang::reset();
    lang::setLanguageFile("english.ini");
    FrmOpt d(*state);
    EXPECT_EQ(lang::fileReads(), 1);
}
