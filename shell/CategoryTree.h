#pragma once
// The category tree on the left: which lists and settings nodes it shows, and what a
// node's key ("N0" .. "N39", "C170" .. the contact pages) stands for.
#include "shell/AppState.h"
#include <QString>
#include <functional>

class QTreeWidget;

namespace velmo::shell {

inline constexpr int TreeKeyRole = Qt::UserRole + 1;

// Fills `tree` for the codeplug's band mode and the Init.EXT switches.
void buildCategoryTree(QTreeWidget& tree, const AppState& s);

struct TreeNode {
    enum Kind { None, List, ContactPage, Setting } kind = None;
    int number = 0;   // list kind, or settings node 20 .. 39
    int page = 0;     // contact page
};
TreeNode parseTreeKey(const QString& key);

// Keyboard use of the tree: moving the highlight reports the node's key with open false;
// Enter or Space on a node reports it with open true (as a click does) once the key is
// let go; the presses a held key repeats do nothing.
void followTreeKeyboard(QTreeWidget& tree, std::function<void(const QString& key, bool open)> onNode);

} // namespace velmo::shell
