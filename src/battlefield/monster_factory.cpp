/*
 * Turns a monster key into a live `Monster` by instantiating its prefab, attaching and
 * initialising the component, then handing it its record. Both `Product` overloads share the first
 * half and differ only in where the record comes from. `Init` has run before `InitInfo` in either
 * path, and a missing prefab ends the work with null before any argument is read.
 */
#include "battlefield/monster_factory.h"

#include <memory>

#include "battlefield/monster.h"
#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace dispeller {

namespace {
// The template's copy with its `Monster` attached and set up, before its record is given.
Monster* MakeFromTemplate(const std::string& monsterKey) {
  const std::string path = "Prefabs/Monster/" + monsterKey;
  engine::GameObject* object = engine::Instantiate(path);
  if (!object) {
    EasyLogger::LogError("怪物创建失败：" + path);
    return nullptr;
  }
  // The monster and its mover take their places in one allocation of the list.
  object->Reserve(object->builtChildren().size(), object->components().size() + 2);
  auto* monster = object->AddComponent<Monster>();
  monster->Init();
  return monster;
}
}  // namespace

Monster* MonsterFactory::Product(const std::string& monsterKey, const ParamArgs& args) {
  Monster* monster = MakeFromTemplate(monsterKey);
  if (!monster) return nullptr;
  const std::string objKey = ParamArg<std::string>(args, 0, "", "MonsterFactory");
  const MonsterProp* props = nullptr;
  std::shared_ptr<MonsterProp> shared;
  if (args.size() > 1) {
    // The pointer form of `any_cast` gives null on a type mismatch instead of throwing, so the
    // shared form can be tried next. A match points into `args`.
    props = std::any_cast<MonsterProp>(&args[1]);
    if (!props) {
      // `shared` is declared outside this block so the record outlives it and is still there for
      // `InitInfo`.
      shared = ParamArg<std::shared_ptr<MonsterProp>>(args, 1, nullptr, "MonsterFactory");
      props = shared.get();
    }
    if (!props)
      EasyLogger::LogError("怪物创建：参数 1 不是 MonsterProp，改读怪物表：" + monsterKey);
  }
  if (props)
    monster->InitInfo(monsterKey, objKey, *props);
  else
    monster->InitInfo(monsterKey, objKey);
  return monster;
}

Monster* MonsterFactory::Product(const std::string& monsterKey, const std::string& objKey,
                                 const MonsterProp* props) {
  Monster* monster = MakeFromTemplate(monsterKey);
  if (!monster) return nullptr;
  if (props)
    monster->InitInfo(monsterKey, objKey, *props);
  else
    monster->InitInfo(monsterKey, objKey);
  return monster;
}

}  // namespace dispeller
