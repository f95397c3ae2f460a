#include "model/EditorFrame.h"
#include "model/GridRows.h"
#include "model/Records.h"
#include "model/TextCodec.h"

namespace velmo {

EditorKind EditorForList(int listKind)
{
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

QChar FilterKey(KeyFilter f, QChar c)
{
    if (f == KeyFilter::None) return c;
    if (f == KeyFilter::NoBar) return c == u'|' ? QChar() : c;
    const char16_t u = c.unicode();
    if (u > 127) return QChar();
    if (f == KeyFilter::Ascii) return c;
    if (u < 32 || u > 126) return c;
    const bool digit = u >= u'0' && u <= u'9';
    switch (f) {
    case KeyFilter::Digits: return digit ? c : QChar();
    case KeyFilter::Decimal: return digit || u == u'.' ? c : QChar();
    case KeyFilter::SignedDigits: return digit || u == u'-' ? c : QChar();
    case KeyFilter::Dtmf:
        if (digit || u == u'*' || u == u'#' || (u >= u'A' && u <= u'D')) return c;
        if (u >= u'a' && u <= u'd') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    case KeyFilter::ToneName: return u == u'~' || u == u'\\' ? QChar() : c;
    case KeyFilter::Hex:
        if (digit || (u >= u'A' && u <= u'F')) return c;
        if (u >= u'a' && u <= u'f') return QChar(char16_t(u - u'a' + u'A'));
        return QChar();
    default: return c;
    }
}

QString FilterText(KeyFilter f, const QString& text)
{
    if (f == KeyFilter::None) return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar k = FilterKey(f, c);
        // A control character that passes the key filter (Backspace, Tab) is a key,
        // not text: pasted text keeps none.
        if (!k.isNull() && k.unicode() >= 32) out += k;
    }
    return out;
}

QString ByteCutText(const QString& text, int maxBytes)
{
    if (maxBytes <= 0) return text;
    const QString trimmed = text.trimmed();
    if (IsStrOverByteLen(trimmed, maxBytes)) return CutStrByByteLenWhole(trimmed, maxBytes);
    return text;
}

} // namespace velmo
