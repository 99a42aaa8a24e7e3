// SPDX-License-Identifier: Zlib
// The check handler of the fuzz targets: bad input is expected to fire checks, which are not
// faults there; crashes and sanitizer reports are.
void zt_test_check_handler(const char*, const char*, int, const char*) {}
