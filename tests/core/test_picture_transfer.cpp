/*
 * Tests for the picture block transfer. PicTransfer emits one frame per 16-byte block in address
 * order: read requests, or write frames that carry the picture bytes. It also checks block
 * replies, can resume its current block and reports each percent once. CommTransfer runs the
 * picture blocks after the program-mode and model-query exchanges, and on repeated timeouts it
 * asks whether to retry. Frames start with a command byte, the 4-byte big-endian address and the
 * length 0x10.
 */
#include "link/MemoryImage.h"
#include "link/PictureTransfer.h"
#include "link/Transfer.h"
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::picture;

TEST(PicTransferSequence, ReadRequestsEveryBlockOnceInOrder)
{
    // Standby2's base is 0x2B80000, encoded as 02 B8 00 00 in the first request. len receives the
    // reply length expected for that frame.
    PicTransfer t(PicKind::Standby2, false);
    int len = 0;
    auto first = t.nextFrame(&len);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Bytes{0x52, 0x02, 0xB8, 0x00, 0x00, 0x10}));
    EXPECT_EQ(len, BlockReplyLen);
    int blocks = 1;
    Bytes last = *first;
    // nextFrame returns an empty result once the last block has been issued.
    while (auto f = t.nextFrame(&len)) {
        last = *f;
        ++blocks;
    }
    EXPECT_EQ(blocks, BlockCount);
    // The last block is at base + 40944 (0x9FF0), which is 16 bytes before the end of the
    // 40960-byte picture.
    EXPECT_EQ(last, (Bytes{0x52, 0x02, 0xB8, 0x9F, 0xF0, 0x10}));
}

TEST(PicTransferSequence, WriteFramesCarryThePicture)
{
    PictureBytes p{};
    // Each byte is distinct (i*3), so misplaced data would show in the frame comparison.
    for (int i = 0; i < ByteCount; ++i) p[i] = static_cast<std::uint8_t>(i * 3);
    PicTransfer t(PicKind::Boot, true, p);
    int len = 0;
    auto f = t.nextFrame(&len);
    ASSERT_TRUE(f);
    // A 24-byte write frame: 6 header bytes for 0x2AC0000, 16 picture bytes, a checksum at index
    // 22 and 0x06 at the end.
    ASSERT_EQ(f->size(), 24u);
    EXPECT_EQ(Bytes(f->begin(), f->begin() + 6), (Bytes{0x57, 0x02, 0xAC, 0x00, 0x00, 0x10}));
    EXPECT_EQ(Bytes(f->begin() + 6, f->begin() + 22), Bytes(p.begin(), p.begin() + 16));
    EXPECT_EQ((*f)[22], BlockChecksum(f->data(), 1, 21));
    EXPECT_EQ((*f)[23], 0x06);
    EXPECT_EQ(len, AckReplyLen);
}

TEST(PicTransferSequence, ReplyCheck)
{
    PicTransfer t(PicKind::Standby1, false);
    t.nextFrame(nullptr);
    // Standby1's base is 0x2B00000, so the second call addresses 0x2B00010.
    t.nextFrame(nullptr);   // second block: 0x2B00010
    std::uint8_t data[16];
    for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(i + 1);
    // A good answer to a read uses the write-frame layout for the same address.
    Bytes good = WriteBlockFrame(0x2B00010, data);
    EXPECT_TRUE(t.CheckPicBlockReply(good.data(), good.size()));

    Bytes badSum = good;
    badSum[22] ^= 1;
    Bytes other = WriteBlockFrame(0x2B00000, data);
    Bytes longer = good;
    longer.push_back(0);
    Bytes badEnd = good;
    badEnd[23] = 0x15;
    // Each of these is rejected: a checksum with one bit flipped, another block's address, an
    // extra trailing byte, and 0x15 instead of 0x06 as the final byte.
    for (const Bytes* b : {&badSum, &other, &longer, &badEnd}) EXPECT_FALSE(t.CheckPicBlockReply(b->data(), b->size()));

    // A retry resumes with the block whose answer failed.
    t.resumeCurrentBlock();
    auto again = t.nextFrame(nullptr);
    EXPECT_EQ(*again, ReadBlockFrame(0x2B00010));
}

