#!/bin/bash
# Draws Brindlewick's menu pictures with ImageMagick.
#   make_gui_images.sh <list file> <output folder> <caption font> <convert>
# The list file (gui_images.txt) names every picture; the look is set here:
# a dusk sky over a ruined tower crossed by laser beams, and dark slate plates
# framed in bronze with parchment lettering for the buttons.
set -euo pipefail

list=$1
out=$2
font=$3
convert=${4:-convert}

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# PNG files without time stamps, so that every build writes the same bytes.
save() {
    local target=${*: -1}
    "$convert" "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "$target"
}

# One palette for every picture.
ink_dark='#1b0f05'
bronze='#b8863b'
bronze_bright='#ffd36b'
bronze_dull='#7d5a26'
parchment='#efe2bf'

# --- buttons ---------------------------------------------------------------
# plate <file> <w> <h> <label> <state: norm|hover|down>
plate() {
    local file=$1 w=$2 h=$3 label=$4 state=$5
    local top bottom border text glow dx=0 dy=0
    case $state in
        norm) top='#323a66' bottom='#141731' border=$bronze text=$parchment glow=none ;;
        hover) top='#4a5a9c' bottom='#1f2750' border=$bronze_bright text='#fff8e2' glow='#ffb84a' ;;
        down) top='#0f1226' bottom='#272e58' border=$bronze_dull text='#cdb98c' glow=none dx=2 dy=2 ;;
    esac
    local r=$((h / 4)) x1=$((w - 4)) y1=$((h - 4))
    local pt=$((h * 9 / 20))
    # Body: a vertical gradient cut to a rounded plate.
    "$convert" -size "${w}x${h}" "gradient:${top}-${bottom}" \
        \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 3,3 $x1,$y1 $r,$r" \) \
        -alpha off -compose CopyOpacity -composite "$tmp/body.png"
    # A soft light band along the top edge gives the plate some volume.
    "$convert" "$tmp/body.png" \
        \( -size "${w}x${h}" xc:none -fill 'rgba(255,255,255,0.10)' \
           -draw "roundrectangle 6,6 $((w - 7)),$((h / 2)) $((r - 2)),$((r - 2))" \) \
        -compose SrcAtop -composite "$tmp/body.png"
    if [ "$glow" != none ]; then
        # Hover: an amber glow just inside the frame.
        "$convert" "$tmp/body.png" \
            \( -size "${w}x${h}" xc:none -fill none -stroke "$glow" -strokewidth 6 \
               -draw "roundrectangle 6,6 $((w - 7)),$((h - 7)) $r,$r" -blur 0x4 \) \
            -compose SrcAtop -composite "$tmp/body.png"
    fi
    # Frame and lettering (with a dark drop shadow so it reads on any screen).
    save "$tmp/body.png" \
        -fill none -stroke "$border" -strokewidth 3 -draw "roundrectangle 3,3 $x1,$y1 $r,$r" \
        -stroke none -font "$font" -pointsize "$pt" -gravity center \
        -fill "$ink_dark" -annotate "+$((dx + 2))+$((dy + 2))" "$label" \
        -fill "$text" -annotate "+${dx}+${dy}" "$label" \
        "$out/$file"
}

# --- titles ----------------------------------------------------------------
# title <file> <w> <h> <caption>: gold lettering, dark outline, warm glow.
title() {
    local file=$1 w=$2 h=$3 caption=$4
    local pt=$((h * 2 / 3))
    "$convert" -size "${w}x${h}" xc:none -font "$font" -pointsize "$pt" -gravity center \
        -fill "$ink_dark" -stroke "$ink_dark" -strokewidth 8 -annotate +0+0 "$caption" \
        "$tmp/outline.png"
    "$convert" "$tmp/outline.png" -fill '#ff9a2e' -colorize 100 -channel A -evaluate multiply 0.55 \
        +channel -blur 0x9 "$tmp/glow.png"
    "$convert" -size "${w}x${h}" gradient:'#fff4c0'-'#c07a1c' \
        \( -size "${w}x${h}" xc:black -font "$font" -pointsize "$pt" -gravity center \
           -fill white -annotate +0+0 "$caption" \) \
        -alpha off -compose CopyOpacity -composite "$tmp/gold.png"
    save "$tmp/glow.png" "$tmp/outline.png" -compose Over -composite \
        "$tmp/gold.png" -compose Over -composite "$out/$file"
}

