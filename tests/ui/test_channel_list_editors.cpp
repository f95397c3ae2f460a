// The FM, AM and roaming channel editors through their real widgets.
#include "editors/ChannelListEditors.h"
#include "editors/Editors.h"
#include "model/Band.h"
#include "tests/support/EditorDialogTest.h"
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fixture for the FM, AM and roaming editors. It writes entries straight into the working codeplug
// before a dialog opens, then reads the stored values back from the same codeplug. The base
// fixture's asked, row and redrawn record the messages shown, the row the editor moved to, and
// which grid rows were redrawn.
class ChannelListEditorTest : public velmo::test::EditorDialogTest {
protected:
    // Builds dialog type D for the 1-based row r, so open<FrmXFM>(5) edits FMDadas[4]. The caller
    // owns the dialog, and reassigning the pointer destroys the previous one.
    template <class D>
    std::unique_ptr<D> open(long r)
    {
        return std::make_unique<D>(context(r));
    }
    // The codeplug the editors read and write. Changes here before open() are what a dialog starts
    // from.
    Codeplug& cp() { return ws->cur; }

    // Typing into a box and leaving it, as the Tab key would.
    void enter(QLineEdit* box, const QString& text)
    {
        // Typing alone leaves the text as filtered keystrokes. Leaving the box runs its check,
        // which clamps or empties it, so tests that expect a rewritten value use enter(), not
        // type().
        type(box, text);
        leave(box);
    }
    // Index is 0-based. The entry is marked valid with frequency f and the given scan value, which
    // defaults to 1.
    void useFM(int index, double f, int scan = 1)
    {
        FMData& e = cp().FMDadas[std::size_t(index)];
        e.Valid = 1;
        e.RxFre = f;
        e.Scan = Integer(scan);
    }
    // Index is 0-based, and ID is set to index + 1. So index 4000 gets ID 4001, which the copy
    // list below shows as "|4001".
    void useChannel(int index, const QString& name, double rx, int dup, double offset, int cc, int slot)
    {
        CHData& c = cp().ChannelDadas[std::size_t(index)];
        c.Valid = 1;
        c.ID = Integer(index + 1);
        c.Name = name;
        c.RX_Fre = rx;
        c.Dup = Integer(dup);
        c.Offset_Fre = offset;
        c.CC = Integer(cc);
        c.Slot = Integer(slot);
    }
    // Marks roaming entry index (0-based) valid with a name and receive and transmit frequencies.
    // CC and Slot are left as they were.
    void useRoaming(int index, const QString& name, double rx, double tx)
    {
        WanderCHData& w = cp().Wander_CHs[std::size_t(index)];
        w.Valid = 1;
        w.WCName = name;
        w.RX_Freq = rx;
        w.TX_Freq = tx;
    }
};

} // namespace

TEST_F(ChannelListEditorTest, GridKindsOpenTheirEditorsWithNamedControls)
{
    // Each grid kind must yield an editor from the factory. Only line edits and combo boxes are
    // checked. Each must have a buddy label, and its accessible name must equal that label's text.
    for (int kind : {ListFM, ListAM, ListRoamingChannel}) {
        auto d = CreateRecordEditor(context(1), kind);
        ASSERT_TRUE(d) << kind;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) continue;
            EXPECT_FALSE(labelOf(w).isEmpty()) << kind << " " << w->objectName().toStdString();
            EXPECT_EQ(w->accessibleName(), labelOf(w)) << kind;
        }
    }
}

TEST_F(ChannelListEditorTest, CaptionsOfTheVfoRows)
{
    // FM row 101 is the VFO row, so its caption ends in "VFO1". The same row number in the AM list
    // keeps the plain number. The roaming list uses its own title key.
    EXPECT_EQ(open<FrmXFM>(101)->windowTitle(), lang::other(21300) + "---VFO1");
    EXPECT_EQ(open<FrmXAM>(101)->windowTitle(), lang::other(21300) + "---101");
    EXPECT_EQ(open<FrmXFM>(7)->windowTitle(), lang::other(21300) + "---7");
    EXPECT_EQ(open<FrmXWanderCH>(12)->windowTitle(), lang::other(21900) + "---12");
}

