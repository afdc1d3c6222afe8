/*
 * Checks a list that finds its items both by position and by ID. It holds pointers to items that
 * the test owns, and removing one must update both ways of finding.
 */
#include "model/text/Errors.h"
#include "model/text/RandomAccessList.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomAccessListTest, EmptyListAnswersNoneForAnyIdentity)
{
    TRandomAccessList list;
    for (qint32 id : {-1, 0, 1, 1000})
        EXPECT_EQ(list.ItemByID(id), nullptr) << id;
}

TEST(RandomAccessListTest, DeleteAtEmptiesTheIdentitySlotAndKeepsTheItem)
{
    TRandomAccessList list;
    TRandomAccessListItem a, b, c;
    a.ID = 4;
    b.ID = 0;
    c.ID = 9;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.ItemByID(4), &a);
    EXPECT_EQ(list.ItemByID(9), &c);
    EXPECT_EQ(list.ItemByID(5), nullptr); // a slot inside the table that holds nothing
    EXPECT_EQ(list.ItemByID(10), nullptr);

    // Position 0 holds a, whose ID is 4; b then moves to position 0, while c still answers to ID
    // 9.
    list.DeleteAt(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), &b);
    EXPECT_EQ(list.ItemByID(4), nullptr);
    EXPECT_EQ(list.ItemByID(9), &c);
    EXPECT_EQ(a.ID, 4);

    EXPECT_THROW(list.DeleteAt(2), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemByID(9), nullptr);
    EXPECT_EQ(list.ItemByID(0), nullptr);
}

} // namespace
