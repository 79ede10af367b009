#!/bin/sh
# Server benchmark: fixed reply, a read and a durable write on one server
# with TLS, then fresh-client latency with 500 idle keep-alive connections,
# then the time SIGTERM takes to stop the server.
#
#   bench/server/run.sh BUILD_DIR [SECONDS=5] [ROUNDS=3]
#
# The three loads take turns for ROUNDS rounds of SECONDS each, and the
# medians are reported, so that a passing burst of load from elsewhere on the
# machine does not land on one of them only. THREADS sets the server's
# network threads (default 4).
set -eu
build=${1:?usage: run.sh BUILD_DIR [SECONDS] [ROUNDS]}
secs=${2:-5}
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
probe=$(find "$build" -name server_idle_probe -type f -perm -u+x | head -n1)
if [ -z "$server" ] || [ -z "$probe" ]; then
  echo "build cartasfc-server and server_idle_probe first" >&2
  exit 1
fi

work=$(mktemp -d)
echo "work=$work"
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
access=kAlt0
# The request log goes to a file, as a deployment would keep it. Every load
# comes from 127.0.0.1, so the per-address limits are lifted.
CARTAS_ACCESS_VALUE=$access "$server" --port 0 --self-signed "$work/tls" \
  --database "$work/bench.db" --threads "${THREADS:-4}" --workers 64 --log-level info \
  --max-connections-per-address 2000 --unknown-ids-per-minute 0 --new-accounts-per-hour 0 \
  2>"$work/server.log" &
pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
base="https://127.0.0.1:$port"

run() {  # name, script-or-empty, path: appends "req/s p99_ms" to $work/name
  name=$1; script=$2; path=$3
  if [ -n "$script" ]; then
    out=$(wrk -t4 -c64 -d"${secs}s" --latency -s "$here/$script" "$base$path" -- "$access")
  else
    out=$(wrk -t4 -c64 -d"${secs}s" --latency "$base$path")
  fi
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" { v = $2
    if (v ~ /us$/) v = v / 1000; else if (v ~ /ms$/) v = v + 0; else if (v ~ /s$/) v = v * 1000
    print v }')
  bad=$(echo "$out" | awk '/Non-2xx/ {print $5}')
  echo "  $name req_s=$rps p99_ms=$p99 non2xx=${bad:-0}"
  echo "$rps $p99" >> "$work/$name"
}

median() {  # file, column
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

wrk -t4 -c16 -d3s -s "$here/accounts.lua" "$base/" -- "$access" >/dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  echo "round $i"
  run fixed "" /healthz
  run read squad.lua /
  run write chest.lua /
done
for n in fixed read write; do
  echo "$n median_req_s=$(median "$work/$n" 1) median_p99_ms=$(median "$work/$n" 2)"
done
# Ratios are taken within each round (the three runs sit seconds apart), then
# the median round is reported.
paste "$work/fixed" "$work/read" "$work/write" |
  awk '{ printf "%.0f %.0f\n", 100 * $3 / $1, 100 * $5 / $1 }' > "$work/ratios"
echo "read/fixed median=$(median "$work/ratios" 1)% write/fixed median=$(median "$work/ratios" 2)%"

"$probe" "$port" "$work/tls/server-cert.pem" 500 50

start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" || true
pid=
end=$(date +%s%N)
echo "sigterm_to_exit_ms=$(( (end - start) / 1000000 ))"
echo "log_lines=$(wc -l < "$work/server.log")"