TEST_F(ChannelListEditorTest, FrequencyBoxesKeepToTheirBand)
{
    // One frequency check: the list kind, the FmBand setting, the text typed, the text expected
    // after leaving the box, and whether one warning was asked.
    struct Case {
        int kind;
        int fmBand;
        const char* typed;
        const char* shown;
        bool warned;
    };
    // With FmBand 0, "80" rises to 87.50 and "120" falls to 108.00, both with a warning. With
    // FmBand 1, "80" passes and "75.9" rises to 76.00. FM shows two decimals and AM five. "1.2.3"
    // does not parse, so the box empties without a warning. In "1x18a" the letters are dropped
    // while typing, so "118" remains.
    const Case cases[] = {
        {ListFM, 0, "80", "87.50", true},        {ListFM, 0, "120", "108.00", true},
        {ListFM, 0, "87.5", "87.50", false},     {ListFM, 1, "80", "80.00", false},
        {ListFM, 1, "75.9", "76.00", true},      {ListFM, 0, "1.2.3", "", false},
        {ListAM, 0, "100", "108.00000", true},   {ListAM, 0, "137", "137.00000", false},
        {ListAM, 0, "118.1", "118.10000", false}, {ListAM, 0, "1x18a", "118.00000", false},
    };
    for (const Case& c : cases) {
        // The band setting is written before each editor is created. asked is cleared so each case
        // sees only its own warning.
        cp().OptionalEx.FmBand = Byte(c.fmBand);
        asked.clear();
        auto d = CreateRecordEditor(context(5), c.kind);
        // The FM and AM editors both expose freqBox() through BroadcastEditor, so one cast serves
        // both kinds.
        auto* box = static_cast<BroadcastEditor*>(d.get())->freqBox();
        enter(box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_EQ(asked, c.warned ? QStringList{lang::other(2001)} : QStringList{}) << c.typed;
    }
}

// The band edges come from the committed optional settings, whatever the optional-settings
// dialog's working copy held or holds.
TEST_F(ChannelListEditorTest, FmBandEdgesFollowTheLoadedCodeplug)
{
    // FmBand 1 in the codeplug allows 77 even though ws->band still holds a low edge of 87.5. The
    // edges follow the codeplug setting, not that leftover value.
    cp().OptionalEx.FmBand = 1;
    ws->band.FmBandLow = 87.5;   // left over from an earlier codeplug
    auto d = open<FrmXFM>(3);
    enter(d->freqBox(), "77");
    d->okButton()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_DOUBLE_EQ(cp().FMDadas[2].RxFre, 77);

    // After switching to FmBand 0, a fresh editor clamps the same 77 up to the 87.50 edge.
    cp().OptionalEx.FmBand = 0;   // a new codeplug
    d = open<FrmXFM>(3);
    enter(d->freqBox(), "77");
    EXPECT_EQ(d->freqBox()->text(), "87.50");
}

TEST_F(ChannelListEditorTest, FreeFmChannelSavesAndEmptyBoxFrees)
{
    useFM(0, 99.9);
    useFM(4, 101.1);
    // Work_FMCH is 0-based here, so 4 is entry 5, the one about to be freed.
    cp().RadioSettings.Option.Work_FMCH = 4;
    auto d = open<FrmXFM>(5);
    EXPECT_EQ(d->freqBox()->text(), "101.10");
    // An FM frequency fits in six characters, such as "101.10".
    EXPECT_EQ(d->freqBox()->maxLength(), 6);
    EXPECT_TRUE(d->scanCombo()->isEnabled());
    type(d->freqBox(), "1.2.3");
    d->okButton()->click();   // not a number: the box empties and the channel is freed
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Freeing only clears Valid. The old frequency 101.1 stays in the entry.
    EXPECT_EQ(cp().FMDadas[4].Valid, 0);
    EXPECT_DOUBLE_EQ(cp().FMDadas[4].RxFre, 101.1);
    // The work channel pointed at the freed entry, so it moves to entry 1, which is valid.
    EXPECT_EQ(cp().RadioSettings.Option.Work_FMCH, 0);   // the work channel moves to channel 1

    d = open<FrmXFM>(8);   // a free channel: empty box, "Add" chosen
    EXPECT_TRUE(d->freqBox()->text().isEmpty());
    // A free entry shows an empty box with scan index 1 preselected. The test stores it as Scan 1
    // after Next.
    EXPECT_EQ(d->scanCombo()->currentIndex(), 1);
    EXPECT_EQ(d->scanCombo()->currentText(), lang::other(21351));
    enter(d->freqBox(), "95");
    // Next stores the row first and then moves on. redrawn records the row that was stored (8),
    // while row becomes 9.
    d->nextButton()->click();
    EXPECT_EQ(cp().FMDadas[7].Valid, 1);
    EXPECT_EQ(cp().FMDadas[7].Scan, 1);
    EXPECT_DOUBLE_EQ(cp().FMDadas[7].RxFre, 95);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListFM, 8}}));
}

