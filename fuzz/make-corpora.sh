#!/usr/bin/env bash
# Seeds one corpus folder per fuzz target from the forge's data folder:
#   make-corpora.sh DATA OUT
set -euo pipefail
data=$1 out=$2
mkdir -p "$out"/{model,texture_def,pcx,wave,music,settings}
cd "$data"
for f in 3DO/*; do cp "$f" "$out/model/$(basename "$f")"; done
for f in WAV/*; do cp "$f" "$out/wave/$(basename "$f")"; done
for f in MUSIC/*; do cp "$f" "$out/music/$(basename "$f")"; done
# The pcx target's first byte picks the caller: 0 a texture read plain,
# 1 remapped, 2 the title picture.
i=0
for f in PCX/*; do
  case "$f" in *INTRO*) pick='\x02' ;; *) pick="\\x0$((i % 2))" ;; esac
  { printf "$pick"; cat "$f"; } > "$out/pcx/$(basename "$f")"
  i=$((i + 1))
done
# Texture.Def followed by the images it names, in the order it names them.
{
  cat Texture.Def
  sed -n '/#IMAGES/,/#TEXTURES/p' Texture.Def | tr -d '\r' | grep '=' | cut -d= -f2- |
    tr -d ' \t' | tr '\\' '/' | while read -r name; do
      printf '\n#PCX#\n'
      find . -ipath "./$name" -print -quit | xargs cat
    done
} > "$out/texture_def/forge"
# A settings file as the game writes it, and one with every key.
[ -f Vantor.Ini ] && cp Vantor.Ini "$out/settings/saved.ini"
cat > "$out/settings/all-keys.ini" <<'INI'
[Config]
Left=150
Top=78
Width=395
Height=332
Resolution=2
Mode=2
Stretch=yes
Texture=yes
SkyTexture=yes
Sound=no
IconBar=no
ShowMap=yes
ReliefMode=yes
ReliefColorMode=1
KeyAbsorb=Q
KeyBlock=B
[Save]
Level=12
Code=$1F
[Stereoscopic RED/GREEN]
RGreen=0x10
[Stereoscopic RED/BLUE]
GBlue=-5
INI
