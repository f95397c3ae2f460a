// Sibling files of the older line (KESTRI, PALMOR): identity checks, the stream layout of
// each composed version (tests/support/OlderWriter.h), the tree it gives, and the open
// through the ordinary File > Open path.
#include "importers/core/SiblingImport.h"
#include "importers/kestri/OlderLine.h"
#include "model/Snapshot.h"
#include "storage/RdtFile.h"
#include "tests/support/OlderWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;
using fixtures::OlderFile;

namespace {

// Returns the KESTRI or PALMOR profile that every parse and check in this file runs against.
const refline::Profile& profileOf(bool kestri) { return kestri ? older::Kestri() : older::Palmor(); }

// Builds one file of the given family and version with every section filled, so each test changes
// a field or two from a known base. Several values sit at the edges that the checks probe: channel
// 4001, status 31, IDs of 0xFFFF and all-ones alarm codes.
OlderFile sample(bool kestri, int version)
{
    OlderFile f;
    f.kestri = kestri;
    f.version = version;
    f.band = 3;
    f.selfId = "12345";
    f.infoCodes = {{3, 2, "123", "Three"}};
    f.startTones = "4567";
    f.encodes = {{1, 70, std::string(40, '7'), "Forty"}};
    f.dtmfCodes = {{5, "999"}};
    f.tone2 = {{1, 3217, 9281, "Two"}};
    // Key functions 1 to 10, so after the open KeyFunc[0] reads 1 and KeyFunc[9] reads 10.
    for (int i = 0; i < 10; ++i) f.keyFunc[i] = static_cast<std::uint8_t>(i + 1);
    f.msgRing = 3;
    f.startChar = std::string(14, 'S');
    f.passwordChar = "PW";
    f.autoRepeater = 1;
    f.autoRepeaterB = 2;
    f.digiMoni = 1;
    f.vfoScan0 = 0x00DE0DB4;             // B4 0D DE 00: 145.525 MHz
    f.callModeDisKind = 4;
    f.bookOwnId = 1;
    f.measurePeriod = 9;
    f.ext1 = 0xC5;
    f.ext2 = 0xF2;
    f.alarmAnaChan = 7;
    f.alarmCallType = 1;
    // All ones reads back in the tree as CallCode -1.
    f.alarmCode = 0xFFFFFFFF;
    f.quickKind[1] = 5;
    f.quickCallId[1] = 77;
    // Statuses 0 and 31, the second with a full 32-character text. Status 32 is among the damaged
    // cases.
    f.statuses = {{0, "Status"}, {31, std::string(32, 'X')}};
    // Hot key 5, whose CallList of 0xFFFF reads back as 65535. The other 17 keep their defaults.
    f.hotKeys = {{5, 2, 3, 2, 0xFFFF}};
    OlderFile::Channel c;
    c.name = "Repeater";
    // Fields left unset keep OlderFile::Channel's defaults, and the tests read this channel's
    // RX_Fre as 438.5. Its call ID 0xFFFF reads as 65535.
    c.callId = 0xFFFF;
    c.r2 = 1;
    c.linkMeasure = 2;
    c.simplex = 3;
    c.digiAprsUpDate = 4;
    c.digiAprsUpNum = 5;
    c.recOnly = 6;
    f.channels.push_back(c);
    // The second channel copies the first's fields but sits at index 4001, the highest accepted,
    // since 4002 is refused. Its rx of 14523750 reads as 145.2375 MHz, and its 16-character name
    // leaves no room for a NUL.
    c.index = 4001;
    c.rx = 14523750;
    c.callId = 2;
    c.name = std::string(16, 'N');
    f.channels.push_back(c);
    // Radio ID record 0 with code 0x0F4240, which reads back as 1000000.
    f.persons.push_back({0, 0x0F4240, "Me"});
    // Zone 2 with members 5, 9 and 2. The second 9 reads back as CurWorkCH_Sub.
    f.zones.push_back({2, {5, 9, 2}, 5, 9, "Zone A"});
    f.scans.push_back({1, "Scan", {{3, 0x0102}, {0, 4001}}});
    // Book entry 0 holds a 20-digit number. The tree keeps 14 digits as CallID and 20 as Num.
    f.cbs.push_back({0, std::string(20, '5'), "Book"});
    f.cbs.push_back({1, "", "Empty"});   // a number of width 0 still takes one byte
    // Talk groups 1 to 3 with codes 9001 to 9003. The third reaches Contacts[2] named TG3.
    for (std::uint32_t i = 1; i <= 3; ++i) f.talkGroups.push_back({i, 9000 + i, 1, 0, "TG" + std::to_string(i), "", "", "", "", ""});
    f.contacts.push_back({1, 2300001, 0, 0, "Alice", "Town", "AB1CD", "Prov", "Land", "Note"});
    // Database record 7 lands at index 6 with its 20-character name cut to 16. The friend list's 6
    // marks it as a friend, while record 1 at index 0 is not.
    f.contacts.push_back({7, 2300007, 3, 1, std::string(20, 'B'), "", "", "", "", ""});
    f.friends = {6, 100};
    f.messages = {{0, "Hello"}};
    f.fm = {{0, 8800}};
    f.gcalls.push_back({0, "Group list", {0, 2}});
    f.emgCodes = {{4, {1, 2}}};
    // One offset of 60000, which reads as 0.6. Its DCS field of 500 appears in PALMOR's tree.
    f.offsets = {{0, 60000, 1, 2, 3, 4, 500, 600}};
    // Decode entries 3 and 7. The second has all fields at 0 and still appears, and the first's
    // 1000 reads as FirstTone 100.
    f.decodes = {{3, 1000, 2000, 1, "Three"}, {7, 0, 0, 0, ""}};
    f.toneS0Freq = 1000;
    f.toneS0Time = 100;
    f.gpsText = "GPS";
    // Ranges in tens of hertz: 14400000 reads as 144 and 45000000 as 450.
    f.ranges = {14400000, 14800000, 43000000, 45000000};
    f.callSignRedDis = 1;
    f.forcedLock = 1;
    f.smsFormat = 1;
    f.latiDegree = 40;
    f.longtiDegree = 8;
    f.aprsTxPower = 1;
    // 0xFFFFFF reads as DigiUpId 16777215 from KESTRI V1241 on.
    f.digiUpId = 0xFFFFFF;
    f.digiUpChan0 = 12;
    f.startChUse = 1;
    f.lastHeard = 2;
    f.aprsTxFreq = 14480000;
    f.aprsDcs = 0x1234;
    f.destAdd = "APRSXY";
    f.destId = 9;
    f.aprsPrewave = 3;
    // Roaming channel 3 with CC 5 and slot 1. Which of these fields reach the tree depends on the
    // PALMOR version.
    f.wanders.push_back({3, 43850000, 43050000, 5, 1, "Roam"});
    f.resetEn = 1;
    f.timeTotForbid = 1;
    return f;
}

// One parse: the family records that Get_FileData_Ver fills, its result, and the tree built from
// those records only when the parse succeeded.
struct Parsed {
    refline::FamilySet set;
    refline::ParseResult result;
    StandardTree tree;
};

// Composes the sample's payload and parses it at the sample's own version, passing ctx on. The
// tree is built only on success, so a failed parse leaves it empty and the tests then look only at
// result.
std::unique_ptr<Parsed> parse(const OlderFile& f, const refline::ParseContext& ctx = {})
{
    auto p = std::make_unique<Parsed>();
    const auto payload = fixtures::ComposeOlderPayload(f);
    p->result = refline::Get_FileData_Ver(profileOf(f.kestri), payload, f.version, ctx, p->set);
    if (p->result.ok) refline::DataToStandard(profileOf(f.kestri), p->set, p->tree);
    return p;
}

// Byte length of the composed payload. Tests subtract two sizes to measure one entry.
std::size_t size(const OlderFile& f) { return fixtures::ComposeOlderPayload(f).size(); }

// KESTRI versions run from 1231 to 1244 and PALMOR versions from 1231 to 1243, both ends included.
std::vector<int> versions(bool kestri)
{
    std::vector<int> v;
    for (int n = 1231; n <= (kestri ? 1244 : 1243); ++n) v.push_back(n);
    return v;
}

// Tree helpers.
struct View {
    // The tree the helpers read. It is held by reference, so a View must not outlive the Parsed
    // that owns the tree.
    const StandardTree& t;
    std::string val(std::int32_t parent, const char* key) const
    {
        const auto n = t.findChild(parent, key);
        return n < 0 ? std::string("<none>") : std::string(t.value(n));
    }
    // The n-th child counted from 0. A parent below 0 means the top level, which starts at node 0.
    // When there are too few children the walk stops at the first negative index and returns it.
    std::int32_t nth(std::int32_t parent, int n) const
    {
        std::int32_t c = parent < 0 ? 0 : t.node(parent).firstChild;
        while (n-- > 0 && c >= 0) c = t.node(c).next;
        return c;
    }
    // Names of the children in order. Parent -1 walks the top-level sections from node 0.
    std::vector<std::string> names(std::int32_t parent) const
    {
        std::vector<std::string> out;
        for (std::int32_t c = parent < 0 ? 0 : t.node(parent).firstChild; c >= 0; c = t.node(c).next)
            out.emplace_back(t.name(c));
        return out;
    }
};

// ---------------------------------------------------------------- identity

TEST(OlderLine, ModelAndVersionChecks)
{
    // As the cases show, 0 accepts, 1 is a model that does not match (lower case, a shorter name,
    // the other family) and 2 is a matching model with a data version that is refused. A trailing
    // NUL on the model still matches.
    const auto& K = older::Kestri();
    const auto& P = older::Palmor();
    struct {
        const refline::Profile* p;
        QString model;
        const char* version;
        int result;
    } models[] = {{&K, QStringLiteral("KESTRIN"), "V100", 0},
                  {&K, QString::fromLatin1("KESTRIN\0", 8), "V102", 0},
                  {&K, QStringLiteral("KESTRIN"), "V103", 2},
                  {&K, QStringLiteral("kestrin"), "V100", 1},
                  {&K, QStringLiteral("KESTRI"), "V100", 1},
                  {&P, QStringLiteral("PALMOR"), "V101", 0},
                  {&P, QStringLiteral("PALMOR"), "V110", 2},
                  {&P, QStringLiteral("KESTRIN"), "V100", 1}};
    for (const auto& m : models)
        EXPECT_EQ(refline::IsFileData_Model(*m.p, m.model, QString::fromLatin1(m.version)), m.result)
            << m.model.toStdString() << m.version;

    struct {
        const refline::Profile* p;
        const char* version;
        int result;
    } checks[] = {{&K, "V1231", 0}, {&K, "V1244", 0}, {&K, "V1245", 3}, {&K, "V1230", 3}, {&K, "V1220", 3},
                  {&P, "V1231", 0}, {&P, "V1243", 0}, {&P, "V1244", 3}, {&P, "V1230", 3}, {&K, "V12A4", 1},
                  {&P, "X1234", 1}};
    // 0 inside the family's range, 3 outside it (V1220, V1230, one past the newest), and 1 when
    // the text is not V followed by digits.
    for (const auto& v : checks) EXPECT_EQ(refline::IsFileData_Ver(*v.p, v.version), v.result) << v.version;

    EXPECT_EQ(refline::VersionRefusalText(K, "V1245"),
              QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1244\r\nOpen FileVersion:V1245"));
    // PALMOR names its own newest version.
    EXPECT_EQ(refline::VersionRefusalText(P, "V1244"),
              QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1243\r\nOpen FileVersion:V1244"));
}

TEST(OlderLine, BandTextsAndSideKeyNames)
{
    const QString first = QStringLiteral("UHF{400 - 480 MHz} VHF{136 - 174 MHz}");
    // Index 0 and indexes with no text of their own (9, 100, -1) all give this first text.
    for (int i : {0, 9, 100, -1}) EXPECT_EQ(older::GetStandardBandStr(i), first) << i;
    const QString four = older::GetStandardBandStr(4);
    // The length is checked on its own as well, so an extra or missing space shows up even where
    // the texts look alike.
    EXPECT_EQ(four.size(), 106);
    EXPECT_EQ(four, QStringLiteral("UHF {Rx(400-480MHz) Tx(420-450MHz)} MHF{Rx(222-225MHz) Tx(222-225MHz)} "
                                   "VHF{Rx(136-174MHz) Tx(144-148 MHz)}"));
    EXPECT_EQ(older::GetStandardBandStr(8), QStringLiteral("UHF{400-520MHz} MHF{222-225MHz} VHF{136-174MHz}"));
    // Index 1 and 3 differ only in the spaces around the first hyphen.
    EXPECT_NE(older::GetStandardBandStr(1), older::GetStandardBandStr(3));
    EXPECT_EQ(older::GetStandardBandStr(1).remove(QLatin1Char(' ')), older::GetStandardBandStr(3).remove(QLatin1Char(' ')));
    // A PALMOR index of 12 also falls back to the first text.
    EXPECT_EQ(refline::GetFamilyBandStr(older::Palmor(), 12), first);

    const char* keys[] = {"PF1_S", "PF2_S", "PF3_S", "P1_S", "P2_S", "PF1_L", "PF2_L", "PF3_L", "P1_L", "P2_L"};
    // Indexes 0 to 9 map to these ten names, and 10 and -1 give an empty string.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(refline::GetSideKeyName(i), QLatin1String(keys[i]));
    EXPECT_EQ(refline::GetSideKeyName(10), QString());
    EXPECT_EQ(refline::GetSideKeyName(-1), QString());
}

// ---------------------------------------------------------------- stream layout

TEST(OlderLine, EachComposedVersionParsesToItsEnd)
{
    // For every version of both families the full payload parses, while one byte more and one byte
    // less are both refused: the parser must use the payload exactly.
    for (bool kestri : {true, false})
        for (int v : versions(kestri)) {
            OlderFile f = sample(kestri, v);
            const auto p = parse(f);
            EXPECT_TRUE(p->result.ok) << kestri << v << " " << p->result.error;
            f.extraBytes = 1;
            EXPECT_FALSE(parse(f)->result.ok) << kestri << v;
            f.extraBytes = 0;
            auto shorter = fixtures::ComposeOlderPayload(f);
            shorter.pop_back();
            refline::FamilySet set;
            EXPECT_FALSE(refline::Get_FileData_Ver(profileOf(kestri), shorter, v, {}, set).ok) << kestri << v;
        }
}

TEST(OlderLine, SizesTheLayoutFixes)
{
    // The edition byte: offset 14 in KESTRI above V1241, none before and never in PALMOR.
    for (int edition : {0, 1, 7}) {
        OlderFile f = sample(true, 1242);
        f.edition = edition;
        f.talkGroups.clear();
        EXPECT_EQ(fixtures::ComposeOlderPayload(f)[14], edition);
    }
    // The same sample at V1242 and V1241 differs by the edition byte alone.
    EXPECT_EQ(size(sample(true, 1242)) - size(sample(true, 1241)), 1u);
    // A channel entry without its name: KESTRI 54 in V1244, 53 in V1241-V1243, 51 in
    // V1237-V1240, 50 in V1235-V1236, 49 up to V1234; PALMOR 53, 51, 49.
    struct {
        bool kestri;
        int version;
        std::size_t entry;
    } channels[] = {{true, 1244, 54}, {true, 1243, 53}, {true, 1241, 53}, {true, 1240, 51}, {true, 1237, 51},
                    {true, 1236, 50}, {true, 1235, 50}, {true, 1234, 49}, {true, 1231, 49}, {false, 1243, 53},
                    {false, 1241, 53}, {false, 1240, 51}, {false, 1237, 51}, {false, 1236, 49}, {false, 1231, 49}};
    for (const auto& c : channels) {
        OlderFile a = sample(c.kestri, c.version), b = a;
        b.channels.pop_back();   // its name fills 16 bytes: no 0 byte
        // The difference is one entry plus 16 name bytes. For KESTRI V1244 that is 54 + 16 = 70.
        EXPECT_EQ(size(a) - size(b), c.entry + 16) << c.kestri << c.version;
    }
    for (bool kestri : {true, false}) {
        OlderFile a = sample(kestri, 1240), b = a;
        // A zone of no members: 6 bytes and its name; a scan list of two: 19 and its name.
        b.zones.push_back({4, {}, 0, 0, ""});
        EXPECT_EQ(size(b) - size(a), 6u + 1u);
        b = a;
        b.scans.push_back({9, "", {{0, 1}, {0, 2}}});
        EXPECT_EQ(size(b) - size(a), 19u + 1u);
        // A quick call of kind 0 is one byte, one of kind 5 three.
        b = a;
        b.quickKind[1] = 0;
        // Kind 5 takes three bytes and kind 0 one, so the payload shrinks by 3 − 1 = 2.
        EXPECT_EQ(size(a) - size(b), 2u);
        // An empty packed list is its length and the trailing byte.
        b = a;
        b.contacts.clear();
        // The empty packed list still parses, and RX_Contacts has no children.
        const auto p = parse(b);
        ASSERT_TRUE(p->result.ok) << p->result.error;
        EXPECT_EQ(p->tree.childCount(p->tree.findChild(-1, "RX_Contacts")), 0);
    }
    // KESTRI: the second auto-repeater byte above V1238, the own-ID byte above V1239.
    EXPECT_TRUE(parse(sample(true, 1238))->result.ok);
    // PALMOR offsets carry six tone fields (8 bytes) above V1238.
    {
        OlderFile a = sample(false, 1239), b = a;
        b.offsets.clear();
        OlderFile c = sample(false, 1238), d = c;
        d.offsets.clear();
        // With one offset, V1239 spends 4 + 8 = 12 bytes on it and V1238 4.
        EXPECT_EQ(size(a) - size(b), 4u + 8u);
        EXPECT_EQ(size(c) - size(d), 4u);
    }
}

TEST(OlderLine, DamagedFieldsEndTheParse)
{
    // A label and a function that spoils one field of the sample. The lambdas below capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*damage)(OlderFile&);
    } cases[] = {
        {"Dec_DCS FF FF", [](OlderFile& f) { f.channels[0].decDcs = 0xFFFF; }},
        {"channel 4002", [](OlderFile& f) { f.channels[0].index = 4002; }},
        {"information code 17", [](OlderFile& f) { f.infoCodes[0].number = 17; }},
        {"encode code 0", [](OlderFile& f) { f.encodes[0].number = 0; }},
        {"DTMF code 16", [](OlderFile& f) { f.dtmfCodes[0].first = 16; }},
        {"2-tone entry 25", [](OlderFile& f) { f.tone2[0].number = 25; }},
        {"decode entry 16", [](OlderFile& f) { f.decodes[0].index = 16; }},
        {"status 32", [](OlderFile& f) { f.statuses[0].first = 32; }},
        {"hot key 18", [](OlderFile& f) { f.hotKeys[0].index = 18; }},
        {"alarm channel 00 80", [](OlderFile& f) { f.alarmAnaChan = 0x8000; }},
        {"quick call ID 00 80", [](OlderFile& f) { f.quickCallId[1] = 0x8000; }},
        {"radio ID 250", [](OlderFile& f) { f.persons[0].index = 250; }},
        {"zone of 251", [](OlderFile& f) { f.zones[0].members.assign(251, 0); }},
        {"zone member 00 80", [](OlderFile& f) { f.zones[0].members[0] = static_cast<std::int16_t>(0x8000); }},
        {"scan list of 51", [](OlderFile& f) { f.scans[0].members.assign(51, {0, 0}); }},
        {"book entry 128", [](OlderFile& f) { f.cbs[0].index = 128; }},
        {"packed record 0", [](OlderFile& f) { f.contacts[0].id = 0; }},
        {"talk group 10,001", [](OlderFile& f) { f.talkGroups[0].id = 10001; }},
        {"message 100", [](OlderFile& f) { f.messages[0].first = 100; }},
        {"FM 101", [](OlderFile& f) { f.fm[0].first = 101; }},
        {"group list 250", [](OlderFile& f) { f.gcalls[0].index = 250; }},
        {"group list of 65", [](OlderFile& f) { f.gcalls[0].members.assign(65, 0); }},
        {"code 32", [](OlderFile& f) { f.emgCodes[0].first = 32; }},
        {"offset 250", [](OlderFile& f) { f.offsets[0].index = 250; }},
        {"blob past the end", [](OlderFile& f) { f.contactBlobLength = 1 << 23; }},
        {"talk-group blob past the end", [](OlderFile& f) { f.talkGroupBlobLength = 1 << 23; }},
        {"report channel 00 80", [](OlderFile& f) { f.digiUpChan0 = 0x8000; }},
    };
    // Every damage is tried on a fresh sample at the newest version of each family. A value of
    // 0x8000 in a two-byte field is refused wherever it is tried: alarm channel, quick call ID,
    // zone member, report channel.
    for (bool kestri : {true, false})
        for (const Case& c : cases) {
            OlderFile f = sample(kestri, kestri ? 1244 : 1243);
            c.damage(f);
            EXPECT_FALSE(parse(f)->result.ok) << kestri << " " << c.what;
        }
    // Family sizes of the contact database and the friend list.
    struct {
        bool kestri;
        std::uint32_t record, friendIndex;
        bool ok;
    } sizes[] = {{true, 200000, 199999, true}, {true, 200001, 0, false}, {true, 1, 200000, false},
                 {false, 160000, 159999, true}, {false, 160001, 0, false}, {false, 1, 160000, false}};
    // KESTRI accepts record 200000 with friend index 199999, and PALMOR accepts 160000 with
    // 159999. One past either limit refuses the file.
    for (const auto& s : sizes) {
        OlderFile f = sample(s.kestri, s.kestri ? 1244 : 1243);
        f.contacts[0].id = s.record;
        f.friends = {s.friendIndex};
        EXPECT_EQ(parse(f)->result.ok, s.ok) << s.kestri << " " << s.record << " " << s.friendIndex;
    }
    // PALMOR: a roaming channel index and an offset DCS code from 0x8000 up.
    OlderFile f = sample(false, 1243);
    f.wanders[0].index = 250;
    EXPECT_FALSE(parse(f)->result.ok);
    // Each PALMOR case starts from a fresh sample, so only one field is damaged at a time.
    f = sample(false, 1243);
    f.offsets[0].deDcs = 0x8000;
    EXPECT_FALSE(parse(f)->result.ok);
    f = sample(false, 1243);
    f.aprsDcs = 0x8000;
    EXPECT_FALSE(parse(f)->result.ok);
}

TEST(OlderLine, PackedListsStayInsideTheirBlock)
{
    // A record that runs past the end of its list is dropped and the list ends; the
    // cursor still moves to the list's end, so the rest of the file reads on.
    for (bool kestri : {true, false})
        for (std::size_t cut : {1u, 2u, 5u}) {
            // For talkGroupCut values of 1, 2 and 5, talk group 1 stays valid and talk group 2 is
            // dropped. RX_Contacts still gives its two records, which shows that the read resumed
            // after the list.
            OlderFile f = sample(kestri, kestri ? 1241 : 1243);
            f.talkGroupCut = cut;
            const auto p = parse(f);
            ASSERT_TRUE(p->result.ok) << kestri << cut << " " << p->result.error;
            EXPECT_EQ(p->set.talkGroups[1].Valid, 1);
            EXPECT_EQ(p->set.talkGroups[2].Valid, 0) << kestri << cut;
            EXPECT_EQ(p->tree.childCount(p->tree.findChild(-1, "RX_Contacts")), 2);
        }
}

// ---------------------------------------------------------------- tree

TEST(OlderLine, TopLevelSectionsInTheirOrder)
{
    // The 24 sections both families share, in tree order. KESTRI then adds AutoRepFreq and APRS,
    // and PALMOR adds Wander_CHs and APRS.
    const std::vector<std::string> common{
        "Model", "Band", "Version", "5Tone", "DTMF", "2Tone", "Option", "Alert", "OneKey", "Channel", "Person",
        "Zones", "Scans", "CBs", "Contacts", "RX_Contacts", "PreSMSs", "FMDadas", "GCall_List", "EMG_Codes",
        "AutoRepFreqs", "Tone2_Decodes", "Opt_ToneTip", "GpsExampleText"};
    for (bool kestri : {true, false}) {
        const auto p = parse(sample(kestri, 1240));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        std::vector<std::string> expected = common;
        for (const char* n : kestri ? std::vector<const char*>{"AutoRepFreq", "APRS"}
                                    : std::vector<const char*>{"Wander_CHs", "APRS"})
            expected.emplace_back(n);
        const View v{p->tree};
        EXPECT_EQ(v.names(-1), expected) << kestri;
        EXPECT_EQ(v.val(-1, "Model"), kestri ? "KESTRIN" : "PALMOR");
        // The sample's band 3 gives this text, with its own spacing.
        EXPECT_EQ(v.val(-1, "Band"), "UHF {Rx(400-480MHz) Tx(430-440MHz)} VHF {Rx(136-174MHz) Tx(144-146 MHz)}");
        EXPECT_EQ(v.val(-1, "Version"), "V100");
        EXPECT_EQ(v.val(-1, "GpsExampleText"), "GPS");
    }
}

TEST(OlderLine, OptionSection)
{
    // The 17 names that close KESTRI's Option list at positions 100 to 116.
    const char* const late[] = {"CallSignRedDis", "MeasurePeriod", "MenuDisWorkContact", "KeyVoiceSet",
                                "DisUnitSet",     "Knob_Lock",     "Keyboard_Lock",      "SideKey_Lock",
                                "TxLastCallDis",  "ForcedLock",    "SmsFormat",          "StartChUse",
                                "StartZone1",     "StartZone2",    "StartCurChan1",      "StartCurChan2",
                                "LastHeardChanSet"};
    {
        const auto p = parse(sample(true, 1244));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto opt = p->tree.findChild(-1, "Option");
        const auto names = v.names(opt);
        // 117 children at V1244. The side-key names run from PF1_S at 16 to P2_L at 25.
        ASSERT_EQ(names.size(), 117u);
        EXPECT_EQ(names[16], "PF1_S");
        EXPECT_EQ(names[19], "P1_S");
        EXPECT_EQ(names[25], "P2_L");
        EXPECT_EQ(names[72], "AutoRepeater");
        EXPECT_EQ(names[73], "AutoRepeaterB");
        EXPECT_EQ(names[74], "BookOwnId");
        EXPECT_EQ(names[75], "DigiMoni");
        EXPECT_EQ(names[76], "AprsUpDate");
        EXPECT_EQ(names[77], "AprsTxFreq");
        EXPECT_EQ(names[99], "CallModeDisKind");
        for (int i = 0; i < 17; ++i) EXPECT_EQ(names[100 + static_cast<std::size_t>(i)], late[i]);
        // P2_L is the tenth key function, which the sample sets to 10.
        EXPECT_EQ(v.val(opt, "P2_L"), "10");
        EXPECT_EQ(v.val(opt, "MsgRing"), "3");
        EXPECT_EQ(v.val(opt, "Start_Char"), std::string(14, 'S'));
        EXPECT_EQ(v.val(opt, "Password_Char"), "PW");
        EXPECT_EQ(v.val(opt, "AutoRepeaterB"), "2");
        EXPECT_EQ(v.val(opt, "BookOwnId"), "1");
        EXPECT_EQ(v.val(opt, "VfoScanFreq0"), "145.525");
        EXPECT_EQ(v.val(opt, "CallModeDisKind"), "4");
        EXPECT_EQ(v.val(opt, "MeasurePeriod"), "9");
        EXPECT_EQ(v.val(opt, "ForcedLock"), "1");
        EXPECT_EQ(v.val(opt, "SmsFormat"), "1");
        EXPECT_EQ(v.val(opt, "StartChUse"), "1");
        EXPECT_EQ(v.val(opt, "LastHeardChanSet"), "2");
        // Option's AprsTxFreq reads 0 even though the sample sets aprsTxFreq. PALMOR shows that
        // value under APRS instead.
        EXPECT_EQ(v.val(opt, "AprsUpDate"), "0");
        EXPECT_EQ(v.val(opt, "AprsTxFreq"), "0");
    }
    {
        // Gates closed: the stated values.
        const auto p = parse(sample(true, 1232));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto opt = p->tree.findChild(-1, "Option");
        // Below the gates the sample's own 9, 2 and 1 are ignored in favour of these values.
        EXPECT_EQ(v.val(opt, "MeasurePeriod"), "5");
        EXPECT_EQ(v.val(opt, "AutoRepeaterB"), "0");
        EXPECT_EQ(v.val(opt, "BookOwnId"), "0");
        EXPECT_EQ(v.val(opt, "CallSignRedDis"), "1");
        EXPECT_EQ(v.val(opt, "ForcedLock"), "0");
        EXPECT_EQ(v.val(opt, "LastHeardChanSet"), "0");
    }
    {
        const auto p = parse(sample(false, 1243));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto opt = p->tree.findChild(-1, "Option");
        const auto names = v.names(opt);
        // PALMOR's Option list has 124 children at V1243 and departs from KESTRI's order after
        // AutoRepeater at 72.
        ASSERT_EQ(names.size(), 124u);
        EXPECT_EQ(names[72], "AutoRepeater");
        EXPECT_EQ(names[73], "DigiMoni");
        EXPECT_EQ(names[97], "CallModeDisKind");
        EXPECT_EQ(names[98], "BlueToothOn");
        EXPECT_EQ(names[107], "WanderPerod");
        EXPECT_EQ(names[108], "ForcedLock");
        EXPECT_EQ(names[114], "AutoRepeaterB");
        EXPECT_EQ(names[117], "KeyVoiceSet");
        EXPECT_EQ(names[118], "AutoRepFreq0");
        EXPECT_EQ(names[123], "TimeTotForbid");
        // Ext_Opt1 0xC5, Ext_Opt2 0xF2.
        const std::pair<const char*, const char*> bits[] = {
            {"ForcedLock", "1"}, {"CallSignRedDis", "0"}, {"DisUnitSet", "1"},    {"Knob_Lock", "0"},
            {"Keyboard_Lock", "0"}, {"SideKey_Lock", "0"}, {"AutoRepeaterB", "3"}, {"TxLastCallDis", "0"},
            {"SmsFormat", "1"},  {"KeyVoiceSet", "15"}};
        for (const auto& b : bits) EXPECT_EQ(v.val(opt, b.first), b.second) << b.first;
        EXPECT_EQ(v.val(opt, "VfoScanFreq0"), "145.525");
        EXPECT_EQ(v.val(opt, "MeasurePeriod"), "9");
        EXPECT_EQ(v.val(opt, "AutoRepFreq0"), "144");
        EXPECT_EQ(v.val(opt, "AutoRepFreq3"), "450");
        EXPECT_EQ(v.val(opt, "ResetEn"), "1");
        EXPECT_EQ(v.val(opt, "AprsTxFreq"), "0");
    }
    {
        // PALMOR V1234: MeasurePeriod 5; V1236: the ranges are this radio's receive limits.
        const auto p = parse(sample(false, 1234));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        EXPECT_EQ(View{p->tree}.val(p->tree.findChild(-1, "Option"), "MeasurePeriod"), "5");
        refline::ParseContext ctx;
        // At V1236 the sample's ranges are not used; the context's autoRepDefaults supply 136 and
        // 480.
        ctx.autoRepDefaults = {136, 174, 400, 480};
        const auto q = parse(sample(false, 1236), ctx);
        ASSERT_TRUE(q->result.ok) << q->result.error;
        const View v{q->tree};
        const auto opt = q->tree.findChild(-1, "Option");
        EXPECT_EQ(v.val(opt, "AutoRepFreq0"), "136");
        EXPECT_EQ(v.val(opt, "AutoRepFreq3"), "480");
        EXPECT_EQ(v.val(opt, "ForcedLock"), "0");
    }
}

TEST(OlderLine, SignallingAlarmAndOneTouch)
{
    for (bool kestri : {true, false}) {
        const auto p = parse(sample(kestri, kestri ? 1234 : 1243));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto five = p->tree.findChild(-1, "5Tone");
        // The self ID under the family's own key.
        EXPECT_EQ(v.val(five, kestri ? "UncodeTones2" : "UncodeTones"), "12345");
        EXPECT_EQ(v.val(five, kestri ? "UncodeTones" : "UncodeTones2"), "<none>");
        // InfoStart has eight children, one of which holds the start tones.
        EXPECT_EQ(p->tree.childCount(p->tree.findChild(five, "InfoStart")), 8);
        EXPECT_EQ(v.val(p->tree.findChild(five, "InfoStart"), "Tones"), "4567");
        const auto info = p->tree.findChild(five, "Info");
        EXPECT_EQ(v.val(info, "ToneShow"), "Forty");
        // Position 16 + 16 + 2 + 99 holds the encode entry whose length of 70 the sample set, and
        // its Valid reads 0.
        EXPECT_EQ(v.val(v.nth(five, 16 + 16 + 2 + 99), "ToneLong"), "70");
        EXPECT_EQ(v.val(v.nth(five, 16 + 16 + 2 + 99), "Valid"), "0");
        const auto dtmf = p->tree.findChild(-1, "DTMF");
        EXPECT_EQ(v.val(v.nth(dtmf, 5), "Code"), "999");
        const auto inf = p->tree.findChild(p->tree.findChild(-1, "2Tone"), "Inf");
        // Two-tone frequencies are stored in tenths: 3217 reads as 321.7 and 9281 as 928.1.
        EXPECT_EQ(v.val(inf, "FirstTone"), "321.7");
        EXPECT_EQ(v.val(inf, "SecondTone"), "928.1");
        const auto dec = p->tree.findChild(-1, "Tone2_Decodes");
        // Both decode entries appear, the second under its number 7 though all its fields are 0.
        // The first's 1000 reads as FirstTone 100.
        EXPECT_EQ(p->tree.childCount(dec), 2);
        EXPECT_EQ(std::string(p->tree.value(v.nth(dec, 1))), "7");
        EXPECT_EQ(v.val(v.nth(dec, 0), "FirstTone"), "100");

        const auto alert = p->tree.findChild(-1, "Alert");
        const auto an = v.names(alert);
        // Alert has 22 children that end with CallCode and CallType. The all-ones alarm code reads
        // -1.
        ASSERT_EQ(an.size(), 22u);
        EXPECT_EQ(an[20], "CallCode");
        EXPECT_EQ(an[21], "CallType");
        EXPECT_EQ(v.val(alert, "CallCode"), "-1");
        EXPECT_EQ(v.val(alert, "AnaChan"), "7");

        const auto one = p->tree.findChild(-1, "OneKey");
        // OneKey lists 4 quick calls, 32 statuses and 18 hot keys, in that order. Child 4 + n is
        // status n, whose ID reads n + 1, so status 30 shows ID 31.
        EXPECT_EQ(p->tree.childCount(one), 4 + 32 + 18);
        EXPECT_EQ(v.val(v.nth(one, 1), "Call_ID"), "77");
        EXPECT_EQ(v.val(v.nth(one, 4 + 31), "Content"), std::string(32, 'X'));
        EXPECT_EQ(v.val(v.nth(one, 4 + 30), "ID"), "31");
        // The 18 default hot keys, entry 5 from the file.
        auto hot = [&](int i) { return v.nth(one, 36 + i); };
        for (int i = 0; i < 18; ++i) {
            if (i == 5) continue;
            EXPECT_EQ(v.val(hot(i), "Kind"), "1") << i;
            EXPECT_EQ(v.val(hot(i), "MenuType"), std::to_string(i % 13 + 1)) << i;
            EXPECT_EQ(v.val(hot(i), "CallAttr"), "1") << i;
        }
        EXPECT_EQ(v.val(hot(12), "MenuType"), "13");
        EXPECT_EQ(v.val(hot(17), "MenuType"), "5");
        EXPECT_EQ(v.val(hot(5), "CallList"), "65535");
    }
    // KESTRI above V1234 reads 7 bytes of self ID.
    OlderFile f = sample(true, 1235);
    f.selfId = "1234567";
    const auto p = parse(f);
    ASSERT_TRUE(p->result.ok) << p->result.error;
    EXPECT_EQ(View{p->tree}.val(p->tree.findChild(-1, "5Tone"), "UncodeTones2"), "1234567");
}

TEST(OlderLine, ChannelAndListSections)
{
    for (bool kestri : {true, false}) {
        const auto p = parse(sample(kestri, kestri ? 1244 : 1243));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto& t = p->tree;
        const auto ch = t.findChild(-1, "Channel");
        // Both channels of the sample, index 0 first.
        ASSERT_EQ(t.childCount(ch), 2);
        const auto ch0 = v.nth(ch, 0);
        const auto keys = v.names(ch0);
        // KESTRI 45 keys; PALMOR passes its two APRS bytes on under no key and has no
        // rec_only.
        ASSERT_EQ(keys.size(), kestri ? 45u : 42u);
        EXPECT_EQ(keys[38], "Name");
        EXPECT_EQ(keys[41], "simplex");
        if (kestri) {
            EXPECT_EQ(keys[44], "rec_only");
        }
        EXPECT_EQ(v.val(ch0, "Call_ID"), "65535");
        EXPECT_EQ(v.val(ch0, "RX_Fre"), "438.5");
        EXPECT_EQ(v.val(ch0, "link_measure"), "2");
        EXPECT_EQ(v.val(ch0, "simplex"), "3");
        EXPECT_EQ(v.val(ch0, "DigiAprsUpDate"), kestri ? "4" : "<none>");
        const auto ch1 = v.nth(ch, 1);
        // A channel node's value is its index, here 4001.
        EXPECT_EQ(std::string(t.value(ch1)), "4001");
        EXPECT_EQ(v.val(ch1, "RX_Fre"), "145.2375");
        EXPECT_EQ(v.val(ch1, "Name"), std::string(16, 'N'));

        const auto pc = v.nth(t.findChild(-1, "Person"), 0);
        EXPECT_EQ(v.val(pc, "Code"), "1000000");
        EXPECT_EQ(v.val(pc, "CC"), "0");
        const auto zone = v.nth(t.findChild(-1, "Zones"), 0);
        EXPECT_EQ(std::string(t.value(zone)), "2");
        const auto zchs = t.findChild(zone, "CHs");
        // The zone node's value is its index 2, its CHs node's value is the member count 3, and
        // the third member reads 2.
        EXPECT_EQ(std::string(t.value(zchs)), "3");
        EXPECT_EQ(std::string(t.value(v.nth(zchs, 2))), "2");
        EXPECT_EQ(v.val(zone, "CurWorkCH_Sub"), "9");
        const auto schs = t.findChild(v.nth(t.findChild(-1, "Scans"), 0), "CHs");
        // Each scan member gives a CH_Index and a Zone_Index child. The first channel of 0x0102
        // reads as 258.
        EXPECT_EQ(v.names(schs), (std::vector<std::string>{"CH_Index", "Zone_Index", "CH_Index", "Zone_Index"}));
        EXPECT_EQ(std::string(t.value(v.nth(schs, 0))), "258");
        const auto cb = v.nth(t.findChild(-1, "CBs"), 0);
        // The 20-digit book number is cut to 14 in CallID while Num keeps 20. The entry with no
        // number reads an empty CallID.
        EXPECT_EQ(v.val(cb, "CallID"), std::string(14, '5'));
        EXPECT_EQ(v.val(cb, "Num"), "20");
        EXPECT_EQ(v.val(v.nth(t.findChild(-1, "CBs"), 1), "CBName"), "Empty");
        EXPECT_EQ(v.val(v.nth(t.findChild(-1, "CBs"), 1), "CallID"), "");

        // Contacts holds the three talk groups.
        EXPECT_EQ(t.childCount(t.findChild(-1, "Contacts")), 3);
        const auto rx = t.findChild(-1, "RX_Contacts");
        ASSERT_EQ(t.childCount(rx), 2);
        const auto bob = v.nth(rx, 1);
        // The second database record, number 7, sits at index 6. Its 20-character name reads cut
        // to 16.
        EXPECT_EQ(std::string(t.value(bob)), "6");
        EXPECT_EQ(v.val(bob, "Name"), std::string(16, 'B'));
        EXPECT_EQ(v.val(bob, "Call_Type"), "3");
        EXPECT_EQ(v.val(bob, "MyFriend"), "1");
        EXPECT_EQ(v.val(v.nth(rx, 0), "MyFriend"), "0");

        EXPECT_EQ(v.val(v.nth(t.findChild(-1, "FMDadas"), 0), "RxFre"), "88");
        const auto g = t.findChild(v.nth(t.findChild(-1, "GCall_List"), 0), "G_Count");
        EXPECT_EQ(v.names(g), (std::vector<std::string>{"ContactID", "ContactID"}));
        const auto emg = t.findChild(-1, "EMG_Codes");
        // 32 entries here. Entry 0, which the sample leaves unset, reads 65535, and code 4's
        // second value reads 2.
        EXPECT_EQ(t.childCount(emg), 32);
        EXPECT_EQ(v.val(v.nth(emg, 0), "Code_N"), "65535");
        EXPECT_EQ(v.val(v.nth(emg, 4), "Code_E"), "2");
        const auto rep = t.findChild(-1, "AutoRepFreqs");
        // KESTRI gives 250 children. PALMOR gives 1750, seven per offset: the first is named by
        // the offset's index and valued by the offset (60000 becomes 0.6), so child 7 opens offset
        // 1.
        EXPECT_EQ(t.childCount(rep), kestri ? 250 : 1750);
        EXPECT_EQ(std::string(t.value(v.nth(rep, 0))), "0.6");
        if (!kestri) {
            EXPECT_EQ(v.names(rep)[1], "DeCdtSet");
            EXPECT_EQ(std::string(t.value(v.nth(rep, 3))), "500");   // DeDcsCode
            EXPECT_EQ(v.names(rep)[7], "1");
        }
        const auto tip = v.nth(t.findChild(-1, "Opt_ToneTip"), 0);
        EXPECT_EQ(v.val(tip, "Freq"), "1000");
        EXPECT_EQ(v.val(tip, "Time"), "100");
    }
}

TEST(OlderLine, TailSections)
{
    {
        // KESTRI V1240: no APRS bytes, the stated values.
        refline::ParseContext ctx;
        ctx.autoRepDefaults = {136, 174, 400, 480};
        const auto p = parse(sample(true, 1240), ctx);
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto aprs = p->tree.findChild(-1, "APRS");
        const auto names = v.names(aprs);
        ASSERT_EQ(names.size(), 23u);
        // Every APRS value is 0 except the fixed defaults: latitude 23, longitude 113, DigiUpId 1
        // and 4002 for each DigiUpChan.
        for (const auto& n : names) {
            std::string expected = "0";
            if (n == "LatiDegree") expected = "23";
            else if (n == "LongtiDegree") expected = "113";
            else if (n == "DigiUpId") expected = "1";
            else if (n.rfind("DigiUpChan", 0) == 0) expected = "4002";
            EXPECT_EQ(v.val(aprs, n.c_str()), expected) << n;
        }
        EXPECT_EQ(names[15], "DigiUpChan0");
        const auto ranges = p->tree.findChild(-1, "AutoRepFreq");
        // Four children named 0 to 3. At V1240 the sample's ranges apply, so the second reads 148.
        EXPECT_EQ(v.names(ranges), (std::vector<std::string>{"0", "1", "2", "3"}));
        EXPECT_EQ(v.val(ranges, "1"), "148");
        // V1237: this radio's receive limits.
        const auto q = parse(sample(true, 1237), ctx);
        ASSERT_TRUE(q->result.ok) << q->result.error;
        EXPECT_EQ(View{q->tree}.val(q->tree.findChild(-1, "AutoRepFreq"), "0"), "136");
        EXPECT_EQ(View{q->tree}.val(q->tree.findChild(-1, "AutoRepFreq"), "3"), "480");
    }
    {
        const auto p = parse(sample(true, 1241));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto aprs = p->tree.findChild(-1, "APRS");
        // From V1241 the sample's APRS values are read, and 0xFFFFFF gives 16777215.
        EXPECT_EQ(v.val(aprs, "DigiUpId"), "16777215");
        EXPECT_EQ(v.val(aprs, "LatiDegree"), "40");
        EXPECT_EQ(v.val(aprs, "DigiUpChan0"), "12");
        EXPECT_EQ(v.val(aprs, "AprsTxPower"), "1");
    }
    {
        const auto p = parse(sample(false, 1243));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const View v{p->tree};
        const auto aprs = p->tree.findChild(-1, "APRS");
        // PALMOR's APRS section has 28 children, and 0x1234 reads as AprsDcs 4660.
        ASSERT_EQ(p->tree.childCount(aprs), 28);
        EXPECT_EQ(v.val(aprs, "AprsTxFreq"), "144.8");
        EXPECT_EQ(v.val(aprs, "AprsDcs"), "4660");
        EXPECT_EQ(v.val(aprs, "DestAdd"), "APRSXY");
        EXPECT_EQ(v.val(aprs, "DestId"), "9");
        EXPECT_EQ(v.val(aprs, "AprsPrewave"), "3");
        EXPECT_EQ(v.val(aprs, "LatiDegree"), "0");   // the digital record has no node
        const auto w = v.nth(p->tree.findChild(-1, "Wander_CHs"), 0);
        EXPECT_EQ(std::string(p->tree.value(w)), "3");
        EXPECT_EQ(v.val(w, "WCName"), "Roam");
        EXPECT_EQ(v.val(w, "CC"), "5");
    }
    // PALMOR roaming channels by version.
    struct {
        int version;
        int count;
        const char* cc;
        const char* slot;
        const char* name;
    } roam[] = {{1232, 0, "", "", ""}, {1233, 1, "16", "2", ""}, {1235, 1, "5", "1", ""}, {1236, 1, "5", "1", "Roam"}};
    for (const auto& r : roam) {
        const auto p = parse(sample(false, r.version));
        ASSERT_TRUE(p->result.ok) << r.version << p->result.error;
        const View v{p->tree};
        const auto section = p->tree.findChild(-1, "Wander_CHs");
        ASSERT_EQ(p->tree.childCount(section), r.count) << r.version;
        // AprsPrewave takes the sample's 3 only above V1232.
        EXPECT_EQ(v.val(p->tree.findChild(-1, "APRS"), "AprsPrewave"), r.version > 1232 ? "3" : "0");
        if (!r.count) continue;
        EXPECT_EQ(v.val(v.nth(section, 0), "CC"), r.cc) << r.version;
        EXPECT_EQ(v.val(v.nth(section, 0), "Slot"), r.slot) << r.version;
        EXPECT_EQ(v.val(v.nth(section, 0), "WCName"), r.name) << r.version;
    }
}

// ---------------------------------------------------------------- open

class OlderOpen : public fixtures::TempWorkspaceTest {
protected:
    // Wraps the sample in its container and opens it like any other file.
    rdt::FileResult open(const OlderFile& f)
    {
        return openBytes(fixtures::ComposeOlderContainer(f));
    }
    // Writes the bytes to older.rdt in the temporary directory and opens that file without the
    // quiet flag.
    rdt::FileResult openBytes(const QByteArray& bytes)
    {
        const QString path = dir.path() + QStringLiteral("/older.rdt");
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.close();
        return rdt::OpenDataFile(*ws, path, false);
    }
};

TEST_F(OlderOpen, VersionsRoundTripIntoTheCodeplug)
{
    // Every version parses (above); here the first, the last and those around the gates
    // that change what reaches the codeplug.
    for (bool kestri : {true, false})
        for (int v : kestri ? std::vector<int>{1231, 1233, 1234, 1241, 1242, 1244}
                            : std::vector<int>{1231, 1235, 1236, 1243}) {
            const int band = ws->band.BandMode;
            const auto r = open(sample(kestri, v));
            ASSERT_TRUE(r.ok) << kestri << v << " " << r.text.toStdString() << r.detail.toStdString();
            // The sample's offsets are more than the codeplug file holds: the open ends
            // with the notice that lists them, not with the plain message.
            EXPECT_EQ(r.messageKey, rdt::TextDamageReadOver);
            EXPECT_EQ(ws->band.BandMode, band);   // the head's band index changes nothing
            const Codeplug& c = ws->cur;
            EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("Repeater"));
            EXPECT_DOUBLE_EQ(c.ChannelDadas[0].RX_Fre, 438.5);
            EXPECT_DOUBLE_EQ(c.ChannelDadas[4001].RX_Fre, 145.2375);
            EXPECT_EQ(c.Persons[0].Code, 1000000);
            EXPECT_EQ(c.Zones[2].CH_Count, 3);
            // Scan list 1 keeps its own index, and its first channel reads 258.
            EXPECT_EQ(c.Scans[1].CHs.CH_Index[0], 258);
            EXPECT_EQ(c.Contacts[2].Name.str(), QStringLiteral("TG3"));
            EXPECT_EQ(c.RX_Contacts[0].City.str(), QStringLiteral("Town"));
            // MyFriend reaches the codeplug only above KESTRI V1233 and PALMOR V1235.
            EXPECT_EQ(c.RX_Contacts[6].MyFriend, v > (kestri ? 1233 : 1235) ? 1 : 0);
            EXPECT_EQ(c.GCall_List[0].G_Call[1], 2);
            EXPECT_EQ(c.GpsExampleText.str(), QStringLiteral("GPS"));
            EXPECT_EQ(c.PreSMSs[0].Context.str(), QStringLiteral("Hello"));
            EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[5].CallList, 65535);
            EXPECT_EQ(c.RadioSettings.Option.MsgRing, 1);   // bit 0 only
            EXPECT_EQ(ws->pre.RadioSettings.Option.MsgRing, 3);
            EXPECT_EQ(c.RadioSettings.Option.KeyFunc[0], 1);
            EXPECT_EQ(c.RadioSettings.Option.KeyFunc[9], 10);
            // An opened file does not count as a new file.
            EXPECT_FALSE(ws->NewFileFlag);
        }
}

