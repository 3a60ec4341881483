# Sourced by the third-party checks: Ruffle's picture of a movie served on 127.0.0.1:$port,
# $width x $height, taken by headless Chromium (the user data folder in $work).
# ruffle_screenshot <movie> <picture>: true when the picture was taken. A loaded machine can make
# Chromium miss its time budget, or take the picture before the player has drawn (a page of one
# colour): up to three tries, each waiting longer. The log goes beside the picture.
ruffle_screenshot() {
    local movie="$1" picture="$2" budget
    for budget in 20000 40000 60000; do
        rm -f "$picture"
        timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/chromium" \
            --hide-scrollbars --window-size="$width,$height" --virtual-time-budget="$budget" \
            --screenshot="$picture" "http://127.0.0.1:$port/ruffle-check.html?movie=$movie" >"${picture%.png}.log" 2>&1 || true
        [ -s "$picture" ] || continue
        [ "$(convert "$picture" -crop "${width}x${height}+0+0" +repage -format %k info:)" != 1 ] && return 0
    done
    [ -s "$picture" ]
}
