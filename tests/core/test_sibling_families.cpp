// The sibling families MERLON, PALMRX and PALMRXEZ: files composed byte by byte at the
// edges of their version gates (tests/support/MerlonkaWriter.h), parsed, turned into the
// standard tree and opened through File > Open.
#include "importers/core/RefLine.h"
#include "importers/core/SiblingImport.h"
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "tests/support/SiblingTest.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;
using fixtures::MerlonkaFile;
using fixtures::SiblingFamily;

namespace {

const char* nameOf(SiblingFamily f)
{
    // The order of these names must follow SiblingFamily, because the enum value is used directly
    // as the index.
    static const char* const names[] = {"MERLONKA", "MERLON", "PALMRX", "PALMRXEZ"};
    return names[static_cast<int>(f)];
}

// The three families under test here. MERLONKA is not among them.
constexpr SiblingFamily Families[] = {SiblingFamily::Merlon, SiblingFamily::Palmrx, SiblingFamily::PalmrxEz};

// The versions at the edges of the families' gates.
std::vector<int> gateEdges(SiblingFamily f)
{
    // These versions are shared by all three families. MERLON adds 1290 to 1292, and the others
    // add 1268. The order does not matter, since each version is tested on its own.
    std::vector<int> v{1231, 1252, 1253, 1260, 1261, 1270, 1271, 1273, 1274};
    if (f == SiblingFamily::Merlon) v.insert(v.end(), {1290, 1291, 1292});
    else v.push_back(1268);
    return v;
}

MerlonkaFile sample(SiblingFamily family, int version)
{
    // SiblingFile supplies the family's head and version, and the fields below fill every kind of
    // list with at least one entry.
    MerlonkaFile f = fixtures::SiblingFile(family, version);
    f.band = 3;
    f.lockBits = 0x89;
    f.callBits = 0xFE;
    // 43012500 units are read back as 430.125 MHz, which is 0.00001 MHz per unit.
    f.vfoScan0 = 43012500;   // 94 51 90 02
    f.startChar = "Hello";
    MerlonkaFile::Channel c;
    c.index = 0;
    c.name = "Repeater";   // RX 10 19 9D 02
    c.callId = 40000;
    f.channels.push_back(c);
    // The same Channel object is reused for the second channel, so it also carries callId 40000.
    // Only its index, name and receive frequency change, giving 145.5 MHz at index 4001.
    c.index = 4001;
    c.name = "VFO B";
    c.rx = 14550000;
    f.channels.push_back(c);
    f.persons.push_back({0, 1234567, "Me"});
    // Zone index 7 holds channels 0 and 4001, and zone index 3 holds only 4001. The tree lists
    // zone 3 first.
    f.zones.push_back({7, {0, 4001}, "Zone A"});
    f.zones.push_back({3, {4001}, "Zone B"});
    f.scans.push_back({1, "Scan", {{7, 0}, {3, 4001}}});
    // CB entry 5 is given a number of -1 and the call ID "0123". That ID must survive a save and
    // reopen as text.
    f.cbs.push_back({5, -1, "0123", "Home"});
    f.tone2.push_back({1, 0x0C91, 0, "Two"});   // 91 0C
    // 0x2265 is 8805, which reads back as 88.05 MHz.
    f.fms.push_back({0, 1, 0x2265});             // 65 22
    for (std::uint32_t i = 1; i <= 3; ++i) f.talkGroups.push_back({i, 9000 + i, 1, 0, "TG" + std::to_string(i), "", "", "", "", ""});
    // Contact ids start at 1: id 5 lands in slot 4 and id 7 in slot 6.
    f.contacts.push_back({5, 9999, 1, 0, "AB", "", "", "", "", ""});
    f.contacts.push_back({7, 2300007, 0, 1, "Bob", "Town", "", "", "", ""});
    // Friends name 0-based slots, so 6 marks the contact with id 7 as a friend.
    f.friends = {6};
    f.gcalls.push_back({0, "Group list", {0, 2}});
    // 60000 units at 0.00001 MHz give the 0.6 MHz offset in slot 3.
    f.autoRepOffsets = {{3, 60000}};   // 60 EA 00
    f.wanders.push_back({0, 43850000, 43850000, 1, 0, "Roam"});
    f.romas.push_back({0, "RZ", {0}});
    f.gpsText = "GPS";
    f.bkpic = 3;
    f.aliasEn = 1;
    return f;
}

std::unique_ptr<fixtures::Parsed> parse(const MerlonkaFile& f, std::vector<std::uint8_t> payload = {})
{
    refline::ParseContext ctx;
    // These are the band limits used for auto-repeater ranges in files old enough to lack them.
    // V1240 files show them as AutoRepFreq0 to AutoRepFreq3.
    ctx.autoRepDefaults = {136, 174, 400, 480};
    // An empty payload lets ParseSibling compose one from `f`. A given payload is parsed as it
    // stands, so a test can cut or extend it.
    return fixtures::ParseSibling(f, std::move(payload), ctx);
}

std::string val(const StandardTree& t, std::int32_t parent, const char* key)
{
    const auto n = t.findChild(parent, key);
    return n < 0 ? std::string("<none>") : std::string(t.value(n));
}

// ---------------------------------------------------------------- checks

TEST(SiblingFamilies, ModelAndVersionChecks)
{
    const auto& m = refline::Merlon();
    // The model checks distinguish three results. The family's own name and version give 0. The
    // same name with V103 gives 2. MERLONKA with V100 gives 1, and so does PALMRXEZ checked
    // against PALMRX.
    EXPECT_EQ(refline::IsFileData_Model(m, QStringLiteral("MERLON"), QStringLiteral("V102")), 0);
    EXPECT_EQ(refline::IsFileData_Model(m, QStringLiteral("MERLON"), QStringLiteral("V103")), 2);
    EXPECT_EQ(refline::IsFileData_Model(m, QStringLiteral("MERLONKA"), QStringLiteral("V100")), 1);
    EXPECT_EQ(refline::IsFileData_Model(refline::Palmrx(), QStringLiteral("PALMRXEZ"), QStringLiteral("V100")), 1);
    // Versions from V1231 to V1292 give 0 for MERLON, and one past either end gives 3. A string
    // whose leading letter is not V gives 1.
    EXPECT_EQ(refline::IsFileData_Ver(m, "V1292"), 0);
    EXPECT_EQ(refline::IsFileData_Ver(m, "V1231"), 0);
    EXPECT_EQ(refline::IsFileData_Ver(m, "V1293"), 3);
    EXPECT_EQ(refline::IsFileData_Ver(m, "V1230"), 3);
    EXPECT_EQ(refline::IsFileData_Ver(m, "X1292"), 1);
    // The refusal text names the newest version the family accepts and the version that was
    // opened.
    EXPECT_EQ(refline::VersionRefusalText(m, "V1293"),
              QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1292\r\nOpen FileVersion:V1293"));
    for (const auto* p : {&refline::Palmrx(), &refline::PalmrxEz()}) {
        EXPECT_EQ(refline::IsFileData_Ver(*p, "V1274"), 0);
        EXPECT_EQ(refline::IsFileData_Ver(*p, "V1275"), 3);
        EXPECT_EQ(refline::VersionRefusalText(*p, "V1275"),
                  QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1274\r\nOpen FileVersion:V1275"));
    }
    // Band index 10 yields the receive and transmit ranges. PALMRX and MERLON differ only in the
    // UHF transmit start.
    EXPECT_EQ(refline::GetFamilyBandStr(refline::Palmrx(), 10),
              QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}"));
    EXPECT_EQ(refline::GetFamilyBandStr(m, 10),
              QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(420 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}"));
    // For PALMRXEZ, both 16 and -1 yield an empty string rather than a failure.
    EXPECT_EQ(refline::GetFamilyBandStr(refline::PalmrxEz(), 16), QString());
    EXPECT_EQ(refline::GetFamilyBandStr(refline::PalmrxEz(), -1), QString());
}

// ---------------------------------------------------------------- stream

TEST(SiblingFamilies, EveryGateEdgeParsesToItsEndAndNotOneByteMore)
{
    for (SiblingFamily fam : Families)
        for (int v : gateEdges(fam)) {
            // Three checks per gate edge: the full file parses, one byte fewer fails, and one
            // extra byte fails. The parser must therefore consume exactly the bytes its version
            // defines.
            MerlonkaFile f = sample(fam, v);
            const auto p = parse(f);
            EXPECT_TRUE(p->result.ok) << nameOf(fam) << " V" << v << " " << p->result.error;
            auto shorter = fixtures::ComposeMerlonkaPayload(f);
            // Only the last payload byte is dropped, so the failure comes from the final block
            // running short.
            shorter.pop_back();
            EXPECT_FALSE(parse(f, shorter)->result.ok) << nameOf(fam) << " V" << v;
            f.extraBytes = 1;
            EXPECT_FALSE(parse(f)->result.ok) << nameOf(fam) << " V" << v;
        }
    // From V1253 an edition byte other than 1 gives the talk groups as an entry list.
    for (SiblingFamily fam : Families) {
        MerlonkaFile f = sample(fam, 1253);
        // At V1253, an edition other than 1 makes the talk groups an entry list. The third group
        // is read back, and slot 3 stays empty because the sample has only three.
        f.edition = 0;
        const auto p = parse(f);
        ASSERT_TRUE(p->result.ok) << nameOf(fam) << " " << p->result.error;
        EXPECT_EQ(p->set.talkGroups[2].Code, 9003);
        EXPECT_EQ(p->set.talkGroups[2].Name.str(), QStringLiteral("TG3"));
        EXPECT_EQ(p->set.talkGroups[3].Valid, 0);
    }
}

TEST(SiblingFamilies, BlockLengthsAtTheGates)
{
    auto compose = [](SiblingFamily fam, int v, fixtures::SiblingMarks* m = nullptr) {
        return fixtures::ComposeMerlonkaPayload(sample(fam, v), m);
    };
    fixtures::SiblingMarks m;
    // MERLON V1260 ends after the talker alias; V1261 adds 8,670 bytes of keys, V1271 16,830.
    const auto m1260 = compose(SiblingFamily::Merlon, 1260, &m);
    // For V1260, the marks show the payload ending exactly at the end of the talker alias.
    EXPECT_EQ(m.aliasEnd, m1260.size());
    EXPECT_EQ(compose(SiblingFamily::Merlon, 1261).size() - m1260.size(), 8670u);
    // V1271 adds 16,830 bytes over V1260 in total. V1261 already adds 8,670 of them, so the step
    // from V1270 to V1271 is 8,160.
    EXPECT_EQ(compose(SiblingFamily::Merlon, 1271).size() - compose(SiblingFamily::Merlon, 1270).size(), 16830u - 8670u);

    // PALMRX carries the keys in every file: a V1231 file without them fails.
    for (SiblingFamily fam : {SiblingFamily::Palmrx, SiblingFamily::PalmrxEz}) {
        const MerlonkaFile f = sample(fam, 1231);
        auto payload = compose(fam, 1231, &m);
        // PALMRX files carry the 8,670 key bytes after the alias even at V1231. Cutting the
        // payload back to the alias end must fail.
        ASSERT_EQ(payload.size() - m.aliasEnd, 8670u);
        ASSERT_TRUE(parse(f, payload)->result.ok);
        payload.resize(m.aliasEnd);
        EXPECT_FALSE(parse(f, payload)->result.ok) << nameOf(fam);
    }

    // The appended optional settings block, and one byte more or less in it.
    struct Case {
        SiblingFamily fam;
        int version;
        std::size_t bytes;
    } cases[] = {{SiblingFamily::Merlon, 1291, 88}, {SiblingFamily::Merlon, 1292, 88},
                 {SiblingFamily::Merlon, 1290, 87}, {SiblingFamily::Merlon, 1257, 40},
                 {SiblingFamily::Merlon, 1240, 0},  {SiblingFamily::Palmrx, 1274, 80},
                 {SiblingFamily::PalmrxEz, 1274, 80}};
    for (const Case& c : cases) {
        compose(c.fam, c.version, &m);
        EXPECT_EQ(m.appendedEnd - m.appendedStart, c.bytes) << nameOf(c.fam) << " V" << c.version;
        for (int delta : {-1, 1}) {
            // An absent block cannot lose a byte, so only the +1 case is tried for it.
            if (c.bytes == 0 && delta < 0) continue;
            MerlonkaFile f = sample(c.fam, c.version);
            // The block is made one byte shorter or longer than its version requires, and the
            // parse must refuse both.
            f.appendedDelta = delta;
            EXPECT_FALSE(parse(f)->result.ok) << nameOf(c.fam) << " V" << c.version << " " << delta;
        }
    }
}

TEST(SiblingFamilies, PackedRecordOfTheByteExample)
{
    MerlonkaFile::Contact c;
    c.id = 5;
    c.code = 9999;
    c.callType = 1;
    c.name = "AB";
    ASSERT_EQ(fixtures::PackMerlonkaContact(c).size(), 13u);   // 0F 27 00 05 00 10 41 21 00 00 00 00 00
    for (SiblingFamily fam : Families) {
        MerlonkaFile f = sample(fam, 1274);
        f.contacts = {c};
        // The friends are cleared so that the file holds only this single 13-byte contact. The
        // blob length is given as 14.
        f.friends.clear();
        f.contactBlobLength = 14;
        const auto p = parse(f);
        ASSERT_TRUE(p->result.ok) << nameOf(fam) << " " << p->result.error;
        ASSERT_EQ(p->set.contacts.size(), 1u);
        // The contact with id 5 is stored under slot 4, and unset text fields such as City come
        // back empty.
        EXPECT_EQ(p->set.contacts[0].first, 4);
        const ContactData& d = p->set.contacts[0].second;
        EXPECT_EQ(d.ID, 5);
        EXPECT_EQ(d.Code, 9999);
        EXPECT_EQ(d.Call_Type, 1);
        EXPECT_EQ(d.Name.str(), QStringLiteral("AB"));
        EXPECT_EQ(d.City.str(), QString());
    }
}

TEST(SiblingFamilies, ValuesOfTheByteExamples)
{
    for (SiblingFamily fam : Families) {
        const auto p = parse(sample(fam, 1274));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const StandardTree& t = p->tree;
        // The 2-tone entry with index 1 gives FirstTone 321.7 from 0x0C91, which is 3217, in
        // tenths.
        const auto tone2 = t.findChild(-1, "2Tone");
        const auto item = t.findChild(tone2, "Inf");
        ASSERT_GE(item, 0);
        EXPECT_EQ(std::string(t.value(item)), "1");
        EXPECT_EQ(val(t, item, "FirstTone"), "321.7");
        EXPECT_EQ(val(t, item, "ToneShow"), "Two");
        const auto opt = t.findChild(-1, "Option");
        EXPECT_EQ(val(t, opt, "VfoScanFreq0"), "430.125");
        // These option flags are the values derived from the sample's lock bits, call bits and
        // background picture.
        for (const char* k : {"ForcedLock", "Knob_Lock", "WorkBackPic"}) EXPECT_EQ(val(t, opt, k), "1") << k;
        for (const char* k : {"CallSignRedDis", "DisUnitSet", "Keyboard_Lock", "SideKey_Lock", "WorkCharDisColour",
                              "TxLastCallDis"})
            EXPECT_EQ(val(t, opt, k), "0") << k;
        EXPECT_EQ(val(t, opt, "SmsFormat"), "1");
        EXPECT_EQ(val(t, opt, "KeyVoiceSet"), "15");
        EXPECT_EQ(val(t, opt, "SctTxTalkAliasEn"), "1");
        const auto ch = t.node(t.findChild(-1, "Channel")).firstChild;
        EXPECT_EQ(val(t, ch, "RX_Fre"), "438.5");
        EXPECT_EQ(val(t, ch, "Call_ID"), "40000");
        const auto fm = t.node(t.findChild(-1, "FMDadas")).firstChild;
        EXPECT_EQ(val(t, fm, "RxFre"), "88.05");
        EXPECT_EQ(val(t, t.findChild(-1, "AutoRepFreqs"), "3"), "0.6");
        // This is the band text for the sample's band index 3.
        EXPECT_EQ(val(t, -1, "Band"), "UHF{430 - 440 MHz} VHF{144 - 146 MHz}");
    }
}

TEST(SiblingFamilies, TreeShapeOfEachFamily)
{
    for (SiblingFamily fam : Families) {
        const bool merlon = fam == SiblingFamily::Merlon;
        const auto p = parse(sample(fam, merlon ? 1292 : 1274));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const StandardTree& t = p->tree;
        const auto opt = t.findChild(-1, "Option");
        // MERLON has one more option (bkpic) and one more channel field than PALMRX. Its channel
        // children end with random_emg rather than rec_only.
        EXPECT_EQ(t.childCount(opt), merlon ? 154 : 153) << nameOf(fam);
        EXPECT_EQ(val(t, opt, "bkpic"), merlon ? "3" : "<none>");
        const auto ch = t.node(t.findChild(-1, "Channel")).firstChild;
        EXPECT_EQ(t.childCount(ch), merlon ? 54 : 53) << nameOf(fam);
        EXPECT_EQ(t.name(t.node(ch).lastChild), merlon ? "random_emg" : "rec_only");
        EXPECT_EQ(val(t, ch, "set_tdma_item_en"), "0");
        EXPECT_EQ(t.childCount(t.findChild(-1, "APRS")), 52);
        EXPECT_EQ(t.childCount(t.findChild(-1, "Zones")), 2);
        // Zones appear in index order, so Zone B (index 3) comes before Zone A (index 7).
        EXPECT_EQ(val(t, t.node(t.findChild(-1, "Zones")).firstChild, "ZoneName"), "Zone B");   // index 3 first
    }
    // A V1240 file: the auto-repeater ranges are this radio's band limits.
    for (SiblingFamily fam : Families) {
        const auto p = parse(sample(fam, 1240));
        ASSERT_TRUE(p->result.ok) << p->result.error;
        const auto opt = p->tree.findChild(-1, "Option");
        // At V1240 the four auto-repeater ranges come from the defaults passed to parse, namely
        // 136, 174, 400 and 480.
        EXPECT_EQ(val(p->tree, opt, "AutoRepFreq0"), "136");
        EXPECT_EQ(val(p->tree, opt, "AutoRepFreq1"), "174");
        EXPECT_EQ(val(p->tree, opt, "AutoRepFreq2"), "400");
        EXPECT_EQ(val(p->tree, opt, "AutoRepFreq3"), "480");
        EXPECT_EQ(val(p->tree, opt, "StartCurChan1"), "250");
    }
}

TEST(SiblingFamilies, TwoByteIntegersRefuseTheTopHalf)
{
    for (SiblingFamily fam : Families) {
        MerlonkaFile f = sample(fam, 1274);
        // 0x7FFF is read as 32767, while 0xFFFF in the same field fails the parse. Two-byte
        // integers therefore accept only 0 to 32767.
        f.alertAnaChan = 0x7FFF;
        const auto p = parse(f);
        ASSERT_TRUE(p->result.ok);
        EXPECT_EQ(val(p->tree, p->tree.findChild(-1, "Alert"), "AnaChan"), "32767");
        f.alertAnaChan = 0xFFFF;
        EXPECT_FALSE(parse(f)->result.ok) << nameOf(fam);
        f = sample(fam, 1274);
        // A zone member of -1 lands in the refused top half as well, so the parse fails.
        f.zones[0].members[0] = -1;   // FF FF
        EXPECT_FALSE(parse(f)->result.ok) << nameOf(fam);
        // The band index of the head is signed.
        f = sample(fam, 1274);
        // The head's band index is read as signed. A band of -1 still parses and gives an empty
        // band text.
        f.band = -1;
        const auto q = parse(f);
        ASSERT_TRUE(q->result.ok);
        EXPECT_EQ(val(q->tree, -1, "Band"), "");
    }
}

TEST(SiblingFamilies, AddressBookNumbers)
{
    for (SiblingFamily fam : Families) {
        MerlonkaFile f = sample(fam, 1274);
        // The three CB entries test different rules. Number 0 gives an empty CallID, a 20-digit ID
        // is cut to 14 characters, and index 127 is the last index accepted.
        f.cbs = {{0, 0, "", "Zero"}, {1, 20, "01234567890123456789", "Long"}, {127, -1, "9", "Last"}};
        const auto p = parse(f);
        ASSERT_TRUE(p->result.ok) << nameOf(fam) << " " << p->result.error;
        const StandardTree& t = p->tree;
        std::int32_t cb = t.node(t.findChild(-1, "CBs")).firstChild;
        EXPECT_EQ(val(t, cb, "Num"), "0");
        EXPECT_EQ(val(t, cb, "CallID"), "");
        EXPECT_EQ(val(t, cb, "CBName"), "Zero");
        cb = t.node(cb).next;
        EXPECT_EQ(val(t, cb, "Num"), "20");
        EXPECT_EQ(val(t, cb, "CallID"), "01234567890123");
        EXPECT_EQ(val(t, cb, "CBName"), "Long");
        cb = t.node(cb).next;
        EXPECT_EQ(std::string(t.value(cb)), "127");
        // Index 128 is past the last accepted CB index, so the whole parse fails.
        f.cbs = {{128, -1, "1", "Out"}};
        EXPECT_FALSE(parse(f)->result.ok);
    }
}

// ---------------------------------------------------------------- File > Open

class SiblingFamilyOpen : public fixtures::SiblingOpen {};

TEST_F(SiblingFamilyOpen, EachGateEdgeImportsIntoTheCodeplug)
{
    for (SiblingFamily fam : Families)
        for (int v : gateEdges(fam)) {
            // Each gate edge is opened as File > Open does. It must succeed without a warning and
            // leave the codeplug marked unchanged.
            const auto r = open(sample(fam, v));
            ASSERT_TRUE(r.ok) << nameOf(fam) << " V" << v << " " << r.text.toStdString() << r.detail.toStdString();
            EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk);
            EXPECT_EQ(r.warningKey, 0);
            EXPECT_FALSE(IsCurDataChanged(*ws));
            const Codeplug& c = ws->cur;
            EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("Repeater"));
            EXPECT_DOUBLE_EQ(c.ChannelDadas[0].RX_Fre, 438.5);
            EXPECT_EQ(c.ChannelDadas[0].Call_ID, 40000);
            // The second channel sits at slot 4001 of ChannelDadas, its index in the file.
            EXPECT_DOUBLE_EQ(c.ChannelDadas[4001].RX_Fre, 145.5);
            EXPECT_EQ(c.Persons[0].Code, 1234567);
            EXPECT_EQ(c.Zones[7].CH_Count, 2);
            EXPECT_EQ(c.Zones[3].ZoneName.str(), QStringLiteral("Zone B"));
            EXPECT_EQ(c.Scans[1].CHs.CH_Index[1], 4001);
            EXPECT_EQ(c.CBs[5].CBName.str(), QStringLiteral("Home"));
            EXPECT_EQ(c.Contacts[2].Code, 9003);
            EXPECT_EQ(c.RX_Contacts[4].Code, 9999);
            EXPECT_EQ(c.RX_Contacts[4].Name.str(), QStringLiteral("AB"));
            // Friend marks are carried only from V1236, and the lock bits only from V1237. Older
            // edges expect 0.
            EXPECT_EQ(c.RX_Contacts[6].MyFriend, v >= 1236 ? 1 : 0);
            EXPECT_EQ(c.GCall_List[0].G_Call[1], 2);
            EXPECT_DOUBLE_EQ(c.AutoRepFreqs[3], 0.6);
            EXPECT_EQ(c.Wander_CHs[0].Valid, 1);
            EXPECT_EQ(c.RadioSettings.Option.Ext_Opt1, v >= 1237 ? 0x89 : 0);
            EXPECT_EQ(c.GpsExampleText.str(), QStringLiteral("GPS"));
        }
}

TEST_F(SiblingFamilyOpen, RefusalsNameTheFamilysNewestVersion)
{
    MerlonkaFile f = sample(SiblingFamily::Merlon, 1293);
    // The refusal names the newest version of the family being opened, V1292 for MERLON and V1274
    // for both PALMRX families.
    EXPECT_EQ(open(f).text, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1292\r\nOpen FileVersion:V1293"));
    f = sample(SiblingFamily::Palmrx, 1275);
    EXPECT_EQ(open(f).text, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1274\r\nOpen FileVersion:V1275"));
    f = sample(SiblingFamily::PalmrxEz, 1275);
    EXPECT_EQ(open(f).text, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1274\r\nOpen FileVersion:V1275"));
    f = sample(SiblingFamily::Merlon, 1292);
    // A model version of V103 is refused with message key 99113, and not with the version text.
    f.modelVersion = "V103";
    const auto r = open(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, 99113);
}

TEST_F(SiblingFamilyOpen, BandModeFromTheHeadOnlyForMerlonAndOnlyAfterSuccess)
{
    // The starting band mode is 0. GetCurAllData is called right after SetBandMode to set it.
    ASSERT_TRUE(SetBandMode(ws->band, 0));
    GetCurAllData(*ws);
    // PALMRX and PALMRXEZ files leave the band mode alone, whatever band their head carries.
    ASSERT_TRUE(open(sample(SiblingFamily::Palmrx, 1274)).ok);
    EXPECT_EQ(ws->band.BandMode, 0);
    ASSERT_TRUE(open(sample(SiblingFamily::PalmrxEz, 1274)).ok);
    EXPECT_EQ(ws->band.BandMode, 0);

    MerlonkaFile f = sample(SiblingFamily::Merlon, 1292);
    f.band = 7;
    // An extra byte makes the MERLON open fail. The head's band of 7 must then not reach the band
    // mode.
    f.extraBytes = 1;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    EXPECT_EQ(ws->band.BandMode, 0);
    // A band that opens successfully but is not one of the radio's modes also leaves the mode at
    // 0.
    f.band = 19;   // not one of this radio's band modes
    f.extraBytes = 0;
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->band.BandMode, 0);
    ASSERT_TRUE(open(sample(SiblingFamily::Merlon, 1292)).ok);
    // Only a successful MERLON open with a known band, 3 in the sample, sets both the band mode
    // and the settings band.
    EXPECT_EQ(ws->band.BandMode, 3);
    EXPECT_EQ(ws->cur.RadioSettings.Band, 3);
}

TEST_F(SiblingFamilyOpen, EveryContactLeftOutIsReported)
{
    // PALMRXEZ keeps 500,000 records; the tree takes the first 200,000 entries.
    MerlonkaFile f = sample(SiblingFamily::PalmrxEz, 1274);
    // Id 200001 lands in slot 200,000, one past the last tree entry. The open succeeds, reports
    // the left-out contact, and keeps the others.
    f.contacts.push_back({200001, 5, 0, 0, "Above", "", "", "", "", ""});   // index 200,000
    auto r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, TextContactsLeftOut);
    EXPECT_EQ(ws->cur.RX_Contacts[4].Valid, 1);

    f = sample(SiblingFamily::PalmrxEz, 1274);
    f.contacts.push_back({300000, 5, 0, 0, "Above", "", "", "", "", ""});
    // A record below the limit that follows one above it is still imported, into slot 8.
    f.contacts.push_back({9, 6, 0, 0, "Later", "", "", "", "", ""});   // the last record lies below the limit
    r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, TextContactsLeftOut);
    EXPECT_EQ(ws->cur.RX_Contacts[8].Name.str(), QStringLiteral("Later"));

    f = sample(SiblingFamily::PalmrxEz, 1274);
    // Id 200000 fills the last slot, 199,999. Friend slot 499,999 lies inside PALMRXEZ's 500,000
    // records, so nothing is reported.
    f.contacts.push_back({200000, 5, 0, 0, "Last in", "", "", "", "", ""});
    f.friends = {6, 499999};
    r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, 0);
    EXPECT_EQ(ws->cur.RX_Contacts[199999].Name.str(), QStringLiteral("Last in"));

    // MERLON and PALMRX keep 200,000 records: one numbered above fails the import.
    for (SiblingFamily fam : {SiblingFamily::Merlon, SiblingFamily::Palmrx}) {
        f = sample(fam, 1274);
        // For MERLON and PALMRX, contact id 200001 and friend slot 200000 both fall beyond 200,000
        // records, and each makes the open fail.
        f.contacts.push_back({200001, 5, 0, 0, "Above", "", "", "", "", ""});
        EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error")) << nameOf(fam);
        f = sample(fam, 1274);
        f.friends = {200000};
        EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error")) << nameOf(fam);
    }
}

TEST_F(SiblingFamilyOpen, FileBAfterFileAIsFileBAlone)
{
    for (SiblingFamily fam : Families) {
        MerlonkaFile a = sample(fam, 1274);
        // File A adds a 2-tone entry at index 24 and a CB at index 9. File B has none, so neither
        // may survive into B's result.
        a.tone2.push_back({24, 1000, 2000, "Old"});
        a.cbs.push_back({9, -1, "555", "Old"});
        MerlonkaFile b = sample(fam, 1253);   // older files take the auto-repeater ranges from the band
        b.channels.resize(1);
        b.contacts.resize(1);
        b.talkGroups.clear();
        b.tone2.clear();
        b.cbs.clear();
        // fresh() gives a new workspace. B opened there is compared with B opened after A, and the
        // two must match in both codeplug and band mode.
        auto alone = fresh();
        ASSERT_TRUE(open(b, alone.get()).ok);
        auto both = fresh();
        ASSERT_TRUE(open(a, both.get()).ok);
        ASSERT_TRUE(open(b, both.get()).ok);
        EXPECT_FALSE(IsCurDataChanged(both->cur, alone->cur)) << nameOf(fam);
        EXPECT_EQ(both->band.BandMode, alone->band.BandMode) << nameOf(fam);
    }
}

TEST_F(SiblingFamilyOpen, ImportSurvivesSaveAndOpen)
{
    for (SiblingFamily fam : Families) {
        ASSERT_TRUE(open(sample(fam, fam == SiblingFamily::Merlon ? 1292 : 1274)).ok);
        // The import is saved in the program's own format and reopened into a new workspace, which
        // must give back the imported values.
        const QString path = dir.path() + QStringLiteral("/own.rdt");
        ASSERT_TRUE(rdt::SaveFileData(*ws, path).ok);
        auto again = fresh();
        ASSERT_TRUE(rdt::OpenDataFile(*again, path, true).ok);
        const Codeplug& c = again->cur;
        EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("Repeater")) << nameOf(fam);
        EXPECT_EQ(c.ChannelDadas[0].Call_ID, 40000);
        EXPECT_EQ(c.Zones[3].ZoneName.str(), QStringLiteral("Zone B"));
        EXPECT_EQ(c.RX_Contacts[4].Name.str(), QStringLiteral("AB"));
        EXPECT_EQ(c.RX_Contacts[6].MyFriend, 1);
        EXPECT_EQ(c.RadioSettings.Option.Ext_Opt1, 0x89);
        EXPECT_EQ(c.RadioSettings.Option.Ext_Opt2, 0xF2);   // bits 2 and 3 of 0xFE are not carried
        EXPECT_FLOAT_EQ(c.RadioSettings.Option.VfoScanFreq0, 430.125f);
        EXPECT_EQ(again->band.BandMode, ws->band.BandMode);
        // The CB call ID "0123" is compared as text, so its leading zero must survive the save.
        EXPECT_EQ(again->cur.CBs[5].CallID.str(), QStringLiteral("0123"));
        EXPECT_DOUBLE_EQ(again->cur.FMDadas[0].RxFre, 88.05);
    }
}

} // namespace
