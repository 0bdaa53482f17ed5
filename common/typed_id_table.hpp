#pragma once
// An id table whose payloads all point to one type of value, named once where the
// table is declared, so that no caller casts a payload. The table itself is the one
// block of id_table.hpp, with its layout and dump; growing operations store the new
// handle back themselves.

#include "common/id_table.hpp"

template <class T>
class TypedIdTable {
public:
    TypedIdTable() = default;
    // A new empty table with payloads, of the usual capacity 4.
    static TypedIdTable create() { return TypedIdTable(idTableCreate(1, 4)); }

    int size() const { return idTableSize(handle_); }
    // The value under id, or null when id is absent.
    T* get(int id) const { return static_cast<T*>(idTableGet(handle_, id)); }
    void set(int id, T* value) { handle_ = idTableSet(handle_, id, value); }
    // Under the next id: the growable-array use, keys 0, 1, 2, ...
    void append(T* value) { handle_ = idTableAppend(handle_, value); }

    // The block, for the untyped operations (the dump, the header words); a handle
    // that an untyped growing operation returned is stored back by assignment.
    IdTable handle() const { return handle_; }
    operator IdTable() const { return handle_; }
    TypedIdTable& operator=(IdTable handle)
    {
        handle_ = handle;
        return *this;
    }

private:
    explicit TypedIdTable(IdTable handle) : handle_(handle) {}
    IdTable handle_ = nullptr;
};
