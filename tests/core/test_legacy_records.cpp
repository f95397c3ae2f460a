// The packed record form of the record dumps and the .dcf file: record sizes, the
// places of the layout flags and side keys, and the byte form of numbers and texts.
#include "platform/CodePage.h"
#include "storage/legacy/LegacyRecords.h"
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::legacy;

namespace {

// Packs a record by running the given walker over a PackedWriter that appends to a fresh byte
// vector. This lets a test pack a whole header through settingsHeader or dcfHeader with a chosen
// layout flag and then inspect the bytes.
template <class R, class F>
std::vector<std::uint8_t> packed(const R& r, F&& walk)
{
    std::vector<std::uint8_t> b;
    PackedWriter w(b);
    walk(w, r);
    return b;
}

// Shorthand for records that pack through their own io overload; it forwards to the walker form
// with a lambda that calls io(w, x).
template <class R>
std::vector<std::uint8_t> packed(const R& r)
{
    return packed(r, [](auto& w, const R& x) { io(w, x); });
}

} // namespace

TEST(LegacyRecords, PackedSizesOfEveryRecord)
{
    struct Case {
        const char* name;
        std::size_t size, expected;
    };
    // Each expected figure is the byte count of the packed form. Of the .dcf records, only
    // DcfPersonData keeps the size of its dump counterpart, PersonData, at 37 bytes.
    const Case cases[] = {
        {"CHData", packedSize<CHData>(), 217},
        {"PersonData", packedSize<PersonData>(), 37},
        {"ZoneData", packedSize<ZoneData>(), 611},
        {"ScanListData", packedSize<ScanListData>(), 298},
        {"CBData", packedSize<CBData>(), 52},
        {"ContactData", packedSize<ContactData>(), 109},
        {"CallLogData", packedSize<CallLogData>(), 44},
        {"SMSData", packedSize<SMSData>(), 306},
        {"FMData", packedSize<FMData>(), 30},
        {"RecordInfoData", packedSize<RecordInfoData>(), 46},
        {"RecordVoiceData (empty)", packedSize<RecordVoiceData>(), 4},
        {"GCallData", packedSize<GCallData>(), 297},
        {"OldGCallData", packedSize<OldGCallData>(), 82},
        {"EMG_CodeData", packedSize<EMG_CodeData>(), 8},
        {"Tone2_DecodeData", packedSize<Tone2_DecodeData>(), 53},
        {"ToneTipData", packedSize<ToneTipData>(), 120},
        {"OptionalExData", packedSize<OptionalExData>(), 142},
        {"DTMFData", packedSize<DTMFData>(), 399},
        {"Tone2Data", packedSize<Tone2Data>(), 1096},
        {"OptionData", packedSize<OptionData>(), 239},
        {"AlarmData", packedSize<AlarmData>(), 1149},
        {"DcfChannelData", packedSize<DcfChannelData>(), 214},
        {"DcfPersonData", packedSize<DcfPersonData>(), 37},
        {"DcfContactData", packedSize<DcfContactData>(), 172},
        {"DcfOptionData", packedSize<DcfOptionData>(), 240},
        {"DcfAlarmData", packedSize<DcfAlarmData>(), 1212},
        {"DcfAprsData", packedSize<DcfAprsData>(), 145},
        {"DcfStartData", packedSize<DcfStartData>(), 106},
    };
    for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;

    auto header = std::make_unique<RadioSettingsData>();
    // The third argument picks the older layout. It adds 292 bytes to the settings header (12979 −
    // 12687) and 400 to the .dcf header (13042 − 12642).
    EXPECT_EQ(packed(*header, [](auto& w, const auto& h) { settingsHeader(w, h, false); }).size(), 12687u);
    EXPECT_EQ(packed(*header, [](auto& w, const auto& h) { settingsHeader(w, h, true); }).size(), 12979u);
    auto dcf = std::make_unique<DcfHeader>();
    EXPECT_EQ(packed(*dcf, [](auto& w, const auto& h) { dcfHeader(w, h, false); }).size(), 12642u);
    EXPECT_EQ(packed(*dcf, [](auto& w, const auto& h) { dcfHeader(w, h, true); }).size(), 13042u);
}

TEST(LegacyRecords, LayoutFlagsAreHeaderBytes9933To9937)
{
    // Gives the five layout flags the distinct values 1 to 5, so the packed bytes show both their
    // places and their order.
    auto flags = [](auto& o) {
        o.Scan_Pri_Current = 1;
        o.GroupCallS_Ext = 2;
        o.Contact_Compression = 3;
        o.RX_Contact_Compression = 4;
        o.File_Optimization = 5;
    };
    auto h = std::make_unique<RadioSettingsData>();
    flags(h->Option);
    for (bool older : {false, true}) {
        const auto b = packed(*h, [older](auto& w, const auto& x) { settingsHeader(w, x, older); });
        // In the older layout the five flags sit 400 bytes later, at 10333 instead of 9933.
        const std::size_t at = older ? 10333 : 9933;
        for (int k = 0; k < 5; ++k) EXPECT_EQ(b[at + k], k + 1) << older;
    }
    auto d = std::make_unique<DcfHeader>();
    flags(d->Option);
    // The offsets below count from byte 9698 of the .dcf header. The first side key is at +32, and
    // the APRS transmit frequency is an 8-byte double at +178, copied back in host byte order.
    d->Option.SideKeys[0] = 7;
    d->Option.AprsTxFreq = 445.0;
    const auto b = packed(*d, [](auto& w, const auto& x) { dcfHeader(w, x, false); });
    for (int k = 0; k < 5; ++k) EXPECT_EQ(b[9933 + k], k + 1);
    EXPECT_EQ(b[9698 + 32], 7);   // "PF1_S"
    double f;
    std::memcpy(&f, &b[9698 + 178], 8);
    EXPECT_EQ(f, 445.0);
}

