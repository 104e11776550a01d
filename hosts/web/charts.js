// A small line chart in SVG: the model's curve, its axes with round ticks,
// the published measurements beside it as squares, and a ring at the point
// shown in the table. Sized by its viewBox, so it scales with the page (and
// its zoom); its text is in the page's font.
const SVG = "http://www.w3.org/2000/svg";
const W = 360;
const H = 220;
const M = { left: 64, right: 12, top: 12, bottom: 40 };

function element(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = text;
  return e;
}

// About `count` round steps (1, 2 or 5 times a power of ten) over [lo, hi].
function ticks(lo, hi, count) {
  if (!(hi > lo)) return [lo];
  const raw = (hi - lo) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  const out = [];
  for (let v = Math.ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
    out.push(Math.abs(v) < step * 1e-9 ? 0 : v);
  }
  return out;
}

// A tick's label: few digits, as the step needs.
function tickLabel(v) {
  return Number(v.toPrecision(4)).toString();
}

// Shows `message` in place of a chart, as when there is no valid point.
export function clearChart(svg, message) {
  svg.replaceChildren();
  svg.setAttribute("viewBox", `0 0 ${W} ${H}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", message);
  svg.append(element("text", { x: W / 2, y: H / 2, "text-anchor": "middle" }, message));
}

// Draws `ys` against `xs` into `svg`, replacing what it held. `marker` is
// the table's point [x, y]; `points` are the measurements, [{x, y, title}];
// non-finite values are left out of the curve.
export function drawChart(svg, { xs, ys, xLabel, yLabel, marker, points = [], title }) {
  const finite = Array.from(ys).filter(Number.isFinite);
  if (finite.length === 0) {
    clearChart(svg, "no finite values");
    return;
  }
  svg.replaceChildren();
  svg.setAttribute("viewBox", `0 0 ${W} ${H}`);
  svg.setAttribute("role", "img");
  const shown = points.filter((p) => Number.isFinite(p.y) && p.x >= xs[0] && p.x <= xs[xs.length - 1]);
  const described = shown.length === 0 ? `${title}; no published measurement nearby`
    : `${title}; ${shown.length} published measurement${shown.length === 1 ? "" : "s"} shown`;
  svg.setAttribute("aria-label", described);
  svg.append(element("title", {}, described));
  // The measurements count in the range, so that they are on the chart.
  for (const p of shown) finite.push(p.y);
  let yLo = Math.min(...finite);
  let yHi = Math.max(...finite);
  if (yHi - yLo <= Math.abs(yHi) * 1e-12) {  // a flat curve: give it room
    const pad = Math.abs(yHi) * 0.01 || 1;
    yLo -= pad;
    yHi += pad;
  } else if (shown.length > 0) {  // room for the squares at the edges
    const pad = (yHi - yLo) * 0.04;
    yLo -= pad;
    yHi += pad;
  }
  const xLo = xs[0];
  const xHi = xs[xs.length - 1];
  const px = (x) => M.left + ((x - xLo) / (xHi - xLo)) * (W - M.left - M.right);
  const py = (y) => H - M.bottom - ((y - yLo) / (yHi - yLo)) * (H - M.top - M.bottom);

  const axes = element("g", { class: "axes" });
  for (const t of ticks(xLo, xHi, 5)) {
    axes.append(element("line", { x1: px(t), x2: px(t), y1: M.top, y2: H - M.bottom,
                                  class: "grid" }));
    axes.append(element("text", { x: px(t), y: H - M.bottom + 14, "text-anchor": "middle" },
                        tickLabel(t)));
  }
  for (const t of ticks(yLo, yHi, 4)) {
    axes.append(element("line", { x1: M.left, x2: W - M.right, y1: py(t), y2: py(t),
                                  class: "grid" }));
    axes.append(element("text", { x: M.left - 4, y: py(t) + 4, "text-anchor": "end" },
                        tickLabel(t)));
  }
  axes.append(element("rect", { x: M.left, y: M.top, width: W - M.left - M.right,
                                height: H - M.top - M.bottom, class: "frame" }));
  axes.append(element("text", { x: (M.left + W - M.right) / 2, y: H - 6,
                                "text-anchor": "middle" }, xLabel));
  axes.append(element("text", { x: 12, y: (M.top + H - M.bottom) / 2, "text-anchor": "middle",
                                transform: `rotate(-90 12 ${(M.top + H - M.bottom) / 2})` },
                      yLabel));
  svg.append(axes);

  let path = "";
  let pen = "M";
  xs.forEach((x, i) => {
    if (!Number.isFinite(ys[i])) {
      pen = "M";
      return;
    }
    path += `${pen}${px(x).toFixed(2)},${py(ys[i]).toFixed(2)}`;
    pen = "L";
  });
  svg.append(element("path", { d: path, class: "curve" }));
  const measured = element("g", { class: "measured" });
  for (const p of shown) {
    const square = element("rect", { x: (px(p.x) - 3).toFixed(2), y: (py(p.y) - 3).toFixed(2),
                                     width: 6, height: 6 });
    square.append(element("title", {}, p.title));
    measured.append(square);
  }
  svg.append(measured);
  const [mx, my] = marker;
  if (mx >= xLo && mx <= xHi && my >= yLo && my <= yHi) {
    svg.append(element("circle", { cx: px(mx), cy: py(my), r: 4.5, class: "marker" }));
  }
}
