// Record lists: radio IDs, zones, address book, basic encryption codes, prefabricated
// messages, FM and AM channels, scan lists, receive group call lists, AES keys and
// auto-repeater offsets.
#include "link/ImageSlotIo.h"
#include "model/Defaults.h"
#include <algorithm>

namespace velmo {
using namespace imgc;

namespace {


// A blank list built by the model's constructor, whose entries the decoders start from:
// what the image does not carry keeps its default. init(list) is one of the Init
// functions taking a span.
template <class List, class Init> std::unique_ptr<List> blankList(Init&& init)
{
    // The list is built on the heap and init receives a span over every entry, so each entry
    // starts from the model's defaults before any decoder overwrites it.
    auto l = std::make_unique<List>();
    init(std::span(l->data(), l->size()));
    return l;
}

// ------------------------------------------------------------------ layouts

template <class S, class R> bool personIo(S& s, R& p)
{
    // One template serves both directions: with a SlotReader a code that is not BCD makes the slot
    // fail, while SetCommDataByPerson discards the result. The code takes bytes 0-3, the byte at 4
    // follows, the name starts at 5, and byte 31 is zeroed, which gives the 32-byte record that
    // GetPersonFromCommData reports on error.
    if (!s.bcd(0, p.Code, 4)) return false;
    s.byte(4, p.CC);
    s.text(5, p.Name, 26, 27);
    s.zero(31);
    return true;
}

// Shared scan-list header layout for reading and writing. Bytes 2-5 are left to putPriority and
// getPriority, the odd bytes 7 to 13 are zeroed, the name starts at 15, byte 31 is zeroed, and the
// member words start at offset 32.
template <class S, class R> void scanIo(S& s, R& l)
{
    auto& set = l.ScanSet;
    s.byte(0, set.Scn_Mode);
    s.byte(1, set.Scn_PriorityCh);
    s.byte(6, set.Scn_LookBackTimeA);
    s.zero(7);
    s.byte(8, set.Scn_LookBackTimeB);
    s.zero(9);
    s.byte(10, set.Scn_DropoutDelay);
    s.zero(11);
    s.byte(12, set.Scn_DwellTime);
    s.zero(13);
    s.byte(14, set.Scn_RevertCh);
    s.text(15, l.Name, 16, 17);
    s.zero(31);
}

// Priority channel: record 0 none, 1 the selected channel, index + 2 a channel; the image
// holds record - 1, 0xFFFF for none.
void putPriority(SlotWriter& w, std::uint32_t off, Integer v)
{
    // For example, v = 0 writes 0xFFFF, v = 1 (the selected channel) writes 0, and v = 5 (channel
    // index 3) writes 4.
    w.img.setU16(w.at + off, v == 0 ? 0xFFFF : toWord(v - 1));
}
Integer getPriority(const SlotReader& r, std::uint32_t off)
{
    // Reverses putPriority: 4 reads back as 5 and 0 as 1. Any word above 4000, 0xFFFF included,
    // reads as 0 (none).
    const std::uint16_t v = r.img.u16(r.at + off);
    return v <= 4000 ? static_cast<Integer>(v + 1) : 0;
}

} // namespace

// ================================================================== radio IDs

ImageCodecResult SetCommDataByPerson(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    // guarded turns a CodecFault thrown while writing slot i into an encoderError naming that
    // index.
    return guarded([&] { encodeSlots(map::Persons, cp.Persons, img, marks, SectionRadioIDs,
                                     [](SlotWriter& w, const PersonData& p, int) { personIo(w, p); }); },
                   [](int i) { return encoderError("SetCommDataByPerson", "SetCommDataByPersonError", i); });
}

ImageCodecResult GetPersonFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.Persons);
    // Slots decode into this staging list, and cp.Persons changes only at the end, after
    // decodeSlots has returned without throwing.
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<PersonData> l) { InitPersons(l); });
    return guarded(
        [&] {
            // Each slot starts from its blank entry. A slot whose personIo returns false goes to
            // failBadSlot, not to the freeBadSlot used by the scan and group-call decoders.
            decodeSlots(map::Persons, img, *out, [&](int i) { return (*blank)[static_cast<std::size_t>(i)]; },
                        [](SlotReader& r, PersonData& p, int) { return personIo(r, p); }, failBadSlot);
            cp.Persons = *out;
        },
        [&](int i) {
            // A negative index is clamped to 0, so the error still points at a real 32-byte
            // record.
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetPersonFromCommData"), i, img, {{map::Persons.slot(k), 32}});
        });
}

// ================================================================== zones

