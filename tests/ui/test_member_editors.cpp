// The zone, scan list, roaming zone and receive group call list editors through their
// real widgets.
#include "editors/Editors.h"
#include "editors/MemberEditors.h"
#include "model/FixedText.h"
#include "tests/support/EditorDialogTest.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fixture over EditorDialogTest: cp() is the workspace's current codeplug, and the helpers fill
// channels, select tree rows and read back a tree column or combo rows as string lists.
class MemberEditorTest : public velmo::test::EditorDialogTest {
protected:
    Codeplug& cp() { return ws->cur; }
    void useChannels(int n)
    {
        // Marks the first n channels valid and names them "CH 1" to "CH n", each followed by a NUL
        // character.
        for (int i = 0; i < n; ++i) {
            cp().ChannelDadas[std::size_t(i)].Valid = 1;
            cp().ChannelDadas[std::size_t(i)].Name = QStringLiteral("CH %1").arg(i + 1) + QChar(u'\0');
        }
    }
    // The current item first, then the further selected rows (0-based).
    static void pick(QTreeWidget* v, std::initializer_list<int> rows)
    {
        // The first listed row becomes current, and every listed row is selected; pick(v, {6, 2})
        // makes row 6 current and selects rows 6 and 2.
        v->setCurrentItem(v->topLevelItem(*rows.begin()));
        for (int r : rows) v->topLevelItem(r)->setSelected(true);
    }
    static QStringList column(QTreeWidget* v, int c)
    {
        QStringList t;
        for (int i = 0; i < v->topLevelItemCount(); ++i) t << v->topLevelItem(i)->text(c);
        return t;
    }
    static QStringList rows(QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        return t;
    }
};

} // namespace

TEST_F(MemberEditorTest, GridKindsOpenTheirEditorsWithNamedControls)
{
    useChannels(3);
    for (int kind : {ListZone, ListScan, ListRoamingZone, ListReceiveGroupCallList}) {
        auto d = CreateRecordEditor(context(1), kind);
        ASSERT_TRUE(d) << kind;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            // isVisibleTo checks visibility relative to the dialog, which is never shown here, so
            // hidden controls are skipped.
            if (!w->isVisibleTo(d.get())) continue;
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTreeWidget*>(w)
                || qobject_cast<QAbstractButton*>(w))
                EXPECT_FALSE(w->accessibleName().isEmpty()) << kind << " " << w->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(w)) EXPECT_FALSE(l->text().isEmpty()) << kind << " " << l->objectName().toStdString();
        }
    }
}

TEST_F(MemberEditorTest, ThreeZoneMembersSaveMinusOneBehind)
{
    useChannels(10);
    FrmXZone d(context(1));
    EXPECT_EQ(d.windowTitle(), lang::other(20200) + "---1");
    EXPECT_EQ(d.nameBox()->text(), "Zone 1");
    EXPECT_FALSE(d.previousButton()->isEnabled());
    EXPECT_EQ(column(d.picker()->availableList(), 1).size(), 10);
    // Rows 1, 4 and 8 hold CH 2, CH 5 and CH 9; the member list shows them by 1-based number, and
    // CH_Index later stores them 0-based as 1, 4, 8.
    pick(d.picker()->availableList(), {1, 4, 8});
    d.picker()->addButton()->click();
    EXPECT_EQ(column(d.picker()->memberList(), 0), (QStringList{"2", "5", "9"}));
    EXPECT_EQ(rows(d.aCombo()), (QStringList{"CH 2", "CH 5", "CH 9"}));
    // The add fills the A list with the members and sets A to the second added (CH 5) and B to the
    // first (CH 2); choosing B row 2 gives CH 9, stored as CurWorkCH_Sub 8.
    EXPECT_EQ(d.aCombo()->currentText(), "CH 5");
    EXPECT_EQ(d.bCombo()->currentText(), "CH 2");
    choose(d.bCombo(), 2);
    type(d.nameBox(), "Downtown");
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const ZoneData& z = cp().Zones[0];
    EXPECT_EQ(z.Valid, 1);
    EXPECT_EQ(z.ZoneName.str(), "Downtown");
    EXPECT_EQ(z.CH_Count, 3);
    EXPECT_EQ((std::vector<Integer>(z.CH_Index, z.CH_Index + 3)), (std::vector<Integer>{1, 4, 8}));
    // Every member slot after the third is -1.
    for (int i = 3; i < ZoneMemberCount; ++i) ASSERT_EQ(z.CH_Index[i], -1) << i;
    EXPECT_EQ(z.CurWorkCH, 4);
    EXPECT_EQ(z.CurWorkCH_Sub, 8);
}

