#include "platform/serial/QtSerialPort.h"
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace velmo {

QtSerialPort::QtSerialPort() = default;
QtSerialPort::~QtSerialPort() { close(); }

bool QtSerialPort::open(const QString& device, QString* error)
{
    close();
    lost_.clear();
    port_ = std::make_unique<QSerialPort>();
    // A bare name such as ttyACM0 is looked up in /dev by QSerialPort; a path is used as is.
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite)) {
        if (error) *error = port_->errorString();
        port_.reset();
        return false;
    }
    const bool ok = port_->setBaudRate(921600) && port_->setDataBits(QSerialPort::Data8) &&
                    port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop);
    if (!ok) {
        if (error) *error = port_->errorString();
        close();
        return false;
    }
    return true;
}

void QtSerialPort::close()
{
    if (port_) {
        if (port_->isOpen()) port_->close();
        port_.reset();
    }
}

bool QtSerialPort::isOpen() const { return port_ && port_->isOpen(); }

// QSerialPort opens, configures and locks the port; the frames themselves go through its
// native descriptor, which saves a buffer copy and two system calls per frame. Bytes that
// QSerialPort itself pulled in (when the event loop ran between reads) are taken first.
void QtSerialPort::purge()
{
    if (!isOpen()) return;
    ::tcflush(static_cast<int>(port_->handle()), TCIOFLUSH);
    if (port_->bytesAvailable() > 0) port_->readAll();
}

std::size_t QtSerialPort::write(const std::uint8_t* data, std::size_t n)
{
    if (!isOpen() || n == 0) return 0;
    const int fd = static_cast<int>(port_->handle());
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) {
            lost_ = QStringLiteral("%1: %2").arg(port_->portName(), QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 300) <= 0) break;
    }
    return done;
}

std::size_t QtSerialPort::read(std::uint8_t* dst, std::size_t n, int timeoutMs)
{
    if (!isOpen() || n == 0) return 0;
    if (port_->bytesAvailable() > 0) {
        const qint64 r = port_->read(reinterpret_cast<char*>(dst), static_cast<qint64>(n));
        return r > 0 ? static_cast<std::size_t>(r) : 0;
    }
    const int fd = static_cast<int>(port_->handle());
    // Wait first: right after a frame went out, the reply is not there yet.
    pollfd p{fd, POLLIN, 0};
    int rc;
    do rc = ::poll(&p, 1, std::max(0, timeoutMs));
    while (rc < 0 && errno == EINTR);
    if (rc <= 0) return 0;
    ssize_t r;
    do r = ::read(fd, dst, n);
    while (r < 0 && errno == EINTR);
    if (r > 0) return static_cast<std::size_t>(r);
    // Poll said ready, yet nothing came: the device hung up (end of file) or failed.
    if (r == 0 || errno != EAGAIN) {
        const QString why = r == 0 ? QStringLiteral("the device hung up") : QString::fromLocal8Bit(std::strerror(errno));
        lost_ = QStringLiteral("%1: %2").arg(port_->portName(), why);
    }
    return 0;
}

QStringList ListComPorts()
{
    QStringList out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) out << info.systemLocation();
    std::sort(out.begin(), out.end());
    return out;
}

bool IsComPortListed(const QString& device) { return ListComPorts().contains(device); }

QString GetFirstComPort()
{
    const QStringList l = ListComPorts();
    return l.isEmpty() ? QString() : l.first();
}

} // namespace velmo