ImageCodecResult SetCommDataByZone(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            // Marking is decided once. Records are marked per written zone, and the shared tables
            // are marked after the loop.
            const bool mark = marks.wanted(SectionZones);
            for (int i = 0; i < ZoneCount; ++i) {
                const ZoneData& z = cp.Zones[static_cast<std::size_t>(i)];
                // A member count outside 0..ZoneMemberCount is clamped, so the loop below never
                // reads past CH_Index.
                const int count = std::clamp<int>(z.CH_Count, 0, ZoneMemberCount);
                int posA = 0, posB = 0;
                // Only a valid zone with at least one member gets its name and member slots
                // written and its used bit set. Any other zone skips all of that and still has 0
                // written to both work-channel tables.
                if (z.Valid > 0 && count > 0) {
                    map::ZoneNames.setUsed(img, i);
                    const std::uint32_t name = map::ZoneNames.slot(i), members = map::ZoneMembers.slot(i);
                    putField(img, name, z.ZoneName, 16);
                    img.set(name + 16, 0);
                    // All 256 member words (512 bytes, as marked below) are rewritten. Words past
                    // the count get 0xFFFF, and the decoder stops at the first word not below
                    // MemoryChannelCount.
                    for (int j = 0; j < 256; ++j) {
                        if (j < count) {
                            try {
                                img.setU16(members + 2u * static_cast<std::uint32_t>(j), toWord(z.CH_Index[j]));
                            } catch (CodecFault& f) {
                                // The index is replaced by the zone index so the error names the
                                // zone, not the member.
                                f.index = i;
                                throw;
                            }
                            // Work channels are stored as member positions. With members {7, 12,
                            // 30} and CurWorkCH 12, posA becomes 1. A channel that is not a member
                            // leaves position 0, and a repeated channel keeps its last position.
                            if (z.CH_Index[j] == z.CurWorkCH) posA = j;
                            if (z.CH_Index[j] == z.CurWorkCH_Sub) posB = j;
                        } else {
                            img.setU16(members + 2u * static_cast<std::uint32_t>(j), 0xFFFF);
                        }
                    }
                    if (mark) {
                        marks.mark(name, 32);
                        marks.mark(members, 512);
                    }
                }
                // Written for every zone, valid or not, so both tables hold one word per zone.
                img.setU16(map::ZoneATable + 2u * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(posA));
                img.setU16(map::ZoneBTable + 2u * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(posB));
            }
            if (mark) {
                // The name bitmap and both 512-byte work-channel tables are marked once, for all
                // zones.
                marks.mark(map::ZoneNames.bitmap, 32);
                marks.mark(map::ZoneATable, 512);
                marks.mark(map::ZoneBTable, 512);
            }
        },
        [](int i) { return encoderError("SetCommDataByZone", "SetCommDataByZoneError", i); });
}

ImageCodecResult GetZoneFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.Zones);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<ZoneData> l) { InitZones(l); });
    return guarded(
        [&] {
            for (int i = 0; i < ZoneCount; ++i) {
                const ZoneData& fresh = (*blank)[static_cast<std::size_t>(i)];
                ZoneData z = fresh;
                // Validity comes only from the zone's used bit in the name bitmap.
                z.Valid = map::ZoneNames.used(img, i) ? 1 : 0;
                if (z.Valid) {
                    getField(img, map::ZoneNames.slot(i), z.ZoneName, 17);
                    const std::uint32_t members = map::ZoneMembers.slot(i);
                    for (int j = 0; j < ZoneMemberCount; ++j) {
                        const std::uint16_t v = img.u16(members + 2u * static_cast<std::uint32_t>(j));
                        // The first word that is not a channel index ends the member list, such as
                        // the 0xFFFF fill the encoder writes.
                        if (v >= MemoryChannelCount) break;
                        z.CH_Index[z.CH_Count++] = static_cast<Integer>(v);
                    }
                    // A used zone with no members falls back to its blank entry entirely,
                    // including the blank's Valid.
                    if (z.CH_Count == 0) z = fresh;
                }
                // The tables hold a member position; an entry past the members is taken as
                // a channel number itself.
                auto work = [&](std::uint32_t table) {
                    // With members {7, 12, 30}, a table word of 1 gives channel 12. A word of 50
                    // is past the members and is kept as channel 50. Any result above
                    // MemoryChannelCount - 1 becomes 0.
                    int v = img.u16(table + 2u * static_cast<std::uint32_t>(i));
                    if (v < z.CH_Count) v = z.CH_Index[v];
                    return static_cast<Integer>(v <= MemoryChannelCount - 1 ? v : 0);
                };
                z.CurWorkCH = work(map::ZoneATable);
                z.CurWorkCH_Sub = work(map::ZoneBTable);
                (*out)[static_cast<std::size_t>(i)] = z;
            }
            // Every valid zone's name is collected first, so default names given below do not
            // collide with names already read from the image.
            std::vector<QString> names;
            for (const auto& z : *out)
                if (z.Valid) names.push_back(z.ZoneName.str());
            for (int i = 0; i < ZoneCount; ++i) {
                ZoneData& z = (*out)[static_cast<std::size_t>(i)];
                if (z.Valid && z.ZoneName.isEmptyText()) {
                    z.ZoneName = firstFreeDefaultName(QStringLiteral("Zone "), i, names);
                    // Each new default name is added at once, so a later unnamed zone cannot get
                    // the same one.
                    names.push_back(z.ZoneName.str());
                }
            }
            cp.Zones = *out;
        },
        [&](int i) {
            // A negative index is clamped to 0. The error reports that zone's first member word
            // and its two work-channel table words.
            const auto k = static_cast<std::uint32_t>(std::max(i, 0));
            return makeError(QStringLiteral("GetZoneFromCommData"), i, img,
                             {{map::ZoneMembers.slot(static_cast<int>(k)), 2},
                              {map::ZoneATable + 2 * k, 2},
                              {map::ZoneBTable + 2 * k, 2}});
        });
}

