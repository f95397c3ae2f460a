#include "link/ImageDrivers.h"
#include "model/ListChecks.h"
#include <algorithm>
#include <numeric>

namespace velmo {

namespace {

template <class T>
bool used(const T& r) { return r.Valid >= 1; }

// Moves the used entries of a list to its front keeping their order. Each move is a swap
// with the first free entry, both renumbered; onMove(new, old) follows every move.
template <class List, class OnMove>
int compactList(List& list, int count, OnMove&& onMove)
{
    int w = 0;
    for (int r = 0; r < count; ++r) {
        if (!used(list[r])) continue;
        if (r != w) {
            std::swap(list[w], list[r]);
            list[w].ID = w + 1;
            list[r].ID = r + 1;
            onMove(w, r);
        }
        ++w;
    }
    return w;
}

} // namespace

void MoveTalkGroupRefs(Codeplug& cp, int newIndex, int oldIndex)
{
    for (auto& ch : cp.ChannelDadas)
        if (used(ch) && ch.Call_ID == oldIndex) ch.Call_ID = newIndex;
    for (auto& g : cp.GCall_List) {
        if (!used(g)) continue;
        const int n = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
        for (int k = 0; k < n; ++k)
            if (g.G_Call[k] == oldIndex) g.G_Call[k] = newIndex;
    }
    for (auto& key : cp.RadioSettings.OneKey.OneKeys)
        if (key.CallAttr == 2 && key.CallList == oldIndex + 1) key.CallList = newIndex + 1;
}

void CompactContactsAndIDIndex(ImageContext& ctx)
{
    Codeplug& cp = ctx.cp;
    ContactKeyTable& t = ctx.keys;
    t.Order_Code.clear();
    t.Order_Code_Index.clear();

    int n = 0;
    if (ctx.obj.withOther()) {
        // Collect every move first and repair references in one sweep: old -> new index.
        std::vector<std::pair<int, int>> moves;
        n = compactList(cp.Contacts, TalkGroupCount, [&](int w, int r) { moves.emplace_back(w, r); });
        if (!moves.empty()) {
            std::vector<int> remap(TalkGroupCount);
            std::iota(remap.begin(), remap.end(), 0);
            for (auto [w, r] : moves) remap[r] = w;
            auto fix = [&](auto& v, int base) {
                const auto x = static_cast<long long>(v) - base;
                if (x >= 0 && x < TalkGroupCount) v = static_cast<std::remove_reference_t<decltype(v)>>(remap[x] + base);
            };
            for (auto& ch : cp.ChannelDadas)
                if (used(ch)) fix(ch.Call_ID, 0);
            for (auto& g : cp.GCall_List) {
                if (!used(g)) continue;
                const int c = std::clamp<int>(g.G_Count, 0, GCallMemberCount);
                for (int k = 0; k < c; ++k) fix(g.G_Call[k], 0);
            }
            for (auto& key : cp.RadioSettings.OneKey.OneKeys)
                if (key.CallAttr == 2) fix(key.CallList, 1);
        }
        t.Order_Code.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            t.Order_Code.push_back(ContactKey(cp.Contacts[i].Code, cp.Contacts[i].Call_Type));
            t.Order_Code_Index.push_back(i);
        }
    }
    t.OrderCodeCount = n;
    t.OrderCodeTotal = n;

    if (ctx.obj.withContacts()) {
        const int m = compactList(cp.RX_Contacts, RxContactCount, [](int, int) {});
        std::vector<double> contactKeys;
        contactKeys.reserve(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) contactKeys.push_back(ContactKey(cp.RX_Contacts[i].Code, cp.RX_Contacts[i].Call_Type));
        // Talk-group keys that a contact also has are dropped (the contact carries them).
        std::vector<double> sorted = contactKeys;
        std::sort(sorted.begin(), sorted.end());
        int a = 0;
        for (int i = 0; i < n; ++i) {
            if (std::binary_search(sorted.begin(), sorted.end(), t.Order_Code[i])) continue;
            t.Order_Code[a] = t.Order_Code[i];
            t.Order_Code_Index[a] = t.Order_Code_Index[i];
            ++a;
        }
        t.Order_Code.resize(static_cast<std::size_t>(a));
        t.Order_Code_Index.resize(static_cast<std::size_t>(a));
        t.Order_Code.insert(t.Order_Code.end(), contactKeys.begin(), contactKeys.end());
        t.OrderCodeCount = a;
        t.OrderCodeTotal = a + m;
    }

    compactList(cp.CBs, CBCount, [](int, int) {});
}

void DelSameMemberAllFromImage(ImageContext& ctx) { DelSameMemberAll(ctx.cp); }

void SetCommDataByAll(ImageContext& ctx)
{
    ctx.SetCommDataOK = true;
    CompactContactsAndIDIndex(ctx);
    for (const auto& e : ImageEncoders) {
        if (!e.fn) continue;
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

void GetAllFromCommData(ImageContext& ctx)
{
    for (const auto& e : ImageDecoders) {
        if (!ctx.GetCommDataOK) return;
        if (!e.fn) continue;
        if (e.group == CodecGroup::OtherData && !ctx.obj.withOther()) continue;
        e.fn(ctx);
    }
}

bool GetModel(ImageContext& ctx, BandState& band, int replyBandMode)
{
    if (replyBandMode < 0 || replyBandMode >= BandModeCount || GetBandStr(replyBandMode).isEmpty() ||
        !SetBandMode(band, replyBandMode)) {
        ctx.decodeFailed(QStringLiteral("GetModel_Error"));
        return false;
    }
    return true;
}

} // namespace velmo
