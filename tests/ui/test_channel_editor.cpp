// The channel editor, its frame and the talk-group picker, driven through their real
// widgets offscreen.
#include "editors/ChannelEditor.h"
#include "editors/ContactPicker.h"
#include "model/Defaults.h"
#include "model/DefaultChannel.h"
#include "tests/support/EditorDialogTest.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::editors;

namespace {

// open builds a channel editor for row r from the shared test context. Rows count from 1, so r
// must be at least 1 and ch(r) is element r-1 of ChannelDadas. useChannel marks a row valid with a
// name and an RX frequency.
class ChannelEditorTest : public velmo::test::EditorDialogTest {
protected:
    std::unique_ptr<FrmXCH> open(long r) { return std::make_unique<FrmXCH>(context(r)); }

    CHData& ch(long r) { return ws->cur.ChannelDadas[std::size_t(r - 1)]; }
    void useChannel(long r, const QString& name, double rx = 435.0)
    {
        CHData& c = ch(r);
        c.Valid = 1;
        // The name is stored with one trailing NUL, the form the editor itself writes (see the
        // first test).
        c.Name = name + QChar(u'\0');
        c.RX_Fre = rx;
    }
};

} // namespace

// Row 3 starts invalid. Typing "Ab" and pressing OK makes it valid with ID 3, and the packed
// record must hold "Ab", one NUL and 13 blanks in its 16 bytes from offset 92.
TEST_F(ChannelEditorTest, NameIsStoredWithOneNulAndBlanks)
{
    auto d = open(3);
    EXPECT_EQ(ch(3).Valid, 0);
    type(d->nameBox(), "Ab");
    d->okButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(ch(3).Valid, 1);
    EXPECT_EQ(ch(3).ID, 3);
    // The name field follows the first 92 bytes of the packed record.
    EXPECT_EQ(PackChannel(ch(3)).mid(92, 16), QByteArray("Ab\0", 3) + QByteArray(13, ' '));
}

// Leaving a frequency box snaps the value: 430.00012 becomes 430.00010 and 430.00013 becomes
// 430.00015, which fits rounding to the nearest 0.00005. The stored RX_Fre follows the snapped
// text.
TEST_F(ChannelEditorTest, FrequencyCorrectionAndToneBoxes)
{
    useChannel(5, "Five", 430.0);
    auto d = open(5);
    QLineEdit* rx = d->freqBox(0);
    type(rx, "430.00012");
    leave(rx);
    EXPECT_EQ(rx->text(), "430.00010");
    EXPECT_DOUBLE_EQ(d->working().RX_Fre, 430.0001);
    type(rx, "430.00013");
    leave(rx);
    EXPECT_EQ(rx->text(), "430.00015");

    type(rx, "430.00000");
    // RX 430 with TX 435 stores Dup 1 and Offset_Fre 5, the difference. The offset box shows ten
    // times Offset_Fre_Ex, so "15" is corrected to "10" and stored as 1. A bad custom tone "x"
    // falls back to 251.1, stored in tenths as 2511.
    type(d->freqBox(1), "435.00000");
    type(d->freqBox(2), "15");
    type(d->customToneBox(), "x");
    d->okButton()->click();   // OK checks the boxes still being edited
    EXPECT_EQ(d->freqBox(2)->text(), "10");
    EXPECT_EQ(d->customToneBox()->text(), "251.1");
    EXPECT_EQ(ch(5).Dup, 1);
    EXPECT_DOUBLE_EQ(ch(5).Offset_Fre, 5);
    EXPECT_EQ(ch(5).Offset_Fre_Ex, 1);
    EXPECT_EQ(ch(5).Define_CTCSS, 2511);

    auto e = open(5);
    // Out-of-range entries are clamped: an offset of 2000 becomes 1270 (stored 127) and a tone of
    // 45 rises to 50.0 (stored 500).
    type(e->freqBox(2), "2000");
    leave(e->freqBox(2));
    EXPECT_EQ(e->freqBox(2)->text(), "1270");
    type(e->customToneBox(), "45");
    leave(e->customToneBox());
    EXPECT_EQ(e->customToneBox()->text(), "50.0");
    e->okButton()->click();
    EXPECT_EQ(ch(5).Offset_Fre_Ex, 127);
    EXPECT_EQ(ch(5).Define_CTCSS, 500);

    // Out of every band: the warning, and the previous frequency stays.
    auto f = open(5);
    type(f->freqBox(0), "900");
    leave(f->freqBox(0));
    EXPECT_EQ(asked, QStringList{lang::other(2001)});
    EXPECT_EQ(f->freqBox(0)->text(), "430.00000");
}

