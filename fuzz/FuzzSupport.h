#pragma once
// What the fuzz targets share: a workspace set up as the program sets it up (the shipped
// language files, a scratch configuration folder), and the check every reader must pass.
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "tests/support/SaveReopen.h"
#include <QTemporaryDir>
#include <cstdio>

namespace velmo::fuzz {

inline Workspace& MainWorkspace()
{
    static Workspace* ws = [] {
        static QTemporaryDir cfg;
        paths::setProgramDir(QStringLiteral(VELMO_SOURCE_DIR "/data"));
        paths::setConfigDir(cfg.path());
        lang::setLanguageFile(QStringLiteral("english.ini"));
        auto* w = Workspace::create().release();
        rdt::NewFileData(*w);
        return w;
    }();
    return *ws;
}

inline Workspace& ScratchWorkspace()
{
    static Workspace* ws = Workspace::create().release();
    return *ws;
}

// Save, reopen, save on the codeplug open in the main workspace; a failure stops the run.
inline void CheckSaveReopenSave()
{
    const std::string e = fixtures::SaveReopenSave(MainWorkspace(), ScratchWorkspace());
    if (!e.empty()) {
        std::fprintf(stderr, "save, reopen, save: %s\n", e.c_str());
        __builtin_trap();
    }
}

} // namespace velmo::fuzz
