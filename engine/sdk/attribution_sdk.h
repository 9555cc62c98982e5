// The attribution SDK: ad revenue and milestone events. A real one may
// throw on bad input; callers that must not fail catch it.
#pragma once

#include <string>

namespace sw::sdk {

struct AdRevenue {
  explicit AdRevenue(std::string source) : Source(std::move(source)) {}
  void SetRevenue(double revenue, std::string currency) {
    Revenue = revenue;
    Currency = std::move(currency);
  }
  std::string Source;
  double Revenue = 0.0;
  std::string Currency;
  std::string AdRevenueNetwork;
  std::string AdRevenueUnit;
  std::string AdRevenuePlacement;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  /// One milestone, named by its event token (6 characters of the account).
  virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace sw::sdk