TEST_F(MemberEditorTest, UpOnTheThirdOfFiveMembers)
{
    useChannels(5);
    // context(3) edits the third zone, which is why the saved record is Zones[2].
    FrmXZone d(context(3));
    QTreeWidget* available = d.picker()->availableList();
    pick(available, {0, 1, 2, 3, 4});
    d.picker()->addButton()->click();
    EXPECT_EQ(available->topLevelItemCount(), 0);
    QTreeWidget* members = d.picker()->memberList();
    members->setCurrentItem(members->topLevelItem(2));
    // Up moves the current member, "3", one place earlier, and it stays current.
    d.picker()->orderButton(2)->click();   // &Up
    EXPECT_EQ(column(members, 0), (QStringList{"1", "3", "2", "4", "5"}));
    EXPECT_EQ(members->currentItem()->text(0), "3");
    d.okButton()->click();
    const ZoneData& z = cp().Zones[2];
    EXPECT_EQ((std::vector<Integer>(z.CH_Index, z.CH_Index + 5)), (std::vector<Integer>{0, 2, 1, 3, 4}));
    // Up, Down and the sorts leave the A/B lists alone: they were filled by the add.
    EXPECT_EQ(z.CurWorkCH, 1);
    // These are still the add's picks, second and first added (indexes 1 and 0), though Up swapped
    // those two members.
    EXPECT_EQ(z.CurWorkCH_Sub, 0);
}

// With no current item, Add and a sort button report 99002 and Remove reports 99003; each message
// lands in the fixture's asked list.
TEST_F(MemberEditorTest, PickerMessagesWithoutACurrentItem)
{
    useChannels(2);
    FrmXRomaZone d(context(1));
    d.picker()->addButton()->click();
    d.picker()->removeButton()->click();
    d.picker()->orderButton(3)->click();
    EXPECT_EQ(asked, (QStringList{lang::other(99002), lang::other(99003), lang::other(99002)}));
}

TEST_F(MemberEditorTest, NewScanListShowsItsDefaultsAndStoresPriorityChannel)
{
    useChannels(9);
    FrmXScan d(context(1));
    EXPECT_EQ(d.windowTitle(), lang::other(20300) + "---1");
    EXPECT_EQ(d.nameBox()->text(), "Scan List 1");
    // The four timing combos open on their defaults; the untouched ones are saved in tenths, "2.0"
    // as 20 and "3.1" as 31.
    EXPECT_EQ((QStringList{d.combo(5)->currentText(), d.combo(6)->currentText(), d.combo(7)->currentText(),
                           d.combo(8)->currentText()}),
              (QStringList{"2.0", "3.0", "3.1", "3.1"}));
    EXPECT_EQ(d.combo(1)->currentIndex(), 0);
    EXPECT_EQ(d.combo(4)->currentText(), lang::other(2432));
    EXPECT_FALSE(d.combo(2)->isEnabled());

    // Row 6 (CH 7) is current, yet the members follow list order, so the priority list shows CH 3
    // before CH 7.
    pick(d.picker()->availableList(), {6, 2});
    d.picker()->addButton()->click();
    choose(d.combo(1), 1);   // priority channel 1 mode
    EXPECT_TRUE(d.combo(2)->isEnabled());
    EXPECT_EQ(d.combo(4)->count(), 6);
    EXPECT_EQ(rows(d.combo(2)).mid(2), (QStringList{"CH 3", "CH 7"}));
    // Index 3 skips the priority list's two leading entries and lands on CH 7, which is saved as
    // 8.
    choose(d.combo(2), 3);   // channel 7
    choose(d.combo(4), 2);
    d.okButton()->click();
    const ScanListData& s = cp().Scans[0];
    EXPECT_EQ(s.Valid, 1);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCh, 1);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 8);
    EXPECT_EQ(s.ScanSet.Scn_RevertCh, 2);
    EXPECT_EQ(s.ScanSet.Scn_LookBackTimeA, 20);
    EXPECT_EQ(s.ScanSet.Scn_DwellTime, 31);
}

