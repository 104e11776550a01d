// require("ewmix") from CommonJS: the worked values on one line of JSON.
"use strict";
const { load } = require("ewmix");
const worked = require("./worked.cjs");
load().then((ew) => console.log(JSON.stringify(worked(ew, "require"))));
