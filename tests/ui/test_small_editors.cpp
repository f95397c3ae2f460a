// The radio ID, AES key and auto-repeater offset editors through their real widgets.
#include "editors/Editors.h"
#include "editors/SmallEditors.h"
#include "tests/support/EditorDialogTest.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fixture for the small editors, built on EditorDialogTest's context, workspace and its recorded
// state: asked holds message texts, row the record shown last, and redrawn the refreshed grid
// entries.
class SmallEditorTest : public velmo::test::EditorDialogTest {
protected:
    // Builds the concrete editor type D for record r, so a test can reach accessors such as
    // idBox() that CreateRecordEditor's generic result does not offer.
    template <class D>
    std::unique_ptr<D> open(long r)
    {
        return std::make_unique<D>(context(r));
    }
    // The codeplug the editors write into. Records are numbered from 1, so record 12 lands in
    // index 11.
    Codeplug& cp() { return ws->cur; }

    // Sends a synthetic focus event to the widget rather than moving the focus, so the editor's
    // focus-in and focus-out handling runs on a window that is never shown.
    static void focus(QWidget* w, QEvent::Type t)
    {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST_F(SmallEditorTest, GridKindsOpenTheirEditors)
{
    // Each kind in the grid must yield an editor from the factory; the kind is printed when a
    // check fails.
    for (int kind : {ListRadioID, ListAnalogAddressBook, ListEncryptionCode, ListPrefabricatedSMS, LISTAESEncryptionCode, ListAutoRepeaterOffsetFrequency}) {
        auto d = CreateRecordEditor(context(1), kind);
        ASSERT_TRUE(d) << kind;
        // Every box and choice list is named by its label, and no label is empty.
        for (QWidget* w : d->findChildren<QWidget*>()) {
            // Only text boxes and choice lists are checked. Buttons and labels are skipped.
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
            // isVisibleTo is relative to the unshown dialog, so inputs hidden for this kind are
            // skipped.
            if (!w->isVisibleTo(d.get())) continue;
            EXPECT_FALSE(w->accessibleName().isEmpty()) << kind << " " << w->objectName().toStdString();
            EXPECT_EQ(w->accessibleName(), labelOf(w)) << kind;
        }
    }
}

TEST_F(SmallEditorTest, RadioIdBoxesAndSave)
{
    auto d = open<FrmXPerson>(12);
    EXPECT_EQ(d->windowTitle(), lang::other(20100) + "---12");
    EXPECT_EQ(d->idBox()->accessibleName(), "Radio ID");
    EXPECT_TRUE(d->idBox()->text().isEmpty());
    // Each pair is typed text and text after focus-out. "0" becomes 1, "99999999" is cut to
    // 16777215 (the 24-bit maximum), leading zeros go, and the letter in "4a2" is refused while
    // typing.
    const std::pair<const char*, const char*> ids[] = {{"0", "1"}, {"99999999", "16777215"}, {"00042", "42"}, {"4a2", "42"}};
    for (auto [in, out] : ids) {
        type(d->idBox(), in);
        focus(d->idBox(), QEvent::FocusOut);
        EXPECT_EQ(d->idBox()->text(), out) << in;
    }
    focus(d->nameBox(), QEvent::FocusIn);   // an empty name box offers the default name
    EXPECT_EQ(d->nameBox()->text(), "Radio 1");
    // Thirty typed characters keep 26, the name box's limit.
    type(d->nameBox(), QString(30, u'x'));
    EXPECT_EQ(d->nameBox()->text(), QString(26, u'x'));
    type(d->nameBox(), "Base");
    d->nextButton()->click();
    const PersonData& p = cp().Persons[11];
    EXPECT_EQ(p.Valid, 1);
    EXPECT_EQ(p.Code, 42);
    EXPECT_EQ(p.Name.str(), "Base");
    // Next stores record 12 and moves the editor to record 13.
    EXPECT_EQ(row, 13);
    // Only the saved record is redrawn, as the pair of its kind and record number.
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListRadioID, 12}}));

    // Row 13 with the same name is refused and stays as typed.
    type(d->idBox(), "42");
    type(d->nameBox(), "Base");
    // A name already used by record 12 shows message 99000; nothing is stored and the dialog stays
    // open.
    d->okButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99000)});
    EXPECT_EQ(row, 13);
    EXPECT_EQ(cp().Persons[12].Valid, 0);
    EXPECT_EQ(d->nameBox()->text(), "Base");
    EXPECT_NE(d->result(), QDialog::Accepted);

    // Record 250 is the last radio ID, so only Previous is enabled there.
    auto last = open<FrmXPerson>(250);
    EXPECT_TRUE(last->previousButton()->isEnabled());
    EXPECT_FALSE(last->nextButton()->isEnabled());
}

