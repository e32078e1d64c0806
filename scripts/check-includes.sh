#!/usr/bin/env bash
# The renderer draws the frame's draw list and nothing else: its files may include the standard
# library, third-party headers, its own folder and, of the engine, only the draw list and the mesh
# data it carries. Nothing of the game, the ad SDK or the engine's scene objects. Every include
# line of the renderer's files is checked against that list.
set -euo pipefail
cd "$(dirname "$0")/.."

# The renderer's files, and the two engine headers it may read (so that they stay plain data).
renderer=(platform/sdl/GlRenderer.h platform/sdl/GlRenderer.cpp platform/sdl/GlyphAtlas.h
  platform/sdl/GlyphAtlas.cpp platform/sdl/GlFunctions.h platform/sdl/GlFunctions.cpp
  engine/render/DrawList.h engine/render/MeshData.h)
# Project headers the renderer may include.
allowed='^(engine/render/DrawList\.h|engine/render/MeshData\.h|platform/sdl/Gl[A-Za-z]*\.h)$'

status=0
for file in "${renderer[@]}"; do
  [ -f "$file" ] || { echo "check-includes: $file is gone; update the renderer's file list" >&2; status=1; continue; }
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] || continue
    target="${BASH_REMATCH[1]}"
    case "$target" in
      \<*) continue ;;  # the standard library and third-party headers
      \"*\"*) header="${target#\"}"; header="${header%%\"*}" ;;
      *) echo "$file:$line: an include the check cannot read: $text" >&2; status=1; continue ;;
    esac
    if ! [[ "$header" =~ $allowed ]]; then
      echo "$file:$line: the renderer includes \"$header\"; it may draw only the draw list" >&2
      status=1
    fi
  done <"$file"
done
[ "$status" -eq 0 ] && echo "check-includes: the renderer includes only the draw list and its own files"
exit "$status"
