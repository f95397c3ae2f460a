// Sibling files of the V1000 line (SORVAN, VELTA): identity checks, the stream layout of
// each composed version (tests/support/V1000Writer.h), the tree it gives, and the open
// through the ordinary File > Open path.
#include "importers/core/SiblingImport.h"
#include "importers/sorvan/V1000Line.h"
#include "model/Snapshot.h"
#include "storage/RdtFile.h"
#include "tests/support/TempWorkspace.h"
#include "tests/support/V1000Writer.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;
using fixtures::V1000File;

namespace {

// Picks the profile that both parse and DataToStandard need for the line.
const refline::Profile& profileOf(bool sorvan) { return sorvan ? v1000::Sorvan() : v1000::Velta(); }

// Builds one file that touches every block, so each version's layout is walked end to end. Fields
// added in later versions are only written when the version has them; the AM entry below is the
// only version check made here.
V1000File sample(bool sorvan, int version)
{
    V1000File f;
    f.sorvan = sorvan;
    f.version = version;
    f.band = 5;
    f.infoCodes = {{3, 2, "123", "Three"}, {16, 1, "9", "Last"}};
    f.encodes = {{1, 70, std::string(40, '7'), "Forty"}};
    f.tone2 = {{1, 0x0C91, 8000}};
    // Key functions hold i + 1, so the tree and codeplug checks can tell each side key position
    // apart: PF1 long press is 11.
    for (int i = 0; i < 20; ++i) f.keyFunc[i] = static_cast<std::uint8_t>(i + 1);
    f.ext1 = 0x81;
    f.ext2 = 0xA3;
    f.vfoScan0 = 43000000;
    f.startChar = std::string(14, 'S');
    f.autoRepFreq0 = 14412500;
    f.bkpic = 9;
    f.aliasName = "AB";
    f.quickKind[1] = 2;
    f.quickCallId[1] = 77;
    f.statuses = {{0, "Status"}};
    f.hotKeys = {{5, 2, 3, 2, 0x0105}};
    V1000File::Channel c;
    c.name = "Repeater";
    // 0xFFFF shows up as Call_ID 65535 in the tree.
    c.callId = 0xFFFF;
    c.digiAprsUpDate = 2;
    c.setTdma = 1;
    f.channels.push_back(c);
    // The second channel copies the first and then changes the index, frequency, call ID and name.
    // 4001 is the highest index that parses, since 4002 is refused below.
    c.index = 4001;
    c.rx = 14550000;
    c.callId = 2;
    // The name fills all 16 bytes with no zero byte after it.
    c.name = std::string(16, 'N');
    f.channels.push_back(c);
    // 0x002710 is 10000, the person code the tree and the codeplug expect.
    f.persons.push_back({0, 0x002710, "Me"});
    // Channel 0 appears twice in this zone, and the open keeps it once, giving a count of 2.
    f.zones.push_back({2, {0, 4001, 0}, "Zone A"});
    // The first member's 0x0102 (258) becomes CH_Index, and its 3 becomes Zone_Index.
    f.scans.push_back({1, "Scan", {{3, 0x0102}, {0, 4001}}});
    // A 16-character call ID that the tree shows as 14 characters, plus an entry with an empty ID
    // that still keeps its name.
    f.cbs.push_back({0, std::string(16, '5'), "Book"});
    f.cbs.push_back({1, "", "Empty"});
    // Records 1 to 3 land at contact slots 0 to 2, so TG3 ends up in Contacts[2].
    for (std::uint32_t i = 1; i <= 3; ++i) f.talkGroups.push_back({i, 9000 + i, 1, 0, "TG" + std::to_string(i), "", "", "", "", ""});
    f.contacts.push_back({1, 2300001, 0, 0, "Alice", "Town", "AB1CD", "Prov", "Land", "Note"});
    f.contacts.push_back({7, 2300007, 0, 1, "Bob", "", "", "", "", ""});
    // Friend 6 marks the record-7 contact (Bob), which is stored at slot 6.
    f.friends = {6};
    f.messages = {{0, "Hello"}};
    f.fm = {{0, 10800}};
    f.gcalls.push_back({0, "Group list", {0, 2}});
    f.emgCodes = {{4, {1, 2}}};
    f.autoRepOffsets = {{0, 600000}, {3, 60000}};
    f.wanders.push_back({0, 43850000, 43850000, 1, 0, "Roam"});
    f.romas.push_back({0, "RZ", {0, 255}});
    f.toneS0Freq = 0x03E8;
    f.toneS0Time = 0x0064;
    f.gpsText = "GPS";
    f.aprsDcs = 0x1234;
    // AM entries exist only in SORVAN above V1027, and the stored value changes by a factor of
    // 10,000 across V1031.
    if (sorvan && version > 1027) f.am = {{3, version > 1031 ? 53000000u : 5300u, "AM three"}};
    return f;
}

// Parse output is kept together so the tree can refer to the set that filled it.
struct Parsed {
    refline::FamilySet set;
    refline::ParseResult result;
    StandardTree tree;
};

std::unique_ptr<Parsed> parse(const V1000File& f)
{
    auto p = std::make_unique<Parsed>();
    const auto payload = fixtures::ComposeV1000Payload(f);
    // The tree is built only when the stream parsed, so a failed parse leaves the tree empty.
    p->result = refline::Get_FileData_Ver(profileOf(f.sorvan), payload, f.version, {}, p->set);
    if (p->result.ok) refline::DataToStandard(profileOf(f.sorvan), p->set, p->tree);
    return p;
}

// Payload byte count, used to measure how much each field or version step adds.
std::size_t size(const V1000File& f) { return fixtures::ComposeV1000Payload(f).size(); }

// Only the versions composed and opened here; the acceptance check in ModelAndVersionChecks covers
// a wider range.
const std::vector<int> SorvanVersions{1000, 1002, 1003, 1004, 1005, 1010, 1011, 1013, 1014, 1028,
                                      1029, 1034, 1035, 1039, 1040, 1041, 1042};
const std::vector<int> VeltaVersions{1000, 1024, 1025, 1027, 1028};

// ---------------------------------------------------------------- identity

TEST(V1000Line, ModelAndVersionChecks)
{
    const auto& S = v1000::Sorvan();
    const auto& V = v1000::Velta();
    struct {
        const refline::Profile* p;
        const char* model;
        const char* version;
        int result;
    } models[] = {{&S, "SORVAN", "V110", 0}, {&S, "SORVAN\0\0", "V102", 0}, {&S, "SORVAN", "V103", 2},
                  {&S, "sorvan", "V100", 1}, {&V, "VELTA", "V101", 0},      {&V, "VELTA", "V110", 2},
                  {&V, "SORVAN", "V100", 1}};
    // Case matters: "sorvan" and a model from the other line both give 1, while "V103" gives 2
    // where V102 and V110 give 0.
    for (const auto& m : models)
        EXPECT_EQ(refline::IsFileData_Model(*m.p, QString::fromLatin1(m.model), QString::fromLatin1(m.version)), m.result)
            << m.model << m.version;

    struct {
        const refline::Profile* p;
        const char* version;
        int result;
    } versions[] = {{&S, "V1000", 0}, {&S, "V1006", 0}, {&S, "V1007", 3}, {&S, "V1008", 0}, {&S, "V1039", 0},
                    {&S, "V1042", 0}, {&S, "V1043", 3}, {&S, "V0999", 3}, {&V, "V1028", 0}, {&V, "V1029", 3},
                    {&V, "V1007", 3}, {&V, "V10A0", 1}, {&S, "X1000", 1}};
    // A well-formed version outside the accepted set gives 3 (V1007 lies between two accepted
    // ones), while malformed text such as V10A0 or X1000 gives 1.
    for (const auto& v : versions) EXPECT_EQ(refline::IsFileData_Ver(*v.p, v.version), v.result) << v.version;

    // The refusal names the newest version the profile accepts next to the version in the file.
    EXPECT_EQ(refline::VersionRefusalText(S, "V1043"),
              QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1042\r\nOpen FileVersion:V1043"));
    EXPECT_EQ(refline::VersionRefusalText(V, "V1029"),
              QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1028\r\nOpen FileVersion:V1029"));
}

TEST(V1000Line, BandTextsAndSideKeyNames)
{
    for (const auto* p : {&v1000::Sorvan(), &v1000::Velta()}) {
        const QString t10 = refline::GetFamilyBandStr(*p, 10);
        // Both profiles share these texts; index 16 and negative indices give an empty string.
        EXPECT_EQ(t10.size(), 81);
        EXPECT_EQ(t10, QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}"));
        EXPECT_EQ(refline::GetFamilyBandStr(*p, 15), QStringLiteral("UHF{430 - 440 MHz} MHF{222 - 225 MHz} VHF{144 - 148 MHz}"));
        EXPECT_EQ(refline::GetFamilyBandStr(*p, 16), QString());
        EXPECT_EQ(refline::GetFamilyBandStr(*p, -1), QString());
    }
    // Indices 0 to 9 name short presses and 10 to 19 long presses; 20 is past the end.
    EXPECT_EQ(v1000::GetSideKeyName(0), QStringLiteral("PF1_S"));
    EXPECT_EQ(v1000::GetSideKeyName(9), QStringLiteral("PD_S"));
    EXPECT_EQ(v1000::GetSideKeyName(10), QStringLiteral("PF1_L"));
    EXPECT_EQ(v1000::GetSideKeyName(19), QStringLiteral("PD_L"));
    EXPECT_EQ(v1000::GetSideKeyName(20), QString());
}

// ---------------------------------------------------------------- stream layout

TEST(V1000Line, EachComposedVersionParsesToItsEnd)
{
    for (bool sorvan : {true, false})
        for (int v : sorvan ? SorvanVersions : VeltaVersions) {
            V1000File f = sample(sorvan, v);
            const auto p = parse(f);
            EXPECT_TRUE(p->result.ok) << sorvan << v << " " << p->result.error;
            // One trailing byte must fail, so a parse that stops early is caught.
            f.extraBytes = 1;
            EXPECT_FALSE(parse(f)->result.ok) << sorvan << v;
            f.extraBytes = 0;
            auto shorter = fixtures::ComposeV1000Payload(f);
            shorter.pop_back();
            refline::FamilySet set;
            // One byte short must also fail, so no block may be read past the end.
            EXPECT_FALSE(refline::Get_FileData_Ver(profileOf(sorvan), shorter, v, {}, set).ok) << sorvan << v;
        }
}

TEST(V1000Line, SizesTheLayoutFixes)
{
    // A channel entry without its name: 59 bytes up to V1002, 71 in VELTA above V1024,
    // 76 in SORVAN above V1041. The removed channel's name is 16 bytes (no 0 byte).
    struct {
        bool sorvan;
        int version;
        std::size_t entry;
    } channels[] = {{true, 1000, 59}, {true, 1002, 59}, {false, 1002, 59}, {false, 1025, 71}, {false, 1028, 71},
                    {true, 1042, 76}};
    for (const auto& c : channels) {
        V1000File a = sample(c.sorvan, c.version), b = a;
        b.channels.pop_back();
        // For V1000 that is 59 + 16 = 75 bytes.
        EXPECT_EQ(size(a) - size(b), c.entry + 16) << c.sorvan << c.version;
    }
    for (bool sorvan : {true, false}) {
        // AES keys: none up to V1004, 8,670 bytes from V1005, 16,830 above V1010 (with
        // the four extended-settings bytes that also start above V1010).
        EXPECT_EQ(size(sample(sorvan, 1005)) - size(sample(sorvan, 1004)), 8670u);
        // That comes to 8,164 bytes.
        EXPECT_EQ(size(sample(sorvan, 1011)) - size(sample(sorvan, 1010)), 16830u - 8670u + 4u);
    }
    // SORVAN V1041: the 16-entry table (192), a byte per used zone (1), per channel (2)
    // and in the extended settings (1).
    EXPECT_EQ(size(sample(true, 1041)) - size(sample(true, 1040)), 192u + 1u + 2u + 1u);
    // The contact length takes 4 bytes above V1034 (and the APRS bytes above V1035).
    EXPECT_EQ(size(sample(true, 1035)) - size(sample(true, 1034)), 1u);
    // The 5-tone option byte: above V1028, in SORVAN only.
    EXPECT_EQ(size(sample(true, 1029)) - size(sample(true, 1028)), 1u);
}

TEST(V1000Line, DamagedFieldsEndTheParse)
{
    struct Case {
        const char* what;
        void (*damage)(V1000File&);
    } cases[] = {
        {"Dec_DCS FF FF", [](V1000File& f) { f.channels[0].decDcs = 0xFFFF; }},
        {"AprsDcs 00 80", [](V1000File& f) { f.aprsDcs = 0x8000; }},
        {"channel 4002", [](V1000File& f) { f.channels[0].index = 4002; }},
        {"information code 17", [](V1000File& f) { f.infoCodes[0].number = 17; }},
        {"information code 0", [](V1000File& f) { f.infoCodes[0].number = 0; }},
        {"status 32", [](V1000File& f) { f.statuses[0].first = 32; }},
        {"hot key 24", [](V1000File& f) { f.hotKeys[0].index = 24; }},
        {"zone of 251", [](V1000File& f) { f.zones[0].members.assign(251, 0); }},
        {"scan list of 51", [](V1000File& f) { f.scans[0].members.assign(51, {0, 0}); }},
        {"book entry 128", [](V1000File& f) { f.cbs[0].index = 128; }},
        {"AM channel 101", [](V1000File& f) { f.am = {{101, 1, ""}}; }},
        {"record 500,001", [](V1000File& f) { f.contacts[0].id = 500001; }},
        {"friend 500,000", [](V1000File& f) { f.friends = {500000}; }},
        {"blob past the end", [](V1000File& f) { f.contactBlobLength = 1 << 24; }},
    };
    // Each damage is applied to a fresh V1042 SORVAN sample, so only one field is wrong at a time.
    for (const Case& c : cases) {
        V1000File f = sample(true, 1042);
        c.damage(f);
        EXPECT_FALSE(parse(f)->result.ok) << c.what;
    }
    // Record limits differ by line: VELTA allows 300,000 but not 300,001, while SORVAN refuses
    // 500,001.
    V1000File f = sample(false, 1028);
    f.contacts[0].id = 300001;
    EXPECT_FALSE(parse(f)->result.ok);
    f.contacts[0].id = 300000;
    EXPECT_TRUE(parse(f)->result.ok);
}

// ---------------------------------------------------------------- tree

TEST(V1000Line, TreeShapeAndValues)
{
    for (bool sorvan : {true, false}) {
        const auto p = parse(sample(sorvan, sorvan ? 1042 : 1028));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const StandardTree& t = p->tree;
        // A parent of -1 searches the top level of the tree.
        auto val = [&](std::int32_t parent, const char* key) { return std::string(t.value(t.findChild(parent, key))); };
        // Steps through n siblings from the first child; a negative result would mean the list ran
        // out.
        auto nth = [&](std::int32_t parent, int n) {
            std::int32_t c = t.node(parent).firstChild;
            while (n-- > 0) c = t.node(c).next;
            return c;
        };
        int top = 0;
        // Counts the top-level nodes by following next from node 0 until it is negative.
        for (std::int32_t n = 0; n >= 0; n = t.node(n).next) ++top;
        EXPECT_EQ(top, 27);
        EXPECT_EQ(val(-1, "Band"), "UHF{440 - 480 MHz} VHF{144 - 146 MHz}");

        const auto opt = t.findChild(-1, "Option");
        EXPECT_EQ(t.childCount(opt), 147);
        EXPECT_EQ(t.name(nth(opt, 12)), "MicLevel");
        // The 20 side keys take Option children 13 to 32, so RMV1 follows at 33.
        EXPECT_EQ(t.name(nth(opt, 13)), "PF1_S");
        EXPECT_EQ(t.name(nth(opt, 23)), "PF1_L");
        // PF1_L reads keyFunc[10], which holds 11.
        EXPECT_EQ(std::string(t.value(nth(opt, 23))), "11");
        EXPECT_EQ(t.name(nth(opt, 33)), "RMV1");
        EXPECT_EQ(val(opt, "ForcedLock"), "1");
        EXPECT_EQ(val(opt, "CallSignRedDis"), "0");
        EXPECT_EQ(val(opt, "WorkBackPic"), "1");
        EXPECT_EQ(val(opt, "TxLastCallDis"), "1");
        EXPECT_EQ(val(opt, "SmsFormat"), "1");
        EXPECT_EQ(val(opt, "KeyVoiceSet"), "10");
        EXPECT_EQ(val(opt, "VfoScanFreq0"), "430");
        // 14412500 shows as 144.125 and 43000000 as 430, both divided by 100,000.
        EXPECT_EQ(val(opt, "AutoRepFreq0"), "144.125");
        EXPECT_EQ(val(opt, "Start_Char"), std::string(14, 'S'));
        EXPECT_EQ(val(opt, "bkpic"), "9");

        const auto five = t.findChild(-1, "5Tone");
        // InfoCode entries appear in number order after the 16 settings, so child 18 is number 3.
        const auto info3 = nth(five, 16 + 2);   // 16 settings, then "InfoCode" 1, 2, 3
        EXPECT_EQ(std::string(t.value(info3)), "3");
        EXPECT_EQ(val(info3, "Tones"), "123");
        // InfoCode 2 is not in the file, so its show text stays empty.
        EXPECT_EQ(val(nth(five, 16 + 1), "ToneShow"), "");
        const auto info1 = t.findChild(five, "Info");
        EXPECT_EQ(val(info1, "Tones"), std::string(40, '7'));
        EXPECT_EQ(val(info1, "ToneShow"), "Forty");
        EXPECT_EQ(val(t.findChild(-1, "2Tone"), "Decode_FirstTone"), "0");
        // 0x0C91 is 3217, and the tree shows a tenth of it.
        EXPECT_EQ(val(t.findChild(t.findChild(-1, "2Tone"), "Inf"), "FirstTone"), "321.7");

        const auto one = t.findChild(-1, "OneKey");
        // 4 settings, then 32 quick calls, then 24 hot keys starting at child 36.
        EXPECT_EQ(t.childCount(one), 4 + 32 + 24);
        auto hot = [&](int i) { return nth(one, 36 + i); };
        EXPECT_EQ(val(hot(0), "Kind"), "1");
        EXPECT_EQ(val(hot(0), "MenuType"), "1");
        EXPECT_EQ(val(hot(0), "CallAttr"), "1");
        EXPECT_EQ(val(hot(0), "CallList"), "0");
        EXPECT_EQ(val(hot(12), "MenuType"), "13");
        EXPECT_EQ(val(hot(13), "MenuType"), "1");
        EXPECT_EQ(val(hot(23), "MenuType"), "11");
        // Hot key 5 holds 0x0105, which is 261.
        EXPECT_EQ(val(hot(5), "CallList"), "261");
        // quickCallId[1] appears on the second quick call.
        EXPECT_EQ(val(nth(one, 1), "Call_ID"), "77");

        const auto ch = t.findChild(-1, "Channel");
        const auto ch0 = t.node(ch).firstChild;
        EXPECT_EQ(t.childCount(ch0), 50);
        EXPECT_EQ(val(ch0, "Call_ID"), "65535");
        EXPECT_EQ(val(ch0, "DigiAprsUpDate"), "1");
        EXPECT_EQ(val(ch0, "set_tdma_item_en"), "1");
        // The second channel's 14550000 shows as 145.5 in the codeplug, the same division by
        // 100,000.
        EXPECT_EQ(val(ch0, "RX_Fre"), "438.5");
        EXPECT_EQ(val(t.node(ch0).next, "Name"), std::string(16, 'N'));
        EXPECT_EQ(val(t.node(t.findChild(-1, "Person")).firstChild, "Code"), "10000");
        EXPECT_EQ(val(t.node(t.findChild(-1, "Person")).firstChild, "CC"), "0");

        const auto chs = t.findChild(t.node(t.findChild(-1, "Scans")).firstChild, "CHs");
        EXPECT_EQ(t.name(nth(chs, 0)), "CH_Index");
        EXPECT_EQ(std::string(t.value(nth(chs, 0))), "258");
        EXPECT_EQ(t.name(nth(chs, 1)), "Zone_Index");
        EXPECT_EQ(std::string(t.value(nth(chs, 1))), "3");
        const auto cb = t.node(t.findChild(-1, "CBs")).firstChild;
        EXPECT_EQ(val(cb, "CallID"), std::string(14, '5'));
        EXPECT_EQ(val(t.node(cb).next, "CBName"), "Empty");

        const auto tip = t.node(t.findChild(-1, "Opt_ToneTip")).firstChild;
        // 0x03E8 and 0x0064 show as 1000 and 100.
        EXPECT_EQ(t.name(tip), "S");
        EXPECT_EQ(val(tip, "Freq"), "1000");
        EXPECT_EQ(val(tip, "Time"), "100");
        const auto aprs = t.findChild(-1, "APRS");
        EXPECT_EQ(t.childCount(aprs), 51);
        // 0x1234 is 4660.
        EXPECT_EQ(val(aprs, "AprsDcs"), "4660");
        EXPECT_EQ(t.childCount(t.findChild(-1, "EMG_Codes")), 32);
        // Slot 0 was never set and shows 65535; slot 4 carries the file's second code.
        EXPECT_EQ(val(nth(t.findChild(-1, "EMG_Codes"), 0), "Code_N"), "65535");
        EXPECT_EQ(val(nth(t.findChild(-1, "EMG_Codes"), 4), "Code_E"), "2");
        // 600000 shows as 6.
        EXPECT_EQ(val(t.findChild(-1, "AutoRepFreqs"), "0"), "6");
        // 10800 shows as 108.
        EXPECT_EQ(val(t.node(t.findChild(-1, "FMDadas")).firstChild, "RxFre"), "108");
        const auto rx = t.findChild(-1, "RX_Contacts");
        EXPECT_EQ(t.childCount(rx), 2);
        // The second record, Bob, is the one friend 6 marks.
        EXPECT_EQ(val(t.node(t.node(rx).firstChild).next, "MyFriend"), "1");
    }
}

// ---------------------------------------------------------------- open

class V1000Open : public fixtures::TempWorkspaceTest {
protected:
    // Writes the composed container to disk and opens it the way a user open does, so the
    // workspace's current data and path are what get checked.
    rdt::FileResult open(const V1000File& f)
    {
        const QString path = dir.path() + QStringLiteral("/v1000.rdt");
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(fixtures::ComposeV1000Container(f));
        out.close();
        return rdt::OpenDataFile(*ws, path, false);
    }
};

TEST_F(V1000Open, EachVersionRoundTripsIntoTheCodeplug)
{
    for (bool sorvan : {true, false})
        for (int v : sorvan ? SorvanVersions : VeltaVersions) {
            // KeyFunc positions are preset to 100 before each open, so positions the import leaves
            // alone can be told from ones it writes.
            const int band = ws->band.BandMode;
            for (int i = 0; i < 10; ++i) ws->cur.RadioSettings.Option.KeyFunc[i] = 100;
            GetCurAllData(*ws);
            const auto r = open(sample(sorvan, v));
            ASSERT_TRUE(r.ok) << sorvan << v << " " << r.text.toStdString() << r.detail.toStdString();
            EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk);
            EXPECT_EQ(r.warningKey, 0);
            EXPECT_EQ(ws->band.BandMode, band);   // the head's band index changes nothing
            const Codeplug& c = ws->cur;
            EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("Repeater"));
            EXPECT_DOUBLE_EQ(c.ChannelDadas[0].RX_Fre, 438.5);
            EXPECT_DOUBLE_EQ(c.ChannelDadas[4001].RX_Fre, 145.5);
            EXPECT_EQ(c.Persons[0].Code, 10000);
            EXPECT_EQ(c.Zones[2].CH_Count, 2);   // the repeated member is removed
            EXPECT_EQ(c.Scans[1].CHs.CH_Index[0], 258);
            // Talk group record 3 lands in slot 2.
            EXPECT_EQ(c.Contacts[2].Name.str(), QStringLiteral("TG3"));
            EXPECT_EQ(c.RX_Contacts[0].City.str(), QStringLiteral("Town"));
            EXPECT_EQ(c.RX_Contacts[6].MyFriend, 1);
            EXPECT_EQ(c.GCall_List[0].G_Call[1], 2);
            EXPECT_EQ(c.RomaZones[0].Name.str(), QStringLiteral("RZ"));
            EXPECT_EQ(c.GpsExampleText.str(), QStringLiteral("GPS"));
            EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[5].CallList, 261);
            // PF1-PF3 short and long presses land in key positions 0-2 and 5-7; the
            // positions this radio has for its own keys keep their values.
            const Byte* k = c.RadioSettings.Option.KeyFunc;
            // Short presses PF1 to PF3 give 1, 2, 3 and long presses give 11, 12, 13 (keyFunc 10
            // to 12); slots 3, 4, 8 and 9 keep the preset 100.
            const int expected[10] = {1, 2, 3, 100, 100, 11, 12, 13, 100, 100};
            for (int i = 0; i < 10; ++i) EXPECT_EQ(k[i], expected[i]) << sorvan << v << " key " << i;
        }
}

