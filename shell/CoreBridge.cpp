/*
 * Forwards the shell's calls into the model, list and storage code and adapts AppState to what
 * each layer takes: the working set *s.ws, a ListOpContext built for each list operation, and
 * rdt::FileResult turned into the FileOutcome the shell shows. Grid rows arrive 1-based and become
 * 0-based record indexes, and digital contacts are also offset by the current page. Memory is
 * given back to the system after a new codeplug is made and after a file is opened. ListComPorts
 * prefers a port lister set through setPortLister over the system list.
 */
#include "shell/CoreBridge.h"
#include "shell/GridShapes.h"
#include "platform/Lang.h"
#include "platform/Memory.h"
#include "model/Defaults.h"
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Snapshot.h"
#include "platform/serial/QtSerialPort.h"
#include "storage/RdtFile.h"
#include "storage/legacy/DcfExport.h"
#include <QDate>

namespace velmo::shell::core {

namespace {
template <class List>
bool validAt(const List& l, long i)
{
    // A negative index or one past the end counts as not in use. Otherwise a record is in use only
    // when Valid > 0, so 0 and negative values both read as empty.
    return i >= 0 && static_cast<std::size_t>(i) < l.size() && l[static_cast<std::size_t>(i)].Valid > 0;
}
long recordIndex(const AppState& s, int kind, int row)
{
    // Digital contacts are shown a page at a time, so the record is page * RxContactPageSize + row
    // - 1. With a page size of 100, page 2 row 1 gives record 200.
    if (kind == ListDigitalContact) return static_cast<long>(s.CurListPage) * RxContactPageSize + row - 1;
    return row - 1;
}
} // namespace

bool RowInUse(const AppState& s, int kind, int row)
{
    const Codeplug& c = s.ws->cur;
    const long i = recordIndex(s, kind, row);
    switch (kind) {
    case ListChannel: return validAt(c.ChannelDadas, i);
    case ListRadioID: return validAt(c.Persons, i);
    case ListZone: return validAt(c.Zones, i);
    case ListScan: return validAt(c.Scans, i);
    case ListAnalogAddressBook: return validAt(c.CBs, i);
    case ListTalkGroup: return validAt(c.Contacts, i);
    case ListRoamingZone: return validAt(c.RomaZones, i);
    case ListCallLog: return validAt(c.CallLogs3, i);
    case ListAM: return validAt(c.AMDadas, i);
    case ListSMSBox1: return validAt(c.SMSBox1, i);
    case ListSMSBox2: return validAt(c.SMSBox2, i);
    case ListPrefabricatedSMS: return validAt(c.PreSMSs, i);
    case ListFM: return validAt(c.FMDadas, i);
    case ListRecord: return validAt(c.RecordInfos, i);
    case ListReceiveGroupCallList: return validAt(c.GCall_List, i);
    case ListDigitalContact: return validAt(c.RX_Contacts, i);
    case ListRoamingChannel: return validAt(c.Wander_CHs, i);
    default: return true;   // encryption codes, AES keys, offsets: always filled
    }
}

} // namespace velmo::shell::core

// ---------------------------------------------------------------------------------------
// Calls into the model, list and storage code.

