#include "data/random_weight_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace dispeller {
namespace {

// With this seed the random source's first draw is exactly 1, the top of [0, 1].
constexpr uint32_t kSeedDrawingOne = 14784396;

// Seeds the source so that the next draw is 1; false (pick a new seed) when it no longer does.
bool SeedDrawingOne() {
  engine::Random::InitState(kSeedDrawingOne);
  const bool drawsOne = engine::Random::Value() == 1.0f;
  engine::Random::InitState(kSeedDrawingOne);
  return drawsOne;
}

TEST(RandomWeightList, NormalisesFloatAndIntegerWeights) {
  EXPECT_EQ(RandomWeightList(std::vector<float>{1, 3}).weights, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(RandomWeightList(std::vector<int32_t>{2, 2, 4}).weights,
            (std::vector<float>{0.25f, 0.25f, 0.5f}));
  EXPECT_TRUE(RandomWeightList(std::vector<float>{}).weights.empty());
}

TEST(RandomWeightList, UnusableWeightsAreLoggedAndRecovered) {
  engine::LogCapture log;
  // A negative weight counts as 0.
  EXPECT_EQ(RandomWeightList(std::vector<float>{-1, 1}).weights, (std::vector<float>{0, 1}));
  // Nothing positive: every index gets the same chance rather than dividing by zero.
  EXPECT_EQ(RandomWeightList(std::vector<int32_t>{0, 0}).weights, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(RandomWeightList, SingleDrawFollowsTheWeights) {
  engine::Random::InitState(3);
  RandomWeightList list(std::vector<float>{1, 0, 3});
  std::vector<int> counts(3, 0);
  for (int i = 0; i < 4000; ++i) ++counts[static_cast<size_t>(list.GetARandomIndex())];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0], 1000, 120);
  EXPECT_NEAR(counts[2], 3000, 120);
  EXPECT_EQ(RandomWeightList(std::vector<float>{}).GetARandomIndex(), -1);
}

TEST(RandomWeightList, SingleDrawOfOneFallsToTheLastIndex) {
  ASSERT_TRUE(SeedDrawingOne());
  // 0.3f + 0.7f is exactly 1 in single precision, so a draw of 1 passes every running sum.
  EXPECT_EQ(RandomWeightList(std::vector<float>{0.3f, 0.7f}).GetARandomIndex(), 1);
}

TEST(RandomWeightList, NonredundantReturnsAllInOrderWithoutDrawingWhenCountCoversThem) {
  engine::Random::InitState(5);
  const float first = engine::Random::Value();
  engine::Random::InitState(5);
  RandomWeightList list(std::vector<float>{1, 2});
  EXPECT_EQ(list.GetRandomIndexsNonredundant(3), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(list.GetRandomIndexsNonredundant(2), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(engine::Random::Value(), first);
  EXPECT_TRUE(list.GetRandomIndexsNonredundant(0).empty());
}

TEST(RandomWeightList, NonredundantDrawsDistinctIndicesInDrawOrder) {
  engine::Random::InitState(9);
  RandomWeightList list(std::vector<float>{5, 1, 1, 1, 1});
  std::vector<int> firstPicks(5, 0);
  for (int round = 0; round < 2000; ++round) {
    std::vector<int32_t> picked = list.GetRandomIndexsNonredundant(3);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(std::set<int32_t>(picked.begin(), picked.end()).size(), 3u);
    for (int32_t index : picked) ASSERT_TRUE(index >= 0 && index < 5);
    ++firstPicks[static_cast<size_t>(picked[0])];
  }
  // The heavy index leads most draws: 5 / 9 of the first picks.
  EXPECT_NEAR(firstPicks[0], 2000 * 5 / 9, 90);
}

TEST(RandomWeightList, NonredundantDrawAtTheTopStillGivesAnUndrawnIndex) {
  // A draw of exactly 1 reaches no running sum (0.3f + 0.7f is exactly 1): the draw goes to the
  // last index that still carries weight.
  ASSERT_TRUE(SeedDrawingOne());
  EXPECT_EQ(RandomWeightList(std::vector<float>{0.3f, 0.7f, 0}).GetRandomIndexsNonredundant(1),
            std::vector<int32_t>{1});
}

TEST(RandomWeightList, NonredundantWithOnlyZeroWeightsLeftTakesTheFirstUndrawn) {
  engine::Random::InitState(1);
  // After index 0 is drawn nothing carries weight; the draws still give new indices.
  EXPECT_EQ(RandomWeightList(std::vector<float>{1, 0, 0, 0}).GetRandomIndexsNonredundant(3),
            (std::vector<int32_t>{0, 1, 2}));
}

TEST(RandomWeightList, ListAllCount) {
  EXPECT_EQ(RandomWeightList::ListAllCount(0, 5, 2), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(RandomWeightList::ListAllCount(0, 4, 2), (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(RandomWeightList::ListAllCount(5, 5, 1).empty());
  EXPECT_EQ(RandomWeightList::ListAllCount(INT32_MAX - 1, INT32_MAX, 5),
            std::vector<int32_t>{INT32_MAX - 1});
  engine::LogCapture log;
  EXPECT_TRUE(RandomWeightList::ListAllCount(0, 5, 0).empty());
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace dispeller
