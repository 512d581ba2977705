#!/bin/sh
# Each game library includes only itself, the engine and the libraries its line in
# CMakeLists.txt (DASHFALL_DEPS_<folder>) names; the engine includes no game code. An
# include outside that list is a back-edge (or an undeclared edge) and fails here.
#   check-library-order.sh [path/to/CMakeLists.txt]
cd "$(dirname "$0")/.."
cmakelists="${1:-CMakeLists.txt}"
folders="services progression presentation stage fighter skills ai battle screens game app"
status=0
hits=$(mktemp)
trap 'rm -f "$hits"' EXIT

# "<folder> <dep> <dep>..." per DASHFALL_DEPS_ line (a set() may span lines).
deps_table=$(awk '
    /set\(DASHFALL_DEPS_/ { collecting = 1; line = "" }
    collecting { line = line " " $0; if ($0 ~ /\)/) { collecting = 0; print line } }
' "$cmakelists" | sed 's/.*DASHFALL_DEPS_//; s/[()]//g; s/  */ /g')

for folder in $folders; do
    [ -d "$folder" ] || continue
    [ "$folder" = app ] && continue  # the app may use every library
    allowed=$(echo "$deps_table" | awk -v f="$folder" '$1 == f { $1 = ""; print }')
    if [ -z "$allowed" ]; then
        echo "$folder: no DASHFALL_DEPS_$folder line in $cmakelists"
        status=1
        continue
    fi
    # Every project include of another folder.
    grep -rnoE '#include *"[a-z_]+/' "$folder" --include='*.h' --include='*.cpp' |
        sed -E 's/#include *"([a-z_]+)\//\1/' > "$hits"
    while IFS= read -r hit; do
        target=${hit##*:}
        where=${hit%:*}
        case " $folder engine $allowed " in
            *" $target "*) ;;
            *)
                case " $folders " in
                    *" $target "*)
                        echo "$where: $folder includes $target/, which is not among its libraries ($allowed )"
                        status=1
                        ;;
                esac
                ;;
        esac
    done < "$hits"
done

bad_engine=$(grep -rnE '#include *"('"$(echo "$folders" | tr ' ' '|')"')/' engine)
if [ -n "$bad_engine" ]; then
    echo "engine code includes game code:"
    echo "$bad_engine"
    status=1
fi
[ $status -eq 0 ] && echo "library order ok"
exit $status
