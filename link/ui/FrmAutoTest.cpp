/*
 * A production-data export dialog. It shows one check box per export section, ticked or not by
 * code, and writes the chosen sections to a file the user picks. Export copies the boxes into the
 * section flags, asks for a path through chooseFile, then passes the path, data, image, build
 * function and a progress callback to epm::ExportProductionData. Success closes the dialog with
 * accept; any other non-cancelled error text goes to inform. showEvent and done report the open
 * and closed states through opened, and open_ makes sure each change is reported only once.
 */
#include "link/ui/FrmAutoTest.h"
#include "link/MemoryImage.h"
#include "platform/Lang.h"
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmo {

namespace {
// Indexed by section number: the constructor uses the same i for the caption, the object name and
// the checks_ slot, so the order must follow epm's section numbering.
constexpr const char16_t* SectionCaptions[epm::SectionCount] = {
    u"信道", u"个呼", u"区域", u"扫描", u"整机功能", u"联系人", u"DTMF", u"2Tone", u"5Tone", u"紧急报警",
    u"通讯簿", u"清空通话记录", u"预制短信", u"收音机", u"清空录音,清空其它短信", u"一键通", u"组呼列表", u"加密代码",
};
}

Frm_AutoTest::Frm_AutoTest(epm::ExportData& data, MemoryImage& image, BuildImageFn buildImage, QWidget* parent)
    : QDialog(parent), data_(data), image_(image), build_(std::move(buildImage))
{
    setObjectName(QStringLiteral("Frm_AutoTest"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QString::fromUtf16(u"电调生产频设置"));
    auto* top = new QVBoxLayout(this);
    for (int i = 0; i < epm::SectionCount; ++i) {
        auto* c = new QCheckBox(QString::fromUtf16(SectionCaptions[i]), this);
        c->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // Only the channel section starts ticked, and every box is disabled. The user cannot
        // change the selection, but code can through check(i).
        c->setChecked(i == epm::SecChannel);
        c->setEnabled(false);
        // Hidden boxes stay in checks_, so ReadExportSections still writes a flag for them (0
        // unless code ticks them).
        if (i == epm::SecClearCallLog || i == epm::SecClearRecords) c->hide();
        checks_[static_cast<std::size_t>(i)] = c;
        top->addWidget(c);
    }
    export_ = new QPushButton(QString::fromUtf16(u"导出"), this);
    export_->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QString::fromUtf16(u"取消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* row = new QHBoxLayout;
    row->addWidget(export_);
    row->addWidget(cancel);
    top->addLayout(row);
    connect(export_, &QPushButton::clicked, this, [this] { Export(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Default implementations. Callers can replace chooseFile and inform after construction to
    // avoid real dialogs.
    chooseFile = [this](const QString& filter) { return QFileDialog::getSaveFileName(this, QString(), QString(), filter); };
    inform = [this](const QString& t) { QMessageBox::information(this, windowTitle(), t); };
}

Frm_AutoTest::BuildImageFn Frm_AutoTest::buildFrom(Workspace& ws, bool gpsAccessory)
{
    return [&ws, gpsAccessory](epm::ExportData& d, MemoryImage& image, QString& error) {
        return epm::BuildExportImage(ws, d, image, error, gpsAccessory);
    };
}

void Frm_AutoTest::showEvent(QShowEvent* e)
{
    // The guard keeps repeated show events from reporting the open state again until done has
    // reported the close.
    if (!open_) {
        open_ = true;
        if (opened) opened(true);
    }
    QDialog::showEvent(e);
}

void Frm_AutoTest::done(int r)
{
    if (open_) {
        open_ = false;
        if (opened) opened(false);
    }
    QDialog::done(r);
}

void Frm_AutoTest::ReadExportSections()
{
    for (int i = 0; i < epm::SectionCount; ++i)
        data_.sections.flags[static_cast<std::size_t>(i)] = checks_[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
}

epm::WriteResult Frm_AutoTest::Export()
{
    ReadExportSections();
    const QString path = chooseFile(QString::fromUtf16(u"电调生产频") + QStringLiteral(" (*.EPM)"));
    // An empty path (a cancelled dialog) returns a default WriteResult without building anything.
    if (path.isEmpty()) return {};   // cancelled: nothing built, nothing written
    // A text lookup supplied by the caller is kept; the language table is only the fallback.
    if (!data_.otherText) data_.otherText = [](int key) { return lang::GetLangStr(QStringLiteral("OTHER"), key); };

    QProgressDialog progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setRange(0, 100);
    // The progress dialog appears only if the export runs longer than 300 ms. With auto reset off,
    // reaching 100 does not hide it before close.
    progress.setMinimumDuration(300);
    progress.setAutoReset(false);
    // step runs the event loop so the Cancel click can arrive. It returns false once that happens,
    // which tells the exporter to stop.
    auto step = [&progress](int p) {
        progress.setValue(p);
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    // The button is disabled because step runs the event loop, and a second click could otherwise
    // start a nested export.
    export_->setEnabled(false);
    const epm::WriteResult r = epm::ExportProductionData(path, data_, image_, build_, step);
    export_->setEnabled(true);
    progress.close();
    if (r.ok) accept();
    else if (!r.cancelled && !r.error.isEmpty()) inform(r.error);   // file error, or the encoders' messages
    return r;
}

} // namespace velmo
