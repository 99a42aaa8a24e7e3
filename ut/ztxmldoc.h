// SPDX-License-Identifier: Zlib
// XML documents answered by path queries, over TinyXML.
//
// A query is a sequence of segments separated by "/", split by StrTok_t with '"' as the quote:
//
//   folder/file^1/@size      the "size" attribute of the second "file" in the first "folder"
//   folder/#file             the number of "file" children of the first "folder"
//   folder/file              the text of the first "file" (its first child, when that is text)
//
// - An element segment is a name, optionally followed by "^" and a zero-based branch index among
//   the equally named siblings, read like atoi (no digits give 0, a negative index the first
//   element; beyond the int range it saturates). The first "^" splits the segment, so an element
//   whose name holds "^" cannot be addressed. The top level takes no branch index.
// - A leaf segment, "@name" (attribute) or "#name" (count of child elements of that name), ends
//   the query; segments after it are ignored. A leaf cannot be the first segment.
// - Empty segments vanish ("//folder//@name" is "folder/@name"), and a trailing "/" adds nothing
//   (the tokenizer gives no trailing empty token). A segment in double quotes may hold "/".
// - Names are compared byte by byte: case-sensitive, spaces included.
//
// Documents are read as TinyXML reads them, with these rules for what real files hold:
// - Texts are the document's bytes as they are (no recoding, whatever the declared encoding,
//   and bytes that are not UTF-8 in a document read as UTF-8 stay single bytes), except that
//   line ends (CR LF, lone CR) read as LF, from memory as from a file, and that character
//   references (&#233; &#x263A;) become the UTF-8 bytes of the character they name in every
//   document, declared UTF-8 or not. A reference that names no character (zero, a surrogate,
//   past U+10FFFF) gives nothing; any other "&" that starts no predefined entity stays as written.
// - A document type declaration is skipped whole, internal subset ([...]) included; its
//   declarations have no effect (entities it declares are not expanded: "&nbsp;" stays).
// - A processing instruction, "xml-stylesheet" and other targets that begin with "xml" among
//   them, runs to its "?>" whatever '>' its data holds; one that never ends does not load.
// - A document without any element does not load, nor one whose elements nest deeper than
//   256 levels (the top-level element is level 1): parsing recurses once per level, and a
//   limit keeps it far from the end of a 1 MB stack. Both fail like a malformed document.
//
// Outputs are written only when a query returns true; texts handed out point into the document
// and stay valid while the XmlDoc_t lives. A path that does not match gives false silently; the
// malformed queries and arguments below are reported through sys/ztassert.h:
//   "pszQuery" (check-and-return, false), "!pszBch" and "pElem" (leaf with "^", leaf first, index
//   on the top level), "strLeafReq.size() > 1" (a bare "@" or "#"), and
//   0 && "Not implemented / required!" for a count asked for as a string.
//
// Picking a sibling by a branch index of 4 or more, or counting siblings, takes the same time at
// any index: the first such query on a parent and name lists those siblings once (memory in
// proportion to their number, kept until the XmlDoc_t goes), later ones read the list. Queries
// thus write inside the object although they are const: one XmlDoc_t serves one thread at a time.
#pragma once

namespace zt::ut {

class XmlDocImpl_t;

// An XML document (TinyXML) answering path queries.
class XmlDoc_t {
 public:
  // Loads and parses a file. Checks: ZT_CHECK_RET(pszFile), then ptrDoc->LoadFile(pszFile) and
  // !ptrDoc->Error(); any failure leaves an invalid document.
  explicit XmlDoc_t(const char* pszFile);
  // Parses the text pszData; bFromMem only tells this constructor from the file one and is
  // otherwise ignored. Checks: ZT_CHECK_RET(pszData), then !ptrDoc->Error().
  XmlDoc_t(const char* pszData, bool bFromMem);
  ~XmlDoc_t();
  XmlDoc_t(const XmlDoc_t&) = delete;
  XmlDoc_t& operator=(const XmlDoc_t&) = delete;
  // Moving hands the state over; the moved-from object is left without one: IsValid() false,
  // every other operation reports the implementation guard and does nothing. Copies: none.
  XmlDoc_t(XmlDoc_t&& Other) noexcept;
  XmlDoc_t& operator=(XmlDoc_t&& Other) noexcept;

  // True when a document is held. Queries on an invalid document give false.
  bool IsValid() const;
  // An element's text or an attribute's value ("#" leaves are refused).
  bool GetStr(const char* pszQuery, const char*& pszVal) const;
  // An element's text or an attribute's value read like atoi, or a count of child elements.
  bool GetInt(const char* pszQuery, int& nVal) const;

 private:
  XmlDocImpl_t* m_pImpl;
};

}  // namespace zt::ut
