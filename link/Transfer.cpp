/*
 * Runs one programming conversation as a sequence of states. start sends PROGRAM, and each
 * recognised reply moves commStep on through the model query, the block passes (or the picture's
 * frames) and, for a write, the writing pass, then sends the end frame. A reply that does not come
 * is resent twice, and after that the user may restart from PROGRAM. The frame just sent stays in
 * sendBuf_ for resends, and received bytes collect in recv_ until the expected length arrives.
 * After the port closes, finish turns the outcome into messages, and for a read it decodes the
 * image into a copy that then replaces the current codeplug.
 */
#include "link/Transfer.h"
#include "link/ImageDrivers.h"
#include "link/PictureTransfer.h"
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "storage/stream/RdtStream.h"
#include <QStringList>
#include <new>

namespace velmo {

CommTransfer::CommTransfer(CommKind kind, CommObject obj, Workspace& ws, MemoryImage& image, CommLog* log,
                           QString& passWordText, TransferHooks hooks)
    : kind_(kind), obj_(obj), ws_(ws), image_(image), log_(log), passWordText_(passWordText), hooks_(std::move(hooks)),
      plan_(std::make_unique<BlockPlan>())
{
    // A read logs its preparation steps (the log was emptied when the port opened).
    const bool readLog = kind_ == CommKind::Read && log_ && log_->enabled();
    if (readLog) log_->Add_Log(QStringLiteral("初始化读取数据"));
    // The image is emptied so that nothing left from an earlier transfer is decoded or written.
    if (kind_ == CommKind::Read || kind_ == CommKind::Write) image_.clear();
    if (readLog) {
        log_->Add_Log(QStringLiteral("初始化读取数据完毕"));
        log_->Add_Log(QStringLiteral("初始化读取优化"));
    }
    plan_->init(kind_, obj_);
    if (readLog) log_->Add_Log(QStringLiteral("初始化读取优化完毕"));
}

CommTransfer::~CommTransfer() = default;

void CommTransfer::setPicture(std::unique_ptr<picture::PicTransfer> pic) { pic_ = std::move(pic); }

void CommTransfer::logStep(const char* utf8)
{
    if (log_ && log_->enabled()) log_->Add_Log(QString::fromUtf8(utf8));
}

// A new frame resets the retry count and the received bytes. The frame is kept in sendBuf_ because
// the returned Step points at it and resend sends it again.
CommTransfer::Step CommTransfer::send(Bytes frame, int replyLen, int delayMs)
{
    sendBuf_ = std::move(frame);
    replyLen_ = replyLen;
    retryCount_ = 0;
    recv_.clear();
    if (log_ && log_->enabled()) log_->LogFrame(sendBuf_.data(), sendBuf_.size(), false);
    return Step{Step::Send, &sendBuf_, delayMs};
}

// Keeps replyLen_ and sends without delay. The count grows so that missing gives up after two
// resends, three sends in all.
CommTransfer::Step CommTransfer::resend()
{
    ++retryCount_;
    recv_.clear();
    if (log_ && log_->enabled()) log_->LogFrame(sendBuf_.data(), sendBuf_.size(), false);
    return Step{Step::Send, &sendBuf_, 0};
}

CommTransfer::Step CommTransfer::start() { return sendProgramCmd(); }

CommTransfer::Step CommTransfer::sendProgramCmd()
{
    state_ = CommState::Program;
    logStep("发送联机指令");
    return send(ProgramFrame(), ProgramReplyLen);
}

template <class F>
CommTransfer::Step CommTransfer::guarded(F step)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        // A read decodes only at the end and a write adopts its set only with its first
        // block: the codeplug is as it was unless blocks went out (told as for any
        // write that stops part-way, so the refusal says nothing of the data then).
        // What the image holds is of no use any more.
        if (kind_ == CommKind::Read || kind_ == CommKind::Write) image_.clear();
        // Once the built set has been adopted, ws_.cur already holds it and is left alone. Before
        // that, the unfinished build is simply dropped.
        if (!writeSetAdopted_) {
            buildCtx_.reset();
            writeSet_.reset();
        }
        message(writeBegun_ ? rdt::TextOutOfMemoryUnfinished : rdt::TextOutOfMemory);
        return commEnd(false);
    }
}

