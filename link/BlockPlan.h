#pragma once
// The block plan: for every 16-byte block of the radio image, the pass (3, 2 or 1) in
// which it travels, 0 when it does not. Reads go pass by pass: first the blocks that say
// where the records are, then the fixed areas, then exactly the slots in use.
#include "link/ImageCodec.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace velmo {

enum class CommKind : int { None = 0, Read = 1, Write = 2, Info = 3, PicRead = 7, PicWrite = 8 };

class BlockPlan final : public BlockMarker {
public:
    static constexpr std::uint32_t BlockCount = MemoryImage::Size / 16;   // 10,600,448

    BlockPlan() : map_(BlockCount, 0) {}

    // InitCommBlockMap: clears the plan, marks pass 3, pass := 3, position := -16.
    void init(CommKind kind, const CommObject& obj);
    int pass() const { return pass_; }
    std::int64_t pos() const { return pos_; }
    std::uint8_t entry(std::uint32_t block) const { return map_[block]; }

    // Entries address/16 .. (address+length-1)/16 := value; blocks outside the image are ignored.
    void MarkPlanRange(std::uint64_t address, std::uint64_t length, std::uint8_t value);
    void MarkFirstPassBlocks(CommKind kind, const CommObject& obj);
    void MarkFixedReadRanges(CommKind kind, const CommObject& obj, const MemoryImage& image);
    void MarkRecordBlocks(const CommObject& obj, const MemoryImage& image);

    // Address of the first block at or after `from` planned for the current pass; -16 when none.
    std::int64_t NextPlannedBlock(std::int64_t from) const;
    // Moves to the next planned block of the current pass; false when the pass is done.
    bool advance();
    // Lowers the pass and resets the position; false when no pass is left.
    bool lowerPass();
    std::uint32_t countPass(int pass) const;

    static bool IsProgressPass(CommKind kind, int pass)
    {
        return (pass == 1 && (kind == CommKind::Read || kind == CommKind::Write)) || (pass == 2 && kind == CommKind::Read);
    }
    // ResetPassProgress / StepProgress; StepProgress returns the new percentage when it changed.
    void ResetPassProgress();
    std::optional<int> StepProgress();

    // BlockMarker: encoders mark what they wrote for pass 1.
    bool wanted(int) const override { return true; }
    void markBlock(std::uint32_t block) override
    {
        if (block < BlockCount) map_[block] = 1;
    }

private:
    std::vector<std::uint8_t> map_;
    int pass_ = 3;
    std::int64_t pos_ = -16;
    std::uint32_t total_ = 0, done_ = 0;
    int percent_ = -1;
};

} // namespace velmo
