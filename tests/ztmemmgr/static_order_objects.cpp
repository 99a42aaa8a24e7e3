// SPDX-License-Identifier: Zlib
// The statics of the static initialisation order test, in a file of their own.
#include <string>
#include <vector>

#include "sys/ztmemmgr.h"  // last: it redefines new

std::vector<std::string> g_vstrNames;

namespace {
struct Holder_t {
  Holder_t() : m_pBlock(new int[4]{7, 7, 7, 7}) {}  // allocates during static initialisation
  ~Holder_t() { delete[] m_pBlock; }
  int* m_pBlock;
} g_Holder;
}  // namespace

int* HolderBlock() { return g_Holder.m_pBlock; }
