#!/bin/sh
# Runs "kelvara -pseditor" under a virtual X display for a few seconds (some
# hundreds of frames), stops it as a window manager would and checks that it
# started, ended cleanly and logged no error.
# Arguments: the executable, the generated Data folder, the renderer (gl, d3d8).
set -u
exe=$1
data=$2
renderer=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed"
    exit 0
fi
if [ ! -d "$data" ]; then
    echo "skipped: no generated data in $data"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder of its own, whose entries lead to the generated data: the game
# locks its Data/ through links, and the runs of both renderers go at once.
mkdir "$work/Data"
for entry in "$data"/*; do
    ln -s "$entry" "$work/Data/"
done
cd "$work" || exit 1
# SIGTERM becomes the window's quit request, so the shutdown hooks run.
xvfb-run -a -s "-screen 0 1024x768x24" timeout --preserve-status -s TERM 4 "$exe" -pseditor -render "$renderer"
status=$?
if [ "$status" -ne 0 ]; then
    echo "kelvara ended with $status"
    exit 1
fi
if ! grep -q "Kelvara v1.0" syslog.html; then
    echo "the editor did not start"
    exit 1
fi
# The first run has no options file yet; that one error is expected.
errors=$(grep "Error:" syslog.html | grep -v "Options_Load() - Can't open file options.ini")
if [ -n "$errors" ]; then
    echo "errors in the log:"
    echo "$errors"
    exit 1
fi
if [ ! -f options.ini ]; then
    echo "no options file was written"
    exit 1
fi
echo "ok"
