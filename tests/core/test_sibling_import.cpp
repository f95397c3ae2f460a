// Sibling-model import: the standard tree, the converter, and files of the reference
// family composed byte by byte (tests/support/MerlonkaWriter.h) opened through the
// ordinary File > Open path.
#include "importers/core/RefLine.h"
#include "importers/core/SiblingImport.h"
#include "importers/core/StandardTree.h"
#include "importers/core/TreeConvert.h"
#include "model/Snapshot.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/TaskTeam.h"
#include "storage/RdtFile.h"
#include "tests/support/OnCpus.h"
#include "tests/support/SiblingTest.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

using namespace velmo;
using namespace velmo::importers;
using fixtures::MerlonkaFile;

namespace {

// ---------------------------------------------------------------- tree

TEST(StandardTree, NamesAreTrimmedAndEmptyNamesRefused)
{
    // Adding refuses a name that is empty or only spaces, returning -1 and leaving the count at 0;
    // an accepted name loses its trailing spaces ("Key  " reads back as "Key"), while the value
    // keeps them ("v ").
    StandardTree t;
    EXPECT_EQ(t.add("", "x", Relation::Top, 0), -1);
    EXPECT_EQ(t.add("   ", "x", Relation::Top, 0), -1);
    EXPECT_EQ(t.count(), 0);
    const auto a = t.add("Key  ", "v ", Relation::Top, 0);
    EXPECT_EQ(t.name(a), "Key");
    EXPECT_EQ(t.value(a), "v ");
    // The string_view carries an explicit length of 5, so the zero byte is part of the input; the
    // stored name ends at that zero byte, giving "Ab".
    const auto b = t.add(std::string_view("Ab\0cd", 5), "", Relation::Top, 0);
    EXPECT_EQ(t.name(b), "Ab");
}

TEST(StandardTree, LinksOfTopChildLastAndFirst)
{
    StandardTree t;
    // The first node always becomes index 0 with no previous, next or parent link, so the anchor 7
    // has no effect here.
    const auto n0 = t.AddStandardNode(QStringLiteral("A"), QString(), QString(), 7);
    EXPECT_EQ(n0, 0);
    EXPECT_EQ(t.node(0).prev, -1);
    EXPECT_EQ(t.node(0).next, -1);
    EXPECT_EQ(t.node(0).parent, -1);
    // The relation text is matched with its letter case, so "child" does not mean Child: B is
    // chained after node 0 at the top level.
    const auto n1 = t.AddStandardNode(QStringLiteral("B"), QString(), QStringLiteral("child"), 0);   // letter case: top
    EXPECT_EQ(t.node(n1).prev, 0);
    EXPECT_EQ(t.node(0).next, n1);
    // "Child" anchored on node 0 makes c0 the first child of node 0.
    const auto c0 = t.AddStandardNode(QStringLiteral("c0"), QString(), QStringLiteral("Child"), 0);
    // "Last" takes its parent from the anchor c0, so c1 becomes another child of node 0, appended
    // to the end of c0's sibling list.
    const auto c1 = t.AddStandardNode(QStringLiteral("c1"), QString(), QStringLiteral("Last"), c0);
    // The anchor is still c0, which is no longer last, yet c2 is appended after c1 at the end of
    // the list, and node 0's lastChild and c2's parent are updated.
    const auto c2 = t.AddStandardNode(QStringLiteral("c2"), QString(), QStringLiteral("Last"), c0);   // anchor mid-list
    EXPECT_EQ(t.node(c1).next, c2);
    EXPECT_EQ(t.node(0).lastChild, c2);
    EXPECT_EQ(t.node(c2).parent, 0);
    // "First" anchored on c1 puts f at the front of that sibling list, so node 0's firstChild
    // becomes f and f is followed by the old first child c0.
    const auto f = t.AddStandardNode(QStringLiteral("f"), QString(), QStringLiteral("First"), c1);
    EXPECT_EQ(t.node(0).firstChild, f);
    EXPECT_EQ(t.node(f).next, c0);
    // "First" on a top-level node goes before node 0; the chain from node 0 does not see it.
    const auto top = t.AddStandardNode(QStringLiteral("T"), QString(), QStringLiteral("First"), n1);
    // T is linked in front of node 0 with no parent; findChild on the top level starts its walk at
    // node 0 and so never reaches T.
    EXPECT_EQ(t.node(top).next, 0);
    EXPECT_EQ(t.node(top).parent, -1);
    EXPECT_EQ(t.findChild(-1, "T"), -1);
    // lastSibling of a node with no next link returns that node itself.
    EXPECT_EQ(t.lastSibling(c2), c2);
}

TEST(StandardTree, GrowsByWholeStepsKeepingNodes)
{
    // Capacity grows only in whole multiples of Step; the tree is filled exactly to one Step
    // before the next add forces growth.
    StandardTree t;
    const auto root = t.add("R", "", Relation::Top, 0);
    auto last = t.add("n", "0", Relation::Child, root);
    // With R and the first "n" already added, the loop runs Step - 2 times and brings the count to
    // exactly Step; each new name is read from the previous node, so storage must stay valid while
    // nodes are added.
    for (std::int32_t i = 3; i <= StandardTree::Step; ++i) last = t.add(t.node(last).name, "x", Relation::Child, root);
    EXPECT_EQ(t.count(), StandardTree::Step);
    EXPECT_EQ(t.capacity(), StandardTree::Step);
    t.add("n", "y", Relation::Child, root);
    // One node past Step doubles the capacity, and node 1's value "0" must survive the move; clear
    // then drops both the count and the capacity back to one Step.
    EXPECT_EQ(t.capacity(), 2 * StandardTree::Step);
    EXPECT_EQ(t.value(1), "0");
    t.clear();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.capacity(), StandardTree::Step);
}

// ---------------------------------------------------------------- converter

// Builds a tree from a compact description: "Section" then items/keys as children.
struct TreeBuilder {
    // top adds a top-level section and kid adds an item or key under the given parent; both return
    // the new index so calls can be nested.
    StandardTree t;
    std::int32_t top(const char* name, const char* value = "") { return t.add(name, value, Relation::Top, 0); }
    std::int32_t kid(std::int32_t parent, const char* name, const char* value)
    {
        return t.add(name, value, Relation::Child, parent);
    }
};

// Each test converts into its own default-constructed Codeplug.
std::unique_ptr<Codeplug> freshSet() { return std::make_unique<Codeplug>(); }

