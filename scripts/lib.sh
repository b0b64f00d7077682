# Shared by scripts/run, scripts/test and scripts/test-release: install what is missing, build into build/
# (or TARVEL_BUILD_DIR), make and enter the roots of other systems.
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

missing_packages() {
    local pkg
    local release releases
    release=$(debian_release)
    grep -v -E '^\s*(#|$)' "$top/scripts/deps" | while read -r pkg releases; do
        [ -z "$releases" ] || [[ " $releases " == *" $release "* ]] || continue
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
    done
}

install_deps() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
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

build_tree() {
    cmake -S "$top" -B "$build" "$@" >/dev/null
    cmake --build "$build" -j "$(nproc)"
}

# The engine's sandbox cannot run as root, so it is switched off for root only.
engine_environment() {
    if [ "$(id -u)" -eq 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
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

# Makes, once, a minimal system of a Debian release in the folder given, from this machine's mirror, with the
# lists of its packages fetched. A folder left half made by a run that failed is made again.
#   make_root <release> <folder>
make_root() {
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
