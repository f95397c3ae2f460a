#include "platform/ui/ScreenFit.h"
#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace velmo {

namespace {

const char* const FramePlaced = "velmoFramePlaced";
const char* const ContentScrolled = "velmoContentScrolled";

QMargins frameOf(const QWidget& w)
{
    const QRect g = w.geometry(), f = w.frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

bool frameKnown(const QWidget& w) { return w.isVisible() && w.frameGeometry() != w.geometry(); }

// A layout item that is, or holds, a push button or a button box: the dialog's buttons.
bool holdsButtons(QLayoutItem* item)
{
    if (!item) return false;
    if (QWidget* w = item->widget()) return qobject_cast<QAbstractButton*>(w) || qobject_cast<QDialogButtonBox*>(w);
    if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (holdsButtons(l->itemAt(i))) return true;
    }
    return false;
}

// Moves the window's layout into a scroll area; a row of buttons at the bottom of a
// vertical layout stays outside it. False when the window has no layout to move.
bool scrollContent(QWidget& w)
{
    QLayout* top = w.layout();
    if (!top || w.property(ContentScrolled).toBool()) return false;
    QLayoutItem* buttons = nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(top); box && box->direction() == QBoxLayout::TopToBottom && box->count() > 1 &&
                                                    holdsButtons(box->itemAt(box->count() - 1)))
        buttons = box->takeAt(box->count() - 1);
    const QMargins margins = top->contentsMargins();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrolledContent"));
    content->setLayout(top);   // takes the layout and the widgets in it from the window
    w.setMinimumSize(0, 0);
    w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScreenFitScroll"));
    scroll->setAccessibleName(w.windowTitle());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto* outer = new QVBoxLayout(&w);
    outer->setContentsMargins(0, 0, 0, buttons ? margins.bottom() : 0);
    outer->addWidget(scroll, 1);
    if (buttons) {
        if (QLayout* l = buttons->layout()) {
            l->setContentsMargins(margins.left(), 0, margins.right(), 0);
            outer->addLayout(l);
        } else if (QWidget* b = buttons->widget()) {
            outer->addWidget(b);
            delete buttons;
        }
    }
    w.setProperty(ContentScrolled, true);
    return true;
}

// The size the scrolled window would like: all of its content, scroll bars and buttons.
QSize scrolledWant(QWidget& w)
{
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll"), Qt::FindDirectChildrenOnly);
    if (!scroll || !scroll->widget()) return w.sizeHint();
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    QSize want = scroll->widget()->sizeHint() + QSize(bar + 4, bar + 4);   // a little slack against rounding
    if (QLayout* outer = w.layout())
        for (int i = 1; i < outer->count(); ++i) {
            const QSize b = outer->itemAt(i)->sizeHint();
            want.rheight() += b.height() + outer->spacing();
            want.rwidth() = std::max(want.width(), b.width());
        }
    return want;
}

bool hasTitleBar(const QWidget& w)
{
    const Qt::WindowType type = w.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    const Qt::WindowFlags f = w.windowFlags();
    if (f & Qt::FramelessWindowHint) return false;
    return !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowTitleHint);
}

// The spacer WidenToTitle puts into a layout that sets its window's size.
class TitleSpacer : public QSpacerItem {
public:
    explicit TitleSpacer(int width) : QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed) {}
};

