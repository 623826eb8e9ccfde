// SPDX-License-Identifier: GPL-3.0-or-later
// The Result of every step that can fail: a value or a failure with its sentence, its field and
// its kind; a failed step gives no value, and a temporary result's value outlives it.

#include "model/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Result<std::vector<std::string>> names(bool fail)
{
    if (fail)
        return Failure::refusedValue("The molar mass is -5 g/mol; it must be above zero.",
                                     "MolarMass");
    return std::vector<std::string>{"Benzene", "Toluene"};
}

TEST(Result, AValueOrAFailureWithItsSentenceFieldAndKind)
{
    const Result<std::vector<std::string>> read = names(false);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->size(), 2u);
    EXPECT_EQ(read.message(), "");
    EXPECT_FALSE(read.busy() || read.impossibleValue());

    const Result<std::vector<std::string>> refused = names(true);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused->empty()); // no part of a value
    EXPECT_EQ(refused.field(), "MolarMass");
    EXPECT_TRUE(refused.impossibleValue());
    EXPECT_FALSE(refused.busy());
    EXPECT_EQ(refused.value_or(std::vector<std::string>{"none"}).front(), "none");

    const Result<> busy = Failure::fileBusy("The database file is in use by another program.");
    EXPECT_TRUE(busy.busy());
    EXPECT_EQ(busy.error().kind, FailureKind::Busy);
    EXPECT_TRUE(busy.field().empty());
    EXPECT_TRUE(Result<>().ok());
}

TEST(Result, StatusesCarryTheirFailureToAnotherValueType)
{
    const Result<> failed = Failure{"The table could not be read."};
    const Result<int> none = WithStatus(failed, 3);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message(), "The table could not be read.");
    EXPECT_EQ(*WithStatus(Result<>(), 3), 3);
    EXPECT_FALSE(StatusOf(names(true)));
    EXPECT_TRUE(StatusOf(names(false)));

    // The value of a temporary result is the caller's, whole.
    std::size_t letters = 0;
    for (const std::string& name : names(false).value())
        letters += name.size();
    EXPECT_EQ(letters, 14u);
}

} // namespace
