#pragma once
// The 2-tone settings dialog: the encode settings and the encode list on one page, the
// decode list on another, on working copies that OK writes back before the signalling
// references are repaired.
#include "model/Signalling.h"
#include "signalling/SignalDialog.h"
#include <array>

class QCheckBox;
class QComboBox;
class QTableWidget;
class QTabWidget;

namespace velmo::signalling {

class Frm2Tone : public SignalDialog {
    Q_OBJECT
public:
    explicit Frm2Tone(const EditorContext& ctx, QWidget* parent = nullptr);

    QComboBox* list(int which) const { return lists_[std::size_t(which)]; }   // Tone2List
    QCheckBox* sideToneBox() const { return sideTone_; }
    QTableWidget* encodeGrid() const { return encode_; }
    QTableWidget* decodeGrid() const { return decode_; }
    QTabWidget* pages() const { return pages_; }
    const Tone2Data& work() const { return work_; }

    // What leaving an in-cell editor does (rows 1-based).
    void commitEncodeCell(int row, int column, const QString& text);
    void commitDecodeCell(int row, int column, const QString& text, int responseRow = 0);

protected:
    void commit() override;

private:
    void showData();

    Tone2Data work_;
    std::array<Tone2_DecodeData, Tone2DecodeCount> decodes_{};
    std::array<QComboBox*, T2ListCount> lists_{};
    QCheckBox* sideTone_ = nullptr;
    QTableWidget* encode_ = nullptr;
    QTableWidget* decode_ = nullptr;
    QTabWidget* pages_ = nullptr;
};

} // namespace velmo::signalling
