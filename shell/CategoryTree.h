#pragma once
// The category tree on the left: which lists and settings nodes it shows, and what a
// node's key ("N0" .. "N39", "C170" .. the contact pages) stands for.
#include "shell/AppState.h"
#include <QString>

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

} // namespace velmo::shell
