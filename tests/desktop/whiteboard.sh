#!/usr/bin/env bash
# Desktop test of the whiteboard in the real program: a stroke drawn with the
# mouse is stored once about 800 ms later; boards switch A → B → A and A comes
# back as it was; Chinese text is drawn with the bundled fonts and no request
# leaves the machine nor is refused by the content policy; an https page
# embedded on the board cannot call the host; a dropped file becomes a card
# with a copy under the canvas; a pasted picture becomes an image; the PNG
# export is a picture of the board; a stroke made just before quitting is kept.
set -uo pipefail
name=whiteboard
source "$(dirname "$0")/lib.sh"

invoke() { "$invoke_bin" "$@" | tail -n1; }
id_of() { node -e 'process.stdout.write(JSON.parse(process.argv[1]).value?.id ?? "")' "$1"; }
scene_of() { sql "SELECT canvas_json FROM project_canvas WHERE id = '$1'"; }
# scene_count id filter: the number of stored elements for which the JavaScript expression `filter` on `e` holds.
scene_count() {
  scene_of "$1" | node -e '
    let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => {
      let doc; try { doc = JSON.parse(t); } catch { return console.log(-1); }
      console.log((doc.elements ?? []).filter((e) => eval(process.argv[1])).length);
    });' "$2"
}
count_is() { [ "$(scene_count "$1" "$2")" = "$3" ]; }
log_after() { tail -n +"$(($1 + 1))" "$VELQUIST_TEST_LOG"; }
log_lines() { wc -l <"$VELQUIST_TEST_LOG"; }
save_logs() {
  cp "$work/stderr.log" "$artifacts/whiteboard-stderr.log" 2>/dev/null
  cp "$VELQUIST_TEST_LOG" "$artifacts/whiteboard-page.log" 2>/dev/null
}

# An https page on this machine for the embed, with a certificate the test shell accepts for 127.0.0.1.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
node "$here/serve_frame.mjs" "$work/key.pem" "$work/cert.pem" >"$work/port" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
frame_url="https://127.0.0.1:$(cat "$work/port")/frame.html"

# Two canvases: A empty, B with Chinese text and the embedded page.
a="$(id_of "$(invoke canvas_create '{"title":"画布甲"}')")"
b="$(id_of "$(invoke canvas_create '{"title":"画布乙"}')")"
check "two canvases are made ($a, $b)" test -n "$a" -a -n "$b"
scene_b="$(node -e '
  const base = { version: 1, versionNonce: 1, isDeleted: false, groupIds: [], boundElements: null, strokeColor: "#1e1e1e",
    backgroundColor: "transparent", fillStyle: "solid", strokeWidth: 1, strokeStyle: "solid", roughness: 1, opacity: 100,
    angle: 0, seed: 1, frameId: null, roundness: null, updated: 1, link: null, locked: false };
  const text = { ...base, id: "cn", type: "text", x: 80, y: 60, width: 300, height: 45, text: "你好，白板！灵感画布",
    originalText: "你好，白板！灵感画布", fontSize: 32, fontFamily: 5, textAlign: "left", verticalAlign: "top",
    containerId: null, lineHeight: 1.25, autoResize: true };
  const embed = { ...base, id: "web", type: "embeddable", x: 80, y: 160, width: 360, height: 220, versionNonce: 2,
    link: process.argv[1] };
  console.log(JSON.stringify({ type: "excalidraw", version: 1, source: "lumbrook", elements: [text, embed],
    appState: { viewBackgroundColor: "transparent", gridSize: null, gridStep: 5 }, whiteboard: { background: "white", files: {} } }));
' "$frame_url")"
invoke canvas_save_json "$(node -e 'console.log(JSON.stringify({ id: process.argv[1], canvasJson: process.argv[2] }))' "$b" "$scene_b")" >/dev/null

sed -e "s/@CANVAS_A@/$a/" -e "s/@CANVAS_B@/$b/" "$here/whiteboard_probe.js" >"$work/probe.js"
export VELQUIST_TEST_REQUESTS=1 VELQUIST_TEST_TLS_CERT="$work/cert.pem"
start_program "$work/probe.js"
win="$(wait_for_window '灵感画布$')"
check "the widget opens the canvas window" test -n "$win"
check "... showing canvas A" wait_for_log '^inspiration-canvas board 画布甲 at ' 20
if [ -z "$win" ] || ! grep -q '^inspiration-canvas board 画布甲 at ' "$VELQUIST_TEST_LOG"; then
  screenshot "$artifacts/whiteboard.png"
  save_logs
  finish
fi
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1

# board_geometry title: sets BX BY BW BH, the board on the screen, from the last report of that board.
board_geometry() {
  local line X Y WIDTH HEIGHT SCREEN
  line="$(grep "^inspiration-canvas board $1 at " "$VELQUIST_TEST_LOG" | tail -n1)"
  read -r BX BY BW BH <<<"${line##* at }"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  BX=$((X + BX)) BY=$((Y + BY))
}
# stroke x y: a short freehand stroke from (x, y), paced on the page seeing the release.
stroke() {
  local before
  before="$(grep -c '^inspiration-canvas pointer up$' "$VELQUIST_TEST_LOG")"
  xdotool key --clearmodifiers p
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  for step in $(seq 1 12); do
    xdotool mousemove $(($1 + 12 * step)) $(($2 + (step % 4) * 9))
    sleep 0.03
  done
  xdotool mouseup 1
  wait_until 5 bash -c "[ \"\$(grep -c '^inspiration-canvas pointer up$' '$VELQUIST_TEST_LOG')\" -gt $before ]"
}

