#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-fresh-machine.sh: proves that a brand-new Debian 12 needs nothing but git, make and
# the project's own set-up. Needs root, debootstrap (installed when missing) and the Debian
# mirror this machine's apt uses, read from its apt sources.
#
#  1. A minimal Debian 12 root (debootstrap, variant minbase), then git and make only. The
#     committed HEAD is cloned into it and `make test` runs there as root (the web page's
#     browser tests too); then `make web-serve`, whose page and module must be served; then
#     `make run` on the offscreen platform, whose window must still be up after a few
#     seconds; then `make deb`.
#  2. A second fresh root gets that package with `apt install ./orbilux_*.deb` (without
#     recommended packages), which proves its dependencies complete: the renderer runs on
#     the window's initial values and must draw the picture and make the film the build
#     does (a WebM film that ffprobe reads as VP9), and the window
#     must still be running after a few seconds on the offscreen platform.
#
# The logs and the downloaded base system (a tarball, for the next run) stay in
# build/fresh-machine/; every root is made anew in a folder of its own below /var/tmp, out
# of the source tree, removed when all passed and kept for a look when something failed.
# Whatever the roots mounted is unmounted on every exit.
set -euo pipefail
cd "$(dirname "$0")/.."

suite=bookworm
start_values=(300 150 0 135 1 1 100 50 0 45 16.05 1)
window_seconds=5

work=$PWD/build/fresh-machine
cache=$work/cache
build_root=
package_root=
started=$SECONDS

fail() {
  echo "FAIL: $*" >&2
  [[ -n ${roots:-} ]] && echo "the roots are kept for a look in $roots" >&2
  exit 1
}
step() {
  local elapsed=$((SECONDS - started))
  printf '== [%02d:%02d] %s\n' $((elapsed / 60)) $((elapsed % 60)) "$*"
}

[[ $(id -u) -eq 0 ]] || fail "this check builds chroots: run it as root"
git rev-parse --verify -q HEAD >/dev/null || fail "no commit to check"
[[ -z $(git status --porcelain) ]] ||
  echo "note: the work tree has uncommitted changes; the check clones the committed HEAD"

# "URI SUITE" for every enabled deb source of this machine, one-line and deb822 files alike.
host_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" { print $2, $3 }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk '
      function flush(  n, m, i, j, u, s) {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no") {
          n = split(uris, u); m = split(suites, s)
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
        }
        types = uris = suites = field = ""; enabled = "yes"
      }
      BEGIN { enabled = "yes" }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {
        if (field == "types") types = types " " $0
        else if (field == "uris") uris = uris " " $0
        else if (field == "suites") suites = suites " " $0
        next
      }
      {
        field = tolower($0); sub(/:.*/, "", field)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        if (field == "types") types = value
        else if (field == "uris") uris = value
        else if (field == "suites") suites = value
        else if (field == "enabled") enabled = tolower(value)
      }
      END { flush() }' "$file"
  done
}
mapfile -t sources < <(host_sources | awk -v suite="$suite" \
  '$2 == suite || index($2, suite "-") == 1' | awk '!seen[$0]++')