TEST(TreeConvert, NumbersRoundHalfToEvenAndRefuseOthers)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values outside the type's
    // range, an empty text and trailing characters all throw ConvertError, for example 32768 for
    // 16 bits or 2147483648 for 32 bits.
    EXPECT_EQ(ToI16("2.5"), 2);
    EXPECT_EQ(ToI16("3.5"), 4);
    EXPECT_EQ(ToI16("-32768"), -32768);
    EXPECT_THROW(ToI16("32768"), ConvertError);
    EXPECT_THROW(ToI16(""), ConvertError);
    EXPECT_THROW(ToI16("1a"), ConvertError);
    EXPECT_EQ(ToI32("16777215"), 16777215);
    EXPECT_THROW(ToI32("2147483648"), ConvertError);
    EXPECT_EQ(ToU8("255"), 255);
    EXPECT_THROW(ToU8("256"), ConvertError);
    EXPECT_DOUBLE_EQ(ToF64("145.6125"), 145.6125);
}

TEST(TreeConvert, OptionBitsArePlacedIntoTheirByte)
{
    // before1 and before2 are Ext_Opt1 and Ext_Opt2 before conversion, after1 and after2 the
    // expected values. Each option key sets only its own bits: ForcedLock toggles bit 0 of 0x80
    // (0x81 and back), WorkBackPic sets bit 7 of 0x7F (0xFF), KeyVoiceSet 3 on 0x05 gives 0x35
    // because it fills the upper four bits, and 16 fails since it does not fit in four bits.
    struct Case {
        const char* key;
        const char* value;
        std::uint8_t before1, before2;
        int after1, after2;   // -1: conversion fails
    } cases[] = {
        {"ForcedLock", "1", 0x80, 0, 0x81, 0},    {"ForcedLock", "0", 0x81, 0, 0x80, 0},
        {"WorkBackPic", "1", 0x7F, 0, 0xFF, 0},   {"WorkBackPic", "2", 0x7F, 0, -1, 0},
        {"KeyVoiceSet", "3", 0, 0x05, 0, 0x35},   {"KeyVoiceSet", "16", 0, 0x05, 0, -1},
        {"SmsFormat", "1", 0, 0x00, 0, 0x02},
    };
    // One Codeplug serves every case, so each case writes both option bytes first to keep results
    // from carrying over.
    auto cp = freshSet();
    for (const Case& c : cases) {
        TreeBuilder b;
        b.kid(b.top("Option"), c.key, c.value);
        cp->RadioSettings.Option.Ext_Opt1 = c.before1;
        cp->RadioSettings.Option.Ext_Opt2 = c.before2;
        // For a refused value only the throw is checked, not what the bytes hold afterwards.
        if (c.after1 < 0 || c.after2 < 0) {
            EXPECT_THROW(DataFromStandard(b.t, QStringLiteral("VELMO"), *cp), ConvertError) << c.key << c.value;
            continue;
        }
        DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
        EXPECT_EQ(cp->RadioSettings.Option.Ext_Opt1, c.after1) << c.key << c.value;
        EXPECT_EQ(cp->RadioSettings.Option.Ext_Opt2, c.after2) << c.key << c.value;
    }
}

TEST(TreeConvert, OptionKeysAndSideKeys)
{
    // PF1_L lands in KeyFunc[5], and KeyFunc[12], absent from the tree, keeps its 9. Beep 2.5 and
    // SQL1 3.5 round half to even to 2 and 4. AutoRepFreq0 under Option does not reach OptionalEx,
    // and Start_Char is padded with spaces to its field.
    TreeBuilder b;
    const auto o = b.top("Option");
    b.kid(o, "PF1_L", "7");
    b.kid(o, "Beep", "2.5");
    b.kid(o, "SQL1", "3.5");
    b.kid(o, "AutoRepFreq0", "145.5");
    b.kid(o, "VfoScanFreq1", "439.0125");
    b.kid(o, "Start_Char", "Hello");
    auto cp = freshSet();
    cp->RadioSettings.Option.KeyFunc[12] = 9;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    const OptionData& op = cp->RadioSettings.Option;
    EXPECT_EQ(op.KeyFunc[5], 7);
    EXPECT_EQ(op.KeyFunc[12], 9);
    EXPECT_EQ(op.Beep, 2);
    EXPECT_EQ(op.SQL1, 4);
    EXPECT_EQ(cp->OptionalEx.AutoRepFreq0, 0.0);
    EXPECT_FLOAT_EQ(op.VfoScanFreq1, 439.0125f);
    EXPECT_EQ(op.Start_Char.raw(), QStringLiteral("Hello         "));
}

TEST(TreeConvert, OnlyThisModelAndTheChainFromNodeZero)
{
    // The model name must match exactly: neither the lower-case "velmo" nor an empty model
    // converts anything, so channel 5 keeps its 1 and channel 0 stays unused.
    TreeBuilder b;
    const auto s = b.top("Channel");
    b.kid(b.kid(s, "CH", "0"), "Valid", "1");
    for (const QString model : {QStringLiteral("velmo"), QString()}) {
        auto cp = freshSet();
        cp->ChannelDadas[5].Valid = 1;
        DataFromStandard(b.t, model, *cp);
        EXPECT_EQ(cp->ChannelDadas[5].Valid, 1);
        EXPECT_EQ(cp->ChannelDadas[0].Valid, 0);
    }
}

TEST(TreeConvert, ListSectionsClearFirstAndSkipForeignItems)
{
    // Two Channel sections: the second clears the list before its own items, so CH 3 from the
    // first loses Valid but keeps its name, already cut to 16 characters. Indexes 4002 and -1 and
    // the lower-case "ch" item are skipped without error, while a non-numeric index throws.
    TreeBuilder b;
    auto s1 = b.top("Channel");
    auto c = b.kid(s1, "CH", "3");
    b.kid(c, "Valid", "1");
    b.kid(c, "Name", "A name longer than sixteen");
    auto s2 = b.top("Channel");
    c = b.kid(s2, "CH", "7");
    b.kid(c, "Valid", "1");
    b.kid(c, "Name", "abc");
    b.kid(c, "Call_ID", "40000");   // readers give 0-65535 into the 32-bit field
    b.kid(b.kid(s2, "CH", "4002"), "Valid", "1");
    b.kid(b.kid(s2, "CH", "-1"), "Valid", "1");
    b.kid(b.kid(s2, "ch", "8"), "Valid", "1");
    // An item without a Valid key is left unused even though it names an index.
    b.kid(s2, "CH", "9");             // no Valid: stays out of use
    auto cp = freshSet();
    // Entry 4001 is within the cleared range although no item names it, so it loses Valid but
    // keeps its RX_Fre of 145.0.
    cp->ChannelDadas[4001].Valid = 1;
    cp->ChannelDadas[4001].RX_Fre = 145.0;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    EXPECT_EQ(cp->ChannelDadas[3].Valid, 0);   // the second section cleared the first
    EXPECT_EQ(cp->ChannelDadas[3].Name.raw(), QStringLiteral("A name longer th"));
    EXPECT_EQ(cp->ChannelDadas[7].Valid, 1);
    EXPECT_EQ(cp->ChannelDadas[7].Name.raw(), QStringLiteral("abc             "));
    EXPECT_EQ(cp->ChannelDadas[7].Call_ID, 40000);
    EXPECT_EQ(cp->ChannelDadas[8].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[9].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[4001].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[4001].RX_Fre, 145.0);

    TreeBuilder bad;
    bad.kid(bad.top("Channel"), "CH", "x");
    EXPECT_THROW(DataFromStandard(bad.t, QStringLiteral("VELMO"), *cp), ConvertError);
}

