// The signalling and alarm dialogs driven through their real widgets offscreen, and the
// rules beneath them.
#include "model/Defaults.h"
#include "model/Signalling.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include "signalling/AlarmDialog.h"
#include "signalling/DtmfDialogs.h"
#include "signalling/FiveToneDialogs.h"
#include "signalling/TwoToneDialog.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::signalling;

namespace {

const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

class SignallingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both temporary directories must exist before anything is copied into them. ASSERT_TRUE
        // ends SetUp early, so the body never runs against missing paths.
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        // The English language file goes under a "language" folder of the temporary program
        // directory, which the next line makes the program directory. The tests therefore read
        // strings from a private copy of the shipped data.
        QFile::copy(kSourceData + "/language/english.ini", prog.path() + "/language/english.ini");
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        // The language state is reset before the file is set. The two asserts that follow check
        // that message 3001 and OPTION 60300 give non-empty text, because later tests compare
        // `asked` against exactly these strings and an empty string would match too easily.
        lang::reset();
        lang::setLanguageFile("english.ini");
        ASSERT_FALSE(lang::other(3001).isEmpty());
        ASSERT_FALSE(lang::GetLangFileStr("OPTION", 60300).isEmpty());
        // Each test starts from the state InitAllData produces. Tests overwrite single fields of
        // ws->cur before they build a dialog, because the dialogs show what the codeplug holds at
        // construction.
        ws = Workspace::create();
        InitAllData(*ws);
        // The ask hook stands in for the modal message box. It records the question text and
        // answers Ok, so a refusal shows up as an entry in `asked` and nothing blocks offscreen.
        shell::setAskHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
            asked << text;
            return QMessageBox::Ok;
        });
    }
    // The hooks are global and capture this fixture's `this`. Clearing them here keeps a later
    // test from calling into a destroyed fixture.
    void TearDown() override
    {
        shell::setAskHook({});
        shell::setExecHook({});
    }

    // Each dialog gets a context whose redrawGrid appends the grid kind to `redrawn`. Tests can
    // then require exactly one ListChannel refill after OK and none after cancel or a refused OK.
    EditorContext context()
    {
        EditorContext c;
        c.ws = ws.get();
        c.redrawGrid = [this](int kind) { redrawn.push_back(kind); };
        return c;
    }

    // Clears the box, then sends one key press per character, so the box's own input filtering
    // sees each character as a user would type it, unlike setText. For example, "1a2b" typed into
    // a DTMF code box ends as "1A2B".
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        box->del();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // Sends FocusOut straight to the widget, so the focus-loss handling runs without a real focus
    // change. That handling pads a self ID "7" to "700" and puts back a stored alarm ID when the
    // typed one is too large.
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    // Marks a box as entered. The DTMF special-call button writes into the box entered last, or
    // into the first code box if none was.
    static void enter(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }

    DTMFData& dtmf() { return ws->cur.RadioSettings.DTMF; }

    // The program files and config files use separate temporary directories. QTemporaryDir deletes
    // each one when the fixture is destroyed.
    QTemporaryDir prog, cfg;
    std::unique_ptr<Workspace> ws;
    std::vector<int> redrawn;
    QStringList asked;
};

} // namespace

// ================================================================ DTMF

TEST_F(SignallingTest, DtmfCodesAreStoredWithTheirDigitsAndLength)
{
    FrmDTMF d(context());
    // The '*' and '#' keys are stored as E and F, so "12*#" becomes Code "12EF" with Length 4.
    type(d.codeBox(0), "12*#");
    type(d.codeBox(1), "1a2b");
    EXPECT_EQ(d.codeBox(1)->text(), "1A2B");
    type(d.codeBox(2), "e F+ 9");   // only 9 passes
    EXPECT_EQ(d.codeBox(2)->text(), "9");
    // The kill box takes at most 14 characters, so 16 typed digits leave 14.
    type(d.codeBox(DtmfKillBox), "1234567890123456");
    EXPECT_EQ(d.codeBox(DtmfKillBox)->text().size(), 14);
    // A single OK stores every box and triggers exactly one channel-grid redraw.
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(dtmf().DTMFEncInfo[0].Code.str(), "12EF");
    EXPECT_EQ(dtmf().DTMFEncInfo[0].Length, 4);
    EXPECT_EQ(dtmf().DTMFEncInfo[1].Code.str(), "1A2B");
    // One repair of the signalling references, with the channel grid's refill.
    EXPECT_EQ(redrawn, std::vector<int>{ListChannel});
}

TEST_F(SignallingTest, DtmfStoredLengthLimitsTheShownCode)
{
    // The stored Length, not the string, decides how much is shown: Code "12E" with Length 2
    // displays "12".
    dtmf().DTMFEncInfo[3].Code = "12E";
    dtmf().DTMFEncInfo[3].Length = 2;
    FrmDTMF d(context());
    EXPECT_EQ(d.codeBox(3)->text(), "12");
}