TEST_F(ChannelListEditorTest, VfoRowCannotBeFreedAndStepsBack)
{
    // Entry index 100 is the VFO row, opened as row 101.
    useFM(100, 100.0, 0);
    auto d = open<FrmXFM>(101);
    // On the VFO row the scan choice is locked and Next is off, because 101 is the last FM row.
    EXPECT_FALSE(d->scanCombo()->isEnabled());
    EXPECT_FALSE(d->nextButton()->isEnabled());
    EXPECT_TRUE(d->previousButton()->isEnabled());
    type(d->freqBox(), "");
    // An empty box on the VFO row does not free it. OK keeps the entry valid with its old
    // frequency.
    d->okButton()->click();
    EXPECT_EQ(cp().FMDadas[100].Valid, 1);
    EXPECT_DOUBLE_EQ(cp().FMDadas[100].RxFre, 100.0);

    d = open<FrmXFM>(101);
    enter(d->freqBox(), "104.3");
    // Previous stores 104.3 into the VFO row before moving to row 100. On row 100 Next and the
    // scan choice are enabled again.
    d->previousButton()->click();
    EXPECT_DOUBLE_EQ(cp().FMDadas[100].RxFre, 104.3);
    EXPECT_EQ(row, 100);
    EXPECT_TRUE(d->nextButton()->isEnabled());
    EXPECT_TRUE(d->scanCombo()->isEnabled());
}

