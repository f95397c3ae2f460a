#pragma once
// The frame every record editor is built on: a modal dialog over one entry of one list,
// with OK, Cancel, Previous and Next, its caption "<text>---<row title>" (the window as
// wide as the caption needs, within the screen), and text boxes
// whose key filter and byte cut are validators, so typed, pasted and dropped text all
// pass the same rules.
//
// A subclass fills in four steps (the names every editor uses):
//   setFormTexts()    label texts of the editor's own controls
//   fillChoiceLists() fixed choices of its combo boxes
//   showRecord()      the entry (or its working copy) into the controls
//   saveRecord()      checks, store and reference upkeep, through core functions;
//                     false (after refuse()) keeps the dialog on the entry, unchanged
// and may add normaliseBoxes() (the focus-out checks, run again before a save) and
// afterLoad() (enabling and visibility that depend on the entry).
// load() runs the filling; OK, Previous and Next run save(): OK then closes, Previous
// and Next have the row the dialog leaves redrawn and fill the dialog for the next one.
#include "model/EditorFrame.h"
#include "model/RefRepair.h"
#include "model/Workspace.h"
#include <QDialog>
#include <QStringList>
#include <QValidator>
#include <array>
#include <functional>

class QLineEdit;
class QScrollArea;
class QPushButton;
class QBoxLayout;

namespace velmo::editors {

// What an editor needs of the program around it. The main window fills one per opening;
// tests fill their own.
struct EditorContext {
    Workspace* ws = nullptr;
    long* row = nullptr;                 // the 1-based row being edited (the list's ListRow)
    int page = 0;                        // page of the digital contact database
    int sameName = 0;                    // the name-conflict mode
    std::array<quint8, 100> initExt{};   // Init.EXT option bytes
    bool editionFlag = true;
    bool defaultChannelMode = false;     // the channel editor edits the default channel
    std::function<void(QWidget*)> applyFont;                   // the user's font
    std::function<void(int kind, long row)> redrawRow;         // a row Previous or Next left
    GridRedraw redrawGrid;                                     // whole grids the upkeep changed
    std::function<void(const QString& tag)> showFormHelp;      // quick-help topic of a window
    std::function<void(const QStringList& tags)> showControlHelp;   // tip of a focused control
};

// Key filter and byte cut of one text box. The text is filtered character by character
// and then cut to the box's byte width in the system code page.
class EditorTextValidator : public QValidator {
public:
    EditorTextValidator(KeyFilter filter, int maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    KeyFilter filter_;
    int maxBytes_;
};

// What a dialog's event filter does for its text boxes and help tags: the keyboard copy,
// paste and cut keys are discarded in filtered boxes, Enter in a box moves the focus on as
// Tab does, a box selects its whole text when it gets the focus, and the focused control's help tags (itself and its parents up to the
// dialog) go to showControlHelp. True when the event was consumed.
bool BoxEvent(QWidget* dialog, QObject* o, QEvent* e, const std::function<void(const QStringList&)>& showControlHelp);

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    RecordEditor(const EditorContext& ctx, int listKind, QWidget* parent = nullptr);

    int listKind() const { return kind_; }
    long row() const { return *ctx_.row; }
    EditorContext& context() { return ctx_; }

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* previousButton() const { return prev_; }
    QPushButton* nextButton() const { return next_; }

    // Form_Load: caption, texts, choice lists, the entry, button enabling.
    void load();
    // OK, Previous or Next. False when a check refused the save.
    bool save(EditMode mode);

    // A text box with a key filter, a character limit and a byte cut: Ctrl+C, V and X
    // are discarded in filtered boxes, the whole text is selected when the box gets
    // the focus, and Enter moves the focus to the next control (nothing is stored).
    void setupTextBox(QLineEdit* box, KeyFilter filter, int maxLength);
    // The quick-help key of a control (its designer tag), shown when it gets the focus.
    void setHelpTag(QWidget* w, const QString& tag);

protected:
    virtual QString captionText() const;
    virtual void setFormTexts() {}
    virtual void fillChoiceLists() {}
    virtual void showRecord() = 0;
    virtual void afterLoad() {}
    virtual void normaliseBoxes() {}
    virtual bool saveRecord() = 0;

    // A refusal: the language text (section "OTHER") with an OK button.
    void refuse(int key);
    // The row of the four buttons, for the subclass to place in its layout.
    QBoxLayout* buttonRow() const { return buttons_; }
    void setNavigationVisible(bool visible);
    // OK, Previous and Next together (Previous and Next also follow the row).
    void setSaveEnabled(bool on);
    // Fits the dialog to its content within the screen's available area.
    void fitToScreen();
    // The same for a dialog whose content sits in a scroll area: the content is shown
    // whole where the screen allows and scrolls where it does not.
    void fitScrolledContent(QScrollArea* scroll);
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    EditorContext ctx_;

private:
    // At least as wide as the caption needs (WidenToTitle).
    void widenToTitle();
    int kind_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QBoxLayout* buttons_ = nullptr;
    NavState nav_;
    bool saveOn_ = true;
    bool saving_ = false;
};

} // namespace velmo::editors
