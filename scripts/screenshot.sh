#!/usr/bin/env bash
# Starts the desktop program on sample_problems.cp under Xvfb (the real "xcb"
# platform, not offscreen), waits until the window has painted, and saves
# what the X server shows of it in docs/screenshots/main-window.png.
# With CORVANEL_PRECALC naming a folder that holds precalculated data of
# king and rook against king (its "Precalc" subfolder), a second picture,
# docs/screenshots/move-list-precalc.png, shows a position of that type with
# its moves annotated from the data.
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
file="${4:-sample_problems.cp}"
QT_QPA_PLATFORM=xcb "$2" "$file" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# Poll until the window exists and shows more than the start screen: the
# program's title names the open file once the loader has finished.
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q "\"Corvanel 8.0 - $file\""; then break; fi
  sleep 0.1
done
id="$(xwininfo -root -tree | awk -v title="\"Corvanel 8.0 - $file\"" 'index($0, title) {print $1; exit}')"
[ -n "$id" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
geometry="$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {printf "%dx%d+%d+%d", w, h, x, y}')"
# The loader hands the window over right after setting the title; poll until
# two captures in a row agree, so the picture is the painted window.
previous=""
for _ in $(seq 1 50); do
  import -window root -crop "$geometry" "$3"
  current="$(md5sum < "$3")"
  [ "$current" = "$previous" ] && exit 0
  previous="$current"
  sleep 0.2
done
echo "screenshot: the window did not settle" >&2
exit 1
INNER
chmod +x "$work/capture.sh"
xvfb-run -a -s "-screen 0 1280x900x24" "$work/capture.sh" "$work" "$program" "$out/main-window.png"

# A blank picture has a single colour.
check_picture() {
  local colours
  colours="$(convert "$1" -format '%k' info:)"
  if [ "$colours" -lt 16 ]; then
    echo "screenshot: the picture is blank ($colours colours)" >&2
    exit 1
  fi
  echo "saved $1 ($colours colours)"
}
check_picture "$out/main-window.png"

if [ -n "${CORVANEL_PRECALC:-}" ]; then
  cp -r "$CORVANEL_PRECALC/Precalc" "$work/"
  printf 'UTF-8\r\n\r\n\r\n1 #9\r\n{\r\n\tDescription: king and rook against king\r\n\tFEN: 8/8/8/3k4/8/8/1R6/K7\r\n}\r\n' \
    > "$work/krk.cp"
  xvfb-run -a -s "-screen 0 1280x900x24" "$work/capture.sh" "$work" "$program" "$out/move-list-precalc.png" krk.cp
  check_picture "$out/move-list-precalc.png"
fi
