#!/usr/bin/env bash
# Starts the desktop program on sample_problems.cp under Xvfb (the real "xcb"
# platform, not offscreen), waits until the window has painted, and saves
# what the X server shows of it in docs/screenshots/main-window.png (and,
# labelled by desktop/help.svg, in the quick-start picture desktop/help.png), then
# the window with its File and Position menus open (file-menu.png,
# position-menu.png), the tag box opened by its key (tag-box.png), the
# context menu of a move of the progress panel's line while a search runs
# (progress-panel-menu.png), a long run for all solutions stopped by the stop
# part of the start button after it found keys (stopped-run.png), the Polish
# window with its Language menu open (main-window-pl.png,
# language-menu-pl.png), a #2 solved with Black's defence to its key shown
# (solved-2-defence.png), and the other pictures below.
# With CORVANEL_PRECALC naming a folder that holds precalculated data of
# king and rook against king (its "Precalc" subfolder), a further picture,
# docs/screenshots/move-list-precalc.png, shows a position of that type with
# its moves annotated from the data. With the dialog gallery built, each
# dialog (options, Find, heuristics, About, sort indications, enter move) is
# shown by itself in Polish, English and Ukrainian: NAME-dialog-pl.png,
# NAME-dialog.png and NAME-dialog-uk.png. Last, the main window and the
# heuristics dialog at the display scales 1.5 and 2 on a 1366x768 and a
# 1920x1080 screen, and on the 1366x768 screen the Advanced menu at both
# scales and File -> Open at scale 2.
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
command -v xclip >/dev/null || needed+=(xclip)
command -v xdotool >/dev/null || needed+=(xdotool)
command -v rsvg-convert >/dev/null || needed+=(librsvg2-bin)
if [ ${#needed[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${needed[@]}"
fi
[ -x "$program" ] || { echo "screenshot: $program is not built" >&2; exit 1; }
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A runtime folder of its own, so that a program running elsewhere on the
# machine holds no instance lock the pictures' programs would meet.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Qt's own settings of its own too: the file dialog opens as it does the
# first time, not as the user last left it.
export XDG_CONFIG_HOME="$work/config"
cp "$root/sample_problems.cp" "$work/"
printf '[chess]\nLichessLevels=-1\nWarnAboutSecondInstanceOfProgram=0\n' > "$work/options.ini"

cat > "$work/capture.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
file="${4:-sample_problems.cp}"
QT_QPA_PLATFORM=xcb "$2" "$file" &
pid=$!
# A program still searching takes a moment to go; the next capture waits.
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
# Poll until the window exists and shows more than the start screen: the
# program's title names the open file once the loader has finished.
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"Corvanel 8.0 - $file\""; then break; fi
  sleep 0.1
done
id="$(xwininfo -root -tree | awk -v title="\"Corvanel 8.0 - $file\"" 'index($0, title) {print $1; exit}')"
[ -n "$id" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
# With a picture given, it goes onto the clipboard and Ctrl+V pastes it.
if [ -n "${4:-}" ] && [ -n "${5:-}" ]; then
  sleep 1
  xclip -selection clipboard -t image/png -i "$5" &
  sleep 0.5
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --window "$id" ctrl+v
  sleep 1
fi
# The view starts below the menu bar.
menu_bar="${MENU_BAR_HEIGHT:-19}"
# The loader hands the window over right after setting the title; captures
# the screen around the window until two captures in a row agree, so the
# picture is the painted window; extra is room below it for menus, "screen"
# takes the whole screen (a dialog of its own beside the window).
settle() {
  local extra="$1" picture="$2" previous="" current area
  if [ "$extra" = screen ]; then
    area="$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+0+0", w, h}')"
  else
    area="$(xwininfo -id "$id" | awk -v extra="$extra" '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {printf "%dx%d+%d+%d", w + extra, h + extra, x, y}')"
  fi
  for _ in $(seq 1 50); do
    import -window root -crop "$area" "$picture"
    current="$(md5sum < "$picture")"
    [ "$current" = "$previous" ] && return 0
    previous="$current"
    sleep 0.2
  done
  echo "screenshot: the window did not settle" >&2
  exit 1
}
# F5 starts a search; a question of the engine (may it use another number of
# threads?) that comes within $1 looks of 0.2 s is answered Yes.
press_f5_answering_yes() {
  xdotool key --window "$id" F5
  for _ in $(seq 1 "$1"); do
    if xwininfo -root -tree 2>/dev/null | grep -qF '"Question"'; then
      sleep 0.3
      xdotool key Return
      return 0
    fi
    sleep 0.2
  done
}
settle 0 "$3"
# With LANGUAGE_MENU naming a picture, the Language menu opened by its
# mnemonic: it stays on the bar in every language.
if [ -n "${LANGUAGE_MENU:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --window "$id" alt+l
  sleep 0.5
  settle 200 "$LANGUAGE_MENU"
  xdotool key --window "$id" Escape
  sleep 0.3
fi
# With ADVANCED_MENU naming a picture, the Advanced menu opened by its
# mnemonic, on the whole screen: a menu taller than the screen scrolls in
# one column.
if [ -n "${ADVANCED_MENU:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --window "$id" alt+a
  sleep 0.5
  settle screen "$ADVANCED_MENU"
  xdotool key --window "$id" Escape
  sleep 0.3
fi
# With OPEN_DIALOG naming a picture, File -> Open by its key, on the whole
# screen: the dialog keeps within it.
if [ -n "${OPEN_DIALOG:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --window "$id" ctrl+o
  sleep 1
  settle screen "$OPEN_DIALOG"
  xdotool key Escape
  sleep 0.3
fi
# With SOLVED_LINE naming a picture, F5 solves the problem, F5 again finds
# Black's defence to the key, and the picture shows the key and the defence
# on the board and in the move list. A question about the thread count is
# answered Yes.
if [ -n "${SOLVED_LINE:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  for _ in 1 2; do
    press_f5_answering_yes 30
    # The engine shows its move after two pauses of 800 ms.
    sleep 4
  done
  settle 0 "$SOLVED_LINE"
fi
# With a folder given, the File and Position menus by their mnemonics and
# the tag box by its key.
if [ -n "${6:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --window "$id" alt+f
  sleep 0.5
  settle 200 "$6/file-menu.png"
  xdotool key --window "$id" Escape
  sleep 0.3
  # The Position menu, which holds the copy and paste commands.
  xdotool key --window "$id" alt+p
  sleep 0.5
  settle 200 "$6/position-menu.png"
  xdotool key --window "$id" Escape
  sleep 0.3
  # The tag box over the move list, opened by its key.
  xdotool key --window "$id" ctrl+t
  sleep 0.5
  settle 0 "$6/tag-box.png"
fi
# With STOPPED_RUN naming a picture, the search runs (F5) for STOPPED_AFTER
# seconds and the stop part of the start button ends it: the status line says
# how far it came and what it found so far, the board keeps the start
# position, and no box claims solutions.
if [ -n "${STOPPED_RUN:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  press_f5_answering_yes 50
  sleep "${STOPPED_AFTER:-30}"
  x0="$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {print $4}')"
  y0="$((  $(xwininfo -id "$id" | awk '/Absolute upper-left Y:/ {print $4}') + menu_bar ))"
  xdotool mousemove "$((x0 + 8))" "$((y0 + 480))" click 1
  sleep 2
  if xwininfo -root -tree 2>/dev/null | grep -qF '"Mate search result"'; then
    echo "screenshot: the stopped run showed a result box" >&2
    exit 1
  fi
  settle 0 "$STOPPED_RUN"
fi
# With a picture named for it, the search runs (F5) and the pointer goes
# along the progress panel's line, its second row first, until a move of it
# is hovered (drawn on yellow, after the pass text at the panel's left edge);
# a right press there opens the panel's menu on that move.
if [ -n "${7:-}" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  press_f5_answering_yes 50
  sleep 3
  x0="$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {print $4}')"
  y0="$((  $(xwininfo -id "$id" | awk '/Absolute upper-left Y:/ {print $4}') + menu_bar ))"
  found=""
  for y in 490 497 476 483; do
    for x in $(seq 80 14 540); do
      xdotool mousemove "$((x0 + x))" "$((y0 + y))"
      sleep 0.15
      import -window root -crop "555x40+$((x0 + 55))+$((y0 + 466))" "$1/panel.png"
      left="$(convert "$1/panel.png" -fill black -fuzz 8% +opaque "#FFFF00" -trim -format '%X' info: 2>/dev/null || true)"
      # The pass text on yellow shows the heuristics' names in blue.
      blue="$(convert "$1/panel.png" -fill black -fuzz 8% +opaque "#0000FF" -format '%[fx:maxima.b]' info: 2>/dev/null || echo 1)"
      if [ "$blue" = 0 ] && [ -n "$left" ] && [ "${left#+}" -gt 20 ] 2>/dev/null; then found=yes; break 2; fi
    done
  done
  [ -n "$found" ] || { echo "screenshot: no move of the progress panel's line was hovered" >&2; exit 1; }
  xdotool click 3
  sleep 0.5
  settle 200 "$7"
fi
exit 0
INNER
chmod +x "$work/capture.sh"
# A problem whose description cites two databases and a web link.
printf 'UTF-8\r\n1 #2\r\n{\r\n    Description: J. Smith, A. Jones, Magazine 1990, P0001234, see Y12\r\n    FEN: 4k3/8/4K3/8/8/8/8/R7\r\n}\r\n' > "$work/links.cp"

# A printed diagram: a frame, white and grey squares, the figures as the
# chess glyphs of DejaVu Sans in black (white ones filled white).
diagram() {
  local draw=() size=40 x y
  for rank in 0 1 2 3 4 5 6 7; do
    for file in 0 1 2 3 4 5 6 7; do
      if [ $(((file + rank) % 2)) -eq 0 ]; then
        x=$((12 + file * size)); y=$((12 + (7 - rank) * size))
        draw+=(-fill '#969696' -draw "rectangle $x,$y $((x + size - 1)),$((y + size - 1))")
      fi
    done
  done
  # file rank glyph-of-white glyph-of-black colour
  for figure in "4 0 ♔ ♚ w" "0 0 ♖ ♜ w" "2 0 ♗ ♝ w" "4 1 ♙ ♟ w" "6 0 ♘ ♞ w" "3 0 ♕ ♛ w" \
                "4 7 ♔ ♚ b" "7 7 ♖ ♜ b" "5 6 ♙ ♟ b" "2 7 ♗ ♝ b" "1 7 ♘ ♞ b" "3 7 ♕ ♛ b"; do
    read -r file rank white black colour <<< "$figure"
    x=$((12 + file * size + 3)); y=$((12 + (8 - rank) * size - 5))
    if [ "$colour" = w ]; then
      draw+=(-fill white -annotate "+$x+$y" "$black" -fill black -annotate "+$x+$y" "$white")
    else
      draw+=(-fill black -annotate "+$x+$y" "$black")
    fi
  done
  convert -size $((8 * size + 24))x$((8 * size + 24)) xc:white -stroke none -font DejaVu-Sans -pointsize 36 \
    "${draw[@]}" -fill none -stroke black -strokewidth 2 -draw "rectangle 11,11 $((12 + 8 * size)),$((12 + 8 * size))" "$1"
}
diagram "$work/diagram.png"
cp "$work/diagram.png" "$out/pasted-diagram-source.png"

# A blank picture has a single colour.
check() {
  colours="$(convert "$out/$1" -format '%k' info:)"
  if [ "$colours" -lt 16 ]; then
    echo "screenshot: $1 is blank ($colours colours)" >&2
    exit 1
  fi
  echo "saved $out/$1 ($colours colours)"
}
capture() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$work/capture.sh" "$work" "$program" "$out/$1" "$2" "${3:-}" "${4:-}"
  check "$1"
}
capture main-window.png sample_problems.cp "" "$out"
# The quick-start picture of Help is this one with its areas labelled.
mkdir "$work/help"
cp "$root/desktop/help.svg" "$out/main-window.png" "$work/help/"
rsvg-convert "$work/help/help.svg" -o "$root/desktop/help.png"
echo "saved $root/desktop/help.png"
check file-menu.png
check position-menu.png
check tag-box.png
# All the mates in 8 of a crowded position keep the search running.
printf 'UTF-8\r\n1 #8 AllSolutions\r\n{\r\n    Description: a long analysis\r\n    FEN: 8/K2N2N1/pp1p1P1p/4P1b1/1QP1pk2/1nr2PR1/2r4P/3q1BB1\r\n}\r\n' \
  > "$work/search.cp"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/capture.sh" "$work" "$program" "$work/search.png" search.cp "" "" \
  "$out/progress-panel-menu.png"
check progress-panel-menu.png
STOPPED_RUN="$out/stopped-run.png" xvfb-run -a -s "-screen 0 1280x1024x24" "$work/capture.sh" "$work" "$program" \
  "$work/stopped-start.png" search.cp
check stopped-run.png
capture description-links.png links.cp
# A #2 solved, with Black's defence to the key found and shown.
printf 'UTF-8\r\n1 #2\r\n{\r\n    Description: a key and its defence\r\n    FEN: 5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R\r\n}\r\n' \
  > "$work/defence.cp"
SOLVED_LINE="$out/solved-2-defence.png" xvfb-run -a -s "-screen 0 1280x1024x24" "$work/capture.sh" "$work" "$program" \
  "$work/defence-start.png" defence.cp
check solved-2-defence.png
# The Polish main window, its Language menu open.
settings="$(grep -v '^LanguageId=' "$work/options.ini")"
printf '%s\nLanguageId=0\n' "$settings" > "$work/options.ini"
LANGUAGE_MENU="$out/language-menu-pl.png" capture main-window-pl.png sample_problems.cp
check language-menu-pl.png
printf '%s\nLanguageId=1\n' "$settings" > "$work/options.ini"
capture pasted-diagram.png links.cp "$work/diagram.png"
if [ -n "${CORVANEL_PRECALC:-}" ]; then
  cp -r "$CORVANEL_PRECALC/Precalc" "$work/"
  printf 'UTF-8\r\n\r\n\r\n1 #9\r\n{\r\n\tDescription: king and rook against king\r\n\tFEN: 8/8/8/3k4/8/8/1R6/K7\r\n}\r\n' \
    > "$work/krk.cp"
  capture move-list-precalc.png krk.cp
fi

# The dialogs, each shown by itself over the same settings and in each
# language (Polish -pl, English, Ukrainian -uk): the gallery's window is
# grabbed once it has settled.
cat > "$work/dialog.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
QT_QPA_PLATFORM=xcb "$2" "$3" "$4" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
id=""
for _ in $(seq 1 100); do
  id="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "screenshot: no $3 dialog appeared" >&2; exit 1; }
geometry="$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {printf "%dx%d+%d+%d", w, h, x, y}')"
previous=""
for _ in $(seq 1 50); do
  import -window root -crop "$geometry" "$5"
  current="$(md5sum < "$5")"
  [ "$current" = "$previous" ] && exit 0
  previous="$current"
  sleep 0.2
done
echo "screenshot: the $3 dialog did not settle" >&2
exit 1
INNER
chmod +x "$work/dialog.sh"
if [ -x "$gallery" ]; then
  for name in options find heuristics about sort-indications enter-move; do
    case "$name" in
      sort-indications) shown=sort ;;
      enter-move) shown=move ;;
      *) shown="$name" ;;
    esac
    for language in 0:-pl 1: 2:-uk; do
      picture="$out/$name-dialog${language#*:}.png"
      xvfb-run -a -s "-screen 0 1280x900x24" "$work/dialog.sh" "$work" "$gallery" "$shown" "${language%%:*}" \
        "$picture"
      echo "saved $picture"
    done
  done
else
  echo "screenshot: $gallery is not built; no dialog pictures" >&2
fi

# The main window and the heuristics dialog at the display scales 1.5 and 2
# on a laptop's 1366x768 and a desktop's 1920x1080 screen: the window fits
# the screen at one zoom of its whole layout with its whole menu bar, and a
# dialog taller than the screen scrolls with its buttons on it
# (main-window-1366x768-x2.png, heuristics-dialog-1366x768-x2.png and the
# like). On the laptop's screen also the Advanced menu
# (advanced-menu-1366x768-x2.png and x1.5) and, at scale 2, File -> Open
# (open-dialog-1366x768-x2.png).
for screen in 1366x768 1920x1080; do
  for scale in 1.5 2; do
    picture="main-window-$screen-x$scale.png"
    menus=()
    if [ "$screen" = 1366x768 ]; then
      menus+=(ADVANCED_MENU="$out/advanced-menu-$screen-x$scale.png")
      [ "$scale" != 2 ] || menus+=(OPEN_DIALOG="$out/open-dialog-$screen-x$scale.png")
    fi
    env "${menus[@]}" QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${screen}x24" "$work/capture.sh" "$work" \
      "$program" "$out/$picture" sample_problems.cp
    check "$picture"
    if [ "$screen" = 1366x768 ]; then
      check "advanced-menu-$screen-x$scale.png"
      [ "$scale" != 2 ] || check "open-dialog-$screen-x$scale.png"
    fi
    [ -x "$gallery" ] || continue
    picture="heuristics-dialog-$screen-x$scale.png"
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${screen}x24" "$work/dialog.sh" "$work" "$gallery" heuristics 1 \
      "$out/$picture"
    check "$picture"
  done
done
