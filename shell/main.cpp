#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RG_VELMO"));
    velmo::shell::AppState state;
    velmo::shell::QuickHelp help;
    auto w = velmo::shell::Main(state, help);
    return app.exec();
}
