# Sourced by the library builds for other systems (windows_libraries.sh, web_libraries.sh), with
# `cache` set: a prefix for the running Debian release in the cache, made under a lock, printed at
# once when it is complete; a work folder and its log; each step's output kept in the log, shown
# only when it fails; and the release's own source packages, fetched through a sources list and a
# lists folder of the build's own. The machine's apt configuration is left alone, and apt checks
# the sources against the archive's signed indexes.

mirror=${ANIMACOES_DEBIAN_MIRROR:-http://deb.debian.org/debian}
. /etc/os-release
prefix=$cache/$VERSION_CODENAME
work=$cache/work-$VERSION_CODENAME
log=$work/build.log
jobs=$(nproc 2>/dev/null || echo 2)
builder=$(basename "$0")

mkdir -p "$cache"
# One build at a time: a second, from another checkout, would remove the first one's folders under it.
exec 9> "$cache/lock-$VERSION_CODENAME"
flock 9
if [ -e "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$prefix"

# Runs a step with its output in the log, shown only when it fails.
step() {
  if ! "$@" >> "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$builder: failed: $*" >&2
    exit 1
  fi
}

# Fetches the source packages named and unpacks them in the work folder.
fetch_sources() {
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $VERSION_CODENAME main" \
    > "$work/sources.list"
  local apt=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
  # As root, apt's downloads would otherwise drop to _apt, who cannot write the cache's folder.
  if [ "$(id -u)" = 0 ]; then
    apt+=(-o APT::Sandbox::User=root)
  fi
  step apt-get "${apt[@]}" update
  (cd "$work" && step apt-get "${apt[@]}" source --only-source "$@")
}

# Marks the prefix complete, removes the work folder and prints the prefix.
finish_prefix() {
  rm -rf "$work"
  touch "$prefix/complete"
  echo "$prefix"
}
