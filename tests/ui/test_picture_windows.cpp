/*
 * Drives the picture, radio-information and auto-test windows through injected callbacks instead
 * of real dialogs, message boxes or a real radio. The fixture hands each picture window a fake
 * transfer function that records its calls, and lambdas that pick files, confirm and collect
 * messages. Tests click numbered buttons and check the shared PictureSession store. Later tests
 * decode an information block into its window, check its labels under each language file, check
 * that an export needs a successful build, and check the errors for a port that does not open. The
 * last test uses RadioEmulator to check the password prompt and the Retry/Cancel prompt.
 */
#include "link/MemoryImage.h"
#include "link/RadioInfo.h"
#include "tests/support/RadioEmulator.h"
#include "link/ui/RadioCommands.h"
#include "link/ui/FrmAutoTest.h"
#include "link/ui/FrmEMG.h"
#include "link/ui/FrmNormal.h"
#include "link/ui/FrmPic.h"
#include "link/ui/PictureImage.h"
#include "platform/Lang.h"
#include "platform/serial/QtSerialPort.h"
#include "model/Workspace.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::picture;

namespace {

// Filled by the fake transfer on each call: how many calls were made, and the kind, the direction
// and (for writes) the bytes of the last one.
struct Calls {
    int count = 0;
    PicKind kind{};
    bool write = false;
    PictureBytes sent{};
};

struct PicFixture : ::testing::Test {
    QTemporaryDir dir;
    PictureSession session;
    Calls calls;
    QStringList messages;
    QString nextFile;

    // A fake radio: reads give a picture whose first byte names the kind.
    PicTransferFn fake(TransferStatus status = TransferStatus::Ok)
    {
        // Captures this, so the calls and messages of every window go to the fixture. A successful
        // read fills 0x10 + int(kind), and the test at the Boot read expects 0x10 in byte 0.
        return [this, status](PicKind k, bool write, PictureBytes& b, const std::function<void(int)>& progress) {
            ++calls.count;
            calls.kind = k;
            calls.write = write;
            if (write) calls.sent = b;
            else if (status == TransferStatus::Ok) b.fill(static_cast<std::uint8_t>(0x10 + int(k)));
            else b.fill(0xEE);   // a failed read may have garbage in its buffer
            // Reporting 100 lets the tests check that the window's progress bar ends full.
            progress(100);
            return TransferOutcome{status, {}};
        };
    }
    std::unique_ptr<PictureWindow> window(PicKind k, TransferStatus status = TransferStatus::Ok)
    {
        // Each window gets its own fake, but all of them record into the same calls.
        auto w = std::make_unique<PictureWindow>(k, session, fake(status));
        // The dialog type and caption are ignored: every open or save dialog returns nextFile.
        w->chooseFile = [this](PictureWindow::FileDialog, const QString&) { return nextFile; };
        // Always accepts; a test swaps in a refusing lambda to check that nothing is sent.
        w->confirm = [](const QString&) { return true; };
        w->inform = [this](const QString& t) { messages << t; };
        return w;
    }
    QString redPicture()
    {
        // A solid red 320x256 picture is saved as a BMP, so opening it goes through file decoding
        // and conversion.
        QImage img(320, 256, QImage::Format_RGB32);
        img.fill(qRgb(255, 0, 0));
        const QString p = dir.filePath("red.bmp");
        img.save(p);
        return p;
    }
};

} // namespace

TEST_F(PicFixture, OpenedPictureIsConvertedAndWrittenToItsOwnAddress)
{
    auto w = window(PicKind::Standby2);
    nextFile = redPicture();
    w->button(0)->click();
    const PictureBytes& b = session.store.of(PicKind::Standby2);
    // Pure red is stored as the byte pair 0xF8, 0x00, and the last pair, starting at ByteCount -
    // 2, must hold it as well.
    EXPECT_EQ(b[0], 0xF8);
    EXPECT_EQ(b[1], 0x00);
    EXPECT_EQ(b[ByteCount - 2], 0xF8);
    ASSERT_FALSE(w->pictureLabel()->pixmap().isNull());
    // The preview is drawn from the picture, so a pixel inside it is red.
    EXPECT_EQ(w->pictureLabel()->pixmap().toImage().pixel(80, 64), qRgb(255, 0, 0));

    // Button 4 writes. The bytes sent must be exactly those in the store for this window's kind.
    w->button(4)->click();
    EXPECT_EQ(calls.count, 1);
    EXPECT_TRUE(calls.write);
    EXPECT_EQ(calls.kind, PicKind::Standby2);
    EXPECT_EQ(calls.sent, b);
    // Key 2005 is the message after a write. The tests below expect 2004 after a successful read
    // and 2006 after a failed one.
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 2005));
    EXPECT_EQ(w->progressBar()->value(), 100);
}

