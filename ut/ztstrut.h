// String utilities: narrow/wide conversion unit by unit, string holders, integer text, a
// tokenizer with a quote character and a command-line parser with keys and switches.
//
// No code page, locale or multi-byte encoding is involved: a conversion maps each code unit by
// itself. Narrowing keeps the low 8 bits of every wide unit (U+20AC becomes the byte 0xAC);
// widening reads every byte as a signed 8-bit value and sign-extends it to the width of wchar_t
// (the byte 0xE9 becomes 0xFFE9 with a 16-bit wchar_t, 0xFFFFFFE9 with a 32-bit one). So
// narrow -> wide -> narrow restores every byte, while wide -> narrow -> wide restores only the
// units 0x00-0x7F and the sign-extended ones.
//
// Checks report through sys/ztassert.h; the texts are given with each operation.
#pragma once

namespace zt::ut {

// Writes wcslen(pwszWStr) + 1 bytes (terminator included) into pszStr: byte i is the low 8 bits
// of unit i. Units whose low byte is 0 become embedded NULs; the copy still runs to the wide
// terminator. Check: ZT_CHECK_RET(pwszWStr && pszStr); nothing is written on failure.
void WStrToStr(const wchar_t* pwszWStr, char* pszStr);

// Writes strlen(pszStr) + 1 units (terminator included) into pwszWStr: unit i is byte i
// sign-extended. Check: ZT_CHECK_RET(pszStr && pwszWStr); nothing is written on failure.
void StrToWStr(const char* pszStr, wchar_t* pwszWStr);

// Writes nVal in radix 10 with a leading '-' when negative, and a terminator: at most 12 bytes
// ("-2147483648"). Returns pszStr. Check: plain assertion pszStr; with no buffer nothing is
// written and null is returned.
char* IntToStr(int nVal, char* pszStr);

// Owns a heap copy of a narrow string, converted with WStrToStr when built from a wide one.
// Built from a null pointer (check-and-return "pszStr" / "pwszWStr") it holds null.
class Str_t {
 public:
  // A copy of pszStr, or the conversion of pwszWStr.
  explicit Str_t(const char* pszStr);
  explicit Str_t(const wchar_t* pwszWStr);
  ~Str_t();
  Str_t(const Str_t&) = delete;
  Str_t& operator=(const Str_t&) = delete;

  // The string held, or null.
  const char* Get() const { return m_pszStr; }

 private:
  char* m_pszStr;
};

// Owns a heap copy of a wide string, converted with StrToWStr when built from a narrow one.
class WStr_t {
 public:
  // A copy of pwszWStr, or the conversion of pszStr.
  explicit WStr_t(const wchar_t* pwszWStr);
  explicit WStr_t(const char* pszStr);
  ~WStr_t();
  WStr_t(const WStr_t&) = delete;
  WStr_t& operator=(const WStr_t&) = delete;

  // The string held, or null.
  const wchar_t* Get() const { return m_pwszStr; }

 private:
  wchar_t* m_pwszStr;
};

class StrTokImpl_t;

// Splits a borrowed text into tokens on a set of separator characters, one token per call.
//
// - Separators before a token are skipped, so runs of separators never give empty tokens.
// - A quote character at the very start of a token opens a quoted token that runs to the next
//   quote character (separators are ordinary inside it; the quotes are not part of the token);
//   whatever follows the closing quote starts the next scan at once. An unclosed quote takes the
//   rest of the text. A quote inside an unquoted token is an ordinary character. No escapes.
// - The separator (or closing quote) that ends a token is consumed with it.
// - When only separators remain, the call returns null: a text never ends in an empty token made
//   of trailing separators. ("a  " gives "a", then null; "\"x\" " gives "x", then null.) Empty
//   tokens come only from quotes: "\"\"" gives "", and a lone quote at the end gives "".
//   CmdLn_t and the XML path queries inherit this: trailing spaces add no token to a command
//   line, trailing "/" add no segment to a query.
//
// The text and the separator set are borrowed: keep them alive and unchanged while the tokenizer
// is used. Only the current token is copied, into one reused buffer; the pointer returned stays
// valid until the next call or the destruction of the tokenizer.
// Check: ZT_CHECK_RET(pszText && pszSprs) in the constructor; a missing text or separator set
// gives no tokens.
class StrTok_t {
 public:
  // Splits pszText on the characters of pszSprs; cQuote starts and ends a quoted token.
  StrTok_t(const char* pszText, const char* pszSprs, char cQuote = '"');
  ~StrTok_t();
  StrTok_t(const StrTok_t&) = delete;
  StrTok_t& operator=(const StrTok_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  StrTok_t(StrTok_t&& Other) noexcept;
  StrTok_t& operator=(StrTok_t&& Other) noexcept;

  // False only for a moved-from object.
  bool IsValid() const;

  // The next token, or null when the text holds no more.
  const char* GetNextTok();

 private:
  StrTokImpl_t* m_pImpl;
};

class CmdLnImpl_t;

// A program's command line as an ordered list of tokens, with keys and switches.
//
// The string form splits on single spaces (tabs are ordinary characters) with '"' as the quote,
// by the rules of StrTok_t; the argument-vector form takes each entry whole. A token longer than
// one character that starts with '-' is a key; the token right after it, when it is not a key
// itself, is its value ("-key value"). A key followed by another key, or standing last, has no
// value: it is a switch, found with FindTok. The first value of a repeated key wins; keys are
// case-sensitive. Texts handed out stay valid while the parser lives.
class CmdLn_t {
 public:
  // Check: ZT_CHECK_RET(pszCmdLn); an empty parser on failure.
  explicit CmdLn_t(const char* pszCmdLn);
  // Token 0 is argv[0], the program name. Check: ZT_CHECK_RET(argc > 0 && argv); each entry is
  // asserted with ZT_CHECK(argv[i]), and a null entry ends the vector there.
  CmdLn_t(int argc, const char* const* argv);
  ~CmdLn_t();
  CmdLn_t(const CmdLn_t&) = delete;
  CmdLn_t& operator=(const CmdLn_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  CmdLn_t(CmdLn_t&& Other) noexcept;
  CmdLn_t& operator=(CmdLn_t&& Other) noexcept;

  // False only for a moved-from object.
  bool IsValid() const;

  // The value of the key pszKey (named without its dash), or null.
  // Check: ZT_CHECK_RETV(pszKey, 0).
  const char* GetKeyVal(const char* pszKey) const;
  int GetNumToks() const;
  // Check: ZT_CHECK_RETV(nIdx >= 0 && nIdx < GetNumToks(), 0).
  const char* GetTok(int nIdx) const;
  // The index of the first token equal to pszTok (dash included), or -1.
  // Check: ZT_CHECK_RETV(pszTok, -1).
  int FindTok(const char* pszTok) const;

 private:
  CmdLnImpl_t* m_pImpl;
};

}  // namespace zt::ut
