# The Debian packages the project builds and tests with; scripts/dev and
# scripts/package both read these lists. A package that a build or a test
# needs goes here, never onto a machine by hand.
# shellcheck shell=bash disable=SC2034
# qt6-speech-dev's headers include Qt Quick's qqmlintegration.h, which only
# qt6-declarative-dev ships; the program never loads Qt Quick.
build_pkgs=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-charts-dev
            qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin flite1-dev
            libqt6sql6-sqlite qt6-image-formats-plugins fonts-liberation2 fonts-dejavu-core libgl-dev)
# speech-dispatcher and its espeak-ng voices: tests/scenario/real_listen.sh
# reads aloud through a server of its own. LibreOffice, gdal-bin, python3-dbf
# and python3-pyshp write the teachers' banks of tests/tools/tst_writers.
test_pkgs=(pulseaudio pulseaudio-utils sox xvfb xauth xfonts-base xdotool libbenchmark-dev clang
           speech-dispatcher speech-dispatcher-espeak-ng
           libclang-rt-14-dev python3-dbfread python3-dbf python3-pyshp appstream x11-utils dbus-daemon
           libreoffice-calc-nogui libreoffice-base-drivers gdal-bin wordnet-base)
# The screen-reader check, tests/orca/orca_run.sh, which installs these itself.
orca_pkgs=(orca speech-dispatcher at-spi2-core dbus xvfb xauth openbox xdotool)
