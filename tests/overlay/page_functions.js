// Lifts top-level functions out of the overlay page's script, so node can run them on their own.
"use strict";

// The source of one top-level function of the page's script.
function functionSource(page, name) {
  const begin = page.indexOf("function " + name + "(");
  const end = page.indexOf("\n}\n", begin);
  if (begin < 0 || end < 0) throw new Error("the page has no function " + name);
  return page.slice(begin, end + 2);
}

module.exports = { functionSource };
