// SPDX-License-Identifier: Zlib
// Console windows: a read-only output pane above a one-line input field, in a top-level window of
// its own. The program writes lines with Print; a line the user enters is echoed behind "> " and
// handed to every text receiver. Up and Down in the input field recall the lines entered before.
//
// The module creates windows only: the program runs the message loop. Any number of consoles can
// live in one process, all on the thread that created them.
#pragma once

namespace zt::rap {

class ConWinImpl_t;

// A text console in a top-level window of its own: an output pane above a one-line input field.
class ConWin_t {
 public:
  // Told of every text added to a console's output, before it is shown. Receivers are not owned
  // and must outlive every addition of text to the consoles they are registered with. A receiver
  // may destroy the console it is called for; that text then goes to no further receiver.
  class TxtRcvr_i {
   public:
    // bInput: the user entered pszText; false: the program printed it.
    virtual void OnTxt(const char* pszText, bool bInput) = 0;

   protected:
    ~TxtRcvr_i() = default;  // not deleted through this interface
  };

  // Creates the console's windows, hidden, titled pszTitle.
  explicit ConWin_t(const char* pszTitle);
  // Destroys the windows and the font; the receivers are left alone.
  ~ConWin_t();
  ConWin_t(const ConWin_t&) = delete;
  ConWin_t& operator=(const ConWin_t&) = delete;

  // True when the console's windows exist.
  bool IsValid() const;
  // Shows the window (focusing the input line and scrolling the output to its end) or hides it.
  void Show(bool bShow);
  // Outer position and size of the window; z-order and activation are left alone.
  void SetPos(int nX, int nY, int nW, int nH);
  // Adds program text to the output as a line of its own; pszText must not be null.
  void Print(const char* pszText);
  // Appends a receiver; a null one is reported and not added.
  void AddTxtRcvr(TxtRcvr_i* pRcvr);

 private:
  ConWinImpl_t* m_pImpl;
};

}  // namespace zt::rap
