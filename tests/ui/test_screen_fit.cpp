// Every window the main window opens fits the screen with its frame, its OK and Cancel in
// reach. ctest runs these once more on a 1024 x 768 screen (WindowsFit1024x768).
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "platform/ui/ScreenFit.h"
#include "shell/CoreBridge.h"
#include "shell/Dialogs.h"
#include "shell/EntryPoints.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

using namespace velmo;
using namespace velmo::shell;

namespace {

// The data directory two levels above the VELMO_TEST_DATA path, from which the language files are
// copied.
const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// A record of one shown dialog: its outer frame and inner size, the room ScreenRoom and WindowRoom
// give it, and the OK or Cancel texts of buttons that cannot be reached.
struct Seen {
    QString name;
    QRect frame, room;
    QSize size, inner;
    QStringList outOfReach;   // OK / Cancel buttons the user cannot reach
};

// The dialog's name falls back to its class name when objectName is empty. Only visible buttons
// whose text equals the two language texts read below are checked. A button is out of reach if any
// QScrollArea lies between it and the dialog, or if its rectangle, mapped to dialog coordinates,
// is not wholly inside the dialog.
Seen inspect(QDialog& d)
{
    Seen s;
    s.name = d.objectName().isEmpty() ? QString::fromLatin1(d.metaObject()->className()) : d.objectName();
    s.frame = d.frameGeometry();
    s.room = ScreenRoom(d);
    s.size = d.size();
    s.inner = WindowRoom(d);
    const QString ok = lang::other(90000), cancel = lang::other(90001);
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(&d) || (b->text() != ok && b->text() != cancel)) continue;
        const QRect r(b->mapTo(&d, QPoint(0, 0)), b->size());
        bool scrolled = false;
        for (QWidget* p = b->parentWidget(); p && p != &d; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea*>(p);
        if (scrolled || !d.rect().contains(r)) s.outOfReach << b->text();
    }
    return s;
}

// Checks three things: the frame, decoration included, lies inside the screen room; the widget
// size lies within WindowRoom; and no OK or Cancel button is out of reach.
void expectFits(const Seen& s)
{
    SCOPED_TRACE(s.name.toStdString());
    EXPECT_TRUE(s.room.contains(s.frame)) << s.frame.x() << "," << s.frame.y() << " " << s.frame.width() << "x"
                                          << s.frame.height();
    EXPECT_LE(s.size.width(), s.inner.width());
    EXPECT_LE(s.size.height(), s.inner.height());
    EXPECT_TRUE(s.outOfReach.isEmpty()) << s.outOfReach.join(", ").toStdString();
}

