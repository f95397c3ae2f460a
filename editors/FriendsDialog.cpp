/*
 * A modal dialog that finds contacts by DMR ID, name or call sign and keeps the friends list. The
 * three search boxes build a FriendQuery, edit_ looks up a match, and the match is kept in
 * foundFriend_, shown in the read-only box, and can then be added. Removing copies the view's
 * model, with its current row set to the selection, back into edit_ before asking it to remove.
 * Only OK calls commit on the workspace's current codeplug and then redraws the digital contact
 * grid. Cancel rejects without calling commit.
 */
#include "editors/FriendsDialog.h"
#include "model/ui/PickerWidgets.h"
#include "platform/Lang.h"
#include "shell/Application.h"
#include "shell/Ui.h"
#include "fileformat/Container.h"
#include <QEvent>
#include <algorithm>
#include <new>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmo::editors {

FrmFriend::FrmFriend(const EditorContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), edit_(ctx.ws->cur)
{
    setObjectName(QStringLiteral("Frm_Friend"));
    // A fixed-size dialog with only a title bar and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(lang::other(30900));

    auto* frame = new QGroupBox(lang::other(30910));
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fg = new QGridLayout(frame);
    const QString captions[] = {lang::other(30912), lang::other(10503), lang::other(10506)};
    // Maximum lengths of the ID, name and call sign boxes, in that order: 8, 16 and 16 characters.
    const int widths[] = {8, 16, 16};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        box->setMaxLength(widths[i]);
        box->setAccessibleName(captions[i]);
        // The filter lets Enter in these boxes start a search instead of pressing the default OK
        // button.
        box->installEventFilter(this);
        auto* label = new QLabel(captions[i]);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setBuddy(box);
        fg->addWidget(label, i, 0);
        fg->addWidget(box, i, 1);
        search_[std::size_t(i)] = box;
    }
    searchButton_ = new QPushButton(lang::other(30920));
    searchButton_->setObjectName(QStringLiteral("Command_Search"));
    fg->addWidget(searchButton_, 3, 1, Qt::AlignRight);
    found_ = new QPlainTextEdit;
    found_->setObjectName(QStringLiteral("TextBox2"));
    found_->setReadOnly(true);
    found_->setTabChangesFocus(true);
    found_->setAccessibleName(frame->title());
    // Tall enough for five lines, which covers the four caption:value lines a search writes.
    found_->setFixedHeight(fontMetrics().lineSpacing() * 5);
    fg->addWidget(found_, 4, 0, 1, 2);
    add_ = new QPushButton(lang::other(30921));
    add_->setObjectName(QStringLiteral("CommandIn"));
    // Stays disabled until a search finds a match.
    add_->setEnabled(false);
    fg->addWidget(add_, 5, 1, Qt::AlignRight);

    auto* listLabel = new QLabel(lang::other(30911));
    listLabel->setObjectName(QStringLiteral("Label1"));
    view_ = new QTreeWidget;
    view_->setObjectName(QStringLiteral("ListView1_0"));
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setColumnCount(4);
    view_->setHeaderLabels({lang::other(10500), lang::other(10503), lang::other(10501), lang::other(10506)});
    view_->setAccessibleName(listLabel->text());
    // The minimum size is about 60 average characters wide and 14 lines high.
    view_->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().lineSpacing() * 14);
    listLabel->setBuddy(view_);
    del_ = new QPushButton(lang::other(30922));
    del_->setObjectName(QStringLiteral("CommandOut"));

    ok_ = new QPushButton(lang::other(90000));
    ok_->setObjectName(QStringLiteral("CommandOK"));
    cancel_ = new QPushButton(lang::other(90001));
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    // With autoDefault off, a button that has focus does not take Enter; only OK, the one default
    // button, does.
    for (QPushButton* b : {searchButton_, add_, del_, ok_, cancel_}) {
        b->setAccessibleName(lang::withoutAccelerator(b->text()));
        b->setAutoDefault(false);
    }
    ok_->setDefault(true);   // Enter is OK (in the search boxes it searches); Esc is Cancel

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(listLabel);
    listRow->addStretch(1);
    listRow->addWidget(del_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addLayout(listRow);
    v->addWidget(view_, 1);
    v->addLayout(buttons);

    QWidget* prev = nullptr;
    // Tab moves from the search boxes down through the found box and the list to OK and Cancel,
    // following the layout.
    for (QWidget* w : std::initializer_list<QWidget*>{search_[0], search_[1], search_[2], searchButton_, found_, add_,
                                                      del_, view_, ok_, cancel_}) {
        if (prev) setTabOrder(prev, w);
        prev = w;
    }

    connect(searchButton_, &QPushButton::clicked, this, &FrmFriend::search);
    connect(add_, &QPushButton::clicked, this, &FrmFriend::addFound);
    connect(del_, &QPushButton::clicked, this, &FrmFriend::removeSelected);
    connect(ok_, &QPushButton::clicked, this, &FrmFriend::store);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    if (ctx_.applyFont) ctx_.applyFont(this);
    // The list is filled before adjustSize so the dialog's first size fits the filled columns.
    refresh();
    adjustSize();
}

