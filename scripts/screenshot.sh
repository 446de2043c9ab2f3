#!/usr/bin/env bash
# Starts the desktop program on sample_problems.cp under Xvfb (the real "xcb"
# platform, not offscreen), waits until the window has painted, and saves
# what the X server shows of it in docs/screenshots/main-window.png, then
# the window with its File menu open (file-menu.png) and the context menu of
# the progress panel (progress-panel-menu.png).
# Not part of `make test`. Exits non-zero when no window appears or the
# picture is blank.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${CORVANEL:-$root/build/src/corvanel}"
out="$root/docs/screenshots"

needed=()
command -v xvfb-run >/dev/null || needed+=(xvfb)
command -v xauth >/dev/null || needed+=(xauth)
command -v import >/dev/null || needed+=(imagemagick)
command -v xwininfo >/dev/null || needed+=(x11-utils)
command -v xdotool >/dev/null || needed+=(xdotool)
if [ ${#needed[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${needed[@]}"
fi
[ -x "$program" ] || { echo "screenshot: $program is not built" >&2; exit 1; }
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/sample_problems.cp" "$work/"
printf '[chess]\nLichessLevels=-1\nWarnAboutSecondInstanceOfProgram=0\n' > "$work/options.ini"

cat > "$work/capture.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb "$2" sample_problems.cp &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# Poll until the window exists and shows more than the start screen: the
# program's title names the open file once the loader has finished.
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Corvanel 8.0 - sample_problems.cp"'; then break; fi
  sleep 0.1
done
id="$(xwininfo -root -tree | awk '/"Corvanel 8.0 - sample_problems.cp"/ {print $1; exit}')"
[ -n "$id" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
# The view starts below the menu bar.
menu_bar="${MENU_BAR_HEIGHT:-30}"
# Captures the screen around the window until two captures in a row agree,
# so the picture is the painted window; extra is room below it for menus.
capture() {
  local extra="$1" file="$2" previous="" current
  local area
  area="$(xwininfo -id "$id" | awk -v extra="$extra" '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {printf "%dx%d+%d+%d", w + extra, h + extra, x, y}')"
  for _ in $(seq 1 50); do
    import -window root -crop "$area" "$file"
    current="$(md5sum < "$file")"
    [ "$current" = "$previous" ] && return 0
    previous="$current"
    sleep 0.2
  done
  echo "screenshot: the window did not settle" >&2
  exit 1
}
capture 0 "$3/main-window.png"
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
# The File menu by its mnemonic.
xdotool key --window "$id" alt+f
sleep 0.5
capture 200 "$3/file-menu.png"
xdotool key --window "$id" Escape
sleep 0.3
# A right press on the progress panel below the board.
x0="$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {print $4}')"
y0="$(xwininfo -id "$id" | awk '/Absolute upper-left Y:/ {print $4}')"
xdotool mousemove "$((x0 + 300))" "$((y0 + menu_bar + 480))" click 3
sleep 0.5
capture 200 "$3/progress-panel-menu.png"
exit 0
INNER
chmod +x "$work/capture.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/capture.sh" "$work" "$program" "$out"

# A blank picture has a single colour.
for picture in main-window file-menu progress-panel-menu; do
  colours="$(convert "$out/$picture.png" -format '%k' info:)"
  if [ "$colours" -lt 16 ]; then
    echo "screenshot: $picture.png is blank ($colours colours)" >&2
    exit 1
  fi
  echo "saved $out/$picture.png ($colours colours)"
done
