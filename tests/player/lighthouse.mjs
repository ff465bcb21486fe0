// SPDX-License-Identifier: MIT
// Lighthouse's verdict on the player, as a phone sees it (its mobile preset,
// in Chromium): the example lecture served by serve.py, and lectures of 40
// and of 300 slides on the same recording.  Each is measured three times; the medians
// must reach accessibility, best practices and SEO 1.0, and a cumulative
// layout shift of at most 0.05.  Performance is printed, every run's, and
// not held to 0.9: on this project's 2-core machine it moves by 0.1 and
// more between runs of the very same page, with the machine's load.
//
//   node tests/player/lighthouse.mjs TOOL
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { chromiumFlags } from "./browsers.mjs";
import { longTrack, serveLecture } from "./lecture.mjs";

const tool = process.argv[2];
const runs = 3;
const needs = { accessibility: 1, "best-practices": 1, seo: 1 };
const mostShift = 0.05;

const { default: lighthouse } = await import("lighthouse");
const chromeLauncher = await import("chrome-launcher");

const dir = mkdtempSync(join(tmpdir(), "hreftrack-lighthouse-"));
const { server, base } = await serveLecture(tool, dir);

// 40 slides, one every 0.5 s of the 20 s recording, as many as a lecture
// has; 300, one every 0.06 s; each page shown many times.
const header = readFileSync(join(dir, "HREFTrack.txt"), "latin1").split("\r\n")[0];
writeFileSync(join(dir, "forty.txt"), longTrack(header, 40, 50, (slide) => `foil${slide % 4}.html`));
writeFileSync(join(dir, "many.txt"), longTrack(header, 300, 6, (slide) => `foil${slide % 4}.html`));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const chrome = await chromeLauncher.launch({
  chromePath: "/usr/bin/chromium",
  chromeFlags: ["--headless=new", ...chromiumFlags] });
let failed = false;
try {
  for (const [name, query] of [["the example lecture", "track=HREFTrack.txt&captions=lecture.vtt"],
                               ["a lecture of 40 slides", "track=forty.txt&captions=lecture.vtt"],
                               ["a lecture of 300 slides", "track=many.txt&captions=lecture.vtt"]]) {
    const url = `${base}/index.html?video=lecture.webm&${query}`;
    const results = [];
    for (let run = 0; run < runs; run += 1) {
      const { lhr } = await lighthouse(url, { port: chrome.port, logLevel: "error", output: "json",
        onlyCategories: ["performance", ...Object.keys(needs)] });
      results.push(lhr);
    }
    const scores = Object.fromEntries(["performance", ...Object.keys(needs)].map((category) =>
      [category, median(results.map((lhr) => lhr.categories[category].score))]));
    const shift = median(results.map((lhr) => lhr.audits["cumulative-layout-shift"].numericValue));
    console.log(`${name}: ${Object.entries(scores).map(([c, s]) => `${c} ${s}`).join(", ")}, ` +
                `cumulative layout shift ${shift.toFixed(3)} (medians of ${runs} runs; performance ` +
                `${results.map((lhr) => lhr.categories.performance.score).join(", ")})`);
    // What made each run's performance: a low one is read off these.
    for (const lhr of results) {
      const seconds = (id) => (lhr.audits[id].numericValue / 1000).toFixed(2);
      console.log(`  performance ${lhr.categories.performance.score}: first contentful paint ` +
                  `${seconds("first-contentful-paint")} s, largest ${seconds("largest-contentful-paint")} s, ` +
                  `speed index ${seconds("speed-index")} s, total blocking time ` +
                  `${Math.round(lhr.audits["total-blocking-time"].numericValue)} ms`);
    }
    for (const [category, score] of Object.entries(scores)) {
      if (category in needs && score < needs[category]) {
        failed = true;
        const audits = results[0].categories[category].auditRefs
          .map((ref) => results[0].audits[ref.id])
          .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative")
          .map((audit) => `${audit.id} ${audit.displayValue ?? audit.score}`);
        console.log(`  ${category} is ${score}, below ${needs[category]}: ${audits.join("; ")}`);
      }
    }
    if (shift > mostShift) {
      failed = true;
      console.log(`  the layout shifts ${shift}, more than ${mostShift}`);
    }
  }
} finally {
  await chrome.kill();
  server.kill();
  rmSync(dir, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
