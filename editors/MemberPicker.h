#pragma once
// The member-list picker: the available list, the member list, ">>" and "<<" between
// them, and the sort and order buttons. The rules are the core picker functions of
// model/MemberEdits; this widget copies its two lists into item models, runs them, and
// writes the result back.
#include "model/MemberEdits.h"
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace velmo::editors {

class RecordEditor;

struct PickerSetup {
    int capacity = 0;
    bool orderButtons = true;                       // sort and Up/Down buttons
    RemoveRule removeRule = RemoveRule::NextOrFirst;
    std::vector<int> headerKeys;                    // language texts of the visible columns
    int hiddenColumns = 1;                          // the "0000" sort column (members add the order column)
    QString availableTag, memberTag;                // quick-help keys of the two lists
};

class MemberPicker : public QWidget {
    Q_OBJECT
public:
    MemberPicker(const PickerSetup& setup, RecordEditor* host);

    QTreeWidget* availableList() const { return lists_[0]; }   // ListView1(0)
    QTreeWidget* memberList() const { return lists_[1]; }      // ListView1(1)
    QPushButton* addButton() const { return in_; }             // CommandIn
    QPushButton* removeButton() const { return out_; }         // CommandOut
    QPushButton* orderButton(int i) const { return order_[std::size_t(i)]; }   // Command_Order(i), 0..5

    void setTitles(const QString& available, const QString& members);
    void setLists(const ListViewModel& available, const ListViewModel& members);
    ListViewModel availableModel() const;
    ListViewModel memberModel() const;

    // The picker's refusals (language text key, section "OTHER").
    std::function<void(int key)> message;

signals:
    // After ">>" and "<<": the editor refreshes what depends on the members.
    void membersChanged();

private:
    void add();
    void remove();
    void order(int index);
    bool report(int key);

    PickerSetup setup_;
    std::array<QLabel*, 2> titles_{};
    std::array<QTreeWidget*, 2> lists_{};
    QPushButton* in_ = nullptr;
    QPushButton* out_ = nullptr;
    std::array<QPushButton*, 6> order_{};
};

} // namespace velmo::editors
