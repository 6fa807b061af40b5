#!/usr/bin/env bash
# Records a real desktop session as a series of screens for the exact-pictures
# benchmark: an Xvfb of our own with openbox, Chromium showing a few local
# pages and an xterm, driven by xdotool. Mostly typing, some clicks that open
# menus and dialogs, a few page changes and scrolls. Each screen is written
# as OUT/NNNN.png (the whole 1280 x 800 screen) with the pointer position in
# OUT/pointer.txt ("NNNN x y" per line).
#
#   bench/record_real_screens.sh OUT [SCREENS]
#
# SCREENS (default 120) bounds the count; a smaller value gives the short
# recording the player test uses. Needs Xvfb, openbox, chromium, xterm,
# xdotool and ImageMagick's import (scripts/install-deps installs them).
set -euo pipefail

out=${1:?usage: record_real_screens.sh OUT [SCREENS]}
limit=${2:-120}
width=1280
height=800
mkdir -p "$out"
rm -f "$out"/*.png "$out/pointer.txt"
work=$(mktemp -d /tmp/real-screens.XXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- The pages Chromium shows ------------------------------------------------
cat >"$work/notes.html" <<'EOF'
<!doctype html><html><head><meta charset="utf-8"><title>Release notes</title>
<style>
body{font-family:"Liberation Sans",Arial,sans-serif;margin:0;background:#f4f6f9;color:#1d2530}
header{background:linear-gradient(90deg,#1f4e8c,#3a7bd5);color:#fff;padding:18px 32px;font-size:22px}
nav a{color:#cfe0ff;margin-right:18px;font-size:15px}
main{display:flex;gap:24px;padding:24px 32px}
.card{background:#fff;border-radius:8px;box-shadow:0 2px 6px rgba(0,0,0,.15);padding:18px;flex:1}
h2{font-size:18px;margin:0 0 10px}
textarea{width:100%;height:170px;font:15px "Liberation Mono",monospace;border:1px solid #9aa7b8;border-radius:4px;padding:6px}
select,input{font-size:15px;padding:4px}
button{background:#3a7bd5;color:#fff;border:0;border-radius:4px;padding:8px 16px;font-size:15px}
li{margin:6px 0;line-height:1.4}
.logo{width:64px;height:64px;border-radius:50%;background:radial-gradient(circle at 30% 30%,#ffd86b,#e8590c 70%,#8f2d00)}
</style></head><body>
<header>Vidlomar project notes <nav><a href="table.html">Table</a><a href="long.html">Guide</a></nav></header>
<main>
<div class="card"><h2>Write a note</h2>
<p>Title <input id="title" size="30"> Kind <select id="kind"><option>Bug</option><option>Feature</option><option>Question</option><option>Documentation</option><option>Release</option></select></p>
<textarea id="note"></textarea>
<p><button id="save" onclick="alert('Saved: '+document.getElementById('title').value)">Save note</button>
<button onclick="document.getElementById('note').value=''">Clear</button></p></div>
<div class="card"><div class="logo"></div><h2>Recent changes</h2><ul>
<li>Movies play inside the main window with a player bar.</li>
<li>Captions are drawn with shaped Arabic text, right to left.</li>
<li>Changed regions keep only what changed from screen to screen.</li>
<li>The FTP upload resumes where it stopped.</li>
<li>Keystroke images show each typed character.</li>
</ul></div>
</main></body></html>
EOF
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>Build table</title>'
  echo '<style>body{font-family:"Liberation Sans",Arial,sans-serif;margin:24px;color:#222}'
  echo 'table{border-collapse:collapse;width:100%}td,th{border:1px solid #bbb;padding:5px 8px;font-size:14px}'
  echo 'th{background:#e3ecf7}tr:nth-child(even){background:#f6f6f6}.ok{color:#17803d}.bad{color:#b42318}</style></head><body>'
  echo '<h1>Nightly builds</h1><p><a href="notes.html">Back to the notes</a></p><table><tr><th>Build</th><th>Branch</th><th>Frames</th><th>Bytes</th><th>Seconds</th><th>Result</th></tr>'
  for i in $(seq 1 60); do
    r=$([[ $((i % 7)) -eq 0 ]] && echo '<td class="bad">failed</td>' || echo '<td class="ok">passed</td>')
    echo "<tr><td>#$((1200 + i))</td><td>main</td><td>$((i * 37 % 500 + 40))</td><td>$((i * 7919 % 900000 + 10000))</td><td>$((i * 13 % 90)).$((i % 10))</td>$r</tr>"
  done
  echo '</table></body></html>'
} >"$work/table.html"
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>User guide</title>'
  echo '<style>body{font-family:"Liberation Serif",serif;max-width:820px;margin:30px auto;font-size:18px;line-height:1.5;color:#202020}'
  echo 'h2{font-family:"Liberation Sans",sans-serif;color:#1f4e8c}code{background:#eef;padding:1px 4px}</style></head><body><h1>User guide</h1>'
  for s in Recording Editing Captions Timing Audio Export Publishing; do
    echo "<h2>$s</h2>"
    for p in 1 2 3; do
      echo "<p>The <code>$s</code> chapter, part $p. Mark the area of the screen with the red frame, work as usual, and every click or window change becomes a frame. Keystrokes between frames are kept as small images of what changed, so that typing shows letter by letter in the movie.</p>"
    done
  done
  echo '</body></html>'
} >"$work/long.html"

# --- The desktop -------------------------------------------------------------
exec 3< <(Xvfb -displayfd 1 -screen 0 ${width}x${height}x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -u 3 display_number
export DISPLAY=":$display_number"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
  --disable-features=Translate,MediaRouter --password-store=basic \
  --user-data-dir="$work/profile" --window-position=0,0 --window-size=$width,$height \
  "file://$work/notes.html" >/dev/null 2>&1 &
pids+=($!)
xterm -geometry 96x22+360+380 -fa "Liberation Mono" -fs 11 -bg '#101820' -fg '#d8dee9' \
  -title terminal -e bash --norc >/dev/null 2>&1 &
pids+=($!)

# Waits until a window named like $1 is mapped; prints its id.
window_of() {
  for _ in $(seq 1 100); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "no window named $1" >&2
  return 1
}
browser=$(window_of "Release notes")
terminal=$(window_of terminal)
sleep 2

n=0
shot() {
  ((n < limit)) || return 0
  sleep "${1:-0.25}"
  n=$((n + 1))
  local name
  name=$(printf '%04d' "$n")
  import -display "$DISPLAY" -window root "$out/$name.png"
  eval "$(xdotool getmouselocation --shell)"
  echo "$name $X $Y" >>"$out/pointer.txt"
}
# Types $1 a few characters at a time, one screen after each piece.
type_in() {
  local text=$1 step=${2:-3} i
  for ((i = 0; i < ${#text}; i += step)); do
    ((n < limit)) || return 0
    xdotool type --delay 15 -- "${text:i:step}"
    shot 0.15
  done
}
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowraise "$1"
  sleep 0.4
}
click() {
  xdotool mousemove "$1" "$2" click 1
}

# The note page: a title, a menu, a long note.
focus "$browser"
shot 0.5
click 240 324
shot
type_in "Keystroke images at high speed" 3
click 495 324
shot 0.6
click 495 385
shot 0.4
click 340 445
shot
type_in "Typing in a text box shows each character as it comes. The movie must look like the screen. " 4
# The save button opens a dialog.
click 103 575
shot 0.8
xdotool key Return
shot 0.4

# The terminal: a few commands.
focus "$terminal"
shot
type_in "ls -l /usr/share/doc | head -20" 4
xdotool key Return
shot 0.5
type_in "echo the movie builder is fast" 4
xdotool key Return
shot 0.4
type_in "seq 1 12 | paste -sd+ | bc" 4
xdotool key Return
shot 0.4

# Back to the browser: another page, scrolled.
focus "$browser"
shot
click 296 20
shot 0.6
xdotool key ctrl+l
shot 0.4
type_in "file://$work/table.html" 12
xdotool key Return
shot 0.8
for _ in 1 2 3; do
  xdotool key Page_Down
  shot 0.5
done
# Chromium's own menu.
click 1251 63
shot 0.8
xdotool key Escape
shot 0.4
xdotool key ctrl+l
type_in "file://$work/long.html" 12
xdotool key Return
shot 0.8
for _ in 1 2 3 4; do
  xdotool click 5 click 5 click 5
  shot 0.5
done
# The context menu, then back to the notes.
click 640 400
xdotool click 3
shot 0.6
xdotool key Escape
shot 0.3
xdotool key alt+Left
shot 0.8
xdotool key alt+Left
shot 0.8
click 340 445
xdotool key ctrl+End
shot
type_in "A second paragraph comes after the first one, typed more slowly. " 3

# The terminal again until the count is reached.
focus "$terminal"
while ((n < limit)); do
  type_in "printf '%s\\n' frame-$n of the real recording" 5
  xdotool key Return
  shot 0.3
done
echo "$n screens in $out"
