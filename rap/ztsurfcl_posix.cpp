// Native stand-in until a windowing backend exists: nothing to present on.
#include "rap/ztsurfcl_platform.h"

namespace zt::rap::surfcl::platform {

void Present(HWND, const SurfCl_t::PxFmt8888_t*, int, int, int, int) {}

}  // namespace zt::rap::surfcl::platform
