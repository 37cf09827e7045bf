#pragma once
#include <string>

#include "frame/param_action.h"

namespace dispeller {

class Monster;
class MonsterProp;

/// Makes monsters from their templates.
struct MonsterFactory {
  /// Instantiates "Prefabs/Monster/" + `monsterKey` (the template name), attaches a `Monster`,
  /// runs `Init()` and `InitInfo`. `args[0]`: the object key (`std::string`). `args[1]`
  /// (optional): the prepared record, a `MonsterProp` by value or a
  /// `std::shared_ptr<MonsterProp>` (copied either way); without it the monster reads row
  /// `monsterKey` of table "monster". The monster is not placed on the map yet.
  /// Returns null, after an error line, when the template is missing.
  static Monster* Product(const std::string& monsterKey, const ParamArgs& args);
  /// The same with the object key and the record (null: read from the table) given directly.
  static Monster* Product(const std::string& monsterKey, const std::string& objKey,
                          const MonsterProp* props);
};

}  // namespace dispeller
