#pragma once
// The serial port as the radio link sees it. The real implementation (platform/serial)
// uses QSerialPort; anything that moves bytes with these semantics can stand in.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace velmo {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens the device (for example /dev/ttyACM0) exclusively at 921600 baud, 8N1.
    // On failure returns false and sets *error to the reason the system gave.
    virtual bool open(const QString& device, QString* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards everything buffered in both directions.
    virtual void purge() = 0;
    // Writes all bytes; returns the count written (less on failure).
    virtual std::size_t write(const std::uint8_t* data, std::size_t n) = 0;
    // Waits at most timeoutMs for bytes and returns those that arrived, at most n;
    // 0 when none arrived within the time.
    virtual std::size_t read(std::uint8_t* dst, std::size_t n, int timeoutMs) = 0;
    // Not empty once the device hung up or failed (the radio unplugged): the reason the
    // system gave. Reads then return 0 at once, so waiting for a reply is pointless.
    virtual QString lostReason() const { return {}; }
};

} // namespace velmo