// Only an equal pair of non-empty kill and stun codes is refused. Two empty codes, an empty kill
// code, or two different codes are accepted.
TEST_F(SignallingTest, DtmfKillEqualToStunIsRefused)
{
    struct Case {
        const char* kill;
        const char* stun;
        bool refused;
    } cases[] = {{"", "", false}, {"", "123", false}, {"123", "123", true}, {"123", "124", false}};
    for (const Case& c : cases) {
        // All cases share one fixture, so the codeplug and both recorders are reset for each case.
        // Otherwise a kill code stored by an accepted case would carry over into the next one.
        InitAllData(*ws);
        asked.clear();
        redrawn.clear();
        FrmDTMF d(context());
        type(d.codeBox(DtmfKillBox), c.kill);
        type(d.codeBox(DtmfStunBox), c.stun);
        d.okButton()->click();
        if (c.refused) {
            // A refusal asks once with message 3001, leaves the dialog not accepted, stores no
            // kill code (Length stays 0) and triggers no redraw.
            EXPECT_EQ(asked, QStringList{lang::other(3001)}) << c.kill;
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(dtmf().DTMFKill.Length, 0);   // nothing stored
            EXPECT_TRUE(redrawn.empty());
        } else {
            EXPECT_TRUE(asked.isEmpty()) << c.kill << "/" << c.stun;
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }
}

TEST_F(SignallingTest, DtmfOpeningWritesNothingAndKeepsGroupNone)
{
    // These are values the dialog can't show: GroupCode 255, PTTID 10, and a self ID with a letter
    // in it.
    dtmf().GroupCode = 255;
    dtmf().PTTID = 10;
    dtmf().DTMFID = "12a";
    const DTMFData before = dtmf();
    {
        FrmDTMF d(context());
        // GroupCode 255 shows as row 0 and PTTID 10 shows unchecked. Cancelling must still leave
        // every byte of the DTMF block as it was.
        EXPECT_EQ(d.combo(6)->currentIndex(), 0);
        EXPECT_FALSE(d.pttIdBox()->isChecked());
        EXPECT_EQ(d.selfIdBox()->text(), "");   // digits only
        d.cancelButton()->click();
    }
    EXPECT_EQ(std::memcmp(&dtmf(), &before, sizeof before), 0);
    FrmDTMF d(context());
    // An OK with no edits writes GroupCode 255 back rather than row 0's value. The empty self ID
    // box is stored as "000".
    d.okButton()->click();
    EXPECT_EQ(dtmf().GroupCode, 255);
    EXPECT_EQ(dtmf().DTMFID.raw(), "000");
}

TEST_F(SignallingTest, DtmfSelfIdAndIntervalCharacterRewriteSpecialCalls)
{
    dtmf().DTMFID = "456";
    // The interval character '*' is combined with self ID 456. Changing the interval to '#'
    // rewrites the codes "123*456" and "*456", which end in the self ID. "123*789" does not end in
    // the self ID and stays as it is.
    dtmf().InterCode = 14;   // "*"
    FrmDTMF d(context());
    type(d.codeBox(0), "123*456");
    type(d.codeBox(1), "*456");
    type(d.codeBox(2), "123*789");
    type(d.codeBox(DtmfKillBox), "123*456");
    d.combo(5)->setCurrentIndex(5);   // "#"
    EXPECT_EQ(d.codeBox(0)->text(), "123#456");
    EXPECT_EQ(d.codeBox(1)->text(), "#456");
    EXPECT_EQ(d.codeBox(2)->text(), "123*789");
    EXPECT_EQ(d.codeBox(DtmfKillBox)->text(), "123*456");   // kill and stun are never rewritten

    // Once '#' is the interval, a new self ID ("7", padded to "700" on focus loss) replaces the
    // part after '#' in each code that has one, including "123#789". The code written with the old
    // '*' is left alone.
    type(d.codeBox(3), "123#789");
    type(d.selfIdBox(), "7");
    leave(d.selfIdBox());
    EXPECT_EQ(d.selfIdBox()->text(), "700");
    EXPECT_EQ(d.codeBox(0)->text(), "123#700");
    EXPECT_EQ(d.codeBox(1)->text(), "#700");
    EXPECT_EQ(d.codeBox(3)->text(), "123#700");
    EXPECT_EQ(d.codeBox(2)->text(), "123*789");
}

TEST_F(SignallingTest, DtmfPauseTimeFollowsTheAutoResetTime)
{
    // Auto-reset time 10 gives a pause list of off plus 5 to 10. The stored pause of 60 is not in
    // that list, so it shows as off and OK writes 0.
    dtmf().DTMF_DECTM = 10;
    dtmf().DTMF_LOCKOUTTM = 60;
    {
        FrmDTMF d(context());
        EXPECT_EQ(d.combo(12)->currentIndex(), 0);
        EXPECT_EQ(d.combo(12)->count(), 1 + 6);   // off, 5..10
        d.okButton()->click();
        EXPECT_EQ(dtmf().DTMF_LOCKOUTTM, 0);
    }
    dtmf().DTMF_DECTM = 20;
    dtmf().DTMF_LOCKOUTTM = 10;
    FrmDTMF d(context());
    EXPECT_EQ(d.combo(12)->currentText(), "10");
    // Row 3 of the auto-reset list leaves only "off" as a pause choice. A pause of 10 picked under
    // row 20 stays selected when row 30 is chosen, because 10 is still in the list.
    d.combo(10)->setCurrentIndex(3);
    EXPECT_EQ(d.combo(12)->count(), 1);
    d.combo(10)->setCurrentIndex(20);
    d.combo(12)->setCurrentIndex(6);   // 10
    d.combo(10)->setCurrentIndex(30);
    EXPECT_EQ(d.combo(12)->currentText(), "10");
}

TEST_F(SignallingTest, DtmfPauseAboveTheOldListIsKeptUnlessChanged)
{
    // A stored pause of 120 shows as its own text, even though it is above the list, and OK writes
    // it back unchanged.
    dtmf().DTMF_DECTM = 200;
    dtmf().DTMF_LOCKOUTTM = 120;
    FrmDTMF d(context());
    EXPECT_EQ(d.combo(12)->currentText(), "120");
    d.okButton()->click();
    EXPECT_EQ(dtmf().DTMF_LOCKOUTTM, 120);
    EXPECT_EQ(dtmf().DTMF_TM, 20);
}

TEST_F(SignallingTest, DtmfSpecialCallGoesIntoTheLastCodeBox)
{
    dtmf().DTMFID = "123";
    dtmf().InterCode = 14;
    FrmDTMF d(context());
    QString shownNumber;
    // The exec hook stands in for the modal special-call dialog. It checks that the kind
    // preselected is ANI and that the number shows "000", enters 5 (padded to 500 on focus loss)
    // and confirms.
    shell::setExecHook([&](QDialog& w) {
        auto* s = dynamic_cast<FrmDTMFSpecial*>(&w);
        ASSERT_NE(s, nullptr);
        shownNumber = s->numberBox()->text();
        EXPECT_EQ(s->kindList()->currentText(), "ANI");
        type(s->numberBox(), "5");
        leave(s->numberBox());
        EXPECT_EQ(s->numberBox()->text(), "500");
        s->okButton()->click();
    });
    d.specialButton()->click();   // nothing focused yet: M1
    EXPECT_EQ(shownNumber, "000");
    // The call is composed as number, interval character and self ID, so 500 with '*' and 123
    // gives "500*123".
    EXPECT_EQ(d.codeBox(0)->text(), "500*123");
    enter(d.codeBox(17));
    d.specialButton()->click();
    EXPECT_EQ(d.codeBox(17)->text(), "500*123");
    enter(d.codeBox(DtmfKillBox));
    shownNumber.clear();
    d.specialButton()->click();   // the kill box takes no special call
    // With the kill box entered, no dialog opens at all, so shownNumber stays empty.
    EXPECT_TRUE(shownNumber.isEmpty());
    // Even with an empty self ID the number is padded to three digits and the interval character
    // is kept: "5", '*' and "" give "500*".
    EXPECT_EQ(ComposeDtmfSpecialCall("5", u'*', ""), "500*");
}

// Every edit box, combo, check box and push button must have an accessible name. The object name
// is streamed so that a failure names the widget.
TEST_F(SignallingTest, DtmfControlsAreNamed)
{
    FrmDTMF d(context());
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QPushButton*>(w))
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
}

