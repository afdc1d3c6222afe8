/*
 * Checks when and in what order an owning list frees its items. Each Tracked item writes its Id to
 * the fixture's freed vector as it is destroyed, so the tests read from that vector what the list
 * has let go of.
 */
#include "model/text/ObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the order in which items are freed.
struct Tracked
{
    Tracked(int id, std::vector<int> &freed) : Id(id), Freed(freed) {}
    ~Tracked() { Freed.push_back(Id); }
    int Id;
    std::vector<int> &Freed;
};

class ObjectListTest : public ::testing::Test
{
protected:
    void Fill(TObjectList<Tracked> &list, int count)
    {
        for (int i = 0; i < count; ++i)
            list.Add(std::make_unique<Tracked>(i, freed));
    }
    // Items hold a reference to this vector, so it must outlive them; lists local to a test body
    // do end first.
    std::vector<int> freed;
};

TEST_F(ObjectListTest, DeleteFreesOnlyThatItem)
{
    TObjectList<Tracked> list;
    Fill(list, 3);
    list.Delete(1);
    EXPECT_EQ(freed, std::vector<int>{1});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->Id, 0);
    // Item 2 has moved down into the gap.
    EXPECT_EQ(list[1]->Id, 2);
}

TEST_F(ObjectListTest, ClearAndDestructionFreeFrontToBack)
{
    {
        TObjectList<Tracked> list;
        Fill(list, 3);
        list.Clear();
        EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(list.Count(), 0);
        // Emptied so that the check after the block sees only what the list's destructor frees.
        freed.clear();
        Fill(list, 2);
    }
    EXPECT_EQ(freed, (std::vector<int>{0, 1}));
}

TEST_F(ObjectListTest, RemoveAndExtract)
{
    TObjectList<Tracked> list;
    Fill(list, 3);
    Tracked *middle = list[1];
    EXPECT_TRUE(list.Remove(middle));
    EXPECT_FALSE(list.Remove(middle)); // no longer in the list; nothing freed twice
    EXPECT_EQ(freed, std::vector<int>{1});
    // Extract hands over ownership: item 0 is not recorded as freed while taken holds it.
    std::unique_ptr<Tracked> taken = list.Extract(0);
    EXPECT_EQ(taken->Id, 0);
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ObjectListTest, PositionsOutsideTheListRaise)
{
    TObjectList<Tracked> list;
    Fill(list, 2);
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
    EXPECT_THROW(list.Delete(5), EListError);
    EXPECT_TRUE(freed.empty());
}

} // namespace
