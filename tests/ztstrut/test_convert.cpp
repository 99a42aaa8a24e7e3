// Narrow/wide conversion unit by unit, the holders and integer text.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "checkrec.h"
#include "ut/ztstrut.h"

using zt::test::CheckRecorder_t;
using zt::ut::IntToStr;
using zt::ut::Str_t;
using zt::ut::StrToWStr;
using zt::ut::WStr_t;
using zt::ut::WStrToStr;
using Texts_t = std::vector<std::string>;

namespace {

// Runs the conversions on buffers prefilled with a guard value, so that the units written and the
// untouched ones behind them can both be checked. Narrowing keeps the low byte of a unit and
// widening sign-extends a byte, which SignExt works out separately to serve as the expected value.
// kWide16 selects the expectations that depend on the width of wchar_t. The round trips chain both
// directions, and the holder tests look at copied, converted, empty and null sources through Get.
constexpr bool kWide16 = sizeof(wchar_t) == 2;
#ifdef _WIN32
// Windows' wide text is UTF-16 in 32- and 64-bit builds alike.
static_assert(kWide16, "wchar_t is 16 bits wide on Windows");
#endif
// Neither guard is zero, so a stray terminator written too far would show as a changed guard.
constexpr char kGuard = '\x5A';
constexpr wchar_t kWGuard = 0x5A5A;

// A byte sign-extended to the width of wchar_t: 0xE9 -> 0xFFE9 (16-bit) or 0xFFFFFFE9 (32-bit).
wchar_t SignExt(unsigned char uByte) {
  // Sets every bit above the low byte in 64 bits; the cast to wchar_t then cuts the value to 16 or
  // 32 bits, so one constant serves both widths.
  const unsigned long long uExt = 0xFFFFFFFFFFFFFF00ull | uByte;
  return uByte < 0x80 ? static_cast<wchar_t>(uByte) : static_cast<wchar_t>(uExt);
}

}  // namespace

TEST(WStrToStr, KeepsTheLowByteOfEachUnitUpToTheWideTerminator) {
  struct Case_t {
    std::vector<wchar_t> vSrc;  // without terminator
    std::string strBytes;       // every byte written, terminator included
  } aCases[] = {
      {{}, std::string("\0", 1)},
      {{0x41, 0xE9}, std::string("\x41\xE9\0", 3)},
      {{0x20AC}, std::string("\xAC\0", 2)},
      {{0x00FF, 0x0180}, std::string("\xFF\x80\0", 3)},
      // U+0100 narrows to an embedded NUL; the copy goes on to the wide terminator.
      {{0x0100, 0x42}, std::string("\0\x42\0", 3)},
  };
  for (const Case_t& Case : aCases) {
    std::vector<wchar_t> vSrc = Case.vSrc;
    // With the terminator added, vSrc.size() is also the number of bytes that must be written:
    // {0x41, 0xE9} gives 3, and the guards start at vDst[3].
    vSrc.push_back(0);
    std::vector<char> vDst(vSrc.size() + 4, kGuard);
    WStrToStr(vSrc.data(), vDst.data());
    // The length is passed explicitly because the text may hold an embedded NUL, at which a plain
    // C-string comparison would stop.
    EXPECT_EQ(std::string(vDst.data(), vSrc.size()), Case.strBytes);
    for (std::size_t i = vSrc.size(); i < vDst.size(); ++i) EXPECT_EQ(vDst[i], kGuard) << i;
  }
}

TEST(StrToWStr, SignExtendsEachByte) {
  const char szSrc[] = "A\x7F\x80\xE9\xFF";
  // sizeof szSrc is 6, five bytes and the terminator, which leaves three guards at indices 6 to 8.
  std::vector<wchar_t> vDst(sizeof szSrc + 3, kWGuard);
  StrToWStr(szSrc, vDst.data());
  const std::vector<wchar_t> vExpected = {0x41, 0x7F, SignExt(0x80), SignExt(0xE9), SignExt(0xFF), 0};
  EXPECT_EQ(std::vector<wchar_t>(vDst.begin(), vDst.begin() + sizeof szSrc), vExpected);
  for (std::size_t i = sizeof szSrc; i < vDst.size(); ++i) EXPECT_EQ(vDst[i], kWGuard) << i;
  // The high units spelled out for both widths.
  EXPECT_EQ(static_cast<std::uint32_t>(vDst[3]), kWide16 ? 0xFFE9u : 0xFFFFFFE9u);
}

