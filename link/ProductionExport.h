#pragma once
// Factory production-data export: the channel list and the whole radio image, with a
// map of the 16-byte blocks written by the chosen sections, as one text file (.EPM).
#include "link/ImageCodec.h"
#include "model/Records.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmo {
class MemoryImage;

namespace epm {

// The text TestData.ini must hold (record 1, trimmed) to switch factory test mode on.
inline constexpr char TestModeMarker[] = "VELMO_FACTORY_PRODUCTION_EXPORT1";
static_assert(sizeof(TestModeMarker) - 1 == 32);

constexpr int SectionCount = 18;
constexpr int ColumnCount = 10;
constexpr std::size_t BlockMapSize = 0xA1C000;   // one entry per 16-byte block of the image

// Section indices (check boxes of the export window).
enum Section {
    SecChannel = 0, SecPerson, SecZone, SecScan, SecOption, SecContact, SecDTMF, Sec2Tone, Sec5Tone,
    SecAlarm, SecCB, SecClearCallLog, SecPreSMS, SecFM, SecClearRecords, SecOneKey, SecGCall, SecEMGCode,
    SecAutoRep   // the auto-repeater offsets: no check box, flag ExportSections::autoRep
};

// Factory test mode from <program>/TestData.ini (a copy in the configuration folder wins).
bool GetTestDataMode();
// The same test on given file contents (first 128 bytes, short files padded with blanks).
bool IsTestModeMarker(const QByteArray& fileBytes);

struct ExportSections {
    std::array<int, SectionCount> flags{};
    int autoRep = 0;      // auto-repeater offsets: no check box
};
// Start-up values: every section flag 1.
ExportSections InitAutoTestOptions();

// Texts of section "OTHER" by key (the window passes the language lookup).
using TextFn = std::function<QString(int key)>;

// What an export collects while the image is built. The encoders mark into it (as their
// BlockMarker) instead of the transfer's block plan.
struct ExportData final : BlockMarker {
    ExportSections sections = InitAutoTestOptions();
    TextFn otherText;                      // power, bandwidth, signalling and type texts
    std::vector<std::uint8_t> blockMap;   // BlockMapSize entries while an export runs
    std::vector<QString> entries;          // ColumnCount per channel, "label|value"

    int ExportCount() const { return static_cast<int>(entries.size() / ColumnCount); }
    // Empties the entries and zeroes the block map (allocating it on first use).
    void clear();
    // Marks the blocks of [address, address + length); ranges outside the image are cut.
    void markBlocks(std::uint32_t address, std::uint32_t length);
    // Whether an encoder of the given section marks in the export (flag above 0).
    bool sectionMarks(int section) const
    {
        if (section == SecAutoRep) return sections.autoRep > 0;
        return section >= 0 && section < SectionCount && sections.flags[static_cast<std::size_t>(section)] > 0;
    }

    // BlockMarker: an encoder passes its section index.
    bool wanted(int section) const override { return sectionMarks(section); }
    void markBlock(std::uint32_t block) override
    {
        if (blockMap.size() != BlockMapSize) blockMap.assign(BlockMapSize, 0);
        if (block < BlockMapSize) blockMap[block] = 1;
    }
};

// The ten "label|value" entries of one channel.
std::array<QString, ColumnCount> ExportChannelEntries(const CHData& ch, const TextFn& otherText,
                                                      int displayOffset = 0, int numberOffset = -1);
// Appends them (every used channel fits: the list grows as needed).
void AddExportChannel(ExportData& d, const CHData& ch, int displayOffset = 0, int numberOffset = -1);

// Progress in percent (0-100), called when the value changes; return false to cancel.
using ProgressFn = std::function<bool(int percent)>;

struct WriteResult {
    bool ok = false;
    bool cancelled = false;
    bool encoderFailed = false;   // the image could not be built: nothing was written
    QString error;      // empty unless a file error happened
};

// Writes the .EPM file through a temporary file; the target is replaced only when the
// whole file was written. Lines end with CR LF; texts are in the system code page.
WriteResult WriteEpmFile(const QString& path, const ExportData& d, const MemoryImage& image,
                         const ProgressFn& progress = {});

// Builds the image as for a radio write (other data, no contact database), with the
// encoders marking into d, then lists every used channel (0-4001, VFOs included) when the
// channel section marks. The encoders change the lists as for a write (compaction).
// gpsAccessory: byte 5 of Init.EXT is 1 or more, as for a radio write (APRS GPS fields).
bool BuildExportImage(Workspace& ws, ExportData& d, MemoryImage& image, QString& error, bool gpsAccessory = false);

namespace detail {
// The writer behind WriteEpmFile, limited to the first imageBytes of the image (and the
// block-map entries that cover them), so the layout can be checked on a small file.
WriteResult WriteEpm(const QString& path, const ExportData& d, const MemoryImage& image, const ProgressFn& progress,
                     std::uint32_t imageBytes);
} // namespace detail

// Encodes the codeplug into the image (marking into the export data and adding the
// channel entries); false with the encoders' messages in error when one failed.
using BuildImageFn = std::function<bool(ExportData&, MemoryImage&, QString& error)>;

// Runs an export: clears the image and the export data, lets buildImage encode the
// codeplug and writes the file only when it reports success. An encoder failure leaves
// no file (encoderFailed, with the encoders' messages in error).
WriteResult ExportProductionData(const QString& path, ExportData& d, MemoryImage& image,
                                 const BuildImageFn& buildImage, const ProgressFn& progress = {});

// The message the window shows for a file error.
QString FileErrorText();

} // namespace epm
} // namespace velmo