TEST_F(SmallEditorTest, AesKeyStoresSixtyFourDigitsAndGuardsNumbers)
{
    // Records 1 and 2 hold key numbers 5 and 7, so 7 counts as taken when record 1 is edited.
    cp().EMG_Code32s[0].key_id = 5;
    cp().EMG_Code32s[1].key_id = 7;
    auto d = open<FrmXEmgCode32>(1);
    EXPECT_EQ(d->windowTitle(), lang::other(21600) + "---1");
    // Index 0 is the "off" text and index n is number n, so 256 entries cover off plus 1 to 255.
    EXPECT_EQ(d->numberCombo()->count(), 256);
    EXPECT_EQ(d->numberCombo()->itemText(0), lang::other(20050));
    EXPECT_EQ(d->numberCombo()->currentText(), "5");
    choose(d->numberCombo(), 6);
    choose(d->numberCombo(), 5);   // back to its own number: no fall-back to off
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(d->numberCombo()->currentIndex(), 5);
    // Choosing record 2's number shows message 21700 and falls back to off at index 0.
    choose(d->numberCombo(), 7);   // another entry's number
    EXPECT_EQ(asked, QStringList{lang::other(21700)});
    EXPECT_EQ(d->numberCombo()->currentIndex(), 0);
    choose(d->numberCombo(), 9);
    // Only hex digits are accepted, uppercased: "abcxg" keeps "ABC".
    type(d->keyBox(), "abcxg");
    EXPECT_EQ(d->keyBox()->text(), "ABC");
    d->okButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const EMG_Code32Data& e = cp().EMG_Code32s[0];
    // The typed digits are left-padded with zeros to 64. aes_key_num is 3 here, matching the three
    // typed digits, and 0 after the box is emptied.
    EXPECT_EQ(e.EMG_Key.raw(), QString(61, u'0') + "ABC");
    EXPECT_EQ(e.aes_key_num, 3);
    EXPECT_EQ(e.key_id, 9);

    auto again = open<FrmXEmgCode32>(1);
    EXPECT_EQ(again->keyBox()->text(), QString(61, u'0') + "ABC");
    type(again->keyBox(), "");
    again->okButton()->click();
    EXPECT_EQ(e.EMG_Key.raw(), QString(64, u'0'));
    EXPECT_EQ(e.aes_key_num, 0);

    // A taken number already stored on a record is shown when it opens. asked keeps its single
    // earlier message.
    auto seven = open<FrmXEmgCode32>(2);   // opening on a used number shows it, no message
    EXPECT_EQ(seven->numberCombo()->currentText(), "7");
    EXPECT_EQ(asked.size(), 1);
    auto last = open<FrmXEmgCode32>(255);
    EXPECT_FALSE(last->nextButton()->isEnabled());
}

// A short stored key such as "12AB" is shown as is, and OK without edits leaves it unpadded.
TEST_F(SmallEditorTest, AesKeyStoredElsewhereIsKeptUntilEdited)
{
    EMG_Code32Data& e = cp().EMG_Code32s[3];
    e.key_id = 4;
    e.EMG_Key = QStringLiteral("12AB");
    e.aes_key_num = 4;
    const EMG_Code32Data before = e;
    auto d = open<FrmXEmgCode32>(4);
    EXPECT_EQ(d->keyBox()->text(), "12AB");
    d->okButton()->click();
    EXPECT_EQ(e.EMG_Key, before.EMG_Key);
    EXPECT_EQ(e.key_id, 4);
}

