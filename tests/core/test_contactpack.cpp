/*
 * Checks the packed contact format. PackContacts turns a list of ContactData into a byte stream of
 * records, each a six-byte head carrying the code and the record number followed by the six texts
 * as 7-bit codes each ended by a 0, and closes it with a final byte. The unpack functions read the
 * stream back: by record number (record n into slot n − 1), in sequence, or reading on past a cut
 * last record into a vector or SharedSlots. The tests cover a worked example, text replacement,
 * head wrapping, the largest record, damaged input that must change nothing, progress callbacks,
 * and decoding at every bit offset and across helper threads.
 */
#include "model/ContactPack.h"
#include <gtest/gtest.h>
#include <map>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

using namespace velmo;

namespace {

// Builds a valid contact from the head fields and a name, leaving the other texts at their
// defaults.
ContactData contact(Long code, Long id, Integer type, Integer ring, const char* name)
{
    ContactData c;
    c.Valid = 1;
    c.Code = code;
    c.ID = id;
    c.Call_Type = type;
    c.Ring = ring;
    c.Name = name;
    return c;
}

// Packs a copy of the list, optionally filling a report of replaced characters.
std::vector<std::uint8_t> pack(std::vector<ContactData> list, ContactPackReport* rep = nullptr)
{
    std::vector<std::uint8_t> out;
    PackContacts(list, out, rep);
    return out;
}

} // namespace

TEST(ContactPack, WorkedExampleAndRoundTrip)
{
    const auto blob = pack({contact(1234, 5, 0, 1, "abc")});
    const std::vector<std::uint8_t> want = {0xD2, 0x04, 0x00, 0x05, 0x00, 0x40, 0x61, 0xF1,
                                            0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(blob, want);   // 14 record bytes and the final 00: L = 15

    // Record number 5 goes to list[4]. The friend mark set beforehand is cleared, and texts the
    // record left empty read back as empty.
    std::vector<ContactData> list(10);
    list[4].MyFriend = 1;
    auto r = UnpackContactsById(blob, list);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.records, 1u);
    const ContactData& c = list[4];
    EXPECT_EQ(c.Code, 1234);
    EXPECT_EQ(c.ID, 5);
    EXPECT_EQ(c.Call_Type, 0);
    EXPECT_EQ(c.Ring, 1);
    EXPECT_EQ(c.Valid, 1);
    EXPECT_EQ(c.MyFriend, 0);
    EXPECT_EQ(c.Name.str(), QStringLiteral("abc"));
    EXPECT_TRUE(c.City.isEmptyText());
    EXPECT_TRUE(c.Remarks.isEmptyText());
}

TEST(ContactPack, EmptyListIsOneByte)
{
    // Default contacts produce no records, so only the final byte is written and reading it back
    // yields none.
    std::vector<ContactData> list(3);
    EXPECT_EQ(pack(list).size(), 1u);
    auto r = UnpackContactsById(pack(list), list);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.records, 0u);
}

struct TextCase {
    const char16_t* name;
    const char16_t* back;   // what the field reads back as
    bool replaced;
};

TEST(ContactPack, TextRules)
{
    const TextCase cases[] = {
        {u"caf\u00e9", u"caf?", true},              // no 7-bit code
        {u"\u4e2d\u6587x", u"??x", true},           // double-byte characters
        {u"a b  ", u"a b", false},                  // trailing blanks dropped, inner kept
        {u"0123456789ABCDEF", u"0123456789ABCDEF", false},   // fills the field, no NUL
        {u"del\u007f", u"del?", true},
    };
    for (const auto& tc : cases) {
        // Each name is packed before a city of town. Because City reads back unchanged, the name's
        // codes, however many, ended where they should. A replaced text is reported once with bit
        // CtName in fieldMask, and DEL is replaced even though it fits in 7 bits.
        ContactData c = contact(1, 1, 1, 0, "");
        c.Name = QString::fromUtf16(tc.name);
        c.City = "town";
        ContactPackReport rep;
        const auto blob = pack({c}, &rep);
        EXPECT_EQ(rep.replaced.size(), tc.replaced ? 1u : 0u);
        if (tc.replaced) EXPECT_EQ(rep.replaced[0].fieldMask, 1u << CtName);
        std::vector<ContactData> list(1);
        ASSERT_TRUE(UnpackContactsById(blob, list).ok);
        EXPECT_EQ(list[0].Name.str(), QString::fromUtf16(tc.back));
        EXPECT_EQ(list[0].City.str(), QStringLiteral("town"));   // nothing shifted
    }
}

