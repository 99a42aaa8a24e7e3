// Text from another program's selection on its way into the input line: decoded from UTF-8 (the
// first input byte picks STRING instead when odd), cut to its first line, inserted within a
// limit. The line must hold no control characters and never grow past the limit, and the
// Latin-1 decoding must survive a round trip through UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rap/ztconwin_edit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  const bool bUtf8 = (pData[0] & 1) == 0;
  const int nLimit = pData[0] >> 1;
  const std::string strIn(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  using namespace zt::rap;
  const std::string strLatin1 = bUtf8 ? conwin::Utf8ToLatin1(strIn) : strIn;
  if (conwin::Utf8ToLatin1(conwin::Latin1ToUtf8(strLatin1)) != strLatin1) std::abort();
  const std::string strLine = conwin::PasteLine(strLatin1);
  for (const char c : strLine)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  EditText_t Text;
  Text.Insert("abc", nLimit);
  Text.MoveCaret(1, false);
  Text.MoveCaret(2, true);
  Text.Insert(strLine, nLimit);
  if (Text.TextLength() > nLimit) std::abort();
  return 0;
}
