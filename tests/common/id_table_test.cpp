/*
 * Tests a hash table that keeps integer ids in insertion order, optionally with a payload pointer
 * for each. Ids sit in a dense array, and a larger slot array maps an id to its index there.
 * Adding can grow the table, so every call that adds returns the table and the tests carry on with
 * that result. A table is released with idTableFree at the end of its test.
 */
#include "common/id_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string dump(IdTable t)
{
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&text, &length);
    idTableDump(stream, t);
    // The text and its length are only final once the stream is closed. The buffer was allocated
    // by open_memstream and has to be freed by the caller.
    std::fclose(stream);
    std::string result(text, length);
    std::free(text);
    return result;
}

TEST(NextPrime, SmallValuesAndPowersOfTwo)
{
    // The result is the smallest prime not below n, except that 0 and 1 give 1. The last row ends
    // at the largest 32-bit int, which is itself prime.
    const std::vector<std::pair<int, int>> cases = {
        {0, 1},     {1, 1},     {2, 3},     {3, 3},     {4, 5},     {8, 11},     {9, 11},
        {16, 17},   {32, 37},   {64, 67},   {128, 131}, {256, 257}, {512, 521}, {1024, 1031},
        {65521, 65521}, {65522, 65537}, {2147483646, 2147483647},
    };
    for (auto [n, expected] : cases)
        EXPECT_EQ(nextPrime(n), expected) << "n = " << n;
}

TEST(IdTable, FreshTableWithPayloadDumpsEmptyArrays)
{
    IdTable t = idTableCreate(1, 4);
    // The lines show the ids, the slot ids, the slot indices and the payloads. The 11 slots are
    // the next prime from twice the capacity, 8.
    EXPECT_EQ(dump(t), "cap: 4 size: 0 table_size: 11 prop: 1\n"
                       "0 0 0 0 \n"
                       "0 0 0 0 0 0 0 0 0 0 0 \n"
                       "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 \n"
                       "0 0 0 0 \n");
    // Unused slots also hold id 0, so only the index -1 tells that 0 is not stored.
    EXPECT_EQ(idTableIndexOf(t, 0), -1);
    EXPECT_EQ(idTableGet(t, 0), nullptr);
    EXPECT_FALSE(idTableContains(t, 0));
    idTableFree(t);
}

TEST(IdTable, PlainSetHasNoPayloadLine)
{
    IdTable t = idTableCreate(0, 4);
    t = idTableInsert(t, 7);
    // 7 modulo 11 is 7, so slot 7 holds the id and its index 0.
    EXPECT_EQ(dump(t), "cap: 4 size: 1 table_size: 11 prop: 0\n"
                       "7 0 0 0 \n"
                       "0 0 0 0 0 0 0 7 0 0 0 \n"
                       "-1 -1 -1 -1 -1 -1 -1 0 -1 -1 -1 \n");
    idTableFree(t);
}

TEST(IdTable, GrowthDoublesCapacityAndKeepsIndicesAndPayloads)
{
    std::vector<int> values(40);
    IdTable t = idTableCreate(1, 4);
    // Pairs of capacity and slot count; each count is the next prime from twice the capacity, for
    // example 32 gives 64 and then 67.
    const std::vector<std::pair<int, int>> sizes = {{4, 11}, {8, 17}, {16, 37}, {32, 67}, {64, 131}};
    std::size_t expectedStep = 0;
    for (int i = 0; i < 40; ++i) {
        t = idTableAppend(t, &values[static_cast<std::size_t>(i)]);
        // Follows the capacity it sees, so this loop checks which sizes occur; the next test
        // checks when the first growth happens.
        while (expectedStep + 1 < sizes.size() && idTableCap(t) > sizes[expectedStep].first)
            ++expectedStep;
        EXPECT_EQ(idTableCap(t), sizes[expectedStep].first) << "after " << i + 1 << " ids";
        EXPECT_EQ(idTableSlotCount(t), sizes[expectedStep].second);
    }
    EXPECT_EQ(idTableCap(t), 64);
    ASSERT_EQ(idTableSize(t), 40);
    for (int i = 0; i < 40; ++i) {
        // idTableAppend chooses the id itself: the number of ids stored so far.
        EXPECT_EQ(idTableIdAt(t, i), i);
        EXPECT_EQ(idTableIndexOf(t, i), i);
        EXPECT_EQ(idTableGet(t, i), &values[static_cast<std::size_t>(i)]);
        EXPECT_EQ(idTablePayloadAt(t, i), &values[static_cast<std::size_t>(i)]);
    }
    idTableFree(t);
}

