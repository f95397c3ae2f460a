/*
 * Converts one channel to and from a fixed-size packed byte form and keeps a default-channel
 * template in Default.ini. Both directions run the same CHData::fields walk, once with a writer
 * and once with a reader. Loading falls back to building a template from the band's middle
 * frequency when the file is unusable. Saving goes through QSaveFile, so a failed write leaves the
 * previous file. SetDefaultChannel stamps the template onto numbered slots, and an older
 * receive-group record layout is converted to the current one.
 */
#include "model/DefaultChannel.h"
#include "model/PackedForm.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace velmo {

namespace {

// Row title of a channel: 1..4000, then the two VFOs.
QString channelRowTitle(Long n)
{
    // The last two channel numbers name the VFOs; every other number prints as itself.
    if (n == ChannelCount - 1) return QStringLiteral("VFO A");
    if (n == ChannelCount) return QStringLiteral("VFO B");
    return QString::number(n);
}

} // namespace

QByteArray PackChannel(const CHData& ch)
{
    std::vector<std::uint8_t> out;
    out.reserve(PackedChannelSize);
    PackedWriter w(out);
    // One field walk serves both pack and unpack, so the byte order is the same in both
    // directions.
    CHData::fields(w, ch);
    return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

bool UnpackChannel(const QByteArray& bytes, CHData& ch)
{
    // The size check comes first so the reader cannot run past the buffer; bytes beyond the packed
    // size are ignored.
    if (bytes.size() < PackedChannelSize) return false;
    // The reader fills a copy and ch is assigned only after the whole walk, so fields outside the
    // packed form keep ch's values.
    CHData r = ch;
    PackedReader rd(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                  static_cast<std::size_t>(bytes.size())));
    CHData::fields(rd, r);
    ch = r;
    return true;
}

void ApplyDefaultCHSettings(CHData& c)
{
    c.Type = 1;
    c.Power = 2;
    c.WN = c.Invert = c.OVIE = c.OacsuSet = c.TalkAround = c.Dec_Type = c.Dec_CTCSS = 0;
    c.Dec_DCS = 17;
    c.Enc_Type = 0;
    c.Enc_CTCSS = 0;
    c.Enc_DCS = 17;
    c.Define_CTCSS = 2511;   // 251.1 Hz
    c.Call_ID = 0;
    c.Own_ID = c.Ptt_ID = c.RepLock = c.SQLCON = 0;
    c.ScanList = 255;        // no scan list
    c.GroupID = c.RPGA = c.RPGRCODE_2T = c.RPGRCODE_5T = c.DTMFCode = 0;
    c.CC = 1;
    c.Slot = c.TDMA = c.TRUNK = c.BS_Mode = c.EMG_Key = c.Alone = c.EMG_Kind = 0;
    c.link_measure = c.simplex = c.AprsUpKind = c.AprsUpDate = c.DigiAprsUpDate = c.DigiAprsUpNum = 0;
    c.Offset_Fre_Ex = 0;
    c.CurRoamZone = c.Response = c.DisturE = 0;
    c.DisturFreq = 13;
    c.dup_call = c.closure = c.tx_int = 0;
}

void BuildDefaultCH(CHData& def, const BandState& band)
{
    def.RX_Fre = band.bandMiddle(0);
    def.Dup = 0;
    def.Offset_Fre = 0;
    def.Name = "Channel 1";
    ApplyDefaultCHSettings(def);
    def.Valid = 1;
}

bool LoadDefaultCH(CHData& def, const BandState& band)
{
    QFile f(paths::readable(QStringLiteral("Default.ini")));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.read(PackedChannelSize);
        CHData r = def;
        // A short file or one holding no real frequencies is damaged: build instead.
        if (UnpackChannel(bytes, r) && std::isfinite(r.RX_Fre) && std::isfinite(r.Offset_Fre)) {
            def = r;
            return true;
        }
    }
    // This is also reached when the file cannot be opened at all.
    BuildDefaultCH(def, band);
    return false;
}

bool SaveDefaultCH(const CHData& def)
{
    QSaveFile f(paths::writable(QStringLiteral("Default.ini")));
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = PackChannel(def);
    // A short write cancels, so the temporary file is never renamed over Default.ini.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool SetDefaultChannel(Codeplug& cp, const CHData& def, Long n, double rxMHz, Integer dup, double offsetMHz)
{
    if (n < 1 || n > ChannelCount) return false;
    // n is 1-based, so channel n lives at index n - 1.
    CHData& c = cp.ChannelDadas[static_cast<std::size_t>(n - 1)];
    c = def;
    c.ID = static_cast<Integer>(n);
    c.RX_Fre = rxMHz;
    c.Dup = dup;
    c.Offset_Fre = offsetMHz;
    c.Name = QStringLiteral("Channel ") + channelRowTitle(n);
    c.Valid = 1;
    return true;
}

std::optional<GCallData> ConvertOldGCall(const OldGCallData& old)
{
    // Count is checked before it bounds the loop over Members, so a damaged count cannot index
    // past the array.
    if (old.Count < 0 || old.Count > OldGCallMemberCount) return std::nullopt;
    // A counted member names a talk group; a negative one ends the list.
    for (int i = 0; i < old.Count; ++i)
        if (old.Members[i] >= TalkGroupCount) return std::nullopt;
    GCallData g;
    g.ID = old.ID;
    g.Valid = old.Valid;
    g.G_Name = old.Name.str();
    g.G_Count = old.Count;
    // Counted members are copied and the rest padded with -1; for example, Count 3 fills
    // G_Call[0..2] from Members and sets the others to -1.
    for (int i = 0; i < GCallMemberCount; ++i) g.G_Call[i] = i < old.Count ? old.Members[i] : -1;
    return g;
}

bool IsOldGCallCSV(const QString& line, const QString& markerText)
{
    return !markerText.isEmpty() && line.contains(markerText);
}

} // namespace velmo
