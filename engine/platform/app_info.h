// The application's build information and its app-store addresses, from deployment settings.
//
//   const AppInfo& app = Platform::current()->appInfo();
//   openURL(app.productPageAddress() + app.packageId);
//
// Store addresses end in "id=" so the caller appends the package id (product page) or the
// company name (developer page). The host is the setting store.host; the scheme is https.
#pragma once

#include <string>

namespace ft {

class Settings;

struct AppInfo {
  std::string productName;  // app.productName
  std::string packageId;    // app.packageId
  std::string companyName;  // app.companyName
  std::string storeHost;    // store.host

  static AppInfo fromSettings(const Settings& s);
  // https://<host>/store/apps/details?id=
  std::string productPageAddress() const;
  // https://<host>/store/apps/developer?id=
  std::string developerPageAddress() const;
};

}  // namespace ft
