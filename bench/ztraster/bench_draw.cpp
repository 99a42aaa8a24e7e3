#include "ratio.h"
int main(int c, char** v) { return zt::bench::RunWithRatios(c, v, "x", "y"); }
