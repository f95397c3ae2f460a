// The talk-group and digital contact editor and the friends window through their widgets.
#include "editors/ContactEditor.h"
#include "editors/Editors.h"
#include "editors/FriendsDialog.h"
#include "tests/support/EditorDialogTest.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fixture for the contact editor and the friends window. Contacts are written straight into the
// working codeplug, and results are read back from it.
class ContactEditorTest : public velmo::test::EditorDialogTest {
protected:
    Codeplug& cp() { return ws->cur; }
    // page picks the block of 20000 entries that row r counts within. initExt.fill(1) turns every
    // extra text box on; a 0 hides one.
    std::unique_ptr<FrmXContact> open(int kind, long r, int page = 0)
    {
        auto c = context(r);
        c.page = page;
        c.initExt.fill(1);
        return std::make_unique<FrmXContact>(c, kind);
    }
    // The name is stored with a trailing NUL character. Later checks still expect str() to return
    // the name without it.
    static ContactData& use(ContactData& c, Long code, const QString& name, int callType)
    {
        c.Valid = 1;
        c.Code = code;
        c.Name = name + QChar(u'\0');
        c.Call_Type = Integer(callType);
        return c;
    }
};

// Finds the label in the same window that names w as its buddy. Returns an empty string when there
// is none, so an unlabelled control fails the accessible-name checks.
QString labelOf(QWidget* w)
{
    for (QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return l->text();
    return {};
}

} // namespace

TEST_F(ContactEditorTest, PageThreeRowSevenEditsEntry60006)
{
    // Page 3, row 7 gives entry 3 × 20000 + 7 = 60007 in the title. The stored index is one less,
    // 60006.
    auto d = open(ListDigitalContact, 7, 3);
    EXPECT_TRUE(d->windowTitle().endsWith("---60007")) << d->windowTitle().toStdString();
    EXPECT_TRUE(d->windowTitle().startsWith(lang::other(20599)));
    EXPECT_EQ(d->callTypeChoice()->currentText(), lang::other(20550));   // a free database entry: private call
    type(d->idBox(), "4711");
    // textBox(1) is the name, and textBox(3) is the box stored as CallSign.
    type(d->textBox(1), "Fritz");
    type(d->textBox(3), "DL1FRZ");
    d->okButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const ContactData& c = cp().RX_Contacts[60006];
    EXPECT_EQ(c.Valid, 1);
    EXPECT_EQ(c.Code, 4711);
    EXPECT_EQ(c.Name.str(), "Fritz");
    EXPECT_EQ(c.CallSign.str(), "DL1FRZ");
}

TEST_F(ContactEditorTest, IdBoxTakesDigitsAndClamps)
{
    auto d = open(ListTalkGroup, 5);
    EXPECT_EQ(d->windowTitle(), lang::other(20500) + "---5");
    // While typing, only digits are kept, so "9a9999999" becomes eight 9s. Leaving the box clamps
    // the value to 16777215.
    type(d->idBox(), "9a9999999");
    EXPECT_EQ(d->idBox()->text(), "99999999");
    leave(d->idBox());
    EXPECT_EQ(d->idBox()->text(), "16777215");
    EXPECT_TRUE(d->idBox()->isEnabled());
    // Leading zeros are dropped when the box is left.
    type(d->idBox(), "00123");
    leave(d->idBox());
    EXPECT_EQ(d->idBox()->text(), "123");
    type(d->textBox(1), QString(20, u'n'));
    EXPECT_EQ(d->textBox(1)->text(), QString(16, u'n'));
}