// Letters are dropped both from typed keys and from insert(), which stands for paste and drop. A
// Ctrl+V key event must leave the box as it was.
TEST_F(ChannelEditorTest, KeyFiltersCatchTypingPasteAndDrop)
{
    useChannel(5, "Five", 430.0);
    auto d = open(5);
    QLineEdit* rx = d->freqBox(0);
    type(rx, "4a3b0.5");
    EXPECT_EQ(rx->text(), "430.5");
    rx->selectAll();
    rx->insert("14x5.2y");   // what paste and drop insert
    EXPECT_EQ(rx->text(), "145.2");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(rx, &paste);
    EXPECT_EQ(rx->text(), "145.2");
    // The offset box keeps a minus sign but drops the point. The name box drops '|' and keeps only
    // the first 16 of the 19 characters typed.
    type(d->freqBox(2), "-1.5");
    EXPECT_EQ(d->freqBox(2)->text(), "-15");
    type(d->nameBox(), "a|b");
    EXPECT_EQ(d->nameBox()->text(), "ab");
    type(d->nameBox(), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(d->nameBox()->text(), "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(d->okButton()->isDefault());   // Enter moves on, it never saves
}

// Stored values shown: Dup 2 with offset 5 turns RX 145.5 into TX 140.5, and Offset_Fre_Ex -3
// shows as -30. Dec_DCS 531 shows as D023I in the visible code box. Define_CTCSS 2511 shows as
// 251.1. The title is text 20000 followed by "---5".
TEST_F(ChannelEditorTest, LoadingShowsTheStoredValues)
{
    useChannel(5, "Five", 145.5);
    CHData& c = ch(5);
    c.Type = 0;
    c.Dup = 2;
    c.Offset_Fre = 5;
    c.Offset_Fre_Ex = -3;
    c.Dec_Type = 2;
    c.Dec_DCS = 531;
    c.Enc_Type = 1;
    c.Enc_CTCSS = 51;
    c.Define_CTCSS = 2511;
    auto d = open(5);
    EXPECT_EQ(d->freqBox(0)->text(), "145.50000");
    EXPECT_EQ(d->freqBox(1)->text(), "140.50000");
    EXPECT_EQ(d->freqBox(2)->text(), "-30");
    EXPECT_EQ(d->codeCombo(2)->currentText(), "D023I");
    EXPECT_FALSE(d->codeCombo(2)->isHidden());
    EXPECT_TRUE(d->codeCombo(0)->isHidden());
    EXPECT_EQ(d->codeCombo(1)->currentText(), "Define");
    EXPECT_EQ(d->customToneBox()->text(), "251.1");
    EXPECT_EQ(d->windowTitle(), lang::other(20000) + "---5");
    EXPECT_EQ(d->combo(8)->count(), 2);   // carrier and the tone: no optional signal
}

// Values outside every range must survive open plus OK byte for byte: the packed record is
// compared before and after, and no warning may appear.
TEST_F(ChannelEditorTest, OpeningAndOkChangesNothingStoredOutOfRange)
{
    useChannel(6, "Six", 520.0);   // outside every band
    CHData& c = ch(6);
    c.Type = 0;
    c.Dec_CTCSS = 77;
    c.TalkAround = 3;
    c.SQLCON = 9;
    c.Power = 12;
    c.ScanList = 255;
    c.Offset_Fre_Ex = 400;
    c.Ext2 = 150;
    const QByteArray before = PackChannel(c);
    auto d = open(6);
    d->okButton()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(PackChannel(ch(6)), before);
}

// Previous and Next save the current row before moving. redrawn collects (list, row) pairs for
// refreshing, here ListChannel row 2 when leaving row 2.
TEST_F(ChannelEditorTest, PreviousAndNextWalkTheRows)
{
    useChannel(1, "One");
    useChannel(2, "Two");
    auto d = open(2);
    EXPECT_TRUE(d->previousButton()->isEnabled());
    d->previousButton()->click();
    EXPECT_EQ(row, 1);
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListChannel, 2}}));
    EXPECT_FALSE(d->previousButton()->isEnabled());
    EXPECT_TRUE(d->nextButton()->isEnabled());
    EXPECT_EQ(d->nameBox()->text(), "One");

    // A refused save leaves the row and the typed values; nothing is written.
    type(d->nameBox(), "Two");
    d->nextButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99000)});
    EXPECT_EQ(row, 1);
    EXPECT_EQ(d->nameBox()->text(), "Two");
    EXPECT_EQ(ch(1).Name.str(), "One");

    // Row 4000 leads to the two VFOs; the last one has no Next.
    auto v = open(4000);
    v->nextButton()->click();
    EXPECT_EQ(row, 4001);
    EXPECT_TRUE(v->windowTitle().endsWith("VFO A"));
    EXPECT_FALSE(v->nameBox()->isEnabled());
    v->nextButton()->click();
    EXPECT_EQ(row, 4002);
    EXPECT_TRUE(v->windowTitle().endsWith("VFO B"));
    EXPECT_FALSE(v->nextButton()->isEnabled());
    EXPECT_TRUE(v->previousButton()->isEnabled());

    // Cancel keeps what Previous and Next saved.
    auto w = open(10);
    w->nextButton()->click();
    w->nextButton()->click();
    w->cancelButton()->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(ch(10).Valid, 1);
    EXPECT_EQ(ch(11).Valid, 1);
    EXPECT_EQ(ch(12).Valid, 0);
    EXPECT_EQ(row, 12);
}

