// SPDX-License-Identifier: Zlib
// DrawTxt with the project's font, in nanoseconds per glyph, for an 80-character line and for a
// full 1024 x 768 screen of text (64 lines of 170 characters), against SDL2 drawing the same
// glyphs with one SDL_BlitSurface each from a colour-keyed atlas (plain, and RLE-accelerated),
// into the same 32-bit buffer. The atlas is made with the font itself, cell by cell.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/ztbench.h"
#include "ras/ztbmffnt.h"

namespace {

// Times text drawn with a bitmap font against SDL2 blitting the same glyphs from an atlas, for one
// line and for a full screen. A static initialiser registers the benchmarks, after drawing the
// full screen both ways and aborting if the pixels differ. Both sides write to one shared pixel
// buffer, and the atlas is drawn with the font under test, so the font must load before anything
// else. Costs are reported per glyph, and the ratios go to the shared reporter without goals.
constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kCellW = 6, kCellH = 12;  // the font's advance and line height
// Both ends are included, which makes 95 characters; hence the + 1 wherever the range is counted.
constexpr int kFirst = 32, kLast = 126;

const zt::ras::BmfFnt_t& Font() {
  static const zt::ras::BmfFnt_t s_Fnt(ZT_DEMO_BMF_DIR "/bringn12.bmf");
  // Without the font there is neither a benchmark nor an atlas, so the program stops here.
  if (!s_Fnt.IsValid()) std::abort();
  return s_Fnt;
}

// SDL surfaces point straight into this buffer, so it must not be resized while an Sdl_t exists.
std::vector<std::uint32_t>& Screen() {
  static std::vector<std::uint32_t> s_Px(kScreenW * kScreenH, 0);
  return s_Px;
}

// Printable characters in a repeating order: nCols per line, nRows lines.
std::vector<std::string> Lines(int nCols, int nRows) {
  std::vector<std::string> Lines;
  int c = 0;
  for (int r = 0; r < nRows; ++r) {
    std::string str;
    // 7 and 95 share no factor, so all 95 characters come up before one repeats: 32, 39, 46 and so
    // on. c carries on across rows, so with 170 columns the second row starts at 82, not at 32
    // again.
    for (int i = 0; i < nCols; ++i, c = (c + 7) % (kLast - kFirst + 1)) str += static_cast<char>(kFirst + c);
    Lines.push_back(str);
  }
  return Lines;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string str;
  for (const std::string& strLine : Lines) str += strLine + "\n";
  return str;
}

struct Sdl_t {
  SDL_Surface* pAtlas = nullptr;
  SDL_Surface* pScreen = nullptr;
  explicit Sdl_t(bool bRle) {
    // The atlas: one cell per character, drawn with the font, transparent pixels 0 as the key.
    static std::vector<std::uint32_t> s_Atlas;
    const int nAtlasW = kCellW * (kLast - kFirst + 1);
    // The vector is static and keeps the pixels of an earlier Sdl_t, so it is cleared before
    // drawing.
    s_Atlas.assign(static_cast<std::size_t>(nAtlasW) * kCellH, 0);
    std::string strAll;
    // Code order puts character c at x = (c - 32) * 6, which is where Draw looks for it.
    for (int c = kFirst; c <= kLast; ++c) strAll += static_cast<char>(c);
    Font().DrawTxt(0, 0, strAll.c_str(), s_Atlas.data(), nAtlasW, kCellH, -1, -1, -1, -1);
    pAtlas = SDL_CreateRGBSurfaceWithFormat(0, nAtlasW, kCellH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(pAtlas);
    // Copied row by row because SDL may pad its rows: pitch is in bytes and can exceed the 570 * 4
    // = 2280 bytes of an atlas row.
    for (int y = 0; y < kCellH; ++y)
      std::memcpy(static_cast<std::uint8_t*>(pAtlas->pixels) + y * pAtlas->pitch, &s_Atlas[y * nAtlasW],
                  nAtlasW * 4);
    SDL_UnlockSurface(pAtlas);
    SDL_SetColorKey(pAtlas, SDL_TRUE, 0);
    // SDL blends surfaces that have an alpha channel by default; with blending off, pixels other
    // than the key are copied as they are, as the comparison in CheckSame needs.
    SDL_SetSurfaceBlendMode(pAtlas, SDL_BLENDMODE_NONE);
    if (bRle) SDL_SetSurfaceRLE(pAtlas, 1);
    // Wraps the shared buffer without copying it, so SDL draws into the memory DrawTxt uses.
    // Freeing this surface leaves the pixels alone.
    pScreen = SDL_CreateRGBSurfaceWithFormatFrom(Screen().data(), kScreenW, kScreenH, 32, kScreenW * 4,
                                                 SDL_PIXELFORMAT_RGBA32);
    if (!pAtlas || !pScreen) std::abort();
  }
  ~Sdl_t() {
    SDL_FreeSurface(pScreen);
    SDL_FreeSurface(pAtlas);
  }
  void Draw(int x, int y, const std::string& strLine) {
    for (char c : strLine) {
      // 'A' is 65, so its cell starts at (65 - 32) * 6 = 198. Characters must lie within 32 to
      // 126, or the cell falls outside the atlas.
      SDL_Rect Src = {(static_cast<unsigned char>(c) - kFirst) * kCellW, 0, kCellW, kCellH};
      // Set afresh for each glyph, because SDL_BlitSurface writes the clipped rectangle back into
      // it.
      SDL_Rect Dst = {x, y, kCellW, kCellH};
      SDL_BlitSurface(pAtlas, &Src, pScreen, &Dst);
      x += kCellW;
    }
  }
};

void PerGlyph(benchmark::State& State, std::size_t nGlyphs) {
  // The rate flag multiplies by the iterations and divides by the time; the invert flag turns
  // glyphs per second into seconds per glyph. 80 glyphs in 400 ns give 5 ns.
  State.counters["per_glyph"] = benchmark::Counter(
      static_cast<double>(nGlyphs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ZtLine(benchmark::State& State) {
  const std::string strLine = Lines(80, 1)[0];
  for (auto _ : State) {
    Font().DrawTxt(16, 300, strLine.c_str(), Screen().data(), kScreenW, kScreenH, 0, 0, -1, -1);
    // Makes the compiler treat the pixels as read, so the drawing can't be optimised away.
    benchmark::ClobberMemory();
  }
  PerGlyph(State, strLine.size());
}

void ZtScreen(benchmark::State& State) {
  // Whole cells only: 1024 / 6 = 170 columns and 768 / 12 = 64 rows, or 10880 glyphs.
  const int nCols = kScreenW / kCellW, nRows = kScreenH / kCellH;
  const std::string strText = Joined(Lines(nCols, nRows));
  for (auto _ : State) {
    Font().DrawTxt(0, 0, strText.c_str(), Screen().data(), kScreenW, kScreenH, 0, 0, -1, -1);
    benchmark::ClobberMemory();
  }
  // Counts the visible characters and not the newlines in strText, so the figure has the same base
  // as SdlScreen's.
  PerGlyph(State, static_cast<std::size_t>(nCols) * nRows);
}

void SdlLine(benchmark::State& State, bool bRle) {
  // Built outside the loop, so making the atlas is not timed.
  Sdl_t Sdl(bRle);
  const std::string strLine = Lines(80, 1)[0];
  for (auto _ : State) {
    Sdl.Draw(16, 300, strLine);
    benchmark::ClobberMemory();
  }
  PerGlyph(State, strLine.size());
}

void SdlScreen(benchmark::State& State, bool bRle) {
  Sdl_t Sdl(bRle);
  const int nCols = kScreenW / kCellW, nRows = kScreenH / kCellH;
  const std::vector<std::string> Text = Lines(nCols, nRows);
  for (auto _ : State) {
    for (int r = 0; r < nRows; ++r) Sdl.Draw(0, r * kCellH, Text[r]);
    benchmark::ClobberMemory();
  }
  PerGlyph(State, static_cast<std::size_t>(nCols) * nRows);
}

// Both draw the same pixels: checked once before anything is timed.
void CheckSame() {
  const std::vector<std::string> Text = Lines(kScreenW / kCellW, kScreenH / kCellH);
  Screen().assign(Screen().size(), 0);
  Font().DrawTxt(0, 0, Joined(Text).c_str(), Screen().data(), kScreenW, kScreenH, 0, 0, -1, -1);
  // A copy, since the SDL pass below draws into the same buffer.
  const std::vector<std::uint32_t> Ours = Screen();
  // Cleared again, or pixels left by DrawTxt would hide glyphs that SDL failed to draw.
  Screen().assign(Screen().size(), 0);
  {
    Sdl_t Sdl(false);
    for (std::size_t r = 0; r < Text.size(); ++r) Sdl.Draw(0, static_cast<int>(r) * kCellH, Text[r]);
  }
  if (Ours != Screen()) {
    std::fprintf(stderr, "DrawTxt and the SDL2 atlas draw different pixels\n");
    std::abort();
  }
}

// The constant exists so that its initialiser runs before main. This works at that stage because
// Font and Screen build their statics on first call.
const bool g_bRegistered = [] {
  CheckSame();
  benchmark::RegisterBenchmark("font/line80/zt", ZtLine);
  // The extra argument is handed to SdlLine as bRle on each call.
  benchmark::RegisterBenchmark("font/line80/sdl_keyed", SdlLine, false);
  benchmark::RegisterBenchmark("font/line80/sdl_keyed_rle", SdlLine, true);
  benchmark::RegisterBenchmark("font/screen/zt", ZtScreen)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("font/screen/sdl_keyed", SdlScreen, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("font/screen/sdl_keyed_rle", SdlScreen, true)->Unit(benchmark::kMicrosecond);
  for (const char* pszCase : {"line80", "screen"}) {
    // Must spell the names exactly as registered above, since the reporter finds the two sides by
    // name.
    const std::string strAt = std::string("font/") + pszCase + "/";
    zt::bench::AddRatio(std::string("DrawTxt ") + pszCase + ": SDL keyed / zt", strAt + "sdl_keyed", strAt + "zt");
    zt::bench::AddRatio(std::string("DrawTxt ") + pszCase + ": SDL keyed RLE / zt", strAt + "sdl_keyed_rle",
                        strAt + "zt");
  }
  return true;
}();

}  // namespace
