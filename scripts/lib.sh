# Shared by scripts/run, scripts/test, scripts/bench, scripts/test-release and scripts/bench-release: install what is missing, build
# into build/ (or TARVEL_BUILD_DIR), run under a virtual X server with a session bus of its own, make and enter
# the systems of other releases.
# shellcheck shell=bash

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TARVEL_BUILD_DIR:-$top/build}"
# Where the systems made with debootstrap are kept between runs: outside any work tree, made once a machine.
chroot_cache="${TARVEL_CHROOT_CACHE:-/var/cache/tarvel-chroot}"

# The Debian release that this runs on: bookworm (Debian 12) or trixie (Debian 13).
debian_release() {
    (
        # shellcheck source=/dev/null
        . /etc/os-release
        echo "${VERSION_CODENAME:-unknown}"
    )
}

# The packages of the list (one name a line, # for comments) that are not installed.
missing_packages() {
    local pkg
    local release releases
    release=$(debian_release)
    grep -v -E '^\s*(#|$)' "$1" | while read -r pkg releases; do
        [ -z "$releases" ] || [[ " $releases " == *" $release "* ]] || continue
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
    done
}

# Installs what is missing of a package list: scripts/deps unless another list is given.
# shellcheck disable=SC2120 # the list is optional
install_deps() {
    local list=${1:-$top/scripts/deps}
    local missing
    missing=$(missing_packages "$list" | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing: $missing" >&2
        echo "Install them (sudo apt-get install $missing) and run this again." >&2
        exit 1
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
}

# Where the npm packages of scripts/npm-packages are unpacked, one folder each (name-version): inside the work
# tree, ignored by git.
external="$top/external"

# Fetches, with npm, each package of scripts/npm-packages that external/ does not have yet, checked against the
# checksum that the list pins. npm is installed (Debian's package) only when it is missing and something is to
# be fetched: the other release's system gets external/ copied in and needs neither npm nor the network.
# Where a package cannot be fetched, the tests that run its suite skip, saying why; in CI (CI=true) they would
# fail, and this fails at once.
fetch_npm_packages() {
    local package sum missing=()
    while read -r package sum; do
        [ -e "$external/${package%@*}-${package##*@}/.tarvel-fetched" ] || missing+=("$package:$sum")
    done < <(grep -v -E '^\s*(#|$)' "$top/scripts/npm-packages")
    [ "${#missing[@]}" -eq 0 ] && return 0
    mkdir -p "$external"
    # One run at a time: CI prepares the other release while this one builds.
    if (
        flock 9
        if ! command -v npm >/dev/null && [ "$(id -u)" -eq 0 ]; then
            echo "Installing: npm"
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
        fi
        command -v npm >/dev/null || {
            echo "npm is missing: install it (sudo apt-get install npm) and run this again" >&2
            exit 1
        }
        for package in "${missing[@]}"; do
            sum=${package##*:}
            package=${package%:*}
            dir="$external/${package%@*}-${package##*@}"
            [ -e "$dir/.tarvel-fetched" ] && continue
            echo "Fetching $package from npm's registry into $dir"
            tmp=$(mktemp -d -t tarvel-npm.XXXXXX)
            trap 'rm -rf "$tmp"' EXIT
            file=$(cd "$tmp" && npm pack "$package" --cache "$tmp/cache" --loglevel=error --no-fund --no-audit | tail -n 1) \
                && echo "$sum  $tmp/$file" | sha512sum -c --quiet \
                && mkdir "$tmp/unpacked" && tar -xzf "$tmp/$file" -C "$tmp/unpacked" || exit 1
            rm -rf "$dir"
            mv "$tmp/unpacked/package" "$dir" && touch "$dir/.tarvel-fetched" || exit 1
            rm -rf "$tmp"
        done
    ) 9>"$external/.lock"; then
        return 0
    fi
    if [ "${CI:-}" = true ]; then
        echo "Could not fetch the npm packages that the tests need (scripts/npm-packages): CI needs them" >&2
        return 1
    fi
    echo "Could not fetch the npm packages of scripts/npm-packages: the tests that run their suites skip" >&2
}

# Every target, or only those named in the array build_targets.
build_targets=()
# A generated tree is configured again only when given arguments: its build step runs cmake itself whenever
# a CMakeLists.txt has changed.
# shellcheck disable=SC2120 # configure arguments are optional
build_tree() {
    if [ $# -gt 0 ] || { [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; }; then
        cmake -S "$top" -B "$build" "$@" >/dev/null
    fi
    local targets=()
    [ "${#build_targets[@]}" -gt 0 ] && targets=(--target "${build_targets[@]}")
    cmake --build "$build" -j "$(nproc)" "${targets[@]}"
}

# The engine's sandbox cannot run as root, so it is switched off for root only.
engine_environment() {
    if [ "$(id -u)" -eq 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
}

# shellcheck disable=SC2317 # called in the session that setsid starts
# Reads the line that a server writes on the descriptor it was given once it is ready; empty when the server
# ended first.
ready_line() {
    local line=""
    read -r line <"$1" || true
    echo "$line"
}

# shellcheck disable=SC2317 # called in the session that setsid starts
# Runs as a session of its own: the X server on a display that it picks itself among the free ones, a
# session bus, then the command given. Xvfb and dbus-daemon are started here rather than by xvfb-run and
# dbus-run-session: xvfb-run returns before it has ended its server when removing its own temporary folder
# fails, and neither of them ends what the command left running.
# -noreset: an X server resets when its last client leaves, and the reset closes a connection accepted in
# that same moment. A test whose own process is no X client saw its program turned away at start ("could not
# connect to display") about once in twenty runs, as the previous program's last process went.
session() {
    mkfifo "$work/display" "$work/bus"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/Xvfb.log" 2>&1 &
    local display
    display=$(ready_line "$work/display")
    if [ -z "$display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/Xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$display"
    unset XAUTHORITY

    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
    DBUS_SESSION_BUS_ADDRESS=$(ready_line "$work/bus")
    if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
        echo "dbus-daemon did not start:" >&2
        cat "$work/dbus.log" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS

    "$@"
}

# The session is the process group of its first process; whatever it starts stays in it, unless it makes a
# session of its own, which nothing here does.
group=""
work=""
# shellcheck disable=SC2317 # called by the trap
end_session() {
    if [ -n "$group" ]; then
        kill -TERM -- "-$group" 2>/dev/null || true
        # Reaped here, or it would count as a member still there.
        wait "$group" 2>/dev/null || true
        local i
        for i in $(seq 100); do
            kill -0 -- "-$group" 2>/dev/null || break
            if [ "$i" = 100 ]; then
                kill -KILL -- "-$group" 2>/dev/null || true
            else
                sleep 0.1
            fi
        done
        group=""
    fi
    if [ -n "$work" ]; then
        rm -rf "$work"
    fi
    work=""
}

# Runs the command (from the second argument on) in a session of its own under Xvfb and a session bus (see
# session), its temporary folder named after the first argument. Nothing that the command started outlives
# it: the X server, the bus and whatever the command started share one process group, which is ended as the
# command ends, however it ends. Returns the command's status.
run_in_x_session() {
    work=$(mktemp -d -t "tarvel-$1.XXXXXX")
    export work
    shift
    trap end_session EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    # Not a group leader (no job control in these scripts), so setsid makes the session in place: its process
    # id is the group's.
    setsid bash -c "set -euo pipefail; $(declare -f ready_line session); session \"\$@\"" session "$@" &
    group=$!
    local status=0
    wait "$group" || status=$?
    end_session
    return "$status"
}

# The mirror that this machine's apt takes its own release from, as its sources name it.
debian_mirror() {
    local own
    own=$(debian_release)
    apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 2>/dev/null | awk -v r="$own" '$1 == r { print $2; exit }'
}

# Runs a command as root of the system in the folder given, in a mount namespace of its own, so that nothing
# mounted here is seen outside: /proc, /dev and /sys as the programs there expect them, an empty /tmp, and the
# root bound on itself (unshare, which some tests run, needs the root to be a mount point). The command keeps
# this process's network namespace.
#   in_root <folder> <command> [arguments]
in_root() {
    local root=$1
    shift
    unshare -m -- bash -c '
        set -e
        root=$1
        shift
        mount --make-rprivate /
        mount --bind "$root" "$root"
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 CI="${CI:-}" "$@"
    ' in_root "$root" "$@"
}

# The release of another system: the first argument when it names one (release_named=1, to shift it), else the
# other release than this machine's. An argument that is neither a release nor an option is refused, unless a
# second argument says that such a word is the caller's own (a benchmark's name).
#   choose_release "${1:-}" [words]
choose_release() {
    release_named=0
    local other=-*
    [ -n "${2:-}" ] && other=*
    case "$1" in
    bookworm | trixie)
        release=$1
        release_named=1
        ;;
    $other | "")
        case "$(debian_release)" in
        bookworm) release=trixie ;;
        trixie) release=bookworm ;;
        *)
            echo "This machine runs neither Debian 12 nor 13: name the release (bookworm or trixie)" >&2
            exit 1
            ;;
        esac
        ;;
    *)
        echo "Unknown release '$1': bookworm or trixie" >&2
        exit 1
        ;;
    esac
}

