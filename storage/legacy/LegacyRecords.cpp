/*
 * Checks the model and version strings of a .dcf head, each with trailing nulls trimmed, and
 * returns 0 when both match, else 1 or 2.
 */
#include "storage/legacy/LegacyRecords.h"

namespace velmo::legacy {

int IsDcfFileModel(const QByteArray& model, const QByteArray& version)
{
    if (RTrimNull(QString::fromLatin1(model)) != QLatin1String("KESTRIN")) return 1;
    const QString v = RTrimNull(QString::fromLatin1(version));
    if (v != QLatin1String("V100") && v != QLatin1String("V101") && v != QLatin1String("V102")) return 2;
    return 0;
}

} // namespace velmo::legacy
