// A check form as user code sees it without the handler switch: the report goes to assert().
#undef ZT_CHECK_HANDLER
#undef NDEBUG
#include "sys/ztassert.h"

void DefaultReportPath() {
  const char* pszStr = nullptr;
  ZT_CHECK_RET(pszStr);
}
