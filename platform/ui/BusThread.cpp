#include "platform/ui/BusThread.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <system_error>
#include <thread>

namespace velmo {

bool ConnectSessionBusEarly()
{
    // A thread of the default stack, as the bus's is, let go at once: the bus's then finds
    // its room. Connecting without that room would wait for ever right here.
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        return false;
    }
    QDBusConnection::sessionBus();
    return true;
}

} // namespace velmo
