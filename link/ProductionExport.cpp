/*
 * Builds and writes the factory production export. ExportProductionData clears the image and the
 * export data, then lets a builder encode the codeplug. During encoding, ExportData acts as the
 * BlockMarker that records written 16-byte blocks and gathers channel entries. WriteEpm then
 * writes one CR LF text file: a header, one quoted line per entry, one line per block-map entry
 * and one decimal line per image byte, with progress and cancellation between chunks. Output goes
 * through QSaveFile, so any failure or cancellation leaves the old target in place.
 */
#include "link/ProductionExport.h"
#include "link/ImageDrivers.h"
#include "link/MemoryImage.h"
#include "model/GridRows.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace velmo::epm {

bool IsTestModeMarker(const QByteArray& fileBytes)
{
    // Input longer than 128 bytes is cut and shorter input is padded with blanks, so only the
    // first 128-byte record is compared after RTrimNull trims it.
    QByteArray rec = fileBytes.left(128);
    rec.append(QByteArray(128 - rec.size(), ' '));
    return RTrimNull(QString::fromLatin1(rec)) == QLatin1String(TestModeMarker);
}

bool GetTestDataMode()
{
    QFile f(paths::readable(QStringLiteral("TestData.ini")));
    // A missing, unopenable or unreadable file means test mode is off.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.read(128);
    if (f.error() != QFileDevice::NoError) return false;
    return IsTestModeMarker(b);
}

ExportSections InitAutoTestOptions()
{
    ExportSections s;
    s.flags.fill(1);
    // The auto-repeater offsets stay unmarked by default because autoRep is 0.
    s.autoRep = 0;
    return s;
}

void ExportData::clear()
{
    entries.clear();
    entries.reserve(static_cast<std::size_t>(ChannelCount) * ColumnCount);
    // The map is allocated only on first use and zeroed in place after that, so repeated exports
    // reuse the memory.
    if (blockMap.size() != BlockMapSize) blockMap.assign(BlockMapSize, 0);
    else std::fill(blockMap.begin(), blockMap.end(), 0);
}

void ExportData::markBlocks(std::uint32_t address, std::uint32_t length)
{
    if (length == 0 || address >= MemoryImage::Size) return;
    if (blockMap.size() != BlockMapSize) blockMap.assign(BlockMapSize, 0);
    // The last byte is clipped to the image end. For example, address 0x20 with length 0x30 gives
    // last byte 0x4F, which marks blocks 2 through 4.
    const std::uint64_t last = std::min<std::uint64_t>(std::uint64_t(address) + length - 1, MemoryImage::Size - 1);
    std::fill(blockMap.begin() + address / 16, blockMap.begin() + static_cast<std::ptrdiff_t>(last / 16) + 1, 1);
}

namespace {

// Fast line writer: one buffer, flushed in large pieces.
class BufferedWriter {
public:
    explicit BufferedWriter(QSaveFile& f) : f_(f) { buf_.reserve(Capacity); }
    bool put(const char* s, std::size_t n)
    {
        // The buffered text is flushed first, even for a piece too large to buffer, so the file
        // keeps the order of the put calls.
        if (buf_.size() + n > Capacity && !flush()) return false;
        if (n > Capacity) return f_.write(s, static_cast<qint64>(n)) == static_cast<qint64>(n);
        buf_.insert(buf_.end(), s, s + n);
        return true;
    }
    bool put(const QByteArray& b) { return put(b.constData(), static_cast<std::size_t>(b.size())); }
    bool flush()
    {
        if (buf_.empty()) return true;
        const bool ok = f_.write(buf_.data(), static_cast<qint64>(buf_.size())) == static_cast<qint64>(buf_.size());
        buf_.clear();
        return ok;
    }

private:
    // The buffer holds 4 MiB.
    static constexpr std::size_t Capacity = 4u << 20;
    QSaveFile& f_;
    std::vector<char> buf_;
};

// "0\r\n" .. "255\r\n".
struct ByteLines {
    // The longest line, "255\r\n", is 5 bytes, so 6 bytes per entry leave room.
    char text[256][6];
    unsigned char len[256];
    ByteLines()
    {
        for (int v = 0; v < 256; ++v) {
            const QByteArray s = QByteArray::number(v) + "\r\n";
            std::memcpy(text[v], s.constData(), static_cast<std::size_t>(s.size()));
            len[v] = static_cast<unsigned char>(s.size());
        }
    }
};

class Progress {
public:
    Progress(const ProgressFn& fn, std::uint64_t total) : fn_(fn), total_(total) {}
    bool step(std::uint64_t done)
    {
        if (!fn_) return true;
        // The percentage is computed as done * 100 / total with integer division. The callback
        // runs only when it changes, and a false return cancels.
        const int p = static_cast<int>(done * 100 / total_);
        if (p == last_) return true;
        last_ = p;
        return fn_(p);
    }

private:
    const ProgressFn& fn_;
    std::uint64_t total_;
    int last_ = -1;
};

} // namespace

