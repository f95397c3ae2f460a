#pragma once
// Composes record dumps byte by byte from the record tables of the older files: this
// radio's record-dump .rdt file, and reads the .dcf file the export writes. Written
// apart from the readers and the writer under test: the two agree only through bytes.
//
// Offsets within records are those of the packed form (fields in declaration order,
// no gaps; Integer 2, Long 4, Double 8 bytes little-endian; texts as n bytes).
#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace velmo::fixtures {

using Bytes = std::vector<std::uint8_t>;

// Record sizes of the dump tables.
namespace dump {
constexpr std::size_t Header = 12687, OldHeader = 12979, CH = 217, Person = 37, Zone = 611, Scan = 298, CB = 52,
                      Contact = 109, CallLog = 44, SMS = 306, FM = 30, RecordInfo = 46, EmptyVoice = 4,
                      GCall = 297, OldGCall = 82, EMG = 8, Tone2Decode = 53, ToneTip = 120, Gps = 32,
                      OptionalEx = 142;
// Header offsets (the older header: +400 for everything after Version).
constexpr std::size_t Tone5 = 14, SelfIdOld = Tone5 + 11 - 6, SelfId = Tone5 + 29, Flags = 9933, OneKey = 11087;
// Sizes of the lists stored whole, in file order: count x record size.
inline const std::vector<std::pair<std::size_t, std::size_t>>& WholeLists()
{
    static const std::vector<std::pair<std::size_t, std::size_t>> l = {
        {4002, CH},      {250, Person},    {250, Zone},       {250, Scan},   {128, CB},
        {10000, Contact}, {500000, Contact}, {768, CallLog},  {400, SMS},    {101, FM},
        {50000, RecordInfo}, {50000, EmptyVoice}, {250, OldGCall}, {32, EMG}, {250, 8},
        {16, Tone2Decode}};
    return l;
}
inline std::size_t WholeBodySize()
{
    std::size_t n = 0;
    for (auto [count, size] : WholeLists()) n += count * size;
    return n;
}
} // namespace dump

inline void put16(Bytes& b, std::size_t at, int v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void putF64(Bytes& b, std::size_t at, double v)
{
    std::memcpy(&b[at], &v, 8);
}
inline void putText(Bytes& b, std::size_t at, const std::string& t, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(i < t.size() ? t[i] : ' ');
}
inline std::int64_t get16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); }
inline std::int64_t get32(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
inline double getF64(const Bytes& b, std::size_t at)
{
    double v;
    std::memcpy(&v, &b[at], 8);
    return v;
}
inline void append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

// A settings header: model, band, version; the five layout flags.
inline Bytes DumpHeader(std::array<std::uint8_t, 5> flags, bool older = false, const std::string& model = "VELMO",
                        const std::string& version = "V100", int band = 0)
{
    Bytes h(older ? dump::OldHeader : dump::Header, 0);
    putText(h, 0, model, 8);
    put16(h, 8, band);
    putText(h, 10, version, 4);
    const std::size_t shift = older ? 400 : 0;
    for (int k = 0; k < 5; ++k) h[dump::Flags + shift + k] = flags[k];
    return h;
}

// A channel record (number = its 1-based entry number).
inline Bytes ChannelRecord(int number, double rxMHz, const std::string& name)
{
    Bytes r(dump::CH, 0);
    put16(r, 0, number);
    put16(r, 2, 1);
    putF64(r, 4, rxMHz);
    putText(r, 92, name, 16);
    return r;
}

// A scan list with its two priority channels as stored.
inline Bytes ScanRecord(int number, const std::string& name, int pri1, int pri2)
{
    Bytes r(dump::Scan, 0);
    put16(r, 0, number);
    put16(r, 2, 1);
    putText(r, 4, name, 16);
    put16(r, 23, pri1);
    put16(r, 25, pri2);
    return r;
}

// A receive group list of the older 82-byte form.
inline Bytes OldGCallRecord(int number, const std::string& name, const std::vector<int>& members, int count = -1)
{
    Bytes r(dump::OldGCall, 0);
    put16(r, 0, number);
    put16(r, 2, 1);
    putText(r, 4, name, 20);
    put16(r, 24, count < 0 ? static_cast<int>(members.size()) : count);
    for (std::size_t i = 0; i < members.size() && i < 14; ++i) put32(r, 26 + 4 * i, members[i]);
    return r;
}

// The packed form of a contact: DMR ID (3 bytes), number (20 bits), call type and ring
// in the high bits of byte 5, then six texts of 7-bit codes, each ending with code 0.
struct PackedContact {
    std::uint32_t number = 1, code = 0;
    int callType = 0;
    std::string name, city, callSign, prov, country, remarks;
};
inline Bytes PackContactsBlob(const std::vector<PackedContact>& cs)
{
    Bytes out;
    for (const auto& c : cs) {
        Bytes rec = {static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.code >> 8),
                     static_cast<std::uint8_t>(c.code >> 16), static_cast<std::uint8_t>(c.number),
                     static_cast<std::uint8_t>(c.number >> 8),
                     static_cast<std::uint8_t>(((c.number >> 16) & 0x0F) | (c.callType << 4))};
        std::size_t bit = 0;
        Bytes stream(100, 0);
        auto put = [&](unsigned code) {
            for (int i = 0; i < 7; ++i, ++bit)
                if (code & (1u << i)) stream[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
        };
        for (const std::string* t : {&c.name, &c.city, &c.callSign, &c.prov, &c.country, &c.remarks}) {
            for (char ch : *t) put(static_cast<unsigned char>(ch));
            put(0);
        }
        stream.resize((bit + 7) / 8);
        append(rec, stream);
        append(out, rec);
    }
    out.push_back(0);   // the section's last byte carries nothing
    return out;
}

// An optimised dump: header, 100 counts, then the sections the caller appends in order.
struct OptimisedDump {
    Bytes bytes;
    std::array<std::int32_t, 100> counts{};
    explicit OptimisedDump(std::array<std::uint8_t, 5> flags, bool older = false)
    {
        flags[4] = 1;
        bytes = DumpHeader(flags, older);
    }
    // Writes the counts after the header (call once, before the sections).
    void writeCounts()
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + 400, 0);
        for (int k = 0; k < 100; ++k) put32(bytes, at + 4 * static_cast<std::size_t>(k), counts[static_cast<std::size_t>(k)]);
    }
    void add(const Bytes& b) { append(bytes, b); }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    // The sections stored whole at the end: 32 codes, 250 offsets, 16 decode entries,
    // alert tones, GPS text, extended options.
    void addFixedTail(std::uint32_t code0 = 0, double offset0 = 0, const std::string& gps = {},
                      std::uint8_t startChUse = 0)
    {
        Bytes t(dump::EMG * 32 + 8 * 250 + dump::Tone2Decode * 16 + dump::ToneTip + dump::Gps + dump::OptionalEx, 0);
        put32(t, 0, code0);
        putF64(t, dump::EMG * 32, offset0);
        const std::size_t gpsAt = dump::EMG * 32 + 8 * 250 + dump::Tone2Decode * 16 + dump::ToneTip;
        putText(t, gpsAt, gps, dump::Gps);
        t[gpsAt + dump::Gps + 32 + 2] = startChUse;   // after 4 Doubles: AutoRepeaterB, BookOwnId, StartChUse
        append(bytes, t);
    }
};

inline QByteArray ToQByteArray(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

} // namespace velmo::fixtures
