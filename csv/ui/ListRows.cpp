/*
 * Builds the list rows shared by the CSV import and export dialogs. MakeListRows makes a button
 * and a path box for each list in DialogRowOrder, on a panel inside a scroll area. ChainListRows
 * threads the rows into the tab order. FitListRows sizes the owner so every row shows when the
 * screen has room. MakeListWindow puts the whole window together around the rows. The buttons and
 * boxes are stored by list number, not by row position, so callers reach a row by its list. Each
 * row button calls onChoose with its list number.
 */
#include "csv/ui/ListRows.h"
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace velmo::csv {

ListRows MakeListRows(QDialog* owner, const char* buttonName, const std::function<void(int)>& onChoose)
{
    ListRows r;
    r.panel = new QWidget;
    auto* grid = new QGridLayout(r.panel);
    int row = 0;
    for (int list : DialogRowOrder) {
        auto* b = new QPushButton(CsvRowCaption(list));
        // The object name carries the list number: buttonName "Command1" with list 4 gives
        // "Command1_4".
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(buttonName)).arg(list));
        b->setAutoDefault(false);
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("TextBox1_%1").arg(list));
        // The box has no label of its own, so it takes the row caption, passed through
        // PlainCaption, as its accessible name.
        e->setAccessibleName(PlainCaption(CsvRowCaption(list)));
        e->setMinimumWidth(360);
        grid->addWidget(b, row, 0);
        grid->addWidget(e, row, 1);
        r.buttons[list] = b;
        r.paths[list] = e;
        // The lambda holds copies of onChoose and list, so it does not depend on the caller's
        // objects. With owner as the context object, the connection ends when the dialog is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, owner, [onChoose, list] { onChoose(list); });
        ++row;
    }
    r.scroll = new QScrollArea;
    r.scroll->setObjectName(QStringLiteral("VScroll1"));
    r.scroll->setWidgetResizable(true);
    r.scroll->setWidget(r.panel);
    r.scroll->setFrameShape(QFrame::NoFrame);
    r.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width is the panel's natural width plus one vertical scroll bar. Horizontal
    // scrolling is off, so this width keeps every row fully visible when the bar appears.
    r.scroll->setMinimumWidth(r.panel->sizeHint().width() + r.scroll->verticalScrollBar()->sizeHint().width());
    return r;
}

QWidget* ChainListRows(const ListRows& r, QWidget* before)
{
    QWidget* prev = before;
    for (int list : DialogRowOrder) {
        // Each row adds its button and then its box, in display order. `before` must already be in
        // the same window as the rows.
        QWidget::setTabOrder(prev, r.buttons[list]);
        QWidget::setTabOrder(r.buttons[list], r.paths[list]);
        prev = r.paths[list];
    }
    return prev;
}

void FitListRows(QDialog* owner, const ListRows& rows)
{
    // The scroll area's own height hint is swapped for the panel's full height. Example: a dialog
    // hint of 400, a scroll hint of 150 and a panel of 700 give 950, which is then capped at the
    // screen's free height less 60.
    int height = owner->sizeHint().height() - rows.scroll->sizeHint().height() + rows.panel->sizeHint().height();
    if (const QScreen* sc = owner->screen()) height = std::min(height, sc->availableGeometry().height() - 60);
    owner->resize(owner->sizeHint().width(), height);
}

ListWindow MakeListWindow(QDialog* owner, const QString& allText, const char* rowButtonName, const QString& runText,
                          const char* runName, const QString& closeText, const std::function<void(int)>& onChoose)
{
    ListWindow w;
    auto* lay = new QVBoxLayout(owner);
    w.all = new QPushButton(allText);
    w.all->setObjectName(QStringLiteral("Command_List"));
    w.all->setAutoDefault(false);
    lay->addWidget(w.all);

    // The rows scroll when the screen is too small for all of them.
    w.rows = MakeListRows(owner, rowButtonName, onChoose);
    // Stretch 1 gives any extra height to the rows, not to the button bars.
    lay->addWidget(w.rows.scroll, 1);

    w.run = new QPushButton(runText);
    w.run->setObjectName(QString::fromLatin1(runName));
    // Run is the default button. The other buttons have autoDefault off, so Enter in a path box
    // presses Run, not a row button that once had the focus.
    w.run->setDefault(true);
    w.close = new QPushButton(closeText);
    w.close->setObjectName(QStringLiteral("Command_Close"));
    w.close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(w.run);
    buttons->addWidget(w.close);
    lay->addLayout(buttons);

    // ChainListRows returns the last path box, so the tab order runs: all, every row, Run, Close.
    QWidget::setTabOrder(ChainListRows(w.rows, w.all), w.run);
    QWidget::setTabOrder(w.run, w.close);
    return w;
}

} // namespace velmo::csv
