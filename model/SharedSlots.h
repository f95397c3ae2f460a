#pragma once
// A list of fixed size kept in chunks that copies share until one of them writes.
//
// The contact database holds 500,000 slots; the current set and the snapshot are two
// copies of it, mostly equal and mostly free. Here a copy shares every chunk, a write
// gives the writer its own copy of that one chunk, and a chunk nobody has written yet
// costs no memory: its slots read as the list's blank value. Two lists whose chunk is
// the same object hold equal slots there, which lets a comparison skip it.
//
// A const read returns the slot by value: the blank of a chunk without storage may
// depend on the index (the contact database numbers its free entries), so there is no
// slot to refer to, and reading must not make one (showing every page of a new list
// would take 100 MB). A reader that wants the slot in place asks for stored(i), which
// is nullptr for a blank one. Const reads change nothing, so other threads may read a
// list nobody writes.
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmo {

// For tests: the number of slab allocations that still succeed before every further one
// fails as a refusal of the system would (no memory); negative: none fails.
inline std::atomic<long> SlabAllocationsBeforeFailure{-1};
// For tests: the chunk allocations (new or reused storage) that still succeed before every
// further one fails the same way; negative: none fails. A write may find spare chunks and
// need no slab, so this reaches every write that needs storage.
inline std::atomic<long> ChunkAllocationsBeforeFailure{-1};
// For tests: the slabs (for records too large for one, the chunks) held from the system now.
inline std::atomic<long> LiveSlabs{0};

// For tests: counts down `left` and throws std::bad_alloc where it reaches 0.
inline void CountTowardsFailure(std::atomic<long>& left)
{
    for (long n = left.load(); n >= 0;) {
        if (n == 0) throw std::bad_alloc();
        if (left.compare_exchange_weak(n, n - 1)) break;
    }
}

// A random-access iterator by index over anything with operator[](std::size_t), held
// by pointer (a list) or by value (a view).
template <class Owner, class Ref>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = std::remove_cvref_t<Ref>;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using pointer = std::remove_reference_t<Ref>*;

    IndexIterator() = default;
    IndexIterator(Owner o, std::size_t i) : o_(o), i_(i) {}

    Ref operator*() const { return get(i_); }
    pointer operator->() const
        requires std::is_reference_v<Ref>
    {
        return &get(i_);
    }
    Ref operator[](difference_type d) const { return get(i_ + static_cast<std::size_t>(d)); }
    IndexIterator& operator++() { ++i_; return *this; }
    IndexIterator operator++(int) { auto t = *this; ++i_; return t; }
    IndexIterator& operator--() { --i_; return *this; }
    IndexIterator operator--(int) { auto t = *this; --i_; return t; }
    IndexIterator& operator+=(difference_type d) { i_ += static_cast<std::size_t>(d); return *this; }
    IndexIterator& operator-=(difference_type d) { i_ -= static_cast<std::size_t>(d); return *this; }
    friend IndexIterator operator+(IndexIterator a, difference_type d) { return a += d; }
    friend IndexIterator operator+(difference_type d, IndexIterator a) { return a += d; }
    friend IndexIterator operator-(IndexIterator a, difference_type d) { return a -= d; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.i_ <=> b.i_; }
    std::size_t index() const { return i_; }

private:
    Ref get(std::size_t i) const
    {
        if constexpr (std::is_pointer_v<Owner>) return (*o_)[i];
        else return o_[i];
    }
    Owner o_{};
    std::size_t i_ = 0;
};

template <class T>
class SharedSlots {
public:
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t ChunkSize = 1024;
    // The value of slot `index` when nothing has been written to it since the last reset;
    // nullptr stands for T{}.
    using Blank = void (*)(T& slot, std::size_t index);

    explicit SharedSlots(std::size_t n) : n_(n), chunks_((n + ChunkSize - 1) / ChunkSize) {}

    static constexpr std::size_t chunkOf(std::size_t i) { return i / ChunkSize; }
    std::size_t size() const { return n_; }
    std::size_t chunkCount() const { return chunks_.size(); }