// ================================================================ alarm

namespace {

// Makes a channel slot valid with a name and a type. The index is cast to size_t, so callers pass
// only non-negative slots.
void useChannel(Codeplug& cp, int index, const QString& name, int type)
{
    CHData& c = cp.ChannelDadas[std::size_t(index)];
    c.Valid = 1;
    c.Name = name;
    c.Type = Integer(type);
}

} // namespace

TEST_F(SignallingTest, AlarmIdentificationListFollowsTheSignallingType)
{
    AlarmData& al = ws->cur.RadioSettings.Alarm;
    // Only DTMF entries that hold a code are offered. Entries 2 and 4 are listed 1-based as "3"
    // and "5", and Tone_ID 2 preselects "3".
    for (int i : {2, 4}) {
        dtmf().DTMFEncInfo[i].Code = "12";
        dtmf().DTMFEncInfo[i].Length = 2;
    }
    ws->cur.RadioSettings.Tone5.Tone5Info[6].Valid = 1;
    al.ToneType = 1;
    al.Tone_ID = 2;
    al.AnaKind = 1;
    FrmAlert d(context());
    QComboBox* ids = d.combo("ComboBox1_2");
    ASSERT_EQ(ids->count(), 2);
    EXPECT_EQ(ids->itemText(0), "3");
    EXPECT_EQ(ids->itemText(1), "5");
    EXPECT_EQ(ids->currentText(), "3");
    // Switching to the 5-tone row lists the single valid 5-tone entry. Switching back preselects
    // from the loaded Tone_ID again, not from the last selection.
    d.combo("ComboBox1_1")->setCurrentIndex(2);   // 5-tone: entry 7 only, the loaded ID names none
    EXPECT_EQ(ids->count(), 1);
    EXPECT_EQ(ids->currentText(), "7");
    d.combo("ComboBox1_1")->setCurrentIndex(1);
    EXPECT_EQ(ids->currentText(), "3");   // preselected by the loaded ID again
    ids->setCurrentIndex(1);
    d.okButton()->click();
    // Choosing the row "5" stores Tone_ID 4, the 0-based entry index.
    EXPECT_EQ(al.Tone_ID, 4);
    EXPECT_TRUE(redrawn.empty());   // the alarm repairs nothing and redraws nothing
}

