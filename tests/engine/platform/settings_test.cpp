/*
 * Loads settings from defaults, files, environment and code, and checks the resulting values, the
 * source noted for each key and the wording of errors. TempDir supplies real files and envOf
 * stands in for the process environment, so the variables of the machine running the tests play no
 * part. Input that cannot be accepted throws SettingsError, and the tests look for the place and
 * the key in its text. Secret keys follow one more rule throughout: getString returns the real
 * value, while messages and summaries must not show it.
 */
#include "platform/settings.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace ft {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A folder of its own for one test, deleted with its contents at the end of the scope. Pass it by
// reference: the destructor of a copy would delete the folder while the original still uses it.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // folders within one process apart.
    path_ = fs::temp_directory_path() /
            ("ft_settings_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path write(const std::string& name, const std::string& text) const {
    fs::path p = path_ / name;
    // Binary mode writes the text byte for byte, so line and column numbers in errors match the
    // literal in the test. The temporary stream closes at the end of the statement, before the
    // path is handed out.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const fs::path& path() const { return path_; }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  fs::path path_;
};

// The returned function holds its own copy of the map, so it can outlive the argument. A name that
// is not in the map counts as unset, while one with an empty value counts as set; the empty store
// host below depends on that difference.
EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// Each row is settled by a different layer. The company name is the longest chain: ShippedCo from
// the shipped file, then UserCo, then EnvCo from the environment.
TEST(Settings, LayersOverrideInOrderDefaultsShippedFileUserFileEnvironment) {
  TempDir dir;
  dir.write("settings.json", R"({"app": {"productName": "Shipped", "companyName": "ShippedCo"},
                                 "store": {"host": "shipped.example.com"}})");
  // Nested objects and dotted names mean the same key and may be mixed in one file.
  fs::path user = dir.write("user.json", R"({"store": {"host": "user.example.com"},
                                             "app.companyName": "UserCo"})");
  Settings s = Settings::load(dir.path(), user,
                              envOf({{"FOURTRIALS_APP_COMPANYNAME", "EnvCo"},
                                     {"FOURTRIALS_ADS_SIMULATED_FILLRATE", "0.25"}}));
  struct Case {
    const char* key;
    const char* value;
    std::string source;
  } cases[] = {
      {"app.packageId", "com.example.fourtrials", "default"},
      {"app.productName", "Shipped", (dir.path() / "settings.json").string()},
      {"store.host", "user.example.com", user.string()},
      {"app.companyName", "EnvCo", "environment FOURTRIALS_APP_COMPANYNAME"},
      {"ads.simulated.fillRate", "0.25", "environment FOURTRIALS_ADS_SIMULATED_FILLRATE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getString(c.key), c.value);
    // The source is "default", the path of the file, or "environment" and the variable's name,
    // always for the layer that set the value last.
    EXPECT_EQ(s.sourceOf(c.key), c.source);
  }
  // Environment values arrive as text but still read as numbers.
  EXPECT_FLOAT_EQ(s.getFloat("ads.simulated.fillRate"), 0.25f);
}

// A folder without settings.json is no error and gives no warning, unlike a user file that was
// asked for and is missing.
TEST(Settings, WithoutAShippedFileTheBuiltInDefaultsApply) {
  TempDir dir;
  Settings s = Settings::load(dir.path(), std::nullopt, envOf({}));
  EXPECT_EQ(s.getString("app.productName"), "Four Trials");
  EXPECT_EQ(s.getString("ads.sdkKey"), "YOUR_SDK_KEY");
  EXPECT_TRUE(s.warnings().empty());
}

// The file the game ships must say the same as the code's defaults, so a build without the
// assets folder behaves like one with it.
TEST(Settings, ShippedFileMatchesTheBuiltInDefaults) {
  Settings shipped = Settings::load(FT_SOURCE_ASSETS, std::nullopt, envOf({}));
  Settings defaults = Settings::builtInDefaults();
  // front() is evaluated only when the expectation fails, and then there is at least one warning.
  // A key in the shipped file that the defaults don't know would show up here.
  EXPECT_TRUE(shipped.warnings().empty()) << shipped.warnings().front();
  for (const std::string& key : defaults.keys()) {
    SCOPED_TRACE(key);
    // Comparing values is not enough: a key left out of the file falls back to the default and
    // would look equal.
    EXPECT_NE(shipped.sourceOf(key), "default") << "missing from assets/settings.json";
    EXPECT_EQ(shipped.getString(key), defaults.getString(key));
  }
}

