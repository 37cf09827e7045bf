#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace dispeller {

/// Arguments of events and views: loosely typed values (booleans, integers, object handles) whose
/// order and types each event or view fixes.
using ParamArgs = std::vector<std::any>;

/// An event listener.
using ParamAction = std::function<void(const ParamArgs& args)>;

/// Logs that argument `index` of `receiver` (an event or view name) holds a value of another
/// type than the receiver reads.
void LogWrongParamType(std::string_view receiver, size_t index, const std::type_info& held,
                       const std::type_info& wanted);

/// `args[index]` as a `T`, or `fallback` when the argument is absent ("absent counts as false")
/// or of another type. A present value of another type is a sender's mistake, so it is also
/// logged with `receiver`, the event or view that reads it.
template <class T>
T ParamArg(const ParamArgs& args, size_t index, T fallback, std::string_view receiver) {
  if (index >= args.size()) return fallback;
  if (const T* value = std::any_cast<T>(&args[index])) return *value;
  LogWrongParamType(receiver, index, args[index].type(), typeid(T));
  return fallback;
}

}  // namespace dispeller
