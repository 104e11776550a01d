// Writes the calculator page as one self-contained file: the page's own
// modules and the package's (its module's bytes included) inlined, in
// dependency order, into one module script. Opened from disk, a page may
// fetch nothing, not even a module beside it; so the modules become one,
// their imports dropped and their exports made plain declarations (their
// names do not clash; a clash would fail the page's own test). A data file
// named by --text NAME=FILE becomes the string constant NAME, its text
// exactly, ahead of the modules.
//
// The security policy allows the one style and the one script by the
// SHA-256 of their text, written into it here, and nothing else inline.
//
//   node build_page.mjs <index.html> <output> [--text NAME=FILE]... <module.js>...
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";

const [page, output, ...rest] = process.argv.slice(2);
const texts = [];
const modules = [];
for (let i = 0; i < rest.length; ++i) {
  if (rest[i] === "--text") texts.push(rest[++i]);
  else modules.push(rest[i]);
}
const placeholder = /^<script type="module" src="calculator\.js"><\/script>$/m;
let html = readFileSync(page, "utf8");
if (!placeholder.test(html)) throw new Error(`${page}: no calculator.js script to inline`);

const data = texts.map((option) => {
  const [name, path] = option.split(/=(.*)/s);
  const text = readFileSync(path, "utf8");
  // JSON's string escapes are JavaScript's; < is escaped too, so that no
  // text of the file can close the script.
  const literal = JSON.stringify(text).replace(/</g, "\\u003c");
  return `// --- ${path.split("/").pop()}, embedded by the build\nconst ${name} = ${literal};\n`;
});
const code = data.join("\n") + modules.map((path) => {
  const text = readFileSync(path, "utf8")
    .replace(/^import [^;]*;(?: *\/\/[^\n]*)?\n/gm, "")
    .replace(/^export (?=(async )?(function|const|let|class) )/gm, "");
  if (/^\s*(import|export)\b/m.test(text)) throw new Error(`${path}: an import or export is left`);
  if (text.includes("</script")) throw new Error(`${path}: holds </script`);
  return `// --- ${path.split("/").pop()}\n${text}`;
}).join("\n");
const script = `\n${code}`;

const sha256 = (text) => createHash("sha256").update(text, "utf8").digest("base64");
const style = /<style>([\s\S]*?)<\/style>/.exec(html);
if (!style) throw new Error(`${page}: no style element`);
for (const [mark, hash] of [["@SCRIPT_HASH@", sha256(script)], ["@STYLE_HASH@", sha256(style[1])]]) {
  if (!html.includes(mark)) throw new Error(`${page}: no ${mark} in the security policy`);
  html = html.replace(mark, hash);
}
writeFileSync(output, html.replace(placeholder, () => `<script type="module">${script}</script>`));
