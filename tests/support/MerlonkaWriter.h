#pragma once
// Composes files of the reference-line sibling families (MERLONKA, MERLON, PALMRX,
// PALMRXEZ) byte by byte, the way each family's own software lays them out, for the
// import tests. Written from the families' stream layouts, apart from the importer: the
// two must agree only through the bytes.
//
// Every field not named in MerlonkaFile is written as 0 (texts empty).
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velmo::fixtures {

enum class SiblingFamily { Merlonka, Merlon, Palmrx, PalmrxEz };

struct MerlonkaFile {
    SiblingFamily family = SiblingFamily::Merlonka;
    int version = 1293;                  // container version number
    std::string model = "MERLONKA";
    std::string modelVersion = "V100";
    std::int16_t band = 0;
    int edition = 1;                     // written from V1253: 1 packed talk groups, else an entry list

    std::uint8_t lockBits = 0;           // option byte of the lock and display bits (from V1237)
    std::uint8_t callBits = 0;           // option byte of the call display bits (from V1238)
    std::uint32_t vfoScan0 = 0;          // first VFO scan frequency, MHz x 100000
    std::uint8_t msgRing = 0;
    std::string startChar;               // power-on line 1

    struct Channel {
        int index = 0;
        std::uint32_t rx = 43850000;     // MHz x 100000
        std::uint8_t dup = 0;
        std::uint32_t offset = 0;
        std::uint8_t type = 1;           // 1 digital
        std::uint16_t callId = 0;        // 2-byte unsigned
        std::uint8_t cc = 1;
        std::uint8_t slot = 0;
        std::uint8_t scanList = 255;
        std::string name;
        std::int16_t decDcs = 0;
        std::uint8_t digiAprsUpDate = 0;
    };
    std::vector<Channel> channels;

    struct Person {
        int index = 0;
        std::uint32_t code = 0;          // 3 bytes
        std::string name;
    };
    std::vector<Person> persons;

    struct Zone {
        int index = 0;
        std::vector<std::int16_t> members;
        std::string name;
    };
    std::vector<Zone> zones;

    struct Scan {
        int index = 0;
        std::string name;
        std::vector<std::pair<std::uint8_t, std::int16_t>> members;   // zone, channel
    };
    std::vector<Scan> scans;

    struct Contact {
        std::uint32_t id = 1;            // entry number, 1-based
        std::uint32_t code = 0;          // DMR ID
        int callType = 0;
        int ring = 0;
        std::string name, city, callSign, prov, country, remarks;
    };
    std::vector<Contact> talkGroups;     // in written order
    std::vector<Contact> contacts;
    std::vector<std::uint32_t> friends;  // element indices (from V1236)
    // Blob lengths as written: records + 1, unless set (>= 0) to damage it.
    long long talkGroupBlobLength = -1;
    long long contactBlobLength = -1;

    struct GCall {
        int index = 0;
        std::string name;
        std::vector<std::uint16_t> members;
    };
    std::vector<GCall> gcalls;

    std::vector<std::pair<int, std::uint32_t>> autoRepOffsets;   // index, MHz x 100000
    struct Wander {
        int index = 0;
        std::uint32_t rx = 0, tx = 0;
        std::uint8_t cc = 0, slot = 0;
        std::string name;
    };
    std::vector<Wander> wanders;
    struct Roma {
        int index = 0;
        std::string name;
        std::vector<std::uint8_t> members;
    };
    std::vector<Roma> romas;

    struct Cb {
        int index = 0;
        int num = -1;                    // number length as written (-1: the length of callId)
        std::string callId, name;
    };
    std::vector<Cb> cbs;                 // analog address book
    struct Tone2 {
        int index = 1;                   // 1-24
        std::uint16_t first = 0, second = 0;   // tenths of a hertz
        std::string name;
    };
    std::vector<Tone2> tone2;            // 2-tone encode list
    struct Fm {
        int index = 0;
        std::uint8_t scan = 0;
        std::uint16_t freq = 0;          // MHz x 100
    };
    std::vector<Fm> fms;
    std::uint8_t bkpic = 0;              // MERLONKA, MERLON from V1276
    std::uint8_t aliasEn = 0;            // first talker-alias setting (from V1254)
    int appendedDelta = 0;               // bytes added (or removed) at the end of the appended option block

    std::uint16_t alertAnaChan = 0;      // written as 2 bytes
    std::uint16_t oneKeyCallList0 = 0;   // one-touch key 0's call list (2 bytes), listed when non-zero
    std::string gpsText;

    int extraBytes = 0;                  // zero bytes after the last field
};

// Offsets in a composed payload.
struct SiblingMarks {
    std::size_t appendedStart = 0, appendedEnd = 0;   // appended optional settings block
    std::size_t aliasEnd = 0;                          // after the talker-alias block
};

// A file of `family` and `version` with the family's model text.
inline MerlonkaFile SiblingFile(SiblingFamily family, int version)
{
    MerlonkaFile f;
    f.family = family;
    f.version = version;
    static const char* const models[] = {"MERLONKA", "MERLON", "PALMRX", "PALMRXEZ"};
    f.model = models[static_cast<int>(family)];
    return f;
}

namespace merlonka_detail {

struct Out {
    std::vector<std::uint8_t> b;
    int v;
    void u8(unsigned x) { b.push_back(static_cast<std::uint8_t>(x)); }
    void le(unsigned long long x, int k)
    {
        for (int i = 0; i < k; ++i) b.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    }
    void s16(int x) { le(static_cast<std::uint16_t>(x), 2); }
    // A text ended by a 0 byte within `max` bytes (no 0 byte when it fills them).
    void z(const std::string& t, std::size_t max)
    {
        const std::string s = t.substr(0, max);
        b.insert(b.end(), s.begin(), s.end());
        if (s.size() < max) b.push_back(0);
    }
    // A fixed field of w bytes.
    void txt(const std::string& t, std::size_t w)
    {
        const std::string s = t.substr(0, w);
        b.insert(b.end(), s.begin(), s.end());
        b.insert(b.end(), w - s.size(), 0);
    }
    void zeros(std::size_t n) { b.insert(b.end(), n, 0); }
};

// The sections every family lays out alike; a family's widths and gates are arguments.

// Radio IDs: entry, DMR ID (3 bytes), name in nameWidth bytes.
inline void personList(Out& o, const std::vector<MerlonkaFile::Person>& list, std::size_t nameWidth)
{
    o.u8(static_cast<unsigned>(list.size()));
    for (const auto& p : list) {
        o.u8(static_cast<unsigned>(p.index));
        o.le(p.code, 3);
        o.z(p.name, nameWidth);
    }
}

// Zones: entry, members, the two channel words (0 where the family's zone has none), name.
template <class Zone> void zoneList(Out& o, const std::vector<Zone>& list)
{
    o.u8(static_cast<unsigned>(list.size()));
    for (const auto& z : list) {
        o.u8(static_cast<unsigned>(z.index));
        o.u8(static_cast<unsigned>(z.members.size()));
        for (auto m : z.members) o.s16(m);
        if constexpr (requires { z.a; }) {
            o.s16(z.a);
            o.s16(z.b);
        } else {
            o.s16(0);
            o.s16(0);
        }
        o.z(z.name, 16);
    }
}

// Scan lists: entry, name, settings left 0, members (zone byte, channel).
inline void scanList(Out& o, const std::vector<MerlonkaFile::Scan>& list)
{
    o.u8(static_cast<unsigned>(list.size()));
    for (const auto& s : list) {
        o.u8(static_cast<unsigned>(s.index));
        o.z(s.name, 16);
        o.zeros(2);
        o.s16(0);
        o.s16(0);
        o.zeros(5);
        o.u8(static_cast<unsigned>(s.members.size()));
        for (auto m : s.members) {
            o.u8(m.first);
            o.s16(m.second);
        }
    }
}

// DTMF after its encode list: the four codes (length 0), six settings, own ID, six more.
inline void dtmfTail(Out& o)
{
    o.zeros(4);
    o.zeros(6);
    o.txt("", 3);
    o.zeros(6);
}

} // namespace merlonka_detail

// The alarm record (27 bytes) and the one-touch records, as the V1000 and the older
// line lay them out.
struct AlarmAndOneTouch {
    std::uint16_t alarmAnaChan = 0;
    int alarmCallType = 0;
    std::uint32_t alarmCode = 0;

    std::uint8_t quickKind[4] = {};
    std::uint16_t quickCallId[4] = {};
    std::vector<std::pair<int, std::string>> statuses;   // entry 0-31, text
    struct HotKey {
        int index = 0;                   // 0-23 (V1000 line), 0-17 (older line)
        int kind = 0, menuType = 0, callAttr = 0;
        std::uint16_t callList = 0;
    };
    std::vector<HotKey> hotKeys;
};

namespace merlonka_detail {

inline void alarmAndOneTouch(Out& o, const AlarmAndOneTouch& a)
{
    o.zeros(6);
    o.le(a.alarmAnaChan, 2);
    o.zeros(3);
    o.le(0, 2);
    o.zeros(9);
    o.u8(static_cast<unsigned>(a.alarmCallType));
    o.le(a.alarmCode, 4);
    for (int i = 0; i < 4; ++i) {
        o.u8(a.quickKind[i]);
        if (a.quickKind[i]) o.le(a.quickCallId[i], 2);
    }
    o.u8(static_cast<unsigned>(a.statuses.size()));
    for (const auto& s : a.statuses) {
        o.u8(static_cast<unsigned>(s.first));
        o.z(s.second, 32);
    }
    o.u8(static_cast<unsigned>(a.hotKeys.size()));
    for (const auto& h : a.hotKeys) {
        o.u8(static_cast<unsigned>(h.index));
        o.u8(static_cast<unsigned>(h.kind));
        o.u8(static_cast<unsigned>(h.menuType));
        o.u8(static_cast<unsigned>(h.callAttr));
        o.le(h.callList, 2);
        o.u8(0);
        o.u8(0);
    }
}

} // namespace merlonka_detail

// One packed record: DMR ID (3 bytes), entry number (20 bits) with call type and ring
// in the high bits of byte 5, then the six texts as 7-bit codes, least significant bit
// first, each ended by code 0; a partly used last byte belongs to the record.
inline std::vector<std::uint8_t> PackMerlonkaContact(const MerlonkaFile::Contact& c)
{
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.code >> 8),
                                  static_cast<std::uint8_t>(c.code >> 16), static_cast<std::uint8_t>(c.id),
                                  static_cast<std::uint8_t>(c.id >> 8),
                                  static_cast<std::uint8_t>(((c.id >> 16) & 15) | ((c.callType & 3) << 4) | ((c.ring & 3) << 6))};
    std::vector<bool> bits;
    for (const std::string* t : {&c.name, &c.city, &c.callSign, &c.prov, &c.country, &c.remarks}) {
        for (char ch : *t)
            for (int k = 0; k < 7; ++k) bits.push_back((static_cast<unsigned char>(ch) >> k) & 1);
        for (int k = 0; k < 7; ++k) bits.push_back(false);
    }
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < 8 && i + k < bits.size(); ++k) byte |= (bits[i + k] ? 1u : 0u) << k;
        out.push_back(static_cast<std::uint8_t>(byte));
    }
    return out;
}

