// The system clipboard as the platform sees it: the desktop build plugs SDL's clipboard in,
// headless runs and tests keep the text in memory.
//
//   platform.clipboard().setText("Download ...");
//   EXPECT_EQ(platform.clipboard().text(), "Download ...");
#pragma once

#include <string>
#include <string_view>

namespace ft {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be placed (no clipboard on this system).
  virtual bool setText(std::string_view text) = 0;
  virtual std::string text() const = 0;
};

class MemoryClipboard : public Clipboard {
 public:
  bool setText(std::string_view t) override {
    text_ = std::string(t);
    return true;
  }
  std::string text() const override { return text_; }

 private:
  std::string text_;
};

}  // namespace ft
