/*
 * Checks that a result holds either a value or the refusal that explains its absence, with a
 * move-only value, a plain int and no value at all. Owned supplies both outcomes for the first
 * test; the second builds its results in place.
 */
#include "refusal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "refusal_text.h"

namespace velmarch {
namespace {

// A result that holds a value only it owns, to show that Result moves and never copies it.
Result<std::unique_ptr<int>> Owned(bool give) {
  if (give) return std::make_unique<int>(7);
  return Refusal{"There is nothing to give."};
}

TEST(Results, HoldAValueOrTheRefusalThatSaysWhyNot) {
  Result<std::unique_ptr<int>> given = Owned(true);
  ASSERT_TRUE(given);
  EXPECT_EQ(**given, 7);
  const Result<std::unique_ptr<int>> refused = Owned(false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Why(), Refusal{"There is nothing to give."});
}

TEST(Results, OfACheckPassOrRefuseAndCompareByTheirSentences) {
  EXPECT_TRUE(Passed());
  EXPECT_EQ(SentenceOf(Result<void>(Refusal{"must not be empty"})), "must not be empty");
  EXPECT_EQ(Result<void>(Refusal{"a"}), Result<void>(Refusal{"a"}));
  EXPECT_NE(Result<void>(Refusal{"a"}), Result<void>(Refusal{"b"}));
  EXPECT_NE(Result<void>(Refusal{"a"}), Passed());
  EXPECT_EQ(Result<int>(3), Result<int>(3));
  // The number 3 and the refusal "3" read alike but are unequal, so which of the two is held
  // counts.
  EXPECT_NE(Result<int>(3), Result<int>(Refusal{"3"}));
}

}  // namespace
}  // namespace velmarch
