#include "battlefield/monster_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using dispeller::Monster;
using dispeller::MonsterGrid;
using engine::Vector2;

// Stand-in addresses: the grid never looks through them.
Monster* Fake(size_t i) { return reinterpret_cast<Monster*>(static_cast<uintptr_t>(i + 1) * 16); }

std::vector<Monster*> Brute(const std::vector<Vector2>& at, Vector2 min, Vector2 max) {
  std::vector<Monster*> found;
  for (size_t i = 0; i < at.size(); ++i)
    if (at[i].x >= min.x && at[i].x <= max.x && at[i].y >= min.y && at[i].y <= max.y)
      found.push_back(Fake(i));
  return found;
}

// Crowds of several spreads (a tight pack, the battlefield's, one far wider than the cell
// repeat) with queries of every size: the grid finds what a scan of the list finds, in order.
// One grid is rebuilt for each, larger and smaller, so nothing of an earlier build shows.
TEST(MonsterGrid, QueriesMatchAScanOfTheListInItsOrder) {
  std::mt19937 random(11);
  MonsterGrid grid;
  int crowd = 1200;
  for (float spread : {50.0f, 3000.0f, 1e7f, 16000.0f}) {
    std::uniform_real_distribution<float> place(-spread, spread);
    std::vector<Vector2> at;
    for (int i = 0; i < crowd; ++i) at.push_back({place(random), place(random)});
    crowd = crowd == 1200 ? 2000 : crowd / 3;
    at.push_back(at[5]);  // two monsters on one spot
    MonsterGrid::Filler filler = grid.Begin(at.size());
    for (size_t i = 0; i < at.size(); ++i) filler.Add(Fake(i), at[i], 10);
    grid.Finish(filler);
    for (int q = 0; q < 200; ++q) {
      const Vector2 center{place(random), place(random)};
      const float half = spread * static_cast<float>(q % 7) / 10;
      const Vector2 min{center.x - half, center.y - half}, max{center.x + half, center.y + half};
      std::vector<Monster*> found;
      grid.Query(min, max, found);
      ASSERT_EQ(found, Brute(at, min, max)) << "spread " << spread << ", query " << q;
    }
    std::vector<Monster*> exact;
    grid.Query(at[5], at[5], exact);
    EXPECT_EQ(exact, (std::vector<Monster*>{Fake(5), Fake(at.size() - 1)}));
  }
}

TEST(MonsterGrid, CentresThatAreNotNumbersAndEmptyOrInvertedQueriesFindNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  MonsterGrid grid;
  MonsterGrid::Filler filler = grid.Begin(4);
  filler.Add(Fake(0), {nan, 0}, 90);
  filler.Add(Fake(1), {0, 0}, 40);
  filler.Add(Fake(2), {inf, 5}, 70);
  filler.Add(Fake(3), {5, -inf}, 80);
  grid.Finish(filler);
  EXPECT_EQ(grid.MaxMaterialRadius(), 90);
  std::vector<Monster*> found;
  grid.Query({-inf, -inf}, {inf, inf}, found);
  EXPECT_EQ(found, std::vector<Monster*>{Fake(1)});
  found.clear();
  grid.Query({nan, nan}, {1, 1}, found);
  grid.Query({5, 5}, {-5, -5}, found);
  EXPECT_TRUE(found.empty());
}

// Centres far out (around where cells stop being told apart exactly, and near the largest
// float) are found by exactly the queries that cover them.
TEST(MonsterGrid, CentresFarOutAreFoundByTheQueriesThatCoverThem) {
  const float far = std::numeric_limits<float>::max() * 0.75f;
  const std::vector<Vector2> at{{far, far},    {-far, 0},    {0, 0},           {-far, -far},
                                {5e8f, -5e8f}, {6e8f, 6e8f}, {1.5e9f, -1.5e9f}};
  MonsterGrid grid;
  MonsterGrid::Filler filler = grid.Begin(at.size());
  for (size_t i = 0; i < at.size(); ++i) filler.Add(Fake(i), at[i], 10);
  grid.Finish(filler);
  for (const auto& [min, max] : std::vector<std::pair<Vector2, Vector2>>{
           {{-far, -far}, {far, far}},
           {{far, far}, {far, far}},
           {{-1, -1}, {1, 1}},
           {{-far, -1}, {0, 1}},
           {{5e8f - 300, -5e8f - 300}, {5e8f + 300, -5e8f + 300}},
           {{6e8f - 300, 6e8f - 300}, {6e8f + 300, 6e8f + 300}},
           {{4e8f, -6e8f}, {7e8f, 7e8f}},
           {{1.5e9f - 300, -1.5e9f - 300}, {1.5e9f + 300, -1.5e9f + 300}},
           {{-1e9f, -1e9f}, {1e9f, 1e9f}}}) {
    std::vector<Monster*> found;
    grid.Query(min, max, found);
    EXPECT_EQ(found, Brute(at, min, max)) << min.x << ", " << min.y;
  }
}

}  // namespace
