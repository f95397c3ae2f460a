#pragma once
// Frm_Normal: the model summary (model, band description and data version the program
// holds). Read-only; it changes nothing.
#include "model/Band.h"
#include <QDialog>
#include <array>

class QLineEdit;

namespace velmo {

class Frm_Normal : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Normal(const BandState& band, QWidget* parent = nullptr);
    QLineEdit* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

private:
    std::array<QLineEdit*, 3> boxes_{};
};

} // namespace velmo
