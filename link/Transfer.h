#pragma once
// One conversation with the radio as a state machine: it takes events (bytes arrived, the
// reply time-out passed) and returns what to do next (send a frame, wait, finished).
// It knows nothing of the port; LinkRunner moves the bytes.
#include "link/BlockPlan.h"
#include "link/CommLog.h"
#include "link/ImageCodec.h"
#include "link/Protocol.h"
#include <functional>
#include <memory>
#include <optional>

namespace velmo {
namespace picture { class PicTransfer; }

// Questions and notices the transfer hands to the window; all optional.
struct TransferHooks {
    std::function<void(int percent)> setProgress;
    std::function<void(int textKey)> stepText;        // 99020, 99021, 99104
    std::function<bool()> askRetry;                    // text 2003; true = Retry
    std::function<std::optional<QString>()> askPassword;   // nullopt = Cancel
    // Name for a used channel read without one (the first free default channel name).
    std::function<QString(const Codeplug&, int index)> defaultChannelName;
    // Takes the snapshot after a successful read; GetCurAllData when unset. False when
    // it could not be taken (the codeplug then counts as modified: text 99144).
    std::function<bool(Workspace&)> takeSnapshot;
};

// A message for the user: a language text (section OTHER) or, with key 0, a literal.
// A key with a text: the language text, and the text (the system's reason) below it.
struct TransferMessage {
    int key = 0;
    QString text;
};

QString TransferMessageText(const TransferMessage& m);

enum class CommState : int { Idle = 0, Program = 1, Model = 2, Blocks = 3, Writing = 4, EndFailed = 68, EndOk = 69 };

class CommTransfer {
public:
    struct Step {
        enum Type { Send, Wait, Finished } type = Wait;
        const Bytes* frame = nullptr;   // valid until the next event
        int delayMs = 0;                // pause before sending (the end frame)
    };

    // The password text lives with the caller so later transfers reuse it.
    CommTransfer(CommKind kind, CommObject obj, Workspace& ws, MemoryImage& image, CommLog* log, QString& passWordText,
                 TransferHooks hooks = {});
    ~CommTransfer();

    // Kinds PicRead and PicWrite move the picture's blocks instead of the block plan.
    void setPicture(std::unique_ptr<picture::PicTransfer> pic);
    // An APRS GPS accessory is fitted (byte 5 of Init.EXT is 1 or more): the settings
    // codecs then carry the APRS block's GPS fields.
    void setGpsAccessory(bool on) { gpsAccessory_ = on; }
    picture::PicTransfer* picture() const { return pic_.get(); }

    Step start();                                         // SendProgramCmd
    Step onBytes(const std::uint8_t* data, std::size_t n);
    Step onTimeout();                                     // nothing (more) arrived in time
    Step onSendFailed();                                  // the port refused the frame
    Step onPortLost(const QString& reason);               // the device hung up or failed

    // After the port was closed: decodes a read into the codeplug and sets the messages.
    void finish();

    bool finished() const { return finished_; }
    bool ok() const { return ok_; }
    const std::vector<TransferMessage>& messages() const { return messages_; }
    CommKind kind() const { return kind_; }
    CommState state() const { return state_; }
    int retryCount() const { return retryCount_; }
    int expectLen() const { return replyLen_; }
    std::size_t received() const { return recv_.size(); }
    const Bytes& lastFrame() const { return sendBuf_; }
    BlockPlan& plan() { return *plan_; }
    int replyBandMode() const { return replyBandMode_; }
    int blocksSent() const { return blocksSent_; }

private:
    Step send(Bytes frame, int replyLen, int delayMs = 0);
    Step resend();
    Step sendProgramCmd();
    Step commStep();
    Step requestNextBlock();
    Step writeNextBlock();
    Step nextPicBlock();
    Step endTransfer(bool ok);
    Step commEnd(bool ok);
    Step missing();
    Step takeBytes(const std::uint8_t* data, std::size_t n);
    Step recognize();
    // Runs a step of the transfer; without memory for it (an image page, a write's
    // copy of the codeplug) the transfer ends, failed, saying so.
    template <class F>
    Step guarded(F step);
    bool nextPass();
    bool checkPassword();
    void message(int key) { messages_.push_back({key, {}}); }
    void progress(int p) { if (hooks_.setProgress) hooks_.setProgress(p); }
    void logStep(const char* utf8);

    CommKind kind_;
    CommObject obj_;
    Workspace& ws_;
    MemoryImage& image_;
    CommLog* log_;
    QString& passWordText_;
    TransferHooks hooks_;
    std::unique_ptr<BlockPlan> plan_;
    std::unique_ptr<ImageContext> buildCtx_;
    // The set a write encodes: a copy of the current one, compacted for the radio. It
    // becomes the current set only when the first block goes out, so a write that sends
    // nothing leaves the codeplug untouched.
    std::unique_ptr<Codeplug> writeSet_;
    std::unique_ptr<picture::PicTransfer> pic_;

    CommState state_ = CommState::Idle;
    Bytes sendBuf_;
    int replyLen_ = 0;
    int retryCount_ = 0;
    Bytes recv_;
    int replyBandMode_ = 0;
    int blocksSent_ = 0;
    bool gpsAccessory_ = false;
    bool writeSetAdopted_ = false;
    bool writeBegun_ = false;   // a block was sent: the radio no longer holds what it held
    bool buildFailed_ = false;
    bool finished_ = false, ok_ = false, finishedDone_ = false;
    std::vector<TransferMessage> messages_;
};

} // namespace velmo