# A stroke, then hands off: one write, about 800 ms after the release.
board_geometry 画布甲
mark="$(log_lines)"
stroke $((BX + BW / 3)) $((BY + BH / 3))
# A pause in the middle of the stroke may store it early (on a busy machine
# that write may still run at the release); the release is one more change,
# written once.
released="$(grep -n '^inspiration-canvas pointer up$' "$VELQUIST_TEST_LOG" | tail -n1 | cut -d: -f1)"
writes_after() { log_after "$1" | grep -c "^inspiration-canvas write $a "; }
wrote_after() { [ "$(writes_after "$1")" -gt 0 ]; }
wait_until 10 wrote_after "$released"
check "the stroke is stored in canvas A" wait_until 10 count_is "$a" 'e.type === "freedraw"' 1
sleep 2
writes="$(writes_after "$released")"
check "... by one write after the release ($writes)" test "$writes" -eq 1 ||
  log_after "$mark" | grep -E '^inspiration-canvas (pointer up|status |write )' | sed 's/^/#   /'
delay="$(log_after "$released" | grep -m1 "^inspiration-canvas write $a " | awk '{print $4}')"
# When it comes is the page's timer, 800 ms after the board's last change, tested on
# a fake clock (sceneModel.test.ts); here, where the board may see the stroke's
# last change late, it is a figure, not a check.
echo "# the save began ${delay:-?} ms after the stroke's last pointer event"

# A → B → A: A comes back as it was. What a board shows is read as the board
# copies it: every element selected and copied, its ids and versions.
elements_shown() {
  # The clipboard is emptied first and read once the board's copy is there: a
  # busy machine may take seconds to copy, and a fixed wait read a stale one.
  printf 'none' | xclip -selection clipboard 2>/dev/null
  xdotool key --clearmodifiers Escape ctrl+a ctrl+c
  local copied=""
  for _ in $(seq $((50 * patience))); do
    copied="$(xclip -o -selection clipboard 2>/dev/null)"
    [[ "$copied" == *excalidraw/clipboard* ]] && break
    sleep 0.1
  done
  printf '%s' "$copied" | node -e '
    let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => {
      let doc; try { doc = JSON.parse(t); } catch { return; }
      if (doc.type !== "excalidraw/clipboard") return;
      console.log(doc.elements.map((e) => `${e.id}:${e.version}`).sort().join(" "));
    });'
  xdotool key --clearmodifiers Escape
}
# stored_elements id: the same list from the stored scene of a canvas.
stored_elements() {
  scene_of "$1" | node -e '
    let t = ""; process.stdin.on("data", (d) => (t += d)).on("end", () => console.log(JSON.parse(t).elements
      .filter((e) => !e.isDeleted).map((e) => `${e.id}:${e.version}`).sort().join(" ")));'
}
xdotool key --clearmodifiers v
a_before="$(elements_shown)"
check "board A shows what canvas A stores (${a_before:-nothing copied})" test -n "$a_before" -a "$a_before" = "$(stored_elements "$a")"
xdotool key --clearmodifiers ctrl+shift+F1
check "canvas B opens" wait_for_log '^inspiration-canvas board 画布乙 at ' 20
check "the embedded page loads on board B" wait_for_log '^inspiration-canvas frame identity=' 20
board_geometry 画布乙
b_shown="$(elements_shown)"
check "board B shows canvas B's elements (${b_shown:-nothing copied})" bash -c "[[ '$b_shown' == cn:*\ web:* ]]"
xdotool key --clearmodifiers ctrl+shift+F4
check "Chinese text is drawn with the bundled handwriting font" wait_for_log '^inspiration-canvas fonts .*Xiaolai' 10
mark="$(log_lines)"
xdotool key --clearmodifiers ctrl+shift+F2
check "canvas A opens again" wait_until 20 bash -c "tail -n +$((mark + 1)) '$VELQUIST_TEST_LOG' | grep -q '^inspiration-canvas board 画布甲 at '"
board_geometry 画布甲
a_after="$(elements_shown)"
check "A shows as it was (${a_after:-nothing copied})" test -n "$a_after" -a "$a_after" = "$a_before"
check "switching wrote nothing to B" test "$(scene_of "$b")" = "$scene_b"

# The embed: an https page on the board reaches neither the window's identity nor the host.
check "the embedded page does not see the window's identity" wait_for_log '^inspiration-canvas frame identity=undefined$' 5
check "... nor read the board's page" wait_for_log '^inspiration-canvas frame parent blocked$' 5
refused() { [ "$(grep -c 'refused get_settings from inspiration-canvas: wrong or missing token' "$work/stderr.log")" -ge 2 ]; }
check "... and its calls to the host are refused" wait_until 5 refused