# --- main menu background ----------------------------------------------------
background() {
    local file=$1 w=1024 h=768
    # Dusk sky, warm at the horizon.
    "$convert" -size "${w}x${h}" gradient:'#070a22'-'#4a1f3f' \
        \( -size 1600x700 xc:'#e06e3c' \( -size 800x800 radial-gradient:gray55-black -resize "1600x700!" \) \
           -alpha off -compose CopyOpacity -composite \) \
        -geometry -300+330 -compose Over -composite "$tmp/sky.png"
    # Stars: a fixed seed keeps them where they are from build to build.
    "$convert" -size "${w}x${h}" xc:gray50 -seed 1735 +noise Random -colorspace Gray \
        -threshold 99.6% -blur 0x0.6 -level 0%,60% \
        \( -size "${w}x${h}" gradient:white-black \) -compose Multiply -composite "$tmp/stars.png"
    "$convert" "$tmp/sky.png" "$tmp/stars.png" -compose Screen -composite "$tmp/sky.png"
    # A pale moon with a halo, up to the right above the menu.
    "$convert" "$tmp/sky.png" \
        \( -size "${w}x${h}" xc:none -fill '#f3e6c4' -draw "circle 880,110 880,150" -blur 0x22 \) \
        -compose Screen -composite \
        -fill '#f6ecd2' -draw "circle 880,110 880,146" \
        -fill '#e2d3ae' -draw "circle 868,100 868,108 circle 893,122 893,127" "$tmp/sky.png"
    # Far hills, near hills, and the ruined tower with the laser emitter.
    "$convert" "$tmp/sky.png" \
        -fill '#251433' -draw "polygon 0,600 120,540 260,575 420,520 600,570 760,530 900,565 1024,540 1024,768 0,768" \
        -fill '#140a1f' -draw "polygon 0,650 180,620 330,640 520,610 700,650 880,625 1024,645 1024,768 0,768" \
        -fill '#0b0612' \
        -draw "rectangle 90,250 250,768" \
        -draw "rectangle 80,230 104,262 rectangle 124,230 148,262 rectangle 168,230 192,262 rectangle 212,230 236,262" \
        -draw "polygon 236,230 262,230 262,300 250,300" \
        -draw "rectangle 250,430 330,445" \
        -draw "rectangle 0,690 1024,768" \
        -stroke '#1a1026' -strokewidth 1 \
        -draw "line 90,300 250,300 line 90,380 250,380 line 90,420 250,420 line 90,540 250,540" \
        -draw "line 90,600 250,600 line 90,650 250,650 line 170,300 170,380 line 120,380 120,420" \
        -draw "line 210,420 210,540 line 140,540 140,600 line 200,600 200,650" -stroke none \
        -fill '#ffb347' \
        -draw "roundrectangle 130,320 150,360 8,8 roundrectangle 190,320 210,360 8,8" \
        -draw "roundrectangle 160,470 180,510 8,8" \
        "$tmp/scene.png"
    # Laser beams: a red beam from the tower strikes a mirror and turns upwards
    # as a green one, left of the menu; a blue beam crosses high up. Drawn thin and then glowed.
    "$convert" -size "${w}x${h}" xc:none -strokewidth 3 \
        -stroke '#ff3b30' -draw "line 330,437 400,600" \
        -stroke '#45ff7a' -draw "line 400,600 430,0" \
        -stroke '#4fa8ff' -draw "line 0,140 420,95" \
        "$tmp/beams.png"
    "$convert" "$tmp/beams.png" -blur 0x7 "$tmp/beams_glow.png"
    "$convert" "$tmp/scene.png" "$tmp/beams_glow.png" -compose Screen -composite \
        "$tmp/beams_glow.png" -compose Screen -composite \
        "$tmp/beams.png" -compose Over -composite \
        -fill '#c9d6e8' -stroke '#0b0612' -strokewidth 2 -draw "polygon 380,601 420,594 421,600 381,607" \
        -fill '#0b0612' -stroke none -draw "rectangle 397,605 403,690" \
        "$tmp/scene.png"
    # A shaded field on the right keeps the menu buttons and texts readable,
    # then a vignette draws the eye inwards.
    "$convert" "$tmp/scene.png" \
        \( -size "${w}x${h}" xc:'#05040e' \( -size "${w}x${h}" xc:black -fill gray60 \
           -draw "roundrectangle 440,250 990,740 30,30" -blur 0x20 \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size "${w}x${h}" xc:black \( -size 1100x1100 radial-gradient:black-gray70 -resize "1400x1100!" \
           -gravity center -crop "${w}x${h}+0+0" +repage \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$tmp/final.png"
    save "$tmp/final.png" "$out/$file"
}

background main_menu_background.png

while read -r kind base w h label; do
    case $kind in
        '' | '#'*) continue ;;
        button)
            for state in norm hover down; do plate "${base}_${state}.png" "$w" "$h" "$label" "$state"; done ;;
        plate) plate "${base}.png" "$w" "$h" "$label" norm ;;
        title) title "${base}.png" "$w" "$h" "$label" ;;
        *) echo "make_gui_images.sh: unknown kind '$kind' in $list" >&2; exit 1 ;;
    esac
done <"$list"
