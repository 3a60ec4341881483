// Parses the text movie with the third-party parser: its DefineFont2 must hold the glyph count
// given, its DefineText the glyph count of the text, and our own tag 731 must pass through as
// one raw tag: node swf-font-check.mjs text-hello.swf glyphs textGlyphs
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const [file, glyphs, textGlyphs] = process.argv.slice(2);
const problems = [];
try {
    const movie = parseSwf(readFileSync(file));
    const fonts = movie.tags.filter((tag) => tag.type === TagType.DefineFont);
    if (fonts.length !== 1) problems.push(`${fonts.length} fonts`);
    else if ((fonts[0].glyphs ?? []).length !== Number(glyphs)) problems.push(`${(fonts[0].glyphs ?? []).length} glyphs`);
    const texts = movie.tags.filter((tag) => tag.type === TagType.DefineText);
    const placed = texts.flatMap((text) => text.records.flatMap((record) => record.entries ?? []));
    if (placed.length !== Number(textGlyphs)) problems.push(`${placed.length} glyphs in the text`);
    const raw = movie.tags.filter((tag) => tag.type === TagType.Raw || tag.type === TagType.RawBody);
    const codes = raw.map((tag) => (tag.type === TagType.RawBody ? tag.code : (tag.data[0] | (tag.data[1] << 8)) >> 6));
    if (raw.length !== 1 || codes[0] !== 731) problems.push(`raw tags ${JSON.stringify(codes)}`);
    console.log(`${file}: ${fonts.length} font, ${placed.length} glyphs placed, raw tags ${JSON.stringify(codes)}`);
} catch (error) {
    problems.push(`parse failed: ${error}`);
}
if (problems.length) console.log(`${file}: WRONG: ${problems.join(", ")}`);
process.exit(problems.length ? 1 : 0);
