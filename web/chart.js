// The stacked bar chart of QSOs per contest hour and band, drawn as SVG
// from the result's "hours" (each band of "bands" a list of 24 counts). The
// bands' colours are the style's custom properties --band-0 to --band-5.
"use strict";

const kSvg = "http://www.w3.org/2000/svg";

function svgElement(name, attributes, text) {
  const e = document.createElementNS(kSvg, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

// Draws into container (emptied first); nothing when hours is absent. The
// chart is drawn as wide as the container, so that its text keeps its size
// on a narrow screen; the hours are told as UTC clock times from the
// period's first hour (firstHour), and only the bands worked have a colour
// in the legend.
function drawRateChart(container, bands, hours, t, firstHour = 0) {
  container.replaceChildren();
  if (!hours) return;
  const all = bands.filter((b) => Array.isArray(hours[b]));
  const totals = Array.from({length: 24}, (_, h) =>
    all.reduce((n, b) => n + (hours[b][h] || 0), 0));
  const clock = (h) => `${String((firstHour + h) % 24).padStart(2, "0")}:00`;
  const most = Math.max(1, ...totals);
  // A scale step of 1, 2 or 5 times a power of ten, some five lines high.
  const rough = most / 5;
  const power = Math.pow(10, Math.floor(Math.log10(rough || 1)));
  // QSOs are whole: no step below 1.
  const step = Math.max(1, [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough) || 1);
  const top = Math.ceil(most / step) * step;

  const width = Math.round(Math.max(280, Math.min(720, container.clientWidth || 720)));
  const height = 260, left = 44, right = 70, bottom = 28, upper = 10;
  const plotW = width - left - right, plotH = height - upper - bottom;
  const barW = plotW / 24;
  const y = (n) => upper + plotH - (n / top) * plotH;
  const svg = svgElement("svg", {
    viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": t.rateLabel,
    class: "rate-chart",
  });
  svg.appendChild(svgElement("title", {}, t.rateLabel));
  for (let n = 0; n <= top; n += step) {
    svg.appendChild(svgElement("line", {x1: left, x2: left + plotW, y1: y(n), y2: y(n), class: "grid"}));
    svg.appendChild(svgElement("text", {x: left - 6, y: y(n) + 4, "text-anchor": "end"}, String(n)));
  }
  for (let h = 0; h < 24; ++h) {
    let below = 0;
    const group = svgElement("g", {});
    group.appendChild(svgElement("title", {}, `${clock(h)} UTC: ${totals[h]}`));
    all.forEach((b, i) => {
      const n = hours[b][h] || 0;
      if (n === 0) return;
      group.appendChild(svgElement("rect", {
        x: left + h * barW + 1, width: barW - 2, y: y(below + n), height: y(below) - y(below + n),
        style: `fill: var(--band-${i})`,
      }));
      below += n;
    });
    svg.appendChild(group);
    // A label every three hours, or six where the chart is narrow.
    const every = plotW < 400 ? 6 : 3;
    if (h % every === 0) {
      svg.appendChild(svgElement("text", {x: left + (h + 0.5) * barW, y: height - 10, "text-anchor": "middle"}, clock(h)));
    }
  }
  let row = 0;
  all.forEach((b, i) => {
    if (!hours[b].some((n) => n > 0)) return;
    const ly = upper + 8 + row++ * 20;
    svg.appendChild(svgElement("rect", {x: width - right + 10, y: ly - 10, width: 12, height: 12, style: `fill: var(--band-${i})`}));
    svg.appendChild(svgElement("text", {x: width - right + 28, y: ly}, `${b} m`));
  });
  container.appendChild(svg);
}
