// SPDX-License-Identifier: Zlib
// The program's entry point on the native build, supplied by the window application. Kept apart
// from the rest of the module so that only programs built on it get it (unit tests bring their
// own). The command line is rebuilt from the arguments after the program name, separated by
// blanks; an argument that is empty or holds a blank or tab is put in double quotes.
#include <string>

#include "rap/detail/ztwinapp_core.h"

int main(int argc, char** argv) {
  static std::string s_strCmdLine;
  for (int i = 1; i < argc; ++i) {
    const std::string strArg = argv[i];
    if (i > 1) s_strCmdLine += ' ';
    if (strArg.empty() || strArg.find_first_of(" \t") != std::string::npos)
      s_strCmdLine += '"' + strArg + '"';
    else
      s_strCmdLine += strArg;
  }
  return zt::rap::winapp::Run(s_strCmdLine.data());
}
