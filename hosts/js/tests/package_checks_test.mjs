// The staged package as its checkers and a user's tar see it:
//
// - attw --pack (@arethetypeswrong/cli) finds no problem for its entry
//   points, "ewmix" under node10, node16 from CommonJS and from ESM, and
//   bundler resolution. ewmix/ewmix.wasm is left out: it is the module's
//   file for a host that instantiates it itself, not a module to import;
// - publint finds nothing to suggest, warn about or fault;
// - every file of the packed tarball has mode 0644;
// - the sizes docs/hosts/javascript.md gives for ewmix.wasm and its base64
//   are within 5 % of the built files'.
//
//   node package_checks_test.mjs <tools> <npm> <staged package> <work> <javascript.md>
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";

import { Report } from "./support.mjs";

const [tools, npm, stage, work, docs] = process.argv.slice(2);
const report = new Report();
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const env = {
  ...process.env,
  npm_config_cache: join(work, "cache"),
  npm_config_userconfig: join(work, "npmrc"),
  npm_config_update_notifier: "false",
  npm_config_offline: "true",
  NO_COLOR: "1",
  FORCE_COLOR: "0",
};
const bin = (name, path) => [join(tools, "node_modules", name, path)];

function run(what, args) {
  try {
    const out = execFileSync(process.execPath, args, { env, encoding: "utf8", cwd: work });
    console.log(`--- ${what}\n${out}`);
    return { ok: true, out };
  } catch (e) {
    console.log(`--- ${what}\n${e.stdout}${e.stderr}`);
    return { ok: false, out: `${e.stdout}${e.stderr}` };
  }
}

const attw = run("attw --pack", [...bin("@arethetypeswrong/cli", "dist/index.js"), "--pack", stage,
                                 "--exclude-entrypoints", "./ewmix.wasm", "--no-emoji",
                                 "--format", "table-flipped"]);
report.check(attw.ok && /No problems found/.test(attw.out), "attw --pack finds no problem");
const publint = run("publint", [...bin("publint", "src/cli.js"), "--strict", stage]);
report.check(publint.ok && /All good!/.test(publint.out), "publint: all good");

// The tarball's members: a ustar header per file, its mode at byte 100.
execFileSync(npm, ["pack", "--silent", "--pack-destination", work], { cwd: stage, env });
const [tarball] = readdirSync(work).filter((f) => f.endsWith(".tgz"));
const tar = gunzipSync(readFileSync(join(work, tarball)));
const modes = {};
for (let at = 0; at + 512 <= tar.length;) {
  const name = tar.subarray(at, at + 100).toString("latin1").replace(/\0.*$/s, "");
  if (name === "") break;
  const mode = tar.subarray(at + 100, at + 108).toString("latin1").replace(/[\0 ]+$/, "");
  const size = parseInt(tar.subarray(at + 124, at + 136).toString("latin1"), 8);
  modes[name] = mode.slice(-4).padStart(4, "0");
  at += 512 + Math.ceil(size / 512) * 512;
}
report.check(Object.keys(modes).length >= 12, `the tarball's files: ${Object.keys(modes)}`);
for (const [name, mode] of Object.entries(modes)) {
  report.check(mode === "0644", `${name} is packed with mode ${mode}`);
}

// "the module: imports nothing, 29 KB" and "(39 KB of base64 for 29 KB of
// module)": each figure that names one of the two.
const page = readFileSync(docs, "utf8");
const sizes = { "ewmix.wasm": statSync(join(stage, "ewmix.wasm")).size,
                "wasm-bytes.js": statSync(join(stage, "wasm-bytes.js")).size };
const stated = [...page.matchAll(/<!-- size: ([\w.-]+) -->\s*([\d.]+) KB/g)];
report.check(stated.length >= 2, `docs/hosts/javascript.md states the sizes: ${stated.length}`);
for (const [, file, kb] of stated) {
  const built = sizes[file];
  report.check(built !== undefined && Math.abs(Number(kb) * 1000 - built) <= 0.05 * built,
               `the docs give ${file} as ${kb} KB; the build's is ${built} bytes`);
}
console.log(`[ figures  ] ewmix.wasm ${sizes["ewmix.wasm"]} bytes, wasm-bytes.js ` +
            `${sizes["wasm-bytes.js"]} bytes`);
report.finish("package_checks_test");
