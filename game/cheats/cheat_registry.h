// Where cheats are found. C++ has no reflection, so a cheat container
// registers itself and its marked methods in the file that defines them:
//
//   class GameCheats : public CheatBase { public: static void AddCoinsCheat(int value); };
//   SW_CHEAT_CONTAINER(GameCheats);
//   SW_CHEAT(GameCheats, AddCoinsCheat, CheatAttribute("WALLET"), "value");
//
// The macro takes the method's address (so it must be public and static)
// and the parameters' names, one per parameter; the parameter types come
// from the method itself. Registrations run at static initialisation, in the
// order they are written, which is the order the menu lists them in.
// A library's container is dropped by the linker unless something uses its
// file: give the file a function its users call (GameCheats: LinkGameCheats).
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "game/cheats/cheat_base.h"
#include "game/cheats/cheat_info.h"

/// "[TAVCheats] This type of field {type} is not supported!"
std::string UnsupportedFieldTypeLine(const std::string& typeName);
/// The readable name of a mangled type name.
std::string DemangledTypeName(const char* mangled);

class CheatRegistry {
 public:
  struct Container {
    std::string name;
    bool isAbstract = false;
    bool derivesFromCheatBase = false;
    std::vector<std::unique_ptr<CheatMethodInfo>> methods;  // in registration order
  };

  /// The registry the game's containers register in.
  static CheatRegistry& Global();

  template <class T>
  bool AddContainer(const std::string& name) {
    Container& c = ContainerNamed(name);
    c.isAbstract = std::is_abstract_v<T>;
    c.derivesFromCheatBase = std::is_base_of_v<CheatBase, T>;
    return true;
  }
  /// Registers the static method `Method` of container `container`.
  template <auto Method>
  bool Add(const std::string& container, const std::string& method, CheatAttribute attribute,
           std::vector<std::string> parameterNames) {
    AddMethod(container, Describe(Method, method, std::move(attribute), std::move(parameterNames)));
    return true;
  }
  void AddMethod(const std::string& container, CheatMethodInfo method);

  const std::vector<std::unique_ptr<Container>>& Containers() const { return containers_; }

 private:
  template <class T>
  struct Param {
    using Type = std::decay_t<T>;
    static CheatParameterInfo Info(std::string name) {
      CheatParameterInfo info{std::move(name), std::nullopt, DemangledTypeName(typeid(Type).name())};
      if constexpr (std::is_same_v<Type, int>) info.type = InputFieldType::INT;
      if constexpr (std::is_same_v<Type, float>) info.type = InputFieldType::FLOAT;
      if constexpr (std::is_same_v<Type, std::string>) info.type = InputFieldType::STRING;
      if constexpr (std::is_same_v<Type, bool>) info.type = InputFieldType::BOOL;
      info.typeName = info.type == InputFieldType::STRING ? "string" : info.typeName;
      return info;
    }
    static constexpr bool kSupported = std::is_same_v<Type, int> || std::is_same_v<Type, float> ||
                                       std::is_same_v<Type, std::string> || std::is_same_v<Type, bool>;
    static Type From(const std::vector<CheatValue>& values, size_t i) {
      if constexpr (kSupported) {
        if (i < values.size())
          if (const Type* v = std::get_if<Type>(&values[i])) return *v;
      }
      return Type{};
    }
  };

  template <class R, class... Args, size_t... I>
  static void Call(R (*fn)(Args...), const std::vector<CheatValue>& values, std::index_sequence<I...>) {
    fn(Param<Args>::From(values, I)...);
  }

  template <class R, class... Args>
  static CheatMethodInfo Describe(R (*fn)(Args...), const std::string& method, CheatAttribute attribute,
                                  std::vector<std::string> names) {
    assert(names.size() == sizeof...(Args) && "SW_CHEAT needs one name per parameter of the method");
    names.resize(sizeof...(Args));
    CheatMethodInfo info;
    info.name = method;
    info.attribute = std::move(attribute);
    size_t i = 0;
    ((info.parameters.push_back(Param<Args>::Info(names[i++]))), ...);
    constexpr bool kAllSupported = (Param<Args>::kSupported && ... && true);
    if constexpr (kAllSupported) {
      info.invoke = [fn](const std::vector<CheatValue>& values) {
        Call(fn, values, std::index_sequence_for<Args...>{});
      };
    } else {
      // No field can give such a value, so the method is never called.
      info.invoke = [](const std::vector<CheatValue>&) {};
    }
    return info;
  }

  Container& ContainerNamed(const std::string& name);

  std::vector<std::unique_ptr<Container>> containers_;  // in registration order
};

#define SW_CHEAT_JOIN2(a, b) a##b
#define SW_CHEAT_JOIN(a, b) SW_CHEAT_JOIN2(a, b)
/// Registers `Container` as a cheat container.
#define SW_CHEAT_CONTAINER(Container)                                             \
  [[maybe_unused]] static const bool SW_CHEAT_JOIN(swCheatContainer_, __LINE__) = \
      ::CheatRegistry::Global().AddContainer<Container>(#Container)
/// Marks `Container::Method` as a cheat; the parameters' names follow the mark.
#define SW_CHEAT(Container, Method, attribute, ...)                      \
  [[maybe_unused]] static const bool SW_CHEAT_JOIN(swCheat_, __LINE__) = \
      ::CheatRegistry::Global().Add<&Container::Method>(#Container, #Method, attribute, {__VA_ARGS__})
