#!/usr/bin/env bash
# The shipped systemd unit: systemd-analyze finds nothing to say about it,
# and its own command line, with a stand-in for the credentials and the
# state directory systemd would provide, starts a server that reports ready
# on the admin listener and stops cleanly on SIGTERM.
#
#   service_unit.sh UNIT_FILE SERVER_BINARY
# Exits 77 (skipped) where systemd-analyze is not installed.
set -euo pipefail
unit=$1
server_bin=$(realpath "$2")
command -v systemd-analyze >/dev/null || { echo "no systemd-analyze: skipped"; exit 77; }

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/log" >&2 2>/dev/null || true; exit 1; }

# verify insists that the program exists; point it at the one just built.
mkdir "$work/unit"
sed "s#/usr/local/bin/cartasfc-server#$server_bin#" "$unit" >"$work/unit/cartasfc-server.service"
out=$(systemd-analyze verify "$work/unit/cartasfc-server.service" 2>&1) || fail "verify: $out"
[ -z "$out" ] || fail "systemd-analyze verify reports: $out"

# The command line as systemd would run it: %d is the credentials
# directory, %S the root of state directories. The ports become free ones.
mkdir -p "$work/creds" "$work/state/cartasfc"
printf 'kAlt0\n' >"$work/creds/access"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=localhost \
  -keyout "$work/creds/tls-key" -out "$work/creds/tls-cert" 2>/dev/null
cmdline=$(awk '/^ExecStart=/ { on = 1; sub(/^ExecStart=/, "") }
               on { line = $0; more = sub(/\\$/, "", line); printf "%s ", line; if (!more) exit }' "$unit")
cmdline=${cmdline//%d/$work/creds}
cmdline=${cmdline//%S/$work/state}
cmdline=${cmdline/--port 443/--port 0}
cmdline=$(echo "$cmdline" | sed -E 's/--admin-port [0-9]+/--admin-port 0/; s/--drain-seconds [0-9]+/--drain-seconds 1/')
read -r -a argv <<<"$cmdline"
[ "${argv[0]}" = /usr/local/bin/cartasfc-server ] || fail "ExecStart runs ${argv[0]}"
"$server_bin" "${argv[@]:1}" 2>"$work/log" &
pid=$!
admin=""
for _ in $(seq 1 200); do
  admin=$(grep -o '"admin listening on 127\.0\.0\.1:[0-9]*' "$work/log" | grep -o '[0-9]*$' | head -1 || true)
  [ -n "$admin" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the unit's command line did not start a server"
  sleep 0.05
done
[ -n "$admin" ] || fail "no admin listener reported"
[ "$(curl -s "http://127.0.0.1:$admin/readyz")" = ready ] || fail "/readyz is not ready"
[ -f "$work/state/cartasfc/cartasfc.db" ] || fail "no database in the state directory"
kill -TERM "$pid"
wait "$pid" || fail "the server exited with $?"
pid=""
echo ok
