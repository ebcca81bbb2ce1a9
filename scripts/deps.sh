# Debian packages the project needs, installed only when missing. Sourced by the other scripts.

YATZY_BUILD_PACKAGES=(cmake g++ make pkg-config nlohmann-json3-dev libglm-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev
    fonts-dejavu-core libicu-dev
    libcurl4-openssl-dev)   # HTTP for the services, TLS through OpenSSL
YATZY_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang-format
    libssl-dev            # the tests' local HTTPS server and its certificate
    mono-mcs              # the independent reader and writer of the save format
    clang libclang-rt-14-dev   # libFuzzer
    dpkg-dev desktop-file-utils appstream)  # the package and the desktop files, checked

# install_packages PKG...: apt-get installs those not yet installed; silent when all are present.
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

yatzy_jobs() {
    nproc 2>/dev/null || echo 2
}

# step WHAT LOG COMMAND...: one progress line for a long command whose output goes to LOG;
# on failure the end of the log is shown. The line ctest ends with is repeated on success.
step() {
    local what=$1 log=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    printf '%s ... ' "$what"
    if ! "$@" >"$log" 2>&1; then
        echo "failed"
        tail -n 40 "$log"
        echo "(the whole output is in $log)"
        return 1
    fi
    local summary
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
    echo "done${summary:+ ($summary)}"
}
