#!/usr/bin/env bash
# Takes the README's screenshots of the real editor under a private X server:
#   tools/screenshots.sh [OUTPUT_DIR]      (default docs/screenshots)
# Writes light.png, dark.png, folded.png, find.png, and panels-light.png and panels-dark.png (the
# find panel, the folded preview and the reload bar open at once, in a light and a dark theme).
# KELPAD names the editor binary (default build/kelpad). Every run uses its own throw-away settings,
# data and runtime folders, so it never reads or changes the user's preferences and never hands
# files to a Kelpad that is already running.
# Needs xvfb-run (or Xvfb), xauth, xdotool and imagemagick (scripts/install-deps installs them).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
width=1000
height=650

if [ -z "${KELPAD_SCREENSHOTS_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (run scripts/install-deps)" >&2; exit 3; }
  done
  # No window manager runs on this server: the window is exactly where and as big as Kelpad puts it.
  exec xvfb-run -a -s "-screen 0 ${width}x${height}x24 -nolisten tcp" \
    env KELPAD_SCREENSHOTS_DISPLAY=1 "${BASH_SOURCE[0]}" "$@"
fi

out="$(mkdir -p "${1:-$here/docs/screenshots}" && cd "${1:-$here/docs/screenshots}" && pwd)"
kelpad="${KELPAD:-$here/build/kelpad}"
[ -x "$kelpad" ] || { echo "screenshots: no editor at $kelpad (build it, or set KELPAD)" >&2; exit 3; }
settle="${KELPAD_SCREENSHOTS_SETTLE:-1.5}"

scratch="$(mktemp -d)"
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_CONFIG_HOME/kelpad" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER

sample="$scratch/wordcount.cpp"
cat >"$sample" <<'EOF'
// Counts the words of the files named on the command line.
#include <fstream>
#include <iostream>
#include <map>
#include <string>

struct Tally {
    std::map<std::string, int> words;
    long lines = 0;

    void add(const std::string& line) {
        ++lines;
        std::string word;
        for (char c : line + " ") {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                word += c;
            } else if (!word.empty()) {
                ++words[word];
                word.clear();
            }
        }
    }
};

int main(int argc, char** argv) {
    Tally tally;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        for (std::string line; std::getline(in, line);)
            tally.add(line);
    }
    std::cout << tally.lines << " lines, " << tally.words.size() << " distinct words\n";
    return 0;
}
EOF

cp "$sample" "$scratch/original.cpp"

# The preference file in the editor's own typed-entry format.
write_preferences() { # THEME DARK
  cat >"$XDG_CONFIG_HOME/kelpad/preferences.json" <<EOF
{
    "syntaxTheme": {"text": "$1"},
    "darkEditor": {"flag": $2},
    "editorFontSize": {"real": 13},
    "windowFrame": {"text": "{{0, 0}, {$width, $height}}"}
}
EOF
}

start_editor() {
  "$kelpad" "$sample" >"$scratch/kelpad.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 1 100); do
    window="$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$scratch/kelpad.log" >&2; echo "screenshots: the editor exited" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshots: no editor window appeared" >&2; exit 1; }
  xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height" windowfocus --sync "$window" 2>/dev/null ||
    xdotool windowfocus "$window"
  # Highlighting is deferred and the first use loads the script engine.
  sleep "$settle"
}

stop_editor() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

shoot() { # NAME
  import -window root "$scratch/$1.png"
  # A palette keeps the four images to a few hundred kilobytes; text stays crisp with 256 colours.
  # Converting is slow, so it runs while the next view is prepared.
  convert "$scratch/$1.png" -strip -colors 256 "PNG8:$out/$1.png" &
  converting+=($!)
}
converting=()

keys() {
  xdotool key --clearmodifiers --delay 60 "$@"
  sleep 0.5
}

# With the find panel open: the folded preview, then another program changes the file on disk.
shoot_panels() { # NAME
  keys ctrl+alt+shift+bracketleft
  printf '// changed by another program\n' >>"$sample"
  sleep 1
  shoot "$1"
  cp "$scratch/original.cpp" "$sample"
}

write_preferences Classic false
start_editor
shoot light
keys ctrl+alt+shift+bracketleft
sleep 0.5
shoot folded
keys ctrl+alt+bracketright
keys ctrl+f
xdotool type --delay 40 "word"
keys Return
shoot find
shoot_panels panels-light
stop_editor

write_preferences Midnight false
start_editor
shoot dark
keys ctrl+f
xdotool type --delay 40 "word"
keys Return
shoot_panels panels-dark
stop_editor

status=0
for pid in "${converting[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || { echo "screenshots: converting an image failed" >&2; exit 1; }
ls -l "$out"/{light,dark,folded,find,panels-light,panels-dark}.png
