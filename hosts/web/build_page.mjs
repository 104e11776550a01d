// Writes the calculator page as one self-contained file: the page's own
// modules and the package's (its module's bytes included) inlined, in
// dependency order, into one module script. Opened from disk, a page may
// fetch nothing, not even a module beside it; so the modules become one,
// their imports dropped and their exports made plain declarations (their
// names do not clash; a clash would fail the page's own test).
//
//   node build_page.mjs <index.html> <output> <module.js>...
import { readFileSync, writeFileSync } from "node:fs";

const [page, output, ...modules] = process.argv.slice(2);
const placeholder = /^<script type="module" src="calculator\.js"><\/script>$/m;
const html = readFileSync(page, "utf8");
if (!placeholder.test(html)) throw new Error(`${page}: no calculator.js script to inline`);

const code = modules.map((path) => {
  const text = readFileSync(path, "utf8")
    .replace(/^import [^;]*;\n/gm, "")
    .replace(/^export (?=(async )?(function|const|let|class) )/gm, "");
  if (/^\s*(import|export)\b/m.test(text)) throw new Error(`${path}: an import or export is left`);
  if (text.includes("</script")) throw new Error(`${path}: holds </script`);
  return `// --- ${path.split("/").pop()}\n${text}`;
}).join("\n");
writeFileSync(output, html.replace(placeholder, () => `<script type="module">\n${code}</script>`));
