#!/usr/bin/env bash
# Makes the Debian package from a build tree with CPack, in a temporary
# folder, and checks it the way an administrator would meet it:
#   - its files: the programs, the whole installed files folder, the units and
#     the defaults file, and nothing else (no test programs, benchmarks,
#     static libraries or headers, no session folders from a server that ran
#     in the repository);
#   - its control data: name, version, architecture, the library and font
#     dependencies, the conffile and sane maintainer scripts;
#   - the packaged programs: they run, every option the units and the
#     defaults file use is one kesu-server knows, and the server started the
#     way kesu.service starts it makes its session data folder in the
#     runtime directory, serves the packaged files, starts a session and
#     stops cleanly on SIGTERM;
#   - the units, with systemd-analyze where it can run.
#
# usage: check_package.sh BUILD_DIR CPACK SOURCE_DIR PROJECT_VERSION
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD_DIR CPACK SOURCE_DIR PROJECT_VERSION" >&2
  exit 2
fi
build=$1
cpack=$2
source=$3
version=$4

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# The install step CPack runs writes its manifest into the build tree; the
# test leaves the tree as it was.
manifest="$build/install_manifest_kesu.txt"
manifest_was_there=no
[ -e "$manifest" ] && manifest_was_there=yes

work=$(mktemp -d "${TMPDIR:-/tmp}/kesu-package.XXXXXX") || exit 1
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill -KILL "$server_pid" 2>/dev/null; fi
  [ "$manifest_was_there" = no ] && rm -f "$manifest"
  rm -rf "$work"
}
trap cleanup EXIT

# --- Make the package -------------------------------------------------------

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi

shopt -s nullglob
debs=("$work/out"/kesu_*.deb)
shopt -u nullglob
if [ ${#debs[@]} -ne 1 ]; then
  ls -l "$work/out"
  echo "FAIL: expected one kesu_*.deb from cpack, found ${#debs[@]}"
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

# --- The package's files ------------------------------------------------------

# "dpkg-deb -c" lines: mode owner size date time path [-> target].
dpkg-deb -c "$deb" >"$work/contents" || { echo "FAIL: dpkg-deb -c"; exit 1; }
declare -A mode_of=()
while read -r mode _owner _size _date _time path _rest; do
  mode_of[$path]=$mode
done <"$work/contents"

# Each entry of the package has its place: a directory on the way to a
# packaged file, or one of these files.
allowed_file='^\./(usr/bin/kesu-(server|calc)|usr/share/kesu/files/[^/.][^/]*|lib/systemd/system/kesu@?\.service|etc/default/kesu|usr/share/doc/kesu/examples/nginx-kesu\.conf)$'
for path in "${!mode_of[@]}"; do
  mode=${mode_of[$path]}
  if [ "${mode:0:1}" = d ]; then
    case "$path" in
      ./ | ./usr/ | ./usr/bin/ | ./usr/share/ | ./usr/share/kesu/ | ./usr/share/kesu/files/ | \
        ./usr/share/doc/ | ./usr/share/doc/kesu/ | ./usr/share/doc/kesu/examples/ | \
        ./lib/ | ./lib/systemd/ | ./lib/systemd/system/ | ./etc/ | ./etc/default/) ;;
      *) fail "unexpected directory in the package: $path" ;;
    esac
  elif [ "${mode:0:1}" != - ] || ! [[ $path =~ $allowed_file ]]; then
    fail "unexpected entry in the package: $mode $path"
  fi
done

# path  mode
while read -r path mode; do
  if [ -z "${mode_of[$path]:-}" ]; then
    fail "missing from the package: $path"
  elif [ "${mode_of[$path]}" != "$mode" ]; then
    fail "$path has mode ${mode_of[$path]}, not $mode"
  fi
done <<'EOF'
./usr/bin/kesu-server                    -rwxr-xr-x
./usr/bin/kesu-calc                      -rwxr-xr-x
./usr/share/kesu/files/Timeout.htm       -rw-r--r--
./usr/share/kesu/files/reports.json      -rw-r--r--
./usr/share/kesu/files/kesu.js           -rw-r--r--
./usr/share/kesu/files/kesu.css          -rw-r--r--
./usr/share/kesu/files/Chartbackground.png -rw-r--r--
./lib/systemd/system/kesu.service        -rw-r--r--
./lib/systemd/system/kesu@.service       -rw-r--r--
./etc/default/kesu                       -rw-r--r--
./usr/share/doc/kesu/examples/nginx-kesu.conf -rw-r--r--
EOF
if awk '$2 != "root/root" { bad = 1 } END { exit !bad }' "$work/contents"; then
  fail "entries not owned by root/root:"
  awk '$2 != "root/root"' "$work/contents"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# Every file of the repository's files folder is packaged as it is.
