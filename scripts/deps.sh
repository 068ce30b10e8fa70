#!/bin/sh
# Installs the Debian packages the build, the tests, the demo and the
# benchmarks need, and only those that are missing.
set -eu

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev \
libbenchmark-dev g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
wine wine32:i386 wine64 ffmpeg xvfb imagemagick x11-apps libyuv-dev \
libswscale-dev libavutil-dev pkgconf python3 file binutils-mingw-w64-i686 \
binutils-mingw-w64-x86-64 nsis"

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

if [ -z "$missing" ]; then
    echo "deps: everything is installed"
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    echo "deps: missing packages:$missing" >&2
    echo "deps: run 'make deps' as root, or: apt-get install$missing" >&2
    exit 1
fi

echo "deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
case "$missing" in
    *:i386*)
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            dpkg --add-architecture i386
        fi ;;
esac
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