CommTransfer::Step CommTransfer::onBytes(const std::uint8_t* data, std::size_t n)
{
    return guarded([&] { return takeBytes(data, n); });
}

CommTransfer::Step CommTransfer::takeBytes(const std::uint8_t* data, std::size_t n)
{
    // Bytes that arrive after the end are ignored, and an empty chunk just waits.
    if (finished_ || n == 0) return Step{finished_ ? Step::Finished : Step::Wait};
    // Earlier bytes are dropped when the buffer would reach 128. For example, 120 held plus 8 new
    // clears the buffer and keeps only the 8.
    if (recv_.size() + n >= RecvBufSize) recv_.clear();
    recv_.insert(recv_.end(), data, data + n);
    if (log_ && log_->enabled()) {
        // Only this copy is masked, and recv_ keeps the real bytes. Indexes 14 to 17 are data
        // bytes 8 to 11, because data starts at byte 6.
        Bytes shown = recv_;
        // The information line carries the programming password (data bytes 8-11): keep it
        // out of the log, also when the reply arrives in pieces and only part of it is here.
        if (shown.size() >= 5 && shown[0] == 0x57 && BlockReplyAddress(shown.data()) == InfoLineAddr)
            for (std::size_t i = 14; i < 18 && i < shown.size(); ++i) shown[i] = '*';
        log_->LogFrame(shown.data(), shown.size(), true);
    }
    // More bytes than expected also reach recognize, where the exact-length checks fail and the
    // reply counts as missing.
    if (static_cast<int>(recv_.size()) < replyLen_) return Step{Step::Wait};
    return recognize();
}

CommTransfer::Step CommTransfer::recognize()
{
    // The program acknowledgement is tried only while a 3-byte reply is expected, so other 3-byte
    // replies cannot pass as one.
    if (replyLen_ == ProgramReplyLen && IsProgramModeAck(recv_.data(), recv_.size())) {
        recv_.clear();
        return commStep();
    }
    const Bytes r = std::move(recv_);
    recv_.clear();
    // A lone 0x06 advances whatever state is waiting: a written block or the end frame.
    if (r.size() == 1 && r[0] == Ack) return commStep();
    if (auto m = ParseModelReply(r.data(), r.size())) {
        // The radio's texts are only compared: the codeplug's model string stays ours.
        const auto keys = CheckRadioModel(*m, kind_ == CommKind::Write, ws_.band.BandMode);
        if (!keys.empty()) {
            for (int k : keys) message(k);
            return commEnd(false);
        }
        // Kept for GetModel when finish decodes a read.
        replyBandMode_ = m->bandMode;
        return commStep();
    }
    if (pic_ && pic_->CheckPicBlockReply(r.data(), r.size())) {
        StoreBlockReply(image_, r.data(), r.size());
        return commStep();
    }
    // A negative position means no plan block is outstanding.
    if (plan_->pos() >= 0 && IsBlockReply(r.data(), r.size(), static_cast<std::uint32_t>(plan_->pos()))) {
        StoreBlockReply(image_, r.data(), r.size());
        // The line is stored first because checkPassword reads the password from the image.
        if (BlockReplyAddress(r.data()) == InfoLineAddr && !checkPassword()) return commEnd(false);
        return commStep();
    }
    return missing();
}

CommTransfer::Step CommTransfer::onTimeout()
{
    if (finished_) return Step{Step::Finished};
    // A partial reply is discarded, so the resend starts on an empty buffer.
    recv_.clear();
    return guarded([this] { return missing(); });
}

CommTransfer::Step CommTransfer::onSendFailed()
{
    // A frame the port refused ends the transfer at once, without retries.
    message(2002);
    return commEnd(false);
}