TEST(ContactPack, HeadFieldsWrap)
{
    // Code keeps 24 bits, ID 20 bits.
    ContactData c = contact(16777216 + 7, 1048577, 2, 3, "x");
    // Code 16777216 + 7 keeps its low 24 bits, 7, in byte 0, and ID 1048577 = 2^20 + 1 keeps 1 in
    // byte 3.
    auto blob = pack({c});
    EXPECT_EQ(blob[0], 7);
    EXPECT_EQ(blob[3], 1);
    EXPECT_EQ(blob[5], 0x20 | 0xC0);
}

TEST(ContactPack, MaxRecordAndByteBoundaries)
{
    // Every text is at full width, and the size check below counts this record as
    // MaxPackedContactBytes.
    ContactData full = contact(0xFFFFFF, 3, 1, 2, "NNNNNNNNNNNNNNNN");
    full.City = "CCCCCCCCCCCCCCC";
    full.CallSign = "SSSSSSSS";
    full.Prov = "PPPPPPPPPPPPPPPP";
    full.Country = "QQQQQQQQQQQQQQQQ";
    full.Remarks = "RRRRRRRRRRRRRRRR";
    ContactData aligned = contact(1, 2, 0, 0, "a");   // 1 + 6 terminators = 7 codes = 49 bits
    std::vector<ContactData> list = {aligned, full};
    list[1].ID = 1;
    list[0].ID = 2;
    // The aligned record comes first: 6 head bytes plus 49 bits rounded up to 7 bytes, so the full
    // record starts on a byte boundary. By number the two land in slots 1 and 0.
    const auto blob = pack(list);
    EXPECT_EQ(blob.size(), 6 + 7 + MaxPackedContactBytes + 1);
    std::vector<ContactData> back(3);
    ASSERT_TRUE(UnpackContactsById(blob, back).ok);
    EXPECT_EQ(back[0].Remarks.str(), QStringLiteral("RRRRRRRRRRRRRRRR"));
    EXPECT_EQ(back[1].Name.str(), QStringLiteral("a"));
    // In sequence, the first packed record lands at entry 0 whatever its number.
    std::vector<ContactData> seq(2);
    ASSERT_TRUE(UnpackContactsInSequence(blob, 2, seq).ok);
    EXPECT_EQ(seq[0].ID, 2);
    EXPECT_EQ(seq[1].ID, 1);
}

