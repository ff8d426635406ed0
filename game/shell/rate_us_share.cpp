/*
 * Turns the rate, decline, share and more-games presses into platform requests and stored
 * counters. Addresses are built from the platform's app information, with the variable part passed
 * through encodeQueryValue first. The two counters lead to the same RATE_CLICK flag, which
 * RoundManager reads after a win: once it is set, the rate dialog is no longer shown.
 */
#include "shell/rate_us_share.h"

#include "core/reflect.h"
#include "core/world.h"
#include "platform/platform.h"
#include "shell/progress_keys.h"

namespace ft {

namespace {
// A rate press after this many earlier ones finishes the prompt.
constexpr int kRatePressesBeforeDone = 1;
// Compared with the count before the current press, so 4 earlier declines make the fifth one
// final.
constexpr int kDeclinePressesBeforeDone = 4;

void openAddress(Platform* p, const std::string& address) {
  if (p) p->openURL(address);
}

// A press counter as stored. A negative value can only come from a damaged store and
// counts as 0, as the level keys do, so no press ever writes one back.
int storedPresses(const char* key) {
  const int n = Prefs::getInt(key);
  return n < 0 ? 0 : n;
}
}  // namespace

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. For example, "A&B
// c" gives "A%26B%20c".
std::string RateUS_Share::encodeQueryValue(std::string_view v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(v.size());
  for (char ch : v) {
    // Plain char may be signed; without the cast a byte from 0x80 up could shift to a negative
    // index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      // High half first, then low: '&' is 0x26 and gives "%26".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The product name is readable text and goes in as it is; only the package identifier is encoded.
// productPage must already end where the identifier belongs, inside a query, because "&hl=en" is
// appended as a further parameter.
std::string RateUS_Share::shareText(std::string_view productName, std::string_view productPage,
                                    std::string_view packageId) {
  std::string s = "Download ";
  s += productName;
  s += " from ";
  s += productPage;
  s += encodeQueryValue(packageId);
  s += "&hl=en";
  return s;
}

void RateUS_Share::User_Share_TextURL() {
  shareApp();
}

// Builds an Android ACTION_SEND intent through the Java bridge and starts it from the current
// activity. Action, type and text must be set before startActivity hands the intent over.
void RateUS_Share::shareApp() {
  Platform* p = Platform::current();
  if (!p) return;
  const AppInfo& app = p->appInfo();
  JavaBridge& j = p->java();
  JavaRef intentClass = j.getClass(JavaBridge::kIntentClass);
  JavaRef intent = j.newObject(intentClass);
  j.call(intent, "setAction", j.getStatic(intentClass, "ACTION_SEND"));
  j.call(intent, "setType", "text/plain");
  const std::string text = shareText(app.productName, app.productPageAddress(), app.packageId);
  j.call(intent, "putExtra", j.getStatic(intentClass, "EXTRA_TEXT"), text);
  JavaRef host = j.getClass(JavaBridge::kActivityHostClass);
  JavaValue activity = j.getStatic(host, "currentActivity");
  j.call(activity, "startActivity", intent);
}

// The press is counted whether or not a page opens. From a stored 0, the first press writes 1; the
// second finds 1, resets the counter to 0 and sets RATE_CLICK.
void RateUS_Share::User_RateUS_Click() {
  Platform* p = Platform::current();
  if (p)
    openAddress(p, p->appInfo().productPageAddress() + encodeQueryValue(p->appInfo().packageId));
  const int y = storedPresses(keys::RATE_CLICK_YES);
  if (y >= kRatePressesBeforeDone) {
    Prefs::setInt(keys::RATE_CLICK_YES, 0);
    Prefs::setInt(keys::RATE_CLICK, 1);
  } else {
    Prefs::setInt(keys::RATE_CLICK_YES, y + 1);
  }
}

// Same scheme as the rate press with a counter of its own, so declines and rate presses do not add
// up. Stored values run 0, 1, 2, 3, 4, then back to 0 as RATE_CLICK is set.
void RateUS_Share::User_RateUS_Click_NO_Button() {
  const int n = storedPresses(keys::RATE_CLICK_NO);
  if (n >= kDeclinePressesBeforeDone) {
    Prefs::setInt(keys::RATE_CLICK_NO, 0);
    Prefs::setInt(keys::RATE_CLICK, 1);
  } else {
    Prefs::setInt(keys::RATE_CLICK_NO, n + 1);
  }
}

void RateUS_Share::User_MoreGame_Click() {
  Platform* p = Platform::current();
  if (p)
    openAddress(p,
                p->appInfo().developerPageAddress() + encodeQueryValue(p->appInfo().companyName));
}

void registerRateUsShare(TypeRegistry& r) {
  r.add<RateUS_Share>("RateUS_Share")
      .op("User_Share_TextURL", &RateUS_Share::User_Share_TextURL)
      // The class-level share request, reachable from buttons like the others.
      .op("shareApp", &RateUS_Share::User_Share_TextURL)
      .op("User_RateUS_Click", &RateUS_Share::User_RateUS_Click)
      .op("User_RateUS_Click_NO_Button", &RateUS_Share::User_RateUS_Click_NO_Button)
      .op("User_MoreGame_Click", &RateUS_Share::User_MoreGame_Click);
}

}  // namespace ft
