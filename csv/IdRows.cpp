#include "csv/IdRows.h"
#include "csv/Catalogue.h"
#include "platform/Ascii.h"
#include <algorithm>

namespace velmo::csv {

namespace {
using Slots = SharedSlots<ContactData>;
constexpr std::size_t RowsPerBatch = 4096;   // then the batch ends with its chunk
}

// Rows of whole chunks, their text copied out of the reader's buffers.
struct IdRowStore::Batch {
    struct Row {
        std::size_t slot = 0;
        long line = 0;
        std::uint32_t at = 0, size = 0;
        bool plain = false;   // in `bytes`, else in `text`
    };
    std::size_t seq = 0;
    std::vector<Row> rows;
    std::vector<char> bytes;
    std::vector<char16_t> text;
    std::vector<std::pair<std::size_t, Slots::Unfilled>> chunks;
    // Written by the helper, read once it is done.
    std::vector<char> stored;   // per chunk: a row stored a cell in it
    std::vector<OverflowNote> overflows;
    std::optional<RefusedCell> refused;
    std::size_t refusedChunk = 0;
    std::atomic<bool> busy{false};

    void clear()
    {
        rows.clear();
        bytes.clear();
        text.clear();
        chunks.clear();   // on the list's thread: a chunk's old storage may go back to its pool
        stored.clear();
        overflows.clear();
        refused.reset();
    }
};

IdRowStore::IdRowStore(Slots& list, const std::vector<int>& columns, const SetContext& set, std::size_t helpers)
    : list_(list), columns_(columns), set_(set), helpers_(helpers), team_(helpers)
{
}

IdRowStore::~IdRowStore()
{
    if (closed_) return;
    try {
        close();
    } catch (...) {
        // the reader is leaving by an exception already
    }
}

IdRowStore::Batch* IdRowStore::take(std::size_t record)
{
    if (refused() || record <= last_ || record > list_.size()) return nullptr;
    const std::size_t slot = record - 1;
    const std::size_t k = Slots::chunkOf(slot);
    const bool newChunk = !filling_ || filling_->rows.empty() || Slots::chunkOf(filling_->rows.back().slot) != k;
    if (newChunk && list_.chunk(k)) return nullptr;
    if (newChunk && filling_ && filling_->rows.size() >= RowsPerBatch) send();
    Batch& b = filling_ ? *filling_ : freeBatch();
    last_ = record;
    return &b;
}

bool IdRowStore::add(std::size_t record, long line, QByteArrayView plain)
{
    Batch* b = take(record);
    if (!b) return false;
    b->rows.push_back({record - 1, line, std::uint32_t(b->bytes.size()), std::uint32_t(plain.size()), true});
    b->bytes.insert(b->bytes.end(), plain.begin(), plain.end());
    return true;
}

bool IdRowStore::add(std::size_t record, long line, QStringView text)
{
    Batch* b = take(record);
    if (!b) return false;
    b->rows.push_back({record - 1, line, std::uint32_t(b->text.size()), std::uint32_t(text.size()), false});
    b->text.insert(b->text.end(), text.utf16(), text.utf16() + text.size());
    return true;
}

// What a batch done leaves for the end: its notes, and its chunks without a cell back to
// blank, as the in-order writer never gives them storage.
void IdRowStore::harvest(const Batch& b)
{
    overflows_.insert(overflows_.end(), b.overflows.begin(), b.overflows.end());
    for (std::size_t c = 0; c < b.stored.size(); ++c)
        if (!b.stored[c]) list_.resetChunk(b.chunks[c].first);
}

IdRowStore::Batch& IdRowStore::freeBatch()
{
    // A few batches in flight keep the helpers busy; more would only hold memory. A batch
    // that refused a cell is kept for close().
    const std::size_t most = 2 * helpers_ + 2;
    auto idle = [&]() -> Batch* {
        for (auto& b : batches_)
            if (!b->busy.load(std::memory_order_acquire) && !b->refused) return b.get();
        return nullptr;
    };
    Batch* b = idle();
    if (!b && batches_.size() >= most) {
        team_.drainTo(most - 1);
        b = idle();
    }
    if (!b) b = batches_.emplace_back(std::make_unique<Batch>()).get();
    harvest(*b);
    b->clear();
    filling_ = b;
    return *b;
}

void IdRowStore::send()
{
    Batch& b = *filling_;
    filling_ = nullptr;
    if (b.rows.empty()) return;
    b.seq = sent_++;
    for (const Batch::Row& r : b.rows) {
        const std::size_t k = Slots::chunkOf(r.slot);
        if (b.chunks.empty() || b.chunks.back().first != k) {
            b.chunks.emplace_back(k, list_.ownUnfilled(k));
            claims_.emplace_back(b.seq, k);
        }
    }
    b.busy.store(true, std::memory_order_release);
    team_.run([this, &b] {
        store(b);
        b.busy.store(false, std::memory_order_release);
    });
}

void IdRowStore::store(Batch& b)
{
    b.stored.assign(b.chunks.size(), 0);
    if (firstRefused_.load(std::memory_order_relaxed) < b.seq) return;   // after a refusal: left for close()
    SetContext set = set_;
    CsvCells cells;
    std::vector<char16_t> widened;
    auto row = b.rows.begin();
    for (std::size_t c = 0; c < b.chunks.size(); ++c) {
        const auto& [k, u] = b.chunks[c];
        const std::size_t first = k * Slots::ChunkSize;
        std::size_t filled = 0;
        for (; row != b.rows.end() && Slots::chunkOf(row->slot) == k; ++row) {
            const char16_t* chars = nullptr;
            if (row->plain) {
                if (widened.size() < row->size) widened.resize(row->size);
                WidenAscii(b.bytes.data() + row->at, row->size, widened.data());
                chars = widened.data();
            } else {
                chars = b.text.data() + row->at;
            }
            const QStringView text(chars, qsizetype(row->size));
            SplitCsvCells(text, CSVDMRIDList, cells);
            if (cells.overflow) b.overflows.push_back({row->line, CsvOverflowMessage(text.left(80).toString())});
            if (cells.blank()) continue;
            const std::size_t n = std::min(cells.size(), columns_.size());
            const std::size_t j = row->slot - first;
            for (std::size_t i = 0; i < n; ++i) {
                if (columns_[i] <= 0) continue;
                if (filled <= j) {   // the row's first cell: its slot and those passed over get their blank value
                    list_.fill(u, k, filled, j + 1);
                    filled = j + 1;
                    b.stored[c] = 1;
                }
                if (SetContactCell(set, u.to[j], columns_[i], cells[i])) continue;
                b.refused = RefusedCell{row->line, int(i + 1), cells[i].left(40).toString()};
                b.refusedChunk = k;
                list_.fill(u, k, filled, Slots::ChunkSize);
                std::size_t seen = firstRefused_.load(std::memory_order_relaxed);
                while (b.seq < seen && !firstRefused_.compare_exchange_weak(seen, b.seq)) {
                }
                return;
            }
        }
        list_.fill(u, k, filled, Slots::ChunkSize);
    }
}

IdRowsEnd IdRowStore::close()
{
    IdRowsEnd end;
    if (closed_) return end;
    closed_ = true;
    if (filling_) {
        if (refused()) filling_ = nullptr;   // rows after a refusal
        else send();
    }
    team_.finish();
    for (const auto& b : batches_) harvest(*b);
    end.overflows = std::move(overflows_);
    const std::size_t at = firstRefused_.load();
    if (at == NoBatch) return end;
    const Batch& b = **std::find_if(batches_.begin(), batches_.end(), [&](const auto& x) { return x->seq == at && x->refused; });
    end.refused = *b.refused;
    // The chunks of the rows after the refused cell go back to blank, unwritten; so do
    // their notes.
    for (const auto& [seq, k] : claims_)
        if (seq > at || (seq == at && k > b.refusedChunk)) list_.resetChunk(k);
    std::erase_if(end.overflows, [&](const OverflowNote& o) { return o.line > end.refused->line; });
    return end;
}

} // namespace velmo::csv
