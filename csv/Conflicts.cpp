/*
 * Checks the rows of one import file against the rows of the same file already staged, and words
 * the prompts and report lines for what it finds. ConflictIndex keeps two hash indexes from key to
 * the set of 0-based staged indices: one by name, one by a fuller key (channel tuple, or
 * talk-group ID and call type). forget and remember keep them in step when a record is rewritten,
 * keysOf supplies the keys of one staged record, and check reads cells in column order, holding
 * earlier channel cells in ConflictState until the slot cell completes the tuple.
 */
#include "csv/Conflicts.h"
#include "model/FixedText.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/Lookups.h"
#include "platform/Lang.h"
#include <cmath>

namespace velmo::csv {

QString GetConflictPrompt(int kind)
{
    switch (kind) {
    case 1: return lang::other(99007);
    // Kinds 2 and 3 share the first text and differ only in the second line.
    case 2: return lang::other(99008) + QStringLiteral("\r\n") + lang::other(99010);
    case 3: return lang::other(99008) + QStringLiteral("\r\n") + lang::other(99009);
    default: return {};
    }
}

QString GetConflictLine(int kind, int list, long record, long earlier, const QString& value)
{
    const QString no = lang::other(99012);
    // `record` is already 1-based while `earlier` is a 0-based index, so record 7 meeting index 2
    // reads "(No.7,No.3)".
    return lang::other(99006 + kind) + QLatin1Char(',') + PlainCaption(CsvRowCaption(list)) + QLatin1Char(':') + value + QLatin1Char('(') + no
           + QString::number(record) + QLatin1Char(',') + no + QString::number(earlier + 1) + QLatin1Char(')');
}

int GetImportNameWidth(int list)
{
    switch (list) {
    case CSVChannel:
    case CSVRadioID:
    case CSVZone:
    case CSVScan:
    case CSVContact:
    case CSVDMRIDList: return 16;
    default: return 0;
    }
}

QString ConflictFreText(const QString& cell)
{
    double d = 0;
    // A numeric cell is reformatted with GetFreStr, the same formatting keysOf applies to staged
    // frequencies, so different spellings of one value compare equal.
    return IsCsvNumber(cell, &d) ? GetFreStr(d) : cell;
}

namespace {

QString tuple(const QString& name, const QString& rx, const QString& contact, long cc, long slot)
{
    // NUL separators keep fields apart, so name "ab" with receive text "c" never matches "a" with
    // "bc".
    return name + QChar(0) + rx + QChar(0) + contact + QChar(0) + QString::number(cc) + QChar(0) + QString::number(slot);
}

QString idKey(Long code, long type) { return QString::number(code) + QLatin1Char('/') + QString::number(type); }

} // namespace

ConflictIndex::Keys ConflictIndex::keysOf(const ImportStaging& s, long record) const
{
    Keys k;
    // Record 0 wraps to the largest size_t and fails every bounds check below, leaving `used`
    // false.
    const std::size_t i = std::size_t(record - 1);
    switch (list_) {
    case CSVChannel:
        // Only records with Valid above 0 are indexed; for any other, forget and remember do
        // nothing.
        if (i < s.channels.size() && s.channels[i].ch.Valid > 0) {
            const ImpChannel& c = s.channels[i];
            k = {c.ch.Name.str(), tuple(c.ch.Name.str(), GetFreStr(c.ch.RX_Fre), c.ref.contact, c.ch.CC, c.ch.Slot), true};
        }
        break;
    case CSVRadioID:
        // The full key stays null for radio IDs and zones, so they live only in byName_.
        if (i < s.persons.size() && s.persons[i].Valid > 0) k = {s.persons[i].Name.str(), {}, true};
        break;
    case CSVZone:
        if (i < s.zones.size() && s.zones[i].rec.Valid > 0) k = {s.zones[i].rec.ZoneName.str(), {}, true};
        break;
    case CSVContact:
        if (i < s.contacts.size() && s.contacts[i].Valid > 0)
            k = {s.contacts[i].Name.str(), idKey(s.contacts[i].Code, s.contacts[i].Call_Type), true};
        break;
    default: break;
    }
    return k;
}

void ConflictIndex::drop(Index& ix, const QString& key, long i)
{
    auto it = ix.find(key);
    if (it == ix.end()) return;
    it->erase(i);
    // An emptied set is removed so that first never dereferences begin() of an empty set.
    if (it->empty()) ix.erase(it);
}

long ConflictIndex::first(const Index& ix, const QString& key)
{
    auto it = ix.constFind(key);
    // std::set is ordered, so the earliest staged index is the one reported.
    return it == ix.constEnd() ? -1 : *it->begin();
}

void ConflictIndex::forget(const ImportStaging& s, long record)
{
    const Keys k = keysOf(s, record);
    if (!k.used) return;
    drop(byName_, k.name, record - 1);
    if (!k.full.isNull()) drop(byFull_, k.full, record - 1);
    // The name set only grows, so it is discarded and rebuilt from byName_ by rename.
    names_.reset();   // a name may have left the file; the set is built again when needed
}

void ConflictIndex::remember(const ImportStaging& s, long record)
{
    const Keys k = keysOf(s, record);
    if (!k.used) return;
    byName_[k.name].insert(record - 1);
    if (!k.full.isNull()) byFull_[k.full].insert(record - 1);
    // When the set is not built yet, rename later builds it from byName_, so no name is lost.
    if (names_) names_->add(k.name);
}

int ConflictIndex::check(ConflictState& st, const ImportStaging&, long record, int column, QStringView cell, CsvTexts& t,
                         int sameName)
{
    // Most cells are not looked at here: the text is made only for those that are.
    switch (list_) {
    case CSVChannel:
        if (column != 1 && column != 2 && column != 9 && column != 18 && column != 19) return NoConflict;
        break;
    case CSVRadioID:
    case CSVZone:
        if ((list_ == CSVRadioID && column != 2) || (list_ == CSVZone && column != 1)) return NoConflict;
        break;
    case CSVContact:
        if (column != 1 && column != 3 && column != 8) return NoConflict;
        break;
    default: return NoConflict;
    }
    const QString v = TrimNullView(cell).toString();
    long earlier = -1;
    int kind = NoConflict;
    QString value = v;
    switch (list_) {
    case CSVChannel:
        switch (column) {
        case 1: st.chName = v; break;
        case 2: st.chRxText = v; break;
        case 9: st.chContact = v; break;
        case 18: {
            double d = 0;   // a colour code that is no number is stored as 0 and compared so
            // The range test keeps the conversion inside Integer; "7.6" gives 8, "x" gives 0.
            st.chCC = IsCsvNumber(v, &d) && std::abs(d) < 32768 ? Integer(std::nearbyint(d)) : 0;
            break;
        }
        case 19:
            // The tuple is complete only at column 19, using the name, receive text, contact and
            // colour code kept from earlier cells; slot text "2" becomes 1, any other 0.
            earlier = first(byFull_, tuple(st.chName, ConflictFreText(st.chRxText), st.chContact, st.chCC,
                                           v == QLatin1String("2") ? 1 : 0));
            kind = earlier >= 0 ? NameConflict : NoConflict;
            value = st.chName;
            break;
        default: break;
        }
        break;
    case CSVRadioID:
    case CSVZone:
        if ((list_ == CSVRadioID && column == 2) || (list_ == CSVZone && column == 1)) {
            earlier = first(byName_, v);
            kind = earlier >= 0 ? NameConflict : NoConflict;
        }
        break;
    case CSVContact:
        if (column == 1) {
            double d = 0;
            // The ID is kept for the call-type cell, where ID and type are tested together.
            st.contactId = IsCsvNumber(v, &d) && std::abs(d) <= 2147483647.0 ? Long(std::nearbyint(d)) : 0;
        } else if (column == 3 && sameName <= 0) {
            earlier = first(byName_, v);
            kind = earlier >= 0 ? NameConflict : NoConflict;
        } else if (column == 8) {
            // Read as the cell setter reads it; the English texts of other programs too.
            int type = 0;
            // Any other text counts as type 0.
            if (v == t.other(20551) || v == QLatin1String("Group Call")) type = 1;
            else if (v == t.other(20552) || v == QLatin1String("All Call")) type = 2;
            earlier = first(byFull_, idKey(st.contactId, type));
            // A repeated ID and call type stops the run rather than asking about a rename.
            kind = earlier >= 0 ? StopConflict : NoConflict;
        }
        break;
    default: break;
    }
    if (kind != NoConflict) st.addLine(GetConflictLine(kind, list_, record, earlier, value));
    return kind;
}

QString ConflictIndex::rename(const QString& name)
{
    if (!names_) {
        names_ = std::make_unique<UniqueNameSet>();
        // Filled from every name currently staged, once, on the first rename after a reset.
        for (auto it = byName_.constBegin(); it != byName_.constEnd(); ++it) names_->add(it.key());
    }
    return GetUniqueName(*names_, name, GetImportNameWidth(list_));
}

} // namespace velmo::csv
