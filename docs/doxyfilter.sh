#!/bin/sh
# Doxygen input filter: the headers document their names with plain // comments (above a
# declaration, or behind it on the same line); doxygen is shown them as /// and ///< comments.
# Lines of a comment block are kept as they are, so line numbers in warnings stay right.
exec sed -e 's#^\([[:space:]]*\)//\([^/]\|$\)#\1///\2#' \
         -e 's#\([;,{][[:space:]]*\)//\([^/]\|$\)#\1///<\2#' "$1"