TEST_F(SignallingTest, AlarmChannelsTimesAndRules)
{
    AlarmData& al = ws->cur.RadioSettings.Alarm;
    useChannel(ws->cur, 0, "Dig", 1);
    // The two channels share the name "Same", so the stored channel must be matched by index and
    // not by text.
    useChannel(ws->cur, 1, "Same", 0);
    useChannel(ws->cur, 2, "Same", 0);
    al.AnaChan = 2;
    al.DigiChan = 1;   // analog: the first digital channel is shown
    al.Time = 0;
    al.Cycle = 300;
    al.AloneTime = 0;
    al.AnaKind = 0;
    al.Set1 = 1;
    FrmAlert d(context());
    QComboBox* ana = d.combo("ComboBox1_7");
    EXPECT_EQ(ana->currentIndex(), 1);   // the stored channel of the two with one name
    // With AnaKind 0, the analog channel combo and ComboBox1_1 are disabled while ComboBox1_3
    // stays enabled.
    EXPECT_FALSE(ana->isEnabled());
    EXPECT_TRUE(d.combo("ComboBox1_3")->isEnabled());
    EXPECT_FALSE(d.combo("ComboBox1_1")->isEnabled());
    // Cycle 300 shows as row text "1" followed by string 30230, and OK keeps 300.
    EXPECT_EQ(d.combo("ComboBox3_0")->currentText(), "1" + lang::other(30230));
    EXPECT_EQ(d.combo("ComboBox2_1")->currentText(), "Dig");
    d.okButton()->click();
    EXPECT_EQ(al.AnaChan, 2);
    // OK writes what is shown: DigiChan becomes 0, the index of "Dig", while AnaChan stays 2.
    EXPECT_EQ(al.DigiChan, 0);
    EXPECT_EQ(al.Time, 0);      // shown as row 0, kept: the user chose no row
    EXPECT_EQ(al.Cycle, 300);
}

TEST_F(SignallingTest, AlarmTargetIdAndPassThroughFields)
{
    AlarmData& al = ws->cur.RadioSettings.Alarm;
    al.AlarmContact.Code = 1234;
    al.AlarmContact.Ring = 2;
    al.AlarmContact.Name = QStringLiteral("Ab") + QChar(u'\0') + "x";
    al.SMS_Str = QStringLiteral("Help") + QChar(u'\0') + "junk";
    al.AlarmContact.Country = "Keep";
    {
        FrmAlert d(context());
        EXPECT_EQ(d.idBox()->text(), "1234");
        // Only digits are accepted, so "-5" becomes "5".
        type(d.idBox(), "-5");
        EXPECT_EQ(d.idBox()->text(), "5");   // digits only
        // 99999999 is above 16777215 (0xFFFFFF), so focus loss puts back the stored 1234. Entering
        // 16777215 itself is then stored.
        type(d.idBox(), "99999999");
        leave(d.idBox());
        EXPECT_EQ(d.idBox()->text(), "1234");   // beyond 16777215: the stored ID stays
        type(d.idBox(), "16777215");
        d.combo("ComboBox2_3")->setCurrentIndex(1);
        d.combo("ComboBox2_3")->setCurrentIndex(0);
        d.okButton()->click();
    }
    EXPECT_EQ(al.AlarmContact.Code, 16777215);
    EXPECT_EQ(al.AlarmContact.Ring, 0);   // a group call cleared it
    // The contact name and SMS text are cut at the embedded NUL and padded with spaces: "Ab" plus
    // 14 spaces and "Help" plus 246 spaces. Country is passed through untouched.
    EXPECT_EQ(al.AlarmContact.Name.raw(), "Ab" + QString(14, u' '));
    EXPECT_EQ(al.SMS_Str.raw(), "Help" + QString(246, u' '));
    EXPECT_EQ(al.AlarmContact.Country.str(), "Keep");
    const AlarmData before = al;
    FrmAlert d(context());
    type(d.idBox(), "77");
    d.cancelButton()->click();
    // Cancel leaves the contact code as it was before the dialog typed 77.
    EXPECT_EQ(al.AlarmContact.Code, before.AlarmContact.Code);
}