inline std::vector<std::uint8_t> ComposeMerlonkaPayload(const MerlonkaFile& f, SiblingMarks* marks = nullptr)
{
    merlonka_detail::Out o{{}, f.version};
    const int v = f.version;
    using F = SiblingFamily;
    const bool ka = f.family == F::Merlonka, merlon = f.family == F::Merlon;
    const bool palm = f.family == F::Palmrx || f.family == F::PalmrxEz;
    // Groups present from a version on, as (version, bytes), in stream order.
    auto gated = [&](std::initializer_list<std::pair<int, int>> groups) {
        for (const auto& g : groups)
            if (v >= g.first) o.zeros(static_cast<std::size_t>(g.second));
    };
    // Head.
    o.txt(f.model, 8);
    o.s16(f.band);
    o.txt(f.modelVersion, 4);
    if (v >= 1253) o.u8(static_cast<unsigned>(f.edition));
    // 5-tone settings: four bytes, the own ID, eleven bytes.
    o.zeros(4);
    o.z("", v <= 1238 ? 6 : 7);
    o.zeros(11);
    o.u8(0);           // 5-tone code table: no entries
    o.u8(0);           // start code: ToneCount 0
    o.u8(0);           // end code
    o.u8(0);           // encode list: no entries
    if (!palm && v >= 1283) o.u8(0);
    // DTMF: encode list, the four codes (Length 0), settings 31-36, own ID, 38-43.
    o.u8(0);
    dtmfTail(o);
    // 2-tone: six settings, encode list.
    o.zeros(6);
    o.u8(static_cast<unsigned>(f.tone2.size()));
    for (const auto& t : f.tone2) {
        o.u8(static_cast<unsigned>(t.index));
        o.le(t.first, 2);
        o.le(t.second, 2);
        o.z(t.name, 8);
    }
    // Option record 51-66, side keys, 68-81, FailAlarm, 83-86, MsgRing, 88-97.
    o.zeros(16);
    o.zeros(10);
    o.zeros(14);
    o.u8(0);
    o.zeros(4);
    o.u8(f.msgRing);
    o.zeros(10);
    o.z(f.startChar, 14);
    o.z("", 8);
    o.zeros(11);       // 100-110
    o.z("", 14);       // power-on line 2
    o.zeros(7);        // 112-118
    o.le(f.vfoScan0, 4);
    o.zeros(12);       // three more VFO scan frequencies
    o.zeros(15);       // 120-134
    if (v >= 1232) o.zeros(4);
    if (v >= 1235) o.u8(5);
    if (v >= 1236) o.zeros(5);
    if (v >= 1237) {
        o.u8(f.lockBits);
        o.u8(0);
    }
    if (v >= 1238) o.u8(f.callBits);
    // Alert record: six bytes, AnaChan, three bytes, DigiChan, ten bytes, CallCode.
    o.zeros(6);
    o.le(f.alertAnaChan, 2);
    o.zeros(3);
    o.s16(0);
    o.zeros(10);
    o.le(0, 4);
    // Quick calls: four with Kind 0.
    o.zeros(4);
    o.u8(0);           // status messages
    if (f.oneKeyCallList0) {
        o.u8(1);
        o.u8(0);
        o.u8(1);
        o.u8(1);
        o.u8(2);
        o.le(f.oneKeyCallList0, 2);
        o.u8(0);
        o.u8(0);
    } else {
        o.u8(0);
    }
    // Channels.
    o.le(f.channels.size(), 2);
    for (const auto& c : f.channels) {
        o.s16(c.index);
        o.le(c.rx, 4);
        o.u8(c.dup);
        o.le(c.offset, 4);
        o.u8(c.type);
        o.zeros(8);            // Power .. Dec_CTCSS
        o.s16(c.decDcs);
        o.zeros(2);            // Enc_Type, Enc_CTCSS
        o.s16(0);
        o.s16(0);
        o.le(c.callId, 2);
        o.zeros(4);            // Own_ID, Ptt_ID, RepLock, SQLCON
        o.u8(c.scanList);
        o.zeros(5);            // GroupID .. DTMFCode
        o.u8(c.cc);
        o.u8(c.slot);
        o.zeros(6);            // TDMA .. EMG_Kind
        o.z(c.name, 16);
        o.u8(0);               // R2ToneDecGroup
        if (v >= 1237) o.u8(0);
        if (v >= 1238) o.u8(0);
        if (v >= 1242) {
            o.u8(0);
            o.u8(c.digiAprsUpDate);
            o.u8(0);
            o.u8(0);
        }
        if (v >= 1245) o.s16(0);
        gated({{1250, 1}, {1252, 1}, {1258, 1}});
        if (ka)
            gated({{1272, 1}, {1273, 1}, {1275, 2}, {1278, 1}, {1280, 1}, {1282, 2}, {1289, 1}, {1291, 1}, {1292, 1},
                   {1293, 1}});
        else if (merlon)
            gated({{1272, 1}, {1273, 1}, {1275, 2}, {1278, 1}, {1280, 1}, {1282, 2}, {1288, 1}, {1289, 1}, {1291, 1},
                   {1292, 1}});
        else
            gated({{1270, 1}, {1271, 1}, {1273, 1}});
    }
    // Radio IDs, zones (then one byte per zone in use from V1292), scan lists.
    personList(o, f.persons, v <= 1254 ? 16 : 26);
    zoneList(o, f.zones);
    if ((ka && v >= 1292) || (merlon && v >= 1291)) o.zeros(f.zones.size());
    scanList(o, f.scans);
    o.u8(static_cast<unsigned>(f.cbs.size()));   // analog address book
    for (const auto& c : f.cbs) {
        o.u8(static_cast<unsigned>(c.index));
        const std::size_t n = c.num >= 0 ? static_cast<std::size_t>(c.num) : c.callId.size();
        o.u8(static_cast<unsigned>(n));
        o.txt(c.callId, n == 0 ? 1 : n);   // a length of 0 still takes one byte
        o.z(c.name, 15);
    }
    // Talk groups.
    auto blob = [&](const std::vector<MerlonkaFile::Contact>& list, long long forced, int lengthBytes) {
        std::vector<std::uint8_t> b;
        for (const auto& c : list) {
            const auto r = PackMerlonkaContact(c);
            b.insert(b.end(), r.begin(), r.end());
        }
        b.push_back(0);
        o.le(forced >= 0 ? static_cast<unsigned long long>(forced) : b.size(), lengthBytes);
        o.b.insert(o.b.end(), b.begin(), b.end());
    };
    const int edition = v >= 1253 ? f.edition : 1;
    if (edition == 1) {
        blob(f.talkGroups, f.talkGroupBlobLength, 3);
    } else {
        o.le(f.talkGroups.size(), 2);
        for (const auto& c : f.talkGroups) {
            o.s16(static_cast<int>(c.id) - 1);
            o.u8(static_cast<unsigned>(c.callType));
            o.le(c.code, 4);
            o.u8(static_cast<unsigned>(c.ring));
            o.z(c.name, 16);
            o.z(c.city, 15);
            o.z(c.callSign, 8);
            o.z(c.prov, 16);
            o.z(c.country, 16);
            o.z(c.remarks, 16);
        }
    }
    blob(f.contacts, f.contactBlobLength, f.family == F::PalmrxEz || (ka && v >= 1287) ? 4 : 3);
    if (v >= 1236) {
        o.le(f.friends.size(), 2);
        for (auto i : f.friends) o.le(i, 3);
    }
    o.u8(0);           // prepared messages
    o.u8(static_cast<unsigned>(f.fms.size()));   // FM channels
    for (const auto& m : f.fms) {
        o.u8(static_cast<unsigned>(m.index));
        o.u8(m.scan);
        o.le(m.freq, 2);
    }
    o.u8(static_cast<unsigned>(f.gcalls.size()));
    for (const auto& g : f.gcalls) {
        o.u8(static_cast<unsigned>(g.index));
        o.z(g.name, 35);
        o.u8(static_cast<unsigned>(g.members.size()));
        for (auto m : g.members) o.le(m, 2);
    }
    o.u8(0);           // basic encryption codes
    o.u8(static_cast<unsigned>(f.autoRepOffsets.size()));
    for (const auto& a : f.autoRepOffsets) {
        o.u8(static_cast<unsigned>(a.first));
        o.le(a.second, 3);
    }
    o.u8(0);           // 2-tone decode entries
    o.zeros(15 * 4);   // alert tones
    o.z(f.gpsText, 32);
    // APRS record, first block: 190.1-190.18, then the texts.
    o.u8(0);
    o.le(0, 4);
    o.zeros(3);
    o.s16(0);
    o.zeros(12);
    o.z("", 6);
    o.u8(0);
    o.z("", 6);
    o.u8(0);
    o.z("", 20);
    o.txt("", 1);
    o.txt("", 1);
    o.z("", 60);
    if (v >= 1233) {
        o.zeros(2);
        o.le(f.wanders.size(), 2);
        for (const auto& w : f.wanders) {
            o.s16(w.index);
            o.le(w.rx, 4);
            o.le(w.tx, 4);
            if (v >= 1234) {
                o.u8(w.cc);
                o.u8(w.slot);
            }
            if (v >= 1236) o.z(w.name, 16);
        }
    }
    if (v >= 1248) {
        o.le(f.romas.size(), 2);
        for (const auto& r : f.romas) {
            o.s16(r.index);
            o.z(r.name, 16);
            o.u8(static_cast<unsigned>(r.members.size()));
            for (auto m : r.members) o.u8(m);
        }
    }
    // Later APRS fields.
    if (v >= 1240) o.zeros(4 + 3 + 16);
    if (v >= 1244) o.u8(0);
    if (v == 1245) o.u8(0);
    if (v >= 1246) o.zeros(8);
    if (v >= 1251) o.u8(0);
    if (v >= 1256) o.u8(0);
    if (ka) gated({{1268, 5}, {1269, 40}, {1284, 225}, {1285, 68}, {1286, 5}, {1288, 9}, {1289, 1}, {1291, 1}});
    if (merlon) gated({{1268, 5}, {1269, 40}, {1284, 225}, {1285, 68}, {1286, 5}, {1287, 9}, {1288, 1}, {1290, 1}});
    // Extended options.
    if (marks) marks->appendedStart = o.b.size();
    if (v >= 1241) o.zeros(1 + 16);
    for (int gate : {1242, 1243})
        if (v >= gate) o.u8(0);
    if (v >= 1245) o.zeros(6);
    if (v >= 1247) o.zeros(2);
    if (v >= 1248) o.zeros(2);
    if (v >= 1249) o.u8(0);
    if (v >= 1251) o.zeros(2);
    if (v >= 1255) o.zeros(5);
    if (v >= 1256) o.zeros(2);
    for (int gate : {1257, 1258, 1259, 1260, 1262, 1263, 1264})
        if (v >= gate) o.u8(0);
    if (v >= 1265) o.zeros(5);
    if (v >= 1266) o.zeros(4);
    if (v >= 1267) o.zeros(16);
    if (palm) {
        gated({{1268, 2}, {1271, 2}, {1272, 4}, {1274, 1}});
    } else {
        gated({{1270, 2}, {1273, 2}, {1274, 1}});
        if (v >= 1276) o.u8(f.bkpic);
        gated({{1277, 2}, {1279, 3}, {1281, 1}});
        if (ka) gated({{1289, 4}, {1292, 1}});
        else gated({{1291, 1}, {1288, 4}});
    }
    if (f.appendedDelta > 0) o.zeros(static_cast<std::size_t>(f.appendedDelta));
    if (f.appendedDelta < 0) o.b.resize(o.b.size() - static_cast<std::size_t>(-f.appendedDelta));
    if (marks) marks->appendedEnd = o.b.size();
    // Talker alias.
    if (v >= 1254) {
        o.u8(f.aliasEn);
        o.zeros(3);
        o.z("", 27);
    }
    if (marks) marks->aliasEnd = o.b.size();
    // AES keys: 255 x (key text, two bytes).
    const bool aes = palm || v >= 1261;
    const bool wide = palm ? v >= 1269 : v >= 1271;
    if (aes) o.zeros(255u * ((wide ? 64u : 32u) + 2u));
    // 16-row table.
    if ((ka && v >= 1292) || (merlon && v >= 1291) || (palm && v >= 1268)) o.zeros(16 * 12);
    o.zeros(static_cast<std::size_t>(f.extraBytes));
    return o.b;
}