CommTransfer::Step CommTransfer::onPortLost(const QString& reason)
{
    if (finished_) return Step{Step::Finished};
    messages_.push_back({2002, reason});
    return commEnd(false);
}

CommTransfer::Step CommTransfer::missing()
{
    // A retry count of 0 or 1 sends again, and the third miss falls through to the state.
    if (retryCount_ < 2) return resend();
    switch (state_) {
    case CommState::Program:
    case CommState::Model:
    case CommState::Blocks:
    case CommState::Writing:
        if (hooks_.askRetry && hooks_.askRetry()) {
            // Retrying starts over from PROGRAM with a fresh plan, and the picture resumes its
            // current block.
            plan_->init(kind_, obj_);
            if (pic_) pic_->resumeCurrentBlock();
            return sendProgramCmd();
        }
        return commEnd(false);
    // An unanswered end frame after a good transfer still counts as success.
    case CommState::EndOk:
        return commEnd(true);
    default:
        // In practice the end frame after a failed image build, unanswered: 99017 alone
        // tells it (the radio may still be in program mode).
        message(99017);
        return commEnd(false);
    }
}

CommTransfer::Step CommTransfer::commStep()
{
    switch (state_) {
    case CommState::Program:
        state_ = CommState::Model;
        // The bar is reset only for block transfers.
        if (kind_ == CommKind::Read || kind_ == CommKind::Write) progress(0);
        return send(ModelQueryFrame(), ModelReplyLen);
    case CommState::Model:
        state_ = CommState::Blocks;
        return pic_ ? nextPicBlock() : requestNextBlock();
    case CommState::Blocks:
        return pic_ ? nextPicBlock() : requestNextBlock();
    case CommState::Writing:
        return writeNextBlock();
    // This state is reached when a failed build's end frame was acknowledged, so 99005 is reported
    // after the end.
    case CommState::EndFailed: {
        Step s = commEnd(false);
        message(99005);
        return s;
    }
    case CommState::EndOk:
        return commEnd(true);
    default:
        return commEnd(false);
    }
}

bool CommTransfer::nextPass()
{
    const int old = plan_->pass();
    if (!plan_->lowerPass()) return false;
    // Leaving pass 2 of a write builds the image from a copy of the codeplug. plan_ acts as the
    // marker, so the build marks the blocks it writes.
    if (kind_ == CommKind::Write && old == 2) {
        writeSet_ = std::make_unique<Codeplug>(ws_.cur);
        writeSetAdopted_ = false;
        buildCtx_ = std::make_unique<ImageContext>(ws_, *writeSet_, image_);
        buildCtx_->obj = obj_;
        buildCtx_->gpsAccessory = gpsAccessory_;
        buildCtx_->marker = plan_.get();
        buildCtx_->log = log_;
        buildCtx_->stepText = hooks_.stepText;
        buildCtx_->progress = hooks_.setProgress;
        SetCommDataByAll(*buildCtx_);
    } else if (old == 3) {
        plan_->MarkFixedReadRanges(kind_, obj_, image_);
    } else if (kind_ == CommKind::Read && old == 2) {
        plan_->MarkRecordBlocks(obj_, image_);
    }
    // Only passes that show progress restart the bar at 0.
    if (BlockPlan::IsProgressPass(kind_, plan_->pass())) {
        plan_->ResetPassProgress();
        progress(0);
    }
    return true;
}

CommTransfer::Step CommTransfer::requestNextBlock()
{
    // Empty passes are skipped in a loop rather than by recursion.
    for (;;) {
        if (plan_->advance()) {
            if (BlockPlan::IsProgressPass(kind_, plan_->pass()))
                if (auto p = plan_->StepProgress()) progress(*p);
            ++blocksSent_;
            return send(ReadBlockFrame(static_cast<std::uint32_t>(plan_->pos())), BlockReplyLen);
        }
        if (!nextPass()) return endTransfer(true);
        // In a write, pass 1 sends blocks. If the build failed, the end frame goes out as a
        // failure and nothing is written.
        if (kind_ == CommKind::Write && plan_->pass() == 1) {
            if (!buildCtx_ || !buildCtx_->SetCommDataOK) {
                buildFailed_ = true;
                return endTransfer(false);
            }
            state_ = CommState::Writing;
            return writeNextBlock();
        }
    }
}