// A file is applied whole or not at all. The "array" and "kind" rows put a good product name
// before the fault, and the name must still be the default afterwards.
TEST(Settings, BadFilesAreRefusedNamingFileAndFaultAndChangeNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* fault;
  } cases[] = {
      {"syntax", "{\n  \"app\": {\"productName\": \"X\",}\n}",
       "line 2, column 30: field 'app': not valid JSON"},
      {"top", "[1, 2]", "the file must hold a JSON object"},
      {"array", R"({"app": {"productName": "X"}, "ads": {"bannerUnit": ["a"]}})",
       "field 'ads.bannerUnit': a setting is a string, a number or a boolean, not an array"},
      {"null", R"({"store": {"host": null}})", "field 'store.host': a setting is a string"},
      {"kind", R"({"app": {"productName": "X"}, "ads": {"simulated": {"fillRate": "high"}}})",
       "field 'ads.simulated.fillRate': expected a number, got a string 'high'"},
      {"bool", R"({"ads.simulated.autoClose": 3})",
       "field 'ads.simulated.autoClose': expected a boolean"},
      {"huge", R"({"ads.simulated.loadLatency": 1e400})",
       "line 1, column 31: field 'ads.simulated.loadLatency': the number 1e400 is out of range"},
      {"twice", R"({"store": {"host": "a.example.com"}, "store.host": "b.example.com"})",
       "field 'store.host': the key 'store.host' is written twice"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path f = dir.write(std::string(c.name) + ".json", c.text);
    Settings s = Settings::builtInDefaults();
    try {
      s.mergeFile(f);
      // Reached only when the merge did not throw, so a file wrongly accepted fails the test
      // instead of skipping the checks in the handler.
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr(f.string()));
      EXPECT_THAT(e.what(), HasSubstr(c.fault));
    }
    EXPECT_EQ(s.getString("app.productName"), "Four Trials");
  }
}

TEST(Settings, AMissingUserFileIsAnErrorNamingIt) {
  TempDir dir;
  fs::path missing = dir.path() / "nope.json";
  try {
    // The error comes from load itself; there is no fallback to the remaining layers.
    Settings::load(dir.path(), missing, envOf({}));
    ADD_FAILURE() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(missing.string()));
    EXPECT_THAT(e.what(), HasSubstr("cannot be read"));
  }
}

// The default of a key decides which values it takes. Numbers may have spaces around them and are
// stored trimmed, "yes" is stored as "true", and a text key takes "42" as it is.
TEST(Settings, EnvironmentValuesAreCheckedAgainstTheKindOfTheKey) {
  struct Case {
    const char* key;
    const char* value;
    const char* read;  // getString afterwards; null when refused
  } cases[] = {
      {"ads.simulated.loadLatency", " 2 ", "2"},
      {"ads.simulated.loadLatency", "soon", nullptr},
      {"ads.simulated.autoClose", "yes", "true"},
      {"ads.simulated.autoClose", "maybe", nullptr},
      {"store.host", "42", "42"},  // text keys take any text
  };
  for (const Case& c : cases) {
    std::string var = Settings::envName(c.key);
    SCOPED_TRACE(var + "=" + c.value);
    Settings s = Settings::builtInDefaults();
    if (c.read) {
      EXPECT_NO_THROW(s.mergeEnvironment(envOf({{var, c.value}})));
      EXPECT_EQ(s.getString(c.key), c.read);
    } else {
      try {
        s.mergeEnvironment(envOf({{var, c.value}}));
        ADD_FAILURE() << "accepted";
      } catch (const SettingsError& e) {
        // The message names both the variable and the key, since the variable's name alone no
        // longer shows the key's spelling.
        EXPECT_THAT(e.what(), HasSubstr("environment " + var + ": field '" + c.key + "'"));
      }
    }
  }
}

