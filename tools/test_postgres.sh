# Sourced by tools/test.sh: a throwaway PostgreSQL 15 cluster for the archive tests.
# start_test_postgres makes one in a temporary folder (run by the postgres user when
# we are root: the server refuses root), listening on 127.0.0.1 at a free port and on
# a socket in that folder, with a role "sondara" that has a password, and exports
#   SONDARA_TEST_PG_URL=postgresql://sondara:PASSWORD@127.0.0.1:PORT/sondara_test
# stop_test_postgres stops it at once and removes the folder (also after a failure).
# `start_test_postgres durable` keeps the server's defaults (fsync, full_page_writes and
# synchronous_commit on), as a mine's server runs: the one archive_bench is measured on.

pg_bin=/usr/lib/postgresql/15/bin
pg_root=""
pg_as=()

stop_test_postgres() {
  [ -n "$pg_root" ] || return 0
  if [ -f "$pg_root/data/postmaster.pid" ]; then
    "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_root/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$pg_root"
  pg_root=""
}

start_test_postgres() {
  pg_root=$(mktemp -d /tmp/sondara-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$pg_root"
    pg_as=(runuser -u postgres --)
  fi
  local password
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" >"$pg_root/password"
  [ "$(id -u)" -ne 0 ] || chown postgres: "$pg_root/password"
  # Trust on the socket (only the test command reaches it), a password over TCP.
  "${pg_as[@]}" "$pg_bin/initdb" -D "$pg_root/data" -U sondara --pwfile="$pg_root/password" \
    --auth-local=trust --auth-host=scram-sha-256 --no-locale -E UTF8 --no-sync >"$pg_root/initdb.log" 2>&1 ||
    { cat "$pg_root/initdb.log" >&2; return 1; }
  local port attempt speed="-c fsync=off -c full_page_writes=off"
  # Durability is not tested through the server's fsyncs: the tests leave them out for speed.
  [ "${1:-}" != durable ] || speed=""
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + (RANDOM % 20000)))
    if "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_root/data" -l "$pg_root/server.log" -w -t 60 \
      -o "-p $port -k $pg_root -c listen_addresses=127.0.0.1 $speed" \
      start >/dev/null 2>&1; then
      break
    fi
    port=""
  done
  if [ -z "$port" ]; then
    cat "$pg_root/server.log" >&2 || true
    return 1
  fi
  "${pg_as[@]}" "$pg_bin/psql" -h "$pg_root" -p "$port" -U sondara -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE DATABASE sondara_test" >/dev/null
  export SONDARA_TEST_PG_URL="postgresql://sondara:$password@127.0.0.1:$port/sondara_test"
}
