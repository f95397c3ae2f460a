/*
 * Holds the fixed band-mode table and turns a mode's description text into numeric limits.
 * GetBandStr gives each mode's parseable string, made of UHF{…}, VHF{…} and an optional MHF{…}
 * part, where a part may split into Rx(...) and Tx(...). GetShowBandStr gives a display variant of
 * the same ranges, one entry per line, which is never parsed here. GetBandFreLimits finds each
 * part with bandPart and reads it with GetBandFreRange and parseRange, all on a copy, so a failed
 * parse leaves the limits as they were. SetBandMode combines these steps. Model and version
 * display texts and the CTCSS tone table complete the file.
 */
#include "model/Band.h"
#include "model/FixedText.h"
#include <QStringList>

namespace velmo {

// BandMode keeps its default of 0. The matching string and its limits are filled here, so a new
// BandState always has usable limits.
BandState::BandState()
{
    BandStr = GetBandStr(0);
    GetBandFreLimits(*this);
}

// Modes 0–18, matching BandModeCount. Any other mode gives an empty string, which SetBandMode
// rejects. Modes 4 and 5 separate the bands with CR LF; bandPart finds each part by its tag, so
// the separator does not matter.
QString GetBandStr(int bandMode)
{
    switch (bandMode) {
    case 0:
    case 1: return QStringLiteral("UHF{400 - 480 MHz} VHF{136 - 174 MHz}");
    case 2: return QStringLiteral("UHF{430 - 440 MHz} VHF{136 - 174 MHz}");
    case 3: return QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 440 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 146 MHz)}");
    case 4: return QStringLiteral("UHF{434 - 438 MHz}\r\nVHF{144 - 146 MHz}");
    case 5: return QStringLiteral("UHF{434 - 447 MHz}\r\nVHF{144 - 146 MHz}");
    case 6: return QStringLiteral("UHF{446 - 447 MHz} VHF{136 - 174 MHz}");
    case 7:
        return QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(420 - 450 MHz)} MHF{Rx(220 - 225 MHz) Tx(222 - 225 MHz)} "
                              "VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}");
    case 8: return QStringLiteral("UHF{400 - 470 MHz} VHF{136 - 174 MHz}");
    case 9: return QStringLiteral("UHF{430 - 432 MHz} VHF{144 - 146 MHz}");
    case 10: return QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(430 - 450 MHz)} VHF{Rx(136 - 174 MHz) Tx(144 - 148 MHz)}");
    case 11: return QStringLiteral("UHF{400 - 520 MHz} VHF{136 - 174 MHz}");
    case 12: return QStringLiteral("UHF{400 - 490 MHz} VHF{136 - 174 MHz}");
    case 13: return QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(403 - 470 MHz)} VHF{136 - 174 MHz}");
    case 14: return QStringLiteral("UHF{400 - 520 MHz} MHF{220 - 225 MHz} VHF{136 - 174 MHz}");
    case 15: return QStringLiteral("UHF{420 - 450 MHz} VHF{144 - 148 MHz}");
    case 16: return QStringLiteral("UHF{430 - 440 MHz} VHF{144 - 147 MHz}");
    case 17: return QStringLiteral("UHF{Rx(430 - 440 MHz) Tx(Off)} VHF{136 - 174 MHz}");
    case 18:
        return QStringLiteral("UHF{Rx(400 - 480 MHz) Tx(420 - 450 MHz)}  MHF{Rx(220 - 225 MHz) Tx(222 - 225 MHz)} "
                              "VHF{Rx(136 - 174 MHz) Tx(144 - 148MHz)}");
    default: return {};
    }
}

