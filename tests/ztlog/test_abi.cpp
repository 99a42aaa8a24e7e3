// The binary interface between logs of different modules, as a module built from its own copy of
// the declaration sees it: virtual table pointer, then m_pImpl; slots destructor, Bind,
// RegisterSrc, Write. A mirror of that declaration stands for the other module's log. (Not built
// with the sanitizers: their virtual-call check rejects the mirror's type by design.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "checkrec.h"
#include "logtest.h"
#include "sys/ztlog.h"

using zt::sys::Log_t;
using zt::sys::LOG_HISTORY;
using Lines_t = std::vector<std::string>;

// Not file-local: the compiler would know every class derived from it and call the mirror's own
// functions directly instead of going through the object's virtual table.
namespace zt::test {

class MirrorLog_t {
 public:
  virtual ~MirrorLog_t() {}
  virtual void Bind(MirrorLog_t* pAppLog) {
    m_vCalls.push_back(std::string("Bind ") + (pAppLog ? "log" : "null"));
  }
  virtual void RegisterSrc(MirrorLog_t* pSrc, bool bAdd) {
    m_vCalls.push_back(bAdd ? "RegisterSrc add" : "RegisterSrc remove");
    m_pSrc = bAdd ? pSrc : nullptr;
  }
  virtual void Write(const char* pszText, bool bAssert) {
    m_vCalls.push_back("Write " + zt::test::Message(pszText) + (bAssert ? " (assert)" : ""));
  }

  MirrorLog_t* m_pImpl = nullptr;  // all that the other side reads of a log given to Bind
  // The mirror's own state, behind the shared layout.
  MirrorLog_t* m_pSrc = nullptr;
  Lines_t m_vCalls;
};

static_assert(sizeof(Log_t) == 2 * sizeof(void*), "virtual table pointer, then m_pImpl");

// Reads m_pImpl of a log the way the other module does: the pointer behind the table pointer.
MirrorLog_t* ImplOf(const Log_t& Log) {
  MirrorLog_t* pImpl = nullptr;
  std::memcpy(&pImpl, reinterpret_cast<const char*>(&Log) + sizeof(void*), sizeof pImpl);
  return pImpl;
}

}  // namespace zt::test

using zt::test::ImplOf;
using zt::test::MirrorLog_t;

TEST(LogInterface, ALogBindsToTheOtherModulesLogThroughItsSlots) {
  MirrorLog_t ForeignImpl;
  MirrorLog_t ForeignLog;
  ForeignLog.m_pImpl = &ForeignImpl;
  {
    Log_t Src(LOG_HISTORY, 8, nullptr);
    Src.Printf("o.SRC kept");
    Src.Bind(reinterpret_cast<Log_t*>(&ForeignLog));
    Src.Printf("x.SRC bound");
    EXPECT_EQ(ForeignImpl.m_vCalls,
              (Lines_t{"RegisterSrc add", "Write o.SRC kept", "Write x.SRC bound"}));
    ASSERT_NE(ForeignImpl.m_pSrc, nullptr);

    // The other module calls into this one's implementation object through the same slots.
    zt::test::CheckRecorder_t Rec;
    ForeignImpl.m_pSrc->Write("o.SRC forwarded", true);
    EXPECT_EQ(Rec.Texts(), Lines_t{"0 && pszText"});
    ForeignImpl.m_pSrc->Bind(nullptr);
    EXPECT_EQ(ForeignImpl.m_vCalls.back(), "RegisterSrc remove");
    EXPECT_EQ(ForeignImpl.m_vCalls[3], "Write o.SRC forwarded");  // the assert stays with the source
    Src.Printf("o.SRC own again");
    EXPECT_EQ(zt::test::Messages(zt::test::History(Src)), Lines_t{"o.SRC own again"});
    ForeignImpl.m_vCalls.clear();
    Src.Bind(reinterpret_cast<Log_t*>(&ForeignLog));
  }  // destroyed while bound: it leaves the other log first
  EXPECT_EQ(ForeignImpl.m_vCalls, (Lines_t{"RegisterSrc add", "Write o.SRC own again",
                                           "RegisterSrc remove"}));
  EXPECT_EQ(ForeignImpl.m_pSrc, nullptr);
}

TEST(LogInterface, TheOtherModulesLogBindsToALogHere) {
  MirrorLog_t ForeignSrc;
  {
    Log_t App(LOG_HISTORY, 8, nullptr);
    // What the other module's Bind does with the m_pImpl it read: register, hand over.
    MirrorLog_t* pAppImpl = ImplOf(App);
    pAppImpl->RegisterSrc(&ForeignSrc, true);
    pAppImpl->Write("[000001:000] x.OTHER handed over", false);
    EXPECT_EQ(App.Errors(), 1u);
    EXPECT_EQ(zt::test::Messages(zt::test::History(App)), Lines_t{"x.OTHER handed over"});
  }  // App unbinds its sources first
  EXPECT_EQ(ForeignSrc.m_vCalls, Lines_t{"Bind null"});
}

TEST(LogInterface, ALogOfTheOtherModuleIsWrittenAndReadOnlyThroughItsSlots) {
  MirrorLog_t ForeignImpl;
  MirrorLog_t ForeignLog;
  ForeignLog.m_pImpl = &ForeignImpl;
  Log_t* pLog = reinterpret_cast<Log_t*>(&ForeignLog);
  // This module's Printf formats the line; the other module's Write keeps it.
  pLog->Printf("x.OTHER %d", 5);
  pLog->Printf("o.OTHER asks@");
  EXPECT_EQ(ForeignImpl.m_vCalls, (Lines_t{"Write x.OTHER 5", "Write o.OTHER asks (assert)"}));

  // Its state is not this module's to read: the views report and answer nothing.
  zt::test::CheckRecorder_t Rec;
  EXPECT_EQ(pLog->HistoryCount(), 0u);
  EXPECT_EQ(pLog->Warnings(), 0u);
  EXPECT_EQ(pLog->Errors(), 0u);
  EXPECT_EQ(pLog->HistoryLine(0), nullptr);
  const std::string strView = "0 && \"OwnImpl(m_pImpl)\" \"<returns:>\" ";
  EXPECT_EQ(Rec.Texts(), (Lines_t{strView + "\"0\"", strView + "\"0\"", strView + "\"0\"",
                                  strView + "\"nullptr\""}));
  EXPECT_EQ(ForeignImpl.m_vCalls.size(), 2u);
}