TEST(LegacyRecords, NumbersAndTextsInPackedForm)
{
    DcfContactData c;
    c.ID = 7;
    c.Valid = 1;
    c.Call_Type = 1;
    c.Name = "Ops";              // padded with blanks on assignment
    c.Code = 0x123456;
    c.MyFriend = 1;
    const auto b = packed(c);
    ASSERT_EQ(b.size(), 172u);
    // Numbers are little-endian. The code 0x123456 puts 0x56 at byte 42 and 0x12 at byte 44, so
    // Code spans at least bytes 42 to 44.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 24), "Ops             ");
    EXPECT_EQ(b[26], 0);         // a text never assigned holds NULs
    EXPECT_EQ(b[42], 0x56);
    EXPECT_EQ(b[44], 0x12);
    EXPECT_EQ(b[108], 1);

    // Reading the bytes back restores the fields and drops Name's padding blanks. It consumes
    // exactly the 172 bytes, so atEnd holds.
    DcfContactData back;
    PackedReader r(b);
    io(r, back);
    EXPECT_EQ(back.ID, 7);
    EXPECT_EQ(back.Name.str(), "Ops");
    EXPECT_EQ(back.Code, 0x123456);
    EXPECT_TRUE(r.atEnd());

    CHData ch;
    // An index of -1 packs as 0xFF at both checked bytes, 108 and 111, which fits a four-byte
    // two's-complement field there.
    ch.Call_ID_Index = -1;
    const auto cb = packed(ch);
    EXPECT_EQ(cb[108], 0xFF);
    EXPECT_EQ(cb[111], 0xFF);

    RecordVoiceData v;
    v.VoiceLength = 3;
    v.VoiceBytes = {1, 2, 3};
    const auto vb = packed(v);
    // A 12-byte head comes first, with VoiceLength 3 little-endian in bytes 0 and 1 and the count
    // 3 again at byte 4. The voice bytes follow it.
    const std::vector<std::uint8_t> expected = {3, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(vb, expected);
}

TEST(LegacyRecords, ReadPastTheEnd)
{
    // Two bytes are too few for a Long, so the strict reader throws. The lenient reader, made with
    // a true second argument, fills what it has: bytes 1 and 2 give 0x0201. It then reports
    // through ranOut that it ran out.
    const std::vector<std::uint8_t> two = {1, 2};
    PackedReader strict(two);
    Long x = 0;
    EXPECT_THROW(strict(x), PackedError);
    PackedReader lenient(two, true);
    lenient(x);
    EXPECT_EQ(x, 0x0201);
    EXPECT_TRUE(lenient.ranOut());

    // A byte list longer than what follows is damage, not a read of zeros.
    const std::vector<std::uint8_t> voice = {0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    // Even the lenient reader throws here. Bytes 4 and 5, where the count sat above, claim 0xFFFF
    // voice bytes, but none follow the 12-byte head.
    PackedReader r(voice, true);
    RecordVoiceData v;
    EXPECT_THROW(io(r, v), PackedError);
}

TEST(LegacyRecords, DcfModelCheck)
{
    // The first two pairs both give 0; they differ only in the model's last byte and in the
    // version. Changing only the version to V103 gives 2, and another model name gives 1.
    EXPECT_EQ(IsDcfFileModel("KESTRIN\0", "V102"), 0);
    EXPECT_EQ(IsDcfFileModel("KESTRIN ", "V100"), 0);
    EXPECT_EQ(IsDcfFileModel("KESTRIN\0", "V103"), 2);
    EXPECT_EQ(IsDcfFileModel("VELMO\0\0\0", "V100"), 1);
}

TEST(LegacyRecords, TextsInADoubleByteCodePageStayTheirWidth)
{
    // The system code page is global. The test saves it here and restores it at the end, so later
    // tests see the page they started with.
    const int before = codepage::systemCodePage();
    codepage::setSystemCodePage(936);
    DcfPersonData p;
    p.Name = QStringLiteral("通信台一二三四五六七八");   // 11 characters, 22 bytes in code page 936
    const auto b = packed(p);
    // The 22-byte name still packs into a 37-byte record, so the text is cut to fit its field.
    ASSERT_EQ(b.size(), 37u);
    DcfPersonData back;
    PackedReader r(b);
    io(r, back);
    // Eight whole characters fit the 16 bytes; none is split.
    EXPECT_EQ(back.Name.str(), QStringLiteral("通信台一二三四五"));
    codepage::setSystemCodePage(1252);
    p.Name = QStringLiteral("Müller");
    const auto c = packed(p);
    // In code page 1252 the name field starts at byte 10, so ü, its second character, is the
    // single byte 0xFC at byte 11.
    EXPECT_EQ(c[10 + 1], 0xFC);
    PackedReader r2(c);
    io(r2, back);
    EXPECT_EQ(back.Name.str(), QStringLiteral("Müller"));
    codepage::setSystemCodePage(before);
}
