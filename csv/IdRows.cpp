#include "csv/IdRows.h"
#include <algorithm>

namespace velmo::csv {

namespace {
using Slots = SharedSlots<ContactData>;
constexpr std::size_t RowsPerBatch = 4096;   // then the batch ends with its chunk
}

// Rows of whole chunks, their cells copied out of the reader's buffers.
struct IdRowStore::Batch {
    struct Cell {
        int column = 0;
        int position = 0;   // 1-based, for the message
        std::uint32_t at = 0, size = 0;
    };
    struct Row {
        std::size_t slot = 0;
        long line = 0;
        std::uint32_t firstCell = 0, endCell = 0;
    };
    std::size_t seq = 0;
    std::vector<Row> rows;
    std::vector<Cell> cells;
    std::vector<char16_t> text;
    std::vector<std::pair<std::size_t, Slots::Unfilled>> chunks;
    // Written by the helper, read once the team is drained.
    std::optional<RefusedCell> refused;
    std::size_t refusedChunk = 0;
    std::atomic<bool> busy{false};

    void clear()
    {
        rows.clear();
        cells.clear();
        text.clear();
        chunks.clear();   // on the list's thread: a chunk's old storage may go back to its pool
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

bool IdRowStore::add(std::size_t record, QStringView text, const CsvCells& cells, long line)
{
    if (refused() || record <= last_ || record > list_.size()) return false;
    const std::size_t slot = record - 1;
    const std::size_t k = Slots::chunkOf(slot);
    const bool newChunk = !filling_ || filling_->rows.empty() || Slots::chunkOf(filling_->rows.back().slot) != k;
    if (newChunk && list_.chunk(k)) return false;
    // A row without a stored column leaves its slot alone, as the row-by-row reader does.
    const std::size_t n = std::min(cells.size(), columns_.size());
    if (std::none_of(columns_.begin(), columns_.begin() + std::ptrdiff_t(n), [](int c) { return c > 0; })) return true;
    if (newChunk && filling_ && filling_->rows.size() >= RowsPerBatch) send();
    Batch& b = filling_ ? *filling_ : freeBatch();
    Batch::Row row{slot, line, std::uint32_t(b.cells.size()), 0};
    // The record in one piece; a cell that is not a slice of it (its quotes taken out) after it.
    const std::size_t base = b.text.size();
    b.text.insert(b.text.end(), text.utf16(), text.utf16() + text.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (columns_[i] <= 0) continue;
        const QStringView c = cells[i];
        std::size_t at = 0;
        const auto from = reinterpret_cast<std::uintptr_t>(text.utf16());
        const auto cellAt = reinterpret_cast<std::uintptr_t>(c.utf16());
        if (cellAt >= from && cellAt + std::uintptr_t(c.size()) * 2 <= from + std::uintptr_t(text.size()) * 2) {
            at = base + (cellAt - from) / 2;
        } else {
            at = b.text.size();
            b.text.insert(b.text.end(), c.utf16(), c.utf16() + c.size());
        }
        b.cells.push_back({columns_[i], int(i + 1), std::uint32_t(at), std::uint32_t(c.size())});
    }
    row.endCell = std::uint32_t(b.cells.size());
    b.rows.push_back(row);
    last_ = record;
    return true;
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
    if (firstRefused_.load(std::memory_order_relaxed) < b.seq) return;   // after a refusal: left for close()
    SetContext set = set_;
    auto row = b.rows.begin();
    for (const auto& [k, u] : b.chunks) {
        const std::size_t first = k * Slots::ChunkSize;
        std::size_t filled = 0;
        for (; row != b.rows.end() && Slots::chunkOf(row->slot) == k; ++row) {
            const std::size_t j = row->slot - first;
            list_.fill(u, k, filled, j + 1);
            filled = j + 1;
            ContactData& r = u.to[j];
            for (std::uint32_t c = row->firstCell; c < row->endCell; ++c) {
                const Batch::Cell& cell = b.cells[c];
                const QStringView text(b.text.data() + cell.at, qsizetype(cell.size));
                if (SetContactCell(set, r, cell.column, text)) continue;
                b.refused = RefusedCell{row->line, cell.position, text.left(40).toString()};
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

std::optional<RefusedCell> IdRowStore::close()
{
    if (closed_) return std::nullopt;
    closed_ = true;
    if (filling_) {
        if (refused()) filling_ = nullptr;   // rows after a refusal
        else send();
    }
    team_.finish();
    const std::size_t at = firstRefused_.load();
    if (at == NoBatch) return std::nullopt;
    const auto b = std::find_if(batches_.begin(), batches_.end(), [&](const auto& x) { return x->seq == at && x->refused; });
    RefusedCell refusal = *(*b)->refused;
    const std::size_t chunk = (*b)->refusedChunk;
    // The chunks of the rows after the refused cell go back to blank, unwritten.
    for (const auto& [seq, k] : claims_)
        if (seq > at || (seq == at && k > chunk)) list_.resetChunk(k);
    return refusal;
}

} // namespace velmo::csv
