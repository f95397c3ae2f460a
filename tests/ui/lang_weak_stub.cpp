// Stand-in language lookup for the window tests while the language service is not in
// the core yet. Weak: the real definitions win as soon as they are linked.
#include "platform/Lang.h"

namespace velmo::lang {
__attribute__((weak)) QString GetLangStr(const QString& section, int key)
{
    return section + QLatin1Char(':') + QString::number(key);
}
} // namespace velmo::lang
