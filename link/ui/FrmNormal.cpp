#include "link/ui/FrmNormal.h"
#include "platform/Lang.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo {

Frm_Normal::Frm_Normal(const BandState& band, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Normal"));
    setProperty("helpTag", QStringLiteral("FrmBaseInformation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(lang::other(30000));
    auto* form = new QFormLayout;
    const QString values[3] = {QStringLiteral("RG-VELMO"), GetShowBandStr(band.BandMode),
                               GetShowVersion(band.DataVersion)};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QLineEdit(values[i], this);
        b->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        b->setReadOnly(true);
        boxes_[static_cast<std::size_t>(i)] = b;
        auto* l = new QLabel(lang::other(30010 + i), this);
        l->setMinimumWidth(66);   // 1000 twips
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(l, b);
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
