#pragma once
// The Qt core application the serial port and the link runner need, made once for a
// test or benchmark program that has none.
#include <QCoreApplication>

namespace velmo::fixtures {

inline QCoreApplication& ensureCoreApp()
{
    if (auto* a = QCoreApplication::instance()) return *a;
    static int argc = 1;
    static char name[] = "velmo_link";
    static char* argv[] = {name, nullptr};
    return *new QCoreApplication(argc, argv);
}

} // namespace velmo::fixtures
