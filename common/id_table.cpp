/*
 * Keeps a set of ints in insertion order, with an optional pointer for each, in one heap block: a
 * header, the ids, two parallel hash arrays and the payloads. An IdTable points past the header,
 * so t[i] is the id at index i, and the hash arrays lead from an id back to that index. Growth
 * moves everything to a new block and frees the old one, so callers must go on with the handle
 * that idTableInsert, idTableSet or idTableAppend returns.
 */
#include "common/id_table.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kHeaderWords = 5;
constexpr int kPrimeLimit = 65536;

enum Header { Cap = 0, Size = 1, TableSize = 2, Prop = 3, Reserved = 4 };

struct PrimeTable {
    int primes[kPrimeLimit];
    int count = 0;
};
PrimeTable primeTable;

std::int32_t* header(IdTable t) { return t - kHeaderWords; }
int cap(IdTable t) { return header(t)[Cap]; }
int size(IdTable t) { return header(t)[Size]; }
int tableSize(IdTable t) { return header(t)[TableSize]; }
bool hasPayload(IdTable t) { return (header(t)[Prop] & 1) != 0; }

std::int32_t* slotIds(IdTable t) { return t + cap(t); }
std::int32_t* slotIndex(IdTable t) { return slotIds(t) + tableSize(t); }

// The payload array follows three int arrays and need not be pointer-aligned,
// so payloads are moved in and out with memcpy.
unsigned char* payloadBytes(IdTable t)
{
    // With capacity 4 and 11 slots this is word 5 + 4 + 22 = 31, byte 124, which is no multiple of
    // 8.
    return reinterpret_cast<unsigned char*>(slotIndex(t) + tableSize(t));
}
void* payloadAt(IdTable t, int i)
{
    void* value;
    std::memcpy(&value, payloadBytes(t) + sizeof(void*) * static_cast<std::size_t>(i), sizeof value);
    return value;
}
void setPayloadAt(IdTable t, int i, void* value)
{
    std::memcpy(payloadBytes(t) + sizeof(void*) * static_cast<std::size_t>(i), &value, sizeof value);
}

// idTableFindSlot may also return a free slot, so a hit needs both the same id and an index that
// is not negative.
bool presentAt(IdTable t, int slot, int id)
{
    return slot != -1 && slotIds(t)[slot] == id && slotIndex(t)[slot] >= 0;
}

void reportNoSlot(IdTable t, int id)
{
    idTableDump(stderr, t);
    std::fprintf(stderr, "id: %i\n", id);
}

// Reinserting in index order keeps each id's index, though its slot may change: a full table of 4
// ids and 11 slots becomes one of 8 and 17.
IdTable grow(IdTable t)
{
    IdTable bigger = idTableCreate(header(t)[Prop], 2 * size(t));
    for (int i = 0; i < size(t); ++i) {
        if (hasPayload(t))
            bigger = idTableSet(bigger, t[i], payloadAt(t, i));
        else
            bigger = idTableInsert(bigger, t[i]);
    }
    header(bigger)[Reserved] = header(t)[Reserved];
    idTableFree(t);
    return bigger;
}

} // namespace

void fillPrimeTable()
{
    static bool marked[kPrimeLimit];
    std::memset(marked, 0, sizeof marked);
    for (int i = 2; i < kPrimeLimit; ++i) {
        if (!marked[i] && i < kPrimeLimit / 2)
            for (int m = 2 * i; m < kPrimeLimit; m += i)
                marked[m] = true;
    }
    int count = 0;
    for (int i = 2; i < kPrimeLimit; ++i)
        if (!marked[i])
            primeTable.primes[count++] = i;
    primeTable.count = count;
}

int nextPrime(int n)
{
    if (primeTable.count == 0)
        fillPrimeTable();
    // Divisibility is tested before the square bound, so 2 gives 3 and 0 gives 1.
    for (int k = 0; k < primeTable.count;) {
        const long long p = primeTable.primes[k];
        if (n % p == 0) {
            ++n;
            // The new n is untested against the smaller primes, so the division starts over: 8
            // goes to 9, 10 and then 11.
            k = 0;
            continue;
        }
        if (p * p > n)
            return n;
        ++k;
    }
    return n;
}

IdTable idTableCreate(int prop, int capacity)
{
    const int slots = nextPrime(2 * capacity);
    std::size_t bytes = sizeof(std::int32_t) *
                        (kHeaderWords + static_cast<std::size_t>(capacity) + 2 * static_cast<std::size_t>(slots));
    if (prop & 1)
        bytes += sizeof(void*) * static_cast<std::size_t>(capacity);
    auto* block = static_cast<std::int32_t*>(std::calloc(1, bytes));
    if (block == nullptr)
        throw std::bad_alloc();
    block[Cap] = capacity;
    block[Size] = 0;
    block[TableSize] = slots;
    block[Prop] = prop;
    block[Reserved] = 0;
    IdTable t = block + kHeaderWords;
    // Index 0 is valid, so the zeros from calloc cannot mark a slot as empty.
    for (int s = 0; s < slots; ++s)
        slotIndex(t)[s] = -1;
    return t;
}

