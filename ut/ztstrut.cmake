# SPDX-License-Identifier: Zlib
# String utilities: conversion, holders, integer text, tokenizer, command-line parser. Portable.
zt_add_module(ztstrut
  SOURCES ztstrut.cpp
  MODULES ztassert)
