#pragma once
// Program-wide values of the shell: what start-up reads from the configuration files and
// what the main window and its dialogs share. One instance lives for the whole run.
#include "model/Records.h"
#include "model/Defaults.h"
#include "model/ListOps.h"
#include "model/Workspace.h"
#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace velmo::shell {

struct RadioLink;   // shell/RadioLink.h

struct AppState {
    // CountryData.ini
    QString EditionText;
    int EditionFlag = -1;          // -1: edition flag set (no file, or "Soft_China")
    bool editionSet() const { return EditionFlag != 0; }

    // language
    QString SysLCIDText = QStringLiteral("409");
    int LanguageNo = 1;
    QString LanguageFile = QStringLiteral("english.ini");
    bool QuickHelpOn = false;

    // Platform: behaves as on Windows major version 10 (no fixed 255-port list).
    int IsVista = 0;
    int OSMajorVersion = 10;

    // language/mysetup.ini, section "language"
    QString comPort;               // serial device name, e.g. "/dev/ttyACM0"; empty: none
    int SameName = 0;
    QString LastFile;
    long CommHandle = 0;
    QString Soft_Font;
    int CodePage = 0;              // 0: derived from the language
    QString ServiceCode = QStringLiteral("946#");

    std::array<quint8, 100> InitExt{};          // Init.EXT
    std::array<qint16, 4> SettingIni{1, 1, 1, 1};   // Setting.ini

    bool TestDataMode = false;
    bool ServiceModeOn = false;
    std::array<int, 2> CommObject{0, 1};
    int CommKind = 0;
    // What the radio link keeps between transfers (port, object choice, password, link
    // log); the main window makes it on first use and brings comPort, the edition flag
    // and CommObject up to date before each command.
    std::shared_ptr<RadioLink> radio;
    bool InitNewFlag = false;

    // Main window list position
    int CurListKind = 0;
    int CurListPage = 0;
    std::array<long, ListKindCount> ListRow{};
    std::array<long, ListKindCount> ListCol{};

    std::unique_ptr<Workspace> ws = Workspace::create();
    ListClipboard clip;
    InitHooks initHooks;                            // the template loader of the file storage
    std::function<void(int)> redrawGrid;            // whole-grid redraws asked by the repairs
    std::function<bool(const QString&)> confirm;    // questions of the list operations
};

// Configuration files. Every read takes the user's copy when present, else the shipped one;
// every write goes to the user's configuration folder.
QString mySetupPath();           // readable path of language/mysetup.ini
bool writeMySetup(const QString& key, const QString& value);   // false when the file cannot be written
QString readMySetup(const QString& key);

void GetCountryData(AppState& s);
void LoadInitExt(AppState& s);
bool SaveInitExt(const AppState& s);
void GetTestDataMode(AppState& s);
// Reads Setting.ini (a missing file is created empty: four 0 flags, a short one fills up
// with 0); false, with all four flags on, when the file cannot be opened or read.
bool LoadSettingIni(AppState& s);
bool SaveSettingIni(const AppState& s);

// Locale identifier text as the language choice knows it ("804", "404", "407", "419", ...).
QString lcidHexForLocale(const QLocale& loc);
// Chooses LanguageNo and LanguageFile from SysLCIDText and the edition text.
void ChooseLanguage(AppState& s);
// Reads the "language" section of mysetup.ini into s.
void ReadMySetup(AppState& s);
// The port check: keeps comPort when the system lists it, else takes the first listed
// port (empty when none), and writes comPort back.
void CheckComPort(AppState& s, const QStringList& listedPorts);

// Marker text of TestData.ini for the factory test mode.
inline constexpr const char* TestModeMarker = "RG_VELMO_FACTORY_TEST";

} // namespace velmo::shell
