#pragma once
// The talk-group picker: the used talk groups by name, six to a grid row; the caller's
// current talk group is the current cell, and the current cell shows its DMR ID and
// call type. Double-click or Enter chooses, Esc leaves without a choice.
#include "model/ContactPicker.h"
#include <QDialog>
#include <functional>
#include <vector>

class QTableWidget;

namespace velmo::editors {

class FrmContactSel : public QDialog {
    Q_OBJECT
public:
    // withNone: a none entry (language text 30350, ID -1) comes first.
    FrmContactSel(const Codeplug& cp, bool withNone, const ContactChoice& current, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    bool done() const { return done_; }
    // The entry chosen (valid when done()).
    const ContactChoice& choice() const { return choice_; }
    // Chooses the current cell; nothing for an empty cell.
    void chooseCurrent();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void currentChanged(int row, int column);
    QTableWidget* grid_ = nullptr;
    std::vector<ContactChoice> entries_;
    int detailed_ = -1;   // entry whose cell shows its details
    ContactChoice choice_;
    bool done_ = false;
};

} // namespace velmo::editors
