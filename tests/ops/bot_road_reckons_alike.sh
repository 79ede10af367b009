#!/usr/bin/env bash
# Honest players cost the server no correction: ten bots play ten whole
# matches each through the standalone server, all at once. The server must
# log no "reckoned" warning and count no mismatch, and every club must end
# with the level, experience and coins its game holds.
#
#   bot_road_reckons_alike.sh SERVER_BINARY BOT_BINARY [BOTS] [MATCHES]
set -euo pipefail
server_bin=$1
bot_bin=$2
bots=${3:-10}
matches=${4:-10}

work=$(mktemp -d)
server_pid=""
bot_pids=()
cleanup() {
  for p in "${bot_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid"; wait "$server_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- server log (last lines)" >&2; tail -40 "$work/log" >&2 || true; exit 1; }

printf 'kAlt0\n' >"$work/access"
"$server_bin" --port 0 --admin-port 0 --self-signed "$work/tls" --database "$work/db" \
  --access-file "$work/access" --new-accounts-per-hour 0 --unknown-ids-per-minute 0 2>"$work/log" &
server_pid=$!

port="" admin=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.* listening on 127\.0\.0\.1:\([0-9]*\) (https).*/\1/p' "$work/log" | head -1)
  admin=$(sed -n 's/.*admin listening on 127\.0\.0\.1:\([0-9]*\) (http).*/\1/p' "$work/log" | head -1)
  [ -n "$port" ] && [ -n "$admin" ] && break
  sleep 0.05
done
[ -n "$port" ] && [ -n "$admin" ] || fail "server did not report its ports"

# Each bot gets its own id: games started in the same instant can draw the
# same new id, and two games on one account would drift apart by design.
for b in $(seq 1 "$bots"); do
  "$bot_bin" --host "127.0.0.1:$port" --access kAlt0 --pin "$work/tls/server-cert.pem" \
    --matches "$matches" --patience 120 --id "$((700000000 + b))" >"$work/bot$b" 2>&1 &
  bot_pids+=($!)
done
for i in "${!bot_pids[@]}"; do
  wait "${bot_pids[$i]}" || fail "bot $((i + 1)) failed: $(cat "$work/bot$((i + 1))")"
done
bot_pids=()

sleep 0.3  # the log is written by its own thread
played=0
for b in $(seq 1 "$bots"); do
  id=$(sed -n 's/^player \([0-9]*\) on .*/\1/p' "$work/bot$b")
  [ -n "$id" ] || fail "bot $b named no player"
  last=$(grep '^match ' "$work/bot$b" | tail -1)
  played=$((played + $(grep -c '^match ' "$work/bot$b")))
  # match N: G-G coins C level L exp E
  read -r coins level exp <<<"$(echo "$last" | sed -n 's/.* coins \([0-9]*\) level \([0-9]*\) exp \([0-9]*\)$/\1 \2 \3/p')"
  [ -n "$exp" ] || fail "bot $b: unreadable line '$last'"
  reply=$(curl -sk "https://127.0.0.1:$port/resources/prueba/kalto/crearIdentidad.php?valid=kAlt0&idJugador=$id")
  IFS='|' read -r _ _ _ s_level s_exp s_coins _ <<<"$reply"
  [ "$s_level/$s_exp/$s_coins" = "$level/$exp/$coins" ] ||
    fail "bot $b: the game holds level/exp/coins $level/$exp/$coins, the server $s_level/$s_exp/$s_coins"
done
[ "$played" = $((bots * matches)) ] || fail "$played matches played of $((bots * matches))"

warnings=$(grep -c 'reckoned' "$work/log" || true)
[ "$warnings" = 0 ] || fail "$warnings reckoning warnings: $(grep -m3 reckoned "$work/log")"
mismatches=$(curl -s "http://127.0.0.1:$admin/metrics" |
  awk '/^cartasfc_economy_mismatches_total/ { s += $2 } END { print s + 0 }')
[ "$mismatches" = 0 ] || fail "$mismatches mismatches counted"
results=$(curl -s "http://127.0.0.1:$admin/metrics" | awk '$1 == "cartasfc_match_results_total" { print $2 + 0 }')
[ "$results" = "$played" ] || fail "$results results counted for $played matches"

kill -TERM "$server_pid"
wait "$server_pid" || fail "server exited with $?"
server_pid=""
echo "ok: $played matches by $bots players, no value reckoned otherwise"
