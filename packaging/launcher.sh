#!/bin/sh
# Starts Zobira in the folder of the installed name lists, which it reads
# from the current directory. Both are found relative to this launcher, so
# the installation works under any prefix.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/zobira" || exit 1
exec "$here/../libexec/zobira/zobira" "$@"