TEST_F(PicFixture, WindowsNeverSendAnotherKindsPicture)
{
    nextFile = redPicture();
    window(PicKind::Standby1)->button(0)->click();
    ASSERT_TRUE(session.store.isLoaded(PicKind::Standby1));

    // The window for standby picture 2 has no picture of its own: it shows nothing and
    // refuses to write.
    auto w2 = window(PicKind::Standby2);
    // The store is kept per kind, so the Standby2 window has nothing to show although Standby1 is
    // loaded.
    EXPECT_TRUE(w2->pictureLabel()->pixmap().isNull());
    w2->button(4)->click();
    // A write with nothing loaded is refused before the transfer is called.
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 30525));

    auto boot = window(PicKind::Boot);
    boot->button(4)->click();
    EXPECT_EQ(calls.count, 0);
    // The Boot window refuses with its own message, 30515, and not the 30525 of the standby
    // window.
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 30515));

    // Reopening the standby 1 window shows its picture again.
    auto again = window(PicKind::Standby1);
    // A window reads the session store when it is made, so a picture outlives the window it was
    // opened in.
    EXPECT_FALSE(again->pictureLabel()->pixmap().isNull());
}

TEST_F(PicFixture, ReadReplacesThePictureOnlyOnSuccess)
{
    auto failing = window(PicKind::Boot, TransferStatus::Failed);
    failing->button(3)->click();
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(calls.write);
    // The failed read filled its buffer with 0xEE, yet the stored Boot picture keeps its zero
    // bytes: a buffer is copied only on success.
    EXPECT_EQ(session.store.of(PicKind::Boot)[0], 0);
    EXPECT_FALSE(session.store.isLoaded(PicKind::Boot));
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 2006));

    auto w = window(PicKind::Boot);
    w->button(3)->click();
    EXPECT_EQ(session.store.of(PicKind::Boot)[0], 0x10);
    // Only a loaded picture can be written, so a read must mark the kind as loaded.
    EXPECT_TRUE(session.store.isLoaded(PicKind::Boot));   // a read picture can be written back
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 2004));

    // Cancelled confirmation: nothing is sent.
    w->confirm = [](const QString&) { return false; };
    w->button(3)->click();
    // When confirmation is refused, the transfer is not called and the count stays at 2.
    EXPECT_EQ(calls.count, 2);
}

TEST_F(PicFixture, BinFilesRoundTripAndBadFilesAreRefused)
{
    auto w = window(PicKind::Boot);
    nextFile = redPicture();
    w->button(0)->click();
    nextFile = dir.filePath("boot.bin");
    // Button 2 saves the picture as a .bin file, and button 1 below opens one.
    w->button(2)->click();
    EXPECT_EQ(messages.back(), "Save Bin OK");
    // The saved file holds exactly the ByteCount bytes of the picture.
    EXPECT_EQ(QFile(nextFile).size(), ByteCount);

    auto s1 = window(PicKind::Standby1);
    s1->button(1)->click();
    EXPECT_EQ(messages.back(), "Open Bin OK");
    // A .bin file opened in another kind's window brings the same bytes into that kind.
    EXPECT_EQ(session.store.of(PicKind::Standby1), session.store.of(PicKind::Boot));

    QFile small(dir.filePath("small.bin"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(QByteArray(100, 'x'));
    small.close();
    nextFile = small.fileName();
    auto s2 = window(PicKind::Standby2);
    s2->button(1)->click();
    // A 100-byte file is too short and is refused with message 99113. The kind stays unloaded.
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 99113));
    EXPECT_FALSE(session.store.isLoaded(PicKind::Standby2));

    // A cancelled dialog opens nothing.
    const int before = int(messages.size());
    // An empty nextFile cancels each dialog, so none of the open, open-bin or save-bin buttons may
    // add a message.
    nextFile.clear();
    s2->button(0)->click();
    s2->button(1)->click();
    s2->button(2)->click();
    EXPECT_EQ(messages.size(), before);
}