TEST(ContactPack, DamagedBlobsChangeNothing)
{
    // Each damaged case must fail with a message and leave every entry's Code at the 77 put in
    // beforehand, so a failed read changes no entry.
    auto good = pack({contact(9, 1, 0, 0, "abc"), contact(10, 2, 0, 0, "defgh")});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> blob;
        std::size_t cap;
    };
    std::vector<Case> cases;
    // Cutting 4 bytes ends the data inside the second record, dropping the last byte removes the
    // final byte, and a list of 1 cannot take record number 2.
    cases.push_back({"cut inside record 2", {good.begin(), good.end() - 4}, 5});
    cases.push_back({"no final byte", {good.begin(), good.end() - 1}, 5});
    cases.push_back({"record number beyond the list", good, 1});
    auto zeroId = good;
    // Byte 3 is the low byte of the first record's number, which becomes 0 here.
    zeroId[3] = 0;
    cases.push_back({"record number 0", zeroId, 5});
    cases.push_back({"empty", {}, 5});
    // With every bit set, the texts never reach a 0 code before the data ends. The record number
    // is set to 1 and the last byte to 0.
    std::vector<std::uint8_t> unterminated(40, 0xFF);
    unterminated.back() = 0;
    unterminated[3] = 1;
    unterminated[4] = 0;
    unterminated[5] = 0;
    cases.push_back({"text never ends", unterminated, 5});
    for (const auto& tc : cases) {
        std::vector<ContactData> list(tc.cap);
        for (auto& c : list) c.Code = 77;
        auto r = UnpackContactsById(tc.blob, list);
        EXPECT_FALSE(r.ok) << tc.what;
        EXPECT_FALSE(r.error.empty()) << tc.what;
        for (auto& c : list) EXPECT_EQ(c.Code, 77) << tc.what;
    }
    // In sequence: a count above the list, or one record more than the blob holds.
    std::vector<ContactData> list(2);
    EXPECT_FALSE(UnpackContactsInSequence(good, 3, list).ok);
    std::vector<ContactData> big(5);
    for (auto& c : big) c.Code = 77;
    EXPECT_FALSE(UnpackContactsInSequence(good, 3, big).ok);
    for (auto& c : big) EXPECT_EQ(c.Code, 77);
    EXPECT_TRUE(UnpackContactsInSequence(good, 2, big).ok);
}

TEST(ContactPack, ProgressReachesTotal)
{
    std::vector<ContactData> list(20000);
    // Every even index holds a contact numbered i + 1, 10000 in all. Packing reports progress
    // against the list size, 20000, ending there in more than one call. Unpacking reports records
    // and ends at 10000, and slot 19999 stays invalid.
    for (std::size_t i = 0; i < list.size(); i += 2) list[i] = contact(Long(i), Long(i + 1), 0, 0, "n");
    std::size_t last = 0, calls = 0;
    std::vector<std::uint8_t> out;
    PackContacts(list, out, nullptr, [&](std::size_t d, std::size_t t) {
        EXPECT_EQ(t, list.size());
        last = d;
        ++calls;
    });
    EXPECT_EQ(last, list.size());
    EXPECT_GT(calls, 1u);
    std::vector<ContactData> back(20000);
    last = 0;
    ASSERT_TRUE(UnpackContactsById(out, back, [&](std::size_t d, std::size_t) { last = d; }).ok);
    EXPECT_EQ(last, 10000u);
    EXPECT_EQ(back[19998].Code, 19998);
    EXPECT_EQ(back[19999].Valid, 0);
}

namespace {

// One packed record built by hand: the head, then each text's 7-bit codes and its 0.
std::vector<std::uint8_t> record(std::uint32_t code, std::uint32_t id, const std::vector<std::string>& texts)
{
    // The head is the code in three little-endian bytes and the record number in three more. put
    // appends a code's seven bits, lowest first, opening a new byte at each multiple of 8. For
    // example, "abc" and its 0 make 4 codes, 28 bits, 4 bytes.
    std::vector<std::uint8_t> r = {std::uint8_t(code), std::uint8_t(code >> 8), std::uint8_t(code >> 16),
                                   std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16)};
    std::size_t bit = 0;
    auto put = [&](unsigned v) {
        for (int i = 0; i < 7; ++i, ++bit) {
            if (bit % 8 == 0) r.push_back(0);
            if ((v >> i) & 1) r.back() |= std::uint8_t(1u << (bit % 8));
        }
    };
    for (const std::string& t : texts) {
        for (char ch : t) put(static_cast<unsigned char>(ch));
        put(0);
    }
    return r;
}