TEST(TreeConvert, SectionsThatAreNotClearedKeepOtherEntries)
{
    // Wander_CHs is not cleared before its items, so entry 10, valid before conversion and not in
    // the tree, keeps its Valid and 430.0, and entry 200 keeps its TX_Freq.
    TreeBuilder b;
    const auto w = b.top("Wander_CHs");
    for (int i = 0; i < 10; ++i) {
        const auto it = b.kid(w, "Wander_CH", std::to_string(i).c_str());
        b.kid(it, "Valid", "1");
        b.kid(it, "RX_Freq", "438.1");
    }
    // The EMG_Codes item numbered 40 must not make the conversion throw; nothing about its target
    // is checked.
    b.kid(b.kid(b.top("EMG_Codes"), "EMG_Code", "40"), "Code_N", "5");
    auto cp = freshSet();
    cp->Wander_CHs[10].Valid = 1;
    cp->Wander_CHs[10].RX_Freq = 430.0;
    cp->Wander_CHs[200].Valid = 0;
    cp->Wander_CHs[200].TX_Freq = 431.0;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    EXPECT_EQ(cp->Wander_CHs[9].Valid, 1);
    EXPECT_DOUBLE_EQ(cp->Wander_CHs[9].RX_Freq, 438.1);
    EXPECT_EQ(cp->Wander_CHs[10].Valid, 1);
    EXPECT_EQ(cp->Wander_CHs[10].RX_Freq, 430.0);
    EXPECT_EQ(cp->Wander_CHs[200].TX_Freq, 431.0);
}

TEST(TreeConvert, MemberListsAndTheirCapacity)
{
    // The member list "CHs" writes its three CH_Index children into slots 0-2 and sets CH_Count to
    // 3. The unrelated "Other" key is ignored, and slot 3, beyond the count, keeps 77.
    TreeBuilder b;
    const auto z = b.kid(b.top("Zones"), "Zone", "4");
    b.kid(z, "Valid", "1");
    const auto chs = b.kid(z, "CHs", "3");
    for (const char* m : {"10", "11", "12"}) b.kid(chs, "CH_Index", m);
    b.kid(chs, "Other", "99");
    auto cp = freshSet();
    cp->Zones[4].CH_Index[3] = 77;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    EXPECT_EQ(cp->Zones[4].CH_Count, 3);
    EXPECT_EQ(cp->Zones[4].CH_Index[2], 12);
    EXPECT_EQ(cp->Zones[4].CH_Index[3], 77);

    // A zone with 251 members is refused with ConvertError rather than written.
    TreeBuilder over;
    const auto z2 = over.kid(over.top("Zones"), "Zone", "0");
    const auto c2 = over.kid(z2, "CHs", "251");
    for (int i = 0; i < 251; ++i) over.kid(c2, "CH_Index", "1");
    EXPECT_THROW(DataFromStandard(over.t, QStringLiteral("VELMO"), *cp), ConvertError);
}

TEST(TreeConvert, SignallingAndAlertToneItems)
{
    // Info and Inf numbers start at 1 (Info 1 goes to Tone5Info[0], Inf 24 to tone2inf[23]), while
    // OneKeys 23 goes to slot 23. Ptt_ID in the tree leaves the preset 1, DefineTS code i goes to
    // slot i (slot 15 holds 115), and DTMF ID 12345 is cut to "123".
    TreeBuilder b;
    const auto t5 = b.top("5Tone");
    b.kid(b.kid(t5, "Info", "1"), "ToneLong", "70");
    b.kid(b.kid(t5, "Info", "101"), "ToneLong", "9");
    b.kid(b.kid(t5, "InfoCode", "17"), "ToneCount", "9");
    b.kid(t5, "Ptt_ID", "5");
    const auto ts = b.kid(t5, "DefineTS", "");
    for (int i = 0; i < 20; ++i) b.kid(ts, "Code", std::to_string(i + 100).c_str());
    const auto d = b.top("DTMF");
    b.kid(d, "ID", "12345");
    b.kid(d, "TM", "7");
    b.kid(b.kid(d, "EncInfo", "16"), "Length", "3");
    b.kid(b.kid(b.top("2Tone"), "Inf", "24"), "Valid", "1");
    const auto tt = b.top("Opt_ToneTip");
    // Item E 2 lands in ToneTip.at(1, 2), with its Time key stored as Duration; E 5 is refused
    // with ConvertError.
    const auto e2 = b.kid(tt, "E", "2");
    b.kid(e2, "Freq", "1000");
    b.kid(e2, "Time", "50");
    b.kid(b.top("Alert"), "CallCode", "16777215");
    const auto k = b.kid(b.top("OneKey"), "OneKeys", "23");
    b.kid(k, "CallList", "40000");
    // A 40-character text is cut to the 32 characters of GpsExampleText.
    b.top("GpsExampleText", "0123456789012345678901234567890123456789");
    auto cp = freshSet();
    cp->RadioSettings.Tone5.Ptt_ID = 1;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    const RadioSettingsData& rs = cp->RadioSettings;
    EXPECT_EQ(rs.Tone5.Tone5Info[0].ToneLong, 70);
    EXPECT_EQ(rs.Tone5.Ptt_ID, 1);
    EXPECT_EQ(rs.Tone5.CurTone5DefineTS[15], 115);
    EXPECT_EQ(rs.DTMF.DTMFID.raw(), QStringLiteral("123"));
    EXPECT_EQ(rs.DTMF.DTMF_TM, 7);
    EXPECT_EQ(rs.Tone2.tone2inf[23].Valid, 1);
    EXPECT_EQ(cp->ToneTip.at(1, 2).Freq, 1000);
    EXPECT_EQ(cp->ToneTip.at(1, 2).Duration, 50);
    EXPECT_EQ(rs.Alarm.AlarmContact.Code, 16777215);
    EXPECT_EQ(rs.OneKey.OneKeys[23].CallList, 40000);
    EXPECT_EQ(cp->GpsExampleText.raw(), QStringLiteral("01234567890123456789012345678901"));

    TreeBuilder bad;
    bad.kid(bad.top("Opt_ToneTip"), "E", "5");
    EXPECT_THROW(DataFromStandard(bad.t, QStringLiteral("VELMO"), *cp), ConvertError);
}

