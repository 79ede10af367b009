#!/usr/bin/env bash
# An operator's view of a short road: start the standalone server with its
# admin listener, let the bot play one whole match through it, then scrape
# /metrics. Every request counter must have moved by exactly the requests the
# server logged for that endpoint, the road must show one account, one match
# and one result, and the exposition must pass promtool's format check.
#
#   metrics_after_bot_road.sh SERVER_BINARY BOT_BINARY
set -euo pipefail
server_bin=$1
bot_bin=$2

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then kill "$server_pid"; wait "$server_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- server log" >&2; cat "$work/log" >&2 || true; exit 1; }

printf 'kAlt0\n' >"$work/access"
"$server_bin" --port 0 --admin-port 0 --self-signed "$work/tls" --database "$work/db" \
  --access-file "$work/access" 2>"$work/log" &
server_pid=$!

port="" admin=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.* listening on 127\.0\.0\.1:\([0-9]*\) (https).*/\1/p' "$work/log" | head -1)
  admin=$(sed -n 's/.*admin listening on 127\.0\.0\.1:\([0-9]*\) (http).*/\1/p' "$work/log" | head -1)
  [ -n "$port" ] && [ -n "$admin" ] && break
  sleep 0.05
done
[ -n "$port" ] && [ -n "$admin" ] || fail "server did not report its ports"

# The players' port has no operator pages.
code=$(curl -sk -o /dev/null -w '%{http_code}' "https://127.0.0.1:$port/metrics")
[ "$code" = 404 ] || fail "/metrics on the game port answered $code"
[ "$(curl -s "http://127.0.0.1:$admin/readyz")" = ready ] || fail "/readyz not ready"

"$bot_bin" --host "127.0.0.1:$port" --access kAlt0 --pin "$work/tls/server-cert.pem" \
  --matches 1 --patience 60 >"$work/bot" || fail "bot failed: $(cat "$work/bot")"
grep -q '^match 1: ' "$work/bot" || fail "bot played no match"

# The log is written by its own thread; give it a moment to catch up.
sleep 0.3
curl -s "http://127.0.0.1:$admin/metrics" >"$work/metrics"
promtool check metrics <"$work/metrics" || fail "promtool rejects the exposition"

value() {  # value NAME_AND_LABELS -> the sample's value, 0 when absent
  awk -v key="$1" '$1 == key { v = $2 } END { print (v == "" ? 0 : v) }' "$work/metrics"
}
same() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 == b + 0) }'; }

endpoints=$(sed -n 's/.*request endpoint=\([A-Za-z0-9]*\) status=200 .*/\1/p' "$work/log" | sort -u)
[ -n "$endpoints" ] || fail "no request in the log"
for e in $endpoints; do
  logged=$(grep -c "request endpoint=$e status=200 " "$work/log")
  counted=$(value "cartasfc_http_requests_total{code=\"200\",endpoint=\"$e\"}")
  same "$logged" "$counted" || fail "$e: $logged requests logged, $counted counted"
  histo=$(value "cartasfc_http_request_duration_seconds_count{endpoint=\"$e\"}")
  same "$logged" "$histo" || fail "$e: $logged requests logged, $histo timed"
done
# Every counted series was logged: nothing counted twice or under a wrong name.
total_logged=$(grep -c 'request endpoint=' "$work/log")
total_counted=$(awk '/^cartasfc_http_requests_total\{/ { s += $2 } END { print s + 0 }' "$work/metrics")
same "$total_logged" "$total_counted" || fail "$total_logged requests logged, $total_counted counted"

for pair in "crearIdentidad:1" "crearPartido:1" "descargarPartido2:1" "finalizarPartido:1"; do
  e=${pair%%:*}
  grep -q "request endpoint=$e status=200 " "$work/log" || fail "the road made no $e request"
done
same "$(value cartasfc_accounts_created_total)" 1 || fail "accounts created: $(value cartasfc_accounts_created_total)"
same "$(value cartasfc_matches_created_total)" 1 || fail "matches created: $(value cartasfc_matches_created_total)"
same "$(value cartasfc_match_results_total)" 1 || fail "results: $(value cartasfc_match_results_total)"
# Each durable write went through a committed batch.
writes=$(value cartasfc_storage_write_batch_writes_sum)
awk -v w="$writes" 'BEGIN { exit !(w >= 3) }' || fail "write batches hold $writes writes"
same "$(value cartasfc_ready)" 1 || fail "cartasfc_ready is not 1"

kill -TERM "$server_pid"
wait "$server_pid" || fail "server exited with $?"
server_pid=""
echo "ok: $(echo $endpoints | wc -w) endpoints, $total_logged requests"