TEST_F(SmallEditorTest, AutoRepOffsetMessagesAndStores)
{
    cp().AutoRepFreqs[0] = 0.6;
    // Values out of range are shown and kept as long as the box is not edited.
    cp().AutoRepFreqs[1] = 95;   // an older file's value above the range
    auto d = open<FrmXAutoRepFreq>(1);
    EXPECT_EQ(d->windowTitle(), lang::other(21800) + "---1");
    // Offsets are shown with five decimals.
    EXPECT_EQ(d->offsetBox()->text(), "0.60000");
    d->nextButton()->click();   // untouched: kept as stored
    EXPECT_DOUBLE_EQ(cp().AutoRepFreqs[0], 0.6);
    EXPECT_EQ(d->offsetBox()->text(), "95.00000");
    d->nextButton()->click();
    EXPECT_DOUBLE_EQ(cp().AutoRepFreqs[1], 95);
    EXPECT_TRUE(asked.isEmpty());

    // The letter is dropped while typing, leaving 0.0009, which is below the range.
    type(d->offsetBox(), "0.0x009");
    EXPECT_EQ(d->offsetBox()->text(), "0.0009");
    d->nextButton()->click();   // the message, then 0 stored and the next row shown
    EXPECT_EQ(asked, QStringList{lang::other(99023)});
    EXPECT_DOUBLE_EQ(cp().AutoRepFreqs[2], 0);
    EXPECT_EQ(row, 4);

    // The UHF setting points at entry 4, which these steps first fill and then empty.
    cp().RadioSettings.Option.UhfAutoRep = 4;
    cp().AutoRepFreqs[3] = 5;
    d = open<FrmXAutoRepFreq>(4);
    // 90.5 is above the range: message 99024, then 90 is stored and the dialog still accepts.
    type(d->offsetBox(), "90.5");
    d->okButton()->click();
    EXPECT_EQ(asked.last(), lang::other(99024));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(cp().AutoRepFreqs[3], 90);
    EXPECT_EQ(cp().RadioSettings.Option.UhfAutoRep, 4);

    d = open<FrmXAutoRepFreq>(4);
    // A lone "." stores 0, and the setting that pointed at entry 4 is reset to 0.
    type(d->offsetBox(), ".");
    d->okButton()->click();
    EXPECT_DOUBLE_EQ(cp().AutoRepFreqs[3], 0);
    EXPECT_EQ(cp().RadioSettings.Option.UhfAutoRep, 0);   // the setting names an empty entry now
}

TEST_F(SmallEditorTest, EncryptCodeBoxAndUntouchedEntries)
{
    // Pairs are {Code_N, Code_E}. The editor shows and changes only Code_N.
    cp().EMG_Codes[0] = {0, 0x77};
    // 0x12345 is shown by its low four hex digits, "2345". Walking past it untouched keeps both
    // values whole.
    cp().EMG_Codes[1] = {0x12345, 0x1FFFF};   // from a file, above FFFF
    auto d = open<FrmXEmgCode1>(1);
    EXPECT_EQ(d->windowTitle(), lang::other(21600) + "---1");
    EXPECT_EQ(d->codeBox()->text(), "0000");
    d->nextButton()->click();   // untouched: 0 stays 0
    EXPECT_EQ(cp().EMG_Codes[0].Code_N, 0);
    EXPECT_EQ(d->codeBox()->text(), "2345");
    d->previousButton()->click();
    EXPECT_EQ(cp().EMG_Codes[1].Code_N, 0x12345);
    EXPECT_EQ(cp().EMG_Codes[1].Code_E, 0x1FFFF);
    EXPECT_EQ(row, 1);

    // "a0x" keeps "A0". Focus-out pads it to four digits, "00A0".
    type(d->codeBox(), "a0x");
    EXPECT_EQ(d->codeBox()->text(), "A0");
    focus(d->codeBox(), QEvent::FocusOut);
    EXPECT_EQ(d->codeBox()->text(), "00A0");
    // An edited code of 0 is stored and shown as 1, while an empty box clears Code_N to 0.
    type(d->codeBox(), "00");
    d->okButton()->click();
    EXPECT_EQ(d->codeBox()->text(), "0001");
    EXPECT_EQ(cp().EMG_Codes[0].Code_N, 1);
    EXPECT_EQ(cp().EMG_Codes[0].Code_E, 0x77);

    auto e = open<FrmXEmgCode1>(1);
    type(e->codeBox(), "");
    e->okButton()->click();
    EXPECT_EQ(cp().EMG_Codes[0].Code_N, 0);
    EXPECT_FALSE(open<FrmXEmgCode1>(32)->nextButton()->isEnabled());
}

