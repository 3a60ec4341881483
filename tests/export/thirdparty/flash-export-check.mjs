// Parses an exported SWF file with the third-party parser: no exception, the header's frame
// count, stage in twips and rate, every tag understood and one ShowFrame per frame:
// node flash-export-check.mjs frames width height rate file
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const [frames, width, height, rate, file] = process.argv.slice(2);
try {
    const movie = parseSwf(readFileSync(file));
    const header = movie.header;
    const problems = [];
    if (movie.signature && movie.signature.compressionMethod && movie.signature.compressionMethod !== "none")
        problems.push(`compression ${movie.signature.compressionMethod}`);
    if (header.frameCount !== Number(frames)) problems.push(`frameCount ${header.frameCount}`);
    if (header.frameSize.xMax - header.frameSize.xMin !== Number(width) * 20) problems.push("width");
    if (header.frameSize.yMax - header.frameSize.yMin !== Number(height) * 20) problems.push("height");
    if (header.frameRate.epsilons !== Number(rate) * 256) problems.push(`frameRate ${header.frameRate.epsilons / 256}`);
    const raw = movie.tags.filter((tag) => tag.type === TagType.Raw || tag.type === TagType.RawBody).length;
    if (raw !== 0) problems.push(`${raw} tags not understood`);
    const shown = movie.tags.filter((tag) => tag.type === TagType.ShowFrame).length;
    if (shown !== Number(frames)) problems.push(`${shown} ShowFrame tags`);
    const shapes = movie.tags.filter((tag) => tag.type === TagType.DefineShape).length;
    if (shapes === 0) problems.push("no DefineShape");
    console.log(`${file}: frameCount ${header.frameCount}, frameRate ${header.frameRate.epsilons / 256}, ` +
                `${shapes} DefineShape, ${movie.tags.length} tags` +
                `${problems.length ? ", WRONG: " + problems.join(", ") : ""}`);
    process.exit(problems.length ? 1 : 0);
} catch (error) {
    console.log(`${file}: parse failed: ${error}`);
    process.exit(1);
}
