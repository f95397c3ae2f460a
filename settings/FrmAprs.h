#pragma once
// The APRS settings dialog: beacon, intervals, fixed position and altitude, the eight
// digital report rows and the analog receive filter. The controls hold the edit; OK checks
// the first report row's talk group and writes everything into the record (the receive
// filter and its options included), Cancel writes nothing. A change of the altitude unit
// takes effect for the program at once; OK also keeps it in mysetup.ini.
#include "model/AprsSettings.h"
#include "model/KeyFilters.h"
#include "signalling/SignalDialog.h"
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace velmo::settings {

using editors::EditorContext;

class FrmAprs : public signalling::SignalDialog {
    Q_OBJECT
public:
    explicit FrmAprs(const EditorContext& ctx, QWidget* parent = nullptr);

    QComboBox* list(int index) const;                  // ComboBox1(index); 37 the altitude unit
    QLineEdit* box(int index) const;                   // TextBox1(index)
    QLineEdit* altitudeBox() const { return altitude_; }
    QComboBox* channelList(int i) const { return channel_[i]; }
    QComboBox* slotList(int i) const { return slot_[i]; }
    QCheckBox* optionBox(int i) const { return option_[i]; }
    QTableWidget* filterGrid() const { return filter_; }
    QWidget* positionPage() const { return position_; }

    // The focus-loss rule of a box (as leaving it runs it).
    void leaveBox(QLineEdit* box);
    // Opens the receive-filter editor of a cell (row and column 0-based); nullptr when the
    // cell opens none.
    QWidget* openFilterCell(int row, int col);
    void commitFilterEditor();

protected:
    void commit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildGeneral();
    QWidget* buildAnalog();
    QWidget* buildDigital();
    QComboBox* choice(int index);
    QLineEdit* textBox(int index, CharClass k, int maxChars, const char* tag);
    void showForm();
    aprs::AprsForm readForm() const;
    void showFilterRow(int k);
    QWidget* createFilterEditor(int row, int col, QWidget* parent);
    void storeFilterEditor(int row, int col, QWidget* editor);
    void filterEntered(int row, int col);

    aprs::AprsForm form_;
    bool loading_ = true;
    double currentFreq_ = 0;
    std::map<int, QComboBox*> lists_;
    std::map<int, QLineEdit*> boxes_;
    std::map<QLineEdit*, QString> accepted_;   // the talk-group boxes' last accepted texts
    QLineEdit* altitude_ = nullptr;
    QComboBox* channel_[aprs::ReportRows] = {};
    QComboBox* slot_[aprs::ReportRows] = {};
    QCheckBox* option_[aprs::OptionCount] = {};
    QTableWidget* filter_ = nullptr;
    QWidget* position_ = nullptr;
    QWidget* filterPanel_ = nullptr;
};

} // namespace velmo::settings
