// PALMRX: container versions V1231 to V1274. The reference layout with its own later
// channel bytes, appended option groups and AES key block in every file; no 5-tone
// decode byte, zone trailer, later APRS fields or "bkpic"; the band mode stays.
#include "importers/palmrx/Palmrx.h"
#include "importers/core/LayoutFields.h"

namespace velmo::importers::refline {

using namespace fields;

Profile PalmrxLine(const char* model)
{
    Profile x = Merlonka();
    x.model = QString::fromLatin1(model);
    x.firstVersion = 1231;
    x.lastVersion = 1274;
    x.contactCount = 200000;
    x.contactTreeLimit = 200000;
    x.contactLength4From = 0;
    x.zoneTrailerFrom = 0;
    x.aesKeysFrom = 1231;
    x.aesKey64From = 1269;
    x.rows16From = 1268;
    x.signed16 = false;
    x.bandFromHead = false;
    x.bandTexts[10] = QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}");

    Layout L = ReferenceLayout();
    dropFrom(L.tone5Ext, 1283);

    auto& ch = L.channels.entry;
    dropFrom(ch, 1270);
    ch.fields.push_back(at(u8("set_tdma_item_en"), 1270));
    ch.fields.push_back(at(u8("NormalEmgCode"), 1271));
    ch.fields.push_back(at(u8("rec_only"), 1273));
    insertKeyBefore(L.keys.channel, "NormalEmgCode", Emit{"set_tdma_item_en"});
    eraseKey(L.keys.channel, "mul_emg");
    eraseKey(L.keys.channel, "random_emg");
    L.keys.channel.push_back(Emit{"rec_only"});

    field(L.cbs.entry, "CallID").flags |= ZeroTakesOne;

    dropFrom(L.aprsLate, 1268);

    auto& o = L.optEx;
    dropFrom(o, 1268);
    for (int i = 0; i < 2; ++i) o.fields.push_back(at(u8(nullptr), 1268));
    for (int i = 0; i < 2; ++i) o.fields.push_back(at(u8(nullptr), 1271));
    for (int i = 0; i < 4; ++i) o.fields.push_back(at(u8(nullptr), 1272));
    o.fields.push_back(at(u8(nullptr), 1274));
    eraseKey(L.keys.optEx, "bkpic");

    L.finish();
    x.layout = std::move(L);
    return x;
}

const Profile& Palmrx()
{
    static const Profile p = PalmrxLine("PALMRX");
    return p;
}

} // namespace velmo::importers::refline
