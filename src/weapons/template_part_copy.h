#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace dispeller {

/// A fresh copy of `part`, an object inside an instance of the template `templatePath` whose root
/// is `root` (for example a fragment or an effect kept inactive in a fired skill's template). The
/// copy is built from the template's own description of that part, so it looks as the part did
/// when the instance was made, under `parent` (a root when null). Null, with an error line, when
/// `part` does not lie below `root` or the template has no such part.
engine::GameObject* CopyTemplatePart(const std::string& templatePath,
                                     const engine::GameObject& root, const engine::GameObject& part,
                                     engine::GameObject* parent = nullptr);

}  // namespace dispeller