TEST_F(ContactEditorTest, CallTypeLocksIdAndRing)
{
    auto d = open(ListTalkGroup, 5);
    EXPECT_EQ(d->callTypeChoice()->currentText(), lang::other(20551));
    EXPECT_FALSE(d->ringChoice()->isEnabled());
    // Call type index 2 forces the ID to 16777215 and locks the ID box. Going back to index 0
    // empties and unlocks the ID and enables the ring choice.
    choose(d->callTypeChoice(), 2);
    EXPECT_EQ(d->idBox()->text(), "16777215");
    EXPECT_FALSE(d->idBox()->isEnabled());
    choose(d->callTypeChoice(), 0);
    EXPECT_EQ(d->idBox()->text(), "");
    EXPECT_TRUE(d->idBox()->isEnabled());
    EXPECT_TRUE(d->ringChoice()->isEnabled());
    // Once another entry holds call type 2 with that ID, choosing index 2 is turned back to index
    // 1.
    use(cp().Contacts[0], 16777215, "All", 2);
    choose(d->callTypeChoice(), 2);
    EXPECT_EQ(d->callTypeChoice()->currentIndex(), 1);
}

// Next onto a free entry starts from empty boxes, not from the entry left behind.
TEST_F(ContactEditorTest, NextOntoAFreeEntryCarriesNothingOver)
{
    // Entry index 19998 is row 19999, the one opened below. The next row, 20000, is free.
    ContactData& c = use(cp().RX_Contacts[19998], 100, "Anna", 0);
    c.City = QStringLiteral("Berlin");
    c.Remarks = QStringLiteral("Club");
    auto d = open(ListDigitalContact, 19999);
    EXPECT_EQ(d->textBox(2)->text(), "Berlin");
    // Row 20000 is the last row, so Next is disabled there. The redraw names row 19999, which was
    // stored before the move.
    d->nextButton()->click();
    EXPECT_EQ(row, 20000);
    EXPECT_FALSE(d->nextButton()->isEnabled());
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListDigitalContact, 19999}}));
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(d->textBox(i)->text(), "") << i;
    // The free row's boxes 2 to 6 start empty, and the name box proposes a default name instead of
    // "Anna".
    EXPECT_EQ(d->textBox(1)->text(), "Contact 1");
    type(d->idBox(), "200");
    d->okButton()->click();
    EXPECT_EQ(cp().RX_Contacts[19999].City.str(), "");
    EXPECT_EQ(cp().RX_Contacts[19999].Code, 200);
}

TEST_F(ContactEditorTest, LastGroupCallIsNotFreedByAnEmptyName)
{
    // Contact 1 is the only entry with call type 1 in this setup. Emptying its name would free it,
    // and that is refused.
    use(cp().Contacts[0], 9, "Local", 1);   // the only group call of a new codeplug
    auto d = open(ListTalkGroup, 1);
    type(d->textBox(1), "");
    d->okButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99006)});
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(cp().Contacts[0].Valid, 1);
    EXPECT_EQ(cp().Contacts[0].Name.str(), "Local");
}

TEST_F(ContactEditorTest, HiddenBoxesAndAccessibleNames)
{
    auto c = context(3);
    c.initExt.fill(1);
    // A 0 at position 0 hides textBox(2), the talk-group city, while textBox(3) stays visible.
    c.initExt[0] = 0;   // the talk groups' city
    use(ws->cur.Contacts[2], 77, "Base", 1).City = QStringLiteral("Town");
    use(ws->cur.Contacts[3], 78, "Other", 1);
    FrmXContact d(c, ListTalkGroup);
    EXPECT_FALSE(d.textBox(2)->isVisibleTo(&d));
    EXPECT_TRUE(d.textBox(3)->isVisibleTo(&d));
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        EXPECT_EQ(w->accessibleName(), labelOf(w)) << w->objectName().toStdString();
    }
    // The hidden city box must not overwrite the stored "Town" on OK.
    d.okButton()->click();
    EXPECT_EQ(ws->cur.Contacts[2].City.str(), "Town");
    EXPECT_TRUE(asked.isEmpty());

    // The factory also builds this editor for the digital contact list and reports its kind.
    auto made = CreateRecordEditor(context(1), ListDigitalContact);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->listKind(), ListDigitalContact);
}

