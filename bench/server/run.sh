#!/bin/sh
# Server benchmark: fixed reply, a read and a durable write on one server
# with TLS, then fresh-client latency with 500 idle keep-alive connections,
# then the time SIGTERM takes to stop the server.
#
#   bench/server/run.sh BUILD_DIR [SECONDS=10]
#
# BUILD_DIR holds cartasfc-server and server_idle_probe (searched below it).
set -eu
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
secs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
probe=$(find "$build" -name server_idle_probe -type f -perm -u+x | head -n1)
[ -n "$server" ] && [ -n "$probe" ] || { echo "build cartasfc-server and server_idle_probe first" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
access=kAlt0
port=$((20000 + $$ % 20000))
# The request log goes to a file, as a deployment would keep it.
CARTAS_ACCESS_VALUE=$access "$server" --port "$port" --self-signed "$work/tls" \
  --database "$work/bench.db" --threads "${THREADS:-4}" --workers 64 --log-level info 2>"$work/server.log" &
pid=$!
for _ in $(seq 50); do
  grep -q listening "$work/server.log" 2>/dev/null && break
  sleep 0.1
done
base="https://127.0.0.1:$port"

run() {  # name, script-or-empty, path
  name=$1; script=$2; path=$3
  if [ -n "$script" ]; then
    out=$(wrk -t4 -c64 -d"${secs}s" --latency -s "$here/$script" "$base$path" -- "$access")
  else
    out=$(wrk -t4 -c64 -d"${secs}s" --latency "$base$path")
  fi
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  bad=$(echo "$out" | awk '/Non-2xx/ {print $5}')
  echo "$name req_s=$rps p99=$p99 non2xx=${bad:-0}"
  eval "rps_$name=$rps"
}

wrk -t4 -c16 -d3s -s "$here/accounts.lua" "$base/" -- "$access" >/dev/null
run fixed "" /healthz
run read squad.lua /
run write chest.lua /
awk -v f="$rps_fixed" -v r="$rps_read" -v w="$rps_write" \
  'BEGIN { printf "read/fixed=%.0f%% write/fixed=%.0f%%\n", 100*r/f, 100*w/f }'

"$probe" "$port" "$work/tls/server-cert.pem" 500 50

start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" || true
end=$(date +%s%N)
echo "sigterm_to_exit_ms=$(( (end - start) / 1000000 ))"
echo "log_lines=$(wc -l < "$work/server.log")"
