/*
 * Builds three lookup tables that turn a menu object name, a settings node number or a list kind
 * into a callable, plus the lookups that search them. Each entry is a lambda over the MainWindow.
 * Most entries forward to a MainWindow command. The settings windows are instead built on the
 * stack with a context taken from the window's state and run modally. The export helpers read the
 * current codeplug. Each lookup scans its table in order and returns an empty std::function when
 * nothing matches, which callers treat as a disabled entry.
 */
#include "shell/EntryPoints.h"
#include "appdb/ui/DataExportWindow.h"
#include "csv/ui/FrmExport.h"
#include "csv/ui/FrmImport.h"
#include "csv/ui/FrmToolMode.h"
#include "editors/FriendsDialog.h"
#include "shell/AppState.h"
#include "shell/CoreBridge.h"
#include "shell/MainWindow.h"
#include "settings/FrmAprs.h"
#include "settings/FrmOneKey.h"
#include "settings/FrmOpt.h"
#include "settings/FrmTxAlias.h"
#include "shell/RecordEditors.h"
#include "shell/Ui.h"
#include "signalling/AlarmDialog.h"
#include "signalling/DtmfDialogs.h"
#include "signalling/FiveToneDialogs.h"
#include "signalling/TwoToneDialog.h"
#include <QFileInfo>
#include <array>
#include <utility>