// Opening an entry and pressing OK changes nothing the user did not change.
TEST_F(ChannelListEditorTest, UntouchedValuesFromOlderFilesStay)
{
    // Frequency 80.123 is below FmBand 0's lower edge, and scan 5 has no combo row. The box shows
    // "80.12" and the combo falls back to index 0, yet OK must store neither.
    useFM(0, 80.123, 5);   // below the band of FmBand 0, a scan value without a row
    AMData& a = cp().AMDadas[0];
    a.Valid = 1;
    a.RxFre = 150.0;
    a.Name = QStringLiteral("Tower");
    const AMData amBefore = a;
    auto d = open<FrmXFM>(1);
    EXPECT_EQ(d->freqBox()->text(), "80.12");
    EXPECT_EQ(d->scanCombo()->currentIndex(), 0);
    // Pressing OK without edits keeps 80.123 and Scan 5, and raises no band warning. Only values
    // the user changed are checked and written.
    d->okButton()->click();
    EXPECT_DOUBLE_EQ(cp().FMDadas[0].RxFre, 80.123);
    EXPECT_EQ(cp().FMDadas[0].Scan, 5);
    // The same holds for AM: the 150.0 frequency and the name come back unchanged.
    auto am = open<FrmXAM>(1);
    am->okButton()->click();
    EXPECT_DOUBLE_EQ(a.RxFre, amBefore.RxFre);
    EXPECT_EQ(a.Name, amBefore.Name);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ChannelListEditorTest, AmNameIsStoredWholeAndNotCarriedToAFreeEntry)
{
    auto d = open<FrmXAM>(1);
    // An AM frequency takes nine characters, such as "118.10000".
    EXPECT_EQ(d->freqBox()->maxLength(), 9);
    enter(d->freqBox(), "118.1");
    // Seventeen letters are cut to sixteen as they are typed.
    type(d->nameBox(), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(d->nameBox()->text(), "ABCDEFGHIJKLMNOP");
    d->nextButton()->click();
    const AMData& a = cp().AMDadas[0];
    EXPECT_EQ(a.Valid, 1);
    // raw() shows the whole stored field of 16 characters. A full name fills it with no padding.
    EXPECT_EQ(a.Name.raw(), "ABCDEFGHIJKLMNOP");
    EXPECT_DOUBLE_EQ(a.RxFre, 118.1);
    EXPECT_EQ(a.Scan, 1);

    // Row 2 is free: its name box starts empty, and a frequency alone stores no old name.
    EXPECT_TRUE(d->nameBox()->text().isEmpty());
    enter(d->freqBox(), "120");
    d->okButton()->click();
    EXPECT_EQ(cp().AMDadas[1].Valid, 1);
    // The free entry's name is stored as 16 spaces, and str() reads back as empty.
    EXPECT_EQ(cp().AMDadas[1].Name.str(), "");
    EXPECT_EQ(cp().AMDadas[1].Name.raw(), QString(16, u' '));
}

TEST_F(ChannelListEditorTest, AmWorkChannelFollowsAFreedChannel)
{
    // Entry 1 is freed first, so the work channel cannot fall back to it.
    cp().AMDadas[0].Valid = 0;   // a new codeplug uses channel 1
    for (int i : {2, 5}) {
        cp().AMDadas[std::size_t(i)].Valid = 1;
        cp().AMDadas[std::size_t(i)].RxFre = 120;
    }
    // AmWorkCH is 0-based: 5 is entry 6, which is then freed. Entries 3 and 6 were the only valid
    // ones, so the work channel moves to index 2, entry 3, the first valid entry left.
    cp().OptionalEx.AmWorkCH = 5;
    auto d = open<FrmXAM>(6);
    type(d->freqBox(), "");
    d->okButton()->click();
    EXPECT_EQ(cp().AMDadas[5].Valid, 0);
    EXPECT_EQ(cp().OptionalEx.AmWorkCH, 2);
}

// ---------------------------------------------------------------- roaming channels

TEST_F(ChannelListEditorTest, FreeRoamingEntryNeedsFrequenciesOrNothing)
{
    useRoaming(0, "Roam Channel 1", 145.1, 145.7);
    auto d = open<FrmXWanderCH>(7);
    EXPECT_TRUE(d->rxBox()->text().isEmpty());
    EXPECT_TRUE(d->txBox()->text().isEmpty());
    // The proposed name skips "Roam Channel 1", which entry 1 already holds.
    EXPECT_EQ(d->nameBox()->text(), "Roam Channel 2");
    // The colour code combo holds 17 items. Both it and the slot combo start on the same text key
    // for a free entry. The copy list starts with nothing chosen.
    EXPECT_EQ(d->ccCombo()->count(), 17);
    EXPECT_EQ(d->ccCombo()->currentText(), lang::other(11912));
    EXPECT_EQ(d->slotCombo()->currentText(), lang::other(11912));
    EXPECT_EQ(d->copyCombo()->currentIndex(), -1);
    // Walking over it with nothing entered leaves it free and asks nothing.
    d->nextButton()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(row, 8);
    EXPECT_EQ(cp().Wander_CHs[6].Valid, 0);
    // A name typed without frequencies is refused; emptying it frees the entry.
    type(d->nameBox(), "Repeater");
    d->nextButton()->click();
    // A name without frequencies is refused with a message, and the editor stays on row 8.
    EXPECT_EQ(asked, QStringList{lang::other(99122)});
    EXPECT_EQ(row, 8);
    // Emptying the name again makes the entry count as untouched, so Next lets it stay free and
    // moves on.
    type(d->nameBox(), "");
    d->nextButton()->click();
    EXPECT_EQ(row, 9);
    EXPECT_EQ(cp().Wander_CHs[7].Valid, 0);
}

TEST_F(ChannelListEditorTest, RoamingFrequenciesAreCheckedAndStored)
{
    auto d = open<FrmXWanderCH>(3);
    // The filter drops the trailing "x" while typing. Formatting to five decimals happens only
    // when OK checks the boxes.
    type(d->rxBox(), "145.1x");
    type(d->txBox(), "145.7");
    EXPECT_EQ(d->rxBox()->text(), "145.1");
    // The combo indexes map straight to the stored values: CC index 3 stores 3, and Slot index 1
    // stores 1.
    choose(d->ccCombo(), 3);
    choose(d->slotCombo(), 1);
    d->okButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->rxBox()->text(), "145.10000");
    EXPECT_EQ(d->txBox()->text(), "145.70000");
    const WanderCHData& w = cp().Wander_CHs[2];
    EXPECT_EQ(w.Valid, 1);
    EXPECT_DOUBLE_EQ(w.RX_Freq, 145.1);
    EXPECT_DOUBLE_EQ(w.TX_Freq, 145.7);
    EXPECT_EQ(w.CC, 3);
    EXPECT_EQ(w.Slot, 1);
    // The stored name is padded to 16 characters. "Roam Channel 2" is 14 characters, plus two
    // spaces.
    EXPECT_EQ(w.WCName.raw(), "Roam Channel 2  ");   // a new codeplug's first entry has the first name

    // One refused save: receive, transmit and name as typed, and the message key expected.
    struct Refusal {
        const char* rx;
        const char* tx;
        const char* name;
        int message;
    };
    // In order: the receive frequency is missing, the transmit frequency is missing, the name is
    // already held by entry 3 (saved just above), and receive equals transmit. Each case leaves
    // entry 4 free, keeps the dialog open, and keeps the typed name.
    const Refusal refusals[] = {
        {"", "145.7", "X", 99122},
        {"145.1", "", "X", 99123},
        {"145.2", "145.8", "Roam Channel 2", 99000},
        {"145.5", "145.5", "X", 99124},
    };
    for (const Refusal& r : refusals) {
        asked.clear();
        auto e = open<FrmXWanderCH>(4);
        type(e->rxBox(), r.rx);
        type(e->txBox(), r.tx);
        type(e->nameBox(), r.name);
        e->okButton()->click();
        EXPECT_EQ(asked, QStringList{lang::other(r.message)}) << r.rx << " " << r.tx;
        EXPECT_NE(e->result(), QDialog::Accepted);
        EXPECT_EQ(cp().Wander_CHs[3].Valid, 0);
        EXPECT_EQ(e->nameBox()->text(), r.name);
    }
    // The name comparison is case-sensitive, so "roam channel 2" does not collide with "Roam
    // Channel 2".
    auto e = open<FrmXWanderCH>(4);   // another letter case is another name
    type(e->rxBox(), "145.2");
    type(e->txBox(), "145.8");
    type(e->nameBox(), "roam channel 2");
    e->okButton()->click();
    EXPECT_EQ(cp().Wander_CHs[3].Valid, 1);
}

