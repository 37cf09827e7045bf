#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// The type's name as the source writes it ("bool", "engine::Image"), for error lines.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