TEST(TreeConvert, AutoRepeaterOffsetsAreApplied)
{
    // Key names are slot numbers: 0 and 249 are written and 250 is skipped without error. Slot 1,
    // not named, keeps its 7.6 because this section is not cleared.
    TreeBuilder b;
    const auto s = b.top("AutoRepFreqs");
    b.kid(s, "0", "5");
    b.kid(s, "249", "0.6");
    b.kid(s, "250", "1");
    auto cp = freshSet();
    cp->AutoRepFreqs[1] = 7.6;
    DataFromStandard(b.t, QStringLiteral("VELMO"), *cp);
    EXPECT_EQ(cp->AutoRepFreqs[0], 5.0);
    EXPECT_EQ(cp->AutoRepFreqs[1], 7.6);
    EXPECT_EQ(cp->AutoRepFreqs[249], 0.6);
}

// ---------------------------------------------------------------- composed files

TEST(MerlonkaWriter, PackedRecordMatchesTheByteExample)
{
    // The packed form of this contact must equal these 13 bytes exactly, which ties the fixture
    // writer to one byte layout.
    MerlonkaFile::Contact c;
    c.id = 5;
    c.code = 9999;
    c.callType = 1;
    c.name = "AB";
    const std::vector<std::uint8_t> expected{0x0F, 0x27, 0x00, 0x05, 0x00, 0x10, 0x41, 0x21, 0, 0, 0, 0, 0};
    EXPECT_EQ(fixtures::PackMerlonkaContact(c), expected);
}

// Parses a composed file with ParseSibling and returns the parse result, its parsed set and its
// tree.
std::unique_ptr<fixtures::Parsed> parse(const MerlonkaFile& f) { return fixtures::ParseSibling(f); }

// One file that uses each record kind; the version decides which parts the writer emits.
// Frequencies are whole numbers that the import divides down: vfoScan0 43000000 reads as 430 and
// rx 14550000 as 145.5.
MerlonkaFile sample(int version)
{
    MerlonkaFile f;
    f.version = version;
    f.band = 3;
    f.lockBits = 0x81;
    f.callBits = 0xF3;
    f.vfoScan0 = 43000000;
    f.startChar = "Hello";
    MerlonkaFile::Channel c;
    c.index = 0;
    c.name = "Repeater";
    c.callId = 40000;
    c.digiAprsUpDate = 5;
    f.channels.push_back(c);
    // The second channel reuses c, so it keeps digiAprsUpDate 5 and changes only index, name, rx
    // and callId.
    c.index = 4001;
    c.name = "VFO B";
    c.rx = 14550000;
    c.callId = 2;
    f.channels.push_back(c);
    f.persons.push_back({0, 1234567, "Me"});
    // Zone 2 lists channel 0 twice; the import later keeps one of them, giving CH_Count 2.
    f.zones.push_back({2, {0, 4001, 0}, "Zone A"});
    f.scans.push_back({1, "Scan", {{2, 0}, {0, 4001}}});
    // Three talk groups numbered 1-3 with codes 9001-9003 named TG1-TG3; after import slot 2 holds
    // TG3 with code 9003.
    for (std::uint32_t i = 1; i <= 3; ++i) f.talkGroups.push_back({i, 9000 + i, 1, 0, "TG" + std::to_string(i), "", "", "", "", ""});
    f.contacts.push_back({1, 2300001, 0, 0, "Alice", "Town", "AB1CD", "Prov", "Land", "Note"});
    f.contacts.push_back({7, 2300007, 0, 1, "Bob", "", "", "", "", ""});
    // Friend numbers are slot indices: 6 marks the contact numbered 7 (Bob), since a contact
    // numbered n lands in slot n - 1.
    f.friends = {6};
    f.gcalls.push_back({0, "Group list", {0, 2}});
    // Offsets map slot to value: 500000 reads as 5.0 and 60000 as 0.6.
    f.autoRepOffsets = {{0, 500000}, {3, 60000}};
    f.wanders.push_back({0, 43850000, 43850000, 1, 0, "Roam"});
    f.romas.push_back({0, "RZ", {0}});
    f.gpsText = "GPS";
    return f;
}

TEST(MerlonkaFile, VersionGatesOfTheLayout)
{
    // Each composed version parses to its end; one byte more fails.
    for (int v : {1231, 1232, 1233, 1236, 1237, 1238, 1241, 1245, 1246, 1252, 1253, 1254, 1255, 1260, 1261, 1270, 1271,
                  1286, 1287, 1291, 1292, 1293}) {
        // Every listed version must parse to its end, and one trailing byte more must fail, so the
        // parser consumes exactly the payload.
        MerlonkaFile f = sample(v);
        EXPECT_TRUE(parse(f)->result.ok) << v << " " << parse(f)->result.error;
        f.extraBytes = 1;
        EXPECT_FALSE(parse(f)->result.ok) << v;
    }
    // Sizes the layout fixes: a V1231 file lacks option fields 135-147 (13 bytes); a
    // channel entry is 49 bytes plus name in V1236 and 72 in V1293; AES keys add 8,670
    // bytes from V1261 and 16,830 from V1271; the contact length takes 4 bytes from V1287.
    auto size = [](MerlonkaFile f) { return fixtures::ComposeMerlonkaPayload(f).size(); };
    MerlonkaFile a = sample(1231), b = sample(1231);
    b.channels.clear();
    // In V1231 each channel costs 49 bytes plus its name and a 0 byte: 49 + 9 for "Repeater" and
    // 49 + 6 for "VFO B".
    EXPECT_EQ(size(a) - size(b), 49u + 9u + 49u + 6u);   // names "Repeater" and "VFO B" with their 0 bytes
    MerlonkaFile c = sample(1236), d = sample(1236);
    d.channels.pop_back();
    EXPECT_EQ(size(c) - size(d), 49u + 6u);   // "VFO B" and its 0 byte
    MerlonkaFile e = sample(1293), g = sample(1293);
    g.channels.pop_back();
    EXPECT_EQ(size(e) - size(g), 72u + 6u);
    EXPECT_EQ(size(sample(1261)) - size(sample(1260)), 8670u);
    // From V1271 the keys total 16,830 bytes, of which 8,670 were already present in V1270, so
    // only the difference is added.
    EXPECT_EQ(size(sample(1271)) - size(sample(1270)), 16830u - 8670u);
    EXPECT_EQ(size(sample(1287)) - size(sample(1286)), 1u);
}

