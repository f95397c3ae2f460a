#pragma once
// Composes files of the two older-line sibling families (KESTRI, PALMOR) byte by byte,
// from the stream tables of that line, for the import tests. Written apart from the
// importer: the two must agree only through the bytes. "Above V1238" below means
// version 1239 and later.
//
// Every field not named in OlderFile is written as 0 (texts empty).
#include "tests/support/MerlonkaWriter.h"
#include <array>

namespace velmo::fixtures {

struct OlderFile : AlarmAndOneTouch {
    bool kestri = true;
    int version = 1244;
    std::string model;                   // empty: "KESTRIN" or "PALMOR"
    std::string modelVersion = "V100";
    std::int16_t band = 0;
    int edition = 1;                     // KESTRI above V1241: 1 packed talk groups, else an entry list

    std::string selfId;                  // 5-tone self ID (6 bytes at most, KESTRI above V1234 7)
    struct InfoCode {
        int number = 1;                  // 1-16
        int codeType = 0;
        std::string tones, show;
    };
    std::vector<InfoCode> infoCodes;
    std::string startTones;              // PTT-ID begin code; empty: count 0
    struct Encode {
        int number = 1;                  // 1-100
        int toneLong = 70;
        std::string tones, show;
    };
    std::vector<Encode> encodes;
    std::vector<std::pair<int, std::string>> dtmfCodes;   // entry 0-15, digits
    struct Inf2 {
        int number = 1;                  // 1-24
        std::uint16_t first = 0, second = 0;   // tenths of Hz
        std::string name;
    };
    std::vector<Inf2> tone2;

    // Option record, main block.
    std::uint8_t beep = 0;
    std::uint8_t keyFunc[10] = {};
    std::uint8_t msgRing = 0, callRing = 0;
    std::string startChar, passwordChar;
    std::uint8_t autoRepeater = 0;
    std::uint8_t autoRepeaterB = 0;      // KESTRI above V1238
    std::uint8_t digiMoni = 0;
    std::uint32_t vfoScan0 = 0;          // MHz x 100000
    std::uint8_t callModeDisKind = 0;
    std::uint8_t bookOwnId = 0;          // KESTRI above V1239
    std::uint8_t measurePeriod = 0;      // PALMOR above V1234, KESTRI late above V1232
    std::uint8_t ext1 = 0, ext2 = 0;     // PALMOR above V1236


    struct Channel {
        int index = 0;
        std::uint32_t rx = 43850000;     // MHz x 100000
        std::uint8_t dup = 0;
        std::uint32_t offset = 0;
        std::uint8_t type = 1;
        std::uint16_t decDcs = 0;        // written as it is: 0x8000 and up is refused
        std::uint16_t callId = 0;
        std::uint8_t cc = 1;
        std::string name;
        std::uint8_t r2 = 0, linkMeasure = 0, simplex = 0, digiAprsUpDate = 0, digiAprsUpNum = 0, recOnly = 0;
    };
    std::vector<Channel> channels;

    using Person = MerlonkaFile::Person;
    std::vector<Person> persons;
    struct Zone {
        int index = 0;
        std::vector<std::int16_t> members;
        std::int16_t a = 0, b = 0;
        std::string name;
    };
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
    std::vector<std::uint32_t> friends;  // KESTRI above V1233, PALMOR above V1235
    long long talkGroupBlobLength = -1;  // >= 0: written instead of the true length
    std::size_t talkGroupCut = 0;        // > 0: the last talk group loses that many bytes (the length fits)
    long long contactBlobLength = -1;

