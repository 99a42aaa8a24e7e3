#include "sys/ztassert.h"

int main() {
  int nFrames = 0;
  ZT_ASSERT_MSG(nFrames > 0, "No frames yet");  // shows the report, goes on
  return 0;
}
