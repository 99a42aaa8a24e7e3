/*
 * Sends two lines through one log opened for file and standard output.
 */
#include "sys/ztlog.h"
using namespace zt::sys;

int main() {
  Log_t Log(LOG_FILE | LOG_STDOUT, 0, "app.log");  // target zt::ztlog
  Log.Printf("o.APP %d files found.", 3);
  Log.Printf("!.APP Disk almost full.");
  return 0;
}