# Fonts and requests: everything the pages asked for came from this machine.
check "the handwriting font for Chinese came from the bundled assets" \
  grep -q '^inspiration-canvas request velquist://app/excalidraw-assets/.*Xiaolai' "$VELQUIST_TEST_LOG"
foreign="$(grep ' request ' "$VELQUIST_TEST_LOG" | grep -v ' request \(velquist\|velquist-asset\)://' |
  grep -v ' request \(data:\|blob:\|about:\)' | grep -v " request https://127.0.0.1:$(cat "$work/port")/" | head -n3)"
check "no request left the machine (${foreign:-none})" test -z "$foreign"
# A load the content policy stops never starts, so the list above cannot show
# it: WebKit writes each refusal to the console, which the program puts on stderr.
refused_load="$(grep -m1 -o 'Refused to load [^ ]*' "$work/stderr.log")"
check "no load was refused by the content policy (${refused_load:-none}; $(grep -c 'Refused to load' "$work/stderr.log") in all)" \
  test -z "$refused_load"

# A file dropped on the board: a card, and a copy under the canvas's assets.
mkdir -p "$work/files"
echo "meeting notes" >"$work/files/notes.txt"
drag_files $((BX + BW / 2)) $((BY + BH * 2 / 3)) "$work/files/notes.txt"
card='e.customData && e.customData.kind === "file" && e.customData.name === "notes.txt"'
check "a dropped file becomes a file card in canvas A" wait_until 10 count_is "$a" "$card" 1
stored="$(scene_of "$a" | node -e 'let t="";process.stdin.on("data",(d)=>(t+=d)).on("end",()=>{
  const e=JSON.parse(t).elements.find((e)=>e.customData&&e.customData.kind==="file");console.log(e?e.customData.path:"")})')"
check "... pointing to a copy in the canvas's assets ($stored)" test -n "$stored" -a "${stored:0:1}" != "/"
check "... which holds the file's bytes" cmp -s "$data_dir/inspiration/$stored" "$work/files/notes.txt"

# A pasted picture becomes an image element with its file in the stored scene.
convert -size 120x80 xc:orange "$work/pasted.png"
xclip -selection clipboard -t image/png -i "$work/pasted.png" &
pids+=($!)
sleep 0.3
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool key --clearmodifiers Escape ctrl+v
pasted='e.type === "image" && e.customData && e.customData.kind === "image" && !e.customData.path'
check "a pasted picture becomes an image in canvas A" wait_until 10 count_is "$a" "$pasted" 1
pasted_file="$(scene_of "$a" | node -e 'let t="";process.stdin.on("data",(d)=>(t+=d)).on("end",()=>{
  const doc=JSON.parse(t);const e=doc.elements.find((e)=>e.customData&&e.customData.kind==="image");
  const f=e&&doc.whiteboard.files[e.fileId];console.log(f?`${f.mimeType} ${f.dataURL.length}`:"none")})')"
check "... with its picture stored beside the scene ($pasted_file)" bash -c "[[ '$pasted_file' == image/png\ * ]]"

# The PNG export, through the save dialog.
# The save dialog is titled with its action in the interface language.
xdotool key --clearmodifiers ctrl+shift+F3
dialog="$(wait_for_window '^导出 PNG$')"
check "the export asks where to save" test -n "$dialog"
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
is_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
if [ -n "$dialog" ]; then
  # Keys go to the window with the focus, so they are typed only once the
  # dialog has it (given by hand when a loaded window manager is slow to); a
  # loaded machine may still lose them, and then they are typed again.
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
    wait_until 3 has_focus "$dialog" || xdotool windowfocus --sync "$dialog" >/dev/null 2>&1
    if ! wait_until 2 has_focus "$dialog"; then
      echo "# the save dialog does not have the focus ($(xdotool getwindowfocus 2>/dev/null) has it)"
      continue
    fi
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$work/board.png"
    xdotool key --clearmodifiers Return
    wait_until 5 is_gone "$dialog" && break
    echo "# the save dialog is still open; the name is typed again"
  done
fi
check "... and says it exported" wait_for_log '^inspiration-canvas toast 已导出 PNG$' 15
size="$(identify -format '%m %w %h' "$work/board.png" 2>/dev/null)"
check "the export is a PNG picture ($size)" bash -c "[[ '$size' == PNG\ * ]]"
check "... showing the drawing ($(colours_of "$work/board.png") colours)" test "$(colours_of "$work/board.png")" -gt 4

screenshot "$artifacts/whiteboard.png"

# Quitting right after a stroke keeps the stroke.
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool key --clearmodifiers ctrl+shift+F5
wait_for_log '^inspiration-canvas quit armed$' 5
stroke $((BX + BW / 3)) $((BY + BH / 2))
wait_for_exit 20
check "the program quits with 0 (got ${code:-still running})" test "$code" = "0"
check "the stroke drawn just before quitting is stored" count_is "$a" 'e.type === "freedraw"' 2

save_logs
finish
