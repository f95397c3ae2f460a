#pragma once
// SerialPort over QSerialPort, and the list of the system's serial ports.
#include "platform/SerialPort.h"
#include <memory>

class QSerialPort;

namespace velmo {

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    bool open(const QString& device, QString* error) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    std::size_t write(const std::uint8_t* data, std::size_t n) override;
    std::size_t read(std::uint8_t* dst, std::size_t n, int timeoutMs) override;
    QString lostReason() const override { return lost_; }

private:
    std::unique_ptr<QSerialPort> port_;
    QString lost_;
};

// Device names (for example /dev/ttyACM0) of the system's serial ports in a stable order.
QStringList ListComPorts();
bool IsComPortListed(const QString& device);
// The first listed port, "" when there is none.
QString GetFirstComPort();

} // namespace velmo