void idTableFree(IdTable t)
{
    if (t != nullptr)
        std::free(header(t));
}

// Returns the id's slot, else the first free one met, else -1. Probes step by squares: with 11
// slots, id 14 tries 3, 4, then 7. For a positive capacity the slot count is a prime above twice
// that capacity, so the probes hit distinct slots and a table that is not full has a free one
// among them.
int idTableFindSlot(IdTable t, int id)
{
    const long long magnitude = id < 0 ? -static_cast<long long>(id) : id;
    const int slots = tableSize(t);
    int first = -1;
    for (long long i = 0; i < cap(t); ++i) {
        const int s = static_cast<int>((magnitude + i * i) % slots);
        if (first == -1 && slotIndex(t)[s] < 0)
            first = s;
        // The empty test comes first: an empty slot holds 0 and must not match id 0.
        if (slotIndex(t)[s] == -1)
            return first;
        if (slotIds(t)[s] == id)
            return s;
    }
    return first;
}

IdTable idTableInsert(IdTable t, int id)
{
    // Growth comes before the lookup, so even an id already present can move a full table.
    while (size(t) == cap(t))
        t = grow(t);
    const int s = idTableFindSlot(t, id);
    if (s == -1) {
        reportNoSlot(t, id);
        return t;
    }
    if (presentAt(t, s, id))
        return t;
    const int index = size(t);
    t[index] = id;
    slotIds(t)[s] = id;
    slotIndex(t)[s] = index;
    header(t)[Size] = index + 1;
    return t;
}

IdTable idTableSet(IdTable t, int id, void* value)
{
    int s = idTableFindSlot(t, id);
    if (!presentAt(t, s, id)) {
        t = idTableInsert(t, id);
        // The insertion may have grown the table, which changes the slots.
        s = idTableFindSlot(t, id);
        if (!presentAt(t, s, id)) {
            reportNoSlot(t, id);
            return t;
        }
    }
    setPayloadAt(t, slotIndex(t)[s], value);
    return t;
}

// The size serves as the new id, so the ids must run from 0 to size - 1; if that id is already
// present, its payload is replaced.
IdTable idTableAppend(IdTable t, void* value)
{
    return idTableSet(t, idTableSize(t), value);
}

int idTableIndexOf(IdTable t, int id)
{
    const int s = idTableFindSlot(t, id);
    return presentAt(t, s, id) ? slotIndex(t)[s] : -1;
}

bool idTableContains(IdTable t, int id)
{
    return idTableIndexOf(t, id) != -1;
}

// Null means a missing id or one whose payload is null, as idTableInsert leaves it;
// idTableContains tells them apart.
void* idTableGet(IdTable t, int id)
{
    const int index = idTableIndexOf(t, id);
    return index == -1 ? nullptr : payloadAt(t, index);
}

int idTableSize(IdTable t) { return size(t); }
int idTableIdAt(IdTable t, int i) { return t[i]; }
void* idTablePayloadAt(IdTable t, int i) { return payloadAt(t, i); }

int idTableCap(IdTable t) { return cap(t); }
int idTableSlotCount(IdTable t) { return tableSize(t); }
int idTableProp(IdTable t) { return header(t)[Prop]; }
const std::int32_t* idTableSlotIds(IdTable t) { return slotIds(t); }
const std::int32_t* idTableSlotIndex(IdTable t) { return slotIndex(t); }

void idTableDump(std::FILE* stream, IdTable t)
{
    std::fprintf(stream, "cap: %i size: %i table_size: %i prop: %x\n", cap(t), size(t), tableSize(t),
                 static_cast<unsigned>(header(t)[Prop]));
    for (int i = 0; i < cap(t); ++i)
        std::fprintf(stream, "%i ", t[i]);
    std::fprintf(stream, "\n");
    for (int s = 0; s < tableSize(t); ++s)
        std::fprintf(stream, "%i ", slotIds(t)[s]);
    std::fprintf(stream, "\n");
    for (int s = 0; s < tableSize(t); ++s)
        std::fprintf(stream, "%i ", slotIndex(t)[s]);
    std::fprintf(stream, "\n");
    if (hasPayload(t)) {
        // The pointer value in lower-case hexadecimal.
        for (int i = 0; i < cap(t); ++i)
            std::fprintf(stream, "%lx ", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(payloadAt(t, i))));
        std::fprintf(stream, "\n");
    }
}
