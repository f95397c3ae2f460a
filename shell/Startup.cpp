#include "shell/Startup.h"
#include "model/Band.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "shell/Application.h"
#include "shell/CoreBridge.h"
#include "shell/MainWindow.h"
#include "shell/Ui.h"
#include "storage/RdtFile.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <new>

namespace velmo::shell {

namespace {
// Qt's own texts (standard buttons, the file dialog) follow the program's language. The
// translator belongs to the application and replaces the one of an earlier start-up.
void LoadQtTranslations(int languageNo)
{
    auto* app = QCoreApplication::instance();
    if (!app) return;
    const QString name = QStringLiteral("velmoQtTranslator");
    if (auto* old = app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    static const char* const suffix[] = {nullptr, nullptr, "zh_CN", "zh_TW", "de", "ru"};
    if (languageNo < 2 || languageNo > 5) return;
    auto* t = new QTranslator(app);
    t->setObjectName(name);
    if (t->load(QStringLiteral("qtbase_") + QLatin1String(suffix[languageNo]),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(t);
    else
        delete t;   // no translations installed: Qt's texts stay English
}
} // namespace

std::unique_ptr<MainWindow> Main(AppState& s, QuickHelp& help, const StartupOptions& opt)
{
    GetCountryData(s);
    LoadInitExt(s);
    s.CommObject = {0, 1};
    // Numbers are formatted and parsed with "." by the program itself; the desktop's
    // decimal separator is left alone.

    s.SysLCIDText = opt.lcidHex.isEmpty() ? lcidHexForLocale(QLocale::system()) : opt.lcidHex.toUpper();
    ChooseLanguage(s);
    lang::setLanguageFile(s.LanguageFile);
    LoadQtTranslations(s.LanguageNo);
    if (!opt.paintThreads) {
        TellOutOfMemory();   // in the user's language; the box paints nothing Qt splits
        return nullptr;
    }
    s.QuickHelpOn = help.LoadQuickHelp(s.LanguageFile);

    s.ws->band = BandState();   // model, band mode 0, its band text and limits

    s.IsVista = 0;
    s.OSMajorVersion = 10;
    ReadMySetup(s);
    codepage::setSystemCodePage(s.CodePage > 0 ? s.CodePage : codepage::defaultCodePageForLanguage(s.SysLCIDText));
    if (s.CommHandle != 0) {
        // A handle recorded by an earlier run means nothing to this one; only clear it.
        s.CommHandle = 0;
        writeMySetup(QStringLiteral("CommHandle"), QStringLiteral("0"));
    }
    CheckComPort(s, core::ListComPorts());

    s.initHooks = rdt::StorageInitHooks();
    core::InitListPos(s);
    bool outOfMemory = false;
    bool snapshot = core::InitAllData(s, &outOfMemory);
    // Without memory for the template's contacts the program still starts, on a new
    // codeplug without the template.
    if (outOfMemory) snapshot = velmo::InitAllData(*s.ws);
    core::InitLocalInfo(s);
    GetTestDataMode(s);

    // What the start-up has to tell: a failed reopen, what the reopen of a file reports
    // (its damage; of a sibling file, contacts left out and "Load File OK"), or a new
    // codeplug whose snapshot could not be taken.
    core::FileOutcome told;
    if (!snapshot) told.message = lang::other(99144);
    if (outOfMemory) told.message = lang::other(rdt::TextOutOfMemory);
    if (!s.LastFile.isEmpty() && QFileInfo(s.LastFile).isFile()) {
        // The storage leaves the path as it was when the file is refused.
        core::FileOutcome r;
        try {
            r = core::OpenDataFile(s, s.LastFile, true);
        } catch (const std::bad_alloc&) {
            // Each load keeps what it replaces until the new set stands: the codeplug is
            // the new one made above.
            r.message = lang::other(rdt::TextOutOfMemory);
        }
        if (!r.message.isEmpty() || !r.warning.isEmpty()) told = r;
        if (!r.ok) told.detail.clear();
    }

    LoadSettingIni(s);
    auto w = std::make_unique<MainWindow>(s, help);
    if (opt.show) w->show();
    if (!told.warning.isEmpty()) ask(w.get(), QMessageBox::Warning, told.warning, QMessageBox::Ok);
    if (!told.message.isEmpty()) tell(w.get(), told.ok ? QMessageBox::Information : QMessageBox::Warning, told.message, told.detail);
    bool ok = false;
    const int hu = readMySetup(QStringLiteral("highunit")).toInt(&ok);
    s.ws->highunit = ok ? hu : 0;
    return w;
}

} // namespace velmo::shell
