/*
 * Builds the read-only band text box that FrmEMG shares, and the Frm_Normal summary dialog. The
 * dialog shows three read-only boxes for the model, the band text and the data version, each with
 * a right-aligned label keyed 30010 to 30012, plus a Close button that accepts the dialog.
 */
#include "link/ui/FrmNormal.h"
#include "platform/Lang.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo {

// The box has no wrapping and no vertical scroll bar, so its size is set to fit all of its text.
QPlainTextEdit* NewBandTextBox(const QString& bandText, QWidget* parent)
{
    QString text = bandText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* b = new QPlainTextEdit(text, parent);
    b->setReadOnly(true);
    b->setLineWrapMode(QPlainTextEdit::NoWrap);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The line count is the number of newlines plus one, with a minimum of two. For example,
    // "A\nB\nC" gives 3 lines and a height of 3 × lineSpacing + 2 × (frame + document margin) + 2.
    const int lines = std::max<int>(2, static_cast<int>(text.count(QLatin1Char('\n'))) + 1);
    const int margins = 2 * (b->frameWidth() + static_cast<int>(b->document()->documentMargin()));
    b->setFixedHeight(lines * b->fontMetrics().lineSpacing() + margins + 2);
    int width = 0;
    // The minimum width is the advance of the widest line plus the margins and 8 pixels.
    for (const QString& l : text.split(QLatin1Char('\n'))) width = std::max(width, b->fontMetrics().horizontalAdvance(l));
    b->setMinimumWidth(width + margins + 8);
    return b;
}

Frm_Normal::Frm_Normal(const BandState& band, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Normal"));
    setProperty("helpTag", QStringLiteral("FrmBaseInformation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(lang::other(30000));
    auto* form = new QFormLayout;
    model_ = new QLineEdit(QStringLiteral("RG-VELMO"), this);
    model_->setReadOnly(true);
    band_ = NewBandTextBox(GetShowBandStr(band.BandMode), this);
    version_ = new QLineEdit(GetShowVersion(band.DataVersion), this);
    version_->setReadOnly(true);
    QWidget* const boxes[3] = {model_, band_, version_};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        auto* l = new QLabel(lang::other(30010 + i), this);
        l->setMinimumWidth(66);   // 1000 twips
        // The band label is top-aligned because its box can span several lines; the other labels
        // are centred vertically.
        l->setAlignment(Qt::AlignRight | (i == 1 ? Qt::AlignTop : Qt::AlignVCenter));
        l->setBuddy(boxes[i]);
        form->addRow(l, boxes[i]);
    }
    auto* close = new QPushButton(lang::other(90002), this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(row);
}

} // namespace velmo