TEST(IdTable, FifthIdGrowsToCapEightWithSeventeenSlots)
{
    IdTable t = idTableCreate(1, 4);
    int a = 0, b = 0;
    t = idTableSet(t, 0, &a);
    for (int id = 1; id < 4; ++id)
        t = idTableInsert(t, id);
    EXPECT_EQ(idTableCap(t), 4);
    // The fifth id no longer fits into capacity 4. Growing changes the slot count, so the older
    // ids are looked up again afterwards.
    t = idTableSet(t, 4, &b);
    EXPECT_EQ(idTableCap(t), 8);
    EXPECT_EQ(idTableSlotCount(t), 17);
    EXPECT_EQ(idTableGet(t, 0), &a);
    EXPECT_EQ(idTableGet(t, 4), &b);
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(idTableIndexOf(t, id), id);
    idTableFree(t);
}

TEST(IdTable, AddingAStoredIdChangesNothing)
{
    IdTable t = idTableCreate(0, 4);
    t = idTableInsert(t, 12);
    t = idTableInsert(t, 15);
    t = idTableInsert(t, 12);
    EXPECT_EQ(idTableSize(t), 2);
    EXPECT_EQ(idTableIndexOf(t, 12), 0);
    EXPECT_EQ(idTableIndexOf(t, 15), 1);
    idTableFree(t);
}

TEST(IdTable, NegativeIdsShareTheProbeSequenceOfTheirMagnitude)
{
    IdTable t = idTableCreate(0, 4);
    t = idTableInsert(t, 5);
    t = idTableInsert(t, -5);
    EXPECT_EQ(idTableSlotIds(t)[5], 5);
    // Both ids start at slot 5; it is taken, so -5 moves on to slot 6.
    EXPECT_EQ(idTableSlotIds(t)[6], -5);
    EXPECT_EQ(idTableSlotIndex(t)[6], 1);
    EXPECT_EQ(idTableIndexOf(t, -5), 1);
    EXPECT_EQ(idTableIndexOf(t, 5), 0);
    idTableFree(t);
}

TEST(IdTable, ExtremeIdsStayInsideTheSlots)
{
    IdTable t = idTableCreate(0, 4);
    // INT32_MIN has no positive counterpart in an int, so taking its magnitude needs care.
    // INT32_MIN + 1 and INT32_MAX share a magnitude and must still stay apart.
    for (int id : {INT32_MIN, INT32_MAX, -1, 0, INT32_MIN + 1})
        t = idTableInsert(t, id);
    EXPECT_EQ(idTableSize(t), 5);
    for (int id : {INT32_MIN, INT32_MAX, -1, 0, INT32_MIN + 1})
        EXPECT_TRUE(idTableContains(t, id)) << id;
    EXPECT_FALSE(idTableContains(t, 1));
    idTableFree(t);
}

TEST(IdTable, SetReplacesPayloadOfStoredIdAndAddsNewIds)
{
    int a = 0, b = 0, c = 0;
    IdTable t = idTableCreate(1, 4);
    t = idTableSet(t, 9, &a);
    // Setting a stored id again replaces its payload and keeps its index and the size.
    t = idTableSet(t, 9, &b);
    EXPECT_EQ(idTableSize(t), 1);
    EXPECT_EQ(idTableGet(t, 9), &b);
    t = idTableSet(t, 3, &c);
    EXPECT_EQ(idTableSize(t), 2);
    EXPECT_EQ(idTableIdAt(t, 1), 3);
    EXPECT_EQ(idTableGet(t, 3), &c);
    EXPECT_EQ(idTableGet(t, 4), nullptr);
    EXPECT_EQ(idTableIndexOf(t, 4), -1);
    idTableFree(t);
}

TEST(IdTable, ManyArbitraryIdsKeepInsertionOrder)
{
    IdTable t = idTableCreate(0, 4);
    std::vector<int> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back((i * 7919) % 10007 - 5000);
    for (int id : ids)
        t = idTableInsert(t, id);
    ASSERT_EQ(idTableSize(t), 1000);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(idTableIdAt(t, i), ids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(idTableIndexOf(t, ids[static_cast<std::size_t>(i)]), i);
    }
    idTableFree(t);
}

} // namespace
