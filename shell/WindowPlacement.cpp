#include "shell/WindowPlacement.h"
#include "shell/Ui.h"
#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace velmo::shell {

namespace {
QRect availableArea(const QWidget& w)
{
    if (QScreen* sc = w.screen()) return sc->availableGeometry();
    if (QScreen* sc = QGuiApplication::primaryScreen()) return sc->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// Waits for the first report of the window's frame, fits the frame into the screen once,
// then leaves the window to the user.
class FrameFitter : public QObject {
public:
    explicit FrameFitter(QWidget& w) : QObject(&w), w_(w) { w.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize) return false;
        if (!w_.isVisible() || w_.isMaximized() || w_.isFullScreen()) return false;
        const QRect g = w_.geometry(), f = w_.frameGeometry();
        if (f == g) return false;   // no frame known yet (or none at all)
        const QMargins frame(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        const QRect fit = fitFrameInto(availableArea(w_), frame, g);
        w_.removeEventFilter(this);
        deleteLater();
        if (fit != g) w_.setGeometry(fit);
        return false;
    }

private:
    QWidget& w_;
};
} // namespace

QRect fitFrameInto(const QRect& available, const QMargins& frame, const QRect& wanted)
{
    const QRect outer = wanted.marginsAdded(frame);
    const QSize size = outer.size().boundedTo(available.size());
    const int x = std::clamp(outer.left(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(outer.top(), available.top(), available.top() + available.height() - size.height());
    return QRect(QPoint(x, y), size).marginsRemoved(frame);
}

void restorePlacement(QWidget& w)
{
    QSettings st(QString::fromLatin1(AppTitle), QString::fromLatin1(AppTitle));
    st.beginGroup(QStringLiteral("Settings"));
    const QRect scr = availableArea(w);
    auto num = [&](const char* key, int def) {
        bool ok = false;
        const int v = st.value(QLatin1String(key)).toString().toInt(&ok);
        return ok ? v : def;
    };
    const int width = std::max(200, num("MainWidth", scr.width()));
    const int height = std::max(150, num("MainHeight", scr.height()));
    // The frame is not known before the window is shown: fit without it now, with it later.
    const QRect wanted(num("MainLeft", scr.left()), num("MainTop", scr.top()), width, height);
    const QScreen* on = QGuiApplication::screenAt(wanted.center());   // the screen it was on, if still there
    const QRect r = fitFrameInto(on ? on->availableGeometry() : scr, QMargins(), wanted);
    w.resize(r.size());
    w.move(r.topLeft());
    new FrameFitter(w);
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
