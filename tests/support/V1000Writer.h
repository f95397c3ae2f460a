#pragma once
// Composes files of the two V1000-line sibling families (SORVAN, VELTA) byte by byte,
// from the stream tables of that line, for the import tests. Written apart from the
// importer: the two must agree only through the bytes. "Above V1028" below means
// version 1029 and later.
//
// Every field not named in V1000File is written as 0 (texts empty).
#include "tests/support/MerlonkaWriter.h"
#include <algorithm>

namespace velmo::fixtures {

struct V1000File : AlarmAndOneTouch {
    bool sorvan = true;
    int version = 1042;
    std::string model;                   // empty: the family's model text
    std::string modelVersion = "V100";
    std::int16_t band = 0;
    int edition = 1;                     // 1 packed talk groups, else an entry list

    struct InfoCode {
        int number = 1;                  // 1-16
        int codeType = 0;
        std::string tones, show;
    };
    std::vector<InfoCode> infoCodes;
    struct Encode {
        int number = 1;                  // 1-100
        int toneLong = 70;
        std::string tones, show;
    };
    std::vector<Encode> encodes;
    std::uint8_t decodeFlags = 0;        // SORVAN above V1028
    std::vector<std::pair<int, std::string>> dtmfCodes;   // entry 0-15, digits

    struct Inf2 {
        int number = 1;                  // 1-24
        std::uint16_t first = 0, second = 0;   // tenths of Hz
    };
    std::vector<Inf2> tone2;

    std::uint8_t keyFunc[20] = {};
    std::uint8_t ext1 = 0, ext2 = 0;
    std::uint32_t vfoScan0 = 0;          // MHz x 100000
    std::string startChar;
    std::uint32_t autoRepFreq0 = 0;      // MHz x 100000
    std::uint8_t bkpic = 0;              // above V1017
    std::string aliasName;


    struct Channel {
        int index = 0;
        std::uint32_t rx = 43850000;     // MHz x 100000
        std::uint8_t type = 1;
        std::uint16_t decDcs = 0;        // written as it is: 0x8000 and up is refused
        std::uint16_t callId = 0;
        std::uint8_t cc = 1;
        std::string name;
        std::uint8_t digiAprsUpDate = 0;
        std::uint8_t setTdma = 0;        // above V1012
    };
    std::vector<Channel> channels;

    using Person = MerlonkaFile::Person;
    std::vector<Person> persons;
    using Zone = MerlonkaFile::Zone;
    std::vector<Zone> zones;
    using Scan = MerlonkaFile::Scan;
    std::vector<Scan> scans;
    struct CB {
        int index = 0;
        std::string callId;              // written in Num = size() bytes; empty: Num 0 and one byte
        std::string name;
    };
    std::vector<CB> cbs;

    using Contact = MerlonkaFile::Contact;
    std::vector<Contact> talkGroups;
    std::vector<Contact> contacts;
    std::vector<std::uint32_t> friends;
    long long contactBlobLength = -1;    // >= 0: written instead of the true length

    std::vector<std::pair<int, std::string>> messages;
    std::vector<std::pair<int, std::uint16_t>> fm;        // index, MHz x 100
    struct GCall {
        int index = 0;
        std::string name;
        std::vector<std::uint16_t> members;
    };
    std::vector<GCall> gcalls;
    std::vector<std::pair<int, std::pair<std::uint16_t, std::uint16_t>>> emgCodes;
    std::vector<std::pair<int, std::uint32_t>> autoRepOffsets;   // index, MHz x 100000 (3 bytes)
    std::vector<MerlonkaFile::Wander> wanders;
    std::vector<MerlonkaFile::Roma> romas;

    std::uint16_t toneS0Freq = 0, toneS0Time = 0;
    std::string gpsText;
    std::uint16_t aprsDcs = 0;           // written as it is

    struct AM {
        int index = 0;
        std::uint32_t freq = 0;          // 4 bytes / 100000 above V1031, else 2 bytes / 100
        std::string name;
    };
    std::vector<AM> am;                  // SORVAN above V1027

