// RateUS_Share: the rate, decline, share and more-games buttons.
//
//   Button "Rate":  calls = {"RateUS_Share.User_RateUS_Click"}
//   Button "Share": calls = {"RateUS_Share.User_Share_TextURL"}
//
// The store addresses come from the platform's app information (store host, package
// identifier and company name are deployment settings). The package identifier and the
// company name are percent-encoded where they enter an address, so a value holding '&',
// '#' or '?' cannot change the address's query. The share request drives the platform's
// bridge to the phone's framework exactly as on a phone; on the desktop the activity it
// starts copies the text to the clipboard.
//
// Rules: no result of the platform is examined. Rate presses count under
// "RATE_CLICK_YES" (the second one finishes the prompt), decline presses under
// "RATE_CLICK_NO" (the fifth one finishes it); a finished prompt sets "RATE_CLICK" to 1.
// Nothing here closes a dialog. Without a platform the presses are still counted and
// nothing opens.
#pragma once

#include <string>
#include <string_view>

#include "core/component.h"

namespace ft {

class TypeRegistry;

class RateUS_Share : public Behaviour {
 public:
  void User_Share_TextURL();
  void User_RateUS_Click();
  void User_RateUS_Click_NO_Button();
  void User_MoreGame_Click();

  // Needs no instance: the share request with the running platform's app information.
  static void shareApp();

  // The shared text: "Download <product> from <product page><package>&hl=en".
  static std::string shareText(std::string_view productName, std::string_view productPage,
                               std::string_view packageId);
  // Percent-encodes everything but unreserved characters (letters, digits, - . _ ~).
  static std::string encodeQueryValue(std::string_view v);
};

void registerRateUsShare(TypeRegistry& r);

}  // namespace ft
