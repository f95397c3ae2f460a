#pragma once
// Composes legacy .dcf files byte by byte from the record tables of the .dcf file
// (header 12,642 bytes or, in a file of 33,032,348 bytes, 13,042; channel records of 214,
// radio IDs of 37, contacts of 172 bytes), for the import tests. Written apart from the
// import: the two agree only through the bytes.
#include "tests/support/DumpWriter.h"

namespace velmo::fixtures {

namespace dcf {
constexpr std::size_t Header = 12642, OldHeader = 13042, Channel = 214, Person = 37, Contact = 172, Aprs = 145,
                      Start = 106;
// Offsets in the header (the older header: +400 for everything after Version).
constexpr std::size_t Tone5 = 14, Option = 9698, Alarm = 9938, OneKey = 11150;
} // namespace dcf

struct DcfFile {
    bool optimised = true;
    bool olderHeader = false;            // written as 13,042 bytes (the test pads the file to 33,032,348)
    bool earlierExport = false;          // unpacked contacts as 109-byte records, seven Doubles before APRS
    std::string model = "KESTRIN", version = "V102";
    int band = 0;
    std::uint8_t scanPriCurrent = 1, groupCallExt = 1, packedTalkGroups = 1, packedContacts = 1;

    std::string selfId6, selfId7;
    std::uint8_t sideKeys[10] = {};
    int msgRing = 0;
    std::string startChar;
    double aprsTxFreq = 0;
    float vfoScan0 = 0;
    std::uint8_t autoRepeaterB = 0, bookOwnId = 0, forcedLock = 0;
    std::int32_t alarmCode = 0;
    int hotKey0MenuType = 0;             // 0: hot key 0 left all zero

    struct Channel {
        int number = 1;                  // 1-based, as stored in its ID
        double rx = 438.5;
        std::string name;
        std::uint8_t linkMeasure = 0, recOnly = 0;
    };
    std::vector<Channel> channels;
    struct Person {
        int number = 1;
        std::int32_t code = 0;
        int cc = 0;
        std::string name;
    };
    std::vector<Person> persons;
    struct Scan {
        int number = 1;
        std::string name;
        int pri1 = 0, pri2 = 0;
    };
    std::vector<Scan> scans;
    std::vector<PackedContact> talkGroups, contacts;   // numbers = 1-based entries
    std::vector<std::int32_t> friends;   // positions among the stored contact records
    struct GCall {
        int number = 1;
        std::string name;
        std::vector<int> members;
    };
    std::vector<GCall> gcalls;
    std::string gps;
    double ranges[4] = {};
    int latiDegree = 0, longtiDegree = 0;
    std::int32_t digiUpId = 0;
    std::uint8_t startChUse = 0;