TEST_F(ContactEditorTest, FriendsWindowFindsAddsRemovesAndStores)
{
    // Entries 5 and 10 share code 1001, and their names differ only in case. Entry 12 is already a
    // friend, so the view starts with the single item "12".
    use(cp().RX_Contacts[4], 1001, "BASE", 0);
    use(cp().RX_Contacts[9], 1001, "Base", 0);
    use(cp().RX_Contacts[11], 2002, "Old", 0).MyFriend = 1;
    std::vector<int> redrawnGrids;
    auto c = context(1);
    // Grid redraws are collected by kind, to check that OK asks for exactly one.
    c.redrawGrid = [&](int kind) { redrawnGrids.push_back(kind); };
    FrmFriend d(c);
    EXPECT_EQ(d.windowTitle(), lang::other(30900));
    ASSERT_EQ(d.friendsView()->topLevelItemCount(), 1);
    EXPECT_EQ(d.friendsView()->topLevelItem(0)->text(0), "12");
    EXPECT_FALSE(d.addButton()->isEnabled());

    // Searching with empty boxes gives one message. "bas" finds nothing, while "base" matches
    // "BASE", so the name match ignores case but needs the whole name.
    d.searchButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99126)});
    type(d.searchBox(1), "bas");
    d.searchButton()->click();
    EXPECT_EQ(asked.last(), lang::other(99127));
    type(d.searchBox(1), "base");
    d.searchButton()->click();
    EXPECT_EQ(d.foundBox()->toPlainText(), lang::other(10500) + ":5\n" + lang::other(10501) + ":1001\n"
                                               + lang::other(10503) + ":BASE\n" + lang::other(10506) + ":");
    ASSERT_TRUE(d.addButton()->isEnabled());
    // Adding moves the found entry into the view, clears the found text, and disables Add until
    // the next search.
    d.addButton()->click();
    EXPECT_FALSE(d.addButton()->isEnabled());
    EXPECT_EQ(d.foundBox()->toPlainText(), "");
    // A second search goes on to the next match, entry 10, which is added as the third item.
    d.searchButton()->click();   // the next match
    d.addButton()->click();
    ASSERT_EQ(d.friendsView()->topLevelItemCount(), 3);
    EXPECT_EQ(d.friendsView()->topLevelItem(2)->text(0), "10");

    asked.clear();
    d.friendsView()->clearSelection();
    // Delete with nothing selected only shows a message.
    d.delButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(99026)});
    d.friendsView()->topLevelItem(0)->setSelected(true);
    d.delButton()->click();
    EXPECT_EQ(d.friendsView()->topLevelItemCount(), 2);
    // Removals stay in the window until OK. Then entries 5 and 10 become friends, entry 12 stops
    // being one, and the grid is redrawn once.
    EXPECT_EQ(cp().RX_Contacts[11].MyFriend, 1);   // nothing stored before OK
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(cp().RX_Contacts[4].MyFriend, 1);
    EXPECT_EQ(cp().RX_Contacts[9].MyFriend, 1);
    EXPECT_EQ(cp().RX_Contacts[11].MyFriend, 0);
    EXPECT_EQ(redrawnGrids, std::vector<int>{ListDigitalContact});
}

TEST_F(ContactEditorTest, FriendsBeyondTheListAreNotedOnceAndKept)
{
    // 1003 friends are set, but the view holds at most 1000.
    for (long i = 0; i < 1003; ++i) use(cp().RX_Contacts[std::size_t(i)], 5000 + i, QStringLiteral("F%1").arg(i), 0).MyFriend = 1;
    FrmFriend d(context(1));
    d.show();
    EXPECT_EQ(d.friendsView()->topLevelItemCount(), 1000);
    ASSERT_EQ(asked.size(), 1);
    // The notice names the 3 friends beyond the list, raised once. After OK, entry 1003 is still a
    // friend, although the view never showed it.
    EXPECT_EQ(asked[0], lang::other(302750).arg(3));
    d.okButton()->click();
    EXPECT_EQ(cp().RX_Contacts[1002].MyFriend, 1);
}