TEST_F(SignallingTest, AlarmKeepsStoredValuesNoRowShowsUnlessChanged)
{
    AlarmData& al = ws->cur.RadioSettings.Alarm;
    // These stored values have no matching row, so each combo shows row 0. An untouched combo
    // still writes back the stored value, not row 0's.
    al.Time = 0;            // row 0 is 1
    al.DigiKind = 9;        // four rows
    al.AlarmContact.Call_Type = 7;
    {
        FrmAlert d(context());
        EXPECT_EQ(d.combo("ComboBox1_3")->currentIndex(), 0);
        EXPECT_EQ(d.combo("ComboBox2_0")->currentIndex(), 0);
        d.okButton()->click();
    }
    EXPECT_EQ(al.Time, 0);
    EXPECT_EQ(al.DigiKind, 9);
    EXPECT_EQ(al.AlarmContact.Call_Type, 7);
    {
        FrmAlert d(context());
        // Only a combo the user changes is stored: DigiKind becomes 2 while Time keeps 0.
        d.combo("ComboBox2_0")->setCurrentIndex(2);
        d.okButton()->click();
    }
    EXPECT_EQ(al.DigiKind, 2);
    EXPECT_EQ(al.Time, 0);
}

TEST_F(SignallingTest, AlarmControlsAreNamed)
{
    FrmAlert d(context());
    // Here push buttons are not required to have accessible names, unlike in the DTMF dialog's
    // check.
    for (QWidget* w : d.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}

// ================================================================ 5-tone

namespace {

QLineEdit* openCellEditor(QTableWidget* grid, int row, int col)
{
    // Starts editing the cell and returns the last QLineEdit found under the viewport, taken as
    // that cell's editor. It returns nullptr if no edit box opened.
    grid->setCurrentCell(row, col);
    grid->editItem(grid->item(row, col));
    const QList<QLineEdit*> editors = grid->viewport()->findChildren<QLineEdit*>();
    return editors.isEmpty() ? nullptr : editors.back();
}

} // namespace

TEST_F(SignallingTest, FiveToneEncodeCodesTakeTheRepeatDigit)
{
    Tone5Data& t = ws->cur.RadioSettings.Tone5;
    t.Tone5Info[4].Valid = 1;
    // Tones "12" with ToneCount 5 are shown with the repeat digit E filling the missing places:
    // "12EEE".
    t.Tone5Info[4].Tones = "12";
    t.Tone5Info[4].ToneCount = 5;
    Frm5Tone d(context());
    QTableWidget* grid = d.encodeGrid();
    EXPECT_EQ(grid->item(4, 2)->text(), "12EEE");
    QLineEdit* ed = openCellEditor(grid, 0, 2);
    ASSERT_NE(ed, nullptr);
    // "g" is dropped, and the second of two equal adjacent digits becomes E, so "11g23" commits as
    // "1E23".
    type(ed, "11g23");   // "g" is no hex digit
    grid->setCurrentCell(1, 2);   // leaving the cell commits it
    EXPECT_EQ(grid->item(0, 2)->text(), "1E23");
    // The row argument is 1-based: row 2 is grid row 1 and entry 1, stored as "1E1".
    d.commitEncodeCode(2, "111");
    // Rows without a code open no standard editor.
    grid->setCurrentCell(3, 3);
    grid->editItem(grid->item(3, 3));
    EXPECT_TRUE(grid->viewport()->findChildren<QComboBox*>().isEmpty());
    // Setting standard 9 on row 2 fills that row's length column with 40.
    d.setEncodeStandard(2, 9);   // EEA
    EXPECT_EQ(grid->item(1, 4)->text(), "40");
    // The start code box applies the same repeat rule on focus loss: "1223" becomes "12E3".
    type(d.pttBox(0), "1223");
    leave(d.pttBox(0));
    EXPECT_EQ(d.pttBox(0)->text(), "12E3");
    // pttStandard(1) belongs to the end code, so its length of 40 lands in Tone5InfoEnd.ToneLong.
    d.pttStandard(1)->setCurrentIndex(12);   // MODAT
    EXPECT_EQ(d.pttLength(1)->currentText(), "40");
    d.okButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.Tone5Info[0].Tones.str(), "1E23");
    EXPECT_EQ(t.Tone5Info[0].ToneCount, 4);
    EXPECT_EQ(t.Tone5Info[0].Valid, 1);
    EXPECT_EQ(t.Tone5Info[1].Tones.str(), "1E1");
    EXPECT_EQ(t.Tone5Info[1].ToneSet, 9);
    EXPECT_EQ(t.Tone5Info[1].ToneLong, 40);
    // Entry 4 keeps ToneCount 2: the E padding shown in the grid is not stored.
    EXPECT_EQ(t.Tone5Info[4].ToneCount, 2);
    EXPECT_EQ(t.Tone5InfoStart.Tones.str(), "12E3");
    EXPECT_EQ(t.Tone5InfoStart.ToneCount, 4);
    EXPECT_EQ(t.Tone5InfoEnd.ToneLong, 40);
    EXPECT_EQ(redrawn, std::vector<int>{ListChannel});
}

