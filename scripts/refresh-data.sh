#!/usr/bin/env bash
# Brings the generated game data into a player's game folder:
#   scripts/refresh-data.sh <generated Data folder> <game folder>
# A file is copied when it is missing there, or replaced when it is still
# byte-identical to what an earlier run installed. Anything else stays as it
# is: files the player, the game or a level designer wrote or changed
# (profiles, options, high scores, saved levels and effects). What was
# installed is recorded, with each file's SHA-256, in <game folder>/installed-data.sha256.
# Nothing is copied while a copy of the game runs in the game folder, or on
# its Data/ from another game folder whose Data/ leads to the same place: the
# script takes the game's own locks, a flock on the game folder and then one
# on Data/ (through its links), for its whole run, and ends with status 3 when
# another holds either (a game started meanwhile is refused until the refresh
# has ended).
set -euo pipefail

source_dir=${1:?usage: refresh-data.sh <generated Data folder> <game folder>}
game_dir=${2:?usage: refresh-data.sh <generated Data folder> <game folder>}
record="$game_dir/installed-data.sha256"

mkdir -p "$game_dir"
exec {folder_lock}<"$game_dir"
if ! flock --nonblock "$folder_lock"; then
  echo "refresh-data.sh: the game folder $game_dir is in use by a running copy of the game (or another refresh);" \
    "nothing was copied: end it and run again" >&2
  exit 3
fi
mkdir -p "$game_dir/Data"
# A Data/ that leads back to the game folder is held already: a second flock
# of it would conflict with the first.
if [ "$(stat -L -c %d:%i "$game_dir/Data")" != "$(stat -L -c %d:%i "$game_dir")" ]; then
  exec {data_lock}<"$game_dir/Data"
  if ! flock --nonblock "$data_lock"; then
    echo "refresh-data.sh: the data folder $(realpath "$game_dir/Data") is in use by a running copy of the game" \
      "(or another refresh); nothing was copied: end it and run again" >&2
    exit 3
  fi
fi
declare -A installed=()
if [ -f "$record" ]; then
  while read -r hash name; do
    [ -n "$name" ] && installed["$name"]=$hash
  done < "$record"
fi

hash_of() { sha256sum "$1" | cut -d' ' -f1; }

new_record=$(mktemp "$game_dir/.installed-data.XXXXXX")
trap 'rm -f "$new_record"' EXIT
# Entries of files this run does not see again (the generator stopped making
# them) are kept, so such a file is still known as installed later.
for name in "${!installed[@]}"; do
  [ -e "$source_dir/${name#Data/}" ] || printf '%s  %s\n' "${installed[$name]}" "$name" >> "$new_record"
done

# Empty folders too: the level editor saves into Data/Levels.
while IFS= read -r -d '' folder; do
  mkdir -p "$game_dir/Data/${folder#"$source_dir"}"
done < <(find "$source_dir" -type d -print0)

kept=0
while IFS= read -r -d '' file; do
  relative=${file#"$source_dir"/}
  name="Data/$relative"
  case "$relative" in
    .* | */.* | *.tmp | *.building) continue ;;
  esac
  target="$game_dir/$name"
  new_hash=$(hash_of "$file")
  if [ -e "$target" ]; then
    current=$(hash_of "$target")
    if [ "$current" != "$new_hash" ]; then
      if [ "${installed[$name]:-}" != "$current" ]; then
        echo "kept $target: it is not what an earlier run installed (remove it to take the generated one)" >&2
        kept=$((kept + 1))
        [ -n "${installed[$name]:-}" ] && printf '%s  %s\n' "${installed[$name]}" "$name" >> "$new_record"
        continue
      fi
      # A copy beside the target, renamed into place: an interrupted run
      # never leaves half a file.
      cp "$file" "$target.installing"
      mv -f "$target.installing" "$target"
    fi
  else
    mkdir -p "$(dirname "$target")"
    cp "$file" "$target.installing"
    mv -f "$target.installing" "$target"
  fi
  printf '%s  %s\n' "$new_hash" "$name" >> "$new_record"
done < <(find "$source_dir" -type f -print0 | sort -z)

sort -k2 -o "$new_record" "$new_record"
mv -f "$new_record" "$record"
trap - EXIT
if [ "$kept" -gt 0 ]; then
  echo "$kept file(s) of the game folder kept as they were" >&2
fi