mirror=
for source in "${sources[@]}"; do
  [[ ${source#* } == "$suite" ]] && { mirror=${source%% *}; break; }
done
[[ -n $mirror ]] || fail "this machine's apt sources name no mirror for $suite"

if ! command -v debootstrap >/dev/null; then
  step "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

# Mounts of the roots, unmounted in reverse order on every exit.
mounts=()
mount_into() { # mount_into TARGET MOUNT-ARGUMENTS...
  local target=$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}
# Ends whatever still runs inside a root (only this check starts anything there).
end_processes_in() {
  local root=$1 process
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]] && kill -KILL "${process#/proc/}" 2>/dev/null
  done
  return 0
}
unmount_all() {
  local i
  for root in "$build_root" "$package_root"; do [[ -n $root ]] && end_processes_in "$root"; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
  mounts=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

# Removes a root, but never while anything is still mounted below it.
remove_root() {
  local root=$1
  [[ -e $root ]] || return 0
  if grep -q " $root/" /proc/mounts; then
    fail "something is still mounted below $root; not removing it"
  fi
  rm -rf --one-file-system "$root"
}

# Runs a command in a root as root, with a clean login-like environment.
in_root() { # in_root ROOT COMMAND...
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${trust[@]}" \
    "${parallel[@]}" "$@"
}
# A build's parallel jobs, as this machine's caller asked for them, reach the roots' builds.
parallel=()
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && parallel=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
# This machine's own certificate authorities (a network that inspects TLS has one) go into
# each root with its resolver, and Node.js, which keeps its own list, is told to read the
# system's, so that npm reaches its registry from the root as from this machine.
trust=()
local_authorities=(/usr/local/share/ca-certificates/*.crt)
[[ -e ${local_authorities[0]} ]] && trust=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)

# A fresh minimal Debian root with this machine's mirror, ready to install packages.
make_root() { # make_root ROOT
  local root=$1 include=()
  remove_root "$root"
  [[ $mirror == https:* ]] && include=(--include=ca-certificates)
  local tarball=$cache/$suite-minbase${include:+-https}.tgz
  mkdir -p "$cache"
  if [[ ! -f $tarball ]]; then
    step "downloading the $suite base system from $mirror (kept in $tarball)"
    local scratch=$roots/tarball-scratch
    remove_root "$scratch"
    debootstrap --variant=minbase "${include[@]}" --make-tarball="$tarball.part" \
      "$suite" "$scratch" "$mirror" >"$work/debootstrap-download.log" 2>&1 ||
      { tail -20 "$work/debootstrap-download.log"; fail "debootstrap could not download"; }
    mv "$tarball.part" "$tarball"
    remove_root "$scratch"
  fi
  debootstrap --variant=minbase "${include[@]}" --unpack-tarball="$tarball" \
    "$suite" "$root" "$mirror" >"$work/debootstrap-$(basename "$root").log" 2>&1 ||
    { tail -20 "$work/debootstrap-$(basename "$root").log"; fail "debootstrap failed"; }
  mount_into "$root/proc" -t proc proc
  mount_into "$root/sys" -t sysfs sysfs
  # debootstrap made the root's own device nodes; nothing of this machine's /dev goes in.
  mount_into "$root/dev/pts" -t devpts -o newinstance,ptmxmode=0666 devpts
  mount_into "$root/dev/shm" -t tmpfs -o mode=1777 shm
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  if [[ ${#trust[@]} -gt 0 ]]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp "${local_authorities[@]}" "$root/usr/local/share/ca-certificates/"
  fi
  printf 'deb %s main\n' "${sources[@]}" >"$root/etc/apt/sources.list"
  # Nothing installed in a chroot may start a service.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  in_root "$root" apt-get update -qq
}

mkdir -p "$work"
roots=$(mktemp -d /var/tmp/orbilux-fresh-machine.XXXXXX)
build_root=$roots/build-root
package_root=$roots/package-root
echo "Checking $(git log -1 --format='%h %s') on a fresh Debian 12 ($suite, minbase)"
echo "mirror: $mirror"
printf '  apt source: deb %s main\n' "${sources[@]}"

step "first root: debootstrap, then git and make"
make_root "$build_root"
in_root "$build_root" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends git make >"$work/build-root-apt.log" 2>&1 ||
  { tail -20 "$work/build-root-apt.log"; fail "could not install git and make"; }
git bundle create -q "$build_root/tmp/orbilux.bundle" HEAD
in_root "$build_root" git -c advice.detachedHead=false clone -q /tmp/orbilux.bundle /root/orbilux

step "make test in the first root (its log: $work/make-test.log)"
if ! in_root "$build_root" make -C /root/orbilux test >"$work/make-test.log" 2>&1; then
  tail -40 "$work/make-test.log"
  fail "make test failed on the fresh machine"
fi
grep -E '^[0-9]+% tests passed|^Total Test time' "$work/make-test.log"

step "make web-serve in the first root"
serve_log=$work/make-web-serve.log
in_root "$build_root" setsid make -C /root/orbilux web-serve WEB_PORT=0 >"$serve_log" 2>&1 &
serve_pid=$!
# The server's own line, not the build's hint before it, which names the port asked for (0).
served='^Serving .* at http://127\.0\.0\.1:[0-9]+/'
until grep -Eq "$served" "$serve_log"; do
  kill -0 "$serve_pid" 2>/dev/null || { tail -20 "$serve_log"; fail "make web-serve ended before it served"; }
  sleep 1
done
address=$(grep -E "$served" "$serve_log" | grep -Eo 'http://127\.0\.0\.1:[0-9]+/' | head -1)
# The page and its module, as a browser asks for them: the worker names the module's loader,
# which names the module, each by its content's hash.
in_root "$build_root" node -e '
  const address = process.argv[1];
  const named = async (file, pattern) => (await (await fetch(address + file)).text()).match(pattern)?.[1];
  (async () => {
    const page = await fetch(address);
    const loader = await named("worker.js", /"(orbilux\.[0-9a-f]+\.js)"/);
    const wasm = await fetch(address + (await named(loader, /"(orbilux\.[0-9a-f]+\.wasm)"/)));
    const bytes = new Uint8Array(await wasm.arrayBuffer());
    const ok = page.ok && (await page.text()).includes("Inital Conditions") && wasm.ok &&
      wasm.headers.get("content-type") === "application/wasm" && bytes[1] === 0x61 && bytes[2] === 0x73;
    console.log(ok ? `served: the page and its module at ${address}` : "not served as a browser needs");
    process.exit(ok ? 0 : 1);
  })();' "$address" || { tail -20 "$serve_log"; fail "make web-serve did not serve the page"; }
end_processes_in "$build_root"
wait "$serve_pid" 2>/dev/null || true

step "make run in the first root on the offscreen platform"
# make run builds, then starts the window: once make has printed that command, the window
# must keep make waiting for $window_seconds seconds.
run_log=$work/make-run.log
in_root "$build_root" setsid env QT_QPA_PLATFORM=offscreen make -C /root/orbilux run \
  >"$run_log" 2>&1 &
run_pid=$!
until grep -q '^\./build/release/app/orbilux$' "$run_log"; do
  kill -0 "$run_pid" 2>/dev/null || { tail -20 "$run_log"; fail "make run ended before the window started"; }
  sleep 1
done
sleep "$window_seconds"
kill -0 "$run_pid" 2>/dev/null || { tail -20 "$run_log"; fail "the window of make run ended within ${window_seconds}s"; }
end_processes_in "$build_root"
wait "$run_pid" 2>/dev/null || true
echo "the window was still up after ${window_seconds}s"

step "make deb in the first root"
in_root "$build_root" make -C /root/orbilux deb >"$work/make-deb.log" 2>&1 ||
  { tail -20 "$work/make-deb.log"; fail "make deb failed"; }
debs=("$build_root"/root/orbilux/build/release/orbilux_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "make deb made no single package: ${debs[*]}"
deb=$(basename "${debs[0]}")
depends=$(dpkg-deb -f "${debs[0]}" Depends)
echo "$deb: Depends: $depends"
# The film's encoder and the window's X connection are linked directly.
for library in libvpx7 libxcb1; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "$deb does not depend on $library"
done

step "second root: debootstrap, then apt install ./$deb"
make_root "$package_root"
cp "${debs[0]}" "$package_root/tmp/"
in_root "$package_root" sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive \
  apt install -y -q --no-install-recommends ./$deb" >"$work/package-root-apt.log" 2>&1 ||
  { tail -20 "$work/package-root-apt.log"; fail "apt could not install $deb"; }
echo "$(grep -c '^Setting up ' "$work/package-root-apt.log") packages set up, orbilux and its dependencies"

step "the programs from the package in the second root"
in_root "$package_root" orbilux-render --png /tmp/packaged.png "${start_values[@]}" \
  >"$work/packaged-render.txt" || fail "the packaged orbilux-render failed"
in_root "$build_root" /root/orbilux/build/release/app/orbilux-render --png /tmp/built.png \
  "${start_values[@]}" >"$work/built-render.txt" || fail "the built orbilux-render failed"
cat "$work/packaged-render.txt"
cmp "$work/packaged-render.txt" "$work/built-render.txt" ||
  fail "the packaged renderer reports otherwise than the build's"
cmp "$package_root/tmp/packaged.png" "$build_root/tmp/built.png" ||
  fail "the packaged renderer draws another picture than the build's"
echo "orbilux-render: the same report and the same picture as the build's"
# A film takes libvpx, which the package must have brought: the same bytes as the build's,
# and VP9 to the first root's ffprobe.
in_root "$package_root" orbilux-render --quiet --ticks 20000 --seconds 1 \
  --film /tmp/packaged.webm "${start_values[@]}" >/dev/null || fail "the packaged orbilux-render made no film"
in_root "$build_root" /root/orbilux/build/release/app/orbilux-render --quiet --ticks 20000 \
  --seconds 1 --film /tmp/built.webm "${start_values[@]}" >/dev/null || fail "the built orbilux-render made no film"
cmp "$package_root/tmp/packaged.webm" "$build_root/tmp/built.webm" ||
  fail "the packaged renderer makes another film than the build's"
cp "$package_root/tmp/packaged.webm" "$build_root/tmp/"
codec=$(in_root "$build_root" ffprobe -v error -show_entries stream=codec_name -of csv=p=0 \
  /tmp/packaged.webm) || fail "ffprobe cannot read the packaged renderer's film"
[[ $codec == vp9 ]] || fail "the packaged renderer's film is '$codec' to ffprobe, not VP9"
echo "orbilux-render: the same film as the build's, VP9 to ffprobe"
status=0
in_root "$package_root" env QT_QPA_PLATFORM=offscreen timeout "$window_seconds" orbilux \
  >"$work/packaged-window.log" 2>&1 || status=$?
[[ $status -eq 124 ]] || { cat "$work/packaged-window.log"; fail "orbilux ended with status $status"; }
echo "orbilux: still running after ${window_seconds}s (timeout's status 124)"

unmount_all
remove_root "$build_root"
remove_root "$package_root"
rmdir "$roots"
step "passed"
