// Stages the package: copies its files into the staging folder, and writes
// its generated files there: the module's bytes and the input rules as JavaScript modules (so that the
// package loads them without a file system, a fetch or a JSON import), and
// the CommonJS twin of each module, for require() on every Node.js from 18
// and for bundlers that take the "require" condition.
//
//   node stage_package.mjs <ewmix.wasm> <input-rules.json> <index.js> <index.d.ts> <stage>
//                          <file>...
//
// The files given after the folder (README.md, LICENSE) are copied as they
// are. Every file of the folder gets mode 0644, as npm packs it: the linker
// writes ewmix.wasm executable, which a package's data file is not.
// index.cjs is index.js with its imports made require() calls and its
// exports assigned to `exports`; it is the same code, run the same way.
import { chmodSync, copyFileSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";

const [module, rules, index, types, stage, ...copied] = process.argv.slice(2);
for (const file of [module, index, types, ...copied]) copyFileSync(file, join(stage, basename(file)));
const banner = (source) => `// Written by the build from ${source}; do not edit.\n`;

// Both forms of a module that defines `name` as `value` (an expression),
// with `helpers` (functions it calls) after it.
function writeData(file, source, name, value, helpers = "") {
  writeFileSync(join(stage, `${file}.js`),
                `${banner(source)}export const ${name} = ${value};\n${helpers}`);
  writeFileSync(join(stage, `${file}.cjs`),
                `${banner(source)}"use strict";\nexports.${name} = ${value};\n${helpers}`);
}

writeData("wasm-bytes", "ewmix.wasm, in base64", "wasmBase64",
          JSON.stringify(readFileSync(module).toString("base64")));
// The rules frozen, so that no caller can change what every later call checks.
writeData("input-rules", "data/input-rules.json", "inputRules",
          `deepFreeze(${JSON.stringify(JSON.parse(readFileSync(rules, "utf8")), null, 2)})`,
          "function deepFreeze(o) {\n" +
          "  for (const v of Object.values(o)) if (typeof v === \"object\") deepFreeze(v);\n" +
          "  return Object.freeze(o);\n}\n");

const names = [];
const commonjs = readFileSync(index, "utf8")
  .replace(/^import \{ (\w+) \} from "\.\/([\w-]+)\.js";$/gm,
           (line, name, file) => `const { ${name} } = require("./${file}.cjs");`)
  .replace(/^export ((?:async )?function|const|class) (\w+)/gm, (line, kind, name) => {
    names.push(name);
    return `${kind} ${name}`;
  });
if (/^\s*(import|export)\b/m.test(commonjs)) throw new Error(`${index}: an import or export is left`);
writeFileSync(join(stage, "index.cjs"),
              `${banner("index.js")}"use strict";\n${commonjs}\n` +
              names.map((name) => `exports.${name} = ${name};\n`).join(""));
// The declarations once more, for require(): TypeScript reads a .d.cts as
// those of a CommonJS module.
writeFileSync(join(stage, "index.d.cts"), readFileSync(types, "utf8"));

for (const file of readdirSync(stage)) chmodSync(join(stage, file), 0o644);