// A 64-byte BMP may declare any size: one above 50 megapixels is refused before it is
// decoded, with a message, and the window's picture stays as it was.
TEST_F(PicFixture, PictureDeclaringAHugeSizeIsRefused)
{
    // Writes a 64-byte BMP that is header only. The put helper stores v little-endian, byte i
    // being v >> 8i. The header says pixel data starts at 54, so most of the declared pixels are
    // missing from the file.
    auto bmp = [&](const char* name, qint32 w, qint32 h) {
        QByteArray b(64, 0);
        auto put = [&](int at, quint32 v, int n) {
            for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put(2, 64, 4);      // file size
        put(10, 54, 4);     // pixel data offset
        put(14, 40, 4);     // info header size
        put(18, static_cast<quint32>(w), 4);
        put(22, static_cast<quint32>(h), 4);
        put(26, 1, 2);      // planes
        put(28, 24, 2);     // bits per pixel
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName();
    };
    auto w = window(PicKind::Standby1);
    nextFile = redPicture();
    w->button(0)->click();
    const PictureBytes before = session.store.of(PicKind::Standby1);
    // 10000 x 6000 = 60,000,000 pixels, above the limit of 50 megapixels.
    nextFile = bmp("huge.bmp", 10000, 6000);
    w->button(0)->click();
    EXPECT_EQ(messages.back(), lang::GetLangStr("OTHER", 99145).arg(50));
    // The refused file leaves the stored picture byte for byte as it was.
    EXPECT_EQ(session.store.of(PicKind::Standby1), before);
    // Below the limit, a long thin one is converted (what the truncated file lacks reads as black).
    nextFile = bmp("thin.bmp", 522669, 18);
    w->button(0)->click();
    // Only checks that the last message is not the refusal. The conversion's result is not
    // inspected.
    EXPECT_NE(messages.back(), lang::GetLangStr("OTHER", 99145).arg(50));
}

TEST(RadioInfoWindow, ShowsTheDecodedBlock)
{
    // A 256-byte block with text at 0x30, 0xA0 and 0xB0. DecodeLocalInfo fills info from it, and
    // the window is expected to show those texts in boxes 1 and 11 and in the maintained box.
    std::uint8_t block[256] = {};
    std::memcpy(block + 0x30, "SN-0042", 7);
    std::memcpy(block + 0xA0, "Counter 3", 9);
    std::memcpy(block + 0xB0, "New antenna", 11);
    LocalInfoData info;
    DecodeLocalInfo(block, info);
    FrmEMG en(info, 0);
    EXPECT_EQ(en.box(1)->text(), "SN-0042");
    EXPECT_EQ(en.box(11)->text(), "Counter 3");
    EXPECT_EQ(en.maintainedBox()->toPlainText(), "New antenna");
    EXPECT_EQ(en.modelBox()->currentText(), "RG-VELMO");
    // The box returns "\n" line breaks where the band string has "\r\n", so the expected text is
    // converted before comparing.
    EXPECT_EQ(en.bandBox()->toPlainText(), GetShowBandStr(0).replace("\r\n", "\n"));
    // Boxes 5, 7 and 12 are expected hidden. The streamed index tells which box failed.
    for (int hidden : {5, 7, 12}) EXPECT_TRUE(en.box(hidden)->isHidden()) << hidden;

    BandState band;
    Frm_Normal normal(band);
    EXPECT_EQ(normal.modelBox()->text(), "RG-VELMO");
    EXPECT_EQ(normal.versionBox()->text(), GetShowVersion("V100"));
}

// The caption and every label are the language's texts; the note box has two labels,
// neither of them empty.
TEST(RadioInfoWindow, IsLabelledInEveryLanguage)
{
    // Only the English and Simplified Chinese rows give the expected texts. The other rows are
    // checked to differ from those two, and against the language's own keys.
    const struct {
        const char* file;
        const char16_t* title;   // where the window's own texts are given
        const char16_t* serial;
    } languages[] = {
        {"english.ini", u"Local Information", u"Serial Number"},
        {"chinese.ini", u"嵌入信息", u"序列号"},
        {"German.ini", nullptr, nullptr},
        {"Russian.ini", nullptr, nullptr},
        {"Tchinese.ini", nullptr, nullptr},
    };
    // Box index -> its label's text.
    const std::pair<int, int> labels[] = {{0, 30022}, {1, 30023}, {2, 30024}, {3, 30025}, {6, 30027},
                                          {8, 30028}, {9, 30029}, {10, 30030}, {11, 30031}};
    // Finds the label whose buddy is the given box, or null when no label points at it.
    auto labelOf = [](QWidget& w, QWidget* box) {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->buddy() == box) return l;
        return static_cast<QLabel*>(nullptr);
    };
    LocalInfoData info;
    for (const auto& l : languages) {
        SCOPED_TRACE(l.file);
        // The language file is set before each window is made, and the window's texts are compared
        // with lang::other for that file.
        lang::setLanguageFile(QLatin1String(l.file));
        FrmEMG w(info, 0);
        // Shown so that Label2's isVisible can be true, since isVisible needs every ancestor
        // shown.
        w.show();
        EXPECT_EQ(w.windowTitle(), lang::other(30020));
        if (l.title) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf16(l.title));
            EXPECT_EQ(labelOf(w, w.box(1))->text(), QString::fromUtf16(l.serial));
        } else {   // neither the English nor the Simplified Chinese of the first two rows
            for (const auto& other : {languages[0], languages[1]}) {
                EXPECT_NE(w.windowTitle(), QString::fromUtf16(other.title));
                EXPECT_NE(labelOf(w, w.box(1))->text(), QString::fromUtf16(other.serial));
            }
        }
        for (const auto& [box, key] : labels) {
            QLabel* label = labelOf(w, w.box(box));
            ASSERT_NE(label, nullptr) << box;
            EXPECT_EQ(label->text(), lang::other(key)) << box;
            // Each box's accessible name must equal its label's text.
            EXPECT_EQ(w.box(box)->accessibleName(), label->text()) << box;
        }
        EXPECT_EQ(labelOf(w, w.modelBox())->text(), lang::other(30032));
        EXPECT_EQ(labelOf(w, w.bandBox())->text(), lang::other(30033));
        EXPECT_EQ(labelOf(w, w.maintainedBox())->text(), lang::other(30026));
        auto* label2 = w.findChild<QLabel*>(QStringLiteral("Label2"));
        ASSERT_NE(label2, nullptr);
        EXPECT_TRUE(label2->isVisible());
        EXPECT_EQ(label2->text(), lang::other(30021));
        EXPECT_FALSE(label2->text().isEmpty());
        EXPECT_EQ(w.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), lang::other(30034));
    }
    // English is restored so that later tests see English texts.
    lang::setLanguageFile(QStringLiteral("english.ini"));
}

