// Keyboard and focus as a user meets them in every record editor: Enter moves on and
// stores nothing, a window opens with the focus on its first input, and walking over free
// rows with Previous and Next asks nothing.
#include "editors/ChannelEditor.h"
#include "editors/Editors.h"
#include "model/GridRows.h"
#include "tests/support/EditorDialogTest.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace velmo;
using namespace velmo::editors;

namespace {

const int EditorKinds[] = {ListChannel, ListRadioID, ListZone, ListScan, ListAnalogAddressBook, ListTalkGroup,
                           ListDigitalContact, ListRoamingZone, ListEncryptionCode, ListAM, ListPrefabricatedSMS,
                           ListFM, ListReceiveGroupCallList, LISTAESEncryptionCode,
                           ListAutoRepeaterOffsetFrequency, ListRoamingChannel};

class WindowKeysTest : public velmo::test::EditorDialogTest {
protected:
    std::unique_ptr<RecordEditor> open(int kind, long r)
    {
        auto d = CreateRecordEditor(context(r), kind);
        d->show();
        d->activateWindow();
        QApplication::processEvents();
        return d;
    }
    static void press(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    std::vector<QString> cells(int kind, long r) const
    {
        const auto row = ShowRowByData(ws->cur, kind, r);
        return row ? row->cells : std::vector<QString>{};
    }
};

} // namespace

TEST_F(WindowKeysTest, EditorsOpenOnTheirFirstInputAndEnterMovesOn)
{
    for (int kind : EditorKinds) {
        SCOPED_TRACE(kind);
        auto d = open(kind, 1);
        QWidget* f = d->focusWidget();
        ASSERT_TRUE(f);
        EXPECT_FALSE(qobject_cast<QPushButton*>(f)) << f->objectName().toStdString();
        EXPECT_FALSE(d->okButton()->isDefault());
        const std::vector<QString> before = cells(kind, 1);
        // Enter in every text box: the focus moves on, nothing is stored, the dialog stays.
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || !box->property("velmoKeyFilter").isValid()) continue;
            box->setFocus();
            press(box, Qt::Key_Return);
            EXPECT_NE(d->focusWidget(), box) << box->objectName().toStdString();
            press(box, Qt::Key_Enter, Qt::KeypadModifier);
        }
        // Enter that reaches the dialog itself has no meaning either.
        press(d.get(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(cells(kind, 1), before);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
    }
}

TEST_F(WindowKeysTest, EnterInAFrequencyBoxMovesOnAndStoresNothing)
{
    auto d = CreateRecordEditor(context(3), ListChannel);
    auto* ch = static_cast<FrmXCH*>(d.get());
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    const CHData stored = ws->cur.ChannelDadas[2];
    ch->freqBox(0)->setFocus();
    type(ch->freqBox(0), "145.5");
    press(ch->freqBox(0), Qt::Key_Return);
    EXPECT_NE(d->focusWidget(), ch->freqBox(0));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ws->cur.ChannelDadas[2].Valid, stored.Valid);
    EXPECT_EQ(ws->cur.ChannelDadas[2].RX_Fre, stored.RX_Fre);
}

TEST_F(WindowKeysTest, WalkingOverFreeRowsAsksNothing)
{
    // Rows 5 and 6 are free in a new codeplug. Next then Previous saves both.
    for (int kind : EditorKinds) {
        SCOPED_TRACE(kind);
        asked.clear();
        const std::vector<QString> free5 = cells(kind, 5), free6 = cells(kind, 6);
        auto d = open(kind, 5);
        d->nextButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(row, 6);
        d->previousButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(row, 5);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
        if (kind == ListChannel) {
            // A channel row shown is stored under its generated name (see README).
            EXPECT_NE(cells(kind, 5), free5);
            EXPECT_NE(cells(kind, 6), free6);
        } else {
            EXPECT_EQ(cells(kind, 5), free5);
            EXPECT_EQ(cells(kind, 6), free6);
        }
    }
}
