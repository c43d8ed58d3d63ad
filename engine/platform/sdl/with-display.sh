#!/bin/sh
# Runs a window test program on a virtual X display. Without xvfb-run the program runs as it is
# and its cases skip themselves (HOSPITAL_NO_XVFB tells them why).
case "$*" in
    *--gtest_list_tests*) exec "$@" ;;
esac
if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
fi
HOSPITAL_NO_XVFB=1 exec "$@"
