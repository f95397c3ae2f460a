/*
 * A window that shows the radio information block and the command that reads it. The constructor
 * builds a model combo, the band text box, a line edit for each numbered record field and a
 * multi-line box for the maintenance note at index 4. Boxes 0 to 7 go in the main form and 8 and
 * up in the dealer group; ShowByData then fills them from info_. info_ is held by reference, so
 * the record must outlive the window. ReadRMGDataFromRadio reads over a copy of the session and
 * reports a port failure or the link's messages. On success it shows the window modally with the
 * band mode the read returned.
 */
#include "link/ui/FrmEMG.h"
#include "link/ui/FrmNormal.h"
#include "link/ui/FrmPic.h"
#include "link/ui/LinkWindows.h"
#include "platform/Lang.h"
#include <QMessageBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo {

namespace {

using lang::other;

// Label3 captions by box index; 5, 7 and 12 belong to hidden boxes and have none.
constexpr int BoxCaptionKeys[13] = {30022, 30023, 30024, 30025, 30026, 0, 30027, 0, 30028, 30029, 30030, 30031, 0};

// Adds a right-aligned Close button (the stretch pushes it right) that accepts the dialog.
QPushButton* addClose(QDialog* d, QVBoxLayout* top)
{
    auto* close = new QPushButton(other(90002), d);
    close->setObjectName(QStringLiteral("CommandClose"));
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    top->addLayout(row);
    return close;
}

} // namespace

FrmEMG::FrmEMG(const LocalInfoData& info, int replyBandMode, QWidget* parent)
    : QDialog(parent), info_(info), bandMode_(replyBandMode)
{
    setObjectName(QStringLiteral("FrmEMG"));
    setProperty("helpTag", QStringLiteral("FrmLocalInformation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(other(30020));

    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("Combo1_0"));
    band_ = NewBandTextBox(GetShowBandStr(bandMode_), this);
    band_->setObjectName(QStringLiteral("Text2"));
    maintained_ = new QPlainTextEdit(this);
    maintained_->setObjectName(QStringLiteral("TextBox1_4"));
    maintained_->setFixedHeight(60);

    auto* main = new QFormLayout;
    auto* dealer = new QFormLayout;
    // Makes the label the box's buddy and copies the label text into the box's accessible name.
    auto addRow = [this](QFormLayout* form, int key, QWidget* box) {
        auto* label = new QLabel(other(key), this);
        label->setBuddy(box);
        box->setAccessibleName(label->text());
        form->addRow(label, box);
    };
    addRow(main, 30032, model_);
    addRow(main, 30033, band_);
    for (int i = 0; i < 13; ++i) {
        // Index 4 is the multi-line note box, not a line edit. boxes_[4] therefore stays null, and
        // callers reach this box through maintainedBox.
        if (i == 4) {
            // The note box takes two labels, one under the other: "Maintained" and "Description".
            auto* pair = new QWidget(this);
            auto* lay = new QVBoxLayout(pair);
            lay->setContentsMargins(0, 0, 0, 0);
            auto* upper = new QLabel(other(BoxCaptionKeys[4]), pair);
            upper->setObjectName(QStringLiteral("Label3_4"));
            upper->setBuddy(maintained_);
            auto* lower = new QLabel(other(30021), pair);
            lower->setObjectName(QStringLiteral("Label2"));
            lay->addWidget(upper);
            lay->addWidget(lower);
            lay->addStretch(1);
            maintained_->setAccessibleName(upper->text() + QLatin1Char(' ') + lower->text());
            main->addRow(pair, maintained_);
            continue;
        }
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        boxes_[static_cast<std::size_t>(i)] = b;
        // Boxes 5, 7 and 12 are created and stored but hidden, and ShowByData gives them no value.
        if (!BoxCaptionKeys[i]) {
            b->hide();
            continue;
        }
        // Boxes 8 to 11 go in the dealer group; the others go in the main form.
        addRow(i >= 8 ? dealer : main, BoxCaptionKeys[i], b);
    }
    auto* frame = new QGroupBox(other(30034), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setLayout(dealer);
    auto* top = new QVBoxLayout(this);
    top->addLayout(main);
    top->addWidget(frame);
    addClose(this, top);
    ShowByData();
}

void FrmEMG::ShowByData()
{
    // The combo is cleared first so that a repeated ShowByData leaves a single model entry.
    model_->clear();
    model_->addItem(QStringLiteral("RG-VELMO"));
    model_->setCurrentIndex(0);
    // The CR LF to LF conversion is repeated because setPlainText replaces the text that
    // NewBandTextBox already converted.
    band_->setPlainText(GetShowBandStr(bandMode_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Each pair is a box index and the record field shown in that box.
    const std::pair<int, QString> values[] = {
        {0, info_.AreaCode},            {1, info_.SerialNumber.str()}, {2, info_.ProductedDate.str()},
        {3, info_.MaintainedDate.str()}, {6, info_.ManufactureCode.str()}, {8, info_.DealerCode.str()},
        {9, info_.StockDate.str()},     {10, info_.SellDate.str()},    {11, info_.Seller.str()},
    };
    for (const auto& [i, v] : values) boxes_[static_cast<std::size_t>(i)]->setText(v);
    maintained_->setPlainText(info_.Maintained.str());
}

bool ReadRMGDataFromRadio(PicLinkSession& session, QWidget* parent,
                          const std::function<void(const QString&)>& inform, const ModalFn& exec)
{
    // Empty texts are dropped. Otherwise the text goes to inform if one is given, or else to a
    // message box titled after parent.
    auto tell = [&](const QString& t) {
        if (t.isEmpty()) return;
        if (inform) inform(t);
        else QMessageBox::information(parent, BoxTitle(parent), t);
    };
    int band = 0;
    // The read uses a copy, so the default yield added below never changes the caller's session.
    PicLinkSession s = session;
    // The event loop runs between transfer steps so windows keep painting, but user input is
    // excluded so clicks are not handled mid-read.
    if (!s.options.yield) s.options.yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const LinkResult r = ReadRadioInfo(s, &band);
    if (!r.portOpened) {
        // Text 2002, followed by the port's own error on a new line when there is one.
        tell(other(2002) + (r.portError.isEmpty() ? QString() : QStringLiteral("\n") + r.portError));
        return false;
    }
    if (!r.ok) {
        tell(picture::LinkMessagesText(r.messages));
        return false;
    }
    // Shows the session workspace's LocalInfo, with the band mode returned by ReadRadioInfo.
    FrmEMG w(session.ws.LocalInfo, band, parent);
    execModal(w, exec);
    return true;
}

} // namespace velmo