TEST(MerlonkaFile, ParsedValuesOfTheOlderForms)
{
    // A V1231 file has no LockBits field, so that slot reads 0 although the sample sets 0x81, and
    // no roaming channel is valid.
    auto p = parse(sample(1231));
    ASSERT_TRUE(p->result.ok) << p->result.error;
    const auto& L = refline::Merlonka().layout;
    EXPECT_EQ(p->set.option.n[static_cast<std::size_t>(L.option.slot("MeasurePeriod"))], 5);
    EXPECT_EQ(p->set.option.n[static_cast<std::size_t>(L.option.slot("LockBits"))], 0);
    EXPECT_EQ(p->set.wander.e[0].n[static_cast<std::size_t>(L.wander.entry.slot("Valid"))], 0);

    // In V1245 DigiAprsUpDate reads 1 though the sample writes 5; Call_ID keeps 40000,
    // VfoScanFreq0 43000000 becomes 430, and the contact numbered 7 is in slot 6 marked as a
    // friend.
    auto q = parse(sample(1245));
    ASSERT_TRUE(q->result.ok) << q->result.error;
    const auto& ch = q->set.channels.e[0];
    EXPECT_EQ(ch.n[static_cast<std::size_t>(L.channels.entry.slot("DigiAprsUpDate"))], 1);
    EXPECT_EQ(ch.n[static_cast<std::size_t>(L.channels.entry.slot("Call_ID"))], 40000);
    EXPECT_DOUBLE_EQ(q->set.option.n[static_cast<std::size_t>(L.option.slot("VfoScanFreq0"))], 430.0);
    ASSERT_EQ(q->set.contacts.size(), 2u);
    EXPECT_EQ(q->set.contacts[1].first, 6);
    EXPECT_EQ(q->set.contacts[1].second.MyFriend, 1);
}

TEST(MerlonkaFile, TreeShape)
{
    auto p = parse(sample(1293));
    ASSERT_TRUE(p->result.ok) << p->result.error;
    const StandardTree& t = p->tree;
    int top = 0;
    // Counts top-level sections by walking next links from node 0 until -1.
    for (std::int32_t n = 0; n >= 0; n = t.node(n).next) ++top;
    EXPECT_EQ(top, 27);
    EXPECT_EQ(t.childCount(t.findChild(-1, "Option")), 154);
    EXPECT_EQ(t.childCount(t.findChild(-1, "OneKey")), 54);
    EXPECT_EQ(t.childCount(t.findChild(-1, "APRS")), 52);
    EXPECT_EQ(t.childCount(t.findChild(-1, "AutoRepFreqs")), 250);
    EXPECT_EQ(t.childCount(t.findChild(-1, "EMG_Codes")), 32);
    const auto opt = t.findChild(-1, "Option");
    // Reads the value of a key under a parent as an owned string.
    auto val = [&](std::int32_t parent, const char* key) { return std::string(t.value(t.findChild(parent, key))); };
    EXPECT_EQ(val(opt, "ForcedLock"), "1");
    EXPECT_EQ(val(opt, "CallSignRedDis"), "0");
    EXPECT_EQ(val(opt, "WorkBackPic"), "1");
    EXPECT_EQ(val(opt, "TxLastCallDis"), "1");
    EXPECT_EQ(val(opt, "SmsFormat"), "1");
    // KeyVoiceSet 15 is the upper four bits of callBits 0xF3, the same bits the converter test
    // writes into Ext_Opt2.
    EXPECT_EQ(val(opt, "KeyVoiceSet"), "15");
    EXPECT_EQ(val(opt, "VfoScanFreq0"), "430");
    EXPECT_EQ(val(opt, "Start_Char"), "Hello");
    EXPECT_EQ(t.value(t.findChild(opt, "ExTxTalkAliasName")).size(), 27u);
    EXPECT_EQ(std::string(t.value(t.findChild(-1, "Band"))), "UHF{430 - 440 MHz} VHF{144 - 146 MHz}");
    const auto ch = t.findChild(-1, "Channel");
    EXPECT_EQ(t.childCount(ch), 2);
    // The second channel item is the VFO B entry, whose item value is its index "4001"; the first
    // channel item has 53 keys.
    const auto vfo = t.node(t.node(ch).firstChild).next;
    EXPECT_EQ(std::string(t.value(vfo)), "4001");
    EXPECT_EQ(t.childCount(t.node(ch).firstChild), 53);
    EXPECT_EQ(val(vfo, "RX_Fre"), "145.5");
    const auto scan = t.node(t.findChild(-1, "Scans")).firstChild;
    // The scan's two members give four children under CHs, beginning with CH_Index.
    const auto chs = t.findChild(scan, "CHs");
    ASSERT_GE(chs, 0);
    EXPECT_EQ(t.childCount(chs), 4);
    EXPECT_EQ(t.name(t.node(chs).firstChild), "CH_Index");
    const auto rx = t.findChild(-1, "RX_Contacts");
    EXPECT_EQ(t.childCount(rx), 2);
    // The second RX_Contacts item carries the slot number 6 of the contact numbered 7.
    EXPECT_EQ(std::string(t.value(t.node(t.node(rx).firstChild).next)), "6");
}

class MerlonkaOpen : public fixtures::SiblingOpen {};