    // Damage.
    std::int32_t channelCountOverride = -1;
    std::int64_t packedLengthOverride = -1;   // of the contact database
    std::size_t packedPad = 0;           // zero bytes after the database's records, inside its section
    int extraBytes = 0;
};

namespace dcf_detail {

inline Bytes header(const DcfFile& f)
{
    Bytes h(f.olderHeader ? dcf::OldHeader : dcf::Header, 0);
    putText(h, 0, f.model, 8);
    put16(h, 8, f.band);
    putText(h, 10, f.version, 4);
    const std::size_t s = f.olderHeader ? 400 : 0;
    // 5-tone: the 6-character self ID at 5, the 7-character one at 29.
    if (!f.selfId6.empty()) putText(h, s + dcf::Tone5 + 5, f.selfId6 + std::string(1, '\0'), 6);
    if (!f.selfId7.empty()) putText(h, s + dcf::Tone5 + 29, f.selfId7 + std::string(1, '\0'), 7);
    const std::size_t o = s + dcf::Option;
    for (int k = 0; k < 10; ++k) put16(h, o + 32 + 2 * static_cast<std::size_t>(k), f.sideKeys[k]);
    put16(h, o + 52 + 2 * 19, f.msgRing);
    putText(h, o + 112, f.startChar, 14);
    putF64(h, o + 178, f.aprsTxFreq);
    std::memcpy(&h[o + 189], &f.vfoScan0, 4);
    h[o + 205 + 24] = f.forcedLock;
    h[o + 205 + 26] = f.autoRepeaterB;
    h[o + 205 + 27] = f.bookOwnId;
    h[o + 235] = f.scanPriCurrent;
    h[o + 236] = f.groupCallExt;
    h[o + 237] = f.packedTalkGroups;
    h[o + 238] = f.packedContacts;
    h[o + 239] = f.optimised ? 1 : 0;
    put32(h, s + dcf::Alarm + 40 + 42, f.alarmCode);   // the call target's Code
    if (f.hotKey0MenuType) {
        const std::size_t k = s + dcf::OneKey + 1168;
        put16(h, k, 1);
        put16(h, k + 2, f.hotKey0MenuType);
    }
    return h;
}

inline Bytes channel(const DcfFile::Channel& c)
{
    Bytes r(dcf::Channel, 0);
    put16(r, 0, c.number);
    put16(r, 2, 1);
    putF64(r, 4, c.rx);
    putText(r, 92, c.name, 16);
    r[116] = c.linkMeasure;
    r[120] = c.recOnly;
    return r;
}

inline Bytes person(const DcfFile::Person& p)
{
    Bytes r(dcf::Person, 0);
    put16(r, 0, p.number);
    put16(r, 2, 1);
    put32(r, 4, p.code);
    put16(r, 8, p.cc);
    putText(r, 10, p.name, 16);
    return r;
}

// A contact record: 109 bytes of ContactData, then (in the .dcf form) 63 reserved.
inline Bytes contact(const PackedContact& c, std::size_t size)
{
    Bytes r(size, 0);
    put32(r, 0, c.number);
    put16(r, 4, 1);
    put16(r, 6, c.callType);
    putText(r, 8, c.name, 16);
    putText(r, 26, c.city, 15);
    put32(r, 42, c.code);
    return r;
}

inline Bytes gcall(const DcfFile::GCall& g)
{
    Bytes r(dump::GCall, 0);
    put16(r, 0, g.number);
    put16(r, 2, 1);
    putText(r, 4, g.name, 35);
    put16(r, 39, static_cast<int>(g.members.size()));
    for (std::size_t i = 0; i < 64; ++i) put32(r, 41 + 4 * i, i < g.members.size() ? g.members[i] : -1);
    return r;
}

inline void contacts(Bytes& out, const DcfFile& f, const std::vector<PackedContact>& list, bool packed,
                     std::int64_t lengthOverride, std::size_t pad = 0)
{
    if (packed) {
        Bytes blob = PackContactsBlob(list);
        blob.insert(blob.end(), pad, 0);
        const std::size_t at = out.size();
        out.resize(at + 4);
        put32(out, at, lengthOverride >= 0 ? lengthOverride : static_cast<std::int64_t>(blob.size()));
        append(out, blob);
    } else {
        for (const auto& c : list) append(out, contact(c, f.earlierExport ? dump::Contact : dcf::Contact));
    }
}

} // namespace dcf_detail

inline Bytes ComposeDcf(const DcfFile& f)
{
    using namespace dcf_detail;
    Bytes out = header(f);
    if (!f.optimised) {
        // Every list whole: channels, radio IDs, zones, scan lists, book, talk groups, the
        // 200,000 contacts, call logs, message boxes, messages, FM, recordings (info,
        // empty audio), older group lists, codes, offsets, decode table.
        Bytes ch(4002 * dcf::Channel, 0);
        for (const auto& c : f.channels) {
            const Bytes r = channel(c);
            std::copy(r.begin(), r.end(), ch.begin() + static_cast<std::ptrdiff_t>((c.number - 1) * dcf::Channel));
        }
        append(out, ch);
        out.resize(out.size() + 250 * dcf::Person + 250 * dump::Zone + 250 * dump::Scan + 128 * dump::CB +
                       10000 * dcf::Contact + 200000 * dcf::Contact + 768 * dump::CallLog + 400 * dump::SMS +
                       101 * dump::FM + 50000 * dump::RecordInfo,
                   0);
        for (int i = 0; i < 50000; ++i) append(out, {0, 0, 0, 0});   // empty audio: length, no dimension
        Bytes g(250 * dump::OldGCall, 0);
        for (const auto& gc : f.gcalls) {
            const Bytes r = OldGCallRecord(gc.number, gc.name, gc.members);
            std::copy(r.begin(), r.end(), g.begin() + static_cast<std::ptrdiff_t>((gc.number - 1) * dump::OldGCall));
        }
        append(out, g);
        out.resize(out.size() + 32 * dump::EMG + 250 * 8 + 16 * dump::Tone2Decode, 0);
        out.resize(out.size() + static_cast<std::size_t>(f.extraBytes), 0);
        return out;
    }
    // Counts.
    std::array<std::int32_t, 100> counts{};
    counts[0] = f.channelCountOverride >= 0 ? f.channelCountOverride : static_cast<std::int32_t>(f.channels.size());
    counts[1] = static_cast<std::int32_t>(f.persons.size());
    counts[3] = static_cast<std::int32_t>(f.scans.size());
    counts[5] = static_cast<std::int32_t>(f.talkGroups.size());
    counts[6] = static_cast<std::int32_t>(f.contacts.size());
    counts[16] = static_cast<std::int32_t>(f.gcalls.size());
    counts[7] = 3;                       // call logs: no section in a .dcf file
    {
        const std::size_t at = out.size();
        out.resize(at + 400, 0);
        for (std::size_t k = 0; k < 100; ++k) put32(out, at + 4 * k, counts[k]);
    }
    for (const auto& c : f.channels) append(out, channel(c));
    for (const auto& p : f.persons) append(out, person(p));
    for (const auto& s : f.scans) append(out, ScanRecord(s.number, s.name, s.pri1, s.pri2));
    contacts(out, f, f.talkGroups, f.packedTalkGroups == 1, -1);
    contacts(out, f, f.contacts, f.packedContacts == 1, f.packedLengthOverride, f.packedPad);
    for (const auto& g : f.gcalls)
        append(out, f.groupCallExt == 1 ? gcall(g) : OldGCallRecord(g.number, g.name, g.members));
    // Codes, offsets, decode table, alert tones, GPS text.
    out.resize(out.size() + 32 * dump::EMG + 250 * 8 + 16 * dump::Tone2Decode + dump::ToneTip, 0);
    {
        const std::size_t at = out.size();
        out.resize(at + dump::Gps, 0);
        putText(out, at, f.gps, dump::Gps);
    }
    // Friends, range limits (earlier exports: and three offsets), APRS, start-up block.
    {
        std::size_t at = out.size();
        out.resize(at + 4 + 4 * f.friends.size(), 0);
        put32(out, at, static_cast<std::int64_t>(f.friends.size()));
        for (std::size_t i = 0; i < f.friends.size(); ++i) put32(out, at + 4 + 4 * i, f.friends[i]);
        at = out.size();
        const std::size_t doubles = f.earlierExport ? 7 : 4;
        out.resize(at + 8 * doubles, 0);
        for (std::size_t i = 0; i < 4; ++i) putF64(out, at + 8 * i, f.ranges[i]);
        at = out.size();
        out.resize(at + dcf::Aprs, 0);
        put16(out, at + 6, f.latiDegree);
        put16(out, at + 14, f.longtiDegree);
        put32(out, at + 39, f.digiUpId);
        at = out.size();
        out.resize(at + dcf::Start, 0);
        out[at] = f.startChUse;
    }
    out.resize(out.size() + static_cast<std::size_t>(f.extraBytes), 0);
    return out;
}

} // namespace velmo::fixtures