// An empty name disables the settings frame, OK and Next, leaving only Cancel. One typed character
// enables them again.
TEST_F(ChannelEditorTest, EmptyNameLocksTheSettings)
{
    useChannel(7, "Seven");
    auto d = open(7);
    type(d->nameBox(), "");
    EXPECT_FALSE(d->settingsFrame()->isEnabled());
    EXPECT_FALSE(d->okButton()->isEnabled());
    EXPECT_FALSE(d->nextButton()->isEnabled());
    EXPECT_TRUE(d->cancelButton()->isEnabled());
    type(d->nameBox(), "S");
    EXPECT_TRUE(d->settingsFrame()->isEnabled());
    EXPECT_TRUE(d->okButton()->isEnabled());
}

TEST_F(ChannelEditorTest, ChannelTypeDrivesTheControls)
{
    useChannel(5, "Five");
    ch(5).Type = 0;
    ch(5).WN = 1;
    // Switching combo 0 from 0 to 1 sets Type 1 and WN 0, resets combo 2 to index 0 and swaps
    // which controls are enabled. Combo 7 moves to the digital list but keeps the position chosen
    // just before.
    auto d = open(5);
    EXPECT_TRUE(d->combo(3)->isEnabled());
    EXPECT_FALSE(d->contactButton()->isEnabled());
    const int permit = 1;
    choose(d->combo(7), permit);
    choose(d->combo(0), 1);   // digital
    EXPECT_EQ(d->working().Type, 1);
    EXPECT_FALSE(d->combo(3)->isEnabled());
    EXPECT_FALSE(d->customToneBox()->isEnabled());
    EXPECT_TRUE(d->contactButton()->isEnabled());
    EXPECT_TRUE(d->combo(18)->isEnabled());
    EXPECT_EQ(d->combo(2)->currentIndex(), 0);
    EXPECT_EQ(d->working().WN, 0);
    EXPECT_EQ(d->combo(7)->currentText(), lang::other(20083));   // the digital list, same position
    EXPECT_EQ(d->comboLabel(7)->text(), lang::other(20081));

    // Reverse and talk-around exclude each other; so do TX interrupt and duplicate call.
    choose(d->combo(0), 0);
    d->check(7)->click();
    d->check(1)->click();
    EXPECT_FALSE(d->check(7)->isChecked());
    EXPECT_EQ(d->working().TalkAround, 0);
    // Index 2 of combo 30 sets TDMA 1 and set_tdma_item_en 2. Combo 26 is enabled for index 12 of
    // combo 27 but not for index 1.
    choose(d->combo(30), 2);
    EXPECT_EQ(d->working().TDMA, 1);
    EXPECT_EQ(d->working().set_tdma_item_en, 2);
    choose(d->combo(27), 12);
    EXPECT_TRUE(d->combo(26)->isEnabled());
    choose(d->combo(27), 1);
    EXPECT_FALSE(d->combo(26)->isEnabled());

    // Squelch modes follow the tones and the optional signal.
    choose(d->combo(3), 0);
    choose(d->combo(9), 0);
    if (d->check(1)->isChecked()) d->check(1)->click();
    // Combo 8 holds 1 item with combos 3 and 9 at 0 and check 1 clear. It holds 2 items when combo
    // 9 is 1, the second being text 20070, and 5 items once combo 3 is 1.
    EXPECT_EQ(d->combo(8)->count(), 1);
    choose(d->combo(9), 1);
    EXPECT_EQ(d->combo(8)->count(), 2);
    EXPECT_EQ(d->combo(8)->itemText(1), lang::other(20070));
    choose(d->combo(3), 1);
    EXPECT_EQ(d->combo(8)->count(), 5);
}

