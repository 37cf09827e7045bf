#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <vector>

namespace dispeller {

/// Arguments of events and views: loosely typed values (booleans, integers, object handles) whose
/// order and types each event or view fixes.
using ParamArgs = std::vector<std::any>;

/// An event listener.
using ParamAction = std::function<void(const ParamArgs& args)>;

/// `args[index]` as a `T`, or `fallback` when the argument is absent or of another type
/// ("absent counts as false").
template <class T>
T ParamArg(const ParamArgs& args, size_t index, T fallback) {
  if (index >= args.size()) return fallback;
  if (const T* value = std::any_cast<T>(&args[index])) return *value;
  return fallback;
}

}  // namespace dispeller
