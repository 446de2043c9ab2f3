#!/usr/bin/env bash
# Starts the desktop program on sample_problems.cp under Xvfb (the real "xcb"
# platform, not offscreen), waits until the window has painted, and saves
# what the X server shows of it in docs/screenshots/main-window.png.
# Not part of `make test`. Exits non-zero when no window appears or the
# picture is blank.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${CORVANEL:-$root/build/src/corvanel}"
gallery="${CORVANEL_DIALOGS:-$root/build/tests/dialog_gallery}"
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
colours="$(convert "$out/main-window.png" -format '%k' info:)"
if [ "$colours" -lt 16 ]; then
  echo "screenshot: the picture is blank ($colours colours)" >&2
  exit 1
fi
echo "saved $out/main-window.png ($colours colours)"

# The dialogs, each shown by itself over the same settings: the window of the
# given title is grabbed once it has settled.
cat > "$work/dialog.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb "$2" "$3" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q "\"$4\""; then break; fi
  sleep 0.1
done
id="$(xwininfo -root -tree | awk -v t="\"$4\"" 'index($0, t) {print $1; exit}')"
[ -n "$id" ] || { echo "screenshot: no $4 dialog appeared" >&2; exit 1; }
geometry="$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {printf "%dx%d+%d+%d", w, h, x, y}')"
previous=""
for _ in $(seq 1 50); do
  import -window root -crop "$geometry" "$5"
  current="$(md5sum < "$5")"
  [ "$current" = "$previous" ] && exit 0
  previous="$current"
  sleep 0.2
done
echo "screenshot: the $4 dialog did not settle" >&2
exit 1
INNER
chmod +x "$work/dialog.sh"
if [ -x "$gallery" ]; then
  for dialog in options:Options find:Find about:About; do
    name="${dialog%%:*}"
    title="${dialog#*:}"
    xvfb-run -a -s "-screen 0 1280x900x24" "$work/dialog.sh" "$work" "$gallery" "$name" "$title" \
      "$out/$name-dialog.png"
    echo "saved $out/$name-dialog.png"
  done
else
  echo "screenshot: $gallery is not built; no dialog pictures" >&2
fi