TEST_F(ChannelEditorTest, ContactButtonOpensThePicker)
{
    ContactData& g = ws->cur.Contacts[4];
    g.Valid = 1;
    g.Call_Type = 1;
    g.Code = 1001;
    g.Name = "Base";
    useChannel(5, "Five");
    ch(5).Type = 1;
    auto d = open(5);
    EXPECT_EQ(d->contactButton()->text(), "Contact 1");
    // The exec hook runs in place of the picker's modal loop: it checks that "Base" heads the grid
    // and chooses that cell. After OK, Call_ID holds 4, the contact's array index.
    shell::setExecHook([](QDialog& w) {
        auto& p = dynamic_cast<FrmContactSel&>(w);
        EXPECT_EQ(p.grid()->item(0, 0)->text().left(4), "Base");
        p.grid()->setCurrentCell(0, 0);
        p.chooseCurrent();
    });
    d->contactButton()->click();
    EXPECT_EQ(d->contactButton()->text(), "Base");
    EXPECT_EQ(d->contactButton()->toolTip(), "1001 " + lang::other(20551));
    d->okButton()->click();
    EXPECT_EQ(ch(5).Call_ID, 4);
}

// The 13 names sort with upper case first: Alpha, Bravo, Delta, Echo, Fox and Golf fill row 0;
// Hotel through Mike fill row 1; alpha sits alone in row 2. That gives 3 rows of 6, leaving (2,3)
// empty. Cell (0,4) is Fox, array index 5.
TEST_F(ChannelEditorTest, PickerGridAndChoice)
{
    Codeplug& c = ws->cur;
    c.Contacts[0].Valid = 0;
    const char* names[] = {"Bravo", "alpha", "Alpha", "Delta", "Echo", "Fox", "Golf", "Hotel", "India", "Juliet",
                           "Kilo", "Lima", "Mike"};
    for (int i = 0; i < 13; ++i) {
        c.Contacts[i].Valid = 1;
        c.Contacts[i].Call_Type = 1;
        c.Contacts[i].Code = 100 + i;
        c.Contacts[i].Name = QString::fromLatin1(names[i]);
    }
    FrmContactSel p(c, false, {"Delta", 103, lang::other(20551)});
    QTableWidget* g = p.grid();
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->item(0, 0)->text(), "Alpha");
    EXPECT_EQ(g->item(0, 1)->text(), "Bravo");
    // The caller's talk group is current and shows its details.
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), 2);
    EXPECT_EQ(g->item(0, 2)->text(), "Delta(103)(" + lang::other(20551) + ")");
    g->setCurrentCell(2, 0);
    EXPECT_EQ(g->item(0, 2)->text(), "Delta");
    EXPECT_EQ(g->item(2, 0)->text(), "alpha(101)(" + lang::other(20551) + ")");   // upper case first
    // An empty cell cannot be chosen.
    g->setCurrentCell(2, 3);
    p.chooseCurrent();
    EXPECT_FALSE(p.done());
    g->setCurrentCell(0, 4);
    p.chooseCurrent();
    EXPECT_TRUE(p.done());
    EXPECT_EQ(p.choice().name, "Fox");
    EXPECT_EQ(p.choice().index, 5);
    EXPECT_EQ(p.windowTitle(), lang::other(99119));

    // With the second argument true and no caller group, the first cell holds text 30350.
    FrmContactSel none(c, true, {});
    EXPECT_EQ(none.grid()->item(0, 0)->text(), lang::other(30350));
}

