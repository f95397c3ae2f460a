#include "storage/legacy/DcfImport.h"

namespace velmo::legacy {

rdt::FileResult OpenDcfFile(Workspace&, const QByteArray&, bool)
{
    rdt::FileResult r;
    r.messageKey = rdt::TextFileError;
    r.detail = QStringLiteral(".dcf files cannot be opened yet");
    return r;
}

} // namespace velmo::legacy
