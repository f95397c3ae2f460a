#pragma once
// Item views whose accessibility tells assistive tools what the user sees: a greyed tree
// node is reported disabled, and a hidden grid column is not announced at all (Qt's own
// views report every item enabled and every column of the model).
#include <QTableView>
#include <QTreeWidget>

namespace velmo::shell {

class AccessibleTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit AccessibleTreeWidget(QWidget* parent = nullptr);
    // Width the shown node names need, indentation included.
    int namesWidth() const { return sizeHintForColumn(0); }
};

class AccessibleTableView : public QTableView {
    Q_OBJECT
public:
    explicit AccessibleTableView(QWidget* parent = nullptr);
};

} // namespace velmo::shell
