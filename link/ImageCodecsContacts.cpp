// Talk groups, the digital contact database and their ID index tables; the compaction
// that precedes every encoding.
#include "link/ImageSlotIo.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace velmo {
using namespace imgc;

std::optional<std::uint64_t> OrderCodeKey(Long code, Integer callType)
{
    if (code < 0 || code > 99999999) return std::nullopt;
    std::uint64_t h = 0;
    for (int shift = 0, v = code; v > 0; v /= 10, shift += 4) h |= static_cast<std::uint64_t>(v % 10) << shift;
    return 2 * h + (static_cast<std::uint64_t>(callType) & 1);
}

std::optional<std::uint32_t> ContactIndexKey(Long code, Integer callType)
{
    const auto k = OrderCodeKey(code, callType);
    if (!k || *k > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(*k);
}

namespace {

// Applies old position -> new position (-1: not moved) to every talk-group reference.
void remapTalkGroupRefs(const TalkGroupRefs& refs, const std::vector<int>& to)
{
    auto mapped = [&](long long old) -> long long {
        if (old < 0 || old >= static_cast<long long>(to.size()) || to[static_cast<std::size_t>(old)] < 0) return old;
        return to[static_cast<std::size_t>(old)];
    };
    for (auto& ch : refs.channels)
        if (ch.Valid > 0) ch.Call_ID = static_cast<Long>(mapped(ch.Call_ID));
    for (auto& g : refs.groupLists) {
        if (g.Valid <= 0) continue;
        const int n = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
        for (int k = 0; k < n; ++k) g.G_Call[k] = static_cast<Long>(mapped(g.G_Call[k]));
    }
    for (auto& key : refs.oneKeys)
        if (key.CallAttr == 2 && key.CallList >= 1) key.CallList = static_cast<Long>(mapped(key.CallList - 1) + 1);
}

// Moves the used entries to the front in their order; every entry gets ID = position + 1.
// Returns old position -> new position for the entries that are used. Blank contact
// chunks without storage are free and numbered so already: they stay without.
template <class List> std::vector<int> compactList(List list)
{
    const std::size_t n = list.size();
    std::vector<int> to(n, -1);
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto* r = StoredAt(std::as_const(list), i);
        if (!r || r->Valid < 1) continue;
        if (w != i) std::swap(list[w], list[i]);
        to[i] = static_cast<int>(w);
        ++w;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (StoredAt(std::as_const(list), i)) list[i].ID = static_cast<decltype(list[i].ID)>(i + 1);
    return to;
}

// Finishes a talk-group ID index: leaves out the keys a contact of the database also has
// (the radio finds those through the contact; `contacts` ascending by keyOf), then sorts by
// key, equal keys in list order. The write to the radio and the phone-app export build
// their index through this one step.
template <class Entry, class Contacts, class KeyOf>
void finishTalkGroupIndex(std::vector<Entry>& keys, const Contacts& contacts, KeyOf keyOf)
{
    if (!contacts.empty())
        std::erase_if(keys, [&](const Entry& t) {
            const auto it = std::lower_bound(contacts.begin(), contacts.end(), t.key,
                                             [&](const auto& c, const auto& k) { return keyOf(c) < k; });
            return it != contacts.end() && keyOf(*it) == t.key;
        });
    std::stable_sort(keys.begin(), keys.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
}

} // namespace

void CompactTalkGroups(RecordSpan<ContactData> talkGroups, const TalkGroupRefs& refs)
{
    const auto to = compactList(talkGroups);
    bool moved = false;
    for (std::size_t i = 0; i < to.size() && !moved; ++i) moved = to[i] >= 0 && to[i] != static_cast<int>(i);
    if (moved) remapTalkGroupRefs(refs, to);
}

void CompactContactList(RecordSpan<ContactData> contacts) { compactList(contacts); }

void CompactAddressBook(std::span<CBData> book) { compactList(book); }

std::vector<OrderCodeEntry> TalkGroupOrderCodes(RecordSpan<const ContactData> talkGroups,
                                                RecordSpan<const ContactData> contacts)
{
    std::vector<OrderCodeEntry> keys;
    for (std::size_t i = 0; i < talkGroups.size(); ++i) {
        const ContactData& c = talkGroups[i];
        if (c.Valid < 1) continue;
        if (const auto key = OrderCodeKey(c.Code, c.Call_Type)) keys.push_back({*key, static_cast<int>(i)});
    }
    std::vector<std::uint64_t> contactKeys;
    contacts.forEachWritten([&](std::size_t, const ContactData& c) {
        if (c.Valid >= 1)
            if (const auto key = OrderCodeKey(c.Code, c.Call_Type)) contactKeys.push_back(*key);
    });
    std::sort(contactKeys.begin(), contactKeys.end());
    finishTalkGroupIndex(keys, contactKeys, [](std::uint64_t k) { return k; });
    return keys;
}

void PrepareCodeplugForImage(Codeplug& cp, const ImageChoice& choice)
{
    if (choice.otherData) {
        CompactTalkGroups(cp.Contacts, {cp.ChannelDadas, cp.GCall_List, cp.RadioSettings.OneKey.OneKeys});
        for (auto& z : cp.Zones)
            if (z.Valid > 0 && z.CH_Count <= 0) z.Valid = 0;
        // Receive group lists: the members up to the first empty one count.
        for (auto& g : cp.GCall_List) {
            if (g.Valid <= 0) continue;
            const int n = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
            int k = 0;
            while (k < n && g.G_Call[k] >= 0) ++k;
            g.G_Count = static_cast<Integer>(k);
            if (k == 0) g.Valid = 0;
        }
    }
    if (choice.contacts) CompactContactList(cp.RX_Contacts);
    CompactAddressBook(cp.CBs);
}

// ================================================================== talk groups

namespace {

template <class S, class R> bool talkGroupIo(S& s, R& c)
{
    s.byte(0, c.Call_Type);
    s.text(1, c.Name, 16, 18);
    s.zero(17);
    s.zero(18);
    s.text(19, c.City, 15, 16);
    s.zero(34);
    if (!s.bcd(35, c.Code, 4)) return false;
    if constexpr (S::encoding)
        s.byte(39, c.Ring & 0x0F);
    else
        s.masked(39, c.Ring, 0x0F);
    s.text(40, c.CallSign, 8, 9);
    s.zero(48);
    s.text(49, c.Prov, 16, 17);
    s.zero(65);
    s.text(66, c.Country, 16, 17);
    s.zero(82);
    s.text(83, c.Remarks, 16, 17);
    s.zero(99);
    return true;
}

struct IndexEntry {
    std::uint32_t key;
    std::uint32_t value;   // talk group record number, or contact linear offset
};

void writeIdIndex(MemoryImage& img, const std::vector<IndexEntry>& entries, bool banked, ImageMarks& marks, bool mark)
{
    auto addr = [&](std::size_t k) {
        return banked ? map::ContactIdIndex.slot(static_cast<int>(k))
                      : map::TalkGroupIdIndex + 8u * static_cast<std::uint32_t>(k);
    };
    const std::size_t n = entries.size(), total = n + (n % 2);
    for (std::size_t k = 0; k < n; ++k) {
        img.setU32(addr(k), entries[k].key);
        img.setU32(addr(k) + 4, entries[k].value);
    }
    if (total > n) img.fill(addr(n), 0xFF, 8);
    if (!mark) return;
    // One mark per run of entries that lie together (a bank holds 16,000).
    std::size_t k = 0;
    while (k < total) {
        std::size_t e = k + 1;
        while (e < total && addr(e) == addr(e - 1) + 8) ++e;
        marks.mark(addr(k), static_cast<std::uint32_t>(8 * (e - k)));
        k = e;
    }
}

// Text bytes of a contact field: ASCII directly, anything else through the code page.
template <std::size_t N> int contactTextBytes(const MemoryImage& img, const FixedText<N>& t, std::uint8_t* out, int width)
{
    const std::size_t len = t.textLength();
    bool ascii = true;
    for (std::size_t i = 0; i < len && ascii; ++i) ascii = t.c[i] < 0x80 && t.c[i] != 0;
    if (ascii) {
        const int n = std::min<int>(static_cast<int>(len), width);
        for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(t.c[static_cast<std::size_t>(i)]);
        return n;
    }
    const QByteArray b = ansiBytes(img, t.str());
    const int n = std::min<int>(static_cast<int>(b.size()), width);
    std::memcpy(out, b.constData(), static_cast<std::size_t>(n));
    return n;
}

// One packed contact record into buf (at most 99 bytes); returns its length.
int packContact(const MemoryImage& img, const ContactData& c, std::uint8_t* buf)
{
    if (c.MyFriend > 15) throw CodecFault{};
    buf[0] = toByte(c.Call_Type);
    long long v = c.Code;
    if (v < 0 || v > 99999999) throw CodecFault{};
    for (int k = 3; k >= 0; --k) {
        const int lo = static_cast<int>(v % 10);
        v /= 10;
        const int hi = static_cast<int>(v % 10);
        v /= 10;
        buf[1 + k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    buf[5] = static_cast<std::uint8_t>((c.MyFriend << 4) | (c.Ring & 0x0F));
    int n = 6;
    n += contactTextBytes(img, c.Name, buf + n, 16);
    buf[n++] = 0;
    n += contactTextBytes(img, c.City, buf + n, 15);
    buf[n++] = 0;
    n += contactTextBytes(img, c.CallSign, buf + n, 8);
    buf[n++] = 0;
    n += contactTextBytes(img, c.Prov, buf + n, 16);
    buf[n++] = 0;
    n += contactTextBytes(img, c.Country, buf + n, 16);
    buf[n++] = 0;
    n += contactTextBytes(img, c.Remarks, buf + n, 16);
    buf[n++] = 0;
    return n;
}

std::uint32_t linearContactOffset(std::uint32_t a)
{
    const std::uint32_t d = a - map::ContactArea;
    return (d % 0x40000) + (d / 0x40000) * map::ContactBankUsed;
}

// Bytes of the contact area from a, following the bank rule; bytes past the image read 0.
void readContactBytes(const MemoryImage& img, std::uint32_t a, std::uint8_t* buf, int n)
{
    if ((a & 0x3FFFF) + static_cast<std::uint32_t>(n) <= map::ContactBankUsed && a + static_cast<std::uint32_t>(n) <= MemoryImage::Size) {
        img.read(a, buf, static_cast<std::size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = AdjustContactAddr(a, static_cast<std::uint32_t>(i));
        buf[i] = p < MemoryImage::Size ? img.get(p) : 0;
    }
}

// A contact text: bytes up to 0x00 / 0xFF or max; returns the bytes consumed.
template <std::size_t N> int unpackText(const MemoryImage& img, const std::uint8_t* p, int max, FixedText<N>& t)
{
    int n = 0;
    bool ascii = true;
    for (; n < max && p[n] != 0 && p[n] != 0xFF; ++n)
        if (p[n] >= 0x80) ascii = false;
    const int consumed = n < max ? n + 1 : max;
    while (n > 0 && p[n - 1] == ' ') --n;
    if (!ascii) {
        t.set(RTrimNull(fromAnsiBytes(img, QByteArray(reinterpret_cast<const char*>(p), n))));
        return consumed;
    }
    const std::size_t m = std::min<std::size_t>(N, static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < m; ++i) t.c[i] = p[i];
    for (std::size_t i = m; i < N; ++i) t.c[i] = u' ';
    return consumed;
}

} // namespace

ImageCodecResult SetCommDataByContact(const Codeplug& cp, MemoryImage& img, ImageMarks& marks,
                                      const ImageChoice& choice, ProgressFn progress, void* progressCtx)
{
    const bool mark = marks.wanted(SectionContacts);
    int position = -1;
    return guarded(
        [&] {
            std::vector<IndexEntry> tgKeys, contactKeys;
            if (choice.otherData) {
                img.fill(map::TalkGroupBitmap, 0xFF, map::TalkGroupBitmapBytes);
                for (int i = 0; i < TalkGroupCount; ++i) {
                    position = i;
                    const ContactData& c = cp.Contacts[static_cast<std::size_t>(i)];
                    const std::uint32_t entry = map::TalkGroupIndex + 4u * static_cast<std::uint32_t>(i);
                    const std::uint32_t bits = map::TalkGroupBitmap + static_cast<std::uint32_t>(i) / 8;
                    if (c.Valid > 0) {
                        img.setU32(entry, static_cast<std::uint32_t>(i));
                        img.set(bits, static_cast<std::uint8_t>(img.get(bits) & ~(1u << (i % 8))));
                        SlotWriter w{img, map::TalkGroups.slot(i)};
                        talkGroupIo(w, c);
                        const auto key = ContactIndexKey(c.Code, c.Call_Type);
                        if (!key) throw CodecFault{i};
                        tgKeys.push_back({*key, static_cast<std::uint32_t>(i)});
                        if (mark) {
                            marks.mark(entry, 4);
                            marks.mark(bits, 1);
                            marks.mark(w.at, 100);
                        }
                    } else {
                        img.setU32(entry, 0xFFFFFFFF);
                        marks.mark(entry, 4);
                        marks.mark(bits, 1);
                    }
                }
            }
            if (choice.contacts) {
                // Every used contact in list order (a compacted list has them all at the
                // front; one that was not compacted loses nothing either).
                std::size_t m = 0;
                cp.RX_Contacts.forEachWritten([&](std::size_t, const ContactData& c) { m += c.Valid >= 1; });
                contactKeys.reserve(m);
                std::uint32_t a = map::ContactArea;
                std::uint8_t buf[128];
                int shown = -1;
                for (std::size_t i = 0, k = 0; k < m; ++i) {
                    position = static_cast<int>(i);
                    const ContactData* stored = cp.RX_Contacts.stored(i);
                    if (!stored || stored->Valid < 1) continue;
                    const ContactData& c = *stored;
                    ++k;
                    const int len = packContact(img, c, buf);
                    const auto key = ContactIndexKey(c.Code, c.Call_Type);
                    if (!key) throw CodecFault{position};
                    contactKeys.push_back({*key, linearContactOffset(a)});
                    if ((a & 0x3FFFF) + static_cast<std::uint32_t>(len) <= map::ContactBankUsed) {
                        img.write(a, buf, static_cast<std::size_t>(len));   // throws past the image
                    } else {
                        for (int k = 0; k < len; ++k) img.set(AdjustContactAddr(a, static_cast<std::uint32_t>(k)), buf[k]);
                    }
                    if (mark) marks.markContact(a, static_cast<std::uint32_t>(len));
                    a = AdjustContactAddr(a, static_cast<std::uint32_t>(len));
                    if (progress && m > 3000) {
                        const int p = static_cast<int>(k * 100 / m);
                        if (p > shown) progress(progressCtx, shown = p);
                    }
                }
                img.setU32(map::ContactHeader, static_cast<std::uint32_t>(m));
                img.setU32(map::ContactHeader + 4, a);
                marks.mark(map::ContactHeader, 8);
                std::sort(contactKeys.begin(), contactKeys.end(),
                          [](const IndexEntry& x, const IndexEntry& y) { return x.key < y.key; });
            }
            if (choice.otherData) {
                // The radio's index holds 32-bit keys: a talk group without one failed above.
                finishTalkGroupIndex(tgKeys, contactKeys, [](const IndexEntry& c) { return c.key; });
                writeIdIndex(img, tgKeys, false, marks, mark);
            }
            if (choice.contacts) writeIdIndex(img, contactKeys, true, marks, mark);
            if (progress && choice.contacts) progress(progressCtx, 100);
        },
        [&](int) {
            ImageCodecError e;
            e.routine = QStringLiteral("SetCommDataByContact");
            e.index = position;
            e.text = QStringLiteral("SetCommDataByContactError");
            return e;
        });
}

ImageCodecResult GetContactFromCommData(const MemoryImage& img, Codeplug& cp, const ImageChoice& choice)
{
    int position = -1, record = -1;
    std::uint32_t contactAddr = map::ContactArea;
    return guarded(
        [&] {
            if (choice.otherData) {
                // Free entries and the fields a talk group does not carry keep the defaults.
                auto out = std::make_unique<decltype(cp.Contacts)>();
                InitContactList(*out);
                std::vector<char> used(TalkGroupCount, 0);
                // The list is compact: it ends at the first position marked free. The read
                // plan fetches no record past it, so a later clear bit would decode bytes
                // never read from the radio.
                // Each position takes the record its index entry names (the read plan
                // fetched those); references stay by position.
                bool ended = false;
                for (int i = 0; i < TalkGroupCount; ++i) {
                    position = i;
                    ContactData& c = (*out)[static_cast<std::size_t>(i)];
                    const int n = map::TalkGroupRecordOf(img, i, ended);
                    if (n >= 0) {
                        record = n;
                        c.Valid = 1;
                        SlotReader r{img, map::TalkGroups.slot(n)};
                        if (!talkGroupIo(r, c)) throw CodecFault{i};
                        used[static_cast<std::size_t>(i)] = 1;
                    }
                }
                cp.Contacts = *out;
                // Channels that called a decoded record now call its list position.
                for (auto& ch : cp.ChannelDadas)
                    if (ch.Call_ID_Index >= 0 && ch.Call_ID_Index < TalkGroupCount &&
                        used[static_cast<std::size_t>(ch.Call_ID_Index)]) {
                        ch.Call_ID = ch.Call_ID_Index;
                        ch.Call_ID_Index = -1;
                    }
            }
            if (choice.contacts) {
                std::uint32_t n = img.get(map::ContactHeader + 3) == 0 ? (img.u32(map::ContactHeader) & 0xFFFFFF) : 0;
                n = std::min<std::uint32_t>(n, RxContactCount);
                // The records lie before the header's end address, and the read plan fetches
                // nothing past it (nothing at all for an end address outside the area): a
                // count that claims more would decode bytes never read from the radio.
                std::uint32_t end = (img.get(map::ContactHeader + 7) & 0x80) ? 0 : img.u32(map::ContactHeader + 4);
                if (end < map::ContactArea || end >= MemoryImage::Size) end = map::ContactArea;
                std::uint8_t buf[100];
                const ContactData blank = BlankContact();
                // Every entry blank, then the records stored in order: the entries after
                // the last one take no memory.
                InitContactList(cp.RX_Contacts);
                SharedSlots<ContactData>::InOrder out(cp.RX_Contacts);
                for (std::uint32_t i = 0; i < n; ++i) {
                    position = static_cast<int>(i);
                    if (contactAddr >= end) break;
                    readContactBytes(img, contactAddr, buf, 100);
                    long long code = 0;
                    bool decimal = true;
                    for (int k = 1; k <= 4; ++k) {
                        decimal = decimal && (buf[k] >> 4) <= 9 && (buf[k] & 15) <= 9;
                        code = code * 100 + (buf[k] >> 4) * 10 + (buf[k] & 15);
                    }
                    if (!decimal) break;   // the list ends at a record that is not one
                    ContactData& c = out[i];
                    c = ContactData{};
                    InitContact(c, i, blank);
                    c.Valid = 1;
                    c.Call_Type = buf[0];
                    c.Code = static_cast<Long>(code);
                    c.Ring = buf[5] & 0x0F;
                    c.MyFriend = buf[5] >> 4;
                    int p = 6;
                    p += unpackText(img, buf + p, 18, c.Name);
                    p += unpackText(img, buf + p, 16, c.City);
                    p += unpackText(img, buf + p, 9, c.CallSign);
                    p += unpackText(img, buf + p, 17, c.Prov);
                    p += unpackText(img, buf + p, 17, c.Country);
                    p += unpackText(img, buf + p, 17, c.Remarks);
                    contactAddr = AdjustContactAddr(contactAddr, static_cast<std::uint32_t>(p));
                }
            }
        },
        [&](int) {
            QString text = QStringLiteral("GetContactFromCommData_Error:%1---\r\n").arg(position);
            ImageCodecError e;
            e.routine = QStringLiteral("GetContactFromCommData");
            e.index = position;
            if (choice.otherData && record >= 0 && record < TalkGroupCount) {
                const std::uint32_t a = map::TalkGroups.slot(record);
                e.address = a;
                text += QString::number(a, 16).toUpper() + QStringLiteral("\r\n") + CommDataHexDump(img, a, 100) +
                        QStringLiteral("\r\n");
            }
            if (choice.contacts) {
                text += QString::number(contactAddr, 16).toUpper() + QStringLiteral("\r\n") +
                        CommDataHexDump(img, contactAddr, 18) + QStringLiteral("\r\n");
            }
            e.text = text;
            return e;
        });
}

} // namespace velmo
