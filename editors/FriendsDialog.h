#pragma once
// The friends list window (Frm_Friend): finds private contacts of the digital contact
// database by DMR ID, name or call sign, lists the friends, adds and removes them; OK
// stores the marks. The rules are model/FriendList's.
#include "editors/RecordEditor.h"
#include "model/FriendList.h"
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace velmo::editors {

class FrmFriend : public QDialog {
    Q_OBJECT
public:
    FrmFriend(const EditorContext& ctx, QWidget* parent = nullptr);

    QLineEdit* searchBox(int i) const { return search_[std::size_t(i)]; }   // TextBox1(i): 0 ID, 1 name, 2 call sign
    QPushButton* searchButton() const { return searchButton_; }
    QPlainTextEdit* foundBox() const { return found_; }                     // TextBox2
    QPushButton* addButton() const { return add_; }
    QPushButton* delButton() const { return del_; }
    QTreeWidget* friendsView() const { return view_; }                      // ListView1(0)
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Shows the note on friends beyond the list's capacity once the window is open.
    void showEvent(QShowEvent* e) override;

private:
    void search();
    void addFound();
    void removeSelected();
    void store();
    void refresh();
    bool eventFilter(QObject* o, QEvent* e) override;
    void tell(int key, const QString& arg = QString());

    EditorContext ctx_;
    FriendsEdit edit_;
    std::optional<FriendEntry> foundFriend_;
    bool noted_ = false;
    std::array<QLineEdit*, 3> search_{};
    QPushButton* searchButton_ = nullptr;
    QPlainTextEdit* found_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
    QTreeWidget* view_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace velmo::editors