    // Slot i; one of a chunk without storage is its blank value, made on the spot.
    T operator[](std::size_t i) const
    {
        if (const T* p = stored(i)) return *p;
        T t{};
        if (blank_) blank_(t, i);
        return t;
    }
    // The write access: the slot's chunk gets storage of its own.
    T& operator[](std::size_t i) { return own(chunkOf(i))[i % ChunkSize]; }
    T at(std::size_t i) const { check(i); return (*this)[i]; }
    T& at(std::size_t i) { check(i); return (*this)[i]; }
    // Slot i where it is stored, until the list is next written; nullptr when its chunk
    // has no storage (the slot is blank). For readers of used entries only.
    const T* stored(std::size_t i) const
    {
        const T* c = chunks_[chunkOf(i)].get();
        return c ? c + i % ChunkSize : nullptr;
    }

    // Every slot back to its blank value; no memory is touched.
    void resetAll(Blank blank)
    {
        blank_ = blank;
        for (auto& c : chunks_) c.reset();
    }
    Blank blank() const { return blank_; }

    // The storage of chunk k when it has any (nullptr: every slot in it is blank).
    const T* chunk(std::size_t k) const { return chunks_[k].get(); }
    // The chunks that have storage.
    std::size_t storedChunks() const
    {
        return static_cast<std::size_t>(std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c != nullptr; }));
    }
    // True when chunk k is the same storage in both lists (equal slots without looking).
    bool sharesChunk(const SharedSlots& o, std::size_t k) const
    {
        return chunks_[k] == o.chunks_[k] && (chunks_[k] || blank_ == o.blank_);
    }

    // Calls f(index, slot) for the slots of every chunk that has storage, in order; the
    // others are blank. For readers that look only at used entries (a blank is free).
    template <class F>
    void forEachWritten(F&& f) const
    {
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            const T* c = chunks_[k].get();
            if (!c) continue;
            const std::size_t first = k * ChunkSize;
            const std::size_t n = std::min(ChunkSize, n_ - first);
            for (std::size_t j = 0; j < n; ++j) f(first + j, c[j]);
        }
    }

    // Calls f(slot) on every slot of a chunk with storage for which pred(slot) holds;
    // only those chunks get a copy of their own. pred must be false for a blank slot.
    template <class Pred, class F>
    void updateWritten(Pred&& pred, F&& f)
    {
        for (std::size_t k = 0; k < chunks_.size(); ++k) {
            if (!chunks_[k]) continue;
            const std::size_t first = k * ChunkSize;
            const std::size_t n = std::min(ChunkSize, n_ - first);
            for (std::size_t j = 0; j < n; ++j)
                if (pred(std::as_const(chunks_[k][j]))) f(own(k)[j]);
        }
    }

    // A writer of slots in rising order, as a reader of a list stored in order gives them:
    // a chunk without storage is made without its blank fill, and the slots passed over
    // get their blank value when the writer moves past them (or closes). A chunk passed
    // over whole stays without storage. A slot below the last one written may be written
    // again. While the writer is open, nothing else may touch the list.
    class InOrder {
    public:
        explicit InOrder(SharedSlots& s) : s_(s) {}
        InOrder(const InOrder&) = delete;
        InOrder& operator=(const InOrder&) = delete;
        ~InOrder() { close(); }
        T& operator[](std::size_t i)
        {
            const std::size_t k = chunkOf(i);
            if (!base_ || k != k_) open(k);
            const std::size_t j = i % ChunkSize;
            if (j >= next_) {
                s_.blankRange(base_, k, next_, j);
                next_ = j + 1;
            }
            return base_[j];
        }
        void close()
        {
            if (base_) s_.blankRange(base_, k_, next_, ChunkSize);
            base_ = nullptr;
        }
        // True when slot i holds nothing yet: the next write is its first.
        bool unwritten(std::size_t i) const
        {
            const std::size_t k = chunkOf(i);
            if (base_ && k == k_) return i % ChunkSize >= next_;
            return !s_.chunks_[k];
        }
        // Slot i, just handed out unwritten, back to its blank value.
        void unwrite(std::size_t i) { s_.blankRange(base_, k_, i % ChunkSize, i % ChunkSize + 1); }

    private:
        void open(std::size_t k)
        {
            close();
            k_ = k;
            Chunk& c = s_.chunks_[k];
            if (c) {
                base_ = s_.own(k);
                next_ = ChunkSize;   // every slot holds its value already
            } else {
                c = s_.allocate();
                base_ = c.get();
                next_ = 0;
            }
        }
        SharedSlots& s_;
        T* base_ = nullptr;
        std::size_t k_ = 0;
        std::size_t next_ = ChunkSize;
    };

    // Chunk k given storage of its own that is filled later, by fill(), perhaps on
    // another thread: for a writer that fills many chunks side by side. `from` keeps
    // what the chunk held until the writer drops it, on the thread that owns the list
    // (dropping may hand storage back to the list's pool).
    struct Unfilled {
        T* to = nullptr;
        std::shared_ptr<T[]> from;   // storage to copy, shared with another list
        bool blank = false;          // the chunk had no storage: its slots take their blank value
    };
    Unfilled ownUnfilled(std::size_t k)
    {
        Chunk& c = chunks_[k];
        Unfilled u;
        if (!c) {
            c = allocate();
            u.blank = true;
        } else if (c.use_count() > 1) {
            Chunk fresh = allocate();   // first: a failure leaves the list as it was
            u.from = std::exchange(c, std::move(fresh));
        }
        u.to = c.get();
        return u;
    }
    // The slots ownUnfilled(k) left unfilled, as own(k) would have filled them. Touches
    // only chunk k's new storage: chunks of one list may be filled on several threads.
    void fill(const Unfilled& u, std::size_t k) const { fill(u, k, 0, ChunkSize); }
    // The same for slots from..to-1 of the chunk (positions within it), for a writer that
    // fills the others itself.
    void fill(const Unfilled& u, std::size_t k, std::size_t from, std::size_t to) const
    {
        if (u.blank) blankRange(u.to, k, from, to);
        else if (u.from) std::copy(u.from.get() + from, u.from.get() + to, u.to + from);
    }
    // Chunk k back to its blank value, its storage let go (a writer that claimed it and
    // then stopped).
    void resetChunk(std::size_t k) { chunks_[k].reset(); }
    // Chunk k given storage of its own now, its slots unchanged: a writer that must be all
    // or nothing takes every chunk it will write first, so that running out of memory
    // leaves the list as it was and the writes after need none.
    void ownChunk(std::size_t k) { own(k); }

    using iterator = IndexIterator<SharedSlots*, T&>;
    using const_iterator = IndexIterator<const SharedSlots*, T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, n_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, n_}; }

