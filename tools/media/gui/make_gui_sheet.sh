#!/bin/bash
# Contact sheet of the menu pictures: the main menu put together as the game
# lays it out on a 1024 x 768 screen, above every picture with its file name.
#   make_gui_sheet.sh <picture folder> <sheet.png> <label font> <convert> <montage>
set -euo pipefail

gui=$1
sheet=$2
font=$3
convert=${4:-convert}
montage=${5:-montage}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# place <file> <x> <y> <w> <h>: relative window rectangle of the main menu.
args=()
place() {
    local w=$(awk "BEGIN{print int($4*1024+0.5)}") h=$(awk "BEGIN{print int($5*768+0.5)}")
    local x=$(awk "BEGIN{print int($2*1024+0.5)}") y=$(awk "BEGIN{print int($3*768+0.5)}")
    args+=(\( "$gui/$1" -resize "${w}x${h}!" \) -geometry "+${x}+${y}" -composite)
}
place title.png 0.43 0.35 0.4 0.1
place btn_new_norm.png 0.45 0.51 0.25 0.05
place btn_continue_hover.png 0.45 0.59 0.25 0.05
place btn_load_norm.png 0.45 0.67 0.25 0.05
place btn_level_down.png 0.45 0.75 0.25 0.05
place btn_credits_norm.png 0.45 0.83 0.17 0.05
place btn_quit_norm.png 0.45 0.91 0.13 0.05
"$convert" "$gui/main_menu_background.png" "${args[@]}" "$tmp/menu.png"

"$montage" -background '#1c1c24' -fill '#d8d8e0' -font "$font" -pointsize 14 -label '%f' \
    "$gui"/title.png "$gui"/end_of_level.png "$gui"/game_over.png \
    "$gui"/btn_*_norm.png "$gui"/btn_*_hover.png "$gui"/btn_*_down.png \
    "$gui"/continue.png "$gui"/cancel.png "$gui"/quit.png "$gui"/next_level.png "$gui"/retry.png \
    -geometry '340x80>+10+8' -tile 3x "$tmp/pictures.png"

"$convert" "$tmp/menu.png" "$tmp/pictures.png" -background '#1c1c24' -gravity center -append \
    -strip -define png:exclude-chunks=date,time "$sheet"