CommTransfer::Step CommTransfer::writeNextBlock()
{
    if (plan_->advance()) {
        if (BlockPlan::IsProgressPass(kind_, plan_->pass()))
            if (auto p = plan_->StepProgress()) progress(*p);
        // From the first block on the radio holds what was built: so does the codeplug.
        if (writeSet_ && !writeSetAdopted_) {
            // After the swap, writeSet_ holds the previous codeplug.
            std::swap(ws_.cur, *writeSet_);
            writeSetAdopted_ = true;
        }
        writeBegun_ = true;
        ++blocksSent_;
        // The write frame is built from the image at the plan position, and the radio answers with
        // a single 0x06.
        return send(WriteBlockFrame(static_cast<std::uint32_t>(plan_->pos()), image_), AckReplyLen);
    }
    nextPass();
    return endTransfer(true);
}

CommTransfer::Step CommTransfer::nextPicBlock()
{
    int replyLen = 0;
    // The picture supplies each frame and its reply length, and nullopt means it has none left.
    std::optional<Bytes> f = pic_->nextFrame(&replyLen);
    if (!f) return endTransfer(true);
    if (auto p = pic_->progressStep()) progress(*p);
    ++blocksSent_;
    return send(std::move(*f), replyLen);
}

CommTransfer::Step CommTransfer::endTransfer(bool ok)
{
    state_ = ok ? CommState::EndOk : CommState::EndFailed;
    // The end frame waits 1 ms and expects a 0x06. state_ records the outcome for commStep and
    // missing.
    return send(EndFrame(), AckReplyLen, 1);
}

CommTransfer::Step CommTransfer::commEnd(bool ok)
{
    // Only sets the flags, and finish does the rest once the port is closed.
    finished_ = true;
    ok_ = ok;
    return Step{Step::Finished};
}

bool CommTransfer::checkPassword()
{
    auto radioPassword = [this] {
        QByteArray b;
        // Reads data bytes 8 to 11 of the information line, stopping at the first 0x00 or 0xFF.
        for (std::uint32_t a = InfoLineAddr + 8; a < InfoLineAddr + 12; ++a) {
            const std::uint8_t c = image_.get(a);
            if (c == 0x00 || c == 0xFF) break;
            b.append(static_cast<char>(c));
        }
        return RTrimNull(QString::fromLatin1(b));
    };
    const QString stored = radioPassword();
    // A radio without a password accepts any text.
    auto matches = [&] { return stored.isEmpty() || stored == passWordText_; };
    if (matches()) return true;
    if (!hooks_.askPassword) return false;
    const std::optional<QString> typed = hooks_.askPassword();
    if (!typed) return false;
    // The typed text is remembered even when it does not match, and the user is asked only once
    // per check.
    passWordText_ = RTrimNull(*typed);
    return matches();
}

QString TransferMessageText(const TransferMessage& m)
{
    // Key 0 means the text is used as it stands.
    if (!m.key) return m.text;
    return m.text.isEmpty() ? lang::other(m.key) : lang::other(m.key) + QLatin1Char('\n') + m.text;
}

