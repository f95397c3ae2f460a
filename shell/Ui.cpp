#include "shell/Ui.h"
#include <sys/mman.h>
#include "platform/Lang.h"
#include "platform/ui/Modal.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace velmo::shell {

namespace {
AskFn& askHook() { static AskFn f; return f; }
FileFn& fileHook() { static FileFn f; return f; }
ExecFn& execHook() { static ExecFn f; return f; }
} // namespace

QString versionText()
{
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor) +
           QString::number(VersionRevision);
}

QString T(int key) { return lang::other(key); }

void SetFormFont(QWidget* w, const AppState& s)
{
    if (!w || s.Soft_Font.isEmpty()) return;
    QFont f = w->font();
    f.setFamily(s.Soft_Font);
    w->setFont(f);   // children inherit the face
}

namespace {
// Address space held from the start and let go while a message is shown: a message may
// have to be shown just when the system refused a request (out of memory), and the box
// needs some (its window, glyphs, icon). Never touched, so it costs no resident memory;
// mapped directly, as handing a block of this size back through free() would raise the C
// library's mmap threshold for good. The GUI thread alone takes and lets it go.
constexpr std::size_t ReserveBytes = std::size_t(8) << 20;
void* g_reserve = nullptr;

struct ReserveLetGo {
    ReserveLetGo()
    {
        if (g_reserve) ::munmap(g_reserve, ReserveBytes);
        g_reserve = nullptr;
    }
    ~ReserveLetGo() { TakeMessageReserve(); }
    ReserveLetGo(const ReserveLetGo&) = delete;
    ReserveLetGo& operator=(const ReserveLetGo&) = delete;
};

} // namespace

void TakeMessageReserve()
{
    if (g_reserve) return;
    void* m = ::mmap(nullptr, ReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) g_reserve = m;
}

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, const QString& title)
{
    if (askHook()) return askHook()(parent, icon, title, text, buttons);
    const ReserveLetGo room;
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setAskHook(AskFn fn) { askHook() = std::move(fn); }

void tell(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& detail)
{
    if (detail.isEmpty() || askHook()) {
        ask(parent, icon, detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, QMessageBox::Ok);
        return;
    }
    const ReserveLetGo room;
    QMessageBox box(icon, QString::fromLatin1(AppTitle), text, QMessageBox::Ok, parent);
    box.setDetailedText(detail);
    box.exec();
}

QString chooseFile(QWidget* parent, FileMode mode, const QString& proposed, const QString& filter)
{
    if (fileHook()) return fileHook()(parent, mode, proposed, filter);
    if (mode == FileMode::Open) return QFileDialog::getOpenFileName(parent, QString(), proposed, filter);
    // The dialog adds the filter's extension to a bare name itself, so that its overwrite
    // question is about the file that will really be written (a native dialog would ask
    // about the bare name and get the extension only afterwards).
    QFileDialog d(parent, QString(), proposed, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == FileMode::SaveUnconfirmed) d.setOption(QFileDialog::DontConfirmOverwrite);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (m.hasMatch()) d.setDefaultSuffix(m.captured(1));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

void setFileHook(FileFn fn) { fileHook() = std::move(fn); }

void execModal(QDialog& window) { velmo::execModal(window, execHook()); }

void setExecHook(ExecFn fn) { execHook() = std::move(fn); }

// ---------------------------------------------------------------- keyboard and focus

bool EnterMovesFocus(QObject* box, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    auto* w = qobject_cast<QWidget*>(box);
    if (!w) return false;
    // A Tab press as the box would get it: the focus moves on in the window's tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
    return true;
}

namespace {

bool TakesInput(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w)
        || qobject_cast<QRadioButton*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w);
}

// The first input below `within`, in the tab order of its window.
QWidget* FirstInputWithin(QWidget* within)
{
    QWidget* win = within->window();
    for (QWidget* w = win->nextInFocusChain(); w && w != win; w = w->nextInFocusChain()) {
        if (w != within && !within->isAncestorOf(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(win)) continue;
        if (TakesInput(w)) return w;
    }
    return nullptr;
}

// The page keys: +1 for Ctrl+Tab and Ctrl+PgDn, -1 for Ctrl+Shift+Tab and Ctrl+PgUp, 0 else.
int PageStep(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_PageDown)) return 1;
    if (m == Qt::ControlModifier && k->key() == Qt::Key_PageUp) return -1;
    if (m == (Qt::ControlModifier | Qt::ShiftModifier) && (k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Tab)) return -1;
    return 0;
}

// The tab control the page keys act on: the one around the focused control, else the
// first one shown in its window.
QTabWidget* PageControl(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* t = qobject_cast<QTabWidget*>(p)) return t;
        if (p->isWindow()) break;
    }
    for (QTabWidget* t : w->window()->findChildren<QTabWidget*>())
        if (t->isVisible() && t->isEnabled()) return t;
    return nullptr;
}

void StepPage(QTabWidget* tabs, int by)
{
    const int n = tabs->count();
    if (n < 2) return;
    QWidget* focus = tabs->window()->focusWidget();
    const bool inPage = focus && tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(focus);
    int i = tabs->currentIndex();
    for (int k = 0; k < n; ++k) {
        i = (i + by + n) % n;
        if (tabs->isTabEnabled(i) && tabs->isTabVisible(i)) break;
    }
    tabs->setCurrentIndex(i);
    // The focus follows into the page shown when it was in the page left.
    if (inPage)
        if (QWidget* first = FirstInputWithin(tabs->currentWidget())) first->setFocus(Qt::TabFocusReason);
}

class WindowConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* w = qobject_cast<QWidget*>(o);
            const int by = w ? PageStep(static_cast<QKeyEvent*>(e)) : 0;
            if (!by) return false;
            QTabWidget* tabs = PageControl(w);
            if (!tabs) return false;
            StepPage(tabs, by);
            return true;
        }
        if (e->type() != QEvent::Show) return false;
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow() || qobject_cast<QMessageBox*>(d) || qobject_cast<QFileDialog*>(d)
            || qobject_cast<QInputDialog*>(d))
            return false;
        // Once the window has set itself up (its own show handler may order the tabs): a
        // window that put the focus somewhere itself keeps it; a button is no place to type.
        QTimer::singleShot(0, d, [d] {
            QWidget* f = d->focusWidget();
            if (f && !qobject_cast<QPushButton*>(f)) return;
            if (QWidget* first = FirstInput(d)) first->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
};

} // namespace

QWidget* FirstInput(QWidget* window) { return window ? FirstInputWithin(window) : nullptr; }

void InstallWindowConventions()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->property("velmoWindowConventions").toBool()) return;
    app->setProperty("velmoWindowConventions", true);
    app->installEventFilter(new WindowConventions(app));
}

} // namespace velmo::shell
