// MERLON: container versions V1231 to V1292. The reference layout with its own later
// channel bytes, zone trailer, later APRS fields and appended option groups.
#include "importers/core/LayoutFields.h"

namespace velmo::importers::refline {

namespace {

using namespace fields;

// The numbered lines here are MERLON's own channel bytes, APRS fields and option bytes, appended
// to the reference layout.
Layout merlonLayout()
{
    Layout L = ReferenceLayout();

    // MERLON's own channel bytes are appended, in stream order, behind what dropFrom leaves of the
    // reference entry; each at() gate is the first version that carries the byte.
    auto& ch = L.channels.entry;
    dropFrom(ch, 1272);
    ch.fields.push_back(at(u8("set_tdma_item_en"), 1272));
    ch.fields.push_back(at(u8("NormalEmgCode"), 1273));
    ch.fields.push_back(at(u8("mul_emg"), 1275));
    ch.fields.push_back(at(u8("random_emg"), 1275));
    // Eight unnamed bytes, two of them from V1282; with no name they have no key and are read only
    // to reach what follows.
    for (int v : {1278, 1280, 1282, 1282, 1288, 1289, 1291, 1292}) ch.fields.push_back(at(u8(nullptr), v));
    // Keys run apart from the field order: set_tdma_item_en is emitted just ahead of
    // NormalEmgCode.
    insertKeyBefore(L.keys.channel, "NormalEmgCode", Emit{"set_tdma_item_en"});

    // The address book: an entry whose number length is 0 still takes one byte.
    field(L.cbs.entry, "CallID").flags |= ZeroTakesOne;

    auto& late = L.aprsLate;
    dropFrom(late, 1268);
    // None of the later APRS fields has a name, so none reaches the tree. A V1285 file reads the
    // 18 fields of V1268-V1269, the 65 of V1284 and the 33 of V1285, and stops there.
    late.fields.push_back(at(num(nullptr, 4), 1268));
    late.fields.push_back(at(u8(nullptr), 1268));
    for (int i = 0; i < 8; ++i) late.fields.push_back(at(num(nullptr, 4), 1269));
    for (int i = 0; i < 8; ++i) late.fields.push_back(at(u8(nullptr), 1269));
    late.fields.push_back(at(u8(nullptr), 1284));
    for (int i = 0; i < 32; ++i) {
        late.fields.push_back(at(u8(nullptr), 1284));
        late.fields.push_back(at(f(nullptr, Form::Txt, 6), 1284));
    }
    for (int i = 0; i < 32; ++i) late.fields.push_back(at(u8(nullptr), 1285));
    late.fields.push_back(at(f(nullptr, Form::Txt, 36), 1285));
    late.fields.push_back(at(u8(nullptr), 1286));
    late.fields.push_back(at(num(nullptr, 4), 1286));
    for (int i = 0; i < 9; ++i) late.fields.push_back(at(u8(nullptr), 1287));
    late.fields.push_back(at(u8(nullptr), 1288));
    late.fields.push_back(at(u8(nullptr), 1290));

    // Gates need not rise in stream order: a V1290 file reads the four V1288 bytes but not the
    // V1291 byte before them.
    auto& o = L.optEx;
    dropFrom(o, 1268);
    for (int i = 0; i < 2; ++i) o.fields.push_back(at(u8(nullptr), 1270));
    for (int i = 0; i < 2; ++i) o.fields.push_back(at(u8(nullptr), 1273));
    o.fields.push_back(at(u8(nullptr), 1274));
    o.fields.push_back(at(u8("bkpic"), 1276));
    for (int i = 0; i < 2; ++i) o.fields.push_back(at(u8(nullptr), 1277));
    for (int i = 0; i < 3; ++i) o.fields.push_back(at(u8(nullptr), 1279));
    o.fields.push_back(at(u8(nullptr), 1281));
    o.fields.push_back(at(u8(nullptr), 1291));   // stands before the group of V1288
    for (int i = 0; i < 4; ++i) o.fields.push_back(at(u8(nullptr), 1288));

    L.finish();
    return L;
}

} // namespace

const Profile& Merlon()
{
    static const Profile p = [] {
        // Built once, on first use, from the Merlonka profile; only the members set here differ.
        Profile x = Merlonka();
        x.model = QStringLiteral("MERLON");
        x.firstVersion = 1231;
        x.lastVersion = 1292;
        x.contactCount = 200000;
        x.contactTreeLimit = 200000;
        x.contactLength4From = 0;
        x.zoneTrailerFrom = 1291;
        x.aesKeysFrom = 1261;
        x.aesKey64From = 1271;
        x.rows16From = 1291;
        x.signed16 = false;
        x.bandFromHead = true;
        x.layout = merlonLayout();
        return x;
    }();
    return p;
}

} // namespace velmo::importers::refline