// The transmit frequency is held to the transmit limits, the receive frequency to the
// receive limits (band mode 3: VHF receives 136-174 MHz, transmits 144-146 MHz).
TEST_F(ChannelListEditorTest, RoamingTransmitFrequencyKeepsToTheTransmitLimits)
{
    // In band mode 3, 150 is a valid receive frequency but 150.6 is above the transmit limit. Only
    // the transmit box is pulled down, to 146.00000, with one warning.
    ASSERT_TRUE(SetBandMode(ws->band, 3));
    auto d = open<FrmXWanderCH>(2);
    type(d->rxBox(), "150");
    type(d->txBox(), "150.6");
    d->okButton()->click();
    EXPECT_EQ(asked, QStringList{lang::other(2001)});
    EXPECT_EQ(d->txBox()->text(), "146.00000");
    EXPECT_DOUBLE_EQ(cp().Wander_CHs[1].RX_Freq, 150);
    EXPECT_DOUBLE_EQ(cp().Wander_CHs[1].TX_Freq, 146);

    // A stored frequency the user did not touch stays, even outside today's limits.
    cp().Wander_CHs[1].TX_Freq = 150.6;
    asked.clear();
    d = open<FrmXWanderCH>(2);
    type(d->nameBox(), "Hill");
    d->okButton()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_DOUBLE_EQ(cp().Wander_CHs[1].TX_Freq, 150.6);
    EXPECT_EQ(cp().Wander_CHs[1].WCName.str(), "Hill");
}