# Copies the work tree as it is (the files that git tracks or would track, and the npm packages fetched into
# external/, without build/) to src/tarvel in the system given. A file whose content is that of the last copy
# keeps that copy's time, so the build folder beside the copy builds only what changed.
copy_tree_into() {
    local copy="$1/src/tarvel"
    rm -rf "$copy.new"
    mkdir -p "$copy.new"
    git -C "$top" ls-files -z --cached --others --exclude-standard |
        (cd "$top" && tar --null --files-from=- --ignore-failed-read -c 2>/dev/null) | tar -x -m -C "$copy.new"
    # The npm packages, which git ignores: that system's suite runs without the network.
    if [ -d "$external" ]; then cp -a "$external" "$copy.new/"; fi
    if [ -d "$copy" ]; then
        (cd "$copy.new" && find . -type f -print0) | while IFS= read -r -d '' file; do
            if cmp -s "$copy.new/$file" "$copy/$file"; then touch -r "$copy/$file" "$copy.new/$file"; fi
        done
    fi
    rm -rf "$copy"
    mv "$copy.new" "$copy"
}

# Makes, once, a minimal system of a Debian release in the folder given, from this machine's mirror, with the
# lists of its packages fetched. A folder left half made by a run that failed is made again. One run at a
# time makes a folder: another that wants it meanwhile waits for it (.ci/run makes systems in the background
# that scripts/test may come to need).
#   make_root <release> <folder>
make_root() {
    mkdir -p "$(dirname "$2")"
    (
        flock 9
        make_root_now "$@"
    ) 9>"$2.lock"
}

make_root_now() {
    local release=$1 root=$2 mirror
    [ -e "$root/.tarvel-root" ] && return 0
    if ! command -v debootstrap >/dev/null; then
        echo "debootstrap is missing: it is in scripts/deps; run scripts/test as root once" >&2
        return 1
    fi
    mirror=$(debian_mirror)
    if [ -z "$mirror" ]; then
        echo "No mirror for $(debian_release) in apt's lists: run apt-get update first" >&2
        return 1
    fi
    echo "Making a $release system in $root from $mirror"
    rm -rf "$root"
    mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.log" 2>&1 || {
        tail -n 20 "$root.log" >&2
        return 1
    }
    # A system that can be made again needs no sync after each file that dpkg writes: installs take a
    # fraction of the time.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/tarvel-unsafe-io"
    # Nothing that a package installs there starts a service.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    in_root "$root" apt-get update -qq
    rm -f "$root.log"
    touch "$root/.tarvel-root"
}
