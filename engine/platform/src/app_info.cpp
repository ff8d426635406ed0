/*
 * Copies the app's names, package id and store host out of the settings and builds web addresses
 * on that host, which must come without a scheme.
 */
#include "platform/app_info.h"

#include "platform/settings.h"

namespace ft {

AppInfo AppInfo::fromSettings(const Settings& s) {
  return AppInfo{s.getString("app.productName"), s.getString("app.packageId"),
                 s.getString("app.companyName"), s.getString("store.host")};
}

std::string AppInfo::productPageAddress() const {
  return "https://" + storeHost + "/store/apps/details?id=";
}

std::string AppInfo::developerPageAddress() const {
  return "https://" + storeHost + "/store/apps/developer?id=";
}

}  // namespace ft
