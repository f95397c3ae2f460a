/*
 * Implements the standard tree and the allocator behind large record lists. Nodes live in one flat
 * vector and are linked by index through prev, next, parent and first or last child, with -1
 * meaning none. Each value is a slice (offset and length) of a single byte arena, and each name is
 * an interned id. add() places a node relative to an anchor node and append() stores it. Blocks of
 * 2 MiB or more are mapped with mmap and smaller ones come from malloc, so FreeLargePages must
 * receive the same byte count that was allocated.
 */
#include "importers/core/StandardTree.h"
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace velmo::importers {

void* AllocateLargePages(std::size_t bytes)
{
    // Zero bytes yields nullptr, which FreeLargePages accepts and ignores.
    if (bytes == 0) return nullptr;
    // The 2 MiB threshold (2u << 20) must match the one in FreeLargePages, which picks free or
    // munmap by size alone.
    constexpr std::size_t Huge = 2u << 20;
    if (bytes < Huge) {
        if (void* p = std::malloc(bytes)) return p;
        throw std::bad_alloc();
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);   // a hint; without it the pages are simply small
    return p;
}

void FreeLargePages(void* p, std::size_t bytes)
{
    if (!p) return;
    if (bytes < (2u << 20)) std::free(p);
    else munmap(p, bytes);
}

// Any other text, the empty text included, places the node at top level.
Relation RelationFromText(std::string_view r)
{
    if (r == "Child") return Relation::Child;
    if (r == "Last") return Relation::Last;
    if (r == "First") return Relation::First;
    return Relation::Top;
}

StandardTree::StandardTree() { clear(); }

void StandardTree::clear()
{
    // Swapping with an empty container releases its memory, which clear() alone would not; one
    // Step is then reserved again.
    decltype(nodes_)().swap(nodes_);
    nodes_.reserve(static_cast<std::size_t>(Step));
    capacity_ = Step;
    decltype(arena_)().swap(arena_);
    lastTop_ = -1;
    // Interned names stay: they are few, and the builders' cached ids keep working.
}

std::int32_t StandardTree::intern(std::string_view name)
{
    const auto it = nameIds_.find(std::string(name));
    if (it != nameIds_.end()) return it->second;
    // Ids are handed out densely from 0 in order of first use, so names_[id] is the name's text.
    const auto id = static_cast<std::int32_t>(names_.size());
    names_.emplace_back(name);
    nameIds_.emplace(std::string(name), id);
    return id;
}

std::int32_t StandardTree::findName(std::string_view name) const
{
    const auto it = nameIds_.find(std::string(name));
    return it == nameIds_.end() ? -1 : it->second;
}

std::int32_t StandardTree::append(std::int32_t nameId, std::string_view value, std::int32_t prev,
                                  std::int32_t next, std::int32_t parent)
{
    // Capacity grows by a fixed Step each time, not by doubling, so the reserved size stays close
    // to the node count.
    if (count() + 1 > capacity_) {
        capacity_ += Step;
        nodes_.reserve(static_cast<std::size_t>(capacity_));
    }
    // Offsets and lengths are 32-bit, so the arena is capped at 4 GB; the throw happens before any
    // state changes.
    if (arena_.size() + value.size() > 0xFFFFFFFFu) throw std::length_error("standard tree values exceed 4 GB");
    StandardNode n;
    n.name = nameId;
    n.prev = prev;
    n.next = next;
    n.parent = parent;
    n.valueOffset = static_cast<std::uint32_t>(arena_.size());
    n.valueLength = static_cast<std::uint32_t>(value.size());
    arena_.insert(arena_.end(), value.begin(), value.end());
    nodes_.push_back(n);
    return count() - 1;
}

std::int32_t StandardTree::add(std::string_view name, std::string_view value, Relation rel, std::int32_t anchor)
{
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // Trailing blanks are removed first and the name is then cut at its first NUL, so "ab\0x "
    // becomes "ab".
    const auto nul = name.find('\0');
    if (nul != std::string_view::npos) name = name.substr(0, nul);
    // A name left empty adds no node and returns -1.
    if (name.empty()) return -1;
    return add(intern(name), value, rel, anchor);
}

std::int32_t StandardTree::add(std::int32_t nameId, std::string_view value, Relation rel, std::int32_t anchor)
{
    switch (rel) {
    case Relation::Child: {
        // The anchor must be an existing node; its last child is read before append, because
        // append may reallocate nodes_.
        const std::int32_t last = nodes_[static_cast<std::size_t>(anchor)].lastChild;
        const std::int32_t n = append(nameId, value, last, -1, anchor);
        StandardNode& a = nodes_[static_cast<std::size_t>(anchor)];
        if (last >= 0) nodes_[static_cast<std::size_t>(last)].next = n;
        if (a.firstChild < 0) a.firstChild = n;
        a.lastChild = n;
        return n;
    }
    case Relation::Last: {
        // lastTop_ is moved only when the walked chain ended at it, that is, when the anchor lies
        // in the top-level chain.
        const std::int32_t last = lastSibling(anchor);
        const std::int32_t parent = nodes_[static_cast<std::size_t>(last)].parent;
        const std::int32_t n = append(nameId, value, last, -1, parent);
        nodes_[static_cast<std::size_t>(last)].next = n;
        if (parent >= 0) nodes_[static_cast<std::size_t>(parent)].lastChild = n;
        else if (last == lastTop_) lastTop_ = n;
        return n;
    }
    case Relation::First: {
        const std::int32_t first = firstSibling(anchor);
        const std::int32_t parent = nodes_[static_cast<std::size_t>(first)].parent;
        const std::int32_t n = append(nameId, value, -1, first, parent);
        nodes_[static_cast<std::size_t>(first)].prev = n;
        if (parent >= 0) nodes_[static_cast<std::size_t>(parent)].firstChild = n;
        return n;
    }
    case Relation::Top:
        break;
    }
    // The very first node starts the top-level chain that begins at node 0.
    if (count() == 0) {
        lastTop_ = append(nameId, value, -1, -1, -1);
        return lastTop_;
    }
    // The end of the chain from node 0 is kept, so a top-level node costs no walk.
    const std::int32_t last = lastSibling(lastTop_);
    const std::int32_t n = append(nameId, value, last, -1, -1);
    nodes_[static_cast<std::size_t>(last)].next = n;
    lastTop_ = n;
    return n;
}

std::int32_t StandardTree::AddStandardNode(const QString& name, const QString& value, const QString& relation,
                                           std::int32_t anchor)
{
    // All three texts are passed on as UTF-8 bytes; the relation text maps through
    // RelationFromText.
    const QByteArray n = name.toUtf8(), v = value.toUtf8(), r = relation.toUtf8();
    return add(std::string_view(n.constData(), static_cast<std::size_t>(n.size())),
               std::string_view(v.constData(), static_cast<std::size_t>(v.size())),
               RelationFromText(std::string_view(r.constData(), static_cast<std::size_t>(r.size()))), anchor);
}

std::int32_t StandardTree::firstSibling(std::int32_t i) const
{
    while (node(i).prev >= 0) i = node(i).prev;
    return i;
}

std::int32_t StandardTree::lastSibling(std::int32_t i) const
{
    while (node(i).next >= 0) i = node(i).next;
    return i;
}

std::int32_t StandardTree::childCount(std::int32_t i) const
{
    std::int32_t n = 0;
    for (std::int32_t c = node(i).firstChild; c >= 0; c = node(c).next) ++n;
    return n;
}

std::int32_t StandardTree::findChild(std::int32_t parent, std::string_view name) const
{
    // A negative parent searches the top-level chain starting at node 0.
    std::int32_t c = parent < 0 ? (count() > 0 ? 0 : -1) : node(parent).firstChild;
    for (; c >= 0; c = node(c).next)
        if (this->name(c) == name) return c;
    return -1;
}

std::size_t StandardTree::memoryBytes() const
{
    // The result is an estimate based on capacities; each name counts two string headers, one for
    // names_ and one for the key held in nameIds_.
    std::size_t b = nodes_.capacity() * sizeof(StandardNode) + arena_.capacity();
    for (const auto& s : names_) b += s.capacity() + 2 * sizeof(std::string);
    return b;
}

} // namespace velmo::importers
