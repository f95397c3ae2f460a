// The one-touch, APRS and talker-alias dialogs driven through their real widgets offscreen.
#include "tests/support/EditorDialogTest.h"
#include "editors/ContactPicker.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/CodePage.h"
#include "platform/Ini.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "settings/FrmAprs.h"
#include "settings/FrmOneKey.h"
#include "settings/FrmTxAlias.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::settings;

namespace {

// Each test edits the record in ws->cur, opens a real dialog, works its widgets and then checks
// what the dialog shows and what OK or Cancel leaves in the record. The dialog is always
// destroyed, often at the end of an inner block, before the stored record is checked again.
class RadioWideTest : public test::EditorDialogTest {
protected:
    // The context for index 0 with initExt bytes 5 and 9 set to 1.
    // AprsOptionsFollowTheAccessoryBytes shows what happens with both at 0: APRS list 8 is
    // disabled and the receive filter grid is hidden. The other APRS tests therefore need both
    // set.
    EditorContext context()
    {
        EditorContext c = EditorDialogTest::context(0);
        c.initExt[5] = 1;
        c.initExt[9] = 1;
        return c;
    }
    // Marks contact slot i valid and fills in its code, call type and name, then returns it for
    // further edits. Slot i is zero-based, while a one-touch key's CallList counts from one: slot
    // 4 is CallList 5, and slot 7 comes back as CallList 8.
    ContactData& talkGroup(int i, Long code, int callType, const char* name)
    {
        ContactData& c = ws->cur.Contacts[i];
        c.Valid = 1;
        c.Code = code;
        c.Call_Type = Integer(callType);
        c.Name = name;
        return c;
    }
    OneKeyData& oneKey() { return ws->cur.RadioSettings.OneKey; }
    AprsData& aprsRecord() { return ws->cur.Aprs; }
    // Reads the text of row r, column c of one-key grid g. The tests use grid 0 for the four quick
    // calls, grid 1 for the 32 status texts and grid 2 for the 24 one-touch keys.
    QString cell(FrmOneKey& d, int g, int r, int c) { return d.grid(g)->item(r, c)->text(); }

};

} // namespace

// ================================================================ one-touch keys

TEST_F(RadioWideTest, DefaultOneTouchRecordShowsMenuKeys)
{
    // With the default record, every one of the 24 one-touch rows is a menu key. Only the menu
    // column 2 can be edited; columns 3 to 6 are disabled.
    FrmOneKey d(context());
    ASSERT_EQ(d.grid(2)->rowCount(), 24);
    for (int e = 0; e < 24; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(cell(d, 2, e, 1), lang::other(30355));
        // The menu texts repeat every 13 rows. For example, row 13 shows the same text as row 0,
        // since 30370 + 13 % 13 = 30370.
        EXPECT_EQ(cell(d, 2, e, 2), lang::other(30370 + e % 13));   // menu function e mod 13 + 1
        EXPECT_EQ(cell(d, 2, e, 3), lang::other(30356));
        EXPECT_TRUE(d.cellEnabled(2, e, 2));
        for (int c = 3; c <= 6; ++c) EXPECT_FALSE(d.cellEnabled(2, e, c)) << c;
        // openCell returns the editor widget it opened. It returns nullptr when the cell cannot be
        // edited, and also when a picker dialog runs instead, as in
        // ContactPickerChoiceIsStoredAsChosen.
        EXPECT_EQ(d.openCell(2, e, 4), nullptr);   // a disabled cell opens nothing
    }
    EXPECT_EQ(cell(d, 2, 0, 0), lang::other(30068));
    // The first column labels rows differently: row 0 carries a language text, while row 18 reads
    // P1.
    EXPECT_EQ(cell(d, 2, 18, 0), "P1");
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(cell(d, 0, q, 1), lang::other(30350));
        EXPECT_EQ(cell(d, 0, q, 2), lang::other(30350));
        EXPECT_EQ(d.openCell(0, q, 2), nullptr);   // no signalling system: no number list
    }
    // All 32 status text rows start empty.
    for (int s = 0; s < 32; ++s) EXPECT_EQ(cell(d, 1, s, 1), "");
    EXPECT_EQ(d.tabs()->tabText(2), lang::other(30303));
    EXPECT_EQ(d.grid(2)->horizontalHeaderItem(4)->text(), lang::other(30334));
}

