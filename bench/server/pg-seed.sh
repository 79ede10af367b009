#!/bin/sh
# A PostgreSQL cluster holding one seeded game, kept for benchmarks: the
# SQLite seed SQLITE_DB (server_seed's, the server's own schema and rules)
# copied into database `cartas` with the server's --import-sqlite, vacuumed
# and analysed as a database that has run a while, then stopped and moved to
# KEEP_DIR. Start copies of it with `scripts/pg-cluster start STATE
# --copy-of KEEP_DIR`.
#
#   bench/server/pg-seed.sh BUILD_DIR SQLITE_DB KEEP_DIR
set -eu
build=${1:?usage: pg-seed.sh BUILD_DIR SQLITE_DB KEEP_DIR}
from=${2:?usage: pg-seed.sh BUILD_DIR SQLITE_DB KEEP_DIR}
keep=${3:?usage: pg-seed.sh BUILD_DIR SQLITE_DB KEEP_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
server=$(find "$build" -name cartasfc-server -type f -perm -u+x | head -n1)
[ -n "$server" ] || { echo "build cartasfc-server first" >&2; exit 1; }
state=$(mktemp -d)
trap '"$root/scripts/pg-cluster" stop "$state" >/dev/null 2>&1 || true; rm -rf "$state"' EXIT

# A seed that fails is thrown away, so the copy skips disk flushes and
# checkpoints; the stop's checkpoint writes it all out.
"$root/scripts/pg-cluster" start "$state" --set shared_buffers=1GB \
  --set maintenance_work_mem=1GB --set max_wal_size=32GB --set checkpoint_timeout=1h \
  --set autovacuum=off >/dev/null
admin=$(cat "$state/url")
psql -q "$admin" -c "CREATE DATABASE cartas"
url=$(echo "$admin" | sed 's|/postgres?|/cartas?|')
"$server" --database "$url" --import-sqlite "$from"
psql -q "$url" -c "VACUUM (FREEZE, ANALYZE)"
# The copy's log is not kept: a small log limit lets the checkpoints recycle it.
# The reload reaches the checkpointer a moment later; a checkpoint before that
# keeps the whole log (it did on a loaded machine: 641 MB kept of a 1 GB copy).
psql -q "$url" -c "ALTER SYSTEM SET max_wal_size = '32MB'" -c "SELECT pg_reload_conf()" \
  -c "SELECT pg_sleep(2)" -c "CHECKPOINT" -c "SELECT pg_switch_wal()" -c "CHECKPOINT" -c "ALTER SYSTEM RESET max_wal_size"
"$root/scripts/pg-cluster" stop "$state" --keep-in "$keep.tmp"
sync
rm -rf "$keep"
mv "$keep.tmp" "$keep"
du -sh "$keep"