TEST_F(SignallingTest, FiveToneSettingsShowAndStore)
{
    Tone5Data& t = ws->cur.RadioSettings.Tone5;
    // These stored values fall outside the dialog's lists. DecodeFlags 0x00FF checks all seven
    // boxes, and OK stores 127, so only the low seven bits survive.
    t.DecodeFlags = 0x00FF;
    t.UncodeToneLong = 0;
    t.EncodeDelay = 0;
    t.StopTimeCode = 10;
    t.DecodeTime = 250;
    t.UncodeToneSet = 15;   // the user-defined standard from another path
    t.Tone5InfoEnd.ToneLong = 120;
    const Tone5Data before = t;
    {
        Frm5Tone d(context());
        d.cancelButton()->click();
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);   // nothing reaches the codeplug
    }
    Frm5Tone d(context());
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(d.flagBox(k)->isChecked());
    // UncodeToneLong 0 shows "70" and EncodeDelay 0 shows "10". OK stores 70 and 1, and the end
    // code length of 120 also becomes 70.
    EXPECT_EQ(d.list(T5ToneLength)->currentText(), "70");
    EXPECT_EQ(d.list(T5Pretime)->currentText(), "10");
    EXPECT_EQ(d.list(T5StopCode)->currentIndex(), 0);
    // StopTimeCode 10 shows as row 0 with the stop-time list disabled, and OK stores 0.
    EXPECT_FALSE(d.list(T5StopTime)->isEnabled());
    EXPECT_EQ(d.list(T5DecodeTime)->currentIndex(), 0);
    EXPECT_EQ(d.pttLength(1)->currentText(), "70");
    // The decoder's user-defined standard shows its own table.
    EXPECT_TRUE(d.toneTable()->toPlainText().contains("F 930.0"));
    // The letter is dropped, so UncodeTones2 is "124" and UncodeToneCount 3 matches its digit
    // count.
    type(d.selfIdBox(), "12a4");
    EXPECT_EQ(d.selfIdBox()->text(), "124");
    d.okButton()->click();
    EXPECT_EQ(t.DecodeFlags, 127);
    EXPECT_EQ(t.UncodeToneLong, 70);
    EXPECT_EQ(t.EncodeDelay, 1);
    EXPECT_EQ(t.StopTimeCode, 0);
    EXPECT_EQ(t.UncodeToneSet, 15);
    EXPECT_EQ(t.UncodeTones2.str(), "124");
    EXPECT_EQ(t.UncodeToneCount, 3);
    EXPECT_EQ(t.Tone5InfoEnd.ToneLong, 70);
}

TEST_F(SignallingTest, FiveToneDecodeStandardShowsItsTableAndLength)
{
    Frm5Tone d(context());
    // Choosing a decode standard sets the tone length for it, 33 for row 14 and 100 for row 6. It
    // also puts the standard's name on the table's first line.
    d.list(T5Standard)->setCurrentIndex(14);   // EIA
    EXPECT_EQ(d.list(T5ToneLength)->currentText(), "33");
    const QStringList lines = d.toneTable()->toPlainText().split('\n');
    EXPECT_EQ(lines[0], "EIA");
    d.list(T5Standard)->setCurrentIndex(6);   // CCIR1
    EXPECT_EQ(d.list(T5ToneLength)->currentText(), "100");
}