TEST_F(V1000Open, TalkGroupsAsAnEntryList)
{
    V1000File f = sample(false, 1024);
    // Edition 0 stores talk groups as entries that carry their record number, so 10000 goes to the
    // last slot and the slots between stay invalid.
    f.edition = 0;
    f.talkGroups = {{1, 11, 1, 0, "First", "", "", "", "", ""}, {10000, 99, 2, 0, "Last", "", "", "", "", ""}};
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->cur.Contacts[0].Code, 11);
    EXPECT_EQ(ws->cur.Contacts[9999].Call_Type, 2);
    EXPECT_EQ(ws->cur.Contacts[1].Valid, 0);
}

TEST_F(V1000Open, RefusalsLeaveEverythingAsItWas)
{
    ws->cur.ChannelDadas[5].Valid = 1;   // an unsaved edit
    // The copies are taken before any refused open, so each case can be compared with the state
    // before it, unsaved edit included.
    const auto cur = std::make_unique<Codeplug>(ws->cur);
    const auto pre = std::make_unique<Codeplug>(ws->pre);
    const QString path = ws->CurFilePath;
    auto unchanged = [&] {
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur));
        EXPECT_FALSE(IsCurDataChanged(ws->pre, *pre));
        EXPECT_EQ(ws->CurFilePath, path);
    };
    struct Case {
        bool sorvan;
        int version;
        const char* modelVersion;
        int extra;
        QString text;
        int key;
    } cases[] = {
        {true, 1007, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1042\r\nOpen FileVersion:V1007"), 0},
        {true, 1043, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1042\r\nOpen FileVersion:V1043"), 0},
        {false, 1029, "V100", 0, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1028\r\nOpen FileVersion:V1029"), 0},
        {false, 1028, "V110", 0, QString(), rdt::TextFileError},
        {true, 1042, "V100", 1, QStringLiteral("Get_FileData_Ver_Error"), 0},
        {false, 1024, "V100", 1, QStringLiteral("Get_FileData_Ver_Error"), 0},
    };
    // Each case refuses at a different stage: the version check, the model version (which has a
    // message key but no text), or the stream parse when there is a trailing byte.
    for (const Case& c : cases) {
        V1000File f = sample(c.sorvan, c.version);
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
        unchanged();
    }
    V1000File f = sample(true, 1042);
    f.contacts[0].id = 500001;
    // A record past the line's limit refuses the whole open rather than dropping the record.
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    f = sample(false, 1028);
    f.contacts[0].id = 300001;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    unchanged();
}

TEST_F(V1000Open, ContactsLeftOutAreAlwaysReported)
{
    // SORVAN imports indices up to 199,999. A record beyond is reported also when a
    // lower record follows it in the stream.
    V1000File f = sample(true, 1042);
    // Record 200,001 comes first and 200,000 follows, so the warning must survive a later record
    // that does fit.
    f.contacts.push_back({200001, 5, 0, 0, "Beyond", "", "", "", "", ""});
    f.contacts.push_back({200000, 6, 0, 0, "Last in", "", "", "", "", ""});
    auto r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, TextContactsLeftOut);
    // Record 200,000 lands in the last slot, 199,999.
    EXPECT_EQ(ws->cur.RX_Contacts[199999].Name.str(), QStringLiteral("Last in"));
    EXPECT_EQ(ws->cur.RX_Contacts[200000].Valid, 0);

    f = sample(true, 1034);
    // At V1034 the same last record fits, so no warning is given.
    f.contacts.push_back({200000, 6, 0, 0, "Last in", "", "", "", "", ""});
    r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, 0);

    // VELTA imports all 300,000.
    f = sample(false, 1028);
    f.contacts.push_back({300000, 6, 0, 0, "Very last", "", "", "", "", ""});
    r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, 0);
    EXPECT_EQ(ws->cur.RX_Contacts[299999].Name.str(), QStringLiteral("Very last"));
}

