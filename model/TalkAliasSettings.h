#pragma once
// The talker-alias settings without widgets: what the dialog shows of TalkAliasData and
// what its OK writes back. Only the first five fields are the dialog's; the rest of the
// record is left as it is.
#include "model/Records.h"
#include <QString>
#include <QStringList>

namespace velmo {

constexpr int TalkAliasNameBytes = 27;

struct TalkAliasForm {
    int sendRow = 0;      // SctTxTalkAliasEn
    int displayRow = 0;   // SctRxTalkAliasDis
    int formatRow = 0;    // SctTalkAliasForm
    Byte kind = 0;        // SctTxTalkAliasKind, which has no control
    QString name;         // ExTxTalkAliasName, which has no control
};

// The rows of the three lists: send, display priority, data format.
QStringList TalkAliasRows(int list);
// The record as the dialog shows it: a value without a row shows row 0, a kind other
// than 0 and 1 becomes 0, and a name over 27 bytes is cut at the last whole character.
TalkAliasForm LoadTalkAlias(const TalkAliasData& t);
// OK: the five fields from the form; the name without trailing blanks, padded to 27.
void StoreTalkAlias(TalkAliasData& t, const TalkAliasForm& f);

} // namespace velmo