// ================================================================== analog address book

ImageCodecResult SetCommDataByCB(const Codeplug& cp, MemoryImage& img, ImageMarks& marks, std::vector<QString>* notices)
{
    return guarded(
        [&] {
            // Marking is decided once for all entries and both 128-byte tables.
            const bool mark = marks.wanted(SectionAddressBook);
            for (int i = 0; i < CBCount; ++i) {
                const CBData& e = cp.CBs[static_cast<std::size_t>(i)];
                const auto u = static_cast<std::uint32_t>(i);
                // An unused entry gets 0xFF in both its slot-number and flag bytes, and its record
                // is left as the image holds it.
                if (e.Valid <= 0) {
                    img.set(map::CBSlotNumbers + u, 0xFF);
                    img.set(map::CBFlags + u, 0xFF);
                    continue;
                }
                // Entry i always points at its own record i. The decoder follows this byte rather
                // than assuming that.
                img.set(map::CBSlotNumbers + u, static_cast<std::uint8_t>(i));
                img.set(map::CBFlags + u, 0x00);
                const std::uint32_t slot = map::CBRecords.slot(i);
                try {
                    const Integer num = e.Num;
                    // Only the first Num characters count, and a negative Num gives an empty
                    // string.
                    QString digits = e.CallID.str().left(std::max<int>(num, 0));
                    // An odd digit count is padded with '0'. For Num 5 and CallID "12345", the
                    // digits become "123450" and the bytes 0x12 0x34 0x50.
                    if (digits.size() % 2) digits += QLatin1Char('0');
                    // An empty digit string counts as not numeric, so Num 0 also adds the notice
                    // when notices is given.
                    bool numeric = !digits.isEmpty();
                    for (QChar c : digits) numeric = numeric && c >= QLatin1Char('0') && c <= QLatin1Char('9');
                    // A number that is not all digits is written without its digits.
                    if (!numeric && notices) notices->push_back(QStringLiteral("SetCommDataByCBError_CallID"));
                    // At most 7 bytes (14 digits) are packed, high digit first. Bytes beyond the
                    // digits, or all seven when not numeric, keep what the image already holds.
                    if (numeric)
                        for (int k = 0; k + 1 < digits.size() && k / 2 < 7; k += 2)
                            img.set(slot + static_cast<std::uint32_t>(k / 2),
                                    static_cast<std::uint8_t>((digits[k].unicode() - '0') * 16 +
                                                              (digits[k + 1].unicode() - '0')));
                    // Num is stored at byte 7 even when the digits were not written. The name
                    // follows at 8, giving the 24-byte record.
                    img.set(slot + 7, toByte(num));
                    putField(img, slot + 8, e.CBName, 16);
                } catch (CodecFault& f) {
                    f.index = i;
                    throw;
                }
                if (mark) marks.mark(slot, 24);
            }
            if (mark) {
                marks.mark(map::CBSlotNumbers, 128);
                marks.mark(map::CBFlags, 128);
            }
        },
        [](int i) { return encoderError("SetCommDataByCB", "SetCommDataByCBError", i); });
}

ImageCodecResult GetCBFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.CBs);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<CBData> l) { InitCBs(l); });
    return guarded(
        [&] {
            static const char* hex = "0123456789ABCDEF";
            for (int i = 0; i < CBCount; ++i) {
                CBData e = (*blank)[static_cast<std::size_t>(i)];
                const auto u = static_cast<std::uint32_t>(i);
                // A flag byte of 0 is the only value read as used, and any other byte leaves the
                // entry invalid with its blank defaults.
                e.Valid = img.get(map::CBFlags + u) == 0 ? 1 : 0;
                if (e.Valid) {
                    // The record is found through the entry's slot-number byte, not through i.
                    const std::uint32_t slot = map::CBRecords.slot(img.get(map::CBSlotNumbers + u));
                    // The count is capped at 14, the most digits that 7 bytes hold.
                    e.Num = std::min<Integer>(img.get(slot + 7), 14);
                    QString digits;
                    // All 7 bytes become 14 hex characters, so a nibble above 9 appears as a
                    // letter. Bytes 0x12 0x34 0x50 with Num 5 give "12345".
                    for (std::uint32_t k = 0; k < 7; ++k) {
                        const std::uint8_t b = img.get(slot + k);
                        digits += QLatin1Char(hex[b >> 4]);
                        digits += QLatin1Char(hex[b & 15]);
                    }
                    e.CallID = digits.left(e.Num);
                    getField(img, slot + 8, e.CBName, 16);
                }
                (*out)[static_cast<std::size_t>(i)] = e;
            }
            cp.CBs = *out;
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetCBFromCommData"), i, img, {{map::CBRecords.slot(k), 24}});
        });
}

