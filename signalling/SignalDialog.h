#pragma once
// The frame of the signalling and alarm dialogs: a fixed modal dialog with OK and Cancel
// (Enter is OK, Esc is Cancel), text boxes whose key filter and length limit are the
// record editors' validators, quick-help tags, and the label helper that names every
// control for assistive tools.
#include "editors/RecordEditor.h"
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmo::signalling {

using editors::EditorContext;

class SignalDialog : public QDialog {
    Q_OBJECT
public:
    SignalDialog(const EditorContext& ctx, const QString& helpTag, QWidget* parent = nullptr);

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // The box: filter and limit through the shared validator; whole text selected on focus;
    // the keyboard copy, paste and cut keys discarded.
    void setupTextBox(QLineEdit* box, KeyFilter filter, int maxLength);
    void setHelpTag(QWidget* w, const QString& tag);
    // A label for the control: its text is the control's accessible name too.
    QLabel* labelFor(QWidget* control, const QString& text);
    QComboBox* pickList(const QString& objectName, const QStringList& rows = {});
    // The buttons' row, for the subclass's layout.
    QLayout* buttonRow() const { return buttons_; }
    virtual void commit() = 0;   // OK: checks, store, reference upkeep; accept() when done
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The next control in the tab order. The order is set when the dialog is first shown,
    // once every control sits in the dialog (Qt refuses to chain widgets of two windows).
    void chainTab(QWidget* w) { tabChain_.push_back(w); }
    // A message (already looked up) with an OK button.
    void tellUser(const QString& text);

    EditorContext ctx_;

private:
    QString helpTag_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLayout* buttons_ = nullptr;
    std::vector<QWidget*> tabChain_;
};

} // namespace velmo::signalling
