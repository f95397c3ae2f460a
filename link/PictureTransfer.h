#pragma once
// Block sequencing of a picture transfer: 2,560 blocks of 16 bytes from the picture's
// base address upward, one request per block, no block plan.
#include "link/Picture.h"
#include "link/Protocol.h"
#include <optional>

namespace velmo::picture {

class PicTransfer {
public:
    // A read fills the image at the picture's addresses; a write sends `bytes`.
    PicTransfer(PicKind kind, bool write, const PictureBytes& bytes = PictureBytes{});

    PicKind kind() const { return kind_; }
    bool isWrite() const { return write_; }
    std::uint32_t PicBaseAddr() const { return picture::PicBaseAddr(kind_); }
    int offset() const { return offset_; }

    void ResetPicTransfer() { offset_ = -16; }
    // After a retry the transfer resumes with the block whose answer failed.
    void resumeCurrentBlock()
    {
        if (offset_ >= 0) offset_ -= 16;
    }
    // ReadNextPicBlock / WriteNextPicBlock: the frame of the next block, or nothing when
    // every block has moved. replyLen receives the reply length of the frame.
    std::optional<Bytes> nextFrame(int* replyLen);
    bool IsPicBlockAddr(std::uint32_t address, int length) const;
    // The 24-byte answer to the current read request.
    bool CheckPicBlockReply(const std::uint8_t* reply, std::size_t n) const;
    // ShowPicTransferProgress: the percentage of the current block when it changed.
    std::optional<int> progressStep();

private:
    PicKind kind_;
    bool write_;
    PictureBytes bytes_;
    int offset_ = -16;
    int lastPercent_ = -1;
};

// CopyPicFromCommData: the picture of a kind from the memory image.
void CopyPicFromCommData(const MemoryImage& image, PicKind kind, PictureBytes& out);

} // namespace velmo::picture
