// Parses an exported SWF file with the third-party parser and compares what it finds with what
// our export says it wrote (the .json file the export program writes beside the movie): the
// DefineShape and DefineText tags (sprites' included), the clip depths placed in frame 1, each
// DefineFont's glyph count, each DefineSound's id, format, rate, channels and sample count, and
// each StartSound's frame, sound, stop flag, points, loops and envelope length. No tag may be
// left unparsed: node swf-contents-check.mjs file.swf file.json
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const [file, json] = process.argv.slice(2);
const expected = JSON.parse(readFileSync(json, "utf-8"));
// The parser names the rate codes by their nominal rates.
const rates = { 5500: 5500, 11000: 11025, 22000: 22050, 44000: 44100 };
try {
    const movie = parseSwf(readFileSync(file));
    const all = movie.tags.flatMap((tag) => (tag.type === TagType.DefineSprite ? [tag, ...tag.tags] : [tag]));
    const clipDepths = [];
    const starts = [];
    let frame = 0;
    for (const tag of movie.tags) {
        if (tag.type === TagType.ShowFrame) ++frame;
        if (tag.type === TagType.PlaceObject && frame === 0 && tag.clipDepth !== undefined) clipDepths.push(tag.clipDepth);
        if (tag.type === TagType.StartSound) {
            const info = tag.soundInfo;
            const start = { frame, soundId: tag.soundId, stop: info.syncStop };
            if (info.inPoint !== undefined) start.inPoint = info.inPoint;
            if (info.outPoint !== undefined) start.outPoint = info.outPoint;
            if (info.loopCount !== undefined) start.loopCount = info.loopCount;
            start.envelope = (info.envelopeRecords ?? []).length;
            starts.push(start);
        }
    }
    const found = {
        shapes: all.filter((tag) => tag.type === TagType.DefineShape).length,
        texts: all.filter((tag) => tag.type === TagType.DefineText).length,
        clipDepths: clipDepths.sort((a, b) => a - b),
        fonts: movie.tags.filter((tag) => tag.type === TagType.DefineFont).map((tag) => (tag.glyphs ?? []).length),
        sounds: movie.tags.filter((tag) => tag.type === TagType.DefineSound).map((tag) => ({
            id: tag.id, format: tag.format, rate: rates[tag.soundRate], channels: tag.soundType === 1 ? 2 : 1,  // SoundType.Stereo
            sampleCount: tag.sampleCount,
        })),
        starts,
    };
    expected.clipDepths.sort((a, b) => a - b);
    const raw = all.filter((tag) => tag.type === TagType.Raw || tag.type === TagType.RawBody).length;
    const problems = Object.keys(found).filter((key) => JSON.stringify(found[key]) !== JSON.stringify(expected[key]));
    if (raw !== 0) problems.push(`${raw} tags not understood`);
    console.log(`${file}: ${JSON.stringify(found)}`);
    for (const key of problems) console.log(`${file}: WRONG ${key}: expected ${JSON.stringify(expected[key])}`);
    process.exit(problems.length ? 1 : 0);
} catch (error) {
    console.log(`${file}: parse failed: ${error}`);
    process.exit(1);
}
