// The '{' marks put before earlier characters of a line being grouped, counted per character,
// with a Fenwick tree over the characters weighted one plus their marks: positions counted with
// every mark already in the line map back to characters in O(log n), so a long line is not moved
// once per mark.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <vector>

namespace abaquin {

class OpenMarks {
  public:
    // Every index below `capacity` starts with no mark.
    explicit OpenMarks(std::size_t capacity) {
        // Written once, not cleared first: a long line's tree is megabytes of fresh memory.
        tree_.reserve(capacity + 1);
        tree_.push_back(0);
        for (std::size_t node = 1; node <= capacity; ++node)
            tree_.push_back(static_cast<int>(lowBit(node)));
    }

    void add(std::size_t index) {
        assert(index + 1 < tree_.size());
        ++total_;
        for (std::size_t node = index + 1; node < tree_.size(); node += lowBit(node))
            ++tree_[node];
    }

    // The character a mark put in at `position` of the marked line goes before: the first one
    // whose own position (its index plus the marks up to it) is `position` or more.
    std::size_t indexAt(int position) const {
        int remaining = position + 1;
        std::size_t node = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step != 0; step >>= 1) {
            if (node + step < tree_.size() && tree_[node + step] < remaining) {
                node += step;
                remaining -= tree_[node];
            }
        }
        return node;
    }

    int count() const { return total_; }
    // The marks before one character: its weight less its own one, read from the tree without a
    // second array. A node less the nodes below it is one weight; read for the characters in
    // turn, that is a step or two on average.
    int countAt(std::size_t index) const {
        const std::size_t node = index + 1;
        if (node >= tree_.size()) return 0;
        int weight = tree_[node];
        const std::size_t below = node - lowBit(node);
        for (std::size_t child = node - 1; child != below; child -= lowBit(child))
            weight -= tree_[child];
        return weight - 1;
    }
    bool anyAt(std::size_t index) const { return countAt(index) != 0; }

  private:
    static std::size_t lowBit(std::size_t node) { return node & (~node + 1); }

    std::vector<int> tree_;  // node i: the weights of the characters in (i - lowBit(i), i]
    int total_ = 0;
};

}  // namespace abaquin