    std::vector<std::pair<int, std::string>> messages;
    std::vector<std::pair<int, std::uint16_t>> fm;        // index, MHz x 100
    struct GCall {
        int index = 0;
        std::string name;
        std::vector<std::uint16_t> members;
    };
    std::vector<GCall> gcalls;
    std::vector<std::pair<int, std::pair<std::uint16_t, std::uint16_t>>> emgCodes;
    struct Offset {
        int index = 0;
        std::uint32_t value = 0;         // MHz x 100000, 3 bytes
        std::uint8_t deCdt = 0, deCtc = 0, enCdt = 0, enCtc = 0;   // PALMOR above V1238
        std::uint16_t deDcs = 0, enDcs = 0;
    };
    std::vector<Offset> offsets;
    struct Decode {
        int index = 0;                   // 0-15
        std::uint16_t first = 0, second = 0;
        std::uint8_t ack = 0;
        std::string name;
    };
    std::vector<Decode> decodes;
    std::uint16_t toneS0Freq = 0, toneS0Time = 0;
    std::string gpsText;

    // KESTRI tail.
    std::array<std::uint32_t, 4> ranges{};   // above V1237, MHz x 100000
    std::uint8_t callSignRedDis = 0, forcedLock = 0, smsFormat = 0;
    // The digital APRS record (KESTRI's APRS, PALMOR's second one), above V1240.
    std::uint8_t latiDegree = 0, longtiDegree = 0, aprsTxPower = 0;
    std::uint32_t digiUpId = 0;          // 3 bytes
    std::uint16_t digiUpChan0 = 0;       // written as it is
    std::uint8_t startChUse = 0, lastHeard = 0;

    // PALMOR tail.
    std::uint32_t aprsTxFreq = 0;        // MHz x 100000
    std::uint16_t aprsDcs = 0;           // written as it is
    std::string destAdd;
    std::uint8_t destId = 0, gpsTable = 0;
    std::uint8_t aprsPrewave = 0;        // with AprsTxPower above V1232
    using Wander = MerlonkaFile::Wander;
    std::vector<Wander> wanders;         // above V1232
    std::uint8_t resetEn = 0, timeTotForbid = 0;

