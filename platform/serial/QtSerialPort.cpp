#include "platform/serial/QtSerialPort.h"
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace velmo {

QtSerialPort::QtSerialPort() = default;
QtSerialPort::~QtSerialPort() { close(); }

bool QtSerialPort::open(const QString& device, QString* error)
{
    close();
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

void QtSerialPort::purge()
{
    if (!isOpen()) return;
    port_->clear(QSerialPort::AllDirections);
    // clear() flushes the driver; bytes QSerialPort already pulled in are dropped here.
    if (port_->bytesAvailable() > 0) port_->readAll();
}

std::size_t QtSerialPort::write(const std::uint8_t* data, std::size_t n)
{
    if (!isOpen() || n == 0) return 0;
    const qint64 w = port_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n));
    if (w <= 0) return 0;
    // Push the bytes to the driver now; the reply cannot come before they leave.
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(300)) break;
    return static_cast<std::size_t>(w);
}

std::size_t QtSerialPort::read(std::uint8_t* dst, std::size_t n, int timeoutMs)
{
    if (!isOpen() || n == 0) return 0;
    if (port_->bytesAvailable() == 0) {
        if (timeoutMs <= 0 || !port_->waitForReadyRead(timeoutMs)) return 0;
    }
    const qint64 r = port_->read(reinterpret_cast<char*>(dst), static_cast<qint64>(n));
    return r > 0 ? static_cast<std::size_t>(r) : 0;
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
