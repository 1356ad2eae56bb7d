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

// Draws into container (emptied first); nothing when hours is absent.
function drawRateChart(container, bands, hours, t) {
  container.replaceChildren();
  if (!hours) return;
  const names = bands.filter((b) => Array.isArray(hours[b]));
  const totals = Array.from({length: 24}, (_, h) =>
    names.reduce((n, b) => n + (hours[b][h] || 0), 0));
  const most = Math.max(1, ...totals);
  // A scale step of 1, 2 or 5 times a power of ten, some five lines high.
  const rough = most / 5;
  const power = Math.pow(10, Math.floor(Math.log10(rough || 1)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough) || 1;
  const top = Math.ceil(most / step) * step;

  const width = 720, height = 260, left = 44, right = 110, bottom = 28, upper = 10;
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
    group.appendChild(svgElement("title", {}, `${t.rateAxis(h)}: ${totals[h]}`));
    names.forEach((b, i) => {
      const n = hours[b][h] || 0;
      if (n === 0) return;
      group.appendChild(svgElement("rect", {
        x: left + h * barW + 1, width: barW - 2, y: y(below + n), height: y(below) - y(below + n),
        style: `fill: var(--band-${i})`,
      }));
      below += n;
    });
    svg.appendChild(group);
    if (h % 3 === 0) {
      svg.appendChild(svgElement("text", {x: left + (h + 0.5) * barW, y: height - 10, "text-anchor": "middle"}, String(h)));
    }
  }
  names.forEach((b, i) => {
    const ly = upper + 8 + i * 20;
    svg.appendChild(svgElement("rect", {x: width - right + 16, y: ly - 10, width: 12, height: 12, style: `fill: var(--band-${i})`}));
    svg.appendChild(svgElement("text", {x: width - right + 34, y: ly}, `${b} m`));
  });
  container.appendChild(svg);
}