// Gives the layout `l` a minimum inner width of `width` (its margins excluded) by a spacer
// of its own, once: a second call changes that spacer. The spacer is empty, so the layout
// adds no spacing beside it. False for a layout of another kind.
bool spaceLayoutTo(QLayout& l, int width)
{
    for (int i = 0; i < l.count(); ++i)
        if (auto* own = dynamic_cast<TitleSpacer*>(l.itemAt(i))) {
            own->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            l.invalidate();
            return true;
        }
    if (auto* grid = qobject_cast<QGridLayout*>(&l)) {
        grid->addItem(new TitleSpacer(width), grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        return true;
    }
    auto* box = qobject_cast<QBoxLayout*>(&l);
    if (!box || (box->direction() != QBoxLayout::TopToBottom && box->direction() != QBoxLayout::BottomToTop))
        return false;
    box->insertItem(0, new TitleSpacer(width));   // first: the buttons stay the last item (scrollContent)
    return true;
}

class DialogFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize) return false;
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow()) return false;
        if (t == QEvent::Show) {
            // The dialog centres itself after this (QDialog::showEvent) and keeps the
            // position inside the screen when its size does.
            d->setProperty(FramePlaced, false);
            WidenToTitle(*d);
            FitWindowToScreen(*d, d->testAttribute(Qt::WA_Moved));
        } else if (!d->property(FramePlaced).toBool() && frameKnown(*d)) {
            d->setProperty(FramePlaced, true);
            FitWindowToScreen(*d, true);
        }
        return false;
    }
};

} // namespace

QRect ScreenRoom(const QWidget& w)
{
    if (QScreen* s = w.screen()) return s->availableGeometry();
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

QMargins WindowFrame(const QWidget& w)
{
    if (frameKnown(w)) return frameOf(w);
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &w && frameKnown(*other)) return frameOf(*other);
    return QMargins(10, 40, 10, 10);
}

QSize WindowRoom(const QWidget& w)
{
    const QMargins f = WindowFrame(w);
    return ScreenRoom(w).size() - QSize(f.left() + f.right(), f.top() + f.bottom());
}

int TitleRoom(const QWidget& w)
{
    QFont bold = w.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 10 * w.fontMetrics().height();
}

int TitledWidth(const QWidget& w, int least)
{
    return std::max(least, std::min(TitleRoom(w), WindowRoom(w).width()));
}

void WidenToTitle(QWidget& w)
{
    if (!hasTitleBar(w)) return;
    const int need = TitledWidth(w, w.width());
    QLayout* l = w.layout();
    if (l && (qobject_cast<QMessageBox*>(&w) || l->sizeConstraint() == QLayout::SetFixedSize)) {
        const QMargins m = l->contentsMargins() + w.contentsMargins();
        if (spaceLayoutTo(*l, std::max(0, TitledWidth(w, 0) - m.left() - m.right()))) {
            l->activate();   // the window takes its new size before it is shown
            return;
        }
    }
    if (w.width() >= need) return;
    if (w.minimumWidth() == w.maximumWidth()) w.setFixedWidth(need);
    else if (w.maximumWidth() < need) w.setMaximumWidth(need);
    w.resize(need, w.height());
}

void FitWindowToScreen(QWidget& w, bool place)
{
    if (w.isMaximized() || w.isFullScreen()) return;
    const QSize room = WindowRoom(w);
    QSize need = w.minimumSizeHint().expandedTo(w.minimumSize());
    if (w.layout() && w.layout()->sizeConstraint() == QLayout::SetFixedSize) need = need.expandedTo(w.sizeHint());
    if ((need.width() > room.width() || need.height() > room.height()) && scrollContent(w)) {
        const QSize want = scrolledWant(w);   // the title keeps its width: the minimum is gone with the layout
        w.resize(QSize(TitledWidth(w, want.width()), want.height()).boundedTo(room));
    }
    if (w.width() > room.width() || w.height() > room.height()) w.resize(w.size().boundedTo(room));
    if (!place) return;
    const QRect avail = ScreenRoom(w);
    const QMargins frame = WindowFrame(w);
    const QRect outer = w.geometry().marginsAdded(frame);
    const int x = std::clamp(outer.left(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top()) w.move(w.pos() + QPoint(x - outer.left(), y - outer.top()));
}

void FitDialogsToScreen(QApplication& app)
{
    const QString name = QStringLiteral("velmoDialogFitter");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* f = new DialogFitter(&app);
    f->setObjectName(name);
    app.installEventFilter(f);
}

} // namespace velmo
