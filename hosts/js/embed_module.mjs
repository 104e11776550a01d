// Writes the module's bytes as a JavaScript module holding them in base64,
// so that the package loads them without a file system or a fetch.
//
//   node embed_module.mjs <ewmix.wasm> <wasm-bytes.js>
import { readFileSync, writeFileSync } from "node:fs";

const [module, output] = process.argv.slice(2);
const base64 = readFileSync(module).toString("base64");
writeFileSync(output, "// ewmix.wasm in base64, written by the build; do not edit.\n" +
                      `export const wasmBase64 = "${base64}";\n`);