TEST_F(RadioWideTest, TalkGroupKeyFollowsItsCallType)
{
    // Contact slot 4, which key 0 reaches as CallList 5, is given call type 0, the private call.
    talkGroup(4, 2001, 0, "Private");   // private call
    OneKeyEntry& k = oneKey().OneKeys[0];
    // Kind 0 with CallAttr 2 makes row 0 show contact CallList in column 4 and call kind CallKind
    // in column 5.
    k.Kind = 0;
    k.CallAttr = 2;
    k.CallList = 5;
    k.CallKind = 1;
    {
        FrmOneKey d(context());
        EXPECT_EQ(cell(d, 2, 0, 4), "Private");
        EXPECT_EQ(cell(d, 2, 0, 5), lang::other(30359));
        EXPECT_FALSE(d.cellEnabled(2, 0, 6));
        // The call-kind list of a private talk group: none, private, message, alert, status.
        auto* kinds = qobject_cast<QComboBox*>(d.openCell(2, 0, 5));
        ASSERT_NE(kinds, nullptr);
        EXPECT_FALSE(kinds->isEditable());
        EXPECT_EQ(kinds->count(), 5);
        EXPECT_EQ(kinds->itemText(1), lang::other(30359));
        kinds->setCurrentIndex(2);   // prefabricated message
        // commitEditor writes the open editor's choice into the dialog's working copy. Column 6
        // becomes enabled only after this, not while the combo box is still open.
        d.commitEditor();
        EXPECT_TRUE(d.cellEnabled(2, 0, 6));
        d.okButton()->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // List position 2 is stored as CallKind 4, so positions in the list are not the stored codes;
    // position 1 shows the same text as CallKind 1 did on opening.
    EXPECT_EQ(k.CallKind, 4);
    k.CallKind = 1;
    // Once the contact is invalid, the key shows no contact and its call kind shows the none text,
    // even though CallKind still holds 1.
    ws->cur.Contacts[4].Valid = 0;   // the talk group is deleted
    FrmOneKey d(context());
    EXPECT_EQ(cell(d, 2, 0, 4), "");
    EXPECT_EQ(cell(d, 2, 0, 5), lang::other(30350));
    EXPECT_FALSE(d.cellEnabled(2, 0, 6));
}

TEST_F(RadioWideTest, QuickCallSystemChangeKeepsOnlyAnEntryInUse)
{
    // Zero-based DTMF entry 2 gets a length and 2-tone entry 2 is marked valid. Entry number 3 is
    // therefore in use in both systems, and no 5-tone entry is.
    ws->cur.RadioSettings.DTMF.DTMFEncInfo[2].Length = 3;
    // Both quick calls start as {1, 3}: system index 1 with number 3, which matches the DTMF entry
    // set above, so the cell shows 3.
    oneKey().QiuckCall[0] = {1, 3};
    oneKey().QiuckCall[1] = {1, 3};
    ws->cur.RadioSettings.Tone2.tone2inf[2].Valid = 1;
    FrmOneKey d(context());
    EXPECT_EQ(cell(d, 0, 0, 2), "3");
    // To 2-tone, whose entry 3 is in use: the number stays.
    auto* kind = qobject_cast<QComboBox*>(d.openCell(0, 0, 1));
    ASSERT_NE(kind, nullptr);
    // Index 2 is the 2-tone system, where entry 3 is valid, so Call_ID 3 survives the change.
    kind->setCurrentIndex(2);
    d.commitEditor();
    EXPECT_EQ(d.work().QiuckCall[0].Call_ID, 3);
    // To 5-tone, whose entry 3 is free: none.
    kind = qobject_cast<QComboBox*>(d.openCell(0, 1, 1));
    ASSERT_NE(kind, nullptr);
    // Index 3 is the 5-tone system, where nothing is in use, so Call_ID drops to 0 and the cell
    // shows the none text.
    kind->setCurrentIndex(3);
    d.commitEditor();
    EXPECT_EQ(d.work().QiuckCall[1].Call_ID, 0);
    EXPECT_EQ(cell(d, 0, 1, 2), lang::other(30350));
    // The number list offers none and the entries in use.
    auto* ids = qobject_cast<QComboBox*>(d.openCell(0, 0, 2));
    ASSERT_NE(ids, nullptr);
    // Two items: none, plus 2-tone entry 3, the only entry in use.
    EXPECT_EQ(ids->count(), 2);
    EXPECT_EQ(ids->currentText(), "3");
    d.cancelButton()->click();
    // d.work() held the changes; Cancel discards it, so the stored second quick call still has
    // number 3.
    EXPECT_EQ(oneKey().QiuckCall[1].Call_ID, 3);   // Cancel: nothing stored
}

TEST_F(RadioWideTest, StatusTextsAreCutAtWholeCharacters)
{
    // Code page 936 makes each U+4E2D take two bytes, and the limit is counted in bytes. Twenty
    // characters are 40 bytes; the box keeps 16 of them, which is 32 bytes.
    codepage::setSystemCodePage(936);
    FrmOneKey d(context());
    auto* box = qobject_cast<QLineEdit*>(d.openCell(1, 0, 1));
    ASSERT_NE(box, nullptr);
    type(box, QString(20, QChar(0x4E2D)));   // 40 bytes
    EXPECT_EQ(box->text(), QString(16, QChar(0x4E2D)));
    box = qobject_cast<QLineEdit*>(d.openCell(1, 1, 1));
    ASSERT_NE(box, nullptr);
    // "a" takes one byte, and 15 more characters bring the total to 31. A 16th character would
    // reach 33 bytes, so the cut stops at 31 rather than splitting it.
    type(box, "a" + QString(20, QChar(0x4E2D)));   // never half a character
    EXPECT_EQ(box->text(), "a" + QString(15, QChar(0x4E2D)));
    box = qobject_cast<QLineEdit*>(d.openCell(1, 2, 1));
    type(box, QString(32, QLatin1Char('x')));
    box = qobject_cast<QLineEdit*>(d.openCell(1, 3, 1));
    type(box, "   ");
    d.commitEditor();
    d.okButton()->click();
    const StatusInfoEntry* s = oneKey().StatusInformation;
    EXPECT_EQ(s[0].Valid, 1);
    // The stored field is 32 characters: 16 characters of text, one NUL terminator, then 15 spaces
    // of padding.
    EXPECT_EQ(s[0].Content.raw(), QString(16, QChar(0x4E2D)) + QChar(0) + QString(15, QLatin1Char(' ')));
    // Thirty-two one-byte characters fill the field exactly, so there is no NUL and no padding.
    EXPECT_EQ(s[2].Content.raw(), QString(32, QLatin1Char('x')));   // no room for the NUL
    // A text of spaces only is stored as not valid.
    EXPECT_EQ(s[3].Valid, 0);
}

TEST_F(RadioWideTest, ContactPickerChoiceIsStoredAsChosen)
{
    // Alpha and Beta share code 100 and the same call type, so a lookup by ID would find slot 0.
    // CallList 8, which is slot 7, shows that the picked row itself is stored.
    talkGroup(0, 100, 1, "Alpha");
    talkGroup(7, 100, 1, "Beta");   // same ID and call type as Alpha
    OneKeyEntry& k = oneKey().OneKeys[3];
    k.Kind = 0;
    k.CallAttr = 2;
    FrmOneKey d(context());
    ASSERT_TRUE(d.cellEnabled(2, 3, 4));
    // The exec hook acts as the modal picker: it selects the first cell whose text starts with
    // Beta and confirms that choice.
    shell::setExecHook([](QDialog& w) {
        auto& p = dynamic_cast<editors::FrmContactSel&>(w);
        for (int r = 0; r < p.grid()->rowCount(); ++r)
            for (int c = 0; c < p.grid()->columnCount(); ++c)
                if (p.grid()->item(r, c) && p.grid()->item(r, c)->text().startsWith("Beta")) p.grid()->setCurrentCell(r, c);
        p.chooseCurrent();
    });
    EXPECT_EQ(d.openCell(2, 3, 4), nullptr);   // the picker instead of an editor
    EXPECT_EQ(cell(d, 2, 3, 4), "Beta");
    d.okButton()->click();
    EXPECT_EQ(k.CallList, 8);
}

TEST_F(RadioWideTest, CancelLeavesTheOneTouchRecordAsItWas)
{
    // Taken before either dialog opens, so the two IsCurDataChanged checks below see only what the
    // dialogs themselves wrote.
    ASSERT_TRUE(GetCurAllData(*ws));
    FrmOneKey d(context());
    auto* menu = qobject_cast<QComboBox*>(d.openCell(2, 0, 2));
    ASSERT_NE(menu, nullptr);
    menu->setCurrentIndex(0);
    d.commitEditor();
    // The menu change reaches the working copy at once, but because of the Cancel below it never
    // reaches the stored record.
    EXPECT_EQ(d.work().OneKeys[0].MenuType, 0);
    d.cancelButton()->click();
    EXPECT_FALSE(IsCurDataChanged(*ws));
    FrmOneKey again(context());
    again.okButton()->click();   // OK without edits stores the same record
    EXPECT_FALSE(IsCurDataChanged(*ws));
}

// ================================================================ APRS

TEST_F(RadioWideTest, AprsPositionIsStoredInDegreesMinutesAndHundredths)
{
    // Box 9 holds latitude and box 10 longitude, both in decimal degrees. 12.57600 splits into 12
    // degrees, and 0.576 × 60 = 34.56 minutes becomes 34 minutes and 56 hundredths. 12.99999 gives
    // 59.9994 minutes, which round to 60.00 and carry over to 13 degrees, 0 minutes and 0
    // hundredths.
    FrmAprs d(context());
    d.box(9)->setText("12.57600");
    d.box(10)->setText("12.99999");
    d.okButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(aprsRecord().LatiDegree, 12);
    EXPECT_EQ(aprsRecord().LatiMinInt, 34);
    EXPECT_EQ(aprsRecord().LatiMinMark, 56);
    EXPECT_EQ(aprsRecord().LongtiDegree, 13);
    EXPECT_EQ(aprsRecord().LongtiMinInt, 0);
    EXPECT_EQ(aprsRecord().LongtiMinMark, 0);
    FrmAprs again(context());
    EXPECT_EQ(again.box(9)->text(), "12.57600");
    // With list 8 at index 0 the position page is disabled; index 1 enables it.
    EXPECT_FALSE(again.positionPage()->isEnabled());   // no fixed location
    again.list(8)->setCurrentIndex(1);
    EXPECT_TRUE(again.positionPage()->isEnabled());
    // 95 is above 90, so when the box loses focus it is brought back to 90.00000.
    type(again.box(9), "95");
    leave(again.box(9));
    EXPECT_EQ(again.box(9)->text(), "90.00000");
}

TEST_F(RadioWideTest, AprsPathSpansItsTwoFields)
{
    // The 56-character path is stored across two fields: its first 20 characters in GateAdd and
    // the next 36 in AprsText2. The 15-character path later fits in GateAdd alone and leaves
    // AprsText2 empty.
    const QString path = QStringLiteral("WIDE1-1,WIDE2-1,RELAY,TRACE3-3,ECHO,GATE,ABCDEFGHIJKLMNOP").left(56);
    ASSERT_EQ(path.size(), 56);
    {
        FrmAprs d(context());
        type(d.box(3), path + "XYZ");   // the box holds 56 characters
        EXPECT_EQ(d.box(3)->text(), path);
        d.okButton()->click();
    }
    EXPECT_EQ(aprsRecord().GateAdd.str().size(), 20);
    EXPECT_EQ(aprsRecord().AprsText2.str().size(), 36);
    FrmAprs d(context());
    EXPECT_EQ(d.box(3)->text(), path);
    type(d.box(3), path.left(15));
    d.okButton()->click();
    EXPECT_EQ(aprsRecord().GateAdd.str(), path.left(15));
    EXPECT_TRUE(aprsRecord().AprsText2.isEmptyText());
}

TEST_F(RadioWideTest, AprsAltitudeUnitsAndTheSetupFile)
{
    // 65535 is stored in feet, and highunit 1 shows altitude in metres. 65535 × 0.3048 = 19975.07,
    // which is displayed as 19975.
    aprsRecord().AprsLong = 65535;
    ws->highunit = 1;
    // The file OK writes the chosen unit to, under the config directory.
    const QString setup = cfg.path() + "/language/mysetup.ini";
    {
        FrmAprs d(context());
        EXPECT_EQ(d.altitudeBox()->text(), "19975");
        d.list(37)->setCurrentIndex(0);   // to feet: at once for the program
        EXPECT_EQ(d.altitudeBox()->text(), "65535");
        EXPECT_EQ(ws->highunit, 0);
        d.okButton()->click();
    }
    EXPECT_EQ(ini::read(setup, "language", "highunit"), "0");
    EXPECT_EQ(aprsRecord().AprsLong, 65535);
    EXPECT_EQ(aprsRecord().AprsHighUnit, 0);
    {
        FrmAprs d(context());
        d.list(37)->setCurrentIndex(1);
        // 20000 m lies above 19975, the metre value of 65535 ft, so on leaving the box it goes
        // back to 19975.
        type(d.altitudeBox(), "20000");
        leave(d.altitudeBox());
        EXPECT_EQ(d.altitudeBox()->text(), "19975");
        d.okButton()->click();
    }
    EXPECT_EQ(ini::read(setup, "language", "highunit"), "1");
    EXPECT_EQ(aprsRecord().AprsHighUnit, 1);
    // Cancel after a unit change: the program keeps the new unit, the file the old one.
    FrmAprs d(context());
    // ws->highunit follows list 37 as soon as the list changes, while the setup file is written
    // only on OK.
    d.list(37)->setCurrentIndex(0);
    d.cancelButton()->click();
    EXPECT_EQ(ws->highunit, 0);
    EXPECT_EQ(ini::read(setup, "language", "highunit"), "1");
}

TEST_F(RadioWideTest, AprsTalkGroupsAreDigitsWithinRange)
{
    // Box 13 accepts digits only, so the letter is dropped. Boxes 11 to 15 map to DigiUpId1[0] to
    // [4], and list 28 to DigiUpAttr1[1].
    FrmAprs d(context());
    type(d.box(13), "12a");
    EXPECT_EQ(d.box(13)->text(), "12");
    // 16777215 is 2^24 − 1, the largest value taken. Leaving the box with it switches list 28 to
    // index 2.
    type(d.box(12), "16777215");
    leave(d.box(12));
    EXPECT_EQ(d.list(28)->currentIndex(), 2);   // all call
    type(d.box(14), "16777216");
    leave(d.box(14));
    EXPECT_EQ(d.box(14)->text(), "0");          // refused: the box keeps what it had
    // An empty box 11 makes OK fail with a single message, and nothing is written. Box 15 left
    // empty is accepted and stored as 0.
    type(d.box(11), "");
    d.okButton()->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(asked, QStringList{lang::other(99130)});
    EXPECT_EQ(aprsRecord().DigiUpId1[1], 0);    // nothing stored
    type(d.box(11), "9");
    type(d.box(15), "");
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(aprsRecord().DigiUpId1[0], 9);
    EXPECT_EQ(aprsRecord().DigiUpId1[1], 16777215);
    EXPECT_EQ(aprsRecord().DigiUpAttr1[1], 2);
    EXPECT_EQ(aprsRecord().DigiUpId1[2], 12);
    EXPECT_EQ(aprsRecord().DigiUpId1[4], 0);
}

TEST_F(RadioWideTest, AprsStoredValuesWithoutARowAndUntouchedFields)
{
    // AprsTxCdt 5 has no row in list 2, so the list shows index 0 and OK stores 0. AprsUpDate and
    // AprsFlag are kept. The out-of-range DigiUpId1[3] is kept because its box is never edited.
    aprsRecord().AprsTxCdt = 5;
    aprsRecord().AprsUpDate = 77;
    aprsRecord().AprsFlag = 3;
    aprsRecord().DigiUpId1[3] = 20000000;   // beyond the box: kept unless edited
    FrmAprs d(context());
    EXPECT_EQ(d.list(2)->currentIndex(), 0);
    EXPECT_EQ(d.list(3)->count(), 51);
    EXPECT_EQ(d.list(4)->itemText(8), "D010");
    EXPECT_EQ(d.list(6)->itemText(1), "60");
    EXPECT_EQ(d.channelList(0)->itemText(0), lang::other(10320));
    d.okButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(aprsRecord().AprsTxCdt, 0);
    EXPECT_EQ(aprsRecord().AprsUpDate, 77);
    EXPECT_EQ(aprsRecord().AprsFlag, 3);
    EXPECT_EQ(aprsRecord().DigiUpId1[3], 20000000);
}

TEST_F(RadioWideTest, AprsReceiveFilterFollowsOkAndCancel)
{
    // Filter 0 receives but has no call sign; on opening it shows Off in both columns, and its
    // receive cell cannot be edited. Filter 1 has a call sign, Receive 0 and Ssid 16.
    AprsRxFilter& f0 = aprsRecord().AprsRxFilters[0];
    f0.Receive = 1;
    f0.Ssid = 4;   // a row without call sign
    AprsRxFilter& f1 = aprsRecord().AprsRxFilters[1];
    f1.CallSign = "DL1ABC";
    f1.Receive = 0;
    f1.Ssid = 16;
    {
        FrmAprs d(context());
        EXPECT_EQ(d.filterGrid()->item(0, 1)->text(), "Off");
        EXPECT_EQ(d.filterGrid()->item(0, 3)->text(), "Off");
        EXPECT_EQ(d.openFilterCell(0, 1), nullptr);   // no call sign: no receive editor
        auto* receive = qobject_cast<QComboBox*>(d.openFilterCell(1, 1));
        ASSERT_NE(receive, nullptr);
        EXPECT_FALSE(receive->isEditable());          // only its rows can be chosen
        receive->setCurrentIndex(1);
        auto* ssid = qobject_cast<QComboBox*>(d.openFilterCell(1, 3));
        ASSERT_NE(ssid, nullptr);
        // There are 17 SSID rows, whose list index is the stored Ssid value. Index 7 shows "-7",
        // and 16 shows Off, which is the value filter 0 comes back with after OK.
        EXPECT_EQ(ssid->count(), 17);
        ssid->setCurrentIndex(7);
        d.commitFilterEditor();
        EXPECT_EQ(d.filterGrid()->item(1, 1)->text(), "On");
        EXPECT_EQ(d.filterGrid()->item(1, 3)->text(), "-7");
        d.optionBox(0)->setChecked(true);
        d.cancelButton()->click();
    }
    EXPECT_EQ(f0.Receive, 1);   // Cancel: even the opening's normalisation is dropped
    EXPECT_EQ(f1.Receive, 0);
    EXPECT_EQ(aprsRecord().AprsSet1, 0);
    FrmAprs d(context());
    auto* ssid = qobject_cast<QComboBox*>(d.openFilterCell(1, 3));
    ASSERT_NE(ssid, nullptr);
    ssid->setCurrentIndex(2);
    auto* call = qobject_cast<QLineEdit*>(d.openFilterCell(2, 2));
    ASSERT_NE(call, nullptr);
    // The call-sign box keeps 6 characters, so the seventh is dropped.
    type(call, "OE3XYZW");
    EXPECT_EQ(call->text(), "OE3XYZ");
    // Option box 8 sets AprsSet9, just as option box 0 set AprsSet1 in the cancelled dialog above.
    d.optionBox(8)->setChecked(true);
    d.okButton()->click();
    EXPECT_EQ(f0.Receive, 0);
    EXPECT_EQ(f0.Ssid, 16);
    EXPECT_EQ(f1.Ssid, 2);
    EXPECT_EQ(aprsRecord().AprsRxFilters[2].CallSign.str(), "OE3XYZ");
    EXPECT_EQ(aprsRecord().AprsSet9, 1);
}

TEST_F(RadioWideTest, AprsOptionsFollowTheAccessoryBytes)
{
    // Both bytes are cleared here. The dialog must still open, hide the filter grid, disable list
    // 8 and accept OK.
    EditorContext c = context();
    c.initExt[5] = 0;
    c.initExt[9] = 0;
    FrmAprs d(c);
    EXPECT_FALSE(d.list(8)->isEnabled());
    EXPECT_TRUE(d.filterGrid()->isHidden() || !d.filterGrid()->isVisibleTo(&d));
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// ================================================================ talker alias

TEST_F(RadioWideTest, TalkerAliasStoresItsFiveFields)
{
    // The talker-alias record is filled before either dialog opens. Cancel must leave all of it as
    // it was. OK then stores 0 in SctRxTalkAliasDis and SctTxTalkAliasKind, which were opened at 3
    // and 2, and keeps RepMode 4.
    TalkAliasData& t = ws->cur.TalkAlias;
    t.SctRxTalkAliasDis = 3;
    t.SctTxTalkAliasKind = 2;
    // The name is stored as "ABC" padded with 24 NULs. After OK it has the same 27-character
    // length, padded with spaces instead.
    t.ExTxTalkAliasName.set(QStringLiteral("ABC") + QString(24, QChar(0)));
    t.RepMode = 4;
    {
        FrmTxAlias d(context());
        EXPECT_EQ(d.list(2)->currentText(), lang::other(39006));
        d.list(0)->setCurrentIndex(1);
        d.cancelButton()->click();
    }
    EXPECT_EQ(t.SctTxTalkAliasEn, 0);
    EXPECT_EQ(t.SctRxTalkAliasDis, 3);
    FrmTxAlias d(context());
    EXPECT_EQ(d.list(3)->count(), 3);
    EXPECT_EQ(d.list(0)->accessibleName(), lang::other(30720));
    d.list(0)->setCurrentIndex(1);
    d.okButton()->click();
    EXPECT_EQ(t.SctTxTalkAliasEn, 1);
    EXPECT_EQ(t.SctRxTalkAliasDis, 0);
    EXPECT_EQ(t.SctTxTalkAliasKind, 0);
    EXPECT_EQ(t.ExTxTalkAliasName.raw(), QStringLiteral("ABC") + QString(24, QLatin1Char(' ')));
    EXPECT_EQ(t.RepMode, 4);
}

// Every line edit, combo box, check box, push button and table widget in the three dialogs must
// carry an accessible name. A failure prints the dialog's and the widget's object names to find
// it.
TEST_F(RadioWideTest, EveryControlIsNamed)
{
    FrmOneKey one(context());
    FrmAprs aprs(context());
    FrmTxAlias alias(context());
    for (QDialog* d : std::initializer_list<QDialog*>{&one, &aprs, &alias})
        for (QWidget* w : d->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QPushButton*>(w) || qobject_cast<QTableWidget*>(w))
                EXPECT_FALSE(w->accessibleName().isEmpty()) << d->objectName().toStdString() << " "
                                                           << w->objectName().toStdString();
}