// Same modes as GetBandStr, with Rx and Tx ranges on separate lines, joined with CR LF. Any other
// mode gives an empty string.
QString GetShowBandStr(int bandMode)
{
    QStringList l;
    switch (bandMode) {
    case 0:
    case 1: l = {"UHF{400 - 480 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 2: l = {"UHF{430 - 440 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 3: l = {"UHF Rx(400 - 480 MHz)", "UHF Tx(430 - 440 MHz)", "VHF Rx(136 - 174 MHz)", "VHF Tx(144 - 146 MHz)"}; break;
    case 4: l = {"UHF{434 - 438 MHz}", "VHF{144 - 146 MHz}"}; break;
    case 5: l = {"UHF{434 - 447 MHz}", "VHF{144 - 146 MHz}"}; break;
    case 6: l = {"UHF{446 - 447 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 7:
        l = {"UHF Rx{400 - 480 MHz}", "UHF Tx{420 - 450 MHz}", "MHF Rx{220 - 225 MHz}",
             "MHF Tx{222 - 225 MHz}", "VHF Rx{136 - 174 MHz}", "VHF Tx{144 - 148 MHz}"};
        break;
    case 8: l = {"UHF{400 - 470 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 9: l = {"UHF{430 - 432 MHz}", "VHF{144 - 146 MHz}"}; break;
    case 10: l = {"UHF Rx(400 - 480 MHz)", "UHF Tx(430 - 450 MHz)", "VHF Rx(136 - 174 MHz)", "VHF Tx(144 - 148 MHz)"}; break;
    case 11: l = {"UHF{400 - 520 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 12: l = {"UHF{400 - 490 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 13: l = {"UHF Rx(400 - 480 MHz)", "UHF Tx(403 - 470 MHz)", "VHF{136 - 174 MHz}"}; break;
    case 14: l = {"UHF{400 - 520 MHz}", "MHF{220 - 225 MHz}", "VHF{136 - 174 MHz}"}; break;
    case 15: l = {"UHF{420 - 450 MHz}", "VHF{144 - 148 MHz}"}; break;
    case 16: l = {"UHF{430 - 440 MHz}", "VHF{144 - 147 MHz}"}; break;
    case 17: l = {"UHF{Rx(430 - 440 MHz) Tx(Off)}", "VHF{136 - 174 MHz}"}; break;
    case 18:
        l = {"UHF{ Rx(400 - 480 MHz) Tx(420 - 450 MHz)}", " MHF{ Rx(220 - 225 MHz) Tx(222 - 225 MHz)}",
             "VHF{Rx(136 - 174 MHz) Tx(144 - 148MHz)}"};
        break;
    default: return {};
    }
    return l.join(QStringLiteral("\r\n"));
}

namespace {
// Reads "<low> - <high> MHz" (blanks ignored). False when "-" or "MHz" is missing.
bool parseRange(const QString& t, double& low, double& high)
{
    const qsizetype d = t.indexOf(QLatin1Char('-'));
    if (d < 0) return false;
    const qsizetype m = t.indexOf(QLatin1String("MHz"), d);
    if (m < 0) return false;
    bool ok1 = false, ok2 = false;
    const double lo = t.left(d).trimmed().toDouble(&ok1);
    const double hi = t.mid(d + 1, m - d - 1).trimmed().toDouble(&ok2);
    if (!ok1 || !ok2) return false;
    low = lo;
    high = hi;
    return true;
}

// The tag includes the opening brace. The part runs to the next '}'. Example: mode 3's "UHF{" part
// is "Rx(400 - 480 MHz) Tx(430 - 440 MHz)".
bool bandPart(const QString& s, const QString& tag, QString& part)
{
    const qsizetype p = s.indexOf(tag);
    if (p < 0) return false;
    const qsizetype start = p + tag.size();
    const qsizetype end = s.indexOf(QLatin1Char('}'), start);
    if (end < 0) return false;
    part = s.mid(start, end - start);
    return true;
}
} // namespace

// Without "Rx(", the receive and transmit texts are both the whole part, so they get the same
// limits. With "Rx(" but no "Tx(", the transmit limits become 0 and 0. Mode 17's UHF part gives
// receive 430–440, and "Tx(Off)" has no dash, so transmit is 0 and 0.
bool GetBandFreRange(BandState& band, const QString& text, int b)
{
    QString rx = text, tx = text;
    const qsizetype r = text.indexOf(QLatin1String("Rx("));
    if (r >= 0) {
        const qsizetype re = text.indexOf(QLatin1Char(')'), r + 3);
        rx = text.mid(r + 3, re < 0 ? -1 : re - r - 3);
        const qsizetype t = text.indexOf(QLatin1String("Tx("));
        if (t >= 0) {
            const qsizetype te = text.indexOf(QLatin1Char(')'), t + 3);
            tx = text.mid(t + 3, te < 0 ? -1 : te - t - 3);
        } else {
            tx.clear();
        }
    }
    double lo = 0, hi = 0;
    if (!parseRange(rx, lo, hi)) return false;
    double tlo = 0, thi = 0;
    // Transmit text without a dash is accepted and leaves tlo and thi at 0. Only a transmit range
    // that has a dash but cannot be read fails.
    if (tx.contains(QLatin1Char('-')) && !parseRange(tx, tlo, thi)) return false;
    band.BandRxLow[b] = lo;
    band.BandRxHigh[b] = hi;
    band.BandTxLow[b] = tlo;
    band.BandTxHigh[b] = thi;
    return true;
}

// UHF and VHF must both parse. MHF is optional.
bool GetBandFreLimits(BandState& band)
{
    QString uhf, vhf, mhf;
    if (!bandPart(band.BandStr, QStringLiteral("UHF{"), uhf) || !bandPart(band.BandStr, QStringLiteral("VHF{"), vhf))
        return false;
    // Parsing happens on a copy, so a failure in a later band cannot leave earlier bands half
    // updated.
    BandState t = band;
    if (!GetBandFreRange(t, uhf, 0) || !GetBandFreRange(t, vhf, 1)) return false;
    if (bandPart(band.BandStr, QStringLiteral("MHF{"), mhf)) {
        if (!GetBandFreRange(t, mhf, 2)) return false;
    } else {
        // A mode without MHF zeroes its limits, so the MHF limits of a previous mode do not
        // remain.
        t.BandRxLow[2] = t.BandRxHigh[2] = t.BandTxLow[2] = t.BandTxHigh[2] = 0;
    }
    band.BandRxLow = t.BandRxLow;
    band.BandRxHigh = t.BandRxHigh;
    band.BandTxLow = t.BandTxLow;
    band.BandTxHigh = t.BandTxHigh;
    return true;
}

bool SetBandMode(BandState& band, int bandMode)
{
    const QString s = GetBandStr(bandMode);
    if (s.isEmpty()) return false;
    // The mode is tried on a copy; `band` changes only when the new string parses.
    BandState t = band;
    t.BandMode = bandMode;
    t.BandStr = s;
    if (!GetBandFreLimits(t)) return false;
    band = t;
    return true;
}

QString GetShowModel(const QString& model) { return RTrimNull(model); }

// The last two characters become decimals: "V100" gives "V1.00". Text shorter than two characters
// is returned as it is.
QString GetShowVersion(const QString& version)
{
    const QString v = RTrimNull(version);
    if (v.size() < 2) return v;
    return v.left(v.size() - 2) + QLatin1Char('.') + v.right(2);
}

// Index order is the stored tone value. ChoiceRows and CtcssChoiceTexts list these texts in this
// order.
const std::array<QString, 51>& CTCSSList()
{
    static const std::array<QString, 51> list = {
        "62.5",  "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
        "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
        "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9", "171.3", "173.8",
        "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5", "203.5", "206.5", "210.7",
        "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};
    return list;
}

} // namespace velmo