packaged_files="$root/usr/share/kesu/files"
for file in "$source"/files/*; do
  [ -f "$file" ] || continue
  name=$(basename "$file")
  if ! cmp -s "$file" "$packaged_files/$name"; then
    fail "files/$name is missing from /usr/share/kesu/files or differs"
  fi
done

# --- Control data -------------------------------------------------------------

# field  extended regular expression its value must match
while read -r field pattern; do
  value=$(dpkg-deb -f "$deb" "$field")
  if ! [[ $value =~ $pattern ]]; then
    fail "control field $field is '$value', expected to match $pattern"
  fi
done <<EOF
Package       ^kesu$
Version       ^${version//./\\.}(-[0-9]+)?$
Architecture  ^$(dpkg --print-architecture)$
Depends       (^|, )libcairo2( |,|$)
Depends       (^|, )libpango-1\.0-0( |,|$)
Depends       (^|, )fonts-liberation( |,|$)
Maintainer    ^[^<]+ <[^>]+@[^>]+>$
Description   .
EOF

dpkg-deb -e "$deb" "$work/control" || { echo "FAIL: dpkg-deb -e"; exit 1; }
if [ "$(cat "$work/control/conffiles" 2>/dev/null)" != /etc/default/kesu ]; then
  fail "conffiles should list /etc/default/kesu alone; it has: $(cat "$work/control/conffiles" 2>/dev/null)"
fi
for script in postinst prerm postrm; do
  if [ ! -x "$work/control/$script" ]; then
    fail "maintainer script $script is missing or not executable"
  elif ! sh -n "$work/control/$script"; then
    fail "maintainer script $script is not valid sh"
  fi
done

# --- The packaged programs ----------------------------------------------------

for program in kesu-server kesu-calc; do
  if "$root/usr/bin/$program" --help >"$work/$program.help" 2>&1; then
    pass "$program --help"
  else
    cat "$work/$program.help"
    fail "the packaged $program does not run"
  fi
done

# Options the units and the defaults file (its commented examples too) pass
# to the server.
units="$root/lib/systemd/system"
used_options=$(grep -ohE -- '--[a-z][a-z-]+' \
  <(grep -h '^ExecStart=' "$units/kesu.service" "$units/kesu@.service") \
  <(grep -h 'KESU_OPTIONS=' "$root/etc/default/kesu") | sort -u)
[ -n "$used_options" ] || fail "found no options in the units' ExecStart lines"
for option in $used_options; do
  grep -qE -- "(^|[[ ])$option( |$)" "$work/kesu-server.help" ||
    fail "the units or /etc/default/kesu use $option, which kesu-server --help does not list"
done

# The server started with the unit's own command line, in the extracted tree:
# the program and files paths moved into it, the runtime directory a
# temporary one, and KESU_OPTIONS picking a free port on the loopback address
# (this also checks that a later option overrides the unit's --port).
execstart=$(sed -n 's/^ExecStart=//p' "$units/kesu.service")
run="$work/run/kesu"
args=()
read -ra words <<<"$execstart"
for word in "${words[@]}"; do
  case "$word" in
    '${RUNTIME_DIRECTORY}') args+=("$run") ;;
    '$KESU_OPTIONS') args+=(--port 0 --bind 127.0.0.1) ;;
    /usr/*) args+=("$root$word") ;;
    *) args+=("$word") ;;
  esac
done
mkdir -p "$work/run"
"${args[@]}" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!

port=
for _ in $(seq 600); do
  port=$(sed -n 's|^kesu-server listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done

# The head of the answer to GET path, with the user agent of a browser.
http_head() {
  local line
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nUser-Agent: Mozilla/5.0 Firefox/115.0\r\nConnection: close\r\n\r\n' \
    "$1" "$port" >&3
  while IFS= read -r -t 30 line <&3; do
    line=${line%$'\r'}
    [ -z "$line" ] && break
    printf '%s\n' "$line"
  done
  exec 3<&-
}

if [ -z "$port" ]; then
  cat "$work/server.out" "$work/server.err"
  fail "the packaged server did not start with the unit's command line: ${args[*]}"
else
  pass "the packaged server listens on port $port"
  head=$(http_head /files/kesu.css)
  [[ $head == "HTTP/1.1 200 "* ]] || fail "GET /files/kesu.css from the packaged files: $head"
  [ -d "$run" ] || fail "the server did not make its session data folder $run"
  head=$(http_head /)
  location=$(sed -n 's/^Location: //Ip' <<<"$head")
  if [[ $head != "HTTP/1.1 303 "* ]] || [ -z "$location" ]; then
    fail "GET / should start a session: $head"
  else
    head=$(http_head "$location")
    [[ $head == "HTTP/1.1 200 "* ]] || fail "GET $location, the new session's page: $head"
  fi

  kill -TERM "$server_pid"
  wait "$server_pid"
  status=$?
  server_pid=
  if [ "$status" -ne 0 ]; then
    cat "$work/server.err"
    fail "the server's exit status after SIGTERM is $status, not 0"
  fi
fi

# --- The units ----------------------------------------------------------------

# The template is kesu.service for one instance of several: apart from the
# instance's port, name, environment file and runtime directory its [Service]
# section is the same, so that hardening added to one is not missing from
# the other.
service_section() {
  sed -n '/^\[Service\]/,/^\[/p' "$1" | grep -vE '^(#|\[|$)'
}
diff <(service_section "$units/kesu.service") \
  <(service_section "$units/kesu@.service" |
    sed -e '/^EnvironmentFile=\/etc\/default\/kesu-%i$/d' \
        -e 's/ --instance %i / /' -e 's/--port \${KESU_PORT}/--port 8880/' \
        -e 's/^RuntimeDirectory=kesu-%i$/RuntimeDirectory=kesu/') >"$work/units.diff" ||
  fail "kesu@.service's [Service] section differs from kesu.service's beyond the instance lines:
$(cat "$work/units.diff")"

# systemd-analyze verify checks the units' syntax, the values of their
# settings and that ExecStart names an executable. "verify --root=" of
# systemd 252 looks for every unit inside the root, so in an extracted
# package the dependencies a service gets by default (sysinit.target,
# basic.target, ...) are missing and verify fails; instead it checks copies
# of the units, under their own names, whose program path points into the
# extracted tree, and the machine's own units supply the rest.
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "SKIPPED: systemd-analyze is not installed; the units are not verified"
else
  mkdir -p "$work/units" "$work/probe"
  for unit in kesu.service kesu@.service; do
    while IFS= read -r line; do
      printf '%s\n' "${line//\/usr\/bin\/kesu-server/$root/usr/bin/kesu-server}"
    done <"$units/$unit" >"$work/units/$unit"
  done
  # A unit with nothing to find fault with shows whether systemd-analyze can
  # run here at all (some containers lack what it needs).
  printf '[Service]\nType=oneshot\nExecStart=%s\n' "$(command -v true)" >"$work/probe/kesu-probe.service"
  if ! systemd-analyze verify --man=no "$work/probe/kesu-probe.service" >"$work/probe.log" 2>&1; then
    echo "SKIPPED: systemd-analyze verify cannot run here; the units are not verified:"
    cat "$work/probe.log"
  else
    systemd-analyze verify --man=no "$work/units/kesu.service" "$work/units/kesu@.service" \
      >"$work/verify.log" 2>&1
    verify_status=$?
    # Unknown keys and bad values are only warnings to verify: any line about
    # these units is a fault.
    if [ "$verify_status" -ne 0 ] || grep -qE '(^|/)kesu(@[^:]*)?\.service[:/ ]' "$work/verify.log"; then
      cat "$work/verify.log"
      fail "systemd-analyze verify found fault with the units"
    else
      pass "systemd-analyze verify: no remarks on kesu.service and kesu@.service"
    fi

    # The exposure level systemd gives the service's sandbox (0 to 10, lower
    # is tighter): losing a substantial part of the hardening pushes it
    # above 2.0. "security --offline" came with systemd 250.
    for unit in kesu.service kesu@.service; do
      if systemd-analyze security --offline=yes --no-pager "$work/units/$unit" >"$work/security.log" 2>&1; then
        level=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' "$work/security.log")
        if [ -z "$level" ]; then
          cat "$work/security.log"
          fail "no exposure level in systemd-analyze security's answer for $unit"
        elif awk -v l="$level" 'BEGIN { exit !(l > 2.0) }'; then
          grep '✗' "$work/security.log"
          fail "$unit's exposure level is $level, above 2.0"
        else
          pass "$unit's exposure level is $level"
        fi
      else
        echo "SKIPPED: systemd-analyze security --offline cannot check $unit here:"
        head -3 "$work/security.log"
      fi
    done
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the package passes every check"
