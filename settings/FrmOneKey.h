#pragma once
// The one-touch settings dialog: quick calls, status messages and the 24 one-touch keys on
// three tabs, each a grid whose cells are edited in place (a pick-only list, the status
// text box, or the talk-group picker). It edits a working copy and writes it back on OK.
#include "model/OneKeySettings.h"
#include "signalling/SignalDialog.h"

class QTabWidget;
class QTableWidget;

namespace velmo::settings {

using editors::EditorContext;

class FrmOneKey : public signalling::SignalDialog {
    Q_OBJECT
public:
    explicit FrmOneKey(const EditorContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* grid(int g) const { return grids_[g]; }
    const OneKeyData& work() const { return work_; }
    // A key cell that can be edited (row and column 0-based, column 0 the title).
    bool cellEnabled(int g, int row, int col) const;
    // Opens the cell's editor as a double-click does; the editor, or nullptr when the cell
    // opens none (the talk-group cell runs the picker instead).
    QWidget* openCell(int g, int row, int col);
    // Commits an open editor into the working copy and redraws its row.
    void commitEditor();
    // The talk-group picker for key e.
    void chooseContact(int e);

    // For the in-place editors.
    QWidget* createEditor(int g, int row, int col, QWidget* parent);
    void storeEditor(int g, int row, int col, QWidget* editor);

protected:
    void commit() override;

private:
    void showRow(int g, int e);

    OneKeyData work_;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* grids_[3] = {};
    onekey::CellEdit edit_;
};

} // namespace velmo::settings
