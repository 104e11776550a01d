// import "ewmix" from an ES module: the worked values on one line of JSON.
import { load } from "ewmix";
import worked from "./worked.cjs";
console.log(JSON.stringify(worked(await load(), "import")));
