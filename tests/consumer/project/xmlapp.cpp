// A log on standard output and a document queried from memory.
#include <cstdio>

#include "sys/ztlog.h"
#include "ut/ztxmldoc.h"

int main() {
  zt::sys::Log_t Log(zt::sys::LOG_HISTORY, 0, nullptr);
  zt::ut::XmlDoc_t Doc("<folder><file size='12'/><file size='34'>b.txt</file></folder>", true);
  int nFiles = 0, nSize = 0;
  // "#file" counts the file children, here 2, while "file^1" picks one by zero-based index, so
  // @size comes from the second and gives 34; a failed read exits with 1.
  if (!Doc.IsValid() || !Doc.GetInt("folder/#file", nFiles) || !Doc.GetInt("folder/file^1/@size", nSize))
    return 1;
  Log.Printf("o.APP %d files, the second of %d bytes.", nFiles, nSize);
  std::printf("%d files, the second of %d bytes\n", nFiles, nSize);
  return nFiles == 2 && nSize == 34 ? 0 : 1;
}
