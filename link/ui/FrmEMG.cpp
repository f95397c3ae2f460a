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

struct Caption { const char16_t* en; const char16_t* zh; };
// Label3 captions by box index; 5, 7 and 12 belong to hidden boxes.
constexpr Caption BoxCaptions[13] = {
    {u"Area Code", u"销售区号"},       {u"Serial Number", u"序列号"},   {u"Producted Date", u"出厂日期"},
    {u"Maintained Date", u"维修日期"}, {u"Maintained", u"维修原因"},    {u"RF FW", u"主板固件"},
    {u"Manufacture Code", u"生产批号"}, {u"User Code", u"客户代码"},    {u"Dealer Code", u"经销商代码"},
    {u"Stock Date", u"入库时间"},      {u"Sell Date", u"销售时间"},     {u"Seller", u"经手人"},
    {u"LCD FW", u"LCD固件"},
};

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

FrmEMG::FrmEMG(const LocalInfoData& info, int replyBandMode, int languageNo, QWidget* parent)
    : QDialog(parent), info_(info), bandMode_(replyBandMode)
{
    setObjectName(QStringLiteral("FrmEMG"));
    setProperty("helpTag", QStringLiteral("FrmLocalInformation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const bool en = languageNo == 1 || languageNo == 3;
    auto tr = [en](const Caption& c) { return QString::fromUtf16(en ? c.en : c.zh); };
    setWindowTitle(tr({u"Local Information", u"嵌入信息"}));

    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("Combo1_0"));
    bands_ = new QComboBox(this);   // kept hidden, like its box
    bands_->setObjectName(QStringLiteral("Combo1_1"));
    for (int i = 1; i <= 18; ++i) bands_->addItem(QStringLiteral("Band %1").arg(i));
    bands_->hide();
    band_ = NewBandTextBox(GetShowBandStr(bandMode_), this);
    band_->setObjectName(QStringLiteral("Text2"));
    maintained_ = new QPlainTextEdit(this);
    maintained_->setObjectName(QStringLiteral("TextBox1_4"));
    maintained_->setFixedHeight(60);

    auto* main = new QFormLayout;
    auto* dealer = new QFormLayout;
    main->addRow(tr({u"Radio Type", u"机型"}), model_);
    main->addRow(tr({u"Frequency", u"频段"}), band_);
    for (int i = 0; i < 13; ++i) {
        if (i == 4) {
            main->addRow(tr(BoxCaptions[4]), maintained_);
            continue;
        }
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("TextBox1_%1").arg(i));
        boxes_[static_cast<std::size_t>(i)] = b;
        if (i == 5 || i == 7 || i == 12) {
            b->hide();
            continue;
        }
        (i >= 8 ? dealer : main)->addRow(tr(BoxCaptions[i]), b);
    }
    auto* frame = new QGroupBox(tr({u"Dealer Information", u"经销商信息"}), this);
    frame->setLayout(dealer);
    auto* top = new QVBoxLayout(this);
    top->addLayout(main);
    top->addWidget(frame);
    if (en) top->insertWidget(0, new QLabel(QStringLiteral("Description"), this));
    addClose(this, top);
    ShowByData();
}

void FrmEMG::ShowByData()
{
    model_->clear();
    model_->addItem(QStringLiteral("RG-VELMO"));
    model_->setCurrentIndex(0);
    band_->setPlainText(GetShowBandStr(bandMode_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const std::pair<int, QString> values[] = {
        {0, info_.AreaCode},            {1, info_.SerialNumber.str()}, {2, info_.ProductedDate.str()},
        {3, info_.MaintainedDate.str()}, {6, info_.ManufactureCode.str()}, {8, info_.DealerCode.str()},
        {9, info_.StockDate.str()},     {10, info_.SellDate.str()},    {11, info_.Seller.str()},
    };
    for (const auto& [i, v] : values) boxes_[static_cast<std::size_t>(i)]->setText(v);
    maintained_->setPlainText(info_.Maintained.str());
}

bool ReadRMGDataFromRadio(PicLinkSession& session, int languageNo, QWidget* parent,
                          const std::function<void(const QString&)>& inform, const ModalFn& exec)
{
    auto tell = [&](const QString& t) {
        if (t.isEmpty()) return;
        if (inform) inform(t);
        else QMessageBox::information(parent, BoxTitle(parent), t);
    };
    int band = 0;
    PicLinkSession s = session;
    if (!s.options.yield) s.options.yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const LinkResult r = ReadRadioInfo(s, &band);
    if (!r.portOpened) {
        tell(other(2002) + (r.portError.isEmpty() ? QString() : QStringLiteral("\n") + r.portError));
        return false;
    }
    if (!r.ok) {
        tell(picture::LinkMessagesText(r.messages));
        return false;
    }
    FrmEMG w(session.ws.LocalInfo, band, languageNo, parent);
    execModal(w, exec);
    return true;
}

} // namespace velmo
