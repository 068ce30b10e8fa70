#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo and the
# benchmarks need, and only those that are missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine wine32:i386 wine64 ffmpeg xvfb imagemagick x11-apps libyuv-dev libswscale-dev libavutil-dev
    # e2fsprogs' chattr makes a system folder that cannot be written, for the install tests.
    pkgconf python3 file nsis shellcheck e2fsprogs
    # Wine's AVI Splitter is GStreamer's demuxer, from the good plugins of each architecture.
    gstreamer1.0-plugins-good gstreamer1.0-plugins-good:i386)

missing() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            echo "$package"
    done
}

install_packages() {
    if [ "$(id -u)" != 0 ]; then
        echo "deps: missing packages: $*" >&2
        echo "deps: run 'make deps' as root, or: apt-get install $*" >&2
        exit 1
    fi
    echo "deps: installing $*"
    export DEBIAN_FRONTEND=noninteractive
    if [[ " $* " == *:i386\ * ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -q
    apt-get install -y -q --no-install-recommends "$@"
}

# libFuzzer and the sanitizer runtimes come in the compiler-rt package of the
# clang that is installed, whose name carries its major version.
compiler_rt() {
    echo "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
}

mapfile -t absent < <(missing "${packages[@]}")
installed=0
if [ "${#absent[@]}" -gt 0 ]; then
    install_packages "${absent[@]}"
    installed=1
fi
mapfile -t absent < <(missing "$(compiler_rt)")
if [ "${#absent[@]}" -gt 0 ]; then
    install_packages "${absent[@]}"
    installed=1
fi
[ "$installed" = 1 ] || echo "deps: everything is installed"
