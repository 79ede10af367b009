#!/bin/sh
# Cost per request as the game grows: one server per size over a database
# seeded with that many accounts (server_seed), all three running at once,
# each endpoint measured on each size in turn so that the machine's passing
# load falls on all sizes alike. Then other players' writes during bursts of
# 100 sign-ups, on each size.
#
#   bench/server/scale.sh BUILD_DIR [SECONDS=5] [SIZES="1000 100000 1000000"]
#
# Seeds are kept under ${XDG_CACHE_HOME:-$HOME/.cache}/cartasfc/ keyed by the
# seeder's source and the schema version, and copied for each run (the run writes
# to its copy). MODES picks some of the loads (default all), ROUNDS=N repeats
# them and reports medians, WORKERS and THREADS set the server's threads.
# BACKEND=postgres runs the servers on PostgreSQL (bench/server/scale-pg.sh),
# the database on DB_CPUS, and adds the database's CPU per request.
# The servers run on SERVER_CPUS (default 0-4) and wrk and the probe on
# LOAD_CPUS (default 5-8), so the load generator never takes a server's core.
# KEEP=1 keeps the work folder (databases, server logs). ACTIVE=N draws the
# loads' accounts from N of them only, spread over the whole file. BURSTS=N
# sets the probe's bursts (default 20: about 2 000 purchases overlap them,
# so that one stall is not the p99). SQUAD_MEMORY=N sets the SQLite
# servers' --squad-memory (0: every squad read reads the file).
set -eu
build=${1:?usage: scale.sh BUILD_DIR [SECONDS] [SIZES]}
secs=${2:-5}
sizes=${3:-"1000 100000 1000000"}
here=$(cd "$(dirname "$0")" && pwd)
find_bin() { find "$build" -name "$1" -type f -perm -u+x | head -n1; }
server=$(find_bin cartasfc-server)
seeder=$(find_bin server_seed)
probe=$(find_bin server_burst_probe)
if [ -z "$server" ] || [ -z "$seeder" ] || [ -z "$probe" ]; then
  echo "build cartasfc-server server_seed server_burst_probe first" >&2
  exit 1
fi
schema=$(sed -n 's/.*kSqliteSchemaVersion = \([0-9]*\).*/\1/p' \
  "$here/../../server/include/cartas/server/sqlite_storage.h")
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartasfc/scale-v$schema-$(md5sum < "$here/seed.cpp" | cut -c1-12)
mkdir -p "$cache"
work=$(mktemp -d)
pids=
access=kAlt0
ticks=$(getconf CLK_TCK)
if [ "${BACKEND:-sqlite}" = postgres ]; then
  . "$here/scale-pg.sh"
else
  # On the disk before the server starts: otherwise its first checkpoint's
  # flush carries the copy's gigabytes and stalls every commit behind it.
  database() { cp "$cache/$1.db" "$work/$1.db" && sync "$work/$1.db" && echo "$work/$1.db"; }
  db_cpu() { echo 0; }
  stop_databases() { :; }
fi
trap 'for p in $pids; do kill "$p" 2>/dev/null; done; wait; stop_databases
  [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"' EXIT
server_cpus=${SERVER_CPUS:-0-4}
load_cpus=${LOAD_CPUS:-5-8}
echo "load_average=$(cut -d' ' -f1-3 /proc/loadavg) servers on $server_cpus, load on $load_cpus"

for n in $sizes; do
  if [ ! -f "$cache/$n.db" ]; then
    "$seeder" "$cache/$n.tmp" "$n" && mv "$cache/$n.tmp" "$cache/$n.db"
  fi
  db=$(database "$n")
  CARTAS_ACCESS_VALUE=$access taskset -c "$server_cpus" "$server" --port 0 --self-signed "$work/tls-$n" \
    --database "$db" --threads "${THREADS:-4}" --workers "${WORKERS:-128}" --log-level info \
    --max-connections-per-address 1000 --unknown-ids-per-minute 0 --new-accounts-per-hour 0 \
    ${SQUAD_MEMORY:+--squad-memory "$SQUAD_MEMORY"} 2>"$work/server-$n.log" &
  pids="$pids $!"
  echo "$!" > "$work/pid-$n"
done
for n in $sizes; do
  port=
  for _ in $(seq 300); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server-$n.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "server for $n did not start" >&2; cat "$work/server-$n.log" >&2; exit 1; }
  echo "$port" > "$work/port-$n"