// The store addresses are built from store.host: only a host name may go there, from any layer.
TEST(Settings, TheStoreHostMustBeAHostName) {
  // A single label and a dotted number both pass. Refused are user names, ports, paths and spaces,
  // a leading hyphen, and empty labels, whether in the middle, at the end or as the whole value.
  struct Case {
    const char* host;
    bool ok;
  } cases[] = {
      {"store.example.com", true},  {"localhost", true},
      {"10.0.0.2", true},           {"my-store.example.org", true},
      {"user@evil.com:80", false},  {"evil.com/x;$(touch pwned)", false},
      {"evil.com:8080", false},     {"", false},
      {"-lead.example.com", false}, {"double..dot.com", false},
      {"trailing.", false},         {"sp ace.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    // One object for each way in, so that a layer that let a bad host through could not hide
    // behind another that refused it.
    Settings file = Settings::builtInDefaults();
    Settings env = Settings::builtInDefaults();
    Settings code = Settings::builtInDefaults();
    // Built as JSON and dumped, so the host is escaped correctly and the text is always valid;
    // only the host rule can refuse it.
    nlohmann::json text = {{"store", {{"host", c.host}}}};
    if (c.ok) {
      EXPECT_NO_THROW(file.mergeJson(text.dump(), "user.json"));
      EXPECT_NO_THROW(env.mergeEnvironment(envOf({{"FOURTRIALS_STORE_HOST", c.host}})));
      EXPECT_NO_THROW(code.set("store.host", std::string(c.host)));
      EXPECT_EQ(file.getString("store.host"), c.host);
      continue;
    }
    try {
      file.mergeJson(text.dump(), "user.json");
      ADD_FAILURE() << "file accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("user.json: line 1, column "));
      EXPECT_THAT(e.what(), HasSubstr("field 'store.host': '"));
      EXPECT_THAT(e.what(), HasSubstr("is not a host name"));
    }
    EXPECT_THROW(env.mergeEnvironment(envOf({{"FOURTRIALS_STORE_HOST", c.host}})), SettingsError);
    EXPECT_THROW(code.set("store.host", std::string(c.host)), SettingsError);
    // The refused value leaves the default in place.
    EXPECT_EQ(file.getString("store.host"), "store.example.com");
  }
}

TEST(Settings, TypedGettersConvertOrRefuse) {
  // Starts without defaults, so these keys have no known kind and hold whatever type they are
  // given.
  Settings s;
  s.set("t.int", std::string("12"));
  s.set("t.real", 2.5);
  s.set("t.whole", 3.0);
  s.set("t.word", std::string("off"));
  // 2^40 does not fit a 32-bit int. getInt has to refuse it; cutting it down would silently give
  // 0.
  s.set("t.big", 1LL << 40);
  EXPECT_EQ(s.getInt("t.int"), 12);
  // A real without a fraction counts as an integer, while 2.5 is refused below, not rounded.
  EXPECT_EQ(s.getInt("t.whole"), 3);
  EXPECT_FLOAT_EQ(s.getFloat("t.int"), 12.0f);
  // The fallback is true, so false can only have come from reading "off".
  EXPECT_FALSE(s.getBool("t.word", true));
  EXPECT_EQ(s.getString("t.real"), "2.5");
  // The fallback is for absent keys only. A key that is present but of the wrong kind throws, as
  // the lines below show.
  EXPECT_EQ(s.getInt("t.absent", -4), -4);
  EXPECT_TRUE(s.getBool("t.absent", true));
  EXPECT_THROW(s.getInt("t.real"), SettingsError);
  EXPECT_THROW(s.getInt("t.big"), SettingsError);
  EXPECT_THROW(s.getBool("t.real"), SettingsError);
  EXPECT_THROW(s.getFloat("t.word"), SettingsError);
}

// The name is the prefix, then the key in capitals with each dot as an underscore. Capitals inside
// a word are not split: sdkKey becomes SDKKEY.
TEST(Settings, EnvironmentNameOfAKey) {
  EXPECT_EQ(Settings::envName("ads.sdkKey"), "FOURTRIALS_ADS_SDKKEY");
  EXPECT_EQ(Settings::envName("ads.simulated.loadLatency"), "FOURTRIALS_ADS_SIMULATED_LOADLATENCY");
}

// Keys are case-sensitive, so "sdkkey" is a different, unknown key and not covered by the rules
// for the secret one. Its warning is compared in full, which shows that the value is left out.
TEST(Settings, UnknownKeysAreKeptAndWarnedByNameOnly) {
  Settings s = Settings::builtInDefaults();
  s.mergeJson(R"({"ads": {"sdkkey": "typo-secret-value"}})", "user.json");
  EXPECT_EQ(s.getString("ads.sdkkey"), "typo-secret-value");
  ASSERT_EQ(s.warnings().size(), 1u);
  EXPECT_EQ(s.warnings()[0], "settings: user.json: unknown key 'ads.sdkkey'");
}

// Whatever is wrong with a secret's value, the error names the file and the key, never the value.
TEST(Settings, ErrorsAboutASecretNeverEchoItsValue) {
  // The rows break the text at different points: inside the string, in an escape, in a number, or
  // with a value of the wrong kind. An error that quoted the text around the fault would give away
  // part of the secret.
  struct Case {
    const char* name;
    std::string text;
    const char* key;
  } cases[] = {
      {"unterminated", R"({"ads": {"sdkKey": "k3y-0123456789abcdef)", "ads.sdkKey"},
      {"bad escape", R"({"ads.sdkKey": "k3y-0123\q456789abcdef"})", "ads.sdkKey"},
      {"control character", "{\"ads.sdkKey\": \"k3y-0123\t456789abcdef\"}", "ads.sdkKey"},
      {"bad unicode escape", R"({"ads.sdkKey": "k3y-0123\u45x6789abcdef"})", "ads.sdkKey"},
      {"a number", R"({"ads": {"sdkKey": 987654321}})", "ads.sdkKey"},
      {"a huge number", R"({"ads.sdkKey": 9876543219e999})", "ads.sdkKey"},
      {"a bare word", R"({"ads.sdkKey": k3y0123456789abcdef})", "ads.sdkKey"},
      {"an array", R"({"ads.sdkKey": ["k3y-0123456789abcdef"]})", "ads.sdkKey"},
      {"a key marked secret", R"({"store": {"token": "98765\x4321"}})", "store.token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = Settings::builtInDefaults();
    // Has to come before the merge, so that the key is already secret when its faulty value is
    // read.
    s.markSecret("store.token");
    try {
      s.mergeJson(c.text, "user.json");
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("user.json: line 1, column "));
      EXPECT_THAT(e.what(), HasSubstr(std::string("field '") + c.key + "'"));
      // Pieces of four to six characters from the values in the table, so a message that quotes
      // only part of a secret fails too.
      for (const char* part : {"0123", "4567", "6789", "abcdef", "8765", "4321"})
        EXPECT_THAT(e.what(), Not(HasSubstr(part)));
    }
  }
}

TEST(Settings, SecretsAreRedactedInEveryDiagnostic) {
  const std::string secret = "k3y-0123456789abcdef";
  Settings s = Settings::builtInDefaults();
  // The built-in value is reported differently from a real key, so a summary shows whether one was
  // ever supplied.
  EXPECT_EQ(s.redacted("ads.sdkKey"), "<placeholder>");
  s.mergeEnvironment(envOf({{"FOURTRIALS_ADS_SDKKEY", secret}}));
  EXPECT_EQ(s.getString("ads.sdkKey"), secret);  // the adapter still gets the real key
  EXPECT_EQ(s.redacted("ads.sdkKey"), "<set, 20 chars>");
  EXPECT_EQ(s.redacted("store.host"), "store.example.com");
  // Looks for the digits in the middle of the key, which would also show up if only its ends were
  // masked.
  for (const std::string& line : s.summary()) EXPECT_THAT(line, Not(HasSubstr("0123456789")));
  EXPECT_THAT(s.summary(), testing::Contains(
                               "ads.sdkKey = <set, 20 chars> (environment FOURTRIALS_ADS_SDKKEY)"));
  // An empty secret gets its own word, not a length of 0.
  EXPECT_EQ(redactSecret(""), "<empty>");
}

}  // namespace
}  // namespace ft
