#pragma once
// The production-data export window (factory test mode only).
#include "link/ProductionExport.h"
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

namespace velmo {
class MemoryImage;

class Frm_AutoTest : public QDialog {
    Q_OBJECT
public:
    // buildImage encodes the codeplug into the image as for a radio write, with the
    // encoders' block marks going to the export data (and channel entries added); it
    // returns false when an encoder failed. opened(true/false) is called when the window
    // opens and closes, so the caller can route the block marking while it is open.
    using BuildImageFn = epm::BuildImageFn;
    Frm_AutoTest(epm::ExportData& data, MemoryImage& image, BuildImageFn buildImage, QWidget* parent = nullptr);
    // The usual build: the workspace's current codeplug through the image encoders;
    // gpsAccessory as for a radio write (byte 5 of Init.EXT is 1 or more).
    static BuildImageFn buildFrom(Workspace& ws, bool gpsAccessory = false);

    std::function<void(bool open)> opened;
    std::function<QString(const QString& filter)> chooseFile;   // save dialog
    std::function<void(const QString& text)> inform;

    QCheckBox* check(int i) const { return checks_[static_cast<std::size_t>(i)]; }
    QPushButton* exportButton() const { return export_; }
    // Reads the check boxes into the section flags.
    void ReadExportSections();
    // The export button; returns what the writer reported.
    epm::WriteResult Export();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    epm::ExportData& data_;
    MemoryImage& image_;
    BuildImageFn build_;
    std::array<QCheckBox*, epm::SectionCount> checks_{};
    QPushButton* export_ = nullptr;
    bool open_ = false;
};

} // namespace velmo
