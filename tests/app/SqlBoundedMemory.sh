#!/usr/bin/env bash
# integracao-neogrid sql keeps its memory bounded whatever its standard input
# holds: 50 MB of ";" run (and a statement after them), 50 MB of ",1" and a
# select of five million columns are refused with the statement's error, never
# with std::bad_alloc. The program runs under a memory limit: prlimit --as, or,
# for a build with AddressSanitizer (which reserves terabytes of address space
# for itself), the sanitizer's own limit on resident memory.
#
# Uso: SqlBoundedMemory.sh PROGRAMA SANITIZADO(0|1)
set -euo pipefail

program=$1
sanitized=$2
# Resident memory under the sanitizer (its own start-up takes about 140 MB);
# address space otherwise, which counts every library mapped. Before the
# script streamed, 50 MB of ";" took over 7 GB.
limit_mb=400
address_space_mb=1024

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FALHA: $*" >&2
    failures=$((failures + 1))
}

INTEGRACAO_NEOGRID_SENHA_PAPEL=papel INTEGRACAO_NEOGRID_SENHA_ADMIN=admin \
    "$program" criar-banco "$work/erp.db" >/dev/null

# Runs `sql` on the database under the memory limit, standard input from the
# command given; leaves the exit status in $status and the output in files.
run_sql() {
    local -a limited
    if [ "$sanitized" = 1 ]; then
        limited=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=$limit_mb:quarantine_size_mb=16"
                 "$program")
    else
        limited=(prlimit --as=$((address_space_mb * 1024 * 1024)) "$program")
    fi
    set +e
    "$@" | "${limited[@]}" sql "$work/erp.db" >"$work/out" 2>"$work/err"
    status=${PIPESTATUS[1]}
    set -e
    if grep -q 'bad_alloc\|rss limit' "$work/err"; then fail "memória esgotada: $(head -c 500 "$work/err")"; fi
}

semicolons() { head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' ';'; }
ones() { yes ',1' | tr -d '\n' | head -c $((50 * 1024 * 1024)); }
columns() { printf 'select 1'; yes ',1' | tr -d '\n' | head -c $((10 * 1000 * 1000)); printf ' from dual;\n'; }

# 50 MB of empty statements, then one that selects
run_sql bash -c "$(declare -f semicolons); semicolons; echo; echo 'select 1 um from dual;'"
[ "$status" = 0 ] || fail "50 MB de ';' terminou com $status: $(head -c 500 "$work/err")"
[ "$(cat "$work/out")" = "$(printf 'UM\n1')" ] || fail "50 MB de ';': saída $(head -c 200 "$work/out")"

# 50 MB of ",1": one statement, refused as it passes the limit
run_sql bash -c "$(declare -f ones); ones"
[ "$status" = 1 ] || fail "50 MB de ',1' terminou com $status"
grep -q 'ORA-24373: invalid length specified for statement: o comando da linha 1 passa de 1000000 bytes' "$work/err" ||
    fail "50 MB de ',1': $(head -c 500 "$work/err")"

# a select of five million columns
run_sql bash -c "$(declare -f columns); columns"
[ "$status" = 1 ] || fail "select de cinco milhões de colunas terminou com $status"
grep -q 'ORA-24373' "$work/err" || fail "select de cinco milhões de colunas: $(head -c 500 "$work/err")"

# a select of 1,001 columns, short enough to reach the parser
run_sql bash -c "printf 'select 1'; for i in \$(seq 1000); do printf ',1'; done; printf ' from dual;\n'"
[ "$status" = 1 ] || fail "select de 1001 colunas terminou com $status"
grep -q 'ORA-01792: maximum number of columns in a table or view is 1000' "$work/err" ||
    fail "select de 1001 colunas: $(head -c 500 "$work/err")"

[ "$failures" = 0 ] || exit 1
echo "sql com memória limitada: ok"
