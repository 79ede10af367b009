#!/bin/bash
# Bounded attacks on one server on loopback, each printing its figures:
#
#   bench/server/attack.sh BUILD_DIR [SERVER_BINARY]
#
# 1. descriptors: open-file limit 1024, 1,100 idle connections spread over
#    20 addresses; the server's CPU and log growth over 3 s, and 20 fresh
#    clients from another address (connect, TLS handshake, one request).
# 2. log: standard error is a pipe nobody reads, 30 s of requests; the
#    server's memory every 10 s, then how long SIGTERM takes (10 s at most).
# 3. one address: 2,000 TLS connections from one address, held, then closed;
#    a fresh client from another address, and the server's memory before,
#    during and 5 s after.
# 3b. the same spread over 40 addresses, then the memory 5 s after they left.
# 4. one address makes accounts for 5 s, then guesses random ids for 5 s;
#    how many requests got each status.
#
# BUILD_DIR holds server_attack (and cartasfc-server, unless SERVER_BINARY
# names another build of it, e.g. an older one to compare). Needs wrk and
# prlimit. Everything stops by itself.
set -u
build=${1:?usage: attack.sh BUILD_DIR [SERVER_BINARY]}
here=$(cd "$(dirname "$0")" && pwd)
attack=$(find "$build" -name server_attack -type f -perm -u+x | head -n1)
server=${2:-$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)}
[ -x "$attack" ] && [ -x "$server" ] || { echo "build server_attack and cartasfc-server first" >&2; exit 1; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export CARTAS_ACCESS_VALUE=kAlt0
files=20000  # open-file limit; the first attack lowers it

start_server() {  # log-target (a file, or a pipe the caller reads the port from)
  local log=$1
  rm -f "$work/g.db"*
  prlimit --nofile=$files:$files "$server" --port 0 --self-signed "$work/tls" \
    --database "$work/g.db" --log-level info 2>"$log" &
  pid=$!
  port=
  [ -p "$log" ] && return
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" 2>/dev/null | head -n1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "server did not start" >&2; exit 1; }
}
stop_server() {
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
cert() { echo "$work/tls/server-cert.pem"; }

echo "== 1. descriptors at the limit (open-file limit 1024, 1,100 idle connections)"
files=1024
start_server "$work/log1"
for i in $(seq 1 20); do "$attack" crowd "$port" "$(cert)" 55 "127.0.1.$i" 8 >/dev/null & done
sleep 2
t0=$(cpu_ticks); l0=$(stat -c %s "$work/log1")
sleep 3
t1=$(cpu_ticks); l1=$(stat -c %s "$work/log1")
echo "server_cpu_percent=$(( (t1 - t0) * 100 / 3 / $(getconf CLK_TCK) )) log_bytes_per_s=$(( (l1 - l0) / 3 ))"
"$attack" probe "$port" "$(cert)" 20 127.0.0.1
wait_crowds() { for j in $(jobs -p); do [ "$j" != "$pid" ] && wait "$j"; done; }
wait_crowds
stop_server
files=20000

echo "== 2. standard error nobody reads (30 s of requests)"
mkfifo "$work/stall"
exec 7<>"$work/stall"  # held open, never read
start_server "$work/stall"
# the port comes from the pipe: read just the start-up line, then stop reading
port=$(timeout 5 grep -m1 -o 'listening on 127.0.0.1:[0-9]*' <&7 | sed 's/.*://')
wrk -t2 -c32 -d30s "https://127.0.0.1:$port/healthz" >/dev/null 2>&1 &
load=$!
for s in 0 10 20 30; do echo "t=${s}s server_rss_mb=$(rss_mb)"; [ "$s" -lt 30 ] && sleep 10; done
wait "$load"
t0=$(date +%s%N)
kill -TERM "$pid"
stopped=no
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || { stopped=yes; break; }; sleep 0.1; done
echo "sigterm_stopped=$stopped after_ms=$(( ($(date +%s%N) - t0) / 1000000 ))"
kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=
exec 7>&-

echo "== 3. one address takes connections (2,000 TLS connections from 127.0.0.2)"
start_server "$work/log3"
echo "before server_rss_mb=$(rss_mb)"
"$attack" crowd-tls "$port" "$(cert)" 2000 127.0.0.2 6 &
crowd=$!
sleep 4
echo "during server_rss_mb=$(rss_mb)"
"$attack" probe "$port" "$(cert)" 20 127.0.0.3
wait "$crowd"
sleep 5
echo "5s_after server_rss_mb=$(rss_mb)"
stop_server

echo "== 3b. a flood from 40 addresses (2,000 TLS connections), then gone"
start_server "$work/log3b"
echo "before server_rss_mb=$(rss_mb)"
for i in $(seq 1 40); do "$attack" crowd-tls "$port" "$(cert)" 50 "127.0.2.$i" 6 >/dev/null & done
sleep 5
echo "during server_rss_mb=$(rss_mb)"
wait_crowds
sleep 5
echo "5s_after server_rss_mb=$(rss_mb)"
stop_server

echo "== 4. guessing ids and making accounts from one address (5 s each)"
start_server "$work/log4"
cat > "$work/guess.lua" <<'EOF'
math.randomseed(os.time())
request = function()
  return wrk.format("GET", "/resources/prueba/kalto/organizarMazo2.php?valid=kAlt0&idJugador=" ..
    math.random(10000000000, 99999999999))
end
response = function(status) codes[status] = (codes[status] or 0) + 1 end
EOF
cat > "$work/count.lua" <<'EOF'
local threads = {}
setup = function(t) table.insert(threads, t) end
init = function() codes = {} end
done = function()
  local total = {}
  for _, t in ipairs(threads) do
    for k, v in pairs(t:get("codes")) do total[k] = (total[k] or 0) + v end
  end
  local line = ""
  for k, v in pairs(total) do line = line .. " status_" .. k .. "=" .. v end
  print(line)
end
EOF
cat "$work/count.lua" "$work/guess.lua" > "$work/guess_all.lua"
cat "$work/count.lua" > "$work/accounts_all.lua"
cat >> "$work/accounts_all.lua" <<'EOF'
math.randomseed(os.time() + 1)
request = function()
  return wrk.format("GET", "/resources/prueba/kalto/crearIdentidad.php?valid=kAlt0&idJugador=" ..
    math.random(10000000000, 99999999999))
end
response = function(status) codes[status] = (codes[status] or 0) + 1 end
EOF
echo "new accounts:$(wrk -t2 -c8 -d5s -s "$work/accounts_all.lua" "https://127.0.0.1:$port/" | tail -n1)"
echo "guesses:$(wrk -t2 -c8 -d5s -s "$work/guess_all.lua" "https://127.0.0.1:$port/" | tail -n1)"
stop_server