// ================================================================== basic encryption codes

ImageCodecResult SetCommDataByEMG_Code(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            for (int i = 0; i < EmgCodeCount; ++i) {
                const EMG_CodeData& c = cp.EMG_Codes[static_cast<std::size_t>(i)];
                try {
                    // Each code is split across two tables: the N word at offset 0 of its slot and
                    // the E word at offset 16 of its own slot, both big-endian.
                    SlotWriter n{img, map::EmgCodeN.slot(i)}, e{img, map::EmgCodeE.slot(i)};
                    n.wordBE(0, c.Code_N);
                    e.wordBE(16, c.Code_E);
                } catch (CodecFault& f) {
                    f.index = i;
                    throw;
                }
            }
            // Both tables are marked as whole blocks, 64 and 1280 bytes.
            if (marks.wanted(SectionEncryptionCodes)) {
                marks.mark(map::EmgCodeN.base, 64);
                marks.mark(map::EmgCodeE.base, 1280);
            }
        },
        [](int i) { return encoderError("SetCommDataByEMG_Code", "SetCommDataByEMG_CodeError", i); });
}

ImageCodecResult GetEMG_CodeFromCommData(const MemoryImage& img, Codeplug& cp)
{
    return guarded(
        [&] {
            for (int i = 0; i < EmgCodeCount; ++i) {
                // Each entry starts value-initialized, not from model defaults, and is stored into
                // cp straight away instead of through a staging list.
                EMG_CodeData c{};
                SlotReader n{img, map::EmgCodeN.slot(i)}, e{img, map::EmgCodeE.slot(i)};
                n.wordBE(0, c.Code_N);
                e.wordBE(16, c.Code_E);
                cp.EMG_Codes[static_cast<std::size_t>(i)] = c;
            }
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetEMG_CodeFromCommData"), i, img,
                             {{map::EmgCodeN.slot(k), 2}, {map::EmgCodeE.slot(k) + 16, 2}}, true);
        });
}

// ================================================================== prefabricated messages

ImageCodecResult SetCommDataByPreSMS(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            const bool mark = marks.wanted(SectionMessages);
            // The loop runs backwards, so next always holds the following used index. With 0, 3
            // and 5 used, 5 links to 0xFF, 3 to 5 and 0 to 3, and the head becomes 0.
            int next = 0xFF;   // the chain runs through the used messages in list order
            for (int j = SMSCount - 1; j >= 0; --j) {
                const SMSData& m = cp.PreSMSs[static_cast<std::size_t>(j)];
                const auto u = static_cast<std::uint32_t>(j);
                // An unused message gets flag 0xFF, and its header and text slots are not written.
                if (m.Valid <= 0) {
                    img.set(map::MsgFlags + u, 0xFF);
                    continue;
                }
                img.set(map::MsgFlags + u, 0x00);
                const std::uint32_t h = map::MsgHeaders.slot(j), t = map::MsgTexts.slot(j);
                try {
                    img.set(h + 2, static_cast<std::uint8_t>(next));
                    // Byte 3 holds the message's own index, and the decoder uses it to find the
                    // text slot.
                    img.set(h + 3, static_cast<std::uint8_t>(j));
                    img.set(h + 7, toByte(m.Attr));
                    putBcd(img, h + 12, m.Code, 4);
                } catch (CodecFault& f) {
                    f.index = j;
                    throw;
                }
                // The text takes 200 bytes plus a terminator at 200, which is why 201 bytes are
                // marked.
                putField(img, t, m.Context, 200);
                img.set(t + 200, 0);
                if (mark) {
                    marks.mark(h, 16);
                    marks.mark(t, 201);
                }
                next = j;
            }
            // The head is the first used index, or 0xFF when no message is used.
            img.set(map::MsgHead, static_cast<std::uint8_t>(next));
            if (mark) {
                marks.mark(map::MsgFlags, 128);
                marks.mark(map::MsgHead, 1);
            }
        },
        [](int i) { return encoderError("SetCommDataByPreSMS", "SetCommDataByPreSMSError", i); });
}

