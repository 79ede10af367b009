#!/usr/bin/env bash
# What metrics cost on the request path: the fixed reply (/healthz) served
# by two servers that differ only in the admin listener (and with it the
# metrics kept on every request), loaded in turn with bounded wrk runs.
#
#   bench/server/metrics_cost.sh BUILD_DIR [SECONDS=5] [ROUNDS=5]
#
# Each round loads both servers one after the other (the order alternates
# from round to round). Two figures per run: requests per second, and the
# server's CPU time per request (user + system, from /proc), which a busy
# shared machine disturbs far less than the rate. Ratios are taken within
# each round and the median round is reported. Both servers log every
# request to a file, as a deployment would.
set -eu
build=${1:?usage: metrics_cost.sh BUILD_DIR [SECONDS] [ROUNDS]}
secs=${2:-5}
rounds=${3:-5}
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
[ -n "$server" ] || { echo "build cartasfc-server first" >&2; exit 1; }

work=$(mktemp -d)
pids=
trap 'for p in $pids; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

start() {  # name, extra flags...: starts a server, sets $port and $pid
  name=$1; shift
  CARTAS_ACCESS_VALUE=kAlt0 "$server" --port 0 --self-signed "$work/tls" \
    --database "$work/$name.db" --threads "${THREADS:-4}" --max-connections-per-address 2000 \
    "$@" 2>"$work/$name.log" &
  pid=$!
  pids="$pids $pid"
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.* listening on 127\.0\.0\.1:\([0-9]*\) (https).*/\1/p' "$work/$name.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "$name did not start:" >&2; cat "$work/$name.log" >&2; exit 1; }
}

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # user + system, in ticks

start plain
plain_port=$port plain_pid=$pid
start metrics --admin-port 0
metrics_port=$port metrics_pid=$pid
admin=$(sed -n 's/.*admin listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/metrics.log")

load() {  # name, port, pid: appends "req/s cpu_us_per_request" to $work/name
  before=$(cpu "$3")
  out=$(wrk -t4 -c64 -d"${secs}s" "https://127.0.0.1:$2/healthz")
  after=$(cpu "$3")
  rps=$(echo "$out" | awk '/Requests\/sec/ { print $2 }')
  n=$(echo "$out" | awk '/requests in/ { print $1 }')
  us=$(awk -v a="$before" -v b="$after" -v t="$ticks" -v n="$n" 'BEGIN { printf "%.2f", (b - a) / t * 1e6 / n }')
  echo "  $1 req_s=$rps cpu_us_per_req=$us"
  echo "$rps $us" >> "$work/$1"
}

i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  echo "round $i (load average $(cut -d' ' -f1 /proc/loadavg))"
  if [ $((i % 2)) -eq 1 ]; then
    load plain "$plain_port" "$plain_pid"; load metrics "$metrics_port" "$metrics_pid"
  else
    load metrics "$metrics_port" "$metrics_pid"; load plain "$plain_port" "$plain_pid"
  fi
done
median() { sort -g -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }
paste "$work/plain" "$work/metrics" |
  awk '{ printf "%.1f %.1f\n", 100 * $3 / $1, 100 * $4 / $2 }' > "$work/ratio"
echo "without metrics: median req_s=$(median "$work/plain" 1) cpu_us_per_req=$(median "$work/plain" 2)"
echo "with metrics:    median req_s=$(median "$work/metrics" 1) cpu_us_per_req=$(median "$work/metrics" 2)"
echo "with/without, median of rounds: rate $(median "$work/ratio" 1)%, cpu per request $(median "$work/ratio" 2)%"
echo "rounds (rate% cpu%): $(tr '\n' ';' < "$work/ratio")"
curl -s "http://127.0.0.1:$admin/metrics" | grep '^cartasfc_http_requests_total{code="200",endpoint="healthz"}'
