/*
 * Builds one HTML page that needs no other file: the chart library, the figures as JSON and the
 * drawing script are all embedded in it. ChartData shapes the figures, ReportPage lays out the
 * canvases and the text table, and the script reads the JSON back in the browser and draws. The
 * keys in the JSON, the canvas ids and the names used in the script have to agree, because nothing
 * checks them when the page is built.
 */
#include "app/simulate/simulation_report.h"

#include <nlohmann/json.hpp>

namespace dispeller {
namespace {

using nlohmann::json;

// Series are drawn every few seconds: enough for the eye, and the page stays small.
constexpr size_t kChartStep = 5;

// Works one character at a time on the input, so the ampersand of an entity just written is not
// escaped again: "a<b" becomes "a&lt;b". Other bytes pass unchanged, including those of UTF-8
// text.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Text placed inside a <script> element must not close it early.
std::string ScriptSafe(std::string text) {
  // "</script>" becomes "<\/script>"; inside a JavaScript or JSON string "\/" still means "/". The
  // search resumes 3 characters on, just past the replacement.
  for (size_t at = text.find("</"); at != std::string::npos; at = text.find("</", at + 3))
    text.replace(at, 2, "<\\/");
  return text;
}

// Keeps every fifth point and rounds to 2 decimals after scaling. A share of 0.45678 with a scale
// of 100 is written as 45.68.
json Series(const std::vector<SeriesPoint>& points, double scale) {
  json labels = json::array(), values = json::array();
  for (size_t i = 0; i < points.size(); i += kChartStep) {
    labels.push_back(points[i].second);
    values.push_back(std::round(points[i].value * scale * 100) / 100);
  }
  return {{"labels", labels}, {"values", values}};
}

json ChartData(const SimulationFigures& f) {
  json gold = {{"labels", json::array()}, {"values", json::array()}};
  for (const auto& [seed, coins] : f.goldPerRun) {
    gold["labels"].push_back(seed);
    gold["values"].push_back(coins);
  }
  json weapons = {{"labels", json::array()}, {"taken", json::array()}, {"evolved", json::array()}};
  for (const auto& [weapon, runs] : f.weaponsTaken) {
    weapons["labels"].push_back(weapon);
    weapons["taken"].push_back(runs);
    // The three weapon arrays are matched by position, so a weapon that was not evolved needs an
    // explicit 0 to keep the bars under the right label.
    auto evolved = f.weaponsEvolved.find(weapon);
    weapons["evolved"].push_back(evolved == f.weaponsEvolved.end() ? 0 : evolved->second);
  }
  return {{"survival", Series(f.survivalCurve, 100)},
          {"level", Series(f.levelOverTime, 1)},
          {"alive", Series(f.aliveOverTime, 1)},
          {"health", Series(f.healthOverTime, 100)},
          {"gold", gold},
          {"weapons", weapons}};
}

// Runs in the browser once the page's elements exist. Animation is turned off so that the charts
// are already painted when the canvases are counted at the end. That count looks at every fourth
// byte from index 3, the alpha of each RGBA pixel, and stops at the first one that is not
// transparent. The results are left as data attributes on the body.
constexpr const char* kDrawCharts = R"JS(
const data = JSON.parse(document.getElementById('figures').textContent);
Chart.defaults.animation = false;
function line(id, series, label, colour, yTitle) {
  new Chart(document.getElementById(id), {type: 'line',
    data: {labels: series.labels, datasets: [{label: label, data: series.values,
      borderColor: colour, backgroundColor: colour, pointRadius: 0, borderWidth: 2}]},
    options: {scales: {x: {title: {display: true, text: 'game second'}},
                       y: {beginAtZero: true, title: {display: true, text: yTitle}}}}});
}
line('survival', data.survival, 'runs still going', '#2a7ab0', '% of runs');
line('level', data.level, 'median level', '#7a4ab0', 'level');
line('alive', data.alive, 'monsters alive (mean)', '#b04a2a', 'monsters');
line('health', data.health, 'hero health (mean)', '#2ab04a', '% of maximum');
new Chart(document.getElementById('gold'), {type: 'bar',
  data: {labels: data.gold.labels, datasets: [{label: 'gold earned', data: data.gold.values,
    backgroundColor: '#d0a020'}]},
  options: {scales: {x: {title: {display: true, text: 'seed'}}, y: {beginAtZero: true}}}});
new Chart(document.getElementById('weapons'), {type: 'bar',
  data: {labels: data.weapons.labels, datasets: [
    {label: 'runs that took it', data: data.weapons.taken, backgroundColor: '#2a7ab0'},
    {label: 'runs that evolved it', data: data.weapons.evolved, backgroundColor: '#b04a2a'}]},
  options: {scales: {y: {beginAtZero: true}}}});
// The page states how many charts put pixels on their canvas, for a headless browser to read.
let drawn = 0;
for (const canvas of document.querySelectorAll('canvas')) {
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) { drawn++; break; }
}
document.body.dataset.canvasesDrawn = String(drawn);
document.body.dataset.charts = 'drawn';
)JS";

}  // namespace

// `table` is the finished text shown under the charts, and `chartLibrary` is the library's source
// code, not a path to it. The library has to define the global `Chart` that the drawing script
// uses.
std::string ReportPage(const SimulationFigures& f, const std::string& table,
                       const std::string& chartLibrary) {
  const std::string title = "Dispeller simulation: chapter " + std::to_string(f.chapter) +
                            ", bot " + f.mode + ", " + std::to_string(f.runs) + " runs";
  std::string page;
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
          HtmlEscaped(title) + "</title>\n";
  page +=
      "<style>body{font-family:sans-serif;margin:2em;max-width:1100px}"
      ".charts{display:grid;grid-template-columns:1fr 1fr;gap:2em}"
      "figure{margin:0}pre{background:#f4f4f4;padding:1em;overflow-x:auto}</style>\n";
  // Browsers do not decode entities inside a script element, so the library goes through
  // ScriptSafe and not HtmlEscaped. It stands in the head to be loaded before the drawing script.
  page += "<script>\n" + ScriptSafe(chartLibrary) + "\n</script>\n</head>\n<body>\n";
  page += "<h1>" + HtmlEscaped(title) + "</h1>\n<div class=\"charts\">\n";
  // The ids are the ones the drawing script looks up; a chart added here needs its own drawing
  // code there.
  for (const auto& [id, caption] :
       std::vector<std::pair<std::string, std::string>>{{"survival", "Survival curve"},
                                                        {"level", "Level over time"},
                                                        {"alive", "Monsters alive over time"},
                                                        {"health", "Hero health over time"},
                                                        {"gold", "Gold per run"},
                                                        {"weapons", "Weapons picked"}})
    page += "<figure><figcaption>" + caption + "</figcaption><canvas id=\"" + id +
            "\"></canvas></figure>\n";
  page += "</div>\n<h2>Figures</h2>\n<pre>" + HtmlEscaped(table) + "</pre>\n";
  // With this type the browser keeps the element as plain data and does not execute it; the
  // drawing script parses its text.
  page += "<script type=\"application/json\" id=\"figures\">" + ScriptSafe(ChartData(f).dump()) +
          "</script>\n";
  // Placed last in the body, because it runs as soon as it is read and needs the canvases and the
  // JSON element above it.
  page += "<script>" + std::string(kDrawCharts) + "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace dispeller
