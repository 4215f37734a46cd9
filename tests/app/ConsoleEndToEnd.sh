#!/usr/bin/env bash
# integracao-neogrid console end to end, on a virtual X display with a window
# manager, by keyboard alone as a distributor's staff member works: on a demo
# database, a new integration is made (supplier through its picker, folder
# through its chooser, file-name tag, layout, two products and a branch
# through their pickers, the second product searched by its description,
# stored), then opened again by Enter on the row the console kept selected and
# changed (a relative folder refused on the way), then run by hand for today;
# the console is closed with Alt+S, and once more when opened without waiting
# (--nao-modal). A screenshot of each screen is kept in ARTEFATOS; the
# database and the written files are checked at the end.
#
# Uso: ConsoleEndToEnd.sh PROGRAMA ARTEFATOS
set -euo pipefail

program=$1
artifacts=$2

# Every wait polls for what it waits for, up to this many seconds: the run
# shares a busy machine with other tests.
limit=60

if [ -z "${NEOGRID_E2E_DISPLAY:-}" ]; then
    for tool in xvfb-run Xvfb xauth xdotool xprop import identify openbox; do
        command -v "$tool" >/dev/null || { echo "Falta o programa $tool (scripts/install-deps.sh instala)" >&2; exit 1; }
    done
    # The whole run on a display of its own, within a bound.
    export NEOGRID_E2E_DISPLAY=1
    exec timeout --kill-after=5 280 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

# The windows go to this display whatever platform the shell running the
# tests chose (an inherited QT_QPA_PLATFORM=offscreen would hide them).
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

work=$(mktemp -d)
console_pid=
wm_pid=
# A session of the desktop's own: its runtime folder, and the leak report of
# a sanitized build blind to what the system libraries keep.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/console-lsan.supp"
cleanup() {
    [ -n "$console_pid" ] && kill "$console_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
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
    # The window manager's own words, and whether it still runs.
    if [ -n "$wm_pid" ]; then
        kill -0 "$wm_pid" 2>/dev/null && echo "  openbox: em execução (pid $wm_pid)" >&2 ||
            echo "  openbox: não está em execução" >&2
    fi
    [ -s "$work/openbox.log" ] && sed 's/^/  openbox: /' "$work/openbox.log" >&2
    exit 1
}

