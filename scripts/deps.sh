# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the build needs and a fresh machine may lack.
# Sourced by ./run and ./test with the package list in $needed.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
      { apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2; } ||
      { echo "Could not install ${missing[*]}" >&2; return 1; }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# The sound module plays with FluidSynth and the TimGM6mb sound font; the
# graphics module prints through libcups and engraves with LilyPond; the
# import reads MusicXML with libxml2, .mxl with libzip, and the additions
# file's checksum is nettle's SHA-256.
build_packages=(cmake g++ ninja-build pkg-config libncurses-dev libfluidsynth-dev timgm6mb-soundfont
                libcups2-dev lilypond libxml2-dev libzip-dev nettle-dev)
# The tests also need GoogleTest, tmux for the terminal tests, GNU screen
# for the test inside screen, script(1) (bsdutils) for a pseudo-terminal,
# for printing a CUPS server (the test brings its own backend) and pdfinfo,
# mutool to read back what LilyPond engraved, groff and man to check the
# installed manual pages, and for live sound a PulseAudio daemon with a null
# sink and pactl; libvterm, a terminal emulator the project's own is checked
# against; xterm on a virtual X server (Xvfb, with xterm's fonts) and
# xdotool to press keys on its X keyboard for the test in a real xterm.
test_packages=(googletest libgtest-dev libgmock-dev tmux screen bsdutils libvterm-dev
               cups poppler-utils mupdf-tools groff-base man-db pulseaudio pulseaudio-utils
               clang-format-14 xterm xvfb xfonts-base xdotool)

# Configures and builds into the given directory with extra cmake arguments.
build_into() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null &&
    cmake --build "$root/$dir" -j "$(nproc)"
}