TEST_F(MerlonkaOpen, ImportsIntoTheCodeplugAndCountsAsUnchanged)
{
    // Both the oldest and the newest layout must import, then count as unchanged and not as a new
    // file; channel 100, valid before the open, must be unused afterwards because the import
    // replaces channels.
    for (int v : {1231, 1293}) {
        ws->cur.ChannelDadas[100].Valid = 1;
        GetCurAllData(*ws);
        // Roaming lists are not cleared: what an older file lacks keeps its value.
        const Integer wander0 = ws->cur.Wander_CHs[0].Valid, roma0 = ws->cur.RomaZones[0].Valid;
        const auto r = open(sample(v));
        ASSERT_TRUE(r.ok) << v << " " << r.text.toStdString() << r.detail.toStdString();
        EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk);
        EXPECT_EQ(r.warningKey, 0);
        EXPECT_FALSE(IsCurDataChanged(*ws));
        EXPECT_FALSE(ws->NewFileFlag);
        EXPECT_EQ(ws->band.BandMode, 3);
        const Codeplug& c = ws->cur;
        EXPECT_EQ(c.ChannelDadas[100].Valid, 0);
        EXPECT_EQ(c.ChannelDadas[0].Valid, 1);
        EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("Repeater"));
        EXPECT_DOUBLE_EQ(c.ChannelDadas[0].RX_Fre, 438.5);
        EXPECT_EQ(c.ChannelDadas[0].Call_ID, 40000);
        EXPECT_DOUBLE_EQ(c.ChannelDadas[4001].RX_Fre, 145.5);
        EXPECT_EQ(c.Persons[0].Code, 1234567);
        EXPECT_EQ(c.Zones[2].Valid, 1);
        EXPECT_EQ(c.Zones[2].CH_Count, 2);   // the repeated member is removed
        EXPECT_EQ(c.Scans[1].CHs.CH_Index[1], 4001);
        EXPECT_EQ(c.Scans[1].CHs.Zone_Index[0], 2);
        EXPECT_EQ(c.Contacts[2].Name.str(), QStringLiteral("TG3"));
        EXPECT_EQ(c.Contacts[2].Code, 9003);
        EXPECT_EQ(c.RX_Contacts[0].City.str(), QStringLiteral("Town"));
        EXPECT_EQ(c.RX_Contacts[6].Ring, 1);
        // The friend list reaches MyFriend only from V1236; the roaming entries from V1233 and
        // V1248, and Ext_Opt1 from V1237, as the expectations below show.
        EXPECT_EQ(c.RX_Contacts[6].MyFriend, v >= 1236 ? 1 : 0);
        EXPECT_EQ(c.GCall_List[0].G_Count, 2);
        EXPECT_EQ(c.GCall_List[0].G_Call[1], 2);
        EXPECT_DOUBLE_EQ(c.AutoRepFreqs[0], 5.0);
        EXPECT_DOUBLE_EQ(c.AutoRepFreqs[3], 0.6);
        EXPECT_EQ(c.Wander_CHs[0].Valid, v >= 1233 ? 1 : wander0);
        EXPECT_EQ(c.RomaZones[0].Valid, v >= 1248 ? 1 : roma0);
        EXPECT_EQ(c.RadioSettings.Option.Ext_Opt1, v >= 1237 ? 0x81 : 0);
        EXPECT_EQ(c.GpsExampleText.str(), QStringLiteral("GPS"));
    }
}

TEST_F(MerlonkaOpen, StartUpReopenStillSaysLoadFileOk)
{
    // Opening with the last argument true, as on start-up, must still show the load-OK message.
    const auto r = rdt::OpenDataFile(*ws, write(ComposeMerlonkaContainer(sample(1293))), true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.showMessage);
    EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk);
}

TEST_F(MerlonkaOpen, TalkGroupsAsAnEntryList)
{
    // In a V1253 file of edition 0, talk groups numbered 1, 6 and 10000 land in Contacts slots 0,
    // 5 and 9999, and slot 1, named by no record, stays unused.
    MerlonkaFile f = sample(1253);
    f.edition = 0;
    f.talkGroups = {{1, 11, 1, 0, "First", "", "", "", "", ""},
                    {6, 66, 0, 2, "Sixth", "City", "", "", "", ""},
                    {10000, 99, 2, 0, "Last", "", "", "", "", ""}};
    ASSERT_TRUE(open(f).ok);
    const Codeplug& c = ws->cur;
    EXPECT_EQ(c.Contacts[0].Code, 11);
    EXPECT_EQ(c.Contacts[5].Name.str(), QStringLiteral("Sixth"));
    EXPECT_EQ(c.Contacts[5].Ring, 2);
    EXPECT_EQ(c.Contacts[9999].Call_Type, 2);
    EXPECT_EQ(c.Contacts[1].Valid, 0);
}

TEST_F(MerlonkaOpen, ImportSurvivesSaveAndOpen)
{
    ASSERT_TRUE(open(sample(1293)).ok);
    // Keeps a copy of the imported set to compare the zone count after the round trip.
    const auto imported = std::make_unique<Codeplug>(ws->cur);
    const QString path = dir.path() + QStringLiteral("/own.rdt");
    ASSERT_TRUE(rdt::SaveFileData(*ws, path).ok);
    // A new workspace and a new file make sure every value below comes from the saved own.rdt and
    // not from the earlier import.
    ws = Workspace::create();
    ASSERT_TRUE(rdt::NewFileData(*ws));
    ASSERT_TRUE(rdt::OpenDataFile(*ws, path, true).ok);
    EXPECT_EQ(ws->cur.ChannelDadas[0].Call_ID, 40000);
    EXPECT_EQ(ws->cur.Contacts[0].Name.str(), QStringLiteral("TG1"));
    EXPECT_EQ(ws->band.BandMode, 3);
    const Codeplug& c = ws->cur;
    EXPECT_EQ(c.RadioSettings.Option.Ext_Opt1, 0x81);
    EXPECT_EQ(c.RadioSettings.Option.Ext_Opt2, 0xF3);
    EXPECT_EQ(c.RadioSettings.Option.Start_Char.str(), QStringLiteral("Hello"));
    EXPECT_FLOAT_EQ(c.RadioSettings.Option.VfoScanFreq0, 430.0f);
    EXPECT_EQ(c.ChannelDadas[4001].Name.str(), QStringLiteral("VFO B"));
    EXPECT_EQ(c.Zones[2].CH_Count, imported->Zones[2].CH_Count);
    EXPECT_EQ(c.Scans[1].CHs.Zone_Index[0], 2);
    EXPECT_EQ(c.RX_Contacts[6].MyFriend, 1);
    EXPECT_EQ(c.RX_Contacts[0].Remarks.str(), QStringLiteral("Note"));
    EXPECT_EQ(c.GCall_List[0].G_Name.str(), QStringLiteral("Group list"));
    EXPECT_DOUBLE_EQ(c.AutoRepFreqs[3], 0.6);
    EXPECT_EQ(c.Wander_CHs[0].WCName.str(), QStringLiteral("Roam"));
    EXPECT_EQ(c.RomaZones[0].Name.str(), QStringLiteral("RZ"));
}

// Everything the user had: current set, snapshot, modified state, band and path.
struct State {
    // cur and pre hold the current set and the snapshot; band, path and newFile hold BandMode,
    // CurFilePath and NewFileFlag.
    Codeplug cur, pre;
    int band;
    QString path;
    bool newFile;
};

// Checks that sets, snapshot band, band mode, path and new-file flag all match the saved State,
// and that the modified state equals the expected one.
void expectUnchanged(const Workspace& ws, const State& s, bool modified)
{
    EXPECT_FALSE(IsCurDataChanged(ws.cur, s.cur));
    EXPECT_FALSE(IsCurDataChanged(ws.pre, s.pre));
    EXPECT_EQ(ws.pre.RadioSettings.Band, s.pre.RadioSettings.Band);
    EXPECT_EQ(IsCurDataChanged(ws), modified);
    EXPECT_EQ(ws.band.BandMode, s.band);
    EXPECT_EQ(ws.CurFilePath, s.path);
    EXPECT_EQ(ws.NewFileFlag, s.newFile);
}

