#include "link/LinkRunner.h"
#include "platform/Lang.h"
#include <QElapsedTimer>
#include <QThread>
#include <array>

namespace velmo {

namespace {
bool g_busy = false;
}

bool LinkRunner::busy() { return g_busy; }

bool LinkRunner::OpenCommPort(SerialPort& port, const QString& device, CommLog* log, const CommObject& obj, QString* error)
{
    const bool logOn = log && log->enabled();
    if (logOn) {
        log->ClearLog();
        log->Add_Log(QStringLiteral("数字联系人：%1").arg(obj.contacts));
        log->Add_Log(QStringLiteral("其他数据：%1").arg(obj.other));
        log->Add_Log(QStringLiteral("打开串口"));
    }
    QString why;
    const bool ok = !device.isEmpty() && port.open(device, &why);
    if (device.isEmpty()) why = lang::other(99163);
    if (logOn) log->Add_Log(QStringLiteral("打开串口完毕"));
    if (!ok) {
        if (error) *error = why;
        return false;
    }
    if (logOn) {
        log->Add_Log(QStringLiteral("设置串口"));
        log->Add_Log(QStringLiteral("设置串口完毕"));
    }
    return true;
}

void LinkRunner::Run(SerialPort& port, CommTransfer& t, const LinkRunOptions& opt)
{
    // The port is closed however the run ends (the transfer's own failures end it in
    // order; anything else goes on to the caller).
    struct BusyGuard {
        SerialPort& port;
        explicit BusyGuard(SerialPort& p) : port(p) { g_busy = true; }
        ~BusyGuard()
        {
            if (port.isOpen()) port.close();
            g_busy = false;
        }
    } guard(port);

    QElapsedTimer clock;
    clock.start();
    qint64 lastYield = 0;
    auto maybeYield = [&](qint64 every) {
        if (opt.yield && clock.elapsed() - lastYield >= every) {
            lastYield = clock.elapsed();
            opt.yield();
        }
    };
    auto deadlineFor = [&](int bytes) { return clock.elapsed() + opt.timeouts.constantMs + qint64(opt.timeouts.perByteMs) * bytes; };

    std::array<std::uint8_t, RecvBufSize> buf{};
    CommTransfer::Step step = t.start();
    qint64 deadline = 0;
    while (step.type != CommTransfer::Step::Finished) {
        if (step.type == CommTransfer::Step::Send) {
            if (step.delayMs > 0) QThread::msleep(static_cast<unsigned long>(step.delayMs));
            // Whatever is still buffered (a late reply, a byte more than the last reply
            // had) must not be taken for the start of this frame's reply.
            port.purge();
            const Bytes& f = *step.frame;
            if (port.write(f.data(), f.size()) != f.size()) {
                const QString lost = port.lostReason();
                step = lost.isEmpty() ? t.onSendFailed() : t.onPortLost(lost);
                continue;
            }
            deadline = deadlineFor(t.expectLen());
            step.type = CommTransfer::Step::Wait;
        }
        const int remaining = std::max(1, t.expectLen() - static_cast<int>(t.received()));
        const qint64 left = deadline - clock.elapsed();
        const std::size_t n = left > 0 ? port.read(buf.data(), std::min<std::size_t>(remaining, buf.size()),
                                                   static_cast<int>(std::min<qint64>(left, 20)))
                                       : 0;
        if (n > 0) {
            step = t.onBytes(buf.data(), n);
            // The rest of a reply gets the whole reply's time again, as a fresh read would.
            if (step.type == CommTransfer::Step::Wait) deadline = deadlineFor(t.expectLen());
            maybeYield(10);
        } else if (const QString lost = port.lostReason(); !lost.isEmpty()) {
            step = t.onPortLost(lost);
        } else if (clock.elapsed() >= deadline) {
            step = t.onTimeout();
        } else {
            maybeYield(0);
        }
    }
}

} // namespace velmo
