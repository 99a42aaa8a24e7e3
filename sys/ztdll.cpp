/*
 * Keeps one dynamic library loaded for as long as its owner lives. Dll_t owns a DllImpl_t, which
 * owns the platform handle and releases it on destruction. Two empty states differ: a failed load
 * leaves an implementation without a handle, while a move leaves no implementation at all.
 */
#include "sys/ztdll.h"

#include <string>

#include "sys/ztassert.h"
#include "sys/ztdll_platform.h"

namespace zt::sys {

class DllImpl_t {
 public:
  explicit DllImpl_t(const char* pszFile);
  ~DllImpl_t();
  DllImpl_t(const DllImpl_t&) = delete;
  DllImpl_t& operator=(const DllImpl_t&) = delete;

  bool IsValid() const { return m_pHandle != nullptr; }
  void* GetFunc(const char* pszName);
  const char* GetFile();

 private:
  static void* Load(const char* pszFile);

  void* m_pHandle = nullptr;
  std::string m_strFile;  // set only once the library is loaded
};

DllImpl_t::DllImpl_t(const char* pszFile) {
  void* pHandle = Load(pszFile);
  // A null name is reported in Load and again here; returning now keeps it from reaching the
  // string assignment below.
  ZT_CHECK_RET(pHandle);
  m_pHandle = pHandle;
  m_strFile = pszFile;
}

DllImpl_t::~DllImpl_t() {
  if (m_pHandle) platform::FreeLib(m_pHandle);
}

void* DllImpl_t::Load(const char* pszFile) {
  ZT_CHECK_RETV(pszFile, 0);
  return platform::LoadLib(pszFile);
}

void* DllImpl_t::GetFunc(const char* pszName) {
  // An unloaded library or a null name is reported, whereas a missing export just yields null.
  ZT_CHECK_RETV(IsValid(), 0);
  ZT_CHECK_RETV(pszName, 0);
  ZT_CHECK(m_pHandle);
  return platform::FindFunc(m_pHandle, pszName);
}

const char* DllImpl_t::GetFile() {
  ZT_CHECK_RETV(IsValid(), 0);
  return m_strFile.c_str();
}

Dll_t::Dll_t(const char* pszFile) : m_pImpl(new DllImpl_t(pszFile)) { ZT_CHECK_IMPL(); }

Dll_t::~Dll_t() { delete m_pImpl; }

Dll_t::Dll_t(Dll_t&& Other) noexcept : m_pImpl(Other.m_pImpl) {
  Other.m_pImpl = nullptr;
}

Dll_t& Dll_t::operator=(Dll_t&& Other) noexcept {
  // Without this test, a self-move would delete the implementation and then keep the dangling
  // pointer.
  if (this != &Other) {
    // Unloads the library held so far, so function addresses obtained from it must no longer be
    // used.
    delete m_pImpl;
    m_pImpl = Other.m_pImpl;
    Other.m_pImpl = nullptr;
  }
  return *this;
}

bool Dll_t::IsValid() const {
  if (!m_pImpl) return false;  // moved from
  return m_pImpl->IsValid();
}

void* Dll_t::GetFunc(const char* pszName) {
  ZT_CHECK_IMPL_RET(nullptr);
  return m_pImpl->GetFunc(pszName);
}

const char* Dll_t::GetFile() {
  ZT_CHECK_IMPL_RET(nullptr);
  return m_pImpl->GetFile();
}

}  // namespace zt::sys