std::array<QString, ColumnCount> ExportChannelEntries(const CHData& c, const TextFn& otherText, int displayOffset,
                                                      int numberOffset)
{
    // Without a lookup, the power, bandwidth, signalling and type values are empty strings.
    // Otherwise each key is a base number plus the channel's field value.
    auto text = [&](int key) { return otherText ? otherText(key) : QString(); };
    auto e = [](const char16_t* label, const QString& value) { return QString::fromUtf16(label) + u'|' + value; };
    return {
        e(u"显示信道ID", QString::number(c.ID + displayOffset)),
        e(u"通信信道ID", QString::number(c.ID + numberOffset)),
        e(u"接收频率", GetFreStr(c.RX_Fre)),
        e(u"发射频率", GetTxFreStrByCHData(c)),
        e(u"解码", GetToneStr(c.Dec_Type, c.Dec_CTCSS, c.Dec_DCS, c.Define_CTCSS)),
        e(u"编码", GetToneStr(c.Enc_Type, c.Enc_CTCSS, c.Enc_DCS, c.Define_CTCSS)),
        e(u"功率", text(10057 + c.Power)),
        e(u"宽窄带", text(10061 + c.WN)),
        e(u"可选信令", text(10063 + c.RPGA)),
        e(u"信道类型", text(10053 + c.Type)),
    };
}

void AddExportChannel(ExportData& d, const CHData& ch, int displayOffset, int numberOffset)
{
    for (auto& s : ExportChannelEntries(ch, d.otherText, displayOffset, numberOffset)) d.entries.push_back(std::move(s));
}

bool BuildExportImage(Workspace& ws, ExportData& d, MemoryImage& image, QString& error, bool gpsAccessory)
{
    // The image is built from a copy: compacting the lists for the radio is no change the
    // export should make to the open codeplug.
    auto set = std::make_unique<Codeplug>(ws.cur);
    // The encoders work on the copy, but the channel entries below come from ws.cur.
    ImageContext ctx(ws, *set, image);
    ctx.obj = CommObject{0, 1};
    ctx.gpsAccessory = gpsAccessory;
    // The encoders record their written blocks into d through this marker.
    ctx.marker = &d;
    SetCommDataByAll(ctx);
    if (d.sectionMarks(SecChannel))
        for (const CHData& ch : ws.cur.ChannelDadas)
            if (ch.Valid > 0) AddExportChannel(d, ch);
    error = ctx.errors.join(QLatin1Char('\n'));
    // Returns the encoders' success flag. Their messages are joined one per line into error.
    return ctx.SetCommDataOK;
}

QString FileErrorText() { return QStringLiteral("错误！文件无法操作！"); }

WriteResult WriteEpmFile(const QString& path, const ExportData& d, const MemoryImage& image, const ProgressFn& progress)
{
    return detail::WriteEpm(path, d, image, progress, MemoryImage::Size);
}

