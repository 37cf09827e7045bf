#pragma once
#include <cstdint>
#include <vector>

namespace dispeller {

/// Draws indices by weight, with or without repetition, from the engine's one random source.
/// Made for one draw and dropped (the level-up choice and the chest pick their offers with it).
class RandomWeightList {
 public:
  /// Normalises the weights so they add up to 1. Negative or non-finite weights count as 0;
  /// when nothing positive is left, every index gets the same weight. Both log an error.
  explicit RandomWeightList(const std::vector<float>& weights);
  explicit RandomWeightList(const std::vector<int32_t>& weights);

  /// One index drawn by weight; −1 for an empty list.
  int32_t GetARandomIndex() const;

  /// `count` different indices in the order drawn; all indices in ascending order, without
  /// drawing, when `count` reaches the number of weights.
  std::vector<int32_t> GetRandomIndexsNonredundant(int32_t count) const;

  /// start, start + step, ... while below `end`. A step of 0 or less gives an empty list.
  static std::vector<int32_t> ListAllCount(int32_t start, int32_t end, int32_t step);

  /// The normalised weights.
  std::vector<float> weights;

 private:
  void Normalise(std::vector<float> raw, float total);
};

}  // namespace dispeller