void FrmFriend::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (ctx_.showFormHelp) ctx_.showFormHelp(QStringLiteral("FrmFriendsList"));
    // One note for all friends the list cannot show; they keep their marks.
    if (!noted_ && edit_.heldBack() > 0) {
        noted_ = true;
        tell(302750, QString::number(edit_.heldBack()));
    }
}

void FrmFriend::tell(int key, const QString& arg)
{
    QString text = lang::other(key);
    // The argument is put into the text only when it is non-empty; otherwise the text is shown as
    // it stands.
    if (!arg.isEmpty()) text = text.arg(arg);
    shell::ask(this, QMessageBox::Information, text, QMessageBox::Ok);
}

void FrmFriend::refresh()
{
    // The view is rebuilt from edit_'s list model, then each column is sized to its contents.
    ui::toWidget(edit_.list(), view_);
    for (int c = 0; c < view_->columnCount(); ++c) view_->resizeColumnToContents(c);
}

void FrmFriend::search()
{
    found_->clear();
    const FriendQuery q(search_[0]->text(), search_[1]->text(), search_[2]->text());
    // With no criterion, only the message is shown; foundFriend_ and the Add button stay as they
    // were.
    if (!q.hasCriterion()) {
        tell(99126);
        return;
    }
    const auto f = edit_.find(ctx_.ws->cur, q);
    if (!f) {
        tell(99127);   // the Add button keeps its state
        return;
    }
    foundFriend_ = f;
    // The index is shown one-based, so the entry at index 0 shows as 1.
    found_->setPlainText(lang::other(10500) + ':' + QString::number(f->index + 1) + '\n' + lang::other(10501) + ':'
                         + QString::number(f->code) + '\n' + lang::other(10503) + ':' + f->name + '\n'
                         + lang::other(10506) + ':' + f->callSign);
    add_->setEnabled(true);
}

void FrmFriend::addFound()
{
    if (!foundFriend_) return;
    // Full and Refused only show a message and leave the found box and Add as they are. Only Added
    // refreshes the list, clears the box and disables Add.
    switch (edit_.add(*foundFriend_)) {
    case FriendsEdit::AddResult::Full: tell(99129); return;
    case FriendsEdit::AddResult::Refused: tell(99128); return;
    case FriendsEdit::AddResult::Added: break;
    }
    refresh();
    found_->clear();
    add_->setEnabled(false);
}

void FrmFriend::removeSelected()
{
    const QList<QTreeWidgetItem*> sel = view_->selectedItems();
    if (sel.isEmpty()) {
        tell(99026);
        return;
    }
    // The whole list model taken from the view replaces edit_'s list, and current points at the
    // first selected row, zero-based: selecting the third row sets current to 2.
    ListViewModel m = ui::listViewModel(view_);
    m.current = view_->indexOfTopLevelItem(sel.first());
    edit_.list() = std::move(m);
    edit_.removeSelected();
    refresh();
}

void FrmFriend::store()
{
    try {
        // commit can throw bad_alloc; any other exception passes out of store.
        edit_.commit(ctx_.ws->cur);
    } catch (const std::bad_alloc&) {
        // No mark changed: the window stays open with its list, to be stored again.
        shell::TellOutOfMemory(rdt::TextOutOfMemory);
        return;
    }
    // The contact database's ring column names friends.
    if (ctx_.redrawGrid) ctx_.redrawGrid(ListDigitalContact);
    accept();
}

bool FrmFriend::eventFilter(QObject* o, QEvent* e)
{
    // Enter in a search box searches rather than closing the window.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Both the main Return key and the keypad Enter key count.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter)
            && std::find(search_.begin(), search_.end(), o) != search_.end()) {
            search();
            // Returning true consumes the key press, so the dialog never sees it and OK is not
            // triggered.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmo::editors