# Runs `command...` every 0.2 s until it succeeds, for up to $limit seconds.
poll() {
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# The visible windows whose name matches `pattern`, one id a line.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }

# Prints the id of a visible window matching `pattern` that is none of the
# ids given after it, waiting for it to show.
window() {
    local pattern=$1
    shift
    local found=
    find_new() {
        local id
        for id in $(windows "$pattern"); do
            [[ " $* " == *" $id "* ]] && continue
            found=$id
            return 0
        done
        return 1
    }
    poll find_new "$@" || fail "nenhuma janela '$pattern' apareceu em ${limit}s"
    echo "$found"
}

# Waits until no window `id` is visible any more.
gone() {
    still_there() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
    poll still_there "$1" || fail "a janela $1 continuou aberta"
}

# Waits until window `id` has the keyboard, as the window manager gives it to
# a window that opens (asked for once, as a click on its title would, if the
# manager does not).
active() {
    is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
    local deadline=$((SECONDS + 5))
    until is_active "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || { xdotool windowactivate "$1" 2>/dev/null || true; break; }
        sleep 0.2
    done
    poll is_active "$1" || fail "a janela $1 não recebeu o teclado"
}

# Keys, as the user presses them, to the window that has the keyboard.
keys() { xdotool key --delay 80 --clearmodifiers "$@"; }
# Text typed into the focused box.
type_text() { xdotool type --delay 60 "$1"; }

# Saves the screen as `name`.png once it stops changing (the window has
# finished painting) and checks that it shows something: a blank screen has
# a single colour.
screenshot() {
    local file="$artifacts/$1.png" previous= current
    settled() {
        import -window root "$file"
        current=$(identify -format '%#' "$file")
        [ "$current" = "$previous" ] && return 0
        previous=$current
        return 1
    }
    poll settled || fail "a tela não parou de mudar para a captura $1"
    local colours
    colours=$(identify -format '%k' "$file")
    [ "$colours" -ge 16 ] || fail "a captura $1.png está em branco ($colours cores)"
}

# Waits for the console program to end; its exit status.
finished() {
    running() { ! kill -0 "$console_pid" 2>/dev/null; }
    poll running || fail "o programa não terminou depois de fechar o console"
    local status=0
    wait "$console_pid" || status=$?
    console_pid=
    return "$status"
}

# A statement on the database, through the program; its rows.
sql() { "$program" sql "$work/erp.db" "$1" | tail -n +2; }

console_name='^Console Integra.* NeoGrid - Mtrix$'
editor_name='^Console Integra.* NeoGrid - Mtrix - Detalhes$'
search_name='^Pesquisa'
folder_name='^Pasta dos arquivos'

"$program" criar-banco "$work/erp.db" --demo >/dev/null || fail "criar-banco --demo"
# The editor's manual run ("Nova Exportação") is switched on in the settings.
printf '\n[telas]\nmostrar_nova_exportacao=1\n' >>"$work/integracao-neogrid.ini"
folder="$work/arquivos-e2e"
mkdir -p "$folder"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll wm_ready || fail "o gerenciador de janelas não iniciou"

# ---- The console, modal, as the ERP opens it.
"$program" console "$work/erp.db" --empresa 1 >"$work/console.log" 2>&1 &
console_pid=$!
console=$(window "$console_name")
active "$console"
screenshot 01-console

# ---- A new integration.
keys alt+n
editor=$(window "$editor_name")
active "$editor"
screenshot 02-editor-novo

# Supplier: F3 in its box opens the picker, the search text finds it.
keys F3
search=$(window "$search_name")
active "$search"
type_text "LIMPEZA"
screenshot 03-pesquisa-fornecedor
# Enter searches and goes on to the list; the one supplier found shows
# selected there, and Enter takes it.
keys Return
screenshot 03b-pesquisa-fornecedor-encontrado
keys Return
gone "$search"
active "$editor"

# Folder: Tab to its box (past the picker's button), F3 opens the chooser.
keys Tab Tab
keys F3
chooser=$(window "$folder_name")
active "$chooser"
keys ctrl+a
type_text "$folder"
screenshot 04-pasta
keys Return
gone "$chooser"
active "$editor"

# File-name tag, then the active flag (its focus shows) and the layout.
keys Tab Tab
type_text "E2E"
keys Tab
screenshot 05-editor-cabecalho
keys Tab Right

# Two products: Alt+P takes the focus into their list, Insert opens the
# picker; an empty search lists them all, Enter in the list takes the first.
keys alt+p
keys Insert
search=$(window "$search_name")
active "$search"
keys BackSpace Return
screenshot 06-pesquisa-produto
keys Return
gone "$search"
active "$editor"
# The second by its description: Shift+Tab twice to the column list, Alt+Down
# opens it, Down and Enter choose "Descrição" there (the picker stays open),
# Enter twice goes on to the text; the search lists two, Down and Enter take
# the second (102009).
keys Insert
search=$(window "$search_name")
active "$search"
keys shift+Tab shift+Tab alt+Down Down Return
sleep 1
[ -n "$(windows "$search_name")" ] || fail "Enter na lista de colunas fechou a pesquisa"
keys Return Return
type_text "desinfetante lavanda"
keys Return
screenshot 06b-pesquisa-produto-por-descricao
keys Down Return
gone "$search"
active "$editor"
screenshot 07-produtos

# A branch: Alt+F shows their list, Insert its picker.
keys alt+f
keys Insert
search=$(window "$search_name")
active "$search"
keys BackSpace Return
screenshot 08-pesquisa-filial
keys Return
gone "$search"
active "$editor"
screenshot 09-filiais

# Stored with Alt+G: back to the console, where it is listed.
keys alt+g
gone "$editor"
active "$console"
screenshot 10-console-com-a-nova

# ---- Changed: the list keeps the new integration selected; Alt+E and Tab
# reach the list, Enter opens the row.
keys alt+e Tab Return
editor=$(window "$editor_name")
active "$editor"
# A relative folder is refused on Grava, with the focus on the folder.
keys Tab Tab ctrl+a
type_text "saida relativa"
keys alt+g
warning=$(window '^Aviso')
active "$warning"
screenshot 11a-pasta-relativa-recusada
keys Return
gone "$warning"
active "$editor"
keys ctrl+a
type_text "$folder"
keys Tab Tab ctrl+a
type_text "E2EB"
screenshot 11-editor-altera

# ---- The manual run: Alt+H shows the history, Alt+E "Nova Exportação"
# (which stores the change first) opens the period dialog.
keys alt+h alt+e
period=$(window "$console_name" "$console")
active "$period"
screenshot 12-periodo
keys alt+g
question=$(window '^Confirma')
active "$question"
screenshot 13-confirmacao
keys alt+s
result=$(window '^Informa')
active "$result"
screenshot 14-resultado
keys Return
gone "$result"
gone "$period"
active "$editor"
screenshot 15-historico

# Nothing left unstored: Alt+S closes the editor without a question, then the console.
keys alt+s
gone "$editor"
active "$console"
keys alt+s
status=0
finished || status=$?
[ "$status" -eq 0 ] || fail "o programa terminou com $status depois de Alt+S no console modal"

# ---- What the keys stored and wrote.
integration=$(sql "select id_integracao_neogrid from korax_ven.integracao_neogrid where codigo_fornecedor = 102")
[ -n "$integration" ] || fail "a integração do fornecedor 102 não foi gravada"
header=$(sql "select codigo_empresa||'|'||layout_integracao||'|'||ativo||'|'||sigla_nome_arquivo||'|'||integracao_neogrid_caminho
              from korax_ven.integracao_neogrid where id_integracao_neogrid = $integration")
[ "$header" = "1|Mv11|1|E2EB|$folder" ] || fail "integração gravada como '$header'"
products=$(sql "select p.codigo_produto from korax_ven.produto_neogrid pn, korax_ven.produto p
                where p.sequencial_produto = pn.sequencial_produto and pn.id_integracao_neogrid = $integration
                order by 1" | tr '\n' ' ')
[ "$products" = "101001 102009 " ] || fail "produtos gravados: '$products', esperados 101001 e 102009"
branches=$(sql "select count(*) from korax_ven.integracao_neogrid_filiais where id_integracao_neogrid = $integration")
[ "$branches" = 1 ] || fail "$branches filiais gravadas, esperada 1"
history=$(sql "select automatico||'|'||nvl(to_char(mensagem_integracao),'ok') from korax_ven.historico_neogrid
               where id_integracao_neogrid = $integration")
[ "$history" = "0|ok" ] || fail "histórico da execução manual: '$history'"
written=$(find "$folder" -maxdepth 1 -type f -name '*E2EB*.TXT' | wc -l)
[ "$written" -eq 5 ] || fail "$written arquivos Mtrix em $folder, esperados 5: $(ls "$folder")"

# ---- Not modal: the program's own event loop until the console is closed.
"$program" console "$work/erp.db" --nao-modal >"$work/console.log" 2>&1 &
console_pid=$!
console=$(window "$console_name")
active "$console"
screenshot 16-console-nao-modal
keys alt+s
status=0
finished || status=$?
[ "$status" -eq 0 ] || fail "o programa terminou com $status depois de Alt+S no console não modal"

ls "$artifacts"
echo "Console de ponta a ponta pelo teclado: integração $integration criada, alterada e gerada (5 arquivos)"
