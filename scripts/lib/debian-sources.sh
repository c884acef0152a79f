# Fetches Debian's own source packages, with Debian's patches applied, through a private apt state,
# leaving the system's apt set-up alone. Sourced by the scripts that build libraries from them.
#   fetch_debian_sources ROOT PACKAGE...
# keeps the apt state (a deb-src entry for the archive and suites the system already uses, and its
# lists) in ROOT/apt and unpacks each package's newest source into ROOT/sources (emptied first);
# should a mirror lack a security update's files, the version of the release itself is taken (a
# later fix of the same upstream version changes no picture's pixels).
#   debian_source ROOT PACKAGE
# prints the folder a fetched package was unpacked into.

fetch_debian_sources() {
  local root=$1
  shift
  local apt_dir=$root/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local system_sources=/etc/apt/sources.list.d/debian.sources
  [ -f "$system_sources" ] || { echo "no $system_sources to take the archive from" >&2; return 1; }
  sed 's/^Types:.*/Types: deb-src/' "$system_sources" > "$apt_dir/debian-src.sources"
  local apt_options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir"
                     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                     -o Dir::Etc::preferencesparts=/dev/null -o APT::Sandbox::User=root -qq)
  apt-get "${apt_options[@]}" update
  local sources=$root/sources
  rm -rf "$sources"
  mkdir -p "$sources"
  local package
  for package in "$@"; do
    (cd "$sources" && { apt-get "${apt_options[@]}" source "$package" ||
                        apt-get "${apt_options[@]}" source "$package/bookworm"; } >> apt-source.log 2>&1) ||
      { cat "$sources/apt-source.log" >&2; return 1; }
    [ -n "$(debian_source "$root" "$package")" ] || { echo "apt-get source unpacked no $package" >&2; return 1; }
  done
}

debian_source() {
  find "$1/sources" -mindepth 1 -maxdepth 1 -type d -name "$2-*" -print -quit
}
