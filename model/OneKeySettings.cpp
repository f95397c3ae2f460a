/*
 * Implements the widget-free rules of the one-touch settings dialog over a working OneKeyData.
 * ShowRow turns a grid row into column texts and enabled flags, OpenCell decides which editor a
 * double-clicked cell opens and with which rows, and CommitCell and CommitTalkGroup write the
 * chosen row or text back into the working copy. Stored values are 0-based rows of fixed language
 * lists, so ListText and rowOfText fall back to row 0 for values or texts outside a list. ShowRow
 * also writes: it rewrites a talk-group key's group, private or all-call kind from the contact's
 * call type, which is why OpenCell calls it on a copy.
 */
#include "model/OneKeySettings.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/Lookups.h"
#include "model/Pickers.h"
#include "model/RefRepair.h"
#include "model/TextCodec.h"
#include "platform/Lang.h"

namespace velmo::onekey {

namespace {

QStringList rowsOf(const ComboModel& cb)
{
    QStringList r;
    for (const ComboRow& row : cb.rows) r << row.text;
    return r;
}

// A text that no row holds, such as a reference that is no longer listed, selects row 0.
int rowOfText(const QStringList& rows, const QString& text)
{
    const int i = int(rows.indexOf(text));
    return i < 0 ? 0 : i;
}

// CommitCell's column 4 reads the number after the blank of this prefix, so "QuickCall 3" stores
// 3; the two must stay matched.
const QString kQuickCall = QStringLiteral("QuickCall ");

// A 1-based reference counts only in 1..4 and only when that entry has a signalling kind;
// otherwise 0, the "none" value (n = 5 gives 0).
int quickCallRef(const OneKeyData& w, Long n)
{
    return n >= 1 && n <= QuickCallCount && w.QiuckCall[n - 1].Kind > 0 ? int(n) : 0;
}

Long talkGroupRef(const Codeplug& cp, Long n)
{
    return n >= 1 && n <= TalkGroupCount && cp.Contacts[n - 1].Valid > 0 ? n : 0;
}

// CallAttr 1 names a quick call and 2 a contact by its 0-based index; CallList 0 or below or
// CallAttr 0 shows none, and any other attribute shows an empty text.
QString callTargetText(const Codeplug& cp, const OneKeyData& w, const OneKeyEntry& k)
{
    if (k.CallList <= 0 || k.CallAttr == 0) return NoneText();
    if (k.CallAttr == 1) {
        const int n = quickCallRef(w, k.CallList);
        return n > 0 ? kQuickCall + QString::number(n) : NoneText();
    }
    if (k.CallAttr == 2) return GetContactName(cp, k.CallList - 1);
    return QString();
}

// Content_ID is 1-based: kind 4 reads the codeplug's preset messages, kind 6 the working copy's
// status table, and the entry must be in range and valid.
QString contentText(const Codeplug& cp, const OneKeyData& w, const OneKeyEntry& k)
{
    const int n = k.Content_ID - 1;
    if (k.CallKind == 4 && n >= 0 && n < SMSCount && cp.PreSMSs[n].Valid > 0) return GetOneLineStr(cp.PreSMSs[n].Context);
    if (k.CallKind == 6 && n >= 0 && n < StatusCount && w.StatusInformation[n].Valid > 0)
        return GetOneLineStr(w.StatusInformation[n].Content);
    return NoneText();
}

} // namespace

// Grid 2, column 3 gives 30310 + 20 + 3 = 30333.
int HeaderKey(int grid, int column) { return 30310 + 10 * grid + column; }

QString NoneText() { return lang::other(30350); }
QStringList QuickCallKindTexts() { return lang::otherTexts({30350, 30351, 30352, 30353}); }
QStringList KeyKindTexts() { return lang::otherTexts({30354, 30355}); }
QStringList MenuTexts()
{
    return lang::otherTexts({30350, 30370, 30371, 30372, 30373, 30374, 30375, 30376, 30377, 30378, 30379, 30380, 30381, 30382,
                  30384, 30385});
}
QStringList CallAttrTexts() { return lang::otherTexts({30350, 30356, 30357}); }
QStringList CallKindTexts() { return lang::otherTexts({30350, 30358, 30359, 30383, 30360, 30361, 30362}); }

// An empty list gives an empty text; a value of -1, or 7 for the 7-row list, shows row 0.
QString ListText(const QStringList& rows, int value)
{
    if (rows.isEmpty()) return QString();
    return value >= 0 && value < rows.size() ? rows[value] : rows[0];
}

// callList is 1-based; the result is -1 unless it names a used contact.
int TalkGroupCallKind(const Codeplug& cp, Long callList)
{
    const Long i = callList - 1;
    if (i < 0 || i >= TalkGroupCount || cp.Contacts[i].Valid <= 0) return -1;
    return GetOneKeyCallKind(cp.Contacts[i].Call_Type);
}

GridRow ShowRow(const Codeplug& cp, OneKeyData& w, int grid, int e)
{
    GridRow r;
    if (grid == 0) {
        const QuickCallEntry& q = w.QiuckCall[e];
        r.text[0] = QString::number(e + 1);
        r.text[1] = ListText(QuickCallKindTexts(), q.Kind);
        r.text[2] = q.Call_ID > 0 ? QString::number(q.Call_ID) : NoneText();
        return r;
    }
    if (grid == 1) {
        const StatusInfoEntry& s = w.StatusInformation[e];
        r.text[0] = QString::number(e + 1);
        r.text[1] = s.Valid >= 1 ? s.Content.str() : QString();
        return r;
    }
    OneKeyEntry& k = w.OneKeys[e];
    r.text[0] = GetHotKeyName(e + 1);
    r.text[1] = ListText(KeyKindTexts(), k.Kind);
    r.text[2] = ListText(MenuTexts(), k.MenuType);
    r.text[3] = ListText(CallAttrTexts(), k.CallAttr);
    r.text[4] = callTargetText(cp, w, k);
    r.text[6] = contentText(cp, w, k);
    // Sets the enabled flag of every column from `from` to `to`, both included.
    auto set = [&r](int from, int to, bool on) {
        for (int c = from; c <= to; ++c) r.enabled[c] = on;
    };
    // A menu key (Kind 1) opens only the menu column; a call key (Kind 0) opens columns 4 to 6
    // step by step according to CallAttr.
    if (k.Kind == 1) {
        set(2, 2, true);
        set(3, 6, false);
    } else if (k.Kind == 0) {
        set(2, 2, false);
        set(3, 3, true);
        if (k.CallAttr == 0) {
            set(4, 6, false);
        } else if (k.CallAttr == 1) {
            set(4, 4, true);
            set(5, 6, false);
        } else if (k.CallAttr == 2) {
            set(4, 5, true);
            // For kinds 1..3 the stored value is replaced by the talk group's kind plus 1: a
            // contact whose call type maps to 1 (private) gives 2, and an unused contact gives -1
            // + 1 = 0.
            if (k.CallKind >= 1 && k.CallKind <= 3) {
                k.CallKind = Integer(TalkGroupCallKind(cp, k.CallList) + 1);
                set(6, 6, false);
            } else {
                set(6, 6, k.CallKind == 4 || k.CallKind == 6);
            }
        }
    }
    // Column 5 is written after the correction above, so it shows the corrected kind.
    r.text[5] = ListText(CallKindTexts(), k.CallKind);
    return r;
}

// ---------------------------------------------------------------- cell editors

QStringList QuickCallIdChoices(const Codeplug& cp, int kind)
{
    // Kinds 1, 2 and 3 add the codeplug's DTMF, 2-tone or 5-tone IDs after the none row; any other
    // kind offers only none.
    ComboModel cb;
    cb.add(NoneText());
    if (kind == 1) AddCBL_DTMFID(cb, cp);
    else if (kind == 2) AddCBL_2ToneID(cb, cp);
    else if (kind == 3) AddCBL_5ToneID(cb, cp);
    return rowsOf(cb);
}

// Numbers are 1-based and only entries with a kind appear, matching what quickCallRef accepts.
QStringList QuickCallTargetChoices(const OneKeyData& w)
{
    QStringList r{NoneText()};
    for (int i = 0; i < QuickCallCount; ++i)
        if (w.QiuckCall[i].Kind > 0) r << kQuickCall + QString::number(i + 1);
    return r;
}

// IDs are offered as text; CommitCell's column 6 parses the chosen text back into Content_ID.
QStringList ContentChoices(const Codeplug& cp, const OneKeyData& w, int callKind)
{
    QStringList r{NoneText()};
    if (callKind == 4) {
        for (int i = 0; i < SMSCount; ++i)
            if (cp.PreSMSs[i].Valid > 0) r << QString::number(cp.PreSMSs[i].ID);
    } else if (callKind == 6) {
        for (const StatusInfoEntry& s : w.StatusInformation)
            if (s.Valid > 0) r << QString::number(s.ID);
    }
    return r;
}

// Editor rows map to rows of the full list: talkGroupKind 1 gives {0, 2, 4, 5, 6}, so editor row 1
// stores call kind 2.
std::vector<int> CallKindChoices(int talkGroupKind)
{
    if (talkGroupKind >= 0) return {0, talkGroupKind + 1, 4, 5, 6};
    return {0, 4, 5, 6};
}

CellEdit OpenCell(const Codeplug& cp, const OneKeyData& w, int grid, int e, int c, const QString& cellText)
{
    CellEdit ed;
    // Column 0 holds the title and never opens.
    if (c < 1 || e < 0 || e >= GridRows[grid] || c >= GridColumns[grid]) return ed;
    auto choice = [&](const QStringList& rows, const QString& select) {
        ed.editor = Editor::Choice;
        ed.rows = rows;
        ed.current = rowOfText(rows, select);
    };
    if (grid == 0) {
        const QuickCallEntry& q = w.QiuckCall[e];
        if (c == 1) choice(QuickCallKindTexts(), cellText);
        else if (q.Kind > 0) choice(QuickCallIdChoices(cp, q.Kind), cellText);
        return ed;
    }
    if (grid == 1) {
        ed.editor = Editor::Text;
        return ed;
    }
    // A key cell opens only when its row rules enable it.
    OneKeyData copy = w;
    // ShowRow may rewrite CallKind, so it runs on a copy to keep the caller's data unchanged.
    if (!ShowRow(cp, copy, 2, e).enabled[c]) return ed;
    const OneKeyEntry& k = w.OneKeys[e];
    switch (c) {
    case 1: choice(KeyKindTexts(), cellText); break;
    case 2: choice(MenuTexts(), cellText); break;
    case 3: choice(CallAttrTexts(), cellText); break;
    case 4:
        if (k.CallAttr == 2) ed.editor = Editor::Contact;
        else if (k.CallAttr == 1) choice(QuickCallTargetChoices(w), cellText);
        break;
    case 5: {
        const QStringList full = CallKindTexts();
        ed.fullRows = CallKindChoices(TalkGroupCallKind(cp, k.CallList));
        QStringList rows;
        for (int i : ed.fullRows) rows << full[i];
        choice(rows, cellText);
        break;
    }
    case 6:
        // The cell shows the content text, not the ID, so the selection is found from the stored
        // ID.
        if (k.CallKind == 4 || k.CallKind == 6) choice(ContentChoices(cp, w, k.CallKind), QString::number(k.Content_ID));
        break;
    default: break;
    }
    return ed;
}

QString StatusBoxText(const QString& text)
{
    const QString t = text.trimmed();
    // Text that fits is returned untrimmed; only an over-long text is trimmed and cut.
    return IsStrOverByteLen(t, StatusBytes) ? CutStrByByteLenWhole(t, StatusBytes) : text;
}

void CommitCell(const Codeplug& cp, OneKeyData& w, int grid, int e, int c, const CellEdit& edit, int row,
                const QString& text)
{
    // Editor::None means no editor was opened, so there is nothing to store.
    if (edit.editor == Editor::None || e < 0 || e >= GridRows[grid]) return;
    // A row outside the editor's rows, such as -1, chooses an empty text.
    const QString chosen = row >= 0 && row < edit.rows.size() ? edit.rows[row] : QString();
    if (grid == 0) {
        QuickCallEntry& q = w.QiuckCall[e];
        if (c == 1) {
            q.Kind = Integer(std::max(row, 0));
            // A new signalling kind revalidates the stored ID against that kind's entries.
            q.Call_ID = Integer(GetValidQuickCallId(cp, q.Kind, q.Call_ID));
        } else if (c == 2) {
            q.Call_ID = Integer(GetLongFromStr(chosen, 0));
        }
        return;
    }
    if (grid == 1) {
        StatusInfoEntry& s = w.StatusInformation[e];
        const QString t = RTrimNull(StatusBoxText(text));
        if (t.isEmpty()) {
            s.Valid = 0;   // the old characters stay in the field
        } else {
            s.Valid = 1;
            // Stored with a terminating null after the text.
            s.Content.set(t + QChar(u'\0'));
        }
        return;
    }
    OneKeyEntry& k = w.OneKeys[e];
    switch (c) {
    case 1: k.Kind = Integer(std::max(row, 0)); break;
    case 2: k.MenuType = Integer(std::max(row, 0)); break;
    case 3:
        k.CallAttr = Integer(std::max(row, 0));
        // A changed attribute keeps CallList only while it still names something valid for that
        // attribute; otherwise it becomes 0.
        if (k.CallAttr == 1) k.CallList = quickCallRef(w, k.CallList);
        else if (k.CallAttr == 2) k.CallList = talkGroupRef(cp, k.CallList);
        else k.CallList = 0;
        break;
    case 4:
        if (k.CallAttr == 1) {
            const int blank = int(chosen.indexOf(QLatin1Char(' ')));
            // Row 0 is none; "QuickCall 2" stores 2.
            k.CallList = row <= 0 || blank < 0 ? 0 : Long(chosen.mid(blank + 1).toShort());
        } else if (k.CallAttr != 2) {
            k.CallList = 0;
        }
        break;
    case 5:
        // Translated through fullRows, since the editor shows only part of the full list.
        if (row >= 0 && row < int(edit.fullRows.size())) k.CallKind = Integer(edit.fullRows[row]);
        break;
    case 6:
        k.Content_ID = (k.CallKind == 4 || k.CallKind == 6) ? Integer(GetLongFromStr(chosen, 0)) : Integer(0);
        break;
    default: break;
    }
}

void CommitTalkGroup(OneKeyData& w, int e, long contactIndex)
{
    OneKeyEntry& k = w.OneKeys[e];
    // Only a talk-group key takes the pick; -1 or an index past the talk groups stores 0.
    if (k.CallAttr == 2) k.CallList = contactIndex >= 0 && contactIndex < TalkGroupCount ? Long(contactIndex + 1) : 0;
}

} // namespace velmo::onekey
