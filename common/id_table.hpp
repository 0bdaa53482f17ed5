#pragma once
// The one collection type: a set of 32-bit ids in insertion order, with dense
// indices 0, 1, 2, ..., a prime-sized hash index and, when made with prop bit 0,
// one pointer-sized payload per id.
//
// A table is a single block:
//   int32 cap, size, table_size, prop, reserved      (the header)
//   int32 ids[cap]                                    <- the handle points here
//   int32 slot_ids[table_size]
//   int32 slot_index[table_size]                      (-1 marks an empty slot)
//   void* payload[cap]                                (only when prop bit 0 is set)
//
// Operations that can grow a table return the handle to use from then on:
//   t = idTableSet(t, id, p);
// The handle passed in is stale after such a call.

#include <cstdint>
#include <cstdio>

using IdTable = std::int32_t*;

void fillPrimeTable();
int nextPrime(int n);

IdTable idTableCreate(int prop, int cap);
void idTableFree(IdTable t);

int idTableFindSlot(IdTable t, int id);
[[nodiscard]] IdTable idTableInsert(IdTable t, int id);
[[nodiscard]] IdTable idTableSet(IdTable t, int id, void* value);
[[nodiscard]] IdTable idTableAppend(IdTable t, void* value);

int idTableIndexOf(IdTable t, int id);
bool idTableContains(IdTable t, int id);
void* idTableGet(IdTable t, int id);

int idTableSize(IdTable t);
int idTableIdAt(IdTable t, int i);
void* idTablePayloadAt(IdTable t, int i);

void idTableDump(std::FILE* stream, IdTable t);

// Header words, for diagnostics and tests.
int idTableCap(IdTable t);
int idTableSlotCount(IdTable t);
int idTableProp(IdTable t);
const std::int32_t* idTableSlotIds(IdTable t);
const std::int32_t* idTableSlotIndex(IdTable t);
