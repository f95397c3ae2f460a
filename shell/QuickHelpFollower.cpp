/*
 * Watches the whole application's events and turns window and focus changes in windows other than
 * the main one into quick-help topics, which it passes to the show callback. It never consumes an
 * event.
 */
#include "shell/QuickHelpFollower.h"
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace velmo::shell {

QuickHelpFollower::QuickHelpFollower(QuickHelp& help, QWidget* mainWindow, std::function<void(int)> show)
    : QObject(mainWindow), help_(help), main_(mainWindow), show_(std::move(show))
{
    // An application object must already exist here.
    QCoreApplication::instance()->installEventFilter(this);
}

QuickHelpFollower::~QuickHelpFollower()
{
    // The application may already be gone when this object is destroyed.
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool QuickHelpFollower::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t != QEvent::Show && t != QEvent::WindowActivate && t != QEvent::FocusIn) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !help_.loaded()) return false;
    if (t == QEvent::FocusIn) {
        // The main window's own controls report their help themselves.
        QWidget* win = w->window();
        if (win == main_ || win->property("helpTag").toString().isEmpty()) return false;
        QStringList tags;   // outermost container first
        // Tags are collected from the focused widget up to the window, leaving out the window
        // itself, whose topic is the context.
        for (QWidget* p = w; p && p != win; p = p->parentWidget()) {
            const QString tag = p->property("helpTag").toString();
            if (!tag.isEmpty()) tags.prepend(tag);
        }
        if (!tags.isEmpty()) show_(help_.ShowHelpByControl(tags));
        return false;
    }
    // Show events of child widgets are ignored.
    if (!w->isWindow() || w == main_) return false;   // the main window takes its topic back itself
    const QString tag = w->property("helpTag").toString();
    if (!tag.isEmpty()) show_(help_.ShowHelpByForm(tag));
    return false;
}

} // namespace velmo::shell