ImageCodecResult GetPreSMSFromCommData(const MemoryImage& img, Codeplug& cp)
{
    // Messages are staged by radio message number before being reordered into chain order.
    auto staged = std::make_unique<FixedList<SMSData, SMSCount>>();
    return guarded(
        [&] {
            for (int j = 0; j < SMSCount; ++j) {
                SMSData& m = (*staged)[static_cast<std::size_t>(j)];
                m.Valid = img.get(map::MsgFlags + static_cast<std::uint32_t>(j)) == 0 ? 1 : 0;
                if (!m.Valid) continue;
                const std::uint32_t h = map::MsgHeaders.slot(j);
                m.NextIndex = img.get(h + 2);
                m.NoteAdd = img.get(h + 3);
                m.Attr = img.get(h + 7);
                const auto code = getBcd(img, h + 12, 4);
                // A code that is not BCD throws with the message number, and the error then shows
                // that message's 16-byte header.
                if (!code) throw CodecFault{j};
                m.Code = static_cast<Long>(*code);
                // The text comes from the slot named in header byte 3, not necessarily slot j.
                getField(img, map::MsgTexts.slot(m.NoteAdd), m.Context, 200);
            }
            // The codeplug list is reset to its blank defaults only after every staged message has
            // decoded.
            cp.PreSMSs = *blankList<decltype(cp.PreSMSs)>([](std::span<SMSData> l) { InitPreSMSs(l); });
            // Follow the chain from the head; a loop ends after 100 steps.
            int to[SMSCount];   // radio message number -> list entry
            std::fill(std::begin(to), std::end(to), -1);
            int m = img.get(map::MsgHead);
            // The walk takes at most SMSCount steps. It also stops at an index out of range or at
            // an unused message.
            for (int k = 0; k < SMSCount; ++k) {
                if (m >= SMSCount || !(*staged)[static_cast<std::size_t>(m)].Valid) break;
                const SMSData& s = (*staged)[static_cast<std::size_t>(m)];
                SMSData& d = cp.PreSMSs[static_cast<std::size_t>(k)];
                d.Valid = 1;
                d.Attr = s.Attr;
                d.Code = s.Code;
                d.Context = s.Context;
                // A message reached twice keeps its first list entry. With head 3, 3 links to 5
                // and 5 links to 0xFF, entry 0 comes from message 3, entry 1 from message 5, to[3]
                // = 0 and to[5] = 1.
                if (to[m] < 0) to[m] = k;
                m = s.NextIndex;
            }
            // One-touch keys name a message by its radio number; the list entries are in
            // chain order, so the keys follow their message to its entry.
            for (auto& key : cp.RadioSettings.OneKey.OneKeys)
                if (key.CallKind == 4 && key.Content_ID >= 1 && key.Content_ID <= SMSCount) {
                    // Content_ID is one-based. A key naming message 6 (number 5) maps through
                    // to[5] = 1 to Content_ID 2, and a message the chain never reached gives 0.
                    const int e = to[key.Content_ID - 1];
                    key.Content_ID = static_cast<Integer>(e < 0 ? 0 : e + 1);
                }
        },
        [&](int j) {
            const int k = std::max(j, 0);
            return makeError(QStringLiteral("GetPreSMSFromCommData"), j, img, {{map::MsgHeaders.slot(k), 16}}, true);
        });
}

// ================================================================== FM and AM channels
// Channels 0-99 in a bitmap list with a scan bitmap beside it; entry 100 is the VFO,
// always present, at its own slot.

namespace {

template <class List, class Io>
void encodeBroadcast(const SlotTable& t, std::uint32_t scanMap, std::uint32_t vfo, const List& list, MemoryImage& img,
                     Io&& io)
{
    // The loop runs to capacity inclusive, and that last index is the VFO entry.
    for (int i = 0; i <= t.capacity; ++i) {
        const auto& c = list[static_cast<std::size_t>(i)];
        // Nothing is written for an invalid entry, and its bits are not touched here.
        if (c.Valid <= 0) continue;
        const bool isVfo = i == t.capacity;
        if (!isVfo) {
            t.setUsed(img, i);
            // A temporary SlotTable built around scanMap is used only to set the same bit index in
            // the scan bitmap.
            if (c.Scan > 0) SlotTable{0, 0, 0, scanMap, t.capacity, 0, 0}.setUsed(img, i);
        }
        SlotWriter w{img, isVfo ? vfo : t.slot(i)};
        try {
            io(w, c);
        } catch (CodecFault& f) {
            f.index = i;
            throw;
        }
    }
}

// `blank` is the list as its constructor leaves it.
template <class List, class Io>
void decodeBroadcast(const SlotTable& t, std::uint32_t scanMap, std::uint32_t vfo, const MemoryImage& img, List& out,
                     const List& blank, Io&& io)
{
    for (int i = 0; i <= t.capacity; ++i) {
        auto c = blank[static_cast<std::size_t>(i)];
        const bool isVfo = i == t.capacity;
        // The VFO is always valid and never scanned. The other entries take both flags from the
        // two bitmaps.
        c.Valid = isVfo || t.used(img, i) ? 1 : 0;
        c.Scan = !isVfo && SlotTable{0, 0, 0, scanMap, t.capacity, 0, 0}.used(img, i) ? 1 : 0;
        if (!c.Valid) c.Scan = 0;
        if (c.Valid) {
            SlotReader r{img, isVfo ? vfo : t.slot(i)};
            // The record's io result decides the entry. A false result restores the whole blank
            // entry, Valid included.
            if (!io(r, c)) {
                c = blank[static_cast<std::size_t>(i)];   // a frequency that is not BCD frees the entry
            }
        }
        out[static_cast<std::size_t>(i)] = c;
    }
}

// The frequency at offset 0 is the only field, in the 4-byte record that SetCommDataByFM marks.
template <class S, class R> bool fmIo(S& s, R& c) { return s.freq(0, c.RxFre, 100.0, 3); }
template <class S, class R> bool amIo(S& s, R& c)
{
    s.text(4, c.Name, 16, 16);
    // Byte 20 is zeroed only when writing, and reading leaves it alone. The frequency is at offset
    // 0 and the name at 4.
    if constexpr (S::encoding) s.zero(20);
    return s.freq(0, c.RxFre, 100000.0, 4);
}

} // namespace

