#pragma once
// Model string, band modes and band limits.
#include <QString>
#include <array>

namespace velmo {

struct BandState {
    QString ModelName = QStringLiteral("VELMO");
    QString ModelText = QStringLiteral("VELMO");
    int BandMode = 0;
    QString BandStr;
    QString DataVersion = QStringLiteral("V100");
    // Index 0 UHF, 1 VHF, 2 MHF; a band without limits has 0 and 0.
    std::array<double, 3> BandRxLow{}, BandRxHigh{}, BandTxLow{}, BandTxHigh{};
    double FmBandLow = 87.5, FmBandHigh = 108.0;
    double AmBandLow = 108.0, AmBandHigh = 137.0;

    BandState();   // the start-up values: band mode 0 and its limits
    double bandMiddle(int b) const { return (BandRxLow[b] + BandRxHigh[b]) / 2; }
};

constexpr int BandModeCount = 19;

QString GetBandStr(int bandMode);
QString GetShowBandStr(int bandMode);
// Parses band.BandStr into the four limit tables. False when the text lacks the
// UHF or VHF part or a range cannot be read (the limits are then left as they were).
bool GetBandFreLimits(BandState& band);
bool GetBandFreRange(BandState& band, const QString& text, int b);
// Sets BandMode, BandStr and the limits for a mode.
bool SetBandMode(BandState& band, int bandMode);
QString GetShowModel(const QString& model);
QString GetShowVersion(const QString& version);

// The 51 CTCSS tone texts, index 0-50.
const std::array<QString, 51>& CTCSSList();

} // namespace velmo