class WindowsFitTheScreen : public ::testing::Test {
protected:
    // Copies the five language files and clears the stored settings. Question boxes answer Cancel
    // when offered and No otherwise, file choosers return an empty path, and no serial ports are
    // listed. FitDialogsToScreen is installed on the application before any window opens.
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        for (const char* f : {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"})
            QFile::copy(kSourceData + "/language/" + f, prog.path() + "/language/" + f);
        QSettings("RG_VELMO", "RG_VELMO").clear();
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        setAskHook([](QWidget*, QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons b) {
            return (b & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
        });
        setFileHook([](QWidget*, FileMode, const QString&, const QString&) { return QString(); });
        core::setPortLister([] { return QStringList(); });
        FitDialogsToScreen(*qApp);
        // Every modal window is looked at once it runs, then closed.
        inspector = new QTimer;
        QObject::connect(inspector, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            seen.push_back(inspect(*d));
            d->reject();
        });
        inspector->start(20);
    }
    void TearDown() override
    {
        // The timer has no parent, so it is deleted here, and its connection with it.
        delete inspector;
        core::setPortLister({});
        setAskHook({});
        setFileHook({});
    }

    QTemporaryDir prog, cfg;
    AppState state;
    QuickHelp help;
    QTimer* inspector = nullptr;
    std::vector<Seen> seen;
};

TEST_F(WindowsFitTheScreen, EveryWindowOfTheMainWindowWithItsOkAndCancelInReach)
{
    // When this environment variable is set, the run must really have a 1024 × 768 primary screen;
    // otherwise the fit checks would prove nothing about that size.
    if (qEnvironmentVariableIsSet("VELMO_SCREEN_1024x768")) {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    }
    StartupOptions o;
    o.lcidHex = "409";
    o.show = false;
    auto w = Main(state, help, o);
    w->show();
    // Tries settings nodes 20 to 39 and record kinds 0 to 19. Only the ids whose lookup yields a
    // callable are run; every window they open is caught by the inspector timer.
    for (int node = 20; node < 40; ++node)
        if (Command run = settingsNodeCommand(node)) run(*w);
    for (int kind = 0; kind < 20; ++kind)
        if (RecordEditor open = recordEditor(kind)) open(*w, kind, 1, 1);
    for (const char* m : {"MnuModelInfo", "MnuSetCom", "MnuToolIn", "MnuToolOut", "MnuToolMode", "MnuToolExtended",
                          "MnuToolBootImage", "MnuToolDefaultCH", "MnuToolCHPic", "MnuToolCHPic1", "MnuToolExportApp",
                          "MnuToolExportApp1", "MnuHelpAbout", "MnuHelpAutoTest"})
        if (Command run = menuCommand(QString::fromLatin1(m))) run(*w);
    // More than 30 windows must have been seen, so the list cannot pass by being nearly empty.
    ASSERT_GT(seen.size(), 30u);
    for (const Seen& s : seen) expectFits(s);
    QStringList names;
    for (const Seen& s : seen) names << s.name;
    // The one-touch and APRS windows must be among those seen.
    for (const char* wide : {"Frm_OneKey", "Frm_APRS"}) EXPECT_TRUE(names.contains(QLatin1String(wide))) << wide;
}

// Every dialog is as wide as its whole title needs once shown (TitledWidth), whatever sets
// its size: its layout, a fixed size, a layout of fixed size; never narrower than it was
// without the title, never wider than the screen for the title's sake. A window without a
// title bar keeps its size.
TEST_F(WindowsFitTheScreen, EveryDialogIsAsWideAsItsTitleNeeds)
{
    // The long title is wider than both check boxes. The wide text is wider than the content
    // needed for any caption in the table.
    const QString longTitle = QStringLiteral("A caption much longer than the two check boxes below it");
    const QString wide = QStringLiteral("A text wider than any caption of this table needs, ").repeated(2);
    enum Sizing { Layout, Fixed, FixedLayout };
    const struct {
        const char* name;
        Sizing sizing;
        QString title, content;
        Qt::WindowFlags flags;
    } cases[] = {
        {"layout", Layout, longTitle, "Other Data", Qt::Dialog},
        {"fixed size", Fixed, longTitle, "Other Data", Qt::Dialog},
        {"layout of fixed size", FixedLayout, longTitle, "Other Data", Qt::Dialog},
        {"no close box", Fixed, longTitle, "Other Data", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint},
        {"title wider than the screen", Fixed, longTitle.repeated(40), "Other Data", Qt::Dialog},
        {"content wider than the title", Fixed, QStringLiteral("Short"), wide, Qt::Dialog},
        {"layout of fixed size, wide content", FixedLayout, QStringLiteral("Short"), wide, Qt::Dialog},
        {"no title bar", Fixed, longTitle, "Other Data", Qt::Dialog | Qt::FramelessWindowHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(nullptr, c.flags);
        d.setWindowTitle(c.title);
        auto* v = new QVBoxLayout(&d);
        v->addWidget(new QCheckBox(QStringLiteral("Digital Contacts")));
        v->addWidget(new QCheckBox(c.content));
        v->addWidget(new QPushButton(lang::other(90000)), 0, Qt::AlignHCenter);
        // Fixed freezes the size hint as the window size before it is shown; FixedLayout lets the
        // layout impose its own size instead. own is the size without any allowance for the title.
        if (c.sizing == Fixed) d.setFixedSize(d.sizeHint());
        if (c.sizing == FixedLayout) v->setSizeConstraint(QLayout::SetFixedSize);
        const QSize own = d.sizeHint().expandedTo(d.minimumSize());
        d.show();
        QApplication::processEvents();
        // A frameless window has no title bar, so its width must stay at own.
        const bool titled = !(c.flags & Qt::FramelessWindowHint);
        EXPECT_EQ(d.width(), titled ? TitledWidth(d, own.width()) : own.width());
        EXPECT_GE(d.width(), own.width());
        // The title room, capped at the window room, is a lower bound; this cap is what keeps the
        // title-wider-than-the-screen case on screen.
        if (titled) EXPECT_GE(d.width(), std::min(TitleRoom(d), WindowRoom(d).width()));
        EXPECT_LE(d.width(), std::max(own.width(), WindowRoom(d).width()));
        EXPECT_EQ(d.height(), own.height());
        if (c.sizing != Layout) {   // still of fixed size, at its new width
            EXPECT_EQ(d.minimumSize(), d.size());
            EXPECT_EQ(d.maximumSize(), d.size());
        } else {
            // Only the layout case stays resizable, with its minimum width left below the widened
            // width.
            EXPECT_LT(d.minimumWidth(), d.width());   // the user may still narrow it
        }
        // A shorter text lays the window out again; shown again, it keeps its width, with
        // one spacer however often it is shown.
        d.findChildren<QCheckBox*>().at(1)->setText(QStringLiteral("Other"));
        QApplication::processEvents();
        if (titled) EXPECT_GE(d.width(), TitledWidth(d, 0));
        const int shown = d.width(), items = v->count();
        d.hide();
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.width(), shown);
        EXPECT_EQ(v->count(), items);
        d.hide();
    }
}

// A message box lays itself out when shown: it too shows its whole title, also when the
// caption changes between two showings.
TEST_F(WindowsFitTheScreen, MessageBoxesShowTheirWholeTitle)
{
    // A message box lays itself out when shown. So the check runs from a zero-delay timer inside
    // exec's loop: it reads the width, asks TitledWidth for the need, and accepts, which ends
    // exec.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Read or Write Objects"), QStringLiteral("OK"),
                    QMessageBox::Ok);
    for (const QString& title : {QStringLiteral("Read or Write Objects"),
                                 QStringLiteral("Read or Write Objects, with a caption longer than before")}) {
        box.setWindowTitle(title);
        int width = 0, need = 0;
        QTimer::singleShot(0, &box, [&] {
            width = box.width();
            need = TitledWidth(box, 0);
            box.accept();
        });
        box.exec();
        EXPECT_GT(need, 0);
        EXPECT_GE(width, need) << title.toStdString();
    }
}

// A window larger than the screen: its content scrolls, the buttons stay below it.
TEST_F(WindowsFitTheScreen, ContentLargerThanTheScreenScrollsAndKeepsTheButtons)
{
    // The label is far larger than any screen. After showing, its content must sit in a
    // QScrollArea inside the dialog, while OK and Cancel stay outside it and so remain in reach.
    QDialog d;
    auto* top = new QVBoxLayout(&d);
    auto* tall = new QLabel(QStringLiteral("content"));
    tall->setMinimumSize(3000, 2500);
    top->addWidget(tall);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(lang::other(90000));
    auto* cancel = new QPushButton(lang::other(90001));
    row->addWidget(ok);
    row->addWidget(cancel);
    top->addLayout(row);
    d.show();
    QApplication::processEvents();
    expectFits(inspect(d));
    auto* scroll = d.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The label is moved into the scroll area but still belongs to the same dialog, not to a new
    // window.
    EXPECT_EQ(tall->window(), &d);
    EXPECT_TRUE(scroll->isAncestorOf(tall));
    EXPECT_FALSE(scroll->isAncestorOf(ok));
    d.hide();
}

} // namespace