// In default-channel mode Previous and Next are hidden and the title has no '&'. OK writes
// ws->DefaultCHData and Default.ini, which LoadDefaultCH reads back, and nothing is redrawn.
TEST_F(ChannelEditorTest, DefaultChannelModeWritesDefaultIni)
{
    EditorContext ctx = context(1);
    ctx.defaultChannelMode = true;
    FrmXCH d(ctx);
    EXPECT_TRUE(d.previousButton()->isHidden());
    EXPECT_TRUE(d.nextButton()->isHidden());
    EXPECT_FALSE(d.windowTitle().contains('&'));
    type(d.nameBox(), "Home");
    d.okButton()->click();
    EXPECT_EQ(ws->DefaultCHData.Name.str(), "Home");
    EXPECT_TRUE(redrawn.empty());
    CHData back;
    ASSERT_TRUE(LoadDefaultCH(back, BandState()));
    EXPECT_EQ(back.Name.str(), "Home");
    EXPECT_TRUE(asked.isEmpty());

    // A Default.ini that cannot be written is reported; the template still changes.
    QFile::remove(cfg.path() + "/Default.ini");
    // A directory at the Default.ini path makes the file write fail.
    QDir().mkpath(cfg.path() + "/Default.ini");
    FrmXCH e(ctx);
    type(e.nameBox(), "Away");
    e.okButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99150)});
    EXPECT_EQ(ws->DefaultCHData.Name.str(), "Away");
}

// Each visible named combo box, line edit, check box and push button needs an accessible name, and
// each visible label needs text.
TEST_F(ChannelEditorTest, EveryControlHasItsTextAndAccessibleName)
{
    auto d = open(1);
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (w->isHidden() || w->objectName().isEmpty()) continue;
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QPushButton*>(w))
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    for (QLabel* l : d->findChildren<QLabel*>())
        if (!l->isHidden()) EXPECT_FALSE(l->text().isEmpty());
}

TEST_F(ChannelEditorTest, EveryControlBelongsToTheDialogHiddenOnesToo)
{
    // What has no parent outlives the dialog: each closing would leave its controls behind.
    auto d = open(1);
    int n = 0;
    // Indexes 0 to 39 are probed; a null pointer means no control at that index. More than 40
    // found controls proves the probe reached both kinds.
    for (int i = 0; i < 40; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(d->check(i)), static_cast<QWidget*>(d->combo(i))})
            if (w) {
                ++n;
                EXPECT_TRUE(d->isAncestorOf(w)) << w->objectName().toStdString();
            }
    }
    EXPECT_GT(n, 40);
}
