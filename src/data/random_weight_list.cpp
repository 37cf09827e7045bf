#include "data/random_weight_list.h"

#include <cmath>
#include <map>

#include "frame/easy_logger.h"
#include "platform/engine/random.h"

namespace dispeller {

namespace {
constexpr const char* kInvalidWeights = "RandomWeightList：权重无效（负数或非数字），按 0 计算";
}

RandomWeightList::RandomWeightList(const std::vector<float>& given) {
  std::vector<float> raw;
  float total = 0;
  bool invalid = false;
  for (float w : given) {
    bool usable = std::isfinite(w) && w >= 0;
    invalid = invalid || !usable;
    raw.push_back(usable ? w : 0.0f);
    total += raw.back();
  }
  if (invalid) EasyLogger::LogError(kInvalidWeights);
  Normalise(std::move(raw), total);
}

RandomWeightList::RandomWeightList(const std::vector<int32_t>& given) {
  std::vector<float> raw;
  int64_t total = 0;
  bool invalid = false;
  for (int32_t w : given) {
    invalid = invalid || w < 0;
    raw.push_back(w < 0 ? 0.0f : static_cast<float>(w));
    total += w < 0 ? 0 : w;
  }
  if (invalid) EasyLogger::LogError(kInvalidWeights);
  Normalise(std::move(raw), static_cast<float>(total));
}

void RandomWeightList::Normalise(std::vector<float> raw, float total) {
  weights.clear();
  if (raw.empty()) return;
  if (!(total > 0) || !std::isfinite(total)) {
    EasyLogger::LogError("RandomWeightList：权重之和不是正数，按均等权重抽取");
    weights.assign(raw.size(), 1.0f / static_cast<float>(raw.size()));
    return;
  }
  for (float w : raw) weights.push_back(w / total);
}

int32_t RandomWeightList::GetARandomIndex() const {
  if (weights.empty()) return -1;
  float u = engine::Random::Value();
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (u < sum) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(weights.size()) - 1;
}

std::vector<int32_t> RandomWeightList::GetRandomIndexsNonredundant(int32_t count) const {
  const auto n = static_cast<int32_t>(weights.size());
  std::vector<int32_t> result;
  if (count >= n) {
    for (int32_t i = 0; i < n; ++i) result.push_back(i);
    return result;
  }
  std::map<int32_t, float> table;
  for (int32_t i = 0; i < n; ++i) table[i] = weights[static_cast<size_t>(i)];
  std::vector<bool> drawn(static_cast<size_t>(n), false);

  for (int32_t k = 0; k < count; ++k) {
    float u = engine::Random::Value();
    float sum = 0;
    int32_t pick = -1;
    for (const auto& [index, weight] : table) {
      sum += weight;
      if (sum > u) {
        pick = index;
        break;
      }
    }
    // A draw at or beyond what the remaining weights add up to (rounding, a draw of exactly 1,
    // or only zero weights left) still has to yield a new index: the last undrawn one that
    // carries weight, else the first undrawn one.
    if (pick < 0 || drawn[static_cast<size_t>(pick)]) {
      pick = -1;
      for (const auto& [index, weight] : table)
        if (!drawn[static_cast<size_t>(index)] && weight > 0) pick = index;
      for (int32_t i = 0; pick < 0 && i < n; ++i)
        if (!drawn[static_cast<size_t>(i)]) pick = i;
    }
    float w = table[pick];
    result.push_back(pick);
    drawn[static_cast<size_t>(pick)] = true;
    table[pick] = 0;
    // Scale the rest back up to a sum of 1; after the last weighted index is gone there is
    // nothing to scale (and 1 / 0 would poison every weight).
    float rest = 1.0f - w;
    if (rest > 0) {
      float factor = 1.0f / rest;
      for (auto& [index, weight] : table) weight *= factor;
    }
  }
  return result;
}

std::vector<int32_t> RandomWeightList::ListAllCount(int32_t start, int32_t end, int32_t step) {
  std::vector<int32_t> list;
  if (step <= 0) {
    if (start < end) EasyLogger::LogError("ListAllCount：步长必须大于 0：" + std::to_string(step));
    return list;
  }
  for (int64_t v = start; v < end; v += step) list.push_back(static_cast<int32_t>(v));
  return list;
}

}  // namespace dispeller
