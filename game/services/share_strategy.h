// The system share sheet as a strategy: an Android chooser through the OS
// bridge, or the Dummy that logs what would have been shared.
#pragma once

#include <memory>
#include <string>

class ISharable {
 public:
  virtual ~ISharable() = default;
  virtual void Share(const std::string& header, const std::string& subject, const std::string& body) = 0;
};

class AndroidShare : public ISharable {
 public:
  void Share(const std::string& header, const std::string& subject, const std::string& body) override;
};

class DummyShare : public ISharable {
 public:
  void Share(const std::string& header, const std::string& subject, const std::string& body) override;
};

/// Holds the platform's share sheet: Android where an OS bridge is installed, Dummy elsewhere.
class ShareStrategy {
 public:
  ShareStrategy();
  void Share(const std::string& header, const std::string& subject, const std::string& body) {
    if (CurrentSharable) CurrentSharable->Share(header, subject, body);
  }
  std::unique_ptr<ISharable> CurrentSharable;
};