TEST(AutoTestWindow, ExportsOnlyWhenTheImageWasBuilt)
{
    QTemporaryDir dir;
    epm::ExportData data;
    MemoryImage image;
    bool failEncoder = true;
    int builds = 0;
    // The builder counts its calls. While failEncoder is set it fails and reports the error text
    // that the window must pass on.
    Frm_AutoTest w(data, image, [&](epm::ExportData&, MemoryImage&, QString& error) {
        ++builds;
        if (failEncoder) error = "SetCommDataByZoneError";
        return !failEncoder;
    });
    QList<bool> openStates;
    w.opened = [&](bool open) { openStates << open; };
    QStringList messages;
    w.inform = [&](const QString& t) { messages << t; };
    const QString path = dir.filePath("out.EPM");
    w.chooseFile = [&](const QString&) { return path; };
    w.show();
    EXPECT_TRUE(w.check(0)->isChecked());
    EXPECT_FALSE(w.check(1)->isChecked());
    // Check 0 is ticked and cannot be changed. After the export, flags[0] is 1 and flags[1] is 0,
    // matching the two boxes.
    EXPECT_FALSE(w.check(0)->isEnabled());
    EXPECT_TRUE(w.check(11)->isHidden());

    w.exportButton()->click();
    EXPECT_EQ(builds, 1);
    // The build failed, so no file is written and the builder's error is the first message.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(messages.value(0), "SetCommDataByZoneError");
    EXPECT_EQ(data.sections.flags[0], 1);
    EXPECT_EQ(data.sections.flags[1], 0);

    w.chooseFile = [](const QString&) { return QString(); };   // cancelled save dialog
    w.exportButton()->click();
    // With the save dialog cancelled, the builder is not called again, so the file is chosen
    // before the image is built.
    EXPECT_EQ(builds, 1);
    w.reject();
    // The opened callback gets true when the window is shown and false when it is rejected.
    EXPECT_EQ(openStates, (QList<bool>{true, false}));
}

