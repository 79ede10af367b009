# scale.sh on PostgreSQL (BACKEND=postgres), sourced by scale.sh: one
# cluster per size, each a throwaway copy of a seeded cluster kept under
# the cache (bench/server/pg-seed.sh, from the SQLite seed of that size,
# keyed by both schema versions and the seeder's source), all on DB_CPUS.
# Disk flushes stay on (every commit is durable, as the SQLite storage's
# are); the settings are a database machine's for this size of data, the
# same for every size. PG_SHARED_BUFFERS (default 1GB) sets shared_buffers;
# PG_PREWARM=1 reads every table and index into them before the loads (a
# database that has run a while), which only tells when they hold it all.

: "${SERVER_CPUS:=0-2}"
: "${DB_CPUS:=3-5}"
: "${LOAD_CPUS:=6-8}"
pg_schema=$(sed -n 's/.*kPostgresSchemaVersion = \([0-9]*\).*/\1/p' \
  "$here/../../server/include/cartas/server/postgres_storage.h")
pg_cache=$(dirname "$cache")/$(basename "$cache" | sed "s/^scale-/scale-pg$pg_schema-/")
pg_cluster=$here/../../scripts/pg-cluster

# database N: a fresh cluster for size N, started; prints its address.
database() {
  if [ ! -d "$pg_cache/$1" ]; then
    mkdir -p "$pg_cache"
    "$here/pg-seed.sh" "$build" "$cache/$1.db" "$pg_cache/$1" >&2
  fi
  taskset -c "$DB_CPUS" "$pg_cluster" start "$work/pg-$1" --durable --copy-of "$pg_cache/$1" \
    --set shared_buffers="${PG_SHARED_BUFFERS:-1GB}" --set effective_cache_size=4GB \
    --set random_page_cost=1.1 --set max_wal_size=8GB --set checkpoint_timeout=15min \
    --set jit=off >&2
  # On the disk before the loads: otherwise the kernel writes the copy's
  # gigabytes back during them, and every commit's flush waits behind it.
  sync -f "$(cat "$work/pg-$1/datadir")/db"
  url=$(sed 's|/postgres?|/cartas?|' "$work/pg-$1/url")
  if [ -n "${PG_PREWARM:-}" ]; then
    taskset -c "$DB_CPUS" psql -qAt "$url" -c "CREATE EXTENSION IF NOT EXISTS pg_prewarm" \
      -c "SELECT sum(pg_prewarm(oid)) FROM pg_class
          WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'i')" >/dev/null
  fi
  echo "$url"
}

# db_cpu N: user+system seconds of size N's cluster so far, its ended
# processes included (the postmaster waits for them, so their time is its
# children's).
db_cpu() {
  pm=$(head -n1 "$(cat "$work/pg-$1/datadir")/db/postmaster.pid")
  {
    awk '{ print $14 + $15 + $16 + $17 }' "/proc/$pm/stat"
    for c in $(cat "/proc/$pm/task/$pm/children"); do
      awk '{ print $14 + $15 }' "/proc/$c/stat" 2>/dev/null || true
    done
  } | awk -v t="$ticks" '{ s += $1 } END { printf "%.3f", s / t }'
}

stop_databases() {
  for n in $sizes; do "$pg_cluster" stop "$work/pg-$n" >/dev/null 2>&1 || true; done
}