TEST_F(MemberEditorTest, EmptyScanNameLocksTheFrame)
{
    useChannels(2);
    FrmXScan d(context(2));
    EXPECT_TRUE(d.optionFrame()->isEnabled());
    // Clearing the name disables the option frame; any text enables it again.
    type(d.nameBox(), "");
    EXPECT_FALSE(d.optionFrame()->isEnabled());
    type(d.nameBox(), "Night");
    EXPECT_TRUE(d.optionFrame()->isEnabled());
}

TEST_F(MemberEditorTest, NextAndPreviousSaveAndWalk)
{
    useChannels(2);
    // Zone 249: Next saves Zones[248], moves to 250 and is then disabled there; redrawn holds one
    // entry, zone 249.
    FrmXZone d(context(249));
    pick(d.picker()->availableList(), {0});
    d.picker()->addButton()->click();
    d.nextButton()->click();
    EXPECT_EQ(cp().Zones[248].Valid, 1);
    EXPECT_EQ(row, 250);
    EXPECT_FALSE(d.nextButton()->isEnabled());
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListZone, 249}}));

    // The roaming zone editor stops at 64: Next moves from 63 to 64 and is then disabled.
    FrmXRomaZone r(context(63));
    r.nextButton()->click();
    EXPECT_EQ(row, 64);
    EXPECT_FALSE(r.nextButton()->isEnabled());
}

TEST_F(MemberEditorTest, GroupListWithTwoTalkGroupsOfOneIdClosesItself)
{
    // Contacts 0 and 7 are group calls sharing ID 4242, which the group list editor reports while
    // loading.
    for (int i : {0, 7}) {
        ContactData& c = cp().Contacts[std::size_t(i)];
        c.Valid = 1;
        c.Call_Type = 1;
        c.Code = 4242;
        c.Name = QStringLiteral("TG %1").arg(i) + QChar(u'\0');
    }
    FrmXGCall d(context(1));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Show Contact List Error:4242"));
    EXPECT_TRUE(d.closesOnLoad());
    EXPECT_FALSE(d.okButton()->isEnabled());
    QElapsedTimer t;
    t.start();
    while (d.result() != QDialog::Rejected && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Closing on load leaves the group list unsaved.
    EXPECT_EQ(cp().GCall_List[0].Valid, 0);
}

TEST_F(MemberEditorTest, GroupListOffersGroupCallsAndSavesMembers)
{
    // Each entry is contact index, call ID, call type and name; only the type-1 contacts, Local
    // and Wide, are offered.
    const std::tuple<int, Long, int, const char*> groups[] = {{0, 100, 1, "Local"}, {1, 200, 0, "Person"}, {2, 300, 1, "Wide"}};
    for (auto [i, code, type, name] : groups) {
        ContactData& c = cp().Contacts[std::size_t(i)];
        c.Valid = 1;
        c.Call_Type = Integer(type);
        c.Code = code;
        c.Name = QString::fromLatin1(name) + QChar(u'\0');
    }
    FrmXGCall d(context(5));
    EXPECT_EQ(d.nameBox()->text(), "Group List 1");
    EXPECT_EQ(column(d.picker()->availableList(), 0), (QStringList{"Local", "Wide"}));
    EXPECT_EQ(column(d.picker()->availableList(), 1), (QStringList{"100", "300"}));
    // Row 1 is Wide, contact index 2, saved as the group's only member G_Call[0] = 2.
    pick(d.picker()->availableList(), {1});
    d.picker()->addButton()->click();
    d.okButton()->click();
    const GCallData& g = cp().GCall_List[4];
    EXPECT_EQ(g.Valid, 1);
    EXPECT_EQ(g.G_Count, 1);
    EXPECT_EQ(g.G_Call[0], 2);
    EXPECT_EQ(g.G_Name.str(), "Group List 1");
}
