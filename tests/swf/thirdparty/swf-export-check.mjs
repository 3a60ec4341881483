// Parses each exported SWF file with the third-party parser and checks the header (frame count,
// stage in twips, rate) and that it defines exactly one sprite:
// node swf-export-check.mjs frames width height rate files...
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const [frames, width, height, rate, ...files] = process.argv.slice(2);
let failed = false;
for (const file of files) {
    try {
        const movie = parseSwf(readFileSync(file));
        const header = movie.header;
        const problems = [];
        if (header.frameCount !== Number(frames)) problems.push(`frameCount ${header.frameCount}`);
        if (header.frameSize.xMax - header.frameSize.xMin !== Number(width) * 20) problems.push("width");
        if (header.frameSize.yMax - header.frameSize.yMin !== Number(height) * 20) problems.push("height");
        if (header.frameRate.epsilons !== Number(rate) * 256) problems.push("frame rate");
        const raw = movie.tags.filter((tag) => tag.type === TagType.Raw || tag.type === TagType.RawBody).length;
        if (raw !== 0) problems.push(`${raw} tags not understood`);
        const sprites = movie.tags.filter((tag) => tag.type === TagType.DefineSprite).length;
        if (sprites !== 1) problems.push(`${sprites} DefineSprite tags`);
        const shown = movie.tags.filter((tag) => tag.type === TagType.ShowFrame).length;
        if (shown !== Number(frames)) problems.push(`${shown} ShowFrame tags`);
        console.log(`${file}: frameCount ${header.frameCount}, ${sprites} DefineSprite, ${movie.tags.length} tags` +
                    `${problems.length ? ", WRONG: " + problems.join(", ") : ""}`);
        failed ||= problems.length > 0;
    } catch (error) {
        console.log(`${file}: parse failed: ${error}`);
        failed = true;
    }
}
process.exit(failed ? 1 : 0);
