#!/bin/sh
# Starts Zobira with the installed name lists, unless the command line says
# where to read lists with --lists. The program and the lists are found
# relative to this launcher, so the installation works under any prefix and
# from any folder.
here=$(dirname "$(readlink -f "$0")")
program="$here/../libexec/zobira/zobira"
for argument in "$@"; do
  case $argument in
    --lists | --lists=*) exec "$program" "$@" ;;
  esac
done
exec "$program" --lists "$(readlink -f "$here/../share/zobira")" "$@"
