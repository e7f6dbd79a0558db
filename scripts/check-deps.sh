#!/usr/bin/env bash
# Checks that scripts/deps.sh names every Debian package a build really used: the CMake package configs
# and pkg-config libraries the configure step found, and the shared libraries the programs and tests
# load. A package counts as named when deps.sh lists it, when a listed package needs it (Depends and
# Pre-Depends, recursively, first alternative), or when it belongs to the base system (Essential, or
# Priority required). A machine that happens to have a package already would otherwise hide its absence.
# Usage: check-deps.sh [build folder, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/test}
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ]; then
    echo "check-deps: $cache not found; build first" >&2
    exit 2
fi

declare -A why=() # file -> what used it
problems=()

# Package configs: <Name>_DIR holding <Name>Config.cmake or <name>-config.cmake, outside this tree.
while IFS='=' read -r key dir; do
    name=${key%%_DIR:*}
    case "$dir" in "$root"/* | "") continue ;; esac
    for config in "$dir/${name}Config.cmake" "$dir/${name,,}-config.cmake"; do
        if [ -f "$config" ]; then
            why[$config]="CMake package $name"
            break
        fi
    done
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$cache")

# Libraries that pkg_check_modules found (the -dev package's link name).
while IFS='=' read -r key file; do
    case "$file" in "$root"/* | "") continue ;; esac
    why[$file]="pkg-config library ${key#pkgcfg_lib_}"
done < <(grep -E '^pkgcfg_lib_[A-Za-z0-9_]+:FILEPATH=/' "$cache" | sed 's/:FILEPATH//')

# Shared libraries of the programs and the test executables.
binaries=()
for f in "$build"/bin/* "$build"/tests/*; do
    [ -f "$f" ] && [ -x "$f" ] && [ "$(head -c 4 "$f")" = $'\x7fELF' ] && binaries+=("$f")
done
if [ ${#binaries[@]} -eq 0 ]; then
    echo "check-deps: no programs or tests in $build" >&2
    exit 2
fi
for b in "${binaries[@]}"; do
    while read -r line; do
        case "$line" in
        *"=> not found"*) problems+=("${line%% =>*} (needed by $(basename "$b")): not found") ;;
        *"=> /"*) lib=${line#*=> } ;;
        /*) lib=$line ;;
        *) continue ;;
        esac
        [ "${lib:-}" ] || continue
        lib=${lib%% (0x*}
        [ -n "${why[$lib]:-}" ] || why[$lib]="linked by $(basename "$b")"
        lib=""
    done < <(ldd "$b" 2>/dev/null)
done

# A file is known to dpkg under the path a package shipped it: the path as used, its target, and the
# other spelling of each on a merged /usr (/lib/x -> /usr/lib/x).
spellings() {
    local p
    for p in "$1" "$(realpath -e "$1" 2>/dev/null || true)"; do
        [ -n "$p" ] || continue
        echo "$p"
        case "$p" in
        /usr/lib/* | /usr/lib64/* | /usr/bin/* | /usr/sbin/*) echo "${p#/usr}" ;;
        /lib/* | /lib64/* | /bin/* | /sbin/*) echo "/usr$p" ;;
        esac
    done
}
declare -A candidates=()
for f in "${!why[@]}"; do
    while read -r s; do candidates[$s]=1; done < <(spellings "$f")
done
declare -A owners=() # path -> owning packages, without the architecture
while IFS= read -r line; do
    case "$line" in diversion\ *) continue ;; esac
    path=${line#*: }
    pkgs=$(echo "${line%%: /*}" | tr -d ' ' | tr ',' '\n' | sed 's/:.*//' | sort -u | tr '\n' ' ')
    owners[$path]="${owners[$path]:-}$pkgs"
done < <(dpkg -S "${!candidates[@]}" 2>/dev/null || true)

# Packages present on a fresh machine after deps.sh: the list, the base system and what they need.
mapfile -t listed < <(./scripts/deps.sh --list)
present=$(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F'\t' -v listed="${listed[*]}" '
    function bare(name) { sub(/\(.*/, "", name); gsub(/[ \t]/, "", name); sub(/:.*/, "", name); return name }
    function add(p) { if ((p in installed) && !(p in seen)) { seen[p] = 1; queue[++tail] = p } }
    $1 ~ /^[ih]i/ {
        installed[$2] = 1; deps[$2] = $6
        n = split($5, prov, ","); for (i = 1; i <= n; i++) providers[bare(prov[i])] = providers[bare(prov[i])] " " $2
        if ($3 == "yes" || $4 == "required") base[$2] = 1
    }
    END {
        n = split(listed, l, " "); for (i = 1; i <= n; i++) add(l[i])
        for (p in base) add(p)
        for (head = 1; head <= tail; head++) {
            n = split(deps[queue[head]], clause, ",")
            for (i = 1; i <= n; i++) {
                # apt installs the first alternative; a virtual one by any installed provider.
                split(clause[i], alt, "|"); a = bare(alt[1])
                if (a == "") continue
                add(a)
                m = split(providers[a], pv, " "); for (j = 1; j <= m; j++) add(pv[j])
            }
        }
        for (p in seen) print p
    }')
declare -A ok=()
for p in $present; do ok[$p]=1; done

declare -A unlisted=()
for f in "${!why[@]}"; do
    found=""
    while read -r s; do found="$found${owners[$s]:-}"; done < <(spellings "$f")
    if [ -z "$found" ]; then
        problems+=("$f (${why[$f]}): no Debian package owns it")
        continue
    fi
    covered=""
    for p in $found; do [ -n "${ok[$p]:-}" ] && covered=1; done
    if [ -z "$covered" ]; then
        for p in $(echo "$found" | tr ' ' '\n' | sort -u); do
            unlisted[$p]="${unlisted[$p]:-$f (${why[$f]})}"
        done
    fi
done
for p in "${!unlisted[@]}"; do
    problems+=("$p: ships ${unlisted[$p]}")
done

if [ ${#problems[@]} -gt 0 ]; then
    echo "check-deps: the build used what scripts/deps.sh neither lists nor pulls in:" >&2
    printf '  %s\n' "${problems[@]}" | sort >&2
    exit 1
fi
echo "check-deps: ${#why[@]} files used by the build, all from packages deps.sh installs"