done

cpu() {  # pid: user+system seconds so far
  awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat"
}

measure() {  # size, mode, wrk threads, connections
  n=$1; mode=$2
  pid=$(cat "$work/pid-$n"); port=$(cat "$work/port-$n")
  before=$(cpu "$pid"); db0=$(db_cpu "$n")
  out=$(taskset -c "$load_cpus" wrk -t"$3" -c"$4" -d"${secs}s" --latency -s "$here/scale.lua" \
    "https://127.0.0.1:$port/" -- "$access" "$mode" "$n" "${ACTIVE:-0}")
  after=$(cpu "$pid"); db1=$(db_cpu "$n")
  echo "$out" | awk -v n="$n" -v m="$mode" -v c0="$before" -v c1="$after" -v d0="$db0" -v d1="$db1" '
    /requests in/ { reqs = $1 }
    /Requests\/sec/ { rps = $2 }
    /Non-2xx/ { bad = $5 }
    $1 == "99%" { v = $2
      if (v ~ /us$/) v = v / 1000; else if (v ~ /ms$/) v = v + 0; else if (v ~ /s$/) v = v * 1000
      p99 = v }
    END { printf "%-9s %8s %9.0f %10.1f %9.2f %6d %10.1f\n", m, n, rps, (c1 - c0) * 1e6 / reqs, p99, bad,
      (d1 - d0) * 1e6 / reqs }'
}

# ROUNDS=N measures every load on every size N times, interleaved, and the
# table below takes each figure's median: on a shared machine one round can
# land on a busy moment.
echo "mode      accounts     req/s  cpu_us/req   p99_ms  non2xx  db_us/req"
for round in $(seq "${ROUNDS:-1}"); do
  for mode in ${MODES:-login squad shirt table home away social chest saveshirt savesquad match signup}; do
    for n in $sizes; do
      case $mode in
        match|savesquad) measure "$n" "$mode" 16 16 ;;  # one connection per thread: a flow
        *) measure "$n" "$mode" 8 64 ;;
      esac
    done
  done
done | tee "$work/rounds"
median() {  # column: the median of that column per load and size, one line each
  sort -k1,1 -k2,2n -k"$1","$1"n "$work/rounds" | awk -v c="$1" '
    { key = $1 " " $2; v[key, ++n[key]] = $c; if (!(key in seen)) { seen[key] = 1; order[++k] = key } }
    END { for (i = 1; i <= k; ++i) { key = order[i]; print key, v[key, int((n[key] + 1) / 2)] } }'
}
if [ "${ROUNDS:-1}" -gt 1 ]; then
  echo
  echo "medians of $ROUNDS rounds:"
  median 3 > "$work/m3"; median 4 > "$work/m4"; median 5 > "$work/m5"; median 6 > "$work/m6"
  median 7 > "$work/m7"
  paste -d' ' "$work/m3" "$work/m4" "$work/m5" "$work/m6" "$work/m7" |
    awk '{ printf "%-9s %8s %9.0f %10.1f %9.2f %6d %10.1f\n", $1, $2, $3, $6, $9, $12, $15 }' |
    tee "$work/table"
else
  cp "$work/rounds" "$work/table"
fi

echo
[ -n "${NO_BURST:-}" ] || echo "chest purchases (8 connections) during bursts of 100 sign-ups:"
[ -n "${NO_BURST:-}" ] || for n in $sizes; do
  echo "  $n accounts: $(taskset -c "$load_cpus" "$probe" "$(cat "$work/port-$n")" "$work/tls-$n/server-cert.pem" \
    "$access" "$n" 8 100 "${BURSTS:-20}")"
done

first=${sizes%% *}
last=${sizes##* }
echo
echo "cpu per request (server and database) at $last accounts against $first:"
awk -v a="$first" -v b="$last" '
  $2 == a { base[$1] = $4 + $7 } $2 == b { top[$1] = $4 + $7; order[++k] = $1 }
  END { for (i = 1; i <= k; ++i) { m = order[i]; printf "  %-9s %.2fx\n", m, top[m] / base[m] } }
' "$work/table"