TEST(Convert, MissingArgumentsReportAndWriteNothing) {
  CheckRecorder_t Rec;
  char szDst[4] = {kGuard, kGuard, kGuard, kGuard};
  wchar_t wszDst[4] = {kWGuard, kWGuard, kWGuard, kWGuard};
  // Each function is called once without its source and once without its destination. With the
  // whole buffer guarded, even a lone terminator written on failure would be noticed.
  WStrToStr(nullptr, szDst);
  WStrToStr(L"x", nullptr);
  StrToWStr(nullptr, wszDst);
  StrToWStr("x", nullptr);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pwszWStr && pszStr\" \"<return>\"",
                                  "0 && \"pwszWStr && pszStr\" \"<return>\"",
                                  "0 && \"pszStr && pwszWStr\" \"<return>\"",
                                  "0 && \"pszStr && pwszWStr\" \"<return>\""}));
  for (char c : szDst) EXPECT_EQ(c, kGuard);
  for (wchar_t wc : wszDst) EXPECT_EQ(wc, kWGuard);
}

TEST(Convert, NarrowWideNarrowRestoresEveryByte) {
  std::string strAll;
  // Starts at 1, since a zero byte would end the string; the text is 255 bytes long.
  for (int i = 1; i < 256; ++i) strAll += static_cast<char>(i);
  std::vector<wchar_t> vWide(strAll.size() + 1);
  StrToWStr(strAll.c_str(), vWide.data());
  std::vector<char> vBack(strAll.size() + 1, kGuard);
  WStrToStr(vWide.data(), vBack.data());
  // Building the string from a bare pointer stops at the first NUL, so equality also shows that
  // none of the 255 bytes became zero on the way.
  EXPECT_EQ(std::string(vBack.data()), strAll);
  EXPECT_EQ(vBack.back(), '\0');
}

TEST(Convert, WideNarrowWideRestoresOnlyAsciiAndSignExtendedUnits) {
  // Every 16-bit unit, and on a 32-bit wchar_t also the units that widening produces.
  std::vector<std::uint64_t> vUnits;
  for (std::uint64_t u = 1; u <= 0xFFFF; ++u) vUnits.push_back(u);
  if (!kWide16) {
    // The counter has 64 bits so that the loop can end: a 32-bit one would wrap from 0xFFFFFFFF to
    // 0 and never exceed the limit.
    for (std::uint64_t u = 0xFFFFFF80u; u <= 0xFFFFFFFFu; ++u) vUnits.push_back(u);
  }
  int nRestored = 0;
  for (std::uint64_t u : vUnits) {
    const wchar_t wszSrc[2] = {static_cast<wchar_t>(u), 0};
    char szMid[2];
    WStrToStr(wszSrc, szMid);
    ASSERT_EQ(static_cast<unsigned char>(szMid[0]), static_cast<unsigned char>(u & 0xFF));
    wchar_t wszBack[2] = {kWGuard, kWGuard};
    // A unit with a zero low byte, such as 0x0100, leaves szMid empty. Only a terminator comes
    // back, so wszBack[0] is 0 and the unit counts as not restored.
    StrToWStr(szMid, wszBack);
    const bool bRestored = wszBack[0] == wszSrc[0];
    // 0x00E9 narrows to 0xE9 and widens to 0xFFE9, so it is lost, while 0xFFE9 returns to itself.
    // With 32 bits 0xFFE9 comes back as 0xFFFFFFE9 and is lost too, hence the higher limit.
    const bool bExpected = u <= 0x7F || u >= (kWide16 ? 0xFF80u : 0xFFFFFF80u);
    EXPECT_EQ(bRestored, bExpected) << std::hex << u;
    nRestored += bRestored;
  }
  // 127 units from 1 to 0x7F, and 128 whose low byte runs from 0x80 to 0xFF below all-ones high
  // bits.
  EXPECT_EQ(nRestored, 127 + 128);
}