void CommTransfer::finish()
{
    // finish runs only once, however often it is called.
    if (finishedDone_) return;
    finishedDone_ = true;
    if (!ok_) {
        // An end frame left unanswered says so itself (99017), without the failure text.
        const bool unanswered =
            std::any_of(messages_.begin(), messages_.end(), [](const TransferMessage& m) { return m.key == 99017; });
        // What the user must know beyond the failure: which values the radio cannot take
        // (nothing was sent), or that the radio now holds a mix of old and new data.
        QString detail;
        if (buildFailed_) {
            // 99005 added by commStep is dropped here because the detail already opens with it.
            std::erase_if(messages_, [](const TransferMessage& m) { return m.key == 99005; });
            detail = lang::other(99005);
            if (buildCtx_) {
                for (const EncodeRefusal& r : buildCtx_->refusals)
                    detail += QLatin1Char('\n') + EncodeRefusalLine(ws_.cur, obj_, r);
                // Errors are listed only when the build refused no values.
                if (buildCtx_->refusals.empty())
                    for (const QString& e : buildCtx_->errors) detail += QLatin1Char('\n') + e;
            }
        } else if (kind_ == CommKind::Write && writeBegun_) {
            detail = lang::other(99180);
        }
        // An unanswered end frame takes the default branch, which adds only the detail if there is
        // one.
        switch (unanswered ? CommKind::None : kind_) {
        case CommKind::Read:
        case CommKind::PicRead: message(2006); break;
        case CommKind::Write: messages_.push_back({2007, detail}); break;
        case CommKind::PicWrite: message(2007); break;
        case CommKind::Info: message(2008); break;
        default:
            if (!detail.isEmpty()) messages_.push_back({0, detail});
            break;
        }
        return;
    }
    if (kind_ == CommKind::Write) {
        if (log_ && log_->enabled()) {
            const QString e = log_->Save_Log();
            if (!e.isEmpty()) messages_.push_back({0, e});
        }
        if (buildCtx_)
            for (const QString& n : buildCtx_->notices) messages_.push_back({0, n});
        message(2005);
        return;
    }
    // Picture and information transfers end here without a message.
    if (kind_ != CommKind::Read) return;

    // Decode into a copy: a failure leaves the codeplug as it was.
    std::unique_ptr<Codeplug> set;
    // A copy of the band settings, which GetModel may change from the radio's band mode.
    BandState band = ws_.band;
    rdt::FitResult fit;
    try {
        set = std::make_unique<Codeplug>(ws_.cur);
        ImageContext ctx(ws_, *set, image_);
        ctx.obj = obj_;
        ctx.gpsAccessory = gpsAccessory_;
        ctx.log = log_;
        ctx.GetDefaultCHName = hooks_.defaultChannelName;
        // Decoding runs only when GetModel accepts the model and band.
        if (GetModel(ctx, band, replyBandMode_)) GetAllFromCommData(ctx);
        if (!ctx.GetCommDataOK) {
            ok_ = false;
            for (const QString& e : ctx.errors) messages_.push_back({0, e});
            message(2006);
            return;
        }
        // What the radio holds and the file cannot (a ring beyond the file's two bits, a
        // frequency beyond its range) is brought into range and listed, so the codeplug
        // saves and reopens as it is shown.
        fit = rdt::FitForFile(*set);
    } catch (const std::bad_alloc&) {
        ok_ = false;
        message(rdt::TextOutOfMemory);
        message(2006);
        return;
    }
    if (!fit.ok) {
        ok_ = false;
        messages_.push_back({0, QString::fromStdString(fit.error)});
        message(2006);
        return;
    }
    if (!fit.notes.empty()) {
        QStringList lines;
        for (const std::string& n : fit.notes) lines << QString::fromStdString(n);
        messages_.push_back({99170, lines.join(QLatin1Char('\n'))});
    }
    // The decoded set replaces the codeplug, and the old one is freed with set.
    std::swap(ws_.cur, *set);
    set.reset();
    ws_.band.BandMode = band.BandMode;
    ws_.band.BandStr = band.BandStr;
    GetBandFreLimits(ws_.band);
    // The read result counts as a new, unsaved file named new.rdt.
    ws_.NewFileFlag = true;
    ws_.CurFilePath = QStringLiteral("new.rdt");
    const bool snapshot = hooks_.takeSnapshot ? hooks_.takeSnapshot(ws_) : GetCurAllData(ws_);
    if (log_ && log_->enabled()) {
        const QString e = log_->Save_Log();
        if (!e.isEmpty()) messages_.push_back({0, e});
    }
    message(2004);
    if (!snapshot) message(99144);
}

} // namespace velmo
