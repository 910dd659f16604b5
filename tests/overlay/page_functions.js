// Lifts top-level functions and constants out of the overlay page's script, so node can run them on
// their own.
"use strict";

// The source of one top-level function of the page's script.
function functionSource(page, name) {
  const begin = page.indexOf("function " + name + "(");
  const end = page.indexOf("\n}\n", begin);
  if (begin < 0 || end < 0) throw new Error("the page has no function " + name);
  return page.slice(begin, end + 2);
}

// The source of one top-level one-line constant of the page's script.
function constantSource(page, name) {
  const begin = page.indexOf("\nconst " + name + " = ");
  const end = page.indexOf(";\n", begin);
  if (begin < 0 || end < 0) throw new Error("the page has no constant " + name);
  return page.slice(begin + 1, end + 2);
}

module.exports = { functionSource, constantSource };
