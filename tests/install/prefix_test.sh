#!/usr/bin/env bash
# The installed game, away from the source and build folders: `cmake --install` into a temporary prefix puts
# every file where desktops look for it, and the game started from another folder plays with the installed
# assets, saves in the per-user data folder, and still does after the whole prefix has moved.
#   tests/install/prefix_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 id=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "cmake --install"; }

# Each installed file, and each PNG icon at the size of the folder it is in (the width and height of a
# PNG's header are bytes 16 to 23).
share=$tmp/prefix/share
[ -x "$tmp/prefix/bin/chromaring" ] || fail "no bin/chromaring"
for f in chromaring/assets/levels.json chromaring/assets/texts_en.json chromaring/assets/services.json \
         chromaring/assets/privacy.html chromaring/assets/licenses/SDL2.txt chromaring/assets/licenses/OpenSSL.txt \
         applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg; do
  [ -s "$share/$f" ] || fail "share/$f is not installed"
done
for n in 16 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${n}x$n/apps/$id.png
  [ -s "$png" ] || fail "no ${n}x$n icon"
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$size" = "${n}x$n" ] || fail "the ${n}x$n icon is $size"
done
grep -qx "Exec=chromaring" "$share/applications/$id.desktop" || fail "the menu entry does not start chromaring"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the menu entry names another icon"

# Plays from an unrelated folder with an empty home: the built-in player completes level 1, and the save
# lands in $XDG_DATA_HOME/chromaring.
play() {  # PREFIX: runs the game found under PREFIX; its summary is in $tmp/summary.json
  rm -rf "$tmp/home" "$tmp/elsewhere" "$tmp/summary.json"
  mkdir -p "$tmp/home" "$tmp/elsewhere"
  (cd "$tmp/elsewhere" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
     "$1/bin/chromaring" --headless --autoplay --seed 1 --frames 2500 --summary "$tmp/summary.json") \
     >"$tmp/play.log" 2>&1 || { cat "$tmp/play.log" >&2; fail "the game under $1 did not run"; }
  grep -Eq '"levels_completed": *[1-9]' "$tmp/summary.json" || { cat "$tmp/summary.json" >&2; fail "no level completed"; }
  [ -s "$tmp/home/data/chromaring/prefs.json" ] || fail "nothing saved in \$XDG_DATA_HOME/chromaring"
}
play "$tmp/prefix"
[ "$("$tmp/prefix/bin/chromaring" --version)" = "chromaring $version" ] || fail "--version does not say $version"

mv "$tmp/prefix" "$tmp/moved"
play "$tmp/moved"

# The level file it reads is the installed one: with that file broken the game refuses to start and names it.
echo '[' >"$tmp/moved/share/chromaring/assets/levels.json"
if (cd "$tmp/elsewhere" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
      "$tmp/moved/bin/chromaring" --headless --frames 5) >"$tmp/broken.log" 2>&1; then
  fail "the game ran with its installed level file broken: it read another one"
fi
grep -qF "$tmp/moved/share/chromaring/assets/levels.json" "$tmp/broken.log" ||
  { cat "$tmp/broken.log" >&2; fail "the error does not name the installed level file"; }
echo "installed game runs from $tmp/prefix and after moving to $tmp/moved"
