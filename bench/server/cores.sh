#!/usr/bin/env bash
# The HTTPS front against nginx, and across network threads.
#
#   bench/server/cores.sh BUILD_DIR [SECONDS=5] [ROUNDS=5] [THREADS="1 2 4 8"]
#
# For each thread count T: one game server with --threads T and one nginx
# with worker_processes T, both on 127.0.0.1 with the same ECDSA P-256
# certificate (the server's --self-signed one), TLS 1.3 only on nginx's side
# (wrk then speaks 1.3 to both), keep-alive without a request limit, and each
# writing a request log to a file (nginx buffered, as the server's queue is).
# nginx serves a fixed reply ("ok\n", the same headers as /healthz). Loads,
# taking turns for ROUNDS rounds: nginx's fixed reply, the server's /healthz,
# and the squad read (organizarMazo2.php over 2000 accounts at random, from
# the server's squad memory), in the opposite order every other round. The
# server keeps its metrics (--admin-port), as a deployment would. Each load is
# a bounded wrk run with WRK_THREADS
# (default 8) threads and 64 connections. CPU per request is the process's
# (nginx: master and workers) user+system time over the run divided by its
# requests. The ratios are taken within a round; medians of rounds are
# printed. Runs ./scripts/install-bench-deps first (nginx, wrk).
#
# PIN=1 keeps the servers on the first T cores and wrk on the others (taskset),
# so that the load generator does not take the servers' cores. CPUS=0-8 (any
# taskset list) limits both to those cores, the rest of the machine being
# left to other work; without it every core is used.
#
# BASELINE=/path/to/an/older/cartasfc-server adds that server's /healthz and
# squad read to every round, for a before/after in the same run.
set -euo pipefail
build=${1:?usage: cores.sh BUILD_DIR [SECONDS] [ROUNDS] [THREADS]}
secs=${2:-5}
rounds=${3:-5}
threads_list=${4:-1 2 4 8}
wrk_threads=${WRK_THREADS:-8}
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/install-bench-deps"
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
[ -n "$server" ] || { echo "build cartasfc-server first" >&2; exit 1; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)
access=kAlt0
echo "work=$work load_average=$(cut -d' ' -f1-3 /proc/loadavg) cores=$(nproc) cpus=${CPUS:-all}"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# user + system ticks of a process and its children (nginx's workers).
cpu() {
  local total=0 p
  for p in "$1" $(pgrep -P "$1" || true); do
    [ -r "/proc/$p/stat" ] && total=$((total + $(awk '{ print $14 + $15 }' "/proc/$p/stat")))
  done
  echo "$total"
}

# taskset prefixes for the servers and for wrk, set per thread count.
server_cpus=()
wrk_cpus=()
cores=()
for part in $(echo "${CPUS:-0-$(($(nproc) - 1))}" | tr ',' ' '); do
  if [[ $part == *-* ]]; then cores+=($(seq "${part%-*}" "${part#*-}")); else cores+=("$part"); fi
done
join() { local IFS=,; echo "$*"; }
pin() {  # threads
  if [ -n "${PIN:-}" ] && [ "$1" -lt "${#cores[@]}" ]; then
    server_cpus=(taskset -c "$(join "${cores[@]:0:$1}")")
    wrk_cpus=(taskset -c "$(join "${cores[@]:$1}")")
  elif [ -n "${CPUS:-}" ]; then
    server_cpus=(taskset -c "$(join "${cores[@]}")")
    wrk_cpus=(taskset -c "$(join "${cores[@]}")")
  fi
}

start_server() {  # binary, name, threads: sets server_pid, server_port
  CARTAS_ACCESS_VALUE=$access "${server_cpus[@]}" "$1" --port 0 --self-signed "$work/tls" \
    --database "$work/$2-$3.db" --threads "$3" --workers 64 --log-level info --admin-port 0 \
    --max-connections-per-address 2000 --unknown-ids-per-minute 0 --new-accounts-per-hour 0 \
    2>"$work/$2-$3.log" &
  server_pid=$!
  pids+=("$server_pid")
  server_port=
  for _ in $(seq 100); do
    server_port=$(sed -n 's/.* listening on 127\.0\.0\.1:\([0-9]*\) (https).*/\1/p' "$work/$2-$3.log")
    [ -n "$server_port" ] && break
    sleep 0.1
  done
  [ -n "$server_port" ] || { echo "$2 did not start:" >&2; cat "$work/$2-$3.log" >&2; exit 1; }
  # Makes the 2000 accounts (a busy machine may need more than one go), and
  # fills the squad memory; done once a whole read run finds every squad.
  local url="https://127.0.0.1:$server_port" tries=0
  while :; do
    "${wrk_cpus[@]}" wrk -t4 -c16 -d3s -s "$here/accounts.lua" "$url/" -- "$access" >/dev/null
    tries=$((tries + 1))
    "${wrk_cpus[@]}" wrk -t4 -c16 -d1s -s "$here/squads.lua" "$url/" -- "$access" | grep -q "Non-2xx" || break
    [ "$tries" -lt 10 ] || { echo "$2: accounts still missing after $tries tries" >&2; exit 1; }
  done
}

