// SPDX-License-Identifier: MIT
// Scripts the page loads of itself, after index.html's: the tables of its
// other languages, and the parts its first screen does without.  Each is a
// classic script beside the page, which a page opened from disk may load
// as well as one from a server.
"use strict";

/**
 * Loads the scripts at `addresses`, relative to the page, all at once; each runs once it and those
 * before it have come, in their order, as deferred scripts do.
 * @param {string[]} addresses
 * @returns {Promise<string[]>} the addresses that could not be loaded; none where all could
 */
function loadScripts(addresses) {
  return Promise.all(addresses.map((address) => new Promise((/** @type {(failed: string | null) => void} */ done) => {
    const script = document.createElement("script");
    script.src = address;
    // A script the page adds would run as it comes, out of order; these run in the order given.
    script.async = false;
    script.addEventListener("load", () => done(null));
    script.addEventListener("error", () => done(address));
    document.head.append(script);
  }))).then((failed) => failed.filter((address) => address !== null));
}
