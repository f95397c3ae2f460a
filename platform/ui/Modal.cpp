/*
 * Hands the dialog to a set hook, else runs exec.
 */
#include "platform/ui/Modal.h"
#include <QDialog>

namespace velmo {

void execModal(QDialog& window, const ModalFn& hook)
{
    if (hook) hook(window);
    else window.exec();
}

} // namespace velmo