private:
    using Chunk = std::shared_ptr<T[]>;

    void check(std::size_t i) const
    {
        if (i >= n_) throw std::out_of_range("slot index");
    }
    // Storage of a chunk, its slots not yet written: every user writes each slot before
    // any read (a blank fill, a copy, or the in-order writer), so a constructor pass over
    // 1,024 records would be wasted. Records are trivially copyable, so the storage holds them.
    //
    // Chunks are cut from 2 MB slabs the kernel may back with huge pages: the first touch
    // of 100 MB in small pages costs some 25,000 page faults, several times the work of
    // filling it. A slab goes back to the system when its last chunk does. Its head (a
    // count of the chunks in use) sits in a page of its own below it, so that the thread
    // that cuts chunks does not touch them: the first to write a chunk (a helper, say)
    // pays for the memory the kernel clears.
    static constexpr std::size_t SlabBytes = std::size_t(2) << 20;
    static constexpr std::size_t ChunkBytes = sizeof(T) * ChunkSize;
    struct SlabHead {
        std::atomic<std::size_t> live{0};   // chunks handed out, plus one while it is being cut
        std::size_t pooled = 0;             // of those, the ones in its pool's spare list
    };
    static constexpr std::size_t PerSlab = SlabBytes / ChunkBytes;
    static_assert(ChunkBytes % alignof(T) == 0);

    static std::size_t headBytes()
    {
        static const std::size_t page = [] {
            const long p = ::sysconf(_SC_PAGESIZE);
            return p > 0 ? std::size_t(p) : std::size_t(4096);
        }();
        return page;
    }
    static SlabHead* slabOf(T* p)
    {
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(SlabBytes - 1);
        return reinterpret_cast<SlabHead*>(base - headBytes());
    }
    static T* chunkAt(SlabHead* h, std::size_t i)
    {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(h) + headBytes() + i * ChunkBytes);
    }
    static SlabHead* newSlab()
    {
        // Twice the size and the head's page, then the head and the aligned slab kept.
        const std::size_t head = headBytes();
        const std::size_t size = 2 * SlabBytes + head;
        CountTowardsFailure(SlabAllocationsBeforeFailure);
        void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        LiveSlabs.fetch_add(1, std::memory_order_relaxed);
        const auto at = reinterpret_cast<std::uintptr_t>(m);
        const std::uintptr_t base = (at + head + SlabBytes - 1) & ~std::uintptr_t(SlabBytes - 1);
        const std::uintptr_t keep = base - head, end = base + SlabBytes;
        if (keep > at) ::munmap(m, keep - at);
        if (end < at + size) ::munmap(reinterpret_cast<void*>(end), at + size - end);
#ifdef MADV_HUGEPAGE
        ::madvise(reinterpret_cast<void*>(base), SlabBytes, MADV_HUGEPAGE);   // a hint; small pages otherwise
#endif
        return new (reinterpret_cast<void*>(keep)) SlabHead{};
    }
    static void release(SlabHead* h)
    {
        if (h->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            h->~SlabHead();
            ::munmap(static_cast<void*>(h), headBytes() + SlabBytes);
            LiveSlabs.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    static void freeChunk(T* p)
    {
        if constexpr (PerSlab > 0) {
            release(slabOf(p));
        } else {
            ::operator delete(p);
            LiveSlabs.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    // Chunks the lists of one set and its copies let go of, kept for their next ones while
    // their slab still holds chunks in use: a write to a shared chunk takes one, a save or
    // an edit gives one back, and the slabs would otherwise fill with holes. A slab whose
    // chunks are all back goes back to the system at once, the one being cut too (a new
    // or smaller codeplug after a full one must not keep 100 MB, nor a new one 2 MB).
    struct Pool {
        std::vector<T*> spare;
        std::size_t limit = 0;
        SlabHead* cutting = nullptr;   // the slab new chunks come from
        std::size_t cut = 0;           // chunks cut from it so far
        ~Pool()
        {
            for (T* p : spare) freeChunk(p);
            if (cutting) release(cutting);
        }
        void keep(T* p)
        {
            spare.push_back(p);
            if constexpr (PerSlab > 0) {
                SlabHead* h = slabOf(p);
                // The slab being cut counts one more than its chunks.
                const bool isCut = h == cutting;
                if (++h->pooled + std::size_t(isCut) == h->live.load(std::memory_order_acquire)) {
                    std::erase_if(spare, [h](T* q) { return slabOf(q) == h; });
                    for (std::size_t n = std::exchange(h->pooled, 0); n > 0; --n) release(h);
                    if (isCut) release(std::exchange(cutting, nullptr));
                    return;
                }
            }
            if (spare.size() > limit) freeChunk(take());
        }
        T* take()
        {
            T* p = spare.back();
            spare.pop_back();
            if constexpr (PerSlab > 0) --slabOf(p)->pooled;
            return p;
        }
        T* newChunk()
        {
            if constexpr (PerSlab == 0) {
                static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
                T* p = static_cast<T*>(::operator new(ChunkBytes));
                LiveSlabs.fetch_add(1, std::memory_order_relaxed);
                return p;
            } else {
                if (!cutting) {
                    cutting = newSlab();
                    cutting->live.store(1, std::memory_order_relaxed);
                    cut = 0;
                }
                cutting->live.fetch_add(1, std::memory_order_relaxed);
                T* p = chunkAt(cutting, cut);
                if (++cut == PerSlab) {
                    release(cutting);
                    cutting = nullptr;
                }
                return p;
            }
        }
    };
    struct Recycle {
        std::weak_ptr<Pool> pool;
        void operator()(T* p) const
        {
            if (auto k = pool.lock()) k->keep(p);
            else freeChunk(p);
        }
    };
    static std::shared_ptr<Pool> newPool(std::size_t n)
    {
        auto p = std::make_shared<Pool>();
        p->limit = (n + ChunkSize - 1) / ChunkSize;
        // keep() runs in a chunk's deleter, which must not throw: it never grows the list.
        p->spare.reserve(p->limit + 1);
        return p;
    }
    Chunk allocate() const
    {
        CountTowardsFailure(ChunkAllocationsBeforeFailure);
        T* p = nullptr;
        if (!pool_->spare.empty()) {
            p = pool_->take();
        } else {
            p = pool_->newChunk();
        }
        return Chunk(p, Recycle{pool_});
    }
    // Slots from..to-1 of chunk k (storage p) to their blank value.
    void blankRange(T* p, std::size_t k, std::size_t from, std::size_t to) const
    {
        const std::size_t first = k * ChunkSize;
        for (std::size_t j = from; j < to; ++j) {
            p[j] = T{};
            if (blank_) blank_(p[j], first + j);
        }
    }
    T* own(std::size_t k)
    {
        const Unfilled u = ownUnfilled(k);
        fill(u, k);
        return u.to;
    }

    std::size_t n_;
    Blank blank_ = nullptr;
    std::shared_ptr<Pool> pool_ = newPool(n_);
    std::vector<Chunk> chunks_;
};

// SharedSlots of a capacity fixed at compile time, like FixedList.
template <class T, std::size_t N>
class FixedSlots : public SharedSlots<T> {
public:
    static constexpr std::size_t capacity = N;
    FixedSlots() : SharedSlots<T>(N) {}
    static constexpr std::size_t size() { return N; }
};

// A view of consecutive records, in one array or in a SharedSlots list; what a
// std::span is to an array. A view of non-const records writes through (and so takes
// its own copy of a shared chunk); a view of const records never does, and reads
// records by value as a const SharedSlots list does.
template <class T>
class RecordSpan {
    using V = std::remove_const_t<T>;
    using Slots = std::conditional_t<std::is_const_v<T>, const SharedSlots<V>, SharedSlots<V>>;
    using Ref = std::conditional_t<std::is_const_v<T>, V, T&>;

public:
    RecordSpan() = default;
    RecordSpan(T* p, std::size_t n) : p_(p), n_(n) {}
    RecordSpan(std::span<T> s) : p_(s.data()), n_(s.size()) {}
    template <class R>
        requires(!std::is_same_v<std::remove_cvref_t<R>, RecordSpan> &&
                 !std::is_base_of_v<SharedSlots<V>, std::remove_cvref_t<R>> &&
                 std::is_convertible_v<R &&, std::span<T>>)
    RecordSpan(R&& r) : RecordSpan(std::span<T>(std::forward<R>(r)))
    {
    }
    RecordSpan(Slots& s) : s_(&s), n_(s.size()) {}
    RecordSpan(Slots& s, std::size_t n) : s_(&s), n_(n < s.size() ? n : s.size()) {}
    template <class U>
        requires(std::is_const_v<T> && std::is_same_v<U, V>)
    RecordSpan(const RecordSpan<U>& o) : p_(o.array()), s_(o.shared()), n_(o.size())
    {
    }

    Ref operator[](std::size_t i) const { return s_ ? (*s_)[i] : p_[i]; }
    // Record i in place; nullptr when it is a blank of a SharedSlots chunk without storage.
    const V* stored(std::size_t i) const { return s_ ? s_->stored(i) : p_ + i; }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    RecordSpan first(std::size_t n) const
    {
        RecordSpan r = *this;
        r.n_ = n < n_ ? n : n_;
        return r;
    }
    // Calls f(index, record) for every record but those of SharedSlots chunks never
    // written (blank, so free): for readers that look only at used entries.
    template <class F>
    void forEachWritten(F&& f) const
    {
        if (!s_) {
            for (std::size_t i = 0; i < n_; ++i) f(i, std::as_const(p_[i]));
            return;
        }
        s_->forEachWritten([&](std::size_t i, const V& r) {
            if (i < n_) f(i, r);
        });
    }
    // The storage: an array, or a SharedSlots list (the other one is nullptr).
    T* array() const { return p_; }
    Slots* shared() const { return s_; }

    using iterator = IndexIterator<RecordSpan, Ref>;
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, n_}; }

private:
    T* p_ = nullptr;
    Slots* s_ = nullptr;
    std::size_t n_ = 0;
};

// Record i of a list (an array, a SharedSlots list or a RecordSpan) where it is stored,
// until the list is next written; nullptr for a blank of a SharedSlots chunk without
// storage.
template <class List>
auto StoredAt(const List& list, std::size_t i)
{
    if constexpr (requires { list.stored(i); }) return list.stored(i);
    else return &list[i];
}

// Calls f(index, record) for every record of a list in order but the blanks of
// SharedSlots chunks without storage, the records in place: for readers of used entries.
template <class List, class F>
void ForEachWritten(const List& list, F&& f)
{
    if constexpr (requires { list.forEachWritten(f); }) {
        list.forEachWritten(f);
    } else {
        for (std::size_t i = 0; i < list.size(); ++i) f(i, list[i]);
    }
}

// The records of a list in use (Valid > 0); the blanks of chunks without storage are free.
template <class List>
std::size_t UsedCount(const List& list)
{
    std::size_t n = 0;
    ForEachWritten(list, [&n](std::size_t, const auto& r) { n += r.Valid > 0; });
    return n;
}

} // namespace velmo
