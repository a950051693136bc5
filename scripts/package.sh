#!/usr/bin/env bash
# Builds the two release packages in dist/, from the source tree alone:
#   rooster_VERSION_ARCH.deb       the optimised game for Debian and Ubuntu, with its
#                                  manual page, menu entry and icons (checked with lintian)
#   rooster-web-VERSION.tar.gz     the browser version's site folder, to copy to any
#                                  static web host, with LEESMIJ.txt on how
#   SHA256SUMS                     the checksums of both
# VERSION is the project's version in CMakeLists.txt.
#
# Usage: scripts/package.sh   (JOBS=N builds with N jobs instead of one per CPU)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs game page dpkg-dev binutils lintian
version=$(sed -n 's/^project(rooster VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
[[ -n $version ]] || { echo "package.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
changelog_version=$(sed -n '1s/^rooster (\([^)]*\)).*/\1/p' packaging/debian/changelog)
if [[ $changelog_version != "$version" ]]; then
  echo "package.sh: packaging/debian/changelog starts with version $changelog_version," \
    "CMakeLists.txt says $version: add an entry for $version at its top" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT

rm -rf dist
mkdir -p dist

echo "=== Debian package"
# Debian's own build flags (hardening included), as a Debian package is built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
rm -rf build/package
quietly cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
quietly cmake --build --preset package -j "$jobs"

root=build/package/deb
docs=$root/usr/share/doc/rooster
quietly env DESTDIR="$PWD/$root" cmake --install build/package
program=$root/usr/games/rooster
[[ -x $program ]] || { echo "package.sh: the install put no program in /usr/games" >&2; exit 1; }
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
gzip -9n "$root/usr/share/man/man6/rooster.6"
mkdir -p "$docs"
cp packaging/debian/copyright "$docs/copyright"
gzip -9nc packaging/debian/changelog >"$docs/changelog.gz"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$program"
# The same bytes from the same sources: every time in the packages is the last
# commit's (dpkg-deb takes its own from SOURCE_DATE_EPOCH).
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH

# The libraries the program really links, and the packages with their lowest
# versions that provide them, as dpkg-shlibdeps finds them for any package.
shlibs=build/package/shlibdeps
mkdir -p "$shlibs/debian"
printf 'Source: rooster\n\nPackage: rooster\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$OLDPWD/$program" 2>"$log") ||
  { cat "$log" >&2; exit 1; }
depends=${depends#shlibs:Depends=}
# Installed-Size as dpkg counts it: every file in whole KiB, every folder as one.
installed_size=$(find "$root" -path "$root/DEBIAN" -prune -o \
  \( -type f -printf '%s\n' -o -printf '1024\n' \) |
  awk '{ total += int(($1 + 1023) / 1024) } END { print total }')

mkdir -p "$root/DEBIAN"
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@DEPENDS@|$depends|" \
  -e "s|@INSTALLED_SIZE@|$installed_size|" packaging/debian/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -printf '%P\n' | LC_ALL=C sort |
  sed 's|^|usr/|' | xargs -d '\n' md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
deb=dist/rooster_${version}_${arch}.deb
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
quietly dpkg-deb --root-owner-group -Zxz --build "$root" "$deb"
echo "Depends: $depends"

echo "=== lintian"
# An error stops the release; a warning is shown (this package has none today).
lintian --info --display-info --fail-on error "$deb"

echo "=== web release"
quietly cmake --preset package-web
quietly cmake --build --preset package-web -j "$jobs"
web=rooster-web-$version
stage=build/package-web/release
rm -rf "$stage"
mkdir -p "$stage"
cp -r build/package-web/site "$stage/$web"
sed "s|@VERSION@|$version|" packaging/web/LEESMIJ.txt >"$stage/$web/LEESMIJ.txt"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  -C "$stage" -cf - "$web" | gzip -9n >"dist/$web.tar.gz"

(cd dist && sha256sum -- * >SHA256SUMS)
echo "=== dist/"
(cd dist && ls -l --time-style=+ -- * | awk '{ print $5, $NF }' && cat SHA256SUMS)