start_nginx() {  # threads: sets nginx_pid, nginx_port
  nginx_port=$(free_port)
  local d="$work/ngx-$1"
  mkdir -p "$d"
  cat > "$d/nginx.conf" <<CONF
worker_processes $1;
daemon off;
pid $d/nginx.pid;
error_log $d/error.log warn;
$( [ "$(id -u)" -eq 0 ] && echo "user nobody nogroup;" )
events { worker_connections 4096; }
http {
  access_log $d/access.log combined buffer=64k flush=1s;
  client_body_temp_path $d/body; proxy_temp_path $d/proxy; fastcgi_temp_path $d/fastcgi;
  uwsgi_temp_path $d/uwsgi; scgi_temp_path $d/scgi;
  keepalive_requests 100000000;
  keepalive_timeout 30s;
  server {
    listen 127.0.0.1:$nginx_port ssl;
    ssl_certificate $work/tls/server-cert.pem;
    ssl_certificate_key $work/tls/server-key.pem;
    ssl_protocols TLSv1.3;
    location / {
      default_type "text/plain; charset=utf-8";
      add_header Cache-Control no-store;
      return 200 "ok\n";
    }
  }
}
CONF
  "${server_cpus[@]}" "$nginx" -c "$d/nginx.conf" -e "$d/error.log" &
  nginx_pid=$!
  pids+=("$nginx_pid")
  for _ in $(seq 100); do
    curl -skf "https://127.0.0.1:$nginx_port/healthz" >/dev/null 2>&1 && return
    sleep 0.1
  done
  echo "nginx did not start:" >&2; cat "$d/error.log" >&2; exit 1
}

load() {  # file, pid, url, [script]: appends "req/s cpu_us_per_request p99_ms"
  local file=$1 pid=$2 url=$3 script=${4:-} before after out rps n us p99 bad
  before=$(cpu "$pid")
  if [ -n "$script" ]; then
    out=$("${wrk_cpus[@]}" wrk -t"$wrk_threads" -c64 -d"${secs}s" --latency -s "$here/$script" "$url" -- "$access")
  else
    out=$("${wrk_cpus[@]}" wrk -t"$wrk_threads" -c64 -d"${secs}s" --latency "$url")
  fi
  after=$(cpu "$pid")
  rps=$(echo "$out" | awk '/Requests\/sec/ { print $2 }')
  n=$(echo "$out" | awk '/requests in/ { print $1 }')
  bad=$(echo "$out" | awk '/Non-2xx/ { print $5 }')
  p99=$(echo "$out" | awk '$1 == "99%" { v = $2
    if (v ~ /us$/) v = v / 1000; else if (v ~ /ms$/) v = v + 0; else if (v ~ /s$/) v = v * 1000
    print v }')
  us=$(awk -v a="$before" -v b="$after" -v t="$ticks" -v n="$n" 'BEGIN { printf "%.1f", (b - a) / t * 1e6 / n }')
  echo "    $file req_s=$rps cpu_us_per_req=$us p99_ms=$p99 non2xx=${bad:-0}"
  echo "$rps $us $p99" >> "$work/$file"
}

median() { sort -g -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

for t in $threads_list; do
  echo "threads=$t"
  pin "$t"
  start_server "$server" server "$t"
  base="https://127.0.0.1:$server_port" main_pid=$server_pid
  old_pid=
  if [ -n "${BASELINE:-}" ]; then
    start_server "$BASELINE" baseline "$t"
    old="https://127.0.0.1:$server_port" old_pid=$server_pid
  fi
  server_pid=$main_pid
  start_nginx "$t"
  for i in $(seq "$rounds"); do
    echo "  round $i (load average $(cut -d' ' -f1 /proc/loadavg))"
    if [ $((i % 2)) -eq 1 ]; then
      load "nginx-$t" "$nginx_pid" "https://127.0.0.1:$nginx_port/healthz"
      load "healthz-$t" "$server_pid" "$base/healthz"
      load "squad-$t" "$server_pid" "$base/" squads.lua
    else
      load "squad-$t" "$server_pid" "$base/" squads.lua
      load "healthz-$t" "$server_pid" "$base/healthz"
      load "nginx-$t" "$nginx_pid" "https://127.0.0.1:$nginx_port/healthz"
    fi
    if [ -n "$old_pid" ]; then
      load "old-healthz-$t" "$old_pid" "$old/healthz"
      load "old-squad-$t" "$old_pid" "$old/" squads.lua
    fi
  done
  kill "$server_pid" "$nginx_pid" $old_pid
  wait "$server_pid" "$nginx_pid" $old_pid 2>/dev/null || true
  paste "$work/nginx-$t" "$work/healthz-$t" "$work/squad-$t" |
    awk '{ printf "%.3f %.3f\n", $4 / $1, $7 / $1 }' > "$work/ratio-$t"
done

echo
echo "threads | nginx fixed req/s (cpu us) | healthz req/s (cpu us) | squad req/s (cpu us) | healthz/nginx | squad/nginx"
for t in $threads_list; do
  echo "$t | $(median "$work/nginx-$t" 1) ($(median "$work/nginx-$t" 2)) | $(median "$work/healthz-$t" 1) ($(median "$work/healthz-$t" 2)) | $(median "$work/squad-$t" 1) ($(median "$work/squad-$t" 2)) | $(median "$work/ratio-$t" 1) | $(median "$work/ratio-$t" 2)"
done
first=$(echo "$threads_list" | awk '{ print $1 }')
last=$(echo "$threads_list" | awk '{ print $NF }')
if [ -n "${BASELINE:-}" ]; then
  echo "baseline | healthz req/s (cpu us) | squad req/s (cpu us)"
  for t in $threads_list; do
    echo "$t | $(median "$work/old-healthz-$t" 1) ($(median "$work/old-healthz-$t" 2)) | $(median "$work/old-squad-$t" 1) ($(median "$work/old-squad-$t" 2))"
  done
fi
names="nginx healthz squad"
[ -n "${BASELINE:-}" ] && names="$names old-healthz old-squad"
for n in $names; do
  awk -v a="$(median "$work/$n-$first" 1)" -v b="$(median "$work/$n-$last" 1)" -v n="$n" -v f="$first" -v l="$last" \
    'BEGIN { printf "%s: %s -> %s threads %.2fx\n", n, f, l, b / a }'
done
