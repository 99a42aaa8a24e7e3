// One dynamic library of the platform: loaded by file name when the object is made, its exported
// functions looked up by name, unloaded when the object is destroyed.
//
//   zt::sys::Dll_t Dll("user32.dll");
//   if (Dll.IsValid()) auto pfn = Dll.GetFunc("MessageBoxA");
//
// Win32 loads with LoadLibraryA (its search order for a bare name); natively with dlopen (the
// dynamic linker's search for a name without "/").
#pragma once

namespace zt::sys {

class DllImpl_t;

// One dynamic library, loaded by the constructor and unloaded by the destructor.
class Dll_t {
 public:
  // Loads pszFile (Win32 LoadLibraryA, natively dlopen).
  explicit Dll_t(const char* pszFile);
  ~Dll_t();
  Dll_t(const Dll_t&) = delete;
  Dll_t& operator=(const Dll_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  Dll_t(Dll_t&& Other) noexcept;
  Dll_t& operator=(Dll_t&& Other) noexcept;

  // True when the library is loaded.
  bool IsValid() const;
  // The address of the exported function pszName, or null when the library does not export it.
  // Valid while this object lives.
  void* GetFunc(const char* pszName);
  // The very file name the library was loaded under (not a resolved path).
  const char* GetFile();

 private:
  DllImpl_t* m_pImpl;
};

}  // namespace zt::sys