ImageCodecResult SetCommDataByFM(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            encodeBroadcast(map::FM, map::FMScan, map::FMVfo, cp.FMDadas, img,
                            [](SlotWriter& w, const FMData& c) { fmIo(w, c); });
            if (marks.wanted(SectionFM)) {
                // The index equal to map::FM.capacity is the VFO, so its 4 bytes are marked at
                // FMVfo.
                for (int i = 0; i < FMCount; ++i)
                    if (cp.FMDadas[static_cast<std::size_t>(i)].Valid > 0)
                        marks.mark(i == map::FM.capacity ? map::FMVfo : map::FM.slot(i), 4);
                marks.mark(map::FM.bitmap, 16);
                marks.mark(map::FMScan, 16);
            }
        },
        [](int i) { return encoderError("SetCommDataByFM", "SetCommDataByFMError", i); });
}

ImageCodecResult GetFMFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.FMDadas);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<FMData> l) { InitFMList(l); });
    return guarded(
        [&] {
            decodeBroadcast(map::FM, map::FMScan, map::FMVfo, img, *out, *blank,
                            [](SlotReader& r, FMData& c) { return fmIo(r, c); });
            cp.FMDadas = *out;
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetFMFromCommData"), i, img,
                             {{k == map::FM.capacity ? map::FMVfo : map::FM.slot(k), 4}}, true);
        });
}

ImageCodecResult SetCommDataByAM(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            encodeBroadcast(map::AM, map::AMScan, map::AMVfo, cp.AMDadas, img,
                            [](SlotWriter& w, const AMData& c) { amIo(w, c); });
            // The air band has no export section: always marked.
            for (int i = 0; i < map::AM.capacity; ++i)
                if (cp.AMDadas[static_cast<std::size_t>(i)].Valid > 0) marks.mark(map::AM.slot(i), 32);
            marks.mark(map::AMVfo, 32);
            marks.mark(map::AM.bitmap, 32);
            marks.mark(map::AMScan, 32);
        },
        [](int i) { return encoderError("SetCommDataByAM", "SetCommDataByAMError", i); });
}

ImageCodecResult GetAMFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.AMDadas);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<AMData> l) { InitAMList(l); });
    return guarded(
        [&] {
            decodeBroadcast(map::AM, map::AMScan, map::AMVfo, img, *out, *blank,
                            [](SlotReader& r, AMData& c) { return amIo(r, c); });
            cp.AMDadas = *out;
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetAMFromCommData"), i, img,
                             {{k == map::AM.capacity ? map::AMVfo : map::AM.slot(k), 4}}, true);
        });
}

// ================================================================== scan lists

ImageCodecResult SetCommDataByScan(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            encodeSlots(map::Scans, cp.Scans, img, marks, SectionScans, [](SlotWriter& w, const ScanListData& l, int) {
                scanIo(w, l);
                // The two priority words fill offsets 2 and 4, which scanIo leaves alone.
                putPriority(w, 2, l.ScanSet.Scn_PriorityCH1);
                putPriority(w, 4, l.ScanSet.Scn_PriorityCH2);
                const int count = std::clamp<int>(l.CHs.CH_Count, 0, ScanMemberCount);
                // Member words start at offset 32. Words past the clamped count get 0xFFFF, and
                // the decoder stops at the first word not below MemoryChannelCount.
                for (int k = 0; k < ScanMemberCount; ++k)
                    w.img.setU16(w.at + 32 + 2u * static_cast<std::uint32_t>(k),
                                 k < count ? toWord(l.CHs.CH_Index[k]) : std::uint16_t(0xFFFF));
            });
        },
        [](int i) { return encoderError("SetCommDataByScan", "SetCommDataByScanError", i); });
}