    int extraBytes = 0;
};

inline std::vector<std::uint8_t> ComposeOlderPayload(const OlderFile& f)
{
    merlonka_detail::Out o{{}, f.version};
    const int v = f.version;
    const bool K = f.kestri;
    auto above = [&](int t) { return v > t; };

    // Head, edition byte.
    o.txt(f.model.empty() ? (K ? "KESTRIN" : "PALMOR") : f.model, 8);
    o.s16(f.band);
    o.txt(f.modelVersion, 4);
    if (K && above(1241)) o.u8(static_cast<unsigned>(f.edition));

    // 5-tone: four bytes, self ID, 4 + 7 bytes, information codes, begin and end codes,
    // encode list.
    o.zeros(4);
    o.z(f.selfId, K && above(1234) ? 7 : 6);
    o.zeros(4 + 7);
    o.u8(static_cast<unsigned>(f.infoCodes.size()));
    for (const auto& c : f.infoCodes) {
        o.u8(static_cast<unsigned>(c.number));
        o.u8(static_cast<unsigned>(c.codeType));
        o.u8(0);
        o.u8(static_cast<unsigned>(c.tones.size()));
        o.z(c.tones, 13);
        o.z(c.show, 16);
    }
    o.u8(static_cast<unsigned>(f.startTones.size()));
    if (!f.startTones.empty()) {
        o.z(f.startTones, 40);
        o.u8(0);
        o.u8(0);
    }
    o.u8(0);   // end code: count 0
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

    // DTMF: encode list, four codes of length 0, six bytes, ID (3), six bytes.
    o.u8(static_cast<unsigned>(f.dtmfCodes.size()));
    for (const auto& c : f.dtmfCodes) {
        o.u8(static_cast<unsigned>(c.first));
        o.u8(static_cast<unsigned>(c.second.size()));
        o.z(c.second, 16);
    }
    dtmfTail(o);

    // 2-tone: six bytes, encode list.
    o.zeros(6);
    o.u8(static_cast<unsigned>(f.tone2.size()));
    for (const auto& t : f.tone2) {
        o.u8(static_cast<unsigned>(t.number));
        o.le(t.first, 2);
        o.le(t.second, 2);
        o.z(t.name, 8);
    }

    // Option, main block: Beep .. MicLevel (16), side keys (10), RMV1 .. VoxHeadset (30,
    // MsgRing the 20th, CallRing the 26th), two texts, seven bytes, four bytes, a text,
    // PfLongTime, VolNoteEn, AutoRepeater, [AutoRepeaterB], DigiMoni, three bytes, four
    // frequencies, 15 bytes (CallModeDisKind the last), then the family's end.
    o.u8(f.beep);
    o.zeros(15);
    for (auto k : f.keyFunc) o.u8(k);
    o.zeros(19);
    o.u8(f.msgRing);
    o.zeros(5);
    o.u8(f.callRing);
    o.zeros(4);
    o.z(f.startChar, 14);
    o.z(f.passwordChar, 8);
    o.zeros(7);
    o.zeros(4);
    o.z("", 14);
    o.zeros(2);
    o.u8(f.autoRepeater);
    if (K && above(1238)) o.u8(f.autoRepeaterB);
    o.u8(f.digiMoni);
    o.zeros(3);
    o.le(f.vfoScan0, 4);
    o.zeros(12);
    o.zeros(14);
    o.u8(f.callModeDisKind);
    if (K) {
        if (above(1239)) o.u8(f.bookOwnId);
    } else {
        if (above(1231)) o.zeros(4);
        if (above(1234)) o.u8(f.measurePeriod);
        if (above(1235)) o.zeros(5);
        if (above(1236)) {
            o.u8(f.ext1);
            o.u8(f.ext2);
        }
    }

    alarmAndOneTouch(o, f);

    // Channels.
    o.le(f.channels.size(), 2);
    for (const auto& c : f.channels) {
        o.s16(c.index);
        o.le(c.rx, 4);
        o.u8(c.dup);
        o.le(c.offset, 4);
        o.u8(c.type);
        o.zeros(8);        // Power .. Dec_CTCSS
        o.le(c.decDcs, 2);
        o.zeros(2);        // Enc_Type, Enc_CTCSS
        o.le(0, 2);        // Enc_DCS
        o.le(0, 2);        // Define_CTCSS
        o.le(c.callId, 2);
        o.zeros(10);       // Own_ID .. DTMFCode
        o.u8(c.cc);
        o.zeros(7);        // Slot .. EMG_Kind
        o.z(c.name, 16);
        o.u8(c.r2);
        if (above(K ? 1234 : 1236)) o.u8(c.linkMeasure);
        if (above(1236)) o.u8(c.simplex);
        if (above(1240)) {
            o.u8(c.digiAprsUpDate);
            o.u8(c.digiAprsUpNum);
        }
        if (K && above(1243)) o.u8(c.recOnly);
    }

    // Radio IDs, zones, scan lists, address book.
    personList(o, f.persons, 16);
    zoneList(o, f.zones);
    scanList(o, f.scans);
    o.u8(static_cast<unsigned>(f.cbs.size()));
    for (const auto& c : f.cbs) {
        o.u8(static_cast<unsigned>(c.index));
        o.u8(static_cast<unsigned>(c.callId.size()));
        if (c.callId.empty()) o.u8(0);
        else o.txt(c.callId, c.callId.size());
        o.z(c.name, 15);
    }

    // Talk groups (packed unless a KESTRI edition byte other than 1), contact database,
    // friend marks.
    if (f.talkGroupCut > 0) {
        std::vector<std::uint8_t> b;
        for (const auto& c : f.talkGroups) {
            const auto r = PackMerlonkaContact(c);
            b.insert(b.end(), r.begin(), r.end());
        }
        b.resize(b.size() - f.talkGroupCut);
        b.push_back(0);
        o.le(b.size(), 3);
        o.b.insert(o.b.end(), b.begin(), b.end());
    } else if (!K || !above(1241) || f.edition == 1)
        merlonka_detail::packedList(o, f.talkGroups, f.talkGroupBlobLength, 3);
    else merlonka_detail::plainTalkGroups(o, f.talkGroups);
    merlonka_detail::packedList(o, f.contacts, f.contactBlobLength, 3);
    if (above(K ? 1233 : 1235)) {
        o.le(f.friends.size(), 2);
        for (auto i : f.friends) o.le(i, 3);
    }

    // Messages, FM, group lists, codes, offsets, 2-tone decode table.
    merlonka_detail::messagesToCodes(o, f.messages, f.fm, f.gcalls, f.emgCodes);
    o.u8(static_cast<unsigned>(f.offsets.size()));
    for (const auto& a : f.offsets) {
        o.u8(static_cast<unsigned>(a.index));
        o.le(a.value, 3);
        if (!K && above(1238)) {
            o.u8(a.deCdt);
            o.u8(a.deCtc);
            o.le(a.deDcs, 2);
            o.u8(a.enCdt);
            o.u8(a.enCtc);
            o.le(a.enDcs, 2);
        }
    }
    o.u8(static_cast<unsigned>(f.decodes.size()));
    for (const auto& d : f.decodes) {
        o.u8(static_cast<unsigned>(d.index));
        o.le(d.first, 2);
        o.le(d.second, 2);
        o.u8(d.ack);
        o.z(d.name, 16);
    }

    // Alert tones (15 steps of frequency and time), GPS text.
    o.le(f.toneS0Freq, 2);
    o.le(f.toneS0Time, 2);
    o.zeros(56);
    o.z(f.gpsText, 32);

    // The digital APRS record: 33 bytes.
    auto digitalAprs = [&] {
        o.zeros(2);
        o.u8(f.aprsTxPower);
        o.u8(0);
        o.u8(f.latiDegree);
        o.zeros(3);
        o.u8(f.longtiDegree);
        o.zeros(3);
        o.zeros(2);
        o.le(f.digiUpId, 3);
        o.le(f.digiUpChan0, 2);
        o.zeros(14);
    };
    if (K) {
        if (above(1237))
            for (auto r : f.ranges) o.le(r, 4);
        if (above(1231)) o.u8(f.callSignRedDis);
        if (above(1232)) o.u8(f.measurePeriod);
        if (above(1233)) o.u8(0);
        if (above(1234)) o.zeros(6);
        if (above(1235)) {
            o.u8(f.forcedLock);
            o.u8(f.smsFormat);
        }
        if (above(1240)) {
            digitalAprs();
            o.u8(f.startChUse);
            o.zeros(4);
        }
        if (above(1242)) o.u8(f.lastHeard);
    } else {
        // Analog APRS record.
        o.u8(0);
        o.le(f.aprsTxFreq, 4);
        o.zeros(3);
        o.le(f.aprsDcs, 2);
        o.zeros(12);
        o.z(f.destAdd, 6);
        o.u8(f.destId);
        o.z("", 6);
        o.u8(0);
        o.z("", 20);
        o.u8(f.gpsTable);
        o.u8(0);
        o.z("", 60);
        if (above(1232)) {
            o.u8(f.aprsTxPower);
            o.u8(f.aprsPrewave);
            o.le(f.wanders.size(), 2);
            for (const auto& w : f.wanders) {
                o.s16(w.index);
                o.le(w.rx, 4);
                o.le(w.tx, 4);
                if (above(1233)) {
                    o.u8(w.cc);
                    o.u8(w.slot);
                }
                if (above(1235)) o.z(w.name, 16);
            }
        }
        if (above(1236))
            for (auto r : f.ranges) o.le(r, 4);
        if (above(1237)) o.u8(f.resetEn);
        if (above(1238)) o.u8(f.timeTotForbid);
        if (above(1239)) o.u8(0);
        if (above(1241)) o.zeros(2);
        if (above(1242)) o.u8(0);
        if (above(1240)) digitalAprs();
    }
    o.zeros(static_cast<std::size_t>(f.extraBytes));
    return o.b;
}

inline QByteArray ComposeOlderContainer(const OlderFile& f)
{
    return ComposeSiblingContainer(ComposeOlderPayload(f), f.version);
}

} // namespace velmo::fixtures
