#pragma once
// The rows of a DMR ID list split and stored on helper threads while the file is still
// being read.
//
// A list of 500,000 rows spends most of its time on cells; the rows are independent once
// each has its record. The reader hands rows over in rising record order; rows of whole
// chunks go to a helper together, so no two helpers write one chunk, and every slot ends
// as the in-order writer would leave it: blank, then its row's cells in order. A chunk
// whose rows store nothing (blank rows, say) keeps no storage, as with that writer.
#include "csv/CsvLine.h"
#include "csv/Staging.h"
#include "model/Records.h"
#include "model/SharedSlots.h"
#include "platform/TaskTeam.h"
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace velmo::csv {

// A cell a row's column refused, and where.
struct RefusedCell {
    long line = 0;
    int column = 0;   // 1-based position of the cell in its record
    QString text;     // the cell as read, at most 40 characters
};

// A row of more than MaxCsvCells cells: the rest was dropped.
struct OverflowNote {
    long line = 0;
    QString message;
};

struct IdRowsEnd {
    std::optional<RefusedCell> refused;
    std::vector<OverflowNote> overflows;   // none after a refused cell
};

class IdRowStore {
public:
    // `columns`: the column number of each cell position (0 or less: not stored). `set`
    // must have its contact texts cached (CacheContactTexts): helpers store with copies.
    IdRowStore(SharedSlots<ContactData>& list, const std::vector<int>& columns, const SetContext& set,
               std::size_t helpers);
    IdRowStore(const IdRowStore&) = delete;
    IdRowStore& operator=(const IdRowStore&) = delete;
    ~IdRowStore();

    // A row (not empty) for record `record` (1-based) as the reader gave it: its bytes,
    // when they are its text widened, or its text. False when the row cannot be taken:
    // its record is not above every record taken so far, or its chunk holds slots
    // already. The caller then close()s and stores it itself.
    bool add(std::size_t record, long line, QByteArrayView plain);
    bool add(std::size_t record, long line, QStringView text);
    // True once a helper refused a cell: the rows after it need not be read.
    bool refused() const { return firstRefused_.load(std::memory_order_relaxed) != NoBatch; }
    // Every row taken is stored. After a refusal the list holds what storing row by row up
    // to that cell leaves: the slots of the rows after it are untouched.
    IdRowsEnd close();

private:
    struct Batch;
    static constexpr std::size_t NoBatch = ~std::size_t(0);
    Batch* take(std::size_t record);
    void send();
    Batch& freeBatch();
    void harvest(const Batch& b);
    void store(Batch& b);

    SharedSlots<ContactData>& list_;
    const std::vector<int>& columns_;
    const SetContext set_;   // copied by each batch's helper
    std::size_t helpers_;
    std::size_t last_ = 0;   // the last record taken
    std::size_t sent_ = 0;   // batches handed out
    std::vector<std::pair<std::size_t, std::size_t>> claims_;   // (batch, chunk) of every chunk handed out
    std::vector<OverflowNote> overflows_;   // of the batches done and handed out again
    std::atomic<std::size_t> firstRefused_{NoBatch};
    std::deque<std::unique_ptr<Batch>> batches_;
    Batch* filling_ = nullptr;
    bool closed_ = false;
    TaskTeam team_;   // last: its helpers stop before the batches go
};

} // namespace velmo::csv
