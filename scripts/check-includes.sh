#!/usr/bin/env bash
# The include rules, checked on every include line of the files they govern:
# - The renderer draws the frame's draw list and nothing else: its files may include the standard
#   library, third-party headers (or the tables of functions that stand for them there,
#   LateLibraries.h), its own folder and, of the engine, only the draw list and the mesh data it
#   carries. Nothing of the game, the ad SDK or the engine's scene objects.
# - Inside the game an include points one way between rooms: the screens (the dispatcher that
#   routes every control's press) sit above the weapons, so nothing in game/weapons/ includes
#   game/screens/. The weapons reach the dispatcher through game/weapons/FiringView.h.
# - The platform serves the engine and only reports what the device does: nothing in platform/
#   includes the game, its scenes, the ad SDK or the app (what lies over the game, the test ads,
#   is asked about presses through hooks the app hands the platform).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# The project header named by an include line, in `header`; false for <...> includes.
# Unreadable include lines fail the check.
included_header() {
  local file="$1" line="$2" text="$3" target
  target="${BASH_REMATCH[1]}"
  case "$target" in
    \<*) return 1 ;;  # the standard library and third-party headers
    \"*\"*) header="${target#\"}"; header="${header%%\"*}"; return 0 ;;
    *) echo "$file:$line: an include the check cannot read: $text" >&2; status=1; return 1 ;;
  esac
}

# check FILE ALLOWED FORBIDDEN MESSAGE: every project include of FILE matches ALLOWED and not
# FORBIDDEN (extended regular expressions over the header's path; an empty one matches nothing).
check() {
  local file="$1" allowed="$2" forbidden="$3" message="$4" line=0 text header
  while IFS= read -r text; do
    line=$((line + 1))
    [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] || continue
    included_header "$file" "$line" "$text" || continue
    if { [ -n "$allowed" ] && ! [[ "$header" =~ $allowed ]]; } ||
      { [ -n "$forbidden" ] && [[ "$header" =~ $forbidden ]]; }; then
      echo "$file:$line: ${message//HEADER/\"$header\"}" >&2
      status=1
    fi
  done <"$file"
}

# The renderer's files, and the two engine headers it may read (so that they stay plain data).
renderer=(platform/sdl/GlRenderer.h platform/sdl/GlRenderer.cpp platform/sdl/GlyphAtlas.h
  platform/sdl/GlyphAtlas.cpp platform/sdl/GlFunctions.h platform/sdl/GlFunctions.cpp
  platform/sdl/GlMeshShading.h
  engine/render/DrawList.h engine/render/MeshData.h)
for file in "${renderer[@]}"; do
  [ -f "$file" ] || { echo "check-includes: $file is gone; update the renderer's file list" >&2; status=1; continue; }
  check "$file" \
    '^(engine/render/DrawList\.h|engine/render/MeshData\.h|platform/sdl/Gl[A-Za-z]*\.h|platform/sdl/LateLibraries\.h)$' '' \
    "the renderer includes HEADER; it may draw only the draw list"
done

# The weapons below the screens.
weapons=(game/weapons/*.h game/weapons/*.cpp)
[ -e "${weapons[0]}" ] || { echo "check-includes: game/weapons/ has no files" >&2; status=1; }
for file in "${weapons[@]}"; do
  check "$file" '' '^game/screens/' \
    "game/weapons/ includes HEADER; the screens sit above the weapons (use game/weapons/FiringView.h)"
done

# The platform below the game.
platform_files=()
while IFS= read -r file; do platform_files+=("$file"); done < <(find platform -name '*.h' -o -name '*.cpp' | sort)
[ "${#platform_files[@]}" -gt 0 ] || { echo "check-includes: platform/ has no files" >&2; status=1; }
for file in "${platform_files[@]}"; do
  check "$file" '' '^(game|content|adsdk|app)/' \
    "platform/ includes HEADER; the platform reports what the device does and knows nothing above the engine"
done

[ "$status" -eq 0 ] && echo "check-includes: the renderer includes only the draw list and its own files; game/weapons/ includes nothing of game/screens/; platform/ nothing above the engine"
exit "$status"