TEST_F(ChannelListEditorTest, CopyFromChannelFillsTheControlsOnly)
{
    useChannel(0, "Simplex", 145.5, 0, 0, 1, 0);
    useChannel(1, "Rep|North", 439.1, 2, 7.6, 3, 1);   // a name with the row's separator
    // A colour code of 20 has no row in the 17-item combo. Copying it must leave the current
    // choice as it is.
    useChannel(4000, "", 145.6, 2, 0.6, 20, 0);         // VFO A, duplex, colour code without a row
    useRoaming(9, "Old", 430.0, 431.0);
    auto d = open<FrmXWanderCH>(10);
    QComboBox* copy = d->copyCombo();
    // Two channels are offered. Entry 1, with Dup 0, is not in the list. Each item is the name,
    // "|", then the ID. The VFO entry has an empty name and keeps its 0-based index as item data.
    ASSERT_EQ(copy->count(), 2);
    EXPECT_EQ(copy->itemText(0), "Rep|North|2");
    EXPECT_EQ(copy->itemText(1), "|4001");
    EXPECT_EQ(copy->itemData(1).toLongLong(), 4000);

    choose(copy, 0);
    // With Dup 2 the offset is subtracted from receive: 439.1 − 7.6 gives a transmit frequency of
    // 431.5. The colour code and slot follow the channel, while the name box keeps "Old".
    EXPECT_EQ(d->rxBox()->text(), "439.10000");
    EXPECT_EQ(d->txBox()->text(), "431.50000");
    EXPECT_EQ(d->ccCombo()->currentIndex(), 3);
    EXPECT_EQ(d->slotCombo()->currentText(), lang::other(11911));
    EXPECT_EQ(d->nameBox()->text(), "Old");
    choose(copy, 1);
    // For the VFO entry, 145.6 − 0.6 gives 145.0.
    EXPECT_EQ(d->txBox()->text(), "145.00000");
    EXPECT_EQ(d->ccCombo()->currentIndex(), 3);   // no row for 20: the choice stays
    // Copying only fills the controls. Cancel leaves the stored entry at 430.0.
    d->cancelButton()->click();
    EXPECT_DOUBLE_EQ(cp().Wander_CHs[9].RX_Freq, 430.0);

    d = open<FrmXWanderCH>(10);
    choose(d->copyCombo(), 0);
    // After a copy, OK stores the copied values: transmit 431.5 and CC 3.
    d->okButton()->click();
    EXPECT_DOUBLE_EQ(cp().Wander_CHs[9].TX_Freq, 431.5);
    EXPECT_EQ(cp().Wander_CHs[9].CC, 3);
}

TEST_F(ChannelListEditorTest, RoamingKeysAndWalk)
{
    auto d = open<FrmXWanderCH>(249);
    // Only digits and the dot survive the filter: "4a3b3.c1" becomes "433.1".
    type(d->txBox(), "4a3b3.c1");
    EXPECT_EQ(d->txBox()->text(), "433.1");
    // The non-ASCII letter is dropped, so "Grün" becomes "Grn".
    type(d->nameBox(), QStringLiteral("Gr\u00FCn"));
    EXPECT_EQ(d->nameBox()->text(), "Grn");
    EXPECT_EQ(d->nameBox()->maxLength(), 16);
    // The frequency boxes take a paste, which passes the same filter.
    QGuiApplication::clipboard()->setText("430x");
    type(d->rxBox(), "");
    // Ctrl+V sent straight to the box pastes "430x" through the same filter, which leaves "430".
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(d->rxBox(), &paste);
    EXPECT_EQ(d->rxBox()->text(), "430");
    // Row 250 is the last roaming row, so Next disables itself there. redrawn names row 249, which
    // was stored before the move.
    d->nextButton()->click();
    EXPECT_EQ(row, 250);
    EXPECT_FALSE(d->nextButton()->isEnabled());
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, long>>{{ListRoamingChannel, 249}}));

    d = open<FrmXWanderCH>(2);
    // Row 2 with its name emptied and no frequencies counts as free. Previous goes to row 1, where
    // Previous is disabled.
    type(d->nameBox(), "");
    d->previousButton()->click();
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(d->previousButton()->isEnabled());
}