ImageCodecResult GetScanFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.Scans);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<ScanListData> l) { InitScans(l); });
    auto fresh = [&](int i) { return (*blank)[static_cast<std::size_t>(i)]; };
    return guarded(
        [&] {
            decodeSlots(map::Scans, img, *out, fresh,
                        [](SlotReader& r, ScanListData& l, int) {
                            scanIo(r, l);
                            // The priority words are read after scanIo has filled the rest of the
                            // header.
                            l.ScanSet.Scn_PriorityCH1 = getPriority(r, 2);
                            l.ScanSet.Scn_PriorityCH2 = getPriority(r, 4);
                            for (int k = 0; k < ScanMemberCount; ++k) {
                                const std::uint16_t v = r.img.u16(r.at + 32 + 2u * static_cast<std::uint32_t>(k));
                                if (v >= MemoryChannelCount) break;
                                l.CHs.CH_Index[l.CHs.CH_Count++] = static_cast<Integer>(v);
                            }
                            // A false result goes to freeBadSlot.
                            return l.CHs.CH_Count > 0;   // a list without members is free
                        },
                        freeBadSlot);
            // Default names are handed out as for zones: existing names are collected first, and
            // each new name is added as it is given.
            std::vector<QString> names;
            for (const auto& l : *out)
                if (l.Valid) names.push_back(l.Name.str());
            for (int i = 0; i < ScanCount; ++i) {
                auto& l = (*out)[static_cast<std::size_t>(i)];
                if (l.Valid && l.Name.isEmptyText()) {
                    l.Name = firstFreeDefaultName(QStringLiteral("Scan List "), i, names);
                    names.push_back(l.Name.str());
                }
            }
            cp.Scans = *out;
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetScanFromCommData"), i, img, {{map::Scans.slot(k), 132}});
        });
}

// ================================================================== receive group call lists

ImageCodecResult SetCommDataByGCall(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            // The members up to the first empty one count; a list without any is free
            // (PrepareCodeplugForImage has made the codeplug say so too).
            auto members = [](const GCallData& g) {
                const int n = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
                int k = 0;
                while (k < n && g.G_Call[k] >= 0) ++k;
                return k;
            };
            // The codeplug is const, so a copy carries the validity changes that encodeSlots
            // should see.
            auto listed = std::make_unique<decltype(cp.GCall_List)>(cp.GCall_List);
            for (auto& g : *listed)
                if (g.Valid > 0 && members(g) == 0) g.Valid = 0;
            encodeSlots(map::GCalls, *listed, img, marks, SectionGCall, [&](SlotWriter& w, const GCallData& g, int) {
                const int count = members(g);
                for (int k = 0; k < GCallMemberCount; ++k)
                    w.img.setU32(w.at + 4u * static_cast<std::uint32_t>(k),
                                 k < count ? static_cast<std::uint32_t>(g.G_Call[k]) : 0xFFFFFFFFu);
                // The name takes 16 bytes at 256 and byte 272 is zeroed, matching the 256 + 20
                // bytes the decoder reports on error.
                w.text(256, g.G_Name, 16, 16);
                w.zero(272);
            });
        },
        [](int i) { return encoderError("SetCommDataByGCall", "SetCommDataByGCallError", i); });
}

ImageCodecResult GetGCallFromCommData(const MemoryImage& img, Codeplug& cp)
{
    using List = decltype(cp.GCall_List);
    auto out = std::make_unique<List>();
    const auto blank = blankList<List>([](std::span<GCallData> l) { InitGCall_List(l); });
    auto fresh = [&](int i) { return (*blank)[static_cast<std::size_t>(i)]; };
    return guarded(
        [&] {
            decodeSlots(map::GCalls, img, *out, fresh,
                        [](SlotReader& r, GCallData& g, int) {
                            for (int k = 0; k < GCallMemberCount; ++k) {
                                const std::uint32_t v = r.img.u32(r.at + 4u * static_cast<std::uint32_t>(k));
                                // A member word ends the list when its top bit is set or it is not
                                // below TalkGroupCount.
                                if ((v >> 24) >= 0x80 || v >= static_cast<std::uint32_t>(TalkGroupCount)) break;
                                g.G_Call[g.G_Count++] = static_cast<Long>(v);
                            }
                            r.text(256, g.G_Name, 16, 16);
                            // Always true here, so, unlike scan lists, a used slot whose first
                            // member word is already out of range stays valid with no members.
                            return true;
                        },
                        freeBadSlot);
            cp.GCall_List = *out;
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetGCallFromCommData"), i, img,
                             {{map::GCalls.slot(k), 4}, {map::GCalls.slot(k) + 256, 20}}, true);
        });
}

// ================================================================== AES keys

namespace {
// Accepts either letter case. Any other character gives -1.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}
} // namespace

// Key digits two a byte, first digit high; a lone last digit gets a byte of its own.
void SetCommDataByHexKey(MemoryImage& img, std::uint32_t address, const QString& key)
{
    // Surrounding whitespace is dropped, and at most 64 digits (32 bytes) are written.
    const QString t = key.trimmed().left(64);
    int p = 0;
    for (; 2 * p + 1 < t.size(); ++p) {
        const int hi = hexValue(t[2 * p]), lo = hexValue(t[2 * p + 1]);
        // A bad high digit writes 0, and a bad low digit writes the high digit alone, unshifted.
        // "1G" gives 0x01 and "G1" gives 0x00.
        const int v = hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo);   // read up to the first non-digit
        img.set(address + static_cast<std::uint32_t>(p), static_cast<std::uint8_t>(v));
    }
    // A lone last digit gets its own byte at the low nibble: "ABC" writes 0xAB then 0x0C. A bad
    // lone digit writes 0.
    if (t.size() % 2) img.set(address + static_cast<std::uint32_t>(p), static_cast<std::uint8_t>(std::max(0, hexValue(t.back()))));
}

