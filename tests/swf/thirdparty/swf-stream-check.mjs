// Counts the SoundStreamBlock tags of an SWF file with the third-party parser and prints the
// number alone: node swf-stream-check.mjs file.swf
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const movie = parseSwf(readFileSync(process.argv[2]));
console.log(movie.tags.filter((tag) => tag.type === TagType.SoundStreamBlock).length);
