#!/usr/bin/env bash
# integracao-neogrid console end to end, on a virtual X display: a demo
# database, the console opened modally (console, "&Novo" editor, "&Sair" with
# its question answered "&Não", back, "&Sair") and without waiting
# (--nao-modal, "&Sair"), the keys typed as a user types them. A screenshot of
# each screen is kept in ARTEFATOS.
#
# Uso: ConsoleEndToEnd.sh PROGRAMA ARTEFATOS
set -euo pipefail

program=$1
artifacts=$2

if [ -z "${NEOGRID_E2E_DISPLAY:-}" ]; then
    for tool in xvfb-run Xvfb xauth xdotool import identify; do
        command -v "$tool" >/dev/null || { echo "Falta o programa $tool (scripts/install-deps.sh instala)" >&2; exit 1; }
    done
    # The whole run on a display of its own, never longer than a minute.
    export NEOGRID_E2E_DISPLAY=1
    exec timeout --kill-after=5 60 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work=$(mktemp -d)
console_pid=
# A session of the desktop's own: its runtime folder, and the leak report of
# a sanitized build blind to what the system libraries keep.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/console-lsan.supp"
cleanup() {
    [ -n "$console_pid" ] && kill "$console_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$artifacts"
mkdir -p "$artifacts"
echo "Capturas de tela em $artifacts"

fail() {
    echo "FALHA: $*" >&2
    import -window root "$artifacts/falha.png" 2>/dev/null || true
    [ -f "$work/console.log" ] && sed 's/^/  console: /' "$work/console.log" >&2
    exit 1
}

# The id of the window whose name matches `pattern`, waiting up to 15 s.
window() {
    timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true
}

# Waits up to 10 s until no visible window matches `pattern`.
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Gives `id` the keyboard, as a click on it would, and types `keys`.
press() {
    xdotool windowfocus --sync "$1"
    sleep 0.3
    xdotool key --clearmodifiers "$2"
}

# Saves the screen as `name`.png and checks that it shows something: a
# blank screen has a single colour.
screenshot() {
    sleep 0.7  # let the window finish painting
    import -window root "$artifacts/$1.png"
    local colours
    colours=$(identify -format '%k' "$artifacts/$1.png")
    [ "$colours" -ge 16 ] || fail "a captura $1.png está em branco ($colours cores)"
}

# Waits for the console program to end; its exit status.
finished() {
    for _ in $(seq 100); do
        kill -0 "$console_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$console_pid" 2>/dev/null && fail "o programa não terminou depois de fechar o console"
    local status=0
    wait "$console_pid" || status=$?
    console_pid=
    return "$status"
}

console_name='^Console Integra.* NeoGrid - Mtrix$'
editor_name='^Console Integra.* NeoGrid - Mtrix - Detalhes$'

"$program" criar-banco "$work/erp.db" --demo >/dev/null || fail "criar-banco --demo"

# Modal, as the ERP opens it: console, its editor, back, "&Sair".
"$program" console "$work/erp.db" --empresa 1 >"$work/console.log" 2>&1 &
console_pid=$!
console=$(window "$console_name")
[ -n "$console" ] || fail "o console não abriu"
screenshot 1-console
press "$console" alt+n
editor=$(window "$editor_name")
[ -n "$editor" ] || fail "Alt+N (&Novo) não abriu o editor"
screenshot 2-editor
press "$editor" alt+s
# Leaving a new row the editor may ask whether to store it: "&Não" (Alt+N).
question=$(timeout 3 xdotool search --sync --onlyvisible --name '^Confirma' 2>/dev/null | head -n 1 || true)
if [ -n "$question" ]; then
    screenshot 3-editor-pergunta
    press "$question" alt+n
fi
gone "$editor_name" || fail "Alt+S (&Sair) não fechou o editor"
screenshot 4-console-de-volta
press "$console" alt+s
status=0
finished || status=$?
[ "$status" -eq 0 ] || fail "o programa terminou com $status depois de Alt+S no console modal"

# Not modal: the program's own event loop until the console is closed.
"$program" console "$work/erp.db" --nao-modal >"$work/console.log" 2>&1 &
console_pid=$!
console=$(window "$console_name")
[ -n "$console" ] || fail "o console não abriu com --nao-modal"
screenshot 5-console-nao-modal
press "$console" alt+s
status=0
finished || status=$?
[ "$status" -eq 0 ] || fail "o programa terminou com $status depois de Alt+S no console não modal"

ls "$artifacts"
echo "Console de ponta a ponta: modal e não modal fechados com Alt+S"
