// The glyph atlas: DejaVu Sans (regular and bold) rendered once by SDL2_ttf at the base
// size into one single-channel texture; text of any size scales those glyphs (mipmapped).
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "gl_common.h"

namespace ft::render_detail {

namespace {

// An upper limit: the glyphs are packed into a buffer of this size, and load() uploads just the
// rows in use.
constexpr int kAtlasW = 2048, kAtlasH = 1024;

// Skips DEL and the control codes 128 to 159, which have no printable shape; glyph() answers for
// them with the '?' of missing_.
bool wanted(uint32_t cp) {
  return (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256);
}

// The atlas filled row by row, glyphs a pixel apart.
struct Shelf {
  std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kAtlasW) * kAtlasH, 0);
  // The pen is the top left texel of the next glyph and rowH the tallest glyph in the current row.
  // Starting at 1 keeps a clear texel along the atlas border.
  int penX = 1, penY = 1, rowH = 0;

  // Copies the inked part of a rendered glyph in (with a clear texel around it, so that
  // filtering at its edges reads what it read on the whole surface) and points `g` at
  // it; a glyph that no longer fits, or has no ink, keeps an empty quad.
  void pack(const SDL_Surface& rgba, Glyph& g) {
    // ARGB8888 holds alpha in the top byte. Rows are stepped by pitch, not by width, because SDL
    // may pad them.
    auto alpha = [&](int x, int y) {
      return static_cast<uint8_t>(
          static_cast<const uint32_t*>(
              rgba.pixels)[static_cast<ptrdiff_t>(y) * (rgba.pitch / 4) + x] >>
          24);
    };
    // The box starts inside out, so a surface without ink leaves x1 at 0 and is caught by the test
    // after the loop.
    int x0 = rgba.w, y0 = rgba.h, x1 = 0, y1 = 0;
    for (int y = 0; y < rgba.h; ++y)
      for (int x = 0; x < rgba.w; ++x)
        if (alpha(x, y)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    if (x1 <= x0) return;
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, rgba.w), y1 = std::min(y1 + 1, rgba.h);
    const int w = x1 - x0, h = y1 - y0;
    // With penX at 2000, a glyph 50 wide would need 2052 texels of 2048, so it opens a new row
    // below the tallest glyph of this one.
    if (penX + w + 2 > kAtlasW) {
      penX = 1;
      penY += rowH + 2;
      rowH = 0;
    }
    // The quad stays empty but the advance set by load() remains, so text keeps its spacing around
    // the glyph.
    if (penY + h + 1 > kAtlasH) return;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(penY + y) * kAtlasW + static_cast<size_t>(penX + x)] =
            alpha(x0 + x, y0 + y);
    // The rendered surface spans the whole line, ascent above the baseline at its top:
    // the quad sits where its part of it was.
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
    g.u0 = static_cast<float>(penX) / kAtlasW;
    // Relative to the full atlas height, since the final row count is unknown until every glyph is
    // packed; load() rescales v afterwards.
    g.v0 = static_cast<float>(penY) / kAtlasH;
    g.u1 = static_cast<float>(penX + w) / kAtlasW;
    g.v1 = static_cast<float>(penY + h) / kAtlasH;
    penX += w + 2;
    rowH = std::max(rowH, h);
  }
};

