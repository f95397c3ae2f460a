// The .rdt byte stream: primitives, section byte examples, version gates, damaged input.
#include "fileformat/ByteStream.h"
#include "storage/stream/RdtStream.h"
#include "storage/stream/Sections.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace velmo;
using namespace velmo::rdt;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One set shared by the tests of this file (two 500,000-contact sets are large).
Codeplug& scratch()
{
    // Allocated once and never freed. The tests here share it, so each one resets the fields it
    // depends on before writing or reading.
    static auto* p = new Codeplug();
    return *p;
}

template <class Fn>
Bytes write(Fn&& fn, int version = 1040)
{
    // Runs fn on a writer of the given version and returns the bytes it produced.
    Writer w(version);
    fn(w);
    return w.buffer();
}

template <class Fn>
bool readOk(const Bytes& b, Fn&& fn, int version = 1040, std::size_t* consumed = nullptr)
{
    // A StreamError counts as a failed read. consumed is set only on success, to the position the
    // reader reached.
    Reader r(b, version);
    try {
        fn(r);
    } catch (const StreamError&) {
        return false;
    }
    if (consumed) *consumed = r.pos();
    return true;
}

} // namespace

TEST(ByteStream, WriterEncodings)
{
    struct Case {
        const char* what;
        std::function<void(Writer&)> fn;
        Bytes want;
    };
    // For scaled numbers, d gives the decimals and k the byte count, stored little-endian. 145.0 ×
    // 10^5 = 14,500,000 = 0x00DD40A0, giving A0 40 DD 00. 438.5 gives 43,850,000 = 0x029D1910.
    // 321.74 × 10 = 3217.4 rounds to 3217 = 0x0C91. 0.25 × 10 = 2.5 rounds to the even 2. 30000 ×
    // 10^5 = 3,000,000,000 uses all 32 bits.
    const Case cases[] = {
        {"B 255", [](Writer& w) { int v = 255; w.b(v); }, {0xFF}},
        {"D 145.0 d5 k4", [](Writer& w) { double v = 145.0; w.d(v, 5, 4); }, {0xA0, 0x40, 0xDD, 0x00}},
        {"D 438.5 d5 k4", [](Writer& w) { double v = 438.5; w.d(v, 5, 4); }, {0x10, 0x19, 0x9D, 0x02}},
        {"D d0 is 0", [](Writer& w) { double v = 145.0; w.d(v, 0, 4); }, {0, 0, 0, 0}},
        {"D 321.74 d1 k2", [](Writer& w) { double v = 321.74; w.d(v, 1, 2); }, {0x91, 0x0C}},
        {"D ties to even", [](Writer& w) { double v = 0.25; w.d(v, 1, 2); }, {2, 0}},
        {"D 0.6 d5 k3", [](Writer& w) { double v = 0.6; w.d(v, 5, 3); }, {0x60, 0xEA, 0x00}},
        {"D 167.77215 d5 k3", [](Writer& w) { double v = 167.77215; w.d(v, 5, 3); }, {0xFF, 0xFF, 0xFF}},
        {"D 30000 d5 k4", [](Writer& w) { double v = 30000; w.d(v, 5, 4); }, {0x00, 0x5E, 0xD0, 0xB2}},
        {"I2 32767", [](Writer& w) { Integer v = 32767; w.i2(v); }, {0xFF, 0x7F}},
        {"I2 4001", [](Writer& w) { Integer v = 4001; w.i2(v); }, {0xA1, 0x0F}},
        {"Int16 -3", [](Writer& w) { Integer v = -3; w.i16(v); }, {0xFD, 0xFF}},
        {"L3 1,000,000", [](Writer& w) { Long v = 1000000; w.l(v, 3); }, {0x40, 0x42, 0x0F}},
        {"L4 1234", [](Writer& w) { Long v = 1234; w.l(v, 4); }, {0xD2, 0x04, 0, 0}},
        {"T7 of 7 characters", [](Writer& w) { FixedText<16> t; t = "ABCDEFG"; w.t(t, 7); },
         {'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
        {"T empty", [](Writer& w) { FixedText<16> t; w.t(t, 16); }, {0}},
        {"T trailing blanks", [](Writer& w) { FixedText<16> t; t = "ab  "; w.t(t, 16); }, {'a', 'b', 0}},
        {"F3 of 12", [](Writer& w) { FixedText<3> t; t = "12"; w.f(t, 3); }, {0x31, 0x32, 0x00}},
    };
    // With a limit of 7, t writes exactly 7 bytes and no terminator; shorter texts drop trailing
    // blanks and end in one 0. f writes its full width padded with zeros. Among the integers, 4001
    // = 0x0FA1 and 1,000,000 = 0x0F4240 in 3 bytes, and -3 is FD FF.
    for (const auto& c : cases) EXPECT_EQ(write(c.fn), c.want) << c.what;
}

TEST(ByteStream, ReaderDecodingAndBounds)
{
    Integer i = 0;
    // i2 takes 0 to 32767: FF 00 reads as 255, and 00 80 would be 32768.
    ASSERT_TRUE(readOk({0xFF, 0x00}, [&](Reader& r) { r.i2(i); }));
    EXPECT_EQ(i, 255);
    EXPECT_FALSE(readOk({0x00, 0x80}, [&](Reader& r) { r.i2(i); }));   // 0x8000: overflow
    ASSERT_TRUE(readOk({0xFD, 0xFF}, [&](Reader& r) { r.i16(i); }));
    EXPECT_EQ(i, -3);
    double d = 0;
    ASSERT_TRUE(readOk({0xA0, 0x40, 0xDD, 0x00}, [&](Reader& r) { r.d(d, 5, 4); }));
    EXPECT_EQ(d, 145.0);
    ASSERT_TRUE(readOk({0x91, 0x0C}, [&](Reader& r) { r.d(d, 1, 2); }));
    EXPECT_DOUBLE_EQ(d, 321.7);
    // Scaled numbers are unsigned in 4 bytes too; integers of 4 bytes are signed.
    ASSERT_TRUE(readOk({0x00, 0x5E, 0xD0, 0xB2}, [&](Reader& r) { r.d(d, 5, 4); }));
    EXPECT_DOUBLE_EQ(d, 30000.0);
    ASSERT_TRUE(readOk({0xFF, 0xFF, 0xFF, 0xFF}, [&](Reader& r) { r.d(d, 5, 4); }));
    // All ones in 4 bytes is 4,294,967,295, which is 42949.67295 at five decimals. l reads the
    // same width as signed, so FB FF FF FF is -5.
    EXPECT_DOUBLE_EQ(d, 42949.67295);
    Long signed4 = 0;
    ASSERT_TRUE(readOk({0xFB, 0xFF, 0xFF, 0xFF}, [&](Reader& r) { r.l(signed4, 4); }));
    EXPECT_EQ(signed4, -5);

    FixedText<16> t;
    std::size_t used = 0;
    // Limited to 7, t consumes exactly 7 bytes and leaves the 'H'. With a limit of 16 it stops
    // after the 0, so the 'x' stays unread.
    ASSERT_TRUE(readOk({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, [&](Reader& r) { r.t(t, 7); }, 1040, &used));
    EXPECT_EQ(t.str(), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(used, 7u);
    ASSERT_TRUE(readOk({0, 'x'}, [&](Reader& r) { r.t(t, 16); }, 1040, &used));
    EXPECT_EQ(t.str(), QString());
    EXPECT_EQ(used, 1u);
    EXPECT_FALSE(readOk({'a', 'b'}, [&](Reader& r) { r.t(t, 16); }));   // ends before its 0
    FixedText<3> f;
    // f consumes its full width of 3 bytes, the 0 included.
    ASSERT_TRUE(readOk({'1', '2', 0}, [&](Reader& r) { r.f(f, 3); }, 1040, &used));
    EXPECT_EQ(f.str(), QStringLiteral("12"));
    EXPECT_EQ(used, 3u);
    Long l = 0;
    EXPECT_FALSE(readOk({1, 2, 3}, [&](Reader& r) { r.l(l, 4); }));   // cut inside a field
}

TEST(ByteStream, WriterRefusesWhatItCannotStore)
{
    // Each value lies outside its field: negative or non-finite numbers, 300 in one byte, and
    // 0x1000000 in 3 bytes. 167.77216 × 10^5 = 16,777,216 is above 0xFFFFFF, and 42949.67296 ×
    // 10^5 = 4,294,967,296 is above 32 bits.
    EXPECT_THROW(write([](Writer& w) { Long v = -1; w.l(v, 2); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { double v = -1; w.d(v, 5, 4); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { double v = HUGE_VAL; w.d(v, 5, 4); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { double v = std::nan(""); w.d(v, 5, 4); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { Integer v = -256; w.i2(v); }), StreamError);
    // Nothing is stored modulo: each of these would read back as another value.
    EXPECT_THROW(write([](Writer& w) { int v = 300; w.b(v); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { int v = -1; w.b(v); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { Integer v = -1; w.i2(v); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { Long v = 0x1000000; w.l(v, 3); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { double v = 167.77216; w.d(v, 5, 3); }), StreamError);
    EXPECT_THROW(write([](Writer& w) { double v = 42949.67296; w.d(v, 5, 4); }), StreamError);
}

// A fitting walk brings each value to the nearest one its field holds and lists it.
TEST(ByteStream, FittingBringsValuesIntoRange)
{
    // In Fit mode the writer clamps each value in place instead of throwing, and keeps a note
    // prefixed with the section and, after entry(3), the entry. The first b comes before entry, so
    // its note names no entry. 200 becomes 167.77215, the largest 3-byte value at five decimals,
    // and NaN becomes 0.
    Writer w(1040, {}, Writer::Mode::Fit);
    w.section("list");
    int b = 300, neg = -4;
    Integer i2 = -1;
    Long l3 = 0x1000000;
    double f3 = 200.0, f4 = -1.0, nan = std::nan("");
    w.b(b);
    w.entry(3);
    w.b(neg);
    w.i2(i2);
    w.l(l3, 3);
    w.d(f3, 5, 3);
    w.d(f4, 5, 4);
    w.d(nan, 5, 4);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(neg, 0);
    EXPECT_EQ(i2, 0);
    EXPECT_EQ(l3, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(f3, 167.77215);
    EXPECT_EQ(f4, 0.0);
    EXPECT_EQ(nan, 0.0);
    const std::vector<std::string> want = {
        "list: value 300 brought to 255",           "list: entry 3: value -4 brought to 0",
        "list: entry 3: value -1 brought to 0",     "list: entry 3: value 16777216 brought to 16777215",
        "list: entry 3: value 200 brought to 167.77215", "list: entry 3: value -1 brought to 0",
        "list: entry 3: value nan brought to 0"};
    EXPECT_EQ(w.fits(), want);
}

TEST(ByteStream, NonAsciiTextInCodePage)
{
    FixedText<16> t;
    t = QStringLiteral("Caf\u00e9");
    // "é" takes one byte, and the text ends in a single 0.
    const Bytes b = write([&](Writer& w) { w.t(t, 16); });
    EXPECT_EQ(b, (Bytes{'C', 'a', 'f', 0xE9, 0}));   // code page 1252
    FixedText<16> back;
    ASSERT_TRUE(readOk(b, [&](Reader& r) { r.t(back, 16); }));
    EXPECT_EQ(back.str(), t.str());
}

// ---------------------------------------------------------------- section byte examples

TEST(RdtSections, ByteExamples)
{
    Codeplug& p = scratch();
    // The set is shared, so all channels and talk groups are taken out of use first.
    for (auto& c : p.ChannelDadas) c.Valid = 0;
    for (auto& c : p.Contacts) c.Valid = 0;

    // Channels: none used gives 00 00.
    EXPECT_EQ(write([&](Writer& w) { sec::channels(w, p); }), (Bytes{0, 0}));
    // VFO B at 438.5 MHz: count 1, index A1 0F, frequency 10 19 9D 02.
    p.ChannelDadas[4001] = CHData{};
    // The record is reset first, so values left in the shared set by other tests do not reach the
    // bytes.
    p.ChannelDadas[4001].Valid = 1;
    p.ChannelDadas[4001].RX_Fre = 438.5;
    p.ChannelDadas[4001].Name = "VFO B";
    Bytes ch = write([&](Writer& w) { sec::channels(w, p); });
    ASSERT_GE(ch.size(), 8u);
    EXPECT_EQ(Bytes(ch.begin(), ch.begin() + 8), (Bytes{1, 0, 0xA1, 0x0F, 0x10, 0x19, 0x9D, 0x02}));
    EXPECT_EQ(ch.size(), 2 + 74 + 6u);   // 74 fixed bytes and "VFO B" with its 0

    // Talk groups, none used: packed (edition 1) 01 00 00 and the final byte; plain 00 00.
    StreamContext ctx;
    ctx.edition = 1;
    EXPECT_EQ(write([&](Writer& w) { sec::talkGroups(w, p, ctx); }), (Bytes{1, 0, 0, 0}));
    ctx.edition = 0;
    EXPECT_EQ(write([&](Writer& w) { sec::talkGroups(w, p, ctx); }), (Bytes{0, 0}));
    std::size_t used = 0;
    ctx.edition = 1;
    // Read back, the packed empty form consumes exactly its 4 bytes.
    ASSERT_TRUE(readOk({1, 0, 0, 0}, [&](Reader& r) { sec::talkGroups(r, p, ctx); }, 1040, &used));
    EXPECT_EQ(used, 4u);
    // Plain form: talk group 0, Code 9, group call starts 00 00 01 09 00 00 00.
    ctx.edition = 0;
    p.Contacts[0].Valid = 1;
    p.Contacts[0].Code = 9;
    p.Contacts[0].Call_Type = 1;
    Bytes tg = write([&](Writer& w) { sec::talkGroups(w, p, ctx); });
    EXPECT_EQ(Bytes(tg.begin() + 2, tg.begin() + 9), (Bytes{0, 0, 1, 9, 0, 0, 0}));
    p.Contacts[0].Valid = 0;

    // Encryption code (0x1234, 0xFFFF): index, 34 12, FF FF.
    for (auto& e : p.EMG_Codes) e.Code_N = e.Code_E = 0xFFFF;
    // With every other code at FFFF FFFF, the list holds one record, for entry 5: count 1, index
    // 5, 0x1234 little-endian, then FF FF.
    p.EMG_Codes[5] = {0x1234, 0xFFFF};
    Bytes all = write([&](Writer& w) { sec::shortLists(w, p); });
    const Bytes emg = {1, 5, 0x34, 0x12, 0xFF, 0xFF};
    EXPECT_NE(std::search(all.begin(), all.end(), emg.begin(), emg.end()), all.end());

    // Roaming zone members 0, 5, 249 after its name.
    for (auto& w : p.Wander_CHs) w.Valid = 0;
    // With no roaming channels and one zone, the members follow the zone's name and count as
    // single bytes; 249 is 0xF9.
    for (auto& z : p.RomaZones) z.Valid = 0;
    p.RomaZones[0].Valid = 1;
    p.RomaZones[0].Name = "R";
    p.RomaZones[0].RomaCH_Count = 3;
    p.RomaZones[0].RomaCH_Index[0] = 0;
    p.RomaZones[0].RomaCH_Index[1] = 5;
    p.RomaZones[0].RomaCH_Index[2] = 249;
    EXPECT_EQ(write([&](Writer& w) { sec::roaming(w, p); }), (Bytes{0, 0, 1, 0, 0, 0, 'R', 0, 3, 0, 5, 0xF9}));
}

TEST(RdtSections, GroupListsAreWrittenClean)
{
    Codeplug& p = scratch();
    for (auto& g : p.GCall_List) g.Valid = 0;
    GCallData& a = p.GCall_List[0];
    a.Valid = 1;
    a.G_Count = 3;
    a.G_Call[0] = 5;
    a.G_Call[1] = -1;
    a.G_Call[2] = 7;
    GCallData& b = p.GCall_List[1];
    b.Valid = 1;
    b.G_Count = 2;
    b.G_Call[0] = -1;
    b.G_Call[1] = 4;
    Bytes all = write([&](Writer& w) { sec::shortLists(w, p); });
    ASSERT_TRUE(readOk(all, [&](Reader& r) { sec::shortLists(r, p); }));
    // Reading back shows the gap cut. List 0 keeps one member and its second slot stays -1. List
    // 1, which starts with the gap, is not in use.
    EXPECT_EQ(p.GCall_List[0].G_Count, 1);
    EXPECT_EQ(p.GCall_List[0].G_Call[0], 5);
    EXPECT_EQ(p.GCall_List[0].G_Call[1], -1);
    EXPECT_EQ(p.GCall_List[1].Valid, 0);
}

TEST(RdtSections, ContactsPlainFormAndFriendMarks)
{
    Codeplug& p = scratch();
    for (auto& c : p.Contacts) c.Valid = 0;
    for (auto& c : p.RX_Contacts) c.Valid = 0;
    // The last talk group, with the largest 24-bit Code and a 16-character remark, is copied into
    // two contacts. Only the private one (Call_Type 0) keeps its friend mark after the round trip.
    ContactData& tg = p.Contacts[9999];
    tg = ContactData{};
    tg.Valid = 1;
    tg.Call_Type = 2;
    tg.Code = 16777215;
    tg.Name = "All";
    tg.Remarks = "0123456789ABCDEF";
    p.RX_Contacts[5] = tg;
    p.RX_Contacts[5].ID = 6;
    p.RX_Contacts[5].Call_Type = 1;   // a group call: its friend mark is not stored
    p.RX_Contacts[5].MyFriend = 1;
    p.RX_Contacts[7] = p.RX_Contacts[5];
    p.RX_Contacts[7].ID = 8;
    p.RX_Contacts[7].Call_Type = 0;
    StreamContext ctx;
    ctx.edition = 0;
    const Bytes b = write([&](Writer& w) {
        sec::talkGroups(w, p, ctx);
        sec::contactsAndFriends(w, p, ctx);
    });
    // The marks and the talk group are cleared, so only the read can bring them back.
    for (auto& c : p.RX_Contacts) c.MyFriend = 0;
    tg.Valid = 0;
    std::size_t used = 0;
    ASSERT_TRUE(readOk(b, [&](Reader& r) {
        sec::talkGroups(r, p, ctx);
        sec::contactsAndFriends(r, p, ctx);
    }, 1040, &used));
    EXPECT_EQ(used, b.size());
    EXPECT_EQ(tg.Valid, 1);
    EXPECT_EQ(tg.Call_Type, 2);
    EXPECT_EQ(tg.Code, 16777215);
    EXPECT_EQ(tg.Remarks.str(), QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(p.Contacts[0].Valid, 0);
    EXPECT_EQ(p.Contacts[0].Code, 1);   // the reset: Code = ID = index + 1
    EXPECT_EQ(p.RX_Contacts[5].MyFriend, 0);
    EXPECT_EQ(p.RX_Contacts[7].MyFriend, 1);
    // A mark on an entry that is not in use is taken as it is.
    const Bytes marks = {1, 0, 0, 0, 0, 1, 0, 2, 0, 0};
    ASSERT_TRUE(readOk(marks, [&](Reader& r) { sec::contactsAndFriends(r, p, ctx); }));
    EXPECT_EQ(p.RX_Contacts[2].Valid, 0);
    EXPECT_EQ(p.RX_Contacts[2].MyFriend, 1);
}

// A packed record carries the entry's position, whatever its ID field says: an ID that
// drifted from index + 1 must neither move nor merge entries, nor make the file unreadable.
TEST(RdtSections, PackedContactsKeepTheirPositionWhateverTheirId)
{
    // Entry IDs are 0, another entry's ID, one past the list and -1. After the round trip each
    // entry is at its own index, with ID = index + 1, its Code, and its name cut to 16 characters.
    Codeplug& p = scratch();
    struct Case {
        const char* what;
        std::size_t index;
        Long id;
    };
    const Case cases[] = {
        {"ID 0", 0, 0},
        {"ID of another entry", 1, 3},
        {"that other entry", 2, 3},
        {"ID beyond the list", 4, RxContactCount + 1},
        {"negative ID", 6, -1},
    };
    // Only the listed indexes are in use, each with Code 1000 + index, so a moved entry would
    // show.
    auto fill = [&](RecordSpan<ContactData> L) {
        for (auto& c : L) c.Valid = 0;
        for (const auto& c : cases) {
            ContactData& e = L[c.index];
            e = ContactData{};
            e.Valid = 1;
            e.ID = c.id;
            e.Code = static_cast<Long>(1000 + c.index);
            e.Name = c.what;
        }
    };
    RecordSpan<ContactData> tg(p.Contacts), db(p.RX_Contacts);
    fill(tg);
    fill(db);
    StreamContext ctx;
    ctx.edition = 1;
    const Bytes b = write([&](Writer& w) {
        sec::talkGroups(w, p, ctx);
        sec::contactsAndFriends(w, p, ctx);
    });
    for (auto& c : tg) c.Valid = 0;
    for (auto& c : db) c.Valid = 0;
    std::size_t used = 0;
    ASSERT_TRUE(readOk(b, [&](Reader& r) {
        sec::talkGroups(r, p, ctx);
        sec::contactsAndFriends(r, p, ctx);
    }, 1040, &used));
    EXPECT_EQ(used, b.size());
    for (RecordSpan<ContactData> L : {tg, db})
        for (const auto& c : cases) {
            const ContactData& e = L[c.index];
            EXPECT_EQ(e.Valid, 1) << c.what;
            EXPECT_EQ(e.ID, static_cast<Long>(c.index + 1)) << c.what;
            EXPECT_EQ(e.Code, static_cast<Long>(1000 + c.index)) << c.what;
            EXPECT_EQ(e.Name.str(), QString::fromLatin1(c.what).left(16)) << c.what;
        }
    // Exactly five contacts are in use afterwards, so no entry was merged or duplicated.
    EXPECT_EQ(std::count_if(db.begin(), db.end(), [](const ContactData& c) { return c.Valid > 0; }),
              static_cast<long>(std::size(cases)));
}

// ---------------------------------------------------------------- damaged streams

TEST(RdtSections, IndexesAndCountsOutsideTheirListsFail)
{
    // Each stream names an index or count beyond its list and must make the read throw. Channel
    // index 4002 = 0x0FA2 is one past 4001. Talk group 10,000 = 0x2710 and packed number 10,001 =
    // 0x2711 are past the list. Friend index 500,000 = 0x07A120. 251 zone members, 51 scan members
    // and 65 group or roaming members fail.
    Codeplug& p = scratch();
    StreamContext ctx;
    const Bytes z16(16, 0);   // 5-tone head: settings, empty own ID
    auto cat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(Reader&)> fn;
    };
    auto tone5 = [&](Reader& r) { sec::tone5(r, p); };
    const Case cases[] = {
        {"information code 17", cat(z16, {1, 17}), tone5},
        {"5-tone entry 0", cat(z16, {0, 0, 0, 1, 0}), tone5},
        {"5-tone entry 101", cat(z16, {0, 0, 0, 1, 101}), tone5},
        {"DTMF code 16", {1, 16, 1, '1', 0}, [&](Reader& r) { sec::dtmf(r, p); }},
        {"2-tone entry 25", {0, 0, 0, 0, 0, 0, 1, 25}, [&](Reader& r) { sec::tone2(r, p); }},
        {"channel 4002", {1, 0, 0xA2, 0x0F}, [&](Reader& r) { sec::channels(r, p); }},
        {"channel index 0x8000", {1, 0, 0x00, 0x80}, [&](Reader& r) { sec::channels(r, p); }},
        {"zone with 251 members", {1, 0, 251}, [&](Reader& r) { sec::zones(r, p); }},
        {"scan list with 51 members",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 51}, [&](Reader& r) { sec::scans(r, p); }},
        {"address book index 0x80", {1, 0x80}, [&](Reader& r) { sec::addressBook(r, p); }},
        {"address book number longer than its field, stream ends", {1, 0, 15}, [&](Reader& r) { sec::addressBook(r, p); }},
        {"count above the list, stream ends", {251}, [&](Reader& r) { sec::persons(r, p); }},
        {"talk group 10,000 (plain)", {1, 0, 0x10, 0x27}, [&](Reader& r) {
             // The lambdas share ctx, so each sets the edition it needs just before reading.
             ctx.edition = 0;
             sec::talkGroups(r, p, ctx);
         }},
        {"packed talk group number 10,001",
         {13, 0, 0, 9, 0, 0, 0x11, 0x27, 0, 0, 0, 0, 0, 0, 0, 0}, [&](Reader& r) {
             ctx.edition = 1;
             sec::talkGroups(r, p, ctx);
         }},
        {"packed record number 0", {13, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [&](Reader& r) {
             ctx.edition = 1;
             sec::talkGroups(r, p, ctx);
         }},
        {"packed length beyond the stream", {50, 0, 0, 0}, [&](Reader& r) {
             ctx.edition = 1;
             sec::talkGroups(r, p, ctx);
         }},
        {"friend index 500,000", {1, 0, 0, 0, 0, 0, 1, 0, 0x20, 0xA1, 0x07},
         [&](Reader& r) { sec::contactsAndFriends(r, p, ctx); }},
        {"group list with 65 members", {0, 0, 1, 0, 0, 65}, [&](Reader& r) { sec::shortLists(r, p); }},
        {"roaming zone with 65 members", {0, 0, 1, 0, 0, 0, 0, 65}, [&](Reader& r) { sec::roaming(r, p); }},
    };
    // readOk turns the StreamError into false, so a case that reads without error fails the test.
    for (const auto& c : cases) EXPECT_FALSE(readOk(c.bytes, c.fn)) << c.what;
}

// Damage a reader can step over is read on, as far as the data goes, and noted with
// the list and the entry; the rest of the stream is read as usual.
TEST(RdtSections, DamagedButReadableSectionsReadOn)
{
    Codeplug& p = scratch();
    StreamContext ctx;
    ctx.edition = 1;
    // PackContacts with list-position numbering gives a talk-group blob; withLength puts its size
    // in front as k little-endian bytes.
    auto packed = [](RecordSpan<const ContactData> L) {
        Bytes blob;
        PackContacts(L, blob, nullptr, {}, ContactNumbering::ListPosition);
        return blob;
    };
    auto withLength = [](const Bytes& blob, int k) {
        Bytes b;
        for (int i = 0; i < k; ++i) b.push_back(static_cast<std::uint8_t>(blob.size() >> (8 * i)));
        b.insert(b.end(), blob.begin(), blob.end());
        return b;
    };
    std::vector<ContactData> two(2);
    for (int i = 0; i < 2; ++i) {
        two[i].Valid = 1;
        two[i].Code = 100 + i;
        two[i].Name = i ? "Second" : "First";
    }
    Bytes cut = packed(two);
    // The second record now runs past the blob and is dropped, while the first is still read.
    cut.erase(cut.end() - 3, cut.end() - 1);   // the second record's last bytes, the final byte stays
    // 10,001 talk groups with Code = index: the reader keeps the first 10,000 and notes the rest.
    std::vector<ContactData> tooMany(TalkGroupCount + 1);
    for (std::size_t i = 0; i < tooMany.size(); ++i) {
        tooMany[i].Valid = 1;
        tooMany[i].Code = static_cast<Long>(i);
    }
    // FM: 102 records in a list of 101; index 5 comes twice, the later one wins.
    Bytes fm = {0, 102};
    // Frequencies are in hundredths: 0x222E = 8750 is 87.50, and the final record's 0x2AC6 = 10950
    // is 109.50, with scan set to 1.
    for (int i = 0; i <= 100; ++i) fm.insert(fm.end(), {static_cast<std::uint8_t>(i), 0, 0x2E, 0x22});   // 87.50
    fm.insert(fm.end(), {5, 1, 0xC6, 0x2A, 0, 0, 0, 0});   // 109.50, then four empty sections
    // Count 1, entry 0, a digit count of 20, the digits and the NUL-ended name. The reader keeps
    // 14 digits and still reaches the name.
    Bytes book = {1, 0, 20};
    for (char c : std::string("12345678901234567890")) book.push_back(static_cast<std::uint8_t>(c));
    for (char c : std::string("Club")) book.push_back(static_cast<std::uint8_t>(c));
    book.push_back(0);

    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(Reader&)> fn;
        const char* note;   // "" when nothing is noted
        std::function<void()> check;
    };
    // Packed form, as set by ctx.edition above.
    auto tg = [&](Reader& r) { sec::talkGroups(r, p, ctx); };
    const Case cases[] = {
        {"packed record runs past its blob", withLength(cut, 3), tg,
         "talk groups: record 2 runs past the packed data; it was dropped",
         [&] {
             EXPECT_EQ(p.Contacts[0].Valid, 1);
             EXPECT_EQ(p.Contacts[0].Name.str(), QStringLiteral("First"));
             EXPECT_EQ(p.Contacts[1].Valid, 0);
         }},
        {"more packed records than the list holds", withLength(packed(tooMany), 3), tg,
         "talk groups: records after the first 10000 were skipped",
         [&] {
             EXPECT_EQ(p.Contacts[TalkGroupCount - 1].Valid, 1);
             EXPECT_EQ(p.Contacts[TalkGroupCount - 1].Code, TalkGroupCount - 1);
         }},
        {"packed length 0", {0, 0, 0}, tg, "",
         [&] { EXPECT_EQ(std::count_if(p.Contacts.begin(), p.Contacts.end(), [](auto& c) { return c.Valid > 0; }), 0); }},
        {"count above the list", fm, [&](Reader& r) { sec::shortLists(r, p); },
         "FM channels: count 102 above the list's 101; repeated entries were read over",
         [&] {
             EXPECT_EQ(p.FMDadas[100].Valid, 1);
             EXPECT_EQ(p.FMDadas[5].Scan, 1);
             EXPECT_DOUBLE_EQ(p.FMDadas[5].RxFre, 109.5);
             EXPECT_DOUBLE_EQ(p.FMDadas[4].RxFre, 87.5);
         }},
        {"address-book number above 14 digits", book, [&](Reader& r) { sec::addressBook(r, p); },
         "address book: entry 1: number of 20 digits cut to 14",
         [&] {
             EXPECT_EQ(p.CBs[0].Num, 14);
             EXPECT_EQ(p.CBs[0].CallID.str(), QStringLiteral("12345678901234"));
             EXPECT_EQ(p.CBs[0].CBName.str(), QStringLiteral("Club"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A StreamError counts as a failure here, because these streams must be read over, not
        // refused.
        Reader r(c.bytes, 1040);
        try {
            c.fn(r);
        } catch (const StreamError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Each case must consume the whole stream and note exactly the expected line.
        EXPECT_TRUE(r.atEnd());
        if (*c.note) EXPECT_EQ(r.notes(), std::vector<std::string>{c.note});
        else EXPECT_TRUE(r.notes().empty());
        c.check();
    }
}

// ---------------------------------------------------------------- version gates

namespace {

struct GateCase {
    int gate;          // present in streams of a version above this
    long long delta;   // bytes the gate adds to the sample stream
    std::function<long long(const Codeplug&)> get;
    long long atGate;  // value read from a stream of version `gate`
    long long above;   // value read from a stream of version `gate + 1`
};

// A small codeplug touching every gated field: 2 channels, 2 AM entries, 1 contact.
Codeplug& gateSample()
{
    // Built once. Each gated field gets a nonzero value, so a stream without it reads back 0.
    // Channels 0 and 7 are both used, so a per-channel byte adds 2 to a gate's delta, as at gate
    // 1003.
    static Codeplug* p = [] {
        auto* c = new Codeplug();
        for (int i : {0, 7}) {
            CHData& ch = c->ChannelDadas[i];
            ch.Valid = 1;
            ch.RX_Fre = 145.5;
            ch.DisturE = 1;
            ch.roam_forbid = 2;
            ch.set_tdma_item_en = 3;
            ch.random_emg = 4;
            ch.msg_rec = 5;
            ch.Ext1 = 6;
            ch.Ext3 = 7;
            ch.Ext4 = 8;
        }
        // FFFF FFFF for every short encryption code keeps that list empty, as in the byte examples
        // above.
        for (auto& e : c->EMG_Codes) e.Code_N = e.Code_E = 0xFFFF;
        c->RX_Contacts[3].Valid = 1;
        c->RX_Contacts[3].ID = 4;
        c->RX_Contacts[3].Code = 4444;
        c->RadioSettings.Tone5.DecodeFlags = 9;
        for (int i : {3, 40}) {
            c->AMDadas[i].Valid = 1;
            c->AMDadas[i].RxFre = 118.1;
            c->AMDadas[i].Name = QStringLiteral("Air %1").arg(i);
        }
        for (auto& k : c->EMG_Code32s) {
            k.key_id = 1;
            k.EMG_Key = "0123456789ABCDEF0123456789ABCDEF01234567";
        }
        AprsData& a = c->Aprs;
        a.DigiUpId1[0] = 77;
        a.AprsFlag = 1;
        a.AprsRxFilters[0].Receive = -1;
        a.AprsRxFilters[0].CallSign = "F0";
        a.AprsRxFilters[0].Ssid = 5;
        a.AprsText2 = "more";
        a.AprsLong = 1234;
        a.AprsSet9 = 1;
        a.AprsSet10 = 2;
        a.AprsHighUnit = 1;
        OptionalExData& o = c->OptionalEx;
        Byte* all[] = {&o.OutNoteTimes, &o.BhtHoldTime, &o.HandSpkPath, &o.DisUnitSet, &o.CurWxChan, &o.GpsMode,
                       &o.DialPrivateHold, &o.KeyPushL, &o.WorkCharDisColour, &o.DigiEmgKind, &o.comVersion, &o.bkpic,
                       &o.TotPreEn, &o.BhtHoldDelay, &o.SteTime, &o.HandOpMode, &o.AutoPowerOffType, &o.ExSMSFormat,
                       &o.AmWorkCH, &o.AmSwitch, &o.MicLevel2, &o.FmBand};
        for (Byte* f : all) *f = 1;
        c->TalkAlias.GpsAntMode = 1;
        return c;
    }();
    return *p;
}

// Writes the whole sample payload with a writer of the given version.
Bytes payloadAt(int version)
{
    StreamContext ctx;
    ctx.model = "VELMO";
    ctx.version = "V100";
    Writer w(version);
    sec::payload(w, gateSample(), ctx);
    return w.buffer();
}

} // namespace

TEST(RdtGates, EveryGateBelowAndAbove)
{
    // Sums join two fields that share a gate. At 1015, random_emg 4 + DigiEmgKind 1 = 5. At 1036,
    // Ext4 8 + MicLevel2 1 = 9. At 1029, AprsFlag 1 × 10 + Receive -1 = 9.
    const GateCase cases[] = {
        {1000, 4, [](const Codeplug& c) { return c.OptionalEx.OutNoteTimes; }, 0, 1},
        {1001, 5, [](const Codeplug& c) { return c.TalkAlias.GpsAntMode; }, 0, 1},
        {1002, 10, [](const Codeplug& c) { return c.ChannelDadas[7].DisturE; }, 0, 1},
        {1003, 2, [](const Codeplug& c) { return c.ChannelDadas[7].roam_forbid; }, 0, 2},
        {1004, 1 + 255 * 34, [](const Codeplug& c) { return c.EMG_Code32s[254].key_id; }, 0, 1},
        {1006, 1, [](const Codeplug& c) { return c.OptionalEx.HandSpkPath; }, 0, 1},
        {1007, 2, [](const Codeplug& c) { return c.OptionalEx.DisUnitSet; }, 0, 1},
        {1008, 4, [](const Codeplug& c) { return c.OptionalEx.CurWxChan; }, 0, 1},
        {1009, 1, [](const Codeplug& c) { return c.OptionalEx.GpsMode; }, 0, 1},
        {1010, 2, [](const Codeplug& c) { return c.OptionalEx.DialPrivateHold; }, 0, 1},
        {1011, 2 + 255 * 32, [](const Codeplug& c) { return c.EMG_Code32s[0].EMG_Key.textLength(); }, 32, 40},
        {1012, 2, [](const Codeplug& c) { return c.ChannelDadas[0].set_tdma_item_en; }, 0, 3},
        {1013, 40, [](const Codeplug& c) { return c.Aprs.DigiUpId1[0]; }, 0, 77},
        {1014, 2, [](const Codeplug& c) { return c.OptionalEx.WorkCharDisColour; }, 0, 1},
        {1015, 7, [](const Codeplug& c) { return c.ChannelDadas[0].random_emg + c.OptionalEx.DigiEmgKind; }, 0, 5},
        {1016, 1, [](const Codeplug& c) { return c.OptionalEx.comVersion; }, 0, 1},
        {1017, 1, [](const Codeplug& c) { return c.OptionalEx.bkpic; }, 0, 1},
        {1018, 1, [](const Codeplug& c) { return c.OptionalEx.TotPreEn; }, 0, 1},
        {1019, 1, [](const Codeplug& c) { return c.OptionalEx.BhtHoldDelay; }, 0, 1},
        {1020, 2, [](const Codeplug& c) { return c.ChannelDadas[0].msg_rec; }, 0, 5},
        {1021, 1, [](const Codeplug& c) { return c.OptionalEx.SteTime; }, 0, 1},
        {1022, 1, [](const Codeplug& c) { return c.OptionalEx.HandOpMode; }, 0, 1},
        {1023, 3, [](const Codeplug& c) { return c.OptionalEx.AutoPowerOffType; }, 0, 1},
        {1024, 2, [](const Codeplug& c) { return c.ChannelDadas[0].Ext1; }, 0, 6},
        {1025, 1, [](const Codeplug& c) { return c.OptionalEx.ExSMSFormat; }, 0, 1},
        {1026, 4, [](const Codeplug& c) { return c.ChannelDadas[0].Ext3; }, 0, 7},
        // The AM list appears (count, 2 x index, scan, 2-byte frequency).
        {1027, 2 + 9, [](const Codeplug& c) { return c.AMDadas[40].Valid + c.OptionalEx.AmWorkCH; }, 0, 2},
        {1028, 1, [](const Codeplug& c) { return c.RadioSettings.Tone5.DecodeFlags; }, 0, 9},
        {1029, 1 + 32 * 7, [](const Codeplug& c) { return c.Aprs.AprsFlag * 10 + c.Aprs.AprsRxFilters[0].Receive; }, 0, 9},
        // At exactly 1030 the flag and rows read under gate 1029 stay.
        {1030, 32 + 36, [](const Codeplug& c) { return c.Aprs.AprsRxFilters[0].Ssid + 100 * c.Aprs.AprsFlag; }, 100, 105},
        // AM frequencies become 4 bytes and the names follow.
        {1031, 2 * (2 + 16), [](const Codeplug& c) { return c.AMDadas[40].Name.textLength(); }, 0, 6},
        {1032, 5, [](const Codeplug& c) { return c.Aprs.AprsLong; }, 0, 1234},
        {1033, 1, [](const Codeplug& c) { return c.OptionalEx.AmSwitch; }, 0, 1},
        {1034, 1, [](const Codeplug& c) { return c.RX_Contacts[3].Code; }, 4444, 4444},   // 3- then 4-byte length
        {1035, 9, [](const Codeplug& c) { return c.Aprs.AprsSet9; }, 0, 1},
        {1036, 2 + 5, [](const Codeplug& c) { return c.ChannelDadas[7].Ext4 + c.OptionalEx.MicLevel2; }, 0, 9},
        {1037, 1, [](const Codeplug& c) { return c.Aprs.AprsSet10; }, 0, 2},
        {1038, 1, [](const Codeplug& c) { return c.Aprs.AprsHighUnit; }, 0, 1},
        {1039, 5, [](const Codeplug& c) { return c.OptionalEx.FmBand; }, 0, 1},
    };
    Codeplug& back = scratch();
    for (const auto& c : cases) {
        // The stream one version above the gate must be delta bytes longer. Read at the gate's
        // version, the field gives atGate; one version up, it gives above. back is reused, so a 0
        // at the gate also shows that the reader resets fields its version lacks.
        const Bytes at = payloadAt(c.gate), above = payloadAt(c.gate + 1);
        EXPECT_EQ(static_cast<long long>(above.size()) - static_cast<long long>(at.size()), c.delta) << c.gate;
        ReadResult r = Get_FileData_Ver(at, c.gate, back);
        ASSERT_TRUE(r.ok) << c.gate << " " << r.error;
        EXPECT_EQ(c.get(back), c.atGate) << "version " << c.gate;
        r = Get_FileData_Ver(above, c.gate + 1, back);
        ASSERT_TRUE(r.ok) << c.gate + 1 << " " << r.error;
        EXPECT_EQ(c.get(back), c.above) << "version " << c.gate + 1;
        // A stream of the gate's version is not readable as the next one, and back.
        EXPECT_FALSE(Get_FileData_Ver(at, c.gate + 1, back).ok) << c.gate;
    }
}

TEST(RdtGates, OldestStreamsByHand)
{
    // A V1002 channel record has 59 fixed bytes and V1037 on 74.
    Codeplug& p = gateSample();
    auto channelBytes = [&](int v) { return write([&](Writer& w) { sec::channels(w, p); }, v).size(); };
    // Two unnamed channels follow a 2-byte count, each a fixed part plus a lone 0 for its name.
    // The fixed part is 59 bytes at 1002, 64 at 1003 (gate 1002 adds 5 per channel), 73 at 1035
    // and 74 at 1040.
    EXPECT_EQ(channelBytes(1002), 2 + 2 * (59 + 1));
    EXPECT_EQ(channelBytes(1003), 2 + 2 * (64 + 1));
    EXPECT_EQ(channelBytes(1035), 2 + 2 * (73 + 1));
    EXPECT_EQ(channelBytes(1040), 2 + 2 * (74 + 1));
    // Extended options: 35 bytes in V1000, 78 in V1040.
    EXPECT_EQ(write([&](Writer& w) { sec::optionalEx(w, p); }, 1000).size(), 35u);
    EXPECT_EQ(write([&](Writer& w) { sec::optionalEx(w, p); }, 1040).size(), 78u);
    // A V1028 5-tone section has no DecodeFlags: the next byte is the DTMF count.
    Bytes s = write([&](Writer& w) { sec::tone5(w, p); }, 1028);
    // The DTMF count is appended, so a reader running past the 5-tone section would take it; the
    // used count shows it stays unread.
    s.push_back(0);   // DTMF count 0
    Codeplug& back = scratch();
    // Set to 3 beforehand, so the 0 after the read shows that the reader resets the field.
    back.RadioSettings.Tone5.DecodeFlags = 3;
    std::size_t used = 0;
    ASSERT_TRUE(readOk(s, [&](Reader& r) { sec::tone5(r, back); }, 1028, &used));
    EXPECT_EQ(used, s.size() - 1);
    EXPECT_EQ(back.RadioSettings.Tone5.DecodeFlags, 0);
}

TEST(RdtStreamFrame, TrailingOrMissingBytesFail)
{
    // The whole payload must read; one extra byte must fail with "after the last section", and one
    // missing byte must fail too.
    Bytes b = payloadAt(1040);
    Codeplug& back = scratch();
    EXPECT_TRUE(Get_FileData_Ver(b, 1040, back).ok);
    Bytes longer = b;
    longer.push_back(0);
    const ReadResult r = Get_FileData_Ver(longer, 1040, back);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("after the last section"), std::string::npos);
    // Prefixes taken at steps of b.size() / 23 + 1 bytes must each come back as a failed result.
    Bytes shorter(b.begin(), b.end() - 1);
    EXPECT_FALSE(Get_FileData_Ver(shorter, 1040, back).ok);
    // Every cut of the stream fails cleanly (a cheap sweep over the whole layout).
    for (std::size_t n = 0; n < b.size(); n += b.size() / 23 + 1) EXPECT_FALSE(Get_FileData_Ver({b.data(), n}, 1040, back).ok) << n;
}