namespace velmo::shell::core {

namespace {
ListOpContext ctx(AppState& s)
{
    // The context is built anew for each list operation, so it carries the list page, the list
    // kind and the redraw and confirm callbacks that are current at the call.
    ListOpContext c{s.ws->cur, s.ws->ClipHasData, s.clip};
    c.CurListPage = s.CurListPage;
    c.CurListKind = s.CurListKind;
    c.redraw = s.redrawGrid;
    c.confirm = s.confirm;
    return c;
}
} // namespace

bool InitAllData(AppState& s, bool* outOfMemory)
{
    const bool snapshot = velmo::InitAllData(*s.ws, s.initHooks, outOfMemory);
    // Memory is given back whether or not the init succeeded.
    memory::GiveBackFreeMemory();
    return snapshot;
}

void InitLocalInfo(AppState& s)
{
    velmo::InitLocalInfo(s.ws->LocalInfo, QDate::currentDate(), QLocale::system().dateFormat(QLocale::ShortFormat));
}

void InitListPos(AppState& s)
{
    ListPos p;
    velmo::InitListPos(p);
    s.CurListKind = p.CurListKind;
    s.CurListPage = p.CurListPage;
    s.ListRow = p.ListRow;
    s.ListCol = p.ListCol;
}

bool IsCurDataChanged(const AppState& s) { return velmo::IsCurDataChanged(*s.ws); }

namespace {
FileOutcome outcome(const rdt::FileResult& r)
{
    FileOutcome o;
    o.ok = r.ok;
    // When a message is to be shown, a message key takes precedence over r.text. A failure still
    // left without a message gets the generic file-error text.
    if (r.showMessage) o.message = r.messageKey ? lang::other(r.messageKey) : r.text;
    if (o.message.isEmpty() && !r.ok) o.message = lang::other(rdt::TextFileError);
    if (r.warningKey) o.warning = lang::other(r.warningKey);
    // The details are r.detail first when present, then the replaced texts, then the damage lines,
    // one per line.
    QStringList d;
    if (!r.detail.isEmpty()) d << r.detail;
    d << r.replacedTexts << r.damage;
    o.detail = d.join(QLatin1Char('\n'));
    return o;
}
} // namespace

FileOutcome OpenDataFile(AppState& s, const QString& path, bool quiet, StagePlan* progress)
{
    const rdt::FileResult r = rdt::OpenDataFile(*s.ws, path, quiet, progress);
    memory::GiveBackFreeMemory();
    return outcome(r);
}

FileOutcome SaveFileData(AppState& s, const QString& path)
{
    // The last argument is true only for the "Soft_English" edition, and the DCF export below uses
    // the same test.
    return outcome(rdt::SaveFileData(*s.ws, path, s.EditionText == QLatin1String("Soft_English")));
}

FileOutcome ExportDcfFile(AppState& s, const QString& path)
{
    return outcome(legacy::ExportToDcfFile(*s.ws, path, s.EditionText == QLatin1String("Soft_English")));
}

QString ColTitle(int kind, int col)
{
    const auto t = ShowGridColTitle(kind);
    // A column outside the title list gets an empty title.
    return col >= 0 && static_cast<std::size_t>(col) < t.size() ? t[static_cast<std::size_t>(col)] : QString();
}

QString RowTitle(const AppState& s, int kind, int row) { return ShowGridRowTitle(kind, row, s.CurListPage); }

// The 1-based grid row becomes a 0-based record index.
bool IsOnlyGroupContact(const AppState& s, int row) { return velmo::IsOnlyGroupContact(s.ws->cur, row - 1); }

void CopyListData(AppState& s, int kind, int row) { auto c = ctx(s); velmo::CopyListData(c, kind, row); }
bool CutListData(AppState& s, int kind, int row) { auto c = ctx(s); return velmo::CutListData(c, kind, row); }
bool PasteListData(AppState& s, int kind, int row) { auto c = ctx(s); return velmo::PasteListData(c, kind, row); }
void DeleteListData(AppState& s, int kind, int row) { auto c = ctx(s); velmo::DeleteListData(c, kind, row); }
void DeleteListRows(AppState& s, int kind, const std::vector<long>& rows)
{
    auto c = ctx(s);
    velmo::DeleteListRows(c, kind, rows);
}
bool InsertListData(AppState& s, int kind, int row, QString& error)
{
    auto c = ctx(s);
    const ListOpResult r = velmo::InsertListData(c, kind, row);
    error = r.error;
    return r.changed;
}
bool MoveListData(AppState& s, int kind, int row, int dir) { auto c = ctx(s); return velmo::MoveListData(c, kind, row, dir); }
void SwapListData(AppState& s, int a, int b, int kind) { auto c = ctx(s); velmo::SwapListData(c, a, b, kind); }

namespace {
std::function<QStringList()>& portLister()
{
    // A function-local static that stays empty until setPortLister fills it. While it is empty,
    // ListComPorts falls back to the system list.
    static std::function<QStringList()> f;
    return f;
}
} // namespace

void setPortLister(std::function<QStringList()> fn) { portLister() = std::move(fn); }

QStringList ListComPorts()
{
    if (portLister()) return portLister()();
    return velmo::ListComPorts();
}

} // namespace velmo::shell::core
