#!/usr/bin/env bash
# Trains the lip-sync recogniser's mouth-shape models from synthetic speech: builds the trainer
# (a release build in build/trainer, configured with PV_BUILD_LIPSYNC_TRAINER) and runs it under
# nice. It writes resources/lipsync/mouth-shapes.bin, the note beside it and the golden code
# track of one held-out sentence in tests/lipsync/data, and prints the held-out figures.
#
#   scripts/lipsync-train.sh [--threads N] [--seed N] [other trainer options]
#   scripts/lipsync-train.sh --ci-check
#   scripts/lipsync-train.sh --cross-validate [REPORT] [--threads N] [--seed N] [other trainer options]
#
# --ci-check is the step of continuous integration: when the trainer or its inputs changed
# since the note was written and the installed speech synthesisers are the note's versions, it
# trains again into a scratch folder and fails unless the model file comes out byte for byte
# the same; otherwise it only says why it skipped.
#
# --cross-validate holds out each voice family in turn (each espeak-ng accent and, when flite is
# installed, each flite voice), trains on the others and prints and writes the table of figures
# per held-out family (REPORT, by default build/trainer/cross-validation.txt) on 20 held-out
# recordings a family (--heldout 200 over ten families); it writes no models. It may run for an
# hour; options such as --min-frames make a reduced one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
note="$root/resources/lipsync/mouth-shapes-note.txt"
model="$root/resources/lipsync/mouth-shapes.bin"
golden="$root/tests/lipsync/data/lipsync-golden"
build="$root/build/trainer"
threads=4
seed=1
# The recipe of the shipped models: espeak-ng's accents alone, the trainer's defaults. The
# cross-validation compares other recipes (trainer options) against it; see
# resources/lipsync/README.md.
shipped_recipe=()

inputs_hash() {
    (cd "$root" && find lipsync/training scripts/lipsync-train.sh -type f -print0 | LC_ALL=C sort -z |
        xargs -0 sha256sum) | sha256sum | cut -c1-16
}

# The version of flite's headers, empty without them.
flite_version() {
    sed -n 's/^#define FLITE_PROJECT_VERSION "\(.*\)"/\1/p' /usr/include/flite/flite_version.h 2>/dev/null || true
}

# Two runs started together (two cross-validations side by side) take turns to configure and
# build, so neither sees the other's half-made build folder.
build_trainer() {
    source "$root/scripts/build-env.sh"
    mkdir -p "$build"
    (
        flock 9
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BUILD_TESTS=OFF -DPV_BUILD_BENCH=OFF \
            -DPV_BUILD_LIPSYNC_TRAINER=ON >/dev/null
        nice cmake --build "$build" --target pv_lipsync_train -- -j3
    ) 9>"$build/.build-lock"
}

run_trainer() {  # output note golden [options]
    local output="$1" out_note="$2" out_golden="$3"
    shift 3
    nice -n 10 "$build/bin/pv_lipsync_train" \
        --classes "$root/lipsync/training/mouth-classes.txt" \
        --train-words "$root/lipsync/training/train-words.txt" \
        --heldout-words "$root/lipsync/training/heldout-words.txt" \
        --output "$output" --note "$out_note" --golden "$out_golden" \
        --inputs-hash "$(inputs_hash)" --seed "$seed" --threads "$threads" ${shipped_recipe[@]+"${shipped_recipe[@]}"} "$@"
}

if [ "${1:-}" = "--ci-check" ]; then
    recorded="$(sed -n 's/^inputs: //p' "$note")"
    if [ "$recorded" = "$(inputs_hash)" ]; then
        echo "lipsync-train: trainer and inputs unchanged since the models were made; not retraining"
        exit 0
    fi
    version="$(pkg-config --modversion espeak-ng 2>/dev/null || true)"
    noted="$(sed -n 's/^speech synthesiser: //p' "$note")"
    if [ -z "$version" ] || [ "${noted#"$version"}" = "$noted" ]; then
        echo "lipsync-train: installed speech synthesiser '${version}' is not the note's '${noted}'; not retraining"
        exit 0
    fi
    flite_noted="$(sed -n 's/^flite: //p' "$note")"
    if [ -n "$flite_noted" ] && [ "$(flite_version)" != "$flite_noted" ]; then
        echo "lipsync-train: installed flite '$(flite_version)' is not the note's '${flite_noted}'; not retraining"
        exit 0
    fi
    seed="$(sed -n 's/^seed: //p' "$note")"
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    build_trainer
    run_trainer "$scratch/mouth-shapes.bin" "$scratch/note.txt" "$scratch/golden"
    cmp "$scratch/mouth-shapes.bin" "$model"
    echo "lipsync-train: the models come out byte for byte the same"
    exit 0
fi

if [ "${1:-}" = "--cross-validate" ]; then
    shift
    report="$build/cross-validation.txt"
    if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then report="$1"; shift; fi
    extra=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --threads) threads="$2"; shift 2 ;;
            --seed) seed="$2"; shift 2 ;;
            *) extra+=("$1"); shift ;;
        esac
    done
    build_trainer
    flite=()
    if [ -e /usr/include/flite/flite.h ]; then flite=(--flite-classes "$root/lipsync/training/flite-classes.txt"); fi
    nice -n 10 "$build/bin/pv_lipsync_train" \
        --classes "$root/lipsync/training/mouth-classes.txt" \
        --train-words "$root/lipsync/training/train-words.txt" \
        --heldout-words "$root/lipsync/training/heldout-words.txt" \
        --cross-validate "$report" --seed "$seed" --threads "$threads" --heldout 200 "${flite[@]}" "${extra[@]}"
    exit 0
fi

extra=()
while [ $# -gt 0 ]; do
    case "$1" in
        --threads) threads="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        *) extra+=("$1"); shift ;;
    esac
done
build_trainer
start=$(date +%s)
run_trainer "$model" "$note" "$golden" "${extra[@]}"
echo "lipsync-train: $(( $(date +%s) - start )) s in all; load: $(uptime | sed 's/.*load average: //')"
