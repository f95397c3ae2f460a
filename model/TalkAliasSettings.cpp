/*
 * Converts a TalkAliasData record to the dialog's form and back: loading forces out-of-range
 * values to their defaults and cuts the name, and storing writes the five form fields straight
 * back.
 */
#include "model/TalkAliasSettings.h"
#include "model/TextCodec.h"
#include "platform/Lang.h"

namespace velmo {

namespace {
// A value outside 0..rows-1 shows as row 0; for example, 5 with 3 rows gives 0.
int rowOf(int value, int rows) { return value >= 0 && value < rows ? value : 0; }
} // namespace

QStringList TalkAliasRows(int list)
{
    // List 1 and any other unknown list give no rows.
    switch (list) {
    case 0: return lang::otherTexts({39006, 39007});
    case 2: return lang::otherTexts({39006, 30753, 30754});
    case 3: return lang::otherTexts({30755, 30756, 30757});
    default: return {};
    }
}

TalkAliasForm LoadTalkAlias(const TalkAliasData& t)
{
    TalkAliasForm f;
    f.sendRow = rowOf(t.SctTxTalkAliasEn, 2);
    f.displayRow = rowOf(t.SctRxTalkAliasDis, 3);
    f.formatRow = rowOf(t.SctTalkAliasForm, 3);
    f.kind = t.SctTxTalkAliasKind <= 1 ? t.SctTxTalkAliasKind : Byte(0);
    f.name = t.ExTxTalkAliasName.str();
    // The byte test uses the trimmed name, but a name that fits keeps its blanks.
    const QString trimmed = f.name.trimmed();
    if (IsStrOverByteLen(trimmed, TalkAliasNameBytes)) f.name = CutStrByByteLenWhole(trimmed, TalkAliasNameBytes);
    return f;
}

void StoreTalkAlias(TalkAliasData& t, const TalkAliasForm& f)
{
    t.SctTxTalkAliasEn = Byte(f.sendRow);
    t.SctRxTalkAliasDis = Byte(f.displayRow);
    t.SctTalkAliasForm = Byte(f.formatRow);
    t.SctTxTalkAliasKind = f.kind;
    t.ExTxTalkAliasName.set(RTrimNull(f.name));
}

} // namespace velmo