TEST_F(MerlonkaOpen, RefusalsLeaveEverythingAsItWas)
{
    // The edit makes the workspace modified, and each refusal below must keep it so.
    ws->cur.ChannelDadas[5].Valid = 1;   // an unsaved edit
    auto s = std::make_unique<State>(State{ws->cur, ws->pre, ws->band.BandMode, ws->CurFilePath, ws->NewFileFlag});

    // V1294 is one past the newest supported V1293; the message names both versions.
    MerlonkaFile f = sample(1294);
    auto r = open(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:V1293\r\nOpen FileVersion:V1294"));
    expectUnchanged(*ws, *s, true);

    f = sample(1230);
    EXPECT_TRUE(open(f).text.startsWith(QStringLiteral("IsFileData_Ver_Error!")));

    // A wrong model version or a model name in other letter case is refused with TextFileError.
    f = sample(1293);
    f.modelVersion = "V103";
    r = open(f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, rdt::TextFileError);

    f = sample(1293);
    f.model = "merlonka";
    EXPECT_EQ(open(f).messageKey, rdt::TextFileError);

    // Band 7 together with a trailing byte fails during parsing, and the parse fault gives
    // "Get_FileData_Ver_Error".
    f = sample(1293);
    f.band = 7;
    f.extraBytes = 1;
    r = open(f);
    EXPECT_EQ(r.text, QStringLiteral("Get_FileData_Ver_Error"));
    expectUnchanged(*ws, *s, true);

    // Damaged records: a zone of 251 members, a contact numbered 500,001, a blob longer
    // than the payload, a channel index of 4002.
    f = sample(1293);
    f.zones[0].members.assign(251, 0);
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    f = sample(1293);
    f.contacts[0].id = 500001;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    f = sample(1293);
    f.contactBlobLength = 1 << 24;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    f = sample(1293);
    f.channels[0].index = 4002;
    EXPECT_EQ(open(f).text, QStringLiteral("Get_FileData_Ver_Error"));
    expectUnchanged(*ws, *s, true);
}

TEST_F(MerlonkaOpen, ContactsBeyondTheTreeLimitAreReported)
{
    MerlonkaFile f = sample(1293);
    f.contacts.push_back({200001, 5, 0, 0, "Last", "", "", "", "", ""});
    f.contacts.push_back({3, 6, 0, 0, "Early", "", "", "", "", ""});   // out of order after it
    const auto r = open(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, TextContactsLeftOut);
    EXPECT_EQ(ws->cur.RX_Contacts[2].Valid, 1);
    EXPECT_EQ(ws->cur.RX_Contacts[200000].Valid, 0);

    f = sample(1293);
    // Number 200000 is the last that fits: it lands in slot 199999 with no warning.
    f.contacts.push_back({200000, 5, 0, 0, "Last in", "", "", "", "", ""});
    const auto r2 = open(f);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.warningKey, 0);
    EXPECT_EQ(ws->cur.RX_Contacts[199999].Name.str(), QStringLiteral("Last in"));
}

TEST_F(MerlonkaOpen, ContactTextsAreCutToTheirFields)
{
    // Texts as long as their field, longer, and far longer than any writer makes; the
    // records after such a one still come in place.
    MerlonkaFile f = sample(1293);
    const std::string longText(150, 'x');
    // Name holds 16 characters and City 15, CallSign is cut from ten to eight, Remarks "R  " reads
    // back as "R"; the 150-character texts are cut the same way and the next record still lands in
    // its slot.
    f.contacts = {{1, 11, 1, 2, std::string(16, 'N'), std::string(15, 'C'), "ABCDEFGHIJ", "", "P", "R  "},
                  {2, 22, 0, 0, longText, longText, longText, longText, longText, longText},
                  {3, 33, 2, 3, "After", "", "", "", "", "End"}};
    // Fillers numbered 4-39 make slot 38 the last one checked.
    for (int k = 4; k < 40; ++k) f.contacts.push_back({std::uint32_t(k), 0, 0, 0, "Filler", "", "", "", "", ""});
    ASSERT_TRUE(open(f).ok);
    const auto& c = ws->cur.RX_Contacts;
    EXPECT_EQ(c[0].Name.str(), QString(16, QLatin1Char('N')));
    EXPECT_EQ(c[0].City.str(), QString(15, QLatin1Char('C')));
    EXPECT_EQ(c[0].CallSign.str(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(c[0].Prov.str(), QString());
    EXPECT_EQ(c[0].Remarks.str(), QStringLiteral("R"));
    EXPECT_EQ(c[0].Call_Type, 1);
    EXPECT_EQ(c[0].Ring, 2);
    EXPECT_EQ(c[1].Name.str(), QString(16, QLatin1Char('x')));
    EXPECT_EQ(c[1].CallSign.str(), QString(8, QLatin1Char('x')));
    EXPECT_EQ(c[1].Remarks.str(), QString(16, QLatin1Char('x')));
    EXPECT_EQ(c[2].Name.str(), QStringLiteral("After"));
    EXPECT_EQ(c[2].Remarks.str(), QStringLiteral("End"));
    EXPECT_EQ(c[2].Code, 33);
    EXPECT_EQ(c[2].Ring, 3);
    EXPECT_EQ(c[38].Name.str(), QStringLiteral("Filler"));
}

// A file of tens of thousands of contacts is stored while it is still being walked, a
// chunk of slots at a time: records in rising order, chunks no record reaches, then
// records out of order (into chunks already written, into chunks passed over, repeated
// numbers) and the rising order again. Each slot must end as the last record of its
// number in file order, entries in use that no record reaches freed, and what no record
// carries (the reserved texts) kept.
TEST_F(MerlonkaOpen, ManyContactsInAndOutOfOrderEndAsTheLastRecordOfTheirNumber)
{
    // Slots in use before the import, spread over several 1024-slot chunks and past the 200,000
    // limit; each gets the name "Old" and a reserved mark 'R'.
    const std::vector<std::size_t> inUse = {0, 4, 1023, 1024, 3 * 1024 + 7, 50000, 150001, 199999, 250000};
    for (std::size_t i : inUse) {
        ContactData& c = ws->cur.RX_Contacts[i];
        c.Valid = 1;
        c.Name.set(QStringLiteral("Old"));
        c.Reserved_Name.c[0] = u'R';
    }
    GetCurAllData(*ws);

    MerlonkaFile f = sample(1293);
    f.contacts.clear();
    auto contact = [](std::uint32_t number, const std::string& name) {
        return MerlonkaFile::Contact{number, 1000000 + number, 0, 0, name, "", "", "", "", ""};
    };
    // Every fifth number up to 200000, skipping whole chunks whose chunk index (n - 1) / 1024 is
    // 3, 10, 17 and so on; numbers 3073-4096 (chunk 3) are absent, so slot 3079 is not reached in
    // rising order.
    for (std::uint32_t n = 5; n <= 200000; n += 5)
        if ((n - 1) / 1024 % 7 != 3) f.contacts.push_back(contact(n, "In " + std::to_string(n)));
    // Out-of-order records in mid-file: 5 twice more, so "Third 5" must win; 3080 lands in the
    // skipped slot 3079; 2 goes into a chunk already written; 180000 comes early and is
    // overwritten later by "In 180000".
    const auto middle = f.contacts.begin() + static_cast<std::ptrdiff_t>(f.contacts.size() / 2);
    f.contacts.insert(middle, {contact(5, "Again 5"), contact(3 * 1024 + 8, "Passed over"), contact(2, "Early"),
                               contact(5, "Third 5"), contact(180000, "Ahead")});
    // Friend slots 4, 1, 9, 3079 and 179999 are the numbers 5, 2, 10, 3080 and 180000.
    f.friends = {4, 1, 9, 3 * 1024 + 7, 179999};
    const auto r = open(f);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();

    // What each slot should hold, from the records in file order.
    std::map<std::size_t, const MerlonkaFile::Contact*> last;
    // Later records overwrite earlier ones in the map, so it holds the last record of each number
    // at slot id - 1.
    for (const auto& c : f.contacts) last[c.id - 1] = &c;
    const std::set<std::size_t> friends(f.friends.begin(), f.friends.end());
    const auto& rx = ws->cur.RX_Contacts;
    std::size_t valid = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) valid += rx[i].Valid != 0;
    // The number of valid slots must equal the number of distinct slots, so every slot in use that
    // no record reaches was freed, for example slot 0, since number 1 never appears.
    EXPECT_EQ(valid, last.size());
    for (const auto& [i, c] : last) {
        ASSERT_EQ(rx[i].Valid, 1) << i;
        EXPECT_EQ(rx[i].Name.str(), QString::fromStdString(c->name)) << i;
        EXPECT_EQ(rx[i].Code, static_cast<Long>(c->code)) << i;
        EXPECT_EQ(rx[i].MyFriend, friends.count(i) ? 1 : 0) << i;
    }
    for (std::size_t i : inUse) {
        EXPECT_EQ(rx[i].Reserved_Name.c[0], u'R') << i;
        // An unreached slot loses Valid but keeps its old name, and every in-use slot keeps its
        // reserved mark.
        if (!last.count(i)) {
            EXPECT_EQ(rx[i].Valid, 0) << i;
            EXPECT_EQ(rx[i].Name.str(), QStringLiteral("Old")) << i;
        }
    }
    EXPECT_FALSE(IsCurDataChanged(*ws));

    // A bad number far into such a file fails the open as a parse fault, with nothing
    // changed, though chunks before it were already written.
    const State before{ws->cur, ws->pre, ws->band.BandMode, ws->CurFilePath, ws->NewFileFlag};
    // 500001 is past the numbers the parser accepts; appended at the end, it fails after earlier
    // chunks were stored, and the detail names the number.
    f.contacts.push_back(contact(500001, "Bad"));
    const auto bad = open(f);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.text, QStringLiteral("Get_FileData_Ver_Error"));
    EXPECT_TRUE(bad.detail.contains(QStringLiteral("packed contact number 500001"))) << bad.detail.toStdString();
    expectUnchanged(*ws, before, false);
}

