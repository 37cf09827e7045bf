/*
 * Writes one error line with the receiver, the zero-based argument index and both types;
 * `ParamArg` calls it only for a present value of another type.
 */
#include "frame/param_action.h"

#include "frame/easy_logger.h"
#include "platform/engine/type_name.h"

namespace dispeller {

void LogWrongParamType(std::string_view receiver, size_t index, const std::type_info& held,
                       const std::type_info& wanted) {
  EasyLogger::LogError("参数类型错误：" + std::string(receiver) + " 参数 " + std::to_string(index) +
                       " 是 " + engine::ReadableTypeName(held) + "，应为 " +
                       engine::ReadableTypeName(wanted));
}

}  // namespace dispeller
