#pragma once
// Puts a key filter (model/KeyFilters.h) on a line edit: typed and pasted text alike is
// filtered and cut, so the box never holds what its field cannot take.
#include "model/KeyFilters.h"

class QLineEdit;

namespace velmo::ui {

void SetBoxFilter(QLineEdit* box, CharClass k, int maxChars, int maxBytes = 0);

} // namespace velmo::ui