TEST_F(SignallingTest, FiveToneInformationCodesAndTheirCheck)
{
    Tone5Data& t = ws->cur.RadioSettings.Tone5;
    Frm5Tone d(context());
    EXPECT_EQ(d.infoOption()->currentIndex(), 0);
    EXPECT_TRUE(d.infoResponse()->isEnabled());
    EXPECT_FALSE(d.infoName()->isEnabled());
    // Option row 1 leaves two responses. Option row 4 forces response row 2 and disables the list.
    d.infoOption()->setCurrentIndex(1);
    EXPECT_EQ(d.infoResponse()->count(), 2);
    d.infoOption()->setCurrentIndex(4);   // stun
    EXPECT_EQ(d.infoResponse()->currentIndex(), 2);
    EXPECT_FALSE(d.infoResponse()->isEnabled());
    type(d.infoDigits(), "5f");
    EXPECT_EQ(d.infoDigits()->text(), "5F");
    // Switching the number to code 7 keeps code 1's edits in the dialog's working copy, not in the
    // codeplug.
    d.infoNumber()->setCurrentIndex(6);   // code 7; code 1 is kept in the working copy
    EXPECT_EQ(d.work().Tone5Infomation2[0].CodeType, 4);
    d.okButton()->click();
    // The first OK is refused with string OPTION 60300 and nothing is written. After code 7 gets
    // option 5 and digits "66", OK asks nothing and stores both codes.
    EXPECT_EQ(asked, QStringList{lang::GetLangFileStr("OPTION", 60300)});
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.Tone5Infomation2[0].CodeType, 0);   // the codeplug is unchanged
    asked.clear();
    d.infoOption()->setCurrentIndex(5);   // code 7 wakes
    type(d.infoDigits(), "66");
    d.okButton()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.Tone5Infomation2[0].Tones.str(), "5F");
    EXPECT_EQ(t.Tone5Infomation2[6].CodeType, 5);
}

TEST_F(SignallingTest, UserDefinedStandardEditsTheWorkingCopy)
{
    Tone5Data& t = ws->cur.RadioSettings.Tone5;
    t.CurTone5DefineTS[3] = 0;
    Frm5Tone d(context());
    // The exec hook drives the user-defined standard dialog. Stored tenths show as text (24000 as
    // "2400.0", 0 as ".0"), and focus loss turns 288.4 into 288.5.
    shell::setExecHook([&](QDialog& w) {
        auto* u = dynamic_cast<Frm5ToneDefTS*>(&w);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->toneBox(0)->text(), "2400.0");
        EXPECT_EQ(u->toneBox(3)->text(), ".0");
        type(u->toneBox(0), "288.4");
        leave(u->toneBox(0));
        EXPECT_EQ(u->toneBox(0)->text(), "288.5");
        type(u->toneBox(1), "500.25");
        leave(u->toneBox(1));
        type(u->toneBox(2), "500.75");
        // This box keeps digits only, so "12a,-4" becomes "124".
        type(u->toneBox(4), "12a,-4");
        EXPECT_EQ(u->toneBox(4)->text(), "124");
        u->okButton()->click();
    });
    d.userStandardButton()->click();
    // Tones are stored in tenths: 288.5 as 2885, 500.25 as 5002 and 500.75 as 5008. A box never
    // entered keeps its 0.
    EXPECT_EQ(d.work().CurTone5DefineTS[0], 2885);
    EXPECT_EQ(d.work().CurTone5DefineTS[1], 5002);
    EXPECT_EQ(d.work().CurTone5DefineTS[2], 5008);
    EXPECT_EQ(d.work().CurTone5DefineTS[3], 0);   // never entered: kept
    EXPECT_EQ(t.CurTone5DefineTS[0], 24000);      // the codeplug waits for the 5-tone dialog's OK
    d.okButton()->click();
    EXPECT_EQ(t.CurTone5DefineTS[0], 2885);
}

