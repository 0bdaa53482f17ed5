#pragma once
// The atoms of one residue, seen where they are: references to atoms held elsewhere
// (a structure's list), which must outlive them and stay in place.

#include "molecule/pdb_atom.hpp"

#include <cstddef>
#include <iterator>
#include <memory_resource>
#include <vector>

class ResidueAtoms {
    using Refs = std::pmr::vector<const PdbAtom*>;

public:
    // Walks the atoms themselves, not the references.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PdbAtom;
        using difference_type = std::ptrdiff_t;
        using pointer = const PdbAtom*;
        using reference = const PdbAtom&;

        iterator() = default;
        explicit iterator(Refs::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        iterator operator++(int)
        {
            const iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator&) const = default;

    private:
        Refs::const_iterator at_{};
    };
    using const_iterator = iterator;

    ResidueAtoms() = default;
    // The references are taken from `memory`.
    explicit ResidueAtoms(std::pmr::memory_resource* memory) : refs_(memory) {}

    void reserve(std::size_t n) { refs_.reserve(n); }
    void push_back(const PdbAtom& atom) { refs_.push_back(&atom); }
    void push_back(const PdbAtom&&) = delete;  // a temporary would be gone before it is read

    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    const PdbAtom& operator[](std::size_t i) const { return *refs_[i]; }
    const PdbAtom& front() const { return *refs_.front(); }
    const PdbAtom& back() const { return *refs_.back(); }
    iterator begin() const { return iterator(refs_.begin()); }
    iterator end() const { return iterator(refs_.end()); }

private:
    Refs refs_;
};