// The Open of a sibling file stores its contacts beside the tree's conversion only when
// the process may use more than one processor: on one it starts no thread at all.
TEST_F(MerlonkaOpen, OnOneProcessorTheOpenStartsNoThread)
{
    // 40,000 contacts give the import enough records to spread over threads when there are
    // processors for them.
    MerlonkaFile f = sample(1293);
    f.contacts.clear();
    for (std::uint32_t n = 1; n <= 40000; ++n)
        f.contacts.push_back({n, 2000000 + n, 0, 0, "C" + std::to_string(n), "", "", "", "", ""});
    Environment& env = CurrentEnvironment();
    // Runs a fresh open within fixtures::OnCpus for the given processor count, counts helper
    // threads TaskTeam started during it, and checks the first, last and first-unused slots; the
    // returned flag tells whether it could run.
    auto openOn = [&](int cpus, std::size_t& started) {
        return fixtures::OnCpus(cpus, [&] {
            EnvironmentScope scope{env};
            ws = fresh();
            const std::size_t before = TaskTeam::helpersStarted();
            const auto r = open(f);
            started = TaskTeam::helpersStarted() - before;
            EXPECT_TRUE(r.ok) << cpus << " " << r.detail.toStdString();
            EXPECT_EQ(ws->cur.RX_Contacts[0].Name.str(), QStringLiteral("C1")) << cpus;
            EXPECT_EQ(ws->cur.RX_Contacts[39999].Code, 2040000) << cpus;
            EXPECT_EQ(ws->cur.RX_Contacts[40000].Valid, 0) << cpus;
        });
    };
    // one starts at 99 so that an openOn that never sets it cannot pass as zero threads.
    std::size_t one = 99, two = 0;
    ASSERT_TRUE(openOn(1, one));
    EXPECT_EQ(one, 0u);
    // The count sees the import's threads where there are processors for them.
    if (!openOn(2, two)) GTEST_SKIP() << "fewer than two processors to run on";
    EXPECT_GE(two, 1u);
}

TEST_F(MerlonkaOpen, EachImportStartsFromFreshRecords)
{
    // After a full V1293 import, a V1231 file with one channel and no contacts or talk groups must
    // leave channel 4001 and both first contact slots unused.
    ASSERT_TRUE(open(sample(1293)).ok);
    MerlonkaFile f = sample(1231);
    f.channels.resize(1);
    f.contacts.clear();
    f.talkGroups.clear();
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->cur.ChannelDadas[4001].Valid, 0);
    EXPECT_EQ(ws->cur.RX_Contacts[0].Valid, 0);
    EXPECT_EQ(ws->cur.Contacts[0].Valid, 0);
}

TEST_F(MerlonkaOpen, PackedBlobsOfLengthZeroOrOneHoldNoRecord)
{
    // A talk-group blob of length 1 holds no record: the file opens, Contacts slot 0 stays unused
    // and contacts still import.
    for (long long len : {0, 1}) {
        MerlonkaFile f = sample(1293);
        f.talkGroups.clear();
        f.talkGroupBlobLength = len;
        // The written blob is one byte (the final 0); a length of 0 leaves it to the
        // next field, so that file is one byte too long.
        const auto r = open(f);
        EXPECT_EQ(r.ok, len == 1) << len;
        if (len == 1) {
            EXPECT_EQ(ws->cur.Contacts[0].Valid, 0);
            EXPECT_EQ(ws->cur.RX_Contacts[0].Valid, 1);
        }
    }
}

} // namespace
