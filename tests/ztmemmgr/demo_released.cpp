// The demonstration program with its four blocks released before it returns: both leak counts
// are 0, the report has no detail table and the program ends normally.
#include <vector>

#include "sys/ztmemmgr.h"  // last: it redefines new

void SomeFunc(int** apKept) {
  std::vector<int*> vpInts;
  vpInts.push_back(new int);
  vpInts.push_back(new int);
  apKept[0] = vpInts[0];
  apKept[1] = vpInts[1];
}

int main() {
  zt::sys::SetModuleName("released");
  int* pInt = new int;
  char* pBytes = new char[128];
  int* apKept[2];
  SomeFunc(apKept);
  delete apKept[0];
  delete apKept[1];
  delete[] pBytes;
  delete pInt;
  return 0;
}
