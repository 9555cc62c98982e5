// Saveable managers and their mementos.
#pragma once

#include <string>

class IManager;

class IResettable {
 public:
  virtual ~IResettable() = default;
  /// Returns the manager's data to its defaults.
  virtual void ResetGameData() = 0;
};

class ISaveable : public IResettable {
 public:
  /// Data was loaded (from a file or as defaults) at least once.
  virtual bool IsLoaded() const = 0;
  virtual void Save(const std::string& directoryPath) = 0;
  virtual void Load(const std::string& directoryPath) = 0;
};

class IMemento {
 public:
  virtual ~IMemento() = default;
  /// Fills this memento from the manager.
  virtual void CreateMemento(IManager* sourceManager) = 0;
};

/// Base of mementos; a memento has a constructor without arguments and its
/// saved fields named with SW_FIELDS.
class MementoBase : public IMemento {
 public:
  /// Why freshly read data cannot be what the game wrote (a negative count, a
  /// level of 0); empty when it can be. A file whose memento answers is damaged.
  virtual std::string FindDamage() const { return {}; }
};