// A field as read back: the characters (cut at the width), a NUL unless full, spaces.
template <std::size_t N>
QString stored(const std::string& t)
{
    // For N = 8 and "abc" this gives "abc", a NUL and 4 spaces; a 10-character text keeps 8
    // characters and gets no NUL.
    QString s = QString::fromLatin1(t.data(), qsizetype(std::min(t.size(), N)));
    if (s.size() < qsizetype(N)) s += QChar(u'\0');
    return s.leftJustified(N, QLatin1Char(' '));
}

} // namespace

TEST(ContactPack, TextsOfEveryLengthAtEveryBitOffset)
{
    // Names of 0 to 24 characters (longer than the field: a damaged record keeps the
    // first 16) against every bit offset of the stream, the last records near the end.
    std::vector<std::uint8_t> blob;
    std::vector<std::vector<std::string>> texts;
    const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Record i carries number i + 1 and code i. Text lengths vary with i, so with 7-bit codes the
    // records begin at every bit offset.
    for (std::uint32_t i = 0; i < 200; ++i) {
        std::vector<std::string> t = {abc.substr(i % 7, i % 25), abc.substr(3, i % 16), abc.substr(i % 5, i % 9),
                                      "", abc.substr(1, (i * 7) % 17), "r" + std::to_string(i)};
        // Now and then a damaged record far longer than any a writer makes.
        if (i % 50 == 7) t[3] = abc + abc.substr(i % 11);
        texts.push_back(t);
        const auto r = record(i, i + 1, t);
        blob.insert(blob.end(), r.begin(), r.end());
    }
    blob.push_back(0);
    std::vector<ContactData> list(200);
    // The reserved bytes after City and Remarks are preset to x, and reading on must leave 0
    // there.
    for (ContactData& c : list) c.Reserved_City.c[0] = c.Reserved_Remarks.c[0] = u'x';
    const ContactReadOnResult r = UnpackContactsReadOn(blob, list);
    ASSERT_TRUE(r.result.ok) << r.result.error;
    ASSERT_EQ(r.result.records, 200u);
    for (std::size_t i = 0; i < 200; ++i) {
        const ContactData& c = list[i];
        const auto& t = texts[i];
        EXPECT_EQ(c.Name.raw(), stored<16>(t[0])) << i;
        EXPECT_EQ(c.City.raw(), stored<15>(t[1])) << i;
        EXPECT_EQ(c.CallSign.raw(), stored<8>(t[2])) << i;
        EXPECT_EQ(c.Prov.raw(), stored<16>(t[3])) << i;
        EXPECT_EQ(c.Country.raw(), stored<16>(t[4])) << i;
        EXPECT_EQ(c.Remarks.raw(), stored<16>(t[5])) << i;
        EXPECT_EQ(c.Code, Long(i));
        EXPECT_EQ(c.Reserved_City.c[0], 0) << i;
        EXPECT_EQ(c.Reserved_Remarks.c[0], 0) << i;
    }
}

TEST(ContactPack, ReadOnIntoSharedSlots)
{
    // Every slot starts with ID and Code i + 1 but invalid, which marks the slots no record wrote.
    SharedSlots<ContactData> list(5000);
    list.resetAll([](ContactData& c, std::size_t i) {
        c.ID = Long(i + 1);
        c.Code = Long(i + 1);
    });
    std::vector<std::uint8_t> blob;
    auto add = [&](std::uint32_t id, const char* name) {
        const auto r = record(500 + id, id, {name, "", "", "", "", ""});
        blob.insert(blob.end(), r.begin(), r.end());
    };
    add(1, "first");
    add(2, "second");
    add(3000, "far");
    add(2, "again");   // a repeated number: the later record wins
    add(4000, "cut");
    // Dropping one byte cuts record 4000 short, and the final 0 is put back. Reading on keeps the
    // four whole records and reports the fifth as droppedRecord.
    blob.resize(blob.size() - 1);   // the last record runs past the data
    blob.push_back(0);
    const ContactReadOnResult r = UnpackContactsReadOn(blob, list);
    ASSERT_TRUE(r.result.ok) << r.result.error;
    EXPECT_EQ(r.result.records, 4u);
    EXPECT_EQ(r.droppedRecord, 5u);
    const auto& l = std::as_const(list);
    EXPECT_EQ(l[0].Name.str(), QStringLiteral("first"));
    // "again" is the later record for number 2, so slot 1 holds it with code 500 + 2 = 502.
    EXPECT_EQ(l[1].Name.str(), QStringLiteral("again"));
    EXPECT_EQ(l[1].Code, 502);
    EXPECT_EQ(l[2999].Name.str(), QStringLiteral("far"));
    // Slots no record wrote keep their blank value; a chunk no record named is not made.
    for (std::size_t i : {std::size_t(2), std::size_t(1023), std::size_t(2048), std::size_t(3999)}) {
        EXPECT_EQ(l[i].Valid, 0) << i;
        EXPECT_EQ(l[i].Code, Long(i + 1)) << i;
    }
    // Record 3000 is the only one past slot 1, and chunk 2 is expected to exist while chunk 1 was
    // never made.
    EXPECT_EQ(list.chunk(1), nullptr);
    EXPECT_NE(list.chunk(2), nullptr);
}

