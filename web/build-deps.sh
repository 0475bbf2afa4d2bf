#!/usr/bin/env bash
# Builds the game's libraries for the browser (wasm32, emscripten) from Debian's own source packages,
# into a cache folder outside the checkout. Emscripten's ports download their sources, which these
# machines cannot do, so every library comes from `apt-get source`.
#
# Usage: web/build-deps.sh CACHE_DIR [STEP...]   (steps name single libraries, for maintenance)
# Leaves CACHE_DIR/prefix (headers, static libraries, .pc files) and CACHE_DIR/env.sh. The prefix is
# rebuilt only when this script changes (its hash is stored in CACHE_DIR/prefix/.recipe).
set -euo pipefail
CACHE=${1:?usage: build-deps.sh CACHE_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
RECIPE=$(sha256sum "$HERE/build-deps.sh" | cut -c1-16)
PREFIX=$CACHE/prefix
SRC=$CACHE/debsrc
BLD=$CACHE/build
J=${JOBS:-$(nproc 2>/dev/null || echo 2)}

mkdir -p "$CACHE"
CACHE=$(cd "$CACHE" && pwd)
PREFIX=$CACHE/prefix SRC=$CACHE/debsrc BLD=$CACHE/build

# A private emscripten configuration with a writable cache: Debian's own is frozen and read-only.
if [ ! -f "$CACHE/emconfig" ]; then
  mkdir -p "$CACHE/emcache"
  cp -a /usr/share/emscripten/cache/. "$CACHE/emcache/" 2>/dev/null || true
  sed -e "s|^FROZEN_CACHE.*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$CACHE/emconfig"
  grep -q '^FROZEN_CACHE' "$CACHE/emconfig" || printf '\nFROZEN_CACHE = False\n' >> "$CACHE/emconfig"
  printf "\nCACHE = '%s'\n" "$CACHE/emcache" >> "$CACHE/emconfig"
fi
cat > "$CACHE/env.sh" <<ENV
export EM_CONFIG=$CACHE/emconfig
export EM_CACHE=$CACHE/emcache
# emcc needs Debian's JS modules (acorn), and 3.1.6's output breaks under node's built-in fetch.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export SHARDFALL_WEB_PREFIX=$PREFIX
ENV
. "$CACHE/env.sh"

STEPS=(sdl2 box2d freetype sdl2_ttf sdl2_image sdl2_mixer sqlite sodium fmt spdlog json cli11 tweeny)
if [ $# -gt 1 ]; then
  shift
  STEPS=("$@")
elif [ -f "$PREFIX/.recipe" ] && [ "$(cat "$PREFIX/.recipe")" = "$RECIPE" ]; then
  exit 0
else
  rm -rf "$PREFIX" "$BLD"
fi
echo "web: building the libraries for the browser into $PREFIX (once; about 5 minutes on 2 cores)"
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$BLD" "$SRC"

PKGS=(libsdl2 box2d freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 libsodium fmtlib spdlog
      nlohmann-json3 cli11)
( cd "$SRC"
  for p in "${PKGS[@]}"; do
    ls -d "$p"-*/ >/dev/null 2>&1 || apt-get source -qq "$p" >/dev/null 2>&1 || { echo "web: apt-get source $p failed (is a deb-src entry configured?)"; exit 1; }
  done )

src_of() { ls -d "$SRC/$1"-*/ | head -1; }
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-Os -DCMAKE_CXX_FLAGS=-Os)
cm() {  # cm NAME SOURCE [cmake options...]
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$BLD/$name" "${CM[@]}" "$@" >"$BLD/$name.log" 2>&1
  cmake --build "$BLD/$name" -j"$J" >>"$BLD/$name.log" 2>&1
  cmake --install "$BLD/$name" >>"$BLD/$name.log" 2>&1
}
step() {
  echo "web:   $1"
  case $1 in
  sdl2) cm sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
  box2d) cm box2d "$(src_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
  freetype) cm freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
  sdl2_ttf) cm sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
      -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" ;;
  sdl2_image) # stb_image loads and miniz writes PNGs: Debian's source keeps both, so no libpng or zlib
    cm sdl2_image "$(src_of libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
      -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" ;;
  sdl2_mixer) # the game synthesises its sounds: no codecs
    cm sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
      -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
      -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" ;;
  sqlite) # Debian ships the canonical tree: make the amalgamation natively (tclsh), compile it with emcc
    mkdir -p "$BLD/sqlite" && ( cd "$BLD/sqlite"
      "$(src_of sqlite3)"/configure --disable-tcl --disable-readline >configure.log 2>&1
      make -j"$J" sqlite3.c sqlite3.h >make.log 2>&1
      emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -c sqlite3.c -o sqlite3.o
      emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
      cp sqlite3.h "$PREFIX/include/" ) ;;
  sodium) # randomness comes from the browser's crypto.getRandomValues
    rm -rf "$BLD/sodium" && cp -a "$(src_of libsodium)" "$BLD/sodium" && ( cd "$BLD/sodium"
      { ./autogen.sh -s || autoreconf -fi; } >autogen.log 2>&1
      emconfigure ./configure --prefix="$PREFIX" --disable-shared --enable-static --without-pthreads --disable-ssp \
        --disable-asm --disable-pie CFLAGS=-Os >configure.log 2>&1
      emmake make -j"$J" install >make.log 2>&1 ) ;;
  fmt) cm fmt "$(src_of fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF ;;
  spdlog) cm spdlog "$(src_of spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
      -Dfmt_DIR="$PREFIX/lib/cmake/fmt" ;;
  json) cm json "$(src_of nlohmann-json3)" -DJSON_BuildTests=OFF ;;
  cli11) cm cli11 "$(src_of cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF ;;
  tweeny) # header-only; its source package is not in the archive, the headers of libtweeny-dev serve
    mkdir -p "$PREFIX/include/tweeny" && cp -a /usr/include/tweeny/. "$PREFIX/include/tweeny/" ;;
  *) echo "web: unknown step $1"; return 1 ;;
  esac
}
for s in "${STEPS[@]}"; do
  step "$s" || { echo "web: building $s failed; the log is in $BLD/$s.log (or $BLD/$s/)"; exit 1; }
done

# SDL2_ttf, _image and _mixer install no .pc file under emscripten; the game finds them with pkg-config.
mkpc() {
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
Name: $1
Description: $1 for the browser
Version: $2
Requires: sdl2 ${4:-}
Libs: -L\${prefix}/lib -l$1 $3
Cflags: -I\${prefix}/include -I\${prefix}/include/SDL2
PC
}
mkpc SDL2_ttf 2.20.1 "-lfreetype" freetype2
mkpc SDL2_image 2.6.3 ""
mkpc SDL2_mixer 2.6.2 ""
echo "$RECIPE" >"$PREFIX/.recipe"
echo "web: libraries ready ($(du -sh "$PREFIX" | cut -f1))"
