// The phone-app export windows through their real widgets.
#include "appdb/ui/DataExportWindow.h"
#include "platform/Lang.h"
#include "platform/ui/ScreenFit.h"
#include "tests/support/ShippedData.h"
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::appdb;

namespace {

// Each test gets the shipped English data, a temporary folder and a fresh workspace. The window's
// dialogs are replaced by recording hooks: nextFile is what the file chooser answers, and messages
// and failed grow in step, one entry per inform call.
struct ExportWindows : ::testing::Test {
    fixtures::ShippedData data;   // English; the language chosen here goes with the test
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = Workspace::create();
    QString nextFile;
    QStringList messages;
    std::vector<bool> failed;

    // Builds a window of the given kind over the fixture's workspace with both hooks replaced. The
    // file chooser also checks that it is asked for the .db3 filter. Both hooks capture this
    // fixture, so the window must not outlive it.
    std::unique_ptr<DataExportWindow> window(ExportKind kind)
    {
        // The image-choice callback answers the same ImageChoice every time, so no run depends on
        // a question put to a user.
        auto w = std::make_unique<DataExportWindow>(kind, *ws, [] { return ImageChoice{false, true}; });
        w->chooseFile = [this](const QString& filter) {
            EXPECT_EQ(filter, QStringLiteral(" (*.db3)"));
            return nextFile;
        };
        w->inform = [this](const QString& text, bool f) {
            messages << text;
            failed.push_back(f);
        };
        return w;
    }
};

} // namespace

TEST_F(ExportWindows, CaptionsAndNames)
{
    auto whole = window(ExportKind::Codeplug);
    EXPECT_EQ(whole->objectName(), QStringLiteral("frm_dataExport"));
    EXPECT_EQ(whole->windowTitle(), QStringLiteral("Export Phone App Database"));
    EXPECT_EQ(whole->button()->text(), QStringLiteral("Export"));
    EXPECT_EQ(whole->button()->objectName(), QStringLiteral("cmdCommand1"));
    EXPECT_FALSE(whole->progressBar()->accessibleName().isEmpty());
    auto contacts = window(ExportKind::Contacts);
    EXPECT_EQ(contacts->objectName(), QStringLiteral("frm_dataExport1"));
    EXPECT_EQ(contacts->windowTitle(), QStringLiteral("Export Contacts for Phone App"));
    EXPECT_EQ(contacts->progressBar()->value(), 0);
}

// For each language and each kind, the title must be the text under the key paired with that kind.
// The window must be wide enough to draw that title, yet no wider than WindowRoom allows.
TEST_F(ExportWindows, WholeTitleFitsInEveryLanguage)
{
    for (const char* file : {"english.ini", "chinese.ini", "Tchinese.ini", "German.ini", "Russian.ini"}) {
        lang::setLanguageFile(QLatin1String(file));
        for (const auto& [kind, key] : {std::pair{ExportKind::Codeplug, 3200}, std::pair{ExportKind::Contacts, 3202}}) {
            auto w = window(kind);
            w->show();
            const QString title = lang::other(key);
            ASSERT_FALSE(title.isEmpty()) << file << " " << key;
            EXPECT_EQ(w->windowTitle(), title) << file;
            // The title as title bars draw it (bold), with room for the frame's icon and
            // three buttons, each about a line high.
            QFont bold = w->font();
            bold.setBold(true);
            // Worked case: a bold title 300 px wide with a 20 px line height needs a window of at
            // least 300 + 4 * 20 = 380 px.
            EXPECT_GE(w->width(), QFontMetrics(bold).horizontalAdvance(title) + 4 * w->fontMetrics().height())
                << file << " " << title.toStdString();
            EXPECT_LE(w->width(), WindowRoom(*w).width()) << file;
            // The bar still spans the window, the button keeps its own width.
            const QMargins m = w->layout()->contentsMargins();
            // Example: on a 400 px window with margins of 9 and 9, the bar must be 382 px wide.
            EXPECT_EQ(w->progressBar()->width(), w->width() - m.left() - m.right()) << file;
            EXPECT_LT(w->button()->width(), w->width() / 2) << file;
        }
    }
}

// An empty nextFile stands for a cancelled chooser. The click must then report nothing and leave
// old.db3 as the only file with its bytes unchanged. Hidden files are listed too, so a leftover
// temporary file would also fail the test.
TEST_F(ExportWindows, CancelledFileDialogWritesAndDeletesNothing)
{
    const QString old = dir.filePath(QStringLiteral("old.db3"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier");
    f.close();
    auto w = window(ExportKind::Codeplug);
    nextFile.clear();
    w->button()->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.db3")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
}

TEST_F(ExportWindows, WholeCodeplugReportsSuccessAfterTheFileExists)
{
    auto w = window(ExportKind::Codeplug);
    // No .db3 is appended; the check inside inform expects the file at exactly this path.
    nextFile = dir.filePath(QStringLiteral("phone"));   // used as typed
    // Replaced so that success can only be reported once the file is already on disk.
    w->inform = [this](const QString& text, bool f) {
        EXPECT_TRUE(QFile::exists(nextFile));
        messages << text;
        failed.push_back(f);
    };
    w->button()->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export Data to App is Ok")});
    EXPECT_EQ(failed, std::vector<bool>{false});
    EXPECT_EQ(w->progressBar()->value(), 96);
    EXPECT_TRUE(w->button()->isEnabled());
}

// The zero-delay timer can fire only if the export lets the event loop run while it works. checked
// being true afterwards proves the timer ran mid-export. At that moment the button must be
// disabled, and both close() and a second runExport() must change nothing.
TEST_F(ExportWindows, ContactsExportCannotBeRestartedOrClosedWhileItRuns)
{
    // 300 valid contacts give the contacts export rows to write.
    for (int i = 0; i < 300; ++i) ws->cur.RX_Contacts[static_cast<std::size_t>(i)].Valid = 1;
    auto w = window(ExportKind::Contacts);
    w->show();
    nextFile = dir.filePath(QStringLiteral("contacts.db3"));
    bool checked = false;
    QTimer::singleShot(0, w.get(), [&] {
        checked = true;
        EXPECT_TRUE(w->running());
        EXPECT_FALSE(w->button()->isEnabled());
        w->close();
        w->runExport();   // a second run is refused
        EXPECT_TRUE(w->isVisible());
    });
    w->button()->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export Data to App is Ok")});
    // A finished contacts run leaves the bar at 100, while the whole-codeplug run above stops at
    // 96.
    EXPECT_EQ(w->progressBar()->value(), 100);
    EXPECT_TRUE(w->isVisible());
}

// A directory at the target path makes writing fail. Exactly one message must follow: it starts
// with the fixed error prefix, names the path and is flagged as a failure. No file may be left in
// the folder.
TEST_F(ExportWindows, FailureShowsTheReason)
{
    auto w = window(ExportKind::Contacts);
    nextFile = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkdir(nextFile));
    w->button()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Export Data to App Error---\n"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("taken")));
    EXPECT_EQ(failed, std::vector<bool>{true});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}
