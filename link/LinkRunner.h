#pragma once
// Runs a CommTransfer over a serial port: opens the port, writes each frame, collects the
// reply within the port time-outs, feeds the events to the transfer and closes the port.
// Runs on the calling (user-interface) thread and lets it process events between reads.
#include "platform/SerialPort.h"
#include "link/Transfer.h"
#include <functional>

namespace velmo {

// Reply time-outs: waiting for a reply of n bytes ends after constant + perByte x n ms
// without the reply completing.
struct LinkTimeouts {
    int perByteMs = 300;
    int constantMs = 300;
};

struct LinkRunOptions {
    LinkTimeouts timeouts;
    // Called between reads (at most every 10 ms while replies flow, every 20 ms while waiting).
    std::function<void()> yield;
};

class LinkRunner {
public:
    // OpenCommPort: false with the reason the system gave when the port cannot be opened.
    static bool OpenCommPort(SerialPort& port, const QString& device, CommLog* log, const CommObject& obj, QString* error);
    // Runs the transfer to its end on an open port and closes the port; the caller then
    // calls t.finish() (decoding a read, the closing messages).
    static void Run(SerialPort& port, CommTransfer& t, const LinkRunOptions& opt = {});
    // True while a transfer runs: a second one must not start.
    static bool busy();
};

} // namespace velmo
