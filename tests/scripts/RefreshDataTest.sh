#!/usr/bin/env bash
# The run command's data refresh on made-up data: what it copies, replaces
# and keeps across two generator runs and the player's own writes.
# Argument: scripts/refresh-data.sh.
set -u
refresh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, then a test command
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
content_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
write() { mkdir -p "$(dirname "$1")" && printf '%s' "$2" > "$1"; }

gen="$work/generated"
game="$work/game"

# The first build's data.
write "$gen/kelvara.zip" "zip one"
write "$gen/ps/PS_SNOW_MENU" "snow one"
write "$gen/Sounds/1.ogg" "sound"
write "$gen/.generated" "the generator's own record"
mkdir -p "$gen/Levels"
bash "$refresh" "$gen" "$game" 2> "$work/err1"
check "a missing file is copied" content_is "$game/Data/kelvara.zip" "zip one"
check "files in sub-folders are copied" content_is "$game/Data/ps/PS_SNOW_MENU" "snow one"
check "an empty folder is made" test -d "$game/Data/Levels"
check "the generator's record stays behind" test ! -e "$game/Data/.generated"
check "the record names the three files" test "$(wc -l < "$game/installed-data.sha256")" -eq 3
check "nothing is reported kept" test ! -s "$work/err1"

# The player plays, a designer edits an effect, the generator changes.
write "$game/profiles.dat" "profiles"
write "$game/options.ini" "options"
write "$game/Data/Scores.dat" "scores"
write "$game/Data/Levels/mine.lvl" "a level"
write "$game/Data/ps/PS_SNOW_MENU" "the designer's snow"
write "$gen/kelvara.zip" "zip two"
write "$gen/ps/PS_SNOW_MENU" "snow two"
write "$gen/ps/flake.tga" "new texture"
bash "$refresh" "$gen" "$game" 2> "$work/err2"
check "an installed file still as installed takes the new bytes" content_is "$game/Data/kelvara.zip" "zip two"
check "a file the designer changed is kept" content_is "$game/Data/ps/PS_SNOW_MENU" "the designer's snow"
check "and the keeping is reported" grep -q "kept $game/Data/ps/PS_SNOW_MENU" "$work/err2"
check "a new generated file arrives" content_is "$game/Data/ps/flake.tga" "new texture"
check "an unchanged file stays" content_is "$game/Data/Sounds/1.ogg" "sound"
for f in profiles.dat options.ini Data/Scores.dat Data/Levels/mine.lvl; do
  check "$f is not touched" test -s "$game/$f"
done
check "profiles keep their bytes" content_is "$game/profiles.dat" "profiles"
check "scores keep their bytes" content_is "$game/Data/Scores.dat" "scores"

# Put back as it was installed, the effect is the generator's again.
write "$game/Data/ps/PS_SNOW_MENU" "snow one"
bash "$refresh" "$gen" "$game" 2> "$work/err3"
check "a file back to its installed bytes is refreshed" content_is "$game/Data/ps/PS_SNOW_MENU" "snow two"
check "nothing is reported kept then" test ! -s "$work/err3"

# A folder filled before there was a record: what differs is not known to be
# ours and stays; what is the same becomes recorded.
old="$work/old"
write "$old/Data/kelvara.zip" "an old zip"
write "$old/Data/Sounds/1.ogg" "sound"
bash "$refresh" "$gen" "$old" 2> "$work/err4"
check "an unrecorded different file is kept" content_is "$old/Data/kelvara.zip" "an old zip"
check "and reported" grep -q "kept $old/Data/kelvara.zip" "$work/err4"
check "an identical file is recorded" grep -q " Data/Sounds/1.ogg$" "$old/installed-data.sha256"
check "no temporary file is left" test -z "$(find "$game" "$old" -name '*.installing' -o -name '.installed-data.*')"

# A folder in use: held as the game holds it (a flock on the folder, here
# taken by the test), the refresh copies nothing and says why.
busy="$work/busy"
write "$busy/Data/kelvara.zip" "zip one"
exec {held}<"$busy"
flock --nonblock "$held"
status=0
bash "$refresh" "$gen" "$busy" 2> "$work/err5" || status=$?
check "a refresh of a folder in use ends with 3" test "$status" -eq 3
check "and says the folder is in use" grep -q "the game folder $busy is in use by a running copy of the game" "$work/err5"
check "nothing is copied into it" test -z "$(find "$busy" -type f ! -path "$busy/Data/kelvara.zip")"
check "nothing is replaced in it" content_is "$busy/Data/kelvara.zip" "zip one"
exec {held}<&-
bash "$refresh" "$gen" "$busy" 2> "$work/err6"
check "once it is free the refresh runs" test -s "$busy/Data/ps/flake.tga"

# Data/ held through another game folder whose Data/ leads to the same
# folder (a flock on that folder, as a game there holds it): nothing is
# copied; and a Data/ that leads back to the game folder is held by the game
# folder's own lock, which the refresh does not take twice.
shared="$work/shared"
linked="$work/linked"
write "$shared/kelvara.zip" "zip one"
mkdir -p "$linked"
ln -s "$shared" "$linked/Data"
exec {held}<"$shared"
flock --nonblock "$held"
status=0
bash "$refresh" "$gen" "$linked" 2> "$work/err7" || status=$?
check "a refresh onto a data folder in use ends with 3" test "$status" -eq 3
check "and names the data folder" grep -q "the data folder $(realpath "$shared") is in use" "$work/err7"
check "nothing is copied into the data folder" test -z "$(find "$shared" -type f ! -path "$shared/kelvara.zip")"
check "nor into the game folder" test -z "$(find "$linked" -type f)"
exec {held}<&-
self="$work/self"
mkdir -p "$self"
ln -s . "$self/Data"
status=0
bash "$refresh" "$gen" "$self" 2> "$work/err8" || status=$?
check "a Data/ that leads back to the game folder is refreshed" test "$status" -eq 0
check "with the new files" test -s "$self/ps/flake.tga"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "all checks passed"