TEST_F(OlderOpen, TalkGroupsAsAnEntryList)
{
    // At V1242 with edition 0 the talk groups are stored as entries. Numbers 1 and 10000 land at
    // indexes 0 and 9999, and index 1 stays unused.
    OlderFile f = sample(true, 1242);
    f.edition = 0;
    f.talkGroups = {{1, 11, 1, 0, "First", "", "", "", "", ""}, {10000, 99, 2, 0, "Last", "", "", "", "", ""}};
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->cur.Contacts[0].Code, 11);
    EXPECT_EQ(ws->cur.Contacts[9999].Call_Type, 2);
    EXPECT_EQ(ws->cur.Contacts[1].Valid, 0);
    // V1241 has no edition byte: the same list must be packed.
    f.version = 1241;
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->cur.Contacts[9999].Name.str(), QStringLiteral("Last"));
}

TEST_F(OlderOpen, RefusalsLeaveEverythingAsItWas)
{
    ws->cur.ChannelDadas[5].Valid = 1;   // an unsaved edit
    // Full copies of cur and pre are taken before any open. unchanged() compares the workspace
    // against them and against the path.
    const auto cur = std::make_unique<Codeplug>(ws->cur);
    const auto pre = std::make_unique<Codeplug>(ws->pre);
    const QString path = ws->CurFilePath;
    auto unchanged = [&](const char* what) {
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur)) << what;
        EXPECT_FALSE(IsCurDataChanged(ws->pre, *pre)) << what;
        EXPECT_EQ(ws->CurFilePath, path) << what;
    };
    struct Case {
        bool kestri;
        int version;
        const char* modelVersion;
        int extra;
        QString text;
        int key;
    } cases[] = {
        {true, 1245, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1244\r\nOpen FileVersion:V1245"), 0},
        {true, 1230, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1244\r\nOpen FileVersion:V1230"), 0},
        {false, 1244, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1243\r\nOpen FileVersion:V1244"), 0},
        {false, 1220, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1243\r\nOpen FileVersion:V1220"), 0},
        {true, 1244, "V103", 0, QString(), rdt::TextFileError},
        {false, 1243, "V103", 0, QString(), rdt::TextFileError},
        {true, 1244, "V100", 1, QStringLiteral("Get_FileData_Ver_Error"), 0},
        {false, 1231, "V100", 1, QStringLiteral("Get_FileData_Ver_Error"), 0},
    };
    // A version outside the family's range gives the refusal text, a model version of V103 gives a
    // file error, and one extra byte gives Get_FileData_Ver_Error. text and key are checked only
    // where a case sets them.
    for (const Case& c : cases) {
        OlderFile f = sample(c.kestri, c.version);
        f.modelVersion = c.modelVersion;
        f.extraBytes = c.extra;
        const auto r = open(f);
        EXPECT_FALSE(r.ok) << c.version;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(r.text, c.text);
        }
        if (c.key) {
            EXPECT_EQ(r.messageKey, c.key);
        }
        unchanged(c.modelVersion);
    }
    // Damage deep in the file: a record number beyond the database, a group list of 65.
    OlderFile f = sample(true, 1244);
    f.contacts[0].id = 200001;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    f = sample(false, 1243);
    f.gcalls[0].members.assign(65, 1);
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    unchanged("deep damage");
    // A payload length beyond the file.
    QByteArray bytes = fixtures::ComposeOlderContainer(sample(false, 1243));
    // Only byte 5 changes, so the rest of the container stays as the writer made it.
    bytes[5] = static_cast<char>(bytes[5] + 1);
    EXPECT_EQ(openBytes(bytes).messageKey, rdt::TextFileError);
    unchanged("length");
}

TEST_F(OlderOpen, EveryImportStartsFromFreshRecords)
{
    // File A carries what B lacks: a quick call, a hot key, a DTMF code, a channel, an
    // encode name, a 7-byte self ID. B alone and B after A give the same codeplug.
    for (bool kestri : {true, false}) {
        OlderFile a = sample(kestri, kestri ? 1244 : 1243);
        a.quickKind[2] = 1;
        a.quickCallId[2] = 99;
        a.hotKeys.push_back({0, 4, 4, 2, 7});
        a.dtmfCodes = {{2, "123"}};
        a.startTones = "777";
        OlderFile::Channel extra;
        extra.index = 40;
        extra.name = "Only in A";
        a.channels.push_back(extra);
        OlderFile b = sample(kestri, 1233);
        b.infoCodes = {{16, 1, "5", "Other"}};
        b.encodes = {{2, 70, "1", ""}};
        b.quickKind[1] = 0;
        b.hotKeys.clear();
        b.dtmfCodes.clear();
        b.startTones.clear();

        // B is first opened into a newly created workspace and its codeplug saved. The test
        // workspace then opens A and B in turn, and its codeplug must match the saved one.
        auto fresh = Workspace::create();
        ASSERT_TRUE(rdt::NewFileData(*fresh));
        std::swap(ws, fresh);
        ASSERT_TRUE(open(b).ok);
        const auto alone = std::make_unique<Codeplug>(ws->cur);
        std::swap(ws, fresh);
        ASSERT_TRUE(open(a).ok);
        ASSERT_TRUE(open(b).ok);
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *alone)) << kestri;
        // Channel 40, present only in A, must be unused after B.
        EXPECT_EQ(ws->cur.ChannelDadas[40].Valid, 0);
    }
}

} // namespace