namespace velmo::shell {

namespace {

// What a settings window needs of the main window: the codeplug, the font, the quick help
// and the channel grid's refill after the signalling references were repaired.
editors::EditorContext settingsContext(MainWindow& w)
{
    // The help and font lambdas capture the window by reference, so the context must not outlive
    // `w`. That holds here because openSettingsWindow runs its dialog modally and destroys it
    // before returning.
    editors::EditorContext c;
    c.ws = w.state().ws.get();
    c.initExt = w.state().InitExt;
    c.applyFont = [&w](QWidget* d) { SetFormFont(d, w.state()); };
    c.redrawGrid = w.state().redrawGrid;
    c.showFormHelp = [&w](const QString& tag) { w.ShowHelpByForm(tag); };
    c.showControlHelp = [&w](const QStringList& tags) { w.ShowHelpByControl(tags); };
    return c;
}

// Window is any dialog type that can be built from an EditorContext and a parent widget. It lives
// only for the modal run, which keeps the by-reference captures in its context valid.
template <class Window>
void openSettingsWindow(MainWindow& w)
{
    Window d(settingsContext(w), &w);
    execModal(d);
}

// The phone-app export windows read the codeplug only; the key table follows the object
// choice of the radio transfers.
void openDataExport(MainWindow& w, appdb::ExportKind kind)
{
    AppState& s = w.state();
    // The object choice is passed as a lambda, so each call reads CommObject at that moment rather
    // than when the window is built. Entries 0 and 1 become the two ImageChoice flags by being
    // nonzero, and `s` stays valid because the window is modal.
    appdb::DataExportWindow window(kind, *s.ws, [&s] { return ImageChoice{s.CommObject[0] != 0, s.CommObject[1] != 0}; },
                                   &w);
    execModal(window);
}

// Tools > Export: the codeplug as a legacy .dcf file, named beside the codeplug file.
void exportDcf(MainWindow& w)
{
    AppState& s = w.state();
    const QFileInfo current(s.ws->CurFilePath);
    // completeBaseName drops only the last suffix, so a codeplug at "/data/radio.v2.rdt" proposes
    // "radio.v2.dcf".
    QString proposed = current.completeBaseName() + QStringLiteral(".dcf");
    // A relative codeplug path is placed in the folder of the last file when one is known, and an
    // absolute one keeps its own folder. A relative path with no last file leaves the bare name
    // for the dialog to resolve.
    if (current.isRelative() && !s.LastFile.isEmpty()) proposed = QFileInfo(s.LastFile).absolutePath() + QLatin1Char('/') + proposed;
    else if (!current.isRelative()) proposed = current.absolutePath() + QLatin1Char('/') + proposed;
    QString path = chooseFile(&w, FileMode::Save, proposed, T(99121) + QStringLiteral(" (*.dcf)"));
    if (path.isEmpty()) return;
    // The suffix is added only when the chosen name has none, so a name the user typed with
    // another suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".dcf");
    w.showOutcome(core::ExportDcfFile(s, path));
}

struct MenuEntryPoint {
    const char* name;
    Command run;
};

// Menu entry -> command. Entries listed without a function are shown disabled.
const std::vector<MenuEntryPoint>& menuEntryPoints()
{
    // Built once on the first call as a function-local static and shared by every later lookup.
    // The View entries have empty bodies but are non-empty functions, so they count as having a
    // command and stay enabled.
    static const std::vector<MenuEntryPoint> table = {
        // File
        {"mnuFileNew", [](MainWindow& w) { w.cmdNew(); }},
        {"mnuFileOpen", [](MainWindow& w) { w.cmdOpen(); }},
        {"mnuFileSave", [](MainWindow& w) { w.cmdSave(); }},
        {"mnuFileSaveAs", [](MainWindow& w) { w.cmdSaveAs(); }},
        {"mnuFileExit", [](MainWindow& w) { w.close(); }},
        // Model, Settings
        {"MnuModelInfo", [](MainWindow& w) { w.cmdModel(); }},
        {"MnuSetCom", [](MainWindow& w) { w.cmdCom(); }},
        {"MnuSetInit", [](MainWindow& w) { w.cmdInit(); }},
        // Program (radio transfers)
        {"mnuProRead", [](MainWindow& w) { w.cmdRead(); }},
        {"MnuProWrite", [](MainWindow& w) { w.cmdWrite(); }},
        // Tools
        {"MnuToolRec", [](MainWindow& w) { w.cmdCompanion(QStringLiteral("Record/RORivari")); }},
        {"MnuToolIn", [](MainWindow& w) {
             // The help tag is shown before the window opens. The callback lets the import window
             // ask for the lists to be redrawn from the data.
             w.ShowHelpByForm(QStringLiteral("FrmImport"));
             csv::ShowImportWindow(w.state(), &w, [&w] { w.ShowListByData(); });
         }},
        {"MnuToolOut", [](MainWindow& w) {
             w.ShowHelpByForm(QStringLiteral("FrmExport"));
             csv::ShowExportWindow(w.state(), &w);
         }},
        {"MnuToolMode", [](MainWindow& w) {
             w.ShowHelpByForm(QStringLiteral("FrmModeSelect"));
             csv::ShowModeWindow(w.state(), &w);
         }},
        {"MnuToolExtended", [](MainWindow& w) { w.cmdExtended(); }},
        {"MnuToolUpdate", [](MainWindow& w) { w.cmdCompanion(QStringLiteral("Update/DE_Dozarizi_Rirezi")); }},
        {"MnuToolBootImage", [](MainWindow& w) { w.cmdPicture(0); }},
        {"MnuToolDefaultCH", [](MainWindow& w) { OpenDefaultChannel(w); }},
        {"MnuToolCHPic", [](MainWindow& w) { w.cmdPicture(1); }},
        {"MnuToolCHPic1", [](MainWindow& w) { w.cmdPicture(2); }},
        {"MnuToolFont", [](MainWindow& w) { w.cmdFont(); }},
        {"MnuToolExport", exportDcf},
        {"MnuToolExportApp", [](MainWindow& w) { openDataExport(w, appdb::ExportKind::Codeplug); }},
        {"MnuToolExportApp1", [](MainWindow& w) { openDataExport(w, appdb::ExportKind::Contacts); }},
        // View: the check marks are connected by the window itself.
        {"MnuViewToolBar", [](MainWindow&) {}},
        {"MnuViewStatusBar", [](MainWindow&) {}},
        {"MnuViewQuickHelp", [](MainWindow&) {}},
        // Help
        {"MnuHelpAbout", [](MainWindow& w) { w.cmdAbout(); }},
        {"MnuHelpAutoTest", [](MainWindow& w) { w.cmdAutoTest(); }},
    };
    return table;
}

// Settings node -> window. Nodes 20 .. 31 without a function are shown disabled.
const std::pair<int, Command> settingsEntryPoints[] = {
    {20, [](MainWindow& w) { w.showNormal(); }},
    {21, [](MainWindow& w) { settings::OpenOptionalSettings(w); }},
    {22, [](MainWindow& w) { openSettingsWindow<signalling::Frm5Tone>(w); }},
    {23, [](MainWindow& w) { openSettingsWindow<signalling::Frm2Tone>(w); }},
    {24, [](MainWindow& w) { openSettingsWindow<signalling::FrmDTMF>(w); }},
    {26, [](MainWindow& w) { openSettingsWindow<signalling::FrmAlert>(w); }},
    {27, [](MainWindow& w) { w.ReadRMGDataFromRadio(); }},
    {28, [](MainWindow& w) { openSettingsWindow<settings::FrmOneKey>(w); }},
    {29, [](MainWindow& w) { openSettingsWindow<settings::FrmAprs>(w); }},
    {30, [](MainWindow& w) { openSettingsWindow<editors::FrmFriend>(w); }},
    {31, [](MainWindow& w) { openSettingsWindow<settings::FrmTxAlias>(w); }},
};

// List kind -> record editor (ListChannel, ListZone, ...).
const std::pair<int, RecordEditor> recordEditors[] = {
    {ListChannel, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListRadioID, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListAnalogAddressBook, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListEncryptionCode, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListPrefabricatedSMS, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {LISTAESEncryptionCode, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListAutoRepeaterOffsetFrequency, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListTalkGroup, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListDigitalContact, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListZone, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListScan, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListRoamingZone, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListReceiveGroupCallList, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListFM, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListAM, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
    {ListRoamingChannel, [](MainWindow& w, int kind, int, int) { OpenRecordEditor(w, kind); }},
};

} // namespace

// Exact, case-sensitive comparison. The names differ in their leading capital ("mnuFileOpen"
// against "MnuToolIn"), so the object name must match the table's case exactly. A miss returns an
// empty Command.
Command menuCommand(const QString& objectName)
{
    for (const MenuEntryPoint& e : menuEntryPoints())
        if (objectName == QLatin1String(e.name)) return e.run;
    return {};
}

// Node 25 and nodes 32 .. 39 have no entry in the table, so they return an empty Command.
Command settingsNodeCommand(int node)
{
    for (const auto& [n, run] : settingsEntryPoints)
        if (n == node) return run;
    return {};
}

// Every listed kind uses the same kind of lambda, which ignores row and column and opens the
// editor for the kind alone. Kinds missing from the table return an empty RecordEditor.
RecordEditor recordEditor(int kind)
{
    for (const auto& [k, run] : recordEditors)
        if (k == kind) return run;
    return {};
}

} // namespace velmo::shell