TEST_F(V1000Open, AnImportAfterAnotherGivesWhatItGivesAlone)
{
    // File A fills what B lacks: information codes, encode names, a quick call with its
    // ID, hot keys, DTMF codes.
    V1000File a = sample(true, 1042);
    // These fields are set only in A, so any that survive into B's import would make the result
    // differ.
    a.quickKind[2] = 1;
    a.quickCallId[2] = 99;
    a.hotKeys.push_back({0, 4, 4, 2, 7});
    a.dtmfCodes = {{2, "123"}};
    V1000File b = sample(true, 1042);
    b.infoCodes = {{16, 1, "5", "Other"}};
    b.encodes = {{2, 70, "1", ""}};
    b.quickKind[1] = 0;
    b.hotKeys.clear();

    ASSERT_TRUE(open(b).ok);
    const auto alone = std::make_unique<Codeplug>(ws->cur);
    ASSERT_TRUE(open(a).ok);
    // Opening B after A must clear everything A set that B does not have.
    ASSERT_TRUE(open(b).ok);
    EXPECT_FALSE(IsCurDataChanged(ws->cur, *alone));
    // Hot key 0 reads Kind 1 even though B has no hot keys, as in the tree test where only hot key
    // 5 is set.
    EXPECT_EQ(ws->cur.RadioSettings.OneKey.OneKeys[0].Kind, 1);
}

} // namespace
