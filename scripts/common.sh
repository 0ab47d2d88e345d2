# Shared by play.sh, test.sh and CI. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages play|test: installs whatever scripts/packages.txt lists and this machine lacks.
install_packages() {
    local missing=() name use
    while read -r name use; do
        [[ -z $name || $name == \#* || ($use == test && $1 != test) ]] && continue
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) == installed ]] || missing+=("$name")
    done <"$root/scripts/packages.txt"
    ((${#missing[@]})) || return 0

    local elevate=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
            exit 1
        fi
        elevate=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${elevate[@]}" apt-get update -q
    "${elevate[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -q -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: configures and builds; everything when no target is named.
build() {
    local preset=$1
    shift
    (cd "$root" && cmake --preset "$preset" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$preset" ${1:+--target "$@"})
}