// The container around a payload: version tag, payload length, payload, tag again.
inline QByteArray ComposeSiblingContainer(const std::vector<std::uint8_t>& p, int version)
{
    const QByteArray tag = QByteArray("V") + QByteArray::number(version);
    QByteArray out = tag;
    const auto n = static_cast<std::uint32_t>(p.size());
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>(n >> (8 * i)));
    out.append(reinterpret_cast<const char*>(p.data()), static_cast<qsizetype>(p.size()));
    out.append(tag);
    return out;
}

inline QByteArray ComposeMerlonkaContainer(const MerlonkaFile& f)
{
    return ComposeSiblingContainer(ComposeMerlonkaPayload(f), f.version);
}

namespace merlonka_detail {

// A packed list: its length (records + 1, or `forced` when >= 0), the records, a 0 byte.
inline void packedList(Out& o, const std::vector<MerlonkaFile::Contact>& list, long long forced, int lengthBytes)
{
    std::vector<std::uint8_t> b;
    for (const auto& c : list) {
        const auto r = PackMerlonkaContact(c);
        b.insert(b.end(), r.begin(), r.end());
    }
    b.push_back(0);
    o.le(forced >= 0 ? static_cast<unsigned long long>(forced) : b.size(), lengthBytes);
    o.b.insert(o.b.end(), b.begin(), b.end());
}

// Talk groups as an entry list: count, then index, call type, ID, ring and six texts.
inline void plainTalkGroups(Out& o, const std::vector<MerlonkaFile::Contact>& list)
{
    o.le(list.size(), 2);
    for (const auto& c : list) {
        o.s16(static_cast<int>(c.id) - 1);
        o.u8(static_cast<unsigned>(c.callType));
        o.le(c.code, 4);
        o.u8(static_cast<unsigned>(c.ring));
        o.z(c.name, 16);
        o.z(c.city, 15);
        o.z(c.callSign, 8);
        o.z(c.prov, 16);
        o.z(c.country, 16);
        o.z(c.remarks, 16);
    }
}

// The lists after the friend marks in the V1000 and older lines: messages (index, text),
// FM channels (index, scan byte, MHz x 100), group lists (index, name, members of 2
// bytes) and encryption codes (index, two values of 2 bytes), each after its count.
template <class GCall>
inline void messagesToCodes(Out& o, const std::vector<std::pair<int, std::string>>& messages,
                            const std::vector<std::pair<int, std::uint16_t>>& fm, const std::vector<GCall>& gcalls,
                            const std::vector<std::pair<int, std::pair<std::uint16_t, std::uint16_t>>>& emgCodes)
{
    o.u8(static_cast<unsigned>(messages.size()));
    for (const auto& m : messages) {
        o.u8(static_cast<unsigned>(m.first));
        o.z(m.second, 200);
    }
    o.u8(static_cast<unsigned>(fm.size()));
    for (const auto& m : fm) {
        o.u8(static_cast<unsigned>(m.first));
        o.u8(0);
        o.le(m.second, 2);
    }
    o.u8(static_cast<unsigned>(gcalls.size()));
    for (const auto& g : gcalls) {
        o.u8(static_cast<unsigned>(g.index));
        o.z(g.name, 35);
        o.u8(static_cast<unsigned>(g.members.size()));
        for (auto m : g.members) o.le(m, 2);
    }
    o.u8(static_cast<unsigned>(emgCodes.size()));
    for (const auto& e : emgCodes) {
        o.u8(static_cast<unsigned>(e.first));
        o.le(e.second.first, 2);
        o.le(e.second.second, 2);
    }
}

} // namespace merlonka_detail

} // namespace velmo::fixtures
