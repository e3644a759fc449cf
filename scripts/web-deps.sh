#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links, from Debian's own source packages, with Debian's
# emscripten, into build/web-deps/prefix. Each library is built once; a stamp file marks it done, so a
# second run does nothing. Needs network access to the Debian archive (deb-src) the first time.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
jobs="${QUILLO_WEB_JOBS:-$(nproc)}"
mkdir -p "$src" "$prefix"

# emcc runs under node; the machine's node may not be Debian's and then misses emscripten's modules.
export NODE_PATH=/usr/share/nodejs

packages=(emscripten chromium tcl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --packages: only install the Debian packages (the part that needs apt, which runs one at a time).
[ "${1:-}" = "--packages" ] && exit 0

# Source packages come from the same archive as the binary ones: a deb-src twin of the system's entry.
ensure_sources() {
  local list=/etc/apt/sources.list.d/quillo-src.sources
  [ -f "$list" ] && return
  local base=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$base" ]; then
    echo "web-deps: no $base to derive deb-src entries from" >&2
    exit 1
  fi
  sed 's/^Types: deb$/Types: deb-src/' "$base" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

# fetch PACKAGE DIR_GLOB: unpacks the source package once and prints its folder.
fetch() {
  local pkg="$1" glob="$2" dir
  dir="$(find "$src" -maxdepth 1 -type d -name "$glob" | head -n1)"
  if [ -z "$dir" ]; then
    ensure_sources
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web-deps: apt-get source $pkg failed" >&2
      exit 1
    }
    dir="$(find "$src" -maxdepth 1 -type d -name "$glob" | head -n1)"
  fi
  echo "$dir"
}

# record_checks CACHE OUT: keeps the results of the check_* macros (they cache as HAVE_*) as a preload.
record_checks() {
  {
    echo "# Configure check results for $(basename "$(dirname "$1")"), recorded by scripts/web-deps.sh"
    grep -E '^(HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$1" |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' || true
  } >"$2"
}

stamp() { [ -f "$deps/$1.done" ]; }
done_with() { touch "$deps/$1.done"; echo "web-deps: $1 built in $2 s"; }

# A library's configure checks run one small emcc compile and link each, which for SDL2 takes minutes.
# Their results depend only on the source version and on emscripten's, so they are kept in
# scripts/web-deps/<source folder>-emcc<version>.cmake and preloaded; with no such file the checks run
# and their results are written to build/web-deps/ for the next time.
emcc_version="$(emcc --version 2>/dev/null | head -n1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')"

cmake_dep() {
  local name="$1" dir="$2"
  shift 2
  local t0=$SECONDS
  local checks
  checks="$(basename "$dir")-emcc$emcc_version.cmake"
  local preload=()
  if [ -f "$root/scripts/web-deps/$checks" ]; then
    preload=(-C "$root/scripts/web-deps/$checks")
  fi
  emcmake cmake "${preload[@]}" -S "$dir" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  if [ ${#preload[@]} -eq 0 ]; then
    record_checks "$deps/build-$name/CMakeCache.txt" "$deps/$checks"
  fi
  cmake --build "$deps/build-$name" -j"$jobs" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  done_with "$name" $((SECONDS - t0))
}

if ! stamp sdl2; then
  cmake_dep sdl2 "$(fetch libsdl2 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
fi
if ! stamp freetype; then
  cmake_dep freetype "$(fetch freetype 'freetype-2*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi
if ! stamp sdl2-ttf; then
  cmake_dep sdl2-ttf "$(fetch libsdl2-ttf 'libsdl2-ttf-2*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
fi
if ! stamp sdl2-image; then
  # stb decodes PNG and JPEG, nanosvg draws SVG; nothing else is wanted.
  cmake_dep sdl2-image "$(fetch libsdl2-image 'libsdl2-image-2*')" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
fi
if ! stamp sdl2-mixer; then
  # WAV, and Ogg Vorbis through the bundled stb decoder.
  cmake_dep sdl2-mixer "$(fetch libsdl2-mixer 'libsdl2-mixer-2*')" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVPACK=OFF
fi
if ! stamp sqlite; then
  t0=$SECONDS
  dir="$(fetch sqlite3 'sqlite3-3*')"
  # The amalgamation is generated with the host's compiler and tclsh, then compiled for the browser.
  mkdir -p "$deps/build-sqlite"
  (cd "$deps/build-sqlite" && "$dir/configure" >/dev/null && make -j"$jobs" sqlite3.c >/dev/null) \
    >"$deps/sqlite.log" 2>&1 || { tail -30 "$deps/sqlite.log"; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$deps/build-sqlite/sqlite3.c" \
    -o "$deps/build-sqlite/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite/sqlite3.o"
  cp "$deps/build-sqlite/sqlite3.h" "$prefix/include/"
  done_with sqlite $((SECONDS - t0))
fi
# Header-only libraries come from the installed Debian packages (their headers are the same for every
# target); fmt and spdlog are used header-only in the browser.
if ! stamp headers; then
  mkdir -p "$prefix/include"
  for d in nlohmann glm fmt spdlog tweeny; do
    [ -d "/usr/include/$d" ] && cp -r "/usr/include/$d" "$prefix/include/"
  done
  done_with headers 0
fi
echo "web-deps: ready in $prefix"