TEST(PicTransferSequence, ProgressStepsThroughEveryPercentOnce)
{
    PicTransfer t(PicKind::Boot, false);
    std::vector<int> shown;
    // There are 2560 blocks, but progressStep yields a value only when the percent changes: 101
    // values, 0..100 in order.
    while (t.nextFrame(nullptr))
        if (auto p = t.progressStep()) shown.push_back(*p);
    ASSERT_EQ(shown.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], i);

    MemoryImage img;
    // CopyPicFromCommData reads from the kind's base address, so offset 256 of Boot comes from
    // 0x2AC0000 + 256.
    img.set(0x2AC0000 + 256, 0xAB);
    PictureBytes out{};
    CopyPicFromCommData(img, PicKind::Boot, out);
    EXPECT_EQ(out[256], 0xAB);
}

// The transfer state machine with a picture: program mode, model query, then the
// picture's blocks; a failed answer three times and Retry resume with that block.
TEST(PicTransferSequence, StateMachineRunsThePictureBlocks)
{
    auto ws = Workspace::create();
    MemoryImage image;
    QString password;
    int retries = 0;
    TransferHooks hooks;
    // askRetry agrees only on the first call, so exactly one retry is allowed.
    hooks.askRetry = [&] { return ++retries == 1; };
    CommTransfer t(CommKind::PicRead, CommObject{}, *ws, image, nullptr, password, hooks);
    // The picture job must be set before start(), so that the model query is followed by block
    // requests.
    t.setPicture(std::make_unique<PicTransfer>(PicKind::Standby2, false));

    auto s = t.start();
    ASSERT_EQ(s.type, CommTransfer::Step::Send);
    EXPECT_EQ(*s.frame, ProgramFrame());
    const std::uint8_t ack[3] = {0x50, 0x47, 0x06};
    s = t.onBytes(ack, 3);
    EXPECT_EQ(*s.frame, ModelQueryFrame());
    std::uint8_t model[16] = {0x49, 'V', 'E', 'L', 'M', 'O', 0, 0, 0, 'V', '1', '0', '0', 0, 0, 0x06};
    s = t.onBytes(model, 16);
    ASSERT_EQ(s.type, CommTransfer::Step::Send);
    EXPECT_EQ(*s.frame, (Bytes{0x52, 0x02, 0xB8, 0x00, 0x00, 0x10}));

    std::uint8_t data[16];
    for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(0xA0 + i);
    // The reply for 0x2B80000 is stored in the image, and the next request advances by 16.
    Bytes reply = WriteBlockFrame(0x2B80000, data);
    s = t.onBytes(reply.data(), reply.size());
    EXPECT_EQ(*s.frame, ReadBlockFrame(0x2B80010));
    EXPECT_EQ(image.get(0x2B80000), 0xA0);

    // No answer three times: Retry starts with program mode and resumes at 0x2B80010.
    t.onTimeout();
    t.onTimeout();
    s = t.onTimeout();
    EXPECT_EQ(*s.frame, ProgramFrame());
    t.onBytes(ack, 3);
    s = t.onBytes(model, 16);
    EXPECT_EQ(*s.frame, ReadBlockFrame(0x2B80010));

    int blocks = 1;
    // Offsets 16..40944 supply the remaining 2559 replies. After the last one the end frame
    // follows, and a single 0x06 finishes the transfer.
    for (std::uint32_t off = 16; off < ByteCount; off += 16) {
        reply = WriteBlockFrame(0x2B80000 + off, data);
        s = t.onBytes(reply.data(), reply.size());
        ++blocks;
    }
    EXPECT_EQ(blocks, BlockCount);
    EXPECT_EQ(*s.frame, EndFrame());
    const std::uint8_t end = 0x06;
    s = t.onBytes(&end, 1);
    EXPECT_EQ(s.type, CommTransfer::Step::Finished);
    EXPECT_TRUE(t.ok());
}