    int extraBytes = 0;
};

inline std::vector<std::uint8_t> ComposeV1000Payload(const V1000File& f)
{
    merlonka_detail::Out o{{}, f.version};
    const int v = f.version;
    const bool S = f.sorvan;
    auto above = [&](int t) { return v > t; };

    // Head.
    o.txt(f.model.empty() ? (S ? "SORVAN" : "VELTA") : f.model, 8);
    o.s16(f.band);
    o.txt(f.modelVersion, 4);
    o.u8(static_cast<unsigned>(f.edition));

    // 5-tone: four bytes, own ID, eleven bytes.
    o.zeros(4);
    o.z("", 7);
    o.zeros(11);
    o.u8(static_cast<unsigned>(f.infoCodes.size()));
    for (const auto& c : f.infoCodes) {
        o.u8(static_cast<unsigned>(c.number));
        o.u8(static_cast<unsigned>(c.codeType));
        o.u8(0);
        o.u8(static_cast<unsigned>(c.tones.size()));
        o.z(c.tones, 13);
        o.z(c.show, 16);
    }
    o.u8(0);   // PTT-ID begin: count 0
    o.u8(0);   // PTT-ID end
    o.u8(static_cast<unsigned>(f.encodes.size()));
    for (const auto& e : f.encodes) {
        o.u8(static_cast<unsigned>(e.number));
        o.u8(0);
        o.u8(0);
        o.u8(static_cast<unsigned>(e.tones.size()));
        o.u8(static_cast<unsigned>(e.toneLong));
        o.z(e.tones, 40);
        o.z(e.show, 8);
    }
    if (S && above(1028)) o.u8(f.decodeFlags);

    // DTMF.
    o.u8(static_cast<unsigned>(f.dtmfCodes.size()));
    for (const auto& c : f.dtmfCodes) {
        o.u8(static_cast<unsigned>(c.first));
        o.u8(static_cast<unsigned>(c.second.size()));
        o.z(c.second, 16);
    }
    dtmfTail(o);       // start, end, kill, stun: length 0

    // 2-tone.
    o.zeros(6);
    o.u8(static_cast<unsigned>(f.tone2.size()));
    for (const auto& t : f.tone2) {
        o.u8(static_cast<unsigned>(t.number));
        o.le(t.first, 2);
        o.le(t.second, 2);
        o.z("", 8);
    }

    // Option record.
    o.zeros(13);
    for (auto k : f.keyFunc) o.u8(k);
    o.zeros(28);
    o.z(f.startChar, 14);
    o.z("", 8);
    o.zeros(6 + 3);
    o.z("", 14);
    o.zeros(6);
    o.le(f.vfoScan0, 4);
    o.zeros(12);
    o.zeros(23);
    o.u8(f.ext1);
    o.u8(0);
    o.u8(f.ext2);

    alarmAndOneTouch(o, f);

    // Channels.
    o.le(f.channels.size(), 2);
    for (const auto& c : f.channels) {
        o.s16(c.index);
        o.le(c.rx, 4);
        o.u8(0);
        o.le(0, 4);
        o.u8(c.type);
        o.zeros(8);
        o.le(c.decDcs, 2);
        o.zeros(2);
        o.le(0, 2);
        o.le(0, 2);
        o.le(c.callId, 2);
        o.zeros(10);       // Own_ID .. DTMFCode
        o.u8(c.cc);
        o.zeros(7);        // Slot .. EMG_Kind
        o.z(c.name, 16);
        o.zeros(4);        // R2ToneDecGroup, link_measure, simplex, AprsUpDate
        o.u8(c.digiAprsUpDate);
        o.zeros(2);        // AprsUpKind, DigiAprsUpNum
        o.le(0, 2);        // Offset_Fre_Ex
        o.zeros(2);        // CurRoamZone, Response
        if (above(1002)) o.zeros(5);
        if (above(1003)) o.u8(0);
        if (above(1012)) o.u8(c.setTdma);
        if (above(1015)) o.zeros(3);
        if (above(1020)) o.u8(0);
        if (above(1024)) o.u8(0);
        if (S && above(1026)) o.zeros(2);
        if (S && above(1036)) o.u8(0);
        if (S && above(1040)) o.u8(0);
        if (S && above(1041)) o.u8(0);
    }

    // Radio IDs, zones (SORVAN above V1040: one byte per zone in use), scan lists, book.
    personList(o, f.persons, 26);
    zoneList(o, f.zones);
    if (S && above(1040)) {
        std::vector<int> used;
        for (const auto& z : f.zones)
            if (std::find(used.begin(), used.end(), z.index) == used.end()) used.push_back(z.index);
        o.zeros(used.size());
    }
    scanList(o, f.scans);
    o.u8(static_cast<unsigned>(f.cbs.size()));
    for (const auto& c : f.cbs) {
        o.u8(static_cast<unsigned>(c.index));
        o.u8(static_cast<unsigned>(c.callId.size()));
        if (c.callId.empty()) o.u8(0);
        else o.txt(c.callId, c.callId.size());
        o.z(c.name, 15);
    }

    // Talk groups, contact database (SORVAN above V1034: 4-byte length), friend marks.
    if (f.edition == 1) merlonka_detail::packedList(o, f.talkGroups, -1, 3);
    else merlonka_detail::plainTalkGroups(o, f.talkGroups);
    merlonka_detail::packedList(o, f.contacts, f.contactBlobLength, S && above(1034) ? 4 : 3);
    o.le(f.friends.size(), 2);
    for (auto i : f.friends) o.le(i, 3);

    // Messages, FM, group lists, codes, offsets, 2-tone decode table.
    merlonka_detail::messagesToCodes(o, f.messages, f.fm, f.gcalls, f.emgCodes);
    o.u8(static_cast<unsigned>(f.autoRepOffsets.size()));
    for (const auto& a : f.autoRepOffsets) {
        o.u8(static_cast<unsigned>(a.first));
        o.le(a.second, 3);
    }
    o.u8(0);

    // Alert tones, GPS text, APRS part 1.
    o.le(f.toneS0Freq, 2);
    o.le(f.toneS0Time, 2);
    o.zeros(56);
    o.z(f.gpsText, 32);
    o.u8(0);
    o.le(0, 4);
    o.zeros(3);
    o.le(f.aprsDcs, 2);
    o.zeros(12);
    o.z("", 6);
    o.u8(0);
    o.z("", 6);
    o.u8(0);
    o.z("", 20);
    o.txt("", 1);
    o.txt("", 1);
    o.z("", 60);
    o.zeros(2);

    // Roaming channels and zones.
    o.le(f.wanders.size(), 2);
    for (const auto& w : f.wanders) {
        o.s16(w.index);
        o.le(w.rx, 4);
        o.le(w.tx, 4);
        o.u8(w.cc);
        o.u8(w.slot);
        o.z(w.name, 16);
    }
    o.le(f.romas.size(), 2);
    for (const auto& r : f.romas) {
        o.s16(r.index);
        o.z(r.name, 16);
        o.u8(static_cast<unsigned>(r.members.size()));
        for (auto m : r.members) o.u8(m);
    }

    // APRS part 2.
    o.zeros(4 + 3 + 16 + 1 + 8 + 1);
    if (above(1013)) o.zeros(32 + 8);
    if (S) {
        if (above(1029)) o.zeros(1 + 32 * 7);
        if (above(1030)) o.zeros(32 + 36);
        if (above(1032)) o.zeros(1 + 4);
        if (above(1035)) o.zeros(9);
        if (above(1037)) o.u8(0);
        if (above(1038)) o.u8(0);
    }

    // Extended settings.
    o.u8(0);
    o.le(f.autoRepFreq0, 4);
    o.zeros(12);
    o.zeros(6 + 11 + 1);
    if (above(1000)) o.zeros(4);
    if (above(1005)) o.u8(0);
    if (above(1006)) o.u8(0);
    if (above(1007)) o.zeros(2);
    if (above(1008)) o.zeros(4);
    if (above(1009)) o.u8(0);
    if (above(1010)) o.zeros(4);
    if (above(1017)) o.u8(f.bkpic);
    if (above(1014)) o.zeros(2);
    if (above(1015)) o.u8(0);
    if (above(1016)) o.u8(0);
    if (above(1018)) o.u8(0);
    if (above(1019)) o.u8(0);
    if (above(1021)) o.u8(0);
    if (above(1022)) o.u8(0);
    if (above(1023)) o.zeros(3);
    if (above(1025)) o.u8(0);
    if (S) {
        if (above(1027)) o.zeros(2);
        if (above(1033)) o.u8(0);
        if (above(1036)) o.zeros(5);
        if (above(1039)) o.zeros(10);
        if (above(1040)) o.u8(0);
    } else {
        if (above(1026)) o.zeros(4);
        if (above(1027)) o.u8(0);
    }
    // Talker alias.
    o.zeros(4);
    o.z(f.aliasName, 27);
    if (above(1001)) o.zeros(5);

    // AES keys: 255 x (key text, key id, key number).
    if (above(1004)) o.zeros(255u * ((above(1010) ? 64u : 32u) + 2u));
    // AM channels (SORVAN).
    if (S && above(1027)) {
        o.u8(static_cast<unsigned>(f.am.size()));
        for (const auto& a : f.am) {
            o.u8(static_cast<unsigned>(a.index));
            o.u8(0);
            o.le(a.freq, above(1031) ? 4 : 2);
        }
        if (above(1031))
            for (const auto& a : f.am) o.txt(a.name, 16);
    }
    // 16-entry table (SORVAN): ten bytes and a 2-byte value each.
    if (S && above(1040)) o.zeros(16 * 12);
    o.zeros(static_cast<std::size_t>(f.extraBytes));
    return o.b;
}

inline QByteArray ComposeV1000Container(const V1000File& f)
{
    return ComposeSiblingContainer(ComposeV1000Payload(f), f.version);
}

} // namespace velmo::fixtures
