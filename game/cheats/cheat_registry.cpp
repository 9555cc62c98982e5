/*
 * Collects containers and their methods during static initialisation. ContainerNamed creates a
 * container on first mention, so a method may be filed before its container's own registration
 * sets the flags.
 */
#include "game/cheats/cheat_registry.h"

#include <cxxabi.h>

#include <cstdlib>

std::string UnsupportedFieldTypeLine(const std::string& typeName) {
  return "[TAVCheats] This type of field " + typeName + " is not supported!";
}

std::string DemangledTypeName(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  // The demangler allocates the name with malloc, so it is freed here after the copy; on failure
  // this frees null, which does nothing.
  std::free(readable);
  return name;
}

const CheatParameterInfo* CheatMethodInfo::UnsupportedParameter() const {
  for (const CheatParameterInfo& p : parameters)
    if (!p.type) return &p;
  return nullptr;
}

CheatRegistry& CheatRegistry::Global() {
  // Built on the first call, so registrations from other files' static initialisers find it ready
  // whatever order they run in.
  static CheatRegistry registry;
  return registry;
}

CheatRegistry::Container& CheatRegistry::ContainerNamed(const std::string& name) {
  for (auto& c : containers_)
    if (c->name == name) return *c;
  // Containers are held by pointer, so references given out earlier stay valid when the vector
  // grows.
  containers_.push_back(std::make_unique<Container>());
  containers_.back()->name = name;
  return *containers_.back();
}

void CheatRegistry::AddMethod(const std::string& container, CheatMethodInfo method) {
  method.containerName = container;
  ContainerNamed(container).methods.push_back(std::make_unique<CheatMethodInfo>(std::move(method)));
}