TEST_F(SignallingTest, FiveToneControlsAreNamed)
{
    Frm5Tone d(context());
    for (QWidget* w : d.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}

// ================================================================ 2-tone

TEST_F(SignallingTest, TwoToneNewCodeplugOpensAndOkKeepsIt)
{
    // A new codeplug opens on the first rows of each list. An untouched OK writes back identical
    // bytes but still redraws once.
    const Tone2Data before = ws->cur.RadioSettings.Tone2;
    Frm2Tone d(context());
    EXPECT_EQ(d.list(T2FirstTone)->currentText(), "0.5");
    EXPECT_EQ(d.list(T2SecondTone)->currentText(), "0.5");
    EXPECT_EQ(d.list(T2LongTone)->currentText(), "1.0");
    EXPECT_EQ(d.list(T2Gap)->currentText(), "0");
    EXPECT_EQ(d.list(T2ResetTime)->currentText(), "10");
    EXPECT_FALSE(d.sideToneBox()->isChecked());
    d.okButton()->click();
    EXPECT_EQ(std::memcmp(&ws->cur.RadioSettings.Tone2, &before, sizeof before), 0);
    EXPECT_EQ(redrawn, std::vector<int>{ListChannel});   // the repair runs on every OK
}

TEST_F(SignallingTest, TwoToneOutOfRangeSettingsTakeTheirFallbackRows)
{
    Tone2Data& t = ws->cur.RadioSettings.Tone2;
    // Every value here is outside its list. Opening only shows fallback rows, and OK writes them:
    // Tone1 5 and LongTone 10 (the tenths behind "0.5" and "1.0"), ResetTime 0, Interval 10, Beep
    // 0 and ACK 0.
    t.Tone1 = 101;
    t.LongTone = 0;
    t.ResetTime = 255;
    t.Interval = 25;
    t.Beep = 2;
    t.Decode_ACK = 7;
    t.Decode_FirstTone = 0;
    t.Decode_SecondTone = 5000;
    Frm2Tone d(context());
    EXPECT_EQ(d.list(T2FirstTone)->currentText(), "0.5");
    EXPECT_EQ(d.list(T2LongTone)->currentText(), "1.0");
    EXPECT_EQ(t.Beep, 2);   // opening writes nothing into the codeplug
    d.okButton()->click();
    EXPECT_EQ(t.Tone1, 5);
    EXPECT_EQ(t.LongTone, 10);
    EXPECT_EQ(t.ResetTime, 0);
    EXPECT_EQ(t.Interval, 10);
    EXPECT_EQ(t.Beep, 0);
    EXPECT_EQ(t.Decode_ACK, 0);
    // The decode tones fall back to 280.0 for 0 and 3106.0 for 5000.
    EXPECT_EQ(t.Decode_FirstTone, 280.0);
    EXPECT_EQ(t.Decode_SecondTone, 3106.0);
}

TEST_F(SignallingTest, TwoToneListsClampAndFreeEntries)
{
    Frm2Tone d(context());
    QTableWidget* enc = d.encodeGrid();
    // The cell's editor; leaving the cell commits it.
    enc->setCurrentCell(0, 1);
    enc->editItem(enc->item(0, 1));
    const QList<QLineEdit*> eds = enc->viewport()->findChildren<QLineEdit*>();
    ASSERT_FALSE(eds.isEmpty());
    // The letter is dropped, so "50a00" is read as 5000 and committed as 3106.0.
    type(eds.back(), "50a00");
    enc->setCurrentCell(0, 2);
    EXPECT_EQ(enc->item(0, 1)->text(), "3106.0");
    // commitEncodeCell takes a 1-based row. A second tone of "0" and a first tone of "12" are both
    // stored as 288.0.
    d.commitEncodeCell(0 + 1, 2, "0");
    d.commitEncodeCell(2, 1, "12");
    d.commitEncodeCell(3, 1, "999.99");
    d.commitEncodeCell(3, 3, "Abc");
    // 999.99 is shown with one decimal as "1000.0" but stored exactly.
    EXPECT_EQ(enc->item(2, 1)->text(), "1000.0");
    d.commitEncodeCell(4, 1, "500");
    d.commitEncodeCell(4, 3, "Gone");
    // Emptying the first tone of an entry makes it invalid and clears its name, yet the 500.0
    // already stored stays.
    d.commitEncodeCell(4, 1, "");
    EXPECT_EQ(enc->item(3, 3)->text(), "");
    // In the decode list, 12 and 100 are stored as 288.0 while a second tone of 0.5 is kept as
    // entered. The trailing argument 2 sets entry 2's Decode_ACK.
    d.commitDecodeCell(1, 1, "12");
    d.commitDecodeCell(1, 2, "0.5");
    d.commitDecodeCell(2, 1, "700");
    d.commitDecodeCell(2, 2, "100");
    d.commitDecodeCell(2, 3, QString(), 2);
    EXPECT_EQ(d.decodeGrid()->item(0, 2)->text(), "");
    d.okButton()->click();
    const Tone2Data& t = ws->cur.RadioSettings.Tone2;
    EXPECT_EQ(t.tone2inf[0].FirstTone, 3106.0);
    EXPECT_EQ(t.tone2inf[0].SecondTone, 288.0);
    EXPECT_EQ(t.tone2inf[1].FirstTone, 288.0);
    EXPECT_EQ(t.tone2inf[2].FirstTone, 999.99);
    EXPECT_EQ(t.tone2inf[2].ToneShow.raw(), "Abc     ");
    EXPECT_EQ(t.tone2inf[3].Valid, 0);
    EXPECT_EQ(t.tone2inf[3].FirstTone, 500.0);   // tones stay, the name goes
    EXPECT_TRUE(t.tone2inf[3].ToneShow.isEmptyText());
    const auto& dec = ws->cur.Tone2_Decodes;
    EXPECT_EQ(dec[0].FirstTone, 288.0);
    EXPECT_EQ(dec[0].SecondTone, 0.5);
    EXPECT_EQ(dec[1].SecondTone, 288.0);
    EXPECT_EQ(dec[1].Decode_ACK, 2);
}

TEST_F(SignallingTest, TwoToneCancelKeepsTheCodeplug)
{
    Frm2Tone d(context());
    // An edit that is cancelled leaves entry 0 invalid and triggers no redraw.
    d.commitEncodeCell(1, 1, "1000");
    d.cancelButton()->click();
    EXPECT_EQ(ws->cur.RadioSettings.Tone2.tone2inf[0].Valid, 0);
    EXPECT_TRUE(redrawn.empty());
}
