// Language texts for the core tests when no language module is linked: every key gets
// a distinct text, so tests can tell keys apart. Weak, so a real implementation wins.
#include "platform/Lang.h"

namespace velmo::lang {

__attribute__((weak)) QString GetLangStr(const QString& section, int key)
{
    return QStringLiteral("[%1:%2]").arg(section).arg(key);
}

} // namespace velmo::lang
