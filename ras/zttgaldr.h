// TGA loader: uncompressed true-colour TGA images (image type 2) of 24 or 32 bits per pixel,
// converted to R, G, B (A) byte order with the top row first.
//
// Loading happens in the constructor; the object never changes afterwards. Any other kind of
// file (colour-mapped, black-and-white, run-length compressed, other depths, zero width or
// height, fewer pixel bytes than the header promises) leaves the object invalid, silently.
// The pixel size is computed in 64 bits and compared with the bytes the file still holds
// before anything is allocated, so a tiny file that claims a huge image costs nothing.
// Files are read from a regular file whose size can be determined.
//
// Accessors of an invalid object report "0 && "IsValid()" "<returns:>" "0"" and return 0.
//
//   zt::ras::TgaLdr_t Tga("sky.tga");
//   if (Tga.IsValid() && Tga.GetData8888()) Upload(Tga.GetData8888(), Tga.GetWidth(), ...);
#pragma once

#include <cstddef>
#include <cstdint>

namespace zt::ras {

class TgaLdrImpl_t;

// An uncompressed true-colour TGA image, loaded in the constructor.
class TgaLdr_t {
 public:
  // Loads the file pszFile (narrow path, opened in "rb" mode).
  explicit TgaLdr_t(const char* pszFile);
  // Loads the same format from nSize bytes at pData (a file image already in memory); the bytes
  // are not kept.
  TgaLdr_t(const void* pData, std::size_t nSize);
  ~TgaLdr_t();
  TgaLdr_t(const TgaLdr_t&) = delete;
  TgaLdr_t& operator=(const TgaLdr_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  TgaLdr_t(TgaLdr_t&& Other) noexcept;
  TgaLdr_t& operator=(TgaLdr_t&& Other) noexcept;

  // True when the object holds pixel bytes.
  bool IsValid() const;
  int GetWidth() const;
  int GetHeight() const;
  // RGB-888 bytes (width * height * 3) of a 24-bit file, else null.
  const std::uint8_t* GetData888() const;
  // RGBA-8888 bytes (width * height * 4) of a 32-bit file, else null.
  const std::uint8_t* GetData8888() const;

 private:
  TgaLdrImpl_t* m_pImpl;
};

}  // namespace zt::ras
