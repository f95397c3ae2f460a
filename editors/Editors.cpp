#include "editors/Editors.h"
#include "editors/ChannelEditor.h"

namespace velmo::editors {

std::unique_ptr<RecordEditor> CreateRecordEditor(const EditorContext& ctx, int listKind, QWidget* parent)
{
    switch (listKind) {
    case ListChannel: return std::make_unique<FrmXCH>(ctx, parent);
    default: return nullptr;
    }
}

} // namespace velmo::editors