TEST(LinkAdapters, PortThatDoesNotOpenIsReported)
{
    auto ws = Workspace::create();
    QtSerialPort port;
    MemoryImage image;
    QString password;
    // The port path does not exist, so every transfer through this session fails when the port is
    // opened.
    PicLinkSession session{port, QStringLiteral("/nonexistent/ttyVELMO"), *ws, image, password};

    PictureSession pics;
    // Marked loaded so that the write passes the window's own check and reaches the port.
    pics.store.setLoaded(PicKind::Boot);
    PictureWindow w(PicKind::Boot, pics, LinkPicTransfer(session));
    QStringList messages;
    w.confirm = [](const QString&) { return true; };
    w.inform = [&](const QString& t) { messages << t; };
    w.button(4)->click();
    ASSERT_EQ(messages.size(), 1);
    // Exactly one message, and it begins with the text of key 2002.
    EXPECT_TRUE(messages[0].startsWith(lang::GetLangStr("OTHER", 2002)));

    messages.clear();
    bool shown = false;
    // The information read fails the same way and never shows its dialog.
    EXPECT_FALSE(ReadRMGDataFromRadio(session, nullptr, [&](const QString& t) { messages << t; },
                                      [&](QDialog&) { shown = true; }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(lang::GetLangStr("OTHER", 2002)));
}

// The commands of the main window ask what a codeplug transfer asks: the radio's password
// before the information block, Retry/Cancel when the radio stops answering.
TEST(RadioCommandPrompts, PasswordAndRetryAreAsked)
{
    RadioEmulator radio;
    ASSERT_TRUE(radio.start());
    PictureBytes picture;
    // The value i * 5 + 1 wraps modulo 256 when cast, giving a pattern that a zeroed or stale
    // buffer cannot match.
    for (int i = 0; i < ByteCount; ++i) picture[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 5 + 1);
    {
        // The emulator's mutex is held while its image is written.
        std::lock_guard l(radio.mutex());
        // The emulated image holds the password "1234" and the serial that the information read
        // must return.
        radio.image().write(0x2FA0028, reinterpret_cast<const std::uint8_t*>("1234"), 4);
        radio.image().write(0x2FA0030, reinterpret_cast<const std::uint8_t*>("SN-77"), 6);
        radio.image().write(PicBaseAddr(PicKind::Standby1), picture.data(), picture.size());
    }
    auto ws = Workspace::create();
    QString password;
    QStringList messages, shown;
    RadioWindowsContext c;
    c.device = radio.deviceName();
    c.passWordText = &password;
    c.timeouts = {5, 150};
    c.confirm = [](QWidget*, const QString&) { return true; };
    c.inform = [&](QWidget*, const QString& t) { messages << t; };
    // Starts refusing. The picture part below replaces this lambda.
    c.askRetry = [](QWidget*) { return false; };   // never a real message box in a test

    // Cancel in the password window ends the read as failed; the right password reads it.
    struct PasswordCase { std::optional<QString> typed; bool ok; };
    // Cancelling the password window (nullopt) fails the read with message 2008 and shows no
    // window. Typing "1234" succeeds, and exec receives the FrmEMG window. The password is asked
    // once in each case.
    for (const PasswordCase& p : {PasswordCase{std::nullopt, false}, PasswordCase{QString("1234"), true}}) {
        int asked = 0;
        messages.clear();
        shown.clear();
        c.askPassword = [&](QWidget*, const QString&) { ++asked; return p.typed; };
        c.exec = [&](QDialog& d) { shown << d.objectName(); };
        EXPECT_EQ(ReadRadioInformation(nullptr, *ws, c), p.ok);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(shown, p.ok ? QStringList{"FrmEMG"} : QStringList{});
        if (!p.ok) EXPECT_EQ(messages.value(messages.size() - 1), lang::other(2008));
    }
    // The successful read leaves the serial in the workspace and the typed password in the shared
    // string.
    EXPECT_EQ(ws->LocalInfo.SerialNumber.str(), "SN-77");
    EXPECT_EQ(password, "1234");

    // The radio stops answering during a picture read: Cancel fails the read, Retry
    // (with the radio back) finishes it.
    PictureSession& pics = DefaultPictureSession();
    // The default picture session is shared by the whole process, so a copy is kept and restored
    // at the end for other tests.
    const PictureSession kept = pics;
    for (bool retry : {false, true}) {
        int retries = 0;
        messages.clear();
        radio.stopAnsweringAfter(6);   // program mode, model, four blocks
        // Retry is asked at least once. It first makes the radio answer again (-1), then returns
        // the case's choice.
        c.askRetry = [&](QWidget*) {
            ++retries;
            radio.stopAnsweringAfter(-1);
            return retry;
        };
        // Instead of showing the window modally, exec starts its read at once.
        c.exec = [](QDialog& d) { static_cast<PictureWindow&>(d).ReadPicture(); };
        OpenPictureWindow(nullptr, *ws, PicKind::Standby1, c);
        EXPECT_GE(retries, 1);   // a slow machine may miss a reply of its own as well
        EXPECT_EQ(messages.value(messages.size() - 1), lang::other(retry ? 2004 : 2006));
        // The stored picture equals the emulator's only when Retry was chosen.
        EXPECT_EQ(pics.store.of(PicKind::Standby1) == picture, retry);
    }
    pics = kept;
}
