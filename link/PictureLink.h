#pragma once
// The picture transfers (kinds 7 and 8) and the radio-information read (kind 3) over a
// serial port: open, run the transfer to its end, close, hand back the result.
#include "link/LinkRunner.h"
#include "link/Picture.h"

namespace velmo {

struct PicLinkSession {
    SerialPort& port;
    QString device;
    Workspace& ws;
    MemoryImage& image;           // the memory image the read blocks land in
    QString& passWordText;        // programming password typed earlier in the run
    CommLog* log = nullptr;
    TransferHooks hooks;
    LinkRunOptions options;
};

struct LinkResult {
    bool portOpened = false;
    bool ok = false;
    QString portError;                       // the system's reason when the port did not open
    std::vector<TransferMessage> messages;   // texts the transfer chose, in order
};

// Reads (write false) the picture of a kind into bytes, or writes bytes to the radio.
// A failed read leaves bytes as they were.
LinkResult RunPictureTransfer(PicLinkSession& s, picture::PicKind kind, bool write, picture::PictureBytes& bytes);

// Reads the information block and, on success, decodes it into s.ws.LocalInfo. The band
// code the radio reported goes to *replyBandMode.
LinkResult ReadRadioInfo(PicLinkSession& s, int* replyBandMode = nullptr);

} // namespace velmo
