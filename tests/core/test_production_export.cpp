/*
 * Tests for the production export. The checks cover detection of the test-mode marker and the
 * TestData.ini switch, the ten text entries written per channel, and room for every channel. They
 * also cover the CRLF file layout (header line, quoted entries in the system code page, block map,
 * image bytes), that failure or cancelling leaves no file or the old file intact, and which
 * 16-byte blocks BuildExportImage marks. The layout test writes a file limited to 64 image bytes.
 */
#include "link/MemoryImage.h"
#include "link/ProductionExport.h"
#include "platform/Lang.h"
#include "model/Workspace.h"
#include <algorithm>
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::epm;

namespace {

// Splits the file on '\n', drops the empty piece after the final newline, and asserts that every
// line ends in '\r' before removing it. This checks the CRLF line endings.
QList<QByteArray> fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> l = f.readAll().split('\n');
    if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
    for (auto& s : l) {
        EXPECT_TRUE(s.endsWith('\r'));
        s.chop(1);
    }
    return l;
}

// With Dup 2 and an offset of 7.6, the transmit frequency is 438.5 - 7.6 = 430.9.
CHData channel(int id)
{
    CHData c;
    c.ID = static_cast<Integer>(id);
    c.Valid = 1;
    c.RX_Fre = 438.5;
    c.Dup = 2;
    c.Offset_Fre = 7.6;
    c.Enc_Type = 1;
    c.Enc_CTCSS = 13;   // 100.0
    c.Dec_Type = 2;
    c.Dec_DCS = 0x213;  // 023, inverted
    return c;
}

} // namespace

