#pragma once
// Frm_Normal: the model summary (model, band description and data version the program
// holds). Read-only; it changes nothing.
#include "model/Band.h"
#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;

namespace velmo {

// A read-only box for a band text (GetShowBandStr: one line per band), as tall as its lines.
QPlainTextEdit* NewBandTextBox(const QString& bandText, QWidget* parent);

class Frm_Normal : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Normal(const BandState& band, QWidget* parent = nullptr);
    QLineEdit* modelBox() const { return model_; }
    QPlainTextEdit* bandBox() const { return band_; }
    QLineEdit* versionBox() const { return version_; }

private:
    QLineEdit* model_ = nullptr;
    QPlainTextEdit* band_ = nullptr;
    QLineEdit* version_ = nullptr;
};

} // namespace velmo
