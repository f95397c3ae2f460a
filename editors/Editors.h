#pragma once
// Where the main window gets the record editor of a list.
#include "editors/RecordEditor.h"
#include <memory>

namespace velmo::editors {

// The editor of a list kind opened on the context's row, or nullptr while that list has
// no editor in this program yet.
std::unique_ptr<RecordEditor> CreateRecordEditor(const EditorContext& ctx, int listKind, QWidget* parent = nullptr);

} // namespace velmo::editors
