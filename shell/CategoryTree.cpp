#include "shell/CategoryTree.h"
#include "shell/EntryPoints.h"
#include "shell/Ui.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>

namespace velmo::shell {

void buildCategoryTree(QTreeWidget& tree, const AppState& s)
{
    tree.clear();
    auto add = [](QTreeWidgetItem* parent, const QString& key, const QString& text) {
        auto* it = new QTreeWidgetItem(parent, QStringList{text});
        it->setData(0, TreeKeyRole, key);
        return it;
    };
    auto* root = new QTreeWidgetItem(&tree, QStringList{QString::fromLatin1(AppTitle)});
    root->setData(0, TreeKeyRole, QStringLiteral("NR"));
    QTreeWidgetItem* np = add(root, QStringLiteral("NP"), T(13000));
    QTreeWidgetItem* nd = add(root, QStringLiteral("ND"), T(13001));
    QTreeWidgetItem* na = add(root, QStringLiteral("NA"), T(13002));
    root->setExpanded(true);
    np->setExpanded(true);

    for (int k = 0; k < ListKindCount; ++k) {
        QTreeWidgetItem* parent = nullptr;
        switch (k) {
        case 0: case 2: case 3: case 6: case 13: case 18: case 19: parent = np; break;
        case 4: parent = na; break;
        case 9: if (s.InitExt[10] == 1) parent = np; break;
        case 1: case 5: case 12: case 15: parent = nd; break;
        case 17: if (!s.editionSet()) parent = nd; break;
        default: break;
        }
        if (!parent) continue;
        QTreeWidgetItem* it = add(parent, QStringLiteral("N%1").arg(k), T(12000 + k));
        if (k == ListDigitalContact) {
            for (int j = 0; j < RxContactPageCount; ++j)
                add(it, QStringLiteral("C17%1").arg(j),
                    QStringLiteral("%1---%2").arg(RxContactPageSize * j + 1).arg(RxContactPageSize * j + RxContactPageSize));
            it->setExpanded(true);
        }
    }
    // Settings nodes whose windows are not wired in (see EntryPoints) stay disabled.
    for (int i = 20; i <= 39; ++i) {
        if (i == 25) continue;
        const QString text = T(12000 + i);
        if (text.isEmpty()) continue;
        QTreeWidgetItem* parent = nd;
        if (i == 20 || i == 21 || i == 26 || i == 27 || i == 28) parent = np;
        else if (i >= 22 && i <= 24) parent = na;
        else if (i == 29) { if (s.InitExt[8] == 0) continue; parent = np; }
        QTreeWidgetItem* it = add(parent, QStringLiteral("N%1").arg(i), text);
        const bool hasAction = i <= 31;
        if (hasAction && !settingsNodeCommand(i)) it->setDisabled(true);
    }
    const int bm = s.ws->band.BandMode;
    if (bm != 3 && bm != 7 && bm != 18) add(nd, QStringLiteral("N7"), T(12007));
}

namespace {
// While a node opened by a key is open: Qt tells a repeat of a held key by the press that
// comes with its release (same time), and when that press is read late the release looks
// final. The key, still held, then repeats into the window just opened. Its presses at the
// release's time and its repeats are dropped until it is let go or pressed anew.
class HeldKeyGuard : public QObject {
public:
    HeldKeyGuard(int key, quint64 time) : key_(key), time_(time) { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldKeyGuard() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (done_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) return false;
        const auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() != key_) return false;
        if (e->type() == QEvent::KeyPress) {
            if (!ke->isAutoRepeat() && !(time_ != 0 && ke->timestamp() == time_)) {
                done_ = true;   // pressed anew
                return false;
            }
            held_ = true;
            return true;
        }
        if (!held_) return false;
        done_ = !ke->isAutoRepeat();
        return true;
    }

private:
    int key_;
    quint64 time_;
    bool held_ = false, done_ = false;
};

class TreeKeys : public QObject {
public:
    TreeKeys(QTreeWidget& tree, std::function<void(const QString&, bool)> onNode)
        : QObject(&tree), tree_(tree), onNode_(std::move(onNode))
    {
        tree.installEventFilter(this);
        connect(&tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
            if (it) onNode_(it->data(0, TreeKeyRole).toString(), false);
        });
    }

protected:
    // Enter or Space opens a node when the key is let go, as a button does: the presses a
    // held key repeats would otherwise reach the window just opened (its search, its
    // default button, its text box) or the grid that took the focus.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        const auto* ke = static_cast<QKeyEvent*>(e);
        const int k = ke->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) return false;
        QTreeWidgetItem* it = tree_.currentItem();
        if (!it || it->isDisabled()) return false;
        if (e->type() == QEvent::KeyPress) {
            if (!ke->isAutoRepeat()) pressed_ = k;
            return true;
        }
        if (ke->isAutoRepeat() || k != pressed_) return true;
        pressed_ = 0;
        HeldKeyGuard held(k, ke->timestamp());
        onNode_(it->data(0, TreeKeyRole).toString(), true);
        return true;
    }

private:
    QTreeWidget& tree_;
    std::function<void(const QString&, bool)> onNode_;
    int pressed_ = 0;   // the key pressed on the tree and not yet let go
};
} // namespace

void followTreeKeyboard(QTreeWidget& tree, std::function<void(const QString& key, bool open)> onNode)
{
    new TreeKeys(tree, std::move(onNode));
}

TreeNode parseTreeKey(const QString& key)
{
    TreeNode t;
    if (key.size() < 2) return t;
    const QString rest = key.mid(1);
    bool ok = false;
    if (rest.size() < 3) {
        const int n = rest.toInt(&ok);
        if (!ok || n < 0) return t;
        t.kind = n < ListKindCount ? TreeNode::List : TreeNode::Setting;
        t.number = n;
        return t;
    }
    const int kind = rest.left(2).toInt(&ok);
    if (!ok || kind != ListDigitalContact) return t;
    const int page = rest.mid(2).toInt(&ok);
    if (!ok || page < 0 || page >= RxContactPageCount) return t;
    t.kind = TreeNode::ContactPage;
    t.number = kind;
    t.page = page;
    return t;
}

} // namespace velmo::shell
