/*
 * Words the error for a failed part lookup: it joins the root's own path name and the requested
 * path, so the line names the full place, and sends it to Log::Error.
 */
#include "platform/engine/part_lookup.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace engine {

void LogMissingPart(const GameObject& root, std::string_view path,
                    const std::type_info* component) {
  const std::string where = root.PathName() + "/" + std::string(path);
  if (component)
    Log::Error("Missing part: \"" + where + "\" has no " + ReadableTypeName(*component) +
               "; the layout or template must give it one");
  else
    Log::Error("Missing part: no object \"" + where + "\"; the layout or template must have it");
}

}  // namespace engine
