/*
 * Steps a picture transfer through 16-byte blocks from the picture's base address. Each nextFrame
 * call advances the offset and builds either a write frame from the held bytes or a read request.
 * IsPicBlockAddr and CheckPicBlockReply validate an answer against the block just requested, and
 * progressStep reports the percentage only when it changes.
 */
#include "link/PictureTransfer.h"

namespace velmo::picture {

PicTransfer::PicTransfer(PicKind kind, bool write, const PictureBytes& bytes) : kind_(kind), write_(write), bytes_(bytes)
{
}

std::optional<Bytes> PicTransfer::nextFrame(int* replyLen)
{
    // The offset starts at -16, so the first call sends block 0. After the last block at 40,944,
    // the next call reaches 40,960 and returns nothing.
    offset_ += 16;
    if (offset_ >= ByteCount) return std::nullopt;
    const std::uint32_t a = PicBaseAddr() + static_cast<std::uint32_t>(offset_);
    if (write_) {
        if (replyLen) *replyLen = AckReplyLen;
        return WriteBlockFrame(a, bytes_.data() + offset_);
    }
    if (replyLen) *replyLen = BlockReplyLen;
    return ReadBlockFrame(a);
}

bool PicTransfer::IsPicBlockAddr(std::uint32_t address, int length) const
{
    // Before the first frame the offset is -16, so no reply matches.
    return offset_ >= 0 && address == PicBaseAddr() + static_cast<std::uint32_t>(offset_) && length == 16;
}

bool PicTransfer::CheckPicBlockReply(const std::uint8_t* r, std::size_t n) const
{
    // Only read replies are checked. A reply must be BlockReplyLen bytes, start with 0x57 and name
    // the current block's address with length 16 in byte 5. The checksum BlockChecksum computes
    // over (r, 1, 21) must equal byte 22, and byte 23 must be Ack.
    if (write_ || n != BlockReplyLen || r[0] != 0x57) return false;
    if (!IsPicBlockAddr(BlockReplyAddress(r), r[5])) return false;
    return BlockChecksum(r, 1, 21) == r[22] && r[23] == Ack;
}

std::optional<int> PicTransfer::progressStep()
{
    const int p = PicTransferPercent(offset_);
    if (p == lastPercent_) return std::nullopt;
    lastPercent_ = p;
    return p;
}

void CopyPicFromCommData(const MemoryImage& image, PicKind kind, PictureBytes& out)
{
    image.read(PicBaseAddr(kind), out.data(), out.size());
}

} // namespace velmo::picture
