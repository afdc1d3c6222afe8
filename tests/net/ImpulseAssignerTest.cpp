/*
 * Checks the rows of zeros and ones built for an impulse count: n impulses give n rows of n
 * digits, the last all ones.
 */
#include "net/ImpulseAssigner.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ImpulseAssigner, BuildsOneRowPerImpulse)
{
    struct TCase
    {
        qint32 Impulses;
        QStringList Rows;
    };
    const std::vector<TCase> cases{
        {4, {u"0001"_s, u"0010"_s, u"0110"_s, u"1111"_s}},
        {2, {u"01"_s, u"11"_s}},
        {1, {u"1"_s}},
        {0, {}},
        {-3, {}},
        {8, {u"00000001"_s, u"00001000"_s, u"00100100"_s, u"00101010"_s, u"01011010"_s,
             u"01101110"_s, u"01111110"_s, u"11111111"_s}},
    };
    TImpulseAssigner assigner;
    assigner.SetImpulses(5); // a new count replaces the old rows
    for (const TCase &c : cases) {
        assigner.SetImpulses(c.Impulses);
        // The count is kept as given even when it yields no rows: -3 stays -3.
        EXPECT_EQ(assigner.Impulses(), c.Impulses);
        EXPECT_EQ(assigner.ImpulseActions(), c.Rows) << c.Impulses;
    }
}
