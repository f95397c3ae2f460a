#pragma once
// The default channel (template of new channels, kept in Default.ini) and the
// conversions of an older receive-group-list layout.
#include "model/Band.h"
#include "model/Codeplug.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace velmo {

// Packed file form of one channel: every field in declaration order, no padding,
// little-endian numbers, the name as 16 bytes of the system ANSI code page.
constexpr int PackedChannelSize = 217;
QByteArray PackChannel(const CHData& ch);
// False (and ch untouched) when the bytes are fewer than PackedChannelSize.
bool UnpackChannel(const QByteArray& bytes, CHData& ch);

// Fills def from Default.ini, or builds it when the file is missing, short or unreadable.
// True when the file was used.
bool LoadDefaultCH(CHData& def, const BandState& band);
void BuildDefaultCH(CHData& def, const BandState& band);
void ApplyDefaultCHSettings(CHData& ch);
// Writes Default.ini (temporary file, then rename). False when it cannot be written;
// the previous file is then left as it was.
bool SaveDefaultCH(const CHData& def);

// Channel n (1-based; 4001 VFO A, 4002 VFO B) becomes a copy of the template with its
// own ID, frequency, offset and name "Channel <row title>". False when n is out of range.
bool SetDefaultChannel(Codeplug& cp, const CHData& def, Long n, double rxMHz, Integer dup, double offsetMHz);

// Receive group call list record of the older layout.
struct OldGCallData {
    Integer ID = 0;
    Integer Valid = 0;
    FixedText<20> Name;
    Integer Count = 0;
    Long Members[14] = {};
};
constexpr int OldGCallMemberCount = 14;

// The equivalent current record; nothing when Count is outside 0-14 (a damaged record).
std::optional<GCallData> ConvertOldGCall(const OldGCallData& old);
// True when the header line contains the marker text (language text 11515 of section
// "OTHER"). An empty marker matches nothing.
bool IsOldGCallCSV(const QString& line, const QString& markerText);

} // namespace velmo