TEST(ProductionExport, TestModeMarker)
{
    const QByteArray m(TestModeMarker);
    struct Case { QByteArray bytes; bool on; };
    // The marker is accepted alone or followed by spaces, or by NULs and then anything. It is
    // rejected when followed by CRLF, when truncated to 31 bytes, when empty, or when led by a
    // space.
    const Case cases[] = {
        {m, true},
        {m + "   ", true},
        {m + QByteArray(5, '\0') + "junk", true},
        {m + "\r\n", false},
        {m.left(31), false},
        {QByteArray(), false},
        {" " + m, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTestModeMarker(c.bytes), c.on) << c.bytes.toStdString();

    QTemporaryDir prog, conf;
    // The program and config directories point at temporary folders. The mode turns on once
    // TestData.ini in the program directory holds the marker plus spaces, and both paths are
    // cleared afterwards.
    paths::setProgramDir(prog.path());
    paths::setConfigDir(conf.path());
    EXPECT_FALSE(GetTestDataMode());
    QFile f(prog.filePath("TestData.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(m + "  ");
    f.close();
    EXPECT_TRUE(GetTestDataMode());
    paths::setProgramDir(QString());
    paths::setConfigDir(QString());
}

TEST(ProductionExport, ChannelEntries)
{
    // Maps each language key to "T<key>", so an entry shows which key was chosen.
    auto text = [](int key) { return QStringLiteral("T%1").arg(key); };
    CHData c = channel(4001);
    c.Power = 2;
    c.WN = 1;
    c.RPGA = 3;
    c.Type = 1;
    const auto e = ExportChannelEntries(c, text);
    EXPECT_EQ(e[0], QString::fromUtf16(u"显示信道ID|4001"));
    // The communication ID is the display ID minus one: 4001 → 4000, and 1 → 0 in the file test.
    EXPECT_EQ(e[1], QString::fromUtf16(u"通信信道ID|4000"));
    EXPECT_EQ(e[2], QString::fromUtf16(u"接收频率|438.50000"));
    EXPECT_EQ(e[3], QString::fromUtf16(u"发射频率|430.90000"));
    EXPECT_EQ(e[4], QString::fromUtf16(u"解码|D023I"));
    EXPECT_EQ(e[5], QString::fromUtf16(u"编码|100.0"));
    EXPECT_EQ(e[6], QString::fromUtf16(u"功率|T10059"));
    EXPECT_EQ(e[7], QString::fromUtf16(u"宽窄带|T10062"));
    EXPECT_EQ(e[8], QString::fromUtf16(u"可选信令|T10066"));
    EXPECT_EQ(e[9], QString::fromUtf16(u"信道类型|T10054"));
    // The tones are written as the channel grid shows them: "off" is the language text,
    // index 50 is the last listed tone and 51 the custom one.
    c.Dec_Type = 0;
    c.Enc_CTCSS = 50;
    const auto f = ExportChannelEntries(c, text);
    EXPECT_EQ(f[4], QString::fromUtf16(u"解码|") + lang::other(10050));
    EXPECT_EQ(f[5], QString::fromUtf16(u"编码|254.1"));
    c.Enc_CTCSS = 51;
    c.Define_CTCSS = 1234;
    EXPECT_EQ(ExportChannelEntries(c, text)[5], QString::fromUtf16(u"编码|123.4"));
}

TEST(ProductionExport, HoldsEveryChannel)
{
    ExportData d;
    d.clear();
    // Each channel adds ten entries, so size-9 is the second entry of the last channel: 4001 for
    // ID 4002.
    for (int i = 1; i <= ChannelCount; ++i) AddExportChannel(d, channel(i));
    EXPECT_EQ(d.ExportCount(), 4002);
    EXPECT_EQ(d.entries[d.entries.size() - 9].section('|', 1), "4001");   // VFO B, number column
}

TEST(ProductionExport, FileLayoutForChannelsOneAndThree)
{
    // Code page 936 makes the quoted entries encode as GBK; 1252 is restored at the end.
    codepage::setSystemCodePage(936);
    QTemporaryDir dir;
    MemoryImage img;
    ExportData d;
    const QString path = dir.filePath("out.EPM");
    d.clear();
    AddExportChannel(d, channel(1));
    AddExportChannel(d, channel(3));
    img.set(0x10, 200);
    img.set(0x31, 7);
    d.markBlocks(0x10, 0x21);   // blocks 1, 2 and 3
    // The whole file is over 500 MB (the benchmark writes it); the layout is checked on
    // a file limited to the first 64 image bytes.
    ASSERT_TRUE(detail::WriteEpm(path, d, img, {}, 64).ok);
    const auto l = fileLines(path);
    // 1 header line + 2 channels × 10 entries + 4 block-map lines for 64/16 blocks + 64 image-byte
    // lines = 89.
    ASSERT_EQ(l.size(), 1 + 20 + 4 + 64);
    // The header matches 2 channels of 10 entries each.
    EXPECT_EQ(l[0], "2,10");
    EXPECT_EQ(l[1], "\"" + codepage::toAnsi(QString::fromUtf16(u"显示信道ID|1"), 936) + "\"");
    EXPECT_EQ(l[2], "\"" + codepage::toAnsi(QString::fromUtf16(u"通信信道ID|0"), 936) + "\"");
    EXPECT_EQ(l[11], "\"" + codepage::toAnsi(QString::fromUtf16(u"显示信道ID|3"), 936) + "\"");
    EXPECT_EQ(l[12], "\"" + codepage::toAnsi(QString::fromUtf16(u"通信信道ID|2"), 936) + "\"");
    // Block map: blocks 0..3.
    EXPECT_EQ(l[21], "0");
    EXPECT_EQ(l[22], "1");
    EXPECT_EQ(l[23], "1");
    EXPECT_EQ(l[24], "1");
    // Image bytes.
    EXPECT_EQ(l[25], "0");
    EXPECT_EQ(l[25 + 0x10], "200");
    EXPECT_EQ(l[25 + 0x31], "7");
    codepage::setSystemCodePage(1252);
}

TEST(ProductionExport, EncoderFailureOrCancelWritesNoFile)
{
    QTemporaryDir dir;
    MemoryImage img;
    ExportData d;
    const QString path = dir.filePath("fail.EPM");
    // The encoder adds a channel and then fails. The result flags the failure, carries its text
    // and writes no file.
    const auto r = ExportProductionData(path, d, img, [](ExportData& x, MemoryImage&, QString& error) {
        AddExportChannel(x, channel(1));
        error = "SetCommDataByChannelError";
        return false;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.encoderFailed);
    EXPECT_EQ(r.error, "SetCommDataByChannelError");
    EXPECT_FALSE(QFile::exists(path));

    // Cancelling from the progress callback leaves no file either, nor an old one damaged.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    int calls = 0;
    // The callback cancels once progress reaches 50, and 1<<20 bytes gives it several calls. The
    // existing file must still read "old".
    const auto c = detail::WriteEpm(path, d, img, [&](int p) { ++calls; return p < 50; }, 1 << 20);
    EXPECT_TRUE(c.cancelled);
    EXPECT_GT(calls, 1);
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "old");

    EXPECT_FALSE(WriteEpmFile(dir.filePath("no/dir/x.EPM"), d, img).ok);
}

TEST(ProductionExport, BuildMarksOnlyTheChosenSections)
{
    auto ws = Workspace::create();
    // Every slot gets an ID, but only channels 1 and 3 are valid.
    for (int i = 0; i < ChannelCount; ++i) ws->cur.ChannelDadas[i].ID = static_cast<Integer>(i + 1);
    ws->cur.ChannelDadas[0] = channel(1);
    ws->cur.ChannelDadas[2] = channel(3);
    MemoryImage img;
    ExportData d;
    // The flags are set before clear(), and the expected counts rely on clear() keeping them.
    d.sections.flags.fill(0);
    d.sections.flags[SecChannel] = 1;
    d.clear();
    QString error;
    ASSERT_TRUE(BuildExportImage(*ws, d, img, error)) << error.toStdString();
    EXPECT_EQ(d.ExportCount(), 2);
    // Entry 10 is the first entry of the second exported channel, so it shows "3".
    EXPECT_EQ(d.entries[10].section('|', 1), "3");
    // The channel bitmap (512 bytes) and both 64-byte slots of the two channels, besides
    // the areas every export marks (the free talk-group entries and the contact header).
    EXPECT_EQ(d.blockMap[0x24C1500 / 16], 1);
    EXPECT_EQ(d.blockMap[0x800000 / 16], 1);
    EXPECT_EQ(d.blockMap[0x802000 / 16], 1);   // second slot
    EXPECT_EQ(d.blockMap[(0x800000 + 64) / 16], 0);   // channel 2 is not used

    ExportData none;
    none.sections.flags.fill(0);
    none.clear();
    img.clear();
    ASSERT_TRUE(BuildExportImage(*ws, none, img, error));
    EXPECT_EQ(none.ExportCount(), 0);
    // The channel section adds 32 blocks for the 512-byte bitmap plus 16 = 2 channels × 2 slots ×
    // 4 blocks.
    EXPECT_EQ(std::count(d.blockMap.begin(), d.blockMap.end(), 1) -
                  std::count(none.blockMap.begin(), none.blockMap.end(), 1),
              32 + 2 * 2 * 4);
    EXPECT_EQ(none.blockMap[0x24C1500 / 16], 0);
    EXPECT_EQ(none.blockMap[0x2580000 / 16], 0);   // no radio-ID slot
    // With no section chosen, nothing is marked, but the image is still filled.
    EXPECT_NE(img.get(0x800000), 0);   // the image is built all the same
}

TEST(ProductionExport, BuildCarriesTheGpsAccessoryAsAWrite)
{
    // APRS fixed-position byte: forced to 1 without the accessory, the codeplug's value with it.
    constexpr std::uint32_t FixPositionByte = 0x2501000 + 0x0D;
    struct Case { bool gps; int fixPosition; int byte; };
    const Case cases[] = {{false, 0, 1}, {true, 0, 0}, {true, 1, 1}};
    auto ws = Workspace::create();
    MemoryImage img;
    ExportData d;
    for (const auto& c : cases) {
        ws->cur.Aprs.FixPoinsion = static_cast<decltype(ws->cur.Aprs.FixPoinsion)>(c.fixPosition);
        img.clear();
        d.clear();
        QString error;
        // The last argument says whether the GPS accessory is present; the table's cases check how
        // it forces or keeps the byte.
        ASSERT_TRUE(BuildExportImage(*ws, d, img, error, c.gps)) << error.toStdString();
        EXPECT_EQ(img.get(FixPositionByte), c.byte) << "gps " << c.gps << " fix " << c.fixPosition;
    }
}
