// Parses an SWF file with the third-party parser and checks the record counts (style changes
// and edges) of its DefineShape tags in order: node swf-shapes-check.mjs file 5,5,5,3
// Exits 1 when the counts differ, a tag is not understood or the parse fails.
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const [file, expected] = process.argv.slice(2);
try {
    const movie = parseSwf(readFileSync(file));
    const counts = movie.tags.filter((tag) => tag.type === TagType.DefineShape).map((tag) => tag.shape.records.length);
    const raw = movie.tags.filter((tag) => tag.type === TagType.Raw || tag.type === TagType.RawBody).length;
    const found = counts.join(",");
    console.log(`${file}: shape records ${found}, ${raw} tags not understood`);
    process.exit(found === expected && raw === 0 ? 0 : 1);
} catch (error) {
    console.log(`${file}: parse failed: ${error}`);
    process.exit(1);
}