WriteResult detail::WriteEpm(const QString& path, const ExportData& d, const MemoryImage& image,
                             const ProgressFn& progress, std::uint32_t imageBytes)
{
    imageBytes = std::min(imageBytes, MemoryImage::Size);
    // One map entry per 16 image bytes, rounded up; for example, 40 bytes need 3 entries.
    const std::size_t mapEntries = (static_cast<std::size_t>(imageBytes) + 15) / 16;
    WriteResult r;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = FileErrorText();
        return r;
    }
    BufferedWriter w(f);
    // Discards the temporary file. An error text is set only for a write failure; a cancellation
    // leaves it empty.
    auto fail = [&](bool cancelled) {
        f.cancelWriting();
        r.cancelled = cancelled;
        if (!cancelled) r.error = FileErrorText();
        return r;
    };

    const int count = d.ExportCount();
    // The header line is the channel count and the column count.
    bool ok = w.put(QByteArray::number(count) + "," + QByteArray::number(ColumnCount) + "\r\n");
    const int cp = codepage::systemCodePage();
    for (std::size_t i = 0; ok && i < static_cast<std::size_t>(count) * ColumnCount; ++i)
        ok = w.put("\"" + codepage::toAnsi(d.entries[i], cp) + "\"\r\n");
    if (!ok) return fail(false);

    static const ByteLines lines;
    // Progress counts one unit per map entry plus one per image byte. The total is at least 1, so
    // the percentage division never divides by zero.
    const std::uint64_t total = std::max<std::uint64_t>(1, mapEntries + imageBytes);
    Progress prog(progress, total);
    // Reports 0% before any data, so the caller can cancel at the start.
    if (!prog.step(0)) return fail(true);

    // Block map: a missing map (no export ran) reads as all 0.
    constexpr std::size_t Chunk = MemoryImage::PageSize;
    std::vector<char> text;
    text.reserve(Chunk * 5);
    std::vector<std::uint8_t> bytes(Chunk);
    // A run of zero bytes is the same text every time.
    std::vector<char> zeros;
    // Each zero byte is the 3-character line "0\r\n", so n zero bytes are the first n * 3
    // characters of this buffer.
    for (std::size_t i = 0; i < Chunk; ++i) zeros.insert(zeros.end(), {'0', '\r', '\n'});

    auto putBytes = [&](const std::uint8_t* p, std::size_t n) {
        text.clear();
        for (std::size_t i = 0; i < n; ++i) text.insert(text.end(), lines.text[p[i]], lines.text[p[i]] + lines.len[p[i]]);
        return w.put(text.data(), text.size());
    };
    auto allZero = [](const std::uint8_t* p, std::size_t n) {
        return std::all_of(p, p + n, [](std::uint8_t b) { return b == 0; });
    };

    std::uint64_t done = 0;
    for (std::size_t a = 0; a < mapEntries; a += Chunk) {
        const std::size_t n = std::min(Chunk, mapEntries - a);
        // A map that was never allocated, or a chunk that is all zero, is written from the
        // prepared zero text instead of being formatted byte by byte.
        if (d.blockMap.size() == BlockMapSize && !allZero(d.blockMap.data() + a, n)) ok = putBytes(d.blockMap.data() + a, n);
        else ok = w.put(zeros.data(), n * 3);
        if (!ok) return fail(false);
        done += n;
        if (!prog.step(done)) return fail(true);
    }
    for (std::uint32_t a = 0; a < imageBytes; a += Chunk) {
        const std::size_t n = std::min<std::size_t>(Chunk, imageBytes - a);
        // Chunks are PageSize long and start at multiples of it. Each chunk is checked with one
        // touched() call at its start, and untouched chunks are written as zeros without being
        // read.
        if (image.touched(a)) {
            image.read(a, bytes.data(), n);
            ok = allZero(bytes.data(), n) ? w.put(zeros.data(), n * 3) : putBytes(bytes.data(), n);
        } else {
            ok = w.put(zeros.data(), n * 3);
        }
        if (!ok) return fail(false);
        done += n;
        if (!prog.step(done)) return fail(true);
    }
    // The remaining buffered text must be written before commit replaces the target.
    if (!w.flush() || !f.commit()) {
        r.error = FileErrorText();
        return r;
    }
    r.ok = true;
    return r;
}

WriteResult ExportProductionData(const QString& path, ExportData& d, MemoryImage& image,
                                 const BuildImageFn& buildImage, const ProgressFn& progress)
{
    // Both the image and the export data are cleared before building, so marks and entries from an
    // earlier export are not carried into this file.
    image.clear();
    d.clear();
    QString error;
    // A missing builder counts as an encoder failure, with an empty error text.
    if (!buildImage || !buildImage(d, image, error)) {
        WriteResult r;
        r.encoderFailed = true;
        r.error = error;
        return r;
    }
    return WriteEpmFile(path, d, image, progress);
}

} // namespace velmo::epm