QString GetHexKeyFromCommData(const MemoryImage& img, std::uint32_t address, int n)
{
    static const char* hex = "0123456789ABCDEF";
    QString s;
    int p = 0;
    // n counts digits. Each full byte gives two characters, high nibble first.
    for (; p < n / 2; ++p) {
        const std::uint8_t b = img.get(address + static_cast<std::uint32_t>(p));
        s += QLatin1Char(hex[b >> 4]);
        s += QLatin1Char(hex[b & 15]);
    }
    if (n % 2) {
        const std::uint8_t b = img.get(address + static_cast<std::uint32_t>(p));
        // For odd n, the last byte gives one digit, or two when it is 16 or more. With n = 3 and
        // bytes 0xAB 0x0C the result is "ABC", and with 0xAB 0x5C it is "AB5C".
        if (b >= 16) s += QLatin1Char(hex[b >> 4]);
        s += QLatin1Char(hex[b & 15]);
    }
    return s.left(64);
}

ImageCodecResult SetCommDataByEMG_Code32(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            for (int i = 0; i < AesKeyCount; ++i) {
                const EMG_Code32Data& k = cp.EMG_Code32s[static_cast<std::size_t>(i)];
                const std::uint32_t slot = map::AesKeys.slot(i);
                // Layout per slot: the id at 0, the key bytes from 1 (up to 32), and the digit
                // count at 34.
                img.set(slot, k.key_id);
                SetCommDataByHexKey(img, slot + 1, k.EMG_Key.raw());
                img.set(slot + 34, k.aes_key_num);
            }
            // The whole 16384-byte block is marked on every call, with no section check.
            marks.mark(map::AesKeys.base, 16384);   // always sent whole
        },
        [](int i) { return encoderError("SetCommDataByEMG_Code32", "SetCommDataByEMG_CodeError", i); });
}

ImageCodecResult GetEMG_Code32FromCommData(const MemoryImage& img, Codeplug& cp)
{
    return guarded(
        [&] {
            for (int i = 0; i < AesKeyCount; ++i) {
                EMG_Code32Data k{};
                const std::uint32_t slot = map::AesKeys.slot(i);
                k.key_id = img.get(slot);
                // The stored digit count is capped at 64, the most that SetCommDataByHexKey
                // writes.
                k.aes_key_num = std::min<std::uint8_t>(img.get(slot + 34), 64);
                // A count of 0 gives an empty key without reading the key bytes.
                k.EMG_Key = k.aes_key_num ? GetHexKeyFromCommData(img, slot + 1, k.aes_key_num) : QString();
                cp.EMG_Code32s[static_cast<std::size_t>(i)] = k;
            }
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetEMG_CodeFromCommData"), i, img, {{map::AesKeys.slot(k), 64}}, true);
        });
}

// ================================================================== auto-repeater offsets

ImageCodecResult SetCommDataByAutoRepFreqs(const Codeplug& cp, MemoryImage& img, ImageMarks& marks)
{
    return guarded(
        [&] {
            for (int i = 0; i < AutoRepFreqCount; ++i) {
                const double f = cp.AutoRepFreqs[static_cast<std::size_t>(i)];
                // The offset is stored in units of 0.00001: 0.6 becomes 60000, rounded by
                // roundEven.
                const long long v = roundEven(f * 100000.0);
                // Negative values, NaN (which fails f >= 0) and results above 0x7FFFFFFF throw
                // with the entry index.
                if (!(f >= 0) || v < 0 || v > 0x7FFFFFFF) throw CodecFault{i};
                img.setU32(map::AutoRep.slot(i), static_cast<std::uint32_t>(v));
            }
            // The offsets are marked as one 1000-byte block.
            if (marks.wanted(SectionAutoRepeater)) marks.mark(map::AutoRep.base, 1000);
        },
        [](int i) { return encoderError("SetCommDataByAutoRepFreqs", "SetCommDataByAutoRepFreqsError", i); });
}

ImageCodecResult GetAutoRepFreqsFromCommData(const MemoryImage& img, Codeplug& cp)
{
    return guarded(
        [&] {
            for (int i = 0; i < AutoRepFreqCount; ++i) {
                // The top bit is ignored before scaling.
                const std::uint32_t v = img.u32(map::AutoRep.slot(i)) & 0x7FFFFFFF;
                const double f = v * 0.00001;
                // Only offsets from 0.001 to 260 are kept. 60000 reads back as 0.6, and 0 or
                // anything out of range becomes 0.0.
                cp.AutoRepFreqs[static_cast<std::size_t>(i)] = (f >= 0.001 && f <= 260) ? v / 100000.0 : 0.0;
            }
        },
        [&](int i) {
            const int k = std::max(i, 0);
            return makeError(QStringLiteral("GetAutoRepFreqsFromCommData"), i, img, {{map::AutoRep.slot(k), 4}}, true);
        });
}

} // namespace velmo
