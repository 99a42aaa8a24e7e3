#include "ut/ztstrut.h"
#include "ut/ztxmldoc.h"

int main(int argc, char** argv) {  // target zt::ztxmldoc (or zt::ztstrut alone)
  zt::ut::CmdLn_t CmdLn(argc, argv);
  const char* pszFile = CmdLn.GetKeyVal("in");          // myprog -in data.xml
  zt::ut::XmlDoc_t Doc(pszFile ? pszFile : "data.xml");
  int nFiles = 0;
  if (!Doc.GetInt("folder/#file", nFiles) || nFiles != 2) return 2;
  return CmdLn.FindTok("-v") >= 0 ? 1 : 0;
}
