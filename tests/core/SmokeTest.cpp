/*
 * Checks that Tokenize ends each value with the separator and writes true as 1.
 */
#include "model/StringUtils.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_EQ(Tokenize({3, true}, QStringLiteral(",")), QStringLiteral("3,1,")); }
