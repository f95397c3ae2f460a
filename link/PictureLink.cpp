/*
 * Runs a picture transfer or a radio-information read as a single port session. The shared run
 * helper refuses while LinkRunner reports busy, opens the port, drives the CommTransfer to its end
 * and collects its result and messages. Picture reads copy from the memory image into the caller's
 * bytes only on success.
 */
#include "link/PictureLink.h"
#include "link/PictureTransfer.h"
#include "link/RadioInfo.h"

namespace velmo {

namespace {

LinkResult run(PicLinkSession& s, CommTransfer& t, const CommObject& obj)
{
    LinkResult r;
    // A busy runner returns a LinkResult with portOpened false and no port error.
    if (LinkRunner::busy()) return r;
    if (!LinkRunner::OpenCommPort(s.port, s.device, s.log, obj, &r.portError)) return r;
    r.portOpened = true;
    LinkRunner::Run(s.port, t, s.options);
    // finish runs before ok() and messages() are read, so the result reflects the completed
    // transfer.
    t.finish();
    r.ok = t.ok();
    r.messages = t.messages();
    return r;
}

} // namespace

LinkResult RunPictureTransfer(PicLinkSession& s, picture::PicKind kind, bool write, picture::PictureBytes& bytes)
{
    const CommObject obj;
    CommTransfer t(write ? CommKind::PicWrite : CommKind::PicRead, obj, s.ws, s.image, s.log, s.passWordText, s.hooks);
    t.setPicture(std::make_unique<picture::PicTransfer>(kind, write, bytes));
    LinkResult r = run(s, t, obj);
    // The picture is copied only from the image after a successful read, so a failed read leaves
    // the caller's bytes unchanged.
    if (r.ok && !write) picture::CopyPicFromCommData(s.image, kind, bytes);
    return r;
}

LinkResult ReadRadioInfo(PicLinkSession& s, int* replyBandMode)
{
    const CommObject obj;
    CommTransfer t(CommKind::Info, obj, s.ws, s.image, s.log, s.passWordText, s.hooks);
    LinkResult r = run(s, t, obj);
    if (r.ok) {
        GetLocalInfoFromCommData(s.image, s.ws.LocalInfo);
        if (replyBandMode) *replyBandMode = t.replyBandMode();
    }
    return r;
}

} // namespace velmo
