// Every record editor shows its whole caption, "<text>---<row title>", in every language.
#include "editors/Editors.h"
#include "platform/ui/ScreenFit.h"
#include "tests/support/EditorDialogTest.h"
#include "tests/support/ShippedData.h"
#include <QLayout>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::editors;

namespace {

// Fixture: the base setup runs first, then each of the five shipped language files is copied into
// the language folder under prog.path(), where lang::setLanguageFile looks them up; QFile::copy
// keeps any file already there.
class RecordEditorWidths : public velmo::test::EditorDialogTest {
protected:
    void SetUp() override
    {
        EditorDialogTest::SetUp();
        for (const char* f : kLanguageFiles)
            QFile::copy(fixtures::ShippedDataDir() + "/language/" + f, prog.path() + "/language/" + f);
    }
    static constexpr const char* kLanguageFiles[] = {"english.ini", "chinese.ini", "Tchinese.ini", "German.ini", "Russian.ini"};

    // As wide as the caption needs, as title bars draw it (TitleRoom), within the screen.
    static void expectWholeCaption(RecordEditor& d, const char* file)
    {
        const std::string where = std::string(file) + " " + d.windowTitle().toStdString();
        // Width must reach the caption's need, capped by the screen's room: a caption needing 700
        // with 600 of room expects at least 600.
        EXPECT_GE(d.width(), std::min(TitleRoom(d), WindowRoom(d).width())) << where;
        EXPECT_LE(d.width(), WindowRoom(d).width()) << where;
        // frameGeometry includes the title bar, so the whole window, not just its client area,
        // must lie on the screen.
        EXPECT_TRUE(ScreenRoom(d).contains(d.frameGeometry())) << where;
    }
};

TEST_F(RecordEditorWidths, EveryEditorShowsItsWholeCaptionInEveryLanguage)
{
    const int kinds[] = {ListChannel, ListRadioID, ListAnalogAddressBook, ListEncryptionCode, ListPrefabricatedSMS,
                         ListAutoRepeaterOffsetFrequency, ListFM, ListAM, ListRoamingChannel, ListZone, ListScan,
                         ListRoamingZone, ListReceiveGroupCallList, ListTalkGroup, ListDigitalContact, LISTAESEncryptionCode};
    // Counts language/editor pairs where the caption alone is wider than the layout's minimum; if
    // none were, the width checks could pass without the caption ever mattering.
    int widenedByCaption = 0;
    for (const char* file : kLanguageFiles) {
        lang::setLanguageFile(QLatin1String(file));
        for (int kind : kinds) {
            auto d = CreateRecordEditor(context(1), kind);
            ASSERT_TRUE(d) << kind;
            d->show();
            expectWholeCaption(*d, file);
            if (TitleRoom(*d) > d->layout()->totalMinimumSize().width()) ++widenedByCaption;
        }
    }
    EXPECT_GT(widenedByCaption, 0) << "no caption is wider than its editor's content";
}

// Next changes the caption's row part: a longer caption widens the open editor again.
TEST_F(RecordEditorWidths, NextToALongerCaptionWidensTheEditor)
{
    lang::setLanguageFile(QStringLiteral("Russian.ini"));
    auto d = CreateRecordEditor(context(9), ListAutoRepeaterOffsetFrequency);
    d->show();
    ASSERT_TRUE(d->windowTitle().endsWith(QStringLiteral("---9")));
    const int before = d->width();
    // Next saves and moves to the following row, so the caption grows from "---9" to "---10", one
    // character longer.
    ASSERT_TRUE(d->save(EditMode::Next));
    ASSERT_TRUE(d->windowTitle().endsWith(QStringLiteral("---10")));
    expectWholeCaption(*d, "Russian.ini");
    // A longer caption may widen the open editor but must never shrink it.
    EXPECT_GE(d->width(), before);
}

} // namespace
