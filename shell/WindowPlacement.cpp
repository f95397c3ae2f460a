#include "shell/WindowPlacement.h"
#include "shell/Ui.h"
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace velmo::shell {

void restorePlacement(QWidget& w)
{
    QSettings st(QString::fromLatin1(AppTitle), QString::fromLatin1(AppTitle));
    st.beginGroup(QStringLiteral("Settings"));
    QRect scr(0, 0, 1024, 768);
    if (QScreen* sc = QGuiApplication::primaryScreen()) scr = sc->availableGeometry();
    auto num = [&](const char* key, int def) {
        bool ok = false;
        const int v = st.value(QLatin1String(key)).toString().toInt(&ok);
        return ok ? v : def;
    };
    const int width = std::max(200, num("MainWidth", scr.width()));
    const int height = std::max(150, num("MainHeight", scr.height()));
    w.resize(width, height);
    w.move(num("MainLeft", scr.left()), num("MainTop", scr.top()));
}

void savePlacement(const QWidget& w)
{
    if (w.isMinimized()) return;
    // The same measures restorePlacement applies: move() takes the frame's position and
    // resize() the inner size, so saving geometry()'s corner would creep by the title bar
    // on every run. A maximised window saves its maximised bounds.
    const QPoint p = w.pos();
    const QSize z = w.size();
    QSettings st(QString::fromLatin1(AppTitle), QString::fromLatin1(AppTitle));
    st.beginGroup(QStringLiteral("Settings"));
    st.setValue(QStringLiteral("MainLeft"), QString::number(p.x()));
    st.setValue(QStringLiteral("MainTop"), QString::number(p.y()));
    st.setValue(QStringLiteral("MainWidth"), QString::number(z.width()));
    st.setValue(QStringLiteral("MainHeight"), QString::number(z.height()));
}

} // namespace velmo::shell