TEST_F(SmallEditorTest, AddressBookBoxesAndRefusals)
{
    auto d = open<FrmXCB>(1);
    EXPECT_EQ(d->windowTitle(), lang::other(20400) + "---1");
    // Only digits are typed in: "0a07" keeps "007".
    type(d->numberBox(), "0a07");
    EXPECT_EQ(d->numberBox()->text(), "007");
    // A Ctrl+V key press leaves the number box as it was.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(d->numberBox(), &paste);
    EXPECT_EQ(d->numberBox()->text(), "007");
    // The name is cut to 15 characters.
    type(d->nameBox(), "Bond, James Bond");
    EXPECT_EQ(d->nameBox()->text(), "Bond, James Bon");
    d->nextButton()->click();
    EXPECT_EQ(cp().CBs[0].Valid, 1);
    EXPECT_EQ(cp().CBs[0].Num, 3);
    EXPECT_EQ(row, 2);

    // Record 1's number again in record 2 gives message 99001, and Next stays on record 2.
    type(d->numberBox(), "007");
    type(d->nameBox(), "New");
    d->nextButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99001)});
    EXPECT_EQ(row, 2);
    // A new number with record 1's name is refused by the name check, message 99000.
    type(d->numberBox(), "008");
    type(d->nameBox(), "Bond, James Bon");
    d->okButton()->click();
    EXPECT_EQ(asked.last(), lang::other(99000));
    EXPECT_EQ(cp().CBs[1].Valid, 0);

    auto again = open<FrmXCB>(1);
    // Reopening shows the number with its leading zeros.
    EXPECT_EQ(again->numberBox()->text(), "007");
    // Emptying the number frees the record, but the stored name remains.
    type(again->numberBox(), "");
    again->okButton()->click();
    EXPECT_EQ(cp().CBs[0].Valid, 0);
    EXPECT_EQ(cp().CBs[0].CBName.str(), "Bond, James Bon");
    EXPECT_FALSE(open<FrmXCB>(128)->nextButton()->isEnabled());
}

TEST_F(SmallEditorTest, TextMessageBoxCutAndBrowse)
{
    SMSData& longOne = cp().PreSMSs[1];
    longOne.Valid = 1;
    // The stored text is 150 characters plus a terminating NUL, longer than the box accepts on
    // typing.
    longOne.Context = QString(150, u'L') + QChar(u'\0');
    const SMSData before = longOne;

    auto d = open<FrmXSMS>(1);
    EXPECT_EQ(d->windowTitle(), lang::other(20903) + "---1");
    EXPECT_EQ(d->textBox()->accessibleName(), lang::other(20911));
    EXPECT_FALSE(d->previousButton()->isEnabled());
    EXPECT_TRUE(d->textBox()->toPlainText().isEmpty());
    d->textBox()->setFocus();
    // 120 characters are inserted and 100 remain: the 60 accented letters and 40 of the b's.
    d->textBox()->insertPlainText(QString(60, QChar(0x00E9)) + QString(60, u'b'));
    EXPECT_EQ(d->textBox()->toPlainText(), QString(60, QChar(0x00E9)) + QString(40, u'b'));
    d->nextButton()->click();
    EXPECT_EQ(cp().PreSMSs[0].Valid, 1);

    // Browsing over a long stored message neither cuts nor rewrites it.
    EXPECT_EQ(d->textBox()->toPlainText(), QString(150, u'L'));
    d->nextButton()->click();
    EXPECT_EQ(longOne.Context, before.Context);
    EXPECT_EQ(row, 3);

    // Record 100 is the last prefab message, so Next is disabled.
    auto last = open<FrmXSMS>(100);
    EXPECT_FALSE(last->nextButton()->isEnabled());
}
