#!/bin/sh
# Several game servers on one PostgreSQL: durable writes per second and
# reads per second with 1, 2 and 4 cartasfc-server processes on one
# throwaway PostgreSQL cluster (disk flushes on), and a single server on
# SQLite in the same run for comparison.
#
#   bench/server/multi.sh BUILD_DIR [SECONDS=5] [ROUNDS=3]
#
# Every configuration gets a fresh database with 800 accounts. The load is
# the same for all: 4 wrk processes of 2 threads and 32 keep-alive HTTPS
# connections each, spread round-robin over the servers of the
# configuration. Each round runs every configuration once (writes then
# reads), so a passing burst of load from elsewhere on the machine does not
# land on one configuration only; medians over rounds are reported.
# Each server stands for a machine of its own: with PIN=1 (the default, when
# the machine has at least 15 cores) server i runs on core i-1 only,
# PostgreSQL on cores 4-11 (a database machine larger than each game
# machine, as deployed) and wrk on 12 and up, so that a second server brings
# a core of its own, as a second machine would, instead of competing with
# the first for the same ones. PIN=0 runs everything unpinned.
# Needs wrk, psql and sqlite3. Environment: CONNECTIONS (PostgreSQL connections per server, default 16),
# WORKERS (write threads per server, default 64).
set -eu
build=${1:?usage: multi.sh BUILD_DIR [SECONDS] [ROUNDS]}
secs=${2:-5}
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
[ -n "$server" ] || { echo "build cartasfc-server first" >&2; exit 1; }
conns=${CONNECTIONS:-16}
per=100  # accounts per wrk thread
workers=${WORKERS:-64}
access=kAlt0

pin=${PIN:-1}
[ "$(nproc)" -ge 15 ] || pin=0
on() {  # on CORES: the words that run a command on CORES when pinning
  [ "$pin" = 1 ] && echo "taskset -c $1" || true
}
last=$(($(nproc) - 1))

work=$(mktemp -d)
pids=
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$root/scripts/pg-cluster" stop "$work/pg" >/dev/null 2>&1 || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
$(on 4-11) "$root/scripts/pg-cluster" start "$work/pg" --durable
admin=$(cat "$work/pg/url")
passfile="$work/pg/pgpass"
pgport=$(cat "$work/pg/port")

# start_servers NAME COUNT DATABASE: starts COUNT servers, ports in $work/NAME.ports
start_servers() {
  : > "$work/$1.ports"
  i=0
  while [ "$i" -lt "$2" ]; do
    i=$((i + 1))
    log="$work/$1.$i.log"
    CARTAS_ACCESS_VALUE=$access CARTAS_DATABASE=$3 $(on "$((i - 1))") "$server" --port 0 --self-signed "$work/tls" \
      --workers "$workers" --db-connections "$conns" --max-connections-per-address 1000 \
      --unknown-ids-per-minute 0 --new-accounts-per-hour 0 \
      --log-level info 2>"$log" &
    pids="$pids $!"
    port=
    for _ in $(seq 200); do
      port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" 2>/dev/null)
      [ -n "$port" ] && break
      sleep 0.05
    done
    [ -n "$port" ] || { echo "server did not start:" >&2; cat "$log" >&2; exit 1; }
    echo "$port" >> "$work/$1.ports"
  done
}

# load NAME SCRIPT: 4 wrk processes over the servers of NAME; prints total req/s
load() {
  set -- "$1" "$2" $(cat "$work/$1.ports")
  name=$1; script=$2; shift 2
  n=$#
  k=0
  wpids=
  while [ "$k" -lt 4 ]; do
    idx=$((k % n + 1))
    port=$(eval echo "\${$idx}")
    $(on "12-$last") wrk -t2 -c32 -d"${secs}s" -s "$here/$script" "https://127.0.0.1:$port/" -- "$access" "$k" "$per" \
      > "$work/wrk.$k" 2>&1 &
    wpids="$wpids $!"
    k=$((k + 1))
  done
  for p in $wpids; do wait "$p"; done
  total=0
  for k in 0 1 2 3; do
    bad=$(awk '/Non-2xx/ {print $5}' "$work/wrk.$k")
    [ -z "$bad" ] || echo "  ($name $script: $bad non-2xx replies)" >&2
    r=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.$k")
    total=$(echo "$total $r" | awk '{ printf "%.0f", $1 + $2 }')
  done
  echo "$total"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

configs="sqlite1 pg1 pg2 pg4"
for c in $configs; do
  case $c in
    sqlite1) start_servers "$c" 1 "sqlite:$work/bench.db" ;;
    pg*)
      psql -q "$admin" -c "CREATE DATABASE $c" >/dev/null
      start_servers "$c" "${c#pg}" \
        "postgresql://cartas@127.0.0.1:$pgport/$c?passfile=$passfile" ;;
  esac
  # Accounts for each of the four wrk processes of the load, until all exist.
  # New accounts share one hot spot (the free places of the newest league),
  # so PostgreSQL makes them a few hundred a second.
  for k in 0 1 2 3; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      wrk -t2 -c16 -d2s -s "$here/accounts.lua" "https://127.0.0.1:$(head -n1 "$work/$c.ports")/" \
        -- "$access" "$k" "$per" >/dev/null
      case $c in
        pg*) n=$(psql -qtA "postgresql://cartas@127.0.0.1:$pgport/$c?passfile=$passfile" -c \
               "SELECT count(*) FROM clubs WHERE player_id LIKE '900000${k}%'") ;;
        *) n=$((2 * per)) ;;
      esac
      [ "$n" -ge $((2 * per)) ] && break
    done
    [ "$n" -ge $((2 * per)) ] || { echo "$c: only $n accounts for load $k" >&2; exit 1; }
  done
  # Coins for every purchase of the run: a refused chest writes nothing.
  case $c in
    pg*) psql -q "postgresql://cartas@127.0.0.1:$pgport/$c?passfile=$passfile" -c \
           "UPDATE clubs SET coins = 1000000000 WHERE player_id IS NOT NULL" >/dev/null ;;
    *) sqlite3 "$work/bench.db" "PRAGMA busy_timeout = 10000;
         UPDATE clubs SET coins = 1000000000 WHERE player_id IS NOT NULL;" >/dev/null ;;
  esac
done

i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  echo "round $i"
  for c in $configs; do
    w=$(load "$c" chest.lua)
    r=$(load "$c" squad.lua)
    echo "  $c writes_s=$w reads_s=$r"
    echo "$w" >> "$work/$c.writes"
    echo "$r" >> "$work/$c.reads"
  done
done

pg1w=$(median "$work/pg1.writes")
echo "| servers | database | durable writes/s | reads/s | writes vs. 1 on PostgreSQL |"
echo "|---|---|---|---|---|"
for c in $configs; do
  w=$(median "$work/$c.writes"); r=$(median "$work/$c.reads")
  case $c in
    sqlite1) echo "| 1 | SQLite | $w | $r | |" ;;
    pg*) echo "| ${c#pg} | PostgreSQL | $w | $r | $(echo "$w $pg1w" | awk '{ printf "%.2f×", $1 / $2 }') |" ;;
  esac
done
