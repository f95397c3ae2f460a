/*
 * Maps each list kind to its editor's entry and works out the editor's caption, whether Previous
 * and Next are on, the row shown after a save, and the byte-limited text of a box. None of these
 * functions keeps state between calls.
 */
#include "model/EditorFrame.h"
#include "model/GridRows.h"
#include "model/Records.h"
#include "model/TextCodec.h"

namespace velmo {

EditorKind EditorForList(int listKind)
{
    // The table is searched in order by listKind. A kind not in the table falls through to a
    // default EditorKind, whose listKind of -1 tells callers the list has no editor.
    static constexpr EditorKind table[] = {
        {ListChannel, 20000, ChannelCount, "FrmChannelInformation"},
        {ListRadioID, 20100, PersonCount, ""},
        {ListZone, 20200, ZoneCount, "FrmZone"},
        {ListScan, 20300, ScanCount, "FrmScan"},
        {ListAnalogAddressBook, 20400, CBCount, "FrmAnalogAddressBook"},
        {ListTalkGroup, 20500, TalkGroupCount, "FrmContact"},
        {ListDigitalContact, 20599, RxContactPageSize, "FrmContact"},
        {ListRoamingZone, 20600, RomaZoneCount, "Frm_x_RomaZone"},
        {ListEncryptionCode, 21600, EmgCodeCount, ""},
        {ListAM, 21300, AMCount, ""},
        {ListPrefabricatedSMS, 20903, SMSCount, "FrmPrefabricatedSMS"},
        {ListFM, 21300, FMCount, ""},
        {ListReceiveGroupCallList, 21500, GCallCount, "FrmReceiveGroupCallList"},
        {LISTAESEncryptionCode, 21600, AesKeyCount, ""},
        {ListAutoRepeaterOffsetFrequency, 21800, AutoRepFreqCount, "FrmAutoRepFreq"},
        {ListRoamingChannel, 21900, WanderCHCount, ""},
    };
    for (const EditorKind& e : table)
        if (e.listKind == listKind) return e;
    return {};
}

QString EditorCaption(const QString& captionText, int listKind, long row, int page)
{
    // The AM editor names its VFO row by its number, where the grid shows "VFO".
    if (listKind == ListAM) return captionText + QStringLiteral("---") + QString::number(row);
    // Only the digital contact database passes its page on, so its title can count across pages;
    // every other list gets page 0.
    return captionText + QStringLiteral("---") + GetListRowTitle(listKind, row, listKind == ListDigitalContact ? page : 0);
}

NavState EditorNavigation(long row, long lastRow)
{
    NavState s;
    if (row <= 1) s.previous = false;
    else if (row >= lastRow) s.next = false;
    return s;
}

long EditorNextRow(long row, EditMode mode)
{
    switch (mode) {
    case EditMode::Previous: return row - 1;
    case EditMode::Next: return row + 1;
    case EditMode::OK: break;
    }
    return row;
}

QString ByteCutText(const QString& text, int maxBytes)
{
    if (maxBytes <= 0) return text;
    const QString trimmed = text.trimmed();
    // The limit is tested on the trimmed text, so blanks around a text never push it over the
    // limit; only an over-long text loses them.
    if (IsStrOverByteLen(trimmed, maxBytes)) return CutStrByByteLenWhole(trimmed, maxBytes);
    return text;
}

} // namespace velmo