// Reads the first `rows` rows of px. That works without a copy because rows lie one after another
// at the full atlas width.
GLuint uploadAtlas(const std::vector<uint8_t>& px, int rows) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  uploadMipmapped(GL_R8, GL_RED, 1, kAtlasW, rows, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

// Deletes a GL name, so the context must still be current when a loaded atlas is destroyed.
FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// Renders both faces, collects kerning, then uploads. Without the regular file it returns before
// any member changes, so ok() stays false and layoutText() gives empty blocks.
bool FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  TTF_Font* faces[2] = {TTF_OpenFont(regular.string().c_str(), static_cast<int>(kBaseSize)),
                        TTF_OpenFont(bold.string().c_str(), static_cast<int>(kBaseSize))};
  if (!faces[0]) {
    if (faces[1]) TTF_CloseFont(faces[1]);
    return false;
  }
  if (!faces[1]) {  // no bold file: a synthesised bold of the regular face
    faces[1] = TTF_OpenFont(regular.string().c_str(), static_cast<int>(kBaseSize));
    TTF_SetFontStyle(faces[1], TTF_STYLE_BOLD);
  }
  // The regular face's line metrics serve bold text too, so both share one line spacing.
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(faces[0]));
  ascent_ = static_cast<float>(TTF_FontAscent(faces[0]));
  Shelf shelf;
  for (int f = 0; f < 2; ++f) {
    std::vector<uint32_t> cps;
    for (uint32_t cp = 32; cp < 256; ++cp)
      if (wanted(cp)) cps.push_back(cp);
    cps.push_back('?');
    for (uint32_t cp : cps) {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
      // A codepoint whose metrics fail gets no map entry, so glyph() falls back to '?' for it.
      if (TTF_GlyphMetrics32(faces[f], cp, &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
      Glyph g;
      g.advance = static_cast<float>(adv);
      SDL_Surface* s = cp == ' '
                           ? nullptr
                           : TTF_RenderGlyph32_Blended(faces[f], cp, SDL_Color{255, 255, 255, 255});
      if (s) {
        // pack() reads pixels as 32-bit words with alpha on top, so the surface is brought to that
        // layout first.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        shelf.pack(*rgba, g);
        SDL_FreeSurface(rgba);
      }
      glyphs_[f][cp] = g;
    }
  }
  // Kerning pairs of the printable ASCII letters, looked up while laying out.
  for (int f = 0; f < 2; ++f)
    for (uint32_t a = 32; a < 127; ++a)
      for (uint32_t b = 32; b < 127; ++b) {
        // Only non-zero pairs are stored, and kerning() reads a missing key as 0. The first glyph
        // fills the key's high 32 bits, so "AV" and "VA" stay distinct.
        int k = TTF_GetFontKerningSizeGlyphs32(faces[f], a, b);
        if (k != 0) kern_[f][(static_cast<uint64_t>(a) << 32) | b] = static_cast<float>(k);
      }
  TTF_CloseFont(faces[0]);
  TTF_CloseFont(faces[1]);

  // Rows rounded up to a multiple of 16, so the mipmaps' first levels stay exact.
  const int rows = std::min(kAtlasH, (shelf.penY + shelf.rowH + 1 + 15) / 16 * 16);
  // If 461 rows are used, 464 are uploaded; a v of penY / 1024 times 1024 / 464 becomes penY /
  // 464.
  const float vScale = static_cast<float>(kAtlasH) / static_cast<float>(rows);
  for (auto& face : glyphs_)
    for (auto& [cp, g] : face) {
      g.v0 *= vScale;
      g.v1 *= vScale;
    }
  // Copied after the rescale, or its v coordinates would still refer to the full atlas height.
  missing_ = glyphs_[0]['?'];
  texture_ = uploadAtlas(shelf.px, rows);
  return true;
}

const Glyph& FontAtlas::glyph(uint32_t cp, bool bold) const {
  const auto& m = glyphs_[bold ? 1 : 0];
  auto it = m.find(cp);
  return it == m.end() ? missing_ : it->second;
}

float FontAtlas::kerning(uint32_t a, uint32_t b, bool bold) const {
  const auto& m = kern_[bold ? 1 : 0];
  auto it = m.find((static_cast<uint64_t>(a) << 32) | b);
  return it == m.end() ? 0 : it->second;
}

// Turns each malformed or cut-off sequence start into '?' and moves on by one byte, so a bad byte
// doesn't swallow valid text after it.
std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte
    // matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits. For C3 A9 the mask is 1F, leaving 3; shifted by 6 and
    // joined with 29 hex, that makes E9, 'é'.
    uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(bad ? '?' : cp);
    i += bad ? 1 : static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Breaks the text into lines, measures them, then places quads. Empty text still counts as one
// line in the height.
TextBlock layoutText(const FontAtlas& f, std::string_view text, float sizePx, bool bold,
                     Align align, float wrapWidth) {
  TextBlock out;
  if (!f.ok() || sizePx <= 0) return out;
  const float k = sizePx / FontAtlas::kBaseSize;
  std::vector<uint32_t> cps = decodeUtf8(text);
  // Kerning is charged to the later glyph of a pair; prev 0 marks the start of a line, where there
  // is none.
  auto advance = [&](uint32_t prev, uint32_t cp) {
    return (f.glyph(cp, bold).advance + (prev ? f.kerning(prev, cp, bold) : 0)) * k;
  };
  // Break into lines of codepoints.
  std::vector<std::vector<uint32_t>> lines(1);
  float lineW = 0;
  size_t lastSpace = std::string::npos;
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      lines.emplace_back();
      lineW = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (cp == '\r') continue;
    auto& line = lines.back();
    float a = advance(line.empty() ? 0 : line.back(), cp);
    // With advances of 10 and a wrapWidth of 45, the 'd' of "ab cd" would reach 50: "ab" stays,
    // 'c' moves down and 'd' follows it. A space never triggers a break, and a word with no space
    // before it runs past the width whole.
    if (wrapWidth > 0 && lineW + a > wrapWidth && cp != ' ' && lastSpace != std::string::npos) {
      std::vector<uint32_t> rest(line.begin() + static_cast<ptrdiff_t>(lastSpace) + 1, line.end());
      line.resize(lastSpace);
      // This may reallocate `lines` and leave `line` dangling, so the code from here on goes
      // through lines.back().
      lines.push_back(std::move(rest));
      lineW = 0;
      for (size_t i = 0; i < lines.back().size(); ++i)
        lineW += advance(i ? lines.back()[i - 1] : 0, lines.back()[i]);
      lastSpace = std::string::npos;
      a = advance(lines.back().empty() ? 0 : lines.back().back(), cp);
    }
    if (cp == ' ') lastSpace = lines.back().size();
    lines.back().push_back(cp);
    lineW += a;
  }
  std::vector<float> widths;
  for (auto& line : lines) {
    float w = 0;
    // Measured afresh, since a wrapped line has lost its space and the tail behind it.
    for (size_t i = 0; i < line.size(); ++i) w += advance(i ? line[i - 1] : 0, line[i]);
    widths.push_back(w);
    out.width = std::max(out.width, w);
  }
  const float lh = f.lineHeight() * k;
  out.height = lh * static_cast<float>(lines.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
    float x = align == Align::Left     ? 0
              : align == Align::Center ? (out.width - widths[li]) * 0.5f
                                       : out.width - widths[li];
    float y = lh * static_cast<float>(li);
    uint32_t prev = 0;
    for (uint32_t cp : lines[li]) {
      const Glyph& g = f.glyph(cp, bold);
      if (prev) x += f.kerning(prev, cp, bold) * k;
      // Glyphs without ink, such as the space, add no quad but still move the pen.
      if (g.x1 > g.x0)
        out.quads.push_back(
            {x + g.x0 * k, y + g.y0 * k, x + g.x1 * k, y + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
      x += g.advance * k;
      prev = cp;
    }
  }
  return out;
}

}  // namespace ft::render_detail