TEST(IntToStr, WritesDecimalTextIntoTheCallersBuffer) {
  const struct {
    int nVal;
    const char* pszText;
  } aCases[] = {{0, "0"},         {-5, "-5"},           {7, "7"},
                {10, "10"},       {-100, "-100"},       {INT_MAX, "2147483647"},
                {INT_MIN, "-2147483648"}, {INT_MIN + 1, "-2147483647"}};
  for (const auto& Case : aCases) {
    char szBuf[16];
    std::memset(szBuf, kGuard, sizeof szBuf);
    // Compares addresses: the function must return the caller's own buffer.
    EXPECT_EQ(IntToStr(Case.nVal, szBuf), szBuf);
    EXPECT_STREQ(szBuf, Case.pszText);
    const std::size_t uLen = std::strlen(Case.pszText);
    // The longest text, "-2147483648", has 11 characters and so takes 12 bytes with its
    // terminator.
    EXPECT_LE(uLen + 1, 12u);
    for (std::size_t i = uLen + 1; i < sizeof szBuf; ++i) EXPECT_EQ(szBuf[i], kGuard);
  }
}

TEST(IntToStr, MissingBufferIsAssertedAndNothingIsWritten) {
  CheckRecorder_t Rec;
  EXPECT_EQ(IntToStr(42, nullptr), nullptr);
  EXPECT_EQ(Rec.Texts(), (Texts_t{"pszStr"}));
}

TEST(Holders, CopyOrConvertTheirSource) {
  CheckRecorder_t Rec;
  Str_t Copied("String 1 - copied");
  EXPECT_STREQ(Copied.Get(), "String 1 - copied");
  Str_t Narrowed(L"String 2 - converted from a wide-character string");
  EXPECT_STREQ(Narrowed.Get(), "String 2 - converted from a wide-character string");
  // One byte per wide character: 0x20AC leaves only its low byte 0xAC.
  Str_t Truncated(L"\x0041\x00E9\x20AC");
  EXPECT_STREQ(Truncated.Get(), "A\xE9\xAC");
  WStr_t WCopied(L"Wide String 1 - copied");
  EXPECT_STREQ(WCopied.Get(), L"Wide String 1 - copied");
  WStr_t Widened("Wide String 2 - converted from a single-byte string");
  EXPECT_STREQ(Widened.Get(), L"Wide String 2 - converted from a single-byte string");
  WStr_t SignExtended("\xE9");
  // Fatal on failure, because the next lines dereference the pointer.
  ASSERT_NE(SignExtended.Get(), nullptr);
  EXPECT_EQ(SignExtended.Get()[0], SignExt(0xE9));
  EXPECT_EQ(SignExtended.Get()[1], 0);
  Str_t Back(SignExtended.Get());
  EXPECT_STREQ(Back.Get(), "\xE9");
  EXPECT_TRUE(Rec.Texts().empty());
}

TEST(Holders, EmptySourceGivesAnEmptyStringAndMissingSourceNull) {
  CheckRecorder_t Rec;
  Str_t Empty("");
  WStr_t WEmpty(L"");
  Str_t EmptyFromWide(L"");
  WStr_t WEmptyFromNarrow("");
  ASSERT_NE(Empty.Get(), nullptr);
  ASSERT_NE(WEmpty.Get(), nullptr);
  EXPECT_STREQ(Empty.Get(), "");
  EXPECT_STREQ(WEmpty.Get(), L"");
  EXPECT_STREQ(EmptyFromWide.Get(), "");
  EXPECT_STREQ(WEmptyFromNarrow.Get(), L"");
  EXPECT_TRUE(Rec.Texts().empty());

  {
    // The casts choose the constructor; a bare nullptr would fit the narrow and the wide one
    // equally well and not compile.
    Str_t NoNarrow(static_cast<const char*>(nullptr));
    Str_t NoWide(static_cast<const wchar_t*>(nullptr));
    WStr_t WNoWide(static_cast<const wchar_t*>(nullptr));
    WStr_t WNoNarrow(static_cast<const char*>(nullptr));
    EXPECT_EQ(NoNarrow.Get(), nullptr);
    EXPECT_EQ(NoWide.Get(), nullptr);
    EXPECT_EQ(WNoWide.Get(), nullptr);
    EXPECT_EQ(WNoNarrow.Get(), nullptr);
  }  // destroying null holders is harmless
  // The texts follow the order of construction, and each names the source type of the constructor
  // that was called.
  EXPECT_EQ(Rec.Texts(), (Texts_t{"0 && \"pszStr\" \"<return>\"", "0 && \"pwszWStr\" \"<return>\"",
                                  "0 && \"pwszWStr\" \"<return>\"", "0 && \"pszStr\" \"<return>\""}));
}
