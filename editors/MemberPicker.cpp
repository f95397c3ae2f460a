/*
 * Builds a picker widget with two lists side by side, an available list and a member list, with
 * ">>" and "<<" between them and optional sort and Up/Down buttons. Every button handler follows
 * the same path. It reads both tree widgets into ListViewModel values and hands them to a core
 * picker function. When that function returns key 0, it writes both lists back with setLists. A
 * nonzero key goes to report, which passes it to the message callback and leaves both widgets
 * untouched. Only ">>" and "<<" emit membersChanged; sorting and Up/Down do not.
 */
#include "editors/MemberPicker.h"
#include "editors/RecordEditor.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmo::editors {

namespace {

// Every picker button is made here with autoDefault off, so a focused button never becomes the
// default button of the dialog the picker sits in.
QPushButton* button(const QString& caption, const QString& objectName, const QString& accessible)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(objectName);
    b->setAccessibleName(accessible);
    b->setAutoDefault(false);
    return b;
}

} // namespace

MemberPicker::MemberPicker(const PickerSetup& setup, RecordEditor* host) : setup_(setup)
{
    // Only the header keys name columns. The hidden columns after them get no header text, because
    // setHeaderLabels receives just the visible keys.
    const int visible = int(setup.headerKeys.size());
    for (int i = 0; i < 2; ++i) {
        titles_[i] = new QLabel;
        titles_[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        auto* v = new QTreeWidget;
        v->setObjectName(QStringLiteral("ListView1_%1").arg(i));
        v->setRootIsDecorated(false);
        v->setUniformRowHeights(true);
        // List 0 (available) allows several rows to be selected for one ">>"; list 1 (members)
        // allows one row at a time.
        v->setSelectionMode(i == 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        // The member list gets one extra hidden column only when hiddenColumns is above zero. For
        // example, with three header keys and hiddenColumns 1, the available list has 4 columns
        // and the member list has 5, and columns 3 and up are hidden in both.
        v->setColumnCount(visible + setup.hiddenColumns + (i == 1 && setup.hiddenColumns > 0 ? 1 : 0));
        QStringList headers;
        for (int key : setup.headerKeys) headers << lang::other(key);
        v->setHeaderLabels(headers);
        // Hides every column past the visible ones, whatever their count in this list.
        for (int c = visible; c < v->columnCount(); ++c) v->setColumnHidden(c, true);
        v->header()->setStretchLastSection(true);
        // The minimum is 34 average character widths wide and 16 text lines high, measured in the
        // picker's current font.
        v->setMinimumSize(fontMetrics().averageCharWidth() * 34, fontMetrics().height() * 16);
        // The buddy lets the title's accelerator move the focus to its list once setTitles gives
        // the title text.
        titles_[i]->setBuddy(v);
        lists_[i] = v;
    }
    // Without a host, or with an empty tag, the list gets no help tag and so shows no control help
    // when it gets the focus.
    if (host) {
        if (!setup.availableTag.isEmpty()) host->setHelpTag(lists_[0], setup.availableTag);
        if (!setup.memberTag.isEmpty()) host->setHelpTag(lists_[1], setup.memberTag);
    }
    in_ = button(QStringLiteral(">>"), QStringLiteral("CommandIn"), QStringLiteral(">>"));
    out_ = button(QStringLiteral("<<"), QStringLiteral("CommandOut"), QStringLiteral("<<"));
    connect(in_, &QPushButton::clicked, this, &MemberPicker::add);
    connect(out_, &QPushButton::clicked, this, &MemberPicker::remove);

    // Grid columns are 0 for available, 1 for the move buttons, 2 for members and 3 for the member
    // order buttons. Row 2 holds the available list's sort buttons under it. Columns 0 and 2
    // stretch equally, so both lists share any extra width.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(titles_[0], 0, 0);
    grid->addWidget(titles_[1], 0, 2);
    grid->addWidget(lists_[0], 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(in_);
    moves->addWidget(out_);
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(lists_[1], 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    if (setup.orderButtons) {
        // The available list's two sort buttons take no accelerator: the member list's
        // ID and Name have those letters, and Next must keep its own.
        const QString captions[] = {lang::other(20204), lang::other(20205), lang::other(20206),
                                    lang::other(20207), lang::other(10501), lang::other(10503)};
        const QString orderBy = lang::other(20203);
        // Buttons 0 to 3 belong to the member list (by ID, by name, Up, Down) and 4 and 5 to the
        // available list, matching the switch in order(). The lambda captures i by value, so each
        // button calls order with its own index.
        for (int i = 0; i < 6; ++i) {
            const QString& caption = captions[i];
            order_[std::size_t(i)] = button(caption, QStringLiteral("Command_Order_%1").arg(i),
                                            lang::withoutAccelerator(caption));
            // Two pairs of buttons read alike; the description says which list they order.
            order_[std::size_t(i)]->setAccessibleDescription(orderBy);
            connect(order_[std::size_t(i)], &QPushButton::clicked, this, [this, i] { order(i); });
        }
        auto* memberOrder = new QVBoxLayout;
        auto* label4 = new QLabel(orderBy);
        label4->setObjectName(QStringLiteral("Label4"));
        memberOrder->addWidget(label4);
        for (int i = 0; i < 4; ++i) memberOrder->addWidget(order_[std::size_t(i)]);
        memberOrder->addStretch(1);
        grid->addLayout(memberOrder, 1, 3);
        auto* availableOrder = new QHBoxLayout;
        auto* label5 = new QLabel(orderBy);
        label5->setObjectName(QStringLiteral("Label5"));
        availableOrder->addWidget(label5);
        availableOrder->addWidget(order_[4]);
        availableOrder->addWidget(order_[5]);
        availableOrder->addStretch(1);
        grid->addLayout(availableOrder, 2, 0);
    }

    // Tab order: the available list and its sort buttons, the moves, the members and
    // their order buttons.
    QList<QWidget*> chain{lists_[0]};
    if (setup.orderButtons) chain << order_[4] << order_[5];
    chain << in_ << out_ << lists_[1];
    if (setup.orderButtons) chain << order_[0] << order_[1] << order_[2] << order_[3];
    // Chains each widget to the next in the list built above. Without order buttons, the chain
    // runs from the available list through the moves to the member list only.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// The accessible names repeat the titles, so a screen reader names each list as its label does.
void MemberPicker::setTitles(const QString& available, const QString& members)
{
    titles_[0]->setText(available);
    titles_[1]->setText(members);
    lists_[0]->setAccessibleName(available);
    lists_[1]->setAccessibleName(members);
}

void MemberPicker::setLists(const ListViewModel& available, const ListViewModel& members)
{
    ui::toWidget(available, lists_[0]);
    ui::toWidget(members, lists_[1]);
}

ListViewModel MemberPicker::availableModel() const { return ui::listViewModel(lists_[0]); }
ListViewModel MemberPicker::memberModel() const { return ui::listViewModel(lists_[1]); }

// Key 0 means the core function did not refuse. Any other key stops the caller before it writes
// back, even when no message callback is set.
bool MemberPicker::report(int key)
{
    if (key == 0) return false;
    if (message) message(key);
    return true;
}

void MemberPicker::add()
{
    ListViewModel available = availableModel(), members = memberModel();
    // Available is the source and members the target, limited by setup_.capacity. On a refusal,
    // neither list is rewritten and no signal is sent.
    if (report(PickerAdd(available, members, setup_.capacity))) return;
    setLists(available, members);
    emit membersChanged();
}

void MemberPicker::remove()
{
    ListViewModel available = availableModel(), members = memberModel();
    // The argument order is reversed from add: members is the source and available receives the
    // rows, under setup_.removeRule.
    if (report(PickerRemove(members, available, setup_.removeRule))) return;
    setLists(available, members);
    emit membersChanged();
}

void MemberPicker::order(int index)
{
    ListViewModel available = availableModel(), members = memberModel();
    // Only Up and Down can refuse. The sorts always write both lists back. An index outside 0 to 5
    // changes nothing.
    switch (index) {
    case 0: PickerSortList(available, members, PickerSort::MembersById); break;
    case 1: PickerSortList(available, members, PickerSort::MembersByName); break;
    case 2: if (report(PickerUp(members))) return; break;
    case 3: if (report(PickerDown(members))) return; break;
    case 4: PickerSortList(available, members, PickerSort::AvailableById); break;
    case 5: PickerSortList(available, members, PickerSort::AvailableByName); break;
    default: return;
    }
    // Both lists are written back even when one sort touched only one of them; no membersChanged
    // is emitted here.
    setLists(available, members);
}

} // namespace velmo::editors
