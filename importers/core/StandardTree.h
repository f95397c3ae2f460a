#pragma once
// The standard tree: the name/value form in which every sibling importer hands a
// codeplug to the one converter (TreeConvert.h).
//
// Nodes are only ever appended, never moved or removed, until the next clear, so node
// indices stay valid. Names are interned (a few hundred distinct keys against millions
// of nodes) and values live in one byte arena as UTF-8, so a full tree of about three
// million nodes costs one allocation per growth step, not one per text.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmo::importers {

struct StandardNode {
    std::int32_t name = -1;        // interned name id
    std::int32_t prev = -1;
    std::int32_t next = -1;
    std::int32_t parent = -1;
    std::int32_t firstChild = -1;
    std::int32_t lastChild = -1;
    std::uint32_t valueOffset = 0; // into the value arena
    std::uint32_t valueLength = 0;
};

enum class Relation { Top, Child, Last, First };

// Allocator of the large tree arrays: whole 2 MB pages where the system offers them,
// so that filling millions of nodes costs few page faults.
template <class T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t n);
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const { return true; }
};
void* AllocateLargePages(std::size_t bytes);
void FreeLargePages(void* p, std::size_t bytes);
template <class T>
T* LargePageAllocator<T>::allocate(std::size_t n) { return static_cast<T*>(AllocateLargePages(n * sizeof(T))); }
template <class T>
void LargePageAllocator<T>::deallocate(T* p, std::size_t n) { FreeLargePages(p, n * sizeof(T)); }

// "Child", "Last", "First" (exact, letter case included); any other text is Top.
Relation RelationFromText(std::string_view relation);

class StandardTree {
public:
    // Capacity after a clear and the step by which it grows.
    static constexpr std::int32_t Step = 3 * (1 << 20);

    StandardTree();

    // Empties the tree and releases what it held beyond one step of nodes.
    void clear();

    // Adds one node and returns its index, or -1 when the name is empty after
    // trailing blanks are removed and the text is cut at its first NUL. The anchor
    // must be a node in use for Child, Last and First; Top ignores it.
    std::int32_t add(std::string_view name, std::string_view value, Relation rel, std::int32_t anchor);
    // The same with a name interned before (no trimming, no lookup).
    std::int32_t add(std::int32_t nameId, std::string_view value, Relation rel, std::int32_t anchor);
    // The text form of the call: name and value as texts, the relation as its name.
    std::int32_t AddStandardNode(const QString& name, const QString& value, const QString& relation,
                                 std::int32_t anchor);

    // The id of a name, interning it when new; the name is taken as it is.
    std::int32_t intern(std::string_view name);
    // The id of a name, -1 when no node was ever given that name.
    std::int32_t findName(std::string_view name) const;
    std::int32_t nameCount() const { return static_cast<std::int32_t>(names_.size()); }

    std::int32_t count() const { return static_cast<std::int32_t>(nodes_.size()); }
    std::int32_t capacity() const { return capacity_; }
    const StandardNode& node(std::int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }
    std::string_view name(std::int32_t i) const { return names_[static_cast<std::size_t>(node(i).name)]; }
    std::string_view value(std::int32_t i) const
    {
        const StandardNode& n = node(i);
        return {arena_.data() + n.valueOffset, n.valueLength};
    }
    std::string_view nameText(std::int32_t id) const { return names_[static_cast<std::size_t>(id)]; }

    std::int32_t firstSibling(std::int32_t i) const;
    std::int32_t lastSibling(std::int32_t i) const;
    // Number of children of a node (walks them).
    std::int32_t childCount(std::int32_t i) const;
    // The first child of `parent` (-1: the top-level chain from node 0) with that name.
    std::int32_t findChild(std::int32_t parent, std::string_view name) const;

    // Bytes held by nodes, values and names.
    std::size_t memoryBytes() const;

private:
    std::int32_t append(std::int32_t nameId, std::string_view value, std::int32_t prev, std::int32_t next,
                        std::int32_t parent);

    std::vector<StandardNode, LargePageAllocator<StandardNode>> nodes_;
    std::int32_t capacity_ = Step;
    std::vector<char, LargePageAllocator<char>> arena_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::int32_t> nameIds_;
    std::int32_t lastTop_ = -1;   // end of the top-level chain from node 0
};

} // namespace velmo::importers
