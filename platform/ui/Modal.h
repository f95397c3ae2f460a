#pragma once
// Running a window modally in a way tests can take over.
#include <functional>

class QDialog;

namespace velmo {

using ModalFn = std::function<void(QDialog& window)>;

// Runs `window` modally, or hands it to `hook` when one is set (a test looks at it and
// closes it).
void execModal(QDialog& window, const ModalFn& hook);

} // namespace velmo
