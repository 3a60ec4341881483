# Sourced by the third-party checks: Ruffle's picture of a movie served on 127.0.0.1:$port,
# $width x $height, taken by headless Chromium (the user data folder in $work).
# ruffle_screenshot <movie> <picture>: true when the picture was taken. A loaded machine can make
# Chromium miss its time budget, or take the picture before the player has drawn (a page of one
# colour): up to three tries, each waiting longer. The log goes beside the picture.
ruffle_screenshot() {
    local movie="$1" picture="$2" budget
    for budget in 20000 40000 60000; do
        rm -f "$picture"
        rm -rf "$work/chromium"  # a profile kept from an earlier run can leave the player's page blank
        timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
            --hide-scrollbars --window-size="$width,$height" --virtual-time-budget="$budget" \
            --screenshot="$picture" "http://127.0.0.1:$port/ruffle-check.html?movie=$movie&hold=drawn" >"${picture%.png}.log" 2>&1 || true
        [ -s "$picture" ] || continue
        [ "$(convert "$picture" -crop "${width}x${height}+0+0" +repage -format %k info:)" != 1 ] && return 0
    done
    [ -s "$picture" ]
}

# ruffle_matches <movie> <our picture> <name>: whether one of three of Ruffle's pictures of the
# movie, cropped to the stage, differs from ours in at most 2% of the pixels at a fuzz of 10%.
# The player's picture now and then comes out a pixel off (the whole stage shifted) in one run
# and not in the next. It goes to $work/<name>-ruffle.png, the last difference to
# $work/<name>-diff.png.
ruffle_matches() {
    local movie="$1" ours="$2" name="$3" differing allowed=$((width * height * 2 / 100))
    for _ in 1 2 3; do
        if ! ruffle_screenshot "$movie" "$work/$name-ruffle-full.png"; then
            echo "$movie: no screenshot"
            return 1
        fi
        convert "$work/$name-ruffle-full.png" -crop "${width}x${height}+0+0" +repage -alpha off "$work/$name-ruffle.png"
        differing="$(compare -metric AE -fuzz 10% "$work/$name-ruffle.png" "$ours" "$work/$name-diff.png" 2>&1 >/dev/null || true)"
        echo "$movie: $differing of $((width * height)) pixels differ (at most $allowed)"
        [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$allowed" ] && return 0
    done
    return 1
}
