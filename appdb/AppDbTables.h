#pragma once
// The tables of the phone-app database, each described once: name, columns with their
// type names as the app expects them (misspellings included) and the record field each
// column takes. The CREATE text, the INSERT text and the binding of a row all come from
// that description. Internal to appdb/.
#include "appdb/SqliteDb.h"
#include "model/Codeplug.h"
#include <QString>
#include <QStringList>
#include <type_traits>
#include <vector>

namespace velmo::appdb {

// The value of a field as the app reads it: whole numbers as integers, doubles and
// singles as the value of their 15- and 7-digit texts, texts right-trimmed and cut at NUL.
template <class T> void put(Statement& s, int i, const T& v)
{
    if constexpr (std::is_same_v<T, double>)
        s.bindDouble(i, DoubleOf15Digits(v));
    else if constexpr (std::is_same_v<T, float>)
        s.bindDouble(i, DoubleOf7Digits(v));
    else if constexpr (std::is_integral_v<T>)
        s.bindInt(i, static_cast<long long>(v));
    else if constexpr (std::is_same_v<T, QString>)
        s.bindText(i, v);
    else
        s.bindText(i, v.c.data(), v.textLength());   // FixedText<N>
}

template <class Rec> struct Column {
    const char* name;                         // as the table is created
    const char* type;                         // type name as written; "" for none
    void (*bind)(Statement&, int, const Rec&);
    const char* insertName = nullptr;         // when the INSERT writes it otherwise
};

template <class Rec> struct Table {
    const char* name;
    std::vector<Column<Rec>> cols;
    const char* insertName = nullptr;         // when the INSERT names the table otherwise
    std::vector<int> insertOrder = {};        // when the INSERT lists the columns otherwise

    QString createText() const
    {
        QStringList c;
        for (const auto& col : cols)
            c << (*col.type ? QStringLiteral("%1 %2").arg(QLatin1String(col.name), QLatin1String(col.type))
                            : QLatin1String(col.name));
        return QStringLiteral("create table %1(%2)").arg(QLatin1String(name), c.join(QLatin1Char(',')));
    }
    std::vector<int> order() const
    {
        if (!insertOrder.empty()) return insertOrder;
        std::vector<int> o(cols.size());
        for (std::size_t k = 0; k < o.size(); ++k) o[k] = static_cast<int>(k);
        return o;
    }
    QString insertText() const
    {
        QStringList names, marks;
        for (int k : order()) {
            const auto& col = cols[static_cast<std::size_t>(k)];
            names << QLatin1String(col.insertName ? col.insertName : col.name);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("insert into %1(%2) values(%3)")
            .arg(QLatin1String(insertName ? insertName : name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
};

// One prepared INSERT of a table, run once per row.
template <class Rec> class Inserter {
public:
    Inserter(Database& db, const Table<Rec>& t) : t_(t), order_(t.order()), st_(db.handle(), t.insertText()) {}
    void row(const Rec& r)
    {
        for (std::size_t k = 0; k < order_.size(); ++k)
            t_.cols[static_cast<std::size_t>(order_[k])].bind(st_, static_cast<int>(k + 1), r);
        st_.run();
    }

private:
    const Table<Rec>& t_;
    std::vector<int> order_;
    Statement st_;
};

// Rows of the member and list tables: one or two whole numbers.
struct Pair {
    long long a = 0;
    long long b = 0;
};
// The option row takes its GPS text from the codeplug, not from the option record.
struct OptionRow {
    const OptionData* o;
    const FixedText<32>* gps;
};

struct MachineRow {
    long long id;
    QString type;
};

// Tables of the whole-codeplug database, in creation order.
const Table<CHData>& ChannelDataTable();
const Table<ZoneData>& ZonesTable();
const Table<Pair>& ZonessTable();
const Table<OptionRow>& OptionTable();
const Table<Pair>& OptionKeyTable();
const Table<OptionalExData>& OptionalExTable();
const Table<ToneTipStep>& ToneTipTable(int group);   // 0 S, 1 E, 2 O
const Table<TalkAliasData>& TalkAliasTable();
const Table<AprsData>& AprsTable();
const Table<Pair>& AprsListTable(int list);   // 0 DigiAprsSlot, 1 DigiUpChan, 2 DigiUpId1, 3 DigiUpAttr1
const Table<ScanListData>& ScanListTable();
const Table<ScanListData>& ScanSettingTable();
const Table<Pair>& ScanChannelList2Table();
const Table<Pair>& ScanZoneIndexTable();
const Table<Pair>& ScanCHIndexTable();
const Table<FMData>& FmdataTable();
const Table<ContactData>& ContactTable(const char* name);   // Contacts, alert_Information_contact, DigitContacts
const Table<GCallData>& GroupListTable(bool second);        // GCall_List or GroupCallS_64
const Table<Pair>& GroupMemberTable(bool second);           // GCall_List_G_Call or GroupCallS_64_list
const Table<Pair>& OrderCodeTable();
const Table<WanderCHData>& WanderChannelTable();
const Table<RomaZoneData>& RomaZonesTable();
const Table<Pair>& RomaZonesListTable();
const Table<EMG_Code32Data>& AesKeyTable();
const Table<EMG_CodeData>& EmgCodesTable();
const Table<QuickCallEntry>& QuickCallTable();
const Table<StatusInfoEntry>& StatusInformationTable();
const Table<OneKeyEntry>& OneKeysTable();
const Table<PersonData>& SelfCodeDataTable();
const Table<SMSData>& SMSDataTable();
const Table<CBData>& CommunicationUnitTable();
const Table<Tone2Data>& Tone2DataTable();
const Table<Tone2Code>& Tone2InfTable();
const Table<Tone2_DecodeData>& Tone2DecodeTable();
const Table<Tone5Data>& Tone5DataTable();
const Table<Tone5InfoCode>& Tone5Infomation2Table();
const Table<Tone5Code>& Tone5CodeTable(int which);   // 0 Tone5InfoStart, 1 Tone5InfoEnd, 2 Tone5Info
const Table<Pair>& CurTone5DefineTSTable();
const Table<DTMFData>& DTMFDataTable();
const Table<DTMFEncCode>& DTMFCodeTable(int which);  // 0 DTMFEncInfo, 1 Start, 2 End, 3 Kill, 4 Stun
const Table<AlarmData>& AlertInformationTable();
const Table<MachineRow>& MachineTable();
const Table<QString>& AndroidMetadataTable();   // also in the contacts-only database

// The 57 CREATE texts of the whole-codeplug database, in order.
QStringList CodeplugSchema();

} // namespace velmo::appdb