TEST(ContactPack, ReadOnIntoSharedSlotsOfManyRecords)
{
    // Enough records for the decoding to go to helper threads: rising numbers with gaps
    // and a whole chunk skipped, then a repeated number, a record for the skipped chunk,
    // the rising numbers again, and a last record cut short.
    SharedSlots<ContactData> list(60000);
    list.resetAll([](ContactData& c, std::size_t i) { c.Code = Long(i + 1); });
    std::vector<std::uint8_t> blob;
    std::map<std::size_t, std::string> expected;   // slot, name
    auto add = [&](std::uint32_t id, const std::string& name) {
        const auto r = record(id * 3, id, {name, "City", "CS", "", "Country", ""});
        blob.insert(blob.end(), r.begin(), r.end());
        expected[id - 1] = name;
    };
    std::size_t records = 0;
    for (std::uint32_t id = 1; id <= 40000; ++id) {
        // Multiples of 7 are skipped, as are numbers 5121 to 6144, where (id − 1) / 1024 = 5. At
        // 20000, number 100 is written again and 5129 fills the skipped range once. records counts
        // every record written, repeats included.
        if (id % 7 == 0 || (id - 1) / 1024 == 5) continue;
        add(id, "N" + std::to_string(id));
        ++records;
        if (id == 20000) {
            add(100, "again");
            add(5 * 1024 + 9, "skipped chunk");
            records += 2;
        }
    }
    // kept is the length of the whole records. The record for 50000 loses its last byte, so it is
    // dropped as record records + 1 and slot 49999 stays blank.
    const std::size_t kept = blob.size();
    add(50000, "cut");
    expected.erase(49999);
    blob.resize(blob.size() - 1);
    blob.push_back(0);
    ASSERT_GT(blob.size(), kept);

    const ContactReadOnResult r = UnpackContactsReadOn(blob, list);
    ASSERT_TRUE(r.result.ok) << r.result.error;
    EXPECT_EQ(r.result.records, records);
    EXPECT_EQ(r.droppedRecord, records + 1);
    const auto& l = std::as_const(list);
    for (std::size_t i = 0; i < 50000; ++i) {
        const auto it = expected.find(i);
        if (it == expected.end()) {
            ASSERT_EQ(l[i].Valid, 0) << i;
            ASSERT_EQ(l[i].Code, Long(i + 1)) << i;
            continue;
        }
        ASSERT_EQ(l[i].Valid, 1) << i;
        ASSERT_EQ(l[i].Name.str(), QString::fromStdString(it->second)) << i;
        ASSERT_EQ(l[i].Country.str(), QStringLiteral("Country")) << i;
    }
    // Slot 99 holds the later record for number 100, whose code is 3 × 100 = 300.
    EXPECT_EQ(l[99].Code, 300);
}

