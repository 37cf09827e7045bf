/*
 * Polls a condition from a coroutine, testing it before the first wait so that a true condition
 * ends without delay.
 */
#include "services/m_helper.h"

#include "services/m_debug.h"

namespace Zelk {

engine::Routine MHelper::WaitUntil(std::function<bool()> callback, float interval) {
  bool result = callback();
  while (!result) {
    MDebug::Log("WaitUntil running....", result);
    co_await engine::WaitSeconds(interval);
    result = callback();
  }
  MDebug::Log("WaitUntil running....", result);
}

}  // namespace Zelk
